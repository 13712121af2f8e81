/*
 * Sets up the platform object and answers the Windows calls about version, drive type and exit,
 * along with facts about the process. The constructor moves the configuration in and builds the
 * file, registry, clock and exit parts from it; most methods then only consult those. An exit
 * request is checked here, passed to a replaceable handler, and its refusal reason kept for the
 * caller to fetch afterwards.
 */
#include "platform/system/Platform.h"

#include <cstring>
#include <utility>

#include "platform/registry/Registry.h"
#include "platform/base/TarvikVersion.h"

namespace platform {
namespace {

// "X:\", "X:" in either case; anything else names no drive.
std::optional<char> RootLetter(const char* rootPath) {
    // Must come first: a string_view cannot be built from a null pointer.
    if (rootPath == nullptr) return std::nullopt;
    const std::string_view root(rootPath);
    // "c:\" passes and gives 'C'; "C:\WINDOWS" is too long and gives nothing.
    if (root.size() < 2 || root.size() > 3 || root[1] != ':') return std::nullopt;
    if (root.size() == 3 && root[2] != '\\') return std::nullopt;
    const char letter = root[0];
    if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') return letter;
    return std::nullopt;
}

}  // namespace

// Members are initialized in the order the class declares them, so config_ comes first and the
// others read it, not the moved-from parameter. The callback captures this and uses files_, which
// is sound because a Platform can be neither copied nor moved.
Platform::Platform(PlatformConfig config)
    : config_(std::move(config)),
      files_(config_.drives),
      ownFiles_(config_.programFolder, [this](FileOp op, std::string_view path) { return files_.Faulted(op, path); }),
      registry_(std::make_unique<Registry>(config_.registryFile,
                                           config_.makeRegistryFolder ? MissingFolder::Make : MissingFolder::Refuse,
                                           config_.programFolder)),
      clock_(std::make_shared<SystemClock>()),
      exitHandler_(LoginManagerExitHandler()) {}

// Defined here because the header only declares Registry, and unique_ptr needs the full type to
// delete it.
Platform::~Platform() = default;

const std::string& Platform::RegistryError() const { return registry_->Error(); }
const std::string& Platform::RegistryNotice() const { return registry_->Notice(); }
int Platform::RegistryChecksRun() const { return registry_->ChecksRun(); }

win::BOOL Platform::GetVersionExA(win::OSVERSIONINFOA* info) const {
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(win::OSVERSIONINFOA)) return 0;
    info->dwMajorVersion = versionMajor_;
    info->dwMinorVersion = versionMinor_;
    info->dwBuildNumber = versionBuild_;
    info->dwPlatformId = win::VER_PLATFORM_WIN32_WINDOWS;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return 1;
}

win::UINT Platform::GetDriveTypeA(const char* rootPath) const {
    const auto letter = RootLetter(rootPath);
    if (!letter) return win::DRIVE_NO_ROOT_DIR;
    const auto drive = config_.drives.Find(*letter);
    return drive ? drive->type : win::DRIVE_NO_ROOT_DIR;
}

// Only log off, shut down and restart, each perhaps forced, are asked for.
win::BOOL Platform::ExitWindowsEx(win::UINT flags, win::DWORD /*reserved*/) {
    const win::UINT action = flags & ~win::EWX_FORCE;
    if (action != win::EWX_LOGOFF && action != win::EWX_SHUTDOWN && action != win::EWX_REBOOT) return 0;
    exitRefusal_.clear();
    // An empty std::function would throw when called, so without a handler the request fails with
    // no reason given.
    if (!exitHandler_) return 0;
    // The handler gets the flags with the force bit still in, since it decides what force means.
    ExitAnswer answer = exitHandler_(flags);
    if (!answer.accepted) exitRefusal_ = std::move(answer.reason);
    return answer.accepted ? 1 : 0;
}

// An unmapped drive or a disk image is ruled out before the mount table is read.
bool Platform::DriveBootsThisComputer(char letter) const {
    const auto drive = config_.drives.Find(letter);
    return drive && !drive->image && IsOwnDiskPartitionRoot(drive->root, config_.systemTables);
}

std::string Platform::CommandLine() const {
    std::string line;
    for (std::size_t i = 0; i < config_.arguments.size(); ++i) {
        if (i > 0) line += ' ';
        line += config_.arguments[i];
    }
    return line;
}

int Platform::VersionMajor() const { return version::kMajor; }
int Platform::VersionMinor() const { return version::kMinor; }
int Platform::VersionRevision() const { return version::kRevision; }
std::string Platform::ProductName() const { return version::kProductName; }

// A null clock is ignored, because Now() uses clock_ without a check.
void Platform::SetClock(std::shared_ptr<const Clock> clock) {
    if (clock) clock_ = std::move(clock);
}

void Platform::SetExitRequestHandler(ExitRequestHandler handler) { exitHandler_ = std::move(handler); }

// Changes only what GetVersionExA reports; VersionMajor and its companions give the program's own
// version.
void Platform::SetReportedVersion(win::DWORD major, win::DWORD minor, win::DWORD build) {
    versionMajor_ = major;
    versionMinor_ = minor;
    versionBuild_ = build;
}

}  // namespace platform
