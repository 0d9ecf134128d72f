#pragma once

#include "engine/Core/Component.h"

namespace Gameplay::Character {

// A staff member who cleans the rooms that guests have left. For now it holds what its
// upgradable item sets: its presence in the scene (its object's active flag) and its working
// level.
class CleanerCharacter : public Engine::Component {
public:
    // The cleaner's working level: its item's level, 0 while it is not hired.
    float WorkingSpeed() const { return _workingSpeed; }
    void SetWorkingSpeed(float workingSpeed) { _workingSpeed = workingSpeed; }

private:
    float _workingSpeed = 0.0f;
};

}  // namespace Gameplay::Character
