// Opening, making, listing, deleting and closing registry keys.
#include <cstring>

#include "platform/registry/RegistryImpl.h"

namespace platform {
namespace {

// Each call here turns its handle into an open-key record, splits the subkey path into names and
// looks them up one level at a time, starting from that record's key. Database work runs between
// Begin and either Commit or Rollback, and a batch stretches one transaction over several calls.
// SQLite result codes stay inside: success, misuse and missing keys get their own Windows codes,
// and the rest go through Fail, which makes the registry unusable for later calls once it sees
// damage.
constexpr std::size_t kMaxKeyName = 255;

bool IsRoot(win::HKEY key) { return key == win::HKEY_CURRENT_USER || key == win::HKEY_LOCAL_MACHINE; }

void PutFileTime(win::FILETIME* time, std::int64_t value) {
    if (time == nullptr) return;
    time->dwLowDateTime = static_cast<win::DWORD>(value & 0xFFFFFFFF);
    // Shifted as unsigned, so no sign bits are drawn in: 0x100000002 gives low 2 and high 1.
    time->dwHighDateTime = static_cast<win::DWORD>(static_cast<std::uint64_t>(value) >> 32);
}

}  // namespace

Registry::Registry(const std::filesystem::path& file, MissingFolder missing, std::filesystem::path ownFolder)
    : impl_(std::make_unique<Impl>(file, missing, std::move(ownFolder))) {}
Registry::~Registry() = default;
const std::string& Registry::Error() const { return impl_->error; }
const std::string& Registry::Notice() const { return impl_->notice; }
int Registry::ChecksRun() const { return impl_->checksRun; }

win::LONG Registry::BeginBatch() {
    if (!impl_->Usable()) return win::ERROR_BADDB;
    const int code = impl_->BeginBatch();
    if (code == SQLITE_MISUSE) return win::ERROR_INVALID_FUNCTION;
    return code == SQLITE_OK ? win::ERROR_SUCCESS : impl_->Fail(code, win::ERROR_CANTWRITE);
}

win::LONG Registry::EndBatch(bool keep) {
    // Runs ahead of the usability test, so a batch is still ended when damage was found during it.
    const int code = impl_->EndBatch(keep);
    if (code == SQLITE_MISUSE) return win::ERROR_INVALID_FUNCTION;
    if (!impl_->Usable()) return win::ERROR_BADDB;
    return code == SQLITE_OK ? win::ERROR_SUCCESS : impl_->Fail(code, win::ERROR_CANTWRITE);
}

win::LONG Registry::OpenKey(win::HKEY key, const char* subKey, win::REGSAM access, win::HKEY* result) {
    if (!impl_->Usable()) return win::ERROR_BADDB;
    if (result == nullptr) return win::ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const Impl::Open* from = impl_->Find(key);
    if (from == nullptr) return win::ERROR_INVALID_HANDLE;
    const auto names = SplitKeyPath(subKey);
    // A root without a path is its own handle: nothing is added to the open keys and the database
    // is not touched.
    if (names.empty() && IsRoot(key)) {
        *result = key;
        return win::ERROR_SUCCESS;
    }
    std::optional<std::int64_t> id;
    bool exists = true;
    int code = impl_->Begin(false);
    if (code == SQLITE_OK) code = impl_->Walk(from->id, names, id);
    // With no names there is nothing to look up, so only this shows that the key behind the handle
    // was deleted meanwhile.
    if (code == SQLITE_OK && names.empty()) code = impl_->KeyExists(from->id, exists);
    // The transaction only read, so rolling back loses nothing, and it ends on success and failure
    // alike.
    impl_->Rollback();
    if (code != SQLITE_OK) return impl_->Fail(code, win::ERROR_CANTREAD);
    if (!exists) return win::ERROR_KEY_DELETED;
    if (!id) return win::ERROR_FILE_NOT_FOUND;
    *result = impl_->Add(*id, access);
    return win::ERROR_SUCCESS;
}

win::LONG Registry::CreateKey(win::HKEY key, const char* subKey, win::REGSAM access, win::HKEY* result,
                              win::DWORD* disposition) {
    // An existing key is thus opened without the write lock and without the right to create
    // subkeys. Past the next test, handle and result pointer are known to be good, which is why
    // `from` is not tested for null.
    const win::LONG opened = OpenKey(key, subKey, access, result);
    if (opened != win::ERROR_FILE_NOT_FOUND) {
        if (opened == win::ERROR_SUCCESS && disposition != nullptr) *disposition = win::REG_OPENED_EXISTING_KEY;
        return opened;
    }
    const Impl::Open* from = impl_->Find(key);
    if ((from->access & win::KEY_CREATE_SUB_KEY) == 0) return win::ERROR_ACCESS_DENIED;
    const auto names = SplitKeyPath(subKey);
    // The whole path is measured before anything is written; a name of 255 bytes passes, one of
    // 256 does not.
    for (const auto& name : names)
        if (name.size() > kMaxKeyName) return win::ERROR_INVALID_PARAMETER;
    const std::int64_t start = from->id;
    bool exists = false, created = false;
    std::int64_t id = start;
    int code = impl_->Begin(true);
    // Another process may have deleted the start key or made part of the path since OpenKey
    // looked, so both are asked again under the write lock.
    if (code == SQLITE_OK) code = impl_->KeyExists(start, exists);
    for (std::size_t i = 0; code == SQLITE_OK && exists && i < names.size(); ++i) {
        std::optional<std::int64_t> next;
        code = impl_->Lookup(id, names[i], next);
        if (code != SQLITE_OK) break;
        if (next) {
            id = *next;
        } else {
            // For A\B\C with only A present, B is inserted below A, then C below B; `id` goes in
            // as the parent and comes back as the new key.
            code = impl_->Insert(id, names[i], id);
            created = true;
        }
    }
    if (code == SQLITE_OK && !exists) {
        impl_->Rollback();
        return win::ERROR_KEY_DELETED;
    }
    if (code == SQLITE_OK) code = impl_->Commit();
    if (code != SQLITE_OK) {
        impl_->Rollback();
        return impl_->Fail(code, win::ERROR_CANTWRITE);
    }
    *result = impl_->Add(id, access);
    if (disposition != nullptr) *disposition = created ? win::REG_CREATED_NEW_KEY : win::REG_OPENED_EXISTING_KEY;
    return win::ERROR_SUCCESS;
}

// The subkeys are read when an enumeration starts at index 0 and whenever
// it does not go on from where it was, or this process wrote meanwhile;
// the walk itself then costs no database access. Windows, too, leaves
// undefined what an enumeration shows of changes made while it runs.
win::LONG Registry::EnumKey(win::HKEY key, win::DWORD index, char* name, win::DWORD* nameLength,
                            win::FILETIME* lastWriteTime) {
    if (!impl_->Usable()) return win::ERROR_BADDB;
    Impl::Open* open = impl_->Find(key);
    if (open == nullptr) return win::ERROR_INVALID_HANDLE;
    if ((open->access & win::KEY_ENUMERATE_SUB_KEYS) == 0) return win::ERROR_ACCESS_DENIED;
    if (name == nullptr || nameLength == nullptr) return win::ERROR_INVALID_PARAMETER;
    // After index 3, both 3 and 4 go on; 0 or 5 reads the list anew. Repeating an index lets a
    // caller retry with a larger buffer.
    const bool goesOn = index > 0 && (index == open->lastIndex || index == open->lastIndex + 1);
    if (!goesOn || open->listedAt != impl_->ownWrites) {
        // Cleared first, so that a failed read is not taken for a valid list by the next call.
        open->listedAt.reset();
        const int code = impl_->Subkeys(open->id, open->subkeys);
        if (code != SQLITE_OK) return impl_->Fail(code, win::ERROR_CANTREAD);
        open->listedAt = impl_->ownWrites;
    }
    open->lastIndex = index;
    if (index >= open->subkeys.size()) return win::ERROR_NO_MORE_ITEMS;
    const auto& [subkey, written] = open->subkeys[index];
    // Room for the NUL is needed too: a name of 5 bytes wants a length of at least 6, and 5 is
    // reported back. The caller must therefore set the length again before each call.
    if (subkey.size() >= *nameLength) return win::ERROR_MORE_DATA;
    std::memcpy(name, subkey.data(), subkey.size());
    name[subkey.size()] = '\0';
    *nameLength = static_cast<win::DWORD>(subkey.size());
    PutFileTime(lastWriteTime, written);
    return win::ERROR_SUCCESS;
}

// Takes the key's values and all its subkeys with it. A root, or a call
// without a subkey, deletes nothing.
win::LONG Registry::DeleteKey(win::HKEY key, const char* subKey) {
    if (!impl_->Usable()) return win::ERROR_BADDB;
    const Impl::Open* from = impl_->Find(key);
    if (from == nullptr) return win::ERROR_INVALID_HANDLE;
    const auto names = SplitKeyPath(subKey);
    if (names.empty()) return win::ERROR_INVALID_PARAMETER;
    std::optional<std::int64_t> id;
    // The write lock is taken before the walk, so no other process can change the key between
    // finding and deleting it.
    int code = impl_->Begin(true);
    if (code == SQLITE_OK) code = impl_->Walk(from->id, names, id);
    if (code == SQLITE_OK && !id) {
        impl_->Rollback();
        return win::ERROR_FILE_NOT_FOUND;
    }
    if (code == SQLITE_OK) {
        // One row is deleted; the foreign keys' ON DELETE CASCADE removes the subkeys and values.
        // A finished statement reports SQLITE_DONE, not SQLITE_OK, hence the separate test before
        // the commit.
        code = impl_->deleteKey.Reset().Bind(1, *id).Run();
        code = code == SQLITE_DONE ? impl_->Commit() : code;
    }
    if (code != SQLITE_OK) {
        impl_->Rollback();
        return impl_->Fail(code, win::ERROR_CANTWRITE);
    }
    return win::ERROR_SUCCESS;
}

win::LONG Registry::CloseKey(win::HKEY key) {
    // The handle is given up even when the registry has become unusable.
    const bool known = impl_->Remove(key);
    if (!impl_->Usable()) return win::ERROR_BADDB;
    return known ? win::ERROR_SUCCESS : win::ERROR_INVALID_HANDLE;
}

}  // namespace platform
