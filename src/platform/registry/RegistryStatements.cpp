// The registry's statements and open keys.
#include "platform/registry/RegistryImpl.h"

namespace platform {
namespace {

// The two roots are the first two keys of every registry database.
std::optional<std::int64_t> RootId(win::HKEY key) {
    if (key == win::HKEY_CURRENT_USER) return 1;
    if (key == win::HKEY_LOCAL_MACHINE) return 2;
    return std::nullopt;
}

}  // namespace

// The result points at the stored entry itself, so it must not be used after Remove of the same
// key. The roots have entries of their own outside `open_`; an unknown or closed handle gives
// null.
Registry::Impl::Open* Registry::Impl::Find(win::HKEY key) {
    if (const auto id = RootId(key)) return *id == 1 ? &currentUser_ : &localMachine_;
    const auto found = open_.find(reinterpret_cast<std::uintptr_t>(key));
    return found == open_.end() ? nullptr : &found->second;
}

win::HKEY Registry::Impl::Add(std::int64_t id, win::REGSAM access) {
    const std::uintptr_t handle = nextHandle_;
    // Handles only count upwards here, so a stale one does not come to mean a key opened later.
    nextHandle_ += 4;
    open_[handle] = Open{id, access, std::nullopt, 0, {}};
    return reinterpret_cast<win::HKEY>(handle);
}

bool Registry::Impl::Remove(win::HKEY key) {
    // Closing a root succeeds and changes nothing; it can be used again afterwards.
    if (RootId(key)) return true;
    return open_.erase(reinterpret_cast<std::uintptr_t>(key)) == 1;
}

// A name that does not exist is no error: the code is SQLITE_OK and `id` is empty. The parent is
// taken by value because Walk passes the value of the same `id` that is cleared here.
int Registry::Impl::Lookup(std::int64_t parent, std::string_view name, std::optional<std::int64_t>& id) {
    lookup.Reset().Bind(1, parent).BindBytes(2, dospath::Fold(name));
    const int code = lookup.Step();
    id.reset();
    if (code == SQLITE_ROW) id = lookup.Int(0);
    lookup.Reset();
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

// Follows the names downwards and stops at the first one missing, with `id` empty. No names at all
// give `from` back, without a check that this key still exists.
int Registry::Impl::Walk(std::int64_t from, const std::vector<std::string>& names, std::optional<std::int64_t>& id) {
    id = from;
    for (const auto& name : names) {
        if (const int code = Lookup(*id, name, id); code != SQLITE_OK) return code;
        if (!id) return SQLITE_OK;
    }
    return SQLITE_OK;
}

int Registry::Impl::Insert(std::int64_t parent, std::string_view name, std::int64_t& id) {
    insert.Reset().Bind(1, parent).BindBytes(2, name).BindBytes(3, dospath::Fold(name)).Bind(4, FileTimeNow());
    const int code = insert.Run();
    id = sqlite3_last_insert_rowid(db.get());
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int Registry::Impl::KeyExists(std::int64_t id, bool& exists) {
    keyExists.Reset().Bind(1, id);
    const int code = keyExists.Step();
    exists = code == SQLITE_ROW;
    keyExists.Reset();
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

// Reads the whole list before returning, so the caller can walk down into each subkey although all
// levels share one statement. After an error the list may be incomplete.
int Registry::Impl::Subkeys(std::int64_t id, std::vector<std::pair<std::string, std::int64_t>>& names) {
    names.clear();
    subkeys.Reset().Bind(1, id);
    int code = SQLITE_ROW;
    while ((code = subkeys.Step()) == SQLITE_ROW) names.emplace_back(subkeys.Bytes(0), subkeys.Int(1));
    subkeys.Reset();
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int Registry::Impl::Begin(bool write) {
    // A failed statement may have ended the batch's transaction; nothing
    // more of the batch may then commit on its own.
    if (batchDepth_ > 0) return sqlite3_get_autocommit(db.get()) ? SQLITE_ABORT : SQLITE_OK;
    auto& statement = write ? beginWrite : beginRead;
    const int code = statement.Reset().Run();
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Inside a batch a call's commit is only counted; its changes reach the file when EndBatch commits
// them all.
int Registry::Impl::Commit() {
    if (batchDepth_ > 0) {
        ++ownWrites;
        return SQLITE_OK;
    }
    const int code = commit.Reset().Run();
    if (code != SQLITE_DONE) {
        Rollback();
        return code;
    }
    ++ownWrites;
    NoteOwnState();
    return SQLITE_OK;
}

void Registry::Impl::Rollback() {
    // A call that fails inside a batch leaves the transaction to EndBatch. Outside one, the
    // autocommit test makes a second rollback harmless, as when SetValue follows a failed Commit.
    if (batchDepth_ > 0 || sqlite3_get_autocommit(db.get())) return;
    rollback.Reset().Run();
}

// Batches do not nest. The depth is raised only after the write transaction has begun, since Begin
// would otherwise not start one.
int Registry::Impl::BeginBatch() {
    if (batchDepth_ > 0) return SQLITE_MISUSE;
    const int code = Begin(true);
    if (code == SQLITE_OK) batchDepth_ = 1;
    return code;
}

// What the batch wrote is kept only when asked and when all of it is still
// there to commit.
int Registry::Impl::EndBatch(bool keep) {
    if (batchDepth_ == 0) return SQLITE_MISUSE;
    // Must come first: while the depth is above 0, Commit only counts and Rollback does nothing.
    batchDepth_ = 0;
    if (keep && !sqlite3_get_autocommit(db.get())) return Commit();
    Rollback();
    // Asked to keep but arriving here means that SQLite had already ended the transaction, so the
    // batch's changes are lost and the caller has to know.
    return keep ? SQLITE_ABORT : SQLITE_OK;
}

// Empty parts are dropped: "\A\\B\" gives "A" and "B", while null or "" gives no names, which Walk
// takes as the key itself.
std::vector<std::string> SplitKeyPath(const char* subKey) {
    std::vector<std::string> names;
    if (subKey == nullptr) return names;
    std::string_view rest(subKey);
    while (!rest.empty()) {
        const std::size_t cut = rest.find('\\');
        const std::string_view name = rest.substr(0, cut);
        if (!name.empty()) names.emplace_back(name);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return names;
}

}  // namespace platform
