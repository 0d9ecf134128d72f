/*
 * Checks skeleton posing and file parsing without a display or a renderer. The pose tests build a
 * Skeleton and an AnimationState over the same arm data, let Play set, advance and apply an
 * animation, and compare bones, slots and quads with values worked out by hand or with a second
 * skeleton. The parsing tests give bad JSON to SkeletonData::Parse and compare the whole error,
 * then load files to check paths, caching and the sample guest's content. Applying an animation or
 * resetting the pose is followed by UpdateWorldTransform before world positions are read.
 */
#include <gtest/gtest.h>

#include "tests/engine/SkeletonFixture.h"

namespace SkeletonTests {
namespace {

// --- Pose and skins ------------------------------------------------------------------------

TEST(Skeleton, SetupPoseChainsBonesAndPlacesAttachments) {
    // The constructor alone must leave valid world positions, as nothing here calls
    // UpdateWorldTransform.
    Skeleton skeleton(ArmData());
    ExpectNear(Hand(skeleton), {2, 0});
    std::vector<Skeleton::Quad> quads;
    skeleton.AppendQuads(quads);
    // Without a skin only the default skin's hat shows: 2 x 1 from its bottom-left pivot, one
    // unit along the hand, which is turned 30 degrees.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(*quads[0].image, "images/hat.png");
    const float c = std::cos(30.0f * 3.14159265f / 180.0f);
    const float s = std::sin(30.0f * 3.14159265f / 180.0f);
    // With c = 0.866 and s = 0.5 the bottom-left corner is (2.866, 0.5). The width of 2 adds (2c,
    // 2s) and gives (4.598, 1.5); the height of 1 adds (-s, c) and gives (2.366, 1.366).
    ExpectNear(quads[0].corners[3], {2 + c, s}, "bottom-left");
    ExpectNear(quads[0].corners[2], {2 + 3 * c, 3 * s}, "bottom-right");
    ExpectNear(quads[0].corners[0], {2 + c - s, s + c}, "top-left");
    EXPECT_FLOAT_EQ(quads[0].color.a, 128.0f / 255.0f);
}

TEST(Skeleton, SkinSwitchChangesTheImageAndAnUnknownSkinKeepsTheOld) {
    Skeleton skeleton(ArmData());
    auto bodyImage = [&] {
        // Slot 0 is the body and has no attachment until a skin supplies one, so the null case is
        // an expected result here.
        const SkeletonData::Attachment* body = skeleton.AttachmentOf(0);
        return body ? body->image : std::string("none");
    };
    EXPECT_EQ(bodyImage(), "none");
    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_EQ(bodyImage(), "images/red.png");
    std::vector<Skeleton::Quad> quads;
    skeleton.AppendQuads(quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(*quads[0].image, "images/red.png");  // draw order: body, then hat
    EXPECT_EQ(*quads[1].image, "images/hat.png");

    ASSERT_TRUE(skeleton.SetSkin("blue"));
    EXPECT_EQ(bodyImage(), "images/blue.png");

    // Capturing starts after the two valid switches, so the single warning belongs to the unknown
    // skin. It must name the file, the rejected skin and the skins that exist.
    LogCapture log;
    EXPECT_FALSE(skeleton.SetSkin("green"));
    EXPECT_EQ(skeleton.SkinName(), "blue");
    EXPECT_EQ(bodyImage(), "images/blue.png");
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("test/arm.json"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("'green'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("default, red, blue"), std::string::npos) << warnings[0];
}

TEST(Skeleton, AnimationInterpolatesAndSetToSetupPoseUndoesIt) {
    auto data = ArmData();
    Skeleton skeleton(data);
    AnimationState state(data);
    Play(state, skeleton, "spin", false, 0.5f);
    // Halfway: the arm is turned 45 degrees, so the hand sits one unit along that.
    const float h = std::sqrt(0.5f);
    // The arm turns about its own origin at (1, 0), not about the root: with h = 0.707 the hand is
    // at (1.707, 0.707).
    ExpectNear(Hand(skeleton), {1 + h, h});

    skeleton.SetToSetupPose();
    // Recomputes the world positions from the reset local values before Hand reads them, in the
    // order Play uses.
    skeleton.UpdateWorldTransform();
    ExpectNear(Hand(skeleton), {2, 0});
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 0.0f);
}

TEST(Skeleton, SlotKeysHoldAndStepped) {
    auto data = ArmData();
    Skeleton skeleton(data);
    AnimationState state(data);
    struct Case {
        float time;
        bool hatShown;
        float bodyRed;
    };
    // The times sit just before and exactly on the keys: a key counts from its own time on, so the
    // hat is back at 0.5 but not at 0.49. Red is still a full 1 at 0.99, where a blend towards 0
    // would already have lowered it.
    for (const Case& c : {Case{0.0f, false, 1.0f}, Case{0.49f, false, 1.0f}, Case{0.5f, true, 1.0f},
                          Case{0.99f, true, 1.0f}, Case{1.0f, true, 0.0f}}) {
        // The state is reused, but SetAnimation starts the animation afresh, so c.time counts from
        // 0 and does not add up over the cases.
        Play(state, skeleton, "blink", false, c.time);
        EXPECT_EQ(skeleton.AttachmentOf(1) != nullptr, c.hatShown) << "at " << c.time;
        EXPECT_FLOAT_EQ(skeleton.Slots()[0].color.r, c.bodyRed) << "at " << c.time;
    }
}

struct FlipCase {
    const char* name;
    float scaleX;
    float scaleY;
};

class SkeletonFlipTest : public ::testing::TestWithParam<FlipCase> {};

// At 0.25 s the arm is turned 22.5 degrees, which puts the hand at about (1.924, 0.383). In the
// setup pose its y is 0, and a vertical flip would not move it.
TEST_P(SkeletonFlipTest, MirrorsEveryBoneAboutTheOrigin) {
    auto data = ArmData();
    Skeleton plain(data);
    Skeleton flipped(data);
    AnimationState plainState(data);
    AnimationState flippedState(data);
    Play(plainState, plain, "spin", false, 0.25f);
    // Set before Play, whose UpdateWorldTransform has to take the scale into account.
    flipped.SetScaleX(GetParam().scaleX);
    flipped.SetScaleY(GetParam().scaleY);
    Play(flippedState, flipped, "spin", false, 0.25f);
    // Both skeletons share the data, so index i is the same bone in each, and data->Bones()[i]
    // names it when a check fails.
    for (std::size_t i = 0; i < plain.Bones().size(); ++i) {
        const Vector2 p = plain.Bones()[i].WorldPosition();
        ExpectNear(flipped.Bones()[i].WorldPosition(),
                   {p.x * GetParam().scaleX, p.y * GetParam().scaleY},
                   data->Bones()[i].name.c_str());
    }
    std::vector<Skeleton::Quad> a;
    std::vector<Skeleton::Quad> b;
    plain.AppendQuads(a);
    flipped.AppendQuads(b);
    ASSERT_EQ(a.size(), b.size());
    // Corner i is compared with corner i: a flip moves the corners but does not renumber them. No
    // skin is set, so quad 0 is the hat.
    for (int corner = 0; corner < 4; ++corner) {
        ExpectNear(b[0].corners[corner], {a[0].corners[corner].x * GetParam().scaleX,
                                          a[0].corners[corner].y * GetParam().scaleY});
    }
}

// CaseName turns the name field into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Skeleton, SkeletonFlipTest,
                         ::testing::Values(FlipCase{"Horizontal", -1, 1},
                                           FlipCase{"Vertical", 1, -1}, FlipCase{"Both", -1, -1}),
                         CaseName<FlipCase>);

// --- The file ------------------------------------------------------------------------------

struct ParseCase {
    const char* name;
    const char* text;
    // Compared as a whole, so rewording a message means changing it here too.
    const char* error;
};

class SkeletonParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SkeletonParseTest, NamesTheFileAndTheElement) {
    std::string error;
    // The path only labels the message; the text is passed in, so no such file needs to exist.
    EXPECT_EQ(SkeletonData::Parse(GetParam().text, "skeletons/bad.json", &error), nullptr);
    EXPECT_EQ(error, GetParam().error);
}

// Each case has a single fault, and the message gives the way to it. For example, -1e39 is a valid
// double but beyond a float's range of about 3.4e38, and in KeysOutOfOrder the key at 0.5 follows
// one at 1, so rotate[1] is named. The Malformed text has 11 characters, hence column 12; the rest
// of that message is the JSON library's own wording and changes with it.
INSTANTIATE_TEST_SUITE_P(
    Skeleton, SkeletonParseTest,
    ::testing::Values(
        ParseCase{"NoBones", R"({"bones": []})",
                  "skeletons/bad.json: bones: a skeleton needs at least one bone"},
        ParseCase{"MemberTypo", R"({"bones": [{"name": "root", "rotaton": 5}]})",
                  "skeletons/bad.json: bones[0] 'root': unknown member 'rotaton'"},
        ParseCase{"WrongType", R"({"bones": [{"name": "root", "x": "1"}]})",
                  "skeletons/bad.json: bones[0] 'root'.x: expected a number, got text"},
        ParseCase{"BeyondAFloat", R"({"bones": [{"name": "root", "x": -1e39}]})",
                  "skeletons/bad.json: bones[0] 'root'.x: not a finite number"},
        ParseCase{"SlotBone",
                  R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "arm"}]})",
                  "skeletons/bad.json: slots[0] 's'.bone: no bone 'arm'"},
        ParseCase{"SkinSlot", R"({"bones": [{"name": "root"}], "skins": {"red": {"hat": {}}}})",
                  "skeletons/bad.json: skins.red.hat: no slot 'hat'"},
        ParseCase{"AttachmentSize",
                  R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
                      "skins": {"default": {"s": {"a": {"image": "x.png", "width": 0, "height": 1}}}}})",
                  "skeletons/bad.json: skins.default.s.a: needs a positive 'width' and 'height'"},
        ParseCase{"KeysOutOfOrder",
                  R"({"bones": [{"name": "root"}], "animations": {"walk": {"bones": {"root":
                      {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 9}]}}}}})",
                  "skeletons/bad.json: animations.walk.bones.root.rotate[1].time: keys go in "
                  "time order from 0"},
        ParseCase{"Curve",
                  R"({"bones": [{"name": "root"}], "animations": {"walk": {"bones": {"root":
                      {"scale": [{"time": 0, "x": 1, "y": 1, "curve": "bezier"}]}}}}})",
                  "skeletons/bad.json: animations.walk.bones.root.scale[0].curve: expected "
                  "\"linear\" or \"stepped\", got \"bezier\""},
        ParseCase{"AnimationSlot",
                  R"({"bones": [{"name": "root"}], "animations": {"idle": {"slots": {"eyes":
                      {"color": [{"time": 0, "color": "#FFF"}]}}}}})",
                  "skeletons/bad.json: animations.idle.slots.eyes: no slot 'eyes'"},
        ParseCase{"Malformed", R"({"bones": [)",
                  "skeletons/bad.json: malformed JSON: [json.exception.parse_error.101] parse "
                  "error at line 1, column 12: syntax error while parsing value - unexpected "
                  "end of input; expected '[', '{', or a literal"}),
    CaseName<ParseCase>);

