#include "support/PipedChild.h"

#include <poll.h>
#include <unistd.h>

namespace testsupport {

PipedChild StartPiped(const std::vector<std::string>& argv) {
    int ends[2];
    if (argv.empty() || ::pipe(ends) != 0) return {};
    std::vector<char*> words;
    for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
    words.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        ::execv(words[0], words.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return {};
    }
    return {pid, ends[0]};
}

bool WaitForFirstByte(int readEnd) {
    pollfd ready{readEnd, POLLIN, 0};
    char byte = 0;
    return ::poll(&ready, 1, 60'000) == 1 && ::read(readEnd, &byte, 1) == 1;
}

}  // namespace testsupport
