#include "msdossys/DriveLock.h"

#include "msdossys/MsdosSysFile.h"

namespace msdossys {

tk::Result<DriveLock> LockForWriting(const platform::DosFiles& files, char drive,
                                     platform::DosFiles::WriteLock::Wait wait) {
    auto lock = std::make_unique<platform::DosFiles::WriteLock>(files, drive, wait);
    if (lock->Taken()) return DriveLock(std::move(lock));
    const std::string root = files.Describe(RootPath(drive, ""));
    if (files.LastFailure() == platform::FileError::InUse)
        return tk::Fail("another program is writing to " + root + "; try again when it has finished",
                        tk::ErrorKind::InUse);
    return tk::Fail("the drive's folder " + root + " could not be opened: " + files.LastErrorText());
}

}  // namespace msdossys
