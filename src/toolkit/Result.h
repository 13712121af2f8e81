#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tk {

// What kind of failure it was, for a caller that acts on it (a script's
// exit status) rather than shows it: refused by the program; the drive is
// in use by another program, so trying later may work; something named
// cannot be used at all (missing, unreadable, damaged); the request itself
// is malformed.
enum class ErrorKind { Refused, InUse, Unusable, Malformed };

// Why something failed, in words a message box or the command line can show.
struct Error {
    std::string reason;
    ErrorKind kind = ErrorKind::Refused;
};

inline Error Fail(std::string reason, ErrorKind kind = ErrorKind::Refused) { return Error{std::move(reason), kind}; }

// A value, or the error that kept it from being made: the one way a failure
// travels above the platform, in the manner of std::expected. Whether it
// failed is always asked of the result, never read off an empty string or a
// false. E, an Error or a kind of it, may carry more of what a failure left.
template <class T, class E = Error>
class [[nodiscard]] Result {
    static_assert(std::is_base_of_v<Error, E>, "a failure is an Error first");

public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const E& error() const { return std::get<1>(state_); }
    const std::string& reason() const { return error().reason; }
    ErrorKind kind() const { return error().kind; }

    template <class U>
    T value_or(U&& fallback) const {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

private:
    std::variant<T, E> state_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
    static_assert(std::is_base_of_v<Error, E>, "a failure is an Error first");

public:
    Result() = default;
    Result(E error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const E& error() const { return error_.value(); }
    const std::string& reason() const { return error().reason; }
    ErrorKind kind() const { return error().kind; }

private:
    std::optional<E> error_;
};

inline Result<void> Ok() { return {}; }

}  // namespace tk

// Hands an error up to the caller in one line; the value, if any, is dropped.
#define TK_TRY(expr)                                             \
    do {                                                         \
        auto tk_try_result_ = (expr);                            \
        if (!tk_try_result_.ok()) return tk_try_result_.error(); \
    } while (0)
