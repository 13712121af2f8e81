#include "toolkit/ClassicNumbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tk {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gathers the characters of a number from the text's start into a form
// strtod reads; `end` gets the position after the last character used.
std::string ScanNumber(std::string_view text, std::size_t& end, bool skipInnerBlanks) {
    std::string out;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && IsBlank(text[i]) && (skipInnerBlanks || out.empty())) ++i;
    };
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
    bool digits = false, point = false;
    for (skip(); i < text.size(); skip()) {
        char c = text[i];
        if (IsDigit(c)) {
            out += c;
            digits = true;
            ++i;
        } else if (c == '.' && !point) {
            out += c;
            point = true;
            ++i;
        } else break;
    }
    end = i;
    if (!digits) return {};
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        auto skipExp = [&] {
            while (skipInnerBlanks && j < text.size() && IsBlank(text[j])) ++j;
        };
        skipExp();
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        bool expDigits = false;
        for (skipExp(); j < text.size() && IsDigit(text[j]); skipExp()) {
            exp += text[j++];
            expDigits = true;
        }
        if (expDigits) {
            out += exp;
            end = j;
        }
    }
    return out;
}

double ToDouble(const std::string& scanned) {
    double v = std::strtod(scanned.c_str(), nullptr);
    if (std::isinf(v)) return v > 0 ? DBL_MAX : -DBL_MAX;
    return v;
}

}  // namespace

double Val(std::string_view text) {
    std::size_t end = 0;
    std::string scanned = ScanNumber(text, end, true);
    return scanned.empty() ? 0.0 : ToDouble(scanned);
}

std::optional<double> ParseNumber(std::string_view text) {
    std::size_t end = 0;
    std::string scanned = ScanNumber(text, end, false);
    if (scanned.empty()) return std::nullopt;
    while (end < text.size() && IsBlank(text[end])) ++end;
    if (end != text.size()) return std::nullopt;
    return ToDouble(scanned);
}

std::optional<long long> ParseWholeNumber(std::string_view text) {
    std::size_t i = 0, last = text.size();
    while (i < last && IsBlank(text[i])) ++i;
    while (last > i && IsBlank(text[last - 1])) --last;
    std::string_view body = text.substr(i, last - i);
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        if (body.size() == 1) return std::nullopt;
        for (char c : body.substr(1))
            if (!IsDigit(c)) return std::nullopt;
    } else {
        if (body.empty()) return std::nullopt;
        for (char c : body)
            if (!IsDigit(c)) return std::nullopt;
    }
    if (body.front() == '+') body.remove_prefix(1);
    long long v = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    if (ec != std::errc() || ptr != body.data() + body.size()) return std::nullopt;
    return v;
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

std::string NumberText(double value) {
    if (value == 0 || std::isnan(value)) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return buf;
}

std::string SingleText(float value) {
    if (value == 0 || std::isnan(value)) return "0";
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
}

std::string Trim(std::string_view text) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace tk
