/*
 * Picks what the process does from its arguments and returns the exit code, 2 for a bad command
 * line. Help and the new identifier are printed and done with before an Application is built.
 */
#include <cstdio>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "game/Core/DataAssets/UniqueID.h"

int main(int argc, char** argv) {
    std::string error;
    auto line = CommandLine::Parse(argc, argv, error);
    if (!line) {
        std::fprintf(stderr, "hotel: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (line->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (line->generateGuid) {
        Core::DataAssets::UniqueID id;
        id.GenerateGUID();
        std::printf("%s\n", id.ID().c_str());
        return 0;
    }
    Application application(*line);
    return line->check ? application.Check() : application.Run();
}
