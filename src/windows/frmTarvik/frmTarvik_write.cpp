// Writing a new MSDOS.SYS from the main window's controls.
#include "msdossys/MsdosSysFile.h"
#include "msdossys/OptionsTable.h"
#include "platform/system/Platform.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace windows {

// What the controls hold, as the values MSDOS.SYS is written from.
msdossys::MsdosSysValues frmTarvik::ShownValues() const {
    msdossys::MsdosSysValues values;
    // Values and options share one index, the same pairing ShowOptionValues relies on when it
    // fills the controls.
    for (std::size_t i = 0; i < msdossys::kOptions.size(); ++i) {
        const msdossys::Option& option = msdossys::kOptions[i];
        switch (option.form) {
        case msdossys::OptionForm::CheckBox:
            // Each option of this form must have its check box, as the pointer is used directly.
            values.options[i] = std::to_string(OptionCheckBox(option.key)->Value());
            break;
        case msdossys::OptionForm::Delay: values.options[i] = OptionDelayText(option.key).Text(); break;
        case msdossys::OptionForm::MenuNumber: values.options[i] = lblBootMenuDefault.Caption(); break;
        }
    }
    // The paths come from the program, where ShowPathValues put them when MSDOS.SYS was last
    // shown. Loading a profile leaves them alone, so they stay those of the file.
    values["WinDir"] = program_.WinDir();
    values["WinBootDir"] = program_.WinBootDir();
    values["HostWinBootDrv"] = program_.HostWinBootDrv();
    return values;
}

// True means that nothing is left to write, which includes the case where no setting changed and
// the file was not touched.
bool frmTarvik::WriteMsdosSys() {
    if (!program_.SettingsChanged()) return true;
    return WriteMsdosSys(nullptr);
}

// Writes whether or not a change is marked, and leaves that mark as it was; clearing it is up to
// the caller.
bool frmTarvik::WriteMsdosSys(const std::string* current) {
    auto& platform = program_.GetPlatform();
    const char drive = program_.BootDriveLetter();
    const msdossys::WriteOutcome outcome =
        msdossys::WriteMsdosSys(platform, drive, ShownValues(), program_.AppVersion(), current);
    if (outcome) return true;
    TellWriteFailed(outcome.error());
    return false;
}

// The reason comes without its full stop, which is added here. The closing part, from
// LeftAfterFailure, is given both paths.
void frmTarvik::TellWriteFailed(const msdossys::WriteFailure& failure) {
    auto& platform = program_.GetPlatform();
    const char drive = program_.BootDriveLetter();
    const std::string file = platform.Files().Describe(msdossys::MsdosSysPath(drive));
    program_.GetDisplay().MsgBox(
        "The changes could not be written to " + file + ":\r\n" + failure.reason + ".\r\n\r\n" +
            msdossys::LeftAfterFailure(failure, msdossys::MsdosSysPath(drive), msdossys::MsdosOldPath(drive)),
        tk::vbCritical, "Error!");
}

}  // namespace windows
