#include "support/ProgramRun.h"

#include <algorithm>

namespace programtest {

std::string TypicalMsdosSys() {
    std::string text =
        "[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\nHostWinBootDrv=C\r\n\r\n"
        "[Options]\r\nBootMulti=1\r\nBootGUI=1\r\nBootMenu=1\r\nNetwork=1\r\nLogo=0\r\n;\r\n"
        ";The following lines are required for compatibility with other programs.\r\n"
        ";Do not remove them (MSDOS.SYS needs to be >1024 bytes).\r\n";
    for (char c = 'a'; c <= 's'; ++c) text += ";" + std::string(69, 'x') + c + "\r\n";
    return text;
}

std::string MsdosSysWith(const std::vector<std::pair<std::string, std::string>>& options) {
    std::string text = "[Options]\r\n";
    for (const auto& [key, value] : options) text += key + "=" + value + "\r\n";
    return text + "\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\nHostWinBootDrv=C\r\n";
}

namespace {

// "C:\\MSDOS.SYS" as the Linux path inside the drive's folder.
std::filesystem::path InDrive(const testsupport::TempDrive& temp, const std::string& dosPath) {
    return temp.DriveFolder(dosPath.at(0)) / dosPath.substr(3);
}

}  // namespace

ProgramRun::ProgramRun(std::vector<char> extraDrives, bool corruptRegistry) {
    for (char letter : extraDrives) temp_.MakeDrive(letter);
    if (corruptRegistry) temp_.WriteFile(temp_.RegistryFile(), std::string(4096, 'x'));
    MakeProgram(temp_.Config());
}

ProgramRun::ProgramRun(OnlyDrives drives) {
    for (char letter : drives.letters) temp_.MakeDrive(letter);
    platform::PlatformConfig config = temp_.Config();
    if (std::find(drives.letters.begin(), drives.letters.end(), 'C') == drives.letters.end()) config.drives.Unmap('C');
    MakeProgram(std::move(config));
}

ProgramRun::ProgramRun(Setup setup) {
    for (const Setup::Drive& drive : setup.drives)
        if (drive.ready) temp_.MakeDrive(drive.letter);
    platform::PlatformConfig config = temp_.Config(setup.arguments);
    for (const Setup::Drive& drive : setup.drives) {
        const auto folder =
            drive.ready ? temp_.DriveFolder(drive.letter) : temp_.Root() / (std::string("missing-") + drive.letter);
        config.drives.Map(drive.letter, folder, drive.type);
    }
    MakeProgram(std::move(config));
}

ProgramRun::ProgramRun(OnImage image) {
    platform::PlatformConfig config = temp_.Config();
    config.drives.MapImage('C', image.file);
    MakeProgram(std::move(config));
}

void ProgramRun::MakeProgram(platform::PlatformConfig config) {
    platform_ = std::make_unique<platform::Platform>(std::move(config));
    platform_->SetClock(std::make_shared<FixedClock>());
    platform_->SetExitRequestHandler([this](win::UINT flags) {
        exitRequests_.push_back(flags);
        return platform::ExitAnswer(acceptExit_, exitRefusal_);
    });
    application_ = std::make_unique<app::Application>(*platform_, display_);
}

ProgramRun::~ProgramRun() {
    application_.reset();
    platform_.reset();
}

void ProgramRun::PutFile(const std::string& dosPath, const std::string& bytes, win::BYTE attributes) {
    const auto path = InDrive(temp_, dosPath);
    if (temp_.Exists(path)) {
        ASSERT_TRUE(temp_.SetDosAttributes(path, 0));
    }
    temp_.WriteFile(path, bytes);
    ASSERT_TRUE(temp_.SetDosAttributes(path, attributes)) << dosPath;
}

std::optional<std::string> ProgramRun::FileBytes(const std::string& dosPath) const {
    return temp_.ReadFile(InDrive(temp_, dosPath));
}

std::optional<win::BYTE> ProgramRun::Attributes(const std::string& dosPath) const {
    return temp_.GetDosAttributes(InDrive(temp_, dosPath));
}

void ProgramRun::Store(const std::string& key, const std::string& value) {
    (void)application_->GetProgram().Store().WriteStoreValue("Tarvik 95", "Settings", key, value);
}

std::string ProgramRun::Stored(const std::string& key) const {
    return application_->GetProgram().Store().ReadStoreValue("Tarvik 95", "Settings", key, "<none>");
}

bool ProgramRun::Start() {
    try {
        app::Main(*application_);
    } catch (const tk::ProgramEnded&) {
        return false;
    }
    window_ = application_->frmTarvik.IfLoaded();
    return true;
}

}  // namespace programtest
