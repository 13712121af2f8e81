#pragma once
#include <optional>
#include <string>
#include <string_view>

// Number conversions the program has always relied on, in one place.
namespace tk {

// The number a text begins with: blanks are skipped wherever they stand,
// then an optional sign, digits, a decimal point and an exponent (E or D)
// are read until a character cannot continue the number. A text that does
// not begin with a number gives 0. Out-of-range results saturate.
double Val(std::string_view text);

// The whole text, blanks around it allowed, as a number; none when anything
// but a number stands there (empty text included).
std::optional<double> ParseNumber(std::string_view text);

// The whole text, blanks around it allowed, as a whole number written in
// digits with an optional sign; none for a fraction, an exponent or letters.
std::optional<long long> ParseWholeNumber(std::string_view text);

// To the nearest whole number, halves to the even one.
double RoundHalfEven(double value);

// The decimal text of a number: at most 15 significant digits, no trailing
// zeros, exponent form only for very large or very small numbers.
std::string NumberText(double value);

// The shortest decimal text (no exponent) that reads back as the same
// single-precision number; "0" for both zeros.
std::string SingleText(float value);

// Leading and trailing spaces removed (spaces only, as the classic Trim).
std::string Trim(std::string_view text);
// Equal but for the case of ASCII letters, as Windows compares names.
bool SameWithoutCase(std::string_view a, std::string_view b);

}  // namespace tk
