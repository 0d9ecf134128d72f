#include "engine/Core/Component.h"

#include "engine/Core/Activation.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"

namespace Engine {

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (Runtime* runtime = gameObject_ ? gameObject_->GetRuntime() : nullptr) {
        runtime->GetActivation().Refresh(HierarchyKey(), *this);
    }
}

void Component::VisitFields(FieldVisitor& visitor) {
    visitor("enabled", enabled_);
}

void Component::CheckFields(const FieldProblemReport&) const {}

// The base versions tell the runtime the component has no per-frame work of that kind.
void Component::Update(float) {
    state_.noUpdate = true;
}
void Component::LateUpdate(float) {
    state_.noLateUpdate = true;
}

}  // namespace Engine
