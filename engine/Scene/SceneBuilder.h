#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/ObjectTemplate.h"
#include "engine/Scene/AssetError.h"
#include "engine/Scene/Json.h"

namespace Engine {

class AssetStore;

// Builds the objects of a scene or template file (see docs/scene-format.md) through a
// factory that says where objects go: into a scene that is still loading, or into detached
// trees (templates, checks). Works in two passes: first every object and component is made
// and every id is known, then the fields are read, a template's own before the overrides of
// the file that instances it, so references may point forwards and into instances.
// Everything wrong is collected; the caller discards what was built when Build fails.
class SceneBuilder {
public:
    enum class Kind {
        Scene,     // any number of root objects
        Template,  // exactly one
    };

    class Factory {
    public:
        virtual ~Factory() = default;
        virtual GameObject& CreateRoot(std::string name) = 0;
        virtual GameObject& CreateChild(GameObject& parent, std::string name) = 0;
    };

    // Detached trees, one ObjectTemplate per root.
    class DetachedTrees final : public Factory {
    public:
        GameObject& CreateRoot(std::string name) override;
        GameObject& CreateChild(GameObject& parent, std::string name) override;
        std::vector<std::unique_ptr<ObjectTemplate>> roots;
    };

    SceneBuilder(AssetStore& assets, Factory& factory);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Builds `document`, read from `file` (relative to the assets folder), then asks every
    // component made for what it cannot run with (Component::CheckFields). Returns true when
    // no error was found; otherwise the errors, duplicates removed, are appended to `errors`.
    bool Build(const std::string& file, const Json& document, Kind kind,
               std::vector<AssetError>& errors);

    // The "name" of a scene or template document, or empty.
    static std::string DocumentName(const Json& document);

private:
    struct Instance;
    struct Step;
    struct Built;

    const Json* CheckHeader(const std::string& file, const Json& document, Kind kind);
    GameObject* BuildEntry(const Json& entry, GameObject* parent, Instance& instance,
                           const std::string& parentPath, std::size_t index);
    GameObject* BuildObject(const Json& entry, GameObject* parent, Instance& instance,
                            const std::string& parentPath, std::size_t index);
    GameObject* BuildInstance(const Json& entry, GameObject* parent, Instance& instance,
                              const std::string& parentPath, std::size_t index);
    void BuildComponent(const Json& entry, GameObject& object, Instance& instance,
                        const std::string& path);
    void RegisterId(const Json& id, Object& target, Instance& instance, const std::string& path);
    void ApplyPlacement(const Json& entry, GameObject& object, const std::string& file,
                        const std::string& path);
    void ApplySteps(Instance& instance);
    void CheckComponents();
    void ApplyOverrides(const Step& step, Instance& outer);
    void ReadFields(const Json& fields, Component& component, Instance& scope,
                    const std::string& path);
    void Error(const std::string& file, const std::string& object, std::string message,
               std::string field = {}, std::string component = {});

    AssetStore& assets_;
    Factory& factory_;
    std::vector<AssetError>* errors_ = nullptr;
    std::vector<std::unique_ptr<Instance>> instances_;
    std::vector<Built> built_;
    std::vector<std::string> templateStack_;
    // Types a scene holds once: the name path of the first one built.
    std::map<std::string, std::string> onePerScene_;
};

}  // namespace Engine
