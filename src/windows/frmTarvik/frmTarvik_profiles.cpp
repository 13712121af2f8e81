// The Profiles page: the list of stored profiles, and saving, deleting,
// loading and describing the selected one.
#include "profiles/Profiles.h"
#include "run/Program.h"
#include "run/WindowPlacement.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace windows {

void frmTarvik::ConnectProfileButtons() {
    // Selecting with the mouse or the keyboard; a refresh selects nothing.
    lstProfiles.Click = [this] { EnableProfileButtons(lstProfiles.ListIndex() >= 0); };
    cmdSaveProfile.Click = [this] { OnSaveProfileClick(); };
    cmdDeleteProfile.Click = [this] { OnDeleteProfileClick(); };
    cmdLoadProfile.Click = [this] { OnLoadProfileClick(); };
    cmdDisplayProfile.Click = [this] { OnDisplayProfileClick(); };
}

void frmTarvik::EnableProfileButtons(bool enabled) {
    for (tk::CommandButton* button : {&cmdDisplayProfile, &cmdLoadProfile, &cmdDeleteProfile})
        button->SetEnabled(enabled);
}

void frmTarvik::RefreshProfileList() {
    lstProfiles.Clear();
    lstProfiles.AddItems(program_.Store().EnumProfileNames());
    EnableProfileButtons(false);
}

void frmTarvik::RefreshProfileListAndFocus() {
    RefreshProfileList();
    lstProfiles.SetFocus();
}

// However the dialog closed, the list shows what the store holds.
void frmTarvik::OnSaveProfileClick() {
    tk::Form& dialog = frmSaveProfile();
    run::CenterOverOwner(*this, dialog);
    dialog.Show(true);
    RefreshProfileListAndFocus();
}

// What the window shows, applied or not; SettingsChanged stays as it is.
void frmTarvik::SaveProfile(const std::string& name) {
    profiles::SaveProfile(program_.Store(), program_.ProductName(), name, ShownValues());
}

void frmTarvik::DeleteProfile() {
    profiles::DeleteProfile(program_.Store(), program_.GetDisplay(), program_.ProductName(), lstProfiles.Text());
}

// Whatever the answer, the list is refreshed.
void frmTarvik::OnDeleteProfileClick() {
    DeleteProfile();
    RefreshProfileListAndFocus();
}

// The selection and the buttons stay as they are.
void frmTarvik::OnLoadProfileClick() {
    if (lstProfiles.Text().empty()) return;
    LoadProfile(lstProfiles);
}

void frmTarvik::OnDisplayProfileClick() {
    if (lstProfiles.Text().empty()) return;
    program_.SetProfileListValid(false);
    windows::frmDisplayProfile& report = frmDisplayProfile();
    run::CenterOverOwner(*this, report);
    report.Show(true);
    program_.SetProfileListValid(report.KeepsTheList());
    if (!program_.ProfileListValid()) RefreshProfileList();
}

// As the values were set by hand: a changed control runs its own handling
// (the delays held to their ranges, the boot-delay enabling, the network
// switch that marks the change but keeps the stored number).
void frmTarvik::LoadProfile(const tk::ListBox& list) {
    const std::string name = list.Text();
    const msdossys::MsdosSysValues values = profiles::ReadProfile(program_.Store(), program_.ProductName(), name);
    const std::vector<UnshownOption> unshown =
        ShowOptionValues(values, UnshownValue::ShowsTheDefault, EqualDelayText::ChangesNothing);
    EnableBootDelay();
    FillBootMenuOptions();
    const std::string quoted = program_.Quote + name + program_.Quote;
    if (!unshown.empty()) TellUnshownValues(unshown, "the profile " + quoted);
    program_.GetDisplay().MsgBox("Profile " + quoted + " has been loaded", tk::vbExclamation, "Profile Loaded");
    // Also when the profile held exactly what was shown.
    MarkChanged();
}

}  // namespace windows
