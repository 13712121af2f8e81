#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace platform {
class Platform;
class ProfileSnapshot;
}  // namespace platform

namespace msdossys {

// What MSDOS.SYS says, as texts: the sixteen [Options] values in the order
// of the options table, and the three [Paths] values. Texts are UTF-8.
struct MsdosSysValues {
    MsdosSysValues() = default;
    // {{"BootMenu", "1"}, {"WinDir", "C:\\WINDOWS"}}: the keys named, the
    // others empty.
    MsdosSysValues(std::initializer_list<std::pair<std::string_view, std::string>> byKey);

    std::array<std::string, 16> options;
    std::array<std::string, 3> paths;

    // The value of an [Options] or [Paths] key of the table. A key the
    // table lacks is a fault of the program, never of its user (every key
    // named comes from the table): std::out_of_range, which nothing catches.
    std::string& operator[](std::string_view key);
    const std::string& operator[](std::string_view key) const;
};

// Reads every key of the table from the drive's MSDOS.SYS, each with its
// default when the key, the section or the file is missing.
MsdosSysValues ReadMsdosSysValues(const platform::Platform& platform, char drive);
// The same from MSDOS.SYS as read once (ReadMsdosSys).
MsdosSysValues ReadMsdosSysValues(const platform::ProfileSnapshot& file);

}  // namespace msdossys
