#include "support/OrdinaryUser.h"

#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/SampleDrive.h"

namespace testsupport {
namespace {

[[noreturn]] void Give(const char* why) {
    std::fprintf(stderr, "cannot run as an ordinary user: %s\n", why);
    std::exit(2);
}

// The temporary folder must be one the user may write in.
void UseWritableTemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr && ::access(tmp, W_OK | X_OK) == 0) return;
    ::setenv("TMPDIR", "/tmp", 1);
}

}  // namespace

std::string GiveUpRoot(uid_t id) {
    if (::geteuid() != 0) return {};
    if (::setgroups(0, nullptr) != 0) return "setgroups failed";
    if (::setresgid(id, id, id) != 0) return "setresgid failed";
    if (::setresuid(id, id, id) != 0) return "setresuid failed";
    if (::setuid(0) == 0) return "root could be taken back";
    return {};
}

void BecomeOrdinaryUserIfAsked() {
    const char* asked = std::getenv("TARVIK_TEST_AS_USER");
    if (asked == nullptr || ::geteuid() != 0) return;
    const auto id = static_cast<uid_t>(std::strtoul(asked, nullptr, 10));
    if (id == 0) Give("TARVIK_TEST_AS_USER names root");
    // Read now what lies in the source tree, which that user may not reach.
    (void)SampleMsdosSys();
    if (const std::string why = GiveUpRoot(id); !why.empty()) Give(why.c_str());
    UseWritableTemporaryFolder();
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tarvik-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
}

bool RunsAsOrdinaryUser() { return ::geteuid() != 0; }

}  // namespace testsupport
