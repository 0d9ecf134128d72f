#pragma once

// The shipped game as the program runs it, without a window or rendering: the start-up scene
// loads the game scene, with a persistent-data folder of its own, a fixed seed and a fixed
// step. Used by the soak test and the benchmarks.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Navigation/NavigationComponents.h"
#include "engine/Path/PathComponents.h"
#include "engine/Physics/PhysicsComponents.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Paths.h"
#include "engine/Services/Random.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "engine/UI/UiComponents.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Core/State/UserState.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"

namespace HotelTests {

inline const std::filesystem::path kShippedAssets = HOTEL_SOURCE_DIR "/assets";
constexpr double kFixedStep = 1.0 / 60.0;

class HotelWorld {
public:
    // `dataFolder` is the persistent-data folder; the save is saves/save.json inside it.
    // `assetsFolder` holds build.json: the start-up scene first, then the game scene.
    HotelWorld(const std::filesystem::path& dataFolder, uint32_t seed,
               const std::filesystem::path& assetsFolder = kShippedAssets)
        : assets_(assetsFolder), loader_(runtime_, assets_) {
        Engine::RegisterRenderComponents();
        Engine::RegisterSkeletonComponents();
        Engine::RegisterUiComponents();
        Engine::RegisterPathComponents();
        Engine::RegisterPhysicsComponents();
        Engine::RegisterNavigationComponents();
        RegisterGameTypes();
        Engine::Paths::SetPersistentDataPath(dataFolder);
        Engine::Random::Seed(seed);
        Gameplay::HotelStats::Reset();
        if (!loader_.Load(0).scene) {
            throw std::runtime_error("the start-up scene does not load");
        }
        // Start-up: the record, the publisher's SDK, a second's wait, then the game scene.
        for (int frame = 0; frame < 600 && !Hotel(); ++frame) {
            Step();
        }
        if (!Hotel()) {
            throw std::runtime_error("the game scene did not come up within 10 s");
        }
    }
    ~HotelWorld() { Engine::Paths::SetPersistentDataPath({}); }
    HotelWorld(const HotelWorld&) = delete;
    HotelWorld& operator=(const HotelWorld&) = delete;

    // Where the shipped config puts the save file in a data folder.
    static std::filesystem::path SavePath(const std::filesystem::path& dataFolder) {
        return dataFolder / "saves" / "save.json";
    }

    // A record with every area of the first hotel unlocked and every item at `level`, read
    // from the level itself so that it follows the level data.
    static Core::State::UserState EverythingBought(const std::filesystem::path& scratchFolder,
                                                   int32_t level) {
        Core::State::UserState state;
        {
            HotelWorld world(scratchFolder, 1);
            state = Core::State::GamePlayState::Instance()->UserState();
            std::vector<Gameplay::Upgrades::UpgradableData> datas;
            for (const auto& area : world.Hotel()->UpgradableAreas()) {
                Gameplay::Upgrades::UpgradableData data;
                data.ID = area->AreaName();
                data.Parts = std::vector<int32_t>(area->UpgradableItems().size(), level);
                datas.push_back(std::move(data));
            }
            state.UpgradableDatas = std::move(datas);
        }
        state.TutorialPassed = true;
        return state;
    }

    static void WriteSave(const std::filesystem::path& dataFolder,
                          const Core::State::UserState& state) {
        std::filesystem::create_directories(SavePath(dataFolder).parent_path());
        std::ofstream(SavePath(dataFolder), std::ios::binary | std::ios::trunc)
            << Core::State::ToJsonText(state);
    }

    void Step(double seconds = kFixedStep) {
        runtime_.RunFrame(seconds);
        ++frames_;
    }

    Gameplay::Hotel* Hotel() const {
        const Gameplay::Game* game = Gameplay::Game::Instance();
        return game ? game->Hotel() : nullptr;
    }
    Engine::Runtime& Runtime() { return runtime_; }
    int64_t Frames() const { return frames_; }
    std::size_t Guests() const {
        return runtime_.FindObjectsOfType<Gameplay::Character::GuestCharacter>().size();
    }
    std::size_t Cars() const { return runtime_.FindObjectsOfType<Gameplay::Car>().size(); }

private:
    Engine::Runtime runtime_;
    Engine::AssetStore assets_;
    Engine::SceneLoader loader_;
    int64_t frames_ = 0;
};

}  // namespace HotelTests
