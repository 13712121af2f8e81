#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

#include "qt/Fonts.h"
#include "qt/Look.h"
#include "qt/Units.h"
#include "toolkit/Peers.h"

namespace tk {
class Control;
class Form;
}  // namespace tk

namespace qtui {

// Every Qt peer shows its control in one widget.
class WidgetPeer {
public:
    virtual ~WidgetPeer() = default;
    virtual QWidget* Widget() const = 0;
};

// Windows and frames: where the widgets of what they hold go.
class ContainerWidgetPeer {
public:
    virtual ~ContainerWidgetPeer() = default;
    virtual QWidget* ChildArea() const = 0;
};

// The widget showing a control or a window, or null without a Qt peer. A
// control of a loaded window whose widget waits (see tk::Frame) gets it now.
QWidget* WidgetOf(const tk::Control& c);
// The control's widget if it has one already; never makes one.
QWidget* MadeWidgetOf(const tk::Control& c);
QWidget* WindowOf(const tk::Form& f);
QWidget* ChildAreaOf(tk::ContainerPeer& container);

// A widget knows its control while the peer lives; once the peer is gone
// (the window unloaded, the program ended) it reports nothing more.
class PeerWidget {
public:
    PeerWidget() = default;
    PeerWidget(const PeerWidget&) = delete;
    PeerWidget& operator=(const PeerWidget&) = delete;
    virtual ~PeerWidget();
    // The widget this is, so that finding it among a container's children
    // is a lookup rather than a cast (see PeerWidgetOf).
    void KnownAs(const QObject& self);
    virtual void Unlink() { onShow_ = nullptr; }
    // Run each time Qt shows the widget, before it is drawn.
    void WhenShown(std::function<void()> f) { onShow_ = std::move(f); }
    void Shown() {
        if (onShow_) onShow_();
    }
    // Run before the widget shows uncovered: what it holds must be there.
    virtual void Needed() {}

    // What the program says of the control: whether it shows (unknown until
    // it says), and whether it is drawn on its container.
    enum class Visibility { Unknown, Shown, Hidden };
    Visibility ProgramVisibility() const { return visibility_; }
    void SetProgramVisibility(bool shown) { visibility_ = shown ? Visibility::Shown : Visibility::Hidden; }
    bool Graphical() const { return graphical_; }
    void SetGraphical() { graphical_ = true; }

private:
    const QObject* self_ = nullptr;
    std::function<void()> onShow_;
    Visibility visibility_ = Visibility::Unknown;
    bool graphical_ = false;
};

template <class Model>
class Linked : public PeerWidget {
public:
    explicit Linked(Model& m) : model_(&m) {}
    void Unlink() override {
        PeerWidget::Unlink();
        model_ = nullptr;
    }
    Model* control() const { return model_; }

private:
    Model* model_;
};

// The peer widget an object is, or null.
PeerWidget* PeerWidgetOf(QObject* o);

// Tells a peer widget when Qt shows it.
void WatchShow(QWidget& w);

// Unlinks the widget and deletes it once control is back in the event
// loop: the peer may go while that very widget's event is being handled.
void ReleaseWidget(QWidget* w);

// Labels, lines and images are drawn on their container, as the classic
// toolkit's graphical controls were: always behind the windowed controls
// of the same container, in their own stacking order.
void MarkGraphical(QWidget& w);
void Restack(QWidget& w, bool toFront);

// Whether the program shows the control. Its widget shows only while no
// opaque control in front of it, in the same container, covers all of it:
// the pages of a tab strip behind the strip are hidden, not drawn over, so
// Qt neither shows nor lays out nor draws what nobody can see.
void SetShown(QWidget& w, bool shown);
// After a widget moved, grew or shrank, or became opaque or transparent.
void PlaceChanged(QWidget& w);
// Stacks and shows the controls of a window (or of one of its containers)
// as the program left them, just before it shows: until then changes of
// stacking and place wait for this.
void ArrangeBeforeShow(QWidget& container);

// The common part of every control's peer: place, states, font, colours,
// stacking. W is the widget class, Iface the toolkit's peer interface.
template <class Iface, class W>
class PeerBase : public Iface, public WidgetPeer {
public:
    explicit PeerBase(W* w) : w_(w) {
        w->KnownAs(*w);
        // A control's font and colours are set, and its font fitted to its
        // caption, once it shows: not for every property the attach pushes
        // before, nor while it lies hidden.
        w->WhenShown([this] {
            if (colorsPending_) Recolor();
            if (fitPending_) Refit();
        });
        WatchShow(*w);
    }
    ~PeerBase() override { ReleaseWidget(w_.data()); }
    PeerBase(const PeerBase&) = delete;
    PeerBase& operator=(const PeerBase&) = delete;

    QWidget* Widget() const override { return w_.data(); }

    void SetBounds(const tk::Rect& r) override {
        if (!w_) return;
        w_->setGeometry(PixelRect(r));
        PlaceChanged(*w_);
        Refit();
    }
    void SetEnabled(bool v) override {
        if (w_) w_->setEnabled(v);
    }
    void SetVisible(bool v) override {
        if (w_) SetShown(*w_, v);
    }
    void SetFont(const tk::Font& f) override {
        font_ = DialogFont(f);
        Refit();
    }
    void SetColors(tk::Color fore, tk::Color back) override {
        fore_ = ToQColor(fore);
        back_ = ToQColor(back);
        Recolor();
    }
    void SetZOrder(bool toFront) override {
        if (w_) Restack(*w_, toFront);
    }
    void TakeFocus() override {
        if (w_) w_->setFocus(Qt::OtherFocusReason);
    }

protected:
    W* w() const { return w_.data(); }
    const QFont& font() const { return font_; }
    // After a change of text, size, style or font: the font is set (and
    // fitted) again, now or, while the widget is hidden, once it shows.
    void Refit() {
        if (!w_) return;
        fitPending_ = !w_->isVisible();
        if (!fitPending_) Fit();
    }
    // Captioned controls shrink the font where the text would not fit.
    virtual void Fit() { w_->setFont(font_); }
    virtual void ApplyColors(const QColor& fore, const QColor& back) {
        SetTextColors(*w_, fore, back, QPalette::WindowText, QPalette::Window);
    }

private:
    void Recolor() {
        if (!w_) return;
        colorsPending_ = !w_->isVisible();
        if (!colorsPending_) ApplyColors(fore_, back_);
    }

    QPointer<W> w_;
    QFont font_ = DialogFont(tk::Font{});
    QColor fore_, back_;
    bool fitPending_ = false;
    bool colorsPending_ = false;
};

}  // namespace qtui
