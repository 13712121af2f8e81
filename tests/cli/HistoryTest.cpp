// Several boot drives, each with its own original and history: first-run,
// restore, the writes and `history` from a script.
#include <filesystem>
#include <memory>

#include "CliRun.h"
#include "support/DiskImages.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;

// Checks that drives which all appear as C: keep separate originals and histories. The files
// written here differ in their Windows folder, so bytes brought from the wrong drive show up in a
// plain comparison. A test makes its drives first, which puts the original on them, then runs
// commands through a helper that maps one drive and names the registry file shared by all of them.
// The results are read twice over: from the disk or folder directly, and from the tool's own
// history list and show.
std::string SysWith(const std::string& winDir) {
    // The drive letter is cut from the folder: D:\WIN95 gives HostWinBootDrv=D. The line of 1024
    // semicolons alone brings the file above 1 KB.
    return "[Paths]\r\nWinDir=" + winDir + "\r\nWinBootDir=" + winDir + "\r\nHostWinBootDrv=" + winDir.substr(0, 1) +
           "\r\n\r\n[Options]\r\nBootGUI=1\r\nBootMenu=0\r\n" + std::string(1024, ';') + "\r\n";
}

// One boot drive: a disk image or a folder, shown as C: in its runs.
struct Drive {
    // A label for the test trace; the image file gets its name elsewhere.
    const char* name;
    std::string option;  // C=...
    std::function<void(const std::string&)> put;
    // An empty optional equals no string, so a comparison with the original also fails when
    // nothing could be read.
    std::function<std::optional<std::string>()> bytes;
    std::string original;
};

