/*
 * Draws a Runtime's frame through SDL: it clears to the main camera's background, gathers world
 * quads from sprites, quad sources and world labels, sorts them, then lays the canvas graphics
 * over them. Everything passes through one Batcher, which joins neighbouring quads of equal
 * texture and blending and must be flushed before the picture is presented. Impl holds the caches,
 * scratch lists and statistics that the collecting and drawing methods share. CollectSprites is
 * the entry to the world part: it empties the shared quad list, calls the other two collectors and
 * sorts the result.
 */
#include "engine/Render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Canvas.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/CanvasText.h"
#include "engine/Render/Display.h"
#include "engine/Render/ImageCache.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Render/RichTextLayout.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/TextRasterizer.h"
#include "engine/Render/WorldQuadSource.h"
#include "engine/Render/WorldRichTextLabel.h"
#include "engine/Services/StartupTimes.h"

namespace Engine {

namespace {

// Channels are clamped before rounding, so values outside 0..1 cannot wrap round in a byte. Alpha
// 0.5 with a factor of 0.5 gives 0.25 * 255 = 63.75, stored as 64.
SDL_Color ToSdl(const Color& color, float alphaFactor = 1.0f) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a * alphaFactor)};
}

// The main camera's mapping from world space to SDL's pixels (top-left origin), computed once
// per frame; the same formula as Camera::WorldToScreenPoint with y turned over.
struct View {
    Vector3 position;
    Vector3 forward;
    Quaternion inverse;
    float halfWidth = 1.0f;
    float halfHeight = 1.0f;
    float width = 1.0f;
    float height = 1.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;

    explicit View(const Camera& camera) {
        const Transform& t = camera.GetTransform();
        position = t.Position();
        const Quaternion rotation = t.Rotation();
        forward = rotation * Vector3::Forward;
        inverse = rotation.Inverse();
        width = static_cast<float>(camera.PixelWidth());
        height = static_cast<float>(camera.PixelHeight());
        halfHeight = camera.Size();
        // Size is half the visible height in world units, and the width follows the picture's
        // shape: size 5 at 1920 x 1080 gives 5 * 1920 / 1080, about 8.89.
        halfWidth = camera.Size() * width / height;
        nearPlane = camera.NearClipPlane();
        farPlane = camera.FarClipPlane();
    }
    // Distance along the view direction rather than in a straight line; negative behind the
    // camera.
    float Depth(const Vector3& world) const { return Vector3::Dot(world - position, forward); }
    // Orthographic: local z is dropped and nothing is divided by depth. With halfHeight 5 and
    // height 1000, a local y of 2.5 gives 1000 - 1.5 * 0.5 * 1000 = 250, a quarter of the way
    // down.
    SDL_FPoint ToPixels(const Vector3& world) const {
        const Vector3 local = inverse * (world - position);
        return {(local.x / halfWidth + 1.0f) * 0.5f * width,
                height - (local.y / halfHeight + 1.0f) * 0.5f * height};
    }
};

// What a quad is drawn with: its texture (none: its colour alone), whether that has no pixel
// that is not fully opaque, and its flat area (see ImageCache::Image).
struct Look {
    SDL_Texture* texture = nullptr;
    bool opaque = true;
    const ImageCache::FlatArea* flat = nullptr;

    static Look Of(const ImageCache::Image& image) {
        // The flat pointer leads into the cache's own Image, which must stay where it is until the
        // quad has been drawn.
        return {image.texture, image.opaque, image.flat ? &*image.flat : nullptr};
    }
    // A text's, a label's: soft edges always.
    static Look Blended(SDL_Texture* texture) { return {texture, false, nullptr}; }
};

// A quad already projected to pixels, kept until the collectors are done; the first four fields
// are its sort keys, in order of weight.
struct WorldQuad {
    int sortingOrder;
    float depth;
    std::uint64_t sequence;
    std::size_t part;  // a source's quads keep the order it gave them
    Look look;
    SDL_Vertex corners[4];  // around the quad
};

