// The user's actions by name: each through its control's own user entry
// point, returning what became of it, for a caller that works the window
// without seeing it.
#include <algorithm>

#include "run/Program.h"
#include "toolkit/ClassicNumbers.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace windows {
namespace {

// The spin arrows, one step a click, until the value is reached or an arrow
// stops at its limit.
void SpinTo(tk::VScrollBar& spin, long long wanted) {
    for (int steps = 0; spin.Value() != wanted && steps < 1000; ++steps) {
        const int before = spin.Value();
        if (wanted > before ? !spin.UserArrowUp() : !spin.UserArrowDown()) return;
        if (spin.Value() == before) return;
    }
}

}  // namespace

void frmTarvik::ShowPageOf(const tk::Control& control) {
    for (int page = 0; page < kPageCount; ++page) {
        for (const tk::Control* c = &control; c != nullptr; c = c->Container()) {
            if (c == &fraTab(page)) {
                (void)tabTarvik.UserSelectTab(page);
                return;
            }
        }
    }
}

// A click toggles between clear and checked; a greyed box becomes checked.
tk::Result<void> frmTarvik::ClickOptionCheckBoxTo(const std::string& key, bool checked) {
    tk::CheckBox* box = OptionCheckBox(key);
    if (box == nullptr) return tk::Fail(key + " is not a check box");
    const int wanted = checked ? tk::vbChecked : tk::vbUnchecked;
    ShowPageOf(*box);
    for (int clicks = 0; box->Value() != wanted && clicks < 2; ++clicks) {
        if (!box->UserClick()) return tk::Fail("the check box cannot be changed now");
    }
    if (box->Value() != wanted) return tk::Fail("the check box cannot be changed now");
    return tk::Ok();
}

int frmTarvik::DelayFieldUpper(const std::string& key) {
    const std::optional<DelayControls> field = OptionDelay(key);
    return field ? std::max(field->spin.Min(), field->spin.Max()) : 0;
}

tk::Result<frmTarvik::DelayTyped> frmTarvik::TypeIntoDelayField(const std::string& key, const std::string& text,
                                                                long long number) {
    const std::optional<DelayControls> field = OptionDelay(key);
    if (!field) return tk::Fail(key + " is not a delay");
    ShowPageOf(field->text);
    // Typing replaces the whole text, which the field selects on focus.
    if (field->text.UserFocus()) {
        (void)field->text.UserSetText(text);
    } else {
        SpinTo(field->spin, number);
    }
    return DelayTyped{field->text.Text(), DelayFieldUpper(key), !field->text.EffectivelyEnabled()};
}

std::vector<std::string> frmTarvik::BootMenuEntries() const { return cmbBootMenuOption.Items(); }

bool frmTarvik::NetworkSupportShown() const { return chkNetwork.Value() == tk::vbChecked; }

tk::Result<void> frmTarvik::ChooseBootMenuEntry(int number) {
    if (number < 1 || number > cmbBootMenuOption.ListCount()) return tk::Fail("the list has no such entry");
    ShowPageOf(cmbBootMenuOption);
    if (!cmbBootMenuOption.UserSelect(number - 1) || lblBootMenuDefault.Caption() != std::to_string(number))
        return tk::Fail("the Startup menu list cannot be changed now");
    return tk::Ok();
}

bool frmTarvik::HasChangesToApply() const { return cmdApply.Enabled(); }

// Apply is disabled again only after a write that worked.
tk::Result<void> frmTarvik::PressApply() {
    (void)cmdApply.UserClick();
    if (cmdApply.Enabled()) return tk::Fail("MSDOS.SYS was not written");
    return tk::Ok();
}

tk::Result<void> frmTarvik::PressConfigurationButton(tk::CommandButton& button, const char* notDone) {
    configurationDone_ = false;
    ShowPageOf(button);
    (void)button.UserClick();
    if (!configurationDone_) return tk::Fail(notDone);
    return tk::Ok();
}

tk::Result<void> frmTarvik::PressLoadDefaults() {
    return PressConfigurationButton(cmdReset, "the defaults were not written");
}

tk::Result<void> frmTarvik::PressRestoreOriginal() {
    return PressConfigurationButton(cmdRestoreOriginal, "the original configuration was not restored");
}

// The Profiles page in front; its tab refreshes the list.
std::vector<std::string> frmTarvik::ListedProfiles() {
    ShowPageOf(lstProfiles);
    return lstProfiles.Items();
}

tk::Result<std::string> frmTarvik::ChooseProfile(const std::string& name) {
    const std::vector<std::string> items = ListedProfiles();
    auto entry = std::find(items.begin(), items.end(), name);
    if (entry == items.end())
        entry = std::find_if(items.begin(), items.end(),
                             [&](const std::string& item) { return tk::SameWithoutCase(item, name); });
    if (entry == items.end()) return tk::Fail("there is no such profile");
    if (!lstProfiles.UserSelect(static_cast<int>(entry - items.begin())))
        return tk::Fail("the profile cannot be chosen now");
    return *entry;
}

tk::Result<void> frmTarvik::PressSaveProfile() {
    profileSaved_.reset();
    ShowPageOf(cmdSaveProfile);
    (void)cmdSaveProfile.UserClick();
    if (!profileSaved_) return tk::Fail("the dialog stored no profile");
    return *profileSaved_;
}

tk::Result<void> frmTarvik::PressLoadProfile() {
    if (lstProfiles.Text().empty()) return tk::Fail("no profile is chosen");
    if (!cmdLoadProfile.UserClick()) return tk::Fail("the profile cannot be loaded now");
    return tk::Ok();
}

tk::Result<void> frmTarvik::PressDisplayProfile() {
    if (lstProfiles.Text().empty()) return tk::Fail("no profile is chosen");
    if (!cmdDisplayProfile.UserClick()) return tk::Fail("the profile cannot be shown now");
    return tk::Ok();
}

tk::Result<profiles::ProfileDeletion> frmTarvik::PressDeleteProfile() {
    profileDeleted_.reset();
    if (!cmdDeleteProfile.UserClick() || !profileDeleted_) return tk::Fail("the profile cannot be deleted now");
    return *profileDeleted_;
}

}  // namespace windows
