#include "msdossys/OwnFiles.h"

namespace msdossys {

// Only the name is removed: a link there is never followed to its file.
bool RemoveOwnFile(platform::DosFiles& files, std::string_view dosPath) {
    if (files.Delete(dosPath) || files.LastFailure() == platform::FileError::NotFound) return true;
    if (files.LastFailure() != platform::FileError::Denied) return false;
    // A read-only file refuses deletion until its attributes are cleared.
    return files.SetAttributes(dosPath, 0) && files.Delete(dosPath);
}

}  // namespace msdossys
