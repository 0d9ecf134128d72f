#include "game/Utils/SFXGamePlayer.h"

#include "engine/Services/Log.h"

namespace Utils {

void SFXGamePlayer::PlayCoins() {
    Engine::Log::Info("sfx: coins");
}

}  // namespace Utils
