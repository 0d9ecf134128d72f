#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "game/Core/Singleton/Singleton.h"
#include "game/Utils/CoinFlight.h"
#include "game/Utils/RewardEffectItem.h"

namespace Utils {

// The scene's pool of floating money labels, reached through Instance(). An item whose object
// is inactive is free; the pool is fixed, nothing is created per effect.
class RewardAnimation : public Core::Singleton::Singleton<RewardAnimation> {
public:
    // Takes the first free item of _items in list order, activates it, places it at `position`
    // [world] and plays it with `count`. When every item is busy the effect is dropped
    // silently. Before the first frame every item is still active, hence busy. Coins fly from
    // `position` to the money counter too (_coinFlight, optional), whether a label was free or not.
    void PlayEffect(const Engine::Vector3& position, int32_t count);

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // Frees every item: deactivates their objects.
    void Start() override;

private:
    std::vector<Engine::Ref<RewardEffectItem>> _items;
    Engine::Ref<CoinFlight> _coinFlight;
};

}  // namespace Utils
