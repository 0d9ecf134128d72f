#include "game/Utils/PopupBackKey.h"

#include <tuple>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Render/Canvas.h"
#include "engine/Render/CanvasRect.h"
#include "engine/UI/EventSystem.h"
#include "game/Utils/PopupBase.h"

namespace Utils {

PopupBase* PopupBackKey::TopmostOpenPopup() const {
    const Engine::Runtime* runtime = GetGameObject().GetRuntime();
    if (!runtime) {
        return nullptr;
    }
    // Canvases draw by sorting order, then in the order they were enabled; inside one canvas
    // a panel later in depth-first order draws over the earlier ones.
    PopupBase* top = nullptr;
    std::tuple<int, std::uint64_t> topOrder{};
    for (PopupBase* popup : runtime->FindObjectsOfType<PopupBase>()) {
        if (!popup->IsOpen()) {
            continue;
        }
        const Engine::Canvas* canvas = Engine::CanvasRect::CanvasOf(popup->GetGameObject());
        const std::tuple<int, std::uint64_t> order =
            canvas ? std::tuple{canvas->SortingOrder(), canvas->EnableSequence()}
                   : std::tuple<int, std::uint64_t>{};
        if (!top || order >= topOrder) {
            top = popup;
            topOrder = order;
        }
    }
    return top;
}

void PopupBackKey::Update(float) {
    if (!Engine::Input::BackPressed() || !Engine::EventSystem::TakesAllInput()) {
        return;
    }
    if (PopupBase* popup = TopmostOpenPopup()) {
        popup->Release();
    }
}

}  // namespace Utils
