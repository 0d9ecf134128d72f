/*
 * Runs one popup through a full show, release and close cycle per Open call. The busy flag spans
 * the whole coroutine, so calls during a cycle do nothing.
 */
#include "app/Demo/PopupDemo.h"

#include <string>

#include "engine/Services/Log.h"

using namespace Engine;

void PopupDemo::Open() {
    if (!busy_ && popup_) {
        ShowPopupAsync();
    }
}

Task<void> PopupDemo::ShowPopupAsync() {
    busy_ = true;
    // The local keeps every step on the same popup, even if the field changes between awaits.
    const Ref<Utils::PopupBase> popup = popup_;
    Log::Info("popup: opening");
    co_await popup->ShowAsync();
    Log::Info("popup: open");
    co_await popup->HandleReleaseAsync();
    Log::Info("popup: released");
    popup->Close();
    co_await popup->HandleClose();
    ++closed_;
    Log::Info("popup: closed " + std::to_string(closed_) + " time(s)");
    busy_ = false;
}

void PopupDemo::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("popup", popup_);
}

void PopupDemo::VisitMethods(MethodVisitor& visitor) {
    Component::VisitMethods(visitor);
    visitor("Open", this, &PopupDemo::Open);
}