// The area of a quad's part inside the picture [pixels]: the quad clipped to each edge of the
// picture in turn, then measured.
double AreaInside(const SDL_Vertex (&corners)[4], float width, float height) {
    // Clipping a convex polygon by one line adds at most one corner, so a convex quad has at most
    // 4 + 4 = 8 after the four clips.
    std::array<SDL_FPoint, 8> polygon{};
    std::array<SDL_FPoint, 8> clipped{};
    int count = 4;
    for (int i = 0; i < 4; ++i) {
        polygon[i] = corners[i].position;
    }
    // Keeps the side where `distance` is not negative.
    auto clip = [&](auto distance) {
        // Walks the edges from a to b, keeping a when it is inside and adding the crossing point
        // when the two ends lie on different sides. The result goes to a second array because the
        // first is still being read.
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const SDL_FPoint a = polygon[i];
            const SDL_FPoint b = polygon[(i + 1) % count];
            const float da = distance(a);
            const float db = distance(b);
            if (da >= 0.0f) {
                clipped[kept++] = a;
            }
            if ((da >= 0.0f) != (db >= 0.0f)) {
                // One distance is negative and the other is not, so the divisor cannot be zero.
                // With da = 3 and db = -1, t is 0.75: the crossing lies three quarters of the way
                // to b.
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
    // The shoelace sum is twice the signed area; its sign depends on the winding, which mirroring
    // reverses, hence the fabs below. If clipping left no corners, the loop does not run and the
    // area is 0.
    double twice = 0.0;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint a = polygon[i];
        const SDL_FPoint b = polygon[(i + 1) % count];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) * 0.5;
}

// Collects quads and hands runs of the same texture and blending to SDL in one call; counts
// the pixels they cover. A quad is drawn without blending where nothing of it is transparent:
// an opaque image (or no image) under colours of full alpha. Replacing the pixels under it
// gives the same picture as blending them, and lets a GPU skip what it hides. A quad wholly
// outside the picture is not drawn. A large quad of an image with a flat area is cut in up to
// nine: that area is drawn in its colour without a texture (or not at all where it is fully
// transparent), the rest with the texture; on GPU renderers only, where edges shared by two
// pieces are drawn once (SDL's software renderer rounds each piece's rectangle on its own, and
// seams would show).
class Batcher {
public:
    // A flat part smaller than this on the picture is drawn with its texture [pixels].
    static constexpr double kMinFlatPixels = 64.0 * 64.0;

    Batcher(SDL_Renderer* renderer, float width, float height)
        : renderer_(renderer), width_(width), height_(height) {
        SDL_RendererInfo info{};
        // If SDL cannot describe the renderer, cutting stays off and quads are drawn whole.
        cutFlat_ =
            SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    }

    // Quads are painted in the order they are added, so callers add what lies behind first.
    void Add(const Look& look, const SDL_Vertex (&corners)[4]) {
        const double area = AreaInside(corners, width_, height_);
        if (area <= 0.0) {
            ++culled;
            return;
        }
        // AddCut refuses before it has put any piece, so falling back to the whole quad never
        // draws a part twice.
        if (!cutFlat_ || !look.flat || !AddCut(look, corners, area)) {
            Put(look, corners, area);
        }
    }
    // Sends the pending run and empties it; with nothing pending it does nothing, so extra calls
    // are harmless and are not counted as batches.
    void Flush() {
        if (!vertices_.empty()) {
            const SDL_BlendMode mode = blend_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
            // SDL_RenderGeometry takes the blend mode from the texture when there is one and from
            // the renderer otherwise. It is set for each batch because the same texture may be
            // drawn opaque in one and blended in the next.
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
    int batches = 0;
    int culled = 0;
    // These sums count overlapping quads each time, so they can exceed the picture's area; they
    // measure the work done, not the pixels left visible.
    double covered = 0.0;
    double blended = 0.0;
    double textured = 0.0;

private:
    void Put(const Look& look, const SDL_Vertex (&corners)[4], double area) {
        // One translucent corner is enough to need blending, since SDL interpolates the colours
        // across the quad.
        const bool blend =
            !look.opaque ||
            std::any_of(corners, corners + 4, [](const SDL_Vertex& v) { return v.color.a != 255; });
        // Only consecutive quads are joined; gathering equal textures from further apart would
        // change what covers what. The empty test makes the first quad of a run set the state,
        // whatever the members held before.
        if (look.texture != texture_ || blend != blend_ || vertices_.empty()) {
            Flush();
            texture_ = look.texture;
            blend_ = blend;
        }
        const int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), corners, corners + 4);
        // Two triangles share the diagonal from corner 0 to corner 2. For the third quad of a
        // batch base is 8, which gives 8, 9, 10 and 8, 10, 11.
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

    // Cuts a parallelogram of one colour whose texture runs along its sides (the image's
    // top-left, top-right, bottom-right, bottom-left) around the flat area; false when the quad
    // is not such, or the flat part would be small.
    bool AddCut(const Look& look, const SDL_Vertex (&c)[4], double area) {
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
        // The fourth corner may be 0.01 pixels off, which absorbs rounding from the projection;
        // texture coordinates must agree exactly. A quad that fails is merely drawn whole. Zero du
        // or dv is refused because span divides by them.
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
        // With a mirrored image (start 1, length -1) a flat area from 0.2 to 0.6 becomes 0.8 and
        // 0.4, swapped to 0.4 and 0.8. With a fill of one half (start 0, length 0.5) it becomes
        // 0.4 and 1.2, and the clamp cuts it at the quad's edge.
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
        // An estimate, as area counts only what is inside the picture. With 20000 pixels, spans of
        // 0.5 each give 5000, above the limit of 4096, so the quad is cut; spans of 0.4 give 3200
        // and it is not.
        if (area * (s1 - s0) * (t1 - t0) < kMinFlatPixels) {
            return false;
        }
        const SDL_Color tint = c[0].color;
        // The colour the texture gives the flat area under the tint, rounded as a GPU does.
        auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
        // The added 127 rounds to the nearest value: 200 * 128 = 25600 becomes 25727 / 255 = 100.
        // A tint of 255 leaves the channel unchanged.
        const SDL_Color colour{times(flat.rgba[0], tint.r), times(flat.rgba[1], tint.g),
                               times(flat.rgba[2], tint.b), times(flat.rgba[3], tint.a)};
        // Position and texture coordinates come from the same s and t, so neighbouring pieces get
        // exactly equal corners along a cut and leave no gap.
        auto vertex = [&](float s, float t, SDL_Color color) {
            return SDL_Vertex{{p0.x + side.x * s + down.x * t, p0.y + side.y * s + down.y * t},
                              color,
                              {u0 + du * s, v0 + dv * t}};
        };
        // For s0 = 0.25 and s1 = 0.75 the columns are 0 to 0.25, 0.25 to 0.75 and 0.75 to 1; the
        // middle column and middle row meet in the flat area.
        const float cuts[2][4] = {{0.0f, s0, s1, 1.0f}, {0.0f, t0, t1, 1.0f}};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const float sa = cuts[0][column];
                const float sb = cuts[0][column + 1];
                const float ta = cuts[1][row];
                const float tb = cuts[1][row + 1];
                // A flat area that touches the quad's edge leaves an empty strip there: s0 = 0
                // drops the whole left column.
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
                // Each piece is measured by itself, so one that falls outside the picture is
                // skipped and the sums stay right; culled counts whole quads only.
                const double inside = AreaInside(piece, width_, height_);
                if (inside > 0.0) {
                    // The core's empty Look has no texture and counts as opaque, so Put blends it
                    // only if its computed colour has an alpha below 255.
                    Put(core ? Look{} : Look{look.texture, look.opaque, nullptr}, piece, inside);
                }
            }
        }
        return true;
    }

    SDL_Renderer* renderer_;
    float width_;
    float height_;
    bool cutFlat_ = false;
    // State of the pending run: every quad in vertices_ shares texture_ and blend_, and indices_
    // count from the start of vertices_.
    SDL_Texture* texture_ = nullptr;
    bool blend_ = true;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// An axis-aligned quad in SDL's pixels: left, top, right, bottom; texture corners likewise.
void AddScreenQuad(Batcher& batcher, const Look& look, float left, float top, float right,
                   float bottom, float u0, float u1, SDL_Color color) {
    // This corner order is the one AddCut expects. The texture's full height is used here; only u
    // can be cut short, by a fill.
    const SDL_Vertex corners[4] = {{{left, top}, color, {u0, 0.0f}},
                                   {{right, top}, color, {u1, 0.0f}},
                                   {{right, bottom}, color, {u1, 1.0f}},
                                   {{left, bottom}, color, {u0, 1.0f}}};
    batcher.Add(look, corners);
}

}  // namespace

