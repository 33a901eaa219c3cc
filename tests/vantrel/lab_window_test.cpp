// The lab exercise in the real windows: a sweep recorded from the menu against
// stepping the probe by hand through the window's controls, its plot, its CSV,
// "Measure the load" from a sweep, and an exercise of hidden loads started,
// measured and answered through the menu and its dialogs.
#include "app.h"
#include "lab_windows.h"
#include "vantrel_program.h"
#include "sweep.h"
#include "vantrel_window.h"

#include "catalogue.h"
#include "lamp.h"
#include "numbers/numbers.h"
#include "pictures.h"
#include "student_input.h"
#include "window_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using common::TextField;

class LabTest : public testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<vantrel::VantrelWindow>();
        common::installWindowMenu(*w);  // as the program does
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();  // Activate
    }
    QString text(const char* name) { return w->control<TextField>(name)->text(); }
    void click(QWidget* c) { QTest::mouseClick(c, Qt::LeftButton); }
    void click(const char* name) { click(w->control<QWidget>(name)); }
    void type(common::Form& form, const char* name, const char* t) { testing_input::typeAndLeave(form, name, t); }
    void choose(const char* entry) { testing_input::clickEntry(*w, "Load", entry); }
    // Opens the window's menu over the meter as a right-click does and
    // chooses the entry of that text; returns the entries and whether each is enabled.
    QStringList menu(const char* choose = nullptr) {
        QStringList entries;
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m) return;
            QAction* chosen = nullptr;
            for (QAction* a : m->actions()) {
                if (a->isSeparator()) continue;
                entries << a->text() + (a->isEnabled() ? "" : " (off)");
                if (choose && a->text() == QString::fromUtf8(choose)) chosen = a;
            }
            if (chosen) chosen->trigger();
            if (m->isVisible()) m->close();
        });
        QWidget* over = w->control<QWidget>("Meter");
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), over->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(over, &e);
        QApplication::processEvents();
        return entries;
    }
    // Answers the next input dialog when it opens: the text typed, then Return.
    void answerNext(const QString& input, QString* name = nullptr) {
        whenModal([=](QWidget* modal) {
            auto* ask = qobject_cast<QInputDialog*>(modal);
            if (!ask) return false;
            if (name) *name = ask->objectName();
            QLineEdit* field = ask->findChild<QLineEdit*>();
            QTest::keyClicks(field, input);
            QTest::keyClick(field, Qt::Key_Return);
            return true;
        });
    }
    // Reads the next message box when it opens, and closes it.
    void readMessage(QString* message) {
        whenModal([=](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            *message = box->text();
            box->accept();
            return true;
        });
    }
    // Runs act on the modal dialog once one opens that act takes (it gives
    // back true); looks again while the event loop runs, at most 500 times.
    void whenModal(std::function<bool(QWidget*)> act, int left = 500) {
        QTimer::singleShot(10, [=, this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && act(modal)) return;
            if (left > 0) whenModal(act, left - 1);
        });
    }
    std::unique_ptr<vantrel::VantrelWindow> w;
};

TEST_F(LabTest, TheMenuOffersTheLab) {
    const QStringList entries = menu();
    for (const char* e : {"Record a sweep", "Measure the load", "Exercise with hidden loads\u2026",
                          "Answer for this load\u2026 (off)", "Show the true load (off)"})
        EXPECT_TRUE(entries.contains(QString::fromUtf8(e))) << e << "\n" << entries.join('\n').toStdString();
    // The program's own entries below the pictures', which keep their places.
    EXPECT_EQ(entries.first(), "Copy picture");
    EXPECT_EQ(entries[4], "Record a sweep");
}

TEST_F(LabTest, TheSweepReadsAsSteppingByHand) {
    // A series load at another frequency and a reference stored at 30 cm: the
    // sweep measures at the window's present state.
    type(*w, "Freq", "750");
    choose("Load 17");
    type(*w, "PositionVar", "30");
    click("incMM");
    click("StoreRef");
    const QString position = text("PositionVar");
    menu("Record a sweep");
    vantrel::SweepWindow* sweep = w->sweepWindow();
    ASSERT_NE(sweep, nullptr);
    EXPECT_TRUE(sweep->isVisible());
    EXPECT_EQ(text("PositionVar"), position);  // the sweep leaves the probe where it was
    const auto& rows = sweep->sweep().rows;
    ASSERT_EQ(rows.size(), 511u);

    // Now by hand: the probe typed to 2 cm, then the "+" of the mm row to 53.
    type(*w, "PositionVar", "2");
    click("decMM");  // at 2 the step stops; the readouts are measured there
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(w->control<TextField>("PositionVar")->Number(), rows[i].position) << i;
        ASSERT_EQ(text("Emeas").toStdString(), rows[i].voltage) << rows[i].position;
        ASSERT_EQ(text("VSWR").toStdString(), rows[i].swr) << rows[i].position;
        const bool peak = w->control<common::Lamp>("PeakLight")->fillColor() == 0xffff0000;
        ASSERT_EQ(peak, rows[i].reading.peak) << rows[i].position;
        if (i + 1 < rows.size()) click("incMM");
    }
}

