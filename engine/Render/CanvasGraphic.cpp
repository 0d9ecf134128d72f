/*
 * Puts the enabled graphics of a runtime into drawing order, and hands rectangle and canvas
 * lookups to CanvasRect. InDrawOrder gives each graphic a sort key made of its canvas's order, its
 * canvas's enable number and its path down the hierarchy, then sorts by these in turn. The list is
 * built afresh at each call, so changes to the hierarchy or to sortingOrder show up in the next
 * one.
 */
#include "engine/Render/CanvasGraphic.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/Canvas.h"
#include "engine/Render/CanvasRect.h"

namespace Engine {

namespace {
struct Entry {
    int canvasOrder;
    std::uint64_t canvasSequence;
    // From the canvas down: 1 + the sibling index at each level, then 0 and the component's
    // index on its object.
    std::vector<std::size_t> path;
    CanvasGraphic* graphic;
};

// Gives 0 for an object without a parent.
std::size_t IndexAmongSiblings(const GameObject& object) {
    const GameObject* parent = object.Parent();
    for (std::size_t i = 0; parent && i < parent->ChildCount(); ++i) {
        if (&parent->Child(i) == &object) {
            return i;
        }
    }
    return 0;
}

std::size_t IndexOnObject(const Component& component) {
    const GameObject& object = component.GetGameObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (&object.ComponentAt(i) == &component) {
            return i;
        }
    }
    return 0;
}

}  // namespace

std::vector<CanvasGraphic*> CanvasGraphic::InDrawOrder(const Runtime& runtime) {
    std::vector<Entry> entries;
    for (CanvasGraphic* graphic : AllEnabled()) {
        const Scene* scene = graphic->GetGameObject().GetScene();
        if (!scene || &scene->GetRuntime() != &runtime) {
            continue;
        }
        const Canvas* canvas = graphic->GetCanvas();
        if (!canvas) {
            continue;
        }
        Entry entry{canvas->SortingOrder(), canvas->EnableSequence(), {}, graphic};
        const GameObject* root = &canvas->GetGameObject();
        // Stops at the canvas's object, which must be the graphic's own object or one above it. A
        // graphic on the canvas's object itself adds no levels.
        for (const GameObject* at = &graphic->GetGameObject(); at != root; at = at->Parent()) {
            // Adding 1 keeps 0 free for the marker that follows the levels.
            entry.path.push_back(IndexAmongSiblings(*at) + 1);
        }
        // The walk went upwards, but the comparison has to start at the canvas.
        std::reverse(entry.path.begin(), entry.path.end());
        // 0 before any child's index: an object's own graphics draw before its children's.
        entry.path.push_back(0);
        // Component 2 on the first child of the canvas's second child gets {2, 1, 0, 2}. A graphic
        // on that second child gets {2, 0, ...}, which sorts before it.
        entry.path.push_back(IndexOnObject(*graphic));
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvasOrder != b.canvasOrder) {
            return a.canvasOrder < b.canvasOrder;
        }
        if (a.canvasSequence != b.canvasSequence) {
            return a.canvasSequence < b.canvasSequence;
        }
        // Vectors compare element by element. Paths within one canvas are all different, so it
        // does not matter that std::sort is not stable.
        return a.path < b.path;
    });
    std::vector<CanvasGraphic*> sorted;
    sorted.reserve(entries.size());
    for (const Entry& entry : entries) {
        sorted.push_back(entry.graphic);
    }
    return sorted;
}

std::optional<Rect> CanvasGraphic::ScreenRect() const {
    return CanvasRect::ScreenRectOf(GetGameObject());
}

Canvas* CanvasGraphic::GetCanvas() const {
    return CanvasRect::CanvasOf(GetGameObject());
}

void CanvasGraphic::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("color", color_);
    visitor("raycastTarget", raycastTarget_);
}

}  // namespace Engine
