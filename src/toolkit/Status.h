#pragma once
#include <string>
#include <utility>

namespace tk {

// The outcome of an assignment a control may refuse: a check-box value other
// than 0, 1 or 2, a list position outside the list, a drive not in the list.
// The classic toolkit raised "Invalid property value"; here the caller gets
// the refusal as a value and decides what to tell the user.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Invalid(std::string message) { return Status(std::move(message)); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& message() const { return message_; }

private:
    Status() = default;
    explicit Status(std::string message) : ok_(false), message_(std::move(message)) {}
    bool ok_ = true;
    std::string message_;
};

// Thrown by Display::EndProgram. It unwinds every handler of the program;
// each entry point from a front end (the User... calls, Form::UserClose)
// catches it, so nothing of the program runs after the end.
struct ProgramEnded {};

}  // namespace tk
