#pragma once

#include <string>

namespace Engine {

enum class AssetKind {
    Image,      // PNG or SVG
    Font,       // TrueType
    AudioClip,  // WAV or OGG
    Skeleton,   // our 2D skeleton file
    Animation,  // one animation inside a skeleton file, by name
    Data,       // a data asset file
};

// A designer-set reference to a file under the assets folder. Scene files write it as the
// path relative to that folder ("images/bed.png"); an animation as "skeletons/guest.json#walk",
// the part after '#' going to `item`. The kind is fixed by the field's declaration.
struct AssetRef {
    explicit AssetRef(AssetKind assetKind) : kind(assetKind) {}
    AssetKind kind;
    std::string path;
    std::string item;

    bool Empty() const { return path.empty(); }
};

}  // namespace Engine
