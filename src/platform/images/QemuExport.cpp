/*
 * Shows a disk image in a QEMU format as a raw file, by running qemu-storage-daemon with a FUSE
 * export. Open first looks for a live export of the same file and access to share; otherwise it
 * checks what the machine lacks and calls Start, which launches the daemon on a new mount point
 * and waits until that is mounted. Stop ends the daemon and clears the mount point, called by the
 * destructor or by the Registry when the program ends. Failures travel as text, empty meaning
 * success.
 */
#include "platform/images/QemuExport.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "platform/images/QemuChild.h"
#include "platform/images/QemuRoom.h"

namespace platform::qemu {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kStartLimit = 20s;
constexpr auto kStopLimit = 10s;

std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Flushes are passed on to the image file (no-flush off), through the
// host's cache (direct off), which every file system can do.
std::vector<std::string> DaemonArguments(const fs::path& image, const Format& format, bool readOnly,
                                         const fs::path& mountPoint) {
    const std::string ro = readOnly ? "true" : "false";
    const std::string cache = "\"cache\":{\"direct\":false,\"no-flush\":false}";
    // The first node opens and locks the file, the second decodes the format on top of it, and the
    // export shows the second; the node names tie the three together.
    return {"qemu-storage-daemon",
            "--blockdev",
            "{\"driver\":\"file\",\"node-name\":\"image-file\",\"filename\":" + Json(image.string()) +
                ",\"read-only\":" + ro + ",\"locking\":\"on\"," + cache + "}",
            "--blockdev",
            "{\"driver\":" + Json(format.driver) +
                ",\"node-name\":\"image\",\"file\":\"image-file\",\"read-only\":" + ro + "," + cache + "}",
            "--export",
            "{\"type\":\"fuse\",\"id\":\"disk\",\"node-name\":\"image\",\"mountpoint\":" + Json(mountPoint.string()) +
                ",\"writable\":" + (readOnly ? "false" : "true") + ",\"growable\":false,\"allow-other\":\"off\"}"};
}

std::string ReadLog(const fs::path& log) {
    std::string text;
    if (FILE* in = std::fopen(log.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() < 65536) text.append(buffer, n);
        std::fclose(in);
    }
    return text;
}

// The daemon's own words: the last part of its first line, without the
// option it was about.
std::string DaemonSaid(const std::string& log) {
    // A line such as 'daemon: --blockdev {...}: Bad header' gives 'Bad header'. Without a brace
    // only the part up to the first ": " goes, so 'daemon: no memory: stop' gives 'no memory:
    // stop'.
    std::string line = log.substr(0, log.find('\n'));
    if (const std::size_t brace = line.rfind("}: "); brace != std::string::npos) line = line.substr(brace + 3);
    else if (const std::size_t colon = line.find(": "); colon != std::string::npos) line = line.substr(colon + 2);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// The first match wins, so a log that speaks of both encryption and a backing file is reported as
// encrypted. OpenThroughQemu depends on the wording: it compares with kImageInUse, and adds the
// advice on a raw copy to texts that start with "FUSE" or "Opening".
std::string WhyNot(const std::string& log, const Format& format) {
    const auto says = [&log](std::string_view text) { return log.find(text) != std::string::npos; };
    if (says("Failed to get") && says("\" lock")) return kImageInUse;
    if (says("encrypt"))
        return "The disk image is encrypted, which Tarvik 95 cannot open (it has no way to ask for the key); "
               "make a decrypted copy with qemu-img convert and give that copy instead";
    if (says("backing file"))
        return "The disk image's backing file cannot be opened: " + DaemonSaid(log) +
               " (the image holds only the changes made on top of it)";
    if (says("/dev/fuse"))
        return "FUSE cannot be used here, which a " + format.name + " image needs: /dev/fuse cannot be opened (" +
               (says("Permission denied") ? std::string("Permission denied") : DaemonSaid(log)) +
               "); ask for access to /dev/fuse";
    if (says("fusermount"))
        return "FUSE cannot be used here, which a " + format.name + " image needs: fusermount3 failed (" +
               DaemonSaid(log) + ")";
    return "The " + format.name + " disk image could not be opened by qemu-storage-daemon: " + DaemonSaid(log);
}

// The exports alive in the process, by image and access. What is still
// open when the program ends is stopped then, by the process that started
// it (a forked child that exits leaves it alone).
struct Registry {
    Registry() { Room::Get(); }  // made first, so that it goes last
    ~Registry() {
        if (::getpid() != owner) return;
        for (auto& [key, weak] : open)
            if (const auto alive = weak.lock()) alive->Stop();
    }
    pid_t owner = ::getpid();
    std::mutex mutex;
    // Keyed by device and inode, so two paths to one file share an export, while read-only and
    // writable use get separate ones. The pointers are weak: the last user's release stops the
    // daemon, not the end of the program.
    std::map<std::tuple<dev_t, ino_t, bool>, std::weak_ptr<Export>> open;
};

Registry& Exports() {
    static Registry registry;
    return registry;
}

// What this machine lacks for an export, if anything.
std::string Missing(const Format& format) {
    const std::string fuse = "FUSE cannot be used here, which a " + format.name + " image needs: ";
    if (FindProgram("qemu-storage-daemon").empty())
        return "Opening a " + format.name +
               " image needs qemu-storage-daemon (Debian package qemu-system-common), which is not installed";
    struct stat info {};
    // This shows only that the device exists; a refusal to open it comes out later, through the
    // daemon's log and WhyNot.
    if (::stat("/dev/fuse", &info) != 0) return fuse + "there is no /dev/fuse (load the kernel module fuse)";
    if (::geteuid() != 0 && FindProgram("fusermount3").empty())
        return fuse + "fusermount3 is not installed (Debian package fuse3)";
    return {};
}

}  // namespace

std::shared_ptr<Export> Export::Open(const fs::path& image, const Format& format, bool readOnly, std::string& why) {
    struct stat info {};
    if (::stat(image.c_str(), &info) != 0) {
        why = std::string("The disk image cannot be found: ") + std::strerror(errno);
        return nullptr;
    }
    Registry& registry = Exports();
    // Held through Start as well, so two threads asking for the same image cannot start two
    // daemons. Other calls to Open may wait for as long as the start takes.
    const std::lock_guard hold(registry.mutex);
    auto& slot = registry.open[{info.st_dev, info.st_ino, readOnly}];
    if (auto shared = slot.lock()) return shared;
    if (why = Missing(format); !why.empty()) return nullptr;
    std::shared_ptr<Export> made(new Export);
    // On failure Start has already reset the pid and mount point, so destroying made stops
    // nothing. The slot stays without an export and the next call tries again.
    if (why = made->Start(image, format, readOnly); !why.empty()) return nullptr;
    slot = made;
    return made;
}

Export::~Export() { Stop(); }

std::string Export::Start(const fs::path& image, const Format& format, bool readOnly) {
    Room& room = Room::Get();
    fileio::Fd log;
    std::string why;
    room.CleanStale();
    mountPoint_ = room.NewMountPoint(log, why);
    if (mountPoint_.empty()) return "The disk image cannot be shown as a raw file: " + why;
    // -1 covers a program not found or a failed fork. A failed exec appears below instead, as a
    // child that ended before the mount was there.
    pid_ = StartChild(DaemonArguments(image, format, readOnly, mountPoint_), log.get());
    if (pid_ < 0) {
        why = std::string("qemu-storage-daemon could not be started: ") + std::strerror(errno);
        room.Remove(mountPoint_);
        mountPoint_.clear();
        return why;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!IsMounted(mountPoint_)) {
        int status = 0;
        // A match also reaps the child, so its pid must not be signalled after this; hence the
        // kill below only when it has not ended, and pid_ set to -1.
        const bool ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
        const bool late = std::chrono::steady_clock::now() > deadline;
        if (ended || late) {
            if (!ended) ::kill(pid_, SIGKILL), ::waitpid(pid_, &status, 0);
            pid_ = -1;
            // The log is found through mountPoint_, so it is read before that is removed and
            // cleared. Past the deadline the time limit is reported, even if the daemon has just
            // ended.
            why = late ? "qemu-storage-daemon did not show the image within " + std::to_string(kStartLimit.count()) +
                             " seconds"
                       : WhyNot(ReadLog(LogOf(mountPoint_)), format);
            room.Remove(mountPoint_);
            mountPoint_.clear();
            return why;
        }
        std::this_thread::sleep_for(2ms);
    }
    return {};
}

// SIGTERM lets the daemon flush the image and unmount; what it leaves is
// unmounted here.
void Export::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
        int status = 0;
        // 0 means still running; the pid, or -1 on an error, ends the loop. After kStopLimit the
        // daemon is killed and reaped with a blocking wait.
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(1ms);
        }
        pid_ = -1;
    }
    if (!mountPoint_.empty()) Room::Get().Remove(mountPoint_);
    // With both fields reset, a second Stop does nothing, as when the destructor runs after the
    // Registry has stopped the export.
    mountPoint_.clear();
}

}  // namespace platform::qemu
