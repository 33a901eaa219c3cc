/*
 * Joins the chart's window and its measured-load dialog to the logic objects behind them. A load
 * reaches the chart by two paths: the dialog's OK hands a MeasuredLoad to its accepted callback,
 * and takeArguments parses tokens, given directly or received by the ArgumentServer, and applies
 * them. Menu choices arrive in menuChosen, which opens the dialog, prints a blank chart or
 * switches a layer and then calls layersChanged.
 */
#include "orbisk_window.h"

#include "drawing_descriptions.h"
#include "hand_over.h"
#include "instance.h"
#include "orbisk_controls.h"
#include "pictures.h"
#include "surface.h"

#include <QCloseEvent>
#include <QPageSize>

namespace orbisk {
namespace {

constexpr common::AccessibleText kMeasuredAccessible[] = {
    {"MeasVSWR", "VSWR"},
    {"MeasMinimum", "Minimum to load, wavelengths"},
    {"MeasCm", "or in centimetres"},
    {"MeasFreq", "at the frequency, MHz"},
    {"MeasZmin", "Z at the minimum, ohms"},
};

}  // namespace

std::vector<std::string> handOverTokens(const QStringList& tokens) {
    std::vector<std::string> out;
    for (const QString& t : tokens) out.push_back(t.toStdString());
    return out;
}

MeasuredLoadWindow::MeasuredLoadWindow(double Zo)
    : common::Form(kMeasuredLoadWindow, kMeasuredLoadControls), logic_(model(), Zo) {
    setObjectName(QStringLiteral("MeasuredLoad"));
    describe(kMeasuredAccessible);
    onLostFocus(measid::MeasVSWR, [this] { logic_.MeasVSWRLostFocus(); });
    onLostFocus(measid::MeasCm, [this] { logic_.MeasCmLostFocus(); });
    onLostFocus(measid::MeasFreq, [this] { logic_.MeasFreqLostFocus(); });
    onClick(measid::MeasOK, [this] {
        // Without a value the dialog stays open; with one it is hidden before the load is passed
        // on.
        const std::optional<MeasuredLoad> m = logic_.MeasOKClick();
        if (!m) return;
        hide();
        if (accepted) accepted(*m);
    });
    onClick(measid::MeasCancel, [this] { hide(); });
    // Return is OK, after the field with the focus has done its check; Escape is Cancel.
    setDialogKeys(measid::MeasOK, measid::MeasCancel);
}

void MeasuredLoadWindow::closeEvent(QCloseEvent* e) {
    // Closing this window only puts it away; the chart's window stays.
    e->accept();
}

// SC_ has to be declared before logic_ in the class: members are initialised in declaration order,
// and logic_ is handed *SC_.
OrbiskWindow::OrbiskWindow(QWidget* parent)
    : common::Form(kWindow, kControls, parent),
      SC_(&widget<common::Surface>(id::SC)),
      logic_(model(), *SC_, *this) {
    describe(kAccessible);
    SC_->setPictureName(QStringLiteral("chart"));  // orbisk-chart.png
    logic_.FormLoad();

    bindHandlers(logic_, kHandlers);
    // The drawings' descriptions follow what they show, in the core's words.
    new common::DrawingDescriptions(*this, kControls, [this](common::ControlId id) { return logic_.describe(id); });
}

OrbiskWindow::~OrbiskWindow() = default;

void OrbiskWindow::menuChosen(int action) {
    const auto chosen = static_cast<MenuAction>(action);
    switch (chosen) {
        case MenuAction::LoadFromMeasurement: askMeasuredLoad(); return;
        case MenuAction::PrintBlankChart: printBlankChart(); return;
        case MenuAction::AdmittanceGrid:
        case MenuAction::WavelengthScales:
            // The layer is switched before layersChanged runs, since the callback set in main
            // reads the new state from the logic to save it.
            logic_.menuAction(chosen);
            if (layersChanged) layersChanged();
            return;
    }
}

void OrbiskWindow::askMeasuredLoad() {
    const double Zo = model().number(id::Zo);
    // One window, which keeps what was typed for the next time.
    if (!measured_) {
        measured_ = std::make_unique<MeasuredLoadWindow>(Zo);
        // Qt::Dialog keeps this a window of its own; as a plain child it would lie inside the
        // chart's window. The unique_ptr deletes it before QWidget's destructor deletes the
        // remaining children, so having a parent too causes no second delete.
        measured_->setParent(this, Qt::Dialog);
        measured_->setWindowModality(Qt::WindowModal);
        measured_->accepted = [this](const MeasuredLoad& m) { logic_.LoadFromMeasurement(m); };
    }
    // The chart's Zo as it is now.
    measured_->logic().setZo(Zo);
    if (measured_->zoom() != zoom()) measured_->setZoom(zoom());
    // Centres the dialog, after the zoom is settled: with the chart's centre at (600, 400) and a
    // 300 x 200 dialog, whose own centre is (149, 99), it moves to (451, 301).
    measured_->move(geometry().center() - measured_->rect().center());
    measured_->show();
    measured_->raise();
    measured_->activateWindow();
}

std::unique_ptr<common::Surface> OrbiskWindow::blankChart() const {
    auto blank = std::make_unique<common::Surface>();
    blank->setObjectName(QStringLiteral("BlankChart"));
    blank->setPictureName(QStringLiteral("blank-chart"));  // orbisk-blank-chart.pdf
    blank->setFont(SC_->font());
    blank->resize(kBlankPage.width / 15, kBlankPage.height / 15);  // twips to pixels at 100 %
    blank->setBackColor(qRgb(255, 255, 255));
    // The blank sheet follows the admittance layer's present setting; the wavelength scales'
    // setting is not passed.
    OrbiskLogic::drawBlankChart(*blank, logic_.admittanceGrid());
    return blank;
}

void OrbiskWindow::printBlankChart() {
    const std::unique_ptr<common::Surface> blank = blankChart();
    common::askPrint(*this, blank.get(), QPageSize(QPageSize::A4));
}

QString OrbiskWindow::takeArguments(const QStringList& tokens) {
    const HandOver h = parseHandOver(handOverTokens(tokens));
    // A refused line returns its reason before the logic is touched, so the chart stays as it was;
    // an empty string means taken.
    if (!h.ok()) return QStringLiteral("orbisk: %1").arg(QString::fromStdString(h.error));
    logic_.applyHandOver(h);
    // An open window a load was handed to comes to the front.
    if (isVisible()) {
        // A minimised window still counts as visible, and raise alone would not restore it.
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
    }
    return {};
}

bool OrbiskWindow::listenForArguments(const QString& name) {
    // The old server goes first, so that it no longer holds the name when the new one tries to
    // listen.
    delete server_;
    server_ = new common::ArgumentServer(name, [this](const QStringList& tokens) { return takeArguments(tokens); }, this);
    return server_->listening();
}

}  // namespace orbisk
