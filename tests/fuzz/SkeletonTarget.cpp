// A skeleton file (format in docs/skeleton-format.md) as the game reads it: any bytes, parsed;
// a skeleton that loads is posed in each of its skins at the start, the middle and the end of
// each of its animations, and its quads are made, as drawing would.
#include <memory>
#include <string>
#include <vector>

#include "engine/Skeleton/Animation.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonData.h"
#include "tests/fuzz/FuzzTarget.h"

HOTEL_FUZZ_TARGET(skeleton) {
    std::string error;
    const std::shared_ptr<const Engine::SkeletonData> data =
        Engine::SkeletonData::Parse(input, "skeletons/fuzz.json", &error);
    if (!data) {
        if (error.empty()) {
            HotelFuzz::Fail("a skeleton was refused without an error");
        }
        return;
    }
    Engine::Skeleton skeleton(data);
    std::vector<Engine::Skeleton::Quad> quads;
    for (const Engine::SkeletonData::Skin& skin : data->Skins()) {
        skeleton.SetSkin(skin.name);
        for (const Engine::Animation& animation : data->Animations()) {
            for (const float share : {0.0f, 0.5f, 1.0f}) {
                animation.Apply(skeleton, animation.Duration() * share);
                skeleton.UpdateWorldTransform();
                quads.clear();
                skeleton.AppendQuads(quads);
            }
            skeleton.SetToSetupPose();
        }
    }
}
