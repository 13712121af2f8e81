// What acts on a name acts on the name, never on the file a link points to;
// what reads a file reads only a regular file and never waits; a failure
// leaves its reason behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "support/TempDrive.h"

namespace {

namespace fs = std::filesystem;
using platform::DosFiles;

class WorkingNames : public ::testing::Test {
protected:
    testsupport::TempDrive temp;
    platform::Platform platform{temp.Config()};
    DosFiles& files = platform.Files();

    void SetUp() override {
        temp.WriteFile("IO.SYS", "the system");
        fs::create_symlink("IO.SYS", temp.Path("MSDOS.$$$"));
    }
    bool SystemUntouched() const { return temp.ReadFile("IO.SYS") == "the system"; }
    bool IsLink(const char* name) const { return fs::is_symlink(fs::symlink_status(temp.Path(name))); }
};

TEST_F(WorkingNames, DeletingALinkRemovesTheLinkOnly) {
    EXPECT_TRUE(files.Delete("C:\\MSDOS.$$$"));
    EXPECT_FALSE(IsLink("MSDOS.$$$"));
    EXPECT_TRUE(SystemUntouched());
    EXPECT_FALSE(files.Delete("C:\\MSDOS.$$$"));
    EXPECT_EQ(ENOENT, files.LastError());
}

TEST_F(WorkingNames, ALinkIsReplacedAndRenamedAsAName) {
    temp.WriteFile("NEW.SYS", "new");
    EXPECT_TRUE(files.Rename("C:\\MSDOS.$$$", "C:\\MSDOS.$$O"));
    EXPECT_TRUE(IsLink("MSDOS.$$O"));
    EXPECT_TRUE(files.ReplaceFile("C:\\NEW.SYS", "C:\\MSDOS.$$O"));
    EXPECT_FALSE(IsLink("MSDOS.$$O"));
    EXPECT_EQ("new", temp.ReadFile("MSDOS.$$O"));
    EXPECT_TRUE(SystemUntouched());
}

TEST_F(WorkingNames, ANewFileIsNeverWrittenThroughALink) {
    EXPECT_FALSE(files.CreateNew("C:\\MSDOS.$$$", "new"));
    EXPECT_EQ(EEXIST, files.LastError());
    EXPECT_TRUE(SystemUntouched());
    ASSERT_TRUE(files.Delete("C:\\MSDOS.$$$"));
    EXPECT_TRUE(files.CreateNew("C:\\MSDOS.$$$", "new"));
    EXPECT_EQ("new", temp.ReadFile("MSDOS.$$$"));
    EXPECT_TRUE(SystemUntouched());
}

TEST_F(WorkingNames, AFolderIsNotDeletedAndSaysSo) {
    fs::create_directory(temp.Path("MSDOS.$$O"));
    EXPECT_FALSE(files.Delete("C:\\MSDOS.$$O"));
    EXPECT_EQ(EISDIR, files.LastError());
    EXPECT_EQ("Is a directory", files.LastErrorText());
    EXPECT_TRUE(fs::is_directory(temp.Path("MSDOS.$$O")));
}

TEST_F(WorkingNames, DescribeNamesTheLinuxPath) {
    EXPECT_EQ("C:\\MSDOS.$$$ (" + temp.Path("MSDOS.$$$").string() + ")", files.Describe("C:\\MSDOS.$$$"));
    EXPECT_EQ("C:\\new.sys (" + temp.Path("NEW.SYS").string() + ")", files.Describe("C:\\new.sys"));
    EXPECT_EQ("Q:\\MSDOS.SYS", files.Describe("Q:\\MSDOS.SYS"));
}

// A FIFO would hang a read for ever and a device may never end: neither is
// read, each fails at once with its reason, and the INI read gives the
// default.
TEST(SpecialFiles, AreNotReadAndSaySo) {
    testsupport::TempDrive temp;
    platform::Platform platform{temp.Config()};
    DosFiles& files = platform.Files();
    ASSERT_EQ(0, ::mkfifo(temp.Path("MSDOS.SYS").c_str(), 0644));
    // A writer that holds the FIFO open would make a blocking read wait too.
    const int writer = ::open(temp.Path("MSDOS.SYS").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const bool device = ::mknod(temp.Path("ZERO.SYS").c_str(), S_IFCHR | 0644, ::makedev(1, 5)) == 0;

    for (const char* name : {"C:\\MSDOS.SYS", "C:\\ZERO.SYS"}) {
        if (!device && std::string_view(name) == "C:\\ZERO.SYS") continue;  // mknod needs root
        SCOPED_TRACE(name);
        EXPECT_FALSE(files.ReadAll(name));
        EXPECT_EQ(DosFiles::kNotRegularFile, files.LastError());
        EXPECT_EQ("Not a regular file", files.LastErrorText());
        EXPECT_FALSE(files.ReadLines(name));
        char value[32];
        EXPECT_EQ(1u, platform.GetPrivateProfileStringA("Options", "BootGUI", "1", value, sizeof value, name));
    }
    fs::create_directory(temp.Path("FOLDER"));
    EXPECT_FALSE(files.ReadAll("C:\\FOLDER"));
    EXPECT_EQ(EISDIR, files.LastError());
    ::close(writer);
}

}  // namespace

namespace {

// The steps of a write, once as they are and once inside a Hold, which looks
// the root and its names up only once: the same outcome at every step, its
// own new, renamed and removed names seen, and no link followed out.
TEST(HeldNames, AHoldGivesTheSameOutcomeAtEveryStep) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        testsupport::TempDrive temp;
        platform::Platform platform(temp.Config());
        DosFiles& files = platform.Files();
        temp.WriteFile("msdos.sys", "old");
        temp.WriteFile(temp.Root() / "outside", "not the drive's");
        fs::create_symlink(temp.Root() / "outside", temp.Path("MSDOS.OLD"));
        fs::create_directory(temp.Path("MSDOS.$$O"));
        std::optional<DosFiles::Hold> hold;
        if (held) hold.emplace(files);

