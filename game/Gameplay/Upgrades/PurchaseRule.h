#pragma once

#include <cstdint>
#include <optional>

namespace Core::State {
class GamePlayState;
}

namespace Gameplay {
class Hotel;
}

namespace Gameplay::Upgrades {

class UpgradableArea;
class UpgradableItem;

// The one answer to "can this be bought now, and if not, why and by how much", and the one
// place that carries a purchase or an unlock out. The panels, the upgrade arrows, the state dump
// and the bot all ask it, so they cannot disagree.
//
// An item's next level (in this order of refusal): the area is unlocked; the item is below
// UpgradableItem::kMaxLevel; the free energy covers what the next level adds to the item's
// first energy stat (never asked in the energy room: generators need none); the money covers
// GetPriceForNextLevel. An unlock: the area is locked; the free energy is at least its
// UnlockEnergy; the money covers its UnlockPrice. Energy and money are never clamped: a
// negative free energy is short by that much more. Main thread only.
class PurchaseRule {
public:
    enum class Refusal {
        None,          // it can be bought now
        Locked,        // an item of a locked area: unlock the area first
        Unlocked,      // an unlock of an area that is open already
        HighestLevel,  // the item is at kMaxLevel: there is no next level
        Energy,        // the free energy is short (the money may be short too)
        Money,         // the money is short, the energy is not
    };

    // The figures behind an answer. Shortfalls are 0 when that figure is covered.
    struct Verdict {
        Refusal refusal = Refusal::None;
        int32_t price = 0;  // [money] what it costs (the next level's price, also when refused)
        // [energy] free energy it needs; nullopt when none is asked (the energy room's items,
        // items without an energy stat, the highest level)
        std::optional<int64_t> energyNeed;
        int64_t moneyShort = 0;   // [money] missing from the player's money
        int64_t energyShort = 0;  // [energy] missing from the free energy

        bool Allowed() const { return refusal == Refusal::None; }
    };

    // The figures a judgement is made from, as a caller that holds no live objects (the bot's
    // view of the game) has them.
    struct Offer {
        bool locked = false;                // the area is locked
        bool energyRoom = false;            // the area is the hotel's energy room
        int32_t level = 0;                  // the item's level
        int32_t price = 0;                  // GetPriceForNextLevel
        std::optional<int64_t> energyNeed;  // EnergyNeedForUpgrade
    };
    static Verdict JudgeUpgrade(const Offer& offer, int64_t money, int64_t freeEnergy);
    // `locked`, UnlockPrice and UnlockEnergy of the area.
    static Verdict JudgeUnlock(bool locked, int32_t price, int32_t energy, int64_t money,
                               int64_t freeEnergy);

    // The same judgements on the live hotel, with `money` the player's. The hotel must have
    // an energy room.
    static Verdict ForUpgrade(const Gameplay::Hotel& hotel, const UpgradableArea& area,
                              const UpgradableItem& item, int64_t money);
    static Verdict ForUnlock(const Gameplay::Hotel& hotel, const UpgradableArea& area,
                             int64_t money);

    // The hotel's area that holds the item, or nullptr.
    static const UpgradableArea* AreaOf(const Gameplay::Hotel& hotel, const UpgradableItem& item);

    // The free energy the item's next level needs wherever it stands: its first energy stat at
    // Level + 1 minus at Level (also at level 0, where the item itself consumes nothing yet);
    // nullopt without an energy stat or at the highest level.
    static std::optional<int64_t> EnergyNeedForUpgrade(const UpgradableItem& item);
    // The item test alone, outside the energy room: no energy stat, or EnergyNeedForUpgrade at
    // most `freeEnergy`.
    static bool HasFreeEnergyForUpgrade(const UpgradableItem& item, int32_t freeEnergy);

    // What a carried-out purchase did.
    struct Outcome {
        Verdict verdict;              // the judgement it was made on; refused: nothing changed
        bool stageCompleted = false;  // the new level is a whole multiple of the LevelStep
    };

    // Judges, then charges the price (RemoveMoney), raises the item one level and raises the
    // hotel's Purchased. Experience is granted separately (GrantStageExperience), after the
    // caller has shown the new level, as the upgrade panel does.
    static Outcome Upgrade(Gameplay::Hotel& hotel, UpgradableArea& area, UpgradableItem& item,
                           ::Core::State::GamePlayState& state);
    // Judges, then charges UnlockPrice, unlocks the area and raises the hotel's Purchased. An
    // unlock grants no experience.
    static Outcome Unlock(Gameplay::Hotel& hotel, UpgradableArea& area,
                          ::Core::State::GamePlayState& state);
    // The point of experience of a completed stage (AddExp(1)); when it brings a first-hotel
    // record (Level 0) to the hotel's PassedExp, raises the hotel's Completed, on which the game
    // runs the level-up. From level 1 on experience only accumulates.
    static void GrantStageExperience(Gameplay::Hotel& hotel, ::Core::State::GamePlayState& state);
    // Whether a record at this Level moves on to a next hotel once its experience reaches the
    // hotel's PassedExp (only the first hotel does).
    static bool LeadsToNextHotel(int32_t level) { return level == 0; }
};

}  // namespace Gameplay::Upgrades
