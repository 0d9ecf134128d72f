#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"

namespace Gameplay::Upgrades::Rooms {

// Marks the tappable tips marker of a room: tap handling finds it under the finger and claims
// the tips of Room(). It has no behaviour of its own.
class RoomTips : public Engine::Component {
public:
    // The room whose tips the marker shows; nullptr when not set.
    Gameplay::Upgrades::Rooms::Room* Room() const { return _room.Get(); }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Gameplay::Upgrades::Rooms::Room> _room;
};

}  // namespace Gameplay::Upgrades::Rooms
