// profile list|save|load|show|delete: the Profiles page and its dialogs.
#include <cstdio>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Names.h"
#include "cli/Session.h"
#include "cli/WriteReport.h"
#include "profiles/Profiles.h"
#include "run/Program.h"
#include "toolkit/ClassicNumbers.h"
#include "windows/frmDisplayProfile/frmDisplayProfile.h"
#include "windows/frmSaveProfile/frmSaveProfile.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

std::string Quoted(const std::string& name) { return "\"" + Visible(name) + "\""; }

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

// The name as the store keeps it, or why the command line's text cannot be one.
tk::Result<std::string> NameOf(Session& session, const std::string& given) {
    tk::Result<std::string> name = profiles::GivenProfileName(given);
    if (!name) return session.Refuse(name.reason() + "; nothing was changed");
    return name;
}

// Selects the profile as a click on its entry does; a name the list does
// not show is refused, since the store would read a missing profile as all
// defaults. The name the list shows is returned.
tk::Result<std::string> SelectProfile(Session& session, const std::string& given) {
    tk::Result<std::string> name = NameOf(session, given);
    TK_TRY(name);
    tk::ListBox& list = ProfileList(session);
    const std::optional<int> entry = EntryOf(list, *name);
    if (!entry) return session.Refuse("there is no profile " + Quoted(*name) + "; " + ListedNames(list));
    if (!list.UserSelect(*entry)) return session.Refuse("the profile " + Quoted(*name) + " cannot be chosen now");
    return list.Items()[static_cast<std::size_t>(*entry)];
}

// What this run writes to the store is lost when the registry keeps nothing.
tk::Result<void> StoreOutcome(Session& session, bool done) {
    if (done && !session.RegistryKeeps())
        return session.Refuse("the registry keeps nothing of this run, so the change is lost when it ends");
    return session.Outcome(done);
}

// The name typed into the save dialog, then OK; a name the dialog does not
// take whole is not stored.
void WorkSaveDialog(Session& session, windows::frmSaveProfile& dialog, const std::string& name) {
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

// The names the Profiles page lists, read from the store as the page reads
// them, so that no drive is needed.
Outcome ListProfiles(Session& session) {
    std::string text;
    json::Array names;
    for (const std::string& item : session.Program().Store().EnumProfileNames()) {
        text += Visible(item) + "\n";
        names.emplace_back(item);
    }
    TK_TRY(session.Outcome(true));
    return Done{text, {{"profiles", std::move(names)}}};
}

Outcome SaveProfile(Session& session, const std::string& given) {
    windows::frmTarvik& w = session.Window();
    TK_TRY(session.NeedMsdosSys());
    const tk::Result<std::string> name = NameOf(session, given);
    TK_TRY(name);
    (void)ProfileList(session);
    session.Display().OnModal("frmSaveProfile", [&session, &given](tk::Form& form) {
        WorkSaveDialog(session, static_cast<windows::frmSaveProfile&>(form), given);
    });
    (void)w.cmdSaveProfile.UserClick();
    TK_TRY(StoreOutcome(session, EntryOf(w.lstProfiles, *name).has_value()));
    return Done{"", {{"saved", *name}}};
}

Outcome LoadProfile(Session& session, const std::string& given) {
    windows::frmTarvik& w = session.Window();
    TK_TRY(session.NeedMsdosSys());
    const Before before = TakeBefore(session);
    const tk::Result<std::string> listed = SelectProfile(session, given);
    TK_TRY(listed);
    (void)w.cmdLoadProfile.UserClick();
    if (w.cmdApply.Enabled()) (void)w.cmdApply.UserClick();
    // Apply is disabled again only after a write that worked.
    TK_TRY(session.Outcome(!w.cmdApply.Enabled()));
    Done done = WriteDone(session, before, "");
    done.members.emplace_back("profile", *listed);
    return done;
}

Outcome ShowProfile(Session& session, const std::string& given) {
    windows::frmTarvik& w = session.Window();
    const tk::Result<std::string> listed = SelectProfile(session, given);
    TK_TRY(listed);
    std::vector<std::string> lines;
    session.Display().OnModal("frmDisplayProfile", [&lines](tk::Form& form) {
        auto& report = static_cast<windows::frmDisplayProfile&>(form);
        lines = report.lstProfileSettings.Items();
        (void)report.cmdCancel.UserClick();
    });
    (void)w.cmdDisplayProfile.UserClick();
    TK_TRY(session.Outcome(!lines.empty()));
    std::string text;
    json::Array report;
    for (const std::string& line : lines) {
        text += Visible(line) + "\n";
        report.emplace_back(line);
    }
    return Done{text, {{"profile", *listed}, {"report", std::move(report)}}};
}

Outcome DeleteProfile(Session& session, const std::string& given) {
    windows::frmTarvik& w = session.Window();
    const tk::Result<std::string> listed = SelectProfile(session, given);
    TK_TRY(listed);
    (void)w.cmdDeleteProfile.UserClick();
    TK_TRY(StoreOutcome(session, !EntryOf(w.lstProfiles, *listed).has_value()));
    return Done{"", {{"deleted", *listed}}};
}

}  // namespace cli
