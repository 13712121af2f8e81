#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The sixteen [Options] keys of MSDOS.SYS and the three [Paths] keys: the one
// table that the reader, the writer, the defaults and the profiles use.
namespace msdossys {

enum class OptionForm {
    CheckBox,    // "0" or "1" (2 shows greyed)
    Delay,       // whole seconds in a text box with spin arrows
    MenuNumber,  // the default Startup-menu entry, counted from 1
};

struct Option {
    const char* key;  // as written in MSDOS.SYS
    OptionForm form;
    const char* defaultValue;  // when the key, the section or the file is missing
};

// In the order in which the reader takes them.
extern const std::array<Option, 16> kOptions;
// The order of the writer's lines 2 to 17, as indices into kOptions.
extern const std::array<std::size_t, 16> kWriterOrder;
// "WinDir", "WinBootDir", "HostWinBootDrv", in the order read and written.
extern const std::array<const char*, 3> kPathKeys;

// Whether Windows reads the key, in whatever case, as one of the table's
// [Options] or [Paths] keys.
bool IsOptionKey(std::string_view key);
bool IsPathKey(std::string_view key);

}  // namespace msdossys
