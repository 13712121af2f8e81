#include "platform/images/QemuChild.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform::qemu {

std::string FindProgram(const std::string& name) {
    const char* value = std::getenv("PATH");
    const std::string path = value != nullptr && *value != '\0' ? value : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/') {
            const std::string candidate = folder + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

pid_t StartChild(const std::vector<std::string>& argv, int logFd) {
    const std::string program = FindProgram(argv.at(0));
    if (program.empty()) {
        errno = ENOENT;
        return -1;
    }
    std::vector<char*> words;
    for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
    words.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // Only async-signal-safe calls from here to the exec.
    ::setsid();
    // SIGKILL, not SIGTERM: the daemon can miss a SIGTERM that lands between
    // its loop's look at the flag and its wait, and then holds the image
    // locked for good. A kill leaves what a power cut leaves, which every
    // write survives (each step is flushed through to the image file); the
    // next start removes the mount left behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int devNull = ::open("/dev/null", O_RDWR);
    const int out = logFd >= 0 ? logFd : devNull;
    if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
        ::dup2(out, STDERR_FILENO) < 0 || ::chdir("/") != 0)
        ::_exit(127);
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    ::execv(program.c_str(), words.data());
    ::_exit(127);
}

int RunChild(const std::vector<std::string>& argv) {
    const pid_t pid = StartChild(argv, -1);
    if (pid < 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace platform::qemu
