#pragma once

namespace app {

class Application;

// The start-up sequence: version texts, the Windows version gate, the
// first-run step, the MSDOS.SYS clean-up, then the main window, shown
// modeless. Returns once the main window is up; from then on the program
// lives in its events. May throw tk::ProgramEnded (the version gate).
void Main(Application& application);

// Steps of Main for a front end that runs parts of the program without
// showing the main window (tarvik95-cli).
//
// The shared values Main sets before any window: AppVersion (which every
// MSDOS.SYS written names) and SettingsChanged.
void SetUpSharedValues(Application& application);
// The first-run step (the welcome wizard, modal, on a first run or when the
// command line forces it; without its OK the program ends), the MSDOS.SYS
// clean-up after it, and the record that the first run is over. May throw
// tk::ProgramEnded.
void RunFirstRunSteps(Application& application);

}  // namespace app
