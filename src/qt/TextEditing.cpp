#include "qt/TextEditing.h"

#include <algorithm>

namespace qtui {

QString FitToMaxLength(const QString& before, const QString& after, int maxLength) {
    if (maxLength <= 0 || after.size() <= maxLength || after.size() <= before.size()) return after;
    // The edit replaced before[prefix, before.size() - suffix) with the
    // middle of after; only that middle is shortened.
    const qsizetype limit = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < limit && before[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const qsizetype kept = prefix + suffix;
    const qsizetype room = std::max<qsizetype>(0, maxLength - kept);
    const QString inserted = after.mid(prefix, after.size() - kept).left(room);
    return after.left(prefix) + inserted + after.right(suffix);
}

}  // namespace qtui

namespace qtui {

int ToWidgetPosition(const QString& text, int characters) {
    int units = 0;
    for (int seen = 0; units < text.size() && seen < characters; ++seen) {
        units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    }
    return units;
}

int ToModelPosition(const QString& text, int units) {
    int characters = 0;
    for (int i = 0; i < units && i < text.size(); ++i) {
        if (!text[i].isLowSurrogate()) ++characters;
    }
    return characters;
}

}  // namespace qtui
