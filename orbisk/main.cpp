// Orbisk: a Smith-chart calculator for lossless transmission lines.
#include "orbisk_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    orbisk::OrbiskWindow window;
    window.show();
    return app.exec();
}
