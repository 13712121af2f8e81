#pragma once
#include <string>

#include "toolkit/Toolkit.h"

namespace windows {

// The terms of the licence in short and where the full text lies. Its OK
// and its close box unload it.
class frmDisclaimer : public tk::Form {
public:
    frmDisclaimer(tk::Display& display, std::string productName);

    tk::Frame fraDisclaimer;
    tk::Label lblDisclaimer;
    tk::Label lblLicenseFile;
    tk::CommandButton cmdOK;
};

}  // namespace windows
