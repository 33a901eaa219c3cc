// GoogleTest entry point for tests that build real windows: one QApplication
// for the whole run, on the platform CTest chooses (offscreen).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
