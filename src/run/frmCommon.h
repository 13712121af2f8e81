#pragma once
#include "toolkit/Toolkit.h"

namespace run {

// Never shown: it only carries the program icon that most windows take on.
class frmCommon : public tk::Form {
public:
    explicit frmCommon(tk::Display& display);

    tk::Image imgNormalIcon;
};

}  // namespace run
