// The members of DosFiles that concern drives that are disk images.
#include <cerrno>

#include "platform/files/DosFiles.h"
#include "platform/base/DosPath.h"
#include "platform/images/ImageDrive.h"

namespace platform {

// Null tells the caller to treat the path as one on a folder drive. An ImageDrive is built at the
// first use of its letter and kept in images_, so what it has read serves later calls.
ImageDrive* DosFiles::ImageOf(std::string_view dosPath) const {
    if (dosPath.size() < 2 || dosPath[1] != ':') return nullptr;
    const auto letter = DriveLetter(dosPath);
    if (!letter || !drives_.IsImage(*letter)) return nullptr;
    if (const auto open = images_.find(*letter); open != images_.end()) return open->second.get();
    const auto drive = drives_.Find(*letter);
    if (!drive) return nullptr;
    return (images_[*letter] = std::make_unique<ImageDrive>(*this, *drive)).get();
}

void DosFiles::AdoptCheckedImages() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!drives_.IsImage(letter)) continue;
        const auto drive = drives_.Find(letter);
        if (!drive) continue;
        if (auto checked = TakeCheckedImage(*drive)) {
            auto image = std::make_unique<ImageDrive>(*this, *drive, std::move(checked));
            // This replaces an ImageDrive already open for the letter, so no pointer from ImageOf
            // may be kept across this call.
            images_[letter] = std::move(image);
        }
    }
    DropCheckedImages();
}

bool DosFiles::CopyWithImage(std::string_view from, std::string_view to) {
    if (Faulted(FileOp::Copy, from)) return false;
    const auto source = dospath::Parse(from);
    const auto target = dospath::Parse(to);
    if (!source || !target) return Failed(ENOENT);
    // Copying a file onto itself would only put it at risk.
    if (source->letter == target->letter && source->parts.size() == target->parts.size()) {
        // Two root paths have no parts to compare and so count as the same.
        bool same = true;
        for (std::size_t i = 0; i < source->parts.size(); ++i)
            same = same && dospath::SameName(source->parts[i], target->parts[i]);
        if (same) return Failed(EINVAL);
    }
    const auto bytes = ReadAll(from);
    // ReadAll and WriteAll each choose between image and folder, so either side may be the image.
    // The 0 leaves the target without the source's attributes.
    return bytes && WriteAll(to, *bytes, win::BYTE{0});
}

}  // namespace platform
