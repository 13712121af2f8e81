#include "msdossys/OwnFiles.h"

namespace msdossys {

bool RemoveOwnFile(platform::DosFiles& files, std::string_view dosPath) {
    if (!files.Exists(dosPath)) return true;
    if (files.Delete(dosPath)) return true;
    // A read-only file refuses deletion until its attributes are cleared.
    return files.SetAttributes(dosPath, 0) && files.Delete(dosPath);
}

}  // namespace msdossys
