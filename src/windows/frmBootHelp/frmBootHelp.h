#pragma once
#include "toolkit/Toolkit.h"

namespace run {
class Program;
}

namespace windows {

// What a boot drive is and how disk compression moves it. Opened modally by
// the welcome wizard and the main window's Configuration page; it has no
// close box, so only its OK closes (and unloads) it.
class frmBootHelp : public tk::Form {
public:
    explicit frmBootHelp(run::Program& program);

    tk::Label lblHelpOutline;
    tk::Label lblWhatIsTitle;
    tk::Label lblWhatIsText;
    tk::Label lblUnderstandingTitle;
    tk::Label lblUnderstandingText1;
    tk::Label lblUnderstandingText2;
    tk::CommandButton cmdOK;
};

}  // namespace windows
