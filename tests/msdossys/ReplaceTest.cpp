#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "msdossys/MsdosSysFile.h"
#include "TestDrive.h"
#include "support/Failure.h"

namespace {

using msdossys::ReplaceMsdosSys;
using msdossys::RewriteMsdosSys;
using msdossys::WriteOutcome;
using msdossystest::kSystemAttributes;
using msdossystest::TestDrive;
using platform::FileOp;

constexpr win::BYTE kArchived = kSystemAttributes | win::ATTR_ARCHIVE;

const std::string kPrevious = "[Options]\r\nBootGUI=1\r\nBootFailSafe=0\r\n\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n";
const std::string kOlder = "[Options]\r\nBootGUI=0\r\n";

std::vector<std::string> NewLines(const std::string& version = "2.0.1") {
    return msdossys::BuildMsdosSysLines({{"BootMenu", "1"}, {"WinDir", "C:\\WINDOWS"}}, "Tarvik 95", version,
                                        {1996, 7, 4, 14, 5, 9});
}

std::string Content(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class ReplaceMsdosSysTest : public ::testing::Test {
protected:
    TestDrive drive;
};

TEST_F(ReplaceMsdosSysTest, KeepsThePreviousFileAsMsdosOld) {
    drive.Put("MSDOS.SYS", kPrevious, kArchived);
    const WriteOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    ASSERT_TRUE(outcome.ok()) << outcome.reason();
    EXPECT_EQ(Content(NewLines()), drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ(0, drive.Attributes("MSDOS.OLD"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
}

TEST_F(ReplaceMsdosSysTest, ASecondWriteReplacesMsdosOldWithTheFirst) {
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines("1.0.0")).ok());
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines("2.0.0")).ok());
    EXPECT_EQ(Content(NewLines("2.0.0")), drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(Content(NewLines("1.0.0")), drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ(0, drive.Attributes("MSDOS.OLD"));
}

TEST_F(ReplaceMsdosSysTest, AnExistingMsdosOldIsReplacedWhateverItsAttributes) {
    const win::BYTE cases[] = {0, win::ATTR_READONLY, win::ATTR_HIDDEN, win::ATTR_SYSTEM, kSystemAttributes, kArchived};
    for (win::BYTE attributes : cases) {
        SCOPED_TRACE("MSDOS.OLD attributes " + std::to_string(attributes));
        TestDrive fresh;
        fresh.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
        fresh.Put("MSDOS.OLD", kOlder, attributes);
        const WriteOutcome outcome = ReplaceMsdosSys(fresh.Files(), 'C', NewLines());
        ASSERT_TRUE(outcome.ok()) << outcome.reason();
        EXPECT_EQ(kPrevious, fresh.Bytes("MSDOS.OLD"));
        EXPECT_EQ(0, fresh.Attributes("MSDOS.OLD"));
        EXPECT_EQ(Content(NewLines()), fresh.Bytes("MSDOS.SYS"));
        EXPECT_EQ(kSystemAttributes, fresh.Attributes("MSDOS.SYS"));
    }
}

TEST_F(ReplaceMsdosSysTest, WithoutMsdosSysTheNewFileIsWrittenAndNoMsdosOldMade) {
    const WriteOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    ASSERT_TRUE(outcome.ok()) << outcome.reason();
    EXPECT_EQ(Content(NewLines()), drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), drive.RootNames());
}

TEST_F(ReplaceMsdosSysTest, WithoutMsdosSysAnOldMsdosOldStays) {
    drive.Put("MSDOS.OLD", kOlder, win::ATTR_HIDDEN);
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines()).ok());
    EXPECT_EQ(kOlder, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ(win::ATTR_HIDDEN, drive.Attributes("MSDOS.OLD"));
}

// Windows matches names without regard to case: the file found is the one
// replaced, and no second MSDOS.SYS appears beside it.
TEST_F(ReplaceMsdosSysTest, AFileSpelledInLowerCaseIsReplacedInItsPlace) {
    drive.Put("msdos.sys", kPrevious, kSystemAttributes);
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines()).ok());
    EXPECT_EQ(Content(NewLines()), drive.Bytes("msdos.sys"));
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "msdos.sys"}), drive.RootNames());
}

TEST_F(ReplaceMsdosSysTest, WorkingFilesLeftByAnEarlierRunAreReplaced) {
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Put("MSDOS.$$$", "half a file", kSystemAttributes);
    drive.Put("MSDOS.$$O", "half a copy", win::ATTR_READONLY);
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines()).ok());
    EXPECT_EQ(Content(NewLines()), drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
}

