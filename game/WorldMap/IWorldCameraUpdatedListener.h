#pragma once

#include "engine/Math/Rect.h"

namespace WorldMap {

// Told once per frame, after the camera has been clamped and moved, which area of the world
// is visible (in the travel-position coordinates of WorldMapCameraController).
class IWorldCameraUpdatedListener {
public:
    virtual ~IWorldCameraUpdatedListener() = default;

    // Must not add or remove listeners of the controller that is calling.
    virtual void OnCameraUpdated(const Engine::Rect& cameraRect) = 0;
};

}  // namespace WorldMap
