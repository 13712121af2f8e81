/*
 * Checks how files are split into lines and written back from them. The tests put raw bytes on a
 * temporary drive, or read them from it, on one side and use ReadLines and WriteLines on the
 * other. Reading accepts three kinds of line end and writing gives only CR LF, so reading and
 * writing back evens out the line ends.
 */
#include <gtest/gtest.h>

#include "support/TempDrive.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, EndAtCrLfLoneCrOrLoneLf) {
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    };
    // An end closes a line and does not open another, so "a\r\nb\r\n" is two lines. In "a\r\r\n"
    // the first CR closes "a", and the CR LF pair then closes an empty line.
    const std::vector<Case> cases = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"last line without an end", "a\r\nb", {"a", "b"}},
        {"empty file", "", {}},
        {"one empty line", "\r\n", {""}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\n", {"a", ""}},
        {"blank lines kept", "[A]\r\n\r\n\r\n;x\r\n", {"[A]", "", "", ";x"}},
        {"bytes kept", std::string("\xe9\0\x80\t ", 5) + "\r\n", {std::string("\xe9\0\x80\t ", 5)}},
    };
    testsupport::TempDrive temp;
    platform::Platform platform(temp.Config());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp.WriteFile("LINES.TXT", c.bytes);
        EXPECT_EQ(platform.Files().ReadLines("C:\\LINES.TXT"), c.lines);
    }
    // A missing file gives no list at all, unlike an empty file, which gives an empty one.
    EXPECT_EQ(platform.Files().ReadLines("C:\\MISSING.TXT"), std::nullopt);
}

TEST(TextLines, EveryLineWrittenEndsWithCrLf) {
    testsupport::TempDrive temp;
    platform::Platform platform(temp.Config());
    auto& files = platform.Files();
    ASSERT_TRUE(files.WriteLines("C:\\OUT.TXT", {"[Options]", "", std::string("\xe9\x80", 2), "last"}));
    EXPECT_EQ(temp.ReadFile("OUT.TXT"), "[Options]\r\n\r\n\xe9\x80\r\nlast\r\n");
    // Writing no lines still replaces the old content and leaves an empty file.
    ASSERT_TRUE(files.WriteLines("C:\\OUT.TXT", {}));
    EXPECT_EQ(temp.ReadFile("OUT.TXT"), "");
    // A line-by-line copy gives CR LF line ends whatever the source had.
    temp.WriteFile("IN.TXT", "a\nb\rc");
    // The dereference relies on the read having worked; the temporary result lives until the write
    // returns.
    ASSERT_TRUE(files.WriteLines("C:\\OUT.TXT", *files.ReadLines("C:\\IN.TXT")));
    EXPECT_EQ(temp.ReadFile("OUT.TXT"), "a\r\nb\r\nc\r\n");
}

}  // namespace
