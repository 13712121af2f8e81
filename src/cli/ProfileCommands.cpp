// profile list|save|load|show|delete: the Profiles page and its dialogs.
#include <cstdio>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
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

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

std::string ListedNames(const std::vector<std::string>& listed) {
    if (listed.empty()) return "there are no profiles";
    std::string names;
    for (const std::string& item : listed) names += (names.empty() ? "" : ", ") + Quoted(item);
    return "the profiles are " + names;
}

// The name as the store keeps it, or why the command line's text cannot be one.
tk::Result<std::string> NameOf(Session& session, const std::string& given) {
    tk::Result<std::string> name = profiles::GivenProfileName(given);
    if (!name) return session.Refuse(name.reason() + "; nothing was changed");
    return name;
}

// Chooses the profile as a click on its entry does; a name the list does
// not show is refused, since the store would read a missing profile as all
// defaults. The name the list shows is returned.
tk::Result<std::string> ChooseProfile(Session& session, const std::string& given) {
    const tk::Result<std::string> name = NameOf(session, given);
    TK_TRY(name);
    windows::frmTarvik& w = session.Window();
    tk::Result<std::string> chosen = w.ChooseProfile(*name);
    if (!chosen) return session.Refuse("there is no profile " + Quoted(*name) + "; " + ListedNames(w.ListedProfiles()));
    return chosen;
}

// What this run writes to the store is lost when the registry keeps nothing.
tk::Result<void> StoreOutcome(Session& session, const tk::Result<void>& action) {
    if (action && !session.RegistryKeeps())
        return session.Refuse("the registry keeps nothing of this run, so the change is lost when it ends");
    return session.Outcome(action);
}

// The name typed into the save dialog, then OK; a name the dialog does not
// take whole is not stored.
void WorkSaveDialog(Session& session, windows::frmSaveProfile& dialog, const std::string& name) {
    const tk::Result<void> typed = dialog.TypeName(name);
    if (!typed) {
        session.Display().Note("the name " + Quoted(name) + ": " + typed.reason() + "; nothing was stored");
        dialog.PressCancel();
        return;
    }
    dialog.PressOK();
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
    TK_TRY(session.Outcome(tk::Ok()));
    return Done{text, {{"profiles", std::move(names)}}};
}

Outcome SaveProfile(Session& session, const std::string& given) {
    windows::frmTarvik& w = session.Window();
    TK_TRY(session.NeedMsdosSys());
    const tk::Result<std::string> name = NameOf(session, given);
    TK_TRY(name);
    session.Display().OnModal("frmSaveProfile", [&session, &given](tk::Form& form) {
        WorkSaveDialog(session, static_cast<windows::frmSaveProfile&>(form), given);
    });
    TK_TRY(StoreOutcome(session, w.PressSaveProfile()));
    return Done{"", {{"saved", *name}}};
}

Outcome LoadProfile(Session& session, const std::string& given) {
    windows::frmTarvik& w = session.Window();
    TK_TRY(session.NeedMsdosSys());
    const Before before = TakeBefore(session);
    const tk::Result<std::string> listed = ChooseProfile(session, given);
    TK_TRY(listed);
    TK_TRY(session.Outcome(w.PressLoadProfile()));
    if (w.HasChangesToApply()) TK_TRY(session.Outcome(w.PressApply()));
    Done done = WriteDone(session, before, "");
    done.members.emplace_back("profile", *listed);
    return done;
}

Outcome ShowProfile(Session& session, const std::string& given) {
    windows::frmTarvik& w = session.Window();
    const tk::Result<std::string> listed = ChooseProfile(session, given);
    TK_TRY(listed);
    std::vector<std::string> lines;
    session.Display().OnModal("frmDisplayProfile", [&lines](tk::Form& form) {
        auto& report = static_cast<windows::frmDisplayProfile&>(form);
        lines = report.ReportLines();
        report.PressCancel();
    });
    TK_TRY(session.Outcome(w.PressDisplayProfile()));
    if (lines.empty()) return session.Refuse("the profile's report came up empty");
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
    const tk::Result<std::string> listed = ChooseProfile(session, given);
    TK_TRY(listed);
    const tk::Result<profiles::ProfileDeletion> deleted = w.PressDeleteProfile();
    if (!deleted) return session.Outcome(tk::Fail(deleted.reason())).error();
    if (*deleted == profiles::ProfileDeletion::Declined) {
        TK_TRY(session.Outcome(tk::Fail("the profile was not deleted")));
        return session.Refuse("the profile " + Quoted(*listed) + " was not deleted");
    }
    TK_TRY(StoreOutcome(session, tk::Ok()));
    return Done{"", {{"deleted", *listed}}};
}

}  // namespace cli
