// The check of every drive the wizard's list comes to show.
#include <gtest/gtest.h>

#include "WelcomeRun.h"

namespace programtest {
namespace {

using Drive = ProgramRun::Setup::Drive;

const std::string kQuestion = "\r\nDo you really want to use this drive as your boot drive?";

std::string NotFound(char letter) {
    return "The MSDOS.SYS configuration file was\r\nnot found on Drive " + std::string(1, letter) +
           ":\r\n\r\nlpease select the Boot Drive.";
}

TEST(DriveCheck, TheFloppyDeclinedGoesBackToTheProposalAndAcceptedIsNotFound) {
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        ProgramRun run(ProgramRun::Setup{{{'A', win::DRIVE_REMOVABLE}}, {}});
        run.PutMsdosSys(TypicalMsdosSys());
        EXPECT_FALSE(StartInWizard(run, [&](windows::frmWelcome& w) {
            ASSERT_TRUE(w.cmdOK.Enabled());
            run.Display().AnswerNext(accept ? tk::vbYes : tk::vbNo);
            ASSERT_TRUE(Choose(w, 'A'));
            const auto& boxes = run.Display().Boxes();
            ASSERT_EQ(accept ? 2u : 1u, boxes.size());
            EXPECT_EQ("Drive A is a removable drive." + kQuestion, boxes[0].text);
            EXPECT_EQ(tk::vbYesNo + tk::vbQuestion, boxes[0].code);
            EXPECT_EQ("Configuration Error", boxes[0].title);
            if (accept) {
                EXPECT_EQ(NotFound('A'), boxes[1].text);
                EXPECT_EQ(tk::vbCritical, boxes[1].code);
                EXPECT_EQ("Configuration Error", boxes[1].title);
            }
            EXPECT_EQ(accept ? 'A' : 'C', Listed(w));
            EXPECT_EQ(!accept, w.cmdOK.Enabled());
            w.UserClose();
        }));
    }
}

TEST(DriveCheck, AFixedDriveWithoutMsdosSysIsNotFoundAtOnce) {
    ProgramRun run(ProgramRun::Setup{{{'D'}}, {}});
    run.PutMsdosSys(TypicalMsdosSys());
    EXPECT_FALSE(StartInWizard(run, [&](windows::frmWelcome& w) {
        ASSERT_TRUE(Choose(w, 'D'));
        const auto& boxes = run.Display().Boxes();
        ASSERT_EQ(1u, boxes.size()) << "no question for a fixed disk";
        EXPECT_EQ(NotFound('D'), boxes[0].text);
        EXPECT_EQ('D', Listed(w));
        EXPECT_FALSE(w.cmdOK.Enabled());
        w.UserClose();
    }));
}

struct WarningCase {
    char letter;
    win::UINT type;  // as mapped; Z: has no recorded type
    std::string line;
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.letter << " type " << c.type; }

class Warning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(Warning, NamesTheTypeAndTheLetterAndYesGoesOn) {
    const WarningCase& c = GetParam();
    std::vector<Drive> drives;
    if (c.letter != 'Z') drives.push_back({c.letter, c.type});
    ProgramRun run(ProgramRun::Setup{drives, {}});
    run.PutMsdosSys(TypicalMsdosSys());
    if (c.letter != 'Z') {
        run.PutMsdosSys(TypicalMsdosSys(), c.letter);
        run.Display().AnswerNext(tk::vbNo);  // the load proposes it too
    }
    EXPECT_FALSE(StartInWizard(run, [&](windows::frmWelcome& w) {
        run.Display().ClearBoxes();
        run.Display().AnswerNext(tk::vbYes);
        ASSERT_TRUE(Choose(w, c.letter));
        const auto& boxes = run.Display().Boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(c.line + kQuestion, boxes[0].text);
        EXPECT_EQ(c.letter, Listed(w));
        EXPECT_EQ(c.letter != 'Z', w.cmdOK.Enabled()) << "enabled when the drive holds MSDOS.SYS";
        w.UserClose();
    }));
}

const WarningCase kWarnings[] = {
    {'Z', 0, "Drive Z is of an unknown type."},
    {'E', win::DRIVE_NO_ROOT_DIR, "Drive E does not have a root directory."},
    {'E', win::DRIVE_REMOVABLE, "Drive E is a removable drive."},
    {'E', win::DRIVE_REMOTE, "Drive E is a remote drive."},
    {'E', win::DRIVE_CDROM, "Drive E is a CD-ROM drive."},
    {'E', win::DRIVE_RAMDISK, "Drive E is a RAM Disk."},
};

INSTANTIATE_TEST_SUITE_P(Types, Warning, ::testing::ValuesIn(kWarnings));

}  // namespace
}  // namespace programtest
