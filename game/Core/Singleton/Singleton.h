#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "engine/Core/Component.h"
#include "engine/Core/Runtime.h"
#include "engine/Object/Object.h"

namespace Core::Singleton {

// Base of the scene services: one object of type T placed in a loaded scene, reached from
// anywhere through T::Instance(). The lookup never creates a T.
template <class T>
class Singleton : public Engine::Component {
public:
    // The first T in all loaded scenes, inactive objects included, or nullptr when there is
    // none. A T found is cached until its object is destroyed (end of frame), then looked up
    // again; a T not found is looked for again only when a T (or a type derived from it) was
    // added to the current runtime since, or when so much was added that the runtime's
    // record of additions no longer reaches back to the miss. Main thread only, as the lookup in
    // the runtime's scenes is; the lock guards only the cache.
    static T* Instance() {
        std::lock_guard lock(lock_);
        if (!instance_ && Engine::Runtime::HasCurrent()) {
            Engine::Runtime& runtime = Engine::Runtime::Current();
            const Engine::AdditionLog& additions = runtime.Additions();
            const std::uint64_t now = additions.Generation();
            if (miss_ && miss_->runtimeSerial == runtime.Serial() &&
                (miss_->additions == now || !additions.MayHaveAddedSince(miss_->additions, &IsT))) {
                miss_->additions = now;  // nothing added since is a T: still none
                return nullptr;
            }
            instance_ = runtime.FindFirstObjectOfType<T>();
            miss_.reset();
            if (!instance_) {
                miss_ = Miss{runtime.Serial(), now};
            }
        }
        return instance_.Get();
    }

protected:
    Singleton() = default;

private:
    // The runtime and its addition count when the last lookup found no T.
    struct Miss {
        std::uint64_t runtimeSerial = 0;
        std::uint64_t additions = 0;
    };
    static bool IsT(const Engine::Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }

    static inline std::mutex lock_;
    static inline Engine::Ref<T> instance_;
    static inline std::optional<Miss> miss_;
};

}  // namespace Core::Singleton
