#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/Math/Vector2.h"

namespace Engine {
class Runtime;
}

// What the monkey holds the game to after every frame; each check gives the broken promise,
// or nullopt:
//  - Figures: every number of the state dump is finite, and the player's money, experience and
//    level, item levels and prices are whole and not below 0.
//  - Blocks: the UI's input is never off with no live source holding it.
//  - Panels: a panel (upgrade, unlock, the next hotel's greeting) that has been open for a while
//    is asked to close (Escape, then its close control); it must have closed once the UI has
//    taken input for kCloseSeconds since.
//  - Saves: every new version of the player record's file loads as a record.
class MonkeyChecks {
public:
    static constexpr double kOpenSeconds = 12.0;   // [s] left open before the monkey closes it
    static constexpr double kCloseSeconds = 10.0;  // [s] of unblocked UI to close it in

    explicit MonkeyChecks(std::filesystem::path recordFile) : recordFile_(std::move(recordFile)) {}

    std::optional<std::string> Figures(const Engine::Runtime& runtime, std::uint64_t frame) const;
    std::optional<std::string> Blocks() const;
    std::optional<std::string> Saves();
    // `closeAt` receives where to tap to close the open panel when it is time to ask.
    std::optional<std::string> Panels(const Engine::Runtime& runtime, bool& askToClose,
                                      std::optional<Engine::Vector2>& closeAt);

    int PanelsClosed() const { return panelsClosed_; }
    int SavesLoaded() const { return savesLoaded_; }

private:
    std::filesystem::path recordFile_;
    std::optional<std::filesystem::file_time_type> recordTime_;
    std::uintmax_t recordSize_ = 0;
    int savesLoaded_ = 0;
    // The panel open now, since when, and the unblocked time spent asking it to close.
    std::string openPanel_;
    double openedAt_ = 0.0;
    double lastTime_ = 0.0;
    double askedFor_ = -1.0;  // [s] below 0: not asked yet
    double nextAsk_ = 0.0;
    int panelsClosed_ = 0;
};
