#pragma once
#include "toolkit/Toolkit.h"

namespace windows {

// The fatal message shown on Windows older than version 4. Its OK and its
// close box unload it, which ends its modal display.
class frmNotWindows95 : public tk::Form {
public:
    explicit frmNotWindows95(tk::Display& display);

    tk::Image imgApplicationIcon;
    tk::Label lblTitle;
    tk::Frame fraMessage;
    tk::Label lblMessage;
    tk::CommandButton cmdOK;
};

}  // namespace windows
