/*
 * Shows one upgradable item as a list entry and reports taps on it. UpdateData binds the item and
 * refreshes icon and level, but leaves the background to Select and Unselect. A tap only raises
 * Selected; the highlight changes when a listener calls those.
 */
#include "game/Gameplay/Upgrades/UI/UIUpgradeItem.h"

#include <string>

namespace Gameplay::Upgrades::UI {

void UIUpgradeItem::UpdateData(UpgradableItem& item) {
    if (_icon) {
        _icon->SetImage(item.GetIconForLevel(item.Level()).path);
    }
    if (_levelLabel) {
        _levelLabel->SetText(std::to_string(item.Level()));
    }
    _item = &item;
}

void UIUpgradeItem::Select() {
    SetBackground(_selected);
}

void UIUpgradeItem::Unselect() {
    // Reads the level at the time of the call, so call it after UpdateData; with no item bound it
    // uses _unselected.
    SetBackground(_item && _item->Level() == 0 ? _locked : _unselected);
}

void UIUpgradeItem::OnClick() {
    Selected.Invoke(this);
}

void UIUpgradeItem::SetBackground(const Engine::AssetRef& sprite) {
    if (_background) {
        _background->SetImage(sprite.path);
    }
}

void UIUpgradeItem::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_icon", _icon);
    visitor("_background", _background);
    visitor("_levelLabel", _levelLabel);
    visitor("_selected", _selected);
    visitor("_unselected", _unselected);
    visitor("_locked", _locked);
}

void UIUpgradeItem::VisitMethods(Engine::MethodVisitor& visitor) {
    Engine::Component::VisitMethods(visitor);
    visitor("OnClick", this, &UIUpgradeItem::OnClick);
}

}  // namespace Gameplay::Upgrades::UI
