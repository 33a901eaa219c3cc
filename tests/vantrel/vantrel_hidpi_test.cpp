// At a scale factor of 2 (QT_SCALE_FACTOR=2, set by CTest for this test) the
// window is twice as large in device pixels, the drawing is made at device
// pixels, and readouts are unchanged.
#include "surface.h"
#include "vantrel_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(VantrelHiDpi, TwiceAsLargeDrawnAtDevicePixelsSameReadouts) {
    vantrel::VantrelWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    ASSERT_EQ(w.devicePixelRatioF(), 2.0);
    EXPECT_EQ(w.size() * w.devicePixelRatioF(), QSize(1314, 568));

    auto& slide = *w.control<common::Surface>("Slide");
    const QImage device = slide.deviceImage();
    EXPECT_EQ(device.size(), QSize(1250, 274));
    // A 1-pixel line at the surface's own scale.
    slide.Cls();
    slide.DrawWidth = 1;
    slide.Line(0, 1, 50, 1, 0xff000000);
    const QImage img = slide.deviceImage();
    const int column = static_cast<int>(slide.toPixels(25, 0).x() * 2);
    int black = 0;
    for (int y = 0; y < img.height(); ++y) black += img.pixel(column, y) == 0xff000000;
    EXPECT_EQ(black, 2) << "a thin line is 2 device pixels wide";

    QTest::mouseClick(w.control<QPushButton>("incCM"), Qt::LeftButton);
    EXPECT_EQ(w.control<common::TextField>("PositionVar")->text(), " 21");
    EXPECT_EQ(w.control<common::TextField>("Emeas")->text(), " .9635");
}

}  // namespace
