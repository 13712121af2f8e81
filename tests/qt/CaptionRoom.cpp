#include "CaptionRoom.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "QtTestSupport.h"
#include "qt/Fonts.h"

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
    // A frame names its shown caption for accessibility.
    const QString title = w.accessibleName();
    if (title.isEmpty()) return std::nullopt;
    return QRect(room.left() + 2, 0, fm.horizontalAdvance(title), fm.height());
}

void ExpectWhole(const tk::Form& form) {
    QWidget& window = Window(form);
    for (const tk::Control* c : form.Controls()) {
        QWidget& w = Widget(*c);
        if (!w.isVisibleTo(&window)) continue;
        SCOPED_TRACE(c->Name());
        const QRect inWindow(w.mapTo(&window, QPoint(0, 0)), w.size());
        EXPECT_TRUE(window.rect().contains(inWindow)) << "cut off by the window's edge";
        if (const std::optional<QRect> text = CaptionRect(w)) {
            EXPECT_TRUE(CaptionRoom(w).adjusted(0, 0, 0, 1).contains(*text)) << "cut off";
        }
    }
}

}  // namespace qttest
