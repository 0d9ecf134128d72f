#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Tasks/Task.h"
#include "game/Utils/PopupBase.h"

namespace Gameplay::UI {

// The "Welcome back" popup: what the hotel earned while the game was away, and the button that
// collects it. The popup only shows and flies the coins; the game pays (its release, by the
// button or the back key, is the collection).
class UIWelcomeBack : public Utils::PopupBase {
public:
    // Writes the amount and the time away on the popup, then shows it (PopupBase::ShowAsync).
    Engine::Task<void> ShowAsync(int32_t amount, double awaySeconds);
    // [money] what the current showing offers; 0 before the first.
    int32_t Amount() const { return amount_; }

    // "5 min", "1 h", "3 h 20 min": whole minutes, rounded down (at least a minute is shown).
    static std::string AwayText(double seconds);

    // Sends the coins of _coins, one after another, from the collect button to _coinsTarget
    // (the money counter); each is hidden on arrival. Returns at once; does nothing for an
    // unset button or target.
    void FlyCoins();

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::RichTextLabel> _amountLabel;
    Engine::Ref<Engine::RichTextLabel> _awayLabel;
    Engine::Ref<Engine::CanvasRect> _collectButton;
    Engine::Ref<Engine::CanvasRect> _coinsTarget;
    std::vector<Engine::Ref<Engine::CanvasRect>> _coins;
    int32_t amount_ = 0;
};

}  // namespace Gameplay::UI
