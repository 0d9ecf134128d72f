/*
 * Emits the float and Vector3 tweens that the header declares extern.
 */
#include "engine/Tween/PropertyTween.h"

namespace Engine {

template class PropertyTween<float>;
template class PropertyTween<Vector3>;

}  // namespace Engine
