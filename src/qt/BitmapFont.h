#pragma once
#include <QFont>
#include <QString>

class QPainter;
class QRect;

namespace qtui {

// Debian's fonts-wine ships the Windows dialog font's bitmap strikes; the
// 13 px one is what Windows shows for 8.25 pt at 96 dpi.
inline constexpr const char* kBitmapFontFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
inline constexpr int kStrikePixels = 13;
// The em size at which the strike stands in: 8.25 pt at 96 dpi.
inline constexpr int kStrikeEmPixels = 11;

// Loads the file for this application, once; an empty name or a missing
// file leaves only the substitutes. Returns whether the strike is in use.
bool LoadBitmapFont(const QString& file = QLatin1String(kBitmapFontFile));
// Gives the file up again: from then on only the substitutes are used.
void UnloadBitmapFont();
// The loaded family, or empty.
QString BitmapFamily();

// The strike, regular or bold. A bitmap font has no bold of its own:
// Windows draws it overstruck, each glyph again one pixel to the right and
// one pixel wider; the wider advance is the font's letter spacing.
QFont BitmapFont(bool bold);
// Whether a font is the strike drawn bold, which text drawing overstrikes.
bool Overstruck(const QFont& font);
// Whether a font is the strike at all.
bool IsBitmapStrike(const QFont& font);

}  // namespace qtui
