#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "cli/Outcome.h"
#include "frontend/PlatformOptions.h"
#include "msdossys/OptionsTable.h"

namespace cli {
namespace {

const char* const kVersion = "tarvik95-cli (Tarvik 95) " TARVIK_VERSION;

const char* const kFooter =
    "The options --drive, --registry, --boot-drive, --yes and --json may stand before or\n"
    "after the subcommand. Each subcommand has its own --help.\n"
    "\n"
    "With --json, every subcommand prints one JSON document on standard output, also on\n"
    "failure: {\"error\": REASON, \"status\": N}.\n"
    "\n"
    "Exit status, the same for every subcommand:\n"
    "  0  done (also when nothing needed writing)\n"
    "  1  refused by the program, or a write that failed (a key that is not an option, a\n"
    "     refused value, an unanswered question, no original to restore, a full disk)\n"
    "  2  a bad command line (an unknown option, a missing value, a malformed KEY=VALUE)\n"
    "  3  the drive is in use (a locked image, a running virtual machine, another program\n"
    "     writing to the drive): try again later\n"
    "  4  a drive or file named on the command line cannot be used (missing or unreadable,\n"
    "     a damaged or truncated image, no MSDOS.SYS to read, no FUSE for its format)\n"
    "The reason is on standard error.\n";

// "C", "c" or "C:".
std::string CheckDriveLetter(std::string& text) {
    const bool shaped = text.size() == 1 || (text.size() == 2 && text[1] == ':');
    if (shaped && std::isalpha(static_cast<unsigned char>(text[0]))) return {};
    return "a drive letter is expected (C, or C:), not " + text;
}

std::string CheckAssignment(std::string& text) {
    const auto eq = text.find('=');
    if (eq != std::string::npos && eq > 0) return {};
    return "KEY=VALUE is expected, not " + text;
}

// The keys `set` takes, from the options table; the shell completion reads
// this line of `set --help`.
std::string OptionKeysLine() {
    std::string keys;
    for (const msdossys::Option& option : msdossys::kOptions)
        keys += (keys.empty() ? "" : " ") + std::string(option.key);
    return "Keys: " + keys;
}

// A bad command line still answers a script that asked for JSON.
bool AskedForJson(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--json") return true;
    }
    return false;
}

class Parser {
public:
    Parser() {
        app_.set_version_flag("-v,--version", kVersion, "Show the version and exit");
        app_.footer(kFooter);
        // Subcommands made after this take the global options too.
        app_.fallthrough();
        app_.require_subcommand(1);
        AddGlobalOptions();
        AddSubcommands();
    }

    Parsed Run(int argc, const char* const* argv) {
        try {
            app_.parse(argc, argv);
        } catch (const CLI::CallForHelp& e) {
            return {std::nullopt, app_.exit(e)};
        } catch (const CLI::CallForAllHelp& e) {
            return {std::nullopt, app_.exit(e)};
        } catch (const CLI::CallForVersion& e) {
            return {std::nullopt, app_.exit(e)};
        } catch (const CLI::ParseError& e) {
            const std::string why = Why(e);
            std::fprintf(stderr, "tarvik95-cli: %s\n(tarvik95-cli --help lists the subcommands and options)\n",
                         why.c_str());
            return {std::nullopt, FinishFailure(tk::Fail(why, tk::ErrorKind::Malformed), AskedForJson(argc, argv))};
        }
        return {line_, kDone};
    }

private:
    // A word where the subcommand should be is named as such.
    std::string Why(const CLI::ParseError& e) const {
        const std::vector<std::string> left = app_.remaining();
        if (app_.get_subcommands().empty() && !left.empty() && left.front().rfind('-', 0) != 0)
            return "there is no subcommand " + left.front();
        return e.what();
    }

    void AddGlobalOptions() {
        app_.add_option("--drive", line_.platform.drives,
                        "Show the folder PATH as drive L:; TYPE is fixed (the\n"
                        "default), removable, cdrom, remote or ramdisk. Once\n"
                        "for each letter; Z: is / unless mapped. PATH may be a\n"
                        "disk image (FAT volume, MBR disk, fixed VHD), with\n"
                        "@N to choose its partition")
            ->type_name("L=PATH[@N][:TYPE]")
            ->allow_extra_args(false);
        app_.add_option("--registry", line_.platform.registry,
                        "Keep the settings and profiles in FILE instead of\n"
                        "$XDG_CONFIG_HOME/tarvik95/registry.db")
            ->type_name("FILE");
        app_.add_option("--boot-drive", line_.bootDrive,
                        "The boot drive for this run, in place of the one the\n"
                        "program keeps")
            ->type_name("L")
            ->check(CLI::Validator(CheckDriveLetter, ""));
        app_.add_flag("--json", line_.json, "Print the outcome as one JSON document, also on failure");
        app_.add_flag("-y,--yes", line_.yes,
                      "Answer Yes to the program's questions; without it a\n"
                      "question is refused and nothing is changed");
    }

