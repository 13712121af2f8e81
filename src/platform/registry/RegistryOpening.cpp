// Opening the registry file at start, and going on without it when it is
// good but cannot be written.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/registry/RegistryImpl.h"
#include "platform/base/TarvikVersion.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string NameOf(const fs::path& file) { return "The registry file " + file.string(); }

// A bare file name has no parent path, so "settings.db" gives "." and the checks look at the
// current folder instead of at an empty path.
fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

std::string SystemReason(int number) { return std::generic_category().message(number); }

// Why this process may not write the path; empty when it may.
std::string WriteRefusal(const fs::path& path) {
    // AT_EACCESS asks for the effective user and group, the ones that opening the file is judged
    // by. A mount that is read-only refuses here too, even where the mode bits would allow
    // writing.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return {};
    return SystemReason(errno);
}

bool IsEmptyFile(const fs::path& file) {
    std::error_code failed;
    // A size that cannot be read counts as not empty, so a file that could not be examined is
    // never taken for a new one to be filled.
    const auto size = fs::file_size(file, failed);
    return !failed && size == 0;
}

int OpenDb(const std::string& name, int flags, sqlite::Db& db) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    // SQLite mostly hands back a connection even when opening fails. Owning it before the code is
    // looked at gets it closed later, and lets callers ask it for the system's error number. It
    // also closes the connection `db` held before.
    db.reset(raw);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(db.get(), kBusyWaitMs);
        sqlite3_extended_result_codes(db.get(), 1);
    }
    return code;
}

// The file as an SQLite URI: every byte that could be taken for part of
// the URI's syntax is escaped.
std::string UriOf(const fs::path& file, const char* query) {
    std::string uri = "file:";
    // Unsigned, so that bytes from 0x80 up give two hex digits: an "é" in UTF-8 becomes %C3%A9. A
    // file "/a b?.db" with the query "mode=ro" becomes "file:/a%20b%3F.db?mode=ro"; left bare, its
    // own "?" would start the query.
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            // Room for "%", two digits and the NUL.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?" + query;
}

// Replaces the whole content of `into` with that of the database at the URI. The source is closed
// on return, after the backup that reads from it has been finished.
int Backup(sqlite3* into, const std::string& uri) {
    sqlite::Db source;
    int code = OpenDb(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, source);
    if (code != SQLITE_OK) return code;
    sqlite3_backup* backup = sqlite3_backup_init(into, "main", source.get(), "main");
    // A backup that cannot start leaves its error on the destination, not on the source.
    if (backup == nullptr) return sqlite3_extended_errcode(into);
    sqlite3_backup_step(backup, -1);
    return sqlite3_backup_finish(backup);
}

// Read without writing anything beside it: a read-only connection would
// leave a shared-memory file behind. Only committed changes still in the
// write-ahead log need one; where it cannot be made, the file alone is read.
int CopyInto(sqlite3* into, const fs::path& file) {
    std::error_code failed;
    // A log that is missing sets `failed`, and one of 0 bytes holds nothing to bring over; both go
    // straight to the immutable read.
    const auto logged = fs::file_size(file.string() + "-wal", failed);
    if (!failed && logged > 0 && Backup(into, UriOf(file, "mode=ro")) == SQLITE_OK) return SQLITE_OK;
    // "immutable" tells SQLite that the file cannot change, so it takes no locks and does not look
    // at the log. Changes that are only in the log are then absent from the copy.
    return Backup(into, UriOf(file, "immutable=1"));
}

}  // namespace

// When Start returns false its reason is in `error` and nothing is prepared. `file_` is made
// absolute, so it still names the same file after a change of the current folder; Start itself
// works with the path as given.
Registry::Impl::Impl(const fs::path& file, MissingFolder missing, fs::path ownFolder)
    : ownFolder_(std::move(ownFolder)) {
    std::error_code failed;
    file_ = fs::absolute(file, failed).lexically_normal();
    if (failed) file_ = file;
    if (Start(file, missing)) Prepare();
}

