#include <optional>

#include "msdossys/MsdosSysFile.h"
#include "msdossys/OwnFiles.h"
#include "platform/WinTypes.h"

namespace msdossys {

namespace {

using platform::DosFiles;
using StepError = std::optional<std::string>;  // the step that failed, in words

constexpr win::BYTE kSystemFileAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

// Our own scratch names: never MSDOS.SYS, .OLD or .BAK, which are the user's.
std::string TempPath(char drive) { return std::string(1, drive) + ":\\MSDOS.$$$"; }
std::string OldTempPath(char drive) { return std::string(1, drive) + ":\\MSDOS.$$O"; }

std::string Content(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n";
    return content;
}

// The new file gets its attributes before it takes MSDOS.SYS's place, so
// the rename is the last step and MSDOS.SYS is never seen half made.
StepError WriteTemp(DosFiles& files, const std::string& tmp, const std::string& content) {
    // A process killed before its rename leaves its file behind.
    if (!RemoveOwnFile(files, tmp)) return "the old working file " + tmp + " could not be removed";
    if (!files.WriteAll(tmp, content)) return "the new file " + tmp + " could not be written";
    if (!files.SetAttributes(tmp, kSystemFileAttributes))
        return "the new file " + tmp + " could not be made read-only, hidden and system";
    return std::nullopt;
}

// The copy, too, is made in full before it takes MSDOS.OLD's place, so that
// the user's fallback is never a part of a file.
StepError KeepAsOld(DosFiles& files, const std::string& sys, const std::string& old, const std::string& oldTmp) {
    if (!RemoveOwnFile(files, oldTmp)) return "the old working file " + oldTmp + " could not be removed";
    if (!files.Copy(sys, oldTmp)) return sys + " could not be copied to " + old;
    // A read-only MSDOS.OLD may not be replaced before it is made writable.
    if (files.Exists(old) && !files.SetAttributes(old, 0)) return old + " could not be made writable";
    if (!files.ReplaceFile(oldTmp, old)) return old + " could not be replaced";
    return std::nullopt;
}

struct Previous {
    bool exists = false;
    win::BYTE attributes = 0;
};

StepError ReadPrevious(const DosFiles& files, const std::string& sys, Previous& previous) {
    previous.exists = files.Exists(sys);
    if (!previous.exists) return std::nullopt;
    auto attributes = files.GetAttributes(sys);
    if (!attributes) return "the attributes of " + sys + " could not be read";
    previous.attributes = *attributes;
    return std::nullopt;
}

// Puts the new file in MSDOS.SYS's place; on failure MSDOS.SYS is as before.
StepError SwapIn(DosFiles& files, const std::string& tmp, const std::string& sys, const Previous& previous) {
    const bool clear = previous.exists && previous.attributes != 0;
    if (clear && !files.SetAttributes(sys, 0)) return sys + " could not be made writable";
    if (files.ReplaceFile(tmp, sys)) return std::nullopt;
    if (clear) files.SetAttributes(sys, previous.attributes);
    return tmp + " could not be renamed to " + sys;
}

FileOutcome Replace(DosFiles& files, char drive, const std::vector<std::string>& lines, bool keepOld) {
    const std::string sys = MsdosSysPath(drive), tmp = TempPath(drive), oldTmp = OldTempPath(drive);
    Previous previous;
    StepError error = WriteTemp(files, tmp, Content(lines));
    if (!error) error = ReadPrevious(files, sys, previous);
    if (!error && keepOld && previous.exists) error = KeepAsOld(files, sys, MsdosOldPath(drive), oldTmp);
    if (!error) error = SwapIn(files, tmp, sys, previous);
    if (!error) return {};
    RemoveOwnFile(files, tmp);
    if (keepOld) RemoveOwnFile(files, oldTmp);
    return {false, *error};
}

}  // namespace

FileOutcome ReplaceMsdosSys(DosFiles& files, char drive, const std::vector<std::string>& lines) {
    return Replace(files, drive, lines, true);
}

FileOutcome RewriteMsdosSys(DosFiles& files, char drive, const std::vector<std::string>& lines) {
    return Replace(files, drive, lines, false);
}

}  // namespace msdossys
