#pragma once

#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/RichTextLabel.h"

namespace Gameplay::Tutorials {

// The few words the tutorial says beside its hand: a plate in the panels' style on the
// highlight's canvas, with one line of text. It takes no touches (its graphics are no raycast
// targets), so a tap meant for the highlighted element goes through. The plate keeps its
// designer size; a text wider than it is the level designer's to shorten.
class TutorialWords : public Engine::Component {
public:
    // Shows `words` beside the hand: below it when the plate fits there, otherwise above the
    // highlighted shape, otherwise at the bottom edge; across, centred on the hand and kept
    // _edgeMargin inside the canvas. `shape` and `hand` are the views already shown. Fades in
    // over 0.15 s. Empty words hide the plate.
    void Say(const std::string& words, const Engine::CanvasRect* shape,
             const Engine::CanvasRect* hand);
    // Shows `words` in the middle of the canvas, popping in, for `seconds`, then fades them out
    // and hides the plate; runs by itself.
    void Cheer(const std::string& words, float seconds);
    // Hides the plate at once, cutting its fades short.
    void Hide();

    bool Shown() const;
    std::string Words() const;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    // Stops the plate's tweens, sets the text, opacity 0 and scale 1, and activates it.
    void Prepare(const std::string& words);

    Engine::Ref<Engine::RichTextLabel> _label;
    Engine::Ref<Engine::CanvasGroup> _group;
    float _gap = 16.0f;         // [reference px] between the plate and the hand or the shape
    float _edgeMargin = 24.0f;  // [reference px] kept clear at the canvas's sides and bottom
    float _topMargin = 150.0f;  // [reference px] kept clear at the top, where the HUD sits
};

}  // namespace Gameplay::Tutorials
