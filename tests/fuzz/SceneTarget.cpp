// The scene, template and data loader as the game and `hotel --check` use it: any bytes
// written as a scene, a template and a data asset beside a copy of the shipped assets (so that
// references to the game's own templates, data and images resolve), each built with every
// component and data type of the game registered. A refusal must say why.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneBuilder.h"
#include "engine/Scene/TemplateLibrary.h"
#include "engine/Services/Log.h"
#include "engine/World/World.h"
#include "game/GameTypes.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using namespace Engine;

const std::filesystem::path& Assets() {
    static const std::filesystem::path root = [] {
        World::RegisterEngineComponents();
        RegisterGameTypes();
        const std::filesystem::path folder = HotelFuzz::WorkFolder() / "assets";
        std::filesystem::copy(HotelFuzz::SourceAssets(), folder,
                              std::filesystem::copy_options::recursive);
        return folder;
    }();
    return root;
}

void Write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ExpectReason(bool loaded, const std::vector<AssetError>& errors, const char* what) {
    if (!loaded && errors.empty()) {
        HotelFuzz::Fail(std::string("a ") + what + " was refused without an error");
    }
}

}  // namespace

HOTEL_FUZZ_TARGET(scene) {
    const std::filesystem::path& root = Assets();
    LogCapture quiet;
    for (const char* file : {"scenes/fuzz.json", "templates/fuzz.json", "data/fuzz.json"}) {
        Write(root / file, input);
    }
    AssetStore assets(root);
    std::vector<AssetError> errors;
    if (const Json* document = assets.Document("scenes/fuzz.json", errors)) {
        SceneBuilder::DetachedTrees trees;
        SceneBuilder builder(assets, trees);
        ExpectReason(
            builder.Build("scenes/fuzz.json", *document, SceneBuilder::Kind::Scene, errors), errors,
            "scene");
    }
    errors.clear();
    ExpectReason(assets.Templates().Get("templates/fuzz.json", errors) != nullptr, errors,
                 "template");
    errors.clear();
    ExpectReason(assets.Data("data/fuzz.json", errors) != nullptr, errors, "data asset");
}
