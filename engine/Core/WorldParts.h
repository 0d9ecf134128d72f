#pragma once

namespace Engine {

class AssetStore;
class AudioDevice;
class Display;
class Input;
class Renderer;
class Runtime;
class SceneLoader;
class TweenManager;
class World;

// The parts of the running game that the engine's static accessors read (Runtime::Current,
// Input::Current, AssetStore::Current, SceneLoader::Current, AudioDevice::Current,
// Display::Current, TweenManager::Current, and through the runtime Camera::Main and
// EventSystem::Current): one record for the whole process, not one stack per accessor.
//
// A World fills the record with its own parts while it lives and puts the record it found back
// when it ends. A part made on its own (an engine test that makes just a runtime and an input)
// takes its empty slot, and gives it up when it ends; a part made while its slot is taken is
// not current. Main thread only.
struct WorldParts {
    World* world = nullptr;
    Runtime* runtime = nullptr;
    Input* input = nullptr;
    AssetStore* assets = nullptr;
    SceneLoader* loader = nullptr;
    AudioDevice* audio = nullptr;
    Display* display = nullptr;
    Renderer* renderer = nullptr;
    TweenManager* tweens = nullptr;
};

// The record of the current world.
WorldParts& CurrentWorldParts();

// A part's own use of its slot: taken when empty, and given up only by its holder.
template <class T>
void ClaimWorldPart(T* WorldParts::*slot, T* part) {
    if (!(CurrentWorldParts().*slot)) {
        CurrentWorldParts().*slot = part;
    }
}
template <class T>
void ReleaseWorldPart(T* WorldParts::*slot, T* part) {
    if (CurrentWorldParts().*slot == part) {
        CurrentWorldParts().*slot = nullptr;
    }
}

}  // namespace Engine
