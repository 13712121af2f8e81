// Changing files in a disk image. Every write runs one mtools command,
// puts what it did into what was read, and flushes the image to disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/base/Attributes.h"
#include "platform/base/DosPath.h"
#include "platform/images/ImageDrive.h"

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
// The chains of all the folder's files are asked for in one mshowfat run,
// since a write step that frees one mostly frees another soon after.
bool ImageDrive::CheckChains(const Place& place) {
    const std::vector<Entry>* listing = Held(place);
    if (listing == nullptr) return false;
    std::vector<std::string> asked;
    for (const Entry& entry : *listing)
        if (!entry.folder && !chains_.contains(CacheKey(place, entry.name)))
            asked.push_back(InImage(place, entry.name));
    if (asked.empty()) return true;
    // mshowfat goes on past a file it cannot show, and says so in its status.
    const mtools::Result shown = Run("mshowfat", asked);
    if (shown.spawnError != 0 || shown.timedOut) return Fail(shown);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < shown.out.size();) {
        const std::size_t end = std::min(shown.out.find('\n', start), shown.out.size());
        lines.push_back(shown.out.substr(start, end - start));
        start = end + 1;
    }
    for (const Entry& entry : *listing) {
        const std::string head = InImage(place, entry.name) + " ";
        for (const std::string& line : lines)
            if (line.size() >= head.size() && dospath::SameName(std::string_view(line).substr(0, head.size()), head))
                chains_[CacheKey(place, entry.name)] = SoundChain(line.substr(head.size()));
    }
    return true;
}

bool ImageDrive::MayFree(const Place& place, const Entry& entry) {
    if (entry.folder) return true;
    const std::string key = CacheKey(place, entry.name);
    if (!chains_.contains(key) && !CheckChains(place)) return false;
    if (!chains_.contains(key)) {
        const mtools::Result shown = Run("mshowfat", {InImage(place, entry.name)});
        if (!shown.Ok()) return Fail(shown);
        chains_[key] = SoundChain(shown.out);
    }
    if (chains_[key]) return true;
    return files_.FailedBecause(std::string("Its clusters in the disk image are damaged, as a write that was cut "
                                            "off may leave them, so it cannot be removed safely; ") +
                                kCheckTheImage);
}

bool ImageDrive::Flushed(std::string_view dosPath) {
    if (files_.Faulted(FileOp::Flush, dosPath)) return false;
    return ::fsync(image_->Fd()) == 0 || files_.Failed();
}

bool ImageDrive::RunWrite(const std::string& command, const std::vector<std::string>& arguments) {
    const mtools::Result result = Run(command, arguments);
    if (!result.Ok()) {
        Forget();
        return Fail(result);
    }
    Restamp();
    return true;
}

bool ImageDrive::Undo(const Place& place, const std::string& name) {
    const int error = files_.LastError();
    const std::string text = files_.LastErrorText();
    if (RunWrite("mdel", {InImage(place, name)})) Drop(place, name);
    if (error == FileErrors::kInUse) return files_.FailedInUse(text);
    return error == FileErrors::kImageProblem ? files_.FailedBecause(text) : files_.Failed(error);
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
    const std::string name = entry->name;
    if (!RunWrite("mattrib", args)) return false;
    constexpr win::BYTE kFolder = ::platform::attributes::kDirectory;
    if (std::vector<Entry>* listing = Held(*place))
        for (Entry& held : *listing)
            if (held.name == name)
                held.attributes = static_cast<win::BYTE>((attributes & ~kFolder) | (held.folder ? kFolder : 0));
    return Flushed(dosPath);
}

bool ImageDrive::Rename(std::string_view from, std::string_view to) {
    return Move(from, to, false, ReadOnlyTarget::Refuse);
}

// A kill inside mmove -D o may leave MSDOS.SYS missing beside the complete
// new file (mtools keeps no journal), which the next start finishes.
bool ImageDrive::ReplaceFile(std::string_view from, std::string_view to, ReadOnlyTarget readOnly) {
    return Move(from, to, true, readOnly);
}

// As on a folder: a rename never replaces, a replacement never replaces a
// folder or (unless asked) a read-only file.
bool ImageDrive::Move(std::string_view from, std::string_view to, bool replace, ReadOnlyTarget readOnly) {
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
        if (IsReadOnly(*old) && readOnly == ReadOnlyTarget::Refuse) return files_.Failed(EACCES);
        name = old->name;
        if (!MayFree(*target, *old)) return false;
    }
    Entry moved = *moving;
    if (!RunWrite("mmove", {"-D", replace ? "o" : "s", sourcePath, InImage(*target, name)})) return false;
    Carry(*source, moved.name, *target, name);
    moved.name = name;
    Put(*target, moved);
    return Flushed(to);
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
    const std::string name = entry->name;
    if (!RunWrite("mdel", {InImage(*place, name)})) return false;
    Drop(*place, name);
    return Flushed(dosPath);
}

