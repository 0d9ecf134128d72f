#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"

namespace Engine {

class Component;

// A world drawable made of several textured quads (a skeleton's attachments), drawn by the
// Renderer among the sprites. The renderer sorts sources like sprites (a lower sorting order
// first, then the farther position along the camera's Forward, then the earlier enabling) and
// keeps each source's quads in the order it appends them (back to front). A source enlists
// itself while it should be drawn. Main thread only.
class WorldQuadSource {
public:
    struct Quad {
        const std::string* image;  // under the assets folder; must outlive the frame's drawing
        Vector3 corners[4];  // world: the image's top-left, top-right, bottom-right, bottom-left
        Color color;
    };

    virtual ~WorldQuadSource();

    // Enlisted sources of every runtime.
    static const std::vector<WorldQuadSource*>& Enlisted();

    // The component whose object places the source (its scene, its position for sorting).
    virtual const Component& QuadOwner() const = 0;
    virtual int QuadSortingOrder() const = 0;
    virtual std::uint64_t QuadSequence() const = 0;
    virtual void AppendQuads(std::vector<Quad>& out) const = 0;

protected:
    void Enlist();
    void Delist();
};

}  // namespace Engine
