#pragma once
#include <QPoint>
#include <QWidget>
#include <memory>

#include "qt/PeerSupport.h"
#include "toolkit/Form.h"

namespace qtui {

// A window of the program: a top-level widget whose own area is the
// window's client area. Child widgets are placed in it in pixels.
class FormWindow : public QWidget, public Linked<tk::Form> {
public:
    FormWindow(tk::Form& form, QWidget* owner);

    // The position the peer last put the window at, so that only a move by
    // the user (or the window manager) is reported back.
    void SetPushedPosition(QPoint p) { pushed_ = p; }

    // The client area that the window's outer size leaves. A visible control
    // that begins inside it but reaches past its right or bottom edge makes
    // it grow until the control shows whole, with the layout's own margin
    // (that of the control nearest the top left) around it.
    void SetClientSize(QSize client, bool sizable);

    void setVisible(bool visible) override;

protected:
    void childEvent(QChildEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AddTabShortcuts();
    void FitControls();
    QPoint pushed_;
    QSize client_;
    bool sizable_ = false;
};

// The Qt flags of a window as the form describes it.
Qt::WindowFlags WindowFlagsFor(const tk::Form& form);

std::unique_ptr<tk::FormPeer> MakeFormPeer(tk::Form& form, QWidget* owner);

}  // namespace qtui
