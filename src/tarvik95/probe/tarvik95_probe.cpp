// tarvik95 as shipped, with the start-up benchmark's probe: with
// TARVIK95_EXIT_AFTER_SHOW=1 it reports when its first window showed and
// quits.
#include <QApplication>
#include <QElapsedTimer>

#include "tarvik95/probe/FirstShowProbe.h"
#include "tarvik95/StartUp.h"

int main(int argc, char** argv) {
    return qtui::RunTarvik95(argc, argv, [](QApplication& app, const QElapsedTimer& sinceStart) {
        qtui::FirstShowProbe::InstallIfAsked(app, sinceStart);
    });
}
