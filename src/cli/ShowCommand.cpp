// show: what the main window shows of the boot drive, for a script.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/ValuesReport.h"
#include "msdossys/MsdosSysValues.h"
#include "msdossys/OptionsTable.h"
#include "platform/images/ImageDrive.h"
#include "platform/system/Platform.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

// Which drive the values are of: its letter, where it is on Linux, and for
// an image the partition and the kind of file.
json::Object DriveJson(const platform::Platform& platform, char letter) {
    const std::optional<platform::DriveMap::Drive> drive = platform.Drives().Find(letter);
    json::Object members{{"drive", std::string(1, letter)}};
    if (!drive) return members;
    members.emplace_back("path", drive->root.string());
    if (!drive->image) {
        members.emplace_back("partition", nullptr);
        members.emplace_back("format", "folder");
        return members;
    }
    const platform::diskimage::Volume volume = platform::PeekVolume(*drive).value_or(platform::diskimage::Volume{});
    members.emplace_back("partition", volume.partition > 0 ? json::Value(volume.partition) : json::Value(nullptr));
    members.emplace_back("format", volume.vhd ? "vhd" : volume.partition > 0 ? "mbr" : "raw");
    return members;
}

}  // namespace

Outcome Show(Session& session) {
    windows::frmTarvik& w = session.Window();
    TK_TRY(session.NeedMsdosSys());
    msdossys::MsdosSysValues shown = w.ShownValues();
    platform::Platform& platform = session.Program().GetPlatform();
    const char letter = session.Program().BootDriveLetter();
    // The list shows an entry only for a number it has; the file may hold other text.
    msdossys::MsdosSysValues forJson = shown;
    const msdossys::MsdosSysValues held = msdossys::ReadMsdosSysValues(platform, letter);
    for (const msdossys::Option& option : msdossys::kOptions) {
        if (option.form == msdossys::OptionForm::MenuNumber) forJson[option.key] = held[option.key];
    }
    json::Object members = DriveJson(platform, letter);
    members.emplace_back("options", OptionsJson(forJson));
    members.emplace_back("paths", PathsJson(shown));
    TK_TRY(session.Outcome(tk::Ok()));
    return Done{ValuesText(shown), std::move(members)};
}

}  // namespace cli
