#include "game/Gameplay/Upgrades/CarUpgradableItem.h"

#include "engine/Core/Runtime.h"
#include "engine/Tasks/Waits.h"

namespace Gameplay::Upgrades {

namespace {

constexpr float kPullOutDistance = 4.0f;  // [world units] back along the path when leaving
constexpr float kExitReach = 1.0f;        // [world units] from _outPoint where a car vanishes

float FrameTime() {
    return Engine::Runtime::Current().GetClock().DeltaTime();
}

}  // namespace

std::vector<const Stat*> CarUpgradableItem::GetStats() const {
    return {&_rewardStat, &_energyStat};
}

void CarUpgradableItem::UpdateData(int32_t level) {
    const bool bought = Level() <= 0 && level > 0;
    _lock->SetActive(level == 0);
    UpgradableItem::UpdateData(level);
    if (bought) {
        Bought.Invoke(*this);
    }
}

Engine::Vector3 CarUpgradableItem::CarSpawnPoint() const {
    return _carSpawnPoint->GetTransform().Position();
}

Engine::Vector3 CarUpgradableItem::ParkingPoint() const {
    return _parkingPoint->GetTransform().Position();
}

bool CarUpgradableItem::Attach(Gameplay::Car* car) {
    if (_car || car == nullptr) {
        return false;
    }
    _car = car;
    SetChartPosition(car->GetTransform(), _path->Length());
    GoToParking();
    return true;
}

bool CarUpgradableItem::DeAttach(Gameplay::Car* car) {
    if (car == nullptr || _car != car) {
        return false;
    }
    _car = nullptr;
    phase_ = CarPhase::None;
    Opened.Invoke();
    return true;
}

bool CarUpgradableItem::StillDriving(const Engine::Ref<Gameplay::Car>& car,
                                     bool needsActive) const {
    // A drive follows the car it started with: after a Dispose the place may already hold the
    // next car, which has a drive of its own.
    return car && _car == car && (!needsActive || GetGameObject().ActiveInHierarchy());
}

Engine::Task<void> CarUpgradableItem::GoToParking() {
    const Engine::Ref<Gameplay::Car> car = _car;
    if (!car) {
        co_return;
    }
    phase_ = CarPhase::Arriving;
    float position = _path->Length();
    // At least one step, even on a path of length 0: the car is set up only after Attach
    // returns, and its guests need its skins.
    do {
        if (!StillDriving(car, true)) {
            co_return;
        }
        position -= FrameTime() * _carSpeed;
        SetChartPosition(car->GetTransform(), position);
        Engine::Task<void> next = Engine::NextFrame();
        co_await next;
    } while (position > 0.0f);
    if (!StillDriving(car, true)) {
        co_return;
    }
    phase_ = CarPhase::Parked;
    car->SpawnGuests(_rewardStat.CalculateCoefficient(Level()));
}

Engine::Task<void> CarUpgradableItem::LeaseParking() {
    const Engine::Ref<Gameplay::Car> car = _car;
    // The last guest may come back only once per car; a second call would drive it twice.
    if (!car || phase_ == CarPhase::Leaving) {
        co_return;
    }
    phase_ = CarPhase::Leaving;
    float position = 0.0f;
    while (position < kPullOutDistance) {
        if (!StillDriving(car, true)) {
            co_return;
        }
        position += FrameTime() * _carSpeed;
        SetChartPosition(car->GetTransform(), position);
        Engine::Task<void> next = Engine::NextFrame();
        co_await next;
    }
    if (!StillDriving(car, true)) {
        co_return;
    }

    const Engine::Vector3 target = _outPoint->GetTransform().Position();
    const Engine::Vector3 offset = target - car->GetTransform().Position();
    const Engine::Vector3 direction =
        offset.Length() < 0.00001f ? Engine::Vector3::Zero : offset.Normalized();
    // The car's transform is reached through the handle after every wait, never kept: a
    // disposed car may be gone, and StillDriving has checked the handle by then.
    while (Engine::Vector3::Distance(car->GetTransform().Position(), target) > kExitReach) {
        Engine::Transform& transform = car->GetTransform();
        transform.SetPosition(transform.Position() + direction * (_carSpeed * FrameTime()));
        Engine::Task<void> next = Engine::NextFrame();
        co_await next;
        if (!StillDriving(car, false)) {
            co_return;
        }
    }

    Engine::Destroy(car->GetGameObject());
    DeAttach(car.Get());
}

void CarUpgradableItem::SetChartPosition(Engine::Transform& carTransform,
                                         float positionOnPath) const {
    const float distance = _path->StandardizeDistance(positionOnPath);
    carTransform.SetPosition(_path->EvaluatePositionAtDistance(distance));
    carTransform.SetRotation(_path->EvaluateOrientationAtDistance(distance));
}

void CarUpgradableItem::Dispose() {
    Gameplay::Car* car = _car.Get();
    if (car == nullptr) {
        return;
    }
    car->Dispose();
    Engine::Destroy(car->GetGameObject());
    _car = nullptr;
    phase_ = CarPhase::None;
}

void CarUpgradableItem::VisitFields(Engine::FieldVisitor& visitor) {
    UpgradableItem::VisitFields(visitor);
    visitor("_rewardStat", _rewardStat);
    visitor("_energyStat", _energyStat);
    visitor("_lock", _lock);
    visitor("_path", _path);
    visitor("_carSpeed", _carSpeed);
    visitor("_carSpawnPoint", _carSpawnPoint);
    visitor("_parkingPoint", _parkingPoint);
    visitor("_outPoint", _outPoint);
    visitor("_spawnPoints", _spawnPoints);
}

}  // namespace Gameplay::Upgrades
