#pragma once

#include "engine/Audio/AudioSource.h"
#include "engine/Core/AssetRef.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "game/Core/Singleton/Singleton.h"

namespace Utils {

// The scene's game sounds, reached through Instance(). Each sound has its own source; the two
// that come in bursts (money, purchases) play their clip as one-shots, so that they overlap,
// and the others restart their source's own clip. A source left unset plays nothing, and none
// plays while the player's settings turn sound effects off.
class SFXGamePlayer : public Core::Singleton::Singleton<SFXGamePlayer> {
public:
    // Money earned: `_coinsClip` as a one-shot on `_coins`.
    void PlayCoins();
    // A tap on an area: `_roomClick`'s own clip.
    void PlayRoomClick();
    // A panel closing: `_roomClose`'s own clip.
    void PlayCloseRoom();
    // A purchase: `_upgradeClip` as a one-shot on `_upgrade`.
    void PlayUpgrade();
    // A completed stage: `_star`'s own clip.
    void PLayStar();
    // A press a button refused: `_refused`'s own clip.
    void PlayRefused();
    // The celebrations: an area built, `_built`'s own clip; a completed stage, `_stageDone`'s
    // own clip (with the star's).
    void PlayBuilt();
    void PlayStageDone();

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::AudioSource> _coins;
    Engine::AssetRef _coinsClip{Engine::AssetKind::AudioClip};
    Engine::Ref<Engine::AudioSource> _roomClick;
    Engine::Ref<Engine::AudioSource> _roomClose;
    Engine::Ref<Engine::AudioSource> _upgrade;
    Engine::AssetRef _upgradeClip{Engine::AssetKind::AudioClip};
    Engine::Ref<Engine::AudioSource> _star;
    Engine::Ref<Engine::AudioSource> _refused;
    Engine::Ref<Engine::AudioSource> _built;
    Engine::Ref<Engine::AudioSource> _stageDone;
};

}  // namespace Utils
