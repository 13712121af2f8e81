/*
 * Reports what a subcommand did to MSDOS.SYS by comparing two snapshots of it. The caller takes
 * one with TakeBefore ahead of any change and passes it to WriteDone once the work is over.
 */
#include "cli/WriteReport.h"

#include "cli/Session.h"
#include "cli/ValuesReport.h"
#include "msdossys/DriveStore.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/system/Platform.h"
#include "run/Program.h"

namespace cli {

Before TakeBefore(Session& session) {
    platform::Platform& platform = session.Program().GetPlatform();
    const char letter = session.Program().BootDriveLetter();
    return {platform.Files().ReadAll(msdossys::MsdosSysPath(letter)), msdossys::ReadMsdosSysValues(platform, letter)};
}

namespace {

// The entry of the drive's history that keeps the file a write replaced
// (the newest with its bytes: the same contents are kept once), or null.
json::Value KeptEntry(Session& session, const Before& before) {
    if (!before.bytes) return nullptr;
    const auto store = msdossys::DriveStore::Open(session.Program().GetPlatform(), session.Program().BootDriveLetter());
    if (!store) return nullptr;
    const auto entries = store->Entries();
    if (!entries) return nullptr;
    // Walks from the back to meet the newest entry first; an entry whose bytes cannot be read is
    // passed over.
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
        const auto bytes = store->Bytes(*entry);
        if (bytes && *bytes == *before.bytes)
            return json::Object{{"number", entry->number}, {"file", store->Describe(entry->file)}};
    }
    return nullptr;
}

}  // namespace

Done WriteDone(Session& session, const Before& before, const std::string& doneText) {
    const Before after = TakeBefore(session);
    // Compares the optional bytes, not the values, so a change in any byte counts. A file created
    // where none could be read is also a change, but its history entry is null.
    const bool changed = after.bytes != before.bytes;
    json::Object members{{"changed", changed},
                         {"before", OptionsJson(before.values)},
                         {"after", OptionsJson(after.values)},
                         {"history_entry", changed ? KeptEntry(session, before) : json::Value(nullptr)}};
    return {changed ? doneText : "", std::move(members)};
}

}  // namespace cli
