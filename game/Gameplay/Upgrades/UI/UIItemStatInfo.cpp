/*
 * Writes one stat row, skipping each label or icon that is not set, and switches the next label
 * between a warning colour and its own.
 */
#include "game/Gameplay/Upgrades/UI/UIItemStatInfo.h"

#include <string>

namespace Gameplay::Upgrades::UI {

void UIItemStatInfo::Setup(const Engine::AssetRef& icon, int32_t current, int32_t next) {
    if (_icon) {
        _icon->SetImage(icon.path);
    }
    if (_current) {
        _current->SetText(std::to_string(current));
    }
    if (_next) {
        _next->SetText(next == 0 ? std::string() : "+" + std::to_string(next));
    }
}

void UIItemStatInfo::ShowShortfall(bool shortfall, const Engine::Color& color) {
    if (!_next) {
        return;
    }
    // Read once, before the first recolouring; reading it on a later call could take the shortfall
    // colour for the label's own.
    if (!nextColor_) {
        nextColor_ = _next->GetColor();
    }
    _next->SetColor(shortfall ? color : *nextColor_);
}

void UIItemStatInfo::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_icon", _icon);
    visitor("_current", _current);
    visitor("_next", _next);
}

}  // namespace Gameplay::Upgrades::UI
