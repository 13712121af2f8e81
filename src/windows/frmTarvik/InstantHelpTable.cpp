// The Instant Help table: a title and a paragraph for every explained
// control of the main window, made of pieces joined without spaces.
#include "windows/frmTarvik/InstantHelpTable.h"

#include <algorithm>

namespace windows {
namespace {

// A piece of a title or text: words as written, or what is known only when
// the program runs. Both convert implicitly, so the table reads as pieces.
struct Piece {
    enum Kind { Words, Quote, ProductName, CrLf };
    Piece(const char* words) : kind(Words), words(words) {}
    constexpr Piece(Kind kind) : kind(kind) {}
    Kind kind;
    const char* words = "";
};

constexpr Piece::Kind Q = Piece::Quote;
constexpr Piece::Kind kProduct = Piece::ProductName;
constexpr Piece::Kind kCrLf = Piece::CrLf;

struct Entry {
    const char* key;
    std::vector<Piece> title;
    std::vector<Piece> text;
};

// "&&" in a title shows one "&": the title label takes "&" as an access key.
const std::vector<Entry>& Table() {
    static const std::vector<Entry> kTable = {
        {"IHClear", {}, {}},
        {"BootMenu",
         {"BootMenu (Default=Disabled)"},
         {"Enables automatic Display of the Windows Startup menu, so that the user must press F8 to see the menu.  "
          "Enabling this setting eliminates the need to press F8 to Display the startup menu. "}},
        {"BootKeys",
         {"BootKeys (Default=Enabled)"},
         {"Enables the startup option keys (that is, F5, F6, and F8). Disabling this setting overrides the value of "
          "BootDelay and prevents any startup keys from functioning.  This setting allows system administrators to "
          "configure more secure systems (These startup keys are described in 'General Troubleshooting' in the "
          "Windows Resource Kit)."}},
        {"BootGUI", {"BootGUI (Default=Enabled)"}, {"Enables automatic graphical startup into Windows."}},
        {"BootMulti",
         {"BootMulti (Default=Disabled)"},
         {"Enables dual-boot capabilities.  Enabling this setting allows you to start MS-DOS by pressing F4 or by "
          "pressing F8 to use the Windows Startup menu."}},
        {"BootSafe",
         {"BootSafe (Default=Disabled)"},
         {"Enables Safe Mode for system startup (This setting is enabled typically by equpiment manufacturers for "
          "installation)."}},
        {"BootWarn",
         {"BootWarn (Default=Enabled)"},
         {"Enables the Safe Mode startup warning.  When enabled, the Safe Mode boot warning message and Startup Menu "
          "are accessible."}},
        {"BootWin",
         {"BootWin (Default=Enabled)"},
         {"Enables Windows as the default operating system. Disabling this setting stops Windows being loaded by "
          "default (this is useful only with MS-DOS version 5 or 6.x on the computer."}},
        {"DBLSpace",
         {"DBLSpace (Default=Enabled)"},
         {"Determines if the DBLSPACE.BIN disk compression driver is loaded automatically."}},
        {"DoubleBuffer",
         {"DoubleBuffer (Default=Disabled)"},
         {"Enables loading of a double-buffering driver for a SCSI controller.  Enabling this value allows "
          "double-buffering, if required by the SCSI controller."}},
        {"DRVSpace",
         {"DRVSpace (Default=Enabled)"},
         {"Determines if the DRVSPACE.BIN disk compression driver is loaded automatically."}},
        {"LoadTop",
         {"LoadTop (Default=Enabled)"},
         {"Enables loading of COMMAND.COM, DRVSPACE.BIN and DBLSPACE.BIN at the top of 640K memory. Disable this "
          "setting if Novell\u00ae NetWare\u00ae or any software that makes assumptions about what is used in "
          "psecific memory areas is used."}},
        {"Logo",
         {"Logo (Default=Enabled)"},
         {"Enables the animated Windows startup logo.", kCrLf,
          "NOTE: Disabling this setting also avoids hooking a variety of ",
          "interrupts that can create incompatibilities with some third-party ",
          "memory managers.  The logo itself can be overridden with one of your ",
          "choosing as long as it is a 320 x 400 8-bit Windows bitmap called LOGO.SYS and it is in the root folder "
          "of the boot drive."}},
        {"Network",
         {"Network (Default=See descrpition below)"},
         {"Enables 'Safe Mode With Networking' as a menu option. This setting is enabled for computers with "
          "networking installed.  This value should be disabled if network software components are not installed."}},
        {"About", {Q, "About", Q, " Button"}, {"Shows the About box."}},
        {"Apply", {Q, "Apply", Q, " Button"}, {"Applies the settings you have chosen."}},
        {"Cancel", {Q, "Cancel", Q, " Button"}, {"Cancels ", kProduct, "."}},
        {"Delete", {Q, "Delete", Q, " Button"}, {"Click this button to delete the selected profile."}},
        {"DisplayProfile",
         {Q, "Display", Q, " Button"},
         {"Click this button to Display the settings of the selected profile."}},
        {"Help", {Q, "Help", Q, " Button"}, {"Click this button to Display help about boot drives."}},
        {"OK", {Q, "OK", Q, " Button"}, {"Accepts the settings you have chosen, and ends the program."}},
        {"Reset",
         {Q, "Load MSDOS.SYS Defaults", Q, " Button"},
         {"Click this button to reset all MSDOS.SYS settings ", "to their default values."}},
        {"SaveProfile",
         {Q, "Save", Q, " Button"},
         {"Click this button to save the current settings to a Tarvik 95 profile."}},
        {"LoadProfile", {Q, "Load", Q, " Button"}, {"Click this button to load the settings of the selected profile."}},
        {"RestoreOriginal",
         {Q, "Restore Original Configuration", Q, " Button"},
         {"This button restores the original backup copy of MSDOS.SYS ", "that you made the first time you ran ",
          kProduct, "."}},
        {"BootDelay",
         {"BootDelay (Default=2)"},
         {"Sets the initial startup delay (in seconds).  If 'BootKeys' is disabled, this setting is ignored.  The "
          "only purpose of the delay is to give the user sufficient time to press F8 after the 'Starting Windows' "
          "message appears."}},
        {"BootMenuDelay",
         {"BootMenuDelay (Default=30)"},
         {"Sets the number of seconds to Display the Windows Startup menu before running the default menu item.",
          "NOTE: Any user intervention (i.e. keyboard input) cancels the delay."}},
        {"Profiles", {"Profile List"}, {"Left-click to select the profile from the profiles shown in the list."}},
        {"Boot Drive",
         {"Boot Drive (Default=C:)"},
         {"Use the drivebox to set the drive that your computer boots from.", kCrLf, kCrLf,
          "NOTE: This feature was added for systems that use disk compression ",
          "software and may be removed in a future version of this program if ",
          "a reliable method of detection is found."}},
        {"DefaultBootMenuOption",
         {"BootMenuDefault (Default=1 If last boot was OK, 4 If last boot hung)"},
         {"Use this setting to set the default menu item on startup.  The recommended settings are the ",
          "defaults, but any value from 1 to 8 is acceptable, and correpsonds to the menu option with ",
          "the correpsonding number on the Startup Menu."}},
        {"DoNotRestart",
         {Q, "Do Not Restart", Q, " Option"},
         {"Use this option to indicate that you do not want Windows restarted when you exit ", kProduct}},
        {"LogoffCurrentUser",
         {Q, "Logoff The Current User", Q, " Option"},
         {"Use this option to shut down all processes running in the security context of ", kProduct,
          ".  The program then logs you off the network."}},
        {"Shutdown",
         {Q, "Shut Down The Computer", Q, " Option"},
         {"Use this option to shut down the system to a point at which it is safe to turn off the power.  All file "
          "buffers will be flushed to disk, and all running processes stopped when you exit ",
          kProduct}},
        {"RestartComputer",
         {Q, "Shut Down && Restart The Computer", Q, " Option"},
         {"Use this option to restart Windows when you exit ", kProduct}},
        {"ForceTasks",
         {Q, "Force Unresponding Tasks To Close", Q, " Option"},
         {"Use this check box to force processes to terminate instead of bringing up the ", Q,
          "application not responding", Q,
          " dialog box.  If checked, applications are forced to terminate if they do not respond when you exit ",
          kProduct}},
        {"ShowInstantHelp",
         {Q, "Show Instant Help", Q, " Option"},
         {"Use this check box to toggle the Instant Help panel (this is the instant help panel!)"}},
        {"WinDriveDir",
         {Q, "Windows Drives && Directories", Q, " Section"},
         {"This section is for informational purposes only, and shows the settings in the [Paths] section of the "
          "current MSDOS.SYS file."}},
    };
    return kTable;
}

std::string Compose(const std::vector<Piece>& pieces, const std::string& quote, const std::string& productName) {
    std::string composed;
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
        case Piece::Words: composed += piece.words; break;
        case Piece::Quote: composed += quote; break;
        case Piece::ProductName: composed += productName; break;
        case Piece::CrLf: composed += "\r\n"; break;
        }
    }
    return composed;
}

}  // namespace

std::optional<InstantHelp> FindInstantHelp(const std::string& key, const std::string& quote,
                                           const std::string& productName) {
    const auto& table = Table();
    const auto entry = std::find_if(table.begin(), table.end(), [&](const Entry& e) { return key == e.key; });
    if (entry == table.end()) return std::nullopt;
    return InstantHelp{Compose(entry->title, quote, productName), Compose(entry->text, quote, productName)};
}

std::vector<std::string> InstantHelpKeys() {
    std::vector<std::string> keys;
    for (const Entry& e : Table()) keys.emplace_back(e.key);
    return keys;
}

}  // namespace windows
