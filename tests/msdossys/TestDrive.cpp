#include "TestDrive.h"

#include <gtest/gtest.h>

namespace msdossystest {

TestDrive::TestDrive(testsupport::ImageKind kind) : image_(std::make_unique<testsupport::DiskImage>(kind)) {
    platform::PlatformConfig config = temp_.Config();
    config.drives.MapImage('C', image_->File());
    platform_ = std::make_unique<platform::Platform>(std::move(config));
}

std::string TestDrive::Where() const { return image_ ? image_->File().string() : temp_.DriveFolder().string(); }

void TestDrive::Put(const std::string& name, const std::string& bytes, win::BYTE attributes) {
    if (image_) return image_->Put(name, bytes, attributes);
    temp_.WriteFile(name, bytes);
    ASSERT_TRUE(temp_.SetDosAttributes(name, attributes)) << name;
}

std::optional<std::string> TestDrive::Bytes(const std::string& name) const {
    return image_ ? image_->Bytes(name) : temp_.ReadFile(name);
}

std::optional<win::BYTE> TestDrive::Attributes(const std::string& name) const {
    return image_ ? image_->Attributes(name) : temp_.GetDosAttributes(name);
}

std::set<std::string> TestDrive::RootNames() const {
    if (image_) return image_->RootNames();
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.DriveFolder()))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace msdossystest
