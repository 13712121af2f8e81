// Changing files in a disk image. Every write runs one mtools command,
// forgets what was read, and flushes the image to disk.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/DosPath.h"
#include "platform/ImageDrive.h"

namespace platform {
namespace {

using Entry = ImageDrive::Entry;

bool IsReadOnly(const Entry& entry) { return (entry.attributes & win::ATTR_READONLY) != 0; }

// mshowfat's "T:/NAME <6-8> <12>": every cluster a data cluster, none twice.
bool SoundChain(const std::string& shown) {
    std::set<unsigned long> seen;
    for (std::size_t open = shown.find('<'); open != std::string::npos; open = shown.find('<', open + 1)) {
        char* end = nullptr;
        const unsigned long first = std::strtoul(shown.c_str() + open + 1, &end, 10);
        const unsigned long last = *end == '-' ? std::strtoul(end + 1, &end, 10) : first;
        if (*end != '>' || first < 2 || last < first) return false;
        for (unsigned long c = first; c <= last; ++c)
            if (!seen.insert(c).second) return false;
    }
    return true;
}

}  // namespace

// mtools frees a file's clusters by following its chain: one that runs
// into a free cluster, as a copy cut off before its FAT was written leaves
// it, would have mtools free cluster 0 and damage the whole file system.
bool ImageDrive::MayFree(const Place& place, const Entry& entry) {
    if (entry.folder) return true;
    const mtools::Result shown = Run("mshowfat", {InImage(place, entry.name)});
    if (!shown.Ok()) return Fail(shown);
    if (SoundChain(shown.out)) return true;
    return files_.FailedBecause(std::string("Its clusters in the disk image are damaged, as a write that was cut "
                                            "off may leave them, so it cannot be removed safely; ") +
                                kCheckTheImage);
}

namespace {

}  // namespace

bool ImageDrive::Flushed(std::string_view dosPath) {
    if (files_.Faulted(FileOp::Flush, dosPath)) return false;
    return ::fsync(image_.Fd()) == 0 || files_.Failed();
}

bool ImageDrive::RunWrite(const std::string& command, const std::vector<std::string>& arguments) {
    const mtools::Result result = Run(command, arguments);
    Forget();
    return result.Ok() || Fail(result);
}

bool ImageDrive::Undo(const Place& place, const std::string& name) {
    const int error = files_.LastError();
    const std::string text = files_.LastErrorText();
    RunWrite("mdel", {InImage(place, name)});
    if (error == DosFiles::kInUse) return files_.FailedInUse(text);
    return error == DosFiles::kImageProblem ? files_.FailedBecause(text) : files_.Failed(error);
}

bool ImageDrive::SetAttributes(std::string_view dosPath, win::BYTE attributes) {
    if (files_.Faulted(FileOp::SetAttributes, dosPath)) return false;
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(true)) return false;
    if (place->name.empty()) return files_.Failed(EPERM);
    const Entry* entry = Find(*place);
    if (entry == nullptr) return false;
    std::vector<std::string> args;
    for (const auto& [bit, letter] : {std::pair{win::ATTR_READONLY, 'r'}, std::pair{win::ATTR_HIDDEN, 'h'},
                                      std::pair{win::ATTR_SYSTEM, 's'}, std::pair{win::ATTR_ARCHIVE, 'a'}})
        args.push_back(std::string(1, (attributes & bit) != 0 ? '+' : '-') + letter);
    args.push_back(InImage(*place, entry->name));
    return RunWrite("mattrib", args) && Flushed(dosPath);
}

bool ImageDrive::Rename(std::string_view from, std::string_view to) {
    return Move(from, to, false, DosFiles::ReadOnlyTarget::Refuse);
}

// A kill inside mmove -D o may leave MSDOS.SYS missing beside the complete
// new file (mtools keeps no journal), which the next start finishes.
bool ImageDrive::ReplaceFile(std::string_view from, std::string_view to, DosFiles::ReadOnlyTarget readOnly) {
    return Move(from, to, true, readOnly);
}

// As on a folder: a rename never replaces, a replacement never replaces a
// folder or (unless asked) a read-only file.
bool ImageDrive::Move(std::string_view from, std::string_view to, bool replace, DosFiles::ReadOnlyTarget readOnly) {
    if (files_.Faulted(FileOp::Rename, from)) return false;
    const auto source = PlaceOf(from);
    const auto target = PlaceOf(to);
    if (!source || !target || !Usable(true)) return false;
    const Entry* moving = Find(*source);
    if (moving == nullptr) return false;
    if (replace && moving->folder) return files_.Failed(EISDIR);
    const std::string sourcePath = InImage(*source, moving->name);
    const bool sameFolder = std::equal(source->folder.begin(), source->folder.end(), target->folder.begin(),
                                       target->folder.end(), dospath::SameName);
    if (sameFolder && dospath::SameName(moving->name, target->name)) return true;  // perhaps in another case
    const auto existing = Look(*target);
    if (!existing) return false;
    std::string name = dospath::Upper(target->name);
    if (const Entry* old = *existing) {
        if (!replace) return files_.Failed(EEXIST);
        if (old->folder) return files_.Failed(EISDIR);
        if (IsReadOnly(*old) && readOnly == DosFiles::ReadOnlyTarget::Refuse) return files_.Failed(EACCES);
        name = old->name;
        if (!MayFree(*target, *old)) return false;
    }
    return RunWrite("mmove", {"-D", replace ? "o" : "s", sourcePath, InImage(*target, name)}) && Flushed(to);
}

