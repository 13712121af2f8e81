// profile list|save|load|show|delete: the Profiles page and its dialogs.
#include <cstdio>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Names.h"
#include "cli/Session.h"
#include "toolkit/ClassicNumbers.h"
#include "windows/frmDisplayProfile/frmDisplayProfile.h"
#include "windows/frmSaveProfile/frmSaveProfile.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The Profiles page in front; its tab refreshes the list.
tk::ListBox& ProfileList(Session& session) {
    windows::frmTarvik& w = session.Window();
    session.ShowPageOf(w.lstProfiles);
    return w.lstProfiles;
}

std::string ListedNames(const tk::ListBox& list) {
    if (list.ListCount() == 0) return "there are no profiles";
    std::string names;
    for (const std::string& item : list.Items()) names += (names.empty() ? "" : ", ") + Quoted(item);
    return "the profiles are " + names;
}

// The entry as the list shows it, or else one that differs only in case.
std::optional<int> EntryOf(const tk::ListBox& list, const std::string& name) {
    const auto& items = list.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == name) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (SameWithoutCase(items[i], name)) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Selects the profile as a click on its entry does; a name the list does
// not show is refused, since the store would read a missing profile as all
// defaults.
bool SelectProfile(Session& session, const std::string& name) {
    tk::ListBox& list = ProfileList(session);
    const std::optional<int> entry = EntryOf(list, name);
    if (!entry) {
        session.Display().Note("there is no profile " + Quoted(name) + "; " + ListedNames(list));
        return false;
    }
    return list.UserSelect(*entry);
}

// What this run writes to the store is lost when the registry keeps nothing.
int StoreOutcome(Session& session, bool done) {
    if (done && !session.RegistryKeeps()) {
        session.Display().Note("the registry keeps nothing of this run, so the change is lost when it ends");
        return kRefused;
    }
    return session.Outcome(done);
}

// The name typed into the save dialog, then OK; a name the dialog does not
// take whole is not stored.
void WorkSaveDialog(Session& session, windows::frmSaveProfile& dialog, const std::string& name) {
    if (tk::Trim(name).empty()) {
        session.Display().Note("a profile needs a name; nothing was stored");
        (void)dialog.cmdCancel.UserClick();
        return;
    }
    (void)dialog.txtProfileDescription.UserFocus();
    (void)dialog.txtProfileDescription.UserTypeText(name);
    if (dialog.txtProfileDescription.Text() != name) {
        session.Display().Note("the name " + Quoted(name) + " is longer than the " +
                               std::to_string(windows::frmSaveProfile::kMaxNameLength) +
                               " characters the dialog takes; nothing was stored");
        (void)dialog.cmdCancel.UserClick();
        return;
    }
    (void)dialog.cmdOK.UserClick();
    if (dialog.IsLoaded()) (void)dialog.cmdCancel.UserClick();
}

}  // namespace

int ListProfiles(Session& session) {
    std::string out;
    for (const std::string& item : ProfileList(session).Items()) out += item + "\n";
    std::fputs(out.c_str(), stdout);
    return session.Outcome(true);
}

int SaveProfile(Session& session, const std::string& name) {
    windows::frmTarvik& w = session.Window();
    if (!session.MsdosSysReadable()) return kRefused;
    (void)ProfileList(session);
    session.Display().OnModal("frmSaveProfile", [&session, &name](tk::Form& form) {
        WorkSaveDialog(session, static_cast<windows::frmSaveProfile&>(form), name);
    });
    (void)w.cmdSaveProfile.UserClick();
    // The dialog stores the name without its surrounding spaces.
    return StoreOutcome(session, EntryOf(w.lstProfiles, name).has_value() ||
                                     EntryOf(w.lstProfiles, tk::Trim(name)).has_value());
}

int LoadProfile(Session& session, const std::string& name) {
    windows::frmTarvik& w = session.Window();
    if (!session.MsdosSysReadable() || !SelectProfile(session, name)) return kRefused;
    (void)w.cmdLoadProfile.UserClick();
    (void)w.cmdApply.UserClick();
    // Apply is disabled again only after a write that worked.
    return session.Outcome(!w.cmdApply.Enabled());
}

int ShowProfile(Session& session, const std::string& name) {
    windows::frmTarvik& w = session.Window();
    if (!SelectProfile(session, name)) return kRefused;
    std::string out;
    session.Display().OnModal("frmDisplayProfile", [&out](tk::Form& form) {
        auto& report = static_cast<windows::frmDisplayProfile&>(form);
        for (const std::string& line : report.lstProfileSettings.Items()) out += line + "\n";
        (void)report.cmdCancel.UserClick();
    });
    (void)w.cmdDisplayProfile.UserClick();
    std::fputs(out.c_str(), stdout);
    return session.Outcome(!out.empty());
}

int DeleteProfile(Session& session, const std::string& name) {
    windows::frmTarvik& w = session.Window();
    if (!SelectProfile(session, name)) return kRefused;
    const std::string listed = w.lstProfiles.Text();
    (void)w.cmdDeleteProfile.UserClick();
    return StoreOutcome(session, !EntryOf(w.lstProfiles, listed).has_value());
}

}  // namespace cli
