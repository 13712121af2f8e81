// What the main window tells the user about MSDOS.SYS of the boot drive: a
// file that is missing or cannot be read, values it cannot show, and a
// write it refuses.
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "msdossys/MsdosSysCheck.h"
#include "platform/system/Platform.h"

namespace windows {
namespace {
const char* const kConfigurationError = "Configuration Error";
}  // namespace

// Reads the values afresh from the boot drive; a caller that has already read the file passes them
// to ShowMsdosSysShowingDefaults instead, as the window's load does.
void frmTarvik::LoadMsdosSysShowingDefaults() {
    ShowMsdosSysShowingDefaults(msdossys::ReadMsdosSysValues(program_.GetPlatform(), program_.BootDriveLetter()));
}

// The controls are filled before the user is told, so one message covers every refused value. Only
// check-box options can be refused: a stored "3" is above 2, so the box takes the option's default
// and the key is listed.
void frmTarvik::ShowMsdosSysShowingDefaults(const msdossys::MsdosSysValues& values) {
    const std::vector<UnshownOption> unshown = ShowMsdosSysValues(values, UnshownValue::ShowsTheDefault);
    if (!unshown.empty()) TellUnshownValues(unshown, BootMsdosSys());
}

// The list must not be empty, since the heading would then announce keys and name none. The where
// text is set into the middle of a sentence: the path of MSDOS.SYS, or "the profile" with its
// quoted name.
void frmTarvik::TellUnshownValues(const std::vector<UnshownOption>& unshown, const std::string& where) {
    const std::string& q = program_.Quote;
    const bool one = unshown.size() == 1;
    std::string text = std::string(one ? "This key in " : "These keys in ") + where +
                       (one ? " holds a value" : " hold values") + " that cannot be shown, so " +
                       (one ? "its default is" : "their defaults are") + " shown instead:\r\n";
    // A key holding "7" with the default "0" gets a line with all three in quotes, which also keep
    // an empty value visible.
    for (const UnshownOption& option : unshown) {
        text += "\r\n" + q + option.key + q + " holds " + q + option.value + q + " (default " + q +
                option.defaultValue + q + ")";
    }
    program_.GetDisplay().MsgBox(text, tk::vbExclamation);
}

// Takes the bare letter, as the message adds the colon itself.
void frmTarvik::TellMsdosSysNotFound(const std::string& letter) {
    program_.GetDisplay().MsgBox("The MSDOS.SYS configuration file was\r\nnot found on Drive " + letter +
                                     ":\r\n\r\nPlease select the Boot Drive.",
                                 tk::vbCritical, kConfigurationError);
}

// As the change of drive tells of a missing file; one that is there but
// cannot be read is named with its reason.
void frmTarvik::TellIfMsdosSysUnusable(const msdossys::MsdosSysCheck& check) {
    // The path begins with the drive letter, so its first character is what TellMsdosSysNotFound
    // needs.
    const std::string file = BootMsdosSys();
    switch (check.found) {
    case msdossys::MsdosSysCheck::Found::Readable: return;
    case msdossys::MsdosSysCheck::Found::Missing: TellMsdosSysNotFound(file.substr(0, 1)); return;
    case msdossys::MsdosSysCheck::Found::Unreadable:
        program_.GetDisplay().MsgBox("The MSDOS.SYS configuration file could not be read:\r\n" +
                                         program_.GetPlatform().Files().Describe(file) + ": " + check.reason +
                                         "\r\n\r\nPlease select the Boot Drive.",
                                     tk::vbCritical, kConfigurationError);
        return;
    }
}

// Answers true only for a readable file; otherwise the user is told why before false comes back.
// The check must belong to the current boot drive, because the messages take their path from
// BootMsdosSys and only the reason from the check.
bool frmTarvik::MsdosSysCanBeReplaced(const msdossys::MsdosSysCheck& check) {
    const std::string file = BootMsdosSys();
    if (check.found == msdossys::MsdosSysCheck::Found::Readable) return true;
    // The first two characters are the letter and its colon, giving "Drive C:" for a file on C.
    const std::string drive = "Drive " + file.substr(0, 2);
    const std::string described = program_.GetPlatform().Files().Describe(file);
    const std::string text =
        check.found == msdossys::MsdosSysCheck::Found::Missing
            ? "There is no MSDOS.SYS on " + drive + " to change:\r\n" + described + " was not found."
            : "The MSDOS.SYS on " + drive + " cannot be changed:\r\n" + described +
                  " could not be read: " + check.reason + ".";
    program_.GetDisplay().MsgBox(text + "\r\n\r\nNothing was written.", tk::vbCritical, kConfigurationError);
    return false;
}

}  // namespace windows
