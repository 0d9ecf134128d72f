#include "engine/Render/CanvasGraphic.h"

#include "engine/Core/GameObject.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/EnableSequence.h"

namespace Engine {

namespace {
std::vector<CanvasGraphic*>& EnabledGraphics() {
    static std::vector<CanvasGraphic*> graphics;
    return graphics;
}
}  // namespace

const std::vector<CanvasGraphic*>& CanvasGraphic::Enabled() {
    return EnabledGraphics();
}

std::optional<Rect> CanvasGraphic::ScreenRect() const {
    return CanvasRect::ScreenRectOf(GetGameObject());
}

Canvas* CanvasGraphic::GetCanvas() const {
    return CanvasRect::CanvasOf(GetGameObject());
}

void CanvasGraphic::OnEnable() {
    enableSequence_ = EnableSequence::Next();
    EnabledGraphics().push_back(this);
}

void CanvasGraphic::OnDisable() {
    std::erase(EnabledGraphics(), this);
}

void CanvasGraphic::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("color", color_);
    visitor("raycastTarget", raycastTarget_);
}

}  // namespace Engine
