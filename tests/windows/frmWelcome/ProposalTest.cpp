// What the wizard's load proposes, from the drives the map holds.
#include <gtest/gtest.h>

#include "WelcomeRun.h"

namespace programtest {
namespace {

using Drive = ProgramRun::Setup::Drive;

struct ProposalCase {
    const char* name;
    std::vector<Drive> drives;  // besides a fixed C:
    std::string withMsdosSys;   // the letters whose root holds MSDOS.SYS
    char proposed;
    bool okEnabled;
};

void PrintTo(const ProposalCase& c, std::ostream* os) { *os << c.name; }

class Proposal : public ::testing::TestWithParam<ProposalCase> {};

TEST_P(Proposal, IsTheLastDriveFromCToYHoldingMsdosSys) {
    const ProposalCase& c = GetParam();
    ProgramRun run(ProgramRun::Setup{c.drives, {}});
    for (char letter : c.withMsdosSys) run.PutMsdosSys(TypicalMsdosSys(), letter);
    bool shown = false;
    EXPECT_FALSE(StartInWizard(run, [&](windows::frmWelcome& w) {
        shown = true;
        EXPECT_EQ(c.proposed, Listed(w));
        EXPECT_EQ(c.okEnabled, w.cmdOK.Enabled());
        EXPECT_EQ(std::string(1, c.proposed), w.FallbackDrive);
        EXPECT_TRUE(run.Display().Boxes().empty()) << "no question while the window loads";
        w.UserClose();
    }));
    EXPECT_TRUE(shown);
}

const ProposalCase kProposals[] = {
    {"OnlyC", {}, "C", 'C', true},
    {"CompressedCAndItsHostH", {{'H'}}, "CH", 'H', true},
    {"NoneHoldsIt", {{'D'}}, "", 'C', false},
    {"AnEmptyCdRomAfterC", {{'D', win::DRIVE_CDROM}}, "C", 'C', true},
    {"ADriveThatIsNotReady", {{'E', win::DRIVE_FIXED, false}}, "C", 'C', true},
    {"NeverTheFloppies", {{'A', win::DRIVE_REMOVABLE}, {'B', win::DRIVE_REMOVABLE}}, "AB", 'A', false},
};

INSTANTIATE_TEST_SUITE_P(Drives, Proposal, ::testing::ValuesIn(kProposals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Proposal, TheWindowShowsTheProductVersionAndCaption) {
    ProgramRun run;
    run.PutMsdosSys(TypicalMsdosSys());
    EXPECT_FALSE(StartInWizard(run, [&](windows::frmWelcome& w) {
        EXPECT_EQ("Welcome to Tarvik 95", w.Caption());
        EXPECT_EQ("Tarvik 95 V2.0.1", w.lblWelcomeTitle.Caption());
        EXPECT_EQ(tk::Picture{"tarvik95"}, w.Icon());
        EXPECT_EQ(w.Icon(), w.ImgTarvik.GetPicture());
        EXPECT_EQ((12000 - 6795) / 2.0f, w.Left()) << "centred on the screen";
        EXPECT_EQ((9000 - 3600) / 2.0f, w.Top());
        EXPECT_EQ(win::DRIVE_FIXED, w.DriveTypes[2]);
        EXPECT_EQ(win::DRIVE_NO_ROOT_DIR, w.DriveTypes[3]) << "D: is not mapped";
        EXPECT_TRUE(w.cmdOK.IsDefault());
        EXPECT_EQ((std::vector<std::string>{"c: [drive-C]", "z: [/]"}), w.drvBootDrive.Drives())
            << "the mapped drives, as the main window lists them";
        w.UserClose();
    }));
}

// Declining the first drive proposed, before any fallback was found, brings
// back the drive the list showed when the window opened.
TEST(Proposal, DecliningTheFirstProposalReturnsToTheDriveShownAtOpening) {
    ProgramRun run(ProgramRun::Setup{{{'E', win::DRIVE_REMOVABLE}}, {}});
    run.PutMsdosSys(TypicalMsdosSys(), 'E');
    run.Display().AnswerNext(tk::vbNo);
    EXPECT_FALSE(StartInWizard(run, [&](windows::frmWelcome& w) {
        EXPECT_EQ('C', Listed(w));
        EXPECT_EQ("C", w.FallbackDrive);
        EXPECT_FALSE(w.cmdOK.Enabled()) << "C: holds no MSDOS.SYS";
        const auto& boxes = run.Display().Boxes();
        ASSERT_EQ(2u, boxes.size());
        EXPECT_EQ("Drive E is a removable drive.\r\nDo you really want to use this drive as your boot drive?",
                  boxes[0].text);
        EXPECT_EQ(tk::vbYesNo + tk::vbQuestion, boxes[0].code);
        EXPECT_EQ("Configuration Error", boxes[0].title);
        EXPECT_NE(std::string::npos, boxes[1].text.find("not found on Drive C:")) << "C: is checked in turn";
        w.UserClose();
    }));
}

}  // namespace
}  // namespace programtest
