#include "windows/frmAbout/frmAbout.h"

#include <memory>

#include "run/Program.h"
#include "run/WindowPlacement.h"

namespace windows {
namespace {

const tk::Font kLabelFont{"MS Sans Serif", 8.25f, false};

constexpr tk::Rect TextRow(tk::Twips top) { return {1180, top, 3800, 195}; }

}  // namespace

frmAbout::frmAbout(run::Program& program)
    : tk::Form(program.GetDisplay(), "frmAbout", tk::FixedDialogAround(5085, 3855)),
      program_(program),
      imgTarvik(*this, nullptr, "imgTarvik", {315, 360, 480, 480}),
      lblFullVersionInfo(*this, nullptr, "lblFullVersionInfo", TextRow(260)),
      lblDescription(*this, nullptr, "lblDescription", TextRow(495), "A Windows 95 Boot/Startup management utility."),
      lblCopyright(*this, nullptr, "lblCopyright", TextRow(765), "Copyright \u00a9 2026 the Tarvik 95 developers"),
      lblThisProductIsLicensedTo(*this, nullptr, "lblThisProductIsLicensedTo", TextRow(1500),
                                 "This product is licensed to:"),
      lblRegisteredOwner(*this, nullptr, "lblRegisteredOwner", TextRow(1755)),
      lblRegisteredOrganization(*this, nullptr, "lblRegisteredOrganization", TextRow(2025)),
      linSeperatorLo(*this, nullptr, "linSeperatorLo", 1125, 2340, 4950, 2340, tk::kSys3DDarkShadow),
      linSeperatorHi(*this, nullptr, "linSeperatorHi", 1125, 2350, 4950, 2350, tk::kSysButtonHighlight),
      lblPhysicalMemoryLabel(*this, nullptr, "lblPhysicalMemoryLabel", {1185, 2520, 2820, 195},
                             "Physical Memory Available to Windows:"),
      lblPhysicalMemory(*this, nullptr, "lblPhysicalMemory", {4010, 2520, 930, 195}),
      lblSystemResourcesLabel(*this, nullptr, "lblSystemResourcesLabel", {1180, 2880, 2820, 195}, "System Resources:"),
      lblSystemResources(*this, nullptr, "lblSystemResources", {4010, 2880, 930, 195}),
      cmdOK(*this, nullptr, "cmdOK", {3735, 3375, 1230, 375}, "&OK"),
      cmdCredits(*this, nullptr, "cmdCredits", {1125, 3375, 1230, 375}, "&Credits"),
      cmdDisclaimer(*this, nullptr, "cmdDisclaimer", {2430, 3375, 1230, 375}, "&Disclaimer"),
      frmCredits([this] { return std::make_unique<windows::frmCredits>(GetDisplay(), program_.ProductName()); }),
      frmDisclaimer([this] { return std::make_unique<windows::frmDisclaimer>(GetDisplay(), program_.ProductName()); }) {
    MakeFixedDialog();
    SetShowInTaskbar(false);
    SetFont(kLabelFont);
    imgTarvik.SetPicture(tk::Picture{"tarvik95"});
    for (tk::Label* label : {&lblFullVersionInfo, &lblDescription, &lblCopyright, &lblThisProductIsLicensedTo,
                             &lblRegisteredOwner, &lblRegisteredOrganization, &lblPhysicalMemoryLabel,
                             &lblPhysicalMemory, &lblSystemResourcesLabel, &lblSystemResources}) {
        label->SetFont(kLabelFont);
        label->SetTransparent(true);
    }
    // Owner names and figures show an ampersand as it is.
    for (tk::Label* label : {&lblRegisteredOwner, &lblRegisteredOrganization}) label->SetUseMnemonic(false);
    lblPhysicalMemory.SetAlignment(tk::Alignment::Right);
    lblSystemResources.SetAlignment(tk::Alignment::Right);
    cmdOK.SetDefault(true);

    Load = [this] { OnLoad(); };
    cmdCredits.Click = [this] { OpenOverThis(frmCredits()); };
    cmdDisclaimer.Click = [this] { OpenOverThis(frmDisclaimer()); };
    cmdOK.Click = [this] { UnloadForm(); };
}

void frmAbout::OnLoad() {
    lblRegisteredOwner.SetCaption(RegistrationValue("RegisteredOwner"));
    lblRegisteredOrganization.SetCaption(RegistrationValue("RegisteredOrganization"));
    ShowMemory();
    const std::string product = program_.ProductName();
    SetCaption("About " + product);
    lblFullVersionInfo.SetCaption(product + " V" + program_.AppVersion() + " for Windows");
}

void frmAbout::OpenOverThis(tk::Form& dialog) {
    run::CenterOverOwner(*this, dialog);
    dialog.Show(true);
}

}  // namespace windows
