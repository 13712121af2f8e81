// The program's record of each drive: what refuses a write that could not
// keep its way back, links and open folders in the program's own folder,
// how many entries are kept, and a renamed image.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "TestDrive.h"
#include "msdossys/Defaults.h"
#include "msdossys/DriveStore.h"
#include "msdossys/MsdosSysFile.h"
#include "msdossys/OriginalBackup.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedDisplay.h"

namespace {

namespace fs = std::filesystem;
using msdossystest::kSystemAttributes;
using msdossystest::TestDrive;

// The three texts differ, so a comparison of bytes shows at once which of them a file holds:
// MSDOS.SYS, MSDOS.OLD or the kept original.
const std::string kSys = "[Options]\r\nBootGUI=1\r\n\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n";
const std::string kOld = "[Options]\r\nBootGUI=0\r\n";
const std::string kOriginal = "[Options]\r\nBootMenu=1\r\n";

// What a write that is refused must leave as it was.
struct DriveState {
    // Empty when the file does not exist, so a file that a refused write removed is told apart
    // from one it emptied.
    std::optional<std::string> sys, old;
    std::optional<win::BYTE> sysAttributes;
    // Every name in the root, so that a working file left behind by a refused write also makes the
    // states differ.
    std::set<std::string> names;
    bool operator==(const DriveState&) const = default;
};

class DriveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        drive.Put("MSDOS.SYS", kSys, kSystemAttributes);
        drive.Put("MSDOS.OLD", kOld);
    }
    fs::path Own() const { return drive.Temp().ProgramFolder(); }
    // Worked out from the drives mapped at the time of the call. The folder lies below Own(),
    // which the link test relies on for its relative path.
    fs::path Record() { return testsupport::RecordFolder(Own(), drive.Platform().Drives()); }
    void PutRecord(const std::string& name, const std::string& bytes) {
        testsupport::PutRecordFile(Own(), drive.Platform().Drives(), 'C', name, bytes);
    }
    // Taken once before and once after an operation; equal states mean that bytes, attributes and
    // root names were all left alone.
    DriveState State() const {
        return {drive.Bytes("MSDOS.SYS"), drive.Bytes("MSDOS.OLD"), drive.Attributes("MSDOS.SYS"), drive.RootNames()};
    }
    TestDrive drive;
    testsupport::ScriptedDisplay display;
};

// The three writes of the window that keep the file they replace, each
// returning whether it was done and, when not, what it told.
struct Write {
    const char* name;
    // The reason of a refusal comes back by one of two ways: through told, or as message boxes on
    // the display. Told() joins both, so one set of checks serves all three writes.
    std::function<bool(platform::Platform&, tk::Display&, std::string& told)> run;
};

const Write kWrites[] = {
    {"Apply",
     [](platform::Platform& p, tk::Display&, std::string& told) {
         // WriteMsdosSys takes no display, so its reason has to be copied out here; the other two
         // writes leave told empty and speak through the display they are given.
         const auto outcome = msdossys::WriteMsdosSys(p, 'C', {}, "2.0.1");
         if (!outcome) told = outcome.reason();
         return outcome.ok();
     }},
    {"Defaults",
     [](platform::Platform& p, tk::Display& d, std::string&) { return msdossys::WriteMsdosSysDefaults(p, d, 'C'); }},
    {"Restore",
     [](platform::Platform& p, tk::Display& d, std::string&) {
         // Any outcome other than Restored counts as not done.
         return msdossys::RestoreOriginalMsdosSys(p, d, 'C') == msdossys::RestoreOutcome::Restored;
     }},
};

std::string Told(const testsupport::ScriptedDisplay& display, const std::string& step) {
    std::string all = step;
    for (const auto& box : display.Boxes()) all += box.text;
    return all;
}

