/*
 * Turns reads, writes, deletes and clean-ups of one file into an ordered queue per path. A call
 * builds a Change, Queue puts it in the path's Slot, and a single Drain at a time carries the
 * changes out, on a worker when there is one and otherwise inline. The caller learns the result
 * through a shared Outcome, either blocking in WaitFor or awaiting in AwaitWrite. Errors of the
 * file work are logged where it is done; the saver's own error flag is set afterwards, and only
 * for its latest operation.
 */
#include "game/Core/Save/LocalStorageDataSaver.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Services/DateTime.h"
#include "engine/Services/JsonText.h"
#include "engine/Services/Log.h"
#include "engine/Services/PersistentStorage.h"
#include "engine/Services/TextEncoding.h"
#include "engine/Services/TextFile.h"
#include "engine/Tasks/TaskScheduler.h"
#include "engine/Tasks/Threading.h"
#include "engine/Tasks/Waits.h"

namespace Core::Save {

namespace fs = std::filesystem;

// Set once on the worker (failed first, then done with release order); read on the main
// thread after done.
struct LocalStorageDataSaver::Outcome {
    std::atomic<bool> done{false};
    bool failed = false;
};

namespace {

using Outcome = LocalStorageDataSaver::Outcome;

// Used both to name new copies and to find old ones; copies named with another mark would no
// longer be counted or pruned.
constexpr std::string_view kBrokenMark = ".broken-";

struct Change {
    enum class Kind { Write, Remove, KeepBroken, RemoveTemporaries };
    Kind kind = Kind::Write;
    std::string text;  // Write: the file's new text; KeepBroken: the time stamp
    // One per caller waiting on this change; a change that replaced another also carries the
    // replaced one's outcomes.
    std::vector<std::shared_ptr<Outcome>> outcomes;

    // Writes and deletes replace each other while pending: only the last one matters.
    bool Collapses() const { return kind == Kind::Write || kind == Kind::Remove; }
};

// The queue of one path, shared by the main thread and the worker draining it.
struct Slot {
    // Guards draining and pending, and is the mutex that waits on changed use.
    std::mutex mutex;
    std::condition_variable changed;
    // True from the Queue call that starts a drain until that drain finds the queue empty, so two
    // drains never work on the same path at once.
    bool draining = false;
    // The change being carried out has already been taken off, so a newer write cannot replace it
    // halfway.
    std::deque<Change> pending;
};

// Guards the map alone; a slot's contents have their own mutex. Slots are not erased, so a path
// keeps the same one for the whole run.
std::mutex slotsMutex;
std::map<std::string, std::shared_ptr<Slot>>& Slots() {
    static std::map<std::string, std::shared_ptr<Slot>> slots;
    return slots;
}

// Different spellings of a path must share one queue: "saves/../a.json" and "a.json" give the same
// key. The normalising is purely textual, so symbolic links are not resolved.
std::string KeyOf(const fs::path& path) {
    std::error_code code;
    fs::path absolute = fs::absolute(path, code);
    return (code ? path : absolute).lexically_normal().string();
}

std::shared_ptr<Slot> SlotOf(const fs::path& path) {
    std::lock_guard lock(slotsMutex);
    std::shared_ptr<Slot>& slot = Slots()[KeyOf(path)];
    if (!slot) {
        slot = std::make_shared<Slot>();
    }
    return slot;
}

std::string Describe(std::string_view action, const fs::path& path, const std::error_code& code) {
    return "Could not " + std::string(action) + " " + path.string() + ": " + code.message();
}

bool WriteFile(const fs::path& path, const std::string& text, std::string& error) {
    const fs::path folder = path.parent_path();
    std::error_code code;
    // A bare file name has no parent folder and goes straight to the write.
    if (!folder.empty() && !fs::is_directory(folder, code)) {
        fs::create_directories(folder, code);
        if (code) {
            error = Describe("create the folder", folder, code);
            return false;
        }
    }
    return Engine::TextFile::WriteAtomically(path, text, &error);
}

bool RemoveFile(const fs::path& path, std::string& error) {
    std::error_code code;
    fs::remove(path, code);
    // A file that is missing, or whose parent turns out not to be a folder, is as good as deleted
    // and counts as success.
    if (code && code != std::errc::no_such_file_or_directory &&
        code != std::errc::not_a_directory) {
        error = Describe("delete", path, code);
        return false;
    }
    return true;
}

// A kept copy of a broken file: "<name>.broken-<yyyyMMdd-HHmmss>Z-<number>", the UTC time it
// was kept and a number one above every copy beside it, so that a new copy never takes a name
// that pruning has just freed and the newest is the one with the highest number, whatever the
// clock did meanwhile. Copies kept under the older "<name>.broken-<local stamp>[-<n>]" form
// count as older than every numbered one, in the order of their stamps.
struct BrokenCopy {
    fs::path path;
    bool numbered = false;
    std::uint64_t number = 0;  // numbered: the copy's number; else the clash number
    std::string stamp;

