/*
 * Turns skeleton files into shared, read-only data and finds parts of it by name. Load normalizes
 * the path and looks in a process-wide cache; on a miss it reads the file and passes the text to
 * Parse, which runs the parser. Failures are not cached, so a broken file is read again at the
 * next Load. Parse alone bypasses the cache.
 */
#include "engine/Skeleton/SkeletonData.h"

#include "engine/Scene/AssetStore.h"
#include "engine/Services/TextFile.h"
#include "engine/Skeleton/SkeletonParser.h"

namespace Engine {

namespace {

// Built at first use. Its shared pointers keep loaded data alive even when no skeleton uses it,
// until ClearCache.
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    return cache;
}

template <class List>
std::string JoinNames(const List& list) {
    std::string names;
    for (const auto& item : list) {
        names += (names.empty() ? "" : ", ") + item.name;
    }
    return names.empty() ? "none" : names;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, std::string file,
                                                        std::string* error) {
    SkeletonParser parser(std::move(file));
    std::shared_ptr<SkeletonData> data = parser.Parse(text);
    // The error string is written on failure only; on success it keeps what the caller had in it.
    if (!data && error) {
        *error = parser.Error();
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::filesystem::path& assetsRoot,
                                                       std::string_view path, std::string* error) {
    const std::string normal = AssetStore::Normalize(path);
    if (normal.empty()) {
        if (error) {
            *error = std::string(path) + ": not a path inside the assets folder";
        }
        return nullptr;
    }
    // The root is part of the key, so the same relative path under two roots gives two entries.
    // Root "assets/x/.." and root "assets" both come out as "assets/..." and share one.
    const std::string key = (assetsRoot / normal).lexically_normal().string();
    auto& cache = Cache();
    // A hit does not touch the disk: a file edited after its first load is seen only after
    // ClearCache.
    if (const auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    std::string readError;
    const std::optional<std::string> text = TextFile::Read(assetsRoot / normal, &readError);
    if (!text) {
        if (error) {
            *error = normal + ": " + readError;
        }
        return nullptr;
    }
    std::shared_ptr<const SkeletonData> data = Parse(*text, normal, error);
    if (data) {
        cache.emplace(key, data);
    }
    return data;
}

// Holders of loaded data keep it, as they share ownership; a later Load makes a separate object.
void SkeletonData::ClearCache() {
    Cache().clear();
}

std::size_t SkeletonData::CachedCount() {
    return Cache().size();
}

// The index also fits Skeleton's own bone list, which has the same order. With duplicate names the
// first one wins.
int SkeletonData::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const SkeletonData::Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& skin : skins_) {
        if (skin.name == name) {
            return &skin;
        }
    }
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& animation : animations_) {
        if (animation.Name() == name) {
            return &animation;
        }
    }
    return nullptr;
}

std::string SkeletonData::SkinNames() const {
    return JoinNames(skins_);
}

// Has its own loop because JoinNames reads a name member, while Animation gives its name through
// Name().
std::string SkeletonData::AnimationNames() const {
    std::string names;
    for (const Animation& animation : animations_) {
        names += (names.empty() ? "" : ", ") + animation.Name();
    }
    return names.empty() ? "none" : names;
}

}  // namespace Engine
