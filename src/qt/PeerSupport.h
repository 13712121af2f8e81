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

// The widget showing a control or a window, or null without a Qt peer.
QWidget* WidgetOf(const tk::Control& c);
QWidget* WindowOf(const tk::Form& f);
QWidget* ChildAreaOf(tk::ContainerPeer& container);

// A widget knows its control while the peer lives; once the peer is gone
// (the window unloaded, the program ended) it reports nothing more.
class PeerWidget {
public:
    virtual ~PeerWidget() = default;
    virtual void Unlink() { polished_ = nullptr; }
    // Run once Qt polishes the widget, just before it is first shown.
    void WhenPolished(std::function<void()> f) { polished_ = std::move(f); }
    void Polished() {
        if (polished_) polished_();
    }

private:
    std::function<void()> polished_;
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

// Tells a peer widget when Qt polishes it.
void WatchPolish(QWidget& w);

// Unlinks the widget and deletes it once control is back in the event
// loop: the peer may go while that very widget's event is being handled.
void ReleaseWidget(QWidget* w);

// Labels, lines and images are drawn on their container, as the classic
// toolkit's graphical controls were: always behind the windowed controls
// of the same container, in their own stacking order.
void MarkGraphical(QWidget& w);
void Restack(QWidget& w, bool toFront);

// The common part of every control's peer: place, states, font, colours,
// stacking. W is the widget class, Iface the toolkit's peer interface.
template <class Iface, class W>
class PeerBase : public Iface, public WidgetPeer {
public:
    explicit PeerBase(W* w) : w_(w) {
        // A control's font is fitted to its caption once its window is about
        // to show, not for every property the attach pushes before.
        w->WhenPolished([this] {
            if (!fitPending_) return;
            fitPending_ = false;
            Fit();
        });
        WatchPolish(*w);
    }
    ~PeerBase() override { ReleaseWidget(w_.data()); }
    PeerBase(const PeerBase&) = delete;
    PeerBase& operator=(const PeerBase&) = delete;

    QWidget* Widget() const override { return w_.data(); }

    void SetBounds(const tk::Rect& r) override {
        if (!w_) return;
        w_->setGeometry(PixelRect(r));
        Refit();
    }
    void SetEnabled(bool v) override {
        if (w_) w_->setEnabled(v);
    }
    void SetVisible(bool v) override {
        if (w_) w_->setVisible(v);
    }
    void SetFont(const tk::Font& f) override {
        font_ = DialogFont(f);
        Refit();
    }
    void SetColors(tk::Color fore, tk::Color back) override {
        if (!w_) return;
        ApplyColors(ToQColor(fore), ToQColor(back));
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
    // After a change of text, size or font: the font is set again, now or,
    // before the widget is first shown, once it is polished.
    void Refit() {
        if (!w_) return;
        if (w_->testAttribute(Qt::WA_WState_Polished)) {
            Fit();
        } else {
            fitPending_ = true;
        }
    }
    // Captioned controls shrink the font where the text would not fit.
    virtual void Fit() { w_->setFont(font_); }
    virtual void ApplyColors(const QColor& fore, const QColor& back) {
        SetTextColors(*w_, fore, back, QPalette::WindowText, QPalette::Window);
    }

private:
    QPointer<W> w_;
    QFont font_ = DialogFont(tk::Font{});
    bool fitPending_ = false;
};

}  // namespace qtui
