#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/DriveIdentity.h"
#include "toolkit/Result.h"

namespace platform {
class OwnFolder;
class Platform;
}  // namespace platform

namespace msdossys {

// One line of a drive's index.txt: a file of the record, when it was kept
// and why.
struct IndexLine {
    std::string file, date, time, cause;
};

// The lines of an index.txt, read from any text: lines that are not
// "FILE<tab>DATE<tab>TIME<tab>CAUSE" with FILE one of the record's own names
// are left out.
std::vector<IndexLine> ParseIndex(std::string_view text);
// "history/H000001.SYS": the names the history gives its files.
bool IsHistoryFileName(std::string_view file);

// One file of a drive's history, as `history list` numbers them: 1 is the
// original, then every MSDOS.SYS a write replaced, oldest first.
struct HistoryEntry {
    int number = 0;
    std::string file;  // its name in the drive's record
    std::string date;  // "2026-12-20"; "?" when the record does not say
    std::string time;  // "19:30:05"
    std::string cause;
    bool original = false;
};

// The program's own record of one boot drive, in a folder of its own in the
// program's folder: what the drive stands for (drive.txt, for a person), its
// original MSDOS.SYS (MSDOS.BAK) and its history (history/, listed in
// index.txt with date, time and cause). Opening reads only; the folder is
// made by the first write.
class DriveStore {
public:
    // The newest history entries kept besides the original.
    static constexpr std::size_t kKeptEntries = 100;

    [[nodiscard]] static tk::Result<DriveStore> Open(const platform::Platform& platform, char drive);

    // "C: (disk image /home/u/vm.img, partition 1)", for messages.
    const std::string& Summary() const { return identity_.summary; }
    // The Linux path of one of the record's files.
    std::string Describe(std::string_view file) const;

    // The original's bytes; none when the drive has none yet.
    [[nodiscard]] tk::Result<std::optional<std::string>> Original() const;
    // Takes the bytes as the drive's original; an earlier original that
    // differs goes into the history first, so nothing is lost.
    [[nodiscard]] tk::Result<void> SetOriginal(const std::string& bytes, const std::string& cause);
    // Keeps a replaced MSDOS.SYS in the history, unless the original or an
    // entry holds the same bytes already; the oldest entries beyond
    // kKeptEntries go.
    [[nodiscard]] tk::Result<void> Keep(const std::string& bytes, const std::string& cause);

    [[nodiscard]] tk::Result<std::vector<HistoryEntry>> Entries() const;
    [[nodiscard]] tk::Result<std::string> Bytes(const HistoryEntry& entry) const;

private:
    using Line = IndexLine;

    DriveStore(const platform::Platform& platform, platform::DriveIdentity identity, std::string folder);
    std::string Path(std::string_view file) const { return folder_ + "/" + std::string(file); }
    [[nodiscard]] tk::Result<std::vector<Line>> ReadIndex() const;
    [[nodiscard]] tk::Result<void> WriteIndex(const std::vector<Line>& lines) const;
    [[nodiscard]] tk::Result<void> WriteDescription() const;
    [[nodiscard]] tk::Result<void> AddEntry(const std::string& bytes, const std::string& cause);
    tk::Error Failed() const;
    Line Dated(std::string file, const std::string& cause) const;

    const platform::Platform* platform_;
    const platform::OwnFolder* files_;
    platform::DriveIdentity identity_;
    std::string folder_;  // "drives/<name>"
};

}  // namespace msdossys
