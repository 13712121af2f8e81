#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "msdossys/MsdosSysValues.h"
#include "msdossys/OptionsTable.h"
#include "msdossys/OtherKeys.h"
#include "platform/system/Clock.h"
#include "platform/files/DosFiles.h"
#include "toolkit/Result.h"

namespace platform {
class Platform;
}

namespace msdossys {

// "C:\MSDOS.SYS", "C:\MSDOS.OLD" for the drive letter; RootPath for any
// other name in the drive's root.
std::string RootPath(char drive, const char* name);
std::string MsdosSysPath(char drive);
std::string MsdosOldPath(char drive);

// The lines of a new MSDOS.SYS, in the code page of the file (ANSI), without
// line ends; every value trimmed of spaces. `when` is the moment line 25
// names. Without other keys these are the 47 lines of the fixed layout; the
// other keys of [Options] and [Paths] follow that section's own keys, and
// other sections follow [Paths], each after a blank line, all before the
// comment block.
std::vector<std::string> BuildMsdosSysLines(const MsdosSysValues& values, const std::string& productName,
                                            const std::string& appVersion, const platform::LocalTime& when,
                                            const OtherKeys& other = {});

// What a write that failed reports: its reason is the step in the user's
// words, with the DOS and Linux paths and the system's reason ("C:\MSDOS.OLD
// (/mnt/c/MSDOS.OLD) could not be replaced: Permission denied"); a write
// refused before it touched anything carries only that.
struct WriteFailure : tk::Error {
    WriteFailure(tk::Error error) : tk::Error(std::move(error)) {}
    // Only the flush of the folder failed: MSDOS.SYS already holds the new
    // file.
    bool replaced = false;
    // Why MSDOS.OLD, replaced before the step that failed, could not be put
    // back as it was; empty when it was.
    std::string oldNotRestored;
    // Another program changed the drive's files during the write: MSDOS.SYS
    // holds what it put there (or nothing), not the new file;
    // `oldHoldsPrevious` when MSDOS.OLD was already the copy of the previous
    // MSDOS.SYS.
    bool changedMeanwhile = false;
    bool oldHoldsPrevious = false;
};
using WriteOutcome = tk::Result<void, WriteFailure>;

// What a failed write left, in a sentence for the user: MSDOS.SYS with its
// previous settings (or, when only the flush failed, the new ones), and
// MSDOS.OLD when it could not be put back. `sys` names MSDOS.SYS.
std::string LeftAfterFailure(const WriteFailure& failure, const std::string& sys, const std::string& old);

// Keeps the MSDOS.SYS a write is about to replace (its bytes as they are),
// before anything on the drive changes; a failure, with its reason, refuses
// the write. Empty: nothing is kept.
using KeepReplaced = std::function<tk::Result<void>(const std::string& replaced)>;

// Replaces MSDOS.SYS of the drive with the lines so that the drive always has
// a complete MSDOS.SYS with its attributes, whenever the process dies: the
// new file is written in full beside it, flushed and made read-only, hidden
// and system; a copy of the previous file is made in full; only then does
// the copy take MSDOS.OLD's place (no attributes) and the new file
// MSDOS.SYS's. A write that fails leaves MSDOS.SYS, MSDOS.OLD and the root
// folder as they were.
// `current`, when given, is MSDOS.SYS as the caller has just read it, kept
// as MSDOS.OLD without reading the file again.
WriteOutcome ReplaceMsdosSys(platform::DosFiles& files, char drive, const std::vector<std::string>& lines,
                             const std::string* current = nullptr, const KeepReplaced& keep = {});

// Writes the lines (each ended by CR LF) as the drive's MSDOS.SYS in place of
// the old one, atomically, and gives it read-only, hidden and system; keeps
// no MSDOS.OLD. Used by the start-up clean-up and the restore of the backup;
// a drive without MSDOS.SYS gets one.
WriteOutcome RewriteMsdosSys(platform::DosFiles& files, char drive, const std::vector<std::string>& lines,
                             const KeepReplaced& keep = {});
// The same with the file's bytes as they are, line ends included.
WriteOutcome RewriteMsdosSysBytes(platform::DosFiles& files, char drive, const std::string& content,
                                  const KeepReplaced& keep = {});

// What a write killed on its way left in the root of the drive, put right
// before MSDOS.SYS is read: when MSDOS.SYS is there, the working files go;
// when it is missing and the new file is complete (it carries read-only,
// hidden and system, which it gets only after its flush), the replacement
// is finished. Any other working file is deleted. Fails with why that
// could not be done.
tk::Result<void> FinishInterruptedWrite(platform::DosFiles& files, char drive);

// The lines of a new MSDOS.SYS from the values, as WriteMsdosSys writes
// them now in place of `previous` (the bytes of the file it replaces, none
// when there is none), whose other keys it keeps: line 25 names the
// platform's product, the version and the platform's clock.
std::vector<std::string> MsdosSysLines(const platform::Platform& platform, const MsdosSysValues& values,
                                       const std::string& appVersion, const std::string* previous = nullptr);

// MsdosSysLines in place of the drive's MSDOS.SYS (`current`, or the file
// read now), written by ReplaceMsdosSys, the replaced file kept in the
// drive's history.
WriteOutcome WriteMsdosSys(platform::Platform& platform, char drive, const MsdosSysValues& values,
                           const std::string& appVersion, const std::string* current = nullptr);

}  // namespace msdossys
