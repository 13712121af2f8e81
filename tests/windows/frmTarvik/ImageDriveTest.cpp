// The main window on a boot drive that is a disk image: the same reading,
// writing, defaults and restore as on a folder, checked with mtools and
// fsck.fat; and OK restarts nothing of this machine.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "support/DiskImages.h"
#include "support/QemuImages.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramRun.h"
#include "windows/frmWelcome/frmWelcome.h"

namespace programtest {
namespace {

using testsupport::DiskImage;
using testsupport::ImageKind;

// Counts carriage return and line feed pairs, moving two characters on after each. A bare line
// feed or a last line without an end is not counted, so "a\r\nb" gives 1.
int LineCount(const std::string& text) {
    int lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

class OnImage : public ::testing::TestWithParam<ImageKind> {
protected:
    // The run is given the image's file as its boot drive, so the image has to exist first.
    // Members are built in the order of their declaration, which makes the order of image and run
    // below matter.
    OnImage() : image(GetParam()), run(ProgramRun::OnImage{image.File()}) {}
    // The file goes into the image before the program starts, since the window loads it during the
    // start. The result is returned so that the test itself can stop on a failure.
    bool Start() {
        image.Put("MSDOS.SYS", TypicalMsdosSys(), kSystemAttributes);
        run.StoreNotFirstRun();
        return run.Start();
    }
    // Has the file system checked from outside the program, which finds damage that reading the
    // files back would not show.
    void ExpectClean() {
        const auto check = image.Fsck();
        EXPECT_TRUE(check.clean) << check.said;
    }
    DiskImage image;
    ProgramRun run;
};

TEST_P(OnImage, ApplyWritesTheFileInTheImageAndKeepsTheOldOne) {
    ASSERT_TRUE(Start());
    windows::frmTarvik& w = run.Window();
    // BootMulti is 0 by default, so a 1 shows that the value was really read from the image.
    EXPECT_EQ(1, w.chkBootMulti.Value());
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(0));
    ASSERT_TRUE(w.chkBootSafe.UserClick());
    ASSERT_TRUE(w.cmdApply.UserClick());
    EXPECT_FALSE(w.cmdApply.Enabled());
    // The text after << is evaluated only when the expectation fails, and then there is at least
    // one message for front() to return.
    EXPECT_TRUE(run.Display().Boxes().empty()) << run.Display().Boxes().front().text;

    const auto written = image.Bytes("MSDOS.SYS");
    ASSERT_TRUE(written);
    EXPECT_EQ(47, LineCount(*written));
    EXPECT_NE(written->find("\r\nBootSafe=1\r\n"), std::string::npos) << *written;
    // The mask leaves other attribute bits out of the comparison. A missing file counts as 0 and
    // so fails the check.
    EXPECT_EQ(kSystemAttributes, image.Attributes("MSDOS.SYS").value_or(0) & kSystemAttributes);
    EXPECT_EQ(TypicalMsdosSys(), image.Bytes("MSDOS.OLD"));
    // Here the fallback is 0xFF, because the expected result is 0: a missing MSDOS.OLD must fail
    // and not pass as a file without attributes.
    EXPECT_EQ(0, image.Attributes("MSDOS.OLD").value_or(0xFF) & kSystemAttributes);
    // Comparing the whole set of names also shows that no temporary file such as MSDOS.$$$ stays
    // behind in the image.
    EXPECT_EQ((std::set<std::string>{"MSDOS.SYS", "MSDOS.OLD"}), image.RootNames());
    ExpectClean();
}

TEST_P(OnImage, DefaultsAndTheRestoreWorkInTheImage) {
    ASSERT_TRUE(Start());
    windows::frmTarvik& w = run.Window();
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(5));
    ASSERT_TRUE(w.cmdReset.UserClick());
    // Guards the next line, as back() may not be called on an empty list.
    ASSERT_FALSE(run.Display().Boxes().empty());
    EXPECT_EQ("The MSDOS.SYS defaults have been loaded.", run.Display().Boxes().back().text);
    const auto defaults = image.Bytes("MSDOS.SYS");
    ASSERT_TRUE(defaults);
    EXPECT_NE(defaults->find("Logo=1\r\n"), std::string::npos) << *defaults;
    // The file started with BootMulti at 1, so this line shows a default that replaced a value.
    EXPECT_NE(defaults->find("BootMulti=0\r\n"), std::string::npos) << *defaults;
    EXPECT_EQ(kSystemAttributes, image.Attributes("MSDOS.SYS").value_or(0) & kSystemAttributes);

