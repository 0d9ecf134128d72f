#pragma once

// A small world for the save tests and the kill helper: the game's services loaded from a
// scene file, the shipped save configs, and a persistent-data folder of their own.

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Tasks/Task.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/State/GamePlayState.h"
#include "tests/TempFolder.h"
#include "tests/TestWorld.h"

namespace SaveTests {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder under /tmp, removed with everything in it afterwards.
// An assets folder holding the shipped save configs (from `shipped`, the repository's
// assets/data; or, with a folder given, a player save
// config whose desktop folder is that one) and the scene with GamePlayState and GameSaver
// (scenes/save-services.json of the tests' world, as scenes/services.json).
inline void WriteAssets(const fs::path& shipped, const fs::path& assets,
                        const std::string* standalonePath = nullptr) {
    fs::create_directories(assets / "data");
    fs::copy_file(shipped / "DefaultSessionConfig.json",
                  assets / "data" / "DefaultSessionConfig.json",
                  fs::copy_options::overwrite_existing);
    if (standalonePath) {
        WriteBytes(assets / "data" / "GameSaverConfig.json",
                   R"({"type": "Core::Save::GameSaverConfig", "fields": {"fileName": "save.json", )"
                   R"("standalonePath": ")" +
                       *standalonePath + R"("}})");
    } else {
        fs::copy_file(shipped / "GameSaverConfig.json", assets / "data" / "GameSaverConfig.json",
                      fs::copy_options::overwrite_existing);
    }
    fs::create_directories(assets / "scenes");
    fs::copy_file(HotelTests::kTestAssets / "scenes" / "save-services.json",
                  assets / "scenes" / "services.json", fs::copy_options::overwrite_existing);
}

// The test world with the services scene loaded, saving under `data`.
class SaveWorld : public HotelTests::TestWorld {
public:
    SaveWorld(const fs::path& assets, const fs::path& data)
        : TestWorld(Options().Assets({assets}).Data(data)) {
        LoadScene("scenes/services.json");
        state_ = &First<Core::State::GamePlayState>();
        saver_ = &First<Core::Save::GameSaver>();
    }

    Core::State::GamePlayState& State() { return *state_; }
    Core::Save::GameSaver& Saver() { return *saver_; }

    // Runs frames until done() holds, at most maxFrames, pausing briefly between frames so
    // that worker threads get on; whether it came to hold.
    template <class F>
    bool RunUntil(F done, int maxFrames = 20000) {
        return TryStepUntil(maxFrames,
                            [&] {
                                if (done()) {
                                    return true;
                                }
                                std::this_thread::sleep_for(std::chrono::microseconds(200));
                                return false;
                            })
            .has_value();
    }

    // Loads the record as the start-up does; false if it did not finish.
    bool Initialize() {
        Engine::Task<void> task = state_->InitializeAsync();
        const bool finished = RunUntil([&] { return task.IsCompleted(); });
        if (finished) {
            task.Result();
        }
        Core::Save::GameSaver::WaitForPendingWrites();
        return finished;
    }

private:
    Core::State::GamePlayState* state_ = nullptr;
    Core::Save::GameSaver* saver_ = nullptr;
};

}  // namespace SaveTests
