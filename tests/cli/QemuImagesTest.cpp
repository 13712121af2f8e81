// The boot drive in a virtual machine's disk of another format than raw,
// edited in place through QEMU's daemon, and looked at afterwards with
// qemu-img, mtools and fsck.fat on the disk converted back to raw.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "CliRun.h"
#include "support/DiskImages.h"
#include "support/OrdinaryUser.h"
#include "support/QemuImages.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;
using testsupport::DiskImage;
using testsupport::ImageKind;
using testsupport::QemuFormatCase;
using testsupport::QemuImage;

// Has the tool edit MSDOS.SYS inside virtual disks that QEMU serves through FUSE, then inspects
// the result with other programs. A raw FAT16 disk is the source of each image; after a successful
// write the image is converted back over that disk, so its contents can be read and checked.
// Images that cannot be used must be refused with a reason and keep their bytes. Around the runs
// the tests watch the folder of mount points, which lies in the test's own folder: it has to be
// empty afterwards, is refused when open to others, and is cleaned of dead mounts while live ones
// stay.
int LineCount(const std::string& text) {
    int lines = 0;
    // Steps over both characters of the line end. "a\r\nb\r\nc" counts 2, as text after the last
    // line end does not count.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

// Reads to the end instead of asking for the size, because files under /proc report a size of 0. A
// file that cannot be opened gives an empty string.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A FAT16 disk with the sample MSDOS.SYS, and the program's own room for
// mounts in the test's folder.
class QemuImages : public CliTest {
protected:
    // XDG_RUNTIME_DIR is set here, before any run starts, since the tool inherits it from this
    // process. The mounts then go to tarvik95 in the test's folder and not to the user's real
    // runtime folder.
    QemuImages() : raw(ImageKind::Fat16Disk) {
        raw.Put("MSDOS.SYS", SampleMsdosSys(), kSystemAttributes);
        ::setenv("XDG_RUNTIME_DIR", temp.Root().c_str(), 1);
    }
    // The environment belongs to the whole test process, so the variable has to go along with the
    // folder it names.
    ~QemuImages() override { ::unsetenv("XDG_RUNTIME_DIR"); }
    // Cli already maps C to a folder, so the image becomes D, and --boot-drive turns the command
    // to it.
    CliOutcome OnImage(const fs::path& image, const std::vector<std::string>& words) const {
        std::vector<std::string> all{"--drive", "D=" + image.string(), "--boot-drive", "D"};
        all.insert(all.end(), words.begin(), words.end());
        return Cli(all);
    }
    // After the run: nothing mounted and nothing left in the room.
    void ExpectRoomEmpty() const {
        // The folder may not exist when a run was refused early. With the error code the iterator
        // is then simply at its end, where the other constructor would throw.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(temp.Root() / "tarvik95", error))
            ADD_FAILURE() << "left behind: " << entry.path();
        // The mount table is asked as well, because a folder that cannot be opened also gives an
        // empty listing.
        EXPECT_EQ(FileText("/proc/self/mountinfo").find((temp.Root() / "tarvik95").string()), std::string::npos);
    }
    // Both source and target: images are made from it, and converting back overwrites it with what
    // the tool wrote.
    DiskImage raw;
};

class EachFormat : public QemuImages, public ::testing::WithParamInterface<QemuFormatCase> {};

TEST_P(EachFormat, SetWritesTheImageInPlaceAndLeavesItSound) {
    const QemuImage image(raw, GetParam());
    const CliOutcome set = OnImage(image.File(), {"set", "BootMenu=1"});
    ASSERT_EQ(0, set.status) << set.err;
    ExpectRoomEmpty();

    const QemuImage::Checked checked = image.Check();
    // qemu-img cannot check every format. Where it can, errors fail the test while leaked clusters
    // are merely recorded, as they waste room but damage no data.
    if (checked.supported) {
        EXPECT_TRUE(checked.clean) << checked.said;
        ::testing::Test::RecordProperty("leakedClusters", checked.leaks);
    }
    // Must come before the reads below: until now the raw disk still holds the sample file.
    image.ToRaw();
    const auto written = raw.Bytes("MSDOS.SYS");
    ASSERT_TRUE(written);
    // The same file as the same set writes on a folder drive.
    PutMsdosSys(SampleMsdosSys());
    ASSERT_EQ(0, Cli({"set", "BootMenu=1"}).status);
    // Compared ahead of the text, so that lost or doubled lines show as two numbers.
    EXPECT_EQ(LineCount(FileBytes("MSDOS.SYS").value_or("")), LineCount(*written));
    // The two files were written by separate runs, so the update time is left out of the
    // comparison.
    EXPECT_EQ(WithoutUpdateTime(FileBytes("MSDOS.SYS").value_or("")), WithoutUpdateTime(*written));
    EXPECT_NE(written->find("\r\nBootMenu=1\r\n"), std::string::npos) << *written;
    // The mask lets further attribute bits pass; a file that is missing counts as 0 and fails.
    EXPECT_EQ(kSystemAttributes, raw.Attributes("MSDOS.SYS").value_or(0) & kSystemAttributes);
    EXPECT_EQ(SampleMsdosSys(), raw.Bytes("MSDOS.OLD"));
    const auto fsck = raw.Fsck();
    EXPECT_TRUE(fsck.clean) << fsck.said;

    // Opens the image once more through the tool, so its own reading is tested after its own
    // writing.
    const CliOutcome show = OnImage(image.File(), {"show"});
    EXPECT_EQ(0, show.status) << show.err;
    EXPECT_NE(show.out.find("BootMenu=1"), std::string::npos) << show.out;
}

// The last argument names the tests after the format, where GoogleTest would otherwise number
// them.
INSTANTIATE_TEST_SUITE_P(Formats, EachFormat, ::testing::ValuesIn(testsupport::WritableQemuFormats()),
                         [](const auto& info) { return info.param.name; });

// Relies on QCOW2 being first in the list. The test of left-over mounts relies in the same way on
// QED being second, so a new order there changes the tests here.
const QemuFormatCase kQcow2 = testsupport::WritableQemuFormats().front();

TEST_F(QemuImages, AnInternalSnapshotIsKept) {
    const QemuImage image(raw, kQcow2);
    // The snapshot is taken before the write, so the tool meets an image that already has one.
    testsupport::QemuImg({"snapshot", "-c", "before-tarvik", image.File().string()});
    ASSERT_EQ(0, OnImage(image.File(), {"set", "BootMenu=1"}).status);
    const testsupport::Ran listed = testsupport::RunCommand({"qemu-img", "snapshot", "-l", image.File().string()});
    EXPECT_NE(listed.out.find("before-tarvik"), std::string::npos) << listed.out;
    EXPECT_TRUE(image.Check().clean);
}

TEST_F(QemuImages, AnOverlayTakesTheWriteAndItsBackingFileKeepsItsBytes) {
    const QemuImage base(raw, kQcow2);
    const fs::path overlay = raw.File().parent_path() / "overlay.qcow2";
    // The overlay starts without data of its own and reads through to the base; -F states the
    // base's format, so qemu-img need not guess it.
    testsupport::QemuImg({"create", "-q", "-f", "qcow2", "-b", base.File().string(), "-F", "qcow2", overlay.string()});
    const std::string before = FileText(base.File());
    const CliOutcome set = OnImage(overlay, {"set", "BootMenu=1"});
    ASSERT_EQ(0, set.status) << set.err;
    EXPECT_EQ(before, FileText(base.File()));
    // Converting follows the chain, so the raw disk receives the overlay's new blocks merged with
    // those of the base.
    testsupport::QemuImg({"convert", "-O", "raw", overlay.string(), raw.File().string()});
    EXPECT_NE(raw.Bytes("MSDOS.SYS").value_or("").find("\r\nBootMenu=1\r\n"), std::string::npos);
}

// qemu-io holds the image as a running virtual machine does.
TEST_F(QemuImages, AnImageAVirtualMachineHoldsIsToldAsInUse) {
    const QemuImage image(raw, kQcow2);
    // The holder has to be a separate process. If qemu-io cannot be started, the child leaves with
    // _exit, as it would otherwise go on running the tests in a second copy.
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::execlp("qemu-io", "qemu-io", "-c", "sleep 600000", image.File().c_str(), nullptr);
        ::_exit(127);
    }
    bool held = false;
    // Waits until the lock can be seen, since the set could otherwise run before qemu-io has
    // opened the image. 5000 tries with a pause of 1 ms give it at least 5 seconds.
    for (int tries = 0; tries < 5000 && !held; ++tries) {
        const int fd = ::open(image.File().c_str(), O_RDONLY | O_CLOEXEC);
        // All zero means the whole file, from its start to its end, and also gives the l_pid of 0
        // that F_OFD_GETLK demands.
        struct flock lock {};
        // A write lock clashes with read locks too, so the query reports either kind. It takes no
        // lock itself; if nothing is in the way, the type comes back as F_UNLCK.
        lock.l_type = F_WRLCK;
        held = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        ::close(fd);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const CliOutcome set = OnImage(image.File(), {"set", "BootMenu=1"});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // Asserted only after the holder is killed and waited for, because a failed ASSERT leaves the
    // test at once and would leave the process running.
    ASSERT_TRUE(held) << "qemu-io did not take the image";
    EXPECT_NE(0, set.status);
    EXPECT_NE(set.err.find("in use by another program, perhaps a running virtual machine"), std::string::npos)
        << set.err;
    ExpectRoomEmpty();
}

struct Unusable {
    std::string name;
    std::string says;
};
void PrintTo(const Unusable& c, std::ostream* os) { *os << c.name; }

class UnusableImages : public QemuImages, public ::testing::WithParamInterface<Unusable> {
protected:
    // Builds the image the case's name calls for, beside the raw disk. A name that matches neither
    // test below ends as the differencing VHD, so a new case needs its own branch.
    fs::path Make() const {
        const fs::path folder = raw.File().parent_path();
        const std::string& name = GetParam().name;
        if (name == "encrypted") {
            const fs::path file = folder / "secret.qcow2";
            // The short iter-time, in milliseconds, keeps the key derivation of LUKS from slowing
            // the test down.
            testsupport::QemuImg({"convert", "-q", "-O", "qcow2", "--object", "secret,id=key,data=letmein", "-o",
                                  "encrypt.format=luks,encrypt.key-secret=key,encrypt.iter-time=10",
                                  raw.File().string(), file.string()});
            return file;
        }
        if (name == "missingBackingFile") {
            const QemuImage base(raw, kQcow2);
            const fs::path file = folder / "overlay.qcow2";
            testsupport::QemuImg(
                {"create", "-q", "-f", "qcow2", "-b", base.File().string(), "-F", "qcow2", file.string()});
            // Removed only now, since qemu-img opens the backing file while it creates the
            // overlay.
            fs::remove(base.File());
            return file;
        }
        const fs::path file = folder / "child.vhd";
        testsupport::WriteForeignImage(file, "differencing VHD");
        return file;
    }
};

TEST_P(UnusableImages, AreRefusedInOneLineWithTheReason) {
    const fs::path file = Make();
    const std::string before = FileText(file);
    const CliOutcome set = OnImage(file, {"set", "BootMenu=1"});
    EXPECT_NE(0, set.status);
    EXPECT_NE(set.err.find(GetParam().says), std::string::npos) << set.err;
    EXPECT_NE(set.err.find(file.string()), std::string::npos) << set.err;
    // One newline in all means one line: the reason and the path stand together, with no further
    // output from QEMU around them.
    EXPECT_EQ(1, std::count(set.err.begin(), set.err.end(), '\n')) << set.err;
    // A refusal must come before the first write, so the image is compared byte for byte.
    EXPECT_EQ(before, FileText(file));
    ExpectRoomEmpty();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableImages,
                         ::testing::Values(Unusable{"encrypted", "is encrypted, which Tarvik 95 cannot open"},
                                           Unusable{"missingBackingFile", "backing file cannot be opened"},
                                           Unusable{"differencingVhd",
                                                    "is a differencing VHD, which Tarvik 95 cannot open"}),
                         [](const auto& info) { return info.param.name; });

// Made read-only on purpose (root too only reads it), or of a kind QEMU
// writes only from start to end.
TEST_F(QemuImages, AReadOnlyImageIsShownAndNotWritten) {
    for (const bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "stream-optimized VMDK" : "QCOW2 of mode 0444");
        const QemuImage image(
            raw, stream ? QemuFormatCase{"stream", "vmdk", {"subformat=streamOptimized"}, "vmdk"} : kQcow2);
        // Only the QCOW2 image loses its write permission. The stream-optimized one keeps its
        // mode, so its refusal comes from the kind of image.
        if (!stream) ::chmod(image.File().c_str(), 0444);
        const std::string before = FileText(image.File());
        const CliOutcome show = OnImage(image.File(), {"show"});
        EXPECT_EQ(0, show.status) << show.err;
        // The sample's own value, which shows that the file was really read from the image.
        EXPECT_NE(show.out.find("BootMenu=0"), std::string::npos) << show.out;
        const CliOutcome set = OnImage(image.File(), {"set", "BootMenu=1"});
        EXPECT_NE(0, set.status);
        EXPECT_NE(set.err.find("read-only"), std::string::npos) << set.err;
        EXPECT_EQ(before, FileText(image.File()));
    }
}

