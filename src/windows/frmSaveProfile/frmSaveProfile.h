#pragma once
#include <functional>
#include <string>

#include "toolkit/Result.h"
#include "toolkit/Toolkit.h"

namespace run {
class Program;
}

namespace windows {

// Names the options the main window shows as a profile. It opens with the
// selected profile's name, wholly selected, so that Enter overwrites that
// profile and typing names a new one. OK stores under the typed name without
// its surrounding spaces (an empty name stores nothing); OK, Cancel and the
// close box unload it.
class frmSaveProfile : public tk::Form {
public:
    // `save` stores the main window's values under the name given.
    frmSaveProfile(run::Program& program, std::string selectedName, std::function<void(const std::string&)> save);

    tk::Label lblProfileDescription;
    tk::TextBox txtProfileDescription;
    tk::CommandButton cmdOK;
    tk::CommandButton cmdCancel;

    // As many characters as the label promises.
    static constexpr int kMaxNameLength = 30;

    // The user's actions by name: the name typed into the text box (refused
    // when the box did not take it whole), OK, Cancel.
    [[nodiscard]] tk::Result<void> TypeName(const std::string& name);
    void PressOK();
    void PressCancel();

private:
    void OnLoad();
    void OnOKClick();
    void SelectWholeName();

    run::Program& program_;
    std::string selectedName_;
    std::function<void(const std::string&)> save_;
};

}  // namespace windows
