/*
 * Checks what a Platform tells about its own process: command line, version, program folder,
 * default folders and clock. Apart from the test of the default folders, each test builds its
 * Platform from the settings of a TempDrive, changing them first where a case needs it. The
 * default folders depend on environment variables instead, which Environment sets for one scope
 * and then puts back. FixedClock is put in place through SetClock to make the time predictable.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempDrive.h"

namespace {

namespace fs = std::filesystem;

TEST(ProcessFacts, CommandLineJoinsTheArguments) {
    testsupport::TempDrive temp;
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    // Arguments are joined by one blank without quoting, so the empty one in {"a", "", "b"} shows
    // as two blanks. The line cannot be split back reliably; Arguments() keeps the exact list.
    for (const auto& c :
         std::vector<Case>{{{}, ""}, {{"/OJ"}, "/OJ"}, {{"/OJ", "x"}, "/OJ x"}, {{"a", "", "b"}, "a  b"}}) {
        SCOPED_TRACE(c.line);
        const platform::Platform platform(temp.Config(c.arguments));
        EXPECT_EQ(platform.CommandLine(), c.line);
        EXPECT_EQ(platform.Arguments(), c.arguments);
    }
}

TEST(ProcessFacts, VersionAndProductName) {
    testsupport::TempDrive temp;
    const platform::Platform platform(temp.Config());
    EXPECT_EQ(platform.VersionMajor(), 2);
    EXPECT_EQ(platform.VersionMinor(), 0);
    EXPECT_EQ(platform.VersionRevision(), 1);
    EXPECT_EQ(platform.ProductName(), "Tarvik 95");
}

TEST(ProcessFacts, TheProgramFolderIsMadeAndShownOnADrive) {
    testsupport::TempDrive temp;
    // Links in the temporary path are resolved first, since the expected text is built from the
    // real path: /tmp/t/program would be Z:\tmp\t\program.
    const fs::path real = fs::canonical(temp.Root());
    {
        const platform::Platform platform(temp.Config());
        std::string expected = "Z:";
        for (const auto& part : fs::path(real / "program").relative_path()) expected += "\\" + part.string();
        EXPECT_EQ(platform.AppPath(), expected);
        EXPECT_TRUE(fs::is_directory(temp.ProgramFolder()));
    }
    auto config = temp.Config();
    config.drives.Unmap('Z');
    config.drives.Map('D', temp.Root());
    config.programFolder = temp.DriveFolder() / "Tarvik" / "Data";
    {
        // The drive that holds it most closely.
        platform::Platform platform(config);
        EXPECT_EQ(platform.AppPath(), "C:\\Tarvik\\Data");
        // Writing through the shown path and reading through the real one proves that both lead to
        // the same folder.
        EXPECT_TRUE(platform.Files().WriteAll(platform.AppPath() + "\\MSDOS.BAK", "x"));
        EXPECT_EQ(temp.ReadFile("Tarvik/Data/MSDOS.BAK"), "x");
    }
    config.programFolder = temp.DriveFolder();
    // A program folder at the root of a drive gives "C:" without a backslash, so adding "\\NAME"
    // to AppPath() works there as it does deeper down.
    EXPECT_EQ(platform::Platform(config).AppPath(), "C:");
    config.drives.Unmap('C');
    config.drives.Unmap('D');
    // With no drive left that holds the folder there is no path to show, and the answer is empty
    // rather than an error.
    EXPECT_EQ(platform::Platform(config).AppPath(), "");
}

class Environment {
public:
    Environment(const char* name, const char* value) : name_(name) {
        // Copied at once, because the setenv below may overwrite or free the text getenv points
        // to.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Environment() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; string literals do.
    const char* name_;
    // Empty means the variable was not set before, which differs from set to "": the destructor
    // then removes it.
    std::optional<std::string> old_;
};

TEST(ProcessFacts, DefaultFoldersFollowXdgWithFallBacks) {
    Environment home("HOME", "/home/ann");
    {
        Environment config("XDG_CONFIG_HOME", "/cfg");
        Environment data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(platform::DefaultRegistryFile(), "/cfg/tarvik95/registry.db");
        EXPECT_EQ(platform::DefaultProgramFolder(), "/data/tarvik95");
    }
    // An empty or relative value counts as unset, as the XDG rules ask. The cast gives the list
    // one element type, which a bare nullptr among string literals would prevent.
    for (const char* unset : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        SCOPED_TRACE(unset == nullptr ? "(unset)" : unset);
        Environment config("XDG_CONFIG_HOME", unset);
        Environment data("XDG_DATA_HOME", unset);
        EXPECT_EQ(platform::DefaultRegistryFile(), "/home/ann/.config/tarvik95/registry.db");
        EXPECT_EQ(platform::DefaultProgramFolder(), "/home/ann/.local/share/tarvik95");
    }
}

struct FixedClock : platform::Clock {
    platform::LocalTime Now() const override { return {1996, 7, 4, 14, 5, 9}; }
};

TEST(ProcessFacts, TheClockCanBeFixed) {
    testsupport::TempDrive temp;
    platform::Platform platform(temp.Config());
    const auto now = platform.Now();
    // Read from the machine's own clock, so a computer set to an earlier year fails here.
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    platform.SetClock(std::make_shared<FixedClock>());
    EXPECT_EQ(platform.Now().year, 1996);
    EXPECT_EQ(platform.Now().second, 9);
}

}  // namespace
