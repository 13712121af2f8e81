// Files on DOS paths: existence, rename, delete, copy, link, and the
// read-only rule, which binds root as well.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDrive.h"

namespace {

namespace fs = std::filesystem;

// The tests act through files and mostly check through temp, which looks at the host folder
// itself, so a mistake in files cannot hide behind its own answer. The order of the members
// matters, since each is made from the one before it.
class FileOps : public ::testing::Test {
protected:
    testsupport::TempDrive temp;
    platform::Platform platform{temp.Config()};
    platform::DosFiles& files = platform.Files();
};

TEST_F(FileOps, HiddenAndSystemFilesAreSeenOnlyWhenAskedFor) {
    struct Case {
        win::BYTE bits;
        bool plainSees;
    };
    temp.WriteFile("MSDOS.SYS", "x");
    // Hidden (0x02) or system (0x04) is enough to hide a file from a plain look; read-only (0x01)
    // and archive (0x20) are not. 0x07 joins the first three and so hides it.
    for (const auto& c :
         std::vector<Case>{{0x00, true}, {0x01, true}, {0x20, true}, {0x02, false}, {0x04, false}, {0x07, false}}) {
        SCOPED_TRACE(static_cast<int>(c.bits));
        ASSERT_TRUE(temp.SetDosAttributes("MSDOS.SYS", c.bits));
        // With no second argument Exists answers as with true: hidden and system files count.
        EXPECT_TRUE(files.Exists("C:\\msdos.sys"));
        EXPECT_TRUE(files.Exists("C:\\MSDOS.SYS", true));
        EXPECT_EQ(files.Exists("C:\\MSDOS.SYS", false), c.plainSees);
    }
    EXPECT_FALSE(files.Exists("C:\\MSDOS.OLD"));
    EXPECT_FALSE(files.Exists("Q:\\MSDOS.SYS"));
}

// Tests run as root too, which permission bits alone would not stop.
TEST_F(FileOps, AReadOnlyFileCannotBeWrittenOrDeletedButCanBeRenamed) {
    temp.WriteFile("MSDOS.SYS", "old");
    // 0x07 includes the read-only bit 0x01, which is what the calls below run into.
    ASSERT_TRUE(files.SetAttributes("C:\\MSDOS.SYS", 0x07));
    EXPECT_FALSE(files.Delete("C:\\MSDOS.SYS"));
    EXPECT_FALSE(files.WriteAll("C:\\MSDOS.SYS", "new"));
    EXPECT_FALSE(files.WriteLines("C:\\MSDOS.SYS", {"new"}));
    // The atomic write needs its own check: it puts a new file in place by a rename, and a
    // read-only file may be renamed.
    EXPECT_FALSE(files.WriteAllAtomically("C:\\MSDOS.SYS", "new"));
    EXPECT_EQ(temp.ReadFile("MSDOS.SYS"), "old");
    EXPECT_TRUE(files.Rename("C:\\MSDOS.SYS", "C:\\MSDOS.OLD"));
    EXPECT_EQ(temp.ReadFile("MSDOS.OLD"), "old");
    EXPECT_EQ(files.GetAttributes("C:\\MSDOS.OLD"), 0x07);  // the attributes go with it
    EXPECT_FALSE(files.Exists("C:\\MSDOS.SYS"));
}

TEST_F(FileOps, RenameNeverReplaces) {
    temp.WriteFile("MSDOS.SYS", "new");
    // The target is there in lower case only, so a check for the exact spelling would miss it and
    // leave two names that DOS cannot tell apart.
    temp.WriteFile("msdos.old", "old");
    EXPECT_FALSE(files.Rename("C:\\MSDOS.SYS", "C:\\MSDOS.OLD"));
    EXPECT_EQ(temp.ReadFile("MSDOS.SYS"), "new");
    EXPECT_EQ(temp.ReadFile("msdos.old"), "old");
    EXPECT_FALSE(files.Rename("C:\\MISSING", "C:\\OTHER"));
    // Only the last part of the new name may be missing, not its folder.
    EXPECT_FALSE(files.Rename("C:\\MSDOS.SYS", "C:\\NOWHERE\\MSDOS.SYS"));
    // Both spellings lead to one file, so the target that exists is the source itself and the call
    // succeeds.
    EXPECT_TRUE(files.Rename("C:\\msdos.sys", "C:\\MSDOS.SYS"));  // the same file
    EXPECT_TRUE(files.Rename("C:\\MSDOS.SYS", "C:\\Setup.Old"));
    EXPECT_EQ(temp.ReadFile("SETUP.OLD"), "new");
}

TEST_F(FileOps, ReplaceFileTakesTheOldNameInOneStep) {
    temp.WriteFile("MSDOS.$$$", "new");
    temp.WriteFile("msdos.sys", "old");
    ASSERT_TRUE(files.SetAttributes("C:\\MSDOS.SYS", 0x07));
    EXPECT_FALSE(files.ReplaceFile("C:\\MSDOS.$$$", "C:\\MSDOS.SYS"));  // read-only, as a deletion
    EXPECT_EQ(temp.ReadFile("msdos.sys"), "old");
    // Clearing the target's attributes lifts the refusal; the next line makes the source read-only
    // to show that only the target's bit counts.
    ASSERT_TRUE(files.SetAttributes("C:\\MSDOS.SYS", 0));
    ASSERT_TRUE(files.SetAttributes("C:\\MSDOS.$$$", 0x07));  // the source's own attributes do not matter
    EXPECT_TRUE(files.ReplaceFile("C:\\MSDOS.$$$", "C:\\MSDOS.SYS"));
    EXPECT_EQ(temp.ReadFile("msdos.sys"), "new");  // the existing name keeps its spelling
    EXPECT_FALSE(files.Exists("C:\\MSDOS.$$$"));
    // The attributes come from the source: the target had 0 just before, and the 0x07 has moved in
    // with the new file.
    EXPECT_EQ(files.GetAttributes("C:\\MSDOS.SYS"), win::BYTE{0x07});
    // The source is read-only here as well, by the 0x07 it has just taken over.
    EXPECT_TRUE(files.ReplaceFile("C:\\MSDOS.SYS", "C:\\NEW.SYS"));  // a missing target is made
    EXPECT_EQ(temp.ReadFile("NEW.SYS"), "new");
    EXPECT_FALSE(files.ReplaceFile("C:\\MISSING", "C:\\NEW.SYS"));
}

TEST_F(FileOps, DeleteTakesOnlyAPlainFile) {
    temp.WriteFile("MSDOS.OLD", "x");
    fs::create_directory(temp.Path("WINDOWS"));
    EXPECT_TRUE(files.Delete("C:\\msdos.old"));
    EXPECT_FALSE(temp.Exists("MSDOS.OLD"));
    // A second delete fails because the name is gone; a missing file does not count as deleted.
    EXPECT_FALSE(files.Delete("C:\\MSDOS.OLD"));
    EXPECT_FALSE(files.Delete("C:\\WINDOWS"));
    EXPECT_TRUE(temp.Exists("WINDOWS"));
}

TEST_F(FileOps, CopyKeepsEveryByteAndGivesNoAttributes) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // These mixed line ends would come out changed if the copy treated the file as text.
    bytes += "\r\n\r\r\n\n";
    temp.WriteFile("MSDOS.SYS", bytes);
    ASSERT_TRUE(temp.SetDosAttributes("MSDOS.SYS", 0x07));
    temp.WriteFile("BACKUP.SYS", "older");
    // Hidden and system do not protect a target as read-only does, so the copy may overwrite it.
    ASSERT_TRUE(temp.SetDosAttributes("BACKUP.SYS", win::ATTR_HIDDEN | win::ATTR_SYSTEM));
    EXPECT_TRUE(files.Copy("C:\\MSDOS.SYS", "C:\\backup.sys"));
    EXPECT_EQ(temp.ReadFile("BACKUP.SYS"), bytes);
    // The target loses its old attributes and does not get the source's 0x07 either: the result is
    // 0, not a mix of the two.
    EXPECT_EQ(files.GetAttributes("C:\\BACKUP.SYS"), 0);
    EXPECT_TRUE(files.Copy("C:\\MSDOS.SYS", "C:\\NEW.SYS"));
    EXPECT_EQ(temp.ReadFile("NEW.SYS"), bytes);
    EXPECT_EQ(files.GetAttributes("C:\\MSDOS.SYS"), 0x07);
}

