/*
 * Holds one font file, registered with Qt, in state shared by the whole process, and builds and
 * recognises fonts of its family. Id and family are stored together once both are known, so an
 * empty family means that no strike is loaded.
 */
#include "qt/BitmapFont.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

namespace qtui {

namespace {

struct Loaded {
    int id = -1;
    QString family;
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

}  // namespace

bool LoadBitmapFont(const QString& file) {
    Loaded& s = State();
    // Once a font is loaded, further calls succeed without looking at their file argument.
    if (s.id >= 0) return true;
    if (file.isEmpty() || !QFileInfo(file).isReadable()) return false;
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    s.id = id;
    s.family = families.first();
    return true;
}

void UnloadBitmapFont() {
    Loaded& s = State();
    if (s.id >= 0) QFontDatabase::removeApplicationFont(s.id);
    // Back to id -1 and no family, so that a later load starts afresh.
    s = Loaded{};
}

QString BitmapFamily() { return State().family; }

QFont BitmapFont(bool bold) {
    QFont font(State().family);
    font.setPixelSize(kStrikePixels);
    font.setBold(bold);
    // Set either way: a font given to a widget takes what it leaves unset
    // from its window's font.
    font.setLetterSpacing(QFont::AbsoluteSpacing, bold ? 1 : 0);
    return font;
}

bool IsBitmapStrike(const QFont& font) {
    const QString& family = State().family;
    // Without the test for an empty family, a 13 px font with no family name would pass as the
    // strike while none is loaded.
    return !family.isEmpty() && font.pixelSize() == kStrikePixels && font.family() == family;
}

bool Overstruck(const QFont& font) { return font.bold() && IsBitmapStrike(font); }

}  // namespace qtui
