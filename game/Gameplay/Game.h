#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Render/RichTextLabel.h"
#include "game/Core/Singleton/Singleton.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/UI/UIExp.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay {

// The controller of the game scene: keeps one hotel of its level list current, keeps the
// upgrade arrows and the free-energy label up to date and asks for saves.
class Game : public ::Core::Singleton::Singleton<Game> {
public:
    // The current hotel; set by LoadGame.
    Gameplay::Hotel* Hotel() const { return _hotel.Get(); }
    // The current hotel's place in the level list; -1 before LoadGame.
    int32_t HotelIndex() const;

    // Disposes and hides every hotel, makes the one of the record's Level current (clamped
    // into the list) and sets it up.
    void LoadGame();
    void LoadLevel();
    // The label shows the current hotel's free energy.
    void UpdateEnergyLabel();
    // Shows an area's arrow exactly when the area is unlocked and one of its items can be
    // bought now: its price (the unlock price at level 0, otherwise the price the upgrade
    // panel charges for the next level) is at most the money, and its energy need fits the
    // free energy (the energy room's own items always fit). Hides every item arrow.
    void CheckForUpgrades(::Core::State::UserState& userState);
    // True when the item's first energy stat needs at most `freeEnergy` more for its next
    // level, or when it has no energy stat.
    static bool HasFreeEnergyForUpgrade(const Upgrades::UpgradableItem& item, int32_t freeEnergy);
    // The free energy the item's next level needs: its first energy stat at Level + 1 minus at
    // Level (also at level 0), or 0 without an energy stat.
    static int64_t EnergyNeedForUpgrade(const Upgrades::UpgradableItem& item);
    void HideUpgradeArrows();
    // Copies the current hotel's area records into the player record and asks for a save.
    void SaveGame();

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnApplicationQuitting();
    void OnApplicationPaused(bool paused);

    Engine::Ref<Gameplay::Hotel> _hotel;
    std::vector<Engine::Ref<Gameplay::Hotel>> _levels;
    Engine::Ref<Engine::RichTextLabel> _energylabel;
    Engine::Ref<UI::UIExp> _uiExp;
    Engine::Vector3 _beginMousePosition;
    bool _selectingIsValid = false;
    bool _castEnabled = false;
};

}  // namespace Gameplay
