// Starts the program headless on a drive of its own and applies a change N
// times, then ends: apply_syscalls.sh counts the system calls of a run with
// N Applies against one without, which leaves those of one Apply.
#include <cstdio>
#include <cstdlib>

#include "HeadlessRun.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s APPLIES\n", argv[0]);
        return 2;
    }
    const long applies = std::strtol(argv[1], nullptr, 10);
    testsupport::TempDrive temp;
    killbench::PrepareDrive(temp);
    killbench::HeadlessRun run(killbench::PlacesOf(temp));
    if (run.Start() == nullptr) return 1;
    for (long turn = 0; turn < applies; ++turn)
        if (!run.ChangeAndApply()) return 1;
    return 0;
}
