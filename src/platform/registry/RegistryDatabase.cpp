// The registry database: its marks, its schema, its checks, its statements.
#include <chrono>
#include <thread>

#include "platform/registry/RegistryImpl.h"

namespace platform {
namespace {

using sqlite::Exec;
using sqlite::Why;

// "TV95": tells our database from any other SQLite file.
constexpr std::int64_t kApplicationId = 0x54563935;
constexpr std::int64_t kSchemaVersion = 1;

// Run in the transaction that makes the file a registry: the marks come
// with the tables, so no other process ever sees one without the other.
constexpr const char* kSchema = R"(
CREATE TABLE keys(
  id INTEGER PRIMARY KEY,
  parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  written INTEGER NOT NULL DEFAULT 0,
  UNIQUE(parent, folded));
CREATE INDEX keys_by_parent ON keys(parent);
CREATE TABLE vals(
  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(key, folded)) WITHOUT ROWID;
INSERT INTO keys(id, parent, name, folded) VALUES
  (1, NULL, CAST('HKEY_CURRENT_USER' AS BLOB), CAST('hkey_current_user' AS BLOB)),
  (2, NULL, CAST('HKEY_LOCAL_MACHINE' AS BLOB), CAST('hkey_local_machine' AS BLOB));
PRAGMA application_id = 1414936885;
PRAGMA user_version = 1;
)";

// One number from a query such as "PRAGMA application_id".
int Number(sqlite3* db, const char* sql, std::int64_t& value) {
    int code = SQLITE_OK;
    sqlite::Statement statement(db, sql, code);
    if (code != SQLITE_OK) return code;
    code = statement.Step();
    if (code == SQLITE_ROW) value = statement.Int(0);
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

// The three marks of our database, read in one transaction: read one by
// one, a schema another process commits in between would look foreign.
int Identity(sqlite3* db, std::int64_t& application, std::int64_t& version, std::int64_t& objects) {
    int code = Exec(db, "BEGIN");
    if (code == SQLITE_OK) code = Number(db, "PRAGMA application_id", application);
    if (code == SQLITE_OK) code = Number(db, "PRAGMA user_version", version);
    if (code == SQLITE_OK) code = Number(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (code == SQLITE_OK) return Exec(db, "COMMIT");
    Exec(db, "ROLLBACK");
    return code;
}

// A file not yet in write-ahead-log mode is turned over only while no
// other connection reads it. Two programs making the file at once meet
// here, and SQLite then says busy at once instead of waiting its timeout.
int IntoWriteAheadLog(sqlite3* db) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMs);
    for (;;) {
        const int code = Exec(db, "PRAGMA journal_mode=WAL");
        if ((code & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= until) return code;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

int Registry::Impl::Refuse(std::string why) {
    error = std::move(why);
    return SQLITE_ERROR;
}

int Registry::Impl::CheckOrCreate(const std::string& name, const std::function<bool()>& mayMake) {
    bool blank = false;
    int code = Check(name, blank);
    if (code != SQLITE_OK || !blank) return code;
    // A write transaction gives a database without pages its header, so
    // none is begun on a file that may not be made ours. Another process
    // may be making it this moment: asked again under the write lock.
    if (mayMake()) {
        code = Exec(db.get(), "BEGIN IMMEDIATE");
        if (code == SQLITE_OK && mayMake()) {
            code = Exec(db.get(), kSchema);
            if (code == SQLITE_OK) code = SeedMachineBranch(db.get());
        }
        if (code == SQLITE_OK) code = Exec(db.get(), "COMMIT");
        if (code != SQLITE_OK) {
            Exec(db.get(), "ROLLBACK");
            return code;
        }
    }
    code = Check(name, blank);
    if (code == SQLITE_OK && blank)
        return Refuse(name + " is neither empty nor a registry database; it was left as it is.");
    return code;
}

// SQLite takes a file of a few stray bytes for an empty database, and a
// foreign one may have no tables yet: `blank` says only that no mark is
// there, not that the file may be made ours.
int Registry::Impl::Check(const std::string& name, bool& blank) {
    std::int64_t application = 0, version = 0, objects = 0;
    int code = Identity(db.get(), application, version, objects);
    blank = code == SQLITE_OK && application == 0 && version == 0 && objects == 0;
    if (sqlite::IsDamage(code)) return Refuse(Unreadable(name, code));
    if (code != SQLITE_OK || blank) return code;
    if (application != kApplicationId)
        return Refuse(name + " is an SQLite database but not a registry; it was left as it is.");
    if (version != kSchemaVersion)
        return Refuse(name + " was written by another version of the program (schema " + std::to_string(version) +
                      "); it was left as it is.");
    code = IntoWriteAheadLog(db.get());
    if (code == SQLITE_OK) code = Exec(db.get(), "PRAGMA synchronous=FULL");
    if (code == SQLITE_OK) code = Exec(db.get(), "PRAGMA foreign_keys=ON");
    if (code != SQLITE_OK || trusted_) return code;
    return Intact(name);
}

// A damaged page would otherwise show only when a call happens to touch it.
int Registry::Impl::Intact(const std::string& name) {
    ++checksRun;
    int code = SQLITE_OK;
    sqlite::Statement check(db.get(), "PRAGMA quick_check(1)", code);
    if (code == SQLITE_OK) code = check.Step();
    if (code != SQLITE_ROW && !sqlite::IsDamage(code)) return code;
    const std::string verdict = code == SQLITE_ROW ? check.Bytes(0) : Why(db.get(), code);
    if (verdict == "ok") return SQLITE_OK;
    return Refuse(name + " is damaged (" + verdict + "); it was left as it is.");
}

bool Registry::Impl::Prepare() {
    struct Entry {
        sqlite::Statement& statement;
        const char* sql;
    };
    const Entry entries[] = {
        {lookup, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2"},
        {insert, "INSERT INTO keys(parent, name, folded, written) VALUES (?1, ?2, ?3, ?4)"},
        {keyExists, "SELECT 1 FROM keys WHERE id = ?1"},
        {subkeys, "SELECT name, written FROM keys WHERE parent = ?1 ORDER BY id"},
        {beginRead, "BEGIN"},
        {beginWrite, "BEGIN IMMEDIATE"},
        {commit, "COMMIT"},
        {rollback, "ROLLBACK"},
        {setValue,
         "INSERT INTO vals(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data"},
        {touchKey, "UPDATE keys SET written = ?2 WHERE id = ?1"},
        {queryValue, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2"},
        {deleteKey, "DELETE FROM keys WHERE id = ?1"},
    };
    for (const auto& entry : entries) {
        int code = SQLITE_OK;
        entry.statement = sqlite::Statement(db.get(), entry.sql, code);
        if (code != SQLITE_OK) {
            error = "The registry file is damaged: " + Why(db.get(), code) + ".";
            return false;
        }
    }
    return true;
}

win::LONG Registry::Impl::Fail(int code, win::LONG otherwise) {
    if (sqlite::IsDamage(code)) {
        error = "The registry file is damaged: " + Why(db.get(), code) + ".";
        return win::ERROR_BADDB;
    }
    return otherwise;
}

std::int64_t FileTimeNow() {
    using namespace std::chrono;
    // 11644473600 seconds lie between 1601 and 1970.
    const auto since1970 = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return (since1970 + 11644473600LL * 1000000) * 10;
}

}  // namespace platform
