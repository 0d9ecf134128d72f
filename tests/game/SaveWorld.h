#pragma once

// A small world for the save tests and the kill helper: the game's services loaded from a
// scene file, the shipped save configs, and a persistent-data folder of their own.

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Paths.h"
#include "engine/Tasks/Task.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/State/GamePlayState.h"
#include "game/GameTypes.h"
#include "tests/TempFolder.h"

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
// config whose desktop folder is that one) and a scene with GamePlayState and GameSaver.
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
    WriteBytes(assets / "scenes" / "services.json", R"({
  "name": "Services",
  "objects": [
    {
      "name": "Services",
      "components": [
        {"type": "Core::State::GamePlayState"},
        {
          "type": "Core::Save::GameSaver",
          "fields": {
            "_config": {"asset": "data/GameSaverConfig.json"},
            "_defaultSessionConfig": {"asset": "data/DefaultSessionConfig.json"}
          }
        }
      ]
    }
  ]
})");
}

// The runtime with the services scene loaded, saving under `data`.
class SaveWorld {
public:
    SaveWorld(const fs::path& assets, const fs::path& data)
        : assets_(assets), loader_(runtime_, assets_) {
        RegisterGameTypes();
        Engine::Paths::SetPersistentDataPath(data);
        if (!loader_.LoadFile("scenes/services.json").scene) {
            throw std::runtime_error("the services scene did not load");
        }
        state_ = runtime_.FindFirstObjectOfType<Core::State::GamePlayState>();
        saver_ = runtime_.FindFirstObjectOfType<Core::Save::GameSaver>();
    }
    ~SaveWorld() { Engine::Paths::SetPersistentDataPath({}); }

    Engine::Runtime& Runtime() { return runtime_; }
    Core::State::GamePlayState& State() { return *state_; }
    Core::Save::GameSaver& Saver() { return *saver_; }

    // Runs frames until done() holds, at most maxFrames, pausing briefly between frames so
    // that worker threads get on; whether it came to hold.
    template <class F>
    bool RunUntil(F done, int maxFrames = 20000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            runtime_.RunFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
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
    Engine::Runtime runtime_;
    Engine::AssetStore assets_;
    Engine::SceneLoader loader_;
    Core::State::GamePlayState* state_ = nullptr;
    Core::Save::GameSaver* saver_ = nullptr;
};

}  // namespace SaveTests
