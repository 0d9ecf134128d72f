#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Display.h"
#include "engine/Render/PixelImage.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Services/Log.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonAnimation.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "engine/Skeleton/SkeletonData.h"
#include "engine/Tasks/TaskStatus.h"
#include "tests/engine/GoldenImage.h"

// Skeletons as the skeleton tests pose, play and draw them.
namespace SkeletonTests {

using namespace Engine;

inline const std::filesystem::path kSource(HOTEL_SOURCE_DIR);
inline const std::filesystem::path kAssets = kSource / "assets";
inline const std::filesystem::path kFixtures = kSource / "tests" / "fixtures";

// tests/fixtures/skeleton/arm.json: an arm of two unit bones along x from the root, and a body slot
// whose image depends on the skin. "spin" turns the arm 90 degrees in 1 s, once; "bob" lifts it by
// 1 unit every 0.5 s; "blink" hides the hat and reddens the body, holding each key.
inline std::string ArmText() {
    std::ifstream in(kFixtures / "skeleton" / "arm.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::shared_ptr<const SkeletonData> ArmData() {
    std::string error;
    auto data = SkeletonData::Parse(ArmText(), "test/arm.json", &error);
    EXPECT_TRUE(data) << error;
    return data;
}

inline void ExpectNear(Vector2 actual, Vector2 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Plays `name` on track 0 for `seconds` and poses the skeleton.
inline void Play(AnimationState& state, Skeleton& skeleton, const char* name, bool loop,
                 float seconds) {
    ASSERT_TRUE(state.SetAnimation(0, name, loop));
    state.Update(seconds);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
}

inline Vector2 Hand(const Skeleton& skeleton) {
    return skeleton.FindBone("hand")->WorldPosition();
}

template <class T>
std::string CaseName(const ::testing::TestParamInfo<T>& info) {
    return info.param.name;
}

}  // namespace SkeletonTests
