#pragma once

#include <optional>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/CanvasRect.h"
#include "game/Core/Singleton/Singleton.h"

namespace Gameplay::UI {

// The short celebration of an area built and of a completed stage, reached through Instance():
// confetti (_pieces) bursting out of a point and falling as they fade, over a ring (_ring)
// that grows and fades, with a sound of its own. It sits on the top canvas; its pieces are
// its children, anchored at its pivot, and the component's object moves to the point, which it
// follows while the effect plays (the camera may glide meanwhile). One effect at a time: a new
// one restarts it. Nothing is created per effect, and nothing of the game changes.
class UICelebration : public ::Core::Singleton::Singleton<UICelebration> {
public:
    // An area built: the burst over the area, _builtLift up its own y axis (about its front's
    // middle), and the built sound.
    void PlayBuilt(const Engine::Transform& area);
    // A completed stage: the burst on _stageAnchor (the upgrade panel's item icon), and the
    // stage's sound.
    void PlayStageCompleted();
    bool Playing() const;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // Hides the pieces and the ring, keeping their designer colours.
    void Awake() override;

private:
    void Play();
    // Lays the effect out at `progress_` [0..1].
    void Apply();
    void Finish();
    std::optional<Engine::Vector3> AnchorOnScreen() const;

    std::vector<Engine::Ref<Engine::CanvasImage>> _pieces;
    Engine::Ref<Engine::CanvasImage> _ring;
    Engine::Ref<Engine::CanvasRect> _stageAnchor;
    float _duration = 1.0f;    // [s]
    float _distance = 300.0f;  // [reference px] how far the farthest pieces fly out
    float _fall = 220.0f;      // [reference px] how far the pieces drop over the effect
    float _builtLift = 0.8f;   // [area's units] up the area's y axis from its origin

    std::vector<Engine::Color> colours_;  // the pieces' designer colours
    float progress_ = 0.0f;
    std::optional<Engine::Vector3> world_;  // the followed world point; none: _stageAnchor
    bool playing_ = false;
};

}  // namespace Gameplay::UI
