#pragma once
// A child program whose standard output comes back through a pipe, for
// the kill tests and benchmarks: the child writes one byte once its loop
// runs, and is then killed at a moment of the parent's choosing.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

struct PipedChild {
    pid_t pid = -1;
    int readEnd = -1;  // the read end of the child's standard output
};

// Starts the program at `argv[0]` with those arguments; pid -1 when it
// could not be started.
PipedChild StartPiped(const std::vector<std::string>& argv);

// True once the child has written its first byte, within a minute.
bool WaitForFirstByte(int readEnd);

}  // namespace testsupport
