// An animator controller (format in docs/animator-format.md) as the game loads it: any bytes in
// a data asset file; a controller that loads is played, entry state and every trigger, on
// objects at each path its tracks name, and no frame may leave an opacity, scale or position
// that is not a finite number.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Animation/AnimationComponents.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Services/Log.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using namespace Engine;

constexpr std::size_t kMostObjects = 16;
constexpr float kStep = 1.0f / 16;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The object at `path` below `root`, made (with a CanvasGroup and a CanvasRect) where missing.
void MakePath(Runtime& runtime, GameObject& root, const std::string& path,
              std::vector<GameObject*>& made) {
    GameObject* parent = &root;
    std::size_t start = 0;
    while (start <= path.size() && made.size() < kMostObjects) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        GameObject* child = parent->Find(name);
        if (!child) {
            child = &runtime.CreateObject(name, parent);
            child->AddComponent<CanvasGroup>();
            child->AddComponent<CanvasRect>();
            made.push_back(child);
        }
        parent = child;
        start = slash + 1;
    }
}

void CheckFinite(const std::vector<GameObject*>& objects, const char* when) {
    for (GameObject* object : objects) {
        const auto* group = object->GetComponent<CanvasGroup>();
        const auto* rect = object->GetComponent<CanvasRect>();
        const Transform& transform = object->GetTransform();
        if ((group && !std::isfinite(group->Alpha())) || !Finite(transform.LocalScale()) ||
            !Finite(transform.LocalPosition()) ||
            (rect && !(std::isfinite(rect->AnchoredPosition().x) &&
                       std::isfinite(rect->AnchoredPosition().y)))) {
            HotelFuzz::Fail("the animator left '" + object->Name() +
                            "' with a value that is not finite " + when);
        }
    }
}

}  // namespace

HOTEL_FUZZ_TARGET(animator) {
    static const std::filesystem::path root = [] {
        RegisterAnimationComponents();
        const std::filesystem::path folder = HotelFuzz::WorkFolder() / "animator";
        std::filesystem::create_directories(folder / "data");
        return folder;
    }();
    LogCapture quiet;
    std::ofstream(root / "data/fuzz.json", std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    AssetStore assets(root);
    std::vector<AssetError> errors;
    auto* controller = dynamic_cast<AnimatorController*>(assets.Data("data/fuzz.json", errors));
    if (!controller) {
        return;
    }
    Runtime runtime;
    GameObject& owner = runtime.CreateObject("Owner");
    owner.AddComponent<CanvasGroup>();  // a track without a target moves the owner itself
    std::vector<GameObject*> objects{&owner};
    for (const AnimatorController::State& state : controller->states) {
        for (const AnimatorController::Track& track : state.tracks) {
            if (!track.target.empty() && track.target.size() <= 64) {
                MakePath(runtime, owner, track.target, objects);
            }
        }
    }
    Animator& animator = owner.AddComponent<Animator>();
    animator.SetController(controller);
    runtime.RunFrame(kStep);
    CheckFinite(objects, "by its entry state");
    for (const AnimatorController::Trigger& trigger : controller->triggers) {
        animator.SetTrigger(trigger.name);
        for (int frame = 0; frame < 6; ++frame) {
            runtime.RunFrame(kStep);
            CheckFinite(objects, ("after the trigger '" + trigger.name + "'").c_str());
        }
    }
}
