#pragma once
#include <cstdint>
#include <string>

namespace tk {

// Positions and sizes are twips in single precision, as the classic toolkit
// kept them; 15 twips make one pixel on screen.
using Twips = float;

struct Rect {
    Twips left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The outer bounds, at 0, 0, of a fixed dialog whose client area has this
// size: a frame of 45 twips on each side and a caption of 285 above.
constexpr Rect FixedDialogAround(Twips clientWidth, Twips clientHeight) {
    return {0, 0, clientWidth + 2 * 45, clientHeight + 2 * 45 + 285};
}

struct Font {
    std::string name = "MS Sans Serif";
    float size = 8.25f;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

// 0x00RRGGBB, or a system colour: 0x80000000 | the Windows COLOR_ index.
using Color = std::uint32_t;
constexpr Color kRed = 0x00FF0000;
constexpr Color kYellow = 0x00FFFF00;
constexpr Color kWhite = 0x00FFFFFF;
constexpr Color kSysButtonFace = 0x8000000F;
constexpr Color kSysButtonText = 0x80000012;
constexpr Color kSysGrayText = 0x80000011;
constexpr Color kSysButtonHighlight = 0x80000014;
constexpr Color kSys3DDarkShadow = 0x80000015;
constexpr Color kSysWindow = 0x80000005;
constexpr Color kSysWindowText = 0x80000008;
constexpr bool IsSystemColor(Color c) { return (c & 0x80000000u) != 0; }

enum class Alignment { Left, Right, Center };
enum class BorderStyle { None, FixedSingle };

// An image the front end knows by name ("tarvik95" is the program icon).
struct Picture {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Picture&) const = default;
};

}  // namespace tk
