/*
 * Decides whether an item's next level or an area's unlock can be bought, and carries the purchase
 * out. ForUpgrade and ForUnlock read the figures off the live hotel and hand them to JudgeUpgrade
 * and JudgeUnlock, which work on plain numbers and touch no game object. Upgrade and Unlock judge
 * first, then charge, then change the item or area, and tell the hotel last, so a refusal at
 * either of the first two steps leaves the item or area as it was. Nothing is kept between calls:
 * each judgement starts from the money passed in and a freshly computed free energy.
 */
#include "game/Gameplay/Upgrades/PurchaseRule.h"

#include <algorithm>
#include <stdexcept>

#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/Stat.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay::Upgrades {
namespace {

// A negative `have` widens the gap: have -5, need 10 gives 15, while have 20, need 10 gives 0.
int64_t Short(int64_t have, int64_t need) {
    return std::max<int64_t>(need - have, 0);
}

const EnergyRoom& EnergyRoomOf(const Gameplay::Hotel& hotel) {
    if (!hotel.EnergyRoom()) {
        throw std::logic_error("PurchaseRule: the hotel '" + hotel.GetGameObject().Name() +
                               "' has no energy room");
    }
    return *hotel.EnergyRoom();
}

}  // namespace

PurchaseRule::Verdict PurchaseRule::JudgeUpgrade(const Offer& offer, int64_t money,
                                                 int64_t freeEnergy) {
    Verdict verdict;
    verdict.price = offer.price;
    // In the energy room the need stays empty even when the offer carries one, so energyShort
    // becomes 0 below and energy can't refuse the purchase.
    if (!offer.energyRoom) {
        verdict.energyNeed = offer.energyNeed;
    }
    verdict.moneyShort = Short(money, offer.price);
    verdict.energyShort = verdict.energyNeed ? Short(freeEnergy, *verdict.energyNeed) : 0;
    // The first matching case wins, so energy is reported before money when both are short. The
    // shortfalls were filled in beforehand, so a Locked or Energy verdict still tells how much
    // money is missing.
    if (offer.locked) {
        verdict.refusal = Refusal::Locked;
    } else if (offer.level >= UpgradableItem::kMaxLevel) {
        verdict.refusal = Refusal::HighestLevel;
        // With no next level there is nothing to be short of; only the price stays in the verdict.
        verdict.energyNeed.reset();
        verdict.moneyShort = 0;
        verdict.energyShort = 0;
    } else if (verdict.energyShort > 0) {
        verdict.refusal = Refusal::Energy;
    } else if (verdict.moneyShort > 0) {
        verdict.refusal = Refusal::Money;
    }
    return verdict;
}

PurchaseRule::Verdict PurchaseRule::JudgeUnlock(bool locked, int32_t price, int32_t energy,
                                                int64_t money, int64_t freeEnergy) {
    Verdict verdict;
    verdict.price = price;
    verdict.energyNeed = energy;
    verdict.moneyShort = Short(money, price);
    // An unlock asks for the whole energy figure, not a difference between levels: free 3, energy
    // 5 is 2 short.
    verdict.energyShort = Short(freeEnergy, energy);
    if (!locked) {
        verdict.refusal = Refusal::Unlocked;
    } else if (verdict.energyShort > 0) {
        verdict.refusal = Refusal::Energy;
    } else if (verdict.moneyShort > 0) {
        verdict.refusal = Refusal::Money;
    }
    return verdict;
}

PurchaseRule::Verdict PurchaseRule::ForUpgrade(const Gameplay::Hotel& hotel,
                                               const UpgradableArea& area,
                                               const UpgradableItem& item, int64_t money) {
    const EnergyRoom& energyRoom = EnergyRoomOf(hotel);
    Offer offer;
    offer.locked = area.Locked();
    // The energy room is recognised by identity: both sides are compared as UpgradableArea
    // addresses.
    offer.energyRoom = &area == static_cast<const UpgradableArea*>(&energyRoom);
    offer.level = item.Level();
    offer.price = item.GetPriceForNextLevel();
    offer.energyNeed = EnergyNeedForUpgrade(item);
    return JudgeUpgrade(offer, money, energyRoom.GetFreeEnergy());
}

