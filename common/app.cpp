#include "app.h"

#include "form.h"
#include "palette.h"
#include "settings.h"

#include "rfl_version.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace common {

namespace {

constexpr const char* kOrganization = "rflineteaching";
constexpr const char* kProgramProperty = "rflProgram";
const ProgramInfo* const kPrograms[] = {&kVantrel, &kOrbisk, &kTravel};

QString latin(const char* s) { return QString::fromLatin1(s); }

QString zoomSteps() {
    QStringList steps;
    for (int z : kZoomSteps) steps << QString::number(z);
    return steps.join(QStringLiteral(", "));
}

QString helpText(const ProgramInfo& info) {
    return QStringLiteral(
               "Usage: %1 [--zoom PERCENT]\n"
               "%2 %3: %4.\n"
               "\n"
               "Options:\n"
               "  -h, --help        Shows this help and exits.\n"
               "  --version         Shows the name and version and exits.\n"
               "  --zoom PERCENT    Opens the window at this zoom in percent, one of\n"
               "                    %5;\n"
               "                    without it, at the zoom last chosen in the window.\n"
               "\n"
               "In the window: F1 opens the help, Ctrl+Q quits.\n"
               "%6\n")
        .arg(latin(info.name), latin(info.title), programVersion(), latin(info.summary), zoomSteps(),
             settingsNote(latin(info.name)));
}

CommandLine failure(const ProgramInfo& info, const QString& what) {
    CommandLine c;
    c.run = false;
    c.status = 2;
    c.error = QStringLiteral("%1: %2; see --help\n").arg(latin(info.name), what);
    return c;
}

}  // namespace

const ProgramInfo& programOf(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    QString name = window ? window->property(kProgramProperty).toString() : QString();
    if (name.isEmpty()) name = QCoreApplication::applicationName();
    for (const ProgramInfo* p : kPrograms)
        if (name == latin(p->name)) return *p;
    return kVantrel;
}

namespace {

// One help window per program, closed with the program's window.
QHash<QString, QPointer<QTextBrowser>>& helpWindows() {
    static QHash<QString, QPointer<QTextBrowser>> windows;
    return windows;
}

// The help window's size at 100 %, logical pixels.
constexpr QSize kHelpSize(640, 600);
constexpr const char* kHelpZoomProperty = "rflZoom";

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
    // larger as the available area of its screen holds.
    QFont f = QApplication::font(&help);
    if (f.pixelSize() > 0) f.setPixelSize(zoomedFontPixels(f.pixelSize(), percent));
    else f.setPointSizeF(f.pointSizeF() * percent / 100.0);
    help.setFont(f);
    QSize size = kHelpSize * (percent / 100.0);
    if (const QScreen* s = help.screen()) size = size.boundedTo(s->availableGeometry().size() - (help.frameGeometry().size() - help.size()));
    help.resize(size);
}

QString programVersion() { return QStringLiteral(RFL_VERSION); }

CommandLine parseCommandLine(const QStringList& arguments, const ProgramInfo& info) {
    QCommandLineParser parser;
    // "-zoom 150" as "--zoom 150", and Qt's "-platform xcb" as one option, not six letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    const QCommandLineOption zoom(QStringLiteral("zoom"), QString(), QStringLiteral("percent"));
    parser.addOptions({help, version, zoom});
    // The options QApplication takes itself; they are left in argv for it.
    static const char* const qtValued[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                           "qwindowgeometry", "qwindowicon", "qwindowtitle", "display",
                                           "geometry", "style", "stylesheet", "session", "name", "title",
                                           "qmljsdebugger"};
    static const char* const qtFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};
    for (const char* o : qtValued) parser.addOption(QCommandLineOption(latin(o), QString(), QStringLiteral("value")));
    for (const char* o : qtFlags) parser.addOption(QCommandLineOption(latin(o), QString()));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) return failure(info, QStringLiteral("unknown option '%1'").arg(unknown.first()));
        QString what = parser.errorText();
        if (what.endsWith(QLatin1Char('.'))) what.chop(1);
        if (!what.isEmpty()) what[0] = what[0].toLower();
        return failure(info, what);
    }
    if (!parser.positionalArguments().isEmpty())
        return failure(info, QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    CommandLine c;
    if (parser.isSet(help)) {
        c.run = false;
        c.output = helpText(info);
        return c;
    }
    if (parser.isSet(version)) {
        c.run = false;
        c.output = QStringLiteral("%1 %2\n").arg(latin(info.name), programVersion());
        return c;
    }
    if (parser.isSet(zoom)) {
        const QString value = parser.value(zoom);
        bool ok = false;
        const int percent = value.toInt(&ok);
        // The digits of a step as they are written, nothing around them: " 150",
        // "+150" and "0150" are no steps a teacher typed on purpose.
        if (!ok || !isZoomStep(percent) || value != QString::number(percent))
            return failure(info, QStringLiteral("--zoom takes one of %1, not '%2'").arg(zoomSteps(), value));
        c.zoom = percent;
    }
    return c;
}

