#include "msdossys/DriveStore.h"

#include <algorithm>
#include <cstdio>

#include "platform/system/Platform.h"
#include "platform/base/TextLines.h"

namespace msdossys {
namespace {

constexpr const char* kOriginal = "MSDOS.BAK";
constexpr const char* kIndex = "index.txt";
constexpr const char* kDescription = "drive.txt";
constexpr std::string_view kHistoryPrefix = "history/H";
constexpr std::string_view kHistorySuffix = ".SYS";
constexpr std::size_t kNumberDigits = 6;

std::string Padded(int n, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", width, n);
    return text;
}

// A cause is one line of the index: no tab, no line break.
std::string OneField(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

int HistoryNumber(std::string_view file) {
    if (!IsHistoryFileName(file)) return 0;
    return std::stoi(std::string(file.substr(kHistoryPrefix.size(), kNumberDigits)));
}

}  // namespace

bool IsHistoryFileName(std::string_view file) {
    if (file.size() != kHistoryPrefix.size() + kNumberDigits + kHistorySuffix.size()) return false;
    if (file.substr(0, kHistoryPrefix.size()) != kHistoryPrefix || !file.ends_with(kHistorySuffix)) return false;
    const std::string_view digits = file.substr(kHistoryPrefix.size(), kNumberDigits);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<IndexLine> ParseIndex(std::string_view text) {
    std::vector<IndexLine> lines;
    for (const std::string& line : platform::SplitLines(text)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        while (fields.size() < 3) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos) break;
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        if (fields.size() < 3) continue;
        fields.push_back(line.substr(start));
        if (fields[0] != kOriginal && !IsHistoryFileName(fields[0])) continue;
        lines.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return lines;
}

DriveStore::DriveStore(const platform::Platform& platform, platform::DriveIdentity identity, std::string folder)
    : platform_(&platform), files_(&platform.OwnFiles()), identity_(std::move(identity)), folder_(std::move(folder)) {}

tk::Result<DriveStore> DriveStore::Open(const platform::Platform& platform, char drive) {
    auto identity = platform.IdentifyDrive(drive);
    if (!identity)
        return tk::Fail(std::string("the drive ") + drive + ": is not mapped or its folder or image cannot be found");
    const platform::OwnFolder& files = platform.OwnFiles();
    std::string folder = "drives/" + identity->name;
    // An image renamed since: its record is found by its device and inode.
    if (!identity->alias.empty() && !files.Read(folder + "/" + kDescription)) {
        const auto names = files.LastFailure() == platform::FileError::NotFound ? files.List("drives") : std::nullopt;
        if (!names)
            return tk::Fail("the record of drive " + identity->summary + " cannot be read: " + files.LastErrorText());
        for (const std::string& name : *names) {
            const auto text = files.Read("drives/" + name + "/" + kDescription);
            const auto lines = text ? platform::SplitLines(*text) : std::vector<std::string>{};
            if (std::find(lines.begin(), lines.end(), identity->alias) == lines.end()) continue;
            folder = "drives/" + name;
            break;
        }
    }
    return DriveStore(platform, std::move(*identity), std::move(folder));
}

std::string DriveStore::Describe(std::string_view file) const { return files_->Describe(Path(file)); }

tk::Error DriveStore::Failed() const { return tk::Fail(files_->LastErrorText()); }

DriveStore::Line DriveStore::Dated(std::string file, const std::string& cause) const {
    const platform::LocalTime now = platform_->Now();
    return {std::move(file), Padded(now.year, 4) + "-" + Padded(now.month, 2) + "-" + Padded(now.day, 2),
            Padded(now.hour, 2) + ":" + Padded(now.minute, 2) + ":" + Padded(now.second, 2), OneField(cause)};
}

tk::Result<std::vector<DriveStore::Line>> DriveStore::ReadIndex() const {
    const auto text = files_->Read(Path(kIndex));
    if (!text) {
        if (files_->LastFailure() == platform::FileError::NotFound) return std::vector<Line>{};
        return Failed();
    }
    return ParseIndex(*text);
}

tk::Result<void> DriveStore::WriteIndex(const std::vector<Line>& lines) const {
    std::string text;
    for (const Line& line : lines) text += line.file + "\t" + line.date + "\t" + line.time + "\t" + line.cause + "\n";
    if (!files_->Write(Path(kIndex), text)) return Failed();
    return tk::Ok();
}

// Written once, at the record's first write; a person reads it to tell the
// records apart.
tk::Result<void> DriveStore::WriteDescription() const {
    if (files_->Read(Path(kDescription))) return tk::Ok();
    if (files_->LastFailure() != platform::FileError::NotFound) return Failed();
    const Line now = Dated("", "");
    if (!files_->Write(Path(kDescription), identity_.description + "First seen: " + now.date + " " + now.time + "\n"))
        return Failed();
    return tk::Ok();
}

tk::Result<std::optional<std::string>> DriveStore::Original() const {
    auto bytes = files_->Read(Path(kOriginal));
    if (bytes) return std::optional<std::string>(std::move(*bytes));
    if (files_->LastFailure() == platform::FileError::NotFound) return std::optional<std::string>();
    return Failed();
}

tk::Result<std::vector<HistoryEntry>> DriveStore::Entries() const {
    auto index = ReadIndex();
    TK_TRY(index);
    auto original = files_->Read(Path(kOriginal));
    if (!original && files_->LastFailure() != platform::FileError::NotFound) return Failed();
    const auto kept = files_->List(Path("history"));
    if (!kept) return Failed();
    std::vector<HistoryEntry> entries;
    if (original) {
        HistoryEntry entry{0, kOriginal, "?", "?", "original", true};
        for (const Line& line : *index) {
            if (line.file == kOriginal) entry = {0, kOriginal, line.date, line.time, line.cause, true};
        }
        entries.push_back(entry);
    }
    for (const Line& line : *index) {
        const std::string name = line.file.substr(std::min(line.file.size(), std::string_view("history/").size()));
        if (!IsHistoryFileName(line.file) || !std::binary_search(kept->begin(), kept->end(), name)) continue;
        entries.push_back({0, line.file, line.date, line.time, line.cause, false});
    }
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].number = static_cast<int>(i) + 1;
    return entries;
}

tk::Result<std::string> DriveStore::Bytes(const HistoryEntry& entry) const {
    auto bytes = files_->Read(Path(entry.file));
    if (!bytes) return Failed();
    return std::move(*bytes);
}

tk::Result<void> DriveStore::AddEntry(const std::string& bytes, const std::string& cause) {
    auto index = ReadIndex();
    TK_TRY(index);
    int last = 0;
    for (const Line& line : *index) last = std::max(last, HistoryNumber(line.file));
    if (last >= 999999) return tk::Fail("the history in " + Describe("history") + " is full");
    const std::string file =
        std::string(kHistoryPrefix) + Padded(last + 1, kNumberDigits) + std::string(kHistorySuffix);
    TK_TRY(WriteDescription());
    // The file first: an index line never names a file that is not whole.
    if (!files_->Write(Path(file), bytes)) return Failed();
    index->push_back(Dated(file, cause));
    std::vector<std::string> dropped;
    std::size_t entries =
        std::count_if(index->begin(), index->end(), [](const Line& l) { return IsHistoryFileName(l.file); });
    for (auto it = index->begin(); entries > kKeptEntries && it != index->end();) {
        if (!IsHistoryFileName(it->file)) {
            ++it;
            continue;
        }
        dropped.push_back(it->file);
        it = index->erase(it);
        --entries;
    }
    TK_TRY(WriteIndex(*index));
    // A file left behind by a failed removal is named by no line, and so is
    // no entry.
    for (const std::string& name : dropped) (void)files_->Remove(Path(name));
    return tk::Ok();
}

tk::Result<void> DriveStore::Keep(const std::string& bytes, const std::string& cause) {
    auto entries = Entries();
    TK_TRY(entries);
    for (const HistoryEntry& entry : *entries) {
        auto kept = Bytes(entry);
        TK_TRY(kept);
        if (*kept == bytes) return tk::Ok();
    }
    return AddEntry(bytes, cause);
}

tk::Result<void> DriveStore::SetOriginal(const std::string& bytes, const std::string& cause) {
    auto earlier = Original();
    TK_TRY(earlier);
    if (*earlier && **earlier != bytes) {
        // Into the history even when an entry holds the same bytes: the
        // original's own date and cause are kept with it.
        auto index = ReadIndex();
        TK_TRY(index);
        std::string was = "original";
        for (const Line& line : *index) {
            if (line.file == kOriginal) was = "original of " + line.date + " " + line.time + " (" + line.cause + ")";
        }
        TK_TRY(AddEntry(**earlier, was + ", replaced by " + cause));
    }
    TK_TRY(WriteDescription());
    if (!files_->Write(Path(kOriginal), bytes)) return Failed();
    auto index = ReadIndex();
    TK_TRY(index);
    std::erase_if(*index, [](const Line& line) { return line.file == kOriginal; });
    index->insert(index->begin(), Dated(kOriginal, cause));
    return WriteIndex(*index);
}

}  // namespace msdossys