PurchaseRule::Verdict PurchaseRule::ForUnlock(const Gameplay::Hotel& hotel,
                                              const UpgradableArea& area, int64_t money) {
    return JudgeUnlock(area.Locked(), area.UnlockPrice(), area.UnlockEnergy(), money,
                       EnergyRoomOf(hotel).GetFreeEnergy());
}

const UpgradableArea* PurchaseRule::AreaOf(const Gameplay::Hotel& hotel,
                                           const UpgradableItem& item) {
    for (const auto& area : hotel.UpgradableAreas()) {
        const auto& items = area->UpgradableItems();
        if (std::any_of(items.begin(), items.end(),
                        [&item](const auto& held) { return held.Get() == &item; })) {
            return area.Get();
        }
    }
    return nullptr;
}

std::optional<int64_t> PurchaseRule::EnergyNeedForUpgrade(const UpgradableItem& item) {
    const Stat* stat = item.FirstEnergyStat();
    const int32_t level = item.Level();
    if (!stat || level >= UpgradableItem::kMaxLevel) {
        return std::nullopt;
    }
    // Only the increase counts: a stat of 3 now and 5 at the next level needs 2. Widening the
    // first operand makes the subtraction 64-bit, so it can't overflow.
    return static_cast<int64_t>(stat->CalculateCoefficient(level + 1)) -
           stat->CalculateCoefficient(level);
}

bool PurchaseRule::HasFreeEnergyForUpgrade(const UpgradableItem& item, int32_t freeEnergy) {
    const std::optional<int64_t> need = EnergyNeedForUpgrade(item);
    // A need of 0 still fails when freeEnergy is negative.
    return !need || *need <= freeEnergy;
}

PurchaseRule::Outcome PurchaseRule::Upgrade(Gameplay::Hotel& hotel, UpgradableArea& area,
                                            UpgradableItem& item,
                                            ::Core::State::GamePlayState& state) {
    Outcome outcome;
    outcome.verdict = ForUpgrade(hotel, area, item, state.UserState().Money);
    if (!outcome.verdict.Allowed()) {
        return outcome;
    }
    // The charge comes before the level changes, so a failed charge leaves the item at its old
    // level.
    if (!state.RemoveMoney(outcome.verdict.price)) {
        // Judged on this very money: only a listener of the charge could have changed it.
        outcome.verdict.refusal = Refusal::Money;
        return outcome;
    }
    item.UpdateData(item.Level() + 1);
    // Raising the step to at least 1 keeps the modulo from dividing by zero. With a step of 5,
    // level 10 completes a stage and level 11 doesn't; with a step of 0, every level does.
    const int32_t step = std::max(item.LevelStep(), 1);
    outcome.stageCompleted = item.Level() % step == 0;
    hotel.OnPurchased();
    return outcome;
}

PurchaseRule::Outcome PurchaseRule::Unlock(Gameplay::Hotel& hotel, UpgradableArea& area,
                                           ::Core::State::GamePlayState& state) {
    Outcome outcome;
    outcome.verdict = ForUnlock(hotel, area, state.UserState().Money);
    if (!outcome.verdict.Allowed()) {
        return outcome;
    }
    if (!state.RemoveMoney(outcome.verdict.price)) {
        outcome.verdict.refusal = Refusal::Money;
        return outcome;
    }
    // The area is opened before the hotel is told, so whatever reacts to the purchase finds it
    // unlocked.
    area.Unlock();
    hotel.OnPurchased();
    return outcome;
}

void PurchaseRule::GrantStageExperience(Gameplay::Hotel& hotel,
                                        ::Core::State::GamePlayState& state) {
    state.AddExp(1);
    const ::Core::State::UserState& record = state.UserState();
    // Checked after the point is added: at Level 0 with a PassedExp of 10, going from 9 to 10
    // completes the hotel. Further points complete it again for as long as the record stays at
    // Level 0.
    if (LeadsToNextHotel(record.Level) && record.Exp >= hotel.PassedExp()) {
        hotel.OnCompleted();
    }
}

}  // namespace Gameplay::Upgrades
