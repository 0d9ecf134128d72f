#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Events/Event.h"
#include "engine/Scene/AssetError.h"
#include "engine/Scene/BuildList.h"
#include "engine/Tasks/Task.h"

namespace Engine {

class AssetStore;

// Loads scene files (docs/scene-format.md) additively into a runtime: each load appends a new
// scene to the runtime's loaded scenes; the active scene only changes if there was none.
// A scene's objects are built inactive in a scene that is still loading, then activated all
// at once, so Awake and OnEnable run only after the whole tree and its references exist.
// A broken file adds nothing to the runtime: the load fails with every error found, each also
// logged as an error. The runtime and the store must outlive the loader. Main thread only.
class SceneLoader {
public:
    struct Result {
        Scene* scene = nullptr;  // null when the load failed
        std::vector<AssetError> errors;
    };

    // The current world's loader (see WorldParts) is the one game code loads scenes through.
    SceneLoader(Runtime& runtime, AssetStore& assets);
    // Loads still in progress are dropped: their tasks are canceled.
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Throws std::logic_error when there is none.
    static SceneLoader& Current();

    // Raised when a scene asked for by build index (Load, LoadSceneAsync) fails to load, with
    // one line naming the scene and the first error (every error is logged too). A program
    // that cannot go on without the scene listens: nothing else in the engine does.
    Event<std::string> LoadFailed;

    // Loads the scene with this build index now, activated before returning.
    Result Load(int buildIndex);
    // Loads a scene file by path (tools, tests); the scene gets `buildIndex`.
    Result LoadFile(std::string_view path, int buildIndex = -1);
    // Builds the scene but leaves it loading (inactive); Runtime::FinishLoading activates it.
    Result BuildFile(std::string_view path, int buildIndex);

    // Loads over frames: the file is read and the scene built in the next frame's SceneLoading
    // step, and activated in that step of the frame after, when the task completes with the
    // scene. A broken file faults the task with SceneLoadError; a scene unloaded before it was
    // activated cancels it.
    Task<Scene*> LoadSceneAsync(int buildIndex);

    // Read from the assets folder on first use; its errors are logged then.
    const BuildList& GetBuildList();

private:
    struct Pending;
    std::optional<std::string> ScenePath(int buildIndex, std::vector<AssetError>& errors);
    void Step(const std::shared_ptr<Pending>& pending);
    static void LogErrors(const std::vector<AssetError>& errors);
    void ReportFailure(int buildIndex, const std::vector<AssetError>& errors);

    Runtime& runtime_;
    AssetStore& assets_;
    std::optional<BuildList> buildList_;
    std::vector<AssetError> buildListErrors_;
    std::vector<std::shared_ptr<Pending>> pending_;
};

}  // namespace Engine
