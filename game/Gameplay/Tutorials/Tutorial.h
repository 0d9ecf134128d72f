#pragma once

#include <cstdint>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/Button.h"
#include "game/Gameplay/Tutorials/ElementHighlightController.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanel.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/WorldMap/WorldMapCameraPinchZoom.h"

namespace Gameplay {
class Game;
}

namespace Gameplay::Tutorials {

// The first-run tutorial: the room script (tap the first room, upgrade it twice), then the
// energy script (tap the energy area, upgrade it once). While it plays only the area being
// taught takes taps and UI input is blocked, except for the framed upgrade button while the
// presses are awaited (the panel's other controls and the back key wait then too). Should the
// panel close before the presses are counted, the area is circled again. Every wait on the player
// lasts as long as the player takes, so a script whose area cannot open the upgrade panel (missing,
// locked, without a collider, or no panel) is skipped with a warning instead of waiting for ever.
class Tutorial : public Engine::Component {
public:
    // Both scripts; completes when they are done, with the camera's touch input reset, every
    // area tappable and the tutorial's input block lifted.
    Engine::Task<void> PlayTutorialAsync();
    Engine::Task<void> PlayRoomTutorialAsync();
    Engine::Task<void> PlayEnergyTutorial();
    // Only that area's collider is on; areas without one are left alone.
    void ActivateSingleArea(Upgrades::UpgradableArea* upgradableArea);

    // Upgrade presses the running script still waits for.
    int32_t RequestedRemaining() const { return requestedRemaing; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    // What the hand says at each step of a script (level design; empty words show no plate).
    struct Words {
        std::string tap;      // while the area is circled
        std::string upgrade;  // while the upgrade button is framed
        std::string done;     // cheered once the presses are counted
    };

    // Why the area cannot be taught (empty when it can).
    std::string Unusable(const Upgrades::UpgradableArea* area) const;
    // The common steps of both scripts, from the camera move to the closed panel.
    Engine::Task<void> TeachArea(Engine::Ref<Upgrades::UpgradableArea> area, Engine::Vector3 point,
                                 int32_t requests, bool pauseAfterLook, bool energyScript);
    Words WordsOf(bool energyScript) const;
    void OnUpgradeRequested();
    void Block();
    // Blocks UI input except for `button` (none: everything).
    void OnlyButton(Engine::Button* button);
    void Unblock();
    // Every area with a collider takes taps again.
    void EnableAllAreas();

    Engine::Ref<ElementHighlightController> _controller;
    Engine::Ref<Gameplay::Game> _game;
    Engine::Ref<Upgrades::UI::UIUpgradePanel> _upgradePanel;
    Engine::Ref<WorldMap::WorldMapCameraPinchZoom> _cameraPinchZoom;
    std::string _tapRoomWords;
    std::string _upgradeRoomWords;
    std::string _tapEnergyWords;
    std::string _upgradeEnergyWords;
    std::string _doneWords;
    int32_t requestedRemaing = 0;
};

}  // namespace Gameplay::Tutorials
