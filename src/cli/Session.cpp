#include "cli/Session.h"

#include "cli/CommandLine.h"
#include "msdossys/MsdosSysCheck.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/Platform.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {

Session::Session(platform::Platform& platform, HeadlessDisplay& display)
    : display_(display), application_(platform, display) {}

windows::frmTarvik& Session::Window() {
    if (application_.frmTarvik.IfLoaded() == nullptr) {
        windows::frmTarvik& w = application_.frmTarvik();
        actionFromBox_ = display_.Boxes().size();
        return w;
    }
    return application_.frmTarvik();
}

void Session::ShowPageOf(const tk::Control& control) {
    windows::frmTarvik& w = Window();
    for (int page = 0; page < windows::frmTarvik::kPageCount; ++page) {
        for (const tk::Control* c = &control; c != nullptr; c = c->Container()) {
            if (c == &w.fraTab(page)) {
                (void)w.tabTarvik.UserSelectTab(page);
                return;
            }
        }
    }
}

tk::Result<void> Session::NeedMsdosSys() {
    const char drive = Window().GetProgram().BootDriveLetter();
    platform::Platform& platform = Program().GetPlatform();
    const msdossys::MsdosSysCheck check = msdossys::CheckMsdosSys(platform, drive);
    if (check.found == msdossys::MsdosSysCheck::Found::Readable) return tk::Ok();
    const std::string file = platform.Files().Describe(msdossys::MsdosSysPath(drive));
    if (check.found == msdossys::MsdosSysCheck::Found::Missing) {
        const bool ready = platform.Drives().Ready(drive);
        return Refuse(file + (ready ? " does not exist" : ": the drive cannot be read"), tk::ErrorKind::Unusable);
    }
    return Refuse(file + " cannot be read: " + check.reason,
                  check.inUse ? tk::ErrorKind::InUse : tk::ErrorKind::Unusable);
}

bool Session::RegistryKeeps() {
    return Program().GetPlatform().RegistryNotice().empty();
}

tk::Result<void> Session::Outcome(bool done) {
    if (done && !display_.ToldOfAnError(actionFromBox_) && !display_.QuestionRefused() && !display_.UnexpectedWindow())
        return tk::Ok();
    const bool inUse = Program().GetPlatform().Files().LastError() == platform::DosFiles::kInUse;
    if (display_.QuestionRefused()) return tk::Fail("a question was answered No for want of --yes; nothing was changed");
    return tk::Fail(display_.LastSaid(), inUse ? tk::ErrorKind::InUse : tk::ErrorKind::Refused);
}

tk::Error Session::Refuse(const std::string& why, tk::ErrorKind kind) {
    display_.Note(why);
    return tk::Fail(display_.LastSaid(), kind);
}

}  // namespace cli
