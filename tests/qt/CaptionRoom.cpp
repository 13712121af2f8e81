#include "CaptionRoom.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "QtTestSupport.h"
#include "qt/BitmapFont.h"
#include "qt/Fonts.h"
#include "toolkit/Control.h"
#include "toolkit/Form.h"

namespace qttest {

namespace {

int IndicatorRoom(const QAbstractButton& b) {
    const bool radio = qobject_cast<const QRadioButton*>(&b) != nullptr;
    const QStyle& s = *b.style();
    return s.pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, &b) +
           s.pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, &b);
}

}  // namespace

QRect CaptionRoom(const QWidget& w) {
    if (auto* b = qobject_cast<const QPushButton*>(&w)) return b->rect().adjusted(4, 3, -4, -3);
    if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->rect().adjusted(IndicatorRoom(*b), 0, 0, 0);
    if (auto* l = qobject_cast<const QLabel*>(&w)) return l->contentsRect();
    return w.rect().adjusted(8, 0, -8, 0);
}

std::optional<QRect> CaptionRect(const QWidget& w) {
    const QFontMetrics fm(w.font());
    const QRect room = CaptionRoom(w);
    if (auto* b = qobject_cast<const QAbstractButton*>(&w)) {
        if (b->text().isEmpty()) return std::nullopt;
        const QString shown = qtui::ShownCaption(b->text());
        const int width = fm.horizontalAdvance(shown);
        const int top = room.top() + (room.height() - fm.height()) / 2;
        const int left = qobject_cast<const QPushButton*>(&w) ? room.left() + (room.width() - width) / 2 : room.left();
        return QRect(left, top, width, fm.height());
    }
    if (auto* l = qobject_cast<const QLabel*>(&w)) {
        if (l->text().isEmpty()) return std::nullopt;
        int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        if (l->buddy() != nullptr) flags |= Qt::TextShowMnemonic;
        const QVariant moved = l->property("movedCaption");
        if (!moved.isValid()) return fm.boundingRect(room, flags, l->text());
        // Moved so that the glyphs' pixels stay in the room: those count.
        const QRect cells = fm.boundingRect(moved.toRect(), flags & ~int(Qt::TextWordWrap), l->text());
        const QString shown = l->buddy() != nullptr ? qtui::ShownCaption(l->text()) : l->text();
        return fm.tightBoundingRect(shown).translated(cells.left(), cells.top() + fm.ascent());
    }
    // A frame names its shown caption for accessibility; input controls are
    // named too, by their labels, but draw no caption.
    if (qstrcmp(w.metaObject()->className(), "QWidget") != 0) return std::nullopt;
    const QString title = w.accessibleName();
    if (title.isEmpty()) return std::nullopt;
    return QRect(room.left() + 2, 0, fm.horizontalAdvance(title), fm.height());
}

namespace {

// A caption drawn over a bordered label behind it (an outline) stays inside
// the outline's edge.
void ExpectInsideOutlines(const QWidget& w, const QRect& text) {
    const QRect inParent = text.translated(w.pos());
    for (const QObject* o : w.parentWidget()->children()) {
        if (o == &w) break;
        const auto* outline = qobject_cast<const QLabel*>(o);
        if (outline == nullptr || outline->frameStyle() == QFrame::NoFrame || !outline->isVisible()) continue;
        const QRect inner = outline->contentsRect().translated(outline->pos());
        if (!inner.intersects(inParent)) continue;
        EXPECT_TRUE(inner.contains(inParent)) << "covers the edge of the outline behind it";
    }
}

}  // namespace

