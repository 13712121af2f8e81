#include "msdossys/MsdosSysValues.h"

#include <stdexcept>

#include "msdossys/IniValue.h"
#include "msdossys/MsdosSysCheck.h"
#include "msdossys/MsdosSysFile.h"
#include "msdossys/OptionsTable.h"

namespace msdossys {
namespace {

template <class Values>
auto& Find(Values& values, std::string_view key) {
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        if (key == kOptions[i].key) return values.options[i];
    for (std::size_t i = 0; i < kPathKeys.size(); ++i)
        if (key == kPathKeys[i]) return values.paths[i];
    throw std::out_of_range("not a key of MSDOS.SYS's table: " + std::string(key));
}

}  // namespace

MsdosSysValues::MsdosSysValues(std::initializer_list<std::pair<std::string_view, std::string>> byKey) {
    for (const auto& [key, value] : byKey) (*this)[key] = value;
}

std::string& MsdosSysValues::operator[](std::string_view key) { return Find(*this, key); }
const std::string& MsdosSysValues::operator[](std::string_view key) const { return Find(*this, key); }

MsdosSysValues ReadMsdosSysValues(const platform::Platform& platform, char drive) {
    return ReadMsdosSysValues(ReadMsdosSys(platform, drive).file);
}

MsdosSysValues ReadMsdosSysValues(const platform::ProfileSnapshot& file) {
    MsdosSysValues values;
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        values.options[i] = ReadIniValue(file, "Options", kOptions[i].key, kOptions[i].defaultValue);
    for (std::size_t i = 0; i < kPathKeys.size(); ++i) values.paths[i] = ReadIniValue(file, "Paths", kPathKeys[i], "");
    return values;
}

}  // namespace msdossys
