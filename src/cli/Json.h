#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cli::json {

// A JSON value as the command line writes one: objects keep the order their
// members were added in, so that the output reads as the text output does.
struct Value;
using Object = std::vector<std::pair<std::string, Value>>;
using Array = std::vector<Value>;

struct Value {
    std::variant<std::nullptr_t, bool, long long, std::string, Array, Object> v;

    Value() : v(nullptr) {}
    Value(std::nullptr_t) : v(nullptr) {}
    Value(bool b) : v(b) {}
    Value(int n) : v(static_cast<long long>(n)) {}
    Value(long long n) : v(n) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(Array a) : v(std::move(a)) {}
    Value(Object o) : v(std::move(o)) {}
};

// The text of a string in JSON: quotes and backslashes escaped, control
// bytes as \u00XX. The bytes are taken as UTF-8; others pass as they are.
std::string Quote(const std::string& text);

// The whole document, indented two spaces a level, ended by a line break.
std::string Write(const Value& value);

}  // namespace cli::json
