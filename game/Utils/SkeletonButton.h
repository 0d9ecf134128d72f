#pragma once

#include <optional>
#include <string>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Events/Event.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Object/Object.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/UI/Button.h"
#include "engine/UI/SkeletonGraphic.h"

namespace Utils {

// A button whose face is a canvas skeleton with the skins "active" and "pasive": an idle loop,
// a pressed animation, and an active or inactive look (skin, caption colour, clickability).
// The scene binds _button's press and release to Hold and Release.
class SkeletonButton : public Engine::Component {
public:
    // Raised on every click of _button.
    Engine::Event<> Clicked;
    // Raised when _button refused a press: the button is inactive, and its owner says why.
    Engine::Event<> Refused;

    // [s] how long Shake lasts; [canvas units] how far it swings at first.
    static constexpr float kShakeSeconds = 0.4f;
    static constexpr float kShakeDistance = 18.0f;
    // [s] how long Refuse's words stay (fading over the last third); [canvas units] how far
    // they rise meanwhile.
    static constexpr float kRefusalSeconds = 1.8f;
    static constexpr float kRefusalRise = 10.0f;

    // Track 0 back to _idle, looping.
    void Release();
    // Track 0 to _hold, once.
    void Hold();
    // Skin "active" in the setup pose, caption _activeColor, _button interactable.
    void SetButtonActive();
    // Skin "pasive" in the setup pose, caption _inActiveColor, _button not interactable.
    void SetButtonInactive();
    void UpdateText(const std::string& text);
    // The caption's colour, over the one the last SetButtonActive or SetButtonInactive gave.
    void SetCaptionColor(const Engine::Color& color);
    // Swings the button sideways, dying down over kShakeSeconds, and leaves it where it was; a
    // shake started during one goes on from the same place.
    void Shake();
    // The answer to a refused press: the button shakes, `why` (what is missing) shows in
    // _refusalLabel, rising and fading, and the refusal sound plays. A second refusal starts
    // the words again.
    void Refuse(const std::string& why);
    // _button's click: raises Clicked.
    void OnClick();
    // _button's refusal of a press: raises Refused.
    void OnRefused();

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

protected:
    // Listens to _button's click and refusals, then Release().
    void Awake() override;
    // Puts on the skin of the last SetButtonActive or SetButtonInactive: one asked for before
    // the button was first shown found no skeleton to dress yet.
    void Start() override;

private:
    void Play(const Engine::AssetRef& animation, bool loop);
    void SetLook(const char* skin, const Engine::Color& color, bool interactable);
    void PutOnSkin();

    Engine::Ref<Engine::SkeletonGraphic> _graphic;
    Engine::Ref<Engine::Button> _button;
    Engine::AssetRef _idle{Engine::AssetKind::Animation};
    Engine::AssetRef _hold{Engine::AssetKind::Animation};
    Engine::Color _activeColor = Engine::Color::White;
    Engine::Color _inActiveColor = Engine::Color::White;
    Engine::Ref<Engine::RichTextLabel> _label;
    Engine::Ref<Engine::RichTextLabel> _refusalLabel;
    const char* skin_ =
        nullptr;  // the skin of the last look asked for  // hidden but while it tells a refusal
    std::optional<Engine::Vector2> shakeHome_;    // where a running shake leaves the button
    float shake_ = 0.0f;                          // the running shake's progress, 0 to 1
    std::optional<Engine::Vector2> refusalHome_;  // where the refusal's words start
    float refusal_ = 0.0f;                        // their progress, 0 to 1
};

}  // namespace Utils
