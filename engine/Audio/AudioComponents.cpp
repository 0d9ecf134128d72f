/*
 * Makes the sound-playing component known to the type registry by name.
 */
#include "engine/Audio/AudioComponents.h"

#include "engine/Audio/AudioSource.h"
#include "engine/Core/TypeRegistry.h"

namespace Engine {

void RegisterAudioComponents() {
    TypeRegistry::Register<AudioSource>();
}

}  // namespace Engine
