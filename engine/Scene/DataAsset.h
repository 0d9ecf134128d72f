#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Object/Object.h"
#include "engine/Scene/AssetError.h"

namespace Engine {

class AssetStore;
class DataAsset;

struct DataAssetType {
    Type type;
    std::string name;  // namespace-qualified, as written in the file's "type"
    std::function<std::unique_ptr<DataAsset>()> create;
};

// A designer-set record that lives in its own file under the assets folder rather than on a
// scene object (the game's save settings, price tables). The file is
//   {"type": "Game::SaverConfig", "fields": {"slots": 3}}
// with the fields by the names VisitFields declares; unset fields keep their C++ defaults.
// An AssetStore loads each file once and keeps the instance for the run, so a Ref<T> to it
// (a component field given {"asset": "data/config.json"}) stays valid. Its Name() is its path.
class DataAsset : public Object {
public:
    DataAsset() = default;
    ~DataAsset() override = default;

    virtual void VisitFields(FieldVisitor&) {}
    // After the fields loaded without error: what their types cannot catch (a name that refers
    // to nothing in the file). Each problem sets `field` (a path such as "states[1].next") and
    // `message`; the store adds the file and type, and the asset then fails to load.
    virtual void CheckFields(std::vector<AssetError>&) const {}

    // Relative to the assets folder; empty for an instance not loaded from a file.
    const std::string& Path() const { return path_; }

    // Makes T loadable by name. Idempotent. Data-asset types are kept apart from component
    // types: a file can only name a data asset, a scene only a component.
    template <class T>
    static const DataAssetType& Register() {
        static_assert(std::is_base_of_v<DataAsset, T> && std::is_default_constructible_v<T>,
                      "data assets derive from DataAsset and are default constructible");
        return Add(TypeOf<T>(), [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); });
    }
    static const DataAssetType* FindType(std::string_view name);

private:
    friend class AssetStore;
    static const DataAssetType& Add(Type type, std::function<std::unique_ptr<DataAsset>()> create);

    std::string path_;
};

}  // namespace Engine