// A working name that is a link is removed as a name: the file it points
// to is never deleted, written or replaced.
TEST_F(ReplaceMsdosSysTest, WorkingNamesThatAreLinksAreRemovedAsNames) {
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Put("IO.SYS", "the system", kSystemAttributes);
    std::filesystem::create_symlink("IO.SYS", drive.Temp().Path("MSDOS.$$$"));
    std::filesystem::create_symlink("IO.SYS", drive.Temp().Path("MSDOS.$$O"));
    const WriteOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    ASSERT_TRUE(outcome.ok()) << outcome.reason();
    EXPECT_EQ("the system", drive.Bytes("IO.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("IO.SYS"));
    EXPECT_EQ(Content(NewLines()), drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ((std::set<std::string>{"IO.SYS", "MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
}

TEST_F(ReplaceMsdosSysTest, AWorkingNameThatIsAFolderRefusesTheWrite) {
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Put("MSDOS.OLD", kOlder, 0);
    std::filesystem::create_directory(drive.Temp().Path("MSDOS.$$O"));
    const WriteOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(std::string::npos, outcome.reason().find("C:\\MSDOS.$$O (")) << outcome.reason();
    EXPECT_NE(std::string::npos, outcome.reason().find(": Is a directory")) << outcome.reason();
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kOlder, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.$$O", "MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
}

TEST_F(ReplaceMsdosSysTest, AnUnmappedDriveFailsAndNamesTheFile) {
    const WriteOutcome outcome = ReplaceMsdosSys(drive.Files(), 'Q', NewLines());
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(std::string::npos, outcome.reason().find("Q:\\")) << outcome.reason();
}

TEST_F(ReplaceMsdosSysTest, RewriteKeepsNoMsdosOld) {
    drive.Put("MSDOS.SYS", kPrevious, 0);
    drive.Put("MSDOS.OLD", kOlder, win::ATTR_READONLY);
    const WriteOutcome outcome = RewriteMsdosSys(drive.Files(), 'C', {"[Options]", "BootGUI=1"});
    ASSERT_TRUE(outcome.ok()) << outcome.reason();
    EXPECT_EQ("[Options]\r\nBootGUI=1\r\n", drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ(kOlder, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ(win::ATTR_READONLY, drive.Attributes("MSDOS.OLD"));
}

// A step that fails leaves MSDOS.SYS, MSDOS.OLD and the root folder exactly
// as they were, and says which file, where on Linux and why.
struct FaultCase {
    const char* name;
    FileOp op;
    const char* path;          // the DOS path the op fails on
    const char* reportedText;  // a part of the failure's reason
};

const FaultCase kFaults[] = {
    {"working file cannot be created", FileOp::Create, "C:\\MSDOS.$$$", "could not be written to C:\\MSDOS.$$$ ("},
    {"working file cannot be written", FileOp::Write, "C:\\MSDOS.$$$", "could not be written to C:\\MSDOS.$$$ ("},
    {"working file cannot be flushed", FileOp::Flush, "C:\\MSDOS.$$$", "could not be written to C:\\MSDOS.$$$ ("},
    {"working file cannot be closed", FileOp::Close, "C:\\MSDOS.$$$", "could not be written to C:\\MSDOS.$$$ ("},
    {"working file gets no attributes", FileOp::SetAttributes, "C:\\MSDOS.$$$", "read-only, hidden and system"},
    {"attributes of MSDOS.SYS cannot be read", FileOp::GetAttributes, "C:\\MSDOS.SYS",
     "the attributes of C:\\MSDOS.SYS ("},
    {"MSDOS.SYS cannot be opened", FileOp::Open, "C:\\MSDOS.SYS", "C:\\MSDOS.SYS ("},
    {"MSDOS.SYS cannot be read", FileOp::Read, "C:\\MSDOS.SYS", ") could not be read"},
    {"MSDOS.OLD cannot be read", FileOp::Read, "C:\\MSDOS.OLD", "C:\\MSDOS.OLD ("},
    {"copy cannot be created", FileOp::Create, "C:\\MSDOS.$$O", "could not be written to C:\\MSDOS.$$O ("},
    {"copy cannot be written", FileOp::Write, "C:\\MSDOS.$$O", "could not be written to C:\\MSDOS.$$O ("},
    {"copy cannot be flushed", FileOp::Flush, "C:\\MSDOS.$$O", "could not be written to C:\\MSDOS.$$O ("},
    {"copy cannot take MSDOS.OLD's place", FileOp::Rename, "C:\\MSDOS.$$O", ") could not be replaced"},
    {"new file cannot take MSDOS.SYS's place", FileOp::Rename, "C:\\MSDOS.$$$", ") could not be replaced"},
};

// A folder drive, and the same on a disk image.
std::unique_ptr<TestDrive> MakeDrive(bool onImage) {
    return onImage ? std::make_unique<TestDrive>(testsupport::ImageKind::Fat16Disk) : std::make_unique<TestDrive>();
}

class ReplaceMsdosSysFaultsOn : public ::testing::TestWithParam<bool> {};

TEST_P(ReplaceMsdosSysFaultsOn, AFailedStepLeavesTheDriveAsItWas) {
    for (const FaultCase& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        const auto made = MakeDrive(GetParam());
        TestDrive& drive = *made;
        drive.Put("MSDOS.SYS", kPrevious, kArchived);
        drive.Put("MSDOS.OLD", kOlder, win::ATTR_HIDDEN);
        int hits = 0;
        drive.Files().SetFaultHook([&](FileOp op, std::string_view path) {
            const bool fail = op == fault.op && path == fault.path;
            hits += fail;
            return fail;
        });
        const WriteOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
        drive.Files().SetFaultHook(nullptr);
        EXPECT_GT(hits, 0) << "the fault was never reached";
        EXPECT_FALSE(outcome.ok());
        EXPECT_FALSE(outcome.error().replaced);
        EXPECT_EQ("", outcome.error().oldNotRestored);
        EXPECT_NE(std::string::npos, outcome.reason().find(fault.reportedText)) << outcome.reason();
        EXPECT_NE(std::string::npos, outcome.reason().find(": Input/output error")) << outcome.reason();
        EXPECT_NE(std::string::npos, outcome.reason().find(drive.Where()))
            << "the Linux path is named: " << outcome.reason();
        EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
        EXPECT_EQ(kArchived, drive.Attributes("MSDOS.SYS"));
        EXPECT_EQ(kOlder, drive.Bytes("MSDOS.OLD"));
        EXPECT_EQ(win::ATTR_HIDDEN, drive.Attributes("MSDOS.OLD"));
        EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
        if (GetParam()) {
            const auto check = drive.Fsck();
            EXPECT_TRUE(check.clean) << check.said;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drives, ReplaceMsdosSysFaultsOn, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Image" : "Folder"; });

// MSDOS.OLD was replaced before the new file failed to take MSDOS.SYS's
// place, and putting it back fails too: MSDOS.SYS is still whole, and the
// outcome says what became of MSDOS.OLD.
TEST(ReplaceMsdosSysFaults, AnUndoThatFailsIsTold) {
    TestDrive drive;
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Put("MSDOS.OLD", kOlder, 0);
    int copies = 0;
    drive.Files().SetFaultHook([&](FileOp op, std::string_view path) {
        if (op == FileOp::Create && path == "C:\\MSDOS.$$O") return ++copies > 1;
        return op == FileOp::Rename && path == "C:\\MSDOS.$$$";
    });
    const WriteOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    drive.Files().SetFaultHook(nullptr);
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(std::string::npos, outcome.error().oldNotRestored.find("could not be put back"))
        << outcome.error().oldNotRestored;
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD")) << "a whole copy of MSDOS.SYS";
    EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
    const std::string told = msdossys::LeftAfterFailure(outcome.error(), "C:\\MSDOS.SYS", "C:\\MSDOS.OLD");
    EXPECT_NE(std::string::npos, told.find("C:\\MSDOS.SYS still holds its previous settings.")) << told;
    EXPECT_NE(std::string::npos, told.find("C:\\MSDOS.OLD now holds a copy of C:\\MSDOS.SYS")) << told;
}

// MSDOS.SYS keeps read-only, hidden and system at every moment: its
// attributes are never cleared, the new file has them before it takes the
// old one's place.
TEST(ReplaceMsdosSysFaults, MsdosSysNeverLosesItsAttributes) {
    TestDrive drive;
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Put("MSDOS.OLD", kOlder, kSystemAttributes);
    std::vector<std::string> touched;
    drive.Files().SetFaultHook([&](FileOp op, std::string_view path) {
        if (op == FileOp::SetAttributes) touched.emplace_back(path);
        if (op == FileOp::Rename && path == "C:\\MSDOS.$$$") {
            EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.$$$")) << "the new file is marked before the rename";
        }
        return false;
    });
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines()).ok());
    drive.Files().SetFaultHook(nullptr);
    EXPECT_EQ(std::vector<std::string>{"C:\\MSDOS.$$$"}, touched);
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
}

TEST(ReplaceMsdosSysFaults, TheCleanUpsRewriteFailsTheSameWay) {
    for (const FaultCase& fault : kFaults) {
        const std::string_view path = fault.path;
        if (path == "C:\\MSDOS.OLD" || path == "C:\\MSDOS.$$O" || fault.op == FileOp::Open || fault.op == FileOp::Read)
            continue;  // no MSDOS.OLD is made, the old file is not read
        SCOPED_TRACE(fault.name);
        TestDrive drive;
        drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
        drive.Files().SetFaultHook(
            [&](FileOp op, std::string_view path) { return op == fault.op && path == fault.path; });
        const WriteOutcome outcome = RewriteMsdosSys(drive.Files(), 'C', {"[Options]"});
        drive.Files().SetFaultHook(nullptr);
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
        EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
        EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), drive.RootNames());
    }
}

// Ops the writer has no use for in a normal write may fail without harm.
TEST(ReplaceMsdosSysFaults, OpsTheWriterDoesNotNeedDoNotStopIt) {
    for (FileOp op : {FileOp::Delete, FileOp::Link, FileOp::Copy}) {
        SCOPED_TRACE(static_cast<int>(op));
        TestDrive drive;
        drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
        drive.Files().SetFaultHook([op](FileOp failing, std::string_view) { return failing == op; });
        const WriteOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
        drive.Files().SetFaultHook(nullptr);
        ASSERT_TRUE(outcome.ok()) << outcome.reason();
        EXPECT_EQ(Content(NewLines()), drive.Bytes("MSDOS.SYS"));
        EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD"));
    }
}

TEST(ReplaceMsdosSysFaults, AWorkingFileThatCannotBeRemovedStopsTheWrite) {
    TestDrive drive;
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Put("MSDOS.$$$", "stale", 0);
    drive.Files().SetFaultHook([](FileOp op, std::string_view) { return op == FileOp::Delete; });
    const WriteOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    drive.Files().SetFaultHook(nullptr);
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(std::string::npos, outcome.reason().find("C:\\MSDOS.$$$ (")) << outcome.reason();
    EXPECT_NE(std::string::npos, outcome.reason().find("could not be removed")) << outcome.reason();
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_FALSE(drive.RootNames().contains("MSDOS.OLD"));
}

// What a killed write left behind, put right before MSDOS.SYS is read.
TEST(FinishInterruptedWrite, CleansUpOrFinishesTheReplacement) {
    struct Case {
        const char* name;
        bool sys;                 // MSDOS.SYS there
        win::BYTE tmpAttributes;  // of a working MSDOS.$$$ with the new content
        bool finished;            // the new content is MSDOS.SYS afterwards
    };
    const Case cases[] = {
        {"MSDOS.SYS whole: the working files go", true, kSystemAttributes, false},
        {"MSDOS.SYS missing, the new file complete: it takes the place", false, kSystemAttributes, true},
        {"MSDOS.SYS missing, the new file not yet marked: it goes", false, 0, false},
        {"MSDOS.SYS missing, the new file only read-only: it goes", false, win::ATTR_READONLY, false},
    };
    for (const Case& c : cases) {
        for (const bool onImage : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (onImage ? ", on an image" : ""));
            const auto made = MakeDrive(onImage);
            TestDrive& drive = *made;
            if (c.sys) drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
            drive.Put("MSDOS.OLD", kOlder, 0);
            drive.Put("MSDOS.$$$", Content(NewLines()), c.tmpAttributes);
            drive.Put("MSDOS.$$O", kPrevious, 0);
            EXPECT_EQ("", testsupport::FailureOf(msdossys::FinishInterruptedWrite(drive.Files(), 'C')));
            std::set<std::string> names{"MSDOS.OLD"};
            if (c.sys || c.finished) names.insert("MSDOS.SYS");
            EXPECT_EQ(names, drive.RootNames());
            EXPECT_EQ(kOlder, drive.Bytes("MSDOS.OLD"));
            if (c.sys) {
                EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
            }
            if (c.finished) {
                EXPECT_EQ(Content(NewLines()), drive.Bytes("MSDOS.SYS"));
                EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
            }
        }
    }
}

TEST(FinishInterruptedWrite, RemovesLinksAsNamesAndTellsWhatItCannotRemove) {
    TestDrive drive;
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Put("IO.SYS", "the system", kSystemAttributes);
    std::filesystem::create_symlink("IO.SYS", drive.Temp().Path("MSDOS.$$$"));
    std::filesystem::create_directory(drive.Temp().Path("MSDOS.$$O"));
    const auto finished = msdossys::FinishInterruptedWrite(drive.Files(), 'C');
    ASSERT_FALSE(finished);
    EXPECT_NE(std::string::npos, finished.reason().find("C:\\MSDOS.$$O (")) << finished.reason();
    EXPECT_NE(std::string::npos, finished.reason().find("Is a directory")) << finished.reason();
    EXPECT_EQ("the system", drive.Bytes("IO.SYS"));
    EXPECT_EQ((std::set<std::string>{"IO.SYS", "MSDOS.$$O", "MSDOS.SYS"}), drive.RootNames());
}

}  // namespace
