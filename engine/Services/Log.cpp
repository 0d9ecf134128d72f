/*
 * Sends each log line to the registered captures and, if its level and those captures allow, to
 * standard error. Captures join a shared list when constructed and leave it when destroyed. One
 * mutex guards that list, the console level and the entries of each capture, so a line reaches all
 * of them before the next one starts.
 */
#include "engine/Services/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace Engine {
namespace {

// Made on first use, so code that logs while static objects are still being constructed finds a
// working mutex.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

LogLevel consoleLevel = LogLevel::Info;

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    consoleLevel = level;
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    // One capture with alsoToConsole_ false silences the console for this line, even if a nested
    // one has it true. With consoleLevel at Warning, an Info line is already false here but still
    // reaches the captures.
    bool console = level >= consoleLevel;
    for (LogCapture* capture : Captures()) {
        capture->Append(level, text);
        if (!capture->alsoToConsole_) {
            console = false;
        }
    }
    if (console) {
        std::string line = "[" + std::string(LevelName(level)) + "] " + std::string(text) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

LogCapture::LogCapture(bool alsoToConsole) : alsoToConsole_(alsoToConsole) {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    // The lock waits out a Write in progress, which may be using this pointer.
    std::lock_guard lock(LogMutex());
    auto& captures = Captures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

// Write calls this with the mutex already held; locking again here would deadlock, as std::mutex
// is not recursive.
void LogCapture::Append(LogLevel level, std::string_view text) {
    entries_.push_back({level, std::string(text)});
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(LogMutex());
    return entries_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(LogMutex());
    std::vector<std::string> texts;
    for (const auto& entry : entries_) {
        if (entry.level == level) {
            texts.push_back(entry.text);
        }
    }
    return texts;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(LogMutex());
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.text == text;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    entries_.clear();
}

}  // namespace Engine
