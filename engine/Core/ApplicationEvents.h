#pragma once

#include "engine/Events/Event.h"

namespace Engine {

// What the program tells the game about the application's life. The runtime carries them;
// the program raises them.
struct ApplicationEvents {
    // Raised by the program just before it ends (window closed, end of a headless run) while
    // every scene still exists, so that the game can keep what it has not saved yet.
    Event<> ApplicationQuitting;
    // Raised when the application goes to the background (true) and comes back (false); a
    // phone may end a program in the background without any further notice.
    Event<bool> ApplicationPaused;
};

}  // namespace Engine
