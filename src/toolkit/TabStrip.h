#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/PeeredControl.h"
#include "toolkit/Status.h"

namespace tk {

class TabStripPeer;

// The common-controls tab strip: a row of tabs over a client area. It holds
// no controls of its own; the program lays frames over it and switches them
// in its Click, which runs whenever the selected tab changes.
class TabStrip : public PeeredControl<TabStrip, TabStripPeer> {
public:
    TabStrip(Form& form, Frame* container, std::string name, Rect bounds, std::vector<std::string> captions);
    ~TabStrip() override;

    const std::vector<std::string>& Tabs() const { return tabs_; }
    // Counted from 0; the classic strip counts its tabs from 1.
    int SelectedIndex() const { return selected_; }
    Status SetSelectedIndex(int index);

    std::function<void()> Click;
    bool UserSelectTab(int index);

private:
    void PushState() override;
    std::vector<std::string> tabs_;
    int selected_ = 0;
};

}  // namespace tk
