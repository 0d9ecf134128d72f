#pragma once

#include <cstdint>
#include <optional>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Color.h"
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
    // The next label in `color` while what the next level adds cannot be had now (its energy
    // is short), else in the label's own colour.
    void ShowShortfall(bool shortfall, const Engine::Color& color);

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::CanvasImage> _icon;
    Engine::Ref<Engine::RichTextLabel> _current;
    Engine::Ref<Engine::RichTextLabel> _next;
    std::optional<Engine::Color>
        nextColor_;  // the next label's own colour, kept at the first change
};

}  // namespace Gameplay::Upgrades::UI
