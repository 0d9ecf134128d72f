#pragma once

#include <optional>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Tasks/CancellationTokenSource.h"
#include "engine/Tasks/Task.h"

namespace Utils {

// Base of the modal panels: fades the panel in and out through _canvasGroup, and lets the
// code that opens it wait first for the player to dismiss it (release) and then for it to be
// gone. A panel starts hidden.
//
// Each ShowAsync is a new showing with a fresh release flag. A release while a fade runs is
// dropped (the player releases again once it is over); a forced close always ends the
// showing's wait for release, also during a fade.
class PopupBase : public Engine::Component {
public:
    // Activates the panel, stops its fades, makes it take input at opacity 0 and fades it in
    // over _duration; completes after OnOpened.
    Engine::Task<void> ShowAsync();
    void Show();
    // Stops its fades, jumps to opacity 1, stops taking input and fades out over _duration,
    // then deactivates the panel; completes after OnClosed. A fade-out stopped by a new
    // showing leaves the panel to that showing: it is not deactivated and OnClosed is skipped.
    Engine::Task<void> CloseAsync();
    void Close();
    // Completes once the current showing is released (tested every frame, the current flag
    // read afresh). Without a showing it completes at once and logs the misuse once.
    Engine::Task<void> HandleReleaseAsync();
    // Sets the release flag, unless a fade of _canvasGroup is running; nothing before the
    // first showing.
    void Release();
    // Completes once the panel's object is inactive (tested every frame).
    Engine::Task<void> HandleClose();
    // Releases (ending the wait for release even during a fade) and hides at once: opacity 0,
    // no input, object inactive. Does not call OnClosed nor stop a running fade.
    void ForceClose();
    // Shown and not closing: the object is active and the panel takes input.
    bool IsOpen() const;

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

protected:
    virtual void OnOpened() {}
    virtual void OnClosed() {}

    // Hides the panel: opacity 0, no input, object inactive (unless a showing woke it).
    void Awake() override;

private:
    void SetGroup(float alpha, bool takesInput);

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _duration = 0.25f;  // [s] each fade
    std::optional<Engine::CancellationTokenSource> _cancellationToken;
    bool misuseLogged_ = false;
};

}  // namespace Utils
