#pragma once

#include "engine/Core/Component.h"

namespace Utils {

// Turns a flat world object (sprite, label, marker) to the world root's angle, so that it
// faces the camera like the rest of the map. Applied on the first frame and on every enable.
class LookCamera : public Engine::Component {
public:
    // Copies the world rotation of the camera controller's Root; does nothing while there is
    // no controller or no root.
    void UpdateData();

protected:
    void OnEnable() override;
    void Start() override;
};

}  // namespace Utils
