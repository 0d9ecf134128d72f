/*
 * Turns the running game into ordered JSON: time and frame, the player's record, the current hotel
 * and the statistics. ToJson calls one builder for each larger section, HotelJson does the same
 * for the parts of the hotel, and ToText prints the result. Keys keep the order in which they are
 * written here, so two dumps can be compared line by line. A missing player, hotel or energy room
 * prints null under its usual key, while empty references in the area, item, room and cleaner
 * lists are skipped.
 */
#include "game/Gameplay/StateDump.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Core/TypeRegistry.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"
#include "game/Gameplay/Upgrades/CleanerRoom.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/ParkingArea.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Gameplay/Upgrades/RewardableArea.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay {
namespace {

using Json = nlohmann::ordered_json;
using Character::CleanerCharacter;
using Character::GuestCharacter;

// Float noise below this does not reach the text, so equal runs print equal positions.
double Rounded(float value) {
    // Adding 0.0 turns a rounded -0 into 0.
    return std::round(static_cast<double>(value) * 10000.0) / 10000.0 + 0.0;
}

// The names must stand in value order from zero, since the value is used as the index. With three
// names, value 1 prints the second name and value 3 prints the number 3; a negative value wraps to
// a huge index and also prints as a number.
template <class E>
Json EnumName(E value) {
    const std::span<const std::string_view> names(Engine::EnumNames<E>::names);
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() ? Json(std::string(names[index])) : Json(static_cast<int>(value));
}

// None leaves the switch for the shared return, which also catches a value outside the enum.
const char* PhaseName(Upgrades::CarUpgradableItem::CarPhase phase) {
    using Phase = Upgrades::CarUpgradableItem::CarPhase;
    switch (phase) {
        case Phase::Arriving:
            return "arriving";
        case Phase::Parked:
            return "parked";
        case Phase::Leaving:
            return "leaving";
        case Phase::None:
            break;
    }
    return "none";
}

// Prints the name of the state's actual class, not of BaseState; a character without a state
// prints null.
Json StateName(const Core::StateMachine::BaseState* state) {
    return state ? Json(Engine::TypeName(Engine::TypeOf(*state))) : Json(nullptr);
}

template <class T>
Json ObjectName(const T* component) {
    return component ? Json(component->GetGameObject().Name()) : Json(nullptr);
}

// The number tells apart guests whose objects share a name: number 7 on an object named Guest
// gives Guest#7. The queue and the guest list both use this form, so an entry in one can be found
// in the other.
std::string GuestId(const GuestCharacter& guest) {
    return guest.GetGameObject().Name() + "#" + std::to_string(guest.Number());
}

// Both are asked because the object can be marked for destruction without the component being
// marked, or the other way round.
bool Alive(const Engine::Component& component) {
    return !component.IsBeingDestroyed() && !component.GetGameObject().IsBeingDestroyed();
}

Json PlayerJson() {
    auto* state = ::Core::State::GamePlayState::Instance();
    if (!state) {
        return nullptr;
    }
    const ::Core::State::UserState& record = state->UserState();
    // The JSON library reads a braced list as an object only while every entry is a pair that
    // starts with a string. One entry of another shape would turn the whole record into an array.
    return Json{{"Level", record.Level},
                {"Money", record.Money},
                {"Exp", record.Exp},
                {"TutorialPassed", record.TutorialPassed}};
}

Json AreasJson(const Hotel& hotel) {
    const Upgrades::UpgradableArea* energyRoom = hotel.EnergyRoom();
    // Starting from an explicit array makes a hotel without areas print [] instead of null; the
    // other lists here do the same.
    Json areas = Json::array();
    for (const auto& areaRef : hotel.UpgradableAreas()) {
        const Upgrades::UpgradableArea* area = areaRef.Get();
        if (!area) {
            continue;
        }
        const auto* rewardable = dynamic_cast<const Upgrades::RewardableArea*>(area);
        Json items = Json::array();
        for (const auto& itemRef : area->UpgradableItems()) {
            const Upgrades::UpgradableItem* item = itemRef.Get();
            if (!item) {
                continue;
            }
            // Judged on no money: only the figures are printed, not the answer.
            Upgrades::PurchaseRule::Verdict verdict;
            // With an energy room the purchase rule fills in both figures. Without one, the price
            // and the energy need are read straight from the item, and the rest of the verdict
            // keeps its defaults.
            if (energyRoom) {
                verdict = Upgrades::PurchaseRule::ForUpgrade(hotel, *area, *item, 0);
            } else {
                verdict.price = item->GetPriceForNextLevel();
                verdict.energyNeed = Upgrades::PurchaseRule::EnergyNeedForUpgrade(*item);
            }
            // An item with no energy need prints 0, the same as one whose need is 0.
            items.push_back(Json{{"name", item->ItemName()},
                                 {"level", item->Level()},
                                 {"nextPrice", verdict.price},
                                 {"energyNeed", verdict.energyNeed.value_or(0)}});
        }
        // A reward of null marks an area that is not rewardable, which keeps it apart from a
        // rewardable one whose reward is 0 now.
        areas.push_back(Json{{"name", area->AreaName()},
                             {"kind", Engine::TypeName(Engine::TypeOf(*area))},
                             {"locked", area->Locked()},
                             {"reward", rewardable ? Json(rewardable->CalculateReward()) : Json()},
                             {"items", std::move(items)}});
    }
    return areas;
}

Json RoomsJson(const Hotel& hotel) {
    Json rooms = Json::array();
    for (const auto& roomRef : hotel.Rooms()) {
        const Upgrades::Rooms::Room* room = roomRef.Get();
        if (!room) {
            continue;
        }
        // The occupied and clean values are two of the three tests in TryGetFreeRoom. The third,
        // the lock, is printed in the areas list, so a clean and unoccupied room may still not be
        // on offer.
        rooms.push_back(Json{{"name", room->AreaName()},
                             {"occupied", room->GuestTicket().IsValid()},
                             {"clean", room->HasClean()},
                             {"tips", room->Tips()},
                             {"cleaner", ObjectName(room->Cleaner())}});
    }
    return rooms;
}

Json QueueJson(const Hotel& hotel) {
    Json queue = Json::array();
    if (const CharactersQueue* line = hotel.ReceptionQueue()) {
        for (const CharactersQueue::Ticket& ticket : line->Tickets()) {
            const GuestCharacter* guest = ticket.Character.Get();
            // A ticket whose guest is gone prints null instead of being skipped, so the guests
            // behind it keep their places: the third ticket stays third in the text.
            queue.push_back(guest ? Json(GuestId(*guest)) : Json(nullptr));
        }
    }
    return queue;
}

// Guests are searched for in the whole runtime, not through the hotel, so those outside the queue
// and the rooms are listed too.
Json GuestsJson(const Engine::Runtime& runtime) {
    std::vector<GuestCharacter*> guests = runtime.FindObjectsOfType<GuestCharacter>();
    // Guests on their way to destruction must go before the list is built, or the dump would show
    // characters that are about to vanish.
    std::erase_if(guests, [](const GuestCharacter* guest) { return !Alive(*guest); });
    // Ordering by number keeps the text independent of the order in which the search finds the
    // guests; equal numbers stay in search order.
    std::stable_sort(guests.begin(), guests.end(),
                     [](const auto* a, const auto* b) { return a->Number() < b->Number(); });
    Json list = Json::array();
    for (const GuestCharacter* guest : guests) {
        Json steps = Json::array();
        for (const GuestCharacter::Step step : guest->RemainingSteps()) {
            steps.push_back(EnumName(step));
        }
        const Engine::Vector3 position = guest->GetGameObject().GetTransform().Position();
        list.push_back(Json{{"id", GuestId(*guest)},
                            {"state", StateName(guest->CurrentState())},
                            {"steps", std::move(steps)},
                            {"position", Json::array({Rounded(position.x), Rounded(position.y),
                                                      Rounded(position.z)})}});
    }
    return list;
}

// Reaches the cleaners through the hotel's cleaner rooms, area by area. Inactive cleaners are
// listed too, with active set to false.
Json CleanersJson(const Hotel& hotel) {
    Json cleaners = Json::array();
    for (const auto& areaRef : hotel.UpgradableAreas()) {
        const auto* room = dynamic_cast<const Upgrades::CleanerRoom*>(areaRef.Get());
        if (!room) {
            continue;
        }
        for (const auto& cleanerRef : room->CleanerCharacters()) {
            const CleanerCharacter* cleaner = cleanerRef.Get();
            if (!cleaner) {
                continue;
            }
            // This is the claim as the cleaner holds it. The rooms list prints the cleaner as the
            // room holds it, so the two sides can be compared.
            const Upgrades::Rooms::Room* claimed = cleaner->ClaimedRoom();
            cleaners.push_back(Json{{"name", cleaner->GetGameObject().Name()},
                                    {"active", cleaner->GetGameObject().ActiveInHierarchy()},
                                    {"state", StateName(cleaner->CurrentState())},
                                    {"room", claimed ? Json(claimed->AreaName()) : Json(nullptr)}});
        }
    }
    return cleaners;
}

Json ParkingJson(const Hotel& hotel) {
    Json places = Json::array();
    for (const auto& areaRef : hotel.UpgradableAreas()) {
        // The type test also drops an empty reference, which makes the plain use of areaRef below
        // valid.
        if (!dynamic_cast<const Upgrades::ParkingArea*>(areaRef.Get())) {
            continue;
        }
        // The area's own list is gathered on first use; reading the items leaves it alone.
        for (const auto& itemRef : areaRef->UpgradableItems()) {
            // A parking area may hold items that are not car places; these appear in the areas
            // list but not here.
            const auto* place = dynamic_cast<const Upgrades::CarUpgradableItem*>(itemRef.Get());
            if (!place) {
                continue;
            }
            places.push_back(Json{{"name", place->ItemName()},
                                  {"level", place->Level()},
                                  {"hasCar", place->HasCar()},
                                  {"phase", PhaseName(place->Phase())}});
        }
    }
    return places;
}

Json HotelJson(const Engine::Runtime& runtime) {
    const Game* game = Game::Instance();
    const Hotel* hotel = game ? game->Hotel() : nullptr;
    // Without a current hotel the whole section is null, so the builders below can take the hotel
    // by reference and need no test of their own.
    if (!hotel) {
        return nullptr;
    }
    const Upgrades::EnergyRoom* energyRoom = hotel->EnergyRoom();
    // Both energy figures are null without an energy room, which differs from a room that has 0
    // energy free.
    return Json{
        {"index", game->HotelIndex()},
        {"freeEnergy", energyRoom ? Json(energyRoom->GetFreeEnergy()) : Json()},
        {"generatedEnergy", energyRoom ? Json(energyRoom->GetGeneratedEnergy()) : Json()},
        {"areas", AreasJson(*hotel)},
        {"rooms", RoomsJson(*hotel)},
        {"queue", QueueJson(*hotel)},
        {"guests", GuestsJson(runtime)},
        {"cleaners", CleanersJson(*hotel)},
        {"parking", ParkingJson(*hotel)},
    };
}

Json StatsJson() {
    // The counters do not depend on a current hotel, so they are printed even when the hotel
    // section is null.
    const HotelStats& stats = HotelStats::Current();
    return Json{{"guestsArrived", stats.guestsArrived},
                {"checkIns", stats.checkIns},
                {"meals", stats.meals},
                {"guestsLeft", stats.guestsLeft},
                {"roomsCleaned", stats.roomsCleaned},
                {"paidAtReception", stats.paidAtReception},
                {"paidAtRestaurant", stats.paidAtRestaurant},
                {"tipsLeft", stats.tipsLeft},
                {"tipsCollected", stats.tipsCollected}};
}

}  // namespace

// The time comes from the runtime's clock, but the frame number is whatever the caller passes in.
nlohmann::ordered_json StateDump::ToJson(const Engine::Runtime& runtime, uint64_t frames) {
    return Json{{"time", runtime.GetClock().Time()},
                {"frame", frames},
                {"player", PlayerJson()},
                {"hotel", HotelJson(runtime)},
                {"stats", StatsJson()}};
}

std::string StateDump::ToText(const Engine::Runtime& runtime, uint64_t frames) {
    // Indents by two spaces and leaves non-ASCII characters unescaped. With the replace handler,
    // invalid UTF-8 in a name becomes the replacement character; the default handler would throw
    // and lose the whole dump.
    return ToJson(runtime, frames).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace Gameplay
