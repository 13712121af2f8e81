#include "qt/TextBoxPeer.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "qt/Reporting.h"
#include "qt/TextEditing.h"

namespace qtui {

namespace {

// Typing goes to the toolkit character by character, so that its limit and
// the Change of every character run; other edits (delete, paste, undo) are
// left to the widget and handed over as the whole new text. Whatever the
// program then makes of the text is shown.
class TextBoxWidget : public Reporting<QLineEdit, tk::TextBox> {
public:
    TextBoxWidget(tk::TextBox& m, QWidget* parent) : Reporting(m, parent) {
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { Edited(text); });
        connect(this, &QLineEdit::selectionChanged, this, [this] { SyncSelection(); });
        connect(this, &QLineEdit::cursorPositionChanged, this, [this] { SyncSelection(); });
    }

    void ShowText(const std::string& v) {
        const QSignalBlocker quiet(this);
        shown_ = QString::fromStdString(v);
        if (text() != shown_) setText(shown_);
    }
    void ShowSelection(int start, int length) {
        const QSignalBlocker quiet(this);
        const int from = ToWidgetPosition(text(), std::max(0, start));
        const int to = ToWidgetPosition(text(), std::max(0, start) + std::max(0, length));
        if (to > from) {
            setSelection(from, to - from);
        } else {
            setCursorPosition(from);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const QString typed = e->text();
        const bool plain = (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
        if (control() && plain && !typed.isEmpty() && typed[0].isPrint()) {
            Type(typed.toStdString());
            e->accept();
        } else if (control() && plain && e->key() == Qt::Key_Backspace) {
            Type("\b");
            e->accept();
        } else {
            Reporting::keyPressEvent(e);
        }
    }
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (e->reason() == Qt::PopupFocusReason || control() == nullptr) return;
        SyncSelection();
        control()->UserFocus();
        Resync();
    }

private:
    void Type(const std::string& s) {
        SyncSelection();
        if (control()) control()->UserTypeText(s);
        Resync();
    }
    void Edited(const QString& text) {
        if (control() == nullptr) return;
        const QString fitted = FitToMaxLength(shown_, text, control()->MaxLength());
        const int caret = std::clamp(cursorPosition() - static_cast<int>(text.size() - fitted.size()), 0,
                                     static_cast<int>(fitted.size()));
        control()->UserSetText(fitted.toStdString());
        if (control() == nullptr) return;
        if (control()->Text() != fitted.toStdString()) {
            Resync();
            return;
        }
        // The program kept the text: the caret stays where the edit left it.
        ShowText(control()->Text());
        {
            const QSignalBlocker quiet(this);
            setCursorPosition(caret);
        }
        SyncSelection();
    }
    void SyncSelection() {
        if (control() == nullptr || signalsBlocked()) return;
        const QString t = text();
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = hasSelectedText() ? selectionLength() : 0;
        const int from = ToModelPosition(t, start);
        control()->UserSetSelection(from, ToModelPosition(t, start + length) - from);
    }
    // The widget shows the model's text even when the program refused or
    // replaced what the user did.
    void Resync() {
        if (control() == nullptr) return;
        ShowText(control()->Text());
        ShowSelection(control()->SelStart(), control()->SelLength());
    }

    QString shown_;
};

class TextBoxPeerQt : public PeerBase<tk::TextBoxPeer, TextBoxWidget> {
public:
    explicit TextBoxPeerQt(TextBoxWidget* w) : PeerBase(w) {}

    void SetText(const std::string& v) override {
        if (w()) w()->ShowText(v);
    }
    void SetSelection(int start, int length) override {
        if (w()) w()->ShowSelection(start, length);
    }
    // The limit is the toolkit's: the widget's own would also cut the
    // program's assignments, which the classic text box does not.
    void SetMaxLength(int) override {}
    void SetBorder(tk::BorderStyle b) override {
        if (!w()) return;
        const bool framed = b == tk::BorderStyle::FixedSingle;
        w()->setFrame(framed);
        // Without a border the text starts a pixel in and fills the height.
        w()->setTextMargins(framed ? QMargins() : QMargins(-1, -1, -1, -1));
        Refit();
    }

protected:
    void Fit() override {
        if (!w()) return;
        const int room = w()->height() - (w()->hasFrame() ? 4 : 0);
        w()->setFont(FitFont(font(), QSize(kAnyLength, room),
                             [](const QFont& f) { return QSize(0, QFontMetrics(f).height()); }));
    }
    void ApplyColors(const QColor& fore, const QColor& back) override {
        SetTextColors(*w(), fore, back, QPalette::Text, QPalette::Base);
    }
};

}  // namespace

std::unique_ptr<tk::TextBoxPeer> MakeTextBoxPeer(tk::TextBox& c, QWidget* parent) {
    return std::make_unique<TextBoxPeerQt>(new TextBoxWidget(c, parent));
}

}  // namespace qtui
