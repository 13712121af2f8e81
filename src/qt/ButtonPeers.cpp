/*
 * Ties Qt's push, check and radio buttons to the toolkit's controls in both directions. A click
 * goes from the widget to the control's UserClick; captions and values come back through the
 * peer's setters, and a box or round button also reads its value again right after the click. The
 * peers keep the caption themselves, because the font is fitted anew to caption and width. After
 * UserClick the widgets ask for control() again before using it, as the click's handler can end
 * the link.
 */
#include "qt/ButtonPeers.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "qt/Navigation.h"
#include "qt/Reporting.h"

namespace qtui {

namespace {

Qt::CheckState ToCheckState(int v) {
    // Values other than vbChecked and vbGrayed show as unchecked.
    return v == tk::vbChecked ? Qt::Checked : v == tk::vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}

// ---- command button ----

class CommandButtonWidget : public Reporting<QPushButton, tk::CommandButton> {
public:
    CommandButtonWidget(tk::CommandButton& m, QWidget* parent) : Reporting(m, parent) {
        // Enter is the window's: it presses the focused or the default button.
        setAutoDefault(false);
        connect(this, &QPushButton::clicked, this, [this] {
            if (control()) control()->UserClick();
        });
    }

protected:
    void focusInEvent(QFocusEvent* e) override {
        Reporting::focusInEvent(e);
        // Run on gaining and on losing the focus alike, since the button that Enter presses
        // depends on where the focus is.
        if (control()) ShowDefaultButton(control()->Owner());
    }
    void focusOutEvent(QFocusEvent* e) override {
        Reporting::focusOutEvent(e);
        if (control()) ShowDefaultButton(control()->Owner());
    }
};

class CommandButtonPeerQt : public PeerBase<tk::CommandButtonPeer, CommandButtonWidget> {
public:
    explicit CommandButtonPeerQt(CommandButtonWidget* w) : PeerBase(w) {}
    void SetCaption(const std::string& v) override {
        // Stored before Refit, because Fit measures caption_ and not the widget's text.
        caption_ = QString::fromStdString(v);
        if (w()) w()->setText(caption_);
        Refit();
    }
    void SetDefault(bool v) override {
        if (w()) w()->setDefault(v);
    }
    // Nothing to show on the button: Escape is handled by the window, in
    // FormWindow::keyPressEvent.
    void SetCancel(bool) override {}

protected:
    // A button 100 px wide leaves 92 px for the caption. FitLine shrinks the font to fit, but not
    // below kMinPixelSize, so a very long caption can still be cut off.
    void Fit() override {
        if (!w()) return;
        // The caption with the border and the focus rectangle around it.
        w()->setFont(fitted_.FitLine(font(), caption_, w()->width() - 8));
    }
    void ApplyColors(const QColor& fore, const QColor& back) override {
        SetTextColors(*w(), fore, back, QPalette::ButtonText, QPalette::Button);
    }

private:
    QString caption_;
    FittedFont fitted_;
};

// ---- check box and option button ----

// The toolkit decides what a click does to the value; Qt's own toggling is
// replaced by the control's UserClick, whose new value is pushed back.
class CheckBoxWidget : public Reporting<QCheckBox, tk::CheckBox> {
public:
    CheckBoxWidget(tk::CheckBox& m, QWidget* parent) : Reporting(m, parent) { setTristate(true); }
    void ShowValue(int v) { setCheckState(ToCheckState(v)); }

protected:
    // Qt calls this for a click. The base version is left out on purpose: if UserClick keeps the
    // value at unchecked, the box stays unchecked. Setting the state through ShowValue does not
    // come back here, so there is no loop.
    void nextCheckState() override {
        if (control() == nullptr) return;
        control()->UserClick();
        if (control()) ShowValue(control()->Value());
    }
};

class OptionButtonWidget : public Reporting<QRadioButton, tk::OptionButton> {
public:
    OptionButtonWidget(tk::OptionButton& m, QWidget* parent) : Reporting(m, parent) {
        // The group's exclusivity is the toolkit's.
        setAutoExclusive(false);
    }

protected:
    // As with the check box, the mark follows the control's value after the click, not Qt's
    // toggling.
    void nextCheckState() override {
        if (control() == nullptr) return;
        control()->UserClick();
        if (control()) setChecked(control()->Value());
    }
    void keyPressEvent(QKeyEvent* e) override {
        const int key = e->key();
        // Down and Right step forward, Up and Left back; 0 marks a key that is not an arrow and
        // goes on to the base class.
        const int delta = (key == Qt::Key_Down || key == Qt::Key_Right) ? 1
                          : (key == Qt::Key_Up || key == Qt::Key_Left)  ? -1
                                                                        : 0;
        if (delta != 0 && e->modifiers() == Qt::NoModifier && control()) {
            MoveInOptionGroup(*control(), delta);
            // The arrow ends here; passed on, Qt's button would also move the focus by its own
            // rules.
            e->accept();
            return;
        }
        Reporting::keyPressEvent(e);
    }
};

// Caption room of a box or a round button: the indicator and its spacing.
template <class W>
int CaptionRoom(const W& w, QStyle::PixelMetric indicator, QStyle::PixelMetric spacing) {
    // With a width of 100, an indicator of 13 and a spacing of 6, the caption gets 100 - 13 - 6 -
    // 2 = 79 px.
    return w.width() - w.style()->pixelMetric(indicator, nullptr, &w) - w.style()->pixelMetric(spacing, nullptr, &w) -
           2;
}

// The part that check box and option button peers share. They differ in the two style metrics,
// which are looked up at each fit, so a changed style counts from the next fit on.
template <class Iface, class W>
class CaptionedPeer : public PeerBase<Iface, W> {
public:
    CaptionedPeer(W* w, QStyle::PixelMetric indicator, QStyle::PixelMetric spacing)
        : PeerBase<Iface, W>(w), indicator_(indicator), spacing_(spacing) {
        // Without this Qt leaves a child's background unpainted and the parent shows through,
        // whatever back color the palette holds.
        w->setAutoFillBackground(true);
    }
    void SetCaption(const std::string& v) override {
        caption_ = QString::fromStdString(v);
        // The this-> is required: w() and Refit() come from a base class that depends on the
        // template parameters, where plain names are not looked up.
        if (this->w()) this->w()->setText(caption_);
        this->Refit();
    }

protected:
    void Fit() override {
        W* w = this->w();
        if (w == nullptr) return;
        w->setFont(fitted_.FitLine(this->font(), caption_, CaptionRoom(*w, indicator_, spacing_)));
    }

private:
    QString caption_;
    FittedFont fitted_;
    QStyle::PixelMetric indicator_, spacing_;
};

class CheckBoxPeerQt : public CaptionedPeer<tk::CheckBoxPeer, CheckBoxWidget> {
public:
    explicit CheckBoxPeerQt(CheckBoxWidget* w)
        : CaptionedPeer(w, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing) {}
    void SetValue(int v) override {
        if (w()) w()->ShowValue(v);
    }
};

class OptionButtonPeerQt : public CaptionedPeer<tk::OptionButtonPeer, OptionButtonWidget> {
public:
    explicit OptionButtonPeerQt(OptionButtonWidget* w)
        : CaptionedPeer(w, QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_RadioButtonLabelSpacing) {}
    void SetValue(bool v) override {
        // Clearing the mark works because the widget is not auto-exclusive; Qt refuses to uncheck
        // the checked button of an exclusive group.
        if (w()) w()->setChecked(v);
    }
};

}  // namespace

std::unique_ptr<tk::CommandButtonPeer> MakeCommandButtonPeer(tk::CommandButton& c, QWidget* parent) {
    // The caller owns the returned peer, which is built around the new widget.
    return std::make_unique<CommandButtonPeerQt>(new CommandButtonWidget(c, parent));
}

std::unique_ptr<tk::CheckBoxPeer> MakeCheckBoxPeer(tk::CheckBox& c, QWidget* parent) {
    return std::make_unique<CheckBoxPeerQt>(new CheckBoxWidget(c, parent));
}

std::unique_ptr<tk::OptionButtonPeer> MakeOptionButtonPeer(tk::OptionButton& c, QWidget* parent) {
    return std::make_unique<OptionButtonPeerQt>(new OptionButtonWidget(c, parent));
}

}  // namespace qtui
