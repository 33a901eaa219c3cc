// The Orbisk window under a seeded monkey: the grid buttons, Plot and the two
// rotations among the clicks, their inputs typed at the extremes, the chart's
// menu and the window it opens, then Exit.
#include "monkey.h"
#include "orbisk_window.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OrbiskMonkey, RandomEventsKeepTheWindowRunningAndItsFieldsReadable) {
    auto w = std::make_unique<orbisk::OrbiskWindow>();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QApplication::processEvents();
    monkey::Monkey m(*w, monkey::seed(20261223));
    m.avoid(QStringLiteral("Exit"));
    m.addExtremes({"Realvalue", "Imagvalue", "Zo", "Length"}, {"Plot", "RotatetoGen", "RotatetoLoad"}, 8);
    // The chart's own menu: the load from VSWR and minimum (its window then
    // part of the run), the layers; a printer's dialog is cancelled.
    m.addMenuEvent(3);
    const QString fault = monkey::runAndExit(m, *w, "Exit", monkey::eventCount(2500));
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
}

}  // namespace
