/*
 * Joins the chart window and its measurement dialog to the logic objects that do the calculating.
 * Clicks and edits reach the logic through the bound handler tables, and a load found in the
 * dialog comes back through its accepted callback. Options from the command line and from the
 * local socket both pass through takeArguments. The dialog is made on first request, so
 * measuredLoad has to run before showMeasuredLoad.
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
std::vector<std::string> handOverTokens(const QStringList& tokens) {
    std::vector<std::string> out;
    for (const QString& t : tokens) out.push_back(t.toStdString());
    return out;
}

MeasuredLoadWindow::MeasuredLoadWindow(double Zo)
    : common::Form(kMeasuredLoadWindow, kMeasuredLoadControls), logic_(model(), Zo) {
    setObjectName(QStringLiteral("MeasuredLoad"));
    describe(kMeasuredAccessible);
    bindHandlers(logic_, kMeasuredLoadHandlers);
    onClick(measid::MeasOK, [this] {
        // Without a load the dialog stays open for another try; with one it is hidden before the
        // callback runs.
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

// SC_ has to stay declared ahead of logic_, which is built from *SC_.
OrbiskWindow::OrbiskWindow(QWidget* parent)
    : common::Form(kWindow, kControls, parent), SC_(&widget<common::Surface>(id::SC)), logic_(model(), *SC_, *this) {
    describe(kAccessible);
    logic_.FormLoad();

    bindHandlers(logic_, kHandlers);
    // The drawings' descriptions follow what they show, in the core's words.
    new common::DrawingDescriptions(*this, kControls, [this](common::ControlId id) { return logic_.describe(id); });
}

OrbiskWindow::~OrbiskWindow() = default;

MeasuredLoadDialogLogic& OrbiskWindow::measuredLoad() {
    if (!measured_) {
        measured_ = std::make_unique<MeasuredLoadWindow>(model().number(id::Zo));
        // The Qt::Dialog flag keeps it a window of its own despite the parent. The unique_ptr
        // deletes it before the QObject base deletes its children, so it is freed once.
        measured_->setParent(this, Qt::Dialog);
        measured_->setWindowModality(Qt::WindowModal);
        measured_->accepted = [this](const MeasuredLoad& m) { logic_.LoadFromMeasurement(m); };
    }
    return measured_->logic();
}

void OrbiskWindow::showMeasuredLoad() {
    if (measured_->zoom() != zoom()) measured_->setZoom(zoom());
    // Both centres are halves of a size: a 400x300 window at (100,100) has its centre at
    // (299,249), a 200x100 dialog at (99,49), so the dialog goes to (200,200).
    measured_->move(geometry().center() - measured_->rect().center());
    measured_->show();
    measured_->raise();
    measured_->activateWindow();
}

std::unique_ptr<common::Surface> OrbiskWindow::blankChart() const {
    auto blank = std::make_unique<common::Surface>();
    blank->setObjectName(QStringLiteral("BlankChart"));
    blank->setFont(SC_->font());
    blank->resize(kBlankPage.width / 15, kBlankPage.height / 15);  // twips to pixels at 100 %
    blank->setBackColor(qRgb(255, 255, 255));
    OrbiskLogic::drawBlankChart(*blank, logic_.admittanceGrid());
    return blank;
}

void OrbiskWindow::printBlankChart() {
    const std::unique_ptr<common::Surface> blank = blankChart();
    common::askPrint(*this, blank.get(), QPageSize(QPageSize::A4));
}

QString OrbiskWindow::takeArguments(const QStringList& tokens) {
    const HandOver h = parseHandOver(handOverTokens(tokens));
    // Returning before applyHandOver is what leaves the window unchanged on a refusal.
    if (!h.ok()) return QString::fromStdString(handOverRefusal(h.error));
    logic_.applyHandOver(h);
    // An open window a load was handed to comes to the front.
    if (isVisible()) {
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
    }
    // ArgumentServer::read sends an empty text as "ok".
    return {};
}

bool OrbiskWindow::listenForArguments(const QString& name) {
    // The old server goes first: still listening on the same name, it would answer the new one's
    // probe and keep it from listening.
    delete server_;
    server_ = new common::ArgumentServer(
        name, [this](const QStringList& tokens) { return takeArguments(tokens); }, this);
    return server_->listening();
}

}  // namespace orbisk
