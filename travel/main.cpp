// Travel: the traveling-wave animator.
#include "travel_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    travel::TravelWindow window;
    window.show();
    return app.exec();
}
