#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Render/EnableSequence.h"

namespace Engine {

// A component of type T that is listed while it is enabled: the enabled instances of every
// runtime, in the order they were enabled, each with the sequence number of its enabling.
// T derives from EnabledList<T>; a T that overrides OnEnable or OnDisable calls these first.
// Main thread only.
template <class T>
class EnabledList : public Component {
public:
    static const std::vector<T*>& AllEnabled() { return List(); }
    std::uint64_t EnableSequence() const { return enableSequence_; }

protected:
    EnabledList() = default;

    void OnEnable() override {
        enableSequence_ = Engine::EnableSequence::Next();
        List().push_back(static_cast<T*>(this));
    }
    void OnDisable() override { std::erase(List(), static_cast<T*>(this)); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }

    std::uint64_t enableSequence_ = 0;
};

}  // namespace Engine