    const std::string original = MsdosSysWith({{"BootGUI", "0"}});
    // Stored after the defaults were loaded, and with BootGUI=0 where the defaults have 1, so the
    // restore has a visible difference to make.
    run.PutBackup(original);
    ASSERT_TRUE(w.cmdRestoreOriginal.UserClick());
    EXPECT_EQ("The original boot configuration has been restored.", run.Display().Boxes().back().text);
    EXPECT_EQ(original, image.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, image.Attributes("MSDOS.SYS").value_or(0) & kSystemAttributes);
    EXPECT_EQ(0, w.chkBootGUI.Value());
    EXPECT_FALSE(w.cmdApply.Enabled());
    // Unlike Apply, neither button leaves an MSDOS.OLD.
    EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), image.RootNames());
    ExpectClean();
}

// Runs the tests of this fixture once for each kind of image; the function at the end puts the
// kind into the test's name.
INSTANTIATE_TEST_SUITE_P(Kinds, OnImage,
                         ::testing::Values(ImageKind::Floppy, ImageKind::Fat16Disk, ImageKind::Fat32Disk,
                                           ImageKind::FixedVhd),
                         [](const auto& info) { return testsupport::KindName(info.param); });

// The same disk in each format QEMU writes: the window loads from it and
// Apply writes into it, while a virtual machine started meanwhile is kept
// out by QEMU's locks.
class OnQemuImage : public ::testing::TestWithParam<testsupport::QemuFormatCase> {
protected:
    // The raw disk gets its file here, before the test body converts it into the format under
    // test.
    OnQemuImage() : raw(ImageKind::Fat16Disk) { raw.Put("MSDOS.SYS", TypicalMsdosSys(), kSystemAttributes); }
    DiskImage raw;
};

TEST_P(OnQemuImage, TheWindowLoadsAndApplyWritesTheImage) {
    const testsupport::QemuImage image(raw, GetParam());
    {
        // The inner block ends the run, and with it the program's hold on the image, before the
        // image is converted back.
        ProgramRun run(ProgramRun::OnImage{image.File()});
        run.StoreNotFirstRun();
        ASSERT_TRUE(run.Start());
        windows::frmTarvik& w = run.Window();
        EXPECT_EQ(1, w.chkBootMulti.Value());
        EXPECT_TRUE(run.Display().Boxes().empty()) << run.Display().Boxes().front().text;
        // qemu-io stands in for the virtual machine: it opens the image by QEMU's own rules and
        // tries to read the first 512 bytes. It must fail, and its error must speak of the lock,
        // so that a failure for another reason does not pass.
        const testsupport::Ran virtualMachine =
            testsupport::RunCommand({"qemu-io", "-c", "read 0 512", image.File().string()});
        EXPECT_NE(0, virtualMachine.status) << "a virtual machine could open the image meanwhile";
        EXPECT_NE(virtualMachine.err.find("lock"), std::string::npos) << virtualMachine.err;
        ASSERT_TRUE(w.tabTarvik.UserSelectTab(0));
        ASSERT_TRUE(w.chkBootSafe.UserClick());
        ASSERT_TRUE(w.cmdApply.UserClick());
        EXPECT_FALSE(w.cmdApply.Enabled());
    }
    // Brings the result back into the raw disk, where the files can be read and the file system
    // checked as for a plain image.
    image.ToRaw();
    EXPECT_NE(raw.Bytes("MSDOS.SYS").value_or("").find("\r\nBootSafe=1\r\n"), std::string::npos);
    EXPECT_EQ(TypicalMsdosSys(), raw.Bytes("MSDOS.OLD"));
    EXPECT_TRUE(raw.Fsck().clean);
}