TEST_F(FileOps, CopyRefusesAReadOnlyTargetAndItself) {
    temp.WriteFile("MSDOS.SYS", "new");
    temp.WriteFile("KEEP.SYS", "keep");
    ASSERT_TRUE(temp.SetDosAttributes("KEEP.SYS", win::ATTR_READONLY));
    EXPECT_FALSE(files.Copy("C:\\MSDOS.SYS", "C:\\KEEP.SYS"));
    EXPECT_EQ(temp.ReadFile("KEEP.SYS"), "keep");
    // This is the same file in another case. Emptying the target before the copy would destroy the
    // source, so the call has to fail first.
    EXPECT_FALSE(files.Copy("C:\\MSDOS.SYS", "C:\\msdos.sys"));
    EXPECT_EQ(temp.ReadFile("MSDOS.SYS"), "new");
    EXPECT_FALSE(files.Copy("C:\\MISSING", "C:\\OTHER"));
    // The failed copy must not leave an empty target behind.
    EXPECT_FALSE(temp.Exists("OTHER"));
}

TEST_F(FileOps, AHardLinkIsASecondNameForTheSameFile) {
    temp.WriteFile("MSDOS.SYS", "one");
    EXPECT_TRUE(files.HardLink("C:\\MSDOS.SYS", "C:\\msdos.lnk"));
    // WriteAll changes the file in place, which is why the second name sees "two". Putting a new
    // file under the first name would part the two and leave "one" in the link.
    EXPECT_TRUE(files.WriteAll("C:\\MSDOS.SYS", "two"));
    EXPECT_EQ(temp.ReadFile("MSDOS.LNK"), "two");
    EXPECT_FALSE(files.HardLink("C:\\MSDOS.SYS", "C:\\MSDOS.LNK"));
}

