// One pointer move over a bound control of the shown main window, on the
// Qt peers (offscreen), through to the help labels' new captions: the move
// event goes through Qt's delivery to the check box's widget, the program
// looks the key up, and both labels take their text and fit it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "QtBench.h"
#include "qt/PeerSupport.h"

namespace {

void MoveOver(QWidget& w) {
    const QPointF at(w.width() / 2.0, w.height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

void BM_InstantHelpPointerMoveQt(benchmark::State& state) {
    qtbench::ShownMainWindow shown;
    auto& window = shown.Window();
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
}
BENCHMARK(BM_InstantHelpPointerMoveQt)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
