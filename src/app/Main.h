#pragma once

namespace app {

class Application;

// The start-up sequence: version texts, the Windows version gate, the
// first-run step, the MSDOS.SYS clean-up, then the main window, shown
// modeless. Returns once the main window is up; from then on the program
// lives in its events. May throw tk::ProgramEnded (the version gate).
void Main(Application& application);

}  // namespace app
