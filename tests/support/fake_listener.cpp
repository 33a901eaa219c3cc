// A stand-in for a running program's local socket, for the real-window
// checks of a hand-over: listens on a local server name, appends every line
// it is sent to a file and answers each with the answer given ("ok").
// With the answer "--drip" it answers nothing and sends every connection a
// byte every 200 ms, never a line end: a window that has hung mid-answer.
// Usage: fake_listener NAME FILE [ANSWER|--drip]; runs until it is ended.
#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: fake_listener NAME FILE [ANSWER|--drip]\n", stderr);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[2]);
    const QByteArray answer = QByteArray(argc > 3 ? argv[3] : "ok") + '\n';
    const bool drip = answer == "--drip\n";
    QLocalServer server;
    QLocalServer::removeServer(QString::fromLocal8Bit(argv[1]));
    if (!server.listen(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "fake_listener: %s\n", server.errorString().toLocal8Bit().constData());
        return 1;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        if (drip) {
            auto* every = new QTimer(s);
            QObject::connect(every, &QTimer::timeout, s, [s] {
                s->write("x");
                s->flush();
            });
            every->start(200);
            return;
        }
        QObject::connect(s, &QLocalSocket::readyRead, s, [s, file, answer] {
            while (s->canReadLine()) {
                const QByteArray line = s->readLine();
                QFile out(file);
                if (out.open(QIODevice::Append)) out.write(line);
                s->write(answer);
                s->flush();
            }
        });
    });
    std::puts("listening");
    std::fflush(stdout);
    return app.exec();
}
