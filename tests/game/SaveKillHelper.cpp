// The kill test's subject: a program that saves a growing record as fast as it can until it
// is killed. Built as its own executable (save_kill_helper, HOTEL_SAVE_KILL_HELPER defined);
// inside the test program this file is empty.
//
//   save_kill_helper <assets folder> <persistent-data folder>
//
// Loads the record as the game does, writes one byte to standard output once the load is
// done, then raises Money by one and saves, every frame.
#if defined(HOTEL_SAVE_KILL_HELPER)

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "tests/game/SaveWorld.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_kill_helper <assets folder> <data folder>\n");
        return 2;
    }
    try {
        SaveTests::SaveWorld world(argv[1], argv[2]);
        if (!world.Initialize()) {
            return 3;
        }
        if (::write(STDOUT_FILENO, "r", 1) != 1) {
            return 4;
        }
        for (;;) {
            world.State().AddMoney(1);
            world.State().SaveState();
            world.Runtime().RunFrame(1.0 / 60);
            ::usleep(300);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save_kill_helper: %s\n", e.what());
        return 1;
    }
}

#endif
