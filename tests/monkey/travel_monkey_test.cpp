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
    // Plot is the one button and animates for a while: clicked as any control is.
    m.setButtonShare(0);
    const QString fault = monkey::runAndExit(m, *w, "cmdExit", monkey::eventCount(3000));
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    EXPECT_FALSE(w->animating());
}

}  // namespace
