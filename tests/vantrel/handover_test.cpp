// "Hand to Orbisk" against an Orbisk that never answers: the click returns at
// once, the simulator's windows go on taking clicks while the exchange runs,
// and the outcome is shown when the exchange gives up (a few seconds).
#include "lab_windows.h"
#include "vantrel_window.h"

#include "dripping_peer.h"
#include "instance.h"
#include "student_input.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(HandOver, ASilentOrbiskLeavesTheWindowFree) {
    QTemporaryDir tmp;
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    testing_peer::DrippingPeer peer(QFile::encodeName(common::instancePath(common::instanceName("orbisk"))));
    ASSERT_TRUE(peer.listening());

    vantrel::VantrelWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    testing_input::clickEntry(w, "Load", "Load 17");
    vantrel::MeasureWindow m(w.logic());
    m.show();
    QTest::mouseClick(m.control<QWidget>("FromSweep"), Qt::LeftButton);
    auto* hand = m.control<QPushButton>("HandOver");
    ASSERT_TRUE(hand->isEnabled());
    auto status = [&] { return m.control<QLabel>("HandOverStatus")->text(); };

    QTest::mouseClick(hand, Qt::LeftButton);
    // Returned before any answer could come: the outcome needs the window's loop.
    EXPECT_EQ(status(), "Handing the reading to Orbisk…");
    // Meanwhile the simulator takes clicks, and a second press starts no second exchange.
    const QString before = w.control<common::TextField>("PositionVar")->text();
    QTest::mouseClick(w.control<QWidget>("incCM"), Qt::LeftButton);
    EXPECT_NE(w.control<common::TextField>("PositionVar")->text(), before);
    QTest::mouseClick(hand, Qt::LeftButton);
    EXPECT_EQ(status(), "Handing the reading to Orbisk…");

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (status() == "Handing the reading to Orbisk…" && std::chrono::steady_clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(status(), QStringLiteral("Orbisk refused the reading: %1").arg(common::kNoAnswer));
    EXPECT_EQ(peer.taken(), 1);
    EXPECT_GT(peer.dripped(), 1) << "the peer went on sending";
    saved.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", saved);
}

}  // namespace
