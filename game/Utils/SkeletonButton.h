#pragma once

#include <string>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Events/Event.h"
#include "engine/Math/Color.h"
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

    // Track 0 back to _idle, looping.
    void Release();
    // Track 0 to _hold, once.
    void Hold();
    // Skin "active" in the setup pose, caption _activeColor, _button interactable.
    void SetButtonActive();
    // Skin "pasive" in the setup pose, caption _inActiveColor, _button not interactable.
    void SetButtonInactive();
    void UpdateText(const std::string& text);
    // _button's click: raises Clicked.
    void OnClick();

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

protected:
    // Listens to _button's click, then Release().
    void Awake() override;

private:
    void Play(const Engine::AssetRef& animation, bool loop);
    void SetLook(const char* skin, const Engine::Color& color, bool interactable);

    Engine::Ref<Engine::SkeletonGraphic> _graphic;
    Engine::Ref<Engine::Button> _button;
    Engine::AssetRef _idle{Engine::AssetKind::Animation};
    Engine::AssetRef _hold{Engine::AssetKind::Animation};
    Engine::Color _activeColor = Engine::Color::White;
    Engine::Color _inActiveColor = Engine::Color::White;
    Engine::Ref<Engine::RichTextLabel> _label;
};

}  // namespace Utils
