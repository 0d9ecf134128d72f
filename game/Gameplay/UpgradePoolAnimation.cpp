/*
 * Plays one-shot skeleton effects on a fixed set of graphics, with the active flag of each
 * graphic's object as the sole record of whether it is taken. Both triggers start the same
 * coroutine with a different animation and do not wait for it. The coroutine claims a graphic,
 * polls its track entry once per frame and deactivates the object to give it back.
 */
#include "game/Gameplay/UpgradePoolAnimation.h"

#include <memory>

#include "engine/Core/GameObject.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/TrackEntry.h"
#include "engine/Tasks/Waits.h"

namespace Gameplay {

void UpgradePoolAnimation::Awake() {
    for (const Engine::Ref<Engine::SkeletonGraphic>& graphic : _graphics) {
        if (graphic) {
            graphic->GetGameObject().SetActive(false);
        }
    }
}

void UpgradePoolAnimation::PlayUpgradeAnimation() {
    PlayAnimation(_upgradeAnimation);
}

void UpgradePoolAnimation::PlayUpgradeStarAnimation() {
    PlayAnimation(_upgradeStarAnimation);
}

Engine::SkeletonGraphic* UpgradePoolAnimation::GetFreeGraphic() const {
    for (const Engine::Ref<Engine::SkeletonGraphic>& graphic : _graphics) {
        // Tests the object's own flag, so a graphic under an inactive parent does not count as
        // free while an effect holds it.
        if (graphic && !graphic->GetGameObject().ActiveSelf()) {
            return graphic.Get();
        }
    }
    return nullptr;
}

Engine::Task<void> UpgradePoolAnimation::PlayAnimation(Engine::AssetRef referenceAsset) {
    const Engine::Ref<Engine::SkeletonGraphic> graphic = GetFreeGraphic();
    if (!graphic) {
        co_return;
    }
    // Claims the graphic before the first wait, so a second effect started in the same frame finds
    // it busy and takes the next one.
    graphic->GetGameObject().SetActive(true);
    Engine::AnimationState* state = graphic->GetAnimationState();
    std::shared_ptr<Engine::TrackEntry> entry;
    if (state) {
        state->SetEmptyAnimation(0, 0.0f);
        entry = state->SetAnimation(0, referenceAsset.item, false);
    }
    // An entry that is replaced or dropped never completes: it frees the graphic too.
    while (entry && !entry->IsComplete() && !entry->Interrupted()) {
        co_await Engine::NextFrame();
    }
    // Checked again because the graphic may have been destroyed during the waits.
    if (graphic) {
        graphic->GetGameObject().SetActive(false);
    }
}

void UpgradePoolAnimation::VisitFields(Engine::FieldVisitor& visitor) {
    ::Core::Singleton::Singleton<UpgradePoolAnimation>::VisitFields(visitor);
    visitor("_upgradeAnimation", _upgradeAnimation);
    visitor("_upgradeStarAnimation", _upgradeStarAnimation);
    visitor("_graphics", _graphics);
}

void UpgradePoolAnimation::VisitMethods(Engine::MethodVisitor& visitor) {
    ::Core::Singleton::Singleton<UpgradePoolAnimation>::VisitMethods(visitor);
    visitor("PlayUpgradeAnimation", this, &UpgradePoolAnimation::PlayUpgradeAnimation);
    visitor("PlayUpgradeStarAnimation", this, &UpgradePoolAnimation::PlayUpgradeStarAnimation);
}

}  // namespace Gameplay
