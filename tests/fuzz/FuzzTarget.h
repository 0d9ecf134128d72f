#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A fuzz target: a body that takes one input and either returns (the input was handled, taken or
// refused) or stops the process (a crash, a sanitizer report, or Fail on a broken promise).
//   HOTEL_FUZZ_TARGET(save) { ... input ... }
// Built with HOTEL_LIBFUZZER the body is libFuzzer's entry point, one program per target;
// without it every target registers under its name in one replayer (FuzzReplay.cpp), which the
// suite runs on the regression inputs.
namespace HotelFuzz {

using Body = void (*)(std::string_view input);

struct Registration {
    Registration(const char* name, Body body);
};

// The body registered under `name`, or nullptr.
Body Find(std::string_view name);
// Every registered name, comma-separated, for messages.
std::string Names();

// Reports a promise the code under test broke on this input, and aborts.
[[noreturn]] void Fail(const std::string& what);

// A folder of the process's own under the system's temporary folder, made at the first call
// and removed at exit: the targets that load files write their input there.
const std::filesystem::path& WorkFolder();

// The source tree's assets folder.
std::filesystem::path SourceAssets();

}  // namespace HotelFuzz

#ifdef HOTEL_LIBFUZZER
#define HOTEL_FUZZ_TARGET(name)                                                         \
    static void FuzzBody_##name(std::string_view input);                                \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        FuzzBody_##name(std::string_view(reinterpret_cast<const char*>(data), size));   \
        return 0;                                                                       \
    }                                                                                   \
    static void FuzzBody_##name(std::string_view input)
#else
#define HOTEL_FUZZ_TARGET(name)                                                            \
    static void FuzzBody_##name(std::string_view input);                                   \
    static const HotelFuzz::Registration fuzzRegistration_##name(#name, &FuzzBody_##name); \
    static void FuzzBody_##name(std::string_view input)
#endif
