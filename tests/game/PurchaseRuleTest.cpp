/*
 * Checks the purchase verdicts from tables of cases, one table for upgrading an item and one for
 * unlocking an area. Each row holds the inputs beside the expected refusal and shortfalls; the
 * instantiation hands it to the parameterized test, which asks PurchaseRule for a verdict and
 * compares it field by field. The rows keep no state between them, so they can run in any order.
 * They fix two things at once: which refusal wins when several apply, and how far the budget falls
 * short.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>

#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace {

using Gameplay::Upgrades::PurchaseRule;
using Gameplay::Upgrades::UpgradableItem;
using Refusal = PurchaseRule::Refusal;

// The rows fill this by position, so a field moved or inserted here shifts the meaning of every
// row below.
struct UpgradeCase {
    const char* name;
    PurchaseRule::Offer offer;
    int64_t money;
    // Can be negative: the budget may already be overdrawn before the purchase.
    int64_t freeEnergy;
    Refusal refusal;
    // Both shortfalls are expected whichever one gives the refusal: 10 money against a price of 40
    // is 30 short even when the answer is Energy. A budget that suffices gives 0, not a negative
    // number.
    int64_t moneyShort;
    int64_t energyShort;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UpgradeCase. A failing row is then reported by its name.
void PrintTo(const UpgradeCase& c, std::ostream* out) {
    *out << c.name;
}

class PurchaseRuleUpgrade : public ::testing::TestWithParam<UpgradeCase> {};

// A bed at level 2 priced 40 whose next level takes 4 more energy, unless a case says otherwise.
constexpr PurchaseRule::Offer kBed{false, false, 2, 40, 4};

TEST_P(PurchaseRuleUpgrade, RefusesInTheOrderOfThePanelAndSaysByHowMuch) {
    const UpgradeCase& c = GetParam();
    const PurchaseRule::Verdict verdict =
        PurchaseRule::JudgeUpgrade(c.offer, c.money, c.freeEnergy);
    EXPECT_EQ(verdict.refusal, c.refusal);
    // Allowed() must agree with the refusal, so a caller may test either one.
    EXPECT_EQ(verdict.Allowed(), c.refusal == Refusal::None);
    // The price is reported with refusals too, the locked area and the highest level included.
    EXPECT_EQ(verdict.price, c.offer.price);
    EXPECT_EQ(verdict.moneyShort, c.moneyShort);
    EXPECT_EQ(verdict.energyShort, c.energyShort);
}

// Rows sit on both sides of a limit: 40 money passes and 39 is 1 short. With -2 energy free and 4
// needed the gap is 4 - (-2) = 6. The locked and highest-level rows have enough money, so the
// refusal can't come from the price: INT32_MAX is still 3 above 2147483644.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseRuleUpgrade,
    ::testing::Values(
        UpgradeCase{"money and energy exactly enough", kBed, 40, 4, Refusal::None, 0, 0},
        UpgradeCase{"one coin short", kBed, 39, 4, Refusal::Money, 1, 0},
        UpgradeCase{"one energy short", kBed, 40, 3, Refusal::Energy, 0, 1},
        // The press answers with the energy alert first; both shortfalls are told.
        UpgradeCase{"both short: energy first", kBed, 10, 1, Refusal::Energy, 30, 3},
        UpgradeCase{"a negative budget is short by that much more", kBed, 40, -2, Refusal::Energy,
                    0, 6},
        UpgradeCase{"the energy room's items need none, even with none free",
                    {false, true, 2, 40, 4},
                    40,
                    -9,
                    Refusal::None,
                    0,
                    0},
        UpgradeCase{"an item without an energy stat needs none",
                    {false, false, 2, 40, std::nullopt},
                    40,
                    -9,
                    Refusal::None,
                    0,
                    0},
        UpgradeCase{"a stat that adds nothing still needs the budget at 0",
                    {false, false, 2, 40, 0},
                    40,
                    -1,
                    Refusal::Energy,
                    0,
                    1},
        UpgradeCase{
            "a locked area's item", {true, false, 2, 40, 4}, 100, 100, Refusal::Locked, 0, 0},
        UpgradeCase{"the highest level has no next one",
                    {false, true, UpgradableItem::kMaxLevel, 2147483644, std::nullopt},
                    INT32_MAX,
                    0,
                    Refusal::HighestLevel,
                    0,
                    0},
        UpgradeCase{"one below the highest level can still be bought",
                    {false, true, UpgradableItem::kMaxLevel - 1, 100, std::nullopt},
                    100,
                    0,
                    Refusal::None,
                    0,
                    0}));

// Unlike an upgrade, the energy need is a plain number here, so there is no way to say that none
// applies.
struct UnlockCase {
    const char* name;
    bool locked;
    int32_t price;
    int32_t energy;
    int64_t money;
    int64_t freeEnergy;
    Refusal refusal;
    int64_t moneyShort;
    int64_t energyShort;
};

void PrintTo(const UnlockCase& c, std::ostream* out) {
    *out << c.name;
}

class PurchaseRuleUnlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(PurchaseRuleUnlock, RefusesInTheOrderOfTheUnlockPanelAndSaysByHowMuch) {
    const UnlockCase& c = GetParam();
    const PurchaseRule::Verdict verdict =
        PurchaseRule::JudgeUnlock(c.locked, c.price, c.energy, c.money, c.freeEnergy);
    EXPECT_EQ(verdict.refusal, c.refusal);
    EXPECT_EQ(verdict.price, c.price);
    // The need is told even when the area is already open.
    EXPECT_EQ(verdict.energyNeed, c.energy);
    EXPECT_EQ(verdict.moneyShort, c.moneyShort);
    EXPECT_EQ(verdict.energyShort, c.energyShort);
}

// A need of 0 still asks for a budget of at least 0: with -1 free the verdict is Energy, short by
// 0 - (-1) = 1. The open area has money and energy to spare, so its refusal comes from the lock
// flag alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseRuleUnlock,
    ::testing::Values(
        UnlockCase{"money and energy exactly enough: 0 money left", true, 100, 3, 100, 3,
                   Refusal::None, 0, 0},
        UnlockCase{"one energy less shows the alert", true, 100, 3, 500, 2, Refusal::Energy, 0, 1},
        UnlockCase{"both short: energy first", true, 100, 3, 40, 0, Refusal::Energy, 60, 3},
        UnlockCase{"one coin short", true, 100, 3, 99, 3, Refusal::Money, 1, 0},
        UnlockCase{"no energy needed, none free", true, 100, 0, 100, 0, Refusal::None, 0, 0},
        UnlockCase{"no energy needed, a negative budget", true, 100, 0, 100, -1, Refusal::Energy, 0,
                   1},
        UnlockCase{"an open area", false, 100, 3, 500, 9, Refusal::Unlocked, 0, 0}));

}  // namespace