    CLI::App* Add(CLI::App& parent, const char* name, const char* description, Command command) {
        CLI::App* sub = parent.add_subcommand(name, description);
        sub->callback([this, command] { line_.command = command; });
        return sub;
    }

    void AddSubcommands() {
        Add(app_, "show",
            "Print the sixteen options and the three paths of the\n"
            "boot drive, one KEY=VALUE a line (--json: also the drive)",
            Command::Show);

        CLI::App* set = Add(app_, "set",
                            "Change options as on the window, then Apply: a new\n"
                            "MSDOS.SYS, the previous one kept as MSDOS.OLD",
                            Command::Set);
        set->add_option("assignments", line_.assignments, "Options to change, in the order given")
            ->type_name("KEY=VALUE")
            ->required()
            ->check(CLI::Validator(CheckAssignment, ""));
        set->footer(OptionKeysLine());
        set->add_flag("-n,--dry-run", line_.dryRun, "Print the file that would be written; write nothing");
        set->add_flag("--clamp", line_.clamp,
                      "Hold a delay outside its range to the nearest limit, as the\n"
                      "window's field does (a note says so), instead of refusing it");

        Add(app_, "defaults",
            "Load MSDOS.SYS Defaults: Microsoft's defaults of the\n"
            "sixteen options written into MSDOS.SYS",
            Command::Defaults);
        Add(app_, "restore",
            "Restore Original Configuration: MSDOS.SYS replaced by\n"
            "the boot drive's own original (the backup of the first\n"
            "run, or the file as the program first found it)",
            Command::Restore);
        Add(app_, "first-run",
            "The welcome wizard, for a machine without a screen: back\n"
            "up MSDOS.SYS of the boot drive (--boot-drive, else the\n"
            "drive it proposes) and remember that drive",
            Command::FirstRun);
        AddProfileSubcommands();
        AddHistorySubcommands();
    }

    void AddHistorySubcommands() {
        CLI::App* history = app_.add_subcommand("history",
                                                "The boot drive's original and every MSDOS.SYS a write\n"
                                                "replaced, kept in $XDG_DATA_HOME/tarvik95");
        history->require_subcommand(1);
        Add(*history, "list", "Print the entries, 1 the original, then oldest to\nnewest: date, time, cause",
            Command::HistoryList)
            ->add_flag("--json", line_.json, "Print them as a JSON array");
        Add(*history, "show", "Print entry N as it was kept", Command::HistoryShow)
            ->add_option("N", line_.historyNumbers, "The entry's number, as the list shows it")
            ->required()
            ->expected(1)
            ->check(CLI::PositiveNumber);
        Add(*history, "diff",
            "Show what differs from entry N to MSDOS.SYS as it is\nnow, or to entry M, in unified form",
            Command::HistoryDiff)
            ->add_option("N M", line_.historyNumbers, "The entries' numbers")
            ->required()
            ->expected(1, 2)
            ->check(CLI::PositiveNumber);
        Add(*history, "restore", "Put entry N back as MSDOS.SYS (the file it replaces\nis kept in the history too)",
            Command::HistoryRestore)
            ->add_option("N", line_.historyNumbers, "The entry's number, as the list shows it")
            ->required()
            ->expected(1)
            ->check(CLI::PositiveNumber);
    }

    void AddProfileSubcommands() {
        CLI::App* profile = app_.add_subcommand("profile", "The stored profiles of the Profiles page");
        profile->require_subcommand(1);
        Add(*profile, "list", "Print the names of the stored profiles, one a line", Command::ProfileList);
        const struct {
            const char* name;
            const char* description;
            Command command;
        } named[] = {
            {"save", "Store the options of the boot drive as the profile NAME\n(replacing one of that name)",
             Command::ProfileSave},
            {"load", "Load the profile into the options, then Apply", Command::ProfileLoad},
            {"show", "Print the profile's report, one sentence a line", Command::ProfileShow},
            {"delete", "Delete the profile; the program asks first (--yes)", Command::ProfileDelete},
        };
        for (const auto& n : named) {
            Add(*profile, n.name, n.description, n.command)
                ->add_option("NAME", line_.profileName, "The profile's name, as the list shows it")
                ->required();
        }
    }

    CLI::App app_{"Shows and changes the start-up options (MSDOS.SYS) of a Windows 95 boot drive, headless.",
                  "tarvik95-cli"};
    CommandLine line_;
};

}  // namespace

Parsed ParseCommandLine(int argc, const char* const* argv) { return Parser().Run(argc, argv); }

}  // namespace cli
