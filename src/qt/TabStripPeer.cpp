#include "qt/TabStripPeer.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include "qt/Reporting.h"

namespace qtui {

namespace {

// The row of tabs. A click gives it the focus, Left and Right then move
// between the tabs; every change of tab is the user's choice, and the bar
// then shows the tab the control holds.
class TabBarWidget : public Reporting<QTabBar, tk::TabStrip> {
public:
    TabBarWidget(tk::TabStrip& m, QWidget* parent) : Reporting(m, parent) {
        setFocusPolicy(Qt::StrongFocus);
        setDrawBase(false);
        setExpanding(false);
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
        connect(this, &QTabBar::currentChanged, this, [this](int index) {
            if (control() && index >= 0) control()->UserSelectTab(index);
            if (control()) ShowSelected(control()->SelectedIndex());
        });
    }
    void ShowSelected(int index) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
};

// The tab strip: the tabs over a raised client area. The program lays its
// page frames over that area as sibling widgets.
class TabStripWidget : public QWidget, public Linked<tk::TabStrip> {
public:
    TabStripWidget(tk::TabStrip& m, QWidget* parent) : QWidget(parent), Linked(m), bar_(new TabBarWidget(m, this)) {
        setAutoFillBackground(true);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setFocusProxy(bar_);
    }
    TabBarWidget& Bar() const { return *bar_; }
    void Unlink() override {
        Linked::Unlink();
        bar_->Unlink();
    }
    void LayOut() {
        bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { LayOut(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (control()) control()->UserPointAt();
        e->accept();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        const int top = bar_->height() - overlap;
        frame.rect = QRect(0, top, width(), height() - top);
        frame.shape = QTabBar::RoundedNorth;
        frame.tabBarSize = bar_->size();
        frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
    }

private:
    TabBarWidget* bar_;
};

class TabStripPeerQt : public PeerBase<tk::TabStripPeer, TabStripWidget> {
public:
    explicit TabStripPeerQt(TabStripWidget* w) : PeerBase(w) {}

    void SetTabs(const std::vector<std::string>& captions) override {
        if (!w()) return;
        TabBarWidget& bar = w()->Bar();
        const QSignalBlocker quiet(&bar);
        while (bar.count() > 0) bar.removeTab(0);
        for (const auto& c : captions) bar.addTab(QString::fromStdString(c));
        Refit();
    }
    void SetSelectedIndex(int index) override {
        if (w()) w()->Bar().ShowSelected(index);
    }

protected:
    void Fit() override {
        if (!w()) return;
        TabBarWidget& bar = w()->Bar();
        QStringList captions;
        for (int i = 0; i < bar.count(); ++i) captions << bar.tabText(i);
        const QFont fitted = fitted_.Fit(font(), captions.join(QLatin1Char('\n')), QSize(w()->width(), kAnyLength), 0,
                                         [&](const QFont& f) {
                                             bar.setFont(f);
                                             return QSize(bar.sizeHint().width(), 0);
                                         });
        bar.setFont(fitted);
        w()->setFont(fitted);
        w()->LayOut();
    }

private:
    FittedFont fitted_;
};

}  // namespace

std::unique_ptr<tk::TabStripPeer> MakeTabStripPeer(tk::TabStrip& c, QWidget* parent) {
    return std::make_unique<TabStripPeerQt>(new TabStripWidget(c, parent));
}

}  // namespace qtui
