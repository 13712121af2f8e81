/*
 * Carries one KEY=VALUE text to the control on the main window that holds the option. AssignOption
 * splits the text, finds the key in the options table and picks a helper by the entry's form. The
 * helper checks the value, works the control through frmTarvik and turns a failure into a refusal
 * with the window's reason. Applying the changes is left to the caller, so `set` can still write
 * nothing after a refusal.
 */
#include "cli/OptionAssignment.h"

#include <algorithm>

#include "cli/HeadlessDisplay.h"
#include "cli/Session.h"
#include "msdossys/OptionsTable.h"
#include "platform/base/Encoding.h"
#include "toolkit/ClassicNumbers.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

const msdossys::Option* FindOption(std::string_view key) {
    for (const msdossys::Option& option : msdossys::kOptions) {
        if (tk::SameWithoutCase(option.key, key)) return &option;
    }
    return nullptr;
}

// Path keys are looked for first, so a key that is shown but cannot be set is not called unknown.
std::string UnknownKey(const std::string& key) {
    for (const char* path : msdossys::kPathKeys) {
        if (tk::SameWithoutCase(path, key))
            return std::string(path) + " is shown for information only and cannot be set";
    }
    std::string keys;
    for (const msdossys::Option& option : msdossys::kOptions)
        keys += (keys.empty() ? "" : ", ") + std::string(option.key);
    return "the window has no option " + key + "; the options are " + keys;
}

Assignment Refused(const std::string& key, const std::string& value, const std::string& why) {
    return {key + "=" + value + ": " + why, std::nullopt};
}

Assignment AssignCheckBox(windows::frmTarvik& w, const std::string& key, const std::string& value) {
    if (value != "0" && value != "1") return Refused(key, value, "a check box takes 0 (clear) or 1 (checked)");
    const tk::Result<void> clicked = w.ClickOptionCheckBoxTo(key, value == "1");
    if (!clicked) return Refused(key, value, clicked.reason());
    return {};
}

Assignment AssignDelay(windows::frmTarvik& w, const std::string& key, const std::string& value, bool clamp) {
    // Digits, as a person types them; a minus is held to 0 by the field.
    const bool digits =
        !value.empty() && value.find_first_not_of("0123456789", value.rfind('-', 0) == 0 ? 1 : 0) == std::string::npos;
    // "-5" is tested from its second character and so passes as digits. A lone "-" passes too,
    // which leaves the parser to decide on it.
    const std::optional<long long> parsed = digits ? tk::ParseWholeNumber(value) : std::nullopt;
    const std::string range = "0 to " + std::to_string(w.DelayFieldUpper(key));
    if (!parsed) return Refused(key, value, "the field takes whole seconds, " + range);
    const long long wanted = *parsed;
    const tk::Result<windows::frmTarvik::DelayTyped> typed = w.TypeIntoDelayField(key, value, wanted);
    if (!typed) return Refused(key, value, typed.reason());
    const std::string& shown = typed->shown;
    const std::optional<long long> held = tk::ParseWholeNumber(shown);
    // Compared as numbers, so "007" is taken when the field shows "7".
    if (held && *held == wanted) return {};
    if (!held) return Refused(key, value, "the field shows " + shown + ", no whole number");
    const std::string why =
        typed->disabled ? " (the field is disabled while BootKeys=0; only its arrows move it)" : " (" + range + ")";
    // The field has already been typed into, and this refusal does not put the old value back;
    // `set` relies on not pressing Apply after a refusal. With an upper limit of 99, a typed 120
    // that ends as 99 is refused here, while `clamp` leads to the note "KEY=120 was held to 99 (0
    // to 99)".
    if (!clamp) {
        if (typed->disabled)
            return Refused(key, value, "the field would hold it to " + shown + why + "; --clamp takes that");
        return Refused(key, value, "the field takes " + range + " seconds; --clamp holds it to " + shown);
    }
    return {std::nullopt, key + "=" + value + " was held to " + shown + why};
}

// The list numbers its entries for the network setting shown now.
Assignment AssignMenuNumber(windows::frmTarvik& w, const std::string& key, const std::string& value) {
    const std::optional<long long> n = tk::ParseWholeNumber(value);
    const std::vector<std::string> entries = w.BootMenuEntries();
    // Entries count from 1, so 0 is refused, as is any number while the list is empty. The upper
    // bound also keeps n within reach of the int cast below.
    if (!n || *n < 1 || *n > static_cast<long long>(entries.size())) {
        std::string listed;
        for (const std::string& item : entries) listed += "\n  " + item;
        return Refused(key, value,
                       "the Startup menu list " + std::string(w.NetworkSupportShown() ? "with" : "without") +
                           " network support has the entries" + listed);
    }
    const tk::Result<void> chosen = w.ChooseBootMenuEntry(static_cast<int>(*n));
    if (!chosen) return Refused(key, value, chosen.reason());
    return {};
}

}  // namespace

Assignment AssignOption(Session& session, const std::string& assignment, bool clamp) {
    const auto eq = assignment.find('=');
    const std::string given = assignment.substr(0, eq);
    // Splits at the first '=', so "A=b=c" has the value "b=c". The caller must pass an '=':
    // without one, npos + 1 wraps to 0 and the whole text becomes both key and value.
    const std::string value = assignment.substr(eq + 1);
    if (auto why = platform::AnsiCannotHold(assignment)) return {assignment + ": " + *why, std::nullopt};
    const msdossys::Option* option = FindOption(given);
    if (option == nullptr) return {UnknownKey(given), std::nullopt};
    const std::string key = option->key;
    windows::frmTarvik& w = session.Window();
    switch (option->form) {
    case msdossys::OptionForm::CheckBox: return AssignCheckBox(w, key, value);
    case msdossys::OptionForm::Delay: return AssignDelay(w, key, value, clamp);
    case msdossys::OptionForm::MenuNumber: return AssignMenuNumber(w, key, value);
    }
    return {UnknownKey(given), std::nullopt};
}

}  // namespace cli
