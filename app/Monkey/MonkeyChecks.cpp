/*
 * Four independent checks, each answering with a sentence that says what is broken, or with
 * nullopt. Figures and Blocks keep nothing between calls, Saves remembers the time and size of the
 * file version it looked at last, and Panels is a small state machine over the game's clock that
 * measures the time between its own calls. Panels closes nothing itself: it hands its caller a
 * request and a point to tap, and later calls show whether the panel went away.
 */
#include "app/Monkey/MonkeyChecks.h"

#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/Bot/BotView.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/EventSystem.h"
#include "game/Core/Save/LocalStorageDataSaver.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/StateDump.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"

namespace {

using json = nlohmann::ordered_json;

// Members that hold counts of money, experience or levels.
bool IsCount(std::string_view key) {
    return key == "Money" || key == "Exp" || key == "Level" || key == "level" || key == "nextPrice";
}

// The first number of `value` that is not finite, or a count that is not whole and at least 0.
std::optional<std::string> BadFigure(const json& value, const std::string& path) {
    // Walks depth first in the document's own order, so of several bad figures the first one met
    // is told, with its path. Counts are known by member name at any depth. A null count passes,
    // but 3.0 does not, because the number must be stored as an integer. A Level of -1 under
    // player gives "state.player.Level is -1, not a whole number of 0 or more".
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            const std::string at = path + "." + key;
            if (IsCount(key) && !member.is_null() &&
                !(member.is_number_integer() && member.get<std::int64_t>() >= 0)) {
                return at + " is " + member.dump() + ", not a whole number of 0 or more";
            }
            if (auto bad = BadFigure(member, at)) {
                return bad;
            }
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto bad = BadFigure(value[i], path + "[" + std::to_string(i) + "]")) {
                return bad;
            }
        }
    } else if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        return path + " is not a finite number";
    }
    return std::nullopt;
}

std::optional<Engine::Vector2> CenterOf(const Engine::Runtime& runtime, const char* name) {
    const Engine::GameObject* object = runtime.FindObject(name);
    std::optional<Engine::Rect> rect =
        object ? Engine::CanvasRect::ScreenRectOf(*object) : std::nullopt;
    return rect ? std::optional<Engine::Vector2>(rect->Center()) : std::nullopt;
}

}  // namespace

std::optional<std::string> MonkeyChecks::Figures(const Engine::Runtime& runtime,
                                                 std::uint64_t frame) const {
    // The document, not its text: the text writes a number that is not finite as null.
    return BadFigure(Gameplay::StateDump::ToJson(runtime, frame), "state");
}

std::optional<std::string> MonkeyChecks::Blocks() const {
    using Utils::EventBlocker::EventSystemIntreruption;
    EventSystemIntreruption* blocker = EventSystemIntreruption::Instance();
    Engine::EventSystem* system = blocker ? blocker->EventSystem() : nullptr;
    if (system && !system->Enabled() && !blocker->HasLiveRestriction()) {
        return std::string("the UI takes no input and no live source holds it off");
    }
    return std::nullopt;
}

std::optional<std::string> MonkeyChecks::Saves() {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(recordFile_, error);
    if (error) {
        return std::nullopt;  // none written yet
    }
    const std::uintmax_t size = std::filesystem::file_size(recordFile_, error);
    // An unchanged file is not loaded again. The size tells apart two writes that share a time
    // stamp but differ in length. Both are stored before loading, so a version that fails is
    // reported once.
    if (error || (recordTime_ && *recordTime_ == time && recordSize_ == size)) {
        return std::nullopt;
    }
    recordTime_ = time;
    recordSize_ = size;
    Core::Save::LocalStorageDataSaver reader(recordFile_);
    Engine::Task<std::optional<Core::State::UserState>> load =
        reader.LoadDataAsync<Core::State::UserState>();
    // The task is looked at right after the call and not waited for, so one still running counts
    // as a record that does not load.
    if (!load.IsCompleted() || !load.Result()) {
        return "the player record written (" + std::to_string(size) + " bytes) does not load";
    }
    ++savesLoaded_;
    return std::nullopt;
}

std::optional<std::string> MonkeyChecks::Panels(const Engine::Runtime& runtime, bool& askToClose,
                                                std::optional<Engine::Vector2>& closeAt) {
    askToClose = false;
    const BotView view = BotView::Read(runtime, false);
    const Engine::GameObject* popup = runtime.FindObject(BotView::kNewHotelPopup);
    const char* close = view.upgradePanel.open                ? BotView::kUpgradeClose
                        : view.unlockPanel.open               ? BotView::kUnlockClose
                        : popup && popup->ActiveInHierarchy() ? BotView::kNewHotelContinue
                                                              : "";
    const double time = view.time;
    // A panel is known by the name of its closing control, and any change of name starts the
    // timing anew. Going straight from one panel to another counts the first as closed.
    if (openPanel_ != close) {
        panelsClosed_ += openPanel_.empty() ? 0 : 1;
        openPanel_ = close;
        openedAt_ = time;
        askedFor_ = -1.0;
    }
    // Taken before the early returns below, so blocked time is dropped and does not fall on the
    // first unblocked frame.
    const double elapsed = time - lastTime_;
    lastTime_ = time;
    // A blocked interface's time does not count, nor one held to a single control: a tutorial
    // played again from the settings waits for the press of the button it frames.
    const bool heldToOne = Engine::EventSystem::IsOn() && !Engine::EventSystem::TakesAllInput();
    if (openPanel_.empty() || view.uiBlocked || heldToOne) {
        return std::nullopt;
    }
    // This wait runs on the plain clock, blocked time included, while the time allowed for closing
    // counts unblocked frames only. A panel opened at 20 s and never blocked is first asked at 32
    // s, then every 2 s, and breaks the promise at about 42 s.
    if (askedFor_ < 0.0 && time - openedAt_ >= kOpenSeconds) {
        askedFor_ = 0.0;
        nextAsk_ = time;
    }
    if (askedFor_ < 0.0) {
        return std::nullopt;
    }
    askedFor_ += elapsed;
    if (time >= nextAsk_) {
        askToClose = true;
        // Becomes nullopt when the control is not found or has no screen rectangle; the request to
        // close still stands.
        closeAt = CenterOf(runtime, close);
        nextAsk_ = time + 2.0;
    }
    if (askedFor_ > kCloseSeconds) {
        return "the panel of '" + openPanel_ + "', open since " + std::to_string(openedAt_) +
               " s, did not close in " + std::to_string(kCloseSeconds) + " s of asking";
    }
    return std::nullopt;
}
