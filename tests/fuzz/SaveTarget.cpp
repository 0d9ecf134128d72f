// The save file as the game loads it: any bytes in saves/save.json, read, decoded, parsed and
// made a record. A record that loads must write back to a text that loads as the same record.
#include <fstream>
#include <optional>
#include <string>

#include "engine/Services/Log.h"
#include "engine/Tasks/Task.h"
#include "game/Core/Save/LocalStorageDataSaver.h"
#include "game/Core/State/UserState.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using Core::Save::LocalStorageDataSaver;
using Core::State::UserState;

std::optional<UserState> LoadFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    LocalStorageDataSaver reader(path);
    Engine::Task<std::optional<UserState>> load = reader.LoadDataAsync<UserState>();
    if (!load.IsCompleted()) {
        HotelFuzz::Fail("a load did not complete at its call");
    }
    if (reader.HasError() && load.Result()) {
        HotelFuzz::Fail("a load that failed gave a record");
    }
    return load.Result();
}

}  // namespace

HOTEL_FUZZ_TARGET(save) {
    static const std::filesystem::path path = HotelFuzz::WorkFolder() / "save.json";
    Engine::LogCapture quiet;
    const std::optional<UserState> record = LoadFile(path, input);
    if (!record) {
        return;
    }
    const std::string text = Core::State::ToJsonText(*record);
    const std::optional<UserState> again = LoadFile(path, text);
    if (!again || !(*again == *record)) {
        HotelFuzz::Fail("a record did not load back the same from its own text:\n" + text);
    }
}