struct Renderer::Impl {
    // Members are built in the order they are declared, not in the order of this list, so
    // assetsRoot has to stay above images, which is built from it.
    Impl(Runtime& r, Display& d, std::filesystem::path root)
        : runtime(r),
          display(d),
          assetsRoot(std::move(root)),
          images(d.NativeRenderer(), assetsRoot),
          texts(d.NativeRenderer()) {}

    Runtime& runtime;
    Display& display;
    std::filesystem::path assetsRoot;
    ImageCache images;
    TextRasterizer texts;
    Runtime::SystemId system = 0;
    // While this is empty, every Render phase draws.
    std::function<bool()> due;
    std::uint64_t lastDrawnFrame = 0;
    FrameStats stats;
    // These three lists are scratch space, kept between frames so that their memory is reused.
    std::vector<WorldQuad> quads;
    std::vector<WorldQuadSource::Quad> sourceQuads;
    std::vector<CanvasGraphic::Quad> canvasQuads;
    // Has to stay below texts and images, since it is built from them.
    RichTextLayout richText{texts, images};

    // The static lists of components and the main camera are asked for without naming a runtime,
    // so each result is checked against this one. A component whose object is in no scene is
    // refused too.
    bool Mine(const Component& component) const {
        const Scene* scene = component.GetGameObject().GetScene();
        return scene && &scene->GetRuntime() == &runtime;
    }

