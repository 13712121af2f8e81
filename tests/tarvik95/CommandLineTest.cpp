// tarvik95's command line: Qt's options and ours taken out, the rest left
// to the program; the display check.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/system/Platform.h"
#include "tarvik95/CommandLine.h"
#include "tarvik95/DisplayCheck.h"
#include "support/Failure.h"
#include "support/TempDrive.h"

namespace qttest {
namespace {

using Words = std::vector<std::string>;

// Puts the program's name in front, as argv has it, so the cases list just what a user types. The
// list is taken by value, so the insert leaves the caller's words as they were.
qtui::CommandLine Parse(Words words) {
    words.insert(words.begin(), "tarvik95");
    return qtui::ParseCommandLine(words);
}

// All five results and the error are compared for each case, so a word that lands in two places
// fails as surely as one that is lost.
TEST(CommandLineTest, OptionsAreSortedOutAndTheRestIsTheProgramsLine) {
    struct Case {
        Words args;
        Words qt;  // after the program's name
        Words drives;
        // No value stands for the option not being given, which the comparison tells apart from a
        // given but empty path.
        std::optional<std::string> registry;
        Words program;
        // The platform's name by itself; the same choice must also stay in the Qt list, since Qt
        // has to see it too.
        std::string platform;
    };
    // A value may follow as the next word or after an equals sign, with the same result;
    // --platform=xcb reaches Qt as the two words -platform and xcb. After a bare -- nothing is an
    // option any more, so --drive goes to the program. --open PATH becomes the drive C=PATH, while
    // --open with nothing after it is no error and adds no drive.
    const std::vector<Case> cases = {
        {{}, {}, {}, {}, {}, ""},
        {{"/OJ"}, {}, {}, {}, {"/OJ"}, ""},
        {{"--drive", "C=/mnt/win95", "/OJ"}, {}, {"C=/mnt/win95"}, {}, {"/OJ"}, ""},
        {{"--drive=C=/a", "--drive", "A=/f:removable"}, {}, {"C=/a", "A=/f:removable"}, {}, {}, ""},
        {{"--registry", "/tmp/r.db"}, {}, {}, "/tmp/r.db", {}, ""},
        {{"--registry=/tmp/r.db"}, {}, {}, "/tmp/r.db", {}, ""},
        {{"-platform", "offscreen", "/OJ"}, {"-platform", "offscreen"}, {}, {}, {"/OJ"}, "offscreen"},
        {{"--platform=xcb"}, {"-platform", "xcb"}, {}, {}, {}, "xcb"},
        {{"-style", "Fusion", "-reverse"}, {"-style", "Fusion", "-reverse"}, {}, {}, {}, ""},
        // The program's own switches, in either case, and plain words.
        {{"/OJ", "/oj", "x"}, {}, {}, {}, {"/OJ", "/oj", "x"}, ""},
        {{"--", "--drive", "/OJ"}, {}, {}, {}, {"--drive", "/OJ"}, ""},
        // A file manager's "Open with", and the menu's start with no file.
        {{"--open", "/vm/win95.qcow2"}, {}, {"C=/vm/win95.qcow2"}, {}, {}, ""},
        {{"--open=/mnt/win95", "/OJ"}, {}, {"C=/mnt/win95"}, {}, {"/OJ"}, ""},
        {{"--open"}, {}, {}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const qtui::CommandLine line = Parse(c.args);
        EXPECT_EQ(line.error, "");
        // The cases leave out the name that Parse adds, so it goes in front of the expected list
        // here, in a copy because the case is const.
        Words qt = c.qt;
        qt.insert(qt.begin(), "tarvik95");
        EXPECT_EQ(line.qtArguments, qt);
        EXPECT_EQ(line.drives, c.drives);
        EXPECT_EQ(line.registry, c.registry);
        EXPECT_EQ(line.programArguments, c.program);
        EXPECT_EQ(line.platform, c.platform);
    }
}

TEST(CommandLineTest, HelpAndVersionAreAskedFor) {
    for (const char* help : {"--help", "-h"}) {
        EXPECT_TRUE(Parse({help}).help) << help;
        EXPECT_EQ(Parse({help}).error, "") << help;
    }
    for (const char* version : {"--version", "-v"}) {
        EXPECT_TRUE(Parse({version}).version) << version;
        EXPECT_EQ(Parse({version}).error, "") << version;
    }
    // The help is checked by phrases, so the text around them can be reworded freely.
    const std::string help = qtui::HelpText();
    EXPECT_NE(help.find("--drive C=/mnt/win95"), std::string::npos) << "an example of the drive map";
    for (const char* says :
         {"a chooser asks for a folder or disk image", "remembered folder is not used", "when that folder is gone",
          "--open PATH", "HKEY_CURRENT_USER\\Software\\Tarvik 95 Front End", "-h, --help", "-v, --version"}) {
        EXPECT_NE(help.find(says), std::string::npos) << says;
    }
    // Compared whole, line end included. The process test expects the same text on standard
    // output, so a new version number has to be changed in both.
    EXPECT_EQ(qtui::VersionText(), "tarvik95 (Tarvik 95) 2.0.1\n");
}

TEST(CommandLineTest, ABadCommandLineSaysWhyInOneLine) {
    struct Case {
        Words args;
        const char* says;
    };
    // An empty value counts as a missing one: --drive= gets the same message as --drive. For
    // --open the two differ, as --open= is an error and a bare --open is not. Short options cannot
    // be joined, so -hv is unknown as one word instead of meaning -h and -v.
    for (const Case& c : {Case{{"--frobnicate"}, "unknown option --frobnicate"}, Case{{"--drive"}, "--drive needs"},
                          Case{{"--drive="}, "--drive needs"}, Case{{"--open="}, "--open needs a folder or disk image"},
                          Case{{"--registry"}, "--registry needs"}, Case{{"-platform"}, "-platform needs"},
                          Case{{"--help=yes"}, "takes no value"},
                          // A word with a dash that nobody takes is no word of the program's line.
                          Case{{"-drive", "C=/tmp", "/OJ"}, "unknown option -drive; did you mean --drive?"},
                          Case{{"/OJ", "-x", "word"}, "unknown option -x ("}, Case{{"-"}, "unknown option - ("},
                          Case{{"-hv"}, "unknown option -hv"}, Case{{"-drive=C=/tmp"}, "did you mean --drive?"}}) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const std::string error = Parse(c.args).error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(DisplayCheckTest, WithoutAnyScreenTheUserIsToldWhatToDo) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string platformOption;
        bool missing;
    };
    // A DISPLAY that is set but empty counts as no screen. Any one of the two display variables,
    // Qt's platform variable or the platform option is enough to pass.
    const std::vector<Case> cases = {
        {{}, "", true},
        {{{"DISPLAY", ""}}, "", true},
        {{{"DISPLAY", ":0"}}, "", false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, "", false},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, "", false},
        {{}, "offscreen", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.env) + " " + c.platformOption);
        // Takes the place of the real environment, so the session the tests run in cannot change
        // the result. An absent name gives no value and an empty variable gives an empty string,
        // which keeps the first two cases distinct.
        const auto env = [&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        // The text is empty when the check passes, so its being non-empty is what is compared with
        // missing.
        const std::string why = testsupport::FailureOf(qtui::CheckDisplay(c.platformOption, env));
        EXPECT_EQ(!why.empty(), c.missing);
        if (!why.empty()) {
            // Offscreen would show the window to nobody.
            EXPECT_NE(why.find("needs a graphical desktop"), std::string::npos) << why;
            EXPECT_EQ(why.find("offscreen"), std::string::npos) << why;
        }
    }
}

}  // namespace
}  // namespace qttest
