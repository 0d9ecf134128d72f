/*
 * Checks a rendered picture against a stored reference and returns a gtest result that names the
 * first problem met: an unreadable reference, a different size, or a count of differing pixels.
 * When updating, `actual` is not looked at and the test passes.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/Render/PixelImage.h"

// Compares a headless picture pixel for pixel with a stored PNG. With HOTEL_UPDATE_GOLDEN set,
// stores `drawn` (the PNG written of the same picture) as the new reference instead.
inline testing::AssertionResult MatchesGolden(const Engine::PixelImage& actual,
                                              const std::filesystem::path& drawn,
                                              const std::filesystem::path& golden) {
    // Only the variable's presence counts, so even the value 0 selects updating.
    if (std::getenv("HOTEL_UPDATE_GOLDEN")) {
        // This overload throws when the copy fails, so no AssertionFailure is returned then.
        std::filesystem::copy_file(drawn, golden,
                                   std::filesystem::copy_options::overwrite_existing);
        return testing::AssertionSuccess() << "stored " << golden;
    }
    const std::optional<Engine::PixelImage> expected = Engine::PixelImage::Load(golden);
    if (!expected) {
        return testing::AssertionFailure() << "cannot read " << golden;
    }
    // Must come before the loop, which reads both pixel arrays with one index.
    if (expected->width != actual.width || expected->height != actual.height) {
        return testing::AssertionFailure()
               << "size " << actual.width << "x" << actual.height << " differs from " << golden;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        differing += actual.pixels[i] != expected->pixels[i] ? 1 : 0;
    }
    if (differing != 0) {
        return testing::AssertionFailure()
               << differing << " pixels differ from " << golden << "; this run drew " << drawn;
    }
    return testing::AssertionSuccess();
}
