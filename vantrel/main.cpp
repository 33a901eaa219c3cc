// Vantrel: the slotted measuring-line simulator.
#include "vantrel_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Ties the window to its desktop entry and icon (on Wayland too).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.rflineteaching.Vantrel"));
    vantrel::VantrelWindow window;
    window.show();
    return app.exec();
}
