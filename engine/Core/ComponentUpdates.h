#pragma once

#include <vector>

#include "engine/Object/Object.h"

namespace Engine {

class Component;

// The components the frame calls: those waiting for their Start, and those enabled in the
// scene that do per-frame work (Update, LateUpdate). A component that never overrides one of
// them leaves that list after its first call and costs nothing per frame from then on. Owned
// by the runtime. Main thread only.
class ComponentUpdates {
public:
    // A component that became enabled in the scene: queued for Start if it never had one,
    // and listed for its updates. Ignored while its destruction is requested.
    void Enlist(Component& component);
    // A component that stopped being enabled in the scene, or is going: off the lists.
    void Delist(Component& component);

    // Start of every queued component still enabled in the scene, also of components enabled
    // by those Starts.
    void RunStarts();
    // Components enabled during a walk are added to its end and first run in the next frame.
    void RunUpdates(float deltaTime);
    void RunLateUpdates(float deltaTime);
    // Closes the gaps that delisting left; at the end of the frame.
    void Compact();

private:
    void Run(std::vector<Component*>& list, bool late, float deltaTime);
    static void Compact(std::vector<Component*>& list, bool late);

    std::vector<Ref<Component>> startQueue_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
};

}  // namespace Engine