// The bytes go to a file of our own folder, which mcopy copies in.
bool ImageDrive::PutBytes(std::string_view dosPath, const Place& place, std::string_view content, const char* clash) {
    if (files_.Faulted(FileOp::Write, dosPath)) return false;
    const std::filesystem::path scratch = session_->Scratch();
    fileio::Fd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd.ok() || !fileio::WriteWhole(fd.get(), content) || !fd.Close()) return files_.Failed();
    const bool copied = RunWrite("mcopy", {"-D", clash, scratch.string(), InImage(place, place.name)});
    ::unlink(scratch.c_str());
    if (copied) {
        // mcopy makes a new entry, marked for archiving, with a chain of its own.
        Put(place, Entry{place.name, win::ATTR_ARCHIVE, false});
        contents_[CacheKey(place, place.name)] = std::string(content);
        chains_[CacheKey(place, place.name)] = true;
    }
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
    const bool done =
        PutBytes(dosPath, working, content, "s") && (keep == win::ATTR_ARCHIVE || SetAttributes(workingPath, keep)) &&
        !files_.Faulted(FileOp::Rename, dosPath) && Move(workingPath, dosPath, true, ReadOnlyTarget::Replace);
    return done || Undo(working, working.name);
}

// The files of one folder are copied in by one mcopy run, from a folder of
// ours where each has its name in the image; the steps the fault hook is
// asked at are those of CreateNew for each.
std::optional<std::size_t> ImageDrive::CreateNewFiles(const std::vector<NewFile>& files) {
    std::vector<Place> places;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto place = PlaceOf(files[i].dosPath);
        if (!place || !Usable(true)) return i;
        const bool together =
            places.empty() || (files[i].dosPath.substr(0, 2) == files[0].dosPath.substr(0, 2) &&
                               std::equal(place->folder.begin(), place->folder.end(), places[0].folder.begin(),
                                          places[0].folder.end(), dospath::SameName));
        if (!together) return std::nullopt;
        const auto existing = place->name.empty() ? std::optional<const Entry*>(nullptr) : Look(*place);
        if (!existing) return i;
        const bool twice = std::any_of(places.begin(), places.end(),
                                       [&](const Place& p) { return dospath::SameName(p.name, place->name); });
        if (*existing != nullptr || place->name.empty() || twice) return files_.Failed(EEXIST), i;
        if (files_.Faulted(FileOp::Create, files[i].dosPath)) return i;
        place->name = dospath::Upper(place->name);
        places.push_back(std::move(*place));
    }
    const std::filesystem::path staging = session_->Scratch().parent_path() / "new";
    ::mkdir(staging.c_str(), 0700);
    std::vector<std::string> args{"-D", "s"};
    std::size_t failed = files.size();
    for (std::size_t i = 0; i < files.size() && failed == files.size(); ++i) {
        if (files_.Faulted(FileOp::Write, files[i].dosPath)) failed = i;
        if (failed != files.size()) break;
        const std::filesystem::path scratch = staging / places[i].name;
        fileio::Fd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.ok() || !fileio::WriteWhole(fd.get(), files[i].content) || !fd.Close()) failed = (files_.Failed(), i);
        args.push_back(scratch.string());
    }
    bool copied = false;
    if (failed == files.size()) {
        args.push_back(mtools::DrivePath(places[0].folder) + (places[0].folder.empty() ? "" : "/"));
        copied = RunWrite("mcopy", args);
        if (!copied) failed = 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
    if (copied) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            Put(places[i], Entry{places[i].name, win::ATTR_ARCHIVE, false});
            contents_[CacheKey(places[i], places[i].name)] = std::string(files[i].content);
            chains_[CacheKey(places[i], places[i].name)] = true;
        }
        // One flush serves all the files of the one copy.
        for (std::size_t i = 0; i < files.size() && failed == files.size(); ++i)
            if (files_.Faulted(FileOp::Flush, files[i].dosPath)) failed = i;
        if (failed == files.size() && ::fsync(image_->Fd()) != 0) failed = (files_.Failed(), 0);
        for (std::size_t i = 0; i < files.size() && failed == files.size(); ++i)
            if (files_.Faulted(FileOp::Close, files[i].dosPath)) failed = i;
    }
    if (failed == files.size() || !copied) return failed;
    const int error = files_.LastError();
    const std::string text = files_.LastErrorText();
    std::vector<std::string> made;
    for (const Place& place : places) made.push_back(InImage(place, place.name));
    if (RunWrite("mdel", made))
        for (const Place& place : places) Drop(place, place.name);
    error == FileErrors::kImageProblem ? files_.FailedBecause(text) : files_.Failed(error);
    return failed;
}

}  // namespace platform
