#include "tarvik95/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "frontend/PlatformOptions.h"
#include "platform/system/Platform.h"

namespace qtui {

namespace {

// Options of QGuiApplication and QApplication that take a value, and those
// that stand alone. Qt takes them with one dash or two.
constexpr std::array<std::string_view, 17> kQtValued = {"platform",
                                                        "platformpluginpath",
                                                        "platformtheme",
                                                        "plugin",
                                                        "qwindowgeometry",
                                                        "qwindowicon",
                                                        "qwindowtitle",
                                                        "style",
                                                        "stylesheet",
                                                        "session",
                                                        "display",
                                                        "geometry",
                                                        "name",
                                                        "title",
                                                        "visual",
                                                        "ncols",
                                                        "cmap"};
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb",
                                                      "dograb",  "sync",        "testability"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// "-name", "--name", "-name=value" and "--name=value" as name and value.
struct Option {
    std::string name;
    std::optional<std::string> value;
};

std::optional<Option> AsOption(const std::string& arg) {
    if (arg.size() < 2 || arg[0] != '-') return std::nullopt;
    std::string_view body(arg);
    body.remove_prefix(body.substr(0, 2) == "--" ? 2 : 1);
    if (body.empty()) return std::nullopt;
    Option o;
    const auto eq = body.find('=');
    o.name = std::string(body.substr(0, eq));
    if (eq != std::string_view::npos) o.value = std::string(body.substr(eq + 1));
    return o;
}

bool IsDoubleDash(const std::string& arg) { return arg.rfind("--", 0) == 0; }

class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    CommandLine Run() {
        line_.qtArguments.push_back(args_.empty() ? std::string("tarvik95") : args_[0]);
        for (i_ = 1; i_ < args_.size() && line_.error.empty(); ++i_) Take(args_[i_]);
        return line_;
    }

private:
    void Take(const std::string& arg) {
        if (arg == "--") {
            line_.programArguments.insert(line_.programArguments.end(), args_.begin() + static_cast<long>(i_) + 1,
                                          args_.end());
            i_ = args_.size();
            return;
        }
        // The program's own switches begin with "/"; a word beginning with
        // "-" that nobody takes is a mistyped option, not the program's.
        if (arg.empty() || arg[0] != '-') {
            line_.programArguments.push_back(arg);
            return;
        }
        const std::optional<Option> o = AsOption(arg);
        if (o && (TakeOurs(*o, arg) || TakeQts(*o))) return;
        line_.error = "unknown option " + arg + MeantOurs(o, arg) + " (tarvik95 --help lists the options)";
    }

    // "-drive" for "--drive": ours take two dashes.
    static std::string MeantOurs(const std::optional<Option>& o, const std::string& arg) {
        if (!o || IsDoubleDash(arg)) return "";
        for (const char* name : {"drive", "open", "registry", "help", "version"}) {
            if (o->name == name) return std::string("; did you mean --") + name + "?";
        }
        return "";
    }

    bool TakeOurs(const Option& o, const std::string& arg) {
        if (arg == "-h" || arg == "-v") {
            (arg == "-h" ? line_.help : line_.version) = true;
            return true;
        }
        if (!IsDoubleDash(arg)) return false;
        if (o.name == "help" || o.name == "version") {
            if (o.value) line_.error = "--" + o.name + " takes no value";
            (o.name == "help" ? line_.help : line_.version) = true;
            return true;
        }
        if (o.name != "drive" && o.name != "open" && o.name != "registry") return false;
        const std::optional<std::string> value = ValueOf(o);
        // The desktop entry's "--open %f" started from the menu, with no file.
        if (o.name == "open" && !value) return true;
        if (!value || value->empty()) {
            line_.error = "--" + o.name +
                          (o.name == "drive"  ? " needs a value: L=PATH[:TYPE]"
                           : o.name == "open" ? " needs a folder or disk image"
                                              : " needs a file name");
        } else if (o.name == "drive") {
            line_.drives.push_back(*value);
        } else if (o.name == "open") {
            // What a file manager hands over: the boot drive C:, as it is.
            line_.drives.push_back("C=" + *value);
        } else {
            line_.registry = *value;
        }
        return true;
    }

    bool TakeQts(const Option& o) {
        if (Contains(kQtFlags, o.name) && !o.value) {
            line_.qtArguments.push_back("-" + o.name);
            return true;
        }
        if (!Contains(kQtValued, o.name)) return false;
        const std::optional<std::string> value = ValueOf(o);
        if (!value) {
            line_.error = "Qt's option -" + o.name + " needs a value";
            return true;
        }
        // Qt reads them as two words.
        line_.qtArguments.push_back("-" + o.name);
        line_.qtArguments.push_back(*value);
        if (o.name == "platform") line_.platform = *value;
        return true;
    }

    std::optional<std::string> ValueOf(const Option& o) {
        if (o.value) return o.value;
        if (i_ + 1 >= args_.size()) return std::nullopt;
        return args_[++i_];
    }

    const std::vector<std::string>& args_;
    std::size_t i_ = 1;
    CommandLine line_;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Run(); }

tk::Result<void> MakePlatformConfig(const CommandLine& line, platform::PlatformConfig& config) {
    return frontend::ConfigurePlatform({line.drives, line.registry, line.programArguments}, config);
}

std::string HelpText() {
    return "Usage: tarvik95 [--drive L=PATH[:TYPE]]... [--open PATH] [--registry FILE] [Qt options] [program "
           "arguments]\n"
           "Edits the start-up options (MSDOS.SYS) of a Windows 95 boot drive.\n"
           "\n" +
           frontend::DriveAndRegistryHelp(25) +
           "  --open PATH            the same as --drive C=PATH: the folder or disk image of the\n"
           "                         boot drive, as a file manager's \"Open with\" gives it\n"
           "  -h, --help             show this text and exit\n"
           "  -v, --version          show the version and exit\n"
           "  --                     pass everything after it to the program\n"
           "\n"
           "Without --drive for any drive but Z:, the boot drive C: is the folder or disk image\n"
           "remembered from the last start. The first time, and when that folder is gone or its\n"
           "MSDOS.SYS cannot be read, a chooser asks for a folder or disk image (Cancel ends\n"
           "tarvik95), and a choice with a readable MSDOS.SYS is remembered in the registry file under\n"
           "HKEY_CURRENT_USER\\Software\\Tarvik 95 Front End. Any --drive on the command line\n"
           "means the remembered folder is not used.\n"
           "\n"
           "Qt's own options (-platform NAME, -style NAME, ...) are taken as Qt takes them. Any\n"
           "other word that begins with \"-\" is refused. What remains is the program's own\n"
           "command line.\n";
}

std::string VersionText() { return std::string("tarvik95 (Tarvik 95) ") + TARVIK_VERSION + "\n"; }

}  // namespace qtui
