/*
 * Gathers quads into one vertex and index list and hands it to SDL whenever the texture or
 * blending changes. Add measures what lies inside the picture, drops a quad with nothing there,
 * and lets AddCut split it around its flat area or passes it whole to Put. Put alone changes the
 * current texture and blending and adds to the pixel totals. The last run stays in the lists until
 * the owner calls Flush, so a frame must end with it, before the totals are read.
 */
#include "engine/Render/QuadBatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Engine {

QuadBatcher::QuadBatcher(SDL_Renderer* renderer, float width, float height)
    : renderer_(renderer), width_(width), height_(height) {
    SDL_RendererInfo info{};
    // A renderer that cannot be queried is treated like the software one: quads stay whole.
    cutFlat_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

void QuadBatcher::Add(const Look& look, const SDL_Vertex (&corners)[4]) {
    const double area = AreaInside(corners, width_, height_);
    if (area <= 0.0) {
        ++culled;
        return;
    }
    // AddCut puts nothing before it returns false, so the fallback draws the whole quad once and
    // counts its area once.
    if (!cutFlat_ || !look.flat || !AddCut(look, corners, area)) {
        Put(look, corners, area);
    }
}

void QuadBatcher::AddRect(const Look& look, float left, float top, float right, float bottom,
                          float u0, float u1, SDL_Color color) {
    const SDL_Vertex corners[4] = {{{left, top}, color, {u0, 0.0f}},
                                   {{right, top}, color, {u1, 0.0f}},
                                   {{right, bottom}, color, {u1, 1.0f}},
                                   {{left, bottom}, color, {u0, 1.0f}}};
    Add(look, corners);
}

void QuadBatcher::Flush() {
    if (!vertices_.empty()) {
        const SDL_BlendMode mode = blend_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (texture_) {
            SDL_SetTextureBlendMode(texture_, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++batches;
    }
    vertices_.clear();
    indices_.clear();
}

// The quad clipped to each edge of the picture in turn, then measured.
double QuadBatcher::AreaInside(const SDL_Vertex (&corners)[4], float width, float height) {
    // A convex quad gains at most one corner from each of the four edges it is clipped to, so 4 +
    // 4 = 8 places are enough.
    std::array<SDL_FPoint, 8> polygon{};
    std::array<SDL_FPoint, 8> clipped{};
    int count = 4;
    for (int i = 0; i < 4; ++i) {
        polygon[i] = corners[i].position;
    }
    // Keeps the side where `distance` is not negative.
    auto clip = [&](auto distance) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const SDL_FPoint a = polygon[i];
            const SDL_FPoint b = polygon[(i + 1) % count];
            const float da = distance(a);
            const float db = distance(b);
            if (da >= 0.0f) {
                clipped[kept++] = a;
            }
            // The side from a to b crosses the edge. Distances of -2 and 6 give t = -2 / -8 =
            // 0.25, so the new corner lies a quarter of the way to b.
            if ((da >= 0.0f) != (db >= 0.0f)) {
                const float t = da / (da - db);
                clipped[kept++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            }
        }
        count = kept;
        polygon = clipped;
    };
    clip([](SDL_FPoint p) { return p.x; });
    clip([width](SDL_FPoint p) { return width - p.x; });
    clip([](SDL_FPoint p) { return p.y; });
    clip([height](SDL_FPoint p) { return height - p.y; });
    // The cross products of neighbouring corners add up to twice the area, with a sign that
    // depends on which way the corners run; mirrored quads run the other way, hence the absolute
    // value. With no corners left the sum is 0.
    double twice = 0.0;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint a = polygon[i];
        const SDL_FPoint b = polygon[(i + 1) % count];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) * 0.5;
}

void QuadBatcher::Put(const Look& look, const SDL_Vertex (&corners)[4], double area) {
    const bool blend = !look.opaque || std::any_of(corners, corners + 4, [](const SDL_Vertex& v) {
        return v.color.a != 255;
    });
    // Quads already collected must go out under their own texture and blending, so the flush comes
    // before either changes.
    if (look.texture != texture_ || blend != blend_ || vertices_.empty()) {
        Flush();
        texture_ = look.texture;
        blend_ = blend;
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    // Two triangles sharing the diagonal from corner 0 to corner 2; base shifts them past the
    // quads already in the list.
    for (int offset : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(base + offset);
    }
    covered += area;
    if (blend) {
        blended += area;
    }
    if (look.texture) {
        textured += area;
    }
}

bool QuadBatcher::AddCut(const Look& look, const SDL_Vertex (&c)[4], double area) {
    auto same = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    const SDL_FPoint p0 = c[0].position;
    const SDL_FPoint side = {c[1].position.x - p0.x, c[1].position.y - p0.y};
    const SDL_FPoint down = {c[3].position.x - p0.x, c[3].position.y - p0.y};
    const float u0 = c[0].tex_coord.x;
    const float v0 = c[0].tex_coord.y;
    const float du = c[1].tex_coord.x - u0;
    const float dv = c[3].tex_coord.y - v0;
    // In a parallelogram the corner opposite p0 is p0 + side + down; a hundredth of a pixel is
    // allowed for rounding. A zero du or dv is refused because span divides by it.
    if (!same(c[0].color, c[1].color) || !same(c[0].color, c[2].color) ||
        !same(c[0].color, c[3].color) ||
        std::fabs(p0.x + side.x + down.x - c[2].position.x) > 0.01f ||
        std::fabs(p0.y + side.y + down.y - c[2].position.y) > 0.01f || c[1].tex_coord.y != v0 ||
        c[3].tex_coord.x != u0 || c[2].tex_coord.x != u0 + du || c[2].tex_coord.y != v0 + dv ||
        du == 0.0f || dv == 0.0f) {
        return false;
    }
    // The flat area across the quad (0 to 1 along its sides), whichever way it is mirrored.
    const ImageCache::FlatArea& flat = *look.flat;
    // Mirrored across, start is 1 and length -1: a flat area from 0.25 to 0.5 gives 0.75 and 0.5,
    // which are swapped. With only the left half of the image shown, 0.25 to 0.75 gives 0.5 to
    // 1.5, clamped to 1.
    auto span = [](float a, float b, float start, float length) {
        float from = (a - start) / length;
        float to = (b - start) / length;
        if (from > to) {
            std::swap(from, to);
        }
        return std::pair{std::clamp(from, 0.0f, 1.0f), std::clamp(to, 0.0f, 1.0f)};
    };
    const auto [s0, s1] = span(flat.u0, flat.u1, u0, du);
    const auto [t0, t1] = span(flat.v0, flat.v1, v0, dv);
    // The flat part's share of the visible area stands for its size: 20000 pixels with half of
    // each side flat count as 5000, above the limit of 4096.
    if (area * (s1 - s0) * (t1 - t0) < kMinFlatPixels) {
        return false;
    }
    const SDL_Color tint = c[0].color;
    // The colour the texture gives the flat area under the tint, rounded as a GPU does.
    auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
    const SDL_Color colour{times(flat.rgba[0], tint.r), times(flat.rgba[1], tint.g),
                           times(flat.rgba[2], tint.b), times(flat.rgba[3], tint.a)};
    auto vertex = [&](float s, float t, SDL_Color color) {
        return SDL_Vertex{{p0.x + side.x * s + down.x * t, p0.y + side.y * s + down.y * t},
                          color,
                          {u0 + du * s, v0 + dv * t}};
    };
    const float cuts[2][4] = {{0.0f, s0, s1, 1.0f}, {0.0f, t0, t1, 1.0f}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float sa = cuts[0][column];
            const float sb = cuts[0][column + 1];
            const float ta = cuts[1][row];
            const float tb = cuts[1][row + 1];
            // A flat area that reaches the quad's edge leaves a row or column of no width, which
            // is skipped.
            if (sb <= sa || tb <= ta) {
                continue;
            }
            const bool core = row == 1 && column == 1;
            if (core && colour.a == 0) {
                continue;  // blended, it adds nothing
            }
            const SDL_Color color = core ? colour : tint;
            const SDL_Vertex piece[4] = {vertex(sa, ta, color), vertex(sb, ta, color),
                                         vertex(sb, tb, color), vertex(sa, tb, color)};
            const double inside = AreaInside(piece, width_, height_);
            if (inside > 0.0) {
                // The middle piece carries no texture, as its colour already holds the image's
                // colour times the tint. Its alpha alone then decides in Put whether it is
                // blended.
                Put(core ? Look{} : Look{look.texture, look.opaque, nullptr}, piece, inside);
            }
        }
    }
    return true;
}

}  // namespace Engine
