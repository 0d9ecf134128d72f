#pragma once

#include "game/Gameplay/Upgrades/Stat.h"

namespace Gameplay::Upgrades {

// Energy an item consumes; for the items of the energy room, energy it produces.
class EnergyStat : public Stat {};

}  // namespace Gameplay::Upgrades
