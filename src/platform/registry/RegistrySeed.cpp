// What a new registry holds from the start: the registration values of the
// machine branch, which Windows fills in at setup.
#include <pwd.h>
#include <unistd.h>

#include "platform/base/Encoding.h"
#include "platform/registry/RegistryImpl.h"

namespace platform {
namespace {

// The account's full name (the first field of GECOS), else its login name.
std::string AccountFullName() {
    // A user id without an account entry, as can happen in a container, gives an empty owner
    // instead of a failure.
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr) return {};
    std::string full = entry->pw_gecos == nullptr ? "" : entry->pw_gecos;
    // "Full Name,Room 4" gives "Full Name". Without a comma, find returns npos and the whole field
    // is kept.
    full = full.substr(0, full.find(','));
    if (full.empty() && entry->pw_name != nullptr) full = entry->pw_name;
    return full;
}

int AddKey(sqlite3* db, std::int64_t parent, std::string_view name, std::int64_t& id) {
    int code = SQLITE_OK;
    sqlite::Statement insert(db, "INSERT INTO keys(parent, name, folded, written) VALUES (?1, ?2, ?3, ?4)", code);
    if (code != SQLITE_OK) return code;
    code = insert.Bind(1, parent).BindBytes(2, name).BindBytes(3, dospath::Fold(name)).Bind(4, FileTimeNow()).Run();
    // After a failed insert this is the id of some earlier row, so `id` counts only when SQLITE_OK
    // is returned.
    id = sqlite3_last_insert_rowid(db);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int AddText(sqlite3* db, std::int64_t key, std::string_view name, const std::string& text) {
    int code = SQLITE_OK;
    sqlite::Statement insert(db, "INSERT INTO vals(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)", code);
    if (code != SQLITE_OK) return code;
    // The NUL is part of the stored data, so an empty text is stored as one byte.
    const std::string data = text + '\0';
    code = insert.Bind(1, key)
               .BindBytes(2, name)
               .BindBytes(3, dospath::Fold(name))
               .Bind(4, win::REG_SZ)
               .BindBytes(5, data)
               .Run();
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

// Opens no transaction of its own: after a failure the keys already added stay unless the caller
// rolls them back.
int SeedMachineBranch(sqlite3* db) {
    std::int64_t id = 2;  // HKEY_LOCAL_MACHINE
    // `id` goes in by value as the parent and comes back as the new key, so each name is made
    // below the one before. After the loop it is CurrentVersion, which gets the two values.
    for (const char* name : {"SOFTWARE", "Microsoft", "Windows", "CurrentVersion"})
        if (const int code = AddKey(db, id, name, id); code != SQLITE_OK) return code;
    if (const int code = AddText(db, id, "RegisteredOwner", Utf8ToAnsi(AccountFullName())); code != SQLITE_OK)
        return code;
    return AddText(db, id, "RegisteredOrganization", "");
}

}  // namespace platform
