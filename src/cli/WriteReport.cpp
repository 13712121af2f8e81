#include "cli/WriteReport.h"

#include "cli/Session.h"
#include "cli/ValuesReport.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/Platform.h"
#include "run/Program.h"

namespace cli {

Before TakeBefore(Session& session) {
    platform::Platform& platform = session.Program().GetPlatform();
    const char letter = session.Program().BootDriveLetter();
    return {platform.Files().ReadAll(msdossys::MsdosSysPath(letter)), msdossys::ReadMsdosSysValues(platform, letter)};
}

Done WriteDone(Session& session, const Before& before, const std::string& doneText) {
    const Before after = TakeBefore(session);
    const bool changed = after.bytes != before.bytes;
    json::Object members{
        {"changed", changed}, {"before", OptionsJson(before.values)}, {"after", OptionsJson(after.values)}};
    return {changed ? doneText : "", std::move(members)};
}

}  // namespace cli
