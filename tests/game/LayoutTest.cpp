#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/RaycastHit.h"
#include "engine/Physics/SphereCollider.h"
#include "engine/Render/Camera.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/Screen.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Services/TextFile.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/WorldMap/WorldMapCameraController.h"
#include "game/WorldMap/WorldMapCameraPinchZoom.h"
#include "tests/TestWorld.h"

// Where the shipped hotels' areas, arrows and tips markers sit on the screen.
namespace {

using Gameplay::Game;
using Gameplay::Upgrades::UpgradableArea;

struct LayoutCase {
    int32_t level;  // picks the hotel
    int width;
    int height;
    const char* name;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

// The shipped game on one hotel at one screen size, past the tutorial, nothing saved beyond
// the level: the designer's lock states and levels.
class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    LayoutTest()
        : world_(HotelTests::TestWorld::Options()
                     .Assets({HotelTests::kShippedAssets})
                     .Screen(GetParam().width, GetParam().height)) {
        const auto save = world_.DataFolder() / "saves" / "save.json";
        std::filesystem::create_directories(save.parent_path());
        EXPECT_TRUE(Engine::TextFile::Write(
            save,
            R"({"Version": "1.3", "Level": )" + std::to_string(GetParam().level) +
                R"(, "Money": 0, "Exp": 0, "TutorialPassed": true, "UpgradableDatas": null})"));
        world_.LoadBuildIndex(0);
        world_.StepUntil("the game scene comes up", 600,
                         [] { return Game::Instance() != nullptr; });
        world_.Step(2);
    }

    const std::vector<Engine::Ref<UpgradableArea>>& Areas() const {
        return Game::Instance()->Hotel()->UpgradableAreas();
    }
    static Engine::Vector2 OnScreen(const Engine::Vector3& world) {
        const Engine::Vector3 point = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {point.x, point.y};
    }
    // The screen rectangle spanned by points of an object's own plane.
    static Engine::Rect Span(const Engine::Transform& transform,
                             const std::vector<Engine::Vector3>& local) {
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const Engine::Vector3& p : local) {
            const Engine::Vector2 s = OnScreen(transform.TransformPoint(p));
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x);
            y1 = std::max(y1, s.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The corners and middle of a sprite's quad, in its object's coordinates.
    static std::vector<Engine::Vector3> SpritePoints(const Engine::SpriteRenderer& sprite) {
        const Engine::Vector2 size = sprite.Size();
        const Engine::Vector2 low{-sprite.Pivot().x * size.x, -sprite.Pivot().y * size.y};
        std::vector<Engine::Vector3> points;
        for (const float fx : {0.0f, 0.5f, 1.0f}) {
            for (const float fy : {0.0f, 0.5f, 1.0f}) {
                points.push_back({low.x + fx * size.x, low.y + fy * size.y, 0.0f});
            }
        }
        return points;
    }
    static std::vector<Engine::Vector3> BoxCorners(const Engine::BoxCollider& box) {
        std::vector<Engine::Vector3> corners;
        for (const float fx : {-0.5f, 0.5f}) {
            for (const float fy : {-0.5f, 0.5f}) {
                for (const float fz : {-0.5f, 0.5f}) {
                    corners.push_back(box.Center() + Engine::Vector3{fx * box.Size().x,
                                                                     fy * box.Size().y,
                                                                     fz * box.Size().z});
                }
            }
        }
        return corners;
    }
    // The area a tap at `point` reaches: the one nearest the viewer, as the game takes it.
    static const UpgradableArea* TappedArea(Engine::Vector2 point) {
        const UpgradableArea* found = nullptr;
        for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAllFromMainCamera(point)) {
            if (auto* area = hit.collider->GetGameObject().GetComponent<UpgradableArea>()) {
                found = area;
            }
        }
        return found;
    }

    HotelTests::TestWorld world_;
};

}  // namespace

// Every area's arrow sits over its own area: a tap anywhere on the arrow reaches that area or
// none, never another, and the arrow's middle is within the area's width on the screen.
TEST_P(LayoutTest, EveryArrowSitsOverItsOwnArea) {
    for (const auto& area : Areas()) {
        Engine::GameObject* arrow = area->ArrowAnimation();
        ASSERT_NE(arrow, nullptr) << area->AreaName();
        const auto* sprite = arrow->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << area->AreaName();
        for (const Engine::Vector3& p : SpritePoints(*sprite)) {
            const UpgradableArea* tapped =
                TappedArea(OnScreen(arrow->GetTransform().TransformPoint(p)));
            EXPECT_TRUE(!tapped || tapped == area.Get())
                << area->AreaName() << "'s arrow lies on " << tapped->AreaName();
        }
        const auto* box = area->GetGameObject().GetComponent<Engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << area->AreaName();
        const Engine::Rect own = Span(area->GetTransform(), BoxCorners(*box));
        const float middle = OnScreen(arrow->GetTransform().Position()).x;
        EXPECT_GE(middle, own.x) << area->AreaName();
        EXPECT_LE(middle, own.x + own.width) << area->AreaName();
    }
}

