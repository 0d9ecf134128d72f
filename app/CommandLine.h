#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun;
class RunPart;

// What the `hotel` program was asked to do: the values of its options. Every option is one
// entry of the table in CommandLine.cpp (its name, values, usage text, check, and what it adds
// to a run); a field here only holds what it read.
struct CommandLine {
    bool help = false;
    bool headless = false;
    double fixedDt = 0.0;      // seconds per frame; 0 in a window means real time
    std::uint64_t frames = 0;  // 0: no limit
    double seconds = 0.0;      // simulated seconds; 0: no limit
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    int scene = 0;
    bool check = false;
    bool generateGuid = false;  // print a new identifier for a UniqueID asset and stop
    bool sdkFail = false;
    bool startupTimes = false;  // log the start-up's steps with their times
    // Log the drawing times of the frames drawn from this simulated second on, at the end of
    // the run [s]; nullopt: not measured.
    std::optional<double> frameTimesFrom;
    std::optional<std::string> assetsDir;
    std::optional<std::string> screenshot;
    double screenshotEvery = 0.0;  // simulated seconds between numbered screenshots
    std::optional<std::string> screenshotDir;
    std::optional<std::string> inputScript;
    std::optional<std::string> stateOut;      // JSON picture of the game written at the end
    bool bot = false;                         // the program plays itself
    std::optional<std::string> botReport;     // JSON of what the bot saw, written at the end
    std::optional<std::string> recordFile;    // the session recorded for --replay
    std::optional<std::string> replayFile;    // a recording played again
    std::optional<std::uint64_t> monkeySeed;  // random input and checks after every frame
    // The picture: window or headless surface size [pixels] and the display density [dots per
    // inch; 0: ask the display, or unknown headless].
    int width = 540;
    int height = 960;
    double dpi = 0.0;
    // The calendar time the game reads (round-trip form, as the record's SaveTime); nullopt:
    // the machine's clock in a window, none headless.
    std::optional<std::string> clock;

    // Parses argv; on a mistake returns nullopt and puts the reason in `error`.
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string& error);
    // `hotel --help`: one line (or more) per option, in the table's order.
    static const char* Usage();

    // Sets what the options ask of the whole process (data folder, seed, ...), before a run.
    void Apply() const;
    // The parts the options add to a run, in the table's order.
    std::vector<std::unique_ptr<RunPart>> MakeParts(ProgramRun& run) const;
};
