#include <cerrno>
#include <optional>

#include "msdossys/DriveLock.h"
#include "msdossys/MsdosSysFile.h"
#include "msdossys/OwnFiles.h"
#include "platform/base/WinTypes.h"

namespace msdossys {

namespace {

using platform::DosFiles;
using StepError = std::optional<std::string>;  // the step that failed, in words

constexpr win::BYTE kSystemFileAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

// Our own scratch names: never MSDOS.SYS, .OLD or .BAK, which are the user's.
std::string TempPath(char drive) { return RootPath(drive, "MSDOS.$$$"); }
std::string OldTempPath(char drive) { return RootPath(drive, "MSDOS.$$O"); }

std::string Content(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n";
    return content;
}

// "C:\MSDOS.OLD (/mnt/win95/MSDOS.OLD) could not be replaced: Permission
// denied": the names and the reason of the step that just failed.
std::string Why(const DosFiles& files, const std::string& what) { return what + ": " + files.LastErrorText(); }

struct Names {
    std::string sys, old, tmp, oldTmp;
};

// What the drive held before the write, for the checks and for an undo.
struct Previous {
    bool exists = false;
    win::BYTE attributes = 0;
    std::string bytes;
    bool oldExists = false;
    win::BYTE oldAttributes = 0;
    std::string oldBytes;
};

// A process killed before its rename leaves its files behind; whatever they
// are, only their names go.
StepError ClearWorkingNames(DosFiles& files, const Names& names, bool keepOld) {
    for (const std::string* name : {&names.tmp, &names.oldTmp}) {
        if (name == &names.oldTmp && !keepOld) continue;
        if (!RemoveOwnFile(files, *name))
            return Why(files,
                       "the working file " + files.Describe(*name) + " left by an earlier write could not be removed");
    }
    return std::nullopt;
}

// The new file is flushed and then marked read-only, hidden and system, and
// the marks flushed in turn, so a complete working file can be told by its
// attributes, and MSDOS.SYS has them from the moment the new file takes its
// place, power cut or not. The copy for MSDOS.OLD (`old`, when one is kept)
// is made in the same step: on a disk image one copy puts both in.
StepError WriteNew(DosFiles& files, const Names& names, const std::string& content, const std::string* old) {
    std::vector<DosFiles::NewFile> made{{names.tmp, content, kSystemFileAttributes}};
    if (old != nullptr) made.push_back({names.oldTmp, *old});
    const std::size_t failed = files.CreateNewFiles(made);
    if (failed == made.size()) return std::nullopt;
    if (failed > 0)
        return Why(files, "the copy of " + names.sys + " could not be written to " + files.Describe(names.oldTmp));
    if (files.LastFailedStep() == platform::FileOp::SetAttributes)
        return Why(files, "the new MSDOS.SYS in " + files.Describe(names.tmp) +
                              " could not be made read-only, hidden and system");
    return Why(files, "the new MSDOS.SYS could not be written to " + files.Describe(names.tmp));
}

// `current`: the bytes of MSDOS.SYS as the caller has just read them.
StepError ReadPrevious(DosFiles& files, const Names& names, bool keepOld, bool keepBytes,
                       const std::string* current, Previous& previous) {
    previous.exists = current != nullptr || files.Exists(names.sys);
    if (!previous.exists) return std::nullopt;
    const auto attributes = files.GetAttributes(names.sys);
    if (!attributes) return Why(files, "the attributes of " + files.Describe(names.sys) + " could not be read");
    previous.attributes = *attributes;
    if (!keepOld && !keepBytes) return std::nullopt;
    if (current != nullptr) {
        previous.bytes = *current;
    } else {
        auto bytes = files.ReadAll(names.sys);
        if (!bytes) return Why(files, files.Describe(names.sys) + " could not be read");
        previous.bytes = std::move(*bytes);
    }
    if (!keepOld) return std::nullopt;
    // One look tells whether MSDOS.OLD is there and what it carries.
    const auto oldAttributes = files.GetAttributes(names.old);
    previous.oldExists = oldAttributes || files.LastError() != ENOENT;
    if (!previous.oldExists) return std::nullopt;
    auto oldBytes = oldAttributes ? files.ReadAll(names.old) : std::nullopt;
    if (!oldAttributes || !oldBytes) return Why(files, files.Describe(names.old) + " could not be read");
    previous.oldAttributes = *oldAttributes;
    previous.oldBytes = std::move(*oldBytes);
    return std::nullopt;
}

// The copy, too, was made in full before it takes MSDOS.OLD's place, so
// that the user's fallback is never a part of a file.
StepError KeepAsOld(DosFiles& files, const Names& names) {
    if (!files.ReplaceFile(names.oldTmp, names.old, DosFiles::ReadOnlyTarget::Replace))
        return Why(files, files.Describe(names.old) + " could not be replaced");
    return std::nullopt;
}

// Puts MSDOS.OLD back as it was before the write; empty when that worked.
StepError RestoreOld(DosFiles& files, const Names& names, const Previous& previous) {
    if (!previous.oldExists) {
        if (RemoveOwnFile(files, names.old)) return std::nullopt;
        return Why(files, files.Describe(names.old) + " could not be removed again");
    }
    const bool back = RemoveOwnFile(files, names.oldTmp) &&
                      files.CreateNew(names.oldTmp, previous.oldBytes, previous.oldAttributes) &&
                      files.ReplaceFile(names.oldTmp, names.old, DosFiles::ReadOnlyTarget::Replace);
    if (back) return std::nullopt;
    return Why(files, "the previous " + files.Describe(names.old) + " could not be put back");
}

// A link that took MSDOS.SYS's name has been taken away again: the previous
// file is made anew under that name (never through a link: the name must be
// free), not through the working name the neighbour watches. A file another
// program put there is left to it.
bool PutPreviousBack(DosFiles& files, const Names& names, const Previous& previous) {
    if (!previous.exists || files.Exists(names.sys)) return false;
    return files.CreateNew(names.sys, previous.bytes, previous.attributes);
}

FileOutcome Replace(DosFiles& files, char drive, const std::string& content, bool keepOld,
                    const std::string* current, const KeepReplaced& keep) {
    const auto lock = LockForWriting(files, drive);
    if (!lock) return FileOutcome::Refused(lock.reason());
    FileOutcome outcome;
    const DosFiles::Hold hold(files);  // the root and the four names looked up once
    const Names names{MsdosSysPath(drive), MsdosOldPath(drive), TempPath(drive), OldTempPath(drive)};
    Previous previous;
    bool oldReplaced = false;
    // Everything that can fail is tried before MSDOS.OLD is touched.
    StepError error = ReadPrevious(files, names, keepOld, static_cast<bool>(keep), current, previous);
    // The way back is kept before the drive is touched: a write that cannot
    // keep it is no write.
    if (!error && keep && previous.exists) error = keep(previous.bytes);
    if (!error) error = ClearWorkingNames(files, names, keepOld);
    const bool keepsOld = keepOld && previous.exists;
    if (!error) error = WriteNew(files, names, content, keepsOld ? &previous.bytes : nullptr);
    if (!error && keepsOld) {
        error = KeepAsOld(files, names);
        oldReplaced = !error;
    }
    // Whether the rename was done is known from the call itself: a working
    // file gone meanwhile says nothing about it. A rename that moved another
    // program's file into place leaves MSDOS.OLD as the way back.
    bool renamed = false;
    if (!error && !files.ReplaceFile(names.tmp, names.sys, DosFiles::ReadOnlyTarget::Replace, &renamed)) {
        outcome.changedMeanwhile = renamed && files.LastError() == DosFiles::kChangedMeanwhile;
        outcome.oldHoldsPrevious = outcome.changedMeanwhile && oldReplaced;
        error = Why(files, files.Describe(names.sys) + " could not be replaced");
    }
    outcome.replaced = renamed && !outcome.changedMeanwhile;
    if (!error) return outcome;
    outcome.ok = false;
    outcome.failedStep = *error;
    const bool bytesKnown = keepOld || static_cast<bool>(keep);
    if (outcome.changedMeanwhile && bytesKnown && PutPreviousBack(files, names, previous))
        outcome.changedMeanwhile = outcome.oldHoldsPrevious = false;
    if (oldReplaced && !renamed) {
        if (StepError undo = RestoreOld(files, names, previous)) outcome.oldNotRestored = *undo;
    }
    RemoveOwnFile(files, names.tmp);
    if (keepOld) RemoveOwnFile(files, names.oldTmp);
    return outcome;
}

}  // namespace

std::optional<std::string> FinishInterruptedWrite(DosFiles& files, char drive) {
    // The working files of a write still going on are not left over; a
    // drive that cannot even be locked is told by the reading that follows.
    const auto lock = LockForWriting(files, drive, DosFiles::WriteLock::Wait::No);
    if (!lock) return std::nullopt;
    const DosFiles::Hold hold(files);
    const Names names{MsdosSysPath(drive), MsdosOldPath(drive), TempPath(drive), OldTempPath(drive)};
    // A drive whose root cannot be seen (one not ready, an image in use
    // elsewhere) has nothing to put right; the reading that follows says why.
    if (!files.Exists(RootPath(drive, ""))) return std::nullopt;
    if (!files.Exists(names.sys)) {
        const auto attributes = files.GetAttributes(names.tmp);
        const bool complete = attributes && (*attributes & kSystemFileAttributes) == kSystemFileAttributes &&
                              files.ReadAll(names.tmp).has_value();
        if (complete && !files.ReplaceFile(names.tmp, names.sys, DosFiles::ReadOnlyTarget::Replace))
            return Why(files, "the new MSDOS.SYS in " + files.Describe(names.tmp) + " could not take the place of " +
                                  names.sys);
    }
    return ClearWorkingNames(files, names, true);
}

FileOutcome ReplaceMsdosSys(DosFiles& files, char drive, const std::vector<std::string>& lines,
                            const std::string* current, const KeepReplaced& keep) {
    return Replace(files, drive, Content(lines), true, current, keep);
}

FileOutcome RewriteMsdosSys(DosFiles& files, char drive, const std::vector<std::string>& lines,
                            const KeepReplaced& keep) {
    return Replace(files, drive, Content(lines), false, nullptr, keep);
}

FileOutcome RewriteMsdosSysBytes(DosFiles& files, char drive, const std::string& content, const KeepReplaced& keep) {
    return Replace(files, drive, content, false, nullptr, keep);
}

}  // namespace msdossys
