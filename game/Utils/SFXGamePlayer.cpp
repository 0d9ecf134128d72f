/*
 * Turns each game event into a sound through one of two helpers, which both require a set source
 * and the effects setting to be on. The setting is read at each call, so a change counts from the
 * next sound and does not stop one already playing.
 */
#include "game/Utils/SFXGamePlayer.h"

#include "game/Core/Settings/SettingsService.h"

namespace Utils {

namespace {
bool EffectsOn() {
    return Core::Settings::SettingsService::Get().SoundEffects;
}

void PlayOwnClip(const Engine::Ref<Engine::AudioSource>& source) {
    // The source is tested first, so an unset one ends the call without asking the settings.
    if (source && EffectsOn()) {
        source->Play();
    }
}

void PlayOneShot(const Engine::Ref<Engine::AudioSource>& source, const Engine::AssetRef& clip) {
    if (source && EffectsOn()) {
        // The clip comes with the call, so the source needs none of its own.
        source->PlayOneShot(clip);
    }
}
}  // namespace

void SFXGamePlayer::PlayCoins() {
    PlayOneShot(_coins, _coinsClip);
}

void SFXGamePlayer::PlayRoomClick() {
    PlayOwnClip(_roomClick);
}

void SFXGamePlayer::PlayCloseRoom() {
    PlayOwnClip(_roomClose);
}

void SFXGamePlayer::PlayUpgrade() {
    PlayOneShot(_upgrade, _upgradeClip);
}

void SFXGamePlayer::PLayStar() {
    PlayOwnClip(_star);
}

void SFXGamePlayer::PlayRefused() {
    PlayOwnClip(_refused);
}

void SFXGamePlayer::PlayBuilt() {
    PlayOwnClip(_built);
}

void SFXGamePlayer::PlayStageDone() {
    PlayOwnClip(_stageDone);
}

void SFXGamePlayer::VisitFields(Engine::FieldVisitor& visitor) {
    Singleton::VisitFields(visitor);
    visitor("_coins", _coins);
    visitor("_coinsClip", _coinsClip);
    visitor("_roomClick", _roomClick);
    visitor("_roomClose", _roomClose);
    visitor("_upgrade", _upgrade);
    visitor("_upgradeClip", _upgradeClip);
    visitor("_star", _star);
    visitor("_refused", _refused);
    visitor("_built", _built);
    visitor("_stageDone", _stageDone);
}

}  // namespace Utils
