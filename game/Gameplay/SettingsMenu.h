#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Core/MethodVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Tasks/Task.h"
#include "game/Gameplay/UI/UISettingsPanel.h"

namespace Gameplay {

// The HUD's settings control: Open shows the settings panel (map taps wait while it is
// shown) and, once it has closed, plays the tutorial again when the panel asked for it.
class SettingsMenu : public Engine::Component {
public:
    // Bound to the HUD's settings control; nothing while the panel is shown already.
    void Open();
    bool IsShown() const { return shown_; }

    // The tutorial can be played through again now: neither it nor a first run's is playing,
    // the game's current hotel has its first room and energy room unlocked, and the money
    // covers the presses the tutorial waits for (the room's first item twice, the energy
    // room's first item once) with the free energy for two levels of the room's item. Without
    // that money the tutorial would wait for ever on a button that buys nothing.
    bool CanReplayTutorial() const;
    // Plays it again when CanReplayTutorial, then saves; the record's flag stays as it is.
    void PlayTutorialAgain();

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

private:
    Engine::Task<void> HandlePanel();
    Engine::Task<void> ReplayTutorial();

    Engine::Ref<UI::UISettingsPanel> _panel;
    bool shown_ = false;
    bool replaying_ = false;
};

}  // namespace Gameplay
