#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// mtools, run as child processes on one disk image: each with an argument
// vector (no shell), standard input from /dev/null, in a session of its own
// (so no question can wait on a terminal), killed when we die, and with a
// private HOME and configuration (no user's ~/.mtoolsrc). The image reaches
// the child as the descriptor we hold, so the child works on the very file
// we locked, whatever its name has become.
namespace platform::mtools {

struct Result {
    int spawnError = 0;     // errno when the command could not be started
    int status = -1;        // its exit status; -1 when it did not exit by itself
    bool timedOut = false;  // killed after kTimeLimit
    bool cutShort = false;  // killed once its output passed the limit asked for
    std::string out, err;
    bool Ok() const { return spawnError == 0 && status == 0; }
    // The first line mtools wrote on its standard error.
    std::string Said() const;
};

// How long a command may take: mtools may go round a damaged FAT for ever.
inline constexpr int kTimeLimitSeconds = 30;

// The mtools drive letter the configuration gives the image.
inline constexpr char kDrive = 't';

class Session {
public:
    // Makes the private folder and its configuration: the FAT volume at
    // `offset` bytes into the image open as `imageFd`.
    Session(int imageFd, std::uint64_t offset);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Empty when the folder and configuration were made; else why not.
    const std::string& Problem() const { return problem_; }
    // A file of the private folder, for the bytes mcopy copies in.
    std::filesystem::path Scratch() const { return folder_ / "content"; }

    // Runs `command` (mtype, mattrib, ...) with the arguments. Output past
    // `maxOut` bytes is not kept: the command is stopped and cutShort set.
    Result Run(const std::string& command, const std::vector<std::string>& arguments,
               std::size_t maxOut = std::string::npos) const;

private:
    int imageFd_;
    std::filesystem::path folder_;
    std::string problem_;
};

// "t:/WINDOWS/WIN.INI" for the parts below the root.
std::string DrivePath(const std::vector<std::string>& parts);

}  // namespace platform::mtools
