#pragma once

namespace Engine {

// The steps of one frame (Runtime::RunFrame), in the order they run. This list is the one
// description of the frame's order.
//
// Steps marked (runtime) are the runtime's own. Every other step runs the systems added for it
// with Runtime::AddSystem, in the order added; the system named on its line is the engine's
// own user of the step. A new engine system takes a step of its own: add an enumerator in its
// place in this list, with a line saying what runs there, rather than sharing a step, so that
// the order of two systems never depends on which of them was made first.
enum class FramePhase {
    Input,         // Input: this frame's touches and pointer (its feeder first: scripted input)
    UiEvents,      // EventSystem::ProcessFrame: those touches pressed and clicked on the canvas
    Start,         // (runtime) Start of the components enabled since the last Start step
    Update,        // (runtime) Update of components; skeletons (SkeletonAnimation) and canvas
                   // animators (Animator) animate here
    SceneLoading,  // SceneLoader: reads and builds, then activates, the scenes loaded over frames
    Tasks,         // (runtime) TaskScheduler::RunFrame: resumed async flows
    Tweens,        // TweenManager: every tween of the runtime
    LateUpdate,    // (runtime) LateUpdate of components: cameras follow what moved
    Render,        // Renderer: draws the frame
    AfterRender,   // the program: screenshots of the frame just drawn
    Destruction,   // (runtime) destruction requested during the frame is carried out
};

// Whether a step is the runtime's own, which takes no systems.
constexpr bool IsRuntimeStep(FramePhase phase) {
    switch (phase) {
        case FramePhase::Start:
        case FramePhase::Update:
        case FramePhase::Tasks:
        case FramePhase::LateUpdate:
        case FramePhase::Destruction:
            return true;
        default:
            return false;
    }
}

constexpr FramePhase kFirstFramePhase = FramePhase::Input;
constexpr FramePhase kLastFramePhase = FramePhase::Destruction;

}  // namespace Engine
