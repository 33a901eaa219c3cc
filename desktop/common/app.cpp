#include "app.h"

#include "form.h"
#include "help.h"
#include "palette.h"
#include "settings.h"
#include "window_menu.h"
#include "zoom.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QShortcut>
#include <QStyleFactory>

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

QString latin(const char* s) { return QString::fromLatin1(s); }

QString zoomSteps() {
    QStringList steps;
    for (int z : kZoomSteps) steps << QString::number(z);
    return steps.join(QStringLiteral(", "));
}

// The program's own options as usage and as lines of --help.
QString ownUsage(const ProgramOptions& own) {
    if (own.usage) return QLatin1Char(' ') + QString::fromUtf8(own.usage);
    QString out;
    for (const ProgramOption& o : own.options)
        out += o.valueName ? QStringLiteral(" [--%1 %2]").arg(latin(o.name), latin(o.valueName))
                           : QStringLiteral(" [--%1]").arg(latin(o.name));
    return out;
}
QString ownHelp(const ProgramOptions& own) {
    QString out;
    for (const ProgramOption& o : own.options) {
        QString left = QStringLiteral("  --%1").arg(latin(o.name));
        if (o.valueName) left += QLatin1Char(' ') + latin(o.valueName);
        out += left.leftJustified(20) + QString::fromUtf8(o.help) + QLatin1Char('\n');
    }
    return out;
}

QString helpText(const ProgramInfo& info, const ProgramOptions& own) {
    return QStringLiteral(
               "Usage: %1 [--zoom PERCENT]%7\n"
               "%2 %3: %4.\n"
               "\n"
               "Options:\n"
               "  -h, --help        Shows this help and exits.\n"
               "  --version         Shows the name and version and exits.\n"
               "  --zoom PERCENT    Opens the window at this zoom in percent, one of\n"
               "                    %5;\n"
               "                    without it, at the zoom last chosen in the window.\n"
               "%8"
               "\n"
               "In the window: F1 opens the help, Ctrl+Q quits.\n"
               "%6\n")
        .arg(latin(info.name), latin(info.title), programVersion(), latin(info.summary), zoomSteps(),
             settingsNote(latin(info.name)), ownUsage(own), ownHelp(own));
}

CommandLine failure(const ProgramInfo& info, const QString& what) { return commandLineFailure(info, what); }

}  // namespace

CommandLine commandLineFailure(const ProgramInfo& info, const QString& what) {
    CommandLine c;
    c.run = false;
    c.status = 2;
    c.error = QStringLiteral("%1: %2; see --help\n").arg(latin(info.name), what);
    return c;
}

CommandLine parseCommandLine(const QStringList& arguments, const ProgramInfo& info, const ProgramOptions& own) {
    QCommandLineParser parser;
    // "-zoom 150" as "--zoom 150", and Qt's "-platform xcb" as one option, not six letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    const QCommandLineOption zoom(QStringLiteral("zoom"), QString(), QStringLiteral("percent"));
    parser.addOptions({help, version, zoom});
    for (const ProgramOption& o : own.options)
        parser.addOption(o.valueName ? QCommandLineOption(latin(o.name), QString(), latin(o.valueName))
                                     : QCommandLineOption(latin(o.name), QString()));
    // The options QApplication takes itself; they are left in argv for it.
    static const char* const qtValued[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "qwindowicon",
                                           "qwindowtitle",
                                           "display",
                                           "geometry",
                                           "style",
                                           "stylesheet",
                                           "session",
                                           "name",
                                           "title",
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
        c.output = helpText(info, own);
        return c;
    }
    if (parser.isSet(version)) {
        c.run = false;
        c.output = QStringLiteral("%1 %2\n").arg(latin(info.name), programVersion());
        return c;
    }
    if (parser.isSet(zoom)) {
        const QString value = parser.value(zoom);
        // The digits of a step as they are written, nothing around them: " 150",
        // "+150" and "0150" are no steps a teacher typed on purpose.
        const int percent = zoomStepOf(value.toStdString());
        if (!percent) return failure(info, QStringLiteral("--zoom takes one of %1, not '%2'").arg(zoomSteps(), value));
        c.zoom = percent;
    }
    for (const ProgramOption& o : own.options)
        if (parser.isSet(latin(o.name)))
            c.given.insert(latin(o.name), o.valueName ? parser.value(latin(o.name)) : QString());
    // Each value as given, in order: the program says what it thinks of them, a value given twice included.
    for (const QString& name : parser.optionNames())
        for (const ProgramOption& o : own.options)
            if (name == latin(o.name)) c.programArguments << QStringLiteral("--") + name;
    for (const ProgramOption& o : own.options)
        if (o.valueName) {
            const QStringList values = parser.values(latin(o.name));
            int next = 0;
            for (int i = 0; i < c.programArguments.size() && next < values.size(); ++i)
                if (c.programArguments[i] == QStringLiteral("--") + latin(o.name))
                    c.programArguments.insert(++i, values[next++]);
        }
    if (own.check) own.check(c);
    return c;
}

