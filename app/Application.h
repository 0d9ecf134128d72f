#pragma once

#include <filesystem>

#include "app/CommandLine.h"

// Plays the game in a window, or headless for tests and tools, as the command line says.
class Application {
public:
    explicit Application(CommandLine line);

    // Returns the process exit code.
    int Run();
    // `hotel --check`: loads every scene, template and data asset and prints every error.
    int Check();

    // Every component type that scene files may name.
    static void RegisterComponents();

private:
    std::filesystem::path AssetsRoot() const;

    CommandLine line_;
};
