#pragma once

#include <string_view>

namespace Engine {

// Timestamps of the program's start-up steps, to see where its time goes. Off until enabled;
// then each Mark logs an information line with the time since the program was loaded and
// since the previous mark [ms], until Finish logs the last one and turns marking off again.
// Marks cost nothing while off. Any thread.
class StartupTimes {
public:
    static void Enable();
    static bool Enabled();
    static void Mark(std::string_view step);
    static void Finish(std::string_view step);
};

}  // namespace Engine
