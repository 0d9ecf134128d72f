/*
 * Plays a burst of image pieces and a growing ring, either over a place in the world or over a
 * fixed UI anchor. The two play calls differ in the anchor they set and the sound they ask for,
 * and share one run: a single tween moves progress_ from 0 to 1, and each update derives the whole
 * picture from it. There is no randomness, so a run looks the same every time. Starting again
 * during a run restarts it, and the views are hidden at its end.
 */
#include "game/Gameplay/UI/UICelebration.h"

#include <cmath>
#include <numbers>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Rect.h"
#include "engine/Render/Camera.h"
#include "engine/Tween/Easing.h"
#include "engine/Tween/Tweens.h"
#include "game/Utils/SFXGamePlayer.h"

namespace Gameplay::UI {
namespace {

constexpr float kFadeFrom = 0.55f;  // the share of the effect after which the pieces fade
constexpr float kPopShare = 0.08f;  // the share over which a piece grows to its size
constexpr float kRingFrom = 0.3f;   // the ring's scale at the start
constexpr float kRingGrowth = 1.5f;

void SetShown(const Engine::Ref<Engine::CanvasImage>& image, bool shown) {
    if (image) {
        image->GetGameObject().SetActive(shown);
    }
}

}  // namespace

// Apply overwrites the pieces' colours, so the designer's are recorded first. A missing piece
// still gets an entry, which keeps the indices of both lists in step.
void UICelebration::Awake() {
    colours_.clear();
    for (const Engine::Ref<Engine::CanvasImage>& piece : _pieces) {
        colours_.push_back(piece ? piece->GetColor() : Engine::Color::White);
        SetShown(piece, false);
    }
    SetShown(_ring, false);
}

void UICelebration::PlayBuilt(const Engine::Transform& area) {
    // The lift is applied in the area's local space, so its rotation and scale affect it. Only the
    // resulting point is kept, not the area.
    world_ = area.TransformPoint({0.0f, _builtLift, 0.0f});
    Play();
    if (auto* sounds = Utils::SFXGamePlayer::Instance()) {
        sounds->PlayBuilt();
    }
}

void UICelebration::PlayStageCompleted() {
    // Without a world point AnchorOnScreen falls back to the stage anchor; a point left from an
    // earlier build would win otherwise.
    world_.reset();
    Play();
    if (auto* sounds = Utils::SFXGamePlayer::Instance()) {
        sounds->PlayStageDone();
    }
}

bool UICelebration::Playing() const {
    return playing_;
}

void UICelebration::Play() {
    // The tween is found by the address of the value it drives. Left running, the old one would
    // fight over progress_, and its end would hide the new burst.
    Engine::Tweens::KillTweensOf(&progress_);
    progress_ = 0.0f;
    playing_ = true;
    for (const Engine::Ref<Engine::CanvasImage>& piece : _pieces) {
        SetShown(piece, true);
    }
    SetShown(_ring, true);
    // Draws the starting state at once, so the pieces just shown do not appear as the previous run
    // left them.
    Apply();
    Engine::Tweens::Float(*this, &progress_, 1.0f, _duration)
        .SetEase(Engine::Ease::Linear)
        .OnUpdate([this] { Apply(); })
        .OnComplete([this] { Finish(); });
}

// Gives screen pixels. It is asked again on every update, so a burst in the world keeps to its
// place while the camera moves. With no result the burst stays where it is.
std::optional<Engine::Vector3> UICelebration::AnchorOnScreen() const {
    if (world_) {
        const Engine::Camera* camera = Engine::Camera::Main();
        if (!camera) {
            return std::nullopt;
        }
        return camera->WorldToScreenPoint(*world_);
    }
    if (const std::optional<Engine::Rect> rect =
            _stageAnchor ? _stageAnchor->ScreenRect() : std::nullopt) {
        return Engine::Vector3{rect->Center().x, rect->Center().y, 0.0f};
    }
    return std::nullopt;
}

void UICelebration::Apply() {
    auto* own = GetGameObject().GetComponent<Engine::CanvasRect>();
    if (const std::optional<Engine::Vector3> at = AnchorOnScreen(); own && at) {
        own->SetWorldPosition({at->x, at->y, 0.0f});
    }
    const float p = progress_;
    const float out = Engine::Easing::Evaluate(Engine::Ease::OutCubic, p);
    // Full opacity up to 0.55, then a straight line to 0: at 0.775 the pieces are half
    // transparent.
    const float alpha = p < kFadeFrom ? 1.0f : 1.0f - (p - kFadeFrom) / (1.0f - kFadeFrom);
    // At a progress of 0.04 a piece has half its size, and from 0.08 on its full size.
    const float size = p < kPopShare ? p / kPopShare : 1.0f;
    const std::size_t count = _pieces.size();
    for (std::size_t i = 0; i < count; ++i) {
        Engine::CanvasImage* piece = _pieces[i].Get();
        // A missing piece keeps its slot in the circle, so the others do not shift.
        if (!piece) {
            continue;
        }
        // Evenly round the point, every other piece a little turned and nearer, so that the
        // burst looks scattered yet plays the same every time.
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count) +
            (i % 2 == 0 ? 0.0f : 0.35f);
        // The factor runs through 0.6, 0.8, 1.0, 0.7 and 0.9 for pieces 0 to 4 and then repeats,
        // so neighbours fly different distances.
        const float reach = _distance * (0.6f + 0.1f * static_cast<float>((i * 7) % 5));
        auto* rect = piece->GetGameObject().GetComponent<Engine::CanvasRect>();
        if (rect) {
            // The outward path is fast at first, while the fall grows with the square of progress:
            // halfway through, a piece has covered 0.875 of its reach but only a quarter of its
            // fall.
            rect->SetAnchoredPosition(
                {std::cos(angle) * reach * out, std::sin(angle) * reach * out - _fall * p * p});
            rect->SetScale({size, size, 1.0f});
        }
        const float spin =
            (i % 2 == 0 ? 1.0f : -1.0f) * (360.0f + 90.0f * static_cast<float>(i % 3));
        piece->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, spin * p});
        // Starts from the recorded colour: multiplying the current one would compound the fade
        // with every update.
        Engine::Color colour = i < colours_.size() ? colours_[i] : Engine::Color::White;
        colour.a *= alpha;
        piece->SetColor(colour);
    }
    if (_ring) {
        // Grows from 0.3 to 1.8. The ring's opacity is set outright, not multiplied, so its
        // current colour can be reused.
        const float scale = kRingFrom + kRingGrowth * out;
        if (auto* rect = _ring->GetGameObject().GetComponent<Engine::CanvasRect>()) {
            rect->SetScale({scale, scale, 1.0f});
        }
        Engine::Color colour = _ring->GetColor();
        colour.a = 1.0f - p;
        _ring->SetColor(colour);
    }
}

void UICelebration::Finish() {
    playing_ = false;
    for (const Engine::Ref<Engine::CanvasImage>& piece : _pieces) {
        SetShown(piece, false);
    }
    SetShown(_ring, false);
}

// The recorded colours, the world point and the progress are run-time state and are not visited.
void UICelebration::VisitFields(Engine::FieldVisitor& visitor) {
    Singleton::VisitFields(visitor);
    visitor("_pieces", _pieces);
    visitor("_ring", _ring);
    visitor("_stageAnchor", _stageAnchor);
    visitor("_duration", _duration);
    visitor("_distance", _distance);
    visitor("_fall", _fall);
    visitor("_builtLift", _builtLift);
}

}  // namespace Gameplay::UI
