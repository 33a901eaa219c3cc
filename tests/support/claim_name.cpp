// A window's claim of its hand-over socket in a process of its own, for the
// tests of two starts at the same instant: waits for a line on standard
// input, then claims NAME as a window does and prints "listening" or
// "taken"; answers "ok" to every line handed over (printing "took LINE"),
// and ends at the next line on standard input (or its end), letting the
// name go as a window that closes does.
// Usage: claim_name NAME
#include "instance.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>

#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: claim_name NAME\n", stderr);
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<common::ArgumentServer> server;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0 || server) {
            server.reset();
            app.quit();
            return;
        }
        server = std::make_unique<common::ArgumentServer>(name, [](const QStringList& tokens) {
            std::printf("took %s\n", tokens.join(QLatin1Char(' ')).toLocal8Bit().constData());
            std::fflush(stdout);
            return QString();
        });
        std::puts(server->listening() ? "listening" : "taken");
        std::fflush(stdout);
    });
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
