#include "msdossys_TestDrive.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace msdossystest {

namespace fs = std::filesystem;

TestDrive::TestDrive() {
    std::string pattern = (fs::temp_directory_path() / "tarvik-msdossys-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    base_ = pattern;
    drive_ = base_ / "C";
    registry_ = base_ / "registry.db";
    fs::create_directories(drive_);
    fs::create_directories(base_ / "program");
    platform::PlatformConfig config;
    config.drives.Map('C', drive_);
    config.registryFile = registry_;
    config.programFolder = base_ / "program";
    platform_ = std::make_unique<platform::Platform>(std::move(config));
}

TestDrive::~TestDrive() {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
}

void TestDrive::Put(const std::string& name, const std::string& bytes, win::BYTE attributes) {
    // Written under the name exactly as given; the file layer would make a
    // new name upper case.
    std::ofstream out(drive_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    ASSERT_TRUE(out) << name;
    ASSERT_TRUE(Files().SetAttributes("C:\\" + name, attributes)) << name;
}

std::optional<std::string> TestDrive::Bytes(const std::string& name) const {
    std::ifstream in(drive_ / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<win::BYTE> TestDrive::Attributes(const std::string& name) const {
    return platform_->Files().GetAttributes("C:\\" + name);
}

std::set<std::string> TestDrive::RootNames() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(drive_)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace msdossystest
