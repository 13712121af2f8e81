#include "toolkit/Lists.h"

#include <algorithm>

#include "toolkit/Peers.h"

namespace tk {

namespace {

// ASCII letters only: the texts are UTF-8, whose other bytes no locale
// folds, and a call into the C library for each byte costs more than the
// sort itself.
constexpr unsigned char Folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// The list box's order: letters without regard to case, byte by byte.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Folded(x) < Folded(y); });
}

}  // namespace

// ---- ListControl ----

ListControl::ListControl(Form& form, Frame* container, std::string name, Rect bounds, bool sorted)
    : Control(form, container, std::move(name), bounds), sorted_(sorted) {
    UseFieldColors();
}

void ListControl::Clear() {
    if (items_.empty() && listIndex_ == -1) return;
    items_.clear();
    listIndex_ = -1;
    PushItems();
    PushIndex();
}

void ListControl::AddItem(const std::string& item) { AddItems({item}); }

// A sorted list takes the batch at the end and sorts once: a stable sort
// keeps items that compare equal in the order they came, as adding them one
// by one at their place would.
void ListControl::AddItems(const std::vector<std::string>& items) {
    if (items.empty()) return;
    items_.insert(items_.end(), items.begin(), items.end());
    if (sorted_) {
        std::vector<std::size_t> order(items_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [this](std::size_t a, std::size_t b) { return LessNoCase(items_[a], items_[b]); });
        std::vector<std::string> sorted;
        sorted.reserve(items_.size());
        int selected = -1;
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The selection stays on the same item.
            if (listIndex_ >= 0 && order[i] == static_cast<std::size_t>(listIndex_)) selected = static_cast<int>(i);
            sorted.push_back(std::move(items_[order[i]]));
        }
        items_ = std::move(sorted);
        listIndex_ = selected;
    }
    PushItems();
    PushIndex();
}

void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return;
    items_.erase(items_.begin() + index);
    if (listIndex_ == index) {
        listIndex_ = -1;
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    PushItems();
    PushIndex();
}

Status ListControl::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) {
        return Status::Invalid("Invalid property value: list " + Name() + " has no position " + std::to_string(index) +
                               " (it holds " + std::to_string(ListCount()) + " items)");
    }
    if (index == listIndex_) return Status::Ok();
    listIndex_ = index;
    PushIndex();
    Fire(Click);
    return Status::Ok();
}

std::string ListControl::Text() const { return listIndex_ < 0 ? std::string() : items_[listIndex_]; }

bool ListControl::UserSelect(int index) {
    if (index < 0 || index >= ListCount()) return false;
    // The index was checked above; the assignment cannot be refused.
    return AsUser([this, index] { (void)SetListIndex(index); });
}

// ---- ListBox ----

ListBox::ListBox(Form& form, Frame* container, std::string name, Rect bounds, bool sorted)
    : PeeredControl(form, container, std::move(name), bounds, sorted) {}

ListBox::~ListBox() = default;

bool ListBox::UserDoubleClick(int index) {
    if (index < 0 || index >= ListCount()) return false;
    // The first click of the two selects.
    return AsUser([this, index] {
        (void)SetListIndex(index);
        Fire(DblClick);
    });
}

void ListBox::PushState() {
    PushItems();
    PushIndex();
}

void ListBox::PushItems() {
    if (peer_) peer_->SetItems(Items());
}

void ListBox::PushIndex() {
    if (peer_) peer_->SetListIndex(ListIndex());
}

// ---- ComboBox ----

ComboBox::ComboBox(Form& form, Frame* container, std::string name, Rect bounds, bool sorted)
    : PeeredControl(form, container, std::move(name), bounds, sorted) {}

ComboBox::~ComboBox() = default;

void ComboBox::PushState() {
    PushItems();
    PushIndex();
}

void ComboBox::PushItems() {
    if (peer_) peer_->SetItems(Items());
}

void ComboBox::PushIndex() {
    if (peer_) peer_->SetListIndex(ListIndex());
}

}  // namespace tk
