#include "msdossys/MsdosSysCheck.h"

#include "msdossys/MsdosSysFile.h"

namespace msdossys {

MsdosSysCheck CheckMsdosSys(const platform::Platform& platform, char drive) {
    const platform::DosFiles& files = platform.Files();
    const std::string path = MsdosSysPath(drive);
    if (files.ReadAll(path)) return {};
    const std::string reason = files.LastErrorText();
    // A drive that cannot be used at all (an image in use elsewhere) is not
    // a drive without the file.
    if (files.LastError() == platform::DosFiles::kImageProblem || files.Exists(path))
        return {MsdosSysCheck::Found::Unreadable, reason};
    // On a drive that can be read, a name in its root that resolves to
    // nothing is a link leading out of the drive or to nothing at all.
    if (platform.Drives().Ready(drive) && !files.Resolve(path))
        return {MsdosSysCheck::Found::Unreadable, "A link that leads to no file on the drive"};
    return {MsdosSysCheck::Found::Missing, {}};
}

}  // namespace msdossys
