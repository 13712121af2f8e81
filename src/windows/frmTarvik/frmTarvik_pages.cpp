// Switching the pages of the tab strip.
#include "windows/frmTarvik/frmTarvik.h"

#include "run/Program.h"

namespace windows {

void frmTarvik::OnTabClick() {
    ShowInstantHelp("IHClear");
    int p = tabTarvik.SelectedIndex();
    if (p < 0 || p >= kPageCount) return;
    for (auto& page : pages_) {
        page->SetEnabled(false);
        page->SendToBack();
    }
    fraTab(p).BringToFront();
    fraTab(p).SetEnabled(true);

    if (static_cast<Page>(p) == Page::Configuration) ShowPaths();
    if (static_cast<Page>(p) == Page::Profiles) RefreshProfileList();
}

// The paths of the MSDOS.SYS in use, for information.
void frmTarvik::ShowPaths() {
    lblWinDir.SetCaption(program_.WinDir());
    lblWinBootDir.SetCaption(program_.WinBootDir());
    lblHostWinBootDrv.SetCaption(program_.HostWinBootDrv());
}

}  // namespace windows
