#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines go to standard error as "[info] text", "[warning] text" or
// "[error] text". Callable from any thread; a line is written whole.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Sets the lowest level that reaches standard error (default Info). Capture sinks see all.
    static void SetConsoleLevel(LogLevel level);

    static std::string_view LevelName(LogLevel level);
};

struct LogEntry {
    LogLevel level;
    std::string text;
    bool operator==(const LogEntry&) const = default;
};

// Collects every line logged while it lives, so tests can assert exact texts. Captures nest;
// each sees every line. By default the captured lines are also kept off standard error.
class LogCapture {
public:
    explicit LogCapture(bool alsoToConsole = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear();

private:
    friend class Log;
    void Append(LogLevel level, std::string_view text);

    bool alsoToConsole_;
    std::vector<LogEntry> entries_;
};

}  // namespace Engine
