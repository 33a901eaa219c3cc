#include "help.h"

#include "midend/about.h"
#include "midend/dialogs.h"
#include "form.h"
#include "palette.h"
#include "program.h"
#include "zoom.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace common {

namespace {

QString latin(const char* s) { return QString::fromLatin1(s); }

// One help window per program, closed with the program's window.
QHash<QString, QPointer<QTextBrowser>>& helpWindows() {
    static QHash<QString, QPointer<QTextBrowser>> windows;
    return windows;
}

// The help window's size at 100 %, logical pixels.
constexpr QSize kHelpSize(640, 600);
constexpr const char* kHelpZoomProperty = "rflZoom";
constexpr const char* kHelpFrameProperty = "rflFrame";  // the desktop's frame last fitted to, pixels

// The help window at its zoom's size as far as the available area of its
// screen holds it with the desktop's frame, and all of it on that area.
void fitHelp(QTextBrowser& help) {
    const QScreen* s = help.screen();
    if (!s) return;
    const QRect avail = s->availableGeometry();
    const QSize frame = help.frameGeometry().size() - help.size();
    help.setProperty(kHelpFrameProperty, frame);
    const QSize size = fittedWindowSize(kHelpSize * (helpZoom(help) / 100.0), frame, avail.size());
    if (size != help.size()) help.resize(size);
    if (!help.isVisible()) return;
    const QPoint place = placedOnScreen(QRect(help.frameGeometry().topLeft(), size + frame), avail);
    if (place != help.frameGeometry().topLeft()) help.move(place);
}

// The desktop adds its frame once the help is on the screen, or changes it
// later (a move tells): the size and the place are fitted again then, as the
// program's window does.
class HelpPlacement : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* help = qobject_cast<QTextBrowser*>(watched);
        if (help && (e->type() == QEvent::Show || e->type() == QEvent::Move)) {
            const QSize frame = help->frameGeometry().size() - help->size();
            if (e->type() == QEvent::Show || help->property(kHelpFrameProperty).toSize() != frame) fitHelp(*help);
        }
        return QObject::eventFilter(watched, e);
    }
};
// The About box's picture of the program's icon, logical pixels.
constexpr int kAboutIconPixels = 64;

}  // namespace

int helpZoom(const QTextBrowser& help) {
    const int z = help.property(kHelpZoomProperty).toInt();
    return z ? z : 100;
}

void setHelpZoom(QTextBrowser& help, int percent) {
    percent = boundedZoom(percent);
    if (percent == helpZoom(help)) return;
    help.setProperty(kHelpZoomProperty, percent);
    // The text in the application's font times the zoom; the window as much
    // larger as the available area of its screen holds, and placed on it.
    QFont f = QApplication::font(&help);
    if (f.pixelSize() > 0) f.setPixelSize(zoomedFontPixels(f.pixelSize(), percent));
    else f.setPointSizeF(f.pointSizeF() * percent / 100.0);
    help.setFont(f);
    fitHelp(help);
}

QString helpResource(const ProgramInfo& info) { return QStringLiteral(":/help/%1.html").arg(latin(info.name)); }

QString aboutText(const ProgramInfo& info, const QString& caption) {
    const QByteArray version = programVersion().toUtf8(), title = caption.toUtf8();
    return QString::fromStdString(aboutHtml(info.title, std::string_view(version.constData(), size_t(version.size())),
                                            info.summary, std::string_view(title.constData(), size_t(title.size()))));
}

void closeHelpWith(QWidget& window, const ProgramInfo& info) {
    const QString name = latin(info.name);
    QObject::connect(&window, &QObject::destroyed, [name] { delete helpWindows().take(name).data(); });
}

void showHelp(QWidget* window) {
    const ProgramInfo* info = programOf(window);
    if (!info) return;
    QPointer<QTextBrowser>& help = helpWindows()[latin(info->name)];
    if (!help) {
        help = new QTextBrowser;
        help->setObjectName(QStringLiteral("help"));
        help->setWindowTitle(QString::fromStdString(midend::helpTitle(info->title)));
        help->setWindowIcon(programIcon(*info));
        help->setPalette(lightPalette());
        help->setOpenExternalLinks(false);
        help->setSource(QUrl(QStringLiteral("qrc") + helpResource(*info)));
        help->resize(kHelpSize);
        help->installEventFilter(new HelpPlacement(help));
        // The help opens at its program's zoom and follows it; its own keys
        // zoom the help alone, as they zoom the program's window there.
        QTextBrowser* browser = help;
        auto key = [browser](QList<QKeySequence> keys, auto zoom) {
            auto* a = new QAction(browser);
            a->setShortcuts(keys);
            a->setShortcutContext(Qt::WindowShortcut);
            QObject::connect(a, &QAction::triggered, browser,
                             [browser, zoom] { setHelpZoom(*browser, zoom(helpZoom(*browser))); });
            browser->addAction(a);
        };
        key({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
            [](int z) { return nextZoomStep(z, +1); });
        key({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [](int z) { return nextZoomStep(z, -1); });
        key({QKeySequence(Qt::CTRL | Qt::Key_0)}, [](int) { return 100; });
        if (auto* form = qobject_cast<Form*>(window ? window->window() : nullptr)) {
            setHelpZoom(*browser, form->zoom());
            QObject::connect(form, &Form::zoomChanged, browser, [browser](int z) { setHelpZoom(*browser, z); });
        }
    }
    help->show();
    help->raise();
    help->activateWindow();
}

void showAbout(QWidget* window) {
    const ProgramInfo* info = programOf(window);
    if (!info) return;
    // Modal to its window only, and without a nested event loop: the window's
    // handlers and the event loop's end are not held up by it.
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromStdString(midend::aboutTitle(info->title)),
                                aboutText(*info, window ? window->window()->windowTitle() : QString()), QMessageBox::Ok,
                                window ? window->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("about"));
    box->setTextFormat(Qt::RichText);
    box->setIconPixmap(programIcon(*info).pixmap(kAboutIconPixels, kAboutIconPixels));
    box->setWindowIcon(programIcon(*info));
    box->setPalette(lightPalette());
    box->open();
}

}  // namespace common
