/*
 * Draws a frame through one QuadBatcher: world quads first, sorted, then canvas graphics over them
 * in the order CanvasGraphic gives. A system registered for the render phase calls RenderFrame,
 * unless the check given to DrawOnlyWhen says no. World points reach pixels through WorldView;
 * canvas rectangles have y running up and are flipped here with the display's height. Impl owns
 * the image cache, the text rasteriser and the working lists, which all frames share, so a frame's
 * steps depend on their order: finished images are adopted before drawing, and replaced textures
 * are freed after Present.
 */
#include "engine/Render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/WorldParts.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Canvas.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/CanvasText.h"
#include "engine/Render/Display.h"
#include "engine/Render/ImageCache.h"
#include "engine/Render/QuadBatcher.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Render/RichTextLayout.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/TextRasterizer.h"
#include "engine/Render/WorldQuadSource.h"
#include "engine/Render/WorldRichTextLabel.h"
#include "engine/Render/WorldView.h"
#include "engine/Services/StartupTimes.h"

namespace Engine {

namespace {

using Look = QuadBatcher::Look;
using View = WorldView;

constexpr int kMinLargestRaster = 1024;  // [pixels]

// Channels are clamped before scaling, so a colour out of range saturates instead of wrapping
// round in a byte. alphaFactor fades the alpha only: 0.5 faded by 0.5 gives 0.25 * 255 = 63.75,
// rounded to 64.
SDL_Color ToSdl(const Color& color, float alphaFactor = 1.0f) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a * alphaFactor)};
}

// How large a quad with these corners on the canvas (see CanvasGraphic::Quad) is drawn.
ImageCache::Want CanvasQuadWant(const Vector2 (&corners)[4]) {
    // Measured along the sides rather than across a bounding box, so a turned quad asks for no
    // more than it covers.
    return {{Vector2::Distance(corners[0], corners[1]), Vector2::Distance(corners[0], corners[3])},
            0.0f};
}

// A quad of the world, already projected to pixels, with the keys it is sorted by: sortingOrder,
// depth, sequence and part, in that order.
struct WorldQuad {
    int sortingOrder;
    float depth;
    std::uint64_t sequence;
    std::size_t part;  // a source's quads keep the order it gave them
    Look look;
    SDL_Vertex corners[4];  // around the quad
};

}  // namespace

// The order of the members matters: images is built from the assetsRoot member, after root has
// been moved into it, and richText from texts and images, so each must be declared after what it
// uses.
struct Renderer::Impl {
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
    std::function<bool()> due;
    std::uint64_t lastDrawnFrame = 0;
    FrameStats stats;
    // Working lists, kept between frames so that their memory is reused. Each is cleared before it
    // is filled again, so what it holds is good only until then.
    std::vector<WorldQuad> quads;
    std::vector<WorldQuadSource::Quad> sourceQuads;
    std::vector<CanvasGraphic::Quad> canvasQuads;
    RichTextLayout richText{texts, images};

    // True for a component whose scene belongs to this renderer's runtime; one that is in no scene
    // is not drawn by the world passes.
    bool Mine(const Component& component) const {
        const Scene* scene = component.GetGameObject().GetScene();
        return scene && &scene->GetRuntime() == &runtime;
    }

    void CollectSprites(const View& view);
    void CollectSources(const View& view);
    void DrawCanvases(QuadBatcher& batcher);
    void DrawImage(QuadBatcher& batcher, const CanvasImage& image, const Rect& rect, float alpha);
    void DrawQuads(QuadBatcher& batcher, const CanvasGraphic& graphic, float alpha);
    void DrawText(QuadBatcher& batcher, const CanvasText& text, const Rect& rect, float alpha,
                  float scale);
    // The default font is passed on as it is named; only a font the component sets is looked up
    // under the assets folder.
    std::string FontFile(const AssetRef& font) const {
        return font.Empty() ? std::string(TextBlock::kDefaultFont)
                            : (assetsRoot / font.path).string();
    }
    void CollectWorldLabels(const View& view);
    void DrawRichText(QuadBatcher& batcher, const RichTextLabel& label, const Rect& rect,
                      float alpha, float scale);
};

