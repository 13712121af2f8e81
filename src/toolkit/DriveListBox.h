#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/PeeredControl.h"
#include "toolkit/Status.h"

namespace tk {

class DriveListBoxPeer;

// A drop-down list of drives. The program supplies the entries, each a text
// beginning with the drive letter in lower case and a colon ("c: [WIN95]").
// Drive is the entry shown; Change runs whenever it changes.
class DriveListBox : public PeeredControl<DriveListBox, DriveListBoxPeer> {
public:
    DriveListBox(Form& form, Frame* container, std::string name, Rect bounds);
    ~DriveListBox() override;

    // Replaces the entries; the drive shown stays when its letter is still
    // listed, otherwise the first entry is shown. Runs no Change.
    void SetDrives(std::vector<std::string> entries);
    const std::vector<std::string>& Drives() const { return drives_; }

    const std::string& Drive() const { return drive_; }
    // Takes the first character of the text as the letter, without regard
    // to case, and shows that drive's entry; a letter not listed is refused.
    Status SetDrive(const std::string& text);
    // The entry of the drive with this letter, without regard to case; -1
    // when it is not listed.
    int IndexOfLetter(char letter) const;

    std::function<void()> Change;
    bool UserSelectDrive(int index);

private:
    void PushState() override;
    std::vector<std::string> drives_;
    std::string drive_;
};

}  // namespace tk
