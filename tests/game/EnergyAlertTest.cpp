/*
 * Plays the energy alert through simulated frames and checks when its panel is visible. The
 * fixture writes the animator data into the scene's folder before loading the scene, and Seconds
 * then advances time in steps of 1/60 s.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Render/CanvasGroup.h"
#include "engine/Render/RenderComponents.h"
#include "game/Utils/EnergyAlert.h"
#include "tests/game/AreaScene.h"

namespace {

// The alert as the game scene has it (scenes/energy-alert.json), with the shipped animator
// states.
class EnergyAlertTest : public ::testing::Test {
protected:
    EnergyAlertTest() {
        Engine::RegisterRenderComponents();
        std::ifstream in(std::filesystem::path(HOTEL_SOURCE_DIR) /
                         "assets/data/EnergyAlertAnimator.json");
        std::stringstream text;
        text << in.rdbuf();
        scene_.WriteFile("data/EnergyAlertAnimator.json", text.str());
        scene_.LoadFile("scenes/energy-alert.json");
    }

    void Seconds(double seconds) {
        // The small margin absorbs rounding in the summed steps, so one second runs 60 frames and
        // not 61.
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            scene_.Runtime().RunFrame(1.0 / 60.0);
        }
    }

    AreaScene scene_;
};

TEST_F(EnergyAlertTest, ShowPlaysTheWarningOnceAndPutsItAway) {
    Engine::GameObject& panel = scene_.Object("Panel");
    auto& group = *panel.GetComponent<Engine::CanvasGroup>();
    Utils::EnergyAlert* alert = Utils::EnergyAlert::Instance();
    ASSERT_NE(alert, nullptr);

    alert->Show();
    Seconds(1.0);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 1.0f);

    // Shown again while showing: it starts over rather than stacking.
    alert->Show();
    // This ends 2.5 s after the first call but 1.5 s after the second. The panel is gone 2.5 s
    // after the second, so still being active here shows the restart.
    Seconds(1.5);
    EXPECT_TRUE(panel.ActiveSelf());
    Seconds(1.0);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
}

}  // namespace
