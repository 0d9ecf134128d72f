/*
 * Loads scenes from asset files into the runtime, either at once or spread over frames. Both ways
 * find the path in the build list, build the file into a scene that is not yet marked as loaded,
 * and then finish loading it, which is a separate step. The asynchronous way keeps a shared record
 * for each request and advances it from a runtime system, one step per call. Failures by build
 * index are logged and also announced through LoadFailed, while loading directly by path only logs
 * and returns them.
 */
#include "engine/Scene/SceneLoader.h"
#include "engine/Core/WorldParts.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneBuilder.h"
#include "engine/Scene/SceneLoadError.h"
#include "engine/Services/Log.h"
#include "engine/Services/StartupTimes.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
namespace {

// Objects of a scene that is still loading: inactive, so making them runs no callbacks.
class SceneObjects final : public SceneBuilder::Factory {
public:
    SceneObjects(Runtime& runtime, Scene& scene) : runtime_(runtime), scene_(scene) {}
    GameObject& CreateRoot(std::string name) override {
        return runtime_.CreateObject(std::move(name), scene_);
    }
    GameObject& CreateChild(GameObject& parent, std::string name) override {
        return runtime_.CreateObject(std::move(name), &parent);
    }

private:
    Runtime& runtime_;
    Scene& scene_;
};

// Compares addresses without touching the scene, so it can be asked about a pointer whose scene
// may have been destroyed.
bool StillLoaded(const Runtime& runtime, const Scene* scene) {
    for (std::size_t i = 0; i < runtime.SceneCount(); ++i) {
        if (&runtime.SceneAt(i) == scene) {
            return true;
        }
    }
    return false;
}

}  // namespace

// One asynchronous request. Step 0 means the scene is still to be built, 1 that it is built and
// waits to be finished. It is shared by the loader's list and the system's callback.
struct SceneLoader::Pending {
    int buildIndex = -1;
    int step = 0;
    Scene* scene = nullptr;
    Runtime::SystemId system = 0;
    TaskCompletionSource<Scene*> source;
};

SceneLoader::SceneLoader(Runtime& runtime, AssetStore& assets)
    : runtime_(runtime), assets_(assets) {
    ClaimWorldPart(&WorldParts::loader, this);
}

SceneLoader& SceneLoader::Current() {
    SceneLoader* current = CurrentWorldParts().loader;
    if (!current) {
        throw std::logic_error("no scene loader exists");
    }
    return *current;
}

SceneLoader::~SceneLoader() {
    ReleaseWorldPart(&WorldParts::loader, this);
    // The callbacks capture this loader, so their systems must go before it does. Cancelling
    // settles the tasks, which would otherwise never complete.
    for (const auto& pending : pending_) {
        runtime_.RemoveSystem(pending->system);
        pending->source.TrySetCanceled();
    }
}

void SceneLoader::LogErrors(const std::vector<AssetError>& errors) {
    for (const AssetError& error : errors) {
        Log::Error(error.ToString());
    }
}

const BuildList& SceneLoader::GetBuildList() {
    // Loaded on first use and then kept, even when loading it found errors, so the file is not
    // read again. The errors are logged once here and stored for ScenePath.
    if (!buildList_) {
        buildList_.emplace();
        buildList_->Load(assets_, buildListErrors_);
        LogErrors(buildListErrors_);
    }
    return *buildList_;
}

std::optional<std::string> SceneLoader::ScenePath(int buildIndex, std::vector<AssetError>& errors) {
    const BuildList& list = GetBuildList();
    if (const std::string* path = list.ScenePath(buildIndex)) {
        return *path;
    }
    // The list's own errors go first, since they may be why the index is missing, and
    // ReportFailure quotes the first error. Index 5 in a list of 3 then adds "no scene with build
    // index 5 (the list has 3)". The errors are not logged here; that is left to the caller.
    errors.insert(errors.end(), buildListErrors_.begin(), buildListErrors_.end());
    AssetError error;
    error.file = std::string(BuildList::kFile);
    error.message = "no scene with build index " + std::to_string(buildIndex) + " (the list has " +
                    std::to_string(list.Count()) + ")";
    errors.push_back(std::move(error));
    return std::nullopt;
}

void SceneLoader::ReportFailure(int buildIndex, const std::vector<AssetError>& errors) {
    std::string message =
        "the scene with build index " + std::to_string(buildIndex) + " could not be loaded";
    if (!errors.empty()) {
        message += ": " + errors.front().ToString();
        // Three errors give the text of the first and "(and 2 more in the log)", so callers must
        // have logged them before coming here.
        if (errors.size() > 1) {
            message += " (and " + std::to_string(errors.size() - 1) + " more in the log)";
        }
    }
    LoadFailed.Invoke(message);
}

