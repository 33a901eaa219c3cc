#include "app.h"

#include "form.h"

#include <QApplication>

namespace common {

int runProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<std::unique_ptr<Form>()>& make) {
    QApplication app(argc, argv);
    // Ties the window to its desktop entry and icon (on Wayland too).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(info.desktopId));
    std::unique_ptr<Form> window = make();
    window->show();
    return app.exec();
}

void showHelp(QWidget*) {}
void showAbout(QWidget*) {}

}  // namespace common
