#include "msdossys/DriveLock.h"
#include "msdossys/MsdosSysFile.h"
#include "msdossys/OwnFiles.h"
#include "platform/base/WinTypes.h"

namespace msdossys {

namespace {

using platform::DosFiles;
using Step = tk::Result<void>;  // failed: the step that failed, in words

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
tk::Error Why(const DosFiles& files, const std::string& what) { return tk::Fail(what + ": " + files.LastErrorText()); }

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
Step ClearWorkingNames(DosFiles& files, const Names& names, bool keepOld) {
    for (const std::string* name : {&names.tmp, &names.oldTmp}) {
        if (name == &names.oldTmp && !keepOld) continue;
        if (!RemoveOwnFile(files, *name))
            return Why(files,
                       "the working file " + files.Describe(*name) + " left by an earlier write could not be removed");
    }
    return tk::Ok();
}

// The new file is flushed and then marked read-only, hidden and system, and
// the marks flushed in turn, so a complete working file can be told by its
// attributes, and MSDOS.SYS has them from the moment the new file takes its
// place, power cut or not. The copy for MSDOS.OLD (`old`, when one is kept)
// is made in the same step: on a disk image one copy puts both in.
Step WriteNew(DosFiles& files, const Names& names, const std::string& content, const std::string* old) {
    std::vector<DosFiles::NewFile> made{{names.tmp, content, kSystemFileAttributes}};
    if (old != nullptr) made.push_back({names.oldTmp, *old});
    const std::size_t failed = files.CreateNewFiles(made);
    if (failed == made.size()) return tk::Ok();
    if (failed > 0)
        return Why(files, "the copy of " + names.sys + " could not be written to " + files.Describe(names.oldTmp));
    if (files.LastFailedStep() == platform::FileOp::SetAttributes)
        return Why(files, "the new MSDOS.SYS in " + files.Describe(names.tmp) +
                              " could not be made read-only, hidden and system");
    return Why(files, "the new MSDOS.SYS could not be written to " + files.Describe(names.tmp));
}

// `current`: the bytes of MSDOS.SYS as the caller has just read them.
Step ReadPrevious(DosFiles& files, const Names& names, bool keepOld, bool keepBytes, const std::string* current,
                  Previous& previous) {
    previous.exists = current != nullptr || files.Exists(names.sys);
    if (!previous.exists) return tk::Ok();
    const auto attributes = files.GetAttributes(names.sys);
    if (!attributes) return Why(files, "the attributes of " + files.Describe(names.sys) + " could not be read");
    previous.attributes = *attributes;
    if (!keepOld && !keepBytes) return tk::Ok();
    if (current != nullptr) {
        previous.bytes = *current;
    } else {
        auto bytes = files.ReadAll(names.sys);
        if (!bytes) return Why(files, files.Describe(names.sys) + " could not be read");
        previous.bytes = std::move(*bytes);
    }
    if (!keepOld) return tk::Ok();
    // One look tells whether MSDOS.OLD is there and what it carries.
    const auto oldAttributes = files.GetAttributes(names.old);
    previous.oldExists = oldAttributes || files.LastFailure() != platform::FileError::NotFound;
    if (!previous.oldExists) return tk::Ok();
    auto oldBytes = oldAttributes ? files.ReadAll(names.old) : std::nullopt;
    if (!oldAttributes || !oldBytes) return Why(files, files.Describe(names.old) + " could not be read");
    previous.oldAttributes = *oldAttributes;
    previous.oldBytes = std::move(*oldBytes);
    return tk::Ok();
}

// The copy, too, was made in full before it takes MSDOS.OLD's place, so
// that the user's fallback is never a part of a file.
Step KeepAsOld(DosFiles& files, const Names& names) {
    if (!files.ReplaceFile(names.oldTmp, names.old, DosFiles::ReadOnlyTarget::Replace))
        return Why(files, files.Describe(names.old) + " could not be replaced");
    return tk::Ok();
}

// Puts MSDOS.OLD back as it was before the write; empty when that worked.
Step RestoreOld(DosFiles& files, const Names& names, const Previous& previous) {
    if (!previous.oldExists) {
        if (RemoveOwnFile(files, names.old)) return tk::Ok();
        return Why(files, files.Describe(names.old) + " could not be removed again");
    }
    const bool back = RemoveOwnFile(files, names.oldTmp) &&
                      files.CreateNew(names.oldTmp, previous.oldBytes, previous.oldAttributes) &&
                      files.ReplaceFile(names.oldTmp, names.old, DosFiles::ReadOnlyTarget::Replace);
    if (back) return tk::Ok();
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

WriteOutcome Replace(DosFiles& files, char drive, const std::string& content, bool keepOld, const std::string* current,
                     const KeepReplaced& keep) {
    const auto lock = LockForWriting(files, drive);
    if (!lock) return WriteFailure(lock.error());
    const DosFiles::Hold hold(files);  // the root and the four names looked up once
    const Names names{MsdosSysPath(drive), MsdosOldPath(drive), TempPath(drive), OldTempPath(drive)};
    Previous previous;
    bool oldReplaced = false;
    // Everything that can fail is tried before MSDOS.OLD is touched.
    Step step = ReadPrevious(files, names, keepOld, static_cast<bool>(keep), current, previous);
    // The way back is kept before the drive is touched: a write that cannot
    // keep it is no write.
    if (step && keep && previous.exists) step = keep(previous.bytes);
    if (step) step = ClearWorkingNames(files, names, keepOld);
    const bool keepsOld = keepOld && previous.exists;
    if (step) step = WriteNew(files, names, content, keepsOld ? &previous.bytes : nullptr);
    if (step && keepsOld) {
        step = KeepAsOld(files, names);
        oldReplaced = step.ok();
    }
    // Whether the rename was done is known from the call itself: a working
    // file gone meanwhile says nothing about it. A rename that moved another
    // program's file into place leaves MSDOS.OLD as the way back.
    bool renamed = false;
    bool changedMeanwhile = false;
    if (step && !files.ReplaceFile(names.tmp, names.sys, DosFiles::ReadOnlyTarget::Replace, &renamed)) {
        changedMeanwhile = renamed && files.LastFailure() == platform::FileError::ChangedMeanwhile;
        step = Why(files, files.Describe(names.sys) + " could not be replaced");
    }
    if (step) return {};
    WriteFailure failure(step.error());
    failure.replaced = renamed && !changedMeanwhile;
    failure.changedMeanwhile = changedMeanwhile;
    failure.oldHoldsPrevious = changedMeanwhile && oldReplaced;
    const bool bytesKnown = keepOld || static_cast<bool>(keep);
    if (failure.changedMeanwhile && bytesKnown && PutPreviousBack(files, names, previous))
        failure.changedMeanwhile = failure.oldHoldsPrevious = false;
    if (oldReplaced && !renamed) {
        if (Step undo = RestoreOld(files, names, previous); !undo) failure.oldNotRestored = undo.reason();
    }
    // What is left of the working files is the next write's to clear.
    (void)RemoveOwnFile(files, names.tmp);
    if (keepOld) (void)RemoveOwnFile(files, names.oldTmp);
    return failure;
}

}  // namespace

tk::Result<void> FinishInterruptedWrite(DosFiles& files, char drive) {
    // The working files of a write still going on are not left over; a
    // drive that cannot even be locked is told by the reading that follows.
    const auto lock = LockForWriting(files, drive, DosFiles::WriteLock::Wait::No);
    if (!lock) return tk::Ok();
    const DosFiles::Hold hold(files);
    const Names names{MsdosSysPath(drive), MsdosOldPath(drive), TempPath(drive), OldTempPath(drive)};
    // A drive whose root cannot be seen (one not ready, an image in use
    // elsewhere) has nothing to put right; the reading that follows says why.
    if (!files.Exists(RootPath(drive, ""))) return tk::Ok();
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

WriteOutcome ReplaceMsdosSys(DosFiles& files, char drive, const std::vector<std::string>& lines,
                             const std::string* current, const KeepReplaced& keep) {
    return Replace(files, drive, Content(lines), true, current, keep);
}

WriteOutcome RewriteMsdosSys(DosFiles& files, char drive, const std::vector<std::string>& lines,
                             const KeepReplaced& keep) {
    return Replace(files, drive, Content(lines), false, nullptr, keep);
}

WriteOutcome RewriteMsdosSysBytes(DosFiles& files, char drive, const std::string& content, const KeepReplaced& keep) {
    return Replace(files, drive, content, false, nullptr, keep);
}

}  // namespace msdossys
