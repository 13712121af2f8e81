// A drive shared with other programs and users: writers at the same time,
// a drive folder the user may not read.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "CliRun.h"
#include "support/OrdinaryUser.h"

namespace clitest {
namespace {

constexpr int kRefusedStatus = 1;
constexpr int kInUseStatus = 3;

class DriveSharing : public CliTest {};

// Two programs writing the same folder drive: each write lands, or is told
// as refused because the other was writing, and then nothing more is said.
TEST_F(DriveSharing, TwoWritersNeverTakeEachOthersFiles) {
    PutMsdosSys(SampleMsdosSys());
    constexpr int kRuns = 100;
    struct Tally {
        int landed = 0;
        int refused = 0;
    };
    Tally tallies[2];
    auto writer = [&](int which) {
        for (int i = 0; i < kRuns; ++i) {
            const std::string assignment = (which == 0 ? "BootMenu=" : "Logo=") + std::to_string(i % 2);
            const CliOutcome run = Cli({"set", assignment}, std::to_string(which));
            if (run.status == 0) {
                // After a refusal the value may already be there.
                if (!run.err.empty()) {
                    EXPECT_EQ("tarvik95-cli: nothing to write: MSDOS.SYS already holds these values\n", run.err);
                }
                ++tallies[which].landed;
                continue;
            }
            ++tallies[which].refused;
            EXPECT_EQ(kInUseStatus, run.status);
            EXPECT_NE(std::string::npos, run.err.find("another program is writing to C:\\ (")) << run.err;
            EXPECT_NE(std::string::npos, run.err.find("C:\\MSDOS.SYS still holds its previous settings.")) << run.err;
            EXPECT_EQ(std::string::npos, run.err.find("holds the new settings")) << run.err;
            EXPECT_EQ(std::string::npos, run.err.find("No such file")) << run.err;
        }
    };
    std::thread first(writer, 0);
    std::thread second(writer, 1);
    first.join();
    second.join();
    for (const Tally& t : tallies) EXPECT_EQ(kRuns, t.landed + t.refused);
    std::printf("landed %d + %d, refused %d + %d\n", tallies[0].landed, tallies[1].landed, tallies[0].refused,
                tallies[1].refused);
    EXPECT_EQ(kSystemAttributes, Attributes("MSDOS.SYS"));
    const CliOutcome show = Cli({"show"});
    EXPECT_EQ(0, show.status) << show.err;
    EXPECT_FALSE(FileBytes("MSDOS.$$$").has_value());
    EXPECT_FALSE(FileBytes("MSDOS.$$O").has_value());
}

// While another program holds the drive, each write waits a little, then
// is refused as that, and MSDOS.SYS is left as it was.
TEST_F(DriveSharing, EveryWriteIsRefusedWhileAnotherProgramWrites) {
    PutMsdosSys(SampleMsdosSys());
    ASSERT_EQ(0, Cli({"first-run", "--yes"}).status);
    ASSERT_EQ(0, Cli({"set", "BootMenu=1"}).status);
    const std::string before = FileBytes("MSDOS.SYS").value_or("");
    const int other = ::open(temp.DriveFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_LE(0, other);
    ASSERT_EQ(0, ::flock(other, LOCK_EX));
    const std::vector<std::vector<std::string>> commands = {{"set", "BootMenu=0"}, {"defaults"}, {"--yes", "restore"}};
    for (const auto& words : commands) {
        SCOPED_TRACE(words.back());
        const CliOutcome run = Cli(words);
        EXPECT_EQ(kInUseStatus, run.status);
        EXPECT_NE(std::string::npos, run.err.find("another program is writing to C:\\ (" + temp.DriveFolder().string() +
                                                  "); try again when it has finished"))
            << run.err;
        EXPECT_EQ(std::string::npos, run.err.find("holds the new settings")) << run.err;
        EXPECT_EQ(before, FileBytes("MSDOS.SYS"));
    }
    ::close(other);
    EXPECT_EQ(0, Cli({"set", "BootMenu=0"}).status);
}

// A neighbour swaps the working file just before it is renamed over
// MSDOS.SYS: set fails with the reason, never tells the new settings as
// written, and the file a link points to keeps its bytes and mode.
TEST_F(DriveSharing, AWorkingFileSwappedAtTheRenameIsToldAsAFailure) {
    program = TARVIK95_CLI_SWAPPED_EXE;
    const std::filesystem::path outside = temp.Root() / "outside.txt";
    struct Case {
        const char* name;
        std::string swap;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a link to a file outside", "link:" + outside.string(),
         "Another program changed the drive's files during the write"},
        {"another regular file", "file", "Another program changed the drive's files during the write"},
        {"the name removed", "away", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutMsdosSys(SampleMsdosSys());
        temp.WriteFile(outside, "not the drive's\r\n");
        ASSERT_EQ(0, ::chmod(outside.c_str(), 0640));
        ::setenv("TARVIK_TEST_SWAP", c.swap.c_str(), 1);
        const CliOutcome run = Cli({"set", "BootMenu=1"});
        ::unsetenv("TARVIK_TEST_SWAP");
        EXPECT_EQ(kRefusedStatus, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.said)) << run.err;
        EXPECT_EQ(std::string::npos, run.err.find("holds the new settings")) << run.err;
        EXPECT_EQ("not the drive's\r\n", temp.ReadFile(outside));
        struct stat info {};
        ASSERT_EQ(0, ::stat(outside.c_str(), &info));
        EXPECT_EQ(0640u, info.st_mode & 07777);
        std::filesystem::remove(temp.DriveFolder() / "MSDOS.SYS");
    }
}

// Root reads any folder; an ordinary user is told why, not "not found"
// (this test runs in the ordinary-user run).
TEST_F(DriveSharing, AnUnreadableDriveFolderIsToldWithItsReason) {
    if (!testsupport::RunsAsOrdinaryUser()) GTEST_SKIP() << "root reads a folder of mode 000";
    PutMsdosSys(SampleMsdosSys());
    ASSERT_EQ(0, Cli({"first-run", "--yes"}).status);
    ASSERT_EQ(0, Cli({"profile", "save", "Kept"}).status);
    // Every command that reads or writes the drive finds it unusable, also
    // those that would make MSDOS.SYS where there is none.
    constexpr int kCannotUseStatus = 4;
    const std::vector<std::vector<std::string>> commands = {{"show"},
                                                            {"set", "BootMenu=1"},
                                                            {"defaults"},
                                                            {"--yes", "restore"},
                                                            {"--yes", "history", "restore", "1"},
                                                            {"history", "diff", "1"},
                                                            {"profile", "load", "Kept"},
                                                            {"profile", "save", "Other"},
                                                            {"--boot-drive", "C", "--yes", "first-run"}};
    const auto folder = temp.DriveFolder();
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0));
    for (const auto& words : commands) {
        std::string typed;
        for (const std::string& word : words) typed += " " + word;
        SCOPED_TRACE(typed);
        const CliOutcome run = Cli(words);
        EXPECT_EQ(kCannotUseStatus, run.status);
        EXPECT_NE(std::string::npos, run.err.find("Permission denied")) << run.err;
        EXPECT_EQ(std::string::npos, run.err.find("not found")) << run.err;
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(SampleMsdosSys(), FileBytes("MSDOS.SYS"));
}

}  // namespace
}  // namespace clitest
