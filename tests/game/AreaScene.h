#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Core/GameObject.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "tests/InstanceScene.h"
#include "tests/TestWorld.h"

// The test world with scenes of areas and items written as text and loaded through the scene
// loader, as level design makes them. Object names double as ids, so they must be unique
// within a scene.
class AreaScene : public HotelTests::TestWorld {
public:
    AreaScene() = default;
    explicit AreaScene(Options options) : TestWorld(std::move(options)) {}

    // Loads a scene made of these root objects (JSON texts) and runs one frame of 1/60 s,
    // whatever the world's step.
    void Load(const std::vector<std::string>& objects) {
        std::string text = R"({"name": "Areas", "objects": [)";
        for (std::size_t i = 0; i < objects.size(); ++i) {
            text += (i ? ",\n" : "\n") + objects[i];
        }
        text += "]}";
        LoadSceneText(text);
        StepFrame(1.0 / 60.0);
    }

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

// JSON text of an item object named `name` with three stage children (one level per stage).
// `fields` are further fields of the component, without braces (stats and the like).
inline std::string ItemJson(const std::string& name, const std::string& type, int level,
                            const std::string& fields = "") {
    std::string stages;
    std::string children;
    for (int stage = 1; stage <= 3; ++stage) {
        const std::string id = name + "-stage" + std::to_string(stage);
        stages += (stage > 1 ? ", " : "") + std::string(R"({"ref": ")") + id + "\"}";
        children += (stage > 1 ? ", " : "") + std::string(R"({"id": ")") + id + R"(", "name": ")" +
                    id + "\"}";
    }
    return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "components": [{"type": ")" +
           type + R"(", "fields": {"_level": )" + std::to_string(level) +
           R"(, "_levelStep": 1, "_levels": [)" + stages + "]" +
           (fields.empty() ? "" : ", " + fields) + "}}], \"children\": [" + children + "]}";
}

// A reward item (a bed, a lamp) with reward and energy stats growing by `coefficient`.
inline std::string RewardItemJson(const std::string& name, int level, int reward, int energy,
                                  float coefficient = 1.0f) {
    const std::string c = std::to_string(coefficient);
    return ItemJson(name, "Gameplay::Upgrades::RewardUpgradableItem", level,
                    R"("_rewardStat": {"Value": )" + std::to_string(reward) +
                        R"(, "Coefficient": )" + c + R"(}, "_energyStat": {"Value": )" +
                        std::to_string(energy) + R"(, "Coefficient": )" + c + "}");
}

// JSON text of an area object: the area component of `type` named `name`, its overlay
// ("<name>-lock") and arrow ("<name>-arrow") as children, then the given item objects, which
// are its _upgradableItems in order. `fields` are further fields of the area, without braces.
inline std::string AreaJson(const std::string& name, const std::string& type, bool locked,
                            const std::vector<std::string>& itemNames,
                            const std::vector<std::string>& itemObjects,
                            const std::string& fields = "") {
    std::string items;
    for (std::size_t i = 0; i < itemNames.size(); ++i) {
        items += (i ? ", " : "") + std::string(R"({"ref": ")") + itemNames[i] + "\"}";
    }
    std::string children = R"({"id": ")" + name + R"(-lock", "name": ")" + name +
                           R"(-lock"}, {"id": ")" + name + R"(-arrow", "name": ")" + name +
                           R"(-arrow", "active": false})";
    for (const std::string& item : itemObjects) {
        children += ", " + item;
    }
    return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "components": [{"type": ")" +
           type + R"(", "fields": {"_areaName": ")" + name + R"(", "_locked": )" +
           (locked ? "true" : "false") + R"(, "_lockedArea": {"ref": ")" + name +
           R"(-lock"}, "_arrowAnimation": {"ref": ")" + name +
           R"(-arrow"}, "_upgradableItems": [)" + items + "]" +
           (fields.empty() ? "" : ", " + fields) + "}}], \"children\": [" + children + "]}";
}
