// The process the kill benchmark kills: starts the program headless on the
// drive, then applies a change again and again until it is killed. After
// its first Apply it sends one byte on standard output, so the benchmark
// knows the loop runs.
#include <unistd.h>

#include <cstdio>

#include "HeadlessRun.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DRIVE-FOLDER REGISTRY-FILE PROGRAM-FOLDER\n", argv[0]);
        return 2;
    }
    killbench::HeadlessRun run({argv[1], argv[2], argv[3]});
    if (run.Start() == nullptr) {
        std::fprintf(stderr, "the program ended at its start\n");
        return 1;
    }
    for (long turn = 0;; ++turn) {
        if (!run.ChangeAndApply()) {
            const auto& boxes = run.Display().Boxes();
            std::fprintf(stderr, "Apply failed: %s\n", boxes.empty() ? "(no message)" : boxes.back().text.c_str());
            return 1;
        }
        if (turn == 0 && ::write(STDOUT_FILENO, "1", 1) != 1) return 1;
    }
}