TEST_F(FileOps, AtomicWriteReplacesTheContentAndKeepsTheRest) {
    temp.WriteFile("MSDOS.SYS", "old");
    ASSERT_TRUE(temp.SetDosAttributes("MSDOS.SYS", win::ATTR_HIDDEN | win::ATTR_SYSTEM));
    // The mode is set to a value of its own because an atomic write makes a new file, which would
    // otherwise get default permissions.
    chmod(temp.Path("MSDOS.SYS").c_str(), 0640);
    EXPECT_TRUE(files.WriteAllAtomically("C:\\msdos.sys", "new content"));
    EXPECT_EQ(temp.ReadFile("MSDOS.SYS"), "new content");
    EXPECT_EQ(files.GetAttributes("C:\\MSDOS.SYS"), win::ATTR_HIDDEN | win::ATTR_SYSTEM);
    EXPECT_EQ(fs::status(temp.Path("MSDOS.SYS")).permissions(), fs::perms(0640));
    EXPECT_TRUE(files.WriteAllAtomically("C:\\FRESH.TXT", "made"));
    EXPECT_EQ(temp.ReadFile("FRESH.TXT"), "made");
    // The two entries are MSDOS.SYS and FRESH.TXT; a third would be a temporary file left over.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.DriveFolder()), fs::directory_iterator()), 2);
}

// Each step asks the hook under its own name; a failed step leaves the old
// file and no temporary one.
TEST_F(FileOps, EveryStepOfAWriteCanBeMadeToFail) {
    using platform::FileOp;
    for (const FileOp step : {FileOp::Create, FileOp::Write, FileOp::Flush, FileOp::Close, FileOp::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        temp.WriteFile("MSDOS.SYS", "old");
        std::vector<std::string> asked;
        // Returning true makes the step fail. The hook notes the path only for the step under
        // test, as the steps before it ask too and must pass.
        files.SetFaultHook([&](FileOp op, std::string_view path) {
            if (op == step) asked.emplace_back(path);
            return op == step;
        });
        EXPECT_FALSE(files.WriteAllAtomically("C:\\MSDOS.SYS", "new"));
        // The step asks once, and with the DOS path the caller gave, not the name of the temporary
        // file.
        EXPECT_EQ(asked, std::vector<std::string>{"C:\\MSDOS.SYS"});
        EXPECT_EQ(temp.ReadFile("MSDOS.SYS"), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(temp.DriveFolder()), fs::directory_iterator()), 1);
        // A plain write has no rename step, so it would succeed in that round.
        if (step != FileOp::Rename) {
            EXPECT_FALSE(files.WriteAll("C:\\OTHER.TXT", "x"));
        }
        // A plain write that fails late may leave its file behind, which would spoil the count of
        // one entry in the next round. Removing a missing file is no error.
        fs::remove(temp.Path("OTHER.TXT"));
    }
    // The hook refers to variables of the loop that are gone by now, so it must be cleared before
    // files is used again.
    files.SetFaultHook(nullptr);
}

