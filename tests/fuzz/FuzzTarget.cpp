/*
 * Keeps the table of fuzz target names and bodies that registrations fill and lookups read, and
 * gives the bodies a way to fail and folders to work with.
 */
#include "tests/fuzz/FuzzTarget.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <system_error>

namespace HotelFuzz {
namespace {

std::map<std::string, Body, std::less<>>& Bodies() {
    // Built at the first call and never deleted, because static registrations in other source
    // files may run before this file's own statics are set up.
    static auto* bodies = new std::map<std::string, Body, std::less<>>();
    return *bodies;
}

}  // namespace

Registration::Registration(const char* name, Body body) {
    // emplace keeps the first body when a name is registered twice.
    Bodies().emplace(name, body);
}

Body Find(std::string_view name) {
    const auto found = Bodies().find(name);
    return found == Bodies().end() ? nullptr : found->second;
}

std::string Names() {
    std::string names;
    for (const auto& [name, body] : Bodies()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz target: %s\n", what.c_str());
    std::fflush(stderr);
    // abort raises SIGABRT, which a fuzzer or a shell sees as a crash.
    std::abort();
}

const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("hotel-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(WorkFolder(), ignored);
        });
        return path;
    }();
    return folder;
}

std::filesystem::path SourceAssets() {
    return std::filesystem::path(HOTEL_SOURCE_DIR) / "assets";
}

}  // namespace HotelFuzz
