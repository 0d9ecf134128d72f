#pragma once

#include <cstdint>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RichTextLabel.h"

namespace Gameplay::Upgrades::UI {

// One stat row of the upgrade panel's header: an icon, the figure now and what the next level
// adds.
class UIItemStatInfo : public Engine::Component {
public:
    // `next` is the increase: 0 leaves the next label empty, anything else reads "+{next}".
    void Setup(const Engine::AssetRef& icon, int32_t current, int32_t next);

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::CanvasImage> _icon;
    Engine::Ref<Engine::RichTextLabel> _current;
    Engine::Ref<Engine::RichTextLabel> _next;
};

}  // namespace Gameplay::Upgrades::UI
