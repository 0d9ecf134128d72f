#pragma once

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/MethodVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/SkeletonGraphic.h"

namespace Gameplay::UI {

// The cover shown while the game moves on to the next hotel: a canvas skeleton animation plays
// once, then a popup fades in. It starts hidden: content off, popup transparent, taking no
// touches. What closes the popup is level design: a control or animation event bound to Hide.
//
// Timing of Show [s from the call]: the popup starts fading in at max(0.5, the animation's
// end) + 0.5, fades for kFadeDuration and takes touches only once the fade has ended. An
// animation that never completes (a loop, a replaced track) leaves the popup hidden.
//
// The popup's controls (_controls, a canvas group over them; optional) look ready only while
// they take a tap: they are dimmed to kDimmedAlpha until the fade-in has ended and whenever UI
// input is blocked or held to another control.
class UILocationTransition : public Engine::Component {
public:
    // [s] each fade of the popup.
    static constexpr float kFadeDuration = 0.4f;
    // [ms] the waits before and after the animation's end.
    static constexpr int kWaitMs = 500;
    // Opacity of the popup's controls while they take no tap.
    static constexpr float kDimmedAlpha = 0.4f;

    // Shows the content, plays _animationReference once on track 0 of _skeletonGraphic and
    // goes on by itself to the popup's fade-in; returns at once.
    void Show();
    // Fades the popup out, then stops it taking touches and hides the content; returns at once.
    void Hide();

    // The content is shown: from Show until Hide's fade-out has ended.
    bool IsShown() const { return _content && _content->ActiveInHierarchy(); }
    Engine::GameObject* Content() const { return _content.Get(); }
    Engine::CanvasGroup* Popup() const { return _popup.Get(); }
    // Whether a tap on the popup's controls is taken now.
    bool ControlsTakeTaps() const;

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

protected:
    void Awake() override;
    // Dims or brightens _controls.
    void Update(float deltaTime) override;

private:
    Engine::Task<void> ShowAsync();
    Engine::Task<void> HideAsync();
    // The popup's opacity stays; its touches follow `takesTouches`.
    void SetPopupTouches(bool takesTouches);

    Engine::Ref<Engine::SkeletonGraphic> _skeletonGraphic;
    Engine::AssetRef _animationReference{Engine::AssetKind::Animation};
    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<Engine::CanvasGroup> _popup;
    Engine::Ref<Engine::CanvasGroup> _controls;
};

}  // namespace Gameplay::UI
