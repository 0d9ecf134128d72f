#pragma once

#include <string>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Scene/Json.h"

namespace Engine {

class Component;
class DataAsset;
class GameObject;

// Prints declared fields as JSON, for state dumps and debugging. Values are written as a
// scene file writes them (vectors as arrays, colours as "#RRGGBBAA", enumerations by name,
// assets as paths), except references, which name what is there at run time:
//   object       {"ref": "Lobby/Room 1/Bed"}                      (its name path)
//   component    {"ref": "Lobby/Room 1/Bed", "component": "Game::Bed"}
//   data asset   {"asset": "data/config.json"}
//   empty        null
// Visiting changes nothing, so printing live objects is safe at any time.
class JsonFieldPrinter final : public FieldVisitor {
public:
    JsonFieldPrinter();

    // The fields visited so far, as one JSON object.
    const Json& Result() const { return stack_.front(); }

    static Json Print(Component& component);
    static Json Print(DataAsset& asset);
    // An object and its subtree in the layout of a scene file's object entry, without ids.
    static Json PrintObject(const GameObject& object);
    // "Root/Child/Grandchild" for a scene object.
    static std::string NamePath(const GameObject& object);

    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, int& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, Vector2& value) override;
    void Visit(std::string_view name, Vector3& value) override;
    void Visit(std::string_view name, Color& value) override;
    void Visit(std::string_view name, Rect& value) override;
    void Visit(std::string_view name, AssetRef& value) override;
    void VisitEnum(std::string_view name, int& value,
                   std::span<const std::string_view> names) override;
    void VisitRef(std::string_view name, RefBase& ref, bool (*accepts)(const Object*),
                  Type target) override;
    bool BeginList(std::string_view name, std::size_t& count) override;
    void EndList() override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;

    // A float as the shortest decimal that reads back as the same float (0.1f prints 0.1).
    static Json Number(float value);

private:
    void Put(std::string_view name, Json value);

    std::vector<Json> stack_;
    std::vector<std::string> names_;  // the field name of each open list or record
};

}  // namespace Engine
