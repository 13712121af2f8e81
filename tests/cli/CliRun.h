#pragma once
// tarvik95-cli started as a user starts it, in a child process, on a
// temporary drive C with real DOS attributes, a registry file and a program
// folder of its own: its status and what it wrote.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/TempDrive.h"

namespace clitest {

struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

class CliTest : public ::testing::Test {
protected:
    // tarvik95-cli with --drive C=... and --registry ... before the words.
    // `tag` keeps the output of runs at the same time apart.
    CliOutcome Cli(const std::vector<std::string>& words, const std::string& tag = "") const;
    // Only the words, as typed.
    CliOutcome CliAlone(const std::vector<std::string>& words, const std::string& tag = "") const;

    std::string DriveOption(char letter = 'C') const;
    void PutMsdosSys(const std::string& bytes, char drive = 'C');
    std::optional<std::string> FileBytes(const std::string& name, char drive = 'C') const;
    std::optional<win::BYTE> Attributes(const std::string& name, char drive = 'C') const;
    // What the registry file holds in the program's "Settings"; "<none>"
    // for a missing value.
    std::string StoredSetting(const std::string& key) const;
    // The drive's original: MSDOS.BAK in the program's record of the drive
    // (in XDG_DATA_HOME/tarvik95).
    std::filesystem::path BackupFile(char drive = 'C') const;

    testsupport::TempDrive temp;
    // The program started in its place (a test build of it); empty for
    // tarvik95-cli itself.
    std::string program;
};

// The file with the moment of its writing (line 25) taken out, so files
// written at different times compare.
std::string WithoutUpdateTime(const std::string& msdosSys);

// The sample drive's MSDOS.SYS, examples/drive-c.
std::string SampleMsdosSys();

}  // namespace clitest
