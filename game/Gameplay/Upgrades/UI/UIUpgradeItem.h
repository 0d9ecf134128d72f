#pragma once

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Events/Event.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RichTextLabel.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace Gameplay::Upgrades::UI {

// One entry of the upgrade panel's item list: the item's stage icon and level, on a background
// that tells selected, bought or not yet bought apart. The scene binds its button to OnClick.
class UIUpgradeItem : public Engine::Component {
public:
    // Raised with this entry when the player taps it.
    Engine::Event<UIUpgradeItem*> Selected;

    UpgradableItem* Item() const { return _item.Get(); }

    void UpdateData(UpgradableItem& item);
    // Background _selected.
    void Select();
    // Background _locked while the item is at level 0, otherwise _unselected.
    void Unselect();
    void OnClick();

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

private:
    void SetBackground(const Engine::AssetRef& sprite);

    Engine::Ref<Engine::CanvasImage> _icon;
    Engine::Ref<Engine::CanvasImage> _background;
    Engine::Ref<Engine::RichTextLabel> _levelLabel;
    Engine::AssetRef _selected{Engine::AssetKind::Image};
    Engine::AssetRef _unselected{Engine::AssetKind::Image};
    Engine::AssetRef _locked{Engine::AssetKind::Image};
    Engine::Ref<UpgradableItem> _item;
};

}  // namespace Gameplay::Upgrades::UI
