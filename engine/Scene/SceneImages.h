#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene/Json.h"

namespace Engine {

class AssetStore;

// The image files a scene can show, read from its files without loading it: every string of
// the scene file that names an image (".svg" or ".png") under the assets folder, and those of
// the JSON files it names (templates, skeletons, data assets), and so on, each file read once.
// For preparing a scene's images before it is loaded. Main thread only.
class SceneImages {
public:
    // The images, sorted, leaving out the objects whose "id" is in `leaveOut` (in any of the
    // files), with everything inside them and the files only they name. Files that are
    // missing or broken are passed over: loading the scene reports them.
    static std::vector<std::string> Of(AssetStore& assets, std::string_view scenePath,
                                       const std::set<std::string>& leaveOut = {});

    // The ids that a reference list names, {"ref": id} each, in the fields `field` of the
    // components of type `componentType` in the scene file, in file order; empty when there
    // are none or the file cannot be read.
    static std::vector<std::string> Refs(AssetStore& assets, std::string_view scenePath,
                                         std::string_view componentType, std::string_view field);
};

}  // namespace Engine
