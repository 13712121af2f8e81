#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/WinTypes.h"

namespace platform {

// Whether the folder of a missing registry file is made.
enum class MissingFolder { Make, Refuse };

// The registry in an SQLite database: keys with their values, below the two
// roots HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE. Key and value names keep
// their first spelling and match without regard to ASCII case. Every call is
// its own transaction (unless in a batch) and is on disk when it returns; several processes may
// use one file at once. Only a missing or empty file is made a registry; a
// file that is anything else but one is left alone and every call fails with
// ERROR_BADDB. A registry that cannot be written (a read-only file or
// folder, a full disk) is used from a copy in memory, and nothing written is
// kept.
class Registry {
public:
    // `ownFolder` keeps what tells the file as this program last left it,
    // so that the whole-file check at open runs only when the file may have
    // changed since; without one the check runs at every open.
    explicit Registry(const std::filesystem::path& file, MissingFolder missing = MissingFolder::Make,
                      std::filesystem::path ownFolder = {});
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Empty while the database can be used; otherwise why not.
    const std::string& Error() const;
    // Empty while what is written is kept in the file; otherwise why it is
    // not, for the user to read once at start.
    const std::string& Notice() const;
    // How many whole-file checks this open ran.
    int ChecksRun() const;

    // Until EndBatch, the calls share one transaction, kept by
    // EndBatch(true) as one step or not at all; every other call is its
    // own transaction. Batches do not nest.
    [[nodiscard]] win::LONG BeginBatch();
    [[nodiscard]] win::LONG EndBatch(bool keep);

    [[nodiscard]] win::LONG OpenKey(win::HKEY key, const char* subKey, win::REGSAM access, win::HKEY* result);
    [[nodiscard]] win::LONG CreateKey(win::HKEY key, const char* subKey, win::REGSAM access, win::HKEY* result,
                                      win::DWORD* disposition);
    [[nodiscard]] win::LONG SetValue(win::HKEY key, const char* valueName, win::DWORD type, const win::BYTE* data,
                                     win::DWORD dataSize);
    [[nodiscard]] win::LONG QueryValue(win::HKEY key, const char* valueName, win::DWORD* type, win::BYTE* data,
                                       win::DWORD* dataSize);
    [[nodiscard]] win::LONG EnumKey(win::HKEY key, win::DWORD index, char* name, win::DWORD* nameLength,
                                    win::FILETIME* lastWriteTime);
    [[nodiscard]] win::LONG DeleteKey(win::HKEY key, const char* subKey);
    win::LONG CloseKey(win::HKEY key);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
