/*
 * Runs the command-line program as a child process and brings back its exit status and both
 * outputs, which pass through files in the test's temporary folder. Cli puts the drive and
 * registry options before the words and hands them to CliAlone, which builds the arguments and
 * environment, spawns, waits and reads the files. The other methods prepare or inspect that same
 * folder without the child, so a test can compare what the program said with what it did.
 */
#include "CliRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <regex>

#include "profiles/SettingsStore.h"
#include "support/SampleDrive.h"
#include "support/ScriptedDisplay.h"

// POSIX leaves this declaration to the program. It has to stand outside the namespaces to name the
// C library's variable.
extern char** environ;

namespace clitest {
namespace {

// The user's session of the child: home, config and data folders of the
// test's own, nothing of the screen.
std::vector<std::string> Environment(const std::filesystem::path& root) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const char* name : {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "DISPLAY=", "WAYLAND_DISPLAY="}) {
            // The names include the "=", so "HOME=" does not match an entry such as "HOMEPAGE=x".
            // Old entries are dropped before new ones are added, since a name listed twice could
            // still give the child the old value.
            replaced = replaced || entry.rfind(name, 0) == 0;
        }
        if (!replaced) env.push_back(entry);
    }
    env.push_back("HOME=" + (root / "home").string());
    env.push_back("XDG_CONFIG_HOME=" + (root / "config").string());
    env.push_back("XDG_DATA_HOME=" + (root / "data").string());
    return env;
}

// The pointers lead into the strings' own buffers, so `words` must outlive them and stay unchanged
// until the spawn. The null at the end marks where the list stops.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

CliOutcome CliTest::CliAlone(const std::vector<std::string>& words, const std::string& tag) const {
    std::vector<std::string> args{program.empty() ? std::string(TARVIK95_CLI_EXE) : program};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<std::string> env = Environment(temp.Root());
    const std::string out = (temp.Root() / ("stdout" + tag)).string();
    const std::string err = (temp.Root() / ("stderr" + tag)).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty standard input the child reads end of file at once and cannot hang waiting for
    // a typed answer.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, args[0].c_str(), &actions, nullptr, Pointers(args).data(), Pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    CliOutcome outcome;
    // posix_spawn returns the error number itself. There is no child to wait for in this case, and
    // the status stays -1, which no normal exit gives.
    if (spawned != 0) {
        ADD_FAILURE() << "tarvik95-cli did not start: " << spawned;
        return outcome;
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    EXPECT_TRUE(WIFEXITED(wstatus)) << "tarvik95-cli did not end by itself";
    // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal is given as
    // -1. The outputs are read after the wait, when they are complete.
    outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    outcome.out = temp.ReadFile(out).value_or("");
    outcome.err = temp.ReadFile(err).value_or("");
    return outcome;
}

CliOutcome CliTest::Cli(const std::vector<std::string>& words, const std::string& tag) const {
    std::vector<std::string> all{"--drive", DriveOption(), "--registry", temp.RegistryFile().string()};
    all.insert(all.end(), words.begin(), words.end());
    return CliAlone(all, tag);
}

std::string CliTest::DriveOption(char letter) const {
    return std::string(1, letter) + "=" + temp.DriveFolder(letter).string();
}

void CliTest::PutMsdosSys(const std::string& bytes, char drive) {
    const auto path = temp.DriveFolder(drive) / "MSDOS.SYS";
    // A file from an earlier call is read-only, so its attributes are cleared before it is written
    // again.
    if (temp.Exists(path)) {
        ASSERT_TRUE(temp.SetDosAttributes(path, 0));
    }
    temp.WriteFile(path, bytes);
    ASSERT_TRUE(temp.SetDosAttributes(path, kSystemAttributes));
}

std::optional<std::string> CliTest::FileBytes(const std::string& name, char drive) const {
    return temp.ReadFile(temp.DriveFolder(drive) / name);
}

std::optional<win::BYTE> CliTest::Attributes(const std::string& name, char drive) const {
    return temp.GetDosAttributes(temp.DriveFolder(drive) / name);
}

// Opens the store anew at each call, so it reads what the child has stored by then.
std::string CliTest::StoredSetting(const std::string& key) const {
    platform::Platform platform(temp.Config());
    testsupport::ScriptedDisplay display;
    const profiles::SettingsStore store(platform, display);
    return store.ReadStoreValue("Tarvik 95", "Settings", key, "<none>");
}

// Only works out the path. The file need not exist, and tests use that to prove that no backup was
// made.
std::filesystem::path CliTest::BackupFile(char drive) const {
    return testsupport::RecordFolder(temp.Root() / "data" / "tarvik95", temp.Config().drives, drive) / "MSDOS.BAK";
}

std::string WithoutUpdateTime(const std::string& msdosSys) {
    // The CR LF ties the match to the end of a line: " on 1-2-3 at 4:5" followed by CR LF becomes
    // " on (date) at (time)" with the same ending.
    static const std::regex moment(" on [0-9-]+ at [0-9:]+\r\n");
    return std::regex_replace(msdosSys, moment, " on (date) at (time)\r\n");
}

std::string SampleMsdosSys() { return testsupport::SampleMsdosSys(); }

}  // namespace clitest
