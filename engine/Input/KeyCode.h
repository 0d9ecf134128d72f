#pragma once

namespace Engine {

// The keys the game reads: Escape on a desktop, and the phone's back key.
enum class KeyCode { Escape, Back };

}  // namespace Engine