TEST(SkeletonData, LoadNamesTheFixtureFileAndElementAndCachesGoodFiles) {
    std::string error;
    EXPECT_EQ(SkeletonData::Load(kFixtures, "skeleton/broken-parent.json", &error), nullptr);
    EXPECT_EQ(error,
              "skeleton/broken-parent.json: bones[2] 'hand'.parent: no bone 'forearm' before "
              "this one (parents are listed first)");
    // The same string is reused, so Load has to replace the earlier error and not append to it.
    EXPECT_EQ(SkeletonData::Load(kFixtures, "skeleton/missing.json", &error), nullptr);
    // rfind with position 0 tests for a prefix, which leaves the end of the message open.
    EXPECT_EQ(error.rfind("skeleton/missing.json: Could not open", 0), 0u) << error;

    auto first = SkeletonData::Load(kAssets, "skeletons/./guest.json", &error);
    ASSERT_TRUE(first) << error;
    // Compares pointers, not contents: both spellings of the path must lead to the same cached
    // object, and File() gives the one without "./".
    EXPECT_EQ(SkeletonData::Load(kAssets, "skeletons/guest.json"), first);
    EXPECT_EQ(first->File(), "skeletons/guest.json");
}

TEST(SkeletonData, SampleGuestHasItsSkinsAndAnimations) {
    std::string error;
    auto guest = SkeletonData::Load(kAssets, "skeletons/guest.json", &error);
    ASSERT_TRUE(guest) << error;
    for (const char* skin : {"default", "guest1", "guest2"}) {
        EXPECT_TRUE(guest->FindSkin(skin)) << skin;
    }
    for (const char* name : {"idle", "walk", "clean"}) {
        const Animation* animation = guest->FindAnimation(name);
        // Asserted, not just expected, because the next line dereferences the pointer.
        ASSERT_TRUE(animation) << name;
        EXPECT_GT(animation->Duration(), 0.0f) << name;
    }
    // Every attachment's image is there.
    for (const auto& skin : guest->Skins()) {
        for (const auto& [slot, attachments] : skin.attachments) {
            for (const auto& [name, attachment] : attachments) {
                // Image paths are relative to the asset root, not to the folder of the skeleton
                // file.
                EXPECT_TRUE(std::filesystem::exists(kAssets / attachment.image))
                    << attachment.image;
            }
        }
    }
}

}  // namespace
}  // namespace SkeletonTests
