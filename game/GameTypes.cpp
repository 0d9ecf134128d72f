#include "game/GameTypes.h"

#include "engine/Core/TypeRegistry.h"
#include "engine/Scene/DataAsset.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/Save/GameSaverConfig.h"
#include "game/Core/Startup.h"
#include "game/Core/State/GamePlayState.h"

void RegisterGameTypes() {
    Engine::TypeRegistry::Register<Core::State::GamePlayState>();
    Engine::TypeRegistry::Register<Core::Save::GameSaver>();
    Engine::TypeRegistry::Register<Core::Startup>();
    Engine::DataAsset::Register<Core::Save::GameSaverConfig>();
}
