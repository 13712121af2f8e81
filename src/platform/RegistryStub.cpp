#include "platform/Registry.h"

namespace platform {

class Registry::Impl {
public:
    std::string error = "The registry is not built yet.";
};

Registry::Registry(const std::filesystem::path&) : impl_(std::make_unique<Impl>()) {}
Registry::~Registry() = default;
const std::string& Registry::Error() const { return impl_->error; }
win::LONG Registry::OpenKey(win::HKEY, const char*, win::REGSAM, win::HKEY*) { return win::ERROR_BADDB; }
win::LONG Registry::CreateKey(win::HKEY, const char*, win::REGSAM, win::HKEY*, win::DWORD*) { return win::ERROR_BADDB; }
win::LONG Registry::SetValue(win::HKEY, const char*, win::DWORD, const win::BYTE*, win::DWORD) { return win::ERROR_BADDB; }
win::LONG Registry::QueryValue(win::HKEY, const char*, win::DWORD*, win::BYTE*, win::DWORD*) { return win::ERROR_BADDB; }
win::LONG Registry::EnumKey(win::HKEY, win::DWORD, char*, win::DWORD*, win::FILETIME*) { return win::ERROR_BADDB; }
win::LONG Registry::DeleteKey(win::HKEY, const char*) { return win::ERROR_BADDB; }
win::LONG Registry::CloseKey(win::HKEY) { return win::ERROR_BADDB; }

}  // namespace platform