SceneLoader::Result SceneLoader::Load(int buildIndex) {
    Result result;
    if (auto path = ScenePath(buildIndex, result.errors)) {
        result = LoadFile(*path, buildIndex);
    } else {
        // Only this branch logs, because BuildFile logs its own errors.
        LogErrors(result.errors);
    }
    if (!result.scene) {
        ReportFailure(buildIndex, result.errors);
    }
    return result;
}

SceneLoader::Result SceneLoader::LoadFile(std::string_view path, int buildIndex) {
    Result result = BuildFile(path, buildIndex);
    if (result.scene) {
        runtime_.FinishLoading(*result.scene);
    }
    return result;
}

// Returns a scene that is built but not finished, so the caller must still call FinishLoading. On
// failure the scene is null and the errors have already been logged.
SceneLoader::Result SceneLoader::BuildFile(std::string_view path, int buildIndex) {
    Result result;
    const std::string file = AssetStore::Normalize(path);
    const Json* document = nullptr;
    if (file.empty() || !assets_.Exists(file)) {
        AssetError error;
        // Uses the path as it was given, since the normalized one may be empty.
        error.file = std::string(path);
        error.message = "missing asset file";
        result.errors.push_back(std::move(error));
    } else {
        document = assets_.Document(file, result.errors);
    }
    if (!document) {
        LogErrors(result.errors);
        return result;
    }
    // Built twice: detached first, where a failure leaves nothing behind, then for real.
    // Objects made only to be thrown away never receive a lifecycle callback.
    {
        // The inner block destroys the trial objects before the real scene is created, so the two
        // sets never exist together.
        SceneBuilder::DetachedTrees trial;
        SceneBuilder builder(assets_, trial);
        if (!builder.Build(file, *document, SceneBuilder::Kind::Scene, result.errors)) {
            LogErrors(result.errors);
            return result;
        }
    }
    // Created only after the trial has succeeded, so a broken file normally never adds a scene to
    // the runtime.
    Scene& scene =
        runtime_.CreateScene(SceneBuilder::DocumentName(*document), buildIndex, /*loaded*/ false);
    SceneObjects objects(runtime_, scene);
    SceneBuilder builder(assets_, objects);
    if (!builder.Build(file, *document, SceneBuilder::Kind::Scene, result.errors)) {
        // Only if the files changed between the two passes.
        runtime_.UnloadScene(scene);
        LogErrors(result.errors);
        return result;
    }
    result.scene = &scene;
    return result;
}

// Only registers the request; Step does the building and finishing.
Task<Scene*> SceneLoader::LoadSceneAsync(int buildIndex) {
    auto pending = std::make_shared<Pending>();
    pending->buildIndex = buildIndex;
    Task<Scene*> task = pending->source.Task();
    // A system rather than a flow: the load then belongs to no object and always finishes,
    // even when whoever asked for it is destroyed meanwhile.
    pending->system =
        runtime_.AddSystem(FramePhase::SceneLoading, [this, pending](float) { Step(pending); });
    pending_.push_back(pending);
    return task;
}

void SceneLoader::Step(const std::shared_ptr<Pending>& pending) {
    bool done = false;
    if (pending->step == 0) {
        pending->step = 1;
        std::vector<AssetError> errors;
        Result result;
        // ScenePath gets a list of its own, because a successful lookup replaces the whole result
        // with that of BuildFile.
        if (auto path = ScenePath(pending->buildIndex, errors)) {
            result = BuildFile(*path, pending->buildIndex);
        } else {
            LogErrors(errors);
            result.errors = std::move(errors);
        }
        // Remembered for the next call, which finishes it. Building and activating thus fall into
        // separate calls, and other code may run in between.
        pending->scene = result.scene;
        StartupTimes::Mark("scene " + std::to_string(pending->buildIndex) + " built");
        if (!result.scene) {
            // Must come before the exception is made, which moves the errors away.
            ReportFailure(pending->buildIndex, result.errors);
            pending->source.TrySetException(
                std::make_exception_ptr(SceneLoadError(std::move(result.errors))));
            done = true;
        }
    } else {
        done = true;
        // The scene may have been unloaded or finished by someone else since the last call. The
        // address is looked up first, so IsLoaded is never called on a destroyed scene; in either
        // case the task is cancelled.
        if (StillLoaded(runtime_, pending->scene) && !pending->scene->IsLoaded()) {
            runtime_.FinishLoading(*pending->scene);
            StartupTimes::Mark("scene " + std::to_string(pending->buildIndex) + " activated");
            // Set after FinishLoading, so whoever waits on the task receives a scene that is
            // already activated.
            pending->source.TrySetResult(pending->scene);
        } else {
            pending->source.TrySetCanceled();
        }
    }
    if (done) {
        runtime_.RemoveSystem(pending->system);
        std::erase(pending_, pending);
    }
}

}  // namespace Engine
