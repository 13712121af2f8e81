#include "tarvik95/probe/FirstShowProbe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace qtui {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

void FirstShowProbe::InstallIfAsked(QObject& app, const QElapsedTimer& sinceStart) {
    const char* asked = std::getenv("TARVIK95_EXIT_AFTER_SHOW");
    if (asked == nullptr || std::string(asked) != "1") return;
    // The application owns it.
    app.installEventFilter(new FirstShowProbe(app, sinceStart));
}

FirstShowProbe::FirstShowProbe(QObject& app, const QElapsedTimer& sinceStart)
    : QObject(&app), sinceStart_(sinceStart) {}

namespace {

// TARVIK95_SHOT=FILE.png: the first window's client area as drawn, for
// comparing the look of two builds pixel by pixel.
void SaveShotIfAsked(const QWindow& window) {
    const char* shot = std::getenv("TARVIK95_SHOT");
    if (shot == nullptr) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == &window) w->grab().save(QString::fromLocal8Bit(shot));
    }
}

}  // namespace

bool FirstShowProbe::eventFilter(QObject* watched, QEvent* e) {
    if (seen_ || e->type() != QEvent::Expose || !watched->isWindowType()) return false;
    auto* window = static_cast<QWindow*>(watched);
    if (!window->isExposed() || window->modality() != Qt::NonModal) return false;
    seen_ = true;
    // Once the window has painted.
    QTimer::singleShot(0, this, [this, window] {
        SaveShotIfAsked(*window);
        std::printf("first_window_ms=%.1f vmrss_kb=%ld\n", sinceStart_.nsecsElapsed() / 1e6, ResidentKilobytes());
        std::fflush(stdout);
        // The start is measured, not the tear-down; nothing is left unsaved.
        std::_Exit(0);
    });
    return false;
}

}  // namespace qtui
