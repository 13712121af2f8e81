#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "msdossys/MsdosSysFile.h"
#include "msdossys_TestDrive.h"

namespace {

using msdossys::FileOutcome;
using msdossys::ReplaceMsdosSys;
using msdossys::RewriteMsdosSys;
using msdossystest::kSystemAttributes;
using msdossystest::TestDrive;
using platform::FileOp;

constexpr win::BYTE kArchived = kSystemAttributes | win::ATTR_ARCHIVE;

const std::string kPrevious = "[Options]\r\nBootGUI=1\r\nBootFailSafe=0\r\n\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n";
const std::string kOlder = "[Options]\r\nBootGUI=0\r\n";

std::vector<std::string> NewLines(const std::string& version = "2.0.1") {
    return msdossys::BuildMsdosSysLines({{"BootMenu", "1"}}, {{"WinDir", "C:\\WINDOWS"}}, "Tarvik 95", version,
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
    const FileOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    ASSERT_TRUE(outcome.ok) << outcome.failedStep;
    EXPECT_EQ(Content(NewLines()), drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ(0, drive.Attributes("MSDOS.OLD"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
}

TEST_F(ReplaceMsdosSysTest, ASecondWriteReplacesMsdosOldWithTheFirst) {
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines("1.0.0")).ok);
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines("2.0.0")).ok);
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
        const FileOutcome outcome = ReplaceMsdosSys(fresh.Files(), 'C', NewLines());
        ASSERT_TRUE(outcome.ok) << outcome.failedStep;
        EXPECT_EQ(kPrevious, fresh.Bytes("MSDOS.OLD"));
        EXPECT_EQ(0, fresh.Attributes("MSDOS.OLD"));
        EXPECT_EQ(Content(NewLines()), fresh.Bytes("MSDOS.SYS"));
        EXPECT_EQ(kSystemAttributes, fresh.Attributes("MSDOS.SYS"));
    }
}

TEST_F(ReplaceMsdosSysTest, WithoutMsdosSysTheNewFileIsWrittenAndNoMsdosOldMade) {
    const FileOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    ASSERT_TRUE(outcome.ok) << outcome.failedStep;
    EXPECT_EQ(Content(NewLines()), drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), drive.RootNames());
}

TEST_F(ReplaceMsdosSysTest, WithoutMsdosSysAnOldMsdosOldStays) {
    drive.Put("MSDOS.OLD", kOlder, win::ATTR_HIDDEN);
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines()).ok);
    EXPECT_EQ(kOlder, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ(win::ATTR_HIDDEN, drive.Attributes("MSDOS.OLD"));
}

// Windows matches names without regard to case: the file found is the one
// replaced, and no second MSDOS.SYS appears beside it.
TEST_F(ReplaceMsdosSysTest, AFileSpelledInLowerCaseIsReplacedInItsPlace) {
    drive.Put("msdos.sys", kPrevious, kSystemAttributes);
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines()).ok);
    EXPECT_EQ(Content(NewLines()), drive.Bytes("msdos.sys"));
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "msdos.sys"}), drive.RootNames());
}