    void CollectSprites(const View& view);
    void CollectSources(const View& view);
    void DrawCanvases(Batcher& batcher);
    void DrawImage(Batcher& batcher, const CanvasImage& image, const Rect& rect, float alpha);
    void DrawQuads(Batcher& batcher, const CanvasGraphic& graphic, float alpha);
    void DrawText(Batcher& batcher, const CanvasText& text, const Rect& rect, float alpha,
                  float scale);
    // The default font's name is passed on as it is; any other font is looked for under the assets
    // root.
    std::string FontFile(const AssetRef& font) const {
        return font.Empty() ? std::string(TextBlock::kDefaultFont)
                            : (assetsRoot / font.path).string();
    }
    void CollectWorldLabels(const View& view);
    void DrawRichText(Batcher& batcher, const RichTextLabel& label, const Rect& rect, float alpha,
                      float scale);
};

void Renderer::Impl::CollectSprites(const View& view) {
    // Must come before the other collectors, which append to the same list.
    quads.clear();
    for (SpriteRenderer* sprite : SpriteRenderer::AllEnabled()) {
        if (!Mine(*sprite) || sprite->Sprite().Empty()) {
            continue;
        }
        const Transform& transform = sprite->GetTransform();
        const float depth = view.Depth(transform.Position());
        // Only the object's position is tested, so a sprite is kept or dropped whole, even if
        // tilted across a plane.
        if (depth < view.nearPlane || depth > view.farPlane) {
            continue;
        }
        const ImageCache::Image* image = images.Get(sprite->Sprite().path);
        if (!image) {
            continue;
        }
        Vector2 size = sprite->Size();
        // Without a positive size the image's own applies: 200 x 100 pixels at 100 per unit make 2
        // x 1 world units. A pixels-per-unit of zero or less counts as 100, which also avoids a
        // division by zero.
        if (size.x <= 0.0f || size.y <= 0.0f) {
            const float ppu = sprite->PixelsPerUnit() > 0.0f ? sprite->PixelsPerUnit() : 100.0f;
            size = image->size / ppu;
        }
        // A material that never set the value draws the whole sprite.
        const float fill = Clamp01(sprite->GetMaterial().GetFloat(Material::kFillAmount, 1.0f));
        if (fill <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) {
            continue;
        }
        // The pivot is a fraction of the full size, so filling does not shift the sprite. Width 2
        // with pivot x 0.5 puts the left edge at -1; a fill of 0.25 then puts the right edge at
        // -0.5.
        const float left = -sprite->Pivot().x * size.x;
        const float right = left + size.x * fill;
        const float bottom = -sprite->Pivot().y * size.y;
        const float top = bottom + size.y;
        // Texture v runs down the image; the fill runs from the quad's left edge.
        float u0 = 0.0f;
        float u1 = fill;
        // Flipping turns the texture round and leaves the quad in place. At a fill of 0.3, u runs
        // from 1 to 0.7, so the left edge shows the image's right side.
        if (sprite->FlipX()) {
            u0 = 1.0f;
            u1 = 1.0f - fill;
        }
        const float vTop = sprite->FlipY() ? 1.0f : 0.0f;
        const float vBottom = 1.0f - vTop;
        const Matrix4x4 world = transform.LocalToWorldMatrix();
        const SDL_Color color = ToSdl(sprite->GetColor());
        auto corner = [&](float x, float y, float u, float v) {
            return SDL_Vertex{view.ToPixels(world.MultiplyPoint3x4({x, y, 0.0f})), color, {u, v}};
        };
        quads.push_back({sprite->SortingOrder(),
                         depth,
                         sprite->EnableSequence(),
                         0,
                         Look::Of(*image),
                         {corner(left, top, u0, vTop), corner(right, top, u1, vTop),
                          corner(right, bottom, u1, vBottom), corner(left, bottom, u0, vBottom)}});
    }
    // Taken before the other collectors append, so it counts sprites alone.
    stats.sprites = static_cast<int>(quads.size());
    CollectSources(view);
    CollectWorldLabels(view);
    // std::sort does not keep equal elements in order, so sequence and part settle the ties;
    // without them, quads at the same depth could change places between frames and flicker.
    std::sort(quads.begin(), quads.end(), [](const WorldQuad& a, const WorldQuad& b) {
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        if (a.depth != b.depth) {
            return a.depth > b.depth;  // farther first
        }
        if (a.sequence != b.sequence) {
            return a.sequence < b.sequence;
        }
        return a.part < b.part;
    });
}

