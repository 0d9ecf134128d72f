/*
 * Times Game::CheckForUpgrades on a hotel whose scene is put together as JSON text in memory.
 * HotelScene writes the state, game and hotel objects and calls ItemJson for each item, and
 * TestWorld loads the result. One frame must be stepped before the game is used. The timed loop
 * then makes the same call on the same user record again and again, so loading stays out of the
 * figure.
 */
#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Game.h"
#include "tests/TestWorld.h"

namespace {

// The arrow child's id is the item's id with "Arrow" added, and the "_arrowAnimation" ref repeats
// it, so the two must change together. The id is pasted in unescaped: a quote or backslash in it
// would break the JSON.
std::string ItemJson(const std::string& id, int level) {
    return R"({"id": ")" + id + R"(", "name": ")" + id +
           R"(", "components": [{"type": "Gameplay::Upgrades::RewardUpgradableItem", "fields": {
             "_arrowAnimation": {"ref": ")" +
           id + R"(Arrow"}, "_unlockPrice": 30, "_upgradePrice": 100, "_upgradeCoefficient": 1.5,
             "_level": )" +
           std::to_string(level) + R"(, "_rewardStat": {"Value": 10, "Coefficient": 1.1},
             "_energyStat": {"Value": 2, "Coefficient": 1.2}}}],
           "children": [{"id": ")" +
           id + R"(Arrow", "name": "Arrow", "active": false}]})";
}

// A hotel of `areas` areas with `items` items each (the first area is the energy room).
std::string HotelScene(int areas, int items) {
    std::string children;
    std::string list;
    for (int a = 0; a < areas; ++a) {
        const std::string id = "area" + std::to_string(a);
        const std::string type =
            a == 0 ? "Gameplay::Upgrades::EnergyRoom" : "Gameplay::Upgrades::Rooms::Room";
        std::string itemRefs;
        std::string itemObjects;
        // Needs at least one item per area, because the children list below puts a comma straight
        // after the item objects.
        for (int i = 0; i < items; ++i) {
            const std::string itemId = id + "item" + std::to_string(i);
            itemRefs += std::string(i ? ", " : "") + R"({"ref": ")" + itemId + R"("})";
            // Levels cycle through 0 to 3, shifted by one per area: area 2 gets 2, 3, 0, 1, 2.
            itemObjects += std::string(i ? ", " : "") + ItemJson(itemId, (a + i) % 4);
        }
        // Locks areas 3, 10, 17 and so on, 7 of 50; the energy room, area 0, stays unlocked.
        children += std::string(a ? ", " : "") + R"({"id": ")" + id + R"(", "name": ")" + id +
                    R"(", "components": [{"type": ")" + type + R"(", "fields": {"_areaName": ")" +
                    id + R"(", "_arrowAnimation": {"ref": ")" + id +
                    R"(Arrow"}, "_lockedArea": {"ref": ")" + id + R"(Lock"}, "_locked": )" +
                    (a % 7 == 3 ? "true" : "false") + R"(, "_upgradableItems": [)" + itemRefs +
                    R"(]}}], "children": [)" + itemObjects + R"(, {"id": ")" + id +
                    R"(Arrow", "name": "Arrow"}, {"id": ")" + id + R"(Lock", "name": "Lock"}]})";
        list += std::string(a ? ", " : "") + R"({"ref": ")" + id + R"("})";
    }
    return R"({"name": "Bench", "objects": [
        {"name": "State", "components": [{"type": "Core::State::GamePlayState"}]},
        {"name": "Game", "components": [{"type": "Gameplay::Game", "fields": {"_levels": [{"ref": "hotel"}]}}]},
        {"id": "hotel", "name": "Hotel", "components": [{"type": "Gameplay::Hotel", "fields": {
            "_passedExp": 40, "_upgradableAreas": [)" +
           list + R"(]}}], "children": [)" + children + R"(]}]})";
}

// The refresh that runs on every change of money: 50 areas of 5 items.
void BM_CheckForUpgrades(benchmark::State& state) {
    HotelTests::TestWorld world;
    try {
        world.LoadSceneText(
            HotelScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    world.Step();  // the game's first frame loads the hotel
    Gameplay::Game* game = Gameplay::Game::Instance();
    // A reference, so the money set here lands in the game state's own record.
    auto& record = Core::State::GamePlayState::Instance()->UserState();
    record.Money = 200;
    for (auto _ : state) {
        game->CheckForUpgrades(record);
    }
    // Counts 250 items per pass for 50 by 5, those in locked areas included.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_CheckForUpgrades)->Args({50, 5});

}  // namespace
