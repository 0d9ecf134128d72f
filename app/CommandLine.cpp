/*
 * Turns the program's arguments into a CommandLine, or into an error text for the first mistake
 * met. Parse walks argv once from left to right; an option with a value pulls in the next
 * argument, and small helpers turn text into numbers and check their ranges. What one option
 * demands of another is tested after the walk, when their order no longer matters. Usage is a
 * separate text kept by hand, so a new option has to be added both there and in Parse.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Succeeds only when the whole text is one number: "12px" stops before the "p" and fails, as do
// empty text, a leading blank or plus sign, and a number too large for T. After a failure the
// value may still have been written (12 here), so callers must not use it.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The picture's size and density.
constexpr int kMaxSide = 8192;  // [pixels]
constexpr double kMaxDpi = 2000.0;

// "1080x1920": two whole numbers of pixels, each 1 to kMaxSide.
bool ParseSize(std::string_view text, int& width, int& height) {
    // In "1080x1920" the x is at 4, so the parts are characters 0 to 3 and everything from 5 on. A
    // second x, as in "10x20x30", stays in the second part and makes it fail.
    const std::size_t x = text.find('x');
    int w = 0;
    int h = 0;
    // The missing x has to be caught first: npos + 1 wraps to 0, so "500" would otherwise be read
    // whole twice and pass as 500 by 500.
    if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), w) ||
        !ParseNumber(text.substr(x + 1), h) || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool ParseDpi(std::string_view text, double& dpi) {
    double value = 0.0;
    // A NaN is neither at most 0 nor above the limit, so only the finite test keeps it out.
    if (!ParseNumber(text, value) || !std::isfinite(value) || value <= 0.0 || value > kMaxDpi) {
        return false;
    }
    dpi = value;
    return true;
}

// A finite number above 0 (the text "nan" or "inf" parses, and would never end a run).
bool ParsePositive(std::string_view text, double& value) {
    return ParseNumber(text, value) && std::isfinite(value) && value > 0.0;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: hotel [options]\n"
           "  --headless            run without a window (software rendering, no sound card)\n"
           "  --fixed-dt SECONDS    fixed time step per frame (headless default 1/60)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S simulated seconds\n"
           "  --data-dir DIR        folder for the save file and other player data\n"
           "  --seed N              seed of the game's random numbers\n"
           "  --scene INDEX         build index of the first scene (default 0)\n"
           "  --screenshot FILE     write a PNG of the last frame at the end of the run\n"
           "  --screenshot-every SECONDS DIR\n"
           "                        write numbered PNGs into DIR every SECONDS of simulated time\n"
           "  --input FILE          play a script of taps, drags and pinches "
           "(docs/input-script.md)\n"
           "  --state-out FILE      write the game's state as JSON at the end of the run (see "
           "README.md)\n"
           "  --bot                 the program plays itself (see README.md) and prints its "
           "pacing figures\n"
           "  --bot-report FILE     with --bot: write what the bot saw as JSON at the end\n"
           "  --assets DIR          the assets folder (default: the one the program was built "
           "with)\n"
           "  --size WIDTHxHEIGHT   window or headless picture size in pixels (default 540x960)\n"
           "  --dpi N               display density in dots per inch (default: the display's; "
           "unknown headless)\n"
           "  --sdk-fail            make the publisher's SDK stand-in fail when started\n"
           "  --startup-times       log each start-up step with its time since launch\n"
           "  --frame-times SECONDS log the drawing time of the frames drawn from SECONDS of\n"
           "                        simulated time on (median, 90th percentile, maximum)\n"
           "  --check               load every scene, template and data asset; report every error\n"
           "  --generate-guid       print a new identifier for a UniqueID data asset "
           "(tools/generate-guid.sh)\n"
           "  --help                this text\n";
}

// The caller passes an empty error: most branches write their own message only while it is empty.
// An option given twice keeps its last value. After a failure the half-filled line is dropped, so
// branches may parse straight into its fields before checking the range.
std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv,
                                              std::string& error) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument as the current option's value and moves i past it, so the loop
        // does not read it as an option. It is taken whatever it looks like: "--data-dir --bot"
        // names a folder "--bot".
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (arg == "--help" || arg == "-h") {
            // The walk goes on, so a mistake after --help still ends in an error.
            line.help = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--fixed-dt") {
            if (!value(text) || !ParsePositive(text, line.fixedDt) || line.fixedDt > 1.0) {
                // When the value was missing, the more exact "needs a value" is already there and
                // stays.
                if (error.empty())
                    error = "--fixed-dt takes seconds between 0 and 1";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!value(text) || !ParseNumber(text, line.frames)) {
                if (error.empty())
                    error = "--frames takes a whole number";
                return std::nullopt;
            }
        } else if (arg == "--seconds") {
            if (!value(text) || !ParsePositive(text, line.seconds)) {
                if (error.empty())
                    error = "--seconds takes a positive number of seconds";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(text) || text.empty()) {
                if (error.empty())
                    error = "--data-dir takes a folder";
                return std::nullopt;
            }
            line.dataDir = std::string(text);
        } else if (arg == "--seed") {
            // The field is optional, so the number is parsed here first; a given seed of 0 thus
            // differs from no seed.
            std::uint64_t seed = 0;
            if (!value(text) || !ParseNumber(text, seed)) {
                if (error.empty())
                    error = "--seed takes a whole number";
                return std::nullopt;
            }
            line.seed = seed;
        } else if (arg == "--scene") {
            if (!value(text) || !ParseNumber(text, line.scene) || line.scene < 0) {
                if (error.empty())
                    error = "--scene takes a build index";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            if (!value(text) || !ParseSize(text, line.width, line.height)) {
                if (error.empty())
                    error = "--size takes WIDTHxHEIGHT in pixels, each 1 to " +
                            std::to_string(kMaxSide) + " (like 1080x1920)";
                return std::nullopt;
            }
        } else if (arg == "--dpi") {
            if (!value(text) || !ParseDpi(text, line.dpi)) {
                if (error.empty())
                    error = "--dpi takes dots per inch, above 0 and at most " +
                            std::to_string(static_cast<int>(kMaxDpi));
                return std::nullopt;
            }
        } else if (arg == "--bot") {
            line.bot = true;
        } else if (arg == "--sdk-fail") {
            line.sdkFail = true;
        } else if (arg == "--startup-times") {
            line.startupTimes = true;
        } else if (arg == "--frame-times") {
            // Here 0 is a valid start, which ParsePositive would refuse.
            double from = 0.0;
            if (!value(text) || !ParseNumber(text, from) || !std::isfinite(from) || from < 0.0) {
                if (error.empty())
                    error = "--frame-times takes seconds, 0 or more";
                return std::nullopt;
            }
            line.frameTimesFrom = from;
        } else if (arg == "--check") {
            line.check = true;
        } else if (arg == "--generate-guid") {
            line.generateGuid = true;
        } else if (arg == "--assets" || arg == "--screenshot" || arg == "--input" ||
                   arg == "--state-out" || arg == "--bot-report") {
            // These five differ only in the field they fill. The last arm of the choice below
            // takes whatever the others do not name, so an option added to this condition needs
            // its own arm or its path lands in stateOut.
            if (!value(text) || text.empty()) {
                if (error.empty())
                    error = std::string(arg) + " takes a path";
                return std::nullopt;
            }
            (arg == "--assets"       ? line.assetsDir
             : arg == "--screenshot" ? line.screenshot
             : arg == "--input"      ? line.inputScript
             : arg == "--bot-report" ? line.botReport
                                     : line.stateOut) = std::string(text);
        } else if (arg == "--screenshot-every") {
            std::string_view dir;
            // Two values are taken in turn: "--screenshot-every 0.5 shots" reads 0.5, then
            // "shots", and moves i on by two.
            if (!value(text) || !ParsePositive(text, line.screenshotEvery) || !value(dir) ||
                dir.empty()) {
                if (error.empty())
                    error = "--screenshot-every takes seconds and a folder";
                return std::nullopt;
            }
            line.screenshotDir = std::string(dir);
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    // Tested after the loop so that --bot may also follow --bot-report.
    if (line.botReport && !line.bot) {
        error = "--bot-report needs --bot";
        return std::nullopt;
    }
    return line;
}
