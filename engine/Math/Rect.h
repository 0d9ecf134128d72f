#pragma once

#include "engine/Math/Vector2.h"

namespace Engine {

// An axis-aligned rectangle: (x, y) is its minimum corner, width and height its extent
// (expected >= 0; a negative extent contains nothing).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect FromCenter(Vector2 center, Vector2 size) {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    }

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Size() const { return {width, height}; }

    // The minimum edges belong to the rectangle, the maximum edges do not, so rectangles that
    // tile a plane never both contain a point.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    // True when the two share an area (touching edges do not count).
    bool Overlaps(const Rect& o) const {
        return width > 0.0f && height > 0.0f && o.width > 0.0f && o.height > 0.0f && x < o.XMax() &&
               o.x < XMax() && y < o.YMax() && o.y < YMax();
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace Engine