// The folder of the mount points must be the user's own and closed to others.
TEST_F(QemuImages, AnUnsafeFolderForTheMountsIsRefused) {
    const QemuImage image(raw, kQcow2);
    const fs::path room = temp.Root() / "tarvik95";
    fs::create_directory(room);
    // Set explicitly, because the mode from create_directory depends on the umask and might
    // already be closed to others.
    fs::permissions(room, fs::perms::all);
    const CliOutcome set = OnImage(image.File(), {"set", "BootMenu=1"});
    EXPECT_NE(0, set.status);
    EXPECT_NE(set.err.find("the folder " + room.string() +
                           " is not safe to use: it must belong to you and be writable by no one else"),
              std::string::npos)
        << set.err;
}

// Runs as an ordinary user only, where /dev/fuse is root's alone.
TEST_F(QemuImages, WithoutAccessToFuseTheRefusalNamesItAndARawCopyThatIsNotTaken) {
    if (!testsupport::RunsAsOrdinaryUser()) GTEST_SKIP() << "root can open /dev/fuse";
    // An ordinary user may still have access to the device, and then the refusal cannot be brought
    // about; the test is skipped, not failed.
    if (const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC); fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "this user may open /dev/fuse";
    }
    const QemuImage image(raw, kQcow2);
    const CliOutcome set = OnImage(image.File(), {"set", "BootMenu=1"});
    EXPECT_NE(0, set.status);
    EXPECT_NE(set.err.find(": FUSE cannot be used here, which a QCOW2 image needs: /dev/fuse cannot be opened "
                           "(Permission denied); ask for access to /dev/fuse; or make a raw copy with"),
              std::string::npos)
        << set.err;
    // win95.img is the raw disk itself, so the copy gets another name.
    const std::string copy = (raw.File().parent_path() / "win95-raw.img").string();
    // The advice has two commands, there and back: first QCOW2 to the raw copy, then after the
    // edit the copy to QCOW2 under the image's own name. The snapshot warning belongs to this way
    // round, as a raw file cannot hold them.
    EXPECT_NE(set.err.find("qemu-img convert -O raw " + image.File().string() + " " + copy), std::string::npos)
        << set.err;
    EXPECT_NE(set.err.find("qemu-img convert -O qcow2 " + copy + " " + image.File().string()), std::string::npos)
        << set.err;
    EXPECT_NE(set.err.find("internal snapshots are not carried over"), std::string::npos) << set.err;
}

