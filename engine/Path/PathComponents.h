#pragma once

namespace Engine {

// Registers the driving-path components so that scene files can make them by name.
// Idempotent.
void RegisterPathComponents();

}  // namespace Engine
