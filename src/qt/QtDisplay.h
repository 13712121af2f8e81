#pragma once
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Display.h"

class QEventLoop;

namespace qtui {

class QtPeerFactory;

// The toolkit's display on a Qt screen: message boxes, the beep, the
// screen's size, and the modal display of a window in a nested event loop.
class QtDisplay : public tk::Display {
public:
    QtDisplay(QtPeerFactory& factory, std::string productName);
    ~QtDisplay() override;

    // Modal loops now running, innermost last; for tests and the quit check.
    int ModalDepth() const { return static_cast<int>(loops_.size()); }

protected:
    int ShowMessageBox(const std::string& text, int code, const std::string& title) override;
    void SoundBeep() override;
    void RunPendingEvents() override;
    tk::Twips ScreenWidthTwips() const override;
    tk::Twips ScreenHeightTwips() const override;
    void RunModal(tk::Form& form) override;
    void WindowClosed(tk::Form& form) override;
    void ProgramEndedNow() override;

private:
    struct ModalLoop {
        tk::Form* form;
        QEventLoop* loop;
    };
    void QuitWhenNoWindowIsLeft();

    std::vector<ModalLoop> loops_;
    // Owns the deferred calls, so that none outlives the display.
    std::unique_ptr<QObject> context_;
};

}  // namespace qtui
