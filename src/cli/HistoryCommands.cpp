// history list|show|diff|restore: the files the writes on the boot drive
// replaced, kept in the program's own record of the drive.
#include <cstdio>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "msdossys/DriveStore.h"
#include "msdossys/History.h"
#include "msdossys/LineDiff.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/Platform.h"
#include "platform/TextLines.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

using msdossys::HistoryEntry;

// The boot drive as the main window takes it, and its record; a drive the
// program cannot keep a record of is told.
struct Record {
    char drive = 'C';
    std::optional<msdossys::DriveStore> store;
    std::vector<HistoryEntry> entries;
};

bool OpenRecord(Session& session, Record& record) {
    (void)session.Window();
    record.drive = session.Program().BootDriveLetter();
    auto store = msdossys::DriveStore::Open(session.Program().GetPlatform(), record.drive);
    if (!store) {
        session.Display().Note("the history of drive " + std::string(1, record.drive) +
                               ": cannot be read: " + store.reason());
        return false;
    }
    auto entries = store->Entries();
    if (!entries) {
        session.Display().Note("the history of drive " + store->Summary() + " cannot be read: " + entries.reason());
        return false;
    }
    record.entries = std::move(*entries);
    record.store.emplace(std::move(*store));
    return true;
}

const HistoryEntry* Numbered(Session& session, const Record& record, int number) {
    if (number >= 1 && number <= static_cast<int>(record.entries.size()))
        return &record.entries[static_cast<std::size_t>(number - 1)];
    session.Display().Note(
        "the history of drive " + record.store->Summary() + " has no entry " + std::to_string(number) +
        (record.entries.empty() ? "; it is empty" : "; its entries are 1 to " + std::to_string(record.entries.size())));
    return nullptr;
}

std::optional<std::string> BytesOf(Session& session, const Record& record, const HistoryEntry& entry) {
    auto bytes = record.store->Bytes(entry);
    if (bytes) return std::move(*bytes);
    session.Display().Note("entry " + std::to_string(entry.number) + " cannot be read: " + bytes.reason());
    return std::nullopt;
}

std::string Label(const HistoryEntry& entry) {
    return "entry " + std::to_string(entry.number) + " (" + entry.date + " " + entry.time + ", " + entry.cause + ")";
}

std::string Json(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

int Print(Session& session, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return session.Outcome(true);
}

}  // namespace

int HistoryList(Session& session, bool json) {
    Record record;
    if (!OpenRecord(session, record)) return kRefused;
    std::string out = json ? "[" : "";
    for (const HistoryEntry& e : record.entries) {
        if (json) {
            out += std::string(e.number == 1 ? "\n" : ",\n") + "  {\"number\": " + std::to_string(e.number) +
                   ", \"date\": " + Json(e.date) + ", \"time\": " + Json(e.time) + ", \"cause\": " + Json(e.cause) +
                   ", \"original\": " + (e.original ? "true" : "false") +
                   ", \"file\": " + Json(record.store->Describe(e.file)) + "}";
        } else {
            out += std::to_string(e.number) + "  " + e.date + " " + e.time + "  " + e.cause + "\n";
        }
    }
    if (json) out += record.entries.empty() ? "]\n" : "\n]\n";
    if (!json && record.entries.empty())
        session.Display().Note("drive " + record.store->Summary() + " has no original and no history yet");
    return Print(session, out);
}

int HistoryShow(Session& session, int number) {
    Record record;
    if (!OpenRecord(session, record)) return kRefused;
    const HistoryEntry* entry = Numbered(session, record, number);
    if (entry == nullptr) return kRefused;
    const auto bytes = BytesOf(session, record, *entry);
    return bytes ? Print(session, *bytes) : kRefused;
}

// Against the drive's MSDOS.SYS as it is now, or against a second entry.
int HistoryDiff(Session& session, int number, std::optional<int> other) {
    Record record;
    if (!OpenRecord(session, record)) return kRefused;
    const HistoryEntry* from = Numbered(session, record, number);
    const HistoryEntry* to = other ? Numbered(session, record, *other) : nullptr;
    if (from == nullptr || (other && to == nullptr)) return kRefused;
    const auto fromBytes = BytesOf(session, record, *from);
    if (!fromBytes) return kRefused;
    std::optional<std::string> toBytes;
    std::string toName;
    if (to != nullptr) {
        toBytes = BytesOf(session, record, *to);
        toName = Label(*to);
    } else {
        const platform::DosFiles& files = session.Program().GetPlatform().Files();
        const std::string sys = msdossys::MsdosSysPath(record.drive);
        toBytes = files.ReadAll(sys);
        toName = sys;
        if (!toBytes) session.Display().Note(files.Describe(sys) + " cannot be read: " + files.LastErrorText());
    }
    if (!toBytes) return kRefused;
    return Print(session, msdossys::UnifiedDiff(platform::SplitLines(*fromBytes), platform::SplitLines(*toBytes),
                                                Label(*from), toName));
}

int HistoryRestore(Session& session, int number) {
    (void)session.Window();
    const char drive = session.Program().BootDriveLetter();
    if (auto restored = msdossys::RestoreHistoryEntry(session.Program().GetPlatform(), drive, number); !restored) {
        session.Display().Note(restored.reason());
        return kRefused;
    }
    return Print(session,
                 "Entry " + std::to_string(number) + " of the history is now " + msdossys::MsdosSysPath(drive) + "\n");
}

}  // namespace cli
