#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// The programs the image room starts (qemu-storage-daemon, fusermount3):
// each with an argument vector (no shell), in a session of its own, in "/",
// standard input from /dev/null, standard output and error to `logFd` (or
// /dev/null), no other descriptor of ours, and killed when we die.
namespace platform::qemu {

// The program's full path found on PATH, empty when it is not there.
std::string FindProgram(const std::string& name);

// The child's pid, or -1 with errno set.
pid_t StartChild(const std::vector<std::string>& argv, int logFd);

// Starts the child and waits for it: its exit status, -1 when it could
// not be started or did not exit by itself.
int RunChild(const std::vector<std::string>& argv);

}  // namespace platform::qemu
