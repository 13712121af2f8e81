#include "WriterProcess.h"

#include <poll.h>
#include <unistd.h>

namespace msdossystest {

std::pair<pid_t, int> StartWriter(const std::string& where) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {-1, -1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execl(TARVIK_CHILD_msdossys_writer_child, "msdossys_writer_child", where.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

bool WaitUntilWriting(int readEnd) {
    pollfd ready{readEnd, POLLIN, 0};
    char byte = 0;
    return ::poll(&ready, 1, 60'000) == 1 && ::read(readEnd, &byte, 1) == 1;
}

}  // namespace msdossystest
