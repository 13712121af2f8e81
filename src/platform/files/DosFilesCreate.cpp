// New files made together.
#include "platform/files/DosFiles.h"
#include "platform/images/ImageDrive.h"

namespace platform {

// Returns files.size() when all of them were made. A smaller number is the index of the file that
// failed.
std::size_t DosFiles::CreateNewFiles(const std::vector<NewFile>& files) {
    if (files.empty()) return 0;
    // Takes away the first `made` files again and returns `failed`, keeping
    // the reason (and the step) of the failure.
    const auto undo = [&](std::size_t made, std::size_t failed) {
        // Taken before the clean-up, because SetAttributes and Delete may record errors and steps
        // of their own.
        const int error = LastError();
        const std::string text = LastErrorText();
        const auto step = lastStep_;
        for (std::size_t i = 0; i < made; ++i) {
            if (files[i].attributes) (void)SetAttributes(files[i].dosPath, 0);
            (void)Delete(files[i].dosPath);
        }
        (error == kImageProblem || error == kTooLarge) ? FailedWith(error, text) : Failed(error);
        lastStep_ = step;
        return failed;
    };
    // The first path alone picks the drive, so the list must lie on one drive.
    if (ImageDrive* image = ImageOf(files.front().dosPath)) {
        // An empty answer falls through to making the files one by one.
        if (const auto failed = image->CreateNewFiles(files)) {
            if (*failed < files.size()) return *failed;
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (!files[i].attributes || image->SetAttributes(files[i].dosPath, *files[i].attributes)) continue;
                lastStep_ = FileOp::SetAttributes;
                // Every file exists by now, so all are taken away although number i failed.
                return undo(files.size(), i);
            }
            return files.size();
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A failure at i = 2 takes away files 0 and 1 and returns 2.
        if (!CreateNew(files[i].dosPath, files[i].content, files[i].attributes)) return undo(i, i);
    }
    return files.size();
}

}  // namespace platform