int rememberedZoom(const ProgramInfo& info) {
    const std::optional<int> percent = readZoomSetting(settingsFile(latin(info.name)));
    return percent && isZoomStep(*percent) ? *percent : 100;
}

int startZoom(const CommandLine& line, const ProgramInfo& info) {
    return line.zoom ? line.zoom : rememberedZoom(info);
}

QString zoomTooLarge(const ProgramInfo& info, int asked, int fitting) {
    return QStringLiteral("%1: --zoom %2 does not fit this screen; opening at %3 %\n")
        .arg(latin(info.name)).arg(asked).arg(fitting);
}

void rememberZoom(const ProgramInfo& info, int percent) {
    if (!isZoomStep(percent)) return;
    // Not kept is no fault of the window: nothing is shown, --help tells where.
    writeZoomSetting(settingsFile(latin(info.name)), percent);
}

QIcon programIcon(const ProgramInfo& info) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(latin(info.desktopId)));
}

QString helpResource(const ProgramInfo& info) { return QStringLiteral(":/help/%1.html").arg(latin(info.name)); }

void setUpApplication(const ProgramInfo& info) {
    QCoreApplication::setOrganizationName(latin(kOrganization));
    QCoreApplication::setApplicationName(latin(info.name));
    QCoreApplication::setApplicationVersion(programVersion());
    // Ties the window to its desktop entry and icon (on Wayland too).
    QGuiApplication::setDesktopFileName(latin(info.desktopId));
    // A desktop style or theme changes neither metrics nor colors: the style
    // first (setting it resets the palette), then our own palette.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(lightPalette());
    QApplication::setWindowIcon(programIcon(info));
}

void installProgramKeys(Form& window, const ProgramInfo& info) {
    window.setProperty(kProgramProperty, latin(info.name));
    window.setWindowIcon(programIcon(info));
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, &window, [&window] { showHelp(&window); });
    // Ctrl+Q ends the program from any of its windows, as the window's close does.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &window);
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, &window, [&window] { window.close(); });
    // The help window goes with the program's window.
    const QString name = latin(info.name);
    QObject::connect(&window, &QObject::destroyed, [name] { delete helpWindows().take(name).data(); });
}

void installProgram(Form& window, const ProgramInfo& info, int zoom) {
    installProgramKeys(window, info);
    if (zoom != 100 && isZoomStep(zoom)) window.setZoom(zoom);
    // The zoom given on the command line is for this run; one chosen in the window is kept.
    QObject::connect(&window, &Form::zoomChanged, &window,
                     [program = info](int percent) { rememberZoom(program, percent); });
}

