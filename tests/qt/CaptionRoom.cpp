#include "CaptionRoom.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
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
        return fm.boundingRect(room, flags, l->text());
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

bool IsDialogFontSize(const tk::Font& f) { return f.name == "MS Sans Serif" && f.size == 8.25f; }

// Whether the caption would be whole in a font.
bool WholeIn(QWidget& w, const QFont& font) {
    const QFont shown = w.font();
    w.setFont(font);
    const std::optional<QRect> text = CaptionRect(w);
    w.setFont(shown);
    return !text || CaptionRoom(w).contains(*text);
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
    }
}

}  // namespace qttest