bool Registry::Impl::Start(const fs::path& file, MissingFolder missing) {
    const std::string name = NameOf(file);
    std::error_code failed;
    const fs::file_type type = fs::status(file, failed).type();
    // A missing file may set `failed` as well, so the type is tested before the error. Anything
    // else at the path is never created or replaced: it is opened as it is or refused.
    if (type != fs::file_type::not_found) {
        if (failed) error = name + " cannot be reached (" + failed.message() + ").";
        else if (type != fs::file_type::regular) error = name + " is not a file; it was left as it is.";
        return error.empty() && FromFile(file, false);
    }
    const fs::path folder = FolderOf(file);
    const fs::file_type folderType = fs::status(folder, failed).type();
    if (folderType == fs::file_type::directory) return FromFile(file, true);
    // A file named by the user in a folder that is not there is most likely
    // a typo: an empty registry made there would hide the user's settings.
    if (missing == MissingFolder::Refuse) {
        const std::string why = folderType == fs::file_type::not_found ? "does not exist"
                                : failed                               ? "cannot be reached (" + failed.message() + ")"
                                                                       : "is not a folder";
        error = name + " cannot be used: its folder " + folder.string() + " " + why + " (nothing was made).";
        return false;
    }
    fs::create_directories(folder, failed);
    if (!failed) return FromFile(file, true);
    // The file does not exist yet, so this becomes a registry with default settings in memory, and
    // the user is told why by the text passed here.
    return InMemory(
        file, Hindrance::FolderReadOnly,
        name + " cannot be made: its folder " + folder.string() + " cannot be made (" + failed.message() + ").");
}

// Opens the file for writing and, when writing turns out to be impossible for a reason HindranceOf
// knows, goes on with InMemory. That can show at three points: on opening, in the read-only state
// of the connection, or at the first statements of CheckOrCreate. Other failures end with `error`
// set and false.
bool Registry::Impl::FromFile(const fs::path& file, bool create) {
    const std::string name = NameOf(file);
    // Asked before SQLite touches the file or makes its log.
    trusted_ = !create && AsLastLeft();
    const int code = OpenDb(file.string(), SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), db);
    if (code != SQLITE_OK) {
        // SQLite itself falls back to reading when it may not write an existing file. If opening
        // one still fails, there is nothing to read into memory either, so that is an error and
        // not a hindrance.
        const Hindrance why = create ? HindranceOf(code, file) : Hindrance::None;
        // Problem runs before InMemory is entered, while `db` is still the failed connection that
        // knows the system's error number; InMemory replaces it.
        if (why != Hindrance::None) return InMemory(file, why, Problem(why, file));
        // The system's reason, such as "Permission denied", says more than SQLite's general
        // message; 0 means that it has none.
        const int system = sqlite3_system_errno(db.get());
        error =
            name + " cannot be opened (" + (system != 0 ? SystemReason(system) : sqlite::Why(db.get(), code)) + ").";
        return false;
    }
    // SQLite opens a file it may not write for reading only, without a word.
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return InMemory(file, Hindrance::FileReadOnly, Problem(Hindrance::FileReadOnly, file));
    const int checked = CheckOrCreate(name, [&file] { return IsEmptyFile(file); });
    if (checked == SQLITE_OK) {
        inFile_ = true;
        NoteOwnState();
        return true;
    }
    // A reason already in `error` stands: it is neither overwritten nor answered with a copy in
    // memory.
    if (!error.empty()) return false;
    const Hindrance why = HindranceOf(checked, file);
    if (why != Hindrance::None) return InMemory(file, why, Problem(why, file));
    error = Unreadable(name, checked);
    return false;
}

