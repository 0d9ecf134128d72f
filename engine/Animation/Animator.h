#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation/AnimatorController.h"
#include "engine/Core/Component.h"
#include "engine/Object/Object.h"

namespace Engine {

class GameObject;

// Plays the keyframed states of an AnimatorController on canvas objects below it: opacity
// (through a CanvasGroup), scale, position and the active flag. Designer field:
//   controller   the AnimatorController data asset ({"asset": "data/....json"})
// SetTrigger starts the state its trigger names, from its first key, at the animator's next
// Update; a state that is already playing starts over. A trigger the controller does not know
// is logged once (per animator and name) and changes nothing. Time is the engine clock's
// frame time; while the animator is not active and enabled nothing moves and set triggers
// wait. A track whose target is missing, or an opacity track on an object without a
// CanvasGroup, is logged once and skipped. When a state ends it plays its `next`, starts over
// (looping) or leaves its last pose alone, touching nothing more. A blended value that is not
// a finite number (keys set in code can hold one) is logged once and not written. Main thread
// only.
class Animator : public Component {
public:
    // The id of a trigger name, the same for every call with that name in this process; look
    // it up once and keep it.
    static int StringToHash(std::string_view name);

    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    // Forgets a set trigger that has not been taken yet.
    void ResetTrigger(int id);

    // Starts the state by name at once (posing its first key); false, logged once, if there is
    // none.
    bool Play(std::string_view state);

    // The state playing or holding its last pose, or empty.
    const std::string& CurrentState() const { return current_; }
    // Time into that state [s].
    float StateTime() const { return time_; }

    const AnimatorController* Controller() const { return controller_.Get(); }
    void SetController(AnimatorController* controller) { controller_ = controller; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    const AnimatorController::State* State() const;
    void Enter(const AnimatorController::State& state);
    void Pose(const AnimatorController::State& state, float time);
    void Apply(const AnimatorController::Track& track, GameObject& target, float time);
    // Logs once per distinct text.
    void Warn(const std::string& text);

    Ref<AnimatorController> controller_;
    std::vector<int> pending_;
    std::string current_;
    float time_ = 0.0f;
    bool playing_ = false;  // false while holding the last pose
    std::set<std::string> warned_;
};

}  // namespace Engine
