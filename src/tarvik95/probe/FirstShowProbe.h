#pragma once
#include <QElapsedTimer>
#include <QObject>

namespace qtui {

// For the start-up benchmark: with TARVIK95_EXIT_AFTER_SHOW=1 the program
// prints how long it took to show its first modeless window and its
// resident memory then, and quits; with TARVIK95_SHOT=FILE.png it also
// saves that window's picture.
class FirstShowProbe : public QObject {
public:
    // Installs itself on the application when the variable is set.
    static void InstallIfAsked(QObject& app, const QElapsedTimer& sinceStart);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit FirstShowProbe(QObject& app, const QElapsedTimer& sinceStart);
    const QElapsedTimer& sinceStart_;
    bool seen_ = false;
};

// VmRSS of this process in kB, 0 where /proc does not tell.
long ResidentKilobytes();

}  // namespace qtui
