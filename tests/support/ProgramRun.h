#pragma once
// One run of the program on real parts: a temporary drive C with real DOS
// attributes, a registry database in a temporary file, the scripted person,
// a fixed clock and a recorded restart request.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/Application.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "platform/system/Platform.h"
#include "support/SampleDrive.h"
#include "support/ScriptedDisplay.h"
#include "support/TempDrive.h"
#include "toolkit/Status.h"

namespace programtest {

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

// A Windows 95 MSDOS.SYS as found on a drive, ended by CR LF.
std::string TypicalMsdosSys();
// [Options] lines made from key=value pairs, then the three paths of C.
std::string MsdosSysWith(const std::vector<std::pair<std::string, std::string>>& options);

using testsupport::FixedClock;

class ProgramRun {
public:
    // Drives: C always, plus the extra letters (each its own folder).
    // A corrupt registry file makes every store call fail.
    explicit ProgramRun(std::vector<char> extraDrives = {}, bool corruptRegistry = false);
    // Only these drives are mapped (and Z:), C: among them only when named.
    struct OnlyDrives {
        std::vector<char> letters;
    };
    explicit ProgramRun(OnlyDrives drives);
    // Drives of a kind (a removable A:, an empty CD-ROM drive) and a command
    // line, for the first-run tests. C: is a fixed disk unless named.
    struct Setup {
        struct Drive {
            char letter;
            win::UINT type = win::DRIVE_FIXED;
            bool ready = true;  // false: mapped to a folder that is missing
        };
        std::vector<Drive> drives;
        std::vector<std::string> arguments;
    };
    explicit ProgramRun(Setup setup);
    // Drive C: is this disk image file.
    struct OnImage {
        std::filesystem::path file;
    };
    explicit ProgramRun(OnImage image);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    std::filesystem::path DriveFolder(char letter) const { return temp_.DriveFolder(letter); }
    // Puts exactly these bytes on a drive, with the attributes.
    void PutFile(const std::string& dosPath, const std::string& bytes, win::BYTE attributes = 0);
    void PutMsdosSys(const std::string& bytes, char drive = 'C') {
        PutFile(std::string(1, drive) + ":\\MSDOS.SYS", bytes, kSystemAttributes);
    }
    std::optional<std::string> FileBytes(const std::string& dosPath) const;
    std::optional<win::BYTE> Attributes(const std::string& dosPath) const;
    // The program's own folder and MSDOS.BAK in it.
    std::filesystem::path ProgramFolder() const { return temp_.ProgramFolder(); }
    std::filesystem::path RegistryFile() const { return temp_.RegistryFile(); }
    // The drive's original, MSDOS.BAK in the program's record of the drive.
    std::filesystem::path BackupFile(char drive = 'C') const {
        return testsupport::RecordFolder(temp_.ProgramFolder(), platform_->Drives(), drive) / "MSDOS.BAK";
    }
    std::optional<std::string> BackupBytes(char drive = 'C') const { return temp_.ReadFile(BackupFile(drive)); }
    void PutBackup(const std::string& bytes, char drive = 'C') {
        testsupport::PutRecordFile(temp_.ProgramFolder(), platform_->Drives(), drive, "MSDOS.BAK", bytes);
    }

    void Store(const std::string& key, const std::string& value);
    // The stored "Settings" value, or "<none>".
    std::string Stored(const std::string& key) const;
    // Settings of a run past its first start.
    void StoreNotFirstRun() { Store("First Run", "No"); }

    // Runs Main as the front end does; false when the program ended in it.
    bool Start();
    // A start past the first run, on drive C holding this MSDOS.SYS.
    bool StartWith(const std::string& msdosSys) {
        StoreNotFirstRun();
        PutMsdosSys(msdosSys);
        return Start();
    }
    // Loads the main window without Main, as a later caller would.
    void OpenWindowOnly() { window_ = &application_->frmTarvik(); }
    // The main window Main showed (stays valid after the program ended).
    windows::frmTarvik& Window() const { return *window_; }

    platform::Platform& GetPlatform() { return *platform_; }
    testsupport::ScriptedDisplay& Display() { return display_; }
    run::Program& Program() { return application_->GetProgram(); }
    app::Application& App() { return *application_; }
    const std::vector<unsigned>& ExitRequests() const { return exitRequests_; }
    // The login manager says no, giving the reason.
    void RefuseExitRequests(std::string reason = {}) {
        acceptExit_ = false;
        exitRefusal_ = std::move(reason);
    }
    // What the drives' folders are mounted from (each a partition of the
    // local disk unless mounted otherwise).
    testsupport::MachineTables& Machine() { return temp_.Machine(); }
    bool Ended() const { return display_.Ended(); }

private:
    void MakeProgram(platform::PlatformConfig config);

    testsupport::TempDrive temp_;
    testsupport::ScriptedDisplay display_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<app::Application> application_;
    windows::frmTarvik* window_ = nullptr;
    std::vector<unsigned> exitRequests_;
    bool acceptExit_ = true;
    std::string exitRefusal_;
};

// A test on the main window of a start on the typical drive.
class StartedProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.StartWith(TypicalMsdosSys())); }
    windows::frmTarvik& w() { return run.Window(); }
    ProgramRun run;
};

}  // namespace programtest
