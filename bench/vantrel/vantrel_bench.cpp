// One whole Vantrel event: a choice in the termination list reloads the line
// figure from its file, draws the carriage, measures and redraws the meter.
#include "vantrel_window.h"

#include <QApplication>
#include <QListWidget>

#include "form.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ListChoice(benchmark::State& state) {
    vantrel::VantrelWindow w;
    w.show();
    QApplication::processEvents();
    auto* list = w.control<common::ListBox>("Load");
    int row = 0;
    for (auto _ : state) {
        list->setCurrentRow(row);  // runs the list's handler
        row = (row + 1) % list->count();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ListChoice)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
