#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Events/Event.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Path/DrivingPath.h"
#include "engine/Tasks/Task.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Upgrades/EnergyStat.h"
#include "game/Gameplay/Upgrades/RewardStat.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "game/Utils/IDisposable.h"

namespace Gameplay::Upgrades {

// A parking place. Its reward stat is the tip each guest of its cars leaves, by level. A bought
// place holds one car at a time and drives it: along _path from the arrival end (distance
// Length) to the parking spot (distance 0), and when the guests are back, 4 units back along
// the path and straight on to _outPoint, where the car is removed. The drives belong to the
// place, so they stop with it. _lock, _path and the points must be set.
class CarUpgradableItem : public UpgradableItem, public Utils::IDisposable {
public:
    // Where the place's car is in its cycle; None whenever no car is attached.
    enum class CarPhase { None, Arriving, Parked, Leaving };

    // Raised when the place's car has left (not when it is disposed).
    Engine::Event<> Opened;
    // Raised when the place is bought: UpdateData takes its level from 0 to above 0.
    Engine::Event<CarUpgradableItem&> Bought;

    // Reward, then energy.
    std::vector<const Stat*> GetStats() const override;
    const Stat* FirstEnergyStat() const override { return &_energyStat; }
    // Shows _lock only at level 0 (the place is not bought), then applies the level as every
    // item does; raises Bought when the place has just been bought.
    void UpdateData(int32_t level) override;

    // World positions of the designer's markers.
    Engine::Vector3 CarSpawnPoint() const;
    Engine::Vector3 ParkingPoint() const;
    // One per guest; the first is also where the guests come back to.
    const std::vector<Engine::Ref<Engine::GameObject>>& SpawnPoints() const { return _spawnPoints; }
    bool HasCar() const { return static_cast<bool>(_car); }
    Gameplay::Car* AttachedCar() const { return _car.Get(); }
    CarPhase Phase() const { return _car ? phase_ : CarPhase::None; }
    float CarSpeed() const { return _carSpeed; }  // [world units/s]

    // False when a car is attached already; else attaches `car`, puts it at the arrival end of
    // the path and starts GoToParking.
    bool Attach(Gameplay::Car* car);
    // False (raising nothing) unless `car` is the attached car; else detaches it and raises
    // Opened.
    bool DeAttach(Gameplay::Car* car);
    // Drives the attached car to the parking spot, one step per frame, then lets its guests out
    // with the tips of the level at arrival. Ends quietly when the place is inactive or no
    // longer holds that car.
    Engine::Task<void> GoToParking();
    // Drives the attached car away, one step per frame; at the exit point the car is destroyed
    // and detached, which raises Opened. Ends quietly when the place loses that car (or, on
    // the path, is inactive).
    Engine::Task<void> LeaseParking();
    // Puts the car at `positionOnPath` [world units from the parking spot], standardized to
    // the path, facing along it.
    void SetChartPosition(Engine::Transform& carTransform, float positionOnPath) const;
    // Removes the car and its guests without raising Opened.
    void Dispose() override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    // Whether a drive of `car` may take its next step.
    bool StillDriving(const Engine::Ref<Gameplay::Car>& car, bool needsActive) const;

    RewardStat _rewardStat;
    EnergyStat _energyStat;
    Engine::Ref<Engine::GameObject> _lock;
    Engine::Ref<Engine::DrivingPath> _path;  // distance 0: the parking spot
    float _carSpeed = 1.0f;                  // [world units/s] on the path and when leaving
    Engine::Ref<Engine::GameObject> _carSpawnPoint;
    Engine::Ref<Engine::GameObject> _parkingPoint;
    Engine::Ref<Engine::GameObject> _outPoint;
    std::vector<Engine::Ref<Engine::GameObject>> _spawnPoints;
    Engine::Ref<Gameplay::Car> _car;
    CarPhase phase_ = CarPhase::None;
};

}  // namespace Gameplay::Upgrades

template <>
struct Engine::EnumNames<Gameplay::Upgrades::CarUpgradableItem::CarPhase> {
    static constexpr std::string_view names[] = {"None", "Arriving", "Parked", "Leaving"};
};