void Renderer::Impl::CollectSources(const View& view) {
    for (WorldQuadSource* source : WorldQuadSource::Enlisted()) {
        if (!Mine(source->QuadOwner())) {
            continue;
        }
        // The owner's depth stands for all of the source's quads, so they sort as one layer and
        // the index i decides among them.
        const float depth = view.Depth(source->QuadOwner().GetTransform().Position());
        if (depth < view.nearPlane || depth > view.farPlane) {
            continue;
        }
        // Emptied for each source because AppendQuads adds to the list; otherwise earlier sources'
        // quads would be drawn again.
        sourceQuads.clear();
        source->AppendQuads(sourceQuads);
        for (std::size_t i = 0; i < sourceQuads.size(); ++i) {
            const WorldQuadSource::Quad& quad = sourceQuads[i];
            const ImageCache::Image* image = images.Get(*quad.image);
            if (!image) {
                continue;
            }
            const SDL_Color color = ToSdl(quad.color);
            // Fixes the corner order a source has to deliver: the image's top-left, top-right,
            // bottom-right, bottom-left.
            const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            WorldQuad drawn{source->QuadSortingOrder(), depth, source->QuadSequence(), i,
                            Look::Of(*image),           {}};
            for (int c = 0; c < 4; ++c) {
                drawn.corners[c] = {view.ToPixels(quad.corners[c]), color, uv[c]};
            }
            quads.push_back(drawn);
            ++stats.sourceQuads;
        }
    }
}

void Renderer::Impl::DrawCanvases(Batcher& batcher) {
    // Graphics already come in paint order and go straight to the batcher, without the depth
    // sorting that world quads get.
    for (CanvasGraphic* graphic : CanvasGraphic::InDrawOrder(runtime)) {
        const GameObject& object = graphic->GetGameObject();
        const float alpha = CanvasGroup::EffectOn(object).alpha;
        const std::optional<Rect> rect = graphic->ScreenRect();
        if (alpha <= 0.0f || !rect) {
            continue;
        }
        // Images and texts fill their rectangle; a graphic that draws itself places its quads.
        const bool empty = rect->width <= 0.0f || rect->height <= 0.0f;
        // The dynamic type picks the drawing method. Texts and labels also need the canvas's scale
        // factor, because their font sizes must be turned into pixels; an image needs only its
        // rectangle.
        if (const auto* image = dynamic_cast<const CanvasImage*>(graphic)) {
            if (!empty) {
                DrawImage(batcher, *image, *rect, alpha);
            }
        } else if (const auto* text = dynamic_cast<const CanvasText*>(graphic)) {
            if (!empty) {
                DrawText(batcher, *text, *rect, alpha, graphic->GetCanvas()->ScaleFactor());
            }
        } else if (const auto* label = dynamic_cast<const RichTextLabel*>(graphic)) {
            if (!empty) {
                DrawRichText(batcher, *label, *rect, alpha, graphic->GetCanvas()->ScaleFactor());
            }
        } else {
            DrawQuads(batcher, *graphic, alpha);
        }
    }
}

