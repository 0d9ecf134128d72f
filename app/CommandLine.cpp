/*
 * Turns the program's arguments into settings and then into effects, all driven by the table
 * kOptions. Parse finds the row for each argument, lets that row's parser store the values in a
 * CommandLine and stops at the first mistake. Apply and MakeParts walk the same table afterwards:
 * one runs the process-wide setters, the other collects the parts that join a run. Both come after
 * Parse, so a row may look at another option's field wherever that option stood in argv.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "app/Monkey/Monkey.h"
#include "app/Replay/SessionRecorder.h"
#include "app/Replay/SessionReplayer.h"
#include "app/RunParts.h"
#include "engine/Platform/PublisherSdk.h"
#include "engine/Services/DateTime.h"
#include "engine/Services/Paths.h"
#include "engine/Services/Random.h"
#include "engine/Services/StartupTimes.h"
#include "engine/Services/WallClock.h"

namespace {

using Values = std::vector<std::string_view>;

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" is refused, though 12 is already in value. Empty text, a leading space or '+', and a
// number too large for T fail too, as does "-1" for an unsigned T.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The picture's size and density.
constexpr int kMaxSide = 8192;  // [pixels]
// Inclusive. The error text of --dpi spells this limit out, as that of --size does for kMaxSide,
// so a change here has to be made there too.
constexpr double kMaxDpi = 2000.0;

// "1080x1920": two whole numbers of pixels, each 1 to kMaxSide.
bool ParseSize(std::string_view text, int& width, int& height) {
    // For "1080x1920" x is 4 and the halves are "1080" and "1920". The npos test must come first:
    // npos + 1 wraps to 0, which would read the whole text as the height. "1x2x3" fails because
    // "2x3" is no number.
    const std::size_t x = text.find('x');
    int w = 0;
    int h = 0;
    if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), w) ||
        !ParseNumber(text.substr(x + 1), h) || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        return false;
    }
    // Stored only once both sides pass, so a refused size leaves the caller's values alone.
    width = w;
    height = h;
    return true;
}

// A finite number above 0 (the text "nan" or "inf" parses, and would never end a run).
bool ParsePositive(std::string_view text, double& value) {
    return ParseNumber(text, value) && std::isfinite(value) && value > 0.0;
}

// Refuses only an empty name; whether the file or folder exists is not looked at here. The text is
// copied, so the path does not depend on argv.
bool ParsePath(std::string_view text, std::optional<std::string>& path) {
    if (text.empty()) {
        return false;
    }
    path = std::string(text);
    return true;
}

// One option: its name, the words of its values in the usage text (one value each), its
// usage text ('\n' goes on in the next line), what it says when its values do not parse
// (after its name), how it reads them, the option it needs beside it, what it sets in the
// whole process before a run, and what it adds to a run.
struct Option {
    std::string_view name;
    std::string_view values;
    std::string_view help;
    std::string_view error;
    // Gets exactly as many values as `values` has words, so it may index them unchecked. False
    // makes Parse fail with `error`.
    bool (*parse)(CommandLine& line, const Values& values);
    std::string_view needs;
    // Called for its row whether or not the option was given, so it must test its own field; null
    // when there is nothing to set.
    void (*apply)(const CommandLine& line);
    RunPartMaker part;
};

// The usage text lists the options in this order; parts run their hooks in it too.
const Option kOptions[] = {
    {"--headless", "", "run without a window (software rendering, no sound card)", "",
     [](CommandLine& l, const Values&) { return l.headless = true; }, "", nullptr, nullptr},
    {"--fixed-dt", "SECONDS", "fixed time step per frame (headless default 1/60)",
     "takes seconds between 0 and 1",
     [](CommandLine& l, const Values& v) {
         return ParsePositive(v[0], l.fixedDt) && l.fixedDt <= 1.0;
     },
     "", nullptr, nullptr},
    {"--frames", "N", "stop after N frames", "takes a whole number",
     [](CommandLine& l, const Values& v) { return ParseNumber(v[0], l.frames); }, "", nullptr,
     nullptr},
    {"--seconds", "S", "stop after S simulated seconds", "takes a positive number of seconds",
     [](CommandLine& l, const Values& v) { return ParsePositive(v[0], l.seconds); }, "", nullptr,
     nullptr},
    {"--data-dir", "DIR", "folder for the save file and other player data", "takes a folder",
     [](CommandLine& l, const Values& v) { return ParsePath(v[0], l.dataDir); }, "",
     [](const CommandLine& l) {
         if (l.dataDir) {
             Engine::Paths::SetPersistentDataPath(*l.dataDir);
         }
     },
     nullptr},
    {"--seed", "N", "seed of the game's random numbers", "takes a whole number",
     [](CommandLine& l, const Values& v) {
         // Parsed into a plain integer first; the optional is set only on success, and seed 0
         // still differs from no seed.
         std::uint64_t seed = 0;
         if (!ParseNumber(v[0], seed)) {
             return false;
         }
         l.seed = seed;
         return true;
     },
     "",
     [](const CommandLine& l) {
         if (l.seed) {
             Engine::Random::Seed(*l.seed);
         }
     },
     nullptr},
    {"--scene", "INDEX", "build index of the first scene (default 0)", "takes a build index",
     [](CommandLine& l, const Values& v) { return ParseNumber(v[0], l.scene) && l.scene >= 0; }, "",
     nullptr, nullptr},
    {"--screenshot", "FILE", "write a PNG of the last frame at the end of the run", "takes a path",
     [](CommandLine& l, const Values& v) { return ParsePath(v[0], l.screenshot); }, "", nullptr,
     &RunParts::Screenshot},
    {"--screenshot-every", "SECONDS DIR",
     "write numbered PNGs into DIR every SECONDS of simulated time", "takes seconds and a folder",
     [](CommandLine& l, const Values& v) {
         return ParsePositive(v[0], l.screenshotEvery) && ParsePath(v[1], l.screenshotDir);
     },
     "", nullptr, &RunParts::ScreenshotSeries},
    {"--input", "FILE", "play a script of taps, drags and pinches (docs/input-script.md)",
     "takes a path", [](CommandLine& l, const Values& v) { return ParsePath(v[0], l.inputScript); },
     "", nullptr, &RunParts::InputScript},
    {"--state-out", "FILE", "write the game's state as JSON at the end of the run (see README.md)",
     "takes a path", [](CommandLine& l, const Values& v) { return ParsePath(v[0], l.stateOut); },
     "", nullptr, &RunParts::StateDump},
    {"--bot", "", "the program plays itself (see README.md) and prints its pacing figures", "",
     [](CommandLine& l, const Values&) { return l.bot = true; }, "", nullptr, &RunParts::Bot},
    {"--bot-report", "FILE", "with --bot: write what the bot saw as JSON at the end",
     "takes a path", [](CommandLine& l, const Values& v) { return ParsePath(v[0], l.botReport); },
     "--bot", nullptr, nullptr},
    {"--record", "FILE",
     "write every input the game receives, the frame times and\nchecksums of its state to FILE, "
     "for --replay",
     "takes a path", [](CommandLine& l, const Values& v) { return ParsePath(v[0], l.recordFile); },
     "", nullptr, &MakeSessionRecorder},
    {"--replay", "FILE",
     "play a recording again headless; say whether every checksum\nmatched, or where it first "
     "differs",
     "takes a path",
     [](CommandLine& l, const Values& v) {
         // The function gets the settings as the options before --replay left them; options after
         // it in argv are parsed later and have the last word on their own fields.
         return !v[0].empty() && ReadReplaySettings(std::string(v[0]), l);
     },
     "", nullptr, &MakeSessionReplayer},
    {"--monkey", "SEED", "play random input and check the game after every frame",
     "takes a whole number",
     [](CommandLine& l, const Values& v) {
         std::uint64_t seed = 0;
         if (!ParseNumber(v[0], seed)) {
             return false;
         }
         l.monkeySeed = seed;
         return true;
     },
     "", nullptr, &MakeMonkey},
    {"--assets", "DIR", "the assets folder (default: the one the program was built with)",
     "takes a path", [](CommandLine& l, const Values& v) { return ParsePath(v[0], l.assetsDir); },
     "", nullptr, nullptr},
    {"--size", "WIDTHxHEIGHT", "window or headless picture size in pixels (default 540x960)",
     "takes WIDTHxHEIGHT in pixels, each 1 to 8192 (like 1080x1920)",
     [](CommandLine& l, const Values& v) { return ParseSize(v[0], l.width, l.height); }, "",
     nullptr, nullptr},
    {"--dpi", "N", "display density in dots per inch (default: the display's; unknown headless)",
     "takes dots per inch, above 0 and at most 2000",
     [](CommandLine& l, const Values& v) { return ParsePositive(v[0], l.dpi) && l.dpi <= kMaxDpi; },
     "", nullptr, nullptr},
    {"--clock", "TIME",
     "the calendar time the game reads, as the record writes it\n"
     "(2027-01-04T20:00:00.0000000Z; default: the machine's in a\n"
     "window, none headless, so nothing is earned while away)",
     "takes a time like 2027-01-04T20:00:00.0000000Z",
     [](CommandLine& l, const Values& v) {
         if (!Engine::DateTime::TryParseRoundTrip(v[0])) {
             return false;
         }
         l.clock = std::string(v[0]);
         return true;
     },
     "",
     // A headless run repeats: it reads no calendar clock unless given one.
     [](const CommandLine& l) {
         if (l.clock) {
             // The dereference relies on the parser having accepted this same text. A given time
             // is tested before headless, so it holds in a headless run as well.
             Engine::WallClock::UseFixed(*Engine::DateTime::TryParseRoundTrip(*l.clock));
         } else if (l.headless) {
             Engine::WallClock::UseNone();
         } else {
             Engine::WallClock::UseSystemClock();
         }
     },
     nullptr},
    {"--sdk-fail", "", "make the publisher's SDK stand-in fail when started", "",
     [](CommandLine& l, const Values&) { return l.sdkFail = true; }, "",
     [](const CommandLine& l) { Engine::PublisherSdk::SetFailOnInitialize(l.sdkFail); }, nullptr},
    {"--startup-times", "", "log each start-up step with its time since launch", "",
     [](CommandLine& l, const Values&) { return l.startupTimes = true; }, "",
     [](const CommandLine& l) {
         // By table order the data folder, seed, clock and SDK setting have been applied when this
         // mark is made.
         if (l.startupTimes) {
             Engine::StartupTimes::Enable();
             Engine::StartupTimes::Mark("main");
         }
     },
     &RunParts::StartupWatch},
    {"--frame-times", "SECONDS",
     "log the drawing time of the frames drawn from SECONDS of\n"
     "simulated time on (median, 90th percentile, maximum)",
     "takes seconds, 0 or more",
     [](CommandLine& l, const Values& v) {
         // ParsePositive would refuse 0, which is allowed here. The isfinite test is needed
         // because "nan" parses and does not compare below 0.
         double from = 0.0;
         if (!ParseNumber(v[0], from) || !std::isfinite(from) || from < 0.0) {
             return false;
         }
         l.frameTimesFrom = from;
         return true;
     },
     "", nullptr, &RunParts::FrameTimes},
    {"--check", "", "load every scene, template and data asset; report every error", "",
     [](CommandLine& l, const Values&) { return l.check = true; }, "", nullptr, nullptr},
    {"--generate-guid", "",
     "print a new identifier for a UniqueID data asset (tools/generate-guid.sh)", "",
     [](CommandLine& l, const Values&) { return l.generateGuid = true; }, "", nullptr, nullptr},
    {"--help", "", "this text", "", [](CommandLine& l, const Values&) { return l.help = true; }, "",
     nullptr, nullptr},
};

// One more than the spaces in `values`, so its words must be separated by exactly one space:
// "SECONDS DIR" gives 2, "FILE" gives 1 and an empty text 0.
std::size_t ValueCount(const Option& option) {
    if (option.values.empty()) {
        return 0;
    }
    std::size_t count = 1;
    for (const char c : option.values) {
        count += c == ' ' ? 1 : 0;
    }
    return count;
}

// Matches the full name exactly; "-h" is the one short form and is turned into its long name
// first. Returns null for an unknown name.
const Option* Find(std::string_view name) {
    if (name == "-h") {
        name = "--help";
    }
    for (const Option& option : kOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Whether `line` holds the option with this name (a flag, or one that needs another).
bool Given(const std::vector<std::string_view>& given, std::string_view name) {
    for (const std::string_view g : given) {
        if (g == name) {
            return true;
        }
    }
    return false;
}

std::string MakeUsage() {
    // Width of the left column. "  --seed N" has 10 characters and gets 14 spaces; "
    // --screenshot-every SECONDS DIR" has 32, so its help starts on the next line. A left side of
    // exactly 24 breaks too, since no gap would remain.
    constexpr std::size_t kHelpColumn = 24;
    const std::string indent(kHelpColumn, ' ');
    std::string text = "usage: hotel [options]\n";
    for (const Option& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.values.empty()) {
            left += " " + std::string(option.values);
        }
        // A long name and its values take a line of their own.
        text += left.size() < kHelpColumn ? left + std::string(kHelpColumn - left.size(), ' ')
                                          : left + "\n" + indent;
        for (const char c : option.help) {
            text += c;
            if (c == '\n') {
                text += indent;
            }
        }
        text += "\n";
    }
    return text;
}

}  // namespace

// Built on the first call and kept in a static, so the returned pointer stays valid until the
// program ends.
const char* CommandLine::Usage() {
    static const std::string usage = MakeUsage();
    return usage.c_str();
}

// Takes one option at a time together with its values. A repeated option is parsed again, so its
// last value stands. A mistake anywhere, even after --help, gives nullopt.
std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv,
                                              std::string& error) {
    CommandLine line;
    std::vector<std::string_view> given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const Option* option = Find(arg);
        if (!option) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        const std::size_t count = ValueCount(*option);
        // After this argument argc - 1 - i are left. For "hotel --screenshot-every 5" argc is 3
        // and i is 1, so 1 is left where 2 are needed. Without this test Values would read past
        // the arguments.
        if (static_cast<std::size_t>(argc - 1 - i) < count) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // The next arguments are taken as values whatever they look like, so "--frames --bot"
        // fails as a bad number instead of starting the bot.
        Values values(argv + i + 1, argv + i + 1 + count);
        i += static_cast<int>(count);
        if (!option->parse(line, values)) {
            error = std::string(option->name) + " " + std::string(option->error);
            return std::nullopt;
        }
        // Notes the table's name, not the argument, so "-h" counts as "--help".
        given.push_back(option->name);
    }
    // Checked after the loop so that --bot-report may stand before --bot.
    for (const Option& option : kOptions) {
        if (!option.needs.empty() && Given(given, option.name) && !Given(given, option.needs)) {
            error = std::string(option.name) + " needs " + std::string(option.needs);
            return std::nullopt;
        }
    }
    return line;
}

// Runs the setters in table order, also for options not given: without --clock its row still
// chooses which clock the game reads.
void CommandLine::Apply() const {
    for (const Option& option : kOptions) {
        if (option.apply) {
            option.apply(*this);
        }
    }
}

std::vector<std::unique_ptr<RunPart>> CommandLine::MakeParts(ProgramRun& run) const {
    std::vector<std::unique_ptr<RunPart>> parts;
    for (const Option& option : kOptions) {
        if (option.part) {
            // A maker may return null when its option adds nothing to this run; skipping it keeps
            // null entries out of the list.
            if (std::unique_ptr<RunPart> part = option.part(run)) {
                parts.push_back(std::move(part));
            }
        }
    }
    return parts;
}
