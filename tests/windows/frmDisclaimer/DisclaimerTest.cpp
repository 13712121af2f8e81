// The disclaimer dialog on its own: its caption, the texts and the LICENSE
// file they refer to, and its OK.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/ScriptedDisplay.h"
#include "windows/frmDisclaimer/frmDisclaimer.h"

namespace {

// Copies the whole LICENSE into a string. If the file cannot be opened the result is an empty
// string, so the checks on its content fail and nothing is thrown.
std::string LicenseText() {
    std::ifstream in(std::string(TARVIK_SOURCE_DIR) + "/LICENSE");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Disclaimer, StatesTheTermsAndNamesTheLicenseFileThatComesWithTheProgram) {
    testsupport::ScriptedDisplay display;
    windows::frmDisclaimer disclaimer(display, "Tarvik 95");
    disclaimer.EnsureLoaded();
    EXPECT_EQ(disclaimer.Caption(), "Tarvik 95 Disclaimer");
    const std::string& terms = disclaimer.lblDisclaimer.Caption();
    EXPECT_NE(terms.find("MIT licence"), std::string::npos);
    EXPECT_NE(terms.find("not liable"), std::string::npos);
    EXPECT_NE(disclaimer.lblLicenseFile.Caption().find("LICENSE file"), std::string::npos);
    const std::string license = LicenseText();
    // With a start position of 0, rfind can match only at the very beginning, so the file has to
    // open with these words and not merely contain them.
    EXPECT_EQ(license.rfind("MIT License", 0), 0u) << "the file the label names";
    EXPECT_NE(license.find("The Tarvik 95 developers"), std::string::npos);
    EXPECT_NE(license.find("WITHOUT WARRANTY OF ANY KIND"), std::string::npos);
}

TEST(Disclaimer, OKIsTheDefaultButtonAndUnloadsTheDialog) {
    testsupport::ScriptedDisplay display;
    windows::frmDisclaimer disclaimer(display, "Tarvik 95");
    // The handler is registered before Show, because a modal Show runs it while the dialog is
    // open; its click on OK is what lets Show return and leaves the form unloaded.
    display.OnModal("frmDisclaimer",
                    [](tk::Form& form) { EXPECT_TRUE(dynamic_cast<windows::frmDisclaimer&>(form).cmdOK.UserClick()); });
    disclaimer.Show(true);
    EXPECT_TRUE(disclaimer.cmdOK.IsDefault());
    EXPECT_FALSE(disclaimer.IsLoaded());
    EXPECT_FALSE(disclaimer.ShowInTaskbar());
}

}  // namespace