int rememberedZoom(const ProgramInfo& info) { return readZoomSetting(settingsFile(latin(info.name))).value_or(100); }

int startZoom(const CommandLine& line, const ProgramInfo& info) { return line.zoom ? line.zoom : rememberedZoom(info); }

QString zoomTooLarge(const ProgramInfo& info, int asked, int fitting) {
    return QStringLiteral("%1: --zoom %2 does not fit this screen; opening at %3 %\n")
        .arg(latin(info.name))
        .arg(asked)
        .arg(fitting);
}

void rememberZoom(const ProgramInfo& info, int percent) {
    if (!isZoomStep(percent)) return;
    // Not kept is no fault of the window: nothing is shown, --help tells where.
    writeZoomSetting(settingsFile(latin(info.name)), percent);
}

void setUpApplication(const ProgramInfo& info) {
    setRunningProgram(info);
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
    setProgramOf(window, info);
    window.setWindowIcon(programIcon(info));
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, &window, [&window] { showHelp(&window); });
    // Ctrl+Q ends the program from any of its windows, as the window's close does.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &window);
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, &window, [&window] { window.close(); });
    closeHelpWith(window, info);
    installWindowMenu(window);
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
        const std::string where =
            display.isEmpty() ? ": DISPLAY is not set" : " (DISPLAY " + display.toStdString() + ")";
        std::fprintf(stderr, "%s: no display could be opened%s\n", startingProgram, where.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    auto text8 = [](const char* s) { return std::string(s ? s : ""); };
    const std::lock_guard<std::mutex> hold(heldMessagesLock);
    heldMessages.push_back(
        {type, text8(context.file), text8(context.function), text8(context.category), context.line, text});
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

int runProgram(int argc, char** argv, const ProgramInfo& info, const std::function<std::unique_ptr<Form>()>& make,
               const ProgramOptions& own) {
    // Answered before any window or display connection: --help works without a desktop.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = parseCommandLine(arguments, info, own);
    // Options for a window that is open already go to it, and no second one opens.
    if (line.run && own.handOff && !line.programArguments.isEmpty()) {
        QString answer;
        if (own.handOff(line.programArguments, &answer)) {
            if (answer.isEmpty()) return 0;
            writeAll(answer.endsWith(QLatin1Char('\n')) ? answer : answer + QLatin1Char('\n'), stderr);
            return 2;
        }
    }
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
    if (own.apply) own.apply(*window, line);
    const int fitting = window->fittingZoom();
    if (line.zoom > fitting) std::fputs(zoomTooLarge(info, line.zoom, fitting).toLocal8Bit().constData(), stderr);
    installProgram(*window, info, startZoom(line, info));
    if (own.started) own.started(*window, line);
    window->show();
    return app.exec();
}

}  // namespace common
