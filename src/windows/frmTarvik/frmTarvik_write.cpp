// Writing a new MSDOS.SYS from the main window's controls.
#include "run/ClassicNumbers.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "msdossys/MsdosSysFile.h"
#include "msdossys/OptionsTable.h"
#include "platform/Platform.h"

namespace windows {

bool frmTarvik::WriteMsdosSys() {
    if (!program_.SettingsChanged) return true;
    msdossys::OptionValues values;
    for (const msdossys::Option& option : msdossys::kOptions) {
        const std::string key = option.key;
        if (tk::CheckBox* box = OptionCheckBox(key)) values[key] = std::to_string(box->Value());
    }
    values["BootDelay"] = run::Trim(txtBootDelay.Text());
    values["BootMenuDelay"] = run::Trim(txtBootMenuDelay.Text());
    values["BootMenuDefault"] = run::Trim(lblBootMenuDefault.Caption());
    msdossys::OptionValues paths{{"WinDir", run::Trim(program_.WinDir)},
                                 {"WinBootDir", run::Trim(program_.WinBootDir)},
                                 {"HostWinBootDrv", run::Trim(program_.HostWinBootDrv)}};

    auto& platform = program_.GetPlatform();
    const char drive = program_.BootDrive.empty() ? 'C' : program_.BootDrive[0];
    const auto lines = msdossys::BuildMsdosSysLines(values, paths, program_.ProductName(), program_.AppVersion,
                                                    platform.Now());
    const msdossys::FileOutcome outcome = msdossys::ReplaceMsdosSys(platform.Files(), drive, lines);
    if (outcome.ok) return true;

    const std::string file = platform.Files().Describe(msdossys::MsdosSysPath(drive));
    program_.GetDisplay().MsgBox("The changes could not be written to " + file + ":\r\n" + outcome.failedStep +
                                     ".\r\n\r\n" +
                                     msdossys::LeftAfterFailure(outcome, msdossys::MsdosSysPath(drive),
                                                                msdossys::MsdosOldPath(drive)),
                                 tk::vbCritical, "Error!");
    return false;
}

}  // namespace windows
