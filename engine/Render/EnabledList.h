#pragma once

#include <cstdint>
#include <vector>

#include "engine/Render/EnableSequence.h"

namespace Engine {

// The enabled instances of one drawable type T, of every runtime, in the order they were
// enabled, each with the sequence number of its enabling. T derives from EnabledList<T>, brings
// Enabled in with a using-declaration (Component has an Enabled of its own), and calls Enlist
// from OnEnable and Delist from OnDisable. Main thread only.
template <class T>
class EnabledList {
public:
    static const std::vector<T*>& Enabled() { return List(); }
    std::uint64_t EnableSequence() const { return enableSequence_; }

protected:
    EnabledList() = default;
    ~EnabledList() = default;

    void Enlist() {
        enableSequence_ = Engine::EnableSequence::Next();
        List().push_back(static_cast<T*>(this));
    }
    void Delist() { std::erase(List(), static_cast<T*>(this)); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }

    std::uint64_t enableSequence_ = 0;
};

}  // namespace Engine
