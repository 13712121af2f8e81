// The main window as laid out: every control at its place, with its caption
// and its state before the window loads.
#include "windows/frmTarvik/frmTarvik.h"

#include <cctype>

#include "run/DriveList.h"
#include "run/Program.h"
#include "platform/system/Platform.h"

namespace windows {
namespace {

const tk::Font kWindowFont{"MS Sans Serif", 8.25f, true};
const tk::Font kOptionFont{"MS Sans Serif", 8.25f, false};

// Two rows of the page at top, each 5010 x 285 at left 90, unless noted.
constexpr tk::Rect CheckRow(tk::Twips top, tk::Twips width = 5010) { return {90, top, width, 285}; }

}  // namespace

std::array<std::unique_ptr<tk::Frame>, frmTarvik::kPageCount> frmTarvik::MakePages() {
    std::array<std::unique_ptr<tk::Frame>, kPageCount> pages;
    for (int i = 0; i < kPageCount; ++i) {
        auto& page = pages[static_cast<std::size_t>(i)];
        page = std::make_unique<tk::Frame>(*this, nullptr, "fraTab", tk::Rect{135, 900, 5190, 2265});
        page->SetIndex(i);
    }
    return pages;
}

tk::Frame* frmTarvik::PageFrame(Page page) { return pages_[static_cast<std::size_t>(page)].get(); }

frmTarvik::frmTarvik(run::Program& program)
    : tk::Form(program.GetDisplay(), "frmTarvik", tk::Rect{0, 0, 5490, 6030}),
      program_(program),
      pages_(MakePages()),
      imgTarvik(*this, nullptr, "imgTarvik", {45, 45, 480, 480}),
      lblInstructions(*this, nullptr, "lblInstructions", {585, 45, 4830, 465},
                      "Select the boot options you require the next time that you start Windows 95."),
      tabTarvik(*this, nullptr, "tabTarvik", {45, 585, 5370, 4920},
                {"Boot", "GUI", "Other", "Advanced", "Profiles", "Configuration", "Restart"}),
      fraInstantHelp(*this, nullptr, "fraInstantHelp", {135, 3150, 5190, 2265}),
      lblInstantHelpCaption(*this, &fraInstantHelp, "lblInstantHelpCaption", {45, 135, 5100, 195}, "Instant Help"),
      Line1(*this, &fraInstantHelp, "Line1", 10, 340, 5160, 340, tk::kSysGrayText),
      Line2(*this, &fraInstantHelp, "Line2", 10, 360, 5160, 360, tk::kSysButtonHighlight),
      lblInstantHelpTitle(*this, &fraInstantHelp, "lblInstantHelpTitle", {45, 405, 5085, 240}),
      lblInstantHelp(*this, &fraInstantHelp, "lblInstantHelp", {45, 630, 5085, 1605}),
      cmdAbout(*this, nullptr, "cmdAbout", {270, 5580, 1230, 375}, "About"),
      cmdOK(*this, nullptr, "cmdOK", {1575, 5580, 1230, 375}, "OK"),
      cmdCancel(*this, nullptr, "cmdCancel", {2880, 5580, 1230, 375}, "Cancel"),
      cmdApply(*this, nullptr, "cmdApply", {4185, 5580, 1230, 375}, "Apply"),
      lblBootMenuDefault(*this, nullptr, "lblBootMenuDefault", {45, 5580, 195, 195}, "9"),
      // Boot page
      chkBootMenu(*this, PageFrame(Page::Boot), "chkBootMenu", CheckRow(135), "Display &Startup Menu"),
      chkBootMulti(*this, PageFrame(Page::Boot), "chkBootMulti", CheckRow(405), "Enable DOS &Multi-boot"),
      chkBootSafe(*this, PageFrame(Page::Boot), "chkBootSafe", CheckRow(675), "Boot In S&afe Mode"),
      chkBootKeys(*this, PageFrame(Page::Boot), "chkBootKeys", CheckRow(945), "Enable Boot &Keys (F4, F5, F6 and F8)"),
      lblDefaultBootMenuOption(*this, PageFrame(Page::Boot), "lblDefaultBootMenuOption", {90, 1260, 1860, 195},
                               "&Default Boot Menu Option:"),
      cmbBootMenuOption(*this, PageFrame(Page::Boot), "cmbBootMenuOption", {1980, 1215, 3120, 315}),
      lblBootMenuDelay(*this, PageFrame(Page::Boot), "lblBootMenuDelay", {90, 1620, 3780, 195},
                       "Boot Menu Timeout &Value In Seconds (0 to 30)"),
      lblTxtBootMenuDelay(*this, PageFrame(Page::Boot), "lblTxtBootMenuDelay", {3915, 1575, 570, 300}),
      txtBootMenuDelay(*this, PageFrame(Page::Boot), "txtBootMenuDelay", {3975, 1620, 210, 195}, "99"),
      vscBootMenuDelay(*this, PageFrame(Page::Boot), "vscBootMenuDelay", {4215, 1605, 240, 240}),
      lblBootDelay(*this, PageFrame(Page::Boot), "lblBootDelay", {90, 1935, 3780, 195},
                   "Seconds To Display \"Starting &Windows 95\" (0 to 99)"),
      lblTxtBootDelay(*this, PageFrame(Page::Boot), "lblTxtBootDelay", {3915, 1890, 570, 300}),
      txtBootDelay(*this, PageFrame(Page::Boot), "txtBootDelay", {3975, 1935, 210, 195}, "99"),
      vscBootDelay(*this, PageFrame(Page::Boot), "vscBootDelay", {4215, 1920, 240, 240}),
      // GUI page
      chkBootGUI(*this, PageFrame(Page::GUI), "chkBootGUI", CheckRow(135),
                 "Boot To The Windows 95 &Graphical User Interface"),
      chkBootWin(*this, PageFrame(Page::GUI), "chkBootWin", CheckRow(405),
                 "Start &Windows 95 As The Default Operating System"),
      // Other page
      chkLoadTop(*this, PageFrame(Page::Other), "chkLoadTop", CheckRow(135, 4965),
                 "Load DOS Components At The &Top of Memory"),
      chkLogo(*this, PageFrame(Page::Other), "chkLogo", CheckRow(405, 4965), "Show Windows 95 &Logo At Startup"),
      // Advanced page
      lblWarning(*this, PageFrame(Page::Advanced), "lblWarning", {90, 180, 5010, 465},
                 "WARNING: These settings can cause Windows 95 to fail to load.  Use them at your own risk..."),
      chkNetwork(*this, PageFrame(Page::Advanced), "chkNetwork", CheckRow(675), "Enable &Network Support"),
      chkDoubleBuffer(*this, PageFrame(Page::Advanced), "chkDoubleBuffer", CheckRow(945),
                      "Enable Double-Buffers On &Supported Devices"),
      chkDRVSpace(*this, PageFrame(Page::Advanced), "chkDRVSpace", CheckRow(1215),
                  "Autoload &DRVSPACE.BIN (DriveSpace driver)"),
      chkDBLSpace(*this, PageFrame(Page::Advanced), "chkDBLSpace", CheckRow(1485),
                  "Autoload D&BLSPACE.BIN (DoubleSpace Driver)"),
      chkBootWarn(*this, PageFrame(Page::Advanced), "chkBootWarn", CheckRow(1755),
                  "Enable Boot &Warning Message && Startup Menu"),
      // Profiles page
      lstProfiles(*this, PageFrame(Page::Profiles), "lstProfiles", {90, 160, 3675, 2010}, true),
      cmdDeleteProfile(*this, PageFrame(Page::Profiles), "cmdDeleteProfile", {3870, 180, 1230, 375}, "De&lete"),
      cmdLoadProfile(*this, PageFrame(Page::Profiles), "cmdLoadProfile", {3870, 630, 1230, 375}, "&Load"),
      cmdSaveProfile(*this, PageFrame(Page::Profiles), "cmdSaveProfile", {3870, 1080, 1230, 375}, "&Save"),
      cmdDisplayProfile(*this, PageFrame(Page::Profiles), "cmdDisplayProfile", {3870, 1800, 1230, 375}, "&Display"),
      // Configuration page
      lblBootDrive(*this, PageFrame(Page::Configuration), "lblBootDrive", {90, 270, 780, 195}, "&Boot Drive:"),
      drvBootDrive(*this, PageFrame(Page::Configuration), "drvBootDrive", {900, 225, 2910, 315}),
      cmdHelp(*this, PageFrame(Page::Configuration), "cmdHelp", {3870, 190, 1230, 375}, "Help"),
      chkShowInstantHelp(*this, PageFrame(Page::Configuration), "chkShowInstantHelp", CheckRow(580),
                         "Show &Instant Help"),
      fraWinDrvDirs(*this, PageFrame(Page::Configuration), "fraWinDrvDirs", {90, 855, 5010, 870},
                    "Windows Drives && Directories (Information only)"),
      lblWinDirTitle(*this, &fraWinDrvDirs, "lblWinDirTitle", {120, 240, 2040, 195}, "Windows Directory:"),
      lblWinDir(*this, &fraWinDrvDirs, "lblWinDir", {2220, 240, 2700, 195}),
      lblWinBootDirTitle(*this, &fraWinDrvDirs, "lblWinBootDirTitle", {120, 435, 2040, 195}, "Windows Boot Directory:"),
      lblWinBootDir(*this, &fraWinDrvDirs, "lblWinBootDir", {2220, 435, 2700, 195}),
      lblHostWinBootDrvTitle(*this, &fraWinDrvDirs, "lblHostWinBootDrvTitle", {120, 630, 2040, 195},
                             "Host Windows Boot Drive:"),
      lblHostWinBootDrv(*this, &fraWinDrvDirs, "lblHostWinBootDrv", {2220, 630, 2700, 195}),
      cmdReset(*this, PageFrame(Page::Configuration), "cmdReset", {180, 1800, 2260, 375}, "Load MSDOS.SYS &Defaults"),
      cmdRestoreOriginal(*this, PageFrame(Page::Configuration), "cmdRestoreOriginal", {2700, 1800, 2260, 375},
                         "Restore &Original Configuration"),
      // Restart page
      lblRestartText(*this, PageFrame(Page::Restart), "lblRestartText", {45, 135, 5055, 240},
                     "Select the restart option to use when you exit Tarvik:"),
      optDoNotRestart(*this, PageFrame(Page::Restart), "optDoNotRestart", CheckRow(360), "&Do Not Restart Windows 95"),
      optLogoffCurrentUser(*this, PageFrame(Page::Restart), "optLogoffCurrentUser", CheckRow(630),
                           "&Logoff The Current User"),
      optShutdown(*this, PageFrame(Page::Restart), "optShutdown", CheckRow(900), "&Shut Down The Computer"),
      optRestartComputer(*this, PageFrame(Page::Restart), "optRestartComputer", CheckRow(1170),
                         "Shut Down && &Restart The Computer"),
      chkForceTasks(*this, PageFrame(Page::Restart), "chkForceTasks", {90, 1935, 4965, 240},
                    "&Force Unresponding Tasks To Close"),
      frmAbout([this] { return std::make_unique<windows::frmAbout>(program_); }),
      frmSaveProfile([this] {
          return std::make_unique<windows::frmSaveProfile>(program_, lstProfiles.Text(),
                                                           [this](const std::string& name) { SaveProfile(name); });
      }),
      frmDisplayProfile([this] {
          return std::make_unique<windows::frmDisplayProfile>(
              program_, lstProfiles.Text(),
              windows::frmDisplayProfile::Actions{[this] { LoadProfile(lstProfiles); }, [this] { DeleteProfile(); }});
      }) {
    MakeFixedDialog();
    SetFont(kWindowFont);
    SetUpStyles();
    SetUpDelayFields();
    FillDriveList();
    ConnectEvents();
    ConnectInstantHelp();
}

frmTarvik::~frmTarvik() = default;

void frmTarvik::SetUpStyles() {
    for (auto& page : pages_) {
        page->SetBorder(tk::BorderStyle::None);
        page->SetEnabled(false);
    }
    lblInstructions.SetBorder(tk::BorderStyle::FixedSingle);
    lblInstructions.SetAlignment(tk::Alignment::Center);
    lblInstantHelpCaption.SetAlignment(tk::Alignment::Center);
    for (tk::Label* help : {&lblInstantHelpTitle, &lblInstantHelp}) {
        help->SetFont(kOptionFont);
        help->SetTransparent(true);
    }
    lblWarning.SetForeColor(tk::kYellow);
    lblWarning.SetBackColor(tk::kRed);
    lblWarning.SetBorder(tk::BorderStyle::FixedSingle);
    lblWarning.SetAlignment(tk::Alignment::Center);
    lblBootMenuDefault.SetVisible(false);

    for (tk::Control* c : std::initializer_list<tk::Control*>{&chkBootMenu,
                                                              &chkBootMulti,
                                                              &chkBootSafe,
                                                              &chkBootKeys,
                                                              &lblDefaultBootMenuOption,
                                                              &cmbBootMenuOption,
                                                              &lblBootMenuDelay,
                                                              &txtBootMenuDelay,
                                                              &lblBootDelay,
                                                              &txtBootDelay,
                                                              &chkBootGUI,
                                                              &chkBootWin,
                                                              &chkLoadTop,
                                                              &chkLogo,
                                                              &chkNetwork,
                                                              &chkDoubleBuffer,
                                                              &chkDRVSpace,
                                                              &chkDBLSpace,
                                                              &chkBootWarn,
                                                              &lstProfiles,
                                                              &lblBootDrive,
                                                              &drvBootDrive,
                                                              &chkShowInstantHelp,
                                                              &lblWinDirTitle,
                                                              &lblWinDir,
                                                              &lblWinBootDirTitle,
                                                              &lblWinBootDir,
                                                              &lblHostWinBootDrvTitle,
                                                              &lblHostWinBootDrv,
                                                              &lblRestartText,
                                                              &optDoNotRestart,
                                                              &optLogoffCurrentUser,
                                                              &optShutdown,
                                                              &optRestartComputer,
                                                              &chkForceTasks}) {
        c->SetFont(kOptionFont);
    }

    cmdApply.SetEnabled(false);
    cmdDeleteProfile.SetEnabled(false);
    cmdDisplayProfile.SetEnabled(false);
    cmdLoadProfile.SetDefault(true);
    (void)chkShowInstantHelp.SetValue(tk::vbChecked);
    optDoNotRestart.SetValue(true);
    chkForceTasks.SetEnabled(false);
}

void frmTarvik::SetUpDelayFields() {
    for (tk::Label* box : {&lblTxtBootMenuDelay, &lblTxtBootDelay}) {
        box->SetBackColor(tk::kWhite);
        box->SetBorder(tk::BorderStyle::FixedSingle);
        box->SendToBack();  // behind its text box and spin arrows
    }
    for (tk::TextBox* text : {&txtBootMenuDelay, &txtBootDelay}) {
        text->SetBorder(tk::BorderStyle::None);
        text->SetBackColor(tk::kWhite);
        text->SetMaxLength(3);
    }
    // Min is the top end: the upper arrow raises the value.
    vscBootDelay.SetMin(99);
    vscBootDelay.SetMax(0);
    (void)vscBootDelay.SetValue(99);
    vscBootMenuDelay.SetMin(30);
    vscBootMenuDelay.SetMax(0);
}

void frmTarvik::FillDriveList() { run::FillDriveList(program_.GetPlatform(), drvBootDrive); }

tk::CheckBox* frmTarvik::OptionCheckBox(const std::string& key) {
    static const std::pair<const char*, tk::CheckBox frmTarvik::*> kBoxes[] = {
        {"BootWarn", &frmTarvik::chkBootWarn},
        {"BootSafe", &frmTarvik::chkBootSafe},
        {"BootWin", &frmTarvik::chkBootWin},
        {"BootGUI", &frmTarvik::chkBootGUI},
        {"DoubleBuffer", &frmTarvik::chkDoubleBuffer},
        {"BootKeys", &frmTarvik::chkBootKeys},
        {"DBLSpace", &frmTarvik::chkDBLSpace},
        {"BootMenu", &frmTarvik::chkBootMenu},
        {"DRVSpace", &frmTarvik::chkDRVSpace},
        {"LoadTop", &frmTarvik::chkLoadTop},
        {"Logo", &frmTarvik::chkLogo},
        {"BootMulti", &frmTarvik::chkBootMulti},
        {"Network", &frmTarvik::chkNetwork},
    };
    for (const auto& [name, box] : kBoxes) {
        if (key == name) return &(this->*box);
    }
    return nullptr;
}

std::optional<frmTarvik::DelayControls> frmTarvik::OptionDelay(const std::string& key) {
    if (key == "BootDelay") return DelayControls{txtBootDelay, vscBootDelay, lblBootDelay};
    if (key == "BootMenuDelay") return DelayControls{txtBootMenuDelay, vscBootMenuDelay, lblBootMenuDelay};
    return std::nullopt;
}

}  // namespace windows
