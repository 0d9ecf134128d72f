#pragma once

#include <mutex>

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
    // none. The answer is cached until its object is destroyed (end of frame), then looked up
    // again. Main thread only, as the lookup in the runtime's scenes is; the lock guards only
    // the cache.
    static T* Instance() {
        std::lock_guard lock(lock_);
        if (!instance_ && Engine::Runtime::HasCurrent()) {
            instance_ = Engine::Runtime::Current().FindFirstObjectOfType<T>();
        }
        return instance_.Get();
    }

protected:
    Singleton() = default;

private:
    static inline std::mutex lock_;
    static inline Engine::Ref<T> instance_;
};

}  // namespace Core::Singleton
