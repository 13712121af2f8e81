#pragma once
#include <string>

#include "toolkit/Toolkit.h"

namespace windows {

// Thanks to those who test the program and to the software it is built on,
// and where to send comments. Its OK and its close box unload it.
class frmCredits : public tk::Form {
public:
    frmCredits(tk::Display& display, std::string productName);

    tk::Frame fraSpecialThanks;
    tk::Label lblThanks1;
    tk::Frame fraOtherCredits;
    tk::Label lblThanks2;
    tk::Frame fraFeedback;
    tk::Label lblFeedback;
    tk::CommandButton cmdOK;
};

}  // namespace windows
