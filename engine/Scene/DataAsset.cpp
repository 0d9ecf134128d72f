/*
 * Keeps a registry of data asset types by name, so that a type name read from a file leads to the
 * function that creates it.
 */
#include "engine/Scene/DataAsset.h"

#include <map>

namespace Engine {
namespace {

std::map<std::string, std::unique_ptr<DataAssetType>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<DataAssetType>, std::less<>> types;
    return types;
}

}  // namespace

const DataAssetType& DataAsset::Add(Type type, std::function<std::unique_ptr<DataAsset>()> create) {
    std::string name = TypeName(type);
    auto& types = Types();
    auto found = types.find(name);
    // Adding a name again returns the first entry and ignores the new create function.
    if (found != types.end()) {
        return *found->second;
    }
    auto entry = std::make_unique<DataAssetType>(DataAssetType{type, name, std::move(create)});
    // The entry lives on the heap, so this reference stays valid after the move into the map.
    const DataAssetType& added = *entry;
    types.emplace(std::move(name), std::move(entry));
    return added;
}

const DataAssetType* DataAsset::FindType(std::string_view name) {
    auto& types = Types();
    auto found = types.find(name);
    return found == types.end() ? nullptr : found->second.get();
}

}  // namespace Engine