INSTANTIATE_TEST_SUITE_P(Formats, OnQemuImage, ::testing::ValuesIn(testsupport::WritableQemuFormats()),
                         [](const auto& info) { return info.param.name; });

// The welcome wizard finds MSDOS.SYS in the image and backs it up; the
// clean-up after it takes the BootFailSafe lines out inside the image.
TEST(ImageBootDrive, TheFirstRunBacksUpAndCleansUpInTheImage) {
    DiskImage image(ImageKind::Fat32Disk);
    const std::string found = MsdosSysWith({{"BootSafe", "0"}, {"BootFailSafe", "1"}});
    image.Put("MSDOS.SYS", found, kSystemAttributes);
    ProgramRun run(ProgramRun::OnImage{image.File()});
    // Registered before Start because the wizard appears during it. The handler plays the user: it
    // checks that drive C is offered and clicks OK, and the start then goes on.
    run.Display().OnModal("frmWelcome", [](tk::Form& f) {
        auto& w = static_cast<windows::frmWelcome&>(f);
        EXPECT_EQ("c:", w.drvBootDrive.Drive().substr(0, 2));
        EXPECT_TRUE(w.cmdOK.UserClick());
    });
    ASSERT_TRUE(run.Start());
    // The backup still has the BootFailSafe line while the image no longer does, so the backup was
    // taken from the file as found, before the clean-up.
    EXPECT_EQ(found, run.BackupBytes());
    EXPECT_EQ(MsdosSysWith({{"BootSafe", "0"}}), image.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, image.Attributes("MSDOS.SYS").value_or(0) & kSystemAttributes);
    EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), image.RootNames());
    const auto check = image.Fsck();
    EXPECT_TRUE(check.clean) << check.said;
}

