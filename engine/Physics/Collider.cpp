/*
 * Keeps a process-wide list of enabled colliders: OnEnable appends and OnDisable erases without
 * disturbing the order of the rest, which ray casts rely on for ties.
 */
#include "engine/Physics/Collider.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Collider*>& EnabledColliders() {
    static std::vector<Collider*> colliders;
    return colliders;
}
}  // namespace

const std::vector<Collider*>& Collider::AllEnabled() {
    return EnabledColliders();
}

void Collider::OnEnable() {
    EnabledColliders().push_back(this);
}

void Collider::OnDisable() {
    std::erase(EnabledColliders(), this);
}

void Collider::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("center", center_);
}

}  // namespace Engine
