#include "TestDrive.h"

#include <gtest/gtest.h>

namespace msdossystest {

void TestDrive::Put(const std::string& name, const std::string& bytes, win::BYTE attributes) {
    temp_.WriteFile(name, bytes);
    ASSERT_TRUE(temp_.SetDosAttributes(name, attributes)) << name;
}

std::set<std::string> TestDrive::RootNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.DriveFolder()))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace msdossystest