// Another program's lock, as a running QEMU holds one, taken after the
// start's check: the window says why it cannot read MSDOS.SYS.
TEST(ImageBootDrive, AnImageInUseIsToldAsSuchNotAsAMissingFile) {
    DiskImage image(ImageKind::Floppy);
    image.Put("MSDOS.SYS", TypicalMsdosSys(), kSystemAttributes);
    // Opened for writing as well, because a write lock needs a descriptor that can write.
    const int other = ::open(image.File().c_str(), O_RDWR | O_CLOEXEC);
    // The zeroed start and length make the lock cover the whole file, and this kind of lock
    // requires the process id in it to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    // This lock belongs to the open file description and not to the process, so it conflicts with
    // the program's own descriptor although both are in one process. An ordinary record lock would
    // not.
    ASSERT_EQ(0, ::fcntl(other, F_OFD_SETLK, &lock));
    ProgramRun run(ProgramRun::OnImage{image.File()});
    run.StoreNotFirstRun();
    // The lock is held throughout the start and released right after it, so the image can be read
    // again for the last check.
    ASSERT_TRUE(run.Start());
    ::close(other);
    const auto& boxes = run.Display().Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].text.find("could not be read"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("in use by another program"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(TypicalMsdosSys(), image.Bytes("MSDOS.SYS"));
}

// An MSDOS.SYS far over the read limit: the window's load says so with its
// size, as on a folder drive, and the image keeps its file.
TEST(ImageBootDrive, AnMsdosSysOverTheReadLimitIsToldWithItsSize) {
    DiskImage image(ImageKind::Fat16Disk);
    // 17 MiB of semicolons, 17,825,792 bytes, exceed the 16 MiB limit of 16,777,216 before the
    // typical text is even counted.
    const std::string big = TypicalMsdosSys() + std::string(17u << 20, ';');
    image.Put("MSDOS.SYS", big, kSystemAttributes);
    ProgramRun run(ProgramRun::OnImage{image.File()});
    run.StoreNotFirstRun();
    run.Start();
    const auto& boxes = run.Display().Boxes();
    ASSERT_FALSE(boxes.empty());
    // The size in the message must be that of the whole file, not the number of bytes read before
    // giving up.
    EXPECT_NE(boxes[0].text.find("File too large: " + std::to_string(big.size()) +
                                 " bytes, more than the 16 MiB the program reads of a file"),
              std::string::npos)
        << boxes[0].text;
    EXPECT_EQ(big, image.Bytes("MSDOS.SYS"));
}

// The host is not the machine being configured.
TEST(ImageBootDrive, OKRestartsNothingAndTellsToRestartTheVirtualMachine) {
    // Each round needs its own image and run, because OK ends the program.
    for (const bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "Restart chosen" : "Do Not Restart");
        DiskImage image(ImageKind::Fat16Disk);
        image.Put("MSDOS.SYS", TypicalMsdosSys(), kSystemAttributes);
        ProgramRun run(ProgramRun::OnImage{image.File()});
        run.StoreNotFirstRun();
        ASSERT_TRUE(run.Start());
        windows::frmTarvik& w = run.Window();
        ASSERT_TRUE(w.tabTarvik.UserSelectTab(0));
        ASSERT_TRUE(w.chkBootSafe.UserClick());
        ASSERT_TRUE(w.tabTarvik.UserSelectTab(6));
        if (restart) {
            ASSERT_TRUE(w.optRestartComputer.UserClick());
            EXPECT_EQ(tk::vbUnchecked, w.chkForceTasks.Value()) << "nothing is sent, so nothing is forced";
        }
        // Apply was not clicked: OK itself writes the change, as the BootSafe=1 read from the
        // image below shows.
        ASSERT_TRUE(w.cmdOK.UserClick());
        EXPECT_TRUE(run.Ended());
        // In both rounds no request to restart or leave reaches this machine; the choice decides
        // only whether the message appears.
        EXPECT_TRUE(run.ExitRequests().empty());
        EXPECT_NE(image.Bytes("MSDOS.SYS").value_or("").find("BootSafe=1"), std::string::npos);
        const auto& boxes = run.Display().Boxes();
        if (restart) {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(tk::vbExclamation, boxes[0].code);
            EXPECT_EQ(
                "The boot drive C: is the disk image of a virtual machine, so this computer is not "
                "restarted.\r\n\r\nRestart the virtual machine for the new options to take effect.",
                boxes[0].text);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

// Run also as an ordinary user, for whom the file's permission bits hold.
TEST(ImageBootDrive, AReadOnlyImageShowsTheOptionsAndApplySaysItIsReadOnly) {
    DiskImage image(ImageKind::Fat16Disk);
    image.Put("MSDOS.SYS", TypicalMsdosSys(), kSystemAttributes);
    ::chmod(image.File().c_str(), 0444);
    // The image was made read-only just before, after its file had been put in, so the program
    // meets it that way from the start.
    ProgramRun run(ProgramRun::OnImage{image.File()});
    run.StoreNotFirstRun();
    ASSERT_TRUE(run.Start());
    windows::frmTarvik& w = run.Window();
    EXPECT_EQ(1, w.chkBootMulti.Value());
    // Permission bits do not hold back the superuser, for whom the write could succeed. Loading
    // the options is checked for both kinds of user, the refusal below for an ordinary one.
    if (!testsupport::RunsAsOrdinaryUser()) return;
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(0));
    ASSERT_TRUE(w.chkBootSafe.UserClick());
    ASSERT_TRUE(w.cmdApply.UserClick());
    // Nothing was written, so the change is still waiting and Apply stays available.
    EXPECT_TRUE(w.cmdApply.Enabled());
    const auto& boxes = run.Display().Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(tk::vbCritical, boxes.back().code);
    EXPECT_NE(boxes.back().text.find("The disk image file is read-only"), std::string::npos) << boxes.back().text;
    EXPECT_EQ(TypicalMsdosSys(), image.Bytes("MSDOS.SYS"));
}

}  // namespace
}  // namespace programtest
