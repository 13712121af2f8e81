// What the About box reads from the machine: the registration values and
// the memory figures.
#include <algorithm>
#include <vector>

#include "platform/base/Encoding.h"
#include "platform/system/Platform.h"
#include "run/Program.h"
#include "windows/frmAbout/frmAbout.h"

namespace windows {
namespace {

const char* const kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr win::DWORD kBufferSize = 255;

// The first size - 1 bytes: the value without its NUL.
std::string WithoutNul(const std::vector<char>& buffer, win::DWORD size) {
    const std::size_t length = std::min<std::size_t>(size == 0 ? 0 : size - 1, buffer.size());
    return std::string(buffer.data(), length);
}

std::string Separator(const platform::Platform& platform) {
    char separator[8] = {};
    if (platform.GetLocaleInfoA(win::LOCALE_USER_DEFAULT, win::LOCALE_STHOUSAND, separator, sizeof separator) <= 1)
        return ",";
    return platform::AnsiToUtf8(separator);
}

}  // namespace

std::string frmAbout::RegistrationValue(const char* name) const {
    platform::Platform& platform = program_.GetPlatform();
    win::HKEY key = nullptr;
    if (platform.RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, kCurrentVersion, 0, win::KEY_QUERY_VALUE, &key) !=
        win::ERROR_SUCCESS)
        return {};
    std::vector<char> buffer(kBufferSize, ' ');
    win::DWORD size = kBufferSize;
    win::DWORD type = 0;
    auto query = [&] {
        return platform.RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<win::BYTE*>(buffer.data()), &size);
    };
    win::LONG result = query();
    std::string text;
    if (result == win::ERROR_MORE_DATA) {
        // Too long for the buffer: read it whole and keep what the buffer holds.
        buffer.assign(size, ' ');
        result = query();
        text = WithoutNul(buffer, std::min(size, kBufferSize));
    } else {
        text = WithoutNul(buffer, size);
    }
    platform.RegCloseKey(key);
    return result == win::ERROR_SUCCESS ? platform::AnsiToUtf8(text) : std::string();
}

void frmAbout::ShowMemory() {
    const platform::Platform& platform = program_.GetPlatform();
    // The 64-bit figures: the 32-bit record stops at 4 GB.
    win::MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!platform.GlobalMemoryStatusEx(&status)) status = {};
    lblPhysicalMemory.SetCaption(KilobytesText(status.ullTotalPhys, Separator(platform)));
    const win::DWORD load = std::min<win::DWORD>(status.dwMemoryLoad, 100);
    lblSystemResources.SetCaption(std::to_string(100 - load) + "% Free");
}

std::string KilobytesText(std::uint64_t bytes, const std::string& separator) {
    const std::string digits = std::to_string(bytes / 1024 + (bytes % 1024 >= 512 ? 1 : 0));
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text + " KB";
}

}  // namespace windows
