#include "qt/Look.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleFactory>
#include <QWidget>
#include <qdrawutil.h>
#include <array>

#include "qt/AccessibleNames.h"
#include "qt/BitmapFont.h"
#include "qt/Fonts.h"

namespace qtui {

namespace {

// The standard Windows 95 colour scheme, by COLOR_ index.
constexpr std::array<QRgb, 25> kWin95Scheme = {
    0xC0C0C0,  //  0 SCROLLBAR
    0x008080,  //  1 BACKGROUND (desktop)
    0x000080,  //  2 ACTIVECAPTION
    0x808080,  //  3 INACTIVECAPTION
    0xC0C0C0,  //  4 MENU
    0xFFFFFF,  //  5 WINDOW
    0x000000,  //  6 WINDOWFRAME
    0x000000,  //  7 MENUTEXT
    0x000000,  //  8 WINDOWTEXT
    0xFFFFFF,  //  9 CAPTIONTEXT
    0xC0C0C0,  // 10 ACTIVEBORDER
    0xC0C0C0,  // 11 INACTIVEBORDER
    0x808080,  // 12 APPWORKSPACE
    0x000080,  // 13 HIGHLIGHT
    0xFFFFFF,  // 14 HIGHLIGHTTEXT
    0xC0C0C0,  // 15 BTNFACE
    0x808080,  // 16 BTNSHADOW
    0x808080,  // 17 GRAYTEXT
    0x000000,  // 18 BTNTEXT
    0xC0C0C0,  // 19 INACTIVECAPTIONTEXT
    0xFFFFFF,  // 20 BTNHIGHLIGHT
    0x000000,  // 21 3DDKSHADOW
    0xDFDFDF,  // 22 3DLIGHT
    0x000000,  // 23 INFOTEXT
    0xFFFFE1,  // 24 INFOBK
};

QColor System(int index) { return QColor::fromRgb(kWin95Scheme[static_cast<std::size_t>(index)]); }

class Win95Style : public QProxyStyle {
public:
    explicit Win95Style(QStyle* base) : QProxyStyle(base) {}

    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
        switch (m) {
        // Windows 95 tabs are their text plus 6 px each side, 18 px high
        // with the 11 px font; Qt's padding would not fit seven tabs.
        case PM_TabBarTabHSpace: return 12;
        case PM_TabBarTabVSpace: return 6;
        case PM_TabBarBaseOverlap: return 2;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing: return 4;
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical: return 1;
        default: return QProxyStyle::pixelMetric(m, opt, w);
        }
    }

    // Qt's Windows style leaves out the black frame of a default button.
    void drawControl(ControlElement element, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(opt);
        if (element != CE_PushButtonBevel || button == nullptr ||
            !(button->features & QStyleOptionButton::DefaultButton)) {
            QProxyStyle::drawControl(element, opt, p, w);
            return;
        }
        p->save();
        p->setPen(opt->palette.shadow().color());
        p->setBrush(Qt::NoBrush);
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
        QStyleOptionButton inner = *button;
        inner.rect = button->rect.adjusted(1, 1, -1, -1);
        inner.features &= ~QStyleOptionButton::DefaultButton;
        QProxyStyle::drawControl(element, &inner, p, w);
    }

    // A drop-down list's field is white, as a text box's is; Qt's Windows
    // style fills a list that cannot be typed into with the face grey.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opt);
        if (control != CC_ComboBox || combo == nullptr || !combo->frame || !(combo->subControls & SC_ComboBoxFrame)) {
            QProxyStyle::drawComplexControl(control, opt, p, w);
            return;
        }
        QPalette shade = combo->palette;
        shade.setColor(QPalette::Midlight, shade.button().color());
        qDrawWinPanel(p, combo->rect, shade, true, &combo->palette.brush(QPalette::Base));
        QStyleOptionComboBox rest = *combo;
        rest.subControls &= ~SC_ComboBoxFrame;
        QProxyStyle::drawComplexControl(control, &rest, p, w);
    }

    // The bitmap strike in bold is overstruck: drawn again one pixel to the
    // right, as Windows draws a bitmap font bold.
    void drawItemText(QPainter* p, const QRect& rect, int flags, const QPalette& pal, bool enabled, const QString& text,
                      QPalette::ColorRole role) const override {
        QProxyStyle::drawItemText(p, rect, flags, pal, enabled, text, role);
        if (Overstruck(p->font())) QProxyStyle::drawItemText(p, rect.translated(1, 0), flags, pal, enabled, text, role);
    }

