/*
 * Flags the shared LifeBlock in the destructor, so surviving handles read as empty.
 */
#include "engine/Object/Object.h"

namespace Engine {

Object::Object() : life_(std::make_shared<LifeBlock>()) {
    life_->target = this;
}

Object::~Object() {
    life_->destroyed = true;
    life_->target = nullptr;
}

}  // namespace Engine
