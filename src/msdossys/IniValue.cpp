#include "msdossys/IniValue.h"

#include <algorithm>
#include <array>

#include "toolkit/ClassicNumbers.h"
#include "platform/base/Encoding.h"
#include "platform/system/Platform.h"
#include "toolkit/Display.h"

namespace msdossys {

using platform::AnsiToUtf8;
using platform::Utf8ToAnsi;

namespace {

// `get` is a GetPrivateProfileStringA without the file name.
template <class Get>
std::string ReadThrough(const Get& get, const std::string& section, const std::string& key,
                        const std::string& defaultValue) {
    std::array<char, 255> buffer{};
    const win::DWORD copied =
        get(Utf8ToAnsi(section).c_str(), Utf8ToAnsi(key).c_str(), Utf8ToAnsi(defaultValue).c_str(), buffer.data(),
            static_cast<win::DWORD>(buffer.size()));
    // The count never reaches the buffer's end: the last place holds the NUL.
    const std::size_t length = std::min<std::size_t>(copied, buffer.size() - 1);
    return AnsiToUtf8(std::string_view(buffer.data(), length));
}

}  // namespace

std::string ReadIniValue(const platform::Platform& platform, const std::string& section, const std::string& key,
                         const std::string& defaultValue, const std::string& file) {
    const std::string ansiFile = Utf8ToAnsi(file);
    const auto get = [&](const char* s, const char* k, const char* d, char* buffer, win::DWORD size) {
        return platform.GetPrivateProfileStringA(s, k, d, buffer, size, ansiFile.c_str());
    };
    return ReadThrough(get, section, key, defaultValue);
}

std::string ReadIniValue(const platform::ProfileSnapshot& file, const std::string& section, const std::string& key,
                         const std::string& defaultValue) {
    const auto get = [&](const char* s, const char* k, const char* d, char* buffer, win::DWORD size) {
        return file.GetPrivateProfileStringA(s, k, d, buffer, size);
    };
    return ReadThrough(get, section, key, defaultValue);
}

std::string WriteIniValue(platform::Platform& platform, tk::Display& display, const std::string& section,
                          const std::string& key, const std::string& value, const std::string& file) {
    const win::BOOL written =
        platform.WritePrivateProfileStringA(Utf8ToAnsi(section).c_str(), Utf8ToAnsi(key).c_str(),
                                            Utf8ToAnsi(tk::Trim(value)).c_str(), Utf8ToAnsi(file).c_str());
    if (written != 0) return "OK";
    TellIniWriteFailed(display, file);
    return "Error";
}

void TellIniWriteFailed(tk::Display& display, const std::string& file, const std::string& why) {
    display.MsgBox(
        "An Error occured whilst updating the " + file + " file!" + (why.empty() ? "" : "\r\n\r\n" + why + "."),
        tk::vbCritical, "Error!");
}

}  // namespace msdossys
