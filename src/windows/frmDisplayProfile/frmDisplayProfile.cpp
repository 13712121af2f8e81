#include "windows/frmDisplayProfile/frmDisplayProfile.h"

#include <utility>

#include "platform/system/Platform.h"
#include "profiles/ProfileReport.h"
#include "run/Program.h"

namespace windows {
namespace {

constexpr tk::Rect Button(tk::Twips left) { return {left, 4410, 1215, 375}; }

}  // namespace

frmDisplayProfile::frmDisplayProfile(run::Program& program, std::string profileName, Actions actions)
    : tk::Form(program.GetDisplay(), "frmDisplayProfile", tk::Rect{0, 0, 6510, 5280}),
      lstProfileSettings(*this, nullptr, "lstProfileSettings", {90, 90, 6240, 4185}),
      cmdDeleteProfile(*this, nullptr, "cmdDeleteProfile", Button(2505), "&Delete"),
      cmdLoadProfile(*this, nullptr, "cmdLoadProfile", Button(3810), "&Load"),
      cmdCancel(*this, nullptr, "cmdCancel", Button(5115), "Cancel"),
      program_(program),
      profileName_(std::move(profileName)),
      actions_(std::move(actions)) {
    SetCaption("Profile Display");
    MakeFixedDialog();
    SetShowInTaskbar(false);
    Load = [this] { OnLoad(); };
    cmdLoadProfile.Click = [this] { OnLoadProfileClick(); };
    cmdDeleteProfile.Click = [this] { OnDeleteProfileClick(); };
    cmdCancel.Click = [this] { OnCancelClick(); };
}

void frmDisplayProfile::OnLoad() {
    SetCaption(profileName_ + " - Display");
    const auto lines = profiles::ProfileReport(program_.Store(), program_.GetPlatform().Files(), program_.ProductName(),
                                               profileName_, program_.BootDriveLetter());
    for (const std::string& line : lines) lstProfileSettings.AddItem(line);
}

void frmDisplayProfile::OnLoadProfileClick() {
    keepsTheList_ = true;
    if (actions_.load) actions_.load();
    UnloadForm();
}

void frmDisplayProfile::OnDeleteProfileClick() {
    if (actions_.remove) actions_.remove();
    UnloadForm();
}

void frmDisplayProfile::OnCancelClick() {
    keepsTheList_ = true;
    UnloadForm();
}

}  // namespace windows
