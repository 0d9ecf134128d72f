// Runs a fuzz target's body on files, as libFuzzer would run one input:
//   fuzz_replay TARGET FILE_OR_FOLDER...
// Every regular file under a folder is an input. Exits 0 after all of them, 1 when there are
// none, 2 on a bad command line; an input that breaks the target stops the process as it would stop
// the fuzzer.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTarget.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const HotelFuzz::Body body = argc >= 3 ? HotelFuzz::Find(argv[1]) : nullptr;
    if (!body) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET FILE_OR_FOLDER...\ntargets: %s\n",
                     HotelFuzz::Names().c_str());
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path path = argv[i];
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    inputs.push_back(entry.path());
                }
            }
        } else if (fs::is_regular_file(path)) {
            inputs.push_back(path);
        } else {
            std::fprintf(stderr, "fuzz_replay: no file or folder %s\n", path.c_str());
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz_replay: no inputs\n");  // a folder emptied by mistake
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::fprintf(stderr, "fuzz_replay %s: %s\n", argv[1], input.c_str());
        body(bytes.str());
    }
    std::printf("fuzz_replay %s: %zu inputs, each handled\n", argv[1], inputs.size());
    return 0;
}
