#pragma once

#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/SkeletonGraphic.h"
#include "game/Core/Singleton/Singleton.h"

namespace Gameplay {

// The scene's pool of canvas skeleton effects for purchases, reached through Instance(). A
// graphic whose object is inactive is free; an effect asked for while every graphic is busy
// is dropped. Nothing is created per effect.
class UpgradePoolAnimation : public ::Core::Singleton::Singleton<UpgradePoolAnimation> {
public:
    void PlayUpgradeAnimation();
    void PlayUpgradeStarAnimation();
    // Takes a free graphic, clears its track 0 (nothing of an earlier effect blends in), plays
    // `referenceAsset` once on it and frees the graphic when the entry completes (or is
    // interrupted). Runs by itself; nobody waits.
    Engine::Task<void> PlayAnimation(Engine::AssetRef referenceAsset);
    // The first graphic of _graphics whose object is inactive, or nullptr.
    Engine::SkeletonGraphic* GetFreeGraphic() const;

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

protected:
    // Frees every graphic: deactivates their objects.
    void Awake() override;

private:
    Engine::AssetRef _upgradeAnimation{Engine::AssetKind::Animation};
    Engine::AssetRef _upgradeStarAnimation{Engine::AssetKind::Animation};
    std::vector<Engine::Ref<Engine::SkeletonGraphic>> _graphics;
};

}  // namespace Gameplay
