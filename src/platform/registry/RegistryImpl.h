#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/DosPath.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Sqlite.h"

namespace platform {

// How long a connection waits for another program holding the file.
inline constexpr int kBusyWaitMs = 10000;

// The database behind Registry: keys(id, parent, name, folded, written) and
// vals(key, name, folded, type, data); "folded" is the name in ASCII lower
// case, which is how names are matched.
class Registry::Impl {
public:
    Impl(const std::filesystem::path& file, MissingFolder missing, std::filesystem::path ownFolder);
    // Leaves the mark of the file as this process left it, when it did.
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::string error;   // empty while usable
    std::string notice;  // empty while what is written is kept in the file
    bool Usable() const { return error.empty(); }

    // An open key: which key, what it may do, and the names of its subkeys
    // as read when the enumeration began.
    struct Open {
        std::int64_t id = 0;
        win::REGSAM access = 0;
        std::optional<std::int64_t> listedAt;  // ownWrites when `subkeys` was read
        win::DWORD lastIndex = 0;
        std::vector<std::pair<std::string, std::int64_t>> subkeys;  // name, written
    };
    Open* Find(win::HKEY key);
    win::HKEY Add(std::int64_t id, win::REGSAM access);
    bool Remove(win::HKEY key);

    // Statements; each returns an SQLite result code.
    int Lookup(std::int64_t parent, std::string_view name, std::optional<std::int64_t>& id);
    int Walk(std::int64_t from, const std::vector<std::string>& names, std::optional<std::int64_t>& id);
    int Insert(std::int64_t parent, std::string_view name, std::int64_t& id);
    int KeyExists(std::int64_t id, bool& exists);
    int Subkeys(std::int64_t id, std::vector<std::pair<std::string, std::int64_t>>& names);

    // Inside a batch these leave the one transaction of the batch open.
    int Begin(bool write);
    int Commit();
    void Rollback();
    int BeginBatch();
    int EndBatch(bool keep);

    int checksRun = 0;  // whole-file checks of this connection

    // A failing SQLite call as a Windows code; damage makes the registry
    // unusable from then on.
    win::LONG Fail(int code, win::LONG otherwise);

    sqlite::Db db;
    sqlite::Statement lookup, insert, keyExists, subkeys;
    sqlite::Statement beginRead, beginWrite, commit, rollback;
    sqlite::Statement setValue, touchKey, queryValue, deleteKey;
    std::int64_t ownWrites = 0;  // bumped by every commit of ours

private:
    // The file's size, modification time and inode, and those of its
    // write-ahead log, as one line of text each.
    std::string Figures() const;
    // Whether the file is as this program last left it, by the mark kept
    // in the program's own folder.
    bool AsLastLeft() const;
    std::string MarkName() const;
    void NoteOwnState();

    std::filesystem::path file_;
    std::filesystem::path ownFolder_;  // empty: no mark kept, always checked
    bool inFile_ = false;              // false while working on a copy in memory
    bool trusted_ = false;             // the whole-file check may be left out
    std::string lastSeen_;             // Figures() after our last own change
    int batchDepth_ = 0;

    // What keeps a registry file from being written.
    enum class Hindrance { None, FileReadOnly, FolderReadOnly, DiskFull };

    bool Start(const std::filesystem::path& file, MissingFolder missing);
    bool FromFile(const std::filesystem::path& file, bool create);
    // Goes on with a copy of the file in memory, or with a new registry
    // there when the file is missing or empty; `problem` says why.
    bool InMemory(const std::filesystem::path& file, Hindrance why, const std::string& problem);
    Hindrance HindranceOf(int code, const std::filesystem::path& file) const;
    std::string Problem(Hindrance why, const std::filesystem::path& file) const;
    std::string Unreadable(const std::string& name, int code) const;

    // Each returns an SQLite result code; a refusal sets `error` too.
    // Ours, or blank and made ours when `mayMake` allows it under the
    // write lock.
    int CheckOrCreate(const std::string& name, const std::function<bool()>& mayMake);
    int Check(const std::string& name, bool& blank);
    int Intact(const std::string& name);
    int Refuse(std::string why);
    bool Prepare();

    std::unordered_map<std::uintptr_t, Open> open_;
    // The roots may do anything.
    Open currentUser_{1, win::KEY_ALL_ACCESS, std::nullopt, 0, {}};
    Open localMachine_{2, win::KEY_ALL_ACCESS, std::nullopt, 0, {}};
    std::uintptr_t nextHandle_ = 0x1000;
};

// "Software\\Tarvik 95\\\\Profiles" as its names, empty parts left out.
std::vector<std::string> SplitKeyPath(const char* subKey);
// The registration values a new registry starts with: the owner is the
// account's full name, the organisation empty.
int SeedMachineBranch(sqlite3* db);
// Now, in 100-nanosecond steps since 1601 as FILETIME counts.
std::int64_t FileTimeNow();

}  // namespace platform
