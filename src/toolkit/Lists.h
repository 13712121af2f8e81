#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/PeeredControl.h"
#include "toolkit/Status.h"

namespace tk {

class ListBoxPeer;
class ComboBoxPeer;

// What list boxes and drop-down combo boxes share: the items, the selected
// position counted from 0 (-1 for none) and Click for every change of it.
class ListControl : public Control {
public:
    ListControl(Form& form, Frame* container, std::string name, Rect bounds, bool sorted);

    bool Sorted() const { return sorted_; }
    // Empties the list and the selection; runs no Click.
    void Clear();
    // A sorted list puts the item at its place in alphabetical order
    // (without regard to case, as the classic list box does); otherwise at
    // the end.
    void AddItem(const std::string& item);
    // Each item as AddItem adds it, the front end told once at the end.
    void AddItems(const std::vector<std::string>& items);
    void RemoveItem(int index);
    int ListCount() const { return static_cast<int>(items_.size()); }
    const std::string& List(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& Items() const { return items_; }

    int ListIndex() const { return listIndex_; }
    // -1 clears the selection; a position outside the list is refused.
    Status SetListIndex(int index);
    // The selected item's text, empty while nothing is selected.
    std::string Text() const;

    std::function<void()> Click;
    bool UserSelect(int index);

protected:
    virtual void PushItems() = 0;
    virtual void PushIndex() = 0;

private:
    bool sorted_;
    std::vector<std::string> items_;
    int listIndex_ = -1;
};

class ListBox : public PeeredControl<ListBox, ListBoxPeer, ListControl> {
public:
    ListBox(Form& form, Frame* container, std::string name, Rect bounds, bool sorted = false);
    ~ListBox() override;

    std::function<void()> DblClick;
    bool UserDoubleClick(int index);

private:
    void PushState() override;
    void PushItems() override;
    void PushIndex() override;
};

// A drop-down list: the user chooses an entry, nothing can be typed.
class ComboBox : public PeeredControl<ComboBox, ComboBoxPeer, ListControl> {
public:
    ComboBox(Form& form, Frame* container, std::string name, Rect bounds, bool sorted = false);
    ~ComboBox() override;

private:
    void PushState() override;
    void PushItems() override;
    void PushIndex() override;
};

}  // namespace tk
