// At a scale factor of 2 (CTest sets QT_SCALE_FACTOR=2 for this test) the
// Orbisk and Travel windows are twice as large in device pixels, drawn at
// device pixels, and their readouts are unchanged.
#include "orbisk_window.h"
#include "surface.h"
#include "travel_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Device pixels of color c in the column of the surface's backing image at x,
// between the user heights top and bottom.
int inColumn(const common::Surface& s, double x, QRgb c, double top = 1e9, double bottom = -1e9) {
    const QImage img = s.deviceImage();
    const int column = static_cast<int>(s.toPixels(x, 0).x() * 2);
    const int from = static_cast<int>(std::clamp(s.toPixels(x, top).y() * 2, 0.0, double(img.height())));
    const int to = static_cast<int>(std::clamp(s.toPixels(x, bottom).y() * 2 + 1, 0.0, double(img.height())));
    int n = 0;
    for (int y = from; y < to; ++y) n += img.pixel(column, y) == c;
    return n;
}

TEST(HiDpi, OrbiskIsTwiceAsLargeAndDrawsAtDevicePixels) {
    orbisk::OrbiskWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.devicePixelRatioF(), 2.0);
    EXPECT_EQ(w.size() * 2, QSize(1100, 948));
    auto& sc = *w.control<common::Surface>("SC");
    EXPECT_EQ(sc.deviceImage().size(), QSize(770, 770));
    QTest::mouseClick(w.control<QPushButton>("Imaginary"), Qt::LeftButton);
    // The real axis is a 1-pixel line: 2 device pixels thick.
    EXPECT_EQ(inColumn(sc, -0.95, qRgb(136, 136, 255), 0.05, -0.05), 2);
    w.control<QLineEdit>("Realvalue")->setText("100");
    w.control<QLineEdit>("Length")->setText("0.125");
    QTest::mouseClick(w.control<QPushButton>("RotatetoGen"), Qt::LeftButton);
    EXPECT_EQ(w.control<QLineEdit>("ValVSWR")->text(), " 2");
    EXPECT_EQ(w.control<QLineEdit>("ZrR")->text(), " 40");
    EXPECT_EQ(w.control<QLineEdit>("ZrI")->text(), "-30");
}

TEST(HiDpi, TravelIsTwiceAsLargeAndDrawsAtDevicePixels) {
    travel::TravelWindow w;
    w.setPaced(false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.size() * 2, QSize(1340, 982));
    QTest::mouseClick(w.control<QPushButton>("cmdPlot"), Qt::LeftButton);
    EXPECT_TRUE(w.control<QLineEdit>("VoltSWR")->text().startsWith(" 79.5"));
    auto& plot = *w.control<common::Surface>("Plotbox");
    EXPECT_EQ(plot.deviceImage().size(), QSize(plot.innerSize() * 2));
    // Between the source and the line, the two leads (pen width 2) are 4 device pixels each.
    EXPECT_EQ(inColumn(plot, -0.3, 0xff000000), 8);
}

}  // namespace