void Renderer::Impl::DrawImage(Batcher& batcher, const CanvasImage& image, const Rect& rect,
                               float alpha) {
    // With no image set, this stays without a texture and the rectangle is filled with the plain
    // colour.
    Look look;
    Rect area = rect;
    if (!image.Image().Empty()) {
        const ImageCache::Image* loaded = images.Get(image.Image().path);
        if (!loaded) {
            // An image that is named but cannot be had draws nothing, rather than a block of plain
            // colour.
            return;
        }
        look = Look::Of(*loaded);
        if (image.PreserveAspect() && loaded->size.x > 0.0f && loaded->size.y > 0.0f) {
            // The smaller ratio lets the whole image fit: 200 x 100 in a 300 x 300 rectangle gives
            // min(1.5, 3) = 1.5, so 300 x 150 about the same centre.
            const float fit = std::min(rect.width / loaded->size.x, rect.height / loaded->size.y);
            area = Rect::FromCenter(rect.Center(), loaded->size * fit);
        }
    }
    const float fill = Clamp01(image.FillAmount());
    if (fill <= 0.0f) {
        return;
    }
    const float screenHeight = static_cast<float>(display.Height());
    const float angle = image.GetGameObject().GetTransform().LocalEulerAngles().z;
    const CanvasRect* own = image.GetGameObject().GetComponent<CanvasRect>();
    // std::remainder folds the angle into -180..180, so 360 degrees counts as unturned and takes
    // the simpler path below.
    if (look.texture && own && std::fabs(std::remainder(angle, 360.0f)) > 1e-3f) {
        // Turned counter-clockwise about the rectangle's pivot (a gauge's needle).
        const float radians = angle * 3.14159265f / 180.0f;
        const float c = std::cos(radians);
        const float sn = std::sin(radians);
        const Vector2 pivot{rect.x + own->Pivot().x * rect.width,
                            rect.y + own->Pivot().y * rect.height};
        const float right = area.x + area.width * fill;
        const Vector2 points[4] = {
            {area.x, area.YMax()}, {right, area.YMax()}, {right, area.y}, {area.x, area.y}};
        const SDL_FPoint uv[4] = {{0, 0}, {fill, 0}, {fill, 1}, {0, 1}};
        const SDL_Color color = ToSdl(image.GetColor(), alpha);
        SDL_Vertex corners[4];
        for (int i = 0; i < 4; ++i) {
            // Turned while y still points up, and only then flipped to SDL's y, which keeps
            // positive angles counter-clockwise. At 90 degrees an offset of (10, 0) becomes (0,
            // 10), above the pivot.
            const Vector2 d{points[i].x - pivot.x, points[i].y - pivot.y};
            const Vector2 turned{pivot.x + d.x * c - d.y * sn, pivot.y + d.x * sn + d.y * c};
            corners[i] = {{turned.x, screenHeight - turned.y}, color, uv[i]};
        }
        batcher.Add(look, corners);
    } else {
        // The fill shortens the quad and u alike, so the image is cropped, not squeezed: 200
        // pixels at a fill of 0.25 draw 50 pixels showing u from 0 to 0.25.
        AddScreenQuad(batcher, look, area.x, screenHeight - area.YMax(), area.x + area.width * fill,
                      screenHeight - area.y, 0.0f, fill, ToSdl(image.GetColor(), alpha));
    }
    ++stats.canvasGraphics;
}

void Renderer::Impl::DrawQuads(Batcher& batcher, const CanvasGraphic& graphic, float alpha) {
    canvasQuads.clear();
    graphic.AppendQuads(canvasQuads);
    if (canvasQuads.empty()) {
        return;
    }
    const float screenHeight = static_cast<float>(display.Height());
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const CanvasGraphic::Quad& quad : canvasQuads) {
        const ImageCache::Image* image = images.Get(*quad.image);
        if (!image) {
            continue;
        }
        const SDL_Color color = ToSdl(quad.color, alpha);
        SDL_Vertex corners[4];
        for (int c = 0; c < 4; ++c) {
            corners[c] = {{quad.corners[c].x, screenHeight - quad.corners[c].y}, color, uv[c]};
        }
        batcher.Add(Look::Of(*image), corners);
    }
    // Counts the graphic once, however many quads it gave and even if some images were not
    // available.
    ++stats.canvasGraphics;
}

void Renderer::Impl::DrawText(Batcher& batcher, const CanvasText& text, const Rect& rect,
                              float alpha, float scale) {
    // The alignment's number counts along rows of three: 5 gives column 5 % 3 = 2, right, and row
    // 5 / 3 = 1, middle.
    const int alignment = static_cast<int>(text.Alignment());
    const int column = alignment % 3;  // left, centre, right
    const int row = alignment / 3;     // upper, middle, lower
    TextRasterizer::Request request;
    request.text = text.Text();
    request.fontFile = text.Font().Empty() ? std::string(TextBlock::kDefaultFont)
                                           : (assetsRoot / text.Font().path).string();
    // Scaling the size before rasterising lets the texture be drawn pixel for pixel instead of
    // stretched: size 14 at scale 1.5 is rasterised at 21.
    request.pixelSize = static_cast<int>(std::lround(text.FontSize() * scale));
    request.wrapWidth = static_cast<int>(std::floor(rect.width));
    request.align = static_cast<TextRasterizer::LineAlign>(column);
    const TextRasterizer::Texture* texture = texts.Get(&text, request);
    if (!texture) {
        return;
    }
    const float w = static_cast<float>(texture->width);
    const float h = static_cast<float>(texture->height);
    // Nothing is clipped to the rectangle: centred text 140 pixels wide in 100 starts at (100 -
    // 140) * 0.5 = -20 and sticks out equally on both sides.
    const float left = column == 0   ? rect.x
                       : column == 1 ? rect.x + (rect.width - w) * 0.5f
                                     : rect.XMax() - w;
    const float bottom = row == 0   ? rect.YMax() - h
                         : row == 1 ? rect.y + (rect.height - h) * 0.5f
                                    : rect.y;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const float x = std::round(left);
    // Turns a bottom edge measured upwards into a top edge measured downwards: at height 1080, a
    // bottom of 100 and h of 40 give 940.
    const float y = std::round(static_cast<float>(display.Height()) - bottom - h);
    AddScreenQuad(batcher, Look::Blended(texture->texture), x, y, x + w, y + h, 0.0f, 1.0f,
                  ToSdl(text.GetColor(), alpha));
    ++stats.canvasGraphics;
}

