// The Travel window under a seeded monkey, its animation unpaced: Plot among
// the clicks with every input typed at the extremes, the Y/N switches and the
// repetitions, then Exit.
#include "monkey.h"
#include "travel_window.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TravelMonkey, RandomEventsKeepTheWindowRunningAndItsFieldsReadable) {
    auto w = std::make_unique<travel::TravelWindow>();
    w->setPaced(false);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QApplication::processEvents();
    monkey::Monkey m(*w, monkey::seed(20261224));
    m.avoid(QStringLiteral("cmdExit"));
    // Plot is the one button and animates for a while: a small share of clicks.
    m.setButtonShare(2);
    // One Plot draws the whole animation, up to two periods, inside its handler
    // (under a second here under the sanitizers): a wider bound for a busy machine.
    m.setBoundMs(5000);
    // The Y/N switches turn to "N" at any other text: "Y" often enough that
    // the pattern and its ratio are drawn.
    m.addTexts({"Y", "Y", "y", "N", "2", "3", "0.5", ".9", "-0.3", "45", "-180", "0.1"});
    m.addExtremes({"magGamma", "angGamma", "atten", "phase", "Reps", "Speed"}, {"cmdPlot"}, 1);
    // Both switches back on now and then, typed as a student types them.
    m.addEvent(QStringLiteral("switches on"), 3, [&](std::mt19937&) {
        for (const char* name : {"PlotToT", "plotSWR"}) {
            auto* f = w->control<common::TextField>(name);
            QTest::mouseClick(f, Qt::LeftButton);
            f->selectAll();
            QTest::keyClick(f, Qt::Key_Delete);
            QTest::keyClick(f, 'Y');
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QStringLiteral("PlotToT and plotSWR set to Y");
    });
    const QString fault = monkey::runAndExit(m, *w, "cmdExit", monkey::eventCount(2000));
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    EXPECT_FALSE(w->animating());
}

}  // namespace
