#pragma once

#include "game/Gameplay/Upgrades/Stat.h"

namespace Gameplay::Upgrades {

// A cleaner's working speed as the upgrade panel shows it.
class SpeedStat : public Stat {};

}  // namespace Gameplay::Upgrades