// Every pixel of a one-line label's glyphs shows on screen: the caption
// drawn again with nothing to cut it off, in a picture with room all round,
// against a grab of the label.
void ExpectGlyphsShown(QLabel& l) {
    if (l.text().isEmpty() || !l.isEnabled() || !qtui::IsBitmapStrike(l.font()) ||
        (l.wordWrap() && !l.property("movedCaption").isValid()))
        return;
    constexpr int kAround = 8;
    const QVariant moved = l.property("movedCaption");
    const QRect at = (moved.isValid() ? moved.toRect() : l.contentsRect()).translated(kAround, kAround);
    const QColor ink = l.palette().color(l.foregroundRole());
    QImage whole(l.size() + QSize(2 * kAround, 2 * kAround), QImage::Format_RGB32);
    whole.fill(ink.rgb() == qRgb(255, 0, 255) ? Qt::cyan : Qt::magenta);
    const QRgb blank = whole.pixel(0, 0);
    {
        QPainter p(&whole);
        p.setFont(l.font());
        const QString glyphs = l.buddy() != nullptr ? qtui::ShownCaption(l.text()) : l.text();
        l.style()->drawItemText(&p, at, int(l.alignment()) | Qt::TextDontClip, l.palette(), true, glyphs,
                                l.foregroundRole());
    }
    const QImage shown = l.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int lost = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (whole.pixel(x, y) == blank) continue;
            const QPoint on(x - kAround, y - kAround);
            lost += !shown.rect().contains(on) || shown.pixel(on) != ink.rgb();
        }
    }
    EXPECT_EQ(lost, 0) << "pixels of the caption's glyphs not on screen";
}

namespace {

bool IsDialogFontSize(const tk::Font& f) { return f.name == "MS Sans Serif" && f.size == 8.25f; }

// Whether the caption would be whole in a font.
bool WholeIn(QWidget& w, const QFont& font) {
    const QFont shown = w.font();
    w.setFont(font);
    const std::optional<QRect> text = CaptionRect(w);
    w.setFont(shown);
    if (!text || CaptionRoom(w).contains(*text)) return true;
    // A label on one line in the strike may move its glyphs into the room.
    const auto* l = qobject_cast<const QLabel*>(&w);
    if (l == nullptr || !qtui::IsBitmapStrike(font) || l->text().contains(QLatin1Char('\n'))) return false;
    const QString caption = l->buddy() != nullptr ? qtui::ShownCaption(l->text()) : l->text();
    QSize ink = QFontMetrics(font).tightBoundingRect(caption).size();
    if (qtui::Overstruck(font)) ink.rwidth() += 1;
    return ink.width() <= CaptionRoom(w).width() && ink.height() <= CaptionRoom(w).height();
}

// An 8.25 pt caption is drawn with the bitmap strike, overstruck for bold;
// bold that the overstrike would cut off without it, and only what the
// strike cannot hold at all is shrunk in the substitute.
void ExpectTheStrikeWhereItFits(QWidget& w, bool bold) {
    const QFontInfo drawn(w.font());
    const bool overstruck = bold && WholeIn(w, qtui::BitmapFont(true));
    if (!overstruck && !WholeIn(w, qtui::BitmapFont(false))) {
        EXPECT_NE(drawn.family(), qtui::BitmapFamily()) << "too wide for the strike: the substitute, shrunk";
        EXPECT_LE(drawn.pixelSize(), 11);
        return;
    }
    EXPECT_EQ(drawn.family(), qtui::BitmapFamily()) << "the bitmap strike, as laid out";
    EXPECT_EQ(drawn.pixelSize(), qtui::kStrikePixels);
    EXPECT_EQ(qtui::Overstruck(w.font()), bold && overstruck);
}

}  // namespace

void ExpectDialogFont(const tk::Control& c, QWidget& w) {
    if (qtui::BitmapFamily().isEmpty() || !IsDialogFontSize(c.GetFont()) || !CaptionRect(w)) return;
    ExpectTheStrikeWhereItFits(w, c.GetFont().bold);
}

void ExpectWhole(const tk::Form& form) {
    QWidget& window = Window(form);
    for (const tk::Control* c : form.Controls()) {
        QWidget& w = Widget(*c);
        if (!w.isVisibleTo(&window)) continue;
        SCOPED_TRACE(c->Name());
        const QRect inWindow(w.mapTo(&window, QPoint(0, 0)), w.size());
        EXPECT_TRUE(window.rect().contains(inWindow)) << "cut off by the window's edge";
        const std::optional<QRect> text = CaptionRect(w);
        if (!text) continue;
        EXPECT_TRUE(CaptionRoom(w).adjusted(0, 0, 0, 1).contains(*text)) << "cut off";
        ExpectInsideOutlines(w, *text);
        ExpectDialogFont(*c, w);
        if (auto* l = qobject_cast<QLabel*>(&w)) ExpectGlyphsShown(*l);
    }
}

}  // namespace qttest
