// A writer killed at any moment on a QCOW2 image, through QEMU's daemon:
// the next start finds a complete MSDOS.SYS with its attributes, and
// qemu-img check finds no corruption. In every fourth round the daemon is
// killed too, so that its last writes are not flushed and its mount is left
// behind for the next start to clean.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "child/msdossys_writer_content.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/files/DosFiles.h"
#include "support/DiskImages.h"
#include "support/QemuImages.h"
#include "support/TempDrive.h"
#include "support/Failure.h"
#include "WriterProcess.h"

namespace {

using testsupport::DiskImage;
using testsupport::ImageKind;
using testsupport::QemuImage;

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;
const std::string kFirstFile = "[Options]\r\nBootGUI=1\r\nBootMulti=1\r\n";

bool IsComplete(const std::optional<std::string>& bytes, bool firstAllowed) {
    return bytes && ((firstAllowed && *bytes == kFirstFile) || *bytes == msdossyschild::WriterContent(0) ||
                     *bytes == msdossyschild::WriterContent(1));
}

// The daemon the writer started, found among its children.
pid_t ChildOf(pid_t parent) {
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    pid_t child = 0;
    in >> child;
    return child;
}

// fsck.fat -a keeps the lost clusters it reclaims as FSCKnnnn.REC.
std::set<std::string> WithoutRecovered(std::set<std::string> names) {
    std::erase_if(names, [](const std::string& name) { return name.starts_with("FSCK") && name.ends_with(".REC"); });
    return names;
}

TEST(MsdosSysKill, OnAQcow2ImageTheNextStartFindsACompleteMsdosSysAndASoundImage) {
    testsupport::TempDrive room;
    ::setenv("XDG_RUNTIME_DIR", room.Root().c_str(), 1);
    DiskImage raw(ImageKind::Fat16Disk);
    raw.Put("MSDOS.SYS", kFirstFile, kSystemAttributes);
    const auto qcow2 = testsupport::WritableQemuFormats().front();
    auto image = std::make_unique<QemuImage>(raw, qcow2);
    const std::string where = image->File().string();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 150000);
    int lost = 0, damaged = 0, leaked = 0, daemonsKilled = 0;
    std::chrono::milliseconds longestWait{0};  // until the daemon let go of the image
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto [writer, readEnd] = msdossystest::StartWriter(where);
        ASSERT_GT(writer, 0);
        const bool writing = msdossystest::WaitUntilWriting(readEnd);
        ::close(readEnd);
        std::this_thread::sleep_for(std::chrono::microseconds(pauseMicroseconds(random)));
        if (round % 4 == 3) {
            // Stopped first, so that the writer cannot see its daemon go and
            // give up by itself before it is killed too.
            int stopped = 0;
            ::kill(writer, SIGSTOP);
            ::waitpid(writer, &stopped, WUNTRACED);
            if (const pid_t daemon = ChildOf(writer); daemon > 0 && ::kill(daemon, SIGKILL) == 0) ++daemonsKilled;
        }
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        ASSERT_TRUE(writing) << "the writer did not get going";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        const auto killedAt = std::chrono::steady_clock::now();
        ASSERT_TRUE(image->WaitUntilFree());
        longestWait = std::max(longestWait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - killedAt));

        const auto nextStart = [&where] {
            platform::DriveMap drives;
            drives.MapImage('C', where);
            platform::DosFiles files(drives);
            return msdossys::FinishInterruptedWrite(files, 'C');
        };
        if (const auto finished = nextStart(); !finished) {
            ASSERT_NE(finished.reason().find("fsck.fat -a"), std::string::npos) << finished.reason();
            ++damaged;
            image->ToRaw();
            raw.Repair();
            image = std::make_unique<QemuImage>(raw, qcow2);
            ASSERT_EQ("", testsupport::FailureOf(nextStart()));
        }
        const QemuImage::Checked checked = image->Check();
        ASSERT_TRUE(checked.clean) << checked.said;
        leaked += checked.leaks > 0;
        image->ToRaw();
        ASSERT_TRUE(IsComplete(raw.Bytes("MSDOS.SYS"), false)) << "MSDOS.SYS is not a whole file";
        ASSERT_EQ(kSystemAttributes, raw.Attributes("MSDOS.SYS").value_or(0) & kSystemAttributes);
        EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), WithoutRecovered(raw.RootNames()));
        const auto fsck = raw.Fsck();
        lost += fsck.lostClusters;
        EXPECT_TRUE(fsck.clean || fsck.lostClusters) << fsck.said;
        if (!fsck.clean) {
            raw.Repair();
            image = std::make_unique<QemuImage>(raw, qcow2);
        }
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    ::testing::Test::RecordProperty("daemonsKilled", daemonsKilled);
    ::testing::Test::RecordProperty("killsLeavingLostClusters", lost);
    ::testing::Test::RecordProperty("killsLeavingAWorkingFileForFsck", damaged);
    ::testing::Test::RecordProperty("killsLeavingLeakedQcow2Clusters", leaked);
    ::testing::Test::RecordProperty("longestWaitUntilFreeMs", static_cast<int>(longestWait.count()));
    std::printf(
        "%d kills (%d with the daemon): %d left lost FAT clusters, %d a working file for fsck.fat, "
        "%d leaked QCOW2 clusters, none corruption; the image was free again after at most %lld ms\n",
        kRounds, daemonsKilled, lost, damaged, leaked, static_cast<long long>(longestWait.count()));
}

}  // namespace
