// The main window's events and its change tracking.
#include "windows/frmTarvik/frmTarvik.h"

#include "run/Program.h"
#include "run/WindowPlacement.h"

namespace windows {

void frmTarvik::ConnectEvents() {
    Load = [this] { OnLoad(); };
    Unload = [this] { OnUnload(); };
    tabTarvik.Click = [this] { OnTabClick(); };

    for (tk::CheckBox* box : {&chkBootMenu, &chkBootMulti, &chkBootSafe, &chkBootGUI, &chkBootWin, &chkLoadTop,
                              &chkLogo, &chkDoubleBuffer, &chkDRVSpace, &chkDBLSpace, &chkBootWarn}) {
        box->Click = [this] { MarkChanged(); };
    }
    chkBootKeys.Click = [this] { OnBootKeysClick(); };
    chkNetwork.Click = [this] { OnNetworkClick(); };
    cmbBootMenuOption.Click = [this] { OnBootMenuOptionClick(); };

    txtBootDelay.Change = [this] { OnDelayTextChange({txtBootDelay, vscBootDelay, 99, true}); };
    txtBootMenuDelay.Change = [this] { OnDelayTextChange({txtBootMenuDelay, vscBootMenuDelay, 30, false}); };
    vscBootDelay.Change = [this] { OnDelaySpinChange(txtBootDelay, vscBootDelay); };
    vscBootMenuDelay.Change = [this] { OnDelaySpinChange(txtBootMenuDelay, vscBootMenuDelay); };
    txtBootDelay.GotFocus = [this] { SelectWholeText(txtBootDelay); };
    txtBootMenuDelay.GotFocus = [this] { SelectWholeText(txtBootMenuDelay); };

    drvBootDrive.Change = [this] { OnBootDriveChange(); };

    cmdApply.Click = [this] { OnApplyClick(); };
    cmdOK.Click = [this] { OnOKClick(); };
    cmdCancel.Click = [this] { OnCancelClick(); };
    cmdAbout.Click = [this] { OnAboutClick(); };
    optDoNotRestart.Click = [this] { OnRestartOptionClick(false); };
    for (tk::OptionButton* option : {&optLogoffCurrentUser, &optShutdown, &optRestartComputer}) {
        option->Click = [this] { OnRestartOptionClick(true); };
    }
    ConnectConfigurationButtons();
    ConnectProfileButtons();
}

void frmTarvik::MarkChanged() {
    program_.SetSettingsChanged(true);
    cmdApply.SetEnabled(true);
}

void frmTarvik::OnAboutClick() {
    tk::Form& about = frmAbout();
    run::CenterOverOwner(*this, about);
    about.Show(true);
}

void frmTarvik::OnBootKeysClick() {
    MarkChanged();
    EnableBootDelay();
}

// Without boot keys Windows ignores the delay; its spin arrows stay usable.
void frmTarvik::EnableBootDelay() {
    bool keys = chkBootKeys.Value() != tk::vbUnchecked;
    lblBootDelay.SetEnabled(keys);
    txtBootDelay.SetEnabled(keys);
}

}  // namespace windows
