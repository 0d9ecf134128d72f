#pragma once

namespace Engine {

// The size of the picture being drawn, in pixels: the window's drawable area or the headless
// surface. Cameras and the canvas read it; the display keeps it up to date. Before any display
// exists it is the default portrait size, 540 x 960. Main thread only.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int Width();
    static int Height();
    // Sizes below 1 pixel are raised to 1.
    static void SetSize(int width, int height);
};

}  // namespace Engine
