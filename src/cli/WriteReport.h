#pragma once
#include <optional>
#include <string>

#include "cli/Outcome.h"
#include "msdossys/MsdosSysValues.h"

namespace cli {

class Session;

// What MSDOS.SYS of the boot drive held before an action that may write it.
struct Before {
    std::optional<std::string> bytes;  // none when there was no file to read
    msdossys::MsdosSysValues values;
};
Before TakeBefore(Session& session);

// What the action did to MSDOS.SYS: "changed" (whether its bytes are other
// than before), the options before and after, the history entry that keeps
// the replaced file, and the text for a person.
Done WriteDone(Session& session, const Before& before, const std::string& doneText);

}  // namespace cli
