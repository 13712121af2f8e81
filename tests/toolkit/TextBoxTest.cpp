/*
 * Drives one text box both as the program does, through its setters, and as a person does, through
 * the User calls, and compares the texts seen by its Change event with those expected. The fixture
 * loads the window and collects these texts in a list; Prepare sets the starting state and empties
 * the list, so it has to come before the action under test.
 */
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "support/ScriptedDisplay.h"

namespace {

class TextBoxes : public ::testing::Test {
protected:
    TextBoxes() {
        w.EnsureLoaded();
        // Reads the text back inside the event, so an entry is what the box held at that moment
        // and not what was typed.
        w.txt.Change = [this] { changes.push_back(w.txt.Text()); };
    }
    // The text goes first because the selection is clamped to it. The list is emptied last, since
    // SetText raises Change as well.
    void Prepare(const std::string& text, int start, int length, int maxLength) {
        w.txt.SetText(text);
        w.txt.SetSelStart(start);
        w.txt.SetSelLength(length);
        w.txt.SetMaxLength(maxLength);
        changes.clear();
    }
    // Declared before the window, which holds on to it during construction and has to be destroyed
    // first.
    testsupport::ScriptedDisplay display;
    TestWindow w{display};
    std::vector<std::string> changes;
};

TEST_F(TextBoxes, TypingReplacesTheSelectionAndHoldsToMaxLength) {
    struct Case {
        std::string text;
        // A length past the end selects up to the end: 65535 over "99" takes both characters.
        int start, length, maxLength;
        std::string typed;
        // One entry per character that altered the text; a refused or unchanged one leaves none.
        std::vector<std::string> changes;
        // In characters, not bytes: "h\xC3\xA9!" is four bytes long but leaves the caret at 3.
        int caret;
    };
    const std::vector<Case> cases = {
        {"99", 0, 65535, 3, "150", {"1", "15", "150"}, 3},  // the whole text selected
        {"99", 0, 65535, 3, "1234", {"1", "12", "123"}, 3},
        {"abc", 1, 1, 3, "XY", {"aXc"}, 2},                                 // Y would make four
        {"ab", 2, 0, 0, "cd", {"abc", "abcd"}, 4},                          // no limit
        {"abc", 3, 0, 0, "\b\b", {"ab", "a"}, 1},                           // backspace
        {"", 0, 0, 3, "h\xC3\xA9!x", {"h", "h\xC3\xA9", "h\xC3\xA9!"}, 3},  // counted in characters
        {"1", 0, 65535, 3, "12", {"12"}, 2},  // the same character over its selection moves on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " <- " + c.typed);
        Prepare(c.text, c.start, c.length, c.maxLength);
        EXPECT_TRUE(w.txt.UserTypeText(c.typed));
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(w.txt.SelStart(), c.caret);
        EXPECT_EQ(w.txt.SelLength(), 0);
    }
}

TEST_F(TextBoxes, ProgramTextIsNotHeldToMaxLengthButTheUsersIs) {
    Prepare("", 0, 0, 3);
    w.txt.SetText("12345");
    EXPECT_EQ(w.txt.Text(), "12345");
    // True although the text is cut: "-5678" is accepted and its first three characters are kept.
    EXPECT_TRUE(w.txt.UserSetText("-5678"));
    EXPECT_EQ(w.txt.Text(), "-56");
    EXPECT_TRUE(w.txt.UserSetText("-56789"));  // cut to the same text: no change
    EXPECT_EQ(changes, (std::vector<std::string>{"12345", "-56"}));
}

// A one-line box: pasted text is cut at its first line break, and Enter
// types nothing.
TEST_F(TextBoxes, LineBreaksNeverEnterTheText) {
    const std::pair<const char*, const char*> pasted[] = {
        {"1\n2", "1"}, {"1\r\n2", "1"}, {"7\r", "7"}, {"\n5", ""}, {"12", "12"}};
    for (const auto& [text, kept] : pasted) {
        SCOPED_TRACE(text);
        // Starting from "x" shows that a paste beginning with a line break still replaces the old
        // text, with nothing.
        Prepare("x", 0, 0, 0);
        EXPECT_TRUE(w.txt.UserSetText(text));
        EXPECT_EQ(w.txt.Text(), kept);
    }
    Prepare("", 0, 0, 0);
    // Typing differs from pasting: the breaks are skipped and the characters after them still
    // arrive, so this gives "12" where the paste of "1\r\n2" gave "1".
    EXPECT_TRUE(w.txt.UserTypeText("1\r\n2\n"));
    EXPECT_EQ(w.txt.Text(), "12");
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "12"}));
}

TEST_F(TextBoxes, SelectionIsClampedToTheText) {
    // Five characters in six bytes, so from position 2 there are 5 - 2 = 3 left to select.
    Prepare("h\xC3\xA9llo", 0, 0, 0);
    w.txt.SetSelStart(2);
    w.txt.SetSelLength(65535);  // to the end
    EXPECT_EQ(w.txt.SelStart(), 2);
    EXPECT_EQ(w.txt.SelLength(), 3);
    w.txt.SetSelStart(99);
    EXPECT_EQ(w.txt.SelStart(), 5);
    EXPECT_EQ(w.txt.SelLength(), 0);
    EXPECT_TRUE(w.txt.UserSetSelection(1, 99));
    EXPECT_EQ(w.txt.SelStart(), 1);
    EXPECT_EQ(w.txt.SelLength(), 4);
    EXPECT_TRUE(changes.empty());
}

TEST_F(TextBoxes, AHandlerThatCorrectsTheTextRunsNested) {
    // As a delay field does: a number above the limit becomes the limit.
    w.txt.Change = [this] {
        // Recorded before the correction, which puts "150" ahead of the "99" from the nested call.
        changes.push_back(w.txt.Text());
        // The leading "0" keeps std::stoi from throwing on an empty box. 99 is not above the
        // limit, so the nested call corrects nothing and the recursion ends.
        if (std::stoi("0" + w.txt.Text()) > 99) w.txt.SetText("99");
    };
    Prepare("99", 0, 65535, 3);
    EXPECT_TRUE(w.txt.UserTypeText("150"));
    EXPECT_EQ(w.txt.Text(), "99");
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "15", "150", "99"}));
}

}  // namespace
