#pragma once

#include <optional>
#include <string>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Quaternion.h"
#include "engine/Skeleton/SkeletonAnimation.h"

namespace Gameplay::Character {

// A character's flat skeletal figure: it turns to face the viewer every frame, whichever way
// the character's root walks, flips to show the direction of travel and plays the idle, walk
// and sleep loops. Needs a SkeletonAnimation on the same object; without one (or before its
// data is loaded) every operation does nothing.
class CharacterAnimation : public Engine::Component {
public:
    // The skeleton renderer on the same object, looked up on first use; it also draws the
    // figure, so it is the mesh renderer as well.
    Engine::SkeletonAnimation* SkeletonAnimation();
    Engine::SkeletonAnimation* MeshRenderer() { return SkeletonAnimation(); }

    // Skeleton flip: +1 on an axis whose value is above 0, else -1 (0 counts as negative).
    void SetScale(float x, float y);
    // Immediate switches on track 0, looping. Idle also sets the vertical scale back to 1.
    void PlayIdleAnimation();
    void PlayWalkAnimation();
    // Lying down: horizontal -1 and vertical +1 when verticalDirection > 0, else +1 and -1.
    void PlaySleepAnimation(float verticalDirection);
    // Wears the named skin, in the setup pose. An unknown name is logged by the skeleton and
    // the figure keeps its skin.
    void UpdateSkin(const std::string& skinName);
    // The figure stops / starts being drawn; the object stays active and keeps animating.
    void Hide();
    void Show();
    // Empty before the skeleton is loaded.
    std::string GetSkinName();

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // Faces the viewer: forward opposite to the world root's forward, as the root stood when
    // the first figure of the frame looked (one look for all figures).
    void Update(float deltaTime) override;

private:
    void Play(const Engine::AssetRef& animation);

    // The last turn: the facing and the parent's world rotation it was worked out from, and
    // the local rotation it gave.
    struct Faced {
        Engine::Quaternion facing;
        Engine::Quaternion parentRotation;
        Engine::Quaternion local;
    };

    Engine::Ref<Engine::SkeletonAnimation> _skeletonAnimation;
    std::optional<Faced> faced_;
    bool skeletonLookedUp_ = false;
    // Animations of the figure's skeleton file; only the name after '#' is played.
    Engine::AssetRef _idleAnimation{Engine::AssetKind::Animation};
    Engine::AssetRef _walkAnimation{Engine::AssetKind::Animation};
    Engine::AssetRef _sleepAnimation{Engine::AssetKind::Animation};
};

}  // namespace Gameplay::Character
