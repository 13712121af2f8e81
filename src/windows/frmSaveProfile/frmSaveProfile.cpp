#include "windows/frmSaveProfile/frmSaveProfile.h"

#include <utility>

#include "profiles/Profiles.h"
#include "run/Program.h"
#include "run/WindowPlacement.h"
#include "toolkit/ClassicNumbers.h"

namespace windows {

// As wide as the classic dialog, and as high as its label, its text box and
// its buttons need: the classic 1080 twips would cut off the buttons.
frmSaveProfile::frmSaveProfile(run::Program& program, std::string selectedName,
                               std::function<void(const std::string&)> save)
    : tk::Form(program.GetDisplay(), "frmSaveProfile", tk::FixedDialogAround(5055, 1155)),
      lblProfileDescription(*this, nullptr, "lblProfileDescription", {90, 90, 4875, 195},
                            "Profile Description (Maximum of 30 characters):"),
      txtProfileDescription(*this, nullptr, "txtProfileDescription", {90, 315, 4875, 285}),
      cmdOK(*this, nullptr, "cmdOK", {2475, 690, 1215, 375}, "OK"),
      cmdCancel(*this, nullptr, "cmdCancel", {3750, 690, 1215, 375}, "Cancel"),
      program_(program),
      selectedName_(std::move(selectedName)),
      save_(std::move(save)) {
    SetCaption("Save Profile");
    MakeFixedDialog();
    SetShowInTaskbar(false);
    txtProfileDescription.SetMaxLength(kMaxNameLength);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    Load = [this] { OnLoad(); };
    cmdOK.Click = [this] { OnOKClick(); };
    cmdCancel.Click = [this] { UnloadForm(); };
}

void frmSaveProfile::OnLoad() {
    run::ApplyCommonIcon(program_, *this);
    txtProfileDescription.SetText(selectedName_);
    SelectWholeName();
}

void frmSaveProfile::SelectWholeName() {
    txtProfileDescription.SetSelStart(0);
    txtProfileDescription.SetSelLength(static_cast<int>(txtProfileDescription.Text().size()));
}

void frmSaveProfile::OnOKClick() {
    const std::string name = profiles::ProfileName(txtProfileDescription.Text());
    const std::string problem = profiles::ProfileNameProblem(name);
    if (!problem.empty()) {
        program_.GetDisplay().MsgBox(problem, tk::vbExclamation, "Save Profile");
        SelectWholeName();
        return;
    }
    if (!name.empty()) save_(name);
    UnloadForm();
}

tk::Result<void> frmSaveProfile::TypeName(const std::string& name) {
    (void)txtProfileDescription.UserFocus();
    (void)txtProfileDescription.UserTypeText(name);
    if (txtProfileDescription.Text() != name)
        return tk::Fail("the name is longer than the " + std::to_string(kMaxNameLength) +
                        " characters the dialog takes");
    return tk::Ok();
}

// A name the dialog refuses keeps it open; Cancel then closes it.
void frmSaveProfile::PressOK() {
    (void)cmdOK.UserClick();
    if (IsLoaded()) PressCancel();
}

void frmSaveProfile::PressCancel() { (void)cmdCancel.UserClick(); }

}  // namespace windows
