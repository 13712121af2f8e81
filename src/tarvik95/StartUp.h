#pragma once
#include <functional>

class QApplication;
class QElapsedTimer;

namespace app {
class Application;
}

namespace qtui {

// Runs the program's start on its display: first, once, why the settings
// of this session will not be kept, if the registry says so; then Main.
// Returns whether the program still runs.
bool StartProgram(app::Application& application);

// tarvik95 from its command line to its end; returns the exit status:
// 0 after a normal end, 2 when it could not start (a bad command line, no
// display, a registry file it cannot use).
//
// `onApplication`, when given, runs once the QApplication is made, with the
// time since the start: the start-up benchmark's own executable measures
// through it; the shipped tarvik95 passes none.
using ApplicationHook = std::function<void(QApplication& app, const QElapsedTimer& sinceStart)>;
int RunTarvik95(int argc, char** argv, const ApplicationHook& onApplication = {});

}  // namespace qtui
