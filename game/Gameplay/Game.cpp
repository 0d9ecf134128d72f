#include "game/Gameplay/Game.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Upgrades/Stat.h"

namespace Gameplay {
namespace {

::Core::State::GamePlayState& PlayState() {
    auto* state = ::Core::State::GamePlayState::Instance();
    if (!state) {
        throw std::logic_error("Game: no GamePlayState in the loaded scenes");
    }
    return *state;
}

}  // namespace

void Game::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_hotel", _hotel);
    visitor("_levels", _levels);
    visitor("_energylabel", _energylabel);
    visitor("_uiExp", _uiExp);
}

void Game::Start() {
    Engine::Runtime::Current().SetTargetFrameRate(120);
    _castEnabled = true;
    LoadGame();
}

void Game::OnEnable() {
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        state->UserStateChanged.Add(this, &Game::CheckForUpgrades);
    }
    Engine::Runtime& runtime = Engine::Runtime::Current();
    runtime.ApplicationQuitting.Add(this, &Game::OnApplicationQuitting);
    runtime.ApplicationPaused.Add(this, &Game::OnApplicationPaused);
}

void Game::OnDisable() {
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        state->UserStateChanged.Remove(this, &Game::CheckForUpgrades);
    }
    Engine::Runtime& runtime = Engine::Runtime::Current();
    runtime.ApplicationQuitting.Remove(this, &Game::OnApplicationQuitting);
    runtime.ApplicationPaused.Remove(this, &Game::OnApplicationPaused);
}

void Game::LoadGame() {
    if (_levels.empty()) {
        throw std::logic_error("Game: the level list is empty");
    }
    for (const auto& level : _levels) {
        level->Dispose();
        level->GetGameObject().SetActive(false);
    }
    const int32_t last = static_cast<int32_t>(_levels.size()) - 1;
    const int32_t index = std::clamp(PlayState().UserState().Level, 0, last);
    _hotel = _levels[static_cast<std::size_t>(index)];
    LoadLevel();
}

int32_t Game::HotelIndex() const {
    const auto found = std::find(_levels.begin(), _levels.end(), _hotel);
    return _hotel && found != _levels.end() ? static_cast<int32_t>(found - _levels.begin()) : -1;
}

void Game::LoadLevel() {
    ::Core::State::UserState& record = PlayState().UserState();
    _hotel->GetGameObject().SetActive(true);
    _hotel->Setup(record.UpgradableDatas);
    if (_uiExp) {
        _uiExp->Setup(_hotel->PassedExp());
    }
    UpdateEnergyLabel();
    CheckForUpgrades(record);
}

void Game::UpdateEnergyLabel() {
    if (!_hotel->EnergyRoom()) {
        throw std::logic_error("Game: the current hotel has no energy room");
    }
    if (_energylabel) {
        _energylabel->SetText(std::to_string(_hotel->EnergyRoom()->GetFreeEnergy()));
    }
}

void Game::CheckForUpgrades(::Core::State::UserState& userState) {
    if (!_hotel || !_hotel->EnergyRoom()) {
        return;
    }
    const Upgrades::EnergyRoom* energyRoom = _hotel->EnergyRoom();
    const int32_t freeEnergy = energyRoom->GetFreeEnergy();
    const int32_t money = userState.Money;
    for (const auto& areaRef : _hotel->UpgradableAreas()) {
        Upgrades::UpgradableArea& area = *areaRef;
        const bool isEnergyRoom = &area == static_cast<const Upgrades::UpgradableArea*>(energyRoom);
        // The arrow is switched once, to its final state: one affordable item is enough.
        bool affordable = false;
        for (const auto& itemRef : area.UpgradableItems()) {
            Upgrades::UpgradableItem& item = *itemRef;
            if (!affordable && !area.Locked()) {
                affordable = item.GetPriceForNextLevel() <= money &&
                             (isEnergyRoom || HasFreeEnergyForUpgrade(item, freeEnergy));
            }
            item.HideArrow();
        }
        if (affordable) {
            area.ShowArrow();
        } else {
            area.HideArrow();
        }
    }
}

bool Game::HasFreeEnergyForUpgrade(const Upgrades::UpgradableItem& item, int32_t freeEnergy) {
    return EnergyNeedForUpgrade(item) <= freeEnergy;
}

int64_t Game::EnergyNeedForUpgrade(const Upgrades::UpgradableItem& item) {
    const Upgrades::Stat* stat = item.FirstEnergyStat();
    if (!stat) {
        return 0;
    }
    return static_cast<int64_t>(stat->CalculateCoefficient(item.Level() + 1)) -
           stat->CalculateCoefficient(item.Level());
}

void Game::HideUpgradeArrows() {
    if (_hotel->EnergyRoom()) {
        _hotel->EnergyRoom()->HideArrow();
    }
    for (const auto& area : _hotel->UpgradableAreas()) {
        area->HideArrow();
    }
}

void Game::SaveGame() {
    ::Core::State::GamePlayState& state = PlayState();
    state.UserState().UpgradableDatas = _hotel->GetUpgradableData();
    state.SaveState();
}

void Game::OnApplicationQuitting() {
    if (_hotel) {
        SaveGame();
    }
}

void Game::OnApplicationPaused(bool paused) {
    if (paused && _hotel) {
        SaveGame();
    }
}

}  // namespace Gameplay
