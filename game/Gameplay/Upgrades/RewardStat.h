#pragma once

#include "game/Gameplay/Upgrades/Stat.h"

namespace Gameplay::Upgrades {

// Money an item earns per guest service.
class RewardStat : public Stat {};

}  // namespace Gameplay::Upgrades
