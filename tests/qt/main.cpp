// The Qt tests run on Qt's offscreen platform with the look of the program,
// one application for all of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "qt/Look.h"

int main(int argc, char** argv) {
    // No screen is needed or used, also where one is at hand.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The windows are tested with the bitmap dialog font, and again with
    // only its substitute, as on a machine without it.
    qtui::ApplyWin95Look(app, std::getenv("TARVIK_TEST_SUBSTITUTE_FONT") ? QString() : QString(qtui::kBitmapFontFile));
    return RUN_ALL_TESTS();
}