void Renderer::Impl::CollectWorldLabels(const View& view) {
    for (WorldRichTextLabel* label : WorldRichTextLabel::AllEnabled()) {
        const Transform& transform = label->GetTransform();
        const float depth = view.Depth(transform.Position());
        if (!Mine(*label) || label->FontSize() <= 0.0f || depth < view.nearPlane ||
            depth > view.farPlane) {
            continue;
        }
        const int alignment = static_cast<int>(label->Alignment());
        // Laid out at a fixed raster size, so the label's font size changes only the scale below,
        // not the glyph textures. The layout object is shared, so its pieces have to be turned
        // into quads before the next Build.
        richText.Build({&label->Runs(), &label->Sprites(), FontFile(label->Font()),
                        WorldRichTextLabel::kRasterPixels, alignment % 3, label->GetColor(), 1.0f});
        if (richText.Pieces().empty()) {
            continue;
        }
        // A font size of 2 with a line height of 50 pixels makes each pixel 0.04 world units. The
        // check for pieces above comes first, so an empty layout never reaches this division.
        const float unit = label->FontSize() / richText.LineHeight();  // world units per pixel
        // The object's position is the anchor. Columns 0, 1 and 2 move the left edge back by none,
        // half or all of the width; rows raise the top by none, half or all of the height, so
        // upper text hangs below the position and lower text stands on it.
        const float left = -0.5f * static_cast<float>(alignment % 3) * richText.Size().x * unit;
        const float top = 0.5f * static_cast<float>(alignment / 3) * richText.Size().y * unit;
        const Matrix4x4 world = transform.LocalToWorldMatrix();
        for (std::size_t i = 0; i < richText.Pieces().size(); ++i) {
            const RichTextLayout::Piece& piece = richText.Pieces()[i];
            const SDL_Color color = ToSdl(piece.color);
            auto corner = [&](float x, float y, float u, float v) {
                // The layout measures y downwards from the top and the world upwards, hence the
                // minus.
                const Vector3 local{left + x * unit, top - y * unit, 0.0f};
                return SDL_Vertex{view.ToPixels(world.MultiplyPoint3x4(local)), color, {u, v}};
            };
            const float x1 = piece.left + piece.width;
            const float y1 = piece.top + piece.height;
            quads.push_back({label->SortingOrder(),
                             depth,
                             label->EnableSequence(),
                             i,
                             Look::Blended(piece.texture),
                             {corner(piece.left, piece.top, 0, 0), corner(x1, piece.top, 1, 0),
                              corner(x1, y1, 1, 1), corner(piece.left, y1, 0, 1)}});
        }
    }
}

void Renderer::Impl::DrawRichText(Batcher& batcher, const RichTextLabel& label, const Rect& rect,
                                  float alpha, float scale) {
    const int alignment = static_cast<int>(label.Alignment());
    const int column = alignment % 3;
    const int row = alignment / 3;
    richText.Build({&label.Runs(), &label.Sprites(), FontFile(label.Font()),
                    static_cast<int>(std::lround(label.FontSize() * scale)), column,
                    label.GetColor(), alpha});
    if (richText.Pieces().empty()) {
        return;
    }
    const float w = richText.Size().x;
    const float h = richText.Size().y;
    // The column takes none, half or all of the spare width: 300 - 100 = 200 moves a right-aligned
    // label by 200 * 0.5 * 2 = 200. Rows are numbered from the top while y points up, so 2 - row
    // turns them over.
    const float left = rect.x + (rect.width - w) * 0.5f * static_cast<float>(column);
    const float bottom = rect.y + (rect.height - h) * 0.5f * static_cast<float>(2 - row);
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const float x = std::round(left);
    const float y = std::round(static_cast<float>(display.Height()) - bottom - h);
    // Only the label's origin was rounded; pieces keep their offsets from it, so spacing within
    // the label is unchanged.
    for (const RichTextLayout::Piece& piece : richText.Pieces()) {
        const float x0 = x + piece.left;
        const float y0 = y + piece.top;
        // The group's alpha went into Build together with the label's colour, so no factor is
        // applied again here.
        AddScreenQuad(batcher, Look::Blended(piece.texture), x0, y0, x0 + piece.width,
                      y0 + piece.height, 0.0f, 1.0f, ToSdl(piece.color));
    }
    ++stats.canvasGraphics;
}

