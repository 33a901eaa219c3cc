/*
 * Drives two side windows of the simulator: one plots a sweep and writes it as CSV, the other
 * works on a load reading and hands it to Orbisk. SweepWindow keeps the sweep last given to
 * showSweep, and both plot and CSV come from that copy. MeasureWindow feeds the simulator's probe
 * reading or sweep to logic_, which also shows how a hand-over is going.
 */
#include "lab_windows.h"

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
    setWindowFlag(Qt::Window);
    plot().setPictureName(QStringLiteral("sweep"));  // vantrel-sweep.png
    plot().ForeColor = colors::Black;
    describe(sweepform::kAccessible);
    onClick(sweepform::id::SaveCsv, [this] { askSaveCsv(); });
    onClick(sweepform::id::SavePlot, [this] { common::askSavePicture(*this, plot()); });
    onClick(sweepform::id::CloseSweep, [this] { close(); });
    // Copy, save and print the plot, zoom, help, as in the simulator's window.
    common::installWindowMenu(*this);
}

void SweepWindow::showSweep(const Sweep& sweep) {
    sweep_ = sweep;
    drawSweep(plot(), sweep_);
    QStringList lines;
    for (const std::string& line : sweepReadings(sweep_)) lines << QString::fromStdString(line);
        // Runs once, after the loop: the loop's body is only the statement on its own line.
        plot().setAccessibleDescription(lines.join(QLatin1Char('\n')));
    common::Form::show();
    raise();
}

void SweepWindow::closeEvent(QCloseEvent* e) { e->accept(); }

bool SweepWindow::saveCsv(const QString& file, QString* error) const {
    return common::writeWholeFile(file, QByteArray::fromStdString(sweepCsv(sweep_)), error);
}

void SweepWindow::askSaveCsv() {
    // Static, so all sweep windows share the folder until the program ends. It moves only after a
    // successful save, and falls back to the home directory when it is empty or no longer exists.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    // The dialog's own overwrite question is off because it would concern the name as typed: "run"
    // may be free while run.csv, the name written, exists.
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save the sweep as CSV"),
                                                QDir(folder).filePath(QStringLiteral("vantrel-sweep.csv")),
                                                QStringLiteral("CSV table (*.csv)"), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty()) return;
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".csv");
    // Asked for the very name that is written, the extension added; No is the default.
    if (QFileInfo::exists(file)) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("File exists"),
                        QStringLiteral("\"%1\" already exists.\nDo you want to replace it?").arg(QFileInfo(file).fileName()),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName(QStringLiteral("replaceQuestion"));
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes) return;
    }
    QString error;
    if (saveCsv(file, &error)) folder = QFileInfo(file).absolutePath();
    else QMessageBox::warning(this, QStringLiteral("Sweep not saved"),
                              QStringLiteral("Could not save \"%1\".\n%2").arg(QDir::toNativeSeparators(file), error));
}

MeasureWindow::MeasureWindow(const VantrelLogic& simulator, QWidget* parent)
    : common::Form(loadform::kWindow, loadform::kControls, parent), simulator_(simulator), logic_(model()) {
    setWindowFlag(Qt::Window);
    describe(loadform::kAccessible);
    namespace field = loadform::id;
    onClick(field::TakeReading, [this] { logic_.takeReading(simulator_.probeReading()); });
    onClick(field::FromSweep, [this] { logic_.fromSweep(simulator_.sweep()); });
    // The loop variable has the same name as the namespace alias, yet field::SwrAtMinimum still
    // resolves: a name before :: is looked up only among namespaces, types and templates.
    for (common::ControlId field : {field::SwrAtMinimum, field::MinimumAt, field::LoadAt, field::FrequencyAt})
        onLostFocus(field, [this] { logic_.compute(); });
    onClick(field::HandOver, [this] { handOver(); });
    onClick(field::CloseMeasure, [this] { close(); });
    logic_.takeReading(simulator_.probeReading());
}

void MeasureWindow::closeEvent(QCloseEvent* e) { e->accept(); }

void MeasureWindow::handOver() {
    const std::optional<LoadReading> r = logic_.reading();
    if (!r) return;
    QStringList arguments;
    for (const std::string& a : handOverArguments(*r)) arguments << QString::fromStdString(a);
    // One hand-over at a time; the window goes on meanwhile and shows the outcome.
    if (handingOver_) return;
    // Flag and status are set before the call, so the callback has the last word even if it runs
    // at once. Set afterwards, the flag would then stay true and block every later hand-over.
    handingOver_ = true;
    logic_.setStatus("Handing the reading to Orbisk…");
    handToOrbisk(arguments, this, [this](const HandOverResult& result) {
        handingOver_ = false;
        logic_.setStatus(result.message.toStdString());
    });
}

}  // namespace vantrel
