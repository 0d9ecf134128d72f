#pragma once

#include "engine/Audio/AudioSource.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "game/Core/Singleton/Singleton.h"

namespace Utils {

// The background music: _source's own clip, looping (the source's `loop`), at the source's
// volume, which level design keeps below the effects'. It plays while the player's settings
// have music on, sounds are heard (never with a silent device, so never in a headless run)
// and the game is not in the background; going to the background pauses it and coming back
// goes on where it stopped; turning the setting off stops it, and on again starts it afresh.
// It follows the settings from its first frame on, and starts once the sound card, opened in
// the background, is open. Main thread only.
class MusicPlayer : public Core::Singleton::Singleton<MusicPlayer> {
public:
    // The music should sound now.
    bool Wanted() const;
    Engine::AudioSource* Source() const { return _source.Get(); }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDisable() override;

private:
    // Starts, pauses, resumes or stops the source to match Wanted.
    void Refresh();
    void OnApplicationPaused(bool paused);
    void Listen(bool listen);

    Engine::Ref<Engine::AudioSource> _source;
    bool background_ = false;  // the game is in the background
    bool started_ = false;     // the source's clip was started and not stopped since
    bool listening_ = false;
};

}  // namespace Utils
