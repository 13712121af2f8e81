/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions. Each byte has a
 * character of its own, so going to UTF-8 and back loses nothing. The other way can lose text, as
 * what has no byte turns into a question mark.
 */
#include <gtest/gtest.h>

#include "platform/base/Encoding.h"

namespace {

using platform::AnsiToUtf8;
using platform::Utf8ToAnsi;

TEST(Encoding, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    const std::string utf8 = AnsiToUtf8(all);
    // Without this check, two functions that return their input unchanged would pass.
    EXPECT_NE(utf8, all);
    EXPECT_EQ(Utf8ToAnsi(utf8), all);
}

TEST(Encoding, MapsTheCodePageToItsCharacters) {
    struct Case {
        std::string ansi, utf8;
    };
    const std::vector<Case> cases = {
        {"BootGUI=1", "BootGUI=1"},
        {"\x80", "\u20ac"},
        {"\x81", "\u0081"},  // a hole of the code page stands for the C1 control
        {"\x8a\x9f", "\u0160\u0178"},
        {"\x93quoted\x94", "\u201cquoted\u201d"},
        {"caf\xe9 \xa0\xff", "caf\u00e9 \u00a0\u00ff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    }
}

TEST(Encoding, WhatTheCodePageLacksBecomesAQuestionMark) {
    // A valid character gives one mark however many bytes it takes, here three and four; in
    // malformed input each bad byte gives its own.
    EXPECT_EQ(Utf8ToAnsi("\u4e2d x \U0001F600"), "? x ?");
    EXPECT_EQ(Utf8ToAnsi("bad \xc3 end"), "bad ? end");
    EXPECT_EQ(Utf8ToAnsi("\xe2\x82"), "??");
    EXPECT_EQ(Utf8ToAnsi("\xc0\xaf"), "??");       // an overlong "/" is no "/"
    EXPECT_EQ(Utf8ToAnsi("\xed\xa0\x80"), "???");  // a lone surrogate
}

}  // namespace
