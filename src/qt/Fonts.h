#pragma once
#include <QFont>
#include <QSize>
#include <QString>
#include <functional>

#include "toolkit/Geometry.h"

namespace qtui {

// The Qt font for a toolkit font: "MS Sans Serif" at 8.25 pt is its 13 px
// bitmap strike where that is loaded (see BitmapFont.h); otherwise
// SubstituteFont.
QFont DialogFont(const tk::Font& f);
// Sized in pixels as at 96 dpi (8.25 pt is 11 px). A family the machine
// lacks becomes a close one that it has: "MS Sans Serif" becomes "Liberation
// Sans" or "DejaVu Sans", Windows' core fonts their Liberation twins. The
// family is looked up once and then asked for by the installed name, so
// that Qt's font matching has nothing to search.
QFont SubstituteFont(const tk::Font& f);
// The installed family that stands for a family, itself where installed.
QString InstalledFamily(const QString& family);
// Tells Qt those substitutes, once for the application, for fonts made
// elsewhere by a Windows family name.
void InstallFontSubstitutes();

// The smallest size a fitted font may shrink to.
constexpr int kMinPixelSize = 8;

// What a text needs on screen with a font, in pixels.
using TextNeed = std::function<QSize(const QFont&)>;
// What it would need at another pixel size, given what it needs at the
// measured one.
using NeedAtSize = std::function<QSize(QSize measured, int measuredPx, int px)>;
// A line of text grows with the pixel size.
QSize ScaledNeed(QSize measured, int measuredPx, int px);
// Wrapped text: each paragraph on as many lines as its width on one line
// takes at that size, at least. Word breaks only add lines, so the estimate
// errs towards sizes that are then measured.
NeedAtSize WrappedNeed(const QFont& font, const QString& text, int width);
// No limit in that direction.
constexpr int kAnyLength = 1 << 24;

// The font itself when the text fits in room with it, otherwise the largest
// smaller pixel size that fits (down to kMinPixelSize). The text is measured
// at the font's own size; the size that measurement predicts is measured
// next, and smaller ones only while that does not fit. A wider fallback font
// thus gives a smaller text instead of a cut-off one; the layout stays. The
// bitmap strike, which has one size, gives way to the substitute.
QFont FitFont(const QFont& font, QSize room, const TextNeed& need, const NeedAtSize& predict = ScaledNeed);

// One control's font fitted to its caption, worked out again only when the
// font, the text, the room or the drawing flags change. An empty text fits
// any font.
class FittedFont {
public:
    const QFont& Fit(const QFont& font, const QString& text, QSize room, int flags, const TextNeed& need,
                     const NeedAtSize& predict = ScaledNeed);
    // A caption on one line within a width; its "&" marks are not shown.
    const QFont& FitLine(const QFont& font, const QString& caption, int width);

private:
    QFont font_, fitted_;
    QString text_;
    QSize room_;
    int flags_ = 0;
    bool done_ = false;
};

// The caption as shown: "&x" shows x (underlined), "&&" one "&".
QString ShownCaption(const QString& caption);

// Text from the toolkit (UTF-8); CR LF pairs start new lines.
QString FromModel(const std::string& text);

}  // namespace qtui
