#include "engine/Tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Core/Runtime.h"
#include "engine/Core/WorldParts.h"
#include "engine/Services/Log.h"
#include "engine/Tween/TweenCore.h"

namespace Engine {
namespace {

struct Binding {
    const Runtime* runtime;
    TweenManager* manager;
};

// One entry per living manager. A manager belongs to its runtime's Tweens system, which
// the runtime destroys in its destructor, so an entry never outlives its runtime. Never freed,
// so that a runtime ending during static destruction still finds it.
std::vector<Binding>& Bindings() {
    static auto* bindings = new std::vector<Binding>();
    return *bindings;
}

bool Ended(const std::shared_ptr<TweenCore>& tween) {
    return tween->Status() != TweenStatus::Running || tween->Parent() != nullptr;
}

}  // namespace

TweenManager::~TweenManager() {
    auto& bindings = Bindings();
    std::erase_if(bindings, [this](const Binding& binding) { return binding.manager == this; });
    ReleaseWorldPart(&WorldParts::tweens, this);
    // The runtime is going: no callback may run and no target be touched any more.
    for (auto* list : {&tweens_, &added_}) {
        for (const auto& tween : *list) {
            tween->Stop(tween->OwnerGone() ? TweenStatus::OwnerDestroyed : TweenStatus::Killed);
        }
    }
}

TweenManager& TweenManager::Of(Runtime& runtime) {
    for (const Binding& binding : Bindings()) {
        if (binding.runtime == &runtime) {
            return *binding.manager;
        }
    }
    std::shared_ptr<TweenManager> manager(new TweenManager());
    Bindings().push_back({&runtime, manager.get()});
    runtime.AddSystem(FramePhase::Tweens, [manager](float deltaTime) { manager->Step(deltaTime); });
    if (CurrentWorldParts().runtime == &runtime) {
        ClaimWorldPart(&WorldParts::tweens, manager.get());
    }
    return *manager;
}

TweenManager& TweenManager::Current() {
    TweenManager* current = CurrentWorldParts().tweens;
    if (!current) {
        throw std::logic_error("no tween manager exists: a world makes one with its runtime");
    }
    return *current;
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (tween) {
        added_.push_back(std::move(tween));
    }
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
    int killed = 0;
    for (auto* list : {&tweens_, &added_}) {
        // Kill(true) runs callbacks, which may add tweens: walk by index over a fixed count.
        const std::size_t count = list->size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<TweenCore> tween = (*list)[i];
            if (!Ended(tween)) {
                killed += tween->KillTweensOf(target, complete);
            }
        }
    }
    return killed;
}

bool TweenManager::IsTweening(const void* target) const {
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& tween : *list) {
            if (!Ended(tween) && tween->IsTweening(target)) {
                return true;
            }
        }
    }
    return false;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (const auto* list : {&tweens_, &added_}) {
        count += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(),
                          [](const auto& tween) { return !Ended(tween) && tween->IsActive(); }));
    }
    return count;
}

void TweenManager::Step(float deltaTime) {
    if (stepping_) {
        throw std::logic_error("TweenManager::Step is not re-entrant");
    }
    stepping_ = true;
    tweens_.insert(tweens_.end(), std::make_move_iterator(added_.begin()),
                   std::make_move_iterator(added_.end()));
    added_.clear();
    // Tweens added by callbacks go to added_, so this list keeps its length during the walk.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<TweenCore> tween = tweens_[i];
        if (Ended(tween)) {
            continue;
        }
        try {
            tween->Advance(deltaTime);
        } catch (const std::exception& error) {
            Log::Error(std::string("a tween callback threw; the tween is killed: ") + error.what());
            tween->Stop(TweenStatus::Killed);
        } catch (...) {
            Log::Error("a tween callback threw; the tween is killed");
            tween->Stop(TweenStatus::Killed);
        }
    }
    std::erase_if(tweens_, Ended);
    stepping_ = false;
}

}  // namespace Engine
