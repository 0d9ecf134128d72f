#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Scene/Json.h"
#include "engine/Skeleton/SkeletonData.h"

namespace Engine {

// Turns a skeleton document into SkeletonData (what SkeletonData::Parse uses). Strict: an
// unknown member, a wrong type, a dangling name or keys out of time order is an error, so a
// typo never turns into a silent default. Stops at the first error.
class SkeletonParser {
public:
    explicit SkeletonParser(std::string file) : file_(std::move(file)) {}

    // nullptr on failure, with Error() naming the element ("<file>: <element>: <problem>").
    std::shared_ptr<SkeletonData> Parse(std::string_view text);
    const std::string& Error() const { return error_; }

private:
    void Fail(const std::string& element, const std::string& problem);
    bool Failed() const { return !error_.empty(); }
    bool CheckMembers(const Json& object, const std::string& element,
                      std::initializer_list<std::string_view> known);
    const Json* Member(const Json& object, std::string_view key, const std::string& element,
                       Json::value_t type, bool required);
    float Number(const Json& object, std::string_view key, const std::string& element,
                 float fallback);
    std::string Text(const Json& object, std::string_view key, const std::string& element,
                     bool required);
    bool Stepped(const Json& key, const std::string& element);

    void ParseBones(const Json& root, SkeletonData& data);
    void ParseSlots(const Json& root, SkeletonData& data);
    void ParseSkins(const Json& root, SkeletonData& data);
    void ParseAnimations(const Json& root, SkeletonData& data);
    void ParseAnimation(const Json& json, const std::string& element, const SkeletonData& data,
                        Animation& animation);
    // Checks that `keys` is a non-empty array of objects in time order; calls `each` per key.
    template <class Each>
    void ForEachKey(const Json& keys, const std::string& element, Each each);

    std::string file_;
    std::string error_;
};

}  // namespace Engine
