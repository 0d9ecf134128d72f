/*
 * Places and animates the tutorial's one plate of words, either beside the hand or in the middle
 * of the canvas. Both ways first go through Prepare, which cancels what the plate was doing and
 * makes it active but transparent, then position it from screen rectangles and fade it in. A cheer
 * also schedules its own fade-out, while words beside the hand stay until they are hidden or
 * replaced. Positions are worked out in screen pixels, with margins scaled from reference pixels.
 */
#include "game/Gameplay/Tutorials/TutorialWords.h"

#include <algorithm>
#include <optional>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector3.h"
#include "engine/Tween/Easing.h"
#include "engine/Tween/Tweens.h"

namespace Gameplay::Tutorials {
namespace {

constexpr float kFadeIn = 0.15f;    // [s]
constexpr float kFadeOut = 0.3f;    // [s]
constexpr float kCheerPop = 0.25f;  // [s] the cheer's pop from kCheerScale to 1
constexpr float kCheerScale = 0.6f;

}  // namespace

void TutorialWords::Prepare(const std::string& words) {
    Engine::GameObject& object = GetGameObject();
    // The old tweens go first: the delayed fade-out of an earlier cheer would otherwise switch the
    // plate off under the new words.
    Engine::Tweens::KillTweensOf(object.GetTransform());
    if (_group) {
        Engine::Tweens::KillTweensOf(*_group);
        _group->SetAlpha(0.0f);
    }
    object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (_label) {
        _label->SetText(words);
    }
    object.SetActive(true);
}

void TutorialWords::Say(const std::string& words, const Engine::CanvasRect* shape,
                        const Engine::CanvasRect* hand) {
    if (words.empty()) {
        Hide();
        return;
    }
    Prepare(words);
    auto* own = GetGameObject().GetComponent<Engine::CanvasRect>();
    const Engine::GameObject* parent = GetGameObject().Parent();
    const std::optional<Engine::Rect> plate = own ? own->ScreenRect() : std::nullopt;
    const std::optional<Engine::Rect> bounds =
        parent ? Engine::CanvasRect::ScreenRectOf(*parent) : std::nullopt;
    // The width test also protects the division that follows.
    if (!plate || !bounds || own->Size().x <= 0.0f) {
        return;
    }
    // Screen pixels per reference pixel, for the margins.
    const float scale = plate->width / own->Size().x;
    // For example, a plate 400 reference pixels wide that covers 800 on screen gives a scale of 2,
    // so a gap of 16 becomes 32 screen pixels.
    const float gap = _gap * scale;
    const float edge = _edgeMargin * scale;
    const float top = bounds->YMax() - _topMargin * scale;
    const float bottom = bounds->y + edge;

    std::optional<Engine::Rect> shapeRect = shape ? shape->ScreenRect() : std::nullopt;
    std::optional<Engine::Rect> handRect = hand ? hand->ScreenRect() : std::nullopt;
    if (!shapeRect && !handRect) {
        return;
    }
    // If one rectangle is missing, the other stands in for both, so the lowest and highest edges
    // below need no special case.
    const Engine::Rect& a = shapeRect ? *shapeRect : *handRect;
    const Engine::Rect& b = handRect ? *handRect : *shapeRect;
    const float lowest = std::min(a.y, b.y);
    const float half = plate->height * 0.5f;
    // With y pointing up, a lowest edge at 300, a gap of 32 and a half height of 40 put the centre
    // at 228 and the plate's lower edge at 188. If that edge falls below the bottom margin, the
    // same sum is made upwards from the highest edge.
    float centreY = lowest - gap - half;
    if (centreY - half < bottom) {
        centreY = std::max(a.YMax(), b.YMax()) + gap + half;
        if (centreY + half > top) {
            centreY = bottom + half;
        }
    }
    const float across = (handRect ? handRect->Center().x : a.Center().x);
    // These are limits for the plate's centre, so half its width is already taken off.
    const float left = bounds->x + edge + plate->width * 0.5f;
    const float right = bounds->XMax() - edge - plate->width * 0.5f;
    // A plate too wide for the canvas makes left exceed right, which std::clamp does not allow, so
    // it is centred instead.
    const float centreX = left <= right ? std::clamp(across, left, right) : bounds->Center().x;
    own->SetWorldPosition({centreX, centreY, 0.0f});
    if (_group) {
        Engine::Tweens::Fade(*_group, 1.0f, kFadeIn);
    }
}

void TutorialWords::Cheer(const std::string& words, float seconds) {
    // Unlike Say, empty words leave the plate as it is.
    if (words.empty()) {
        return;
    }
    Prepare(words);
    Engine::GameObject& object = GetGameObject();
    if (auto* own = object.GetComponent<Engine::CanvasRect>()) {
        const Engine::GameObject* parent = object.Parent();
        if (const std::optional<Engine::Rect> bounds =
                parent ? Engine::CanvasRect::ScreenRectOf(*parent) : std::nullopt) {
            const Engine::Vector2 centre = bounds->Center();
            own->SetWorldPosition({centre.x, centre.y, 0.0f});
        }
    }
    // Comes after Prepare, which resets the scale to 1. OutBack carries the plate slightly past
    // full size before it settles.
    object.GetTransform().SetLocalScale({kCheerScale, kCheerScale, 1.0f});
    Engine::Tweens::Scale(object, 1.0f, kCheerPop).SetEase(Engine::Ease::OutBack);
    if (!_group) {
        return;
    }
    Engine::Tweens::Fade(*_group, 1.0f, kFadeIn);
    // The callback runs later, so it holds a reference it can test instead of a bare pointer to
    // the plate.
    const Engine::Ref<Engine::GameObject> plate(&object);
    Engine::Tweens::Fade(*_group, 0.0f, kFadeOut)
        .SetDelay(std::max(seconds - kFadeOut, kFadeIn))
        .OnComplete([plate] {
            if (plate) {
                plate->SetActive(false);
            }
        });
}

void TutorialWords::Hide() {
    Engine::GameObject& object = GetGameObject();
    Engine::Tweens::KillTweensOf(object.GetTransform());
    if (_group) {
        Engine::Tweens::KillTweensOf(*_group);
    }
    object.SetActive(false);
}

bool TutorialWords::Shown() const {
    // This is the active flag, not the opacity: it is already true while the plate is still
    // transparent.
    return GetGameObject().ActiveSelf();
}

std::string TutorialWords::Words() const {
    // Hiding does not clear the label, so the last words can still be read afterwards.
    return _label ? _label->Text() : std::string();
}

void TutorialWords::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_label", _label);
    visitor("_group", _group);
    visitor("_gap", _gap);
    visitor("_edgeMargin", _edgeMargin);
    visitor("_topMargin", _topMargin);
}

}  // namespace Gameplay::Tutorials
