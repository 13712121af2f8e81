#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msdossys/MsdosSysFile.h"

namespace {

using msdossys::BuildMsdosSysLines;
// Values by key, as the cases name them.
using OptionValues = std::vector<std::pair<std::string, std::string>>;

// Both lists go into one set of values, so a key in paths would replace the same key in options.
// Keys that neither list names stay empty.
msdossys::MsdosSysValues Values(const OptionValues& options, const OptionValues& paths) {
    msdossys::MsdosSysValues values;
    for (const auto& [key, value] : options) values[key] = value;
    for (const auto& [key, value] : paths) values[key] = value;
    return values;
}

// Month, day, minute and second have one digit each, so the stamp shows whether they are padded:
// 07-04-1996 at 14:05:09.
const platform::LocalTime kJuly4th{1996, 7, 4, 14, 5, 9};

// The order here differs from that of the file, where BootGUI comes second and not BootWarn. The
// builder has to set the order itself.
OptionValues DefaultOptions() {
    return {{"BootDelay", "2"},      {"BootWarn", "1"},     {"BootSafe", "0"},        {"BootWin", "1"},
            {"BootGUI", "1"},        {"DoubleBuffer", "0"}, {"BootKeys", "1"},        {"DBLSpace", "1"},
            {"BootMenu", "0"},       {"DRVSpace", "1"},     {"BootMenuDefault", "1"}, {"LoadTop", "1"},
            {"BootMenuDelay", "30"}, {"Logo", "1"},         {"BootMulti", "0"},       {"Network", "0"}};
}

OptionValues WindowsPaths() {
    return {{"WinDir", "C:\\WINDOWS"}, {"WinBootDir", "C:\\WINDOWS"}, {"HostWinBootDrv", "C"}};
}

// The last line gets its CR LF as well, so the size is the length of all lines plus two bytes for
// each.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// Lines 23 to 47 never depend on the options.
std::string Trailer(const std::string& line25) {
    std::string text = "\r\n;\r\n" + line25 +
                       "\r\n;\r\n"
                       ";The following lines are required for compatibility with other programs.\r\n"
                       ";Do not remove them (MSDOS.SYS needs to be >1024 bytes).\r\n";
    // The letters a to s give 19 lines, which follow the 28 lines before them and bring the total
    // to 47. Each has its own last letter, so a missing or swapped line shows.
    for (char c = 'a'; c <= 's'; ++c)
        text += ";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx" + std::string(1, c) + "\r\n";
    return text;
}

TEST(MsdosSysLines, DefaultsByteForByte) {
    const std::string expected =
        "[Options]\r\nBootDelay=2\r\nBootGUI=1\r\nBootSafe=0\r\nBootWarn=1\r\nBootWin=1\r\nBootKeys=1\r\n"
        "BootMenu=0\r\nBootMulti=0\r\nBootMenuDelay=30\r\nBootMenuDefault=1\r\nDBLSpace=1\r\nDRVSpace=1\r\n"
        "DoubleBuffer=0\r\nLoadTop=1\r\nLogo=1\r\nNetwork=0\r\n\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n"
        "WinBootDir=C:\\WINDOWS\r\nHostWinBootDrv=C\r\n" +
        Trailer(";Last updated by Tarvik 95 Version 2.0.1 on 07-04-1996 at 14:05:09");
    const auto lines = BuildMsdosSysLines(Values(DefaultOptions(), WindowsPaths()), "Tarvik 95", "2.0.1", kJuly4th);
    EXPECT_EQ(47u, lines.size());
    EXPECT_EQ(expected, Joined(lines));
}

TEST(MsdosSysLines, TrailerIsSeventyOneCharactersAndKeepsTheFileAbove1024Bytes) {
    // No values at all gives the shortest file, so the size check at the end covers the worst
    // case.
    const auto lines = BuildMsdosSysLines({}, "Tarvik 95", "2.0.1", kJuly4th);
    ASSERT_EQ(47u, lines.size());
    std::size_t fillerBytes = 0;
    for (std::size_t i = 28; i < 47; ++i) {
        EXPECT_EQ(71u, lines[i].size()) << "line " << i + 1;
        fillerBytes += lines[i].size() + 2;
    }
    EXPECT_EQ(";xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxa", lines[28]);
    EXPECT_EQ('s', lines[46].back());
    EXPECT_EQ(1387u, fillerBytes);
    EXPECT_GT(Joined(lines).size(), 1024u);
}

TEST(MsdosSysLines, ValueCases) {
    struct Case {
        const char* name;
        OptionValues options;
        OptionValues paths;
        std::size_t line;  // counted from 1
        std::string expected;
    };
    // Each case sets one value and looks at its line. Spaces around a value go but a tab stays,
    // and the value stops at the first line break; otherwise the path case would put a second
    // [Options] line into the file.
    const std::vector<Case> cases = {
        {"greyed check box", {{"BootGUI", "2"}}, {}, 3, "BootGUI=2"},
        {"spaces trimmed from a delay", {{"BootDelay", "  7 "}}, {}, 2, "BootDelay=7"},
        {"spaces trimmed from the menu number", {{"BootMenuDefault", " 3"}}, {}, 11, "BootMenuDefault=3"},
        {"only spaces are trimmed", {{"BootMenuDelay", "\t5"}}, {}, 10, "BootMenuDelay=\t5"},
        {"a value ends at a line break", {{"BootMenuDelay", "1\n2"}}, {}, 10, "BootMenuDelay=1"},
        {"a path ends at a line break", {}, {{"WinDir", "C:\\WIN\r\n[Options]"}}, 20, "WinDir=C:\\WIN"},
        {"empty WinDir", {}, {}, 20, "WinDir="},
        {"empty WinBootDir", {}, {}, 21, "WinBootDir="},
        {"empty HostWinBootDrv", {}, {}, 22, "HostWinBootDrv="},
        {"path trimmed", {}, {{"WinBootDir", " D:\\WIN95  "}}, 21, "WinBootDir=D:\\WIN95"},
        {"UTF-8 path written in the ANSI code page",
         {},
         {{"WinDir", "C:\\FEN\xC3\x8ATRES"}},
         20,
         "WinDir=C:\\FEN\xCATRES"},
        {"the last option line", {{"Network", "1"}}, {}, 17, "Network=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = BuildMsdosSysLines(Values(c.options, c.paths), "Tarvik 95", "2.0.1", kJuly4th);
        // Checked before the line is picked, as a value that broke into two lines would shift
        // every line after it.
        ASSERT_EQ(47u, lines.size());
        EXPECT_EQ(c.expected, lines[c.line - 1]);
    }
}

TEST(MsdosSysLines, LineTwentyFiveNamesVersionDateAndTime) {
    struct Case {
        std::string version;
        platform::LocalTime when;
        std::string expected;
    };
    // The cases cover padding, the last second of a year, and midnight, which is written 00:00:00
    // on a 24-hour clock.
    const std::vector<Case> cases = {
        {"2.0.1", {1996, 7, 4, 14, 5, 9}, ";Last updated by Tarvik 95 Version 2.0.1 on 07-04-1996 at 14:05:09"},
        {"2.0.1", {2026, 12, 31, 23, 59, 59}, ";Last updated by Tarvik 95 Version 2.0.1 on 12-31-2026 at 23:59:59"},
        {"10.2.33", {2001, 1, 1, 0, 0, 0}, ";Last updated by Tarvik 95 Version 10.2.33 on 01-01-2001 at 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, BuildMsdosSysLines({}, "Tarvik 95", c.version, c.when).at(24));
    }
    EXPECT_EQ(";Last updated by Other Name Version 2.0.1 on 07-04-1996 at 14:05:09",
              BuildMsdosSysLines({}, "Other Name", "2.0.1", kJuly4th).at(24));
}

TEST(MsdosSysLines, PathsOfTheDrive) {
    EXPECT_EQ("C:\\MSDOS.SYS", msdossys::MsdosSysPath('C'));
    EXPECT_EQ("D:\\MSDOS.OLD", msdossys::MsdosOldPath('D'));
}

}  // namespace
