#pragma once

#include <functional>
#include <string_view>

namespace Engine {

// Components list the methods without arguments that scene files may bind events to, beside
// their fields:
//   void VisitMethods(MethodVisitor& v) override { Base::VisitMethods(v); v("Release", this,
//   &Popup::Release); }
// The list is the whole of what a binding can call: a name not listed is a load error.
class MethodVisitor {
public:
    virtual ~MethodVisitor() = default;

    template <class T, class Self>
    void operator()(std::string_view name, Self* self, void (T::*method)()) {
        T* target = self;
        Visit(name, [target, method] { (target->*method)(); });
    }

    // `call` runs the method on the visited component.
    virtual void Visit(std::string_view name, std::function<void()> call) = 0;
};

}  // namespace Engine
