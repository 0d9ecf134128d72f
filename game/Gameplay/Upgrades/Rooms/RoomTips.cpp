/*
 * Adds the marker's link to its room to the visited fields.
 */
#include "game/Gameplay/Upgrades/Rooms/RoomTips.h"

namespace Gameplay::Upgrades::Rooms {

void RoomTips::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_room", _room);
}

}  // namespace Gameplay::Upgrades::Rooms
