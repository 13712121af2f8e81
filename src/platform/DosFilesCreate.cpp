// New files made together.
#include "platform/DosFiles.h"
#include "platform/ImageDrive.h"

namespace platform {

std::size_t DosFiles::CreateNewFiles(const std::vector<NewFile>& files) {
    if (files.empty()) return 0;
    if (ImageDrive* image = ImageOf(files.front().dosPath))
        if (const auto failed = image->CreateNewFiles(files)) return *failed;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (CreateNew(files[i].dosPath, files[i].content)) continue;
        const int error = LastError();
        const std::string text = LastErrorText();
        for (std::size_t made = 0; made < i; ++made) (void)Delete(files[made].dosPath);
        error == kImageProblem ? FailedBecause(text) : Failed(error);
        return i;
    }
    return files.size();
}

}  // namespace platform
