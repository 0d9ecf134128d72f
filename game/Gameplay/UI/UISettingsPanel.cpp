/*
 * Turns presses into changes of the settings and draws the result back onto the toggles. A toggle
 * method edits the settings through Change, then Refresh reads them again, so the panel shows what
 * the service holds and not what was pressed. OnEnable refreshes too, which picks up changes made
 * while the panel was disabled. The tutorial's button goes another way: it raises a flag and
 * releases the panel, and the opener collects the flag through TakeTutorialRequest.
 */
#include "game/Gameplay/UI/UISettingsPanel.h"

#include "engine/Platform/Vibration.h"
#include "game/Core/Settings/SettingsService.h"

namespace Gameplay::UI {
namespace {

using Core::Settings::PlayerSettings;
using Core::Settings::SettingsService;

// Flips one setting through the service, which writes the file and tells its listeners.
template <class Flip>
void Change(Flip flip) {
    SettingsService* service = SettingsService::Instance();
    if (!service) {
        return;
    }
    // The whole set is copied, changed in one field and handed back, so the other settings keep
    // their values.
    PlayerSettings settings = service->Current();
    flip(settings);
    service->Set(settings);
}

}  // namespace

void UISettingsPanel::ToggleSoundEffects() {
    Change([](PlayerSettings& s) { s.SoundEffects = !s.SoundEffects; });
    Refresh();
}

void UISettingsPanel::ToggleMusic() {
    Change([](PlayerSettings& s) { s.Music = !s.Music; });
    Refresh();
}

void UISettingsPanel::ToggleVibration() {
    // Leaves the stored choice as it was on a device that cannot vibrate, even if the method is
    // called other than through the disabled button.
    if (!Engine::Vibration::IsAvailable()) {
        return;
    }
    Change([](PlayerSettings& s) { s.Vibration = !s.Vibration; });
    Refresh();
}

void UISettingsPanel::ToggleBatterySaver() {
    Change([](PlayerSettings& s) { s.BatterySaver = !s.BatterySaver; });
    Refresh();
}

void UISettingsPanel::PlayTutorialAgain() {
    if (!tutorialAvailable_) {
        return;
    }
    // Raised before Release, so the flag is already there if releasing lets the opener go on at
    // once.
    tutorialRequested_ = true;
    Release();
}

void UISettingsPanel::SetTutorialAvailable(bool available) {
    tutorialAvailable_ = available;
    Refresh();
}

bool UISettingsPanel::TakeTutorialRequest() {
    // Reading clears the flag, and several presses before a read still count as one request.
    const bool requested = tutorialRequested_;
    tutorialRequested_ = false;
    return requested;
}

void UISettingsPanel::OnEnable() {
    Refresh();
}

void UISettingsPanel::Refresh() {
    const PlayerSettings settings = SettingsService::Get();
    Show(_sound, settings.SoundEffects, true);
    Show(_music, settings.Music, true);
    Show(_vibration, settings.Vibration, Engine::Vibration::IsAvailable(), kNoVibration);
    Show(_batterySaver, settings.BatterySaver, true);
    // The tutorial has no on or off state: here the two images stand for available or not, and its
    // label is left alone.
    if (_tutorial.image) {
        _tutorial.image->SetImage(tutorialAvailable_ ? _onImage.path : _offImage.path);
    }
    if (_tutorial.button) {
        _tutorial.button->SetInteractable(tutorialAvailable_);
    }
}

void UISettingsPanel::Show(Toggle& toggle, bool on, bool available,
                           const std::string& unavailable) {
    if (toggle.image) {
        // A setting that is on but unavailable is drawn as off: a stored vibration choice of true
        // without the hardware gives _offImage and the caption "Unavailable".
        toggle.image->SetImage(on && available ? _onImage.path : _offImage.path);
    }
    if (toggle.label) {
        toggle.label->SetText(!available ? unavailable : on ? "On" : "Off");
    }
    if (toggle.button) {
        toggle.button->SetInteractable(available);
    }
}

void UISettingsPanel::VisitFields(Engine::FieldVisitor& visitor) {
    PopupBase::VisitFields(visitor);
    visitor("_sound", _sound);
    visitor("_music", _music);
    visitor("_vibration", _vibration);
    visitor("_batterySaver", _batterySaver);
    visitor("_tutorial", _tutorial);
    visitor("_onImage", _onImage);
    visitor("_offImage", _offImage);
}

void UISettingsPanel::VisitMethods(Engine::MethodVisitor& visitor) {
    PopupBase::VisitMethods(visitor);
    visitor("ToggleSoundEffects", this, &UISettingsPanel::ToggleSoundEffects);
    visitor("ToggleMusic", this, &UISettingsPanel::ToggleMusic);
    visitor("ToggleVibration", this, &UISettingsPanel::ToggleVibration);
    visitor("ToggleBatterySaver", this, &UISettingsPanel::ToggleBatterySaver);
    visitor("PlayTutorialAgain", this, &UISettingsPanel::PlayTutorialAgain);
}

}  // namespace Gameplay::UI
