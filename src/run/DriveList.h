#pragma once

namespace platform {
class Platform;
}
namespace tk {
class DriveListBox;
}

namespace run {

// Lists the drives of the drive map as every drive list of the program
// shows them: the letter in lower case, a colon and the folder's name
// ("c: [win95]").
void FillDriveList(const platform::Platform& platform, tk::DriveListBox& list);

}  // namespace run
