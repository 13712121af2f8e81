#pragma once
#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/images/DiskImage.h"
#include "platform/base/DriveMap.h"
#include "platform/base/FileIo.h"
#include "platform/base/FileLayer.h"
#include "platform/images/Mtools.h"
#include "platform/images/QemuExport.h"

namespace platform {

// What a user can do about a damaged file system in an image.
inline constexpr const char* kCheckTheImage =
    "check the image with fsck.fat -a (Debian package dosfstools) while Tarvik 95 is not running";

// The image file of a drive, opened and locked: an open-file-description
// write lock on the whole file (a read lock when the file is read-only), as
// QEMU takes on the images it runs, so that neither changes the image under
// the other. An image of a format QEMU knows is opened by QEMU's daemon,
// whose own locks keep others out, and its guest disk is what Fd() reads.
// Held until the object goes.
class OpenImage {
public:
    // Opens, locks and finds the FAT volume; Problem() says why not.
    explicit OpenImage(const DriveMap::Drive& drive);
    const std::string& Problem() const { return problem_; }
    // The problem is another program's lock on the image.
    bool InUse() const { return inUse_; }
    bool ReadOnly() const { return readOnly_; }
    int Fd() const { return fd_.get(); }
    const diskimage::Volume& Volume() const { return volume_; }

private:
    void OpenThroughQemu(const DriveMap::Drive& drive, const qemu::Format& format);

    std::shared_ptr<qemu::Export> export_;  // before fd_, so that fd_ closes first
    fileio::Fd fd_;
    bool readOnly_ = false;
    diskimage::Volume volume_;
    std::string problem_;
    bool inUse_ = false;
};

// Why an image given as a drive cannot be used, in one line; none when it
// can (the image is then free again: nothing stays locked).
std::optional<std::string> CheckDiskImage(const DriveMap::Drive& drive);

// What the start's check opened, kept for the drive that follows: the image
// stays open and locked from the check on (a QEMU image keeps its one
// daemon), and the check's listing of the root is the drive's first look.
struct CheckedImage {
    DriveMap::Drive drive;
    std::unique_ptr<OpenImage> image;
    std::unique_ptr<mtools::Session> session;
    struct stat stamp {};  // the image file's state when it was listed
    std::string listing;   // mattrib -X of the root
};
// The kept check of the drive, taken out; null when there is none.
std::unique_ptr<CheckedImage> TakeCheckedImage(const DriveMap::Drive& drive);
// Lets go of every check still kept.
void DropCheckedImages();

// mattrib -X of the folder's entries; `empty` is set for a root that holds
// nothing, which mattrib reports as not found.
mtools::Result ListFolder(const mtools::Session& session, const std::vector<std::string>& folder, bool& empty);

// Where the drive's FAT volume is in its image, read without taking the
// lock (which the run's own drive may hold); none when it cannot be found.
std::optional<diskimage::Volume> PeekVolume(const DriveMap::Drive& drive);

// The file operations of DosFiles on a drive that is a disk image, through
// mtools. What was read is kept while the image file stays as it was, so
// that one operation, or a load that asks for many keys, reads each file
// once; every write of ours puts what it did into what was read, as the
// listing mtools would give now, and a write that failed forgets it all.
// The fault hook is asked at the same steps as for a folder drive.
class ImageDrive {
public:
    ImageDrive(const FileErrors& files, const DriveMap::Drive& drive);
    // On what the start's check opened and listed, when given.
    ImageDrive(const FileErrors& files, const DriveMap::Drive& drive, std::unique_ptr<CheckedImage> checked);

    std::string Describe(std::string_view dosPath) const;
    std::filesystem::path Resolve(std::string_view dosPath) const;

    bool Exists(std::string_view dosPath, bool includeHiddenSystem);
    std::optional<win::BYTE> GetAttributes(std::string_view dosPath);
    bool SetAttributes(std::string_view dosPath, win::BYTE attributes);
    bool Rename(std::string_view from, std::string_view to);
    bool ReplaceFile(std::string_view from, std::string_view to, ReadOnlyTarget readOnly);
    bool Delete(std::string_view dosPath);
    std::optional<std::string> ReadAll(std::string_view dosPath);
    bool WriteAll(std::string_view dosPath, std::string_view content);
    bool CreateNew(std::string_view dosPath, std::string_view content);
    // Files of one folder, in one mcopy run; none when they lie in more
    // than one folder (nothing was done then).
    std::optional<std::size_t> CreateNewFiles(const std::vector<NewFile>& files);
    bool WriteAllAtomically(std::string_view dosPath, std::string_view content);

    struct Entry {
        std::string name;  // as the file system spells it
        win::BYTE attributes = 0;
        bool folder = false;
    };

private:
    struct Place {
        std::vector<std::string> folder;
        std::string name;  // empty for the root
    };
    std::optional<Place> PlaceOf(std::string_view dosPath) const;
    // "t:/FOLDER/NAME": the name in the place's folder, as mtools takes it.
    static std::string InImage(const Place& place, const std::string& name);
    // The entries of a folder, or null (with the error recorded).
    const std::vector<Entry>* Listing(const std::vector<std::string>& folder);
    // The place's entry, null when there is none; none when the folder
    // could not be listed.
    std::optional<const Entry*> Look(const Place& place);
    // The place's entry, or null with the error recorded (ENOENT when missing).
    const Entry* Find(const Place& place);
    bool Usable(bool forWriting) const;
    mtools::Result Run(const std::string& command, const std::vector<std::string>& arguments,
                       std::size_t maxOut = std::string::npos);
    // Records the file as too large to read, with its size as mdir gives it.
    bool FailedTooLarge(const Place& place, const std::string& name);
    bool RunWrite(const std::string& command, const std::vector<std::string>& arguments);
    bool Flushed(std::string_view dosPath);
    bool Fail(const mtools::Result& result) const;
    void Forget();
    // The folder's entries as read, or null when not read.
    std::vector<Entry>* Held(const Place& place);
    static std::string CacheKey(const Place& place, const std::string& name);
    // What a write step of ours did, put into what was read.
    void Drop(const Place& place, const std::string& name);
    // Puts the entry in place of one of the same name.
    void Put(const Place& place, Entry entry);
    void Carry(const Place& from, const std::string& fromName, const Place& to, const std::string& toName);
    void Restamp();
    // Whether the chains of the folder's files are sound, all asked at once.
    bool CheckChains(const Place& place);
    bool PutBytes(std::string_view dosPath, const Place& place, std::string_view content, const char* clash);
    // Removes what a failed write left under the name; returns false with
    // the failure's reason kept.
    bool Undo(const Place& place, const std::string& name);
    bool Move(std::string_view from, std::string_view to, bool replace, ReadOnlyTarget readOnly);
    // Whether mtools may free the file's clusters; records why not.
    bool MayFree(const Place& place, const Entry& entry);

    const FileErrors& files_;
    DriveMap::Drive drive_;
    std::unique_ptr<OpenImage> image_;
    std::unique_ptr<mtools::Session> session_;
    // What was read, and the image file's state when it was read.
    struct stat stamp_ {};
    std::map<std::string, std::vector<Entry>> listings_;
    std::map<std::string, std::string> contents_;
    std::map<std::string, bool> chains_;  // whether a file's clusters may be freed
};

}  // namespace platform
