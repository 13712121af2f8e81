#include "cli/Json.h"

#include <cstdio>

namespace cli::json {
namespace {

void WriteTo(std::string& out, const Value& value, int depth);

void Indent(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

template <class Items, class One>
void WriteList(std::string& out, const Items& items, char open, char close, int depth, One one) {
    out += open;
    if (items.empty()) {
        out += close;
        return;
    }
    bool first = true;
    for (const auto& item : items) {
        if (!first) out += ',';
        first = false;
        Indent(out, depth + 1);
        one(item);
    }
    Indent(out, depth);
    out += close;
}

void WriteTo(std::string& out, const Value& value, int depth) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) out += "null";
            else if constexpr (std::is_same_v<T, bool>) out += v ? "true" : "false";
            else if constexpr (std::is_same_v<T, long long>) out += std::to_string(v);
            else if constexpr (std::is_same_v<T, std::string>) out += Quote(v);
            else if constexpr (std::is_same_v<T, Array>)
                WriteList(out, v, '[', ']', depth, [&](const Value& item) { WriteTo(out, item, depth + 1); });
            else
                WriteList(out, v, '{', '}', depth, [&](const std::pair<std::string, Value>& member) {
                    out += Quote(member.first) + ": ";
                    WriteTo(out, member.second, depth + 1);
                });
        },
        value.v);
}

}  // namespace

std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string Write(const Value& value) {
    std::string out;
    WriteTo(out, value, 0);
    return out + "\n";
}

}  // namespace cli::json
