#include "msdossys/IniValue.h"

#include <algorithm>
#include <array>

#include "toolkit/ClassicNumbers.h"
#include "platform/Encoding.h"
#include "platform/Platform.h"
#include "toolkit/Display.h"

namespace msdossys {

using platform::AnsiToUtf8;
using platform::Utf8ToAnsi;

std::string ReadIniValue(const platform::Platform& platform, const std::string& section, const std::string& key,
                         const std::string& defaultValue, const std::string& file) {
    std::array<char, 255> buffer{};
    const win::DWORD copied =
        platform.GetPrivateProfileStringA(Utf8ToAnsi(section).c_str(), Utf8ToAnsi(key).c_str(),
                                          Utf8ToAnsi(defaultValue).c_str(), buffer.data(),
                                          static_cast<win::DWORD>(buffer.size()), Utf8ToAnsi(file).c_str());
    // The count never reaches the buffer's end: the last place holds the NUL.
    const std::size_t length = std::min<std::size_t>(copied, buffer.size() - 1);
    return AnsiToUtf8(std::string_view(buffer.data(), length));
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

void TellIniWriteFailed(tk::Display& display, const std::string& file) {
    display.MsgBox("An Error occured whilst updating the " + file + " file!", tk::vbCritical, "Error!");
}

}  // namespace msdossys
