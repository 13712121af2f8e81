/*
 * Carries out a dialog's keyboard actions on the toolkit's controls. The searches walk the form's
 * Controls() in order, so that order decides which button, tab strip or focus target is taken, and
 * finding none gives false. Choices go through the controls' User... methods. WidgetOf has a
 * control's widget made if need be, while MadeWidgetOf only looks up one already there.
 */
#include "qt/Navigation.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "qt/PeerSupport.h"
#include "toolkit/Buttons.h"
#include "toolkit/Form.h"
#include "toolkit/TabStrip.h"

namespace qtui {

namespace {

bool Reachable(const tk::Control& c) { return c.EffectivelyEnabled() && c.EffectivelyVisible(); }

// Reachable comes first, so no widget is made for a control that is disabled or hidden.
bool CanTakeFocus(const tk::Control& c) {
    if (!Reachable(c)) return false;
    QWidget* w = WidgetOf(c);
    return w != nullptr && (w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled();
}

tk::CommandButton* FocusedButton(tk::Form& form, QWidget* focus) {
    if (focus == nullptr) return nullptr;
    for (tk::Control* c : form.Controls()) {
        auto* b = dynamic_cast<tk::CommandButton*>(c);
        // A button without a widget cannot have the focus, so none is made for the search.
        if (b != nullptr && MadeWidgetOf(*b) == focus) return b;
    }
    return nullptr;
}

template <class Pred>
tk::CommandButton* FindButton(tk::Form& form, Pred pred) {
    for (tk::Control* c : form.Controls()) {
        auto* b = dynamic_cast<tk::CommandButton*>(c);
        if (b != nullptr && pred(*b) && Reachable(*b)) return b;
    }
    return nullptr;
}

}  // namespace

bool PressDefaultButton(tk::Form& form, QWidget* focus) {
    tk::CommandButton* b = FocusedButton(form, focus);
    // The default button counts only when no command button has the focus.
    if (b == nullptr) b = FindButton(form, [](const tk::CommandButton& x) { return x.IsDefault(); });
    return b != nullptr && b->UserClick();
}

bool PressCancelButton(tk::Form& form) {
    tk::CommandButton* b = FindButton(form, [](const tk::CommandButton& x) { return x.IsCancel(); });
    return b != nullptr && b->UserClick();
}

bool StepTabStrip(tk::Form& form, int delta) {
    for (tk::Control* c : form.Controls()) {
        auto* strip = dynamic_cast<tk::TabStrip*>(c);
        if (strip == nullptr || !Reachable(*strip) || strip->Tabs().empty()) continue;
        const int n = static_cast<int>(strip->Tabs().size());
        // Wraps at both ends: with 4 tabs, -1 from tab 0 gives -1 % 4 = -1, then +4 = 3. The added
        // n is needed because % keeps the sign in C++.
        return strip->UserSelectTab(((strip->SelectedIndex() + delta) % n + n) % n);
    }
    return false;
}

// Does not wrap: controls before the label are not considered.
bool FocusControlAfter(const tk::Control& label) {
    const auto& all = label.Owner().Controls();
    bool after = false;
    for (tk::Control* c : all) {
        if (c == &label) {
            after = true;
        } else if (after && CanTakeFocus(*c)) {
            WidgetOf(*c)->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

bool MoveInOptionGroup(tk::OptionButton& from, int delta) {
    std::vector<tk::OptionButton*> group;
    for (tk::Control* c : from.Owner().Controls()) {
        auto* o = dynamic_cast<tk::OptionButton*>(c);
        // A group is the option buttons that share a container, in control order.
        if (o != nullptr && o->Container() == from.Container()) group.push_back(o);
    }
    const int n = static_cast<int>(group.size());
    int at = 0;
    while (at < n && group[static_cast<std::size_t>(at)] != &from) ++at;
    // Passes over buttons that cannot take the focus and stops short of coming back to from. With
    // 3 buttons, at 0 and delta -1, it tries 2, then 1.
    for (int step = 1; step < n; ++step) {
        tk::OptionButton* next = group[static_cast<std::size_t>(((at + delta * step) % n + n) % n)];
        if (!CanTakeFocus(*next)) continue;
        WidgetOf(*next)->setFocus(Qt::TabFocusReason);
        next->UserClick();
        return true;
    }
    return false;
}

void ShowDefaultButton(tk::Form& form) {
    tk::CommandButton* focused = FocusedButton(form, QApplication::focusWidget());
    for (tk::Control* c : form.Controls()) {
        auto* b = dynamic_cast<tk::CommandButton*>(c);
        // A button still without its widget shows its own state when it gets one.
        auto* w = b ? qobject_cast<QPushButton*>(MadeWidgetOf(*b)) : nullptr;
        if (w == nullptr) continue;
        // While a command button has the focus, the form's own default button loses the border.
        w->setDefault(focused ? b == focused : b->IsDefault());
    }
}

}  // namespace qtui