// Drives of one test share the registry file and the letter C, so the tool has to tell them apart
// by something else.
class HistoryTest : public CliTest {
protected:
    // Goes through CliAlone because the drive option is set here; Cli would add its own C= and a
    // letter given twice is refused. The words come last, so they may bring further options such
    // as --boot-drive.
    CliOutcome On(const Drive& drive, std::vector<std::string> words) const {
        std::vector<std::string> all{"--drive", drive.option, "--registry", temp.RegistryFile().string()};
        all.insert(all.end(), words.begin(), words.end());
        return CliAlone(all);
    }
    Drive ImageDrive(const char* name, const std::string& winDir) {
        images.push_back(std::make_unique<testsupport::DiskImage>(testsupport::ImageKind::Fat16Disk));
        // The image lives on the heap, so this pointer, which both functions below capture, stays
        // good when a later call makes the vector grow and move its elements.
        const testsupport::DiskImage* image = images.back().get();
        Drive drive{name, "C=" + image->File().string(),
                    [image](const std::string& b) { image->Put("MSDOS.SYS", b, kSystemAttributes); },
                    [image] { return image->Bytes("MSDOS.SYS"); }, SysWith(winDir)};
        drive.put(drive.original);
        return drive;
    }
    // The functions capture the fixture and work on its one C folder, so a second folder drive in
    // the same test would overwrite the file of the first.
    Drive FolderDrive(const std::string& winDir) {
        Drive drive{"folder", DriveOption('C'), [this](const std::string& b) { PutMsdosSys(b); },
                    [this] { return FileBytes("MSDOS.SYS"); }, SysWith(winDir)};
        drive.put(drive.original);
        return drive;
    }
    // The lines of `history list`.
    std::vector<std::string> Listed(const Drive& drive) const {
        const CliOutcome list = On(drive, {"history", "list"});
        // An ASSERT would not compile here, since it returns without a value; after a failure the
        // lines are still split and returned.
        EXPECT_EQ(list.status, 0) << list.err;
        std::vector<std::string> lines;
        // For "one\ntwo\n" start goes 0, 4, 8; 8 is the size, so the last newline adds no empty
        // line.
        for (std::size_t start = 0; start < list.out.size();) {
            const std::size_t end = list.out.find('\n', start);
            lines.push_back(list.out.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    // Owns the images until the fixture goes, which is after the Drive objects in the test body
    // that point to them.
    std::vector<std::unique_ptr<testsupport::DiskImage>> images;
};

// The restore of one drive never brings another drive's file.
TEST_F(HistoryTest, EachDriveIsRestoredToItsOwnOriginal) {
    const std::vector<Drive> drives = {ImageDrive("vmA.img", "D:\\WIN95"), ImageDrive("vmB.img", "C:\\WINDOWS"),
                                       FolderDrive("E:\\WIN")};
    const CliOutcome first = On(drives[0], {"--boot-drive", "C", "first-run"});
    ASSERT_EQ(first.status, 0) << first.err;
    // Drive B has had no first run, while the shared registry already knows drive A. A restore
    // that took the only original on record would put A's file here.
    const CliOutcome restoreB = On(drives[1], {"restore"});
    EXPECT_EQ(restoreB.status, 0) << restoreB.err;
    EXPECT_NE(restoreB.err.find("already holds its original configuration"), std::string::npos) << restoreB.err;
    EXPECT_EQ(drives[1].bytes(), drives[1].original) << "vmB keeps its own file";
    for (const Drive& drive : drives) {
        SCOPED_TRACE(drive.name);
        const CliOutcome set = On(drive, {"set", "BootMenu=1"});
        ASSERT_EQ(set.status, 0) << set.err;
        // Without a real change the restore further down would prove nothing.
        ASSERT_NE(drive.bytes(), drive.original);
        EXPECT_EQ(Listed(drive).at(0).find("1  "), 0u) << "its original kept by the first write at the latest";
    }
    // A loop of its own, so that all three drives are changed before the first is restored; set
    // and restore in one loop could hide a mix-up between them.
    for (const Drive& drive : drives) {
        SCOPED_TRACE(drive.name);
        const CliOutcome restore = On(drive, {"restore"});
        EXPECT_EQ(restore.status, 0) << restore.err;
        EXPECT_EQ(restore.err, "Tarvik 95: The original boot configuration has been restored.\n");
        EXPECT_EQ(drive.bytes(), drive.original);
    }
    // Index 2 is the folder drive: after writes to all three, the backup file holds its bytes and
    // not those of an image.
    EXPECT_EQ(temp.ReadFile(BackupFile()), drives[2].original);
}

TEST_F(HistoryTest, AForcedFirstRunKeepsTheOldOriginalInTheHistory) {
    const Drive drive = FolderDrive("C:\\WINDOWS");
    ASSERT_EQ(On(drive, {"first-run", "--boot-drive", "C"}).status, 0);
    ASSERT_EQ(On(drive, {"set", "Logo=0"}).status, 0);
    const std::string changed = drive.bytes().value_or("");
    // The second first run takes the file as it is now, with Logo=0, for the new original.
    const CliOutcome again = On(drive, {"first-run", "--boot-drive", "C"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(temp.ReadFile(BackupFile()), changed);
    const auto lines = Listed(drive);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("  first run"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(", replaced by first run"), std::string::npos) << lines[1];
    // The new original is listed first, so the old one, marked as replaced, is entry 2 and still
    // has its exact bytes.
    EXPECT_EQ(On(drive, {"history", "show", "2"}).out, drive.original);
}

// Each write keeps the file it replaces, once; history restore writes the
// entry's exact bytes and is kept too.
TEST_F(HistoryTest, EveryWriteKeepsTheFileItReplaces) {
    const Drive drive = FolderDrive("C:\\WINDOWS");
    // The steps build on each other, so their order and counts belong together. Entry 1 is the
    // original and entry 2 the file with BootMenu=1 alone. After restore the drive holds entry 1
    // again, so the next set adds nothing and the count stays 4. The first history restore
    // replaces the Logo=0 file, which is new, and makes 5; the second replaces bytes equal to
    // entry 2 and stays at 5.
    const struct Step {
        std::vector<std::string> words;
        std::size_t entries;  // after the step
        const char* cause;    // of the newest entry
    } steps[] = {
        {{"set", "BootMenu=1"}, 1, "as first found, before Apply"},
        {{"set", "BootDelay=4"}, 2, "Apply"},
        {{"defaults"}, 3, "Load MSDOS.SYS Defaults"},
        {{"restore"}, 4, "Restore Original Configuration"},
        {{"set", "Logo=0"}, 4, "Restore Original Configuration"},  // the original again: kept once
        {{"history", "restore", "2"}, 5, "history restore 2"},
        {{"history", "restore", "2"}, 5, "history restore 2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.words[0] + " " + step.words.back());
        // Read before the run, as these are the bytes the step is about to replace.
        const std::string before = drive.bytes().value_or("");
        const CliOutcome done = On(drive, step.words);
        ASSERT_EQ(done.status, 0) << done.err;
        const auto lines = Listed(drive);
        ASSERT_EQ(lines.size(), step.entries);
        EXPECT_NE(lines.back().find("  " + std::string(step.cause)), std::string::npos) << lines.back();
        bool kept = false;
        // Looks through all entries, numbered from 1, because a file kept earlier is found under
        // its old number and not at the end. Once one matches, the || starts no further runs.
        for (std::size_t n = 1; n <= lines.size(); ++n)
            kept = kept || On(drive, {"history", "show", std::to_string(n)}).out == before;
        EXPECT_TRUE(kept) << "the replaced file is in the history";
    }
    EXPECT_EQ(drive.bytes(), On(drive, {"history", "show", "2"}).out) << "restored byte for byte";
    EXPECT_EQ(Attributes("MSDOS.SYS"), kSystemAttributes);

    // With one number the entry is compared with the file now on the drive. That file equals entry
    // 2, so BootMenu goes from 0 to 1; the lines end in a bare newline although the file has CR
    // LF.
    const CliOutcome diff = On(drive, {"history", "diff", "1"});
    EXPECT_EQ(diff.status, 0) << diff.err;
    EXPECT_EQ(diff.out.find("--- entry 1 ("), 0u) << diff.out;
    EXPECT_NE(diff.out.find("\n+++ C:\\MSDOS.SYS\n@@ -"), std::string::npos) << diff.out;
    EXPECT_NE(diff.out.find("\n-BootMenu=0\n"), std::string::npos) << diff.out;
    EXPECT_NE(diff.out.find("\n+BootMenu=1\n"), std::string::npos) << diff.out;
    EXPECT_EQ(On(drive, {"history", "diff", "2", "2"}).out, "") << "no difference, no lines";
    const CliOutcome json = On(drive, {"history", "list", "--json"});
    // Compared up to the date's opening quote, since the date itself changes from run to run.
    EXPECT_EQ(
        json.out.find("{\n  \"drive\": \"C\",\n  \"entries\": [\n    {\n      \"number\": 1,\n      \"date\": \""), 0u)
        << json.out;
    EXPECT_NE(json.out.find("\"number\": 5,\n"), std::string::npos) << json.out;
}

TEST_F(HistoryTest, ReadingCommandsKeepNothingAndAMissingEntryIsTold) {
    const Drive drive = FolderDrive("C:\\WINDOWS");
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"show"}, {"set", "--dry-run", "BootMenu=1"}, {"profile", "list"}, {"history", "list"}}) {
        SCOPED_TRACE(words[0]);
        EXPECT_EQ(On(drive, words).status, 0);
    }
    // Looked up on disk, because an empty list would not show whether a reading command had
    // already made the folder.
    EXPECT_FALSE(fs::exists(temp.Root() / "data" / "tarvik95" / "drives"));
    const CliOutcome missing = On(drive, {"history", "show", "3"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("has no entry 3; it is empty"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace clitest
