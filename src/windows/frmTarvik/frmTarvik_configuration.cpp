// The Configuration page's Help, "Load MSDOS.SYS Defaults" and "Restore
// Original Configuration".
#include "msdossys/Defaults.h"
#include "msdossys/MsdosSysCheck.h"
#include "msdossys/OriginalBackup.h"
#include "run/Program.h"
#include "run/WindowPlacement.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace windows {

void frmTarvik::ConnectConfigurationButtons() {
    cmdHelp.Click = [this] { OnHelpClick(); };
    cmdReset.Click = [this] { OnResetClick(); };
    cmdRestoreOriginal.Click = [this] { OnRestoreOriginalClick(); };
}

void frmTarvik::OnHelpClick() {
    auto& help = frmBootHelp();
    run::CenterOverOwner(*this, help);
    help.Show(true);
}

// A drive without MSDOS.SYS refuses as Apply does: a file made of the
// defaults alone would have no [Paths].
bool frmTarvik::LoadMsdosDefaults() {
    if (!MsdosSysCanBeReplaced(msdossys::CheckMsdosSys(program_.GetPlatform(), program_.BootDriveLetter())))
        return false;
    if (!msdossys::WriteMsdosSysDefaults(program_.GetPlatform(), program_.GetDisplay(), program_.BootDriveLetter()))
        return false;
    ReloadFromMsdosSys();
    program_.GetDisplay().Beep();
    return true;
}

void frmTarvik::OnResetClick() {
    configurationDone_ = LoadMsdosDefaults();
    if (!configurationDone_) return;
    program_.GetDisplay().MsgBox(kDefaultsLoaded, tk::vbExclamation);
}

void frmTarvik::OnRestoreOriginalClick() {
    const msdossys::RestoreOutcome outcome =
        msdossys::RestoreOriginalMsdosSys(program_.GetPlatform(), program_.GetDisplay(), program_.BootDriveLetter());
    configurationDone_ = outcome != msdossys::RestoreOutcome::NotRestored;
    if (!configurationDone_) return;
    ReloadFromMsdosSys();
    program_.GetDisplay().MsgBox(
        outcome == msdossys::RestoreOutcome::Restored ? kOriginalRestored : msdossys::kAlreadyOriginal,
        tk::vbExclamation);
}

void frmTarvik::ReloadFromMsdosSys() {
    LoadMsdosSysShowingDefaults();
    FillBootMenuOptions();
    cmdApply.SetEnabled(false);
}

}  // namespace windows
