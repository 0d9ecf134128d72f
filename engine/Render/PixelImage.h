#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Engine {

// A picture in memory: 0xAARRGGBB pixels, rows from the top down. What screenshots are made
// of, and what tests compare them with.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height

    // x from the left, y from the top.
    std::uint32_t At(int x, int y) const {
        return pixels.at(static_cast<std::size_t>(y) * width + x);
    }

    // Any image SDL2_image reads (PNG, SVG, ...); nullopt, with an error in the log, when the
    // file is missing or broken.
    static std::optional<PixelImage> Load(const std::filesystem::path& file);
    // Creates missing parent folders. Returns false, with an error in the log, on failure.
    bool SavePng(const std::filesystem::path& file) const;
};

}  // namespace Engine
