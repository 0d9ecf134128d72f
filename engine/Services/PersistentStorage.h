#pragma once

#include <string_view>

namespace Engine {

// Keeps the persistent-data folder (Paths) for the next run.
//
// On the desktop the folder is on disk, and a change is kept once it is written: Commit does
// nothing. In the browser the folder lives in the page's memory: the page fills it from the
// browser's storage (IndexedDB) before the program starts, and Commit copies the whole folder
// back in one storage transaction, so that a reload, a closed tab or a killed browser finds the
// folder as the last finished commit left it, and a commit cut off half-way leaves the one
// before it. Commit takes the folder as it is at the call and returns at once; commits finish
// in the order they were asked for, so storage ends with the last.
//
// When the browser's storage refuses (private browsing, storage full or switched off) the game
// plays on with the folder in memory, and the log says once that progress will not be kept.
//
// Callable from any thread (the browser build has one).
class PersistentStorage {
public:
    // After a change to the folder: keeps it as it is now.
    static void Commit();

    // False once the browser's storage has refused to open or to take a commit.
    static bool Keeps();

    // The page reports a refusal: logs the warning the first time.
    static void Refused(std::string_view reason);
};

}  // namespace Engine