    int styleHint(StyleHint h, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override {
        // Windows 95 always underlines access keys.
        if (h == SH_UnderlineShortcut) return 1;
        if (h == SH_EtchDisabledText) return 1;
        return QProxyStyle::styleHint(h, opt, w, ret);
    }
};

}  // namespace

QColor ToQColor(tk::Color c) {
    if (tk::IsSystemColor(c)) {
        const int index = static_cast<int>(c & 0xFFu);
        return index < static_cast<int>(kWin95Scheme.size()) ? System(index) : System(15);
    }
    return QColor::fromRgb(static_cast<QRgb>(c & 0xFFFFFFu));
}

QPalette Win95Palette() {
    QPalette p;
    const QColor face = System(15), shadow = System(16), text = System(18), grey = System(17);
    const QColor white = System(20), dark = System(21), light = System(22);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, face);
        p.setColor(group, QPalette::Button, face);
        p.setColor(group, QPalette::Light, white);
        p.setColor(group, QPalette::Midlight, light);
        p.setColor(group, QPalette::Mid, shadow);
        p.setColor(group, QPalette::Dark, shadow);
        p.setColor(group, QPalette::Shadow, dark);
        p.setColor(group, QPalette::Base, System(5));
        p.setColor(group, QPalette::AlternateBase, face);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Text, System(8));
        p.setColor(group, QPalette::BrightText, white);
        p.setColor(group, QPalette::Highlight, System(13));
        p.setColor(group, QPalette::HighlightedText, System(14));
        p.setColor(group, QPalette::ToolTipBase, System(24));
        p.setColor(group, QPalette::ToolTipText, System(23));
        p.setColor(group, QPalette::PlaceholderText, grey);
    }
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        p.setColor(QPalette::Disabled, role, grey);
    }
    return p;
}

std::unique_ptr<QStyle> CreateWin95Style() {
    // The proxy takes ownership of the base style.
    return std::make_unique<Win95Style>(QStyleFactory::create(QStringLiteral("Windows")));
}

void ApplyWin95Look(QApplication& app, const QString& bitmapFontFile) {
    // The application becomes the style's parent and so its owner.
    QApplication::setStyle(CreateWin95Style().release());
    QApplication::setPalette(Win95Palette());
    LoadBitmapFont(bitmapFontFile);
    InstallDropDownNames();
    InstallFontSubstitutes();
    QApplication::setFont(DialogFont(tk::Font{}));
    app.setAttribute(Qt::AA_DontShowIconsInMenus, true);
}

namespace {

// A widget whose colours are those it takes from its container anyway is
// given no palette of its own: Qt would resolve and spread one for
// nothing. It keeps the palette it was meant to have, which it gets
// before its container's colours change (PinInheritedColors).
const char* const kMeantPalette = "tarvikMeantPalette";

bool AlreadyShown(const QPalette& now, const QColor& fore, const QColor& back, QPalette::ColorRole text,
                  QPalette::ColorRole face) {
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        if (now.brush(group, text) != QBrush(fore) || now.brush(group, face) != QBrush(back)) return false;
    }
    return now.brush(QPalette::Disabled, face) == QBrush(back);
}

}  // namespace

void PinInheritedColors(QWidget& container) {
    for (QWidget* w : container.findChildren<QWidget*>()) {
        const QVariant meant = w->property(kMeantPalette);
        if (!meant.isValid()) continue;
        w->setProperty(kMeantPalette, QVariant());
        w->setPalette(meant.value<QPalette>());
    }
}

void SetTextColors(QWidget& w, const QColor& fore, const QColor& back, QPalette::ColorRole text,
                   QPalette::ColorRole face) {
    QPalette p = w.palette();
    const bool shown = AlreadyShown(p, fore, back, text, face);
    if (shown && w.testAttribute(Qt::WA_SetPalette)) return;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, text, fore);
        p.setColor(group, face, back);
    }
    // Disabled text stays the system grey; the face keeps its colour.
    p.setColor(QPalette::Disabled, face, back);
    if (shown) {
        w.setProperty(kMeantPalette, QVariant::fromValue(p));
        return;
    }
    PinInheritedColors(w);
    w.setProperty(kMeantPalette, QVariant());
    w.setPalette(p);
}

}  // namespace qtui
