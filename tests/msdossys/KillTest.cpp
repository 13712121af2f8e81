// A writer killed at any moment leaves a complete MSDOS.SYS: the file from
// before or one of the two the writer puts down, never a part of either.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "child/msdossys_writer_content.h"
#include "TestDrive.h"
#include "WriterProcess.h"
#include "platform/files/DosFiles.h"
#include "msdossys/MsdosSysFile.h"
#include "support/Failure.h"

namespace {

using msdossystest::kSystemAttributes;
using msdossystest::StartWriter;
using msdossystest::TestDrive;
using msdossystest::WaitUntilWriting;

const std::string kFirstFile = "[Options]\r\nBootGUI=1\r\nBootMulti=1\r\n";

// How a writer started on the drive ended when killed after the pause.
struct Killed {
    bool writing = false;  // it had got going
    int status = 0;
};
Killed KillWriterAfter(const std::string& where, std::chrono::microseconds pause) {
    auto [pid, readEnd] = StartWriter(where);
    if (pid <= 0) return {};
    Killed killed;
    killed.writing = WaitUntilWriting(readEnd);
    std::this_thread::sleep_for(pause);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &killed.status, 0);
    ::close(readEnd);
    return killed;
}

bool IsComplete(const std::optional<std::string>& bytes, bool firstAllowed) {
    return bytes && ((firstAllowed && *bytes == kFirstFile) || *bytes == msdossyschild::WriterContent(0) ||
                     *bytes == msdossyschild::WriterContent(1));
}

TEST(MsdosSysKill, AKilledWriterNeverLeavesMsdosSysIncomplete) {
    TestDrive drive;
    drive.Put("MSDOS.SYS", kFirstFile, kSystemAttributes);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 5000);

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Killed killed =
            KillWriterAfter(drive.Temp().DriveFolder().string(), std::chrono::microseconds(pauseMicroseconds(random)));
        ASSERT_TRUE(killed.writing) << "the writer did not get going";
        ASSERT_TRUE(WIFSIGNALED(killed.status)) << "the writer stopped by itself, status " << killed.status;

        ASSERT_TRUE(IsComplete(drive.Bytes("MSDOS.SYS"), false)) << "MSDOS.SYS is not a whole file";
        ASSERT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS")) << "MSDOS.SYS lost its attributes";
        const auto old = drive.Bytes("MSDOS.OLD");
        ASSERT_TRUE(IsComplete(old, true)) << "MSDOS.OLD is not a whole file";
    }

    // The next start puts the root right; what a killed writer left behind
    // does not stop the next write either.
    EXPECT_EQ("", testsupport::FailureOf(msdossys::FinishInterruptedWrite(drive.Files(), 'C')));
    EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
    const auto lines = msdossyschild::WriterLines(0);
    ASSERT_TRUE(msdossys::ReplaceMsdosSys(drive.Files(), 'C', lines).ok());
    EXPECT_EQ(msdossyschild::WriterContent(0), drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
}

// On a disk image the writer runs mtools, which keeps no journal: a kill
// inside the rename may leave MSDOS.SYS missing beside the complete new
// file, and the next start finishes it. Lost clusters are counted, not
// refused.
TEST(MsdosSysKill, OnADiskImageTheNextStartAlwaysFindsACompleteMsdosSys) {
    TestDrive drive(testsupport::ImageKind::Fat16Disk);
    drive.Put("MSDOS.SYS", kFirstFile, kSystemAttributes);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 60000);
    int lost = 0, damaged = 0;
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Killed killed = KillWriterAfter(drive.Where(), std::chrono::microseconds(pauseMicroseconds(random)));
        ASSERT_TRUE(killed.writing) << "the writer did not get going";
        ASSERT_TRUE(WIFSIGNALED(killed.status)) << "the writer stopped by itself, status " << killed.status;
        ASSERT_TRUE(drive.WaitUntilFree());

        // The next start, which holds the image only while it runs. A
        // working file cut off inside mcopy is left for fsck.fat, as the
        // user is told; after it the next start goes through.
        const auto nextStart = [&drive] {
            platform::DriveMap drives;
            drives.MapImage('C', drive.Where());
            platform::DosFiles files(drives);
            return msdossys::FinishInterruptedWrite(files, 'C');
        };
        if (const auto finished = nextStart(); !finished) {
            ASSERT_NE(finished.reason().find("fsck.fat -a"), std::string::npos) << finished.reason();
            ++damaged;
            drive.Repair();
            ASSERT_EQ("", testsupport::FailureOf(nextStart()));
        }
        ASSERT_TRUE(IsComplete(drive.Bytes("MSDOS.SYS"), false)) << "MSDOS.SYS is not a whole file";
        ASSERT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS").value_or(0) & kSystemAttributes);
        EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
        const auto check = drive.Fsck();
        lost += check.lostClusters;
        EXPECT_TRUE(check.clean || check.lostClusters) << check.said;
        if (!check.clean) drive.Repair();
    }
    ::testing::Test::RecordProperty("killsLeavingLostClusters", lost);
    ::testing::Test::RecordProperty("killsLeavingAWorkingFileForFsck", damaged);
    std::printf("%d of %d kills left lost clusters, %d a working file for fsck.fat\n", lost, kRounds, damaged);
}

}  // namespace
