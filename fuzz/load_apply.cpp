// The start-up, one change and Apply, headless, on a fuzzed MSDOS.SYS.
// Input: one byte that picks the change, then a text NUL the bytes of
// MSDOS.SYS. The text is what the person types or pastes into a delay
// field, or its first byte the entry picked from the boot-menu list.
//
// Promises: no crash and no question nobody scripted (the scripted person
// answers OK to every message and fails on any question); after an Apply
// that went through, MSDOS.SYS has the 47 lines and one more for each key
// line and section it keeps, each ended by CR LF, it keeps exactly the other
// keys and sections of the file before, and MSDOS.OLD is byte for byte the
// MSDOS.SYS from before the Apply; after one that did not, MSDOS.SYS is as
// it was.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Main.h"
#include "app/Application.h"
#include "msdossys/OtherKeys.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "platform/system/Platform.h"
#include "support/SampleDrive.h"
#include "support/ScriptedDisplay.h"
#include "support/TempDrive.h"
#include "toolkit/Status.h"

namespace {

using fuzzsupport::Require;
using windows::frmTarvik;
namespace fs = std::filesystem;

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

// One drive, platform and registry for the whole run, past its first start.
struct Setting {
    Setting() {
        platform.SetClock(std::make_shared<testsupport::FixedClock>());
        platform.SetExitRequestHandler([](win::UINT) { return false; });
        testsupport::ScriptedDisplay display;
        run::Program program(platform, display);
        (void)program.Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    }
    testsupport::TempDrive temp;
    platform::Platform platform{temp.Config()};
};

// Clicks a control as the person would: on its page, shown first.
bool OnItsPage(frmTarvik& w, tk::Control& control, const std::function<bool()>& act) {
    for (int page = 0; page < frmTarvik::kPageCount; ++page)
        if (control.Container() == &w.fraTab(page)) (void)w.tabTarvik.UserSelectTab(page);
    return act();
}

// Keys type only printable characters and Backspace, as the Qt text box
// passes them on.
std::string Typed(const std::string& keys) {
    std::string typed;
    for (const char c : keys)
        if (c == '\b' || static_cast<unsigned char>(c) >= 0x20) typed += c;
    return typed;
}

// The changes the first byte picks from.
bool Change(frmTarvik& w, std::uint8_t pick, const std::string& typed) {
    std::vector<tk::CheckBox*> boxes = {&w.chkBootMenu, &w.chkBootMulti,    &w.chkBootSafe, &w.chkBootKeys,
                                        &w.chkBootGUI,  &w.chkBootWin,      &w.chkLoadTop,  &w.chkLogo,
                                        &w.chkNetwork,  &w.chkDoubleBuffer, &w.chkDRVSpace, &w.chkDBLSpace,
                                        &w.chkBootWarn};
    const std::size_t kinds = boxes.size() + 6;
    const std::size_t kind = pick % kinds;
    if (kind < boxes.size()) return OnItsPage(w, *boxes[kind], [&] { return boxes[kind]->UserClick(); });
    tk::TextBox& field = kind % 2 ? w.txtBootDelay : w.txtBootMenuDelay;
    switch (kind - boxes.size()) {
    case 0:
    case 1: return OnItsPage(w, field, [&] { return field.UserTypeText(Typed(typed)); });
    case 2:
    case 3: return OnItsPage(w, field, [&] { return field.UserSetText(typed); });
    case 4: {
        const int count = w.cmbBootMenuOption.ListCount();
        const int index = count == 0 ? 0 : (typed.empty() ? 0 : static_cast<std::uint8_t>(typed[0])) % count;
        return OnItsPage(w, w.cmbBootMenuOption, [&] { return w.cmbBootMenuOption.UserSelect(index); });
    }
    default: return OnItsPage(w, w.vscBootDelay, [&] { return w.vscBootDelay.UserArrowUp(); });
    }
}

// Lines as the INI code counts them: CR LF, a lone CR and a lone LF each
// end one; true only when every end is CR LF and the last line has one.
bool HasLinesEndedByCrLf(const std::string& text, std::size_t lines) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') return false;
        if (text[i] != '\r') continue;
        if (i + 1 == text.size() || text[i + 1] != '\n') return false;
        ++count;
        ++i;
    }
    return count == lines && !text.empty() && text.back() == '\n';
}

// Only MSDOS.SYS, with its attributes, as on a boot drive.
void PutMsdosSys(const testsupport::TempDrive& temp, const std::string& bytes) {
    for (const auto& entry : fs::directory_iterator(temp.DriveFolder())) fs::remove_all(entry.path());
    temp.WriteFile("MSDOS.SYS", bytes);
    Require(temp.SetDosAttributes("MSDOS.SYS", kSystemAttributes), "MSDOS.SYS is put on the drive");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setting setting;
    if (size == 0) return 0;
    const auto fields = fuzzsupport::Fields(data + 1, size - 1, 2);
    PutMsdosSys(setting.temp, fields[1]);

    testsupport::ScriptedDisplay display;
    app::Application application(setting.platform, display);
    try {
        app::Main(application);
    } catch (const tk::ProgramEnded&) {
        return 0;
    }
    frmTarvik* w = application.frmTarvik.IfLoaded();
    Require(w != nullptr, "the main window is loaded");
    Require(!w->cmdApply.Enabled(), "the window opens with nothing to apply");

    // The start-up may have rewritten the file (its BootFailSafe lines).
    const auto previous = setting.temp.ReadFile("MSDOS.SYS");
    Require(previous.has_value(), "MSDOS.SYS is there after the start-up");
    (void)Change(*w, data[0], fields[0]);
    const bool toApply = w->cmdApply.Enabled();
    const std::size_t boxesBefore = display.Boxes().size();
    (void)w->cmdApply.UserClick();
    const auto now = setting.temp.ReadFile("MSDOS.SYS");
    Require(now.has_value(), "MSDOS.SYS is there after Apply");

    if (toApply && !w->cmdApply.Enabled()) {
        const msdossys::OtherKeys kept = msdossys::OtherKeysOf(*previous);
        std::size_t lines = 47 + kept.options.size() + kept.paths.size();
        for (const auto& section : kept.sections) lines += 1 + section.size();
        Require(HasLinesEndedByCrLf(*now, lines), "MSDOS.SYS has 47 lines and the kept ones, each ended by CR LF",
                *now);
        const msdossys::OtherKeys after = msdossys::OtherKeysOf(*now);
        Require(after.options == kept.options && after.paths == kept.paths && after.sections == kept.sections,
                "MSDOS.SYS keeps the other keys and sections as they were", *now);
        Require(setting.temp.ReadFile("MSDOS.OLD") == previous, "MSDOS.OLD is the previous MSDOS.SYS");
        return 0;
    }
    Require(*now == *previous, "MSDOS.SYS is as it was when nothing was applied");
    if (toApply) Require(display.Boxes().size() > boxesBefore, "a failed Apply is told");
    return 0;
}
