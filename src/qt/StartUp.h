#pragma once

namespace qtui {

// tarvik95 from its command line to its end; returns the exit status:
// 0 after a normal end, 2 when it could not start (a bad command line, no
// display, a registry file it cannot use).
int RunTarvik95(int argc, char** argv);

}  // namespace qtui
