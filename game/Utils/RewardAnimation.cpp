/*
 * Hands a reward to the first free label of a fixed pool, and to the coin flight when there is
 * one. An object's active flag is the only record that its label is busy.
 */
#include "game/Utils/RewardAnimation.h"

#include "engine/Core/GameObject.h"

namespace Utils {

void RewardAnimation::Start() {
    for (const Engine::Ref<RewardEffectItem>& item : _items) {
        if (item) {
            item->GetGameObject().SetActive(false);
        }
    }
}

void RewardAnimation::PlayEffect(const Engine::Vector3& position, int32_t count) {
    if (_coinFlight) {
        _coinFlight->Fly(position);
    }
    for (const Engine::Ref<RewardEffectItem>& item : _items) {
        if (!item || item->GetGameObject().ActiveSelf()) {
            continue;
        }
        Engine::GameObject& object = item->GetGameObject();
        // Must come before Play, which deactivates the object when a reference is missing;
        // activating afterwards would leave that item busy.
        object.SetActive(true);
        object.GetTransform().SetPosition(position);
        item->Play(count);
        return;
    }
}

void RewardAnimation::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_items", _items);
    visitor("_coinFlight", _coinFlight);
}

}  // namespace Utils
