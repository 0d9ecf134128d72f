#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Services/TextFile.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/CancellationTokenSource.h"
#include "engine/Tasks/Task.h"

namespace Core::Save {

// Reads, writes and deletes one file, fixed at construction. Each operation clears HasError()
// at its start and sets it when it fails; failures are logged as warnings with the system's or
// the parser's own description and never thrown.
//
// Every change to a path (write, delete, keeping a broken copy, removing temporaries) from every
// instance in the process goes through one queue per path, run on a worker thread: never two at
// once, and while one runs only the newest pending write or delete is kept, so the last record
// asked for is the one left in the file. A write replaces the file atomically (a flushed temporary
// beside it, renamed over it, folder flushed), so the file on disk is always a whole record;
// a missing folder is created. Once handed over, a change is carried out even if this instance
// is dropped or the awaiting flow is canceled: destroying the runtime finishes it. Without worker
// threads (the browser build) each change is carried out at the call. After each change the
// engine's PersistentStorage keeps the folder (in the browser, in the browser's storage).
//
// Main thread only, except WaitForPendingWrites.
class LocalStorageDataSaver {
public:
    struct Settings {
        // Tag every object and array with its type ("$type", arrays as "$values").
        bool typeNames = false;
    };

    // Copies of a broken file kept beside it (the newest).
    static constexpr int kBrokenCopiesKept = 3;

    explicit LocalStorageDataSaver(std::filesystem::path fullPath);
    LocalStorageDataSaver(std::filesystem::path fullPath, Settings settings);
    LocalStorageDataSaver(const LocalStorageDataSaver&) = delete;
    LocalStorageDataSaver& operator=(const LocalStorageDataSaver&) = delete;

    const std::filesystem::path& FullPath() const { return _fullPath; }

    // The record in the file; nullopt when the file is missing, unreadable, empty (or only
    // whitespace or null), malformed or of the wrong shape (HasError set and a warning logged
    // for all but empty). UTF-8 and UTF-16 are read, with or without a byte-order mark
    // (Engine::TextEncoding). The file is read and parsed at
    // the call, so the task is complete on return: a headless run then loads in the same
    // frame whatever the machine's speed. T needs FromJson(const nlohmann::json&, T&) that
    // throws std::exception for a value of the wrong kind.
    template <class T>
    Engine::Task<std::optional<T>> LoadDataAsync() {
        return Engine::Task<std::optional<T>>::FromResult(Load<T>(Begin()));
    }

    // Serialises `data` now (indented two spaces, UTF-8, line feeds, no final line feed) and
    // queues the write; the task completes once the file holds this record or a newer one.
    // Never faults. T needs ToJsonText(const T&, bool typeNames) giving the text.
    template <class T>
    Engine::Task<void> SaveDataAsync(const T& data) {
        const Operation operation = Begin();
        std::string text;
        std::string error;
        Serialize([&] { text = ToJsonText(data, TypeNames()); }, error);
        if (!error.empty()) {
            Fail(operation, error);
            return Engine::Task<void>::CompletedTask();
        }
        return AwaitWrite(operation, QueueWrite(std::move(text)));
    }

    // The same write, waited for on this thread.
    template <class T>
    void SaveData(const T& data) {
        const Operation operation = Begin();
        std::string text;
        std::string error;
        Serialize([&] { text = ToJsonText(data, TypeNames()); }, error);
        if (!error.empty()) {
            Fail(operation, error);
            return;
        }
        WriteNow(operation, std::move(text));
    }

    // Deletes the file; a missing file is no failure. Never faults.
    Engine::Task<void> DeleteAsync();

    // Renames an unusable file to "<name>.broken-<yyyyMMdd-HHmmss>Z-<number>" beside it (UTC
    // time, and a number one above every copy there), then removes all but the
    // kBrokenCopiesKept copies of highest number; nothing for a missing or empty file. Waits
    // for the changes queued before it. A failure sets HasError.
    void KeepBrokenCopy();

    // Removes the temporaries an interrupted write left beside the file; waits for the changes
    // queued before it. Call before the first write of a run.
    void RemoveStaleTemporaries();

    // Stops waiting for the current operation (the queued change still happens) and clears
    // HasError.
    void Dispose();

    bool HasError() const { return status_->hasError; }

    // Blocks until every queued change of the process has been carried out. Needed only by a
    // shutdown that skips destroying the runtime, which finishes them too.
    static void WaitForPendingWrites();

    // The completion of one queued change; defined with the queue.
    struct Outcome;

private:
    // The result of the latest operation, shared with the flows that report it, so that the
    // instance may be dropped while they run.
    struct Status {
        uint64_t operation = 0;
        bool hasError = false;
    };
    struct Operation {
        std::shared_ptr<Status> status;
        uint64_t id = 0;
        Engine::CancellationToken token;
    };

    Operation Begin();
    bool TypeNames() const { return _settings && _settings->typeNames; }
    std::shared_ptr<Outcome> QueueWrite(std::string text);
    // Queues the write of `text` and waits for it on this thread.
    void WriteNow(const Operation& operation, std::string text);

    template <class F>
    static void Serialize(F&& serialize, std::string& error) {
        try {
            serialize();
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    static void Fail(const Operation& operation, std::string_view warning);
    static void MarkFailed(const Operation& operation);
    // nullopt without error for an empty document; else the document, or the error.
    static std::optional<nlohmann::json> Parse(const std::filesystem::path& path,
                                               std::string_view bytes, std::string& error);
    static Engine::Task<void> AwaitWrite(Operation operation, std::shared_ptr<Outcome> outcome);

    template <class T>
    std::optional<T> Load(const Operation& operation) const {
        std::string error;
        std::optional<std::string> text = Engine::TextFile::Read(_fullPath, &error);
        std::optional<T> record;
        if (text) {
            std::optional<nlohmann::json> document = Parse(_fullPath, *text, error);
            if (document) {
                Serialize(
                    [&] {
                        T value{};
                        FromJson(*document, value);
                        record = std::move(value);
                    },
                    error);
                if (!error.empty()) {
                    error = _fullPath.string() + ": " + error;
                }
            }
        }
        if (!error.empty()) {
            Fail(operation, error);
            record.reset();
        }
        return record;
    }

    std::filesystem::path _fullPath;
    std::optional<Settings> _settings;
    std::optional<Engine::CancellationTokenSource> _cancellationTokenSource;
    std::shared_ptr<Status> status_;
};

}  // namespace Core::Save
