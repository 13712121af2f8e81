#pragma once
#include <optional>
#include <string>

namespace cli {

class Session;

// What became of one KEY=VALUE of `set`.
struct Assignment {
    // Why the window did not take it; none when it did.
    std::optional<std::string> refused;
    // What the control made of a value it took otherwise than given (a
    // delay held to its range), for the person to know.
    std::optional<std::string> note;
};

// Changes one option on the main window as a person would: a click on the
// check box, the number typed into a delay field (or, while the field is
// disabled, its spin arrows), the entry chosen in the Startup-menu list,
// each on its page. A value the control would take otherwise than given (a
// delay out of its range) is refused with the range, unless `clamp` asks
// for the control's own holding, which the note then tells.
Assignment AssignOption(Session& session, const std::string& assignment, bool clamp);

}  // namespace cli