// As root a file where the history folder should be; as an ordinary user a
// history folder that cannot be written.
TEST_F(DriveStoreTest, AWriteWhoseHistoryCannotBeWrittenIsRefusedAndChangesNothing) {
    // Restore needs a kept original to put back; with it in place, the history folder is the
    // obstacle that each of the three writes is expected to report.
    PutRecord("MSDOS.BAK", kOriginal);
    PutRecord("drive.txt", "Drive letter: C:\n");
    // Permission bits do not hold root back, so the obstacle depends on who runs the test, and the
    // system's error text in the message differs with it.
    const bool ordinary = testsupport::RunsAsOrdinaryUser();
    if (ordinary) {
        PutRecord("history/H000001.SYS", kOld);
        // Mode 0500 still lets the folder be listed and entered, but no new entry can be created
        // in it.
        ASSERT_EQ(0, ::chmod((Record() / "history").c_str(), 0500));
    } else {
        PutRecord("history", "a file where the folder should be");
    }
    const std::string reason = ordinary ? "Permission denied" : "Not a directory";
    for (const Write& write : kWrites) {
        SCOPED_TRACE(write.name);
        // Without this, boxes from the write before could satisfy the text checks below.
        display.ClearBoxes();
        const DriveState before = State();
        std::string step;
        EXPECT_FALSE(write.run(drive.Platform(), display, step));
        EXPECT_EQ(before, State());
        const std::string told = Told(display, step);
        EXPECT_NE(std::string::npos, told.find("could not be kept in the history of drive C: (folder ")) << told;
        // The full path must be named, so the user can find the folder that stopped the write.
        EXPECT_NE(std::string::npos, told.find(Record().string() + "/history")) << told;
        EXPECT_NE(std::string::npos, told.find(reason)) << told;
    }
    ::chmod((Record() / "history").c_str(), 0700);
    EXPECT_EQ(kOriginal, drive.Temp().ReadFile(Record() / "MSDOS.BAK"));
}

struct LinkCase {
    const char* name;
    // The path may be the folder itself: "@" alone replaces the whole record folder by a link,
    // while "@/history" replaces a folder inside it.
    const char* at;  // below the own folder; "@" stands for the record's folder
    bool toFolder;
    // False where the first operation, BackUpMsdosSys, need not come across the link. Its result
    // is then left unchecked, but the files outside must still be untouched.
    bool firstRunReachesIt;
};

const LinkCase kLinks[] = {
    {"original", "@/MSDOS.BAK", false, true},    {"record folder", "@", true, true},
    {"history folder", "@/history", true, true}, {"history entry", "@/history/H000001.SYS", false, false},
    {"drives folder", "drives", true, true},
};

// A link anywhere in the program's own folder is refused, never followed:
// what it points to keeps its bytes and mode.
TEST_F(DriveStoreTest, ALinkInTheOwnFolderIsRefusedAndNeverFollowed) {
    const fs::path outside = drive.Temp().Root() / "outside";
    for (const LinkCase& link : kLinks) {
        const std::function<bool()> ops[] = {
            [&] { return msdossys::BackUpMsdosSys(drive.Platform(), 'C').ok(); },
            [&] {
                // Only NotRestored counts as refused here, so any other outcome makes the check
                // for a refusal fail.
                return msdossys::RestoreOriginalMsdosSys(drive.Platform(), display, 'C') !=
                       msdossys::RestoreOutcome::NotRestored;
            },
            [&] { return msdossys::WriteMsdosSys(drive.Platform(), 'C', {}, "2.0.1").ok(); },
        };
        for (std::size_t op = 0; op < std::size(ops); ++op) {
            SCOPED_TRACE(std::string(link.name) + ", operation " + std::to_string(op));
            // Both folders are built anew for each operation, so neither a link nor a change from
            // the round before can decide this one.
            fs::remove_all(Own());
            fs::remove_all(outside);
            PutRecord("MSDOS.BAK", kOriginal);
            PutRecord("history/H000001.SYS", kOld);
            PutRecord("index.txt", "history/H000001.SYS\t2026-12-20\t19:00:00\tApply\n");
            // The target folder holds a MSDOS.BAK of its own, so code that followed a folder link
            // would find an original there to read or overwrite.
            drive.Temp().WriteFile(outside / "MSDOS.BAK", "outside");
            drive.Temp().WriteFile(outside / "file", "outside");
            // Set outright, since the mode a new file gets depends on the umask; the check at the
            // end of the round needs a known value.
            ASSERT_EQ(0, ::chmod((outside / "file").c_str(), 0640));
            std::string at = link.at;
            // The record folder's path below Own() takes the place of "@": were it a/b,
            // "@/MSDOS.BAK" would become "a/b/MSDOS.BAK". This works on the text of the paths
            // alone and does not look at the disk.
            if (at[0] == '@') at = Record().lexically_relative(Own()).string() + at.substr(1);
            // The real file or folder has to go first, because a link cannot be created over an
            // existing name.
            fs::remove_all(Own() / at);
            fs::create_symlink(link.toFolder ? outside : outside / "file", Own() / at);
            drive.Files().SetFaultHook({});
            display.ClearBoxes();
            const DriveState before = State();
            const bool done = ops[op]();
            if (op != 0 || link.firstRunReachesIt) {
                EXPECT_FALSE(done);
                EXPECT_EQ(before, State());
            }
            EXPECT_EQ("outside", drive.Temp().ReadFile(outside / "file"));
            EXPECT_EQ("outside", drive.Temp().ReadFile(outside / "MSDOS.BAK"));
            // Comparing the whole set of names also catches a new file or folder made through the
            // link, which the two byte checks above would miss.
            EXPECT_EQ((std::set<std::string>{"MSDOS.BAK", "file"}), [&] {
                std::set<std::string> names;
                for (const auto& e : fs::directory_iterator(outside)) names.insert(e.path().filename().string());
                return names;
            }());
            struct stat st {};
            ASSERT_EQ(0, ::stat((outside / "file").c_str(), &st));
            // The mask drops the file type bits of st_mode and keeps the permissions, so a chmod
            // that went through the link would show.
            EXPECT_EQ(0640u, st.st_mode & 07777);
        }
    }
}