        EXPECT_EQ(files.ReadAll("C:\\MSDOS.SYS"), "old");
        EXPECT_FALSE(files.ReadAll("C:\\MSDOS.OLD")) << "a link out of the drive";
        EXPECT_FALSE(files.Exists("C:\\MSDOS.$$$"));
        EXPECT_TRUE(files.CreateNew("C:\\MSDOS.$$$", "new"));
        EXPECT_FALSE(files.CreateNew("C:\\msdos.$$$", "again"));
        EXPECT_EQ(EEXIST, files.LastError());
        EXPECT_EQ(files.ReadAll("C:\\msdos.$$$"), "new");
        EXPECT_FALSE(files.ReplaceFile("C:\\MSDOS.$$$", "C:\\MSDOS.$$O"));
        EXPECT_EQ(EISDIR, files.LastError());
        EXPECT_TRUE(files.ReplaceFile("C:\\MSDOS.$$$", "C:\\MSDOS.SYS"));
        EXPECT_EQ(temp.ReadFile("msdos.sys"), "new") << "the name that was there, in its own case";
        EXPECT_FALSE(files.Exists("C:\\MSDOS.$$$"));
        EXPECT_FALSE(files.Delete("C:\\MSDOS.$$$"));
        EXPECT_EQ(ENOENT, files.LastError());
        EXPECT_TRUE(files.Rename("C:\\MSDOS.SYS", "C:\\MSDOS.NEW"));
        EXPECT_FALSE(files.Exists("C:\\MSDOS.SYS"));
        EXPECT_EQ(files.ReadAll("C:\\MSDOS.NEW"), "new");
        EXPECT_TRUE(files.Delete("C:\\MSDOS.OLD")) << "the link, as a name";
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp.Path("MSDOS.OLD"))));
        EXPECT_EQ(temp.ReadFile(temp.Root() / "outside"), "not the drive's");
        EXPECT_TRUE(files.CreateNew("C:\\MSDOS.OLD", "copy"));
        EXPECT_EQ(files.ReadAll("C:\\MSDOS.OLD"), "copy");
    }
}

}  // namespace

namespace {

// The code above the platform sees only the kind of the last failure; each
// kind it acts on comes from the failure it stands for.
TEST(FileFailures, AreSortedIntoTheKindsTheModelActsOn) {
    using platform::FileError;
    testsupport::TempDrive temp;
    temp.WriteFile("MSDOS.SYS", "[Options]\r\n");
    temp.WriteFile("BIG.SYS", "");
    fs::resize_file(temp.Path("BIG.SYS"), DosFiles::kMaxReadSize + 1);
    fs::create_directory(temp.Path("FOLDER"));
    ASSERT_EQ(0, ::mkfifo(temp.Path("PIPE.SYS").c_str(), 0644));
    const std::filesystem::path notAnImage = temp.Root() / "not-an-image.img";
    std::ofstream(notAnImage) << "no boot sector here";
    platform::DriveMap drives = temp.Config().drives;
    drives.MapImage('D', notAnImage);
    DosFiles files(drives);
    ASSERT_TRUE(files.SetAttributes("C:\\MSDOS.SYS", 0x07));
    DosFiles other(drives);
    const DosFiles::WriteLock held(other, 'C');
    ASSERT_TRUE(held.Taken());

    struct Case {
        const char* what;
        std::function<bool()> fail;
        FileError kind;
    };
    const std::vector<Case> cases{
        {"a missing file read", [&] { return !files.ReadAll("C:\\MISSING.SYS"); }, FileError::NotFound},
        {"a read-only file deleted", [&] { return !files.Delete("C:\\MSDOS.SYS"); }, FileError::Denied},
        {"a drive another writer holds",
         [&] { return !DosFiles::WriteLock(files, 'C', DosFiles::WriteLock::Wait::No).Taken(); }, FileError::InUse},
        {"a file that is no disk image", [&] { return !files.ReadAll("D:\\MSDOS.SYS"); }, FileError::ImageProblem},
        {"a FIFO read", [&] { return !files.ReadAll("C:\\PIPE.SYS"); }, FileError::NotRegularFile},
        {"a file over the limit read", [&] { return !files.ReadAll("C:\\BIG.SYS"); }, FileError::TooLarge},
        {"a folder read", [&] { return !files.ReadAll("C:\\FOLDER"); }, FileError::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.fail());
        EXPECT_EQ(c.kind, files.LastFailure()) << files.LastErrorText();
    }
}

}  // namespace
