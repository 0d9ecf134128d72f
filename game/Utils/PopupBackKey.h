#pragma once

#include "engine/Core/Component.h"

namespace Utils {

class PopupBase;

// Escape and the phone's back key ask the open panel to go, as its close control does: the
// topmost open PopupBase is released. Nothing happens with no panel open, nor while UI input
// is blocked (the UI event system off or absent) or held to one control. Main thread only.
class PopupBackKey : public Engine::Component {
public:
    // The open panel drawn over all others, or nullptr.
    PopupBase* TopmostOpenPopup() const;

protected:
    void Update(float deltaTime) override;
};

}  // namespace Utils
