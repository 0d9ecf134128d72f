/*
 * Turns paths under one root folder into parsed JSON and, from that, into typed data assets. A
 * request is first normalized, so different spellings of a path share one cache entry. Data()
 * looks in its cache, then LoadData() fetches the JSON through Document(), creates the named type
 * and lets a JsonFieldReader fill it; references to other assets come back into Data()
 * recursively. Failures are cached beside successes, so asking again repeats the same errors
 * without reading the file again.
 */
#include "engine/Scene/AssetStore.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Core/WorldParts.h"
#include "engine/Scene/JsonFieldReader.h"
#include "engine/Scene/TemplateLibrary.h"
#include "engine/Services/JsonText.h"
#include "engine/Services/Log.h"
#include "engine/Services/TextFile.h"

namespace Engine {
namespace {

AssetError FileError(const std::string& file, std::string message) {
    AssetError error;
    error.file = file;
    error.message = std::move(message);
    return error;
}

// nlohmann reports the byte offset of the character it stopped at (1-based).
void SetLineAndColumn(const std::string& text, std::size_t byte, AssetError& error) {
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    error.line = line;
    error.column = column;
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." gives
// "syntax error ...": the place is kept in the error's own line and column.
std::string ParseMessage(const std::string& what) {
    // The search for ": " starts at "column " so that an earlier colon cannot cut the message
    // short. Text without this pattern is returned whole.
    std::size_t at = what.find("column ");
    if (at != std::string::npos) {
        at = what.find(": ", at);
        if (at != std::string::npos) {
            return what.substr(at + 2);
        }
    }
    return what;
}

}  // namespace

// templates_ is the last member declared, so the root and the caches already exist when the
// library receives a reference to this store.
AssetStore::AssetStore(std::filesystem::path root)
    : root_(std::move(root)), templates_(std::make_unique<TemplateLibrary>(*this)) {
    ClaimWorldPart(&WorldParts::assets, this);
}

AssetStore::~AssetStore() {
    // The library holds a reference to this store, so it goes first, while the caches are alive
    // and the store has not yet released its place as the current one.
    templates_.reset();
    ReleaseWorldPart(&WorldParts::assets, this);
}

AssetStore& AssetStore::Current() {
    AssetStore* current = CurrentWorldParts().assets;
    if (!current) {
        throw std::logic_error("no asset store exists");
    }
    return *current;
}

bool AssetStore::HasCurrent() {
    return CurrentWorldParts().assets != nullptr;
}

std::string AssetStore::Normalize(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    std::filesystem::path p(path);
    // On Windows "C:file" is not absolute yet has a root name, and joining it to root_ could
    // discard the root; hence both tests.
    if (p.is_absolute() || p.has_root_name()) {
        return {};
    }
    // Normalizing is purely textual: the disk is not consulted and symbolic links are not
    // followed. "a/../../b" becomes "../b" and is refused, while a name such as "..b" passes,
    // because only a whole ".." component leads out.
    std::string normal = p.lexically_normal().generic_string();
    if (normal.empty() || normal == "." || normal == ".." || normal.starts_with("../")) {
        return {};
    }
    return normal;
}

bool AssetStore::Exists(std::string_view path) const {
    const std::string normal = Normalize(path);
    // Passing an error_code makes a failed file query count as "does not exist" instead of
    // throwing.
    std::error_code error;
    return !normal.empty() && std::filesystem::is_regular_file(root_ / normal, error);
}

const Json* AssetStore::Document(std::string_view path, std::vector<AssetError>& errors) {
    const std::string normal = Normalize(path);
    if (normal.empty()) {
        errors.push_back(FileError(std::string(path), "the path is not inside the assets folder"));
        return nullptr;
    }
    auto found = documents_.find(normal);
    if (found == documents_.end()) {
        // The entry is stored whatever the outcome, so a file that is created or repaired after a
        // failed request is not picked up by this store.
        DocumentEntry entry;
        std::string readError;
        if (!Exists(normal)) {
            entry.errors.push_back(FileError(normal, "missing asset file"));
        } else if (auto text = TextFile::Read(root_ / normal, &readError)) {
            std::string parseError;
            std::size_t byte = 0;
            if (std::optional<Json> parsed = JsonText::Parse<Json>(*text, parseError, &byte)) {
                entry.json = std::make_unique<Json>(std::move(*parsed));
            } else {
                AssetError error = FileError(normal, "malformed JSON: " + ParseMessage(parseError));
                // An offset of 0 means no position was given; line and column then stay 0, which
                // stands for unknown.
                if (byte > 0) {
                    SetLineAndColumn(*text, byte, error);
                }
                entry.errors.push_back(std::move(error));
            }
        } else {
            entry.errors.push_back(FileError(normal, readError));
        }
        found = documents_.emplace(normal, std::move(entry)).first;
    }
    // Entries are never erased and the JSON sits behind a unique_ptr, so the returned pointer
    // stays valid as long as the store, even while further documents are added.
    errors.insert(errors.end(), found->second.errors.begin(), found->second.errors.end());
    return found->second.json.get();
}

DataAsset* AssetStore::Data(std::string_view path, std::vector<AssetError>& errors) {
    const std::string normal = Normalize(path);
    if (normal.empty()) {
        errors.push_back(FileError(std::string(path), "the path is not inside the assets folder"));
        return nullptr;
    }
    auto found = data_.find(normal);
    if (found != data_.end()) {
        errors.insert(errors.end(), found->second.errors.begin(), found->second.errors.end());
        return found->second.asset.get();
    }
    // An asset enters data_ only once LoadData finishes, so a name found here is still being
    // loaded further up the call stack. If a refers to b and b to a, the inner request for a stops
    // here instead of recursing forever.
    if (loadingData_.contains(normal)) {
        errors.push_back(FileError(normal, "the data asset refers back to itself"));
        return nullptr;
    }
    loadingData_.insert(normal);
    std::vector<AssetError> own;
    DataAsset* asset = LoadData(normal, own);
    loadingData_.erase(normal);
    errors.insert(errors.end(), own.begin(), own.end());
    return asset;
}

// Collects as many errors as it can before giving up. A null document skips both branches below,
// its reasons having already been added by Document().
DataAsset* AssetStore::LoadData(const std::string& path, std::vector<AssetError>& errors) {
    DataEntry entry;
    const Json* document = Document(path, entry.errors);
    std::unique_ptr<DataAsset> asset;
    if (document && !document->is_object()) {
        entry.errors.push_back(
            FileError(path, "a data asset is {\"type\": \"...\", \"fields\": {...}}, got " +
                                JsonFieldReader::Describe(*document)));
    } else if (document) {
        // An unknown key does not stop the loading, so field errors are reported along with it,
        // but it still makes the asset fail.
        for (const auto& [key, value] : document->items()) {
            if (key != "type" && key != "fields") {
                entry.errors.push_back(FileError(
                    path, "unknown key '" + key + "' (a data asset has \"type\" and \"fields\")"));
            }
        }
        auto type = document->find("type");
        if (type == document->end() || !type->is_string()) {
            entry.errors.push_back(FileError(path, "missing \"type\": the data asset's type name"));
        } else if (const DataAssetType* made = DataAsset::FindType(type->get<std::string>())) {
            asset = made->create();
            asset->path_ = path;
            asset->SetName(path);
            auto fields = document->find("fields");
            if (fields != document->end()) {
                JsonFieldReader::Links links;
                links.loadAsset = [this](const std::string& p, std::vector<AssetError>& e) {
                    return static_cast<Object*>(Data(p, e));
                };
                links.assetExists = [this](const std::string& p) { return Exists(p); };
                AssetError place = FileError(path, "");
                place.component = made->name;
                JsonFieldReader reader(*fields, place, links, entry.errors);
                reader.ReadInto(*asset);
            }
            // CheckFields may rely on completely read fields, so it runs only when nothing has
            // gone wrong so far, unknown keys included.
            if (entry.errors.empty()) {
                std::vector<AssetError> problems;
                asset->CheckFields(problems);
                for (AssetError& problem : problems) {
                    problem.file = path;
                    problem.component = made->name;
                    entry.errors.push_back(std::move(problem));
                }
            }
        } else {
            entry.errors.push_back(
                FileError(path, "unknown data asset type '" + type->get<std::string>() + "'"));
        }
    }
    if (!entry.errors.empty()) {
        asset.reset();  // never a half-set instance
    }
    entry.asset = std::move(asset);
    // Taken before the entry is moved into the map; moving a unique_ptr leaves the object at the
    // same address, so the pointer remains good.
    DataAsset* result = entry.asset.get();
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    data_.emplace(path, std::move(entry));
    return result;
}

// Remembered errors come back from Data() on repeated calls, so a broken asset is logged again
// whenever game code asks for it.
DataAsset* AssetStore::DataOrLog(std::string_view path) {
    std::vector<AssetError> errors;
    DataAsset* asset = Data(path, errors);
    for (const AssetError& error : errors) {
        Log::Error(error.ToString());
    }
    return asset;
}

void AssetStore::LogWrongType(const DataAsset& asset, const std::string& wanted) {
    Log::Error(asset.Path() + ": the data asset is a " + TypeName(TypeOf(asset)) + ", not a " +
               wanted);
}

std::vector<std::string> AssetStore::ListFiles(std::string_view folder,
                                               std::string_view extension) const {
    std::vector<std::string> files;
    std::error_code error;
    const std::filesystem::path base = root_ / std::string(folder);
    if (!std::filesystem::is_directory(base, error)) {
        return files;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(base, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && it->path().generic_string().ends_with(extension)) {
            // Made relative to the root rather than to the folder searched, so the results can be
            // passed straight to Document() or Data().
            files.push_back(it->path().lexically_relative(root_).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting gives the same list on different
    // machines.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace Engine
