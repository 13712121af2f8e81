#pragma once
// A temporary boot drive C: for the MSDOS.SYS tests: a real folder with real
// DOS attributes, a registry database in a temporary file, the real platform.
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "platform/Platform.h"

namespace msdossystest {

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

class TestDrive {
public:
    TestDrive();
    ~TestDrive();
    TestDrive(const TestDrive&) = delete;
    TestDrive& operator=(const TestDrive&) = delete;

    platform::Platform& Platform() { return *platform_; }
    platform::DosFiles& Files() { return platform_->Files(); }
    const std::filesystem::path& Folder() const { return drive_; }
    const std::filesystem::path& RegistryFile() const { return registry_; }

    // name is a file in the drive's root as Linux spells it, e.g. "MSDOS.SYS".
    void Put(const std::string& name, const std::string& bytes, win::BYTE attributes = 0);
    std::optional<std::string> Bytes(const std::string& name) const;
    std::optional<win::BYTE> Attributes(const std::string& name) const;
    // The names in the root as Linux spells them.
    std::set<std::string> RootNames() const;

private:
    std::filesystem::path base_, drive_, registry_;
    std::unique_ptr<platform::Platform> platform_;
};

}  // namespace msdossystest
