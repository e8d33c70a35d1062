// What the desk phone's host costs while no client runs, and how soon the phone joins a client.
//
//   build/bench/phone_host_bench [idle seconds] [rounds] [changes]
//
// The built host and plug-in run as the user service runs them, in a runtime folder of the
// bench's own ($PHONE_HOST_BENCH_HOST names another build's host, to compare). Prints, each on
// one line:
//   - the former way of waiting (the service started the host every 5 s, and the plug-in ended
//     at once without a client): the plug-in's log bytes per start, and per hour at that rate;
//   - the host waiting (--wait) for `idle seconds` (default 30) with no client: the connector
//     runs started, the plug-in's log bytes and the host's own lines, each per hour as well,
//     and the times the host woke (its voluntary context switches);
//   - over `rounds` (default 5): the milliseconds from a client's start to the phone connected,
//     from a sign-in to the phone connected once the phone waits for it after a sign-out, and
//     from a sign-in at once after a sign-out (the plug-in is starting again meanwhile), median
//     and longest;
//   - the host pausing after runs that ended at once, while `changes` (default 20000) entries
//     of other names are made and removed in its runtime folder, 0.1 ms apart (the host's
//     runs continue meanwhile, each after a longer pause): the times it looked for the
//     client (connections to the client's socket) beyond the one before each run, and the
//     times it woke;
//   - over `rounds`: the milliseconds from the user enabling the phone the client refused,
//     half a second into the host's 2 s pause, to the phone connected, median and longest;
//   - over `rounds`: the milliseconds from a waiting host's program removed to the host ended.
// The client is the client's own add-in controller over the simulated service, signed in; it
// stays signed in 3 s each time, as a person does at the least.

#include "private_home.h"

#include <Kivo/ApiProvider/ConnectorData.h>
#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Service.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long the bench stays signed in: a session as short as a person makes one.
constexpr int SessionMs = 3000;

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The voluntary context switches of a process: how often it woke up.
long long wakeups(qint64 pid)
{
    for (const QString& line : fileText(QString("/proc/%1/status").arg(pid)).split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.section(':', 1).trimmed().toLongLong();
    }
    return -1;
}

// Waits for `done`, looking every millisecond; false after a minute.
template<typename Done>
bool await(Done done)
{
    const QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QTest::qSleep(1);
    }
    return true;
}