// A run killed with its daemon leaves a dead mount; the next run unmounts
// it, and leaves alone the mount of a program that still runs.
TEST_F(QemuImages, AMountLeftByAKilledRunIsCleanedAndALiveOneKept) {
    const QemuImage image(raw, kQcow2);
    const QemuImage other(raw, testsupport::WritableQemuFormats()[1]);
    const fs::path room = temp.Root() / "tarvik95";
    fs::create_directory(room);
    // Closed to others before the run, or the tool would refuse the folder and never reach the
    // cleaning.
    fs::permissions(room, fs::perms::owner_all);
    // A child that ends at once and is waited for yields the number of a process that no longer
    // runs, for the name of the stale mount.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const fs::path stale = room / (std::to_string(gone) + "-1.disk");
    const fs::path live = room / (std::to_string(::getpid()) + "-1.disk");
    // This process plays the program that still runs: its number is in the live mount's name and
    // it holds the lock of that number. The descriptor stays open to the end, since closing it
    // would give up the lock. The stale number gets no lock file.
    const int lock =
        ::open((room / (std::to_string(::getpid()) + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(0, ::flock(lock, LOCK_EX));
    const auto serve = [](const fs::path& file, const fs::path& point, const std::string& driver) {
        // QEMU's FUSE export mounts over a regular file, which has to exist before the daemon
        // starts.
        std::ofstream(point).flush();
        const pid_t daemon = ::fork();
        if (daemon == 0) {
            const std::string blockdev =
                "driver=" + driver + ",file.driver=file,file.filename=" + file.string() + ",node-name=disk";
            const std::string exportArg = "type=fuse,id=e,node-name=disk,mountpoint=" + point.string();
            ::execlp("qemu-storage-daemon", "qemu-storage-daemon", "--blockdev", blockdev.c_str(), "--export",
                     exportArg.c_str(), nullptr);
            ::_exit(127);
        }
        // The daemon gives no sign here when it is ready, so the mount table is polled. The loop
        // also ends without a mount after 5000 tries, which is why the caller checks for the stale
        // one.
        for (int tries = 0; tries < 5000 && FileText("/proc/self/mountinfo").find(point.string()) == std::string::npos;
             ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The caller has to end this process and wait for it.
        return daemon;
    };
    // SIGKILL leaves the daemon no chance to unmount, and that makes the dead mount the test
    // needs.
    const pid_t staleDaemon = serve(other.File(), stale, "qed");
    ::kill(staleDaemon, SIGKILL);
    ::waitpid(staleDaemon, nullptr, 0);
    const pid_t liveDaemon = serve(raw.File(), live, "raw");
    ASSERT_NE(FileText("/proc/self/mountinfo").find(stale.string()), std::string::npos) << "no stale mount made";

    // Works on a third image, so the cleaning has to come from looking through the folder and not
    // from the image named.
    const CliOutcome set = OnImage(image.File(), {"set", "BootMenu=1"});
    EXPECT_EQ(0, set.status) << set.err;
    const std::string mounts = FileText("/proc/self/mountinfo");
    EXPECT_EQ(mounts.find(stale.string()), std::string::npos) << "the stale mount is still there";
    // The file that served as mount point has to go as well, not just the mount on it.
    EXPECT_FALSE(fs::exists(stale));
    // Uses the table read before the SIGTERM below, on which the live daemon ends its export and
    // the mount goes in the normal way.
    EXPECT_NE(mounts.find(live.string()), std::string::npos) << "the live mount was taken away";
    ::kill(liveDaemon, SIGTERM);
    ::waitpid(liveDaemon, nullptr, 0);
    ::close(lock);
}

}  // namespace
}  // namespace clitest