TEST_F(FileOps, EveryOperationAsksTheHook) {
    using platform::FileOp;
    // Each case pairs one step with a call that passes through it. Steps such as Open, Read and
    // Close have no call of their own and are reached through a whole read.
    struct Case {
        FileOp op;
        std::function<bool(platform::DosFiles&)> run;  // true when it worked
    };
    const std::vector<Case> cases = {
        {FileOp::Open, [](auto& f) { return f.ReadAll("C:\\A.TXT").has_value(); }},
        {FileOp::Read, [](auto& f) { return f.ReadLines("C:\\A.TXT").has_value(); }},
        {FileOp::Close, [](auto& f) { return f.ReadAll("C:\\A.TXT").has_value(); }},
        {FileOp::Create, [](auto& f) { return f.WriteLines("C:\\B.TXT", {"x"}); }},
        {FileOp::Write, [](auto& f) { return f.WriteAll("C:\\B.TXT", "x"); }},
        {FileOp::Flush, [](auto& f) { return f.WriteAll("C:\\B.TXT", "x"); }},
        {FileOp::Rename, [](auto& f) { return f.Rename("C:\\A.TXT", "C:\\C.TXT"); }},
        {FileOp::Delete, [](auto& f) { return f.Delete("C:\\A.TXT"); }},
        {FileOp::Copy, [](auto& f) { return f.Copy("C:\\A.TXT", "C:\\D.TXT"); }},
        {FileOp::Link, [](auto& f) { return f.HardLink("C:\\A.TXT", "C:\\E.TXT"); }},
        {FileOp::GetAttributes, [](auto& f) { return f.GetAttributes("C:\\A.TXT").has_value(); }},
        {FileOp::SetAttributes, [](auto& f) { return f.SetAttributes("C:\\A.TXT", 0x02); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        // The file is made anew each round, as the rename and delete cases take it away when they
        // succeed.
        temp.WriteFile("A.TXT", "a");
        files.SetFaultHook([&](FileOp op, std::string_view) { return op == c.op; });
        EXPECT_FALSE(c.run(files));
        EXPECT_EQ(temp.ReadFile("A.TXT"), "a");
        EXPECT_EQ(temp.GetDosAttributes("A.TXT"), 0);
        files.SetFaultHook(nullptr);
        // The same call must work once the hook is gone; otherwise the failure above could have
        // had another cause.
        EXPECT_TRUE(c.run(files));
        for (const char* made : {"B.TXT", "C.TXT", "D.TXT", "E.TXT"}) std::filesystem::remove(temp.Path(made));
        // The last case leaves the hidden bit set, and a round that followed would fail its check
        // for 0.
        temp.SetDosAttributes("A.TXT", 0);
    }
}

// A file far larger than any MSDOS.SYS is refused with its size before it
// is read; one at the limit is read (the files are sparse).
TEST_F(FileOps, AFileOverTheReadLimitIsRefusedWithItsSize) {
    constexpr auto kLimit = platform::DosFiles::kMaxReadSize;
    struct Case {
        std::uintmax_t size;
        bool read;
    };
    // The limit itself is still allowed and one byte more is not. The third size, 2 GiB, is
    // 2147483648 bytes, one more than a signed 32-bit number holds.
    for (const Case& c : std::vector<Case>{{kLimit, true}, {kLimit + 1, false}, {std::uintmax_t{2} << 30, false}}) {
        SCOPED_TRACE(c.size);
        temp.WriteFile("MSDOS.SYS", "[Options]\r\n");
        // Growing the file fills it with zeros that take no disk space on most Linux file systems,
        // so even the largest case is quick.
        fs::resize_file(temp.Path("MSDOS.SYS"), c.size);
        const auto bytes = files.ReadAll("C:\\MSDOS.SYS");
        EXPECT_EQ(c.read, bytes.has_value());
        if (bytes) {
            EXPECT_EQ(c.size, bytes->size());
            // After a read that worked there is no error to look at, so the checks below are for
            // refused sizes only.
            continue;
        }
        EXPECT_EQ(platform::DosFiles::kTooLarge, files.LastError());
        // The message gives the exact size in bytes, so each refused case expects its own number.
        EXPECT_EQ(
            "File too large: " + std::to_string(c.size) + " bytes, more than the 16 MiB the program reads of a file",
            files.LastErrorText());
    }
}

}  // namespace
