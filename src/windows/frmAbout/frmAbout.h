#pragma once
#include <cstdint>
#include <string>

#include "toolkit/FormSlot.h"
#include "toolkit/Toolkit.h"
#include "windows/frmCredits/frmCredits.h"
#include "windows/frmDisclaimer/frmDisclaimer.h"

namespace run {
class Program;
}

namespace windows {

// The About box: the product and its version, the registered owner and
// organisation, the machine's memory, and the way to the credits and the
// disclaimer. Every load reads the registry and the memory figures afresh.
class frmAbout : public tk::Form {
public:
    explicit frmAbout(run::Program& program);

private:
    run::Program& program_;

public:
    tk::Image imgTarvik;
    tk::Label lblFullVersionInfo;
    tk::Label lblDescription;
    tk::Label lblCopyright;
    tk::Label lblThisProductIsLicensedTo;
    tk::Label lblRegisteredOwner;
    tk::Label lblRegisteredOrganization;
    tk::Line linSeperatorLo;
    tk::Line linSeperatorHi;
    tk::Label lblPhysicalMemoryLabel;
    tk::Label lblPhysicalMemory;
    tk::Label lblSystemResourcesLabel;
    tk::Label lblSystemResources;
    // OK first in the tab order: the box opens with the focus on it, so that
    // Enter closes it.
    tk::CommandButton cmdOK;
    tk::CommandButton cmdCredits;
    tk::CommandButton cmdDisclaimer;

    // Declared after the controls: the dialogs this box opens.
    tk::FormSlot<windows::frmCredits> frmCredits;
    tk::FormSlot<windows::frmDisclaimer> frmDisclaimer;

private:
    void OnLoad();
    // The text of a registration value of the machine; empty when the key
    // or the value is missing, its first 254 characters when it is longer.
    std::string RegistrationValue(const char* name) const;
    void ShowMemory();
    void OpenOverThis(tk::Form& dialog);
};

// Whole kilobytes, to the nearest, with digits grouped in thousands by the
// separator: "16,384 KB".
std::string KilobytesText(std::uint64_t bytes, const std::string& separator);

}  // namespace windows
