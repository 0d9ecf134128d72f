#pragma once

#include "game/Core/Singleton/Singleton.h"

namespace Utils {

// The scene's game sounds, reached through Instance(). Until audio arrives each sound is an
// information line in the log, so runs and tests can still tell when it would play.
class SFXGamePlayer : public Core::Singleton::Singleton<SFXGamePlayer> {
public:
    // Money paid: "sfx: coins".
    void PlayCoins();
};

}  // namespace Utils
