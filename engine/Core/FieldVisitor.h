#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Events/Event.h"
#include "engine/Math/Color.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"

namespace Engine {

// Names of an enumeration whose values run from 0 without gaps, for fields set by name:
//   template <> struct EnumNames<Mode> {
//       static constexpr std::string_view names[] = {"Walk", "Drive"};
//   };
template <class E>
struct EnumNames;

class FieldVisitor;

// A rule that a text field's value must follow (a generated identifier, say). `accepts` tells
// whether a value is right; `expected` describes right values for messages ("32 digits").
// `unique`: no two data assets may hold one value in fields of this rule (the asset check
// compares the fields that data assets declare at their top level).
struct TextRule {
    bool (*accepts)(std::string_view text);
    std::string_view expected;
    bool unique = false;
};

template <class T>
concept FieldRecord = requires(T record, FieldVisitor& visitor) {
    record.Fields(visitor);
};

template <class T>
struct IsFieldList : std::false_type {};
template <class T, class A>
struct IsFieldList<std::vector<T, A>> : std::true_type {};

// Components declare their designer-set fields once, by name:
//   void VisitFields(FieldVisitor& v) override { Base::VisitFields(v); v("speed", speed_); }
// The same declaration loads scene files, copies templates and prints state. Field kinds:
// bool, int, float, std::string, Vector2, Vector3, Color, Rect, enumerations with EnumNames,
// Ref<T> to objects and components, AssetRef to files under the assets folder, records (structs
// with a Fields(FieldVisitor&) member), std::vector of any of these, and Event<> (argument-less
// events, whose scene bindings are a list of EventBinding records).
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(std::string_view name, T& value) {
        if constexpr (std::is_same_v<T, Event<>>) {
            VisitEvent(name, value);
        } else if constexpr (std::is_base_of_v<RefBase, T>) {
            VisitRef(name, value, &T::Accepts, TypeOfTarget<T>());
        } else if constexpr (std::is_enum_v<T>) {
            int number = static_cast<int>(value);
            VisitEnum(name, number, std::span<const std::string_view>(EnumNames<T>::names));
            value = static_cast<T>(number);
        } else if constexpr (IsFieldList<T>::value) {
            static_assert(!std::is_same_v<typename T::value_type, bool>, "use a list of ints");
            std::size_t count = value.size();
            if (BeginList(name, count)) {
                value.resize(count);
                for (std::size_t i = 0; i < value.size(); ++i) {
                    BeginItem(i);
                    (*this)(std::string_view{}, value[i]);
                    EndItem();
                }
                EndList();
            }
        } else if constexpr (FieldRecord<T>) {
            if (BeginRecord(name)) {
                value.Fields(*this);
                EndRecord();
            }
        } else {
            Visit(name, value);
        }
    }

    // A text field that must follow `rule`; an unset field must follow it too.
    void operator()(std::string_view name, std::string& value, const TextRule& rule) {
        VisitChecked(name, value, rule);
    }

    virtual void Visit(std::string_view name, bool& value) = 0;
    virtual void Visit(std::string_view name, int& value) = 0;
    virtual void Visit(std::string_view name, float& value) = 0;
    virtual void Visit(std::string_view name, std::string& value) = 0;
    virtual void Visit(std::string_view name, Vector2& value) = 0;
    virtual void Visit(std::string_view name, Vector3& value) = 0;
    virtual void Visit(std::string_view name, Color& value) = 0;
    virtual void Visit(std::string_view name, Rect& value) = 0;
    virtual void Visit(std::string_view name, AssetRef& value) = 0;
    virtual void VisitEnum(std::string_view name, int& value,
                           std::span<const std::string_view> names) = 0;
    // `accepts` tells whether an object may be stored in the reference; `target` names the
    // referenced type for messages.
    virtual void VisitRef(std::string_view name, RefBase& ref, bool (*accepts)(const Object*),
                          Type target) = 0;

    // Readers check the rule; every other visitor sees a plain text.
    virtual void VisitChecked(std::string_view name, std::string& value, const TextRule&) {
        Visit(name, value);
    }

    // An argument-less event: its scene bindings, visited as a list of records. A loader or a
    // copier overrides this to turn the bindings into listeners once they are set.
    virtual void VisitEvent(std::string_view name, Event<>& event) {
        (*this)(name, event.Bindings());
    }

    // A list: the visitor may change `count` (a loader does); the caller then resizes the list
    // and visits each item between BeginItem and EndItem. Returns false to skip the list.
    virtual bool BeginList(std::string_view name, std::size_t& count) = 0;
    virtual void EndList() {}
    virtual void BeginItem(std::size_t) {}
    virtual void EndItem() {}
    // A record; returns false to skip it.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() {}

private:
    template <class R>
    static Type TypeOfTarget() {
        using Target = std::remove_pointer_t<decltype(std::declval<R&>().Get())>;
        return TypeOf<Target>();
    }
};

}  // namespace Engine
