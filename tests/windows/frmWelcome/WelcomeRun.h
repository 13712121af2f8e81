#pragma once
// The program started on a first run, with the person's actions inside the
// welcome wizard.
#include <cctype>
#include <functional>

#include "support/ProgramRun.h"
#include "windows/frmWelcome/frmWelcome.h"

namespace programtest {

inline bool StartInWizard(ProgramRun& run, std::function<void(windows::frmWelcome&)> act) {
    run.Display().OnModal("frmWelcome", [act](tk::Form& f) { act(static_cast<windows::frmWelcome&>(f)); });
    return run.Start();
}

// The letter of the drive the wizard's list shows.
inline char Listed(const windows::frmWelcome& w) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(w.drvBootDrive.Drive().at(0))));
}

// The person picks the drive of that letter in the list.
inline bool Choose(windows::frmWelcome& w, char letter) {
    const auto& drives = w.drvBootDrive.Drives();
    for (std::size_t i = 0; i < drives.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(drives[i].at(0))) == letter)
            return w.drvBootDrive.UserSelectDrive(static_cast<int>(i));
    ADD_FAILURE() << "no drive " << letter << " in the list";
    return false;
}

}  // namespace programtest
