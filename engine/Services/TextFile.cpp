/*
 * Reads and writes whole files through POSIX calls, retrying reads and writes that a signal
 * interrupts. Failures go through one helper that builds the message from an errno value. The
 * atomic write goes through a temporary file in the target's folder, and its steps must keep their
 * order: write, flush, close, rename, flush the folder. Temporaries orphaned by a crash share a
 * name prefix, by which the clean-up finds them.
 */
#include "engine/Services/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/Services/Guid.h"

namespace Engine {
namespace {

constexpr std::string_view TemporaryMark = ".tmp-";

// Sets *error from errno (or from code, if given) and returns false.
bool Fail(std::string* error, std::string_view action, const std::filesystem::path& path,
          int code = errno) {
    if (error != nullptr) {
        *error = "Could not " + std::string(action) + " " + path.string() + ": " +
                 std::generic_category().message(code);
    }
    return false;
}

// write may take fewer bytes than asked, so what it took is cut off the front and the rest is
// tried again. On false, errno still holds the cause for the caller.
bool WriteAll(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(file, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Closes file; false with errno set if the close reported an error (a write that failed late).
bool Close(int file) {
    // An interrupted close counts as done: on Linux the descriptor is already released, and a
    // second close could hit a file another thread has just opened under the same number.
    return ::close(file) == 0 || errno == EINTR;
}

// A bare name such as "save.json" has an empty parent path, which cannot be opened or listed, so
// "." stands in for it.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

std::optional<std::string> TextFile::Read(const std::filesystem::path& path, std::string* error) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        Fail(error, "open", path);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved first, because close may overwrite errno.
            const int code = errno;
            ::close(file);
            Fail(error, "read", path, code);
            return std::nullopt;
        }
        // Zero bytes means the end of the file. The size is not asked for beforehand, so a file
        // that grows during the read is still followed to its end.
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    ::close(file);
    return text;
}

bool TextFile::Write(const std::filesystem::path& path, std::string_view text, std::string* error) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) {
        return Fail(error, "open", path);
    }
    if (!WriteAll(file, text)) {
        const int code = errno;
        ::close(file);
        return Fail(error, "write", path, code);
    }
    if (!Close(file)) {
        return Fail(error, "write", path);
    }
    return true;
}

bool TextFile::WriteAtomically(const std::filesystem::path& path, std::string_view text,
                               std::string* error) {
    std::filesystem::path temporary;
    int file = -1;
    // A clash of random names is all but impossible; a few tries cover it anyway.
    for (int attempt = 0; attempt < 4 && file < 0; ++attempt) {
        // The temporary sits beside the target because rename cannot move a file between file
        // systems.
        temporary = path;
        temporary += std::string(TemporaryMark) + Guid::NewGuid().ToString("N").substr(0, 12);
        // O_EXCL makes open fail if the name exists, so another writer's temporary is never
        // truncated.
        file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash is worth another try; a missing folder or a lack of permission would
        // fail the same way again.
        if (file < 0 && errno != EEXIST) {
            break;
        }
    }
    if (file < 0) {
        return Fail(error, "create", temporary);
    }
    // The code is passed in by value since unlink may change errno before the message is built.
    auto failAndRemove = [&](std::string_view action, const std::filesystem::path& subject,
                             int code) {
        ::unlink(temporary.c_str());
        return Fail(error, action, subject, code);
    };
    if (!WriteAll(file, text)) {
        const int code = errno;
        ::close(file);
        return failAndRemove("write", temporary, code);
    }
    // The contents must be on disk before the rename; otherwise a power cut could leave the new
    // name on an empty or partial file.
    if (::fsync(file) != 0) {
        const int code = errno;
        ::close(file);
        return failAndRemove("flush", temporary, code);
    }
    if (!Close(file)) {
        return failAndRemove("write", temporary, errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return failAndRemove("replace", path, errno);
    }
    // The rename lives in the folder: until the folder is flushed, a power cut can undo it.
    const std::filesystem::path folder = FolderOf(path);
    const int folderFile = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the temporary has become the target, so failures are reported without removing
    // anything.
    if (folderFile < 0) {
        return Fail(error, "open folder", folder);
    }
    if (::fsync(folderFile) != 0) {
        const int code = errno;
        ::close(folderFile);
        return Fail(error, "flush folder", folder, code);
    }
    ::close(folderFile);
    return true;
}

int TextFile::RemoveStaleTemporaries(const std::filesystem::path& path, std::string* error) {
    const std::string prefix = path.filename().string() + std::string(TemporaryMark);
    const std::filesystem::path folder = FolderOf(path);
    std::error_code code;
    std::filesystem::directory_iterator entries(folder, code);
    if (code) {
        // A folder that does not exist holds no leftovers, so this is not reported as an error.
        if (code != std::errc::no_such_file_or_directory) {
            Fail(error, "list", folder, code.value());
        }
        return 0;
    }
    int removed = 0;
    // When increment fails it sets code and turns the iterator into the end one, so the loop stops
    // and the check after it reports the failure.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(code)) {
        const std::filesystem::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        std::error_code typeCode;
        if (!name.starts_with(prefix) || !entry.is_regular_file(typeCode)) {
            continue;
        }
        std::error_code removeCode;
        // False without a code means the file was already gone; it is neither counted nor
        // reported. A failed removal does not stop the loop, and a later failure overwrites the
        // message of an earlier one.
        if (std::filesystem::remove(entry.path(), removeCode)) {
            ++removed;
        } else if (removeCode) {
            Fail(error, "remove", entry.path(), removeCode.value());
        }
    }
    if (code) {
        Fail(error, "list", folder, code.value());
    }
    return removed;
}

}  // namespace Engine
