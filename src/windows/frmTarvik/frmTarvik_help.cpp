// Instant Help: the panel that explains the control under the pointer or
// with the focus, and the switch that hides it.
#include <initializer_list>
#include <utility>

#include "msdossys/OptionsTable.h"
#include "profiles/WindowSettings.h"
#include "run/Program.h"
#include "windows/frmTarvik/InstantHelpTable.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace windows {
namespace {

// Runs after what the event already does (the delay fields select their
// text on the focus).
void AddHandler(std::function<void()>& event, std::function<void()> more) {
    if (!event) {
        event = std::move(more);
        return;
    }
    event = [first = std::move(event), more = std::move(more)] {
        first();
        more();
    };
}

struct Binding {
    const char* key;
    std::initializer_list<tk::Control*> pointer;  // whose pointer moves send the key
    std::initializer_list<tk::Control*> focus;    // whose arrival of the focus sends it
};

}  // namespace

// The scroll bars, the boxes behind the delay fields, the warning, the
// instructions, the icon, the path labels and the panel itself (but its
// text) have no help: moving over them leaves the panel as it is. The
// [Options] keys find their controls through the window's one map of them.
void frmTarvik::ConnectInstantHelp() {
    const auto bind = [this](const std::string& key, std::initializer_list<tk::Control*> pointer,
                             std::initializer_list<tk::Control*> focus) {
        for (tk::Control* c : pointer) AddHandler(c->MouseMove, [this, key] { ShowInstantHelp(key); });
        for (tk::Control* c : focus) AddHandler(c->GotFocus, [this, key] { ShowInstantHelp(key); });
    };
    for (const msdossys::Option& option : msdossys::kOptions) {
        if (tk::CheckBox* box = OptionCheckBox(option.key)) bind(option.key, {box}, {box});
        if (const auto delay = OptionDelay(option.key)) bind(option.key, {&delay->label, &delay->text}, {&delay->text});
    }
    const Binding bindings[] = {
        {"About", {&cmdAbout}, {&cmdAbout}},
        {"Apply", {&cmdApply}, {&cmdApply}},
        {"Cancel", {&cmdCancel}, {&cmdCancel}},
        {"Delete", {&cmdDeleteProfile}, {&cmdDeleteProfile}},
        {"DisplayProfile", {&cmdDisplayProfile}, {&cmdDisplayProfile}},
        {"Help", {&cmdHelp}, {&cmdHelp}},
        {"OK", {&cmdOK}, {&cmdOK}},
        {"Reset", {&cmdReset}, {&cmdReset}},
        {"SaveProfile", {&cmdSaveProfile}, {&cmdSaveProfile}},
        {"LoadProfile", {&cmdLoadProfile}, {&cmdLoadProfile}},
        {"RestoreOriginal", {&cmdRestoreOriginal}, {&cmdRestoreOriginal}},
        {"Profiles", {&lstProfiles}, {}},
        // The lists themselves have no pointer help; their labels speak for them.
        {"Boot Drive", {&lblBootDrive}, {&drvBootDrive}},
        {"DefaultBootMenuOption", {&lblDefaultBootMenuOption}, {&cmbBootMenuOption}},
        {"DoNotRestart", {&optDoNotRestart}, {&optDoNotRestart}},
        {"LogoffCurrentUser", {&optLogoffCurrentUser}, {&optLogoffCurrentUser}},
        {"Shutdown", {&optShutdown}, {&optShutdown}},
        {"RestartComputer", {&optRestartComputer}, {&optRestartComputer}},
        {"ForceTasks", {&chkForceTasks}, {&chkForceTasks}},
        {"ShowInstantHelp", {&chkShowInstantHelp}, {&chkShowInstantHelp}},
        {"WinDriveDir", {&fraWinDrvDirs}, {}},
    };
    for (const Binding& b : bindings) bind(b.key, b.pointer, b.focus);
    // The empty parts of the window and its pages, and the help text itself.
    const auto clear = [this] { ShowInstantHelp("IHClear"); };
    MouseMove = clear;
    for (auto& page : pages_) page->MouseMove = clear;
    tabTarvik.MouseMove = clear;
    lblInstantHelp.MouseMove = clear;

    chkShowInstantHelp.Click = [this] { OnShowInstantHelpClick(); };
}

// Pointer moves arrive many times a second; each one looks its key up and
// sets both captions again, which change nothing when they are the same.
void frmTarvik::ShowInstantHelp(const std::string& key) {
    if (chkShowInstantHelp.Value() == tk::vbUnchecked) return;
    const std::string& quote = run::Program::Quote;
    if (std::optional<InstantHelp> help = FindInstantHelp(key, quote, program_.ProductName())) {
        lblInstantHelpTitle.SetCaption(help->title);
        lblInstantHelp.SetCaption(help->text);
        return;
    }
    lblInstantHelpTitle.SetCaption("<IH Referential Integrity Error>");
    lblInstantHelp.SetCaption("The IH reference " + quote + key + quote + " was not found!");
    program_.GetDisplay().Beep();
}

// The steps are relative, so only a real change of the panel's state moves
// anything: a grey switch after a ticked one keeps the panel, and the
// window keeps its height.
void frmTarvik::SetInstantHelpVisible(std::int16_t show) {
    const bool shown = show != 0;
    if (fraInstantHelp.Visible() == shown) return;
    const tk::Twips h = shown ? fraInstantHelp.Height() : -fraInstantHelp.Height();
    fraInstantHelp.SetVisible(shown);
    tabTarvik.SetHeight(tabTarvik.Height() + h);
    SetHeight(Height() + h);
    cmdAbout.SetTop(cmdAbout.Top() + h);
    for (tk::CommandButton* button : {&cmdOK, &cmdCancel, &cmdApply}) button->SetTop(cmdAbout.Top());
}

void frmTarvik::OnShowInstantHelpClick() {
    const int value = chkShowInstantHelp.Value();
    SetInstantHelpVisible(static_cast<std::int16_t>(value));
    profiles::SaveShowInstantHelp(program_.Store(), program_.ProductName(), std::to_string(value));
}

}  // namespace windows
