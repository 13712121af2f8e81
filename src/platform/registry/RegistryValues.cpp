// Setting and reading registry values.
#include <cstring>

#include "platform/registry/RegistryImpl.h"

namespace platform {
namespace {

constexpr win::DWORD kExpandSz = 2;
constexpr win::DWORD kMultiSz = 7;

bool IsText(win::DWORD type) { return type == win::REG_SZ || type == kExpandSz || type == kMultiSz; }

}  // namespace

// The bytes are kept exactly as given, a terminating NUL or not.
win::LONG Registry::SetValue(win::HKEY key, const char* valueName, win::DWORD type, const win::BYTE* data,
                             win::DWORD dataSize) {
    if (!impl_->Usable()) return win::ERROR_BADDB;
    const Impl::Open* open = impl_->Find(key);
    if (open == nullptr) return win::ERROR_INVALID_HANDLE;
    if ((open->access & win::KEY_SET_VALUE) == 0) return win::ERROR_ACCESS_DENIED;
    if (data == nullptr && dataSize > 0) return win::ERROR_INVALID_PARAMETER;
    // Null and "" both name the key's default value.
    const std::string_view name = valueName == nullptr ? "" : valueName;
    const std::string_view bytes(reinterpret_cast<const char*>(data), data == nullptr ? 0 : dataSize);
    bool exists = false;
    // The check for the key and the write share one transaction, so another process cannot delete
    // the key between them and leave a value without a key.
    int code = impl_->Begin(true);
    if (code == SQLITE_OK) code = impl_->KeyExists(open->id, exists);
    if (code == SQLITE_OK && !exists) {
        impl_->Rollback();
        return win::ERROR_KEY_DELETED;
    }
    // `code` carries the first failure through the steps: SQLITE_OK lets the value be written,
    // SQLITE_DONE from that lets the key's time be updated, and only a second SQLITE_DONE leads to
    // Commit. Any other code skips the rest.
    if (code == SQLITE_OK) {
        code = impl_->setValue.Reset()
                   .Bind(1, open->id)
                   .BindBytes(2, name)
                   .BindBytes(3, dospath::Fold(name))
                   .Bind(4, type)
                   .BindBytes(5, bytes)
                   .Run();
    }
    if (code == SQLITE_DONE) {
        code = impl_->touchKey.Reset().Bind(1, open->id).Bind(2, FileTimeNow()).Run();
    }
    code = code == SQLITE_DONE ? impl_->Commit() : code;
    if (code != SQLITE_OK) {
        // Does nothing when Commit has already rolled back, or inside a batch.
        impl_->Rollback();
        return impl_->Fail(code, win::ERROR_CANTWRITE);
    }
    return win::ERROR_SUCCESS;
}

// A text comes back with its terminating NUL, stored or not.
win::LONG Registry::QueryValue(win::HKEY key, const char* valueName, win::DWORD* type, win::BYTE* data,
                               win::DWORD* dataSize) {
    if (!impl_->Usable()) return win::ERROR_BADDB;
    const Impl::Open* open = impl_->Find(key);
    if (open == nullptr) return win::ERROR_INVALID_HANDLE;
    if ((open->access & win::KEY_QUERY_VALUE) == 0) return win::ERROR_ACCESS_DENIED;
    if (data != nullptr && dataSize == nullptr) return win::ERROR_INVALID_PARAMETER;
    const std::string_view name = valueName == nullptr ? "" : valueName;
    auto& query = impl_->queryValue;
    query.Reset().Bind(1, open->id).BindBytes(2, dospath::Fold(name));
    const int code = query.Step();
    if (code != SQLITE_ROW) {
        query.Reset();
        if (code == SQLITE_DONE) return win::ERROR_FILE_NOT_FOUND;
        return impl_->Fail(code, win::ERROR_CANTREAD);
    }
    const auto storedType = static_cast<win::DWORD>(query.Int(0));
    // Copied out before Reset, which ends the row and frees its bytes.
    std::string bytes = query.Bytes(1);
    query.Reset();
    // Only one NUL is added, and the stored value is not changed: "ab" stored as 2 bytes is
    // returned, and its size reported, as 3.
    if (IsText(storedType) && (bytes.empty() || bytes.back() != '\0')) bytes += '\0';
    if (type != nullptr) *type = storedType;
    // Without a size there is no buffer either, as checked above, so the call just tells whether
    // the value exists and gives its type.
    if (dataSize == nullptr) return win::ERROR_SUCCESS;
    const auto needed = static_cast<win::DWORD>(bytes.size());
    // With "ab" and a buffer of 2, nothing is copied and the size becomes 3, so the caller can try
    // again with enough room. A null buffer gets the same size with success.
    if (data != nullptr && *dataSize < needed) {
        *dataSize = needed;
        return win::ERROR_MORE_DATA;
    }
    if (data != nullptr) std::memcpy(data, bytes.data(), bytes.size());
    *dataSize = needed;
    return win::ERROR_SUCCESS;
}

}  // namespace platform
