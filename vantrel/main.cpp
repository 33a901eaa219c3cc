// Vantrel: the slotted measuring-line simulator.
#include "vantrel_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vantrel::VantrelWindow window;
    window.show();
    return app.exec();
}
