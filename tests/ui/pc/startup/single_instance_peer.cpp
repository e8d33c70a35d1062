// Usage: single_instance_peer <id> --listen   stays as the first instance; prints what setting
//                                              up the hand-off reported ("report:<line>"),
//                                              "listening", then each message received on a
//                                              line, and ends after the first one
//        single_instance_peer <id> <message>  hands <message> to the running instance; tells
//                                              on stderr why it handed nothing over
//        single_instance_peer - --serve addins|commands
//                                              serves the client's add-ins' or command socket
//                                              as the client does; prints "listening" or
//                                              "failed" and runs until it is ended
//        single_instance_peer <id> --start <message> [<start time>]
//                                              starts as the program does, at the start
//                                              time (milliseconds since the epoch) when
//                                              given: hands <message> over when an
//                                              instance runs, else prints "instance" and
//                                              each message received until it is ended
// Exit code 0 on success, 2 when a second instance found nobody to hand to, 3 when
// "--listen" found another instance running.
#include "qt_single_application.h"

#include "api_provider/addin_server.h"

#include <Kivo/Simulation/CommandServer.h>
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/Service.h>

#include <QDateTime>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

int serve(const QString& kind, int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    bool listening = false;
    Kivo::ApiProvider::AddinServer addins;
    Kivo::Simulation::CommandServer commands(Kivo::Simulation::Service::shared());
    if (kind == "addins")
        listening = addins.listen(Kivo::ApiProvider::AddinServer::defaultName());
    else if (kind == "commands")
        listening = commands.listen(Kivo::Simulation::CommandSocket::defaultName());
    else
        return 64;
    std::puts(listening ? "listening" : "failed");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 64;
    const QString id = QString::fromLocal8Bit(argv[1]);
    const QString what = QString::fromLocal8Bit(argv[2]);
    if (what == "--serve")
        return serve(QString::fromLocal8Bit(argc > 3 ? argv[3] : ""), argc, argv);
    // Starts meant to be at once meet at one instant, whenever each process got going.
    if (what == "--start" && argc > 4) {
        const qint64 startTime = QByteArray(argv[4]).toLongLong();
        while (QDateTime::currentMSecsSinceEpoch() < startTime)
            QThread::usleep(100);
    }
    QtSingleApplication application(id, argc, argv);
    QTextStream out(stdout);
    if (what == "--listen") {
        for (const QString& line : application.handOverReport())
            out << "report:" << line << '\n';
        if (application.isRunning())
            return 3;
        QObject::connect(&application, &QtSingleApplication::messageReceived, [&out](const QString& message) {
            out << "message:" << message << '\n';
            out.flush();
            QCoreApplication::quit();
        });
        out << "listening\n";
        out.flush();
        return QCoreApplication::exec();
    }
    if (what == "--start") {
        if (application.isRunning())
            return application.sendMessage(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString(), 5000) ? 0 : 1;
        QObject::connect(&application, &QtSingleApplication::messageReceived, [&out](const QString& message) {
            out << "message:" << message << '\n';
            out.flush();
        });
        out << "instance\n";
        out.flush();
        return QCoreApplication::exec();
    }
    if (!application.isRunning())
        return 2;
    if (application.sendMessage(what, 5000))
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(application.handOverRefusal()));
    return 1;
}
