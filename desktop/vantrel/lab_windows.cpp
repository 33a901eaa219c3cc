/*
 * Runs the two windows that accompany the simulator. SweepWindow keeps a copy of the sweep it last
 * showed; the plot, its accessible description and the CSV all come from that copy. MeasureWindow
 * leaves its events to its logic and, on request, turns the current reading into arguments for
 * Orbisk, whose answer arrives later as status text.
 */
#include "lab_windows.h"

#include "midend/dialogs.h"
#include "hand_over.h"
#include "pictures.h"
#include "safe_write.h"
#include "vantrel_logic.h"
#include "window_menu.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace vantrel {

SweepWindow::SweepWindow(QWidget* parent) : common::Form(sweepform::kWindow, sweepform::kControls, parent) {
    // Keeps this a top-level window even when it is given a parent.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("SweepWindow"));  // vantrel-sweepwindow.png
    plot().ForeColor = colors::Black;
    describe(sweepform::kAccessible);
    onClick(sweepform::id::SaveCsv, [this] { askSaveCsv(); });
    onClick(sweepform::id::SavePlot, [this] { common::askSavePicture(*this, plot()); });
    onClick(sweepform::id::CloseSweep, [this] { close(); });
    // Copy, save and print the plot, zoom, help, as in the simulator's window.
    common::installWindowMenu(*this);
}

void SweepWindow::showSweep(const Sweep& sweep) {
    // Stored first, so that a later Save CSV writes the same sweep that is plotted.
    sweep_ = sweep;
    drawSweep(plot(), sweep_);
    plot().setAccessibleDescription(QString::fromStdString(sweepDescription(sweep_)));
    common::Form::show();
    raise();
}

// Form::closeEvent is deliberately not called: accepting the event just hides the window, and its
// sweep stays for the next showing.
void SweepWindow::closeEvent(QCloseEvent* e) { e->accept(); }

bool SweepWindow::saveCsv(const QString& file, QString* error) const {
    return common::writeWholeFile(file, QByteArray::fromStdString(sweepCsv(sweep_)), error);
}

void SweepWindow::askSaveCsv() {
    // Static, so the folder is remembered between saves for as long as the program runs; it
    // changes only after a successful one.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The remembered folder may have been removed since, so it is tested at each save.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    // The dialog's own overwrite question is off because it would concern the name as typed: for
    // "run" the file written is "run.csv".
    QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save the sweep as CSV"), QDir(folder).filePath(QString::fromLatin1(kSweepCsvFile)),
        QStringLiteral("CSV table (*.csv)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty()) return;
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".csv");
    // Asked for the very name that is written, the extension added; No is the default.
    if (QFileInfo::exists(file) && !common::askReplace(this, file)) return;
    QString error;
    if (saveCsv(file, &error)) {
        folder = QFileInfo(file).absolutePath();
        return;
    }
    const midend::Dialog failed = midend::notSaved(midend::Failed::Sweep, QDir::toNativeSeparators(file).toStdString(),
                                                   error.toStdString(), false);
    QMessageBox::warning(this, QString::fromStdString(failed.title), QString::fromStdString(failed.text));
}

MeasureWindow::MeasureWindow(const VantrelLogic& simulator, QWidget* parent)
    : common::Form(loadform::kWindow, loadform::kControls, parent), logic_(model(), simulator) {
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("MeasureWindow"));
    describe(loadform::kAccessible);
    bindHandlers(logic_, kMeasureHandlers);
    onClick(loadform::id::HandOver, [this] { handOver(); });
    onClick(loadform::id::CloseMeasure, [this] { close(); });
    // Takes a first reading during construction, without waiting for a click.
    logic_.TakeReadingClick();
}

void MeasureWindow::closeEvent(QCloseEvent* e) { e->accept(); }

void MeasureWindow::handOver() {
    const std::optional<LoadReading> r = logic().reading();
    // With no reading there is nothing to send, and the status is left as it was.
    if (!r) return;
    QStringList arguments;
    for (const std::string& a : handOverArguments(*r)) arguments << QString::fromStdString(a);
    // One hand-over at a time; the window goes on meanwhile and shows the outcome.
    if (handingOver_) return;
    handingOver_ = true;
    logic().setStatus("Handing the reading to Orbisk…");
    // Passing this as the context keeps the captured pointer valid: if the window is destroyed
    // first, the callback never runs.
    handToOrbisk(arguments, this, [this](const HandOverResult& result) {
        handingOver_ = false;
        logic().setStatus(result.message.toStdString());
    });
}

}  // namespace vantrel
