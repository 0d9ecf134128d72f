/*
 * Copies an object tree in two passes. CopyTree first builds the objects and components and
 * records in `copies` which copy belongs to which original. Then, one component at a time, a
 * Collector lists the original's fields and a Writer replays the list into the copy. A field may
 * refer to an object further down the tree, so the copies must exist before references are
 * redirected. Entries are matched by their position in the list, not by field name.
 */
#include "engine/Core/TemplateCopier.h"

#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Core/EventBinder.h"
#include "engine/Core/ObjectTemplate.h"
#include "engine/Services/Log.h"

namespace Engine {
namespace {

struct ListMark {
    std::size_t count;
};
// Holds no data; it lets the Writer check that a record begins at the same place.
struct RecordMark {};
// Held by value, and as a type apart from int*, so that an enum and a plain int field never match
// each other.
struct EnumValue {
    int value;
};
struct RefValue {
    Object* target;
};

using Entry = std::variant<bool*, int*, float*, std::string*, Vector2*, Vector3*, Color*, Rect*,
                           AssetRef*, EnumValue, RefValue, ListMark, RecordMark>;

// Reads the original's fields in declaration order.
class Collector final : public FieldVisitor {
public:
    // Mostly pointers into the original, which must stay unchanged until the Writer is done. A
    // bool followed by a list of two ints gives bool*, ListMark{2}, int*, int*.
    std::vector<Entry> entries;

    void Visit(std::string_view, bool& v) override { entries.emplace_back(&v); }
    void Visit(std::string_view, int& v) override { entries.emplace_back(&v); }
    void Visit(std::string_view, float& v) override { entries.emplace_back(&v); }
    void Visit(std::string_view, std::string& v) override { entries.emplace_back(&v); }
    void Visit(std::string_view, Vector2& v) override { entries.emplace_back(&v); }
    void Visit(std::string_view, Vector3& v) override { entries.emplace_back(&v); }
    void Visit(std::string_view, Color& v) override { entries.emplace_back(&v); }
    void Visit(std::string_view, Rect& v) override { entries.emplace_back(&v); }
    void Visit(std::string_view, AssetRef& v) override { entries.emplace_back(&v); }
    void VisitEnum(std::string_view, int& v, std::span<const std::string_view>) override {
        entries.emplace_back(EnumValue{v});
    }
    void VisitRef(std::string_view, RefBase& ref, bool (*)(const Object*), Type) override {
        entries.emplace_back(RefValue{ref.GetObject()});
    }
    bool BeginList(std::string_view, std::size_t& count) override {
        entries.emplace_back(ListMark{count});
        return true;
    }
    bool BeginRecord(std::string_view) override {
        entries.emplace_back(RecordMark{});
        return true;
    }
};

// Writes them into the copy, which has the same type and so the same declarations.
class Writer final : public FieldVisitor {
public:
    Writer(const std::vector<Entry>& entries,
           const std::unordered_map<const Object*, Object*>& copies)
        : entries_(entries), copies_(copies) {}

