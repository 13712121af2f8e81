#include "qt/Fonts.h"

#include <QStringList>
#include <cmath>

namespace qtui {

namespace {

struct Substitute {
    const char* windowsFamily;
    const char* replacements[2];
};

// Metric twins first, then a wider relative that every desktop has.
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    {"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
};

}  // namespace

void InstallFontSubstitutes() {
    for (const Substitute& s : kSubstitutes) {
        QStringList replacements;
        for (const char* r : s.replacements) replacements << QLatin1String(r);
        QFont::insertSubstitutions(QLatin1String(s.windowsFamily), replacements);
    }
}

QFont DialogFont(const tk::Font& f) {
    // Qt's font matching takes the substitutes where the family is missing.
    QFont font(QString::fromStdString(f.name));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 96.0f / 72.0f))));
    font.setBold(f.bold);
    // Whole-pixel glyph positions, as the bitmap fonts of the time had.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont FitFont(const QFont& font, const std::function<bool(const QFont&)>& fits) {
    if (fits(font)) return font;
    QFont smaller = font;
    for (int px = font.pixelSize() - 1; px >= kMinPixelSize; --px) {
        smaller.setPixelSize(px);
        if (fits(smaller)) return smaller;
    }
    return smaller.pixelSize() < font.pixelSize() ? smaller : font;
}

QString ShownCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

QString FromModel(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

}  // namespace qtui
