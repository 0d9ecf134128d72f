#pragma once

namespace Engine {

// Registers the UI's components for scene files: the event system (one per scene), buttons
// and canvas skeletons.
void RegisterUiComponents();

}  // namespace Engine