namespace {

// Writes all of a text to a stream; false when not all of it reached the
// stream's file (a full disk, a closed output).
bool writeAll(const QString& text, FILE* stream) {
    if (text.isEmpty()) return true;
    const QByteArray bytes = text.toLocal8Bit();
    const size_t size = static_cast<size_t>(bytes.size());
    return std::fwrite(bytes.constData(), 1, size, stream) == size && std::fflush(stream) == 0;
}

// Qt's messages while the application opens its display, held back: a start
// without a display ends with one line of ours instead of Qt's abort, and a
// good start passes them on as they came.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};
std::mutex heldMessagesLock;  // the display's reader thread may report too
std::vector<HeldMessage> heldMessages;
QtMessageHandler passMessages = nullptr;
const char* startingProgram = "";

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        const QByteArray display = qgetenv("DISPLAY");
        const std::string where = display.isEmpty() ? ": DISPLAY is not set" : " (DISPLAY " + display.toStdString() + ")";
        std::fprintf(stderr, "%s: no display could be opened%s\n", startingProgram, where.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    auto text8 = [](const char* s) { return std::string(s ? s : ""); };
    const std::lock_guard<std::mutex> hold(heldMessagesLock);
    heldMessages.push_back({type, text8(context.file), text8(context.function), text8(context.category),
                            context.line, text});
    if (type == QtFatalMsg) passMessages(type, context, text);  // any other fatal stays Qt's
}

void passHeldMessages() {
    qInstallMessageHandler(passMessages);
    const std::lock_guard<std::mutex> hold(heldMessagesLock);
    for (const HeldMessage& m : heldMessages) {
        const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(), m.category.c_str());
        passMessages(m.type, context, m.text);
    }
    heldMessages.clear();
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<std::unique_ptr<Form>()>& make) {
    // Answered before any window or display connection: --help works without a desktop.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = parseCommandLine(arguments, info);
    if (!line.run) {
        // Help that did not reach its reader is no success.
        if (!writeAll(line.output, stdout)) {
            const int why = errno;
            std::fprintf(stderr, "%s: the text could not be written: %s\n", info.name, std::strerror(why));
            return line.status ? line.status : 1;
        }
        writeAll(line.error, stderr);
        return line.status;
    }

    startingProgram = info.name;
    passMessages = qInstallMessageHandler(holdMessage);
    QApplication app(argc, argv);
    passHeldMessages();
    setUpApplication(info);
    std::unique_ptr<Form> window = make();
    const int fitting = window->fittingZoom();
    if (line.zoom > fitting) std::fputs(zoomTooLarge(info, line.zoom, fitting).toLocal8Bit().constData(), stderr);
    installProgram(*window, info, startZoom(line, info));
    window->show();
    return app.exec();
}

QString aboutText(const ProgramInfo& info, const QString& caption) {
    // A title that names a version ("Vantrel version 2.02 (...)") numbers the
    // program's own edition, which is not the package's version: say which is which.
    const QRegularExpressionMatch edition =
        QRegularExpression(QStringLiteral("\\bversion\\s+(\\S+)")).match(caption);
    const QString versions =
        edition.hasMatch()
            ? QStringLiteral("<p>%1 is the version of the package. The window's title names version %2: "
                             "that is the edition of %3 itself, which the package's version leaves as it is.</p>")
                  .arg(programVersion(), edition.captured(1).toHtmlEscaped(), latin(info.title))
            : QStringLiteral("<p>%1 is the version of the package.</p>").arg(programVersion());
    return QStringLiteral(
               "<h3>%1 %2</h3>"
               "<p>%1 is %3.</p>"
               "%4"
               "<p>It is one of three teaching programs about radio-frequency transmission lines: "
               "Vantrel, a slotted measuring-line simulator; Orbisk, a Smith-chart calculator; "
               "and Travel, a traveling-wave animator.</p>"
               "<p>Copyright 2026 The RF line teaching developers.<br>"
               "Free software under the MIT License.</p>"
               "<p>Press F1 in the window for the help.</p>")
        .arg(latin(info.title), programVersion(), latin(info.summary), versions);
}

void showHelp(QWidget* window) {
    const ProgramInfo& info = programOf(window);
    QPointer<QTextBrowser>& help = helpWindows()[latin(info.name)];
    if (!help) {
        help = new QTextBrowser;
        help->setObjectName(QStringLiteral("help"));
        help->setWindowTitle(QStringLiteral("%1 Help").arg(latin(info.title)));
        help->setWindowIcon(programIcon(info));
        help->setPalette(lightPalette());
        help->setOpenExternalLinks(false);
        help->setSource(QUrl(QStringLiteral("qrc") + helpResource(info)));
        help->resize(kHelpSize);
        // The help opens at its program's zoom and follows it; its own keys
        // zoom the help alone, as they zoom the program's window there.
        QTextBrowser* browser = help;
        auto key = [browser](QList<QKeySequence> keys, auto zoom) {
            auto* a = new QAction(browser);
            a->setShortcuts(keys);
            a->setShortcutContext(Qt::WindowShortcut);
            QObject::connect(a, &QAction::triggered, browser, [browser, zoom] { setHelpZoom(*browser, zoom(helpZoom(*browser))); });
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
    const ProgramInfo& info = programOf(window);
    // Modal to its window only, and without a nested event loop: the window's
    // handlers and the event loop's end are not held up by it.
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("About %1").arg(latin(info.title)),
                                aboutText(info, window ? window->window()->windowTitle() : QString()),
                                QMessageBox::Ok, window ? window->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("about"));
    box->setTextFormat(Qt::RichText);
    box->setIconPixmap(programIcon(info).pixmap(64, 64));
    box->setWindowIcon(programIcon(info));
    box->setPalette(lightPalette());
    box->open();
}

}  // namespace common
