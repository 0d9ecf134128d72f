#pragma once

#include "engine/Core/Component.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Tasks/Task.h"
#include "game/Core/State/GamePlayState.h"

namespace Core {

// Brings the game up on the start-up scene's first frame: loads the player record, starts the
// publisher's SDK, waits a second, loads the game scene on top of the start-up scene, makes
// it active and fades the splash screen out. The start-up scene stays loaded, so its services
// stay reachable from the game scene.
class Startup : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The sequence; returns at its first wait. An exception ends it where it happened (the
    // game scene is not loaded and the splash stays).
    Engine::Task<void> RunAsync();
    void InitSDK();
    void OnCorvaltReady();

protected:
    void Start() override;

private:
    // Has the images that the game scene shows on the record's hotel rasterised on a worker
    // while the splash waits: every image its files name but those of the other hotels.
    void PrepareGameImages() const;

    Engine::Ref<State::GamePlayState> _gamePlayState;
    int _mainLevelIndex = 1;
    Engine::Ref<Engine::CanvasGroup> _splashScreen;
};

}  // namespace Core
