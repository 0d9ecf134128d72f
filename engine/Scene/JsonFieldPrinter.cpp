/*
 * Turns the declared fields of components and data assets, and whole object trees, into JSON. A
 * visitor keeps a stack of open JSON nodes: the result object is at the bottom, and the lists and
 * records still being visited sit above it. Plain values and references are written into the top
 * node, while closing a list or record moves that node into the one below. Each Begin therefore
 * needs its End before the result is read. For objects, the name, active state, placement and
 * children are wrapped around the fields of each component.
 */
#include "engine/Scene/JsonFieldPrinter.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Scene/DataAsset.h"

namespace Engine {

// The root object stays at the bottom of the stack for the printer's whole life: Result returns
// the front, and Put needs an open node to write to.
JsonFieldPrinter::JsonFieldPrinter() {
    stack_.push_back(Json::object());
}

// Widening the float directly would expose its rounding error, with 0.1f becoming about
// 0.10000000149. Printing the shortest decimal text and parsing that as a double gives the double
// nearest to 0.1 instead.
Json JsonFieldPrinter::Number(float value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    // to_chars writes no terminator and strtod below needs one. The shortest form of a float is
    // well under 32 characters, so there is room for it.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
#else
    // The browser build's library cannot print floating point with to_chars: the fewest
    // significant digits that read back as the same float are the same number.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        // For 0.1f the first round is enough, since "0.1" reads back as the same float. A NaN
        // equals nothing, so it runs through all nine rounds and keeps the last text.
        if (std::strtof(buffer, nullptr) == value) {
            break;
        }
    }
#endif
    return Json(std::strtod(buffer, nullptr));
}

std::string JsonFieldPrinter::NamePath(const GameObject& object) {
    std::string path = object.Name();
    // Each ancestor is put in front, so the path grows from "Bed" to "Room 1/Bed" to "Lobby/Room
    // 1/Bed". Siblings with equal names get equal paths.
    for (const GameObject* parent = object.Parent(); parent; parent = parent->Parent()) {
        path = parent->Name() + "/" + path;
    }
    return path;
}

void JsonFieldPrinter::Put(std::string_view name, Json value) {
    Json& top = stack_.back();
    // Elements of a list have no key, so the name is dropped inside an array. In an object, a
    // second value under the same name replaces the first.
    if (top.is_array()) {
        top.push_back(std::move(value));
    } else {
        top[std::string(name)] = std::move(value);
    }
}

void JsonFieldPrinter::Visit(std::string_view name, bool& value) {
    Put(name, value);
}
void JsonFieldPrinter::Visit(std::string_view name, int& value) {
    Put(name, value);
}
void JsonFieldPrinter::Visit(std::string_view name, float& value) {
    Put(name, Number(value));
}
void JsonFieldPrinter::Visit(std::string_view name, std::string& value) {
    Put(name, value);
}
void JsonFieldPrinter::Visit(std::string_view name, Vector2& value) {
    Put(name, Json::array({Number(value.x), Number(value.y)}));
}
void JsonFieldPrinter::Visit(std::string_view name, Vector3& value) {
    Put(name, Json::array({Number(value.x), Number(value.y), Number(value.z)}));
}
void JsonFieldPrinter::Visit(std::string_view name, Color& value) {
    Put(name, value.ToHex());
}
void JsonFieldPrinter::Visit(std::string_view name, Rect& value) {
    Put(name,
        Json::array({Number(value.x), Number(value.y), Number(value.width), Number(value.height)}));
}
void JsonFieldPrinter::Visit(std::string_view name, AssetRef& value) {
    if (value.Empty()) {
        Put(name, nullptr);
    } else {
        // The item follows the path after a "#": path "a.svg" with item "bed" prints "a.svg#bed".
        Put(name, value.item.empty() ? value.path : value.path + "#" + value.item);
    }
}

void JsonFieldPrinter::VisitEnum(std::string_view name, int& value,
                                 std::span<const std::string_view> names) {
    // With three names, 1 prints the second name, while 3 and -1 fall through to the plain number.
    if (value >= 0 && static_cast<std::size_t>(value) < names.size()) {
        Put(name, std::string(names[static_cast<std::size_t>(value)]));
    } else {
        Put(name, value);  // not a named value: show the number rather than hide it
    }
}

void JsonFieldPrinter::VisitRef(std::string_view name, RefBase& ref, bool (*)(const Object*),
                                Type) {
    Object* target = ref.GetObject();
    // An empty reference is settled first, then the casts pick the form by the target's run-time
    // type. A component has to be found through its object, so its type name is added to tell it
    // from others there.
    if (!target) {
        Put(name, nullptr);
    } else if (auto* object = dynamic_cast<GameObject*>(target)) {
        Put(name, Json{{"ref", NamePath(*object)}});
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        Put(name, Json{{"ref", NamePath(component->GetGameObject())},
                       {"component", TypeName(TypeOf(*component))}});
    } else if (auto* asset = dynamic_cast<DataAsset*>(target)) {
        Put(name, Json{{"asset", asset->Path()}});
    } else {
        Put(name, Json{{"ref", target->Name()}});
    }
}

// The count is left as it came in, because printing must not resize the list it reads.
bool JsonFieldPrinter::BeginList(std::string_view name, std::size_t&) {
    names_.emplace_back(name);
    stack_.push_back(Json::array());
    return true;
}

void JsonFieldPrinter::EndList() {
    // The node is popped before Put so that it lands in its parent. Its name is popped only
    // afterwards, because Put still reads it through a view.
    Json list = std::move(stack_.back());
    stack_.pop_back();
    Put(names_.back(), std::move(list));
    names_.pop_back();
}

bool JsonFieldPrinter::BeginRecord(std::string_view name) {
    names_.emplace_back(name);
    stack_.push_back(Json::object());
    return true;
}

void JsonFieldPrinter::EndRecord() {
    EndList();  // the same: close the node and put it under its name
}

Json JsonFieldPrinter::Print(Component& component) {
    JsonFieldPrinter printer;
    component.VisitFields(printer);
    return printer.Result();
}

Json JsonFieldPrinter::Print(DataAsset& asset) {
    JsonFieldPrinter printer;
    asset.VisitFields(printer);
    return printer.Result();
}

Json JsonFieldPrinter::PrintObject(const GameObject& object) {
    const Transform& transform = object.GetTransform();
    const Vector3 position = transform.LocalPosition();
    const Vector3 rotation = transform.LocalEulerAngles();
    const Vector3 scale = transform.LocalScale();
    Json entry{
        {"name", object.Name()},
        {"active", object.ActiveSelf()},
        {"position", Json::array({Number(position.x), Number(position.y), Number(position.z)})},
        {"rotation", Json::array({Number(rotation.x), Number(rotation.y), Number(rotation.z)})},
        {"scale", Json::array({Number(scale.x), Number(scale.y), Number(scale.z)})},
    };
    Json components = Json::array();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        // Print gives each component a fresh printer, so its fields start from an empty object and
        // cannot mix with those of its neighbours.
        components.push_back(
            Json{{"type", TypeName(TypeOf(component))}, {"fields", Print(component)}});
    }
    entry["components"] = std::move(components);
    Json children = Json::array();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        // Recurses depth first, so each child's entry is complete, with its own subtree, before it
        // is added here.
        children.push_back(PrintObject(object.Child(i)));
    }
    entry["children"] = std::move(children);
    return entry;
}

}  // namespace Engine