// Every area, its arrow and its tips marker can be panned into view clear of the HUD, at the
// start size and at the zoom-out limit: the camera aimed at each, the world limit then has its
// say, and what can fit on the screen must be wholly in view (what cannot, across the view).
TEST_P(LayoutTest, EveryAreaArrowAndTipsMarkerCanBePannedIntoView) {
    WorldMap::WorldMapCameraPinchZoom& pinch = *Game::Instance()->CameraPinchController();
    WorldMap::WorldMapCameraController& camera = *pinch.Controller();
    const float width = static_cast<float>(Engine::Screen::Width());
    float top = static_cast<float>(Engine::Screen::Height());
    for (const char* chip : {"Money", "Energy", "Experience"}) {
        const auto rect = Engine::CanvasRect::ScreenRectOf(world_.Object(chip));
        ASSERT_TRUE(rect) << chip;
        top = std::min(top, rect->y);
    }
    const Engine::Rect view{0.0f, 0.0f, width, top};  // the map's part of the screen

    struct Target {
        std::string name;
        const Engine::Transform* transform;
        std::vector<Engine::Vector3> points;
    };
    std::vector<Target> targets;
    for (const auto& area : Areas()) {
        const auto* box = area->GetGameObject().GetComponent<Engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << area->AreaName();
        targets.push_back({area->AreaName(), &area->GetTransform(), BoxCorners(*box)});
        Engine::GameObject* arrow = area->ArrowAnimation();
        targets.push_back({area->AreaName() + "'s arrow", &arrow->GetTransform(),
                           SpritePoints(*arrow->GetComponent<Engine::SpriteRenderer>())});
        if (Engine::GameObject* tips = area->GetGameObject().Find("Tips")) {
            const auto* sphere = tips->GetComponent<Engine::SphereCollider>();
            ASSERT_NE(sphere, nullptr) << area->AreaName();
            const float r = sphere->Radius();
            std::vector<Engine::Vector3> around;
            for (const Engine::Vector3 d : {Engine::Vector3{r, 0, 0}, Engine::Vector3{-r, 0, 0},
                                            Engine::Vector3{0, r, 0}, Engine::Vector3{0, -r, 0}}) {
                around.push_back(sphere->Center() + d);
            }
            targets.push_back({area->AreaName() + "'s tips", &tips->GetTransform(), around});
        }
    }
    for (const float size : {camera.OrthographicSize(), pinch.MaxZoomLimit()}) {
        camera.SetOrthographicSize(size);
        world_.Step(2);
        for (const Target& target : targets) {
            // Two aims: the first frame's clamp still works with the rectangle before the move.
            for (int aim = 0; aim < 2; ++aim) {
                const Engine::Rect rect = Span(*target.transform, target.points);
                const Engine::Vector2 off =
                    (rect.Center() - view.Center()) *
                    (2.0f * size / static_cast<float>(Engine::Screen::Height()));
                camera.SetTravelCameraPosition(camera.TravelCameraPosition() +
                                               Engine::Vector3{off.x, off.y, 0.0f});
                world_.Step(2);
            }
            const Engine::Rect rect = Span(*target.transform, target.points);
            const float shownWide =
                std::min(rect.x + rect.width, view.x + view.width) - std::max(rect.x, view.x);
            const float shownHigh =
                std::min(rect.y + rect.height, view.y + view.height) - std::max(rect.y, view.y);
            EXPECT_GE(shownWide, std::min(rect.width, view.width) - 1.0f)
                << target.name << " at size " << size;
            EXPECT_GE(shownHigh, std::min(rect.height, view.height) - 1.0f)
                << target.name << " at size " << size;
        }
    }
}

// A room takes guests once it is unlocked, whatever its items: none may start (or be built)
// without a bed, which would take guests for nothing.
TEST_P(LayoutTest, EveryRoomEarnsForAStayFromTheStart) {
    for (const auto& room : Game::Instance()->Hotel()->Rooms()) {
        EXPECT_GT(room->CalculateReward(), 0) << room->AreaName();
    }
}

INSTANTIATE_TEST_SUITE_P(Hotels, LayoutTest,
                         ::testing::Values(LayoutCase{0, 540, 960, "First540x960"},
                                           LayoutCase{0, 768, 1024, "First768x1024"},
                                           LayoutCase{0, 540, 1200, "First540x1200"},
                                           LayoutCase{0, 1080, 1920, "First1080x1920"},
                                           LayoutCase{1, 540, 960, "Second540x960"},
                                           LayoutCase{1, 768, 1024, "Second768x1024"},
                                           LayoutCase{1, 540, 1200, "Second540x1200"},
                                           LayoutCase{1, 1080, 1920, "Second1080x1920"}),
                         [](const auto& param) { return std::string(param.param.name); });
