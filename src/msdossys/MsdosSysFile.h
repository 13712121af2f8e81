#pragma once
#include <string>
#include <vector>

#include "msdossys/OptionsTable.h"
#include "platform/Clock.h"
#include "platform/DosFiles.h"

namespace msdossys {

// "C:\MSDOS.SYS", "C:\MSDOS.OLD" for the drive letter.
std::string MsdosSysPath(char drive);
std::string MsdosOldPath(char drive);

// The 47 lines of a new MSDOS.SYS, in the code page of the file (ANSI),
// without line ends. values holds the sixteen option texts by key, paths the
// three path texts by key; both are trimmed of spaces. `when` is the moment
// line 25 names.
std::vector<std::string> BuildMsdosSysLines(const OptionValues& values, const OptionValues& paths,
                                            const std::string& productName, const std::string& appVersion,
                                            const platform::LocalTime& when);

// What a file step that failed reports: empty when all went well, otherwise
// the step in the user's words ("could not be renamed to MSDOS.OLD").
struct FileOutcome {
    bool ok = true;
    std::string failedStep;
};

// Replaces MSDOS.SYS of the drive with the lines so that the drive always has
// a complete MSDOS.SYS, whenever the process dies: the new file is written in
// full beside it and flushed, the previous file is kept as MSDOS.OLD (no
// attributes; an earlier MSDOS.OLD is replaced), then the new file takes
// MSDOS.SYS's place and gets read-only, hidden and system. On failure
// MSDOS.SYS keeps its previous content and attributes.
FileOutcome ReplaceMsdosSys(platform::DosFiles& files, char drive, const std::vector<std::string>& lines);

// Writes the lines (each ended by CR LF) as the drive's MSDOS.SYS in place of
// the old one, atomically, and gives it read-only, hidden and system; keeps
// no MSDOS.OLD. Used by the start-up clean-up.
FileOutcome RewriteMsdosSys(platform::DosFiles& files, char drive, const std::vector<std::string>& lines);

}  // namespace msdossys