Renderer::Renderer(Runtime& runtime, Display& display, std::filesystem::path assetsRoot)
    : impl_(std::make_unique<Impl>(runtime, display, std::move(assetsRoot))) {
    // The callback holds this object's address, so the Renderer must stay in place as long as the
    // system is registered.
    impl_->system = runtime.AddSystem(FramePhase::Render, [this](float) {
        if (!impl_->due || impl_->due()) {
            RenderFrame();
        }
    });
}

Renderer::~Renderer() {
    // Ends the callbacks before Impl is destroyed; the runtime therefore has to outlive the
    // renderer.
    impl_->runtime.RemoveSystem(impl_->system);
}

void Renderer::RenderFrame() {
    const auto started = std::chrono::steady_clock::now();
    Impl& d = *impl_;
    SDL_Renderer* sdl = d.display.NativeRenderer();
    d.lastDrawnFrame = d.runtime.GetClock().FrameCount();
    // Reset here because the collecting and drawing methods add to the counters during the frame.
    d.stats = {};
    Camera* camera = Camera::Main();
    // Another runtime's camera counts as none: the background is black and no world quads are
    // drawn, but canvases still are.
    if (camera && !d.Mine(*camera)) {
        camera = nullptr;
    }
    const SDL_Color background = ToSdl(camera ? camera->BackgroundColor() : Color::Black);
    SDL_SetRenderDrawColor(sdl, background.r, background.g, background.b, 255);
    SDL_RenderClear(sdl);

    if (d.images.PreparingCount() > 0) {
        d.images.AdoptPrepared();
        // The outer test saw images still pending, so this marks only the frame in which the last
        // of them was adopted.
        if (d.images.PreparingCount() == 0) {
            StartupTimes::Mark("every prepared image has its texture");
        }
    }
    // Taken after the adoption above, so the difference at the end covers only what drawing itself
    // loaded.
    const std::size_t imagesBefore = d.images.LoadedCount();
    Batcher batcher(sdl, static_cast<float>(d.display.Width()),
                    static_cast<float>(d.display.Height()));
    if (camera) {
        d.CollectSprites(View(*camera));
        for (const WorldQuad& quad : d.quads) {
            batcher.Add(quad.look, quad.corners);
        }
    }
    d.DrawCanvases(batcher);
    // The last run is still pending, as Add flushes only when the state changes; without this it
    // would be missing from the picture.
    batcher.Flush();
    // Has to follow Flush: until then, queued quads still refer to text textures.
    d.texts.EndFrame();
    d.stats.geometryBatches = batcher.batches;
    d.stats.culledQuads = batcher.culled;
    d.stats.coveredPixels = batcher.covered;
    d.stats.blendedPixels = batcher.blended;
    d.stats.texturedPixels = batcher.textured;
    if (d.images.LoadedCount() != imagesBefore) {
        StartupTimes::Mark(std::to_string(d.images.LoadedCount() - imagesBefore) +
                           " images loaded to draw a frame");
    }
    // Stops before Present, while drawMilliseconds below includes it and any waiting it does.
    d.stats.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    d.display.Present();
    d.stats.drawMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}

// The condition is asked once in each Render phase; passing an empty function goes back to drawing
// every time. A direct call to RenderFrame does not ask it.
void Renderer::DrawOnlyWhen(std::function<bool()> due) {
    impl_->due = std::move(due);
}

// Phases skipped by the condition leave this number as it was.
std::uint64_t Renderer::LastDrawnFrame() const {
    return impl_->lastDrawnFrame;
}

void Renderer::PrepareImages(const std::vector<std::string>& paths) {
    impl_->images.Prepare(paths);
}

std::size_t Renderer::PreparingImages() const {
    return impl_->images.PreparingCount();
}

const std::filesystem::path& Renderer::AssetsRoot() const {
    return impl_->assetsRoot;
}

// Goes through the same cache as drawing, and gives nullopt when the image cannot be had.
std::optional<Vector2> Renderer::ImageSize(const std::string& path) {
    const ImageCache::Image* image = impl_->images.Get(path);
    return image ? std::optional<Vector2>(image->size) : std::nullopt;
}

// Refers to the live statistics, which the next RenderFrame resets; copy them to compare frames.
const Renderer::FrameStats& Renderer::LastFrameStats() const {
    return impl_->stats;
}

std::uint64_t Renderer::TextRasterizations() const {
    return impl_->texts.RasterizedCount();
}

}  // namespace Engine
