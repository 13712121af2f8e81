#include "cli/OptionAssignment.h"

#include <algorithm>

#include "cli/Names.h"
#include "cli/Session.h"
#include "msdossys/OptionsTable.h"
#include "platform/Encoding.h"
#include "toolkit/ClassicNumbers.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

const msdossys::Option* FindOption(std::string_view key) {
    for (const msdossys::Option& option : msdossys::kOptions) {
        if (SameWithoutCase(option.key, key)) return &option;
    }
    return nullptr;
}

std::string UnknownKey(const std::string& key) {
    for (const char* path : msdossys::kPathKeys) {
        if (SameWithoutCase(path, key)) return std::string(path) + " is shown for information only and cannot be set";
    }
    std::string keys;
    for (const msdossys::Option& option : msdossys::kOptions) keys += (keys.empty() ? "" : ", ") + std::string(option.key);
    return "the window has no option " + key + "; the options are " + keys;
}

Assignment Refused(const std::string& key, const std::string& value, const std::string& why) {
    return {key + "=" + value + ": " + why, std::nullopt};
}

// A click toggles between clear and checked; a greyed box becomes checked.
Assignment AssignCheckBox(Session& session, tk::CheckBox& box, const std::string& key, const std::string& value) {
    if (value != "0" && value != "1") return Refused(key, value, "a check box takes 0 (clear) or 1 (checked)");
    const int wanted = value == "1" ? tk::vbChecked : tk::vbUnchecked;
    session.ShowPageOf(box);
    for (int clicks = 0; box.Value() != wanted && clicks < 2; ++clicks) {
        if (!box.UserClick()) return Refused(key, value, "the check box cannot be changed now");
    }
    return {};
}

// The spin arrows, one step a click, until the value is reached or an arrow
// stops at its limit.
void SpinTo(tk::VScrollBar& spin, long long wanted) {
    for (int steps = 0; spin.Value() != wanted && steps < 1000; ++steps) {
        const int before = spin.Value();
        if (wanted > before ? !spin.UserArrowUp() : !spin.UserArrowDown()) return;
        if (spin.Value() == before) return;
    }
}

Assignment AssignDelay(Session& session, const windows::frmTarvik::DelayControls& field, const std::string& key,
                       const std::string& value, bool clamp) {
    const int upper = std::max(field.spin.Min(), field.spin.Max());
    // Digits, as a person types them; a minus is held to 0 by the field.
    const bool digits = value.find_first_not_of("0123456789", value.rfind('-', 0) == 0 ? 1 : 0) == std::string::npos;
    const std::optional<long long> wanted = digits ? tk::ParseWholeNumber(value) : std::nullopt;
    if (!wanted) return Refused(key, value, "the field takes whole seconds, 0 to " + std::to_string(upper));
    session.ShowPageOf(field.text);
    // Typing replaces the whole text, which the field selects on focus.
    if (field.text.UserFocus()) {
        (void)field.text.UserSetText(value);
    } else {
        SpinTo(field.spin, *wanted);
    }
    const std::string& shown = field.text.Text();
    if (tk::ParseWholeNumber(shown) == wanted) return {};
    if (!tk::ParseWholeNumber(shown)) return Refused(key, value, "the field shows " + shown + ", no whole number");
    const bool disabled = !field.text.EffectivelyEnabled();
    const std::string why = disabled ? " (the field is disabled while BootKeys=0; only its arrows move it)"
                                     : " (0 to " + std::to_string(upper) + ")";
    if (!clamp) {
        if (disabled) return Refused(key, value, "the field would hold it to " + shown + why + "; --clamp takes that");
        return Refused(key, value,
                       "the field takes 0 to " + std::to_string(upper) + " seconds; --clamp holds it to " + shown);
    }
    return {std::nullopt, key + "=" + value + " was held to " + shown + why};
}

// The list numbers its entries for the network setting shown now.
Assignment AssignMenuNumber(Session& session, const std::string& key, const std::string& value) {
    windows::frmTarvik& w = session.Window();
    tk::ComboBox& list = w.cmbBootMenuOption;
    const std::optional<long long> n = tk::ParseWholeNumber(value);
    if (!n || *n < 1 || *n > list.ListCount()) {
        std::string entries;
        for (const std::string& item : list.Items()) entries += "\n  " + item;
        return Refused(key, value,
                       "the Startup menu list " + std::string(w.chkNetwork.Value() == tk::vbChecked ? "with" : "without") +
                           " network support has the entries" + entries);
    }
    session.ShowPageOf(list);
    if (!list.UserSelect(static_cast<int>(*n - 1)) || w.lblBootMenuDefault.Caption() != std::to_string(*n))
        return Refused(key, value, "the Startup menu list cannot be changed now");
    return {};
}

}  // namespace

Assignment AssignOption(Session& session, const std::string& assignment, bool clamp) {
    const auto eq = assignment.find('=');
    const std::string given = assignment.substr(0, eq);
    const std::string value = assignment.substr(eq + 1);
    if (auto why = platform::AnsiCannotHold(assignment)) return {assignment + ": " + *why, std::nullopt};
    const msdossys::Option* option = FindOption(given);
    if (option == nullptr) return {UnknownKey(given), std::nullopt};
    const std::string key = option->key;
    windows::frmTarvik& w = session.Window();
    switch (option->form) {
    case msdossys::OptionForm::CheckBox: return AssignCheckBox(session, *w.OptionCheckBox(key), key, value);
    case msdossys::OptionForm::Delay: return AssignDelay(session, *w.OptionDelay(key), key, value, clamp);
    case msdossys::OptionForm::MenuNumber: return AssignMenuNumber(session, key, value);
    }
    return {UnknownKey(given), std::nullopt};
}

}  // namespace cli
