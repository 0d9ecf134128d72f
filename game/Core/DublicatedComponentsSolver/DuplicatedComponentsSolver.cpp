/*
 * Both entry points change a group's list and then pass its type to SolveComponents, which works
 * the whole group out anew, so the result depends on list order and current priorities, not on
 * what was on before.
 */
#include "game/Core/DublicatedComponentsSolver/DuplicatedComponentsSolver.h"

#include <algorithm>

namespace Core::DublicatedComponentsSolver {

void DuplicatedComponentsSolver::RegisterComponent(Register& register_) {
    const Engine::Type type = register_.GetClassType();
    std::vector<Register*>& list = _components[type];
    if (std::find(list.begin(), list.end(), &register_) == list.end()) {
        list.push_back(&register_);
    }
    SolveComponents(type);
}

void DuplicatedComponentsSolver::UnregisterComponent(Register& register_) {
    const Engine::Type type = register_.GetClassType();
    if (auto found = _components.find(type); found != _components.end()) {
        std::erase(found->second, &register_);
    }
    SolveComponents(type);
}

void DuplicatedComponentsSolver::SolveComponents(Engine::Type type) {
    auto found = _components.find(type);
    if (found == _components.end() || found->second.empty()) {
        return;
    }
    // The copy is sorted because the stored order decides ties: with priorities 5, 1, 5 the stable
    // sort puts the later 5 at the back, and that one is enabled.
    std::vector<Register*> sorted = found->second;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Register* a, const Register* b) {
        return a->GetPriority() < b->GetPriority();
    });
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        sorted[i]->DisableComponent();
    }
    sorted.back()->EnableComponent();
}

}  // namespace Core::DublicatedComponentsSolver
