/*
 * Walks a form's controls in order, remembering the last label seen, and gives each input
 * control's widget an accessible name. An input without a usable label falls back to its enclosing
 * frames and then to the window's caption. Separately, an accessibility factory for combo boxes
 * reports the list's name and its current entry as two different texts. The two halves meet in the
 * widget's accessibleName: the walk sets it, and the combo box interface reads it.
 */
#include "qt/AccessibleNames.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QWidget>
#include <string>

#include "qt/Fonts.h"
#include "qt/PeerSupport.h"
#include "toolkit/DriveListBox.h"
#include "toolkit/Form.h"
#include "toolkit/Frame.h"
#include "toolkit/Label.h"
#include "toolkit/Lists.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/TabStrip.h"
#include "toolkit/TextBox.h"

namespace qtui {

namespace {

// The controls a user types into or chooses from, with no caption of their own.
bool IsInput(const tk::Control& c) {
    return dynamic_cast<const tk::TextBox*>(&c) || dynamic_cast<const tk::ListControl*>(&c) ||
           dynamic_cast<const tk::DriveListBox*>(&c) || dynamic_cast<const tk::VScrollBar*>(&c);
}

// A frame's caption, or the tab of a tab strip whose page the frame is.
std::string FrameName(const tk::Form& form, const tk::Frame& frame) {
    if (!frame.Caption().empty()) return frame.Caption();
    for (const tk::Control* c : form.Controls()) {
        const auto* strip = dynamic_cast<const tk::TabStrip*>(c);
        // A negative Index is skipped here, before the cast below would turn it into a huge
        // unsigned one.
        if (strip == nullptr || frame.Index() < 0) continue;
        const auto at = static_cast<std::size_t>(frame.Index());
        // Strip and frame must share a container. Tabs count from zero, so the frame with Index 1
        // takes the second tab's text.
        if (frame.Container() == strip->Container() && at < strip->Tabs().size()) return strip->Tabs()[at];
    }
    return {};
}

std::string Unlabelled(const tk::Form& form, const tk::Control& c) {
    // Climbs from the innermost frame outwards, so the closest frame with a name wins.
    for (const tk::Frame* f = c.Container(); f != nullptr; f = f->Container()) {
        std::string name = FrameName(form, *f);
        if (!name.empty()) return name;
    }
    return form.Caption();
}

bool Within(const tk::Control& c, const tk::Frame* frame) { return frame == nullptr || c.Inside(*frame); }

void Name(const tk::Control& c, const std::string& caption) {
    QWidget* w = MadeWidgetOf(c);
    if (w != nullptr) w->setAccessibleName(ShownCaption(QString::fromStdString(caption)));
}

class NamedDropDown : public QAccessibleWidget {
public:
    explicit NamedDropDown(QComboBox* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Value) return box->currentText();
        // Without a name of its own the list still reads out its entry, rather than nothing.
        if (t == QAccessible::Name && box->accessibleName().isEmpty()) return box->currentText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* DropDownFactory(const QString& className, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    // Qt offers an object under its own class name first and then under those of its base classes,
    // so a subclass of QComboBox is served when the search reaches "QComboBox".
    if (box == nullptr || className != QLatin1String("QComboBox")) return nullptr;
    return new NamedDropDown(box);
}

}  // namespace

void InstallDropDownNames() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(DropDownFactory);
}

void NameControlsForReaders(tk::Form& form, const tk::Frame* within) {
    // label waits for the next input; field is the name last given to one, kept for scroll bars
    // that follow it.
    const tk::Label* label = nullptr;
    std::string field;
    for (const tk::Control* c : form.Controls()) {
        if (const auto* l = dynamic_cast<const tk::Label*>(c)) {
            // A label with nothing to read (a box drawn behind a field) stands for nothing.
            if (!l->Caption().empty()) label = l;
            continue;
        }
        if (!IsInput(*c)) {
            // Any other control breaks the link: in the order label, button, text box, the text
            // box does not get the label.
            label = nullptr;
            field.clear();
            continue;
        }
        if (dynamic_cast<const tk::VScrollBar*>(c) && !field.empty()) {
            // The filter applies only to the naming. The walk still covers the whole form, so
            // label and field stay right when it enters the frame.
            if (Within(*c, within)) Name(*c, field);
            continue;
        }
        field = label && label->Container() == c->Container() ? label->Caption() : Unlabelled(form, *c);
        // A label serves one input; a second text box right after the first falls back to its
        // frame.
        label = nullptr;
        if (Within(*c, within)) Name(*c, field);
    }
}

}  // namespace qtui
