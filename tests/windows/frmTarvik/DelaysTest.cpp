/*
 * Checks the two delay fields of the main window, each a text box paired with a scroll bar whose
 * arrows step it. A change on either side is carried to the other, held to 0 to 99 for the boot
 * delay and 0 to 30 for the boot-menu delay, and enables Apply. Text that is not a whole number
 * may stay in the box and reaches MSDOS.SYS when Apply is clicked. The last test looks at the
 * window before a file has been loaded.
 */
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace programtest {
namespace {

class DelayFields : public ::testing::Test {
protected:
    // The boot-menu delay starts at its upper limit, which the arrow test relies on.
    void SetUp() override { ASSERT_TRUE(run.StartWith(MsdosSysWith({{"BootDelay", "2"}, {"BootMenuDelay", "30"}}))); }
    windows::frmTarvik& w() { return run.Window(); }
    ProgramRun run;
};

struct TypedCase {
    bool bootDelay;  // else the boot-menu delay
    const char* typed;
    const char* text;
    int spin;  // each case starts from "8"
};

// The text is replaced only when its number is out of range: 150 becomes 99, and 45 becomes 30 for
// the menu but stays for the boot delay. Otherwise it stays as typed while the arrows take the
// leading whole number, so "1.5" gives 1 and "5a" gives 5. A lone "-" has no number and leaves the
// arrows at 8.
const TypedCase kTyped[] = {
    {true, "150", "99", 99}, {true, "45", "45", 45},  {true, "0", "0", 0},   {true, "7", "7", 7},
    {true, "99", "99", 99},  {true, "1.5", "1.5", 1}, {true, "5a", "5a", 5}, {false, "45", "30", 30},
    {false, "-5", "0", 0},   {false, "12", "12", 12}, {false, "-", "-", 8},  {false, "3x", "3x", 3},
    {false, "30", "30", 30}, {false, "0", "0", 0},
};

TEST_F(DelayFields, TypedTextIsHeldToTheRange) {
    for (const TypedCase& c : kTyped) {
        SCOPED_TRACE(std::string(c.bootDelay ? "boot " : "menu ") + c.typed);
        tk::TextBox& text = c.bootDelay ? w().txtBootDelay : w().txtBootMenuDelay;
        tk::VScrollBar& spin = c.bootDelay ? w().vscBootDelay : w().vscBootMenuDelay;
        ASSERT_TRUE(text.UserSetText("8"));
        // Focus selects the "8", so the typed text replaces it instead of being added to it.
        ASSERT_TRUE(text.UserFocus());
        // Turned off after the field was set to "8", so that the check below answers for the
        // typing alone.
        w().cmdApply.SetEnabled(false);
        ASSERT_TRUE(text.UserTypeText(c.typed));
        EXPECT_EQ(c.text, text.Text());
        EXPECT_EQ(c.spin, spin.Value()) << "a text that is no whole number leaves the arrows where they were";
        EXPECT_TRUE(w().cmdApply.Enabled());
    }
}

TEST_F(DelayFields, EmptyingTheFields) {
    ASSERT_TRUE(w().txtBootDelay.UserSetText(""));
    EXPECT_EQ("0", w().txtBootDelay.Text());
    EXPECT_EQ(0, w().vscBootDelay.Value());
    // The two fields differ here: the boot delay is filled with 0, while this one stays empty and
    // its arrows keep the 30.
    ASSERT_TRUE(w().txtBootMenuDelay.UserSetText(""));
    EXPECT_EQ("", w().txtBootMenuDelay.Text()) << "an empty boot-menu delay reads as 0, which it allows";
    EXPECT_EQ(30, w().vscBootMenuDelay.Value());
}

TEST_F(DelayFields, PastingANegativeNumberLeavesZero) {
    for (tk::TextBox* text : {&w().txtBootDelay, &w().txtBootMenuDelay}) {
        SCOPED_TRACE(text->Name());
        ASSERT_TRUE(text->UserSetText("-5"));
        EXPECT_EQ("0", text->Text());
    }
}

TEST_F(DelayFields, TheArrowsStepByOneAndStopAtTheEnds) {
    struct Step {
        bool up;
        const char* text;
    };
    // The boot-menu delay starts at its upper limit 30.
    for (const Step& s : {Step{true, "30"}, Step{false, "29"}, Step{true, "30"}}) {
        // At 30 a further step up changes nothing, then one down gives 29 and one up returns to
        // 30.
        ASSERT_TRUE(s.up ? w().vscBootMenuDelay.UserArrowUp() : w().vscBootMenuDelay.UserArrowDown());
        EXPECT_EQ(s.text, w().txtBootMenuDelay.Text());
    }
    ASSERT_TRUE(w().txtBootDelay.UserSetText("0"));
    ASSERT_TRUE(w().vscBootDelay.UserArrowDown());
    EXPECT_EQ("0", w().txtBootDelay.Text());
    ASSERT_TRUE(w().vscBootDelay.UserArrowUp());
    EXPECT_EQ("1", w().txtBootDelay.Text());
    EXPECT_EQ(99, w().vscBootDelay.Min()) << "the upper end holds the highest value";
    EXPECT_EQ(0, w().vscBootDelay.Max());
}

TEST_F(DelayFields, ArrowsEnableApply) {
    w().cmdApply.SetEnabled(false);
    ASSERT_TRUE(w().vscBootDelay.UserArrowUp());
    EXPECT_TRUE(w().cmdApply.Enabled());
}

TEST_F(DelayFields, FocusSelectsTheWholeText) {
    for (tk::TextBox* text : {&w().txtBootDelay, &w().txtBootMenuDelay}) {
        SCOPED_TRACE(text->Name());
        // Starts from a bare cursor after the first character, so a full selection afterwards can
        // come only from the focus.
        ASSERT_TRUE(text->UserSetSelection(1, 0));
        ASSERT_TRUE(text->UserFocus());
        EXPECT_EQ(0, text->SelStart());
        EXPECT_EQ(static_cast<int>(text->Text().size()), text->SelLength());
        ASSERT_TRUE(text->UserTypeText("8"));
        EXPECT_EQ("8", text->Text()) << "typing replaces the number";
    }
}

TEST_F(DelayFields, TextThatIsNoWholeNumberIsWrittenTrimmed) {
    ASSERT_TRUE(w().txtBootMenuDelay.UserSetText(" 3x"));
    ASSERT_TRUE(w().cmdApply.UserClick());
    const auto sys = run.FileBytes("C:\\MSDOS.SYS");
    ASSERT_TRUE(sys);
    // The line ends on both sides pin the whole line: the leading space is gone and the "x" is
    // kept.
    EXPECT_NE(std::string::npos, sys->find("\r\nBootMenuDelay=3x\r\n"));
}

TEST(DelayFieldsAsLaidOut, BothReadNinetyNineBeforeTheLoad) {
    ProgramRun run;
    // Built directly and never started, so these are the values the window is laid out with. The
    // menu delay's 99 is above its limit of 30, which has not been applied yet.
    windows::frmTarvik window(run.Program());
    EXPECT_EQ("99", window.txtBootDelay.Text());
    EXPECT_EQ("99", window.txtBootMenuDelay.Text());
    EXPECT_EQ(99, window.vscBootDelay.Value());
    EXPECT_EQ("9", window.lblBootMenuDefault.Caption());
}

}  // namespace
}  // namespace programtest
