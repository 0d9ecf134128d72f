#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Events/Event.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Upgrades/UpgradableData.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay {
class Hotel;
}

namespace Gameplay::Upgrades {

// A part of a hotel that the player unlocks once and whose items are then upgraded: the unit
// the save file stores (one UpgradableData per area, keyed by AreaName). The area owns its lock
// state; its items own their levels. Designer references (_lockedArea, _arrowAnimation, every
// item) must be set: using an unset one throws Engine::EmptyHandleError.
class UpgradableArea : public Engine::Component {
public:
    // Abstract: a scene holds only the concrete kinds of area.
    ~UpgradableArea() override = 0;

    // Raised at the end of every Unlock call.
    Engine::Event<> Unlocked;

    // Display name and, at the same time, the area's key in the save file.
    const std::string& AreaName() const { return _areaName; }
    const Engine::AssetRef& Icon() const { return _icon; }
    Engine::GameObject* ArrowAnimation() const { return _arrowAnimation.Get(); }
    bool Locked() const { return _locked; }
    int32_t UnlockPrice() const { return _unlockPrice; }    // [money]
    int32_t UnlockEnergy() const { return _unlockEnergy; }  // [energy] needed free, not consumed
    // In save-record order, which is also the upgrade panel's order.
    const std::vector<Engine::Ref<UpgradableItem>>& UpgradableItems() const {
        return _upgradableItems;
    }

    // Makes `hotel` the owner and applies the saved levels, in item order. `parts`:
    //   nullopt       nothing saved: keep the designer lock state and the items' own levels;
    //   empty         locked;
    //   non-empty     unlocked; parts[i] is item i's level, items past its end keep their own
    //                 level and values past the last item are ignored.
    // A locked area shows _lockedArea and hides every stage object of its items, which keep
    // their levels. Ends with OnInitialized(), locked or not.
    void Setup(Gameplay::Hotel* hotel, const std::optional<std::vector<int32_t>>& parts);
    // Unlocks (charging and checking nothing), shows the stages of the kept levels, then raises
    // Unlocked. Does not call OnInitialized again.
    void Unlock();
    // ID = AreaName; Parts = the items' levels in order, or nullopt while locked.
    UpgradableData GetData() const;

    void ShowArrow();
    void HideArrow();

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The hotel that set the area up last; nullptr before the first Setup.
    Gameplay::Hotel* Context() const;

protected:
    // The last step of Setup, for areas that start run-time behaviour once their levels are
    // known.
    virtual void OnInitialized() {}

private:
    std::string _areaName;
    Engine::AssetRef _icon{Engine::AssetKind::Image};
    Engine::Ref<Engine::GameObject> _arrowAnimation;
    Engine::Ref<Engine::GameObject> _lockedArea;  // overlay shown while locked
    bool _locked = false;  // designer value: the state when nothing is saved for the area
    int32_t _unlockPrice = 0;
    int32_t _unlockEnergy = 0;
    std::vector<Engine::Ref<UpgradableItem>> _upgradableItems;
    Engine::Ref<Gameplay::Hotel> context_;
};

}  // namespace Gameplay::Upgrades
