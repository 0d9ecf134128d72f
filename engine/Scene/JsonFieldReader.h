#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Scene/AssetError.h"
#include "engine/Scene/Json.h"

namespace Engine {

// Sets declared fields from a JSON object of a scene, template or data file, for example
//   {"price": 40, "tint": "#FF8800", "bed": {"ref": "bed"}, "stops": [{"wait": 1.5}]}
// A field the object does not set keeps its value (the C++ default). Every problem is added
// to the error list with the file, object and component of `place` and the field's path, and
// reading goes on with the next field: a mistyped value, an unknown enum name, a reference to
// nothing or to the wrong type, a missing asset file, and, after the visit, names that no
// field declared. The field is left as it was when its value is wrong. A text that breaks its
// field's rule (TextRule) is reported too, but kept.
class JsonFieldReader final : public FieldVisitor {
public:
    // How references and asset paths are looked up; empty functions mean "none here".
    struct Links {
        // The object or component with this id in the file being read, or nullptr.
        std::function<Object*(std::string_view id)> findId;
        // The loaded data asset at this path (relative to the assets folder), or nullptr after
        // adding the reasons to `errors`.
        std::function<Object*(const std::string& path, std::vector<AssetError>& errors)> loadAsset;
        // Whether a file exists under the assets folder.
        std::function<bool(const std::string& path)> assetExists;
    };

    JsonFieldReader(const Json& fields, AssetError place, const Links& links,
                    std::vector<AssetError>& errors);

    // Visits `target`'s fields and then reports the names it did not declare.
    template <class T>
    void ReadInto(T& target) {
        target.VisitFields(*this);
        Finish();
    }
    void Finish();

    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, int& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void VisitChecked(std::string_view name, std::string& value, const TextRule& rule) override;
    void Visit(std::string_view name, Vector2& value) override;
    void Visit(std::string_view name, Vector3& value) override;
    void Visit(std::string_view name, Color& value) override;
    void Visit(std::string_view name, Rect& value) override;
    void Visit(std::string_view name, AssetRef& value) override;
    void VisitEnum(std::string_view name, int& value,
                   std::span<const std::string_view> names) override;
    void VisitRef(std::string_view name, RefBase& ref, bool (*accepts)(const Object*),
                  Type target) override;
    // Reads the bindings and makes them listeners; one that does not resolve is an error.
    void VisitEvent(std::string_view name, Event<>& event) override;
    bool BeginList(std::string_view name, std::size_t& count) override;
    void EndList() override;
    void BeginItem(std::size_t index) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;

    // Value parsers shared with the scene builder (object placement). Each returns the reason
    // when `json` is not of the form, and leaves `value` as it was.
    static std::optional<std::string> Parse(const Json& json, Vector3& value);
    static std::optional<std::string> Parse(const Json& json, Vector2& value);
    static std::optional<std::string> Parse(const Json& json, Color& value);
    static std::optional<std::string> Parse(const Json& json, Rect& value);
    // A short description of a JSON value for messages: "a string (\"cheap\")".
    static std::string Describe(const Json& json);

private:
    struct Frame {
        const Json* node;
        std::string path;  // field path of this node ("stops[1]"); empty at the top
        std::size_t item = 0;
        std::vector<std::string> declared;  // names asked for, in order
    };

    // The value of field `name` in the current frame (the current item in a list), or nullptr
    // when it is not set. Records the name as declared.
    const Json* Lookup(std::string_view name);
    std::string FieldPath(std::string_view name) const;
    void Error(std::string_view name, std::string message);
    void ReportUnknown(const Frame& frame);

    AssetError place_;
    const Links& links_;
    std::vector<AssetError>& errors_;
    std::vector<Frame> frames_;
    std::string lastPath_;  // field path of the last Lookup, for messages
};

}  // namespace Engine
