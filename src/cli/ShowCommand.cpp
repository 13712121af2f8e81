// show: what the main window shows of the boot drive, for a script.
#include <cstdio>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "msdossys/OptionsTable.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// The options in the table's order, then the paths.
std::vector<std::pair<std::string, std::string>> Shown(const msdossys::MsdosSysValues& values) {
    std::vector<std::pair<std::string, std::string>> shown;
    for (const msdossys::Option& option : msdossys::kOptions) shown.emplace_back(option.key, values[option.key]);
    for (const char* key : msdossys::kPathKeys) shown.emplace_back(key, values[key]);
    return shown;
}

}  // namespace

int Show(Session& session, bool json) {
    windows::frmTarvik& w = session.Window();
    if (!session.MsdosSysReadable()) return kRefused;
    const auto shown = Shown(w.ShownValues());
    std::string out;
    if (json) {
        out = "{";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            out += (i == 0 ? "\n  " : ",\n  ") + JsonString(shown[i].first) + ": " + JsonString(shown[i].second);
        }
        out += "\n}\n";
    } else {
        for (const auto& [key, value] : shown) out += key + "=" + value + "\n";
    }
    std::fputs(out.c_str(), stdout);
    return session.Outcome(true);
}

}  // namespace cli
