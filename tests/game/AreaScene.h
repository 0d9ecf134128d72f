#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Core/GameObject.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "tests/InstanceScene.h"
#include "tests/TestWorld.h"

// The test world with scenes of areas and items loaded from the tests' fixture files through
// the scene loader, as level design makes them, each followed by one frame.
class AreaScene : public HotelTests::TestWorld {
public:
    AreaScene() = default;
    explicit AreaScene(Options options) : TestWorld(std::move(options)) {}

    // Loads a scene file of the assets folder and runs one frame of 1/60 s, whatever the
    // world's step.
    void LoadFile(std::string_view path) {
        LoadScene(path);
        StepFrame(1.0 / 60.0);
    }

    // Loads one instance of a fixture template with these overrides (see InstanceScene) and
    // runs one frame of 1/60 s, whatever the world's step.
    void LoadInstance(std::string_view templatePath,
                      const std::vector<HotelTests::Override>& overrides = {}) {
        LoadSceneText(HotelTests::InstanceScene(templatePath, overrides));
        StepFrame(1.0 / 60.0);
    }

    // The one stage object of the item that is active (1-based), 0 when none is, -1 when
    // several are.
    static int ShownStage(const Gameplay::Upgrades::UpgradableItem& item) {
        int shown = 0;
        const auto& stages = item.LevelsObjects();
        for (std::size_t i = 0; i < stages.size(); ++i) {
            if (stages[i]->ActiveSelf()) {
                shown = shown == 0 ? static_cast<int>(i) + 1 : -1;
            }
        }
        return shown;
    }
};
