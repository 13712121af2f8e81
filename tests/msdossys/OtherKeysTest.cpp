// What a new MSDOS.SYS keeps of the file it replaces: the keys the window
// does not show, in their sections, order and spelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msdossys/MsdosSysFile.h"
#include "msdossys/OtherKeys.h"

namespace {

const platform::LocalTime kJuly4th{1996, 7, 4, 14, 5, 9};

const msdossys::MsdosSysValues kValues{
    {"BootDelay", "2"}, {"BootMenu", "1"}, {"WinDir", "C:\\WINDOWS"}, {"HostWinBootDrv", "C"}};

// The lines from "[Options]" up to the writer's comment block.
std::string KeyPart(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (line == ";") break;
        text += line + "\r\n";
    }
    return text;
}

const std::string kOwnOptions =
    "[Options]\r\nBootDelay=2\r\nBootGUI=\r\nBootSafe=\r\nBootWarn=\r\nBootWin=\r\nBootKeys=\r\nBootMenu=1\r\n"
    "BootMulti=\r\nBootMenuDelay=\r\nBootMenuDefault=\r\nDBLSpace=\r\nDRVSpace=\r\nDoubleBuffer=\r\nLoadTop=\r\n"
    "Logo=\r\nNetwork=\r\n";
const std::string kOwnPaths = "[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=\r\nHostWinBootDrv=C\r\n";

struct Case {
    const char* name;
    std::string previous;
    std::string expected;  // KeyPart of the new file
};

TEST(OtherKeys, AreWrittenAfterTheKnownKeysOfTheirSection) {
    const std::vector<Case> cases = {
        {"no other keys", "[Options]\r\nBootMenu=0\r\n[Paths]\r\nWinDir=D:\\WIN\r\n",
         kOwnOptions + "\r\n" + kOwnPaths + "\r\n"},
        {"later releases' keys",
         "[Paths]\r\nWinDir=C:\\WINDOWS\r\nUninstallDir=C:\\\r\n[Options]\r\nAutoScan=1\r\nBootMenu=0\r\n"
         "WinVer=4.00.0950\r\n",
         kOwnOptions + "AutoScan=1\r\nWinVer=4.00.0950\r\n\r\n" + kOwnPaths + "UninstallDir=C:\\\r\n\r\n"},
        {"other sections, in their order, each after a blank line",
         "[Options]\r\nAutoScan=0\r\n[Extra]\r\nKey = Value\r\n[paths]\r\nUninstallDir=C:\\\r\n[More]\r\n[Last]\r\n"
         "A=1\r\n",
         kOwnOptions + "AutoScan=0\r\n\r\n" + kOwnPaths +
             "UninstallDir=C:\\\r\n\r\n[Extra]\r\nKey = Value\r\n\r\n"
             "[More]\r\n\r\n[Last]\r\nA=1\r\n\r\n"},
        {"further lines and other spellings of a known key",
         "[Options]\r\nBootMenu=0\r\nAutoScan=1\r\nBootMenu=1\r\n bootmenu =2\r\n[Paths]\r\nwindir=X\r\nWinDir=Y\r\n",
         kOwnOptions + "AutoScan=1\r\n\r\n" + kOwnPaths + "\r\n"},
        {"comments, blank lines, lines without a key and lines before any section",
         "Stray=1\r\n;Top=1\r\n[Options]\r\n;AutoScan=1\r\n\r\nno key here\r\nWinVer=4.00.1111\r\n[Paths]\r\n"
         "  ; UninstallDir=C:\\\r\n",
         kOwnOptions + "WinVer=4.00.1111\r\n\r\n" + kOwnPaths + "\r\n"},
        {"a section named twice is one, under its first header",
         "[Extra]\r\nA=1\r\n[Options]\r\nAutoScan=1\r\n[EXTRA]\r\nB=2\r\n[options]\r\nDrvSpace=0\r\nWinVer=4\r\n",
         kOwnOptions + "AutoScan=1\r\nWinVer=4\r\n\r\n" + kOwnPaths + "\r\n[Extra]\r\nA=1\r\nB=2\r\n\r\n"},
        {"line ends of any kind, bytes as they are",
         "[Options]\nAutoScan=1\rWinVer=4.00.0950 \r\n[Sch\xF6n]\r\nF\xFC=\xE9\r\n",
         kOwnOptions + "AutoScan=1\r\nWinVer=4.00.0950 \r\n\r\n" + kOwnPaths + "\r\n[Sch\xF6n]\r\nF\xFC=\xE9\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines =
            msdossys::BuildMsdosSysLines(kValues, "Tarvik 95", "2.0.1", kJuly4th, msdossys::OtherKeysOf(c.previous));
        EXPECT_EQ(c.expected, KeyPart(lines));
    }
}

// The comment block follows the kept keys unchanged, so the file stays above
// the 1,024 bytes MSDOS.SYS needs; without other keys it is the 47 lines.
TEST(OtherKeys, LeaveTheCommentBlockAsItIs) {
    const auto plain = msdossys::BuildMsdosSysLines(kValues, "Tarvik 95", "2.0.1", kJuly4th);
    ASSERT_EQ(47u, plain.size());
    EXPECT_EQ(plain, msdossys::BuildMsdosSysLines(kValues, "Tarvik 95", "2.0.1", kJuly4th,
                                                  msdossys::OtherKeysOf("[Options]\r\n;AutoScan=1\r\nLogo=0\r\n")));
    const std::vector<std::string> trailer(plain.begin() + 23, plain.end());

    const auto kept = msdossys::BuildMsdosSysLines(
        kValues, "Tarvik 95", "2.0.1", kJuly4th,
        msdossys::OtherKeysOf("[Options]\r\nAutoScan=1\r\n[Paths]\r\nUninstallDir=C:\\\r\n[Extra]\r\nA=1\r\n"));
    ASSERT_EQ(47u + 5u, kept.size());
    EXPECT_EQ(trailer, std::vector<std::string>(kept.end() - 24, kept.end()));
    std::size_t bytes = 0;
    for (const std::string& line : kept) bytes += line.size() + 2;
    EXPECT_GT(bytes, 1024u);
}

}  // namespace