    void Visit(std::string_view, bool& v) override { v = *Next<bool*>(); }
    void Visit(std::string_view, int& v) override { v = *Next<int*>(); }
    void Visit(std::string_view, float& v) override { v = *Next<float*>(); }
    void Visit(std::string_view, std::string& v) override { v = *Next<std::string*>(); }
    void Visit(std::string_view, Vector2& v) override { v = *Next<Vector2*>(); }
    void Visit(std::string_view, Vector3& v) override { v = *Next<Vector3*>(); }
    void Visit(std::string_view, Color& v) override { v = *Next<Color*>(); }
    void Visit(std::string_view, Rect& v) override { v = *Next<Rect*>(); }
    void Visit(std::string_view, AssetRef& v) override { v = *Next<AssetRef*>(); }
    void VisitEnum(std::string_view, int& v, std::span<const std::string_view>) override {
        v = Next<EnumValue>().value;
    }
    void VisitRef(std::string_view, RefBase& ref, bool (*accepts)(const Object*), Type) override {
        Object* target = Next<RefValue>().target;
        // Null and objects outside the tree have no entry in `copies` and are kept. A reference
        // from the root to its own child becomes one to the copied child.
        auto copy = copies_.find(target);
        if (copy != copies_.end()) {
            target = copy->second;
        }
        ref.Assign(target, accepts);
    }
    void VisitEvent(std::string_view name, Event<>& event) override {
        // The Collector leaves events to the base visitor, so the same base call here uses up the
        // same entries. Binding comes after it, and a problem is logged without stopping the copy.
        FieldVisitor::VisitEvent(name, event);
        for (const EventBinder::Problem& problem : EventBinder::Bind(event)) {
            Log::Error("a copied event binding does not resolve: " + problem.message);
        }
    }
    bool BeginList(std::string_view, std::size_t& count) override {
        // With ListMark{2} the caller is told of two elements, whatever the copy held before, and
        // the entries that follow fill them.
        count = Next<ListMark>().count;
        return true;
    }
    bool BeginRecord(std::string_view) override {
        Next<RecordMark>();
        return true;
    }

private:
    // Takes the next entry and moves on. With the entries bool*, int*, a second call that asks for
    // float* throws, since index 1 holds another type.
    template <class T>
    T Next() {
        // Both sides declare the same fields; a mismatch means a VisitFields that depends on
        // the object's state, which copying cannot support.
        if (index_ >= entries_.size() || !std::holds_alternative<T>(entries_[index_])) {
            throw std::logic_error("a component declares different fields on two instances");
        }
        return std::get<T>(entries_[index_++]);
    }
    const std::vector<Entry>& entries_;
    const std::unordered_map<const Object*, Object*>& copies_;
    std::size_t index_ = 0;
};

struct Pair {
    const Component* original;
    Component* copy;
};

// Returns the copied root, or null for a child: its parent already owns it, so the recursive
// call's result is dropped. `owner` is used just for making children.
std::unique_ptr<GameObject> CopyTree(const GameObject& original,
                                     std::unordered_map<const Object*, Object*>& copies,
                                     std::vector<Pair>& pairs, ObjectTemplate* owner,
                                     GameObject* parent) {
    std::unique_ptr<GameObject> made;
    GameObject* copy = nullptr;
    if (parent) {
        copy = &owner->CreateChild(*parent, original.Name());
    } else {
        made = std::make_unique<GameObject>(original.Name());
        copy = made.get();
    }
    copy->SetActive(original.ActiveSelf());
    copy->GetTransform().SetLocalPosition(original.GetTransform().LocalPosition());
    copy->GetTransform().SetLocalRotation(original.GetTransform().LocalRotation());
    copy->GetTransform().SetLocalScale(original.GetTransform().LocalScale());
    copies[&original] = copy;
    for (std::size_t i = 0; i < original.ComponentCount(); ++i) {
        const Component& component = original.ComponentAt(i);
        const ComponentType* type = TypeRegistry::Find(TypeOf(component));
        // A component that cannot be made is left out with an error, and the rest of the tree is
        // still copied.
        if (!type || !type->create) {
            Log::Error("cannot copy the component " + TypeName(TypeOf(component)) + " of '" +
                       original.Name() + "': its type cannot be made by name");
            continue;
        }
        // Its declared fields are not filled in yet; Copy does that from `pairs` once the whole
        // tree stands.
        Component& added = copy->AddComponent(type->create());
        copies[&component] = &added;
        pairs.push_back({&component, &added});
    }
    for (std::size_t i = 0; i < original.ChildCount(); ++i) {
        CopyTree(original.Child(i), copies, pairs, owner, copy);
    }
    return made;
}

}  // namespace

std::unique_ptr<GameObject> TemplateCopier::Copy(const GameObject& original) {
    std::unordered_map<const Object*, Object*> copies;
    std::vector<Pair> pairs;
    // The copy is built detached: a throwaway template owns nothing but lends CreateChild.
    ObjectTemplate scratch("");
    std::unique_ptr<GameObject> root = CopyTree(original, copies, pairs, &scratch, nullptr);
    for (const Pair& pair : pairs) {
        Collector collector;
        // VisitFields is not const because a Writer changes fields through it; the Collector's own
        // methods only read them.
        const_cast<Component*>(pair.original)->VisitFields(collector);
        Writer writer(collector.entries, copies);
        pair.copy->VisitFields(writer);
    }
    return root;
}

}  // namespace Engine
