// The credits dialog on its own: its caption, texts that thank whom they
// should and publish no address, and its OK.
#include <gtest/gtest.h>

#include "support/ScriptedDisplay.h"
#include "windows/frmCredits/frmCredits.h"

namespace {

TEST(Credits, ThanksTheTestersAndTheSoftwareAndPointsToTheIssueTracker) {
    testsupport::ScriptedDisplay display;
    // Needs just a display and the product name, which becomes the start of the caption, so no
    // program has to be started.
    windows::frmCredits credits(display, "Tarvik 95");
    // Loads the form without showing it, which is enough to read its captions.
    credits.EnsureLoaded();
    EXPECT_EQ(credits.Caption(), "Tarvik 95 Credits");
    EXPECT_EQ(credits.fraSpecialThanks.Caption(), "Beta Testers:");
    EXPECT_EQ(credits.fraOtherCredits.Caption(), "Other Credits:");
    EXPECT_EQ(credits.fraFeedback.Caption(), "");
    EXPECT_NE(credits.lblThanks1.Caption().find("issue tracker"), std::string::npos);
    for (const char* software : {"Qt", "SQLite", "GoogleTest", "Google Benchmark"}) {
        EXPECT_NE(credits.lblThanks2.Caption().find(software), std::string::npos) << software;
    }
    EXPECT_NE(credits.lblFeedback.Caption().find("issue tracker"), std::string::npos);
    // The three long texts share the same two rules, and the label's name in the message tells
    // which one broke them.
    for (const tk::Label* label : {&credits.lblThanks1, &credits.lblThanks2, &credits.lblFeedback}) {
        EXPECT_EQ(label->Caption().find('@'), std::string::npos) << "no e-mail address in " << label->Name();
        EXPECT_EQ(label->GetAlignment(), tk::Alignment::Center);
    }
}

TEST(Credits, OKIsTheDefaultButtonAndUnloadsTheDialog) {
    testsupport::ScriptedDisplay display;
    windows::frmCredits credits(display, "Tarvik 95");
    // Has to be set before Show(true), which returns only after the dialog has closed; the click
    // on OK in here is what closes it.
    display.OnModal("frmCredits",
                    [](tk::Form& form) { EXPECT_TRUE(dynamic_cast<windows::frmCredits&>(form).cmdOK.UserClick()); });
    credits.Show(true);
    // Unloading closes the form but leaves the object, a local of this test, so its properties can
    // still be read.
    EXPECT_TRUE(credits.cmdOK.IsDefault());
    EXPECT_FALSE(credits.IsLoaded());
    EXPECT_FALSE(credits.ShowInTaskbar());
}

}  // namespace
