/*
 * Runs mtools commands as child processes on an image that is already open, and gathers what they
 * print. A Session first writes a configuration that ties the drive letter to a fixed descriptor
 * number; Run then prepares the program path, arguments and environment, and BecomeChild puts the
 * image on that number before the exec. Meanwhile the parent drains both pipes in Collect, closes
 * them and reaps the child. Failure to start, exit status, time limit and output limit stay apart
 * in the Result.
 */
#include "platform/images/Mtools.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/base/FileIo.h"

namespace platform::mtools {
namespace {

namespace fs = std::filesystem;
using fileio::Fd;

// The descriptor the image has in every child.
constexpr int kChildImageFd = 3;

std::string Environment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// The settings that change what a command does are all given, so that
// neither /etc/mtools.conf nor anything else has a say in them.
std::string Configuration(std::uint64_t offset) {
    // With offset 32256 the last line reads: drive t: file="/proc/self/fd/3" offset=32256. mtools
    // itself resolves the path, so it names descriptor 3 of the child, not of this process.
    return "mtools_skip_check=1\n"
           "mtools_lower_case=0\n"
           "mtools_no_vfat=0\n"
           "mtools_fat_compatibility=0\n"
           "mtools_name_numeric_tail=1\n"
           "mtools_dotted_dir=0\n"
           "mtools_twenty_four_hour_clock=1\n"
           "drive " +
           std::string(1, kDrive) + ": file=\"/proc/self/fd/" + std::to_string(kChildImageFd) +
           "\" offset=" + std::to_string(offset) + "\n";
}

// The program's full path, found before the fork: the child only execs.
std::string FindCommand(const std::string& command) {
    const std::string path = Environment("PATH", "/usr/bin:/bin");
    std::size_t start = 0;
    // For "/usr/bin:/bin" the items end at 8 and 13; start then becomes 14, past the length of 13,
    // and the loop ends. Empty items, which a shell takes as the current folder, are skipped.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + command;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

// -1 marks an end that is not open, so CloseAll works after a half-failed Open and after Collect
// has closed the write ends. The pipes are close-on-exec; only their dup2 copies on 1 and 2 reach
// the command.
struct Pipes {
    std::array<int, 2> out{-1, -1}, err{-1, -1};
    bool Open() { return ::pipe2(out.data(), O_CLOEXEC) == 0 && ::pipe2(err.data(), O_CLOEXEC) == 0; }
    void CloseAll() {
        for (int* fd : {&out[0], &out[1], &err[0], &err[1]})
            if (*fd >= 0) ::close(std::exchange(*fd, -1));
    }
};

// The child shares our memory until it execs (vfork: no copy of the
// program's pages for each of the many short mtools runs), so it makes
// system calls only. Signals stay blocked until any handler of ours is
// reset, so that none runs in the child on our memory.
[[noreturn]] void BecomeChild(pid_t parent, int imageFd, const Pipes& pipes, const char* program, char** argv,
                              char** envp, const sigset_t& mask) {
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action {};
        if (::sigaction(sig, nullptr, &action) != 0 || action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN)
            continue;
        action.sa_handler = SIG_DFL;
        action.sa_flags = 0;
        ::sigaction(sig, &action, nullptr);
    }
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    ::setsid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal will come; a changed parent pid
    // shows it.
    if (::getppid() != parent) ::_exit(127);
    const int devNull = ::open("/dev/null", O_RDONLY);
    // The image goes last: a pipe end or devNull may hold descriptor 3, and by then both are
    // copied. imageFd must not itself be 3, since dup2 onto itself leaves close-on-exec set.
    if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0 || ::dup2(pipes.out[1], STDOUT_FILENO) < 0 ||
        ::dup2(pipes.err[1], STDERR_FILENO) < 0 || ::dup2(imageFd, kChildImageFd) < 0)
        ::_exit(127);
    ::close_range(kChildImageFd + 1, ~0U, 0);
    ::execve(program, argv, envp);
    ::_exit(127);
}

// Reads both pipes to their end, whichever the child fills first; false
// when the time limit ran out first, or the output passed `maxOut`.
bool Collect(Pipes& pipes, Result& result, std::size_t maxOut) {
    // One deadline covers the whole command. Our write ends are closed before the loop because
    // read reports the end only when no write end is left open.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeLimitSeconds);
    ::close(std::exchange(pipes.out[1], -1));
    ::close(std::exchange(pipes.err[1], -1));
    std::array<pollfd, 2> ends{{{pipes.out[0], POLLIN, 0}, {pipes.err[0], POLLIN, 0}}};
    std::array<std::string*, 2> into{&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Less than a millisecond left counts as 0 and ends the run; a negative timeout would make
        // poll wait without limit.
        if (left.count() <= 0) return false;
        const int ready = ::poll(ends.data(), ends.size(), static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(ends[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
                // Only standard output is counted, and the chunk that crosses the limit stays:
                // with maxOut 1000 and a first read of 4096 bytes, out holds 4096.
                if (i == 0 && result.out.size() > maxOut) {
                    result.cutShort = true;
                    return false;
                }
            } else if (n == 0 || errno != EINTR) {
                ends[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

}  // namespace

Session::Session(int imageFd, std::uint64_t offset) : imageFd_(imageFd) {
    std::string pattern = (fs::path(Environment("TMPDIR", "/tmp")) / "tarvik95-mtools-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        problem_ = "no private folder for mtools could be made in " + Environment("TMPDIR", "/tmp") + ": " +
                   std::strerror(errno);
        return;
    }
    // Set before the file is written, so that the destructor removes the folder even when the
    // writing fails.
    folder_ = pattern;
    const fs::path rc = folder_ / "mtoolsrc";
    Fd fd(::open(rc.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.ok() || !fileio::WriteWhole(fd.get(), Configuration(offset)) || !fd.Close())
        problem_ = "the configuration for mtools could not be written to " + rc.string() + ": " + std::strerror(errno);
}

Session::~Session() {
    if (folder_.empty()) return;
    std::error_code error;
    fs::remove_all(folder_, error);
}

Result Session::Run(const std::string& command, const std::vector<std::string>& arguments, std::size_t maxOut) const {
    Result result;
    const std::string program = FindCommand(command);
    if (program.empty()) {
        result.spawnError = ENOENT;
        return result;
    }
    std::vector<std::string> words{command};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // Taken only once words is complete: growing the vector could move the strings and leave these
    // pointers dangling.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"HOME=" + folder_.string(), "MTOOLSRC=" + (folder_ / "mtoolsrc").string(),
                                 "PATH=" + Environment("PATH", "/usr/bin:/bin"), "LC_ALL=C.UTF-8"};
    if (const char* tz = std::getenv("TZ")) env.push_back(std::string("TZ=") + tz);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    Pipes pipes;
    if (!pipes.Open()) {
        result.spawnError = errno;
        pipes.CloseAll();
        return result;
    }
    const pid_t parent = ::getpid();
    sigset_t all, mask;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &mask);
    const pid_t pid = ::vfork();
    // The calling thread stands still until the exec or _exit, so the locals passed here stay
    // valid. BecomeChild must not return, as that would unwind a stack frame the parent still
    // uses. A failed exec shows as status 127, not as spawnError.
    if (pid == 0) BecomeChild(parent, imageFd_, pipes, program.c_str(), argv.data(), envp.data(), mask);
    // Unblocking the signals can run a waiting handler that changes errno.
    const int spawnError = errno;
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    errno = spawnError;
    if (pid < 0) {
        result.spawnError = errno;
        pipes.CloseAll();
        return result;
    }
    // On false the command may still be running, so it is killed before the wait below. If the
    // signal ended it, status stays -1.
    if (!Collect(pipes, result, maxOut)) {
        ::kill(pid, SIGKILL);
        result.timedOut = !result.cutShort;
    }
    pipes.CloseAll();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

std::string Result::Said() const {
    std::string line = err.substr(0, err.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// No parts gives "t:/", the root.
std::string DrivePath(const std::vector<std::string>& parts) {
    std::string path(1, kDrive);
    path += ":/";
    for (std::size_t i = 0; i < parts.size(); ++i) path += (i == 0 ? "" : "/") + parts[i];
    return path;
}

}  // namespace platform::mtools
