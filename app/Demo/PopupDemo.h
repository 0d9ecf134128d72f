#pragma once

#include "engine/Core/Component.h"
#include "engine/Object/Object.h"
#include "engine/Tasks/Task.h"
#include "game/Utils/PopupBase.h"

// Demo behaviour: Open (bound to a button in the scene) shows the popup, waits for it to be
// released, closes it and waits until it is gone, logging each step, as the game's panels do.
class PopupDemo : public Engine::Component {
public:
    void Open();
    int Closed() const { return closed_; }

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

private:
    Engine::Task<void> ShowPopupAsync();

    Engine::Ref<Utils::PopupBase> popup_;
    bool busy_ = false;
    int closed_ = 0;
};
