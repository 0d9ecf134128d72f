#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Core/StateMachine/CharacterBehaviourBase.h"

namespace Gameplay {
class Car;
class CharactersQueue;
class Hotel;
class ProgressBarController;
}  // namespace Gameplay

namespace Gameplay::Character {

class CharacterAnimation;

namespace State {
class GuestIdleState;
}

// A hotel guest: brought by a car, it lines up at the reception, checks in, sleeps in its
// room, eats at the restaurant and drives away, as its list of steps says. Its idle state
// decides every next move; the other states are the walks and the activities.
class GuestCharacter : public Core::StateMachine::CharacterBehaviourBase {
public:
    enum class Step : int32_t { None = 0, Reception = 1, Sleep = 2, Restaurant = 3 };

    // Builds the states, starts the visit at once (idle state) and wears `skinName`.
    void Setup(const std::string& skinName, Gameplay::Hotel* hotel, int32_t tips,
               Gameplay::Car* car);

    // Decides again at once when closer than 0.1 to `point`, else walks there.
    void DoMove(const Engine::Vector3& point);
    // Walks to the end of the line.
    void DoMoveReception(Gameplay::CharactersQueue* queue);
    // Pays `amount` to the player, with the coins sound and the money effect at
    // `effectPosition` [world]; each service that the scenes lack is skipped.
    void Pay(int32_t amount, const Engine::Vector3& effectPosition);

    Character::CharacterAnimation* CharacterAnimation() const;
    float MovingSpeed() const { return _movingSpeed; }
    Gameplay::ProgressBarController* ProgressBarController() const;
    const std::vector<Step>& RequiredSteps() const { return _requiredSteps; }
    Gameplay::Hotel* Hotel() const;
    Gameplay::Car* Car() const;

    // The state now current (null before Setup); the steps not done yet, next first.
    const Core::StateMachine::BaseState* CurrentState() const { return State; }
    std::vector<Step> RemainingSteps() const;
    // Counted from the start of the run when the guest is set up (1 for the first guest), so
    // that runs with one seed name their guests alike; 0 before Setup.
    int64_t Number() const { return number_; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // A removed guest stops listening to the line and the hotel and gives up its place in line.
    void OnDestroy() override;

private:
    Engine::Ref<Character::CharacterAnimation> _characterAnimation;
    float _movingSpeed = 1.0f;  // [Units: world/s]
    Engine::Ref<Gameplay::ProgressBarController> _progressBarController;
    std::vector<Step> _requiredSteps;
    Engine::Ref<Gameplay::Hotel> _hotel;
    Engine::Ref<Gameplay::Car> _car;
    int64_t number_ = 0;
    Gameplay::Character::State::GuestIdleState* idleState_ = nullptr;  // owned by States
};

}  // namespace Gameplay::Character

template <>
struct Engine::EnumNames<Gameplay::Character::GuestCharacter::Step> {
    static constexpr std::string_view names[] = {"None", "Reception", "Sleep", "Restaurant"};
};
