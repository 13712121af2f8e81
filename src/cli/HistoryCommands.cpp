// history list|show|diff|restore: the files the writes on the boot drive
// replaced, kept in the program's own record of the drive.
#include <string>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/HeadlessDisplay.h"
#include "cli/Session.h"
#include "msdossys/DriveStore.h"
#include "msdossys/History.h"
#include "msdossys/LineDiff.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/system/Platform.h"
#include "platform/base/TextLines.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

using msdossys::HistoryEntry;

// The boot drive as the main window takes it, and its record; a drive the
// program cannot keep a record of is told.
struct Record {
    char drive = 'C';
    msdossys::DriveStore store;
    std::vector<HistoryEntry> entries;
};

tk::Result<Record> OpenRecord(Session& session) {
    (void)session.Window();
    const char drive = session.Program().BootDriveLetter();
    auto store = msdossys::DriveStore::Open(session.Program().GetPlatform(), drive);
    if (!store)
        return session.Refuse("the history of drive " + std::string(1, drive) + ": cannot be read: " + store.reason());
    auto entries = store->Entries();
    if (!entries)
        return session.Refuse("the history of drive " + store->Summary() + " cannot be read: " + entries.reason());
    return Record{drive, std::move(*store), std::move(*entries)};
}

tk::Result<const HistoryEntry*> Numbered(Session& session, const Record& record, int number) {
    if (number >= 1 && number <= static_cast<int>(record.entries.size()))
        return &record.entries[static_cast<std::size_t>(number - 1)];
    return session.Refuse(
        "the history of drive " + record.store.Summary() + " has no entry " + std::to_string(number) +
        (record.entries.empty() ? "; it is empty" : "; its entries are 1 to " + std::to_string(record.entries.size())));
}

tk::Result<std::string> BytesOf(Session& session, const Record& record, const HistoryEntry& entry) {
    auto bytes = record.store.Bytes(entry);
    if (!bytes) return session.Refuse("entry " + std::to_string(entry.number) + " cannot be read: " + bytes.reason());
    return std::move(*bytes);
}

std::string Label(const HistoryEntry& entry) {
    return "entry " + std::to_string(entry.number) + " (" + entry.date + " " + entry.time + ", " + entry.cause + ")";
}

// A file's text for the terminal: its line ends kept, every other control
// byte shown as an escape.
std::string VisibleText(const std::string& text) {
    std::string shown;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended) end = text.size();
        std::size_t content = end;
        if (ended && content > start && text[content - 1] == '\r') --content;
        shown += Visible(text.substr(start, content - start));
        shown += text.substr(content, (ended ? end + 1 : end) - content);
        start = ended ? end + 1 : end;
    }
    return shown;
}

}  // namespace

Outcome HistoryList(Session& session) {
    auto record = OpenRecord(session);
    if (!record) return record.error();
    std::string text;
    json::Array entries;
    for (const HistoryEntry& e : record->entries) {
        text += std::to_string(e.number) + "  " + e.date + " " + e.time + "  " + Visible(e.cause) + "\n";
        entries.emplace_back(json::Object{{"number", e.number},
                                          {"date", e.date},
                                          {"time", e.time},
                                          {"cause", e.cause},
                                          {"original", e.original},
                                          {"file", record->store.Describe(e.file)}});
    }
    if (record->entries.empty())
        session.Display().Note("drive " + record->store.Summary() + " has no original and no history yet");
    return Done{text, {{"drive", std::string(1, record->drive)}, {"entries", std::move(entries)}}};
}

Outcome HistoryShow(Session& session, int number) {
    auto record = OpenRecord(session);
    if (!record) return record.error();
    const auto entry = Numbered(session, *record, number);
    if (!entry) return entry.error();
    auto bytes = BytesOf(session, *record, **entry);
    if (!bytes) return bytes.error();
    return Done{VisibleText(*bytes), {{"number", number}, {"text", *bytes}}};
}

// Against the drive's MSDOS.SYS as it is now, or against a second entry.
Outcome HistoryDiff(Session& session, int number, std::optional<int> other) {
    auto record = OpenRecord(session);
    if (!record) return record.error();
    const auto from = Numbered(session, *record, number);
    if (!from) return from.error();
    auto fromBytes = BytesOf(session, *record, **from);
    if (!fromBytes) return fromBytes.error();
    std::string toBytes;
    std::string toName;
    if (other) {
        const auto to = Numbered(session, *record, *other);
        if (!to) return to.error();
        auto bytes = BytesOf(session, *record, **to);
        if (!bytes) return bytes.error();
        toBytes = std::move(*bytes);
        toName = Label(**to);
    } else {
        TK_TRY(session.NeedMsdosSys());
        const platform::DosFiles& files = session.Program().GetPlatform().Files();
        const std::string sys = msdossys::MsdosSysPath(record->drive);
        auto read = files.ReadAll(sys);
        if (!read) return session.Refuse(files.Describe(sys) + " cannot be read: " + files.LastErrorText());
        toBytes = std::move(*read);
        toName = sys;
    }
    const std::string diff =
        msdossys::UnifiedDiff(platform::SplitLines(*fromBytes), platform::SplitLines(toBytes), Label(**from), toName);
    return Done{VisibleText(diff), {{"diff", diff}}};
}

Outcome HistoryRestore(Session& session, int number) {
    TK_TRY(session.NeedUsableDrive());
    const char drive = session.Program().BootDriveLetter();
    if (auto restored = msdossys::RestoreHistoryEntry(session.Program().GetPlatform(), drive, number); !restored)
        return session.Refuse(restored.reason());
    return Done{"Entry " + std::to_string(number) + " of the history is now " + msdossys::MsdosSysPath(drive) + "\n",
                {{"changed", true}, {"restored_entry", number}}};
}

}  // namespace cli