    // Orders copies from oldest to newest. Numbered copies compare by number alone: number 7 comes
    // after number 6 even when its stamp is earlier.
    bool operator<(const BrokenCopy& other) const {
        if (numbered != other.numbered) {
            return !numbered;
        }
        if (!numbered && stamp != other.stamp) {
            return stamp < other.stamp;
        }
        return number < other.number;
    }
};

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsFileStamp(std::string_view text) {
    // Eight digits, a hyphen and six digits make 15 characters; the length is tested first so that
    // text[8] exists.
    return text.size() == 15 && text[8] == '-' && AllDigits(text.substr(0, 8)) &&
           AllDigits(text.substr(9));
}

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t number = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Refuses empty text, signs and trailing characters, and also a number too large for 64 bits.
    if (!AllDigits(text) || code != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// The copy a file name stands for; nullopt for a file we did not name, which is left alone.
std::optional<BrokenCopy> ReadCopyName(const fs::path& path, std::string_view suffix) {
    if (suffix.size() < 15 || !IsFileStamp(suffix.substr(0, 15))) {
        return std::nullopt;
    }
    // A bare stamp gets clash number 1, so it sorts before the copy with the same stamp and "-2".
    BrokenCopy copy{path, false, 1, std::string(suffix.substr(0, 15))};
    const std::string_view rest = suffix.substr(15);
    if (rest.empty()) {
        return copy;
    }
    const bool numbered = rest.starts_with("Z-");
    // "Z-12" skips two characters and gives numbered copy 12; "-2" skips one and gives clash
    // number 2. "x2" also parses as 2, but the next test refuses it for its first character.
    const std::optional<std::uint64_t> number = Number(rest.substr(numbered ? 2 : 1));
    if (!number || (!numbered && rest.front() != '-')) {
        return std::nullopt;
    }
    copy.numbered = numbered;
    copy.number = *number;
    return copy;
}

// The kept copies beside `path`, oldest first.
std::vector<BrokenCopy> BrokenCopies(const fs::path& path, std::string& error) {
    const std::string prefix = path.filename().string() + std::string(kBrokenMark);
    const fs::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code code;
    std::vector<BrokenCopy> copies;
    for (fs::directory_iterator it(folder, code); !code && it != fs::directory_iterator();
         it.increment(code)) {
        const std::string name = it->path().filename().string();
        // Kept apart from the loop's code, so that one entry whose type cannot be read is skipped
        // without ending the listing.
        std::error_code typeCode;
        if (!name.starts_with(prefix) || !it->is_regular_file(typeCode)) {
            continue;
        }
        if (std::optional<BrokenCopy> copy =
                ReadCopyName(it->path(), std::string_view(name).substr(prefix.size()))) {
            copies.push_back(std::move(*copy));
        }
    }
    if (code) {
        error = Describe("list", folder, code);
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

void PruneBrokenCopies(const fs::path& path, std::string& error) {
    const std::vector<BrokenCopy> copies = BrokenCopies(path, error);
    // Signed on purpose: with fewer copies than the limit the excess is negative and the loop does
    // not run.
    const auto excess =
        static_cast<std::ptrdiff_t>(copies.size()) - LocalStorageDataSaver::kBrokenCopiesKept;
    for (std::ptrdiff_t i = 0; i < excess; ++i) {
        std::error_code removeCode;
        // remove also returns false for a file that is already gone; that is no failure unless a
        // code is set.
        if (!fs::remove(copies[i].path, removeCode) && removeCode) {
            error = Describe("remove", copies[i].path, removeCode);
        }
    }
}

bool KeepBroken(const fs::path& path, const std::string& utcStamp, std::string& error) {
    std::error_code code;
    // Looks at the entry itself without following a link, so a link with a missing target still
    // counts as present.
    const fs::file_status status = fs::symlink_status(path, code);
    if (code || !fs::exists(status)) {
        return true;  // nothing there (or a folder on the way is missing): nothing to keep
    }
    if (fs::is_regular_file(status) && fs::file_size(path, code) == 0 && !code) {
        return true;
    }
    const std::vector<BrokenCopy> copies = BrokenCopies(path, error);
    // Without a full listing the highest number is unknown, so the broken file stays where it is
    // and the change fails.
    if (!error.empty()) {
        return false;
    }
    // One above the highest numbered copy: 3 and 5 give 6. With no numbered copies it stays 1.
    std::uint64_t number = 1;
    for (const BrokenCopy& copy : copies) {
        if (copy.numbered) {
            number = std::max(number, copy.number + 1);
        }
    }
    fs::path copy;
    do {  // only a file put there by hand can be in the way
        copy = path;
        copy += std::string(kBrokenMark) + utcStamp + "Z-" + std::to_string(number++);
    } while (fs::exists(fs::symlink_status(copy, code)));
    // The copy is in the same folder, so a rename keeps the bytes as they are and frees the
    // original name in one step.
    fs::rename(path, copy, code);
    if (code) {
        error = Describe("keep a copy of", path, code);
        return false;
    }
    // Runs after the rename so that the new copy counts towards the limit; having the highest
    // number, it is the last to be pruned. An error here reports failure although the copy has
    // been made.
    PruneBrokenCopies(path, error);
    return error.empty();
}

bool Carry(const fs::path& path, const Change& change) {
    std::string error;
    bool ok = true;
    switch (change.kind) {
        case Change::Kind::Write:
            ok = WriteFile(path, change.text, error);
            break;
        case Change::Kind::Remove:
            ok = RemoveFile(path, error);
            break;
        case Change::Kind::KeepBroken:
            ok = KeepBroken(path, change.text, error);
            break;
        case Change::Kind::RemoveTemporaries: {
            std::error_code code;
            // With no folder there can be no temporaries, so ok stays true and nothing is logged.
            if (fs::is_directory(path.parent_path().empty() ? "." : path.parent_path(), code)) {
                Engine::TextFile::RemoveStaleTemporaries(path, &error);
                ok = error.empty();
            }
            break;
        }
    }
    if (!ok) {
        Engine::Log::Warning(error);
    }
    return ok;
}

// Runs on a worker (or inline without a scheduler) until the slot's queue is empty.
void Drain(const std::shared_ptr<Slot>& slot, const fs::path& path) {
    std::unique_lock lock(slot->mutex);
    while (!slot->pending.empty()) {
        Change change = std::move(slot->pending.front());
        slot->pending.pop_front();
        // The file work runs unlocked, so callers can go on queueing, and replacing pending
        // changes, meanwhile.
        lock.unlock();
        bool ok = false;
        try {
            ok = Carry(path, change);
            // Comes before the outcomes are marked done, so a waiter does not go on before the
            // commit call has been made.
            Engine::PersistentStorage::Commit();
        } catch (const std::exception& e) {
            Engine::Log::Warning(e.what());
        }
        for (const std::shared_ptr<Outcome>& outcome : change.outcomes) {
            outcome->failed = !ok;
            outcome->done.store(true, std::memory_order_release);
        }
        // The lock is taken between setting done and notifying. Otherwise a waiter in WaitFor
        // could test done, find it false, and miss the notification just before it falls asleep.
        lock.lock();
        slot->changed.notify_all();
    }
    // Cleared under the same lock that saw the queue empty: a change queued earlier is picked up
    // by the loop, and one queued later sees false and starts a new drain.
    slot->draining = false;
    slot->changed.notify_all();
}

std::shared_ptr<Outcome> Queue(const fs::path& path, Change change) {
    auto outcome = std::make_shared<Outcome>();
    change.outcomes.push_back(outcome);
    const std::shared_ptr<Slot> slot = SlotOf(path);
    bool start = false;
    {
        std::lock_guard lock(slot->mutex);
        // Only the last pending change may be replaced. With KeepBroken then Write pending, a
        // Remove takes the Write's place; with Write then KeepBroken, it is appended, because
        // skipping past the KeepBroken would change which file gets kept.
        if (change.Collapses() && !slot->pending.empty() && slot->pending.back().Collapses()) {
            Change& replaced = slot->pending.back();
            // The replaced change will not run, so its waiters are handed to the new one; without
            // this they would wait for ever.
            change.outcomes.insert(change.outcomes.end(), replaced.outcomes.begin(),
                                   replaced.outcomes.end());
            replaced = std::move(change);
        } else {
            slot->pending.push_back(std::move(change));
        }
        start = !slot->draining;
        slot->draining = true;
    }
    // Outside the block above because an inline Drain locks the slot's mutex itself and would
    // deadlock.
    if (start) {
        // Without worker threads a queued job would wait for the next frame, and the blocking
        // waits below for ever: the change is carried out here.
        const Engine::TaskScheduler* scheduler = Engine::TaskScheduler::Current();
        if (scheduler && scheduler->HasWorkerThreads()) {
            Engine::RunOnWorker([slot, path] { Drain(slot, path); });
        } else {
            Drain(slot, path);
        }
    }
    return outcome;
}

// Blocks the calling thread until this outcome is done; changes queued after it are not waited
// for. The path must be the one given to Queue, so that both reach the same slot.
void WaitFor(const fs::path& path, const Outcome& outcome) {
    const std::shared_ptr<Slot> slot = SlotOf(path);
    std::unique_lock lock(slot->mutex);
    slot->changed.wait(lock, [&] { return outcome.done.load(std::memory_order_acquire); });
}

}  // namespace

LocalStorageDataSaver::LocalStorageDataSaver(fs::path fullPath)
    : _fullPath(std::move(fullPath)), status_(std::make_shared<Status>()) {}

LocalStorageDataSaver::LocalStorageDataSaver(fs::path fullPath, Settings settings)
    : _fullPath(std::move(fullPath)), _settings(settings), status_(std::make_shared<Status>()) {}

// Starts a new operation: clears the error and takes the next id, which makes results of earlier
// operations stale. Dispose cancels through the token source made here.
LocalStorageDataSaver::Operation LocalStorageDataSaver::Begin() {
    _cancellationTokenSource.emplace();
    status_->hasError = false;
    return Operation{status_, ++status_->operation, _cancellationTokenSource->Token()};
}

void LocalStorageDataSaver::MarkFailed(const Operation& operation) {
    // If operation 1 fails after operation 2 has begun, the ids differ and the flag of 2 stays
    // untouched.
    if (operation.status->operation == operation.id) {
        operation.status->hasError = true;
    }
}

void LocalStorageDataSaver::Fail(const Operation& operation, std::string_view warning) {
    Engine::Log::Warning(warning);
    MarkFailed(operation);
}

std::shared_ptr<LocalStorageDataSaver::Outcome> LocalStorageDataSaver::QueueWrite(
    std::string text) {
    Change change;
    change.kind = Change::Kind::Write;
    change.text = std::move(text);
    return Queue(_fullPath, std::move(change));
}

// Has three results: a document; nullopt with error set for bad encoding or bad JSON; nullopt with
// error untouched for blank text or a JSON null. Callers need the error text to tell the last two
// apart.
std::optional<nlohmann::json> LocalStorageDataSaver::Parse(const fs::path& path,
                                                           std::string_view bytes,
                                                           std::string& error) {
    std::string encodingError;
    const std::optional<std::string> utf8 = Engine::TextEncoding::ToUtf8(bytes, encodingError);
    if (!utf8) {
        error = path.string() + ": " + encodingError;
        return std::nullopt;
    }
    const std::string_view text = *utf8;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return std::nullopt;
    }
    std::string parseError;
    std::optional<nlohmann::json> document =
        Engine::JsonText::Parse<nlohmann::json>(text, parseError);
    if (!document) {
        error = path.string() + ": " + parseError;
    } else if (document->is_null()) {
        document.reset();
    }
    return document;
}

// Ends when the change is done or the operation is cancelled. Cancelling ends only the wait: the
// queued change is still carried out.
Engine::Task<void> LocalStorageDataSaver::AwaitWrite(Operation operation,
                                                     std::shared_ptr<Outcome> outcome) {
    // Cancellation ends the wait through the condition, not an exception: with a co_await in
    // a try block here, g++ 12 code read the frame's parameters after freeing them (ASan).
    const Engine::CancellationToken token = operation.token;
    Engine::Task<void> wait = Engine::WaitUntil([outcome, token] {
        return outcome->done.load(std::memory_order_acquire) || token.IsCancellationRequested();
    });
    co_await std::move(wait);
    // After a cancellation the worker may still be about to write failed, so it is read only once
    // done is seen.
    if (outcome->done.load(std::memory_order_acquire) && outcome->failed) {
        MarkFailed(operation);  // the worker has logged the warning
    }
}

void LocalStorageDataSaver::WriteNow(const Operation& operation, std::string text) {
    const std::shared_ptr<Outcome> outcome = QueueWrite(std::move(text));
    WaitFor(_fullPath, *outcome);
    if (outcome->failed) {
        MarkFailed(operation);
    }
}

Engine::Task<void> LocalStorageDataSaver::DeleteAsync() {
    Change change;
    change.kind = Change::Kind::Remove;
    const Operation operation = Begin();
    // Begin and Queue run during the call itself, so the delete has its place in the queue even
    // before the returned task is awaited.
    return AwaitWrite(operation, Queue(_fullPath, std::move(change)));
}

void LocalStorageDataSaver::KeepBrokenCopy() {
    Change change;
    change.kind = Change::Kind::KeepBroken;
    change.text = Engine::DateTime::UtcNow().ToFileStamp();
    const Operation operation = Begin();
    const std::shared_ptr<Outcome> outcome = Queue(_fullPath, std::move(change));
    // Blocks until the rename is over, so a write queued next finds the name free.
    WaitFor(_fullPath, *outcome);
    if (outcome->failed) {
        MarkFailed(operation);
    }
}

void LocalStorageDataSaver::RemoveStaleTemporaries() {
    Change change;
    change.kind = Change::Kind::RemoveTemporaries;
    // Does not call Begin, so the error flag and any running operation are left alone. The
    // temporary pointer keeps the outcome alive until WaitFor returns.
    WaitFor(_fullPath, *Queue(_fullPath, std::move(change)));
}

void LocalStorageDataSaver::Dispose() {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
    }
    status_->hasError = false;
}

void LocalStorageDataSaver::WaitForPendingWrites() {
    // The slots are copied so that slotsMutex is released before the waits; holding it would block
    // every SlotOf call for as long as they last.
    std::vector<std::shared_ptr<Slot>> slots;
    {
        std::lock_guard lock(slotsMutex);
        for (const auto& [key, slot] : Slots()) {
            slots.push_back(slot);
        }
    }
    for (const std::shared_ptr<Slot>& slot : slots) {
        std::unique_lock lock(slot->mutex);
        // Testing draining is enough, since it stays true until pending is empty. A change queued
        // on a slot after its turn here is not waited for.
        slot->changed.wait(lock, [&] { return !slot->draining; });
    }
}

}  // namespace Core::Save