TEST_F(ReplaceMsdosSysTest, WorkingFilesLeftByAnEarlierRunAreReplaced) {
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Put("MSDOS.$$$", "half a file", kSystemAttributes);
    drive.Put("MSDOS.$$O", "half a copy", win::ATTR_READONLY);
    ASSERT_TRUE(ReplaceMsdosSys(drive.Files(), 'C', NewLines()).ok);
    EXPECT_EQ(Content(NewLines()), drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
}

TEST_F(ReplaceMsdosSysTest, AnUnmappedDriveFailsAndNamesTheFile) {
    const FileOutcome outcome = ReplaceMsdosSys(drive.Files(), 'Q', NewLines());
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(std::string::npos, outcome.failedStep.find("Q:\\")) << outcome.failedStep;
}

TEST_F(ReplaceMsdosSysTest, RewriteKeepsNoMsdosOld) {
    drive.Put("MSDOS.SYS", kPrevious, 0);
    drive.Put("MSDOS.OLD", kOlder, win::ATTR_READONLY);
    const FileOutcome outcome = RewriteMsdosSys(drive.Files(), 'C', {"[Options]", "BootGUI=1"});
    ASSERT_TRUE(outcome.ok) << outcome.failedStep;
    EXPECT_EQ("[Options]\r\nBootGUI=1\r\n", drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_EQ(kOlder, drive.Bytes("MSDOS.OLD"));
    EXPECT_EQ(win::ATTR_READONLY, drive.Attributes("MSDOS.OLD"));
}

// A step that fails leaves MSDOS.SYS exactly as it was, content and
// attributes, and takes the working file away again.
struct FaultCase {
    const char* name;
    FileOp op;
    const char* path;          // the DOS path the op fails on
    const char* reportedText;  // a part of FileOutcome::failedStep
};

const FaultCase kFaults[] = {
    {"working file cannot be created", FileOp::Create, "C:\\MSDOS.$$$", "C:\\MSDOS.$$$ could not be written"},
    {"working file cannot be written", FileOp::Write, "C:\\MSDOS.$$$", "C:\\MSDOS.$$$ could not be written"},
    {"working file cannot be flushed", FileOp::Flush, "C:\\MSDOS.$$$", "C:\\MSDOS.$$$ could not be written"},
    {"working file cannot be closed", FileOp::Close, "C:\\MSDOS.$$$", "C:\\MSDOS.$$$ could not be written"},
    {"working file gets no attributes", FileOp::SetAttributes, "C:\\MSDOS.$$$", "read-only, hidden and system"},
    {"attributes of MSDOS.SYS cannot be read", FileOp::GetAttributes, "C:\\MSDOS.SYS",
     "attributes of C:\\MSDOS.SYS"},
    {"MSDOS.OLD cannot be made writable", FileOp::SetAttributes, "C:\\MSDOS.OLD",
     "C:\\MSDOS.OLD could not be made writable"},
    {"copy refused", FileOp::Copy, "C:\\MSDOS.SYS", "C:\\MSDOS.SYS could not be copied to C:\\MSDOS.OLD"},
    {"MSDOS.SYS cannot be opened for the copy", FileOp::Open, "C:\\MSDOS.SYS", "could not be copied"},
    {"MSDOS.SYS cannot be read for the copy", FileOp::Read, "C:\\MSDOS.SYS", "could not be copied"},
    {"copy cannot be created", FileOp::Create, "C:\\MSDOS.$$O", "could not be copied"},
    {"copy cannot be written", FileOp::Write, "C:\\MSDOS.$$O", "could not be copied"},
    {"copy cannot be flushed", FileOp::Flush, "C:\\MSDOS.$$O", "could not be copied"},
    {"copy cannot take MSDOS.OLD's place", FileOp::Rename, "C:\\MSDOS.$$O", "C:\\MSDOS.OLD could not be replaced"},
    {"MSDOS.SYS cannot be made writable", FileOp::SetAttributes, "C:\\MSDOS.SYS",
     "C:\\MSDOS.SYS could not be made writable"},
    {"rename refused", FileOp::Rename, "C:\\MSDOS.$$$", "C:\\MSDOS.$$$ could not be renamed to C:\\MSDOS.SYS"},
};

TEST(ReplaceMsdosSysFaults, AFailedStepLeavesMsdosSysAsItWas) {
    for (const FaultCase& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        TestDrive drive;
        drive.Put("MSDOS.SYS", kPrevious, kArchived);
        drive.Put("MSDOS.OLD", kOlder, win::ATTR_HIDDEN);
        int hits = 0;
        drive.Files().SetFaultHook([&](FileOp op, std::string_view path) {
            const bool fail = op == fault.op && path == fault.path;
            hits += fail;
            return fail;
        });
        const FileOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
        drive.Files().SetFaultHook(nullptr);
        EXPECT_GT(hits, 0) << "the fault was never reached";
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(std::string::npos, outcome.failedStep.find(fault.reportedText)) << outcome.failedStep;
        EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
        EXPECT_EQ(kArchived, drive.Attributes("MSDOS.SYS"));
        EXPECT_EQ((std::set<std::string>{"MSDOS.OLD", "MSDOS.SYS"}), drive.RootNames());
        const auto old = drive.Bytes("MSDOS.OLD");
        EXPECT_TRUE(old == kOlder || old == kPrevious) << "MSDOS.OLD is not a whole file";
    }
}

TEST(ReplaceMsdosSysFaults, TheCleanUpsRewriteFailsTheSameWay) {
    for (const FaultCase& fault : kFaults) {
        const std::string_view path = fault.path;
        if (path == "C:\\MSDOS.OLD" || path == "C:\\MSDOS.$$O" || fault.op == FileOp::Copy ||
            fault.op == FileOp::Open || fault.op == FileOp::Read)
            continue;  // no MSDOS.OLD is made
        SCOPED_TRACE(fault.name);
        TestDrive drive;
        drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
        drive.Files().SetFaultHook(
            [&](FileOp op, std::string_view path) { return op == fault.op && path == fault.path; });
        const FileOutcome outcome = RewriteMsdosSys(drive.Files(), 'C', {"[Options]"});
        drive.Files().SetFaultHook(nullptr);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
        EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
        EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), drive.RootNames());
    }
}

// Ops the writer has no use for in a normal write may fail without harm.
TEST(ReplaceMsdosSysFaults, OpsTheWriterDoesNotNeedDoNotStopIt) {
    for (FileOp op : {FileOp::Delete, FileOp::Link}) {
        SCOPED_TRACE(static_cast<int>(op));
        TestDrive drive;
        drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
        drive.Files().SetFaultHook([op](FileOp failing, std::string_view) { return failing == op; });
        const FileOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
        drive.Files().SetFaultHook(nullptr);
        ASSERT_TRUE(outcome.ok) << outcome.failedStep;
        EXPECT_EQ(Content(NewLines()), drive.Bytes("MSDOS.SYS"));
        EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.OLD"));
    }
}

TEST(ReplaceMsdosSysFaults, AWorkingFileThatCannotBeRemovedStopsTheWrite) {
    TestDrive drive;
    drive.Put("MSDOS.SYS", kPrevious, kSystemAttributes);
    drive.Put("MSDOS.$$$", "stale", 0);
    drive.Files().SetFaultHook([](FileOp op, std::string_view) { return op == FileOp::Delete; });
    const FileOutcome outcome = ReplaceMsdosSys(drive.Files(), 'C', NewLines());
    drive.Files().SetFaultHook(nullptr);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(std::string::npos, outcome.failedStep.find("C:\\MSDOS.$$$ could not be removed")) << outcome.failedStep;
    EXPECT_EQ(kPrevious, drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_FALSE(drive.RootNames().contains("MSDOS.OLD"));
}

}  // namespace
