#pragma once
#include <string>

namespace platform {
class Platform;
class ProfileSnapshot;
}  // namespace platform
namespace tk {
class Display;
}

namespace msdossys {

// One key of one section of an INI-form file on a DOS path, through
// GetPrivateProfileStringA with a 255-character buffer, so a longer value
// comes back cut to 254 characters. Texts are UTF-8 (the file is ANSI).
std::string ReadIniValue(const platform::Platform& platform, const std::string& section, const std::string& key,
                         const std::string& defaultValue, const std::string& file);
// The same from a file read once (Platform::ReadProfileSnapshot), for the
// many keys of one load.
std::string ReadIniValue(const platform::ProfileSnapshot& file, const std::string& section, const std::string& key,
                         const std::string& defaultValue);

// Sets one key in place through WritePrivateProfileStringA, the value
// trimmed of spaces. Returns "OK", or "Error" after telling the user.
std::string WriteIniValue(platform::Platform& platform, tk::Display& display, const std::string& section,
                          const std::string& key, const std::string& value, const std::string& file);

// The box WriteIniValue shows when a key could not be written.
void TellIniWriteFailed(tk::Display& display, const std::string& file, const std::string& why = {});

}  // namespace msdossys
