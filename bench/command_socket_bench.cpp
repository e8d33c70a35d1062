// The simulated service's command socket under load, against the client's event loop:
//  - flood: one reader sends `help` as fast as the system takes the bytes and reads no
//    answer, for some seconds; prints the client's resident memory before and at its peak,
//    and the longest stall of the event loop meanwhile;
//  - together: as many TelvarionSimulate as asked, started at once, each with a message of
//    its own; prints how many were done, refused, told that no client runs or that it stayed
//    busy, and how long the last took.
//
//     build/bench/command_socket_bench [flood seconds] [commands together]
#include "peak_memory.h"
#include "private_home.h"

#include <Kivo/Simulation/CommandServer.h>
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/Service.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

using Kivo::Simulation::CommandServer;
using Kivo::Simulation::Service;

namespace {

void flood(const QString& socketPath, int seconds)
{
    const long before = statusKib("VmRSS");
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof(address.sun_path));
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        std::perror("connect");
        return;
    }
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        QByteArray lines;
        for (int i = 0; i < 1000; ++i)
            lines += "help\n";
        // Blocks while the client reads nothing more: that is what a bound looks like.
        while (!stop) {
            if (::send(descriptor, lines.constData(), size_t(lines.size()), MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    qint64 longestStallMs = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { longestStallMs = qMax(longestStallMs, sinceTick.restart()); });
    ticks.start(1);
    QTimer::singleShot(seconds * 1000, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    stop = true;
    writer.join();
    ::close(descriptor);
    std::printf("flood: seconds=%d rss_before_kib=%ld peak_rss_kib=%ld longest_stall_ms=%lld\n", seconds, before,
                peakResidentKib(), longestStallMs);
}

void together(const QString& folder, int commands)
{
    QSignalSpy messages(&Service::shared(), &Service::chatMessageReceived);
    QElapsedTimer clock;
    clock.start();
    QList<QProcess*> scripts;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", folder);
    for (int i = 0; i < commands; ++i) {
        auto* script = new QProcess(QCoreApplication::instance());
        script->setProcessEnvironment(environment);
        script->start(TELVARION_SIMULATE, {"chat", "bob", QString::number(i)});
        scripts.append(script);
    }
    int finished = 0;
    for (QProcess* script : qAsConst(scripts)) {
        QObject::connect(script, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), [&finished, commands] {
            if (++finished == commands)
                QCoreApplication::quit();
        });
    }
    QCoreApplication::exec();
    const qint64 tookMs = clock.elapsed();
    int done = 0;
    int refused = 0;
    int noClient = 0;
    int busy = 0;
    for (QProcess* script : qAsConst(scripts)) {
        switch (script->exitCode()) {
        case 0:
            ++done;
            break;
        case 1:
            ++refused;
            break;
        case 2:
            ++noClient;
            break;
        default:
            ++busy;
            break;
        }
    }
    // What those not done said, once each.
    QMap<QByteArray, int> said;
    for (QProcess* script : qAsConst(scripts)) {
        const QByteArray error = script->readAllStandardError().trimmed();
        if (!error.isEmpty())
            ++said[error.left(60)];
    }
    for (auto it = said.cbegin(); it != said.cend(); ++it)
        std::printf("  %d x %s\n", it.value(), it.key().constData());
    QCoreApplication::processEvents();
    std::printf("together: commands=%d done=%d refused=%d no_client=%d busy=%d messages=%d last_ms=%lld\n", commands,
                done, refused, noClient, busy, int(messages.size()), tookMs);
}

} // namespace

int main(int argc, char* argv[])
{
    const PrivateHome home;
    QCoreApplication application(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 10;
    const int commands = argc > 2 ? QByteArray(argv[2]).toInt() : 200;
    QTemporaryDir folder;
    // The bench's own runtime folder, where the client and the command meet.
    qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
    Service& service = Service::shared();
    // As the program runs it: events a tenth of a second after the command.
    service.setLatency(100);
    QSignalSpy signedIn(&service, &Service::signedIn);
    service.signIn("alice@demo.telvarion.net", "Demo-1234");
    if (!signedIn.wait()) {
        std::fprintf(stderr, "not signed in\n");
        return 1;
    }
    CommandServer server(service);
    if (!server.listen(Kivo::Simulation::CommandSocket::defaultName())) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    if (commands > 0)
        together(folder.path(), commands);
    flood(server.fullServerName(), seconds);
    return 0;
}