// Sorts a failure into what keeps the file from being written. None means that no such cause was
// found, and the callers then report an error instead of going on in memory.
Registry::Impl::Hindrance Registry::Impl::HindranceOf(int code, const fs::path& file) const {
    // An extended code keeps its primary code in the low byte: SQLITE_IOERR_WRITE is 778, or
    // 0x30A, and gives 10, SQLITE_IOERR.
    const int primary = code & 0xFF;
    if (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR && primary != SQLITE_FULL &&
        primary != SQLITE_PERM)
        return Hindrance::None;
    const int system = db ? sqlite3_system_errno(db.get()) : 0;
    if (primary == SQLITE_FULL || system == ENOSPC || system == EDQUOT) return Hindrance::DiskFull;
    // The folder is asked before the file, because SQLite makes its journal or log there: a
    // writable file in a read-only folder still cannot be changed.
    if (!WriteRefusal(FolderOf(file)).empty()) return Hindrance::FolderReadOnly;
    std::error_code failed;
    // Without the test for existence, a missing file would be refused with "No such file" and pass
    // for a read-only one.
    if (fs::exists(file, failed) && !WriteRefusal(file).empty()) return Hindrance::FileReadOnly;
    return Hindrance::None;
}

std::string Registry::Impl::Unreadable(const std::string& name, int code) const {
    const std::string why = sqlite::Why(db.get(), code);
    if (sqlite::IsDamage(code)) return name + " is not a registry database (" + why + "); it was left as it is.";
    const int system = db ? sqlite3_system_errno(db.get()) : 0;
    return name + " cannot be read (" + why + (system != 0 ? ": " + SystemReason(system) : "") +
           "); it was left as it is.";
}

// What is wrong, in the system's own words.
std::string Registry::Impl::Problem(Hindrance why, const fs::path& file) const {
    const std::string name = NameOf(file);
    const fs::path folder = FolderOf(file);
    switch (why) {
    case Hindrance::FileReadOnly: return name + " is read-only (" + WriteRefusal(file) + ").";
    case Hindrance::FolderReadOnly:
        return name + " cannot be written: its folder " + folder.string() + " is read-only (" + WriteRefusal(folder) +
               ").";
    case Hindrance::DiskFull: {
        const int system = db ? sqlite3_system_errno(db.get()) : 0;
        // SQLite can report a full disk without a system error number, so anything but an exceeded
        // quota gets the text of ENOSPC.
        return name + " cannot be written: the disk is full (" + SystemReason(system == EDQUOT ? EDQUOT : ENOSPC) +
               ").";
    }
    case Hindrance::None: break;
    }
    return name + " cannot be written.";
}

// Swaps `db` for a database in memory, filled from the file or, when that is missing or empty, as
// a new registry. Success leaves the explanation in `notice`; failure leaves `error`.
bool Registry::Impl::InMemory(const fs::path& file, Hindrance why, const std::string& problem) {
    const std::string name = NameOf(file);
    std::error_code failed;
    const bool fresh = !fs::exists(file, failed) || IsEmptyFile(file);
    // FromFile may have set this for the file; it does not carry over to the copy.
    trusted_ = false;
    int code = OpenDb(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
    if (code == SQLITE_OK && !fresh) code = CopyInto(db.get(), file);
    // The copy goes through the same check as a file, with `fresh` taken from the file on disk and
    // not from the database in memory.
    if (code == SQLITE_OK) code = CheckOrCreate(name, [fresh] { return fresh; });
    if (code != SQLITE_OK) {
        if (error.empty()) error = Unreadable(name, code);
        return false;
    }
    const std::string product = version::kProductName;
    if (fresh) {
        notice = problem + " " + product +
                 " starts with its default settings, and changes made to them in this "
                 "session will not be kept.";
    } else {
        // Only a read-only file is itself the obstacle; with a folder or disk at fault the notice
        // adds that the file is fine.
        const bool itsOwnFault = why == Hindrance::FileReadOnly;
        notice = problem + (itsOwnFault ? " " : " The file itself is fine: ") + product +
                 " uses the settings it holds, but changes made to them in this session will not be kept.";
    }
    return true;
}

}  // namespace platform
