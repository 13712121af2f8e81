#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Toolkit.h"

namespace run {
class Program;
}

namespace windows {

// A stored profile in sentences, built once as it loads, straight from the
// store. Load and Delete act on the main window's selected profile through
// what the opener gives. How it closed is its result, read by the opener
// after Show: Load and Cancel keep the main window's list, Delete and the
// close box leave it to be refreshed.
class frmDisplayProfile : public tk::Form {
public:
    struct Actions {
        std::function<void()> load;    // the profile into the main window
        std::function<void()> remove;  // the profile deleted, after asking
    };
    frmDisplayProfile(run::Program& program, std::string profileName, Actions actions);

    // Whether the opener's profile list still holds what the store has.
    bool KeepsTheList() const { return keepsTheList_; }

    tk::ListBox lstProfileSettings;
    tk::CommandButton cmdDeleteProfile;
    tk::CommandButton cmdLoadProfile;
    tk::CommandButton cmdCancel;

    // The user's actions by name: the report's sentences as listed, and
    // Cancel.
    std::vector<std::string> ReportLines() const { return lstProfileSettings.Items(); }
    void PressCancel() { (void)cmdCancel.UserClick(); }

private:
    void OnLoad();
    void OnLoadProfileClick();
    void OnDeleteProfileClick();
    void OnCancelClick();

    run::Program& program_;
    std::string profileName_;
    Actions actions_;
    bool keepsTheList_ = false;
};

}  // namespace windows
