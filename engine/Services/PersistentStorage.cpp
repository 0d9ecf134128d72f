/*
 * Passes commits to the page in the browser build, does nothing elsewhere, and latches the first
 * reported refusal for Keeps.
 */
#include "engine/Services/PersistentStorage.h"

#include <atomic>
#include <string>

#include "engine/Services/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace Engine {
namespace {

std::atomic<bool> refused{false};

}  // namespace

#ifdef __EMSCRIPTEN__

// The page's storage (web/storage.js) keeps the folder.
EM_JS(void, CommitToPageStorage, (), { Module["hotelStorage"].commit(); });

void PersistentStorage::Commit() {
    CommitToPageStorage();
}

// C linkage and KEEPALIVE keep this name exported for JavaScript; null becomes empty text, since
// string_view cannot take null.
extern "C" EMSCRIPTEN_KEEPALIVE void HotelStorageRefused(const char* reason) {
    PersistentStorage::Refused(reason ? reason : "");
}

#else

void PersistentStorage::Commit() {}

#endif

bool PersistentStorage::Keeps() {
    return !refused.load();
}

void PersistentStorage::Refused(std::string_view reason) {
    // Setting and testing in one atomic step lets just one of several simultaneous reports log.
    if (refused.exchange(true)) {
        return;
    }
    Log::Warning("the browser's storage refuses to keep the game (" + std::string(reason) +
                 "): it plays on, but progress will not be kept");
}

}  // namespace Engine
