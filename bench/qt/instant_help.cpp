// One pointer move over a bound control of the shown main window, on the
// Qt peers (offscreen), through to the help labels' new captions: the move
// event goes through Qt's delivery to the check box's widget, the program
// looks the key up, and both labels take their text and fit it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <cstdlib>
#include <memory>

#include "app/Application.h"
#include "app/Main.h"
#include "platform/Platform.h"
#include "qt/Look.h"
#include "qt/PeerSupport.h"
#include "qt/QtDisplay.h"
#include "qt/QtPeerFactory.h"
#include "run/Program.h"
#include "support/SampleDrive.h"
#include "support/TempDrive.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace {

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

void MoveOver(QWidget& w) {
    const QPointF at(w.width() / 2.0, w.height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

void BM_InstantHelpPointerMoveQt(benchmark::State& state) {
    testsupport::TempDrive temp;
    temp.WriteFile("MSDOS.SYS", testsupport::SampleMsdosSys());
    temp.SetDosAttributes("MSDOS.SYS", kSystemAttributes);
    platform::Platform platform(temp.Config());
    qtui::QtPeerFactory factory;
    qtui::QtDisplay display(factory, "Tarvik 95");
    app::Application application(platform, display);
    application.GetProgram().Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    app::Main(application);
    auto& window = application.frmTarvik();
    QApplication::processEvents();
    QWidget* boxes[] = {qtui::WidgetOf(window.chkBootMenu), qtui::WidgetOf(window.chkBootKeys)};
    auto* title = qobject_cast<QLabel*>(qtui::WidgetOf(window.lblInstantHelpTitle));
    if (boxes[0] == nullptr || boxes[1] == nullptr || title == nullptr) {
        state.SkipWithError("no widgets");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        MoveOver(*boxes[next]);
        next ^= 1;
    }
    if (!title->text().startsWith("Boot")) state.SkipWithError("no help shown");
    window.Hide();
    QApplication::processEvents();
}
BENCHMARK(BM_InstantHelpPointerMoveQt)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    qtui::ApplyWin95Look(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
