#pragma once

#include "engine/Core/AssetRef.h"

namespace Gameplay::Upgrades {

// An image asset reference that can live in a designer-set list: scene files write each entry
// as the image's path, "images/bed_2.png".
struct ItemIcon : Engine::AssetRef {
    ItemIcon() : Engine::AssetRef(Engine::AssetKind::Image) {}
};

}  // namespace Gameplay::Upgrades
