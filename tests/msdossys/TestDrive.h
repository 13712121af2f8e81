#pragma once
// A temporary boot drive C: for the MSDOS.SYS and settings tests: a real
// folder with real DOS attributes, or a real disk image made with mtools, a
// registry database in a temporary file, the real platform over them.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/system/Platform.h"
#include "support/DiskImages.h"
#include "support/TempDrive.h"

namespace msdossystest {

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

class TestDrive {
public:
    TestDrive() : platform_(std::make_unique<platform::Platform>(temp_.Config())) {}
    // Drive C: is a disk image of that kind.
    explicit TestDrive(testsupport::ImageKind kind);

    platform::Platform& Platform() { return *platform_; }
    platform::DosFiles& Files() { return platform_->Files(); }
    const testsupport::TempDrive& Temp() const { return temp_; }
    // Where the drive is on Linux, as messages name it and --drive takes
    // it: the folder or the image file.
    std::string Where() const;

    // name is a file in the drive's root as Linux spells it, e.g. "MSDOS.SYS".
    void Put(const std::string& name, const std::string& bytes, win::BYTE attributes = 0);
    std::optional<std::string> Bytes(const std::string& name) const;
    std::optional<win::BYTE> Attributes(const std::string& name) const;
    // The names in the root as Linux (or mtools) spells them.
    std::set<std::string> RootNames() const;
    // Only an image: fsck.fat -n on its volume.
    testsupport::DiskImage::Check Fsck() const { return image_->Fsck(); }
    void Repair() const { image_->Repair(); }
    bool WaitUntilFree() const { return image_->WaitUntilFree(); }

private:
    testsupport::TempDrive temp_;
    std::unique_ptr<testsupport::DiskImage> image_;
    std::unique_ptr<platform::Platform> platform_;
};

}  // namespace msdossystest
