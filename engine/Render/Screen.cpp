/*
 * Holds one picture size and one density for the whole process in file-level variables. The
 * setters correct bad values before storing, so readers can divide by Width and Height without
 * checking for zero.
 */
#include "engine/Render/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
int screenWidth = Screen::kDefaultWidth;
int screenHeight = Screen::kDefaultHeight;
float screenDpi = 0.0f;
}  // namespace

int Screen::Width() {
    return screenWidth;
}

int Screen::Height() {
    return screenHeight;
}

void Screen::SetSize(int width, int height) {
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

float Screen::Dpi() {
    return screenDpi;
}

void Screen::SetDpi(float dotsPerInch) {
    screenDpi = std::isfinite(dotsPerInch) && dotsPerInch > 0.0f ? dotsPerInch : 0.0f;
}

}  // namespace Engine
