#pragma once

#include <cstdint>

#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/RichTextLabel.h"
#include "game/Gameplay/UI/UserStateDisplay.h"

namespace Gameplay::UI {

// The money counter of the heads-up display: the record's Money while enabled, or, while it
// counts up, a figure rising to it.
class UICoins : public UserStateDisplay {
public:
    // _label = Money as a plain integer (unless counting up: the count goes on to the new Money).
    void UpdateData(const ::Core::State::UserState& userState) override;
    // The label counts from `from` up to the record's Money over `seconds` [s], then shows it.
    void CountUp(int32_t from, float seconds);
    bool IsCounting() const { return counting_; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Update(float deltaTime) override;

private:
    void Show(int64_t money);

    Engine::Ref<Engine::RichTextLabel> _label;
    bool counting_ = false;
    int32_t countFrom_ = 0;
    float countSeconds_ = 0.0f;  // [s] the whole count
    float counted_ = 0.0f;       // [s] of it so far
};

}  // namespace Gameplay::UI
