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

    // The display's density [dots per inch], or 0 when it is not known (headless runs without
    // a density given). Code that measures touches in physical units checks for 0 and falls
    // back on pixels. A negative or non-finite value is stored as 0.
    static float Dpi();
    static void SetDpi(float dotsPerInch);
};

}  // namespace Engine
