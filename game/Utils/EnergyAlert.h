#pragma once

#include "engine/Animation/Animator.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Color.h"
#include "engine/Object/Object.h"
#include "game/Core/Singleton/Singleton.h"

namespace Utils {

// The scene's warning that energy is short, reached through Instance(). How it looks and moves
// is the animator's states (level design); this only pulls the trigger.
class EnergyAlert : public Core::Singleton::Singleton<EnergyAlert> {
public:
    // Sets the animator trigger "Show" on `_animator`; nothing without an animator.
    void Show();

    // The alert's colour, in which whatever is short (energy or money) is shown before a
    // press: the scene's alert's `_alertColor`, or kAlertColor without an alert.
    static Engine::Color ShortfallColor();
    static constexpr Engine::Color kAlertColor{0.847f, 0.286f, 0.235f, 1.0f};  // #d8493c

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    // The id of the trigger "Show", looked up once for the class.
    static const int Play;

    Engine::Ref<Engine::Animator> _animator;
    Engine::Color _alertColor = kAlertColor;
};

}  // namespace Utils
