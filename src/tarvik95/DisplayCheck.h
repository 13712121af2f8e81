#pragma once
#include <functional>
#include <optional>
#include <string>

#include "toolkit/Result.h"

namespace qtui {

// Qt aborts when its platform plugin cannot reach a screen, so this is
// looked at before the QApplication exists: without any platform named
// (option or QT_QPA_PLATFORM) and without DISPLAY and WAYLAND_DISPLAY there
// is nothing to show a window on. Fails with the one line to tell the user.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
[[nodiscard]] tk::Result<void> CheckDisplay(const std::string& platformOption, const EnvLookup& env);

// The process environment.
std::optional<std::string> ProcessEnv(const char* name);

// While the QApplication is made: a screen that Qt cannot open after all
// ends the program with the same kind of line and status 2 instead of an
// abort; Qt's own lines about it are left out.
void GuardDisplayOpening();
void EndDisplayGuard();

}  // namespace qtui
