// The user's locale settings, from the locale of LC_NUMERIC.
#include <clocale>
#include <cstring>
#include <string>
#include <locale.h>

#include "platform/base/Encoding.h"
#include "platform/system/Platform.h"

namespace platform {
namespace {

constexpr unsigned char kNoBreakSpace = 0xA0;

// Whether the bytes are UTF-8 with at least one character beyond ASCII.
bool IsWideUtf8(const std::string& text) {
    bool wide = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        wide = wide || length > 1;
        i += length;
    }
    return wide;
}

// The separator in the ANSI code page. The locale's own bytes are UTF-8 or
// already single bytes (a Latin-1 locale). One the code page lacks (the
// narrow no-break space of some locales) becomes the no-break space, which
// Windows uses in its place.
std::string AnsiSeparator(const std::string& separator) {
    if (!IsWideUtf8(separator)) return separator;
    const std::string ansi = Utf8ToAnsi(separator);
    if (ansi.find('?') != std::string::npos) return std::string(1, static_cast<char>(kNoBreakSpace));
    return ansi;
}

// The digit-group separator of the named locale ("" for the environment's);
// "," where it has none or cannot be loaded.
std::string ThousandSeparator(const std::string& name) {
    locale_t numeric = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0)) return ",";
    const locale_t previous = uselocale(numeric);
    std::string separator = AnsiSeparator(localeconv()->thousands_sep);
    uselocale(previous);
    freelocale(numeric);
    return separator.empty() ? "," : separator;
}

}  // namespace

int Platform::GetLocaleInfoA(win::LCID /*locale*/, win::LCTYPE type, char* data, int size) const {
    if (type != win::LOCALE_STHOUSAND || size < 0) return 0;
    const std::string value = ThousandSeparator(userLocale_);
    const int needed = static_cast<int>(value.size()) + 1;
    if (size == 0) return needed;
    if (data == nullptr || size < needed) return 0;
    std::memcpy(data, value.c_str(), static_cast<std::size_t>(needed));
    return needed;
}

}  // namespace platform
