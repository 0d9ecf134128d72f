#pragma once

namespace Engine {

// Registers the audio components (AudioSource) with the TypeRegistry, so scene files can name
// them. Idempotent; the program calls it once before loading scenes.
void RegisterAudioComponents();

}  // namespace Engine
