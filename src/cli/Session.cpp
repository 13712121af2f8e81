#include "cli/Session.h"

#include "cli/CommandLine.h"
#include "msdossys/MsdosSysCheck.h"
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

// As the window's load found it, when it did: the file is not read again.
bool Session::MsdosSysReadable() {
    const windows::frmTarvik& w = Window();
    const auto check = w.MsdosSysAtLoad() ? *w.MsdosSysAtLoad()
                                          : msdossys::CheckMsdosSys(Program().GetPlatform(), w.GetProgram().BootDriveLetter());
    return check.found == msdossys::MsdosSysCheck::Found::Readable;
}

bool Session::RegistryKeeps() {
    return Program().GetPlatform().RegistryNotice().empty();
}

int Session::Outcome(bool done) const {
    return done && !display_.ToldOfAnError(actionFromBox_) && !display_.QuestionRefused() && !display_.UnexpectedWindow()
               ? kDone
               : kRefused;
}

}  // namespace cli