struct OpenFolderCase {
    const char* name;
    mode_t mode;
    bool otherOwner;
    const char* told;
};

TEST_F(DriveStoreTest, AnOwnFolderOthersMayWriteOrOfAnotherUserIsRefused) {
    const OpenFolderCase cases[] = {
        {"mode 0777", 0777, false, "may be written by other users (mode 0777)"},
        {"mode 0770", 0770, false, "may be written by other users (mode 0770)"},
        {"another owner", 0700, true, "belongs to another user (uid 65534)"},
    };
    // Creates the record folder and its parents, so that both folders exist before their modes are
    // changed.
    PutRecord("MSDOS.BAK", kOriginal);
    for (const OpenFolderCase& c : cases) {
        // The program's folder and the record folder deep inside it are tried one at a time, so a
        // check of just one of them would not pass.
        for (const fs::path& folder : {Own(), Record()}) {
            SCOPED_TRACE(std::string(c.name) + " on " + folder.string());
            if (c.otherOwner && testsupport::RunsAsOrdinaryUser()) continue;  // only root can give a folder away
            ASSERT_EQ(0, ::chmod(folder.c_str(), c.mode));
            if (c.otherOwner) {
                ASSERT_EQ(0, ::chown(folder.c_str(), testsupport::kOrdinaryUserId, testsupport::kOrdinaryUserId));
            }
            const DriveState before = State();
            const auto outcome = msdossys::WriteMsdosSys(drive.Platform(), 'C', {}, "2.0.1");
            EXPECT_FALSE(outcome.ok());
            // The space after the path matters: Own() is the beginning of Record(), and without
            // the space a message about the record folder would also match the outer one.
            EXPECT_NE(std::string::npos, outcome.reason().find(folder.string() + " " + c.told)) << outcome.reason();
            EXPECT_EQ(before, State());
            // Owner and mode are put back after each case, so that the next one meets a single
            // cause of refusal and the last write of the test can succeed.
            ASSERT_EQ(0, ::chown(folder.c_str(), ::geteuid(), ::getegid()));
            ASSERT_EQ(0, ::chmod(folder.c_str(), 0700));
        }
    }
    EXPECT_TRUE(msdossys::WriteMsdosSys(drive.Platform(), 'C', {}, "2.0.1").ok()) << "put right, it is used again";
}

