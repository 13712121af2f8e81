#include "msdossys/History.h"

#include "msdossys/DriveStore.h"
#include "platform/system/Platform.h"

namespace msdossys {

KeepReplaced KeepInHistory(const platform::Platform& platform, char drive, std::string cause) {
    return [&platform, drive, cause = std::move(cause)](const std::string& replaced) -> tk::Result<void> {
        auto store = DriveStore::Open(platform, drive);
        if (!store) return tk::Fail("the MSDOS.SYS it replaces could not be kept: " + store.reason());
        auto original = store->Original();
        tk::Result<void> kept = original ? (*original ? store->Keep(replaced, cause)
                                                      : store->SetOriginal(replaced, "as first found, before " + cause))
                                         : tk::Result<void>(original.error());
        if (!kept)
            return tk::Fail("the MSDOS.SYS it replaces could not be kept in the history of drive " + store->Summary() +
                            ": " + kept.reason());
        return tk::Ok();
    };
}

tk::Result<void> RestoreHistoryEntry(platform::Platform& platform, char drive, int number) {
    auto store = DriveStore::Open(platform, drive);
    TK_TRY(store);
    auto entries = store->Entries();
    if (!entries) return tk::Fail("the history of drive " + store->Summary() + " cannot be read: " + entries.reason());
    if (number < 1 || number > static_cast<int>(entries->size()))
        return tk::Fail(
            "the history of drive " + store->Summary() + " has no entry " + std::to_string(number) +
            (entries->empty() ? "; it is empty" : "; its entries are 1 to " + std::to_string(entries->size())));
    const HistoryEntry& entry = (*entries)[static_cast<std::size_t>(number - 1)];
    auto bytes = store->Bytes(entry);
    if (!bytes)
        return tk::Fail("entry " + std::to_string(number) + " of drive " + store->Summary() +
                        " cannot be read: " + bytes.reason());
    const WriteOutcome outcome = RewriteMsdosSysBytes(
        platform.Files(), drive, *bytes, KeepInHistory(platform, drive, "history restore " + std::to_string(number)));
    if (outcome) return tk::Ok();
    const std::string sys = MsdosSysPath(drive);
    return tk::Fail(outcome.reason() + ". " + LeftAfterFailure(outcome.error(), sys, MsdosOldPath(drive)));
}

}  // namespace msdossys
