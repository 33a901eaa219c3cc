// GoogleTest entry point for tests that build real windows: one QApplication
// for the whole run, on the offscreen platform unless QT_QPA_PLATFORM names
// another (CTest sets it to offscreen).
#include <QApplication>

#include <gtest/gtest.h>

#include <string_view>

int main(int argc, char** argv) {
    // Listing the test cases (CTest's discovery, when the executable is built)
    // opens no window: it needs no display, and leaves nothing for the leak
    // checker of the sanitizer build.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--gtest_list_tests") {
            testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
