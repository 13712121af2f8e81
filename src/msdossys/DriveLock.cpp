#include "msdossys/DriveLock.h"

#include <cerrno>

#include "msdossys/MsdosSysFile.h"

namespace msdossys {

tk::Result<DriveLock> LockForWriting(const platform::DosFiles& files, char drive) {
    auto lock = std::make_unique<platform::DosFiles::WriteLock>(files, drive);
    if (lock->Taken()) return DriveLock(std::move(lock));
    const std::string root = files.Describe(RootPath(drive, ""));
    if (files.LastError() == EWOULDBLOCK) return tk::Fail("another program is writing to " + root);
    return tk::Fail(root + " could not be locked for writing: " + files.LastErrorText());
}

}  // namespace msdossys