// A client's socket alone, which counts the connections made to it.
class ListeningSocket
{
public:
    ~ListeningSocket()
    {
        if (m_Descriptor >= 0)
            ::close(m_Descriptor);
    }
    bool listenAt(const QString& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
        m_Descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        return m_Descriptor >= 0 && ::bind(m_Descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
               && ::listen(m_Descriptor, 128) == 0;
    }
    int connections()
    {
        for (int accepted; (accepted = ::accept4(m_Descriptor, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            ::close(accepted);
            ++m_Connections;
        }
        return m_Connections;
    }

private:
    int m_Descriptor = -1;
    int m_Connections = 0;
};

struct Spread
{
    qint64 median;
    qint64 longest;
};

Spread spread(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return {values.value(values.size() / 2), values.isEmpty() ? 0 : values.last()};
}

} // namespace

int main(int argc, char* argv[])
{
    const PrivateHome home;
    QCoreApplication application(argc, argv);
    const int idleSeconds = argc > 1 ? QByteArray(argv[1]).toInt() : 30;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    const int changes = argc > 3 ? QByteArray(argv[3]).toInt() : 20000;
    const QString hostPath = qEnvironmentVariable("PHONE_HOST_BENCH_HOST", TELVARION_HOST_PATH);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    // The session the host and the client share.
    const QByteArray runtime = folder.path().toUtf8();
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("XDG_DATA_HOME", (folder.path() + "/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (folder.path() + "/cache").toUtf8());
    qputenv("TELVARION_DATA_PATH", (folder.path() + "/data").toUtf8());
    qputenv("TELVARION_REGISTRY_FILE", "/nonexistent");
    qputenv("TELVARION_AUDIO", "null");
    qunsetenv("TELVARION_API_SOCKET");
    const QString pluginLog = folder.path() + "/share/Marlowane/Tavoro/logs/TelvarionPolyphoneLog.txt";
    const auto count = [&](const char* text) { return fileText(pluginLog).count(text); };
    // What the plug-in logged since it was last started.
    const auto lastRun = [&] {
        const QString text = fileText(pluginLog);
        return text.mid(text.lastIndexOf("Entering connector main loop"));
    };

    // The former way: one start of the host, which gives up at once without a client.
    {
        QProcess once;
        once.start(hostPath, {TELVARION_PLUGIN_PATH});
        once.waitForFinished(60000);
        const qint64 bytes = QFileInfo(pluginLog).size();
        // Restarted 5 s after it ended.
        const double startsPerHour = 3600.0 / 5.3;
        std::printf("former service (a start every 5 s): log_bytes_per_start=%lld starts_per_hour=%.0f "
                    "log_bytes_per_hour=%.0f\n",
                    bytes, startsPerHour, bytes * startsPerHour);
        QFile::remove(pluginLog);
    }

    QProcess host;
    host.start(hostPath, {"--wait", TELVARION_PLUGIN_PATH});
    QByteArray said;
    const auto hostSaid = [&](const char* text) {
        said += host.readAllStandardError();
        return said.count(text);
    };
    if (!await([&] { return hostSaid("Waiting for the client") == 1; })) {
        std::fprintf(stderr, "the host does not wait: %s\n", said.constData());
        return 1;
    }
    const long long wokenBefore = wakeups(host.processId());
    const qint64 linesBefore = said.count('\n');
    QTest::qSleep(idleSeconds * 1000);
    hostSaid("");
    const long long woken = wakeups(host.processId()) - wokenBefore;
    const int runs = count("Entering connector main loop");
    const qint64 bytes = QFileInfo(pluginLog).size();
    const qint64 lines = said.count('\n') - linesBefore;
    const double perHour = 3600.0 / idleSeconds;
    std::printf("waiting host, no client for %d s: runs=%d runs_per_hour=%.0f log_bytes=%lld log_bytes_per_hour=%.0f "
                "host_lines=%lld host_wakeups=%lld (plus 1 line per absence)\n",
                idleSeconds, runs, runs * perHour, bytes, bytes * perHour, lines, woken);

    Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
    settings.setValue("settings/api_connection_no_confirmation", true);
    settings.setValue("settings/api_connection_accept_by_default", true);
    settings.sync();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    QSignalSpy signedIn(&service, &Kivo::Simulation::Service::signedIn);
    service.signIn("alice@demo.telvarion.net", "Demo-1234");
    if (!signedIn.wait(60000))
        return 1;
    Kivo::Contacts::Contacts contacts;
    Kivo::Sessions::SessionManagerBase session;
    QList<qint64> fromStart;
    QList<qint64> fromSignIn;
    QList<qint64> fromQuickSignIn;
    for (int round = 0; round < rounds; ++round) {
        const int connectedBefore = count("connectionStateChange, Connected");
        QElapsedTimer clock;
        clock.start();
        auto client = std::make_unique<Kivo::ApiProvider::Controller>();
        client->InitializeController();
        client->Initialize(&contacts, &session, nullptr);
        if (!await([&] { return count("connectionStateChange, Connected") == connectedBefore + 1; }))
            return 1;
        fromStart << clock.elapsed();
        // A session as short as a person makes it.
        QTest::qSleep(SessionMs);
        // Signed out and in again at once: the plug-in that ended is started again meanwhile.
        int runsBefore = count("Entering connector main loop");
        client->Uninitialize();
        clock.restart();
        client->Initialize(&contacts, &session, nullptr);
        if (!await([&] { return count("Entering connector main loop") == runsBefore + 1 && lastRun().contains("Connected"); }))
            return 1;
        fromQuickSignIn << clock.elapsed();
        QTest::qSleep(SessionMs);
        // Signed out, and in again once the phone waits for it.
        runsBefore = count("Entering connector main loop");
        client->Uninitialize();
        if (!await([&] { return count("Entering connector main loop") == runsBefore + 1 && lastRun().contains("Connecting"); }))
            return 1;
        clock.restart();
        client->Initialize(&contacts, &session, nullptr);
        if (!await([&] { return lastRun().contains("connectionStateChange, Connected"); }))
            return 1;
        fromSignIn << clock.elapsed();
        const int waitingBefore = hostSaid("Waiting for the client");
        client.reset();
        if (!await([&] { return hostSaid("Waiting for the client") == waitingBefore + 1; }))
            return 1;
    }
    const Spread start = spread(fromStart);
    const Spread signIn = spread(fromSignIn);
    const Spread quickSignIn = spread(fromQuickSignIn);
    std::printf("joining over %d rounds: client_start_to_connected_ms median=%lld longest=%lld "
                "signin_to_connected_ms median=%lld longest=%lld "
                "signin_right_after_signout_to_connected_ms median=%lld longest=%lld\n",
                rounds, start.median, start.longest, signIn.median, signIn.longest, quickSignIn.median,
                quickSignIn.longest);

    // The user turns the phone down and enables it again once the host pauses between its tries.
    {
        settings.setValue("settings/api_connection_accept_by_default", false);
        settings.sync();
        auto client = std::make_unique<Kivo::ApiProvider::Controller>();
        client->InitializeController();
        client->Initialize(&contacts, &session, nullptr);
        QAbstractItemModel* addins = client->getModel(Kivo::ApiProvider::AllConnectors);
        QList<qint64> fromEnabled;
        for (int round = 0; round < rounds; ++round) {
            if (!await([&] { return addins->rowCount() == 1; }))
                return 1;
            auto* phone = qobject_cast<Kivo::ApiProvider::ConnectorData*>(
                addins->index(0, 0).data(Kivo::ApiProvider::ConnectorData::ObjectRole).value<QObject*>());
            const int runsBefore = hostSaid(": starting the connector");
            phone->setState(Kivo::ApiProvider::ConnectorData::Rejected);
            // Refused at once from then on: the run cut off is started again, then again after
            // a pause of 1 s, and then the host pauses 2 s; the enabling comes half a second
            // into that pause.
            if (!await([&] { return hostSaid(": starting the connector") == runsBefore + 2; }))
                return 1;
            QElapsedTimer intoPause;
            intoPause.start();
            await([&] { return intoPause.elapsed() >= 500; });
            QElapsedTimer clock;
            clock.start();
            phone->setState(Kivo::ApiProvider::ConnectorData::Accepted);
            if (!await([&] { return phone->connected(); }))
                return 1;
            fromEnabled << clock.elapsed();
        }
        const Spread enabled = spread(fromEnabled);
        std::printf("enabling the refused phone 0.5 s into the host's 2 s pause, over %d rounds: enabled_to_connected_ms "
                    "median=%lld longest=%lld\n",
                    rounds, enabled.median, enabled.longest);
    }
    host.terminate();
    host.waitForFinished(60000);

    // A host whose connector ends at once (no library at all, as a client that refuses it ends
    // it), pausing between its runs, while others come and go in its runtime folder.
    {
        QTemporaryDir paused;
        const QString runtimeFolder = paused.path() + "/runtime";
        QDir().mkpath(runtimeFolder);
        QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile connector(paused.path() + "/connector.so");
        connector.open(QIODevice::WriteOnly);
        QProcess pausing;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
        pausing.setProcessEnvironment(environment);
        pausing.start(hostPath, {"--wait", connector.fileName()});
        QString told;
        const auto pausingSaid = [&](const QString& text) {
            told += QString::fromUtf8(pausing.readAllStandardError());
            return told.count(text);
        };
        if (!await([&] { return pausingSaid("Waiting for the client on ") == 1; }))
            return 1;
        const QString waiting = "Waiting for the client on ";
        const QString path = told.mid(told.indexOf(waiting) + waiting.size()).section('\n', 0, 0);
        ListeningSocket client;
        if (!client.listenAt(path) || !await([&] { return pausingSaid("Cannot load the connector") == 1; }))
            return 1;
        // Into the pause after that run.
        QTest::qSleep(200);
        const long long wokenBefore = wakeups(pausing.processId());
        QElapsedTimer clock;
        clock.start();
        const QByteArray other = QFile::encodeName(runtimeFolder + "/other");
        // Apart enough for the host to take most of them one by one, as changes of programs
        // that write there now and then come.
        for (int change = 0; change < changes; change += 2) {
            const int made = ::open(other.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            ::close(made);
            QThread::usleep(100);
            ::unlink(other.constData());
            QThread::usleep(100);
            // Taken as they come, as a client does: the queue of newcomers stays short.
            client.connections();
        }
        const qint64 changesMs = clock.elapsed();
        // What the last changes still cause.
        QElapsedTimer settle;
        settle.start();
        await([&] { return settle.elapsed() >= 500; });
        pausing.waitForReadyRead(100);
        const long long woken = wakeups(pausing.processId()) - wokenBefore;
        const int runs = pausingSaid(": starting the connector");
        const int looks = client.connections();
        std::printf("pausing host, %d changes of other names in the runtime folder in %lld ms: "
                    "looks_for_the_client_beyond_one_a_run=%d (runs=%d) host_wakeups=%lld\n",
                    changes, changesMs, looks - runs, runs, woken);
        pausing.terminate();
        pausing.waitForFinished(60000);
    }

    // A waiting host whose program is removed, as a removal of the package does.
    {
        QList<qint64> toEnd;
        int notEnded = 0;
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir copy;
            const QString program = copy.path() + "/TelvarionConnectorHost";
            if (!QFile::copy(hostPath, program))
                return 1;
            QProcess removed;
            removed.start(program, {"--wait", TELVARION_PLUGIN_PATH});
            QByteArray removedSaid;
            if (!await([&] {
                    removedSaid += removed.readAllStandardError();
                    return removedSaid.contains("Waiting for the client");
                }))
                return 1;
            QElapsedTimer clock;
            clock.start();
            QFile::remove(program);
            if (removed.waitForFinished(10000))
                toEnd << clock.elapsed();
            else
                ++notEnded;
            removed.kill();
            removed.waitForFinished(60000);
        }
        const Spread ended = spread(toEnd);
        std::printf("a waiting host's program removed, over %d rounds: removed_to_ended_ms median=%lld longest=%lld "
                    "not_ended_within_10_s=%d\n",
                    rounds, ended.median, ended.longest, notEnded);
    }
    return 0;
}
