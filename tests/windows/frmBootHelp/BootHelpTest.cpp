// The boot drive help, opened from the welcome wizard and from the main
// window's Configuration page.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ProgramRun.h"
#include "windows/frmBootHelp/frmBootHelp.h"
#include "windows/frmWelcome/frmWelcome.h"

namespace programtest {
namespace {

// What the help shows, and that only its OK closes it; records the owner's
// middle against the help's.
void ExpectHelpOver(const tk::Form& owner, windows::frmBootHelp& help, int& openings) {
    // Counted so the tests can tell that the handler ran; if the help never opened, none of the
    // checks here would report anything.
    ++openings;
    EXPECT_EQ("Boot Drive Help", help.Caption());
    EXPECT_FALSE(help.ControlBox());
    EXPECT_FALSE(help.ShowInTaskbar());
    EXPECT_EQ(tk::Picture{"tarvik95"}, help.Icon());
    EXPECT_EQ("What is a Boot Drive?", help.lblWhatIsTitle.Caption());
    EXPECT_EQ("Understanding Disk Compression:", help.lblUnderstandingTitle.Caption());
    // Found at position 0, so the text has to begin with these words; the next check accepts its
    // words anywhere.
    EXPECT_EQ(0u, help.lblUnderstandingText2.Caption().find("For example, suppose you want to compress"));
    EXPECT_NE(std::string::npos, help.lblUnderstandingText2.Caption().find("disk compresion software"));
    // In the default rounding mode std::nearbyint takes a half to the even neighbour, so 1770.5
    // becomes 1770. Adding 0.5 and cutting would be one off there.
    EXPECT_EQ(std::nearbyint((owner.Width() - help.Width()) / 2 + owner.Left()), help.Left());
    EXPECT_EQ(std::nearbyint((owner.Height() - help.Height()) / 2 + owner.Top()), help.Top());
    // Tried before OK, while the help is still open: the refusal has to leave it visible.
    EXPECT_FALSE(help.UserClose()) << "no close box";
    EXPECT_TRUE(help.IsVisible());
    EXPECT_TRUE(help.cmdOK.IsDefault());
    EXPECT_TRUE(help.cmdOK.UserClick());
    EXPECT_FALSE(help.IsLoaded()) << "unloaded, so the next opening loads it afresh";
}

TEST(BootHelp, OpensCentredOverTheWelcomeWizard) {
    ProgramRun run;
    run.PutMsdosSys(TypicalMsdosSys());
    int openings = 0;
    // Set before Start, because the wizard opens and closes while Start is running.
    run.Display().OnModal("frmWelcome", [&](tk::Form& f) {
        auto& w = static_cast<windows::frmWelcome&>(f);
        // Registered inside the wizard's handler, where the owner that the help is centred over is
        // at hand.
        run.Display().OnModal("frmBootHelp", [&](tk::Form& help) {
            ExpectHelpOver(w, static_cast<windows::frmBootHelp&>(help), openings);
        });
        EXPECT_TRUE(w.cmdHelp.UserClick());
        // The second click shows that the help opens again after being unloaded; the one handler
        // serves both, which makes two openings.
        EXPECT_TRUE(w.cmdHelp.UserClick());
        EXPECT_TRUE(w.IsVisible());
        EXPECT_TRUE(w.cmdOK.UserClick());
    });
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(2, openings);
}

TEST(BootHelp, OpensCentredOverTheMainWindowFromTheConfigurationPage) {
    ProgramRun run;
    ASSERT_TRUE(run.StartWith(TypicalMsdosSys()));
    auto& w = run.Window();
    int openings = 0;
    run.Display().OnModal(
        "frmBootHelp", [&](tk::Form& help) { ExpectHelpOver(w, static_cast<windows::frmBootHelp&>(help), openings); });
    // Brings up the Configuration page, which holds the help button, before it is clicked.
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(5));
    EXPECT_TRUE(w.cmdHelp.UserClick());
    EXPECT_EQ(1, openings);
    // Looking at the help does not count as a change to the settings, so there is nothing to
    // apply.
    EXPECT_FALSE(w.cmdApply.Enabled());
    EXPECT_TRUE(run.Display().Boxes().empty());
}

}  // namespace
}  // namespace programtest
