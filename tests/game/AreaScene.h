#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Log.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "tests/TempFolder.h"

// A real runtime and a fresh assets folder; scenes of areas and items are written as text and
// loaded through the scene loader, as level design makes them. Object names double as ids, so
// they must be unique within a scene.
class AreaScene {
public:
    AreaScene() : assets_(folder_.Path()), loader_(runtime_, assets_) { RegisterGameTypes(); }

    // Loads a scene made of these root objects (JSON texts) and runs one frame.
    void Load(const std::vector<std::string>& objects) {
        std::string text = R"({"name": "Areas", "objects": [)";
        for (std::size_t i = 0; i < objects.size(); ++i) {
            text += (i ? ",\n" : "\n") + objects[i];
        }
        text += "]}";
        std::filesystem::create_directories(folder_.Path() / "scenes");
        const std::string file = "scenes/scene" + std::to_string(++files_) + ".json";
        std::ofstream(folder_.Path() / file) << text;
        Engine::SceneLoader::Result result = loader_.LoadFile(file);
        if (!result.scene) {
            throw std::runtime_error("scene does not load: " +
                                     (result.errors.empty() ? "" : result.errors[0].ToString()));
        }
        runtime_.RunFrame(1.0 / 60.0);
    }

    // Writes a file (a template, say) into the assets folder, for scenes loaded after it.
    void WriteFile(const std::string& relativePath, const std::string& text) {
        const std::filesystem::path path = folder_.Path() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    Engine::GameObject& Object(const std::string& name) const {
        Engine::GameObject* object = runtime_.FindObject(name);
        if (!object) {
            throw std::runtime_error("no object '" + name + "'");
        }
        return *object;
    }
    template <class T>
    T& Get(const std::string& name) const {
        T* component = Object(name).GetComponent<T>();
        if (!component) {
            throw std::runtime_error("object '" + name + "' lacks the component asked for");
        }
        return *component;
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

    Engine::Runtime& Runtime() { return runtime_; }

private:
    Engine::LogCapture log_;
    TempFolder folder_{"hotel-areas"};
    Engine::Runtime runtime_;
    Engine::AssetStore assets_;
    Engine::SceneLoader loader_;
    int files_ = 0;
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
