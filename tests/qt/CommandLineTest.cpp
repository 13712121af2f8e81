// tarvik95's command line: Qt's options and ours taken out, the rest left
// to the program; the platform's set-up made from it; the display check.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/Platform.h"
#include "qt/CommandLine.h"
#include "qt/DisplayCheck.h"
#include "support/TempDrive.h"

namespace qttest {
namespace {

using Words = std::vector<std::string>;

qtui::CommandLine Parse(Words words) {
    words.insert(words.begin(), "tarvik95");
    return qtui::ParseCommandLine(words);
}

TEST(CommandLineTest, OptionsAreSortedOutAndTheRestIsTheProgramsLine) {
    struct Case {
        Words args;
        Words qt;  // after the program's name
        Words drives;
        std::optional<std::string> registry;
        Words program;
        std::string platform;
    };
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
        {{"-x", "word"}, {}, {}, {}, {"-x", "word"}, ""},
        {{"--", "--drive", "/OJ"}, {}, {}, {}, {"--drive", "/OJ"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const qtui::CommandLine line = Parse(c.args);
        EXPECT_EQ(line.error, "");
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
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"--version"}).version);
    EXPECT_NE(qtui::HelpText().find("--drive C=/mnt/win95"), std::string::npos) << "an example of the drive map";
    EXPECT_EQ(qtui::VersionText(), "tarvik95 (Tarvik 95) 2.0.1\n");
}

TEST(CommandLineTest, ABadCommandLineSaysWhyInOneLine) {
    struct Case {
        Words args;
        const char* says;
    };
    for (const Case& c : {Case{{"--frobnicate"}, "unknown option --frobnicate"}, Case{{"--drive"}, "--drive needs"},
                          Case{{"--drive="}, "--drive needs"}, Case{{"--registry"}, "--registry needs"},
                          Case{{"-platform"}, "-platform needs"}, Case{{"--help=yes"}, "takes no value"}}) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const std::string error = Parse(c.args).error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLineTest, TheDrivesAndFilesGoIntoThePlatformsSetUp) {
    testsupport::TempDrive temp;
    const std::string c = temp.DriveFolder().string();
    const std::string d = temp.MakeDrive('D').string();
    platform::PlatformConfig config;
    const auto line = Parse({"--drive", "C=" + c, "--drive", "d=" + d + ":cdrom", "--registry", "/tmp/x.db", "/OJ"});
    ASSERT_EQ(qtui::MakePlatformConfig(line, config), std::nullopt);
    ASSERT_TRUE(config.drives.Find('C'));
    EXPECT_EQ(config.drives.Find('C')->root, std::filesystem::path(c));
    ASSERT_TRUE(config.drives.Find('D'));
    EXPECT_EQ(config.drives.Find('D')->type, win::DRIVE_CDROM);
    EXPECT_EQ(config.registryFile, "/tmp/x.db");
    EXPECT_EQ(config.arguments, Words{"/OJ"});

    platform::PlatformConfig defaults;
    ASSERT_EQ(qtui::MakePlatformConfig(Parse({}), defaults), std::nullopt);
    EXPECT_EQ(defaults.registryFile, platform::DefaultRegistryFile());
    EXPECT_EQ(defaults.programFolder, platform::DefaultProgramFolder());
}

TEST(CommandLineTest, ADriveThatCannotBeMappedStopsTheStart) {
    struct Case {
        std::string option;
        const char* says;
    };
    for (const Case& c : {Case{"C=/no/such/folder/anywhere", "does not exist"}, Case{"C", "--drive C:"},
                          Case{"C=/tmp:floppy", "--drive C=/tmp:floppy:"}}) {
        SCOPED_TRACE(c.option);
        platform::PlatformConfig config;
        const std::optional<std::string> error = qtui::MakePlatformConfig(Parse({"--drive", c.option}), config);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    }
}

TEST(DisplayCheckTest, WithoutAnyScreenTheUserIsToldWhatToDo) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string platformOption;
        bool missing;
    };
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
        const auto env = [&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        const std::optional<std::string> why = qtui::MissingDisplay(c.platformOption, env);
        EXPECT_EQ(why.has_value(), c.missing);
        if (why) {
            EXPECT_NE(why->find("QT_QPA_PLATFORM=offscreen"), std::string::npos);
            EXPECT_NE(why->find("--drive"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace qttest
