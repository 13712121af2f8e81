// One empty dialog and nothing else: what any Qt Widgets program pays to
// show its first window. With TARVIK95_EXIT_AFTER_SHOW=1 it reports as
// tarvik95 does and quits once the dialog has been shown. With --label the
// dialog holds one line of text, so that the price of Qt's fonts shows.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") return (status >> value) ? value : 0;
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

class FirstShow : public QObject {
public:
    FirstShow(QObject& app, const QElapsedTimer& since) : QObject(&app), since_(since) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (seen_ || e->type() != QEvent::Expose || !watched->isWindowType()) return false;
        if (!static_cast<QWindow*>(watched)->isExposed()) return false;
        seen_ = true;
        QTimer::singleShot(0, this, [this] {
            std::printf("first_window_ms=%.1f vmrss_kb=%ld\n", since_.nsecsElapsed() / 1e6, ResidentKilobytes());
            std::fflush(stdout);
            // The start is measured, not the tear-down; nothing is left unsaved.
            std::_Exit(0);
        });
        return false;
    }

private:
    const QElapsedTimer& since_;
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer since;
    since.start();
    QApplication app(argc, argv);
    const char* probe = std::getenv("TARVIK95_EXIT_AFTER_SHOW");
    if (probe != nullptr && std::string(probe) == "1") app.installEventFilter(new FirstShow(app, since));
    QDialog dialog;
    dialog.setWindowTitle("Minimal");
    dialog.resize(360, 377);
    if (QApplication::arguments().contains(QStringLiteral("--label"))) {
        auto* label = new QLabel(QStringLiteral("Select the boot options you require."), &dialog);
        label->move(10, 10);
    }
    dialog.show();
    return QApplication::exec();
}