// A file of the record far larger than any MSDOS.SYS is refused with its
// size before it is read.
TEST_F(DriveStoreTest, AnOversizedFileOfTheRecordIsRefusedWithItsSize) {
    PutRecord("MSDOS.BAK", kOriginal);
    // The file must exist before resize_file can change its length, and the index line below makes
    // it a listed entry of the history.
    PutRecord("history/H000001.SYS", "");
    PutRecord("index.txt", "history/H000001.SYS\t2026-12-20\t19:00:00\tApply\n");
    // One byte over the limit: 16 * 1024 * 1024 + 1 = 16777217, the number the message must show.
    // Growing the file by its length avoids writing that many bytes from the test.
    fs::resize_file(Record() / "history" / "H000001.SYS", platform::OwnFolder::kLargestFile + 1);
    const DriveState before = State();
    const auto outcome = msdossys::WriteMsdosSys(drive.Platform(), 'C', {}, "2.0.1");
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(std::string::npos, outcome.reason().find("H000001.SYS is 16777217 bytes, more than the 16 MiB"))
        << outcome.reason();
    EXPECT_EQ(before, State());
}

// The original always, and the newest entries; the oldest ones go.
TEST_F(DriveStoreTest, KeepsTheOriginalAndTheNewestEntries) {
    auto store = msdossys::DriveStore::Open(drive.Platform(), 'C');
    ASSERT_TRUE(store.ok());
    ASSERT_TRUE(store->SetOriginal(kOriginal, "first run").ok());
    const std::size_t extra = 5;
    // With 100 entries kept, this adds 105, "file 0" to "file 104". The five oldest, "file 0" to
    // "file 4", must be dropped.
    for (std::size_t i = 0; i < msdossys::DriveStore::kKeptEntries + extra; ++i) {
        ASSERT_TRUE(store->Keep("file " + std::to_string(i), "Apply").ok()) << i;
    }
    // Repeats the newest entry, which must succeed without adding another one.
    ASSERT_TRUE(store->Keep("file 104", "Apply").ok());
    const auto entries = store->Entries();
    ASSERT_TRUE(entries.ok()) << entries.reason();
    // 100 history entries and the original, which does not count towards the limit. The list
    // starts with the original and then runs from oldest to newest, so [1] is "file 5" and the
    // last is "file 104".
    ASSERT_EQ(msdossys::DriveStore::kKeptEntries + 1, entries->size()) << "the same bytes are kept once";
    EXPECT_TRUE((*entries)[0].original);
    EXPECT_EQ(kOriginal, store->Bytes((*entries)[0]).value());
    EXPECT_EQ("file 5", store->Bytes((*entries)[1]).value());
    EXPECT_EQ("file 104", store->Bytes(entries->back()).value());
    // Counted on disk, because an index cut to 100 lines would look right even if the files of
    // dropped entries stayed behind. The original is not among these files.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Record() / "history")) ++files;
    EXPECT_EQ(msdossys::DriveStore::kKeptEntries, files) << "the dropped files are gone too";
}

TEST(DriveRecord, ARenamedImageKeepsItsRecordAndAnotherPartitionHasItsOwn) {
    TestDrive drive(testsupport::ImageKind::Fat16Disk);
    drive.Put("MSDOS.SYS", kSys, kSystemAttributes);
    // The first backup keeps kSys as this drive's original, which is what the lookup after the
    // renaming must find.
    ASSERT_TRUE(msdossys::BackUpMsdosSys(drive.Platform(), 'C').ok());
    const fs::path renamed = drive.Where() + ".renamed";
    fs::rename(drive.Where(), renamed);
    auto config = drive.Temp().Config();
    // The same configuration with only the image path changed, so finding the record again means
    // that it does not depend on the path.
    config.drives.MapImage('C', renamed);
    const platform::Platform moved(config);
    EXPECT_EQ(kSys, msdossys::DriveStore::Open(moved, 'C')->Original().value());
    config.drives.MapImage('C', renamed, 1);
    const platform::Platform first(config);
    // Two layers: the outer value() says that the record could be read, and the empty optional
    // inside says that no original is kept for this drive.
    EXPECT_FALSE(msdossys::DriveStore::Open(first, 'C')->Original().value()) << "partition 1 is a drive of its own";
    // Gives the image back the name that drive still uses, before drive is destroyed at the end of
    // the test.
    fs::rename(renamed, drive.Where());
}

}  // namespace
