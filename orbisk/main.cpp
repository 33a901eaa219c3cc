// Orbisk: a Smith-chart calculator for lossless transmission lines.
#include "orbisk_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Ties the window to its desktop entry and icon (on Wayland too).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.rflineteaching.Orbisk"));
    orbisk::OrbiskWindow window;
    window.show();
    return app.exec();
}
