#include "run/DriveList.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/system/Platform.h"
#include "toolkit/DriveListBox.h"

namespace run {
namespace {

std::string DriveEntry(const platform::DriveMap::Drive& drive) {
    std::string folder = drive.root.filename().string();
    if (folder.empty()) folder = drive.root.string();
    return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(drive.letter)))) + ": [" + folder +
           "]";
}

}  // namespace

void FillDriveList(const platform::Platform& platform, tk::DriveListBox& list) {
    std::vector<std::string> entries;
    for (const auto& drive : platform.Drives().Drives()) entries.push_back(DriveEntry(drive));
    list.SetDrives(std::move(entries));
}

}  // namespace run
