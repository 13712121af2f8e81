/*
 * Compares the unified diff of two lists of lines with the exact text expected, from equal lists
 * to lists where one side is empty. Changes carry up to three lines of context on each side, and
 * these decide whether two changes share a hunk.
 */
#include <gtest/gtest.h>

#include "msdossys/LineDiff.h"

namespace {

using Lines = std::vector<std::string>;

struct DiffCase {
    const char* name;
    Lines from, to;
    const char* diff;  // after the two header lines; "" for none
};

TEST(UnifiedDiff, ShowsTheChangedLinesWithTheirContext) {
    const Lines ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    Lines one = ten;
    one[4] = "five";
    Lines two = one;
    two[9] = "ten";  // five lines on: the contexts meet, one hunk
    Lines far(20);
    for (int i = 0; i < 20; ++i) far[i] = std::to_string(i + 1);
    Lines farChanged = far;
    farChanged[1] = "two";
    farChanged[17] = "eighteen";
    const DiffCase cases[] = {
        {"same", ten, ten, ""},
        {"one line", ten, one, "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"},
        {"two near", ten, two, "@@ -2,9 +2,9 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n 9\n-10\n+ten\n"},
        {"two far", far, farChanged,
         "@@ -1,5 +1,5 @@\n 1\n-2\n+two\n 3\n 4\n 5\n@@ -15,6 +15,6 @@\n 15\n "
         "16\n 17\n-18\n+eighteen\n 19\n 20\n"},
        {"into empty", {}, {"a", "b"}, "@@ -0,0 +1,2 @@\n+a\n+b\n"},
        {"all gone", {"a", "b"}, {}, "@@ -1,2 +0,0 @@\n-a\n-b\n"},
        {"inserted", {"a", "c"}, {"a", "b", "c"}, "@@ -1,2 +1,3 @@\n a\n+b\n c\n"},
    };
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal lists must give an empty text, without even the two header lines.
        const std::string expected = *c.diff == '\0' ? "" : std::string("--- A\n+++ B\n") + c.diff;
        EXPECT_EQ(expected, msdossys::UnifiedDiff(c.from, c.to, "A", "B"));
    }
}

}  // namespace
