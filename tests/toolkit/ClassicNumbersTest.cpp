#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>

#include "toolkit/ClassicNumbers.h"

namespace {

struct ValCase {
    const char* text;
    double value;
};

TEST(Val, ReadsTheNumberATextBeginsWith) {
    const ValCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"150", 150},
        {"  42", 42},
        {"-3", -3},
        {"+7", 7},
        {"1 2 3", 123},
        {"12abc", 12},
        {"1.5", 1.5},
        {".5", 0.5},
        {"2.", 2},
        {"1e2", 100},
        {"1E+2x", 100},
        {"2d1", 20},
        {"5e", 5},
        {"1.2.3", 1.2},
        {"-", 0},
        {".", 0},
        {"- 5", -5},
        {"\t9", 9},
        {"3-4", 3},
        {"1e999", DBL_MAX},
        {"-1e999", -DBL_MAX},
    };
    for (const ValCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, tk::Val(c.text));
    }
}

TEST(ParseNumber, TakesOnlyAWholeTextThatIsANumber) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0", 0},  {" 1 ", 1},  {"1.5", 1.5}, {"-0.4", -0.4}, {"2e0", 2}, {"", {}},
        {" ", {}}, {"abc", {}}, {"1a", {}},   {"1 2", {}},    {"-", {}},  {"1234.5", 1234.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, tk::ParseNumber(c.text));
    }
}

TEST(ParseWholeNumber, TakesDigitsWithAnOptionalSign) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    const Case cases[] = {
        {"0", 0}, {"99", 99}, {" 7 ", 7},  {"-3", -3},  {"+4", 4},  {"007", 7},
        {"", {}}, {"-", {}},  {"1.5", {}}, {"1e2", {}}, {"5a", {}}, {"99999999999999999999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, tk::ParseWholeNumber(c.text));
    }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2}, {-0.5, -0},
                                               {-1.5, -2}, {1.4, 1}, {1.6, 2}};
    for (const auto& [value, rounded] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(rounded, tk::RoundHalfEven(value));
    }
}

TEST(NumberText, WritesTheDecimalTextOfANumber) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {-0.0, "0"}, {2, "2"}, {150, "150"}, {-3, "-3"}, {1.5, "1.5"}, {0.1, "0.1"}, {1e20, "1E+20"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text, tk::NumberText(value));
    }
}

TEST(SingleText, IsTheShortestDecimalTextThatReadsBackTheSameFloat) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},       {-0.0f, "0"},       {1234.5f, "1234.5"}, {3255.0f, "3255"},
        {-510.0f, "-510"}, {1e7f, "10000000"}, {0.1f, "0.1"},       {1484.25f, "1484.25"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text, tk::SingleText(value));
    }
    for (float value : {1.0f / 3.0f, 12345.678f, -0.001f, 16777216.0f}) {
        SCOPED_TRACE(value);
        const std::string text = tk::SingleText(value);
        EXPECT_EQ(std::string::npos, text.find_first_of("eE"));
        EXPECT_EQ(value, std::strtof(text.c_str(), nullptr));
    }
}

TEST(Trim, RemovesSpacesOnlyAroundTheText) {
    EXPECT_EQ("a b", tk::Trim("  a b  "));
    EXPECT_EQ("", tk::Trim("   "));
    EXPECT_EQ("\ta\t", tk::Trim(" \ta\t "));
}

}  // namespace