TEST_F(LabTest, ThePlotMarksTheExtremaAndSavesItsRows) {
    menu("Record a sweep");  // the open end at 62.5 cm: maxima at 12.5 and 37.5, minima at 25 and 50
    vantrel::SweepWindow* sweep = w->sweepWindow();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->windowTitle(), "Sweep along the line");
    EXPECT_EQ(sweep->size(), QSize(616, 364));
    // It stands beside the simulator (right, below, left or above) where the screen has room.
    const QRect screen = w->screen()->availableGeometry(), main = w->frameGeometry();
    const QSize size = sweep->frameGeometry().size();
    if (screen.right() - main.right() >= size.width() || screen.bottom() - main.bottom() >= size.height() ||
        main.left() - screen.left() >= size.width() || main.top() - screen.top() >= size.height()) {
        EXPECT_FALSE(sweep->frameGeometry().intersects(main));
    }
    const QImage plot = sweep->plot().userImage();
    ASSERT_EQ(plot.size(), QSize(600, 320));
    // Pixels of the plot: 48 + cm * 540 / 55 across, 216 - E / 2 * 192 down.
    auto at = [&](double cm, double volts) {
        return plot.pixel(qRound(48 + cm * 540 / 55.0), qRound(216 - volts / 2 * 192));
    };
    EXPECT_EQ(at(12.5, 1.9999), 0xffff0000u);
    EXPECT_EQ(at(37.5, 1.9999), 0xffff0000u);
    EXPECT_EQ(at(25, 0), 0xff008000u);
    EXPECT_EQ(at(50, 0), 0xff008000u);
    EXPECT_EQ(at(6.25, 1.414), 0xff0000c0u) << "the curve between the extrema";
    EXPECT_NE(sweep->plot().accessibleDescription().indexOf("Maxima (red) at 12.5, 37.5 cm"), -1);

    QTemporaryDir dir;
    const QString file = dir.filePath("sweep.csv");
    QString error;
    ASSERT_TRUE(sweep->saveCsv(file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), vantrel::sweepCsv(sweep->sweep()));
    // The picture through the pictures' code, as PNG and as SVG.
    ASSERT_TRUE(common::savePicture(sweep->plot(), dir.filePath("sweep.png"), &error)) << error.toStdString();
    ASSERT_TRUE(common::savePicture(sweep->plot(), dir.filePath("sweep.svg"), &error)) << error.toStdString();
    EXPECT_EQ(QImage(dir.filePath("sweep.png")), plot);
    QFile svg(dir.filePath("sweep.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));

    // Closing the plot hides it; the simulator goes on.
    sweep->close();
    QApplication::processEvents();
    EXPECT_FALSE(sweep->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->ended());
}

TEST_F(LabTest, MeasureTheLoadFromTheProbeAndFromASweep) {
    choose("Load 17");
    menu("Measure the load");
    vantrel::MeasureWindow* m = w->measureWindow();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    auto field = [&](const char* name) { return m->control<TextField>(name)->text(); };
    // At 20 cm the probe is at no minimum: the reading is taken, and the student told.
    EXPECT_EQ(m->control<TextField>("DistanceWl")->accessibleName(), "Distance toward the load in wavelengths");
    EXPECT_EQ(field("MinimumAt"), "20");
    EXPECT_EQ(field("LoadAt"), "66.2");
    EXPECT_NE(m->control<QLabel>("HandOverStatus")->text().indexOf("The Min lamp is not lit"), -1);

    click(m->control<QWidget>("FromSweep"));
    EXPECT_EQ(field("SwrAtMinimum"), "4.7633");
    EXPECT_EQ(field("MinimumAt"), "26.6");
    EXPECT_EQ(field("DistanceCm"), "39.6");
    EXPECT_EQ(field("DistanceWl"), "0.292");
    EXPECT_EQ(field("MinimumZ"), "10.4969");
    EXPECT_TRUE(m->control<QPushButton>("HandOver")->isEnabled());

    // The lab by hand: the reference at the maximum, the probe at the minimum.
    type(*w, "PositionVar", "14");
    click("incMM");  // 14.1: the Max lamp lights
    ASSERT_EQ(w->control<common::Lamp>("PeakLight")->fillColor(), 0xffff0000u);
    click("StoreRef");
    type(*w, "PositionVar", "26");
    for (int i = 0; i < 6; ++i) click("incMM");  // 26.6
    ASSERT_EQ(w->control<common::Lamp>("ValleyLight")->fillColor(), 0xffff0000u);
    click(m->control<QWidget>("TakeReading"));
    EXPECT_EQ(field("SwrAtMinimum"), text("VSWR").trimmed());
    EXPECT_EQ(field("MinimumAt"), "26.6");
    EXPECT_EQ(field("DistanceWl"), "0.292");

    // A typed reading is reduced when the field is left; one that cannot be, is not handed over.
    type(*m, "FrequencyAt", "1000");
    EXPECT_EQ(field("WavelengthCm"), "30");
    EXPECT_EQ(field("DistanceWl"), "0.32");  // 39.6 of 30 cm: 1.32, less two halves
    type(*m, "SwrAtMinimum", "0.9");
    EXPECT_EQ(field("DistanceWl"), "");
    EXPECT_FALSE(m->control<QPushButton>("HandOver")->isEnabled());
}

// The walk through the windows: the reading is of the place the
// probe was measured at, though the position field was cut since (clicked
// into, then left for the frequency: the check, no measurement).
TEST_F(LabTest, TheReadingIsWhereTheProbeWasMeasuredAfterThePositionWasCut) {
    choose("Load 17");
    type(*w, "PositionVar", "39");
    click("incMM");  // 39.1, a maximum
    click("StoreRef");
    type(*w, "PositionVar", "26");
    for (int i = 0; i < 6; ++i) click("incMM");  // 26.6
    ASSERT_EQ(w->control<common::Lamp>("ValleyLight")->fillColor(), 0xffff0000u);
    const QString swr = text("VSWR").trimmed();
    click("PositionVar");
    click("Freq");
    ASSERT_EQ(text("PositionVar"), " 26");
    menu("Measure the load");
    vantrel::MeasureWindow* m = w->measureWindow();
    ASSERT_NE(m, nullptr);
    click(m->control<QWidget>("TakeReading"));
    auto field = [&](const char* name) { return m->control<TextField>(name)->text(); };
    EXPECT_EQ(field("MinimumAt"), "26.6");
    EXPECT_EQ(field("SwrAtMinimum"), swr);
    EXPECT_EQ(field("DistanceWl"), "0.292");
    EXPECT_EQ(m->control<QLabel>("HandOverStatus")->text().left(38), "Orbisk gets: --vswr " + swr + " --min 0.292");
}

// A matched line read off a sweep after a short: nothing of the short's
// reading stays, nothing to hand over. The short's own reading is Infinite.
TEST_F(LabTest, AMatchedLinesSweepAfterAShortLeavesNoReading) {
    choose("WN3");
    // The main window's SWR box at the short's minimum: the reference over a residue of a voltage.
    type(*w, "PositionVar", "16");
    click("incMM");
    click("incMM");
    EXPECT_EQ(text("VSWR"), " 1208762422599.02");
    menu("Measure the load");
    vantrel::MeasureWindow* m = w->measureWindow();
    ASSERT_NE(m, nullptr);
    auto field = [&](const char* name) { return m->control<TextField>(name)->text(); };
    click(m->control<QWidget>("FromSweep"));
    EXPECT_EQ(field("SwrAtMinimum"), "Infinite");
    EXPECT_EQ(field("MinimumAt"), "16.2");
    EXPECT_TRUE(m->control<QPushButton>("HandOver")->isEnabled());
    choose("50 Ohm");
    click(m->control<QWidget>("FromSweep"));
    EXPECT_EQ(m->control<QLabel>("HandOverStatus")->text(), "The sweep shows no voltage minimum: nothing to read off.");
    for (const char* name : {"SwrAtMinimum", "MinimumAt", "DistanceCm", "DistanceWl", "MinimumZ"})
        EXPECT_EQ(field(name), "") << name;
    EXPECT_FALSE(m->control<QPushButton>("HandOver")->isEnabled());
}

// An answer too long for any number is refused as a text that is no
// impedance, and the next answer is still the first.
TEST_F(LabTest, AnOverflowingAnswerIsRefusedAndCostsNoAttempt) {
    answerNext("5");
    menu("Exercise with hidden loads\u2026");
    choose("Unknown 1");
    const QString ones = QString(400, QLatin1Char('1')) + "+j1";
    QString message;
    answerNext(ones);
    readMessage(&message);
    menu("Answer for this load\u2026");
    EXPECT_EQ(message, "'" + ones + "' is no impedance: type it in ohms, as 95+110j or 95-j110.");
    answerNext("50");
    readMessage(&message);
    menu("Answer for this load\u2026");
    EXPECT_NE(message.indexOf("A second answer shows the true load."), -1) << message.toStdString();
}

TEST_F(LabTest, AnExerciseFromTheMenu) {
    QString name;
    const QString title = QString::fromUtf8(vantrel::kWindow.caption);
    EXPECT_EQ(w->windowTitle(), title);
    answerNext("42", &name);
    menu("Exercise with hidden loads\u2026");
    EXPECT_EQ(name, "seedQuestion");
    // The exercise in the title bar, the window's client area as it was.
    EXPECT_EQ(w->windowTitle(), title + " - Exercise 42");
    auto* list = w->control<common::ListBox>("Load");
    ASSERT_EQ(list->count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list->item(i)->text(), QStringLiteral("Unknown %1").arg(i + 1));
    EXPECT_EQ(list->Text(), "");

    // The hidden load is measured as any termination; its values stay hidden.
    choose("Unknown 3");
    const auto truth = vantrel::hiddenLoads(42)[2].z;
    EXPECT_FALSE(w->control<TextField>("Zreal")->isVisible());
    const vantrel::Measurement m = vantrel::measure({20, vantrel::kHiddenPosition, truth.real(), truth.imag(), 600, 1});
    EXPECT_EQ(text("Emeas").toStdString(), vantrel::readoutText(m.E));

    // Two answers: how close the first is, the true load after the second.
    const QStringList entries = menu();
    EXPECT_TRUE(entries.contains(QString::fromUtf8("Answer for this load\u2026")));
    QString message;
    answerNext("1+1j", &name);
    readMessage(&message);
    menu("Answer for this load\u2026");
    EXPECT_EQ(name, "answerQuestion");
    EXPECT_NE(message.indexOf("far off"), -1) << message.toStdString();
    EXPECT_NE(message.indexOf("A second answer shows the true load."), -1) << message.toStdString();
    const QString truthText = QString::fromStdString(vantrel::impedanceText(truth));
    EXPECT_EQ(message.indexOf(truthText), -1);
    answerNext("2+2j");
    readMessage(&message);
    menu("Answer for this load\u2026");
    EXPECT_NE(message.indexOf("Unknown 3 is " + truthText), -1) << message.toStdString();

    // A seed that is none: told, and the exercise goes on as it was.
    answerNext("-5");
    readMessage(&message);
    menu("Exercise with hidden loads\u2026");
    EXPECT_NE(message.indexOf("not '-5'"), -1) << message.toStdString();
    EXPECT_EQ(list->count(), 5);
}

TEST_F(LabTest, TheCommandLinesExerciseReplacesTheList) {
    const common::CommandLine line =
        common::parseCommandLine({"vantrel", "--exercise", "42"}, vantrel::kProgram, vantrel::programOptions());
    ASSERT_TRUE(line.run);
    vantrel::programOptions().apply(*w, line);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(vantrel::kWindow.caption) + " - Exercise 42");
    auto* list = w->control<common::ListBox>("Load");
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(0)->text(), "Unknown 1");
    choose("Unknown 1");
    const auto truth = vantrel::hiddenLoads(42)[0].z;
    EXPECT_EQ(
        text("Emeas").toStdString(),
        vantrel::readoutText(vantrel::measure({20, vantrel::kHiddenPosition, truth.real(), truth.imag(), 600, 1}).E));
    // Without the option the list stays the catalogue.
    auto plain = std::make_unique<vantrel::VantrelWindow>();
    vantrel::programOptions().apply(
        *plain, common::parseCommandLine({"vantrel"}, vantrel::kProgram, vantrel::programOptions()));
    EXPECT_EQ(plain->control<common::ListBox>("Load")->count(), 55);
}

}  // namespace