// The read-only attribute protects a file from deletion; a name that is
// not there is not there, whatever the fault hook says.
bool ImageDrive::Delete(std::string_view dosPath) {
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(false)) return false;
    if (place->name.empty()) return files_.Failed(EISDIR);
    const Entry* entry = Find(*place);
    if (entry == nullptr) return false;
    if (files_.Faulted(FileOp::Delete, dosPath)) return false;
    if (entry->folder) return files_.Failed(EISDIR);
    if (IsReadOnly(*entry)) return files_.Failed(EACCES);
    if (!Usable(true) || !MayFree(*place, *entry)) return false;
    return RunWrite("mdel", {InImage(*place, entry->name)}) && Flushed(dosPath);
}

// The bytes go to a file of our own folder, which mcopy copies in.
bool ImageDrive::PutBytes(std::string_view dosPath, const Place& place, std::string_view content, const char* clash) {
    if (files_.Faulted(FileOp::Write, dosPath)) return false;
    const std::filesystem::path scratch = session_->Scratch();
    fileio::Fd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd.ok() || !fileio::WriteWhole(fd.get(), content) || !fd.Close()) return files_.Failed();
    const bool copied = RunWrite("mcopy", {"-D", clash, scratch.string(), InImage(place, place.name)});
    ::unlink(scratch.c_str());
    return copied && Flushed(dosPath) && !files_.Faulted(FileOp::Close, dosPath);
}

bool ImageDrive::CreateNew(std::string_view dosPath, std::string_view content) {
    auto place = PlaceOf(dosPath);
    if (!place || !Usable(true)) return false;
    const auto existing = place->name.empty() ? std::optional<const Entry*>(nullptr) : Look(*place);
    if (!existing) return false;
    if (*existing != nullptr || place->name.empty()) return files_.Failed(EEXIST);
    if (files_.Faulted(FileOp::Create, dosPath)) return false;
    place->name = dospath::Upper(place->name);
    return PutBytes(dosPath, *place, content, "s") || Undo(*place, place->name);
}

bool ImageDrive::WriteAll(std::string_view dosPath, std::string_view content) {
    auto place = PlaceOf(dosPath);
    if (!place || !Usable(true)) return false;
    if (place->name.empty()) return files_.Failed(EISDIR);
    const auto existing = Look(*place);
    if (!existing) return false;
    place->name = dospath::Upper(place->name);
    if (const Entry* old = *existing) {
        if (old->folder) return files_.Failed(EISDIR);
        if (IsReadOnly(*old)) return files_.Failed(EACCES);
        place->name = old->name;
        if (!MayFree(*place, *old)) return false;
    }
    if (files_.Faulted(FileOp::Create, dosPath)) return false;
    return PutBytes(dosPath, *place, content, "o");
}

// A working name beside the file, written in full with the old file's
// attributes, then renamed over it: either the old content or the new one
// is in the image.
bool ImageDrive::WriteAllAtomically(std::string_view dosPath, std::string_view content) {
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(true)) return false;
    if (place->name.empty()) return files_.Failed(EISDIR);
    const auto existing = Look(*place);
    if (!existing) return false;
    const win::BYTE keep = *existing ? (*existing)->attributes : win::ATTR_ARCHIVE;
    if (*existing && (*existing)->folder) return files_.Failed(EISDIR);
    if ((keep & win::ATTR_READONLY) != 0) return files_.Failed(EACCES);
    if (files_.Faulted(FileOp::Create, dosPath)) return false;
    Place working = *place;
    for (unsigned n = static_cast<unsigned>(::getpid());; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "~TV%05X.TMP", n & 0xFFFFFu);
        working.name = name;
        const auto taken = Look(working);
        if (!taken) return false;
        if (*taken == nullptr) break;
    }
    std::string workingPath = std::string(1, drive_.letter) + ":";
    for (const std::string& part : working.folder) workingPath += "\\" + part;
    workingPath += "\\" + working.name;
    const bool done = PutBytes(dosPath, working, content, "s") &&
                      (keep == win::ATTR_ARCHIVE || SetAttributes(workingPath, keep)) &&
                      !files_.Faulted(FileOp::Rename, dosPath) &&
                      Move(workingPath, dosPath, true, DosFiles::ReadOnlyTarget::Replace);
    return done || Undo(working, working.name);
}

}  // namespace platform