// Fills the list with every world quad, not sprites alone: sources and labels add theirs before
// the one sort at the end, so the three kinds can lie between one another.
void Renderer::Impl::CollectSprites(const View& view) {
    quads.clear();
    for (SpriteRenderer* sprite : SpriteRenderer::AllEnabled()) {
        if (!Mine(*sprite) || sprite->Sprite().Empty()) {
            continue;
        }
        const Transform& transform = sprite->GetTransform();
        // The depth of the transform's position stands for the whole sprite: it is kept or dropped
        // as one, and sorted by this value even when it is tilted.
        const float depth = view.Depth(transform.Position());
        if (depth < view.nearPlane || depth > view.farPlane) {
            continue;
        }
        const Matrix4x4 world = transform.LocalToWorldMatrix();
        const ImageCache::Want want = view.SpriteWant(*sprite, world);
        const ImageCache::Image* image = images.Get(sprite->Sprite().path, want);
        // The image is broken or not ready yet. The sprite is left out of this frame only, and
        // asked for again in the next.
        if (!image) {
            continue;
        }
        Vector2 size = sprite->Size();
        // If either side is not set, both come from the image: 200 x 100 pixels at 100 pixels per
        // unit make 2 x 1 world units.
        if (size.x <= 0.0f || size.y <= 0.0f) {
            size = image->size / WorldView::PixelsPerUnit(*sprite);
        }
        // Looked up once, by the first sprite that gets here. A material without the value reads
        // as 1, the whole sprite.
        static const int fillAmount = Material::PropertyToID(Material::kFillAmount);
        const float fill = Clamp01(sprite->GetMaterial().GetFloat(fillAmount, 1.0f));
        if (fill <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) {
            continue;
        }
        // Bounds in the sprite's own space, y up, with the pivot at the origin. A 2 x 1 sprite
        // with its pivot at 0.5, 0.5 and a fill of 0.25 has left -1, right -0.5, bottom -0.5 and
        // top 0.5.
        const float left = -sprite->Pivot().x * size.x;
        const float right = left + size.x * fill;
        const float bottom = -sprite->Pivot().y * size.y;
        const float top = bottom + size.y;
        // Texture v runs down the image; the fill runs from the quad's left edge.
        float u0 = 0.0f;
        float u1 = fill;
        // A flipped sprite still fills from the quad's left edge, but that edge now shows the
        // image's right: a fill of 0.25 reads u from 1 to 0.75.
        if (sprite->FlipX()) {
            u0 = 1.0f;
            u1 = 1.0f - fill;
        }
        const float vTop = sprite->FlipY() ? 1.0f : 0.0f;
        const float vBottom = 1.0f - vTop;
        const SDL_Color color = ToSdl(sprite->GetColor());
        auto corner = [&](float x, float y, float u, float v) {
            return SDL_Vertex{view.ToPixels(world.MultiplyPoint3x4({x, y, 0.0f})), color, {u, v}};
        };
        // Corners go round from the top left, the order in which the batcher takes neighbouring
        // corners as sides.
        quads.push_back({sprite->SortingOrder(),
                         depth,
                         sprite->EnableSequence(),
                         0,
                         Look::Of(*image),
                         {corner(left, top, u0, vTop), corner(right, top, u1, vTop),
                          corner(right, bottom, u1, vBottom), corner(left, bottom, u0, vBottom)}});
    }
    // Taken before the sources and labels add to the same list, so that it counts sprites alone.
    stats.sprites = static_cast<int>(quads.size());
    CollectSources(view);
    CollectWorldLabels(view);
    // std::sort keeps no order among equal elements, so the comparison goes on to sequence and
    // part. Without them, overlapping quads at the same depth could change places from one frame
    // to the next.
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

// All quads of a source share the depth of its owner's position, so a source is kept or dropped
// whole, and the index i keeps its quads in the order it appended them.
void Renderer::Impl::CollectSources(const View& view) {
    for (WorldQuadSource* source : WorldQuadSource::Enlisted()) {
        if (!Mine(source->QuadOwner())) {
            continue;
        }
        const float depth = view.Depth(source->QuadOwner().GetTransform().Position());
        if (depth < view.nearPlane || depth > view.farPlane) {
            continue;
        }
        sourceQuads.clear();
        source->AppendQuads(sourceQuads);
        for (std::size_t i = 0; i < sourceQuads.size(); ++i) {
            const WorldQuadSource::Quad& quad = sourceQuads[i];
            const ImageCache::Image* image = images.Get(*quad.image, view.QuadWant(quad.corners));
            if (!image) {
                // The gap this leaves in the indices does no harm, since they are only compared.
                continue;
            }
            const SDL_Color color = ToSdl(quad.color);
            // Each quad shows the whole image: its corner 0 gets the image's top left, and the
            // others follow round.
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

// Nothing is sorted here: each graphic goes to the batcher as it comes, and a later one covers
// those before it.
void Renderer::Impl::DrawCanvases(QuadBatcher& batcher) {
    for (CanvasGraphic* graphic : CanvasGraphic::InDrawOrder(runtime)) {
        const GameObject& object = graphic->GetGameObject();
        const float alpha = CanvasGroup::EffectOn(object).alpha;
        const std::optional<Rect> rect = graphic->ScreenRect();
        if (alpha <= 0.0f || !rect) {
            continue;
        }
        // Images and texts fill their rectangle; a graphic that draws itself places its quads.
        const bool empty = rect->width <= 0.0f || rect->height <= 0.0f;
        // The type decides how a graphic is drawn. One that is none of these three draws its own
        // quads, even when its rectangle is empty.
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

void Renderer::Impl::DrawImage(QuadBatcher& batcher, const CanvasImage& image, const Rect& rect,
                               float alpha) {
    // Without an image the look stays as it starts, with no texture, and the rectangle is drawn in
    // the plain colour.
    Look look;
    Rect area = rect;
    if (!image.Image().Empty()) {
        const ImageCache::Image* loaded = images.Get(
            image.Image().path, {{rect.width, rect.height}, 0.0f, image.PreserveAspect()});
        if (!loaded) {
            return;
        }
        look = Look::Of(*loaded);
        if (image.PreserveAspect() && loaded->size.x > 0.0f && loaded->size.y > 0.0f) {
            // The smaller ratio is the largest size that still fits: a 200 x 100 image in a 100 x
            // 100 rectangle gets 0.5 and is drawn 100 x 50, centred.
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
    // The remainder brings the angle to within half a turn of zero, so 360 or -720 degrees count
    // as not turned. An image without a texture, or on an object without a CanvasRect, is drawn
    // upright whatever its angle.
    if (look.texture && own && std::fabs(std::remainder(angle, 360.0f)) > 1e-3f) {
        // Turned counter-clockwise about the rectangle's pivot (a gauge's needle).
        const float radians = angle * 3.14159265f / 180.0f;
        const float c = std::cos(radians);
        const float sn = std::sin(radians);
        const Vector2 pivot{rect.x + own->Pivot().x * rect.width,
                            rect.y + own->Pivot().y * rect.height};
        // The fill is cut before turning, so the cut edge turns with the image. The pivot is taken
        // on the whole rectangle, not on the area fitted to the aspect.
        const float right = area.x + area.width * fill;
        const Vector2 points[4] = {
            {area.x, area.YMax()}, {right, area.YMax()}, {right, area.y}, {area.x, area.y}};
        const SDL_FPoint uv[4] = {{0, 0}, {fill, 0}, {fill, 1}, {0, 1}};
        const SDL_Color color = ToSdl(image.GetColor(), alpha);
        SDL_Vertex corners[4];
        for (int i = 0; i < 4; ++i) {
            const Vector2 d{points[i].x - pivot.x, points[i].y - pivot.y};
            // Turned while y still runs up, and flipped to SDL's rows afterwards; turning after
            // the flip would go the other way round. At 90 degrees a point 10 to the right of the
            // pivot ends 10 above it.
            const Vector2 turned{pivot.x + d.x * c - d.y * sn, pivot.y + d.x * sn + d.y * c};
            corners[i] = {{turned.x, screenHeight - turned.y}, color, uv[i]};
        }
        batcher.Add(look, corners);
    } else {
        // The upper edge has the larger y and becomes the smaller row: on a picture 960 high, a
        // rectangle from y 100 to 150 covers rows 810 to 860.
        batcher.AddRect(look, area.x, screenHeight - area.YMax(), area.x + area.width * fill,
                        screenHeight - area.y, 0.0f, fill, ToSdl(image.GetColor(), alpha));
    }
    ++stats.canvasGraphics;
}

void Renderer::Impl::DrawQuads(QuadBatcher& batcher, const CanvasGraphic& graphic, float alpha) {
    canvasQuads.clear();
    graphic.AppendQuads(canvasQuads);
    if (canvasQuads.empty()) {
        return;
    }
    const float screenHeight = static_cast<float>(display.Height());
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const CanvasGraphic::Quad& quad : canvasQuads) {
        const ImageCache::Image* image = images.Get(*quad.image, CanvasQuadWant(quad.corners));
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
    // One graphic, however many quads it has, and also when none of their images was ready.
    ++stats.canvasGraphics;
}

void Renderer::Impl::DrawText(QuadBatcher& batcher, const CanvasText& text, const Rect& rect,
                              float alpha, float scale) {
    // The value counts the nine positions row by row: 5 gives column 2 and row 1, which is right
    // and middle.
    const int alignment = static_cast<int>(text.Alignment());
    const int column = alignment % 3;  // left, centre, right
    const int row = alignment / 3;     // upper, middle, lower
    TextRasterizer::Request request;
    request.text = text.Text();
    request.fontFile = text.Font().Empty() ? std::string(TextBlock::kDefaultFont)
                                           : (assetsRoot / text.Font().path).string();
    // Rasterised at the size it has on the picture, canvas scale included, so the quad below can
    // draw the texture one pixel to one.
    request.pixelSize = static_cast<int>(std::lround(text.FontSize() * scale));
    request.wrapWidth = static_cast<int>(std::floor(rect.width));
    request.align = static_cast<TextRasterizer::LineAlign>(column);
    const TextRasterizer::Texture* texture = texts.Get(&text, request);
    if (!texture) {
        return;
    }
    const float w = static_cast<float>(texture->width);
    const float h = static_cast<float>(texture->height);
    const float left = column == 0   ? rect.x
                       : column == 1 ? rect.x + (rect.width - w) * 0.5f
                                     : rect.XMax() - w;
    const float bottom = row == 0   ? rect.YMax() - h
                         : row == 1 ? rect.y + (rect.height - h) * 0.5f
                                    : rect.y;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const float x = std::round(left);
    // From the bottom edge with y up to the top row with y down: a height of 960, a bottom of 100
    // and a text 20 high give row 840.
    const float y = std::round(static_cast<float>(display.Height()) - bottom - h);
    batcher.AddRect(Look::Blended(texture->texture), x, y, x + w, y + h, 0.0f, 1.0f,
                    ToSdl(text.GetColor(), alpha));
    ++stats.canvasGraphics;
}

// World labels are laid out at one fixed pixel size and scaled by their corners, so moving the
// camera asks for no other size of text.
void Renderer::Impl::CollectWorldLabels(const View& view) {
    for (WorldRichTextLabel* label : WorldRichTextLabel::AllEnabled()) {
        const Transform& transform = label->GetTransform();
        const float depth = view.Depth(transform.Position());
        if (!Mine(*label) || label->FontSize() <= 0.0f || depth < view.nearPlane ||
            depth > view.farPlane) {
            continue;
        }
        const int alignment = static_cast<int>(label->Alignment());
        // The one layout serves all labels, here and on canvases, so its pieces are turned into
        // quads before the next Build.
        richText.Build({&label->Runs(), &label->Sprites(), FontFile(label->Font()),
                        WorldRichTextLabel::kRasterPixels, alignment % 3, label->GetColor(), 1.0f});
        if (richText.Pieces().empty()) {
            continue;
        }
        // The font size is the height of a line in world units: 0.5 with lines of 50 pixels makes
        // 0.01 units per pixel.
        const float unit = label->FontSize() / richText.LineHeight();  // world units per pixel
        // The alignment says which point of the block sits on the transform. For a block 2 units
        // wide, columns 0, 1 and 2 start it at 0, -1 and -2; rows put its top at 0, half its
        // height or its whole height above.
        const float left = -0.5f * static_cast<float>(alignment % 3) * richText.Size().x * unit;
        const float top = 0.5f * static_cast<float>(alignment / 3) * richText.Size().y * unit;
        const Matrix4x4 world = transform.LocalToWorldMatrix();
        for (std::size_t i = 0; i < richText.Pieces().size(); ++i) {
            const RichTextLayout::Piece& piece = richText.Pieces()[i];
            const SDL_Color color = ToSdl(piece.color);
            auto corner = [&](float x, float y, float u, float v) {
                // Pieces are placed with y running down from the block's top, while the label's
                // own space has y up, hence the minus.
                const Vector3 local{left + x * unit, top - y * unit, 0.0f};
                return SDL_Vertex{view.ToPixels(world.MultiplyPoint3x4(local)), color, {u, v}};
            };
            const float x1 = piece.left + piece.width;
            const float y1 = piece.top + piece.height;
            // A label's pieces share every key but i, which keeps them in layout order.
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

void Renderer::Impl::DrawRichText(QuadBatcher& batcher, const RichTextLabel& label,
                                  const Rect& rect, float alpha, float scale) {
    const int alignment = static_cast<int>(label.Alignment());
    const int column = alignment % 3;
    const int row = alignment / 3;
    // The fade goes into Build together with the colour, so the pieces' colours are used below
    // without alpha; applying it there again would fade the text twice.
    richText.Build({&label.Runs(), &label.Sprites(), FontFile(label.Font()),
                    static_cast<int>(std::lround(label.FontSize() * scale)), column,
                    label.GetColor(), alpha});
    if (richText.Pieces().empty()) {
        return;
    }
    const float w = richText.Size().x;
    const float h = richText.Size().y;
    // The column takes none, half or all of the free width. Rows count from the top while y runs
    // up, hence 2 - row: the upper row, 0, leaves all the free height below the text.
    const float left = rect.x + (rect.width - w) * 0.5f * static_cast<float>(column);
    const float bottom = rect.y + (rect.height - h) * 0.5f * static_cast<float>(2 - row);
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const float x = std::round(left);
    const float y = std::round(static_cast<float>(display.Height()) - bottom - h);
    // Only the block's corner is rounded, once, so the pieces keep the distances the layout gave
    // them.
    for (const RichTextLayout::Piece& piece : richText.Pieces()) {
        const float x0 = x + piece.left;
        const float y0 = y + piece.top;
        batcher.AddRect(Look::Blended(piece.texture), x0, y0, x0 + piece.width, y0 + piece.height,
                        0.0f, 1.0f, ToSdl(piece.color));
    }
    ++stats.canvasGraphics;
}

Renderer::Renderer(Runtime& runtime, Display& display, std::filesystem::path assetsRoot)
    : impl_(std::make_unique<Impl>(runtime, display, std::move(assetsRoot))) {
    // Images prepared ahead of their first drawing come at their own size on a 540 x 960
    // picture, and in proportion on others. None is rasterised wider than the picture (or
    // 1024 pixels on a smaller one): only the ground and floors are drawn larger, at a close
    // zoom, and such rasters cost more memory, and more time to draw from, than they add.
    const int width = std::max(display.Width(), 1);
    // Both sides are kept at 1 or more, so the default scale computed from them stays above 0, as
    // Sizing requires.
    const int height = std::max(display.Height(), 1);
    // A picture of 1080 x 1920 gets a scale of 2 and rasters up to 1080; one of 540 x 960 gets 1
    // and the lower bound of 1024.
    impl_->images.SetSizing(
        {std::min(static_cast<float>(width) / 540.0f, static_cast<float>(height) / 960.0f),
         std::max(kMinLargestRaster, std::min(width, height))});
    impl_->system = runtime.AddSystem(FramePhase::Render, [this](float) {
        // With no check set, a frame is drawn each time the phase runs.
        if (!impl_->due || impl_->due()) {
            RenderFrame();
        }
    });
}

Renderer::~Renderer() {
    // The system's callback holds this renderer, so it must be removed while impl_ is still there.
    impl_->runtime.RemoveSystem(impl_->system);
}

void Renderer::RenderFrame() {
    const auto started = std::chrono::steady_clock::now();
    Impl& d = *impl_;
    SDL_Renderer* sdl = d.display.NativeRenderer();
    d.lastDrawnFrame = d.runtime.GetClock().FrameCount();
    d.stats = {};
    Camera* camera = Camera::Main();
    // A main camera that belongs to another runtime counts as none: the background is black and
    // only the canvases are drawn.
    if (camera && !d.Mine(*camera)) {
        camera = nullptr;
    }
    const SDL_Color background = ToSdl(camera ? camera->BackgroundColor() : Color::Black);
    SDL_SetRenderDrawColor(sdl, background.r, background.g, background.b, 255);
    SDL_RenderClear(sdl);

    // Done before anything is collected, so that an image finished since the last frame is drawn
    // in this one. The inner test is reached only while preparations were pending, so the mark is
    // set as the last of them is adopted and not again in every later frame.
    if (d.images.PreparingCount() > 0) {
        d.images.AdoptPrepared();
        if (d.images.PreparingCount() == 0) {
            char worker[64];
            std::snprintf(worker, sizeof worker, " (%.1f ms of rasterising on workers)",
                          d.images.PreparedMilliseconds());
            StartupTimes::Mark(std::string("every prepared image has its texture") + worker);
        }
    }
    // Read after the adoption above, so that prepared images do not count as loaded by drawing.
    const std::size_t imagesBefore = d.images.LoadedCount();
    QuadBatcher batcher(sdl, static_cast<float>(d.display.Width()),
                        static_cast<float>(d.display.Height()));
    if (camera) {
        d.CollectSprites(View(*camera));
        // The batcher draws in the order quads are added, so the sorted world goes in first and
        // the canvases end up on top.
        for (const WorldQuad& quad : d.quads) {
            batcher.Add(quad.look, quad.corners);
        }
    }
    d.DrawCanvases(batcher);
    // Sends out the last run, which no change of texture has flushed, and must come before the
    // counts are copied below.
    batcher.Flush();
    // Texts' textures are referred to by the collected quads until the flush, so the text
    // rasteriser's frame ends only after it.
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
    // Stops before Present, while drawMilliseconds goes on to the end. Both start at the same
    // moment, so their difference is the time spent on presenting and on freeing replaced
    // textures.
    d.stats.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    d.display.Present();
    // Quads of this frame may still use textures that a larger raster has replaced, so they are
    // freed only once it has been presented.
    d.images.EndFrame();
    d.stats.drawMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}

void Renderer::DrawOnlyWhen(std::function<bool()> due) {
    impl_->due = std::move(due);
}

// Stays 0 until a first frame has been drawn.
std::uint64_t Renderer::LastDrawnFrame() const {
    return impl_->lastDrawnFrame;
}

// No size is given, so SVG drawings are rasterised at the default scale set in the constructor; a
// later, larger want rasterises them again.
void Renderer::PrepareImages(const std::vector<std::string>& paths) {
    impl_->images.Prepare(paths);
}

std::size_t Renderer::PreparingImages() const {
    return impl_->images.PreparingCount();
}

double Renderer::PreparedImageMilliseconds() const {
    return impl_->images.PreparedMilliseconds();
}

// Walks the object and all its descendants and has their images rasterised at the size they would
// be drawn at now, so that they can be ready when the objects first appear. Only sprites and
// canvas images are looked at.
void Renderer::PrepareToDraw(const GameObject& root) {
    Impl& d = *impl_;
    // When Get waits, it rasterises an image on the spot, and nothing is prepared ahead.
    if (d.images.WaitsForImages()) {
        return;
    }
    // Without a camera of this runtime a sprite's size on the picture is unknown, so sprites are
    // passed over; canvas images are still prepared.
    Camera* camera = Camera::Main();
    const std::optional<View> view =
        camera && d.Mine(*camera) ? std::optional<View>(View(*camera)) : std::nullopt;
    std::vector<const GameObject*> objects{&root};
    while (!objects.empty()) {
        // The reference is to the object itself and not to its place in the stack, so it stays
        // good through the pop and the pushes that follow.
        const GameObject& object = *objects.back();
        objects.pop_back();
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            objects.push_back(&object.Child(i));
        }
        if (view) {
            for (const SpriteRenderer* sprite : object.GetComponents<SpriteRenderer>()) {
                if (!sprite->Sprite().Empty()) {
                    // The same want as in CollectSprites: as long as camera and sprite stay put,
                    // drawing finds the raster large enough and asks for no second one.
                    d.images.Prepare(
                        {sprite->Sprite().path},
                        view->SpriteWant(*sprite, sprite->GetTransform().LocalToWorldMatrix()));
                }
            }
        }
        for (const CanvasImage* image : object.GetComponents<CanvasImage>()) {
            const std::optional<Rect> rect = image->ScreenRect();
            if (!image->Image().Empty() && rect) {
                // Matches what DrawImage asks for, fitting to the aspect included.
                d.images.Prepare({image->Image().path},
                                 {{rect->width, rect->height}, 0.0f, image->PreserveAspect()});
            }
        }
    }
}

void Renderer::WaitForImages(bool wait) {
    impl_->images.SetWaitForImages(wait);
}

bool Renderer::WaitsForImages() const {
    return impl_->images.WaitsForImages();
}

Renderer* Renderer::Current() {
    return CurrentWorldParts().renderer;
}

const std::filesystem::path& Renderer::AssetsRoot() const {
    return impl_->assetsRoot;
}

// The answer is the image's own size, whatever its raster. Asking loads the image if need be; when
// the cache does not wait, an image not ready yet gives nullopt just as a broken one does, so a
// caller may have to ask again.
std::optional<Vector2> Renderer::ImageSize(const std::string& path) {
    const ImageCache::Image* image = impl_->images.Get(path);
    return image ? std::optional<Vector2>(image->size) : std::nullopt;
}

// The reference is to the live numbers, which the next RenderFrame resets; a caller that compares
// frames must copy them.
const Renderer::FrameStats& Renderer::LastFrameStats() const {
    return impl_->stats;
}

std::uint64_t Renderer::TextRasterizations() const {
    return impl_->texts.RasterizedCount();
}

}  // namespace Engine
