#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Skeleton/Animation.h"

namespace Engine {

// One parsed skeleton file (format: docs/skeleton-format.md), shared read-only by every
// Skeleton made from it. Lengths are skeleton units (one unit is one unit of the owning
// object's local space), angles degrees counter-clockwise, y up.
class SkeletonData {
public:
    struct Bone {
        std::string name;
        int parent = -1;  // index of an earlier bone; -1 for a root
        float x = 0.0f;
        float y = 0.0f;
        float rotation = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
    };
    struct Slot {
        std::string name;
        int bone = 0;
        std::string attachment;  // attachment shown in the setup pose; empty: none
        Color color = Color::White;
    };
    // An image placed in its slot's bone space.
    struct Attachment {
        std::string image;  // under the assets folder
        Vector2 size;       // [skeleton units]
        Vector2 offset;     // of the pivot from the bone's origin [skeleton units]
        float rotation = 0.0f;
        Vector2 pivot{0.5f, 0.5f};  // 0..1 across the image from its bottom-left corner
    };
    struct Skin {
        std::string name;
        // slot index -> attachment name -> attachment
        std::map<int, std::map<std::string, Attachment, std::less<>>> attachments;
    };

    static constexpr std::string_view kDefaultSkin = "default";

    // Parses `text` as the file `file` names (used in errors only). On failure gives nullptr
    // and sets `error` to "<file>: <element>: <problem>", the element written as a path into
    // the document ("slots[2] 'hat'.bone").
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, std::string file,
                                                     std::string* error = nullptr);

    // The file at `path` under `assetsRoot`, read and parsed on first use and then shared: one
    // instance per assets root and path for the rest of the run. Failures are not kept (the
    // next call reads the file again); they come back as for Parse, a missing file as
    // "<path>: cannot read ...". Main thread only.
    static std::shared_ptr<const SkeletonData> Load(const std::filesystem::path& assetsRoot,
                                                    std::string_view path,
                                                    std::string* error = nullptr);
    // Forgets every cached file (instances in use stay valid).
    static void ClearCache();
    static std::size_t CachedCount();

    // The asset path the data was parsed as.
    const std::string& File() const { return file_; }

    // Parents come before their children.
    const std::vector<Bone>& Bones() const { return bones_; }
    // In draw order, back to front.
    const std::vector<Slot>& Slots() const { return slots_; }
    const std::vector<Skin>& Skins() const { return skins_; }
    const std::vector<Animation>& Animations() const { return animations_; }

    // -1 / nullptr when there is none of that name.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    // The default skin, or nullptr when the file has none.
    const Skin* DefaultSkin() const { return FindSkin(kDefaultSkin); }

    // Names of the skins and animations, comma-separated, for messages.
    std::string SkinNames() const;
    std::string AnimationNames() const;

private:
    friend class SkeletonParser;

    std::string file_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Skin> skins_;
    std::vector<Animation> animations_;
};

}  // namespace Engine
