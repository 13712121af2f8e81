#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/Form.h"

namespace tk {

// Holds one window of the program: the first use makes and loads it, and a
// use after it was unloaded makes a fresh one, so every opening starts anew.
// An unloaded window is kept until the slot goes, since its own handler may
// still be running when it unloads itself.
template <class T>
class FormSlot {
public:
    explicit FormSlot(std::function<std::unique_ptr<T>()> make) : make_(std::move(make)) {}

    T& operator()() {
        if (!current_ || !current_->IsLoaded()) {
            if (current_) retired_.push_back(std::move(current_));
            current_ = make_();
            current_->EnsureLoaded();
        }
        return *current_;
    }
    // The window if it is loaded, without loading it.
    T* IfLoaded() const { return current_ && current_->IsLoaded() ? current_.get() : nullptr; }

private:
    std::function<std::unique_ptr<T>()> make_;
    std::unique_ptr<T> current_;
    std::vector<std::unique_ptr<T>> retired_;
};

}  // namespace tk
