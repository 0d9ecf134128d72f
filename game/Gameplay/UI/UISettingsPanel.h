#pragma once

#include <string>

#include "engine/Core/AssetRef.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Core/MethodVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/UI/Button.h"
#include "game/Utils/PopupBase.h"

namespace Gameplay::UI {

// The settings panel: sound effects, music, vibration and the battery saver, each a toggle
// that changes the settings service's settings at once (which write them), and "Play the
// tutorial again". Each toggle shows its state: "On" on _onImage, "Off" on _offImage. The
// vibration toggle takes no presses where the device cannot vibrate (it says so); the
// tutorial's button none while the tutorial cannot be played through now. The panel does not
// play the tutorial: whoever opened it asks TakeTutorialRequest once it has closed.
class UISettingsPanel : public Utils::PopupBase {
public:
    // Bound to the toggles and the tutorial's button.
    void ToggleSoundEffects();
    void ToggleMusic();
    void ToggleVibration();
    void ToggleBatterySaver();
    // Asks for the tutorial and releases the panel.
    void PlayTutorialAgain();

    // Whether the tutorial's button takes presses: set by the opener before a showing.
    void SetTutorialAvailable(bool available);
    // True once after PlayTutorialAgain was pressed (then false until pressed again).
    bool TakeTutorialRequest();

    // Writes every toggle's state from the settings service.
    void Refresh();

    static constexpr const char* kNoVibration = "Unavailable";

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    // One toggle's parts: its button's image, its state's caption and the button.
    struct Toggle {
        Engine::Ref<Engine::CanvasImage> image;
        Engine::Ref<Engine::RichTextLabel> label;
        Engine::Ref<Engine::Button> button;
        void Fields(Engine::FieldVisitor& visitor) {
            visitor("image", image);
            visitor("label", label);
            visitor("button", button);
        }
    };
    void Show(Toggle& toggle, bool on, bool available, const std::string& unavailable = "");

    Toggle _sound;
    Toggle _music;
    Toggle _vibration;
    Toggle _batterySaver;
    Toggle _tutorial;
    Engine::AssetRef _onImage{Engine::AssetKind::Image};
    Engine::AssetRef _offImage{Engine::AssetKind::Image};
    bool tutorialAvailable_ = true;
    bool tutorialRequested_ = false;
};

}  // namespace Gameplay::UI
