#include "msdossys/RenameOver.h"

#include <filesystem>
#include <system_error>

namespace msdossys {

bool RenameOver(platform::DosFiles& files, std::string_view from, std::string_view to) {
    if (files.Faulted(platform::FileOp::Rename, from)) return false;
    auto source = files.Resolve(from);
    auto target = files.Resolve(to);
    if (!source || !target) return false;
    std::error_code error;
    std::filesystem::rename(*source, *target, error);
    return !error;
}

bool RemoveOwnFile(platform::DosFiles& files, std::string_view dosPath) {
    if (!files.Exists(dosPath)) return true;
    if (files.Delete(dosPath)) return true;
    // A read-only file refuses deletion until its attributes are cleared.
    return files.SetAttributes(dosPath, 0) && files.Delete(dosPath);
}

}  // namespace msdossys
