#include "msdossys/MsdosSysCheck.h"

#include "msdossys/MsdosSysFile.h"

namespace msdossys {

namespace {

// Why a file that could not be read was not, `reason` being the read's.
MsdosSysCheck CheckUnread(const platform::Platform& platform, char drive, const std::string& reason) {
    const platform::DosFiles& files = platform.Files();
    const std::string path = MsdosSysPath(drive);
    // A drive that cannot be used at all (an image in use elsewhere, a
    // folder the user may not read) is not a drive without the file.
    using platform::FileError;
    const FileError error = files.LastFailure();
    if (error == FileError::InUse) return {MsdosSysCheck::Found::Unreadable, reason, true};
    if (error == FileError::ImageProblem || error == FileError::Denied || error == FileError::NotPermitted ||
        files.Exists(path))
        return {MsdosSysCheck::Found::Unreadable, reason};
    // On a drive that can be read, a name in its root that resolves to
    // nothing is a link leading out of the drive or to nothing at all.
    if (platform.Drives().Ready(drive) && !files.Resolve(path))
        return {MsdosSysCheck::Found::Unreadable, "A link that leads to no file on the drive"};
    return {MsdosSysCheck::Found::Missing, {}};
}

}  // namespace

MsdosSysRead ReadMsdosSys(const platform::Platform& platform, char drive) {
    MsdosSysRead read{platform.ReadProfileSnapshot(MsdosSysPath(drive).c_str()), {}};
    if (!read.file.FileRead()) read.check = CheckUnread(platform, drive, platform.Files().LastErrorText());
    return read;
}

MsdosSysCheck CheckMsdosSys(const platform::Platform& platform, char drive) {
    return ReadMsdosSys(platform, drive).check;
}

}  // namespace msdossys
