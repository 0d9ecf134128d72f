#pragma once

// The shipped game as the program runs it, without a window or rendering: the start-up scene
// loads the game scene, with a persistent-data folder of its own, a fixed seed and a fixed
// step. Used by the soak test and the benchmarks.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/Core/State/GamePlayState.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "tests/TestWorld.h"

namespace HotelTests {

// The step of the program's headless runs [Units: s].
constexpr double kFixedStep = 1.0 / 60.0;

class HotelWorld : public TestWorld {
public:
    // `dataFolder` is the persistent-data folder; the save is saves/save.json inside it.
    // `assetsFolders` (copied in order, see TestWorld) give build.json: the start-up scene
    // first, then the game scene.
    HotelWorld(const std::filesystem::path& dataFolder, uint32_t seed,
               std::vector<std::filesystem::path> assetsFolders = {kShippedAssets})
        : TestWorld(Options().Assets(std::move(assetsFolders)).Data(dataFolder).Seed(seed)) {
        Gameplay::HotelStats::Reset();
        LoadBuildIndex(0);
        // Start-up: the record, the publisher's SDK, a second's wait, then the game scene.
        StepUntil("the game scene comes up", FramesIn(10.0), [&] { return Hotel() != nullptr; });
    }

    // Where the shipped config puts the save file in a data folder.
    static std::filesystem::path SavePath(const std::filesystem::path& dataFolder) {
        return dataFolder / "saves" / "save.json";
    }

    // A record on the hotel of `hotelLevel` (the first: 0) with every area unlocked and every
    // item at `level`, read from the level itself so that it follows the level data.
    static Core::State::UserState EverythingBought(const std::filesystem::path& scratchFolder,
                                                   int32_t level, int32_t hotelLevel = 0) {
        Core::State::UserState state;
        {
            Core::State::UserState start;
            start.ApplyVersion();
            start.Level = hotelLevel;
            start.TutorialPassed = true;
            WriteSave(scratchFolder, start);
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

    Gameplay::Hotel* Hotel() const {
        const Gameplay::Game* game = Gameplay::Game::Instance();
        return game ? game->Hotel() : nullptr;
    }
    std::size_t Guests() const {
        return Runtime().FindObjectsOfType<Gameplay::Character::GuestCharacter>().size();
    }
    std::size_t Cars() const { return Runtime().FindObjectsOfType<Gameplay::Car>().size(); }
};

}  // namespace HotelTests
