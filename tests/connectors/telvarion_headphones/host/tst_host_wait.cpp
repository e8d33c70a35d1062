// The phone's host as its user service runs it (--wait), against a client that is nothing but
// a listening socket: what makes it look for the client, during a pause after a run that ended
// at once and while no client runs, and where it looks.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A client's socket, made alone: no lock file or other entry beside it. It counts the host's
// looks, each a connection that says nothing.
class ClientSocket
{
public:
    ~ClientSocket() { close(); }

    bool listenAt(const QString& path)
    {
        close();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (name.size() >= int(sizeof(address.sun_path)))
            return false;
        qstrncpy(address.sun_path, name.constData(), sizeof(address.sun_path));
        m_Descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        return m_Descriptor >= 0 && ::bind(m_Descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
               && ::listen(m_Descriptor, 128) == 0;
    }
    void close()
    {
        looks();
        if (m_Descriptor >= 0)
            ::close(m_Descriptor);
        m_Descriptor = -1;
    }
    // The connections made so far.
    int looks()
    {
        for (int accepted; m_Descriptor >= 0 && (accepted = ::accept4(m_Descriptor, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            ::close(accepted);
            ++m_Looks;
        }
        return m_Looks;
    }

private:
    int m_Descriptor = -1;
    int m_Looks = 0;
};

// The host with a runtime folder, home and data home of its own. Its connector is `library`, by
// default no library at all: each run ends at once, as one the client refuses does.
class WaitingHost
{
public:
    explicit WaitingHost(const QString& library = QString())
    {
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Where it waits while the runtime folder is away: a folder of this test, not the
        // machine's shared one, which other tests running beside it use too.
        QDir().mkpath(m_Folder.filePath("tmp"));
        QFile connector(m_Folder.filePath("connector.so"));
        connector.open(QIODevice::WriteOnly);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("TELVARION_API_SOCKET");
        environment.insert("XDG_RUNTIME_DIR", runtime());
        environment.insert("TMPDIR", m_Folder.filePath("tmp"));
        environment.insert("HOME", m_Folder.filePath("home"));
        environment.insert("XDG_CACHE_HOME", m_Folder.filePath("home/.cache"));
        environment.insert("XDG_DATA_HOME", m_Folder.filePath("home/.local/share"));
        environment.insert("TELVARION_TEST_RESTART", restartOrder());
        environment.insert("TELVARION_TEST_HOLD", holdFile());
        process.setProcessEnvironment(environment);
        process.start(TELVARION_HOST_PATH, {"--wait", library.isEmpty() ? connector.fileName() : library});
    }
    ~WaitingHost()
    {
        process.terminate();
        process.waitForFinished(30000);
    }

    QString runtime() const { return m_Folder.filePath("runtime"); }
    // Where the restarting client's connector finds what to move.
    QString restartOrder() const { return m_Folder.filePath("restart"); }
    // While it is there, the holding connector's run goes on.
    QString holdFile() const { return m_Folder.filePath("hold"); }
    int said(const QString& text)
    {
        m_Said += QString::fromUtf8(process.readAllStandardError());
        return m_Said.count(text);
    }
    // Where the host looks for the client, by what it said first.
    QString socketPath()
    {
        said(QString());
        const QString told = "Waiting for the client on ";
        const int at = m_Said.indexOf(told);
        return at < 0 ? QString() : m_Said.mid(at + told.size()).section('\n', 0, 0);
    }
    QString output() const { return m_Said; }

    QProcess process;

private:
    QTemporaryDir m_Folder;
    QString m_Said;
};

// How often a process woke up: its voluntary context switches.
qint64 wakeups(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return -1;
}

// What the host says when a change of the client's socket ends its pause, or takes away the
// pause a run that ended at once would have brought.
const QString SocketChanged = QStringLiteral("The client's socket changed");
const QString Paused = QStringLiteral("The connector ended at once: it starts again in ");
const QString Starts = QStringLiteral(": starting the connector");

} // namespace

class HostWaitTest : public QObject
{
    Q_OBJECT

private slots:
    void pauseEndsWhenTheSocketChanges_data();
    void pauseEndsWhenTheSocketChanges();
    void pauseOutlastsEveryOtherName();
    void clientRestartedDuringAShortRunIsFollowedAtOnce();
    void findsAClientThatListensAMomentAfterMakingItsSocket();
    void followsTheRuntimeFolderBack_data();
    void followsTheRuntimeFolderBack();
    void aSocketMadeAndRemovedAgainAndAgainIsToldInLinesASecond();
    void whatWasLeftOutIsToldWhileARunGoesOn();
};

void HostWaitTest::pauseEndsWhenTheSocketChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("clientStays");
    QTest::newRow("removed") << "removed" << false;
    QTest::newRow("moved away") << "moved away" << false;
    QTest::newRow("replaced by a socket moved over it") << "replaced" << true;
    // As the client does when the user lets the phone in.
    QTest::newRow("touched") << "touched" << true;
}

// The client's socket appears while the host waits, and changes while the host pauses after a
// run that ended at once, each time with nothing else changing beside it: the host sees it
// at once.
void HostWaitTest::pauseEndsWhenTheSocketChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, clientStays);
    WaitingHost host;
    QTRY_COMPARE_WITH_TIMEOUT(host.said("Waiting for the client on "), 1, 30000);
    const QString path = host.socketPath();
    QVERIFY2(path.startsWith(host.runtime() + '/'), qPrintable(host.output()));
    ClientSocket client;
    QVERIFY(client.listenAt(path));
    QTRY_COMPARE_WITH_TIMEOUT(host.said(Paused + "1 s"), 1, 30000);

    const QByteArray socket = QFile::encodeName(path);
    const QByteArray elsewhere = QFile::encodeName(host.runtime() + "/elsewhere");
    ClientSocket newClient;
    if (change == "removed") {
        QCOMPARE(::unlink(socket.constData()), 0);
        client.close();
    } else if (change == "moved away") {
        QCOMPARE(::rename(socket.constData(), elsewhere.constData()), 0);
    } else if (change == "replaced") {
        QVERIFY(newClient.listenAt(QFile::decodeName(elsewhere)));
        QCOMPARE(::rename(elsewhere.constData(), socket.constData()), 0);
    } else {
        QCOMPARE(::utimensat(AT_FDCWD, socket.constData(), nullptr, AT_SYMLINK_NOFOLLOW), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(host.said(SocketChanged), 1, 30000);
    if (clientStays) {
        QTRY_VERIFY_WITH_TIMEOUT(host.said(Starts) >= 2, 30000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(host.said("Waiting for the client on "), 2, 30000);
        // The pause is over: a client that comes is served at once, and as a new one, refusing
        // the phone, brings the first pause again.
        QVERIFY(newClient.listenAt(path));
        QTRY_VERIFY2_WITH_TIMEOUT(host.said(Paused + "1 s") == 2, qPrintable(host.output()), 30000);
    }
    QCOMPARE(host.process.state(), QProcess::Running);
}

// While the host pauses, others come and go in the runtime folder, some named much like the
// client's socket: the host looks for the client only when the pause ends, pauses longer each
// time, and does not even wake for them.
void HostWaitTest::pauseOutlastsEveryOtherName()
{
    WaitingHost host;
    QTRY_COMPARE_WITH_TIMEOUT(host.said("Waiting for the client on "), 1, 30000);
    const QString path = host.socketPath();
    ClientSocket client;
    QVERIFY(client.listenAt(path));
    QTRY_COMPARE_WITH_TIMEOUT(host.said(Paused + "1 s"), 1, 30000);

    const QStringList others{host.runtime() + "/other", path + ".lock", path.chopped(1), path + 'x'};
    int changes = 0;
    const bool outlasted = QTest::qWaitFor(
        [&] {
            for (const QString& other : others) {
                QFile file(other);
                if (file.open(QIODevice::WriteOnly) && file.remove())
                    changes += 2;
            }
            return host.said(Paused + "4 s") == 1;
        },
        60000);
    QVERIFY2(outlasted, qPrintable(host.output()));
    QVERIFY(changes > 0);
    // Nor do they wake it: one by one, a thousand of them come to a few wake-ups at most (the
    // next run's, should the pause end meanwhile).
    const qint64 wokenBefore = wakeups(host.process.processId());
    for (int change = 0; change < 1000; ++change) {
        QFile file(others.at(change % others.size()));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.remove());
        QThread::usleep(200);
    }
    const qint64 woken = wakeups(host.process.processId()) - wokenBefore;
    QVERIFY2(woken < 100, qPrintable(QString::number(woken)));
    QCOMPARE(host.said(SocketChanged), 0);
    // One look before each run, when a pause ended, and none for the changes.
    QCOMPARE(client.looks(), host.said(Starts));
    QCOMPARE(host.said(Starts), 3);
    // And it said nothing else: where it waits, and each run with its end.
    const QStringList kinds{"Waiting for the client on ", "The client listens on ", "Cannot load the connector: ", Paused};
    for (const QString& line : host.output().split('\n', Qt::SkipEmptyParts)) {
        QVERIFY2(std::any_of(kinds.cbegin(), kinds.cend(), [&line](const QString& kind) { return line.startsWith(kind); }),
                 qPrintable(line));
    }
}

// The client restarts while a run goes on, and the run ends within the time of one the client
// refuses (the client's old instance went): the host runs the connector again at once for the
// new client, with no pause. The new client refusing it too brings the first pause.
void HostWaitTest::clientRestartedDuringAShortRunIsFollowedAtOnce()
{
    WaitingHost host(RESTARTING_CLIENT_CONNECTOR);
    QTRY_COMPARE_WITH_TIMEOUT(host.said("Waiting for the client on "), 1, 30000);
    const QString path = host.socketPath();
    const QString elsewhere = host.runtime() + "/restarted";
    ClientSocket client;
    ClientSocket newClient;
    QVERIFY(newClient.listenAt(elsewhere));
    QFile order(host.restartOrder());
    QVERIFY(order.open(QIODevice::WriteOnly));
    order.write(QFile::encodeName(elsewhere) + '\n' + QFile::encodeName(path) + '\n');
    order.close();
    QVERIFY(client.listenAt(path));

    QTRY_VERIFY2_WITH_TIMEOUT(host.said(Paused) >= 1, qPrintable(host.output()), 30000);
    QVERIFY2(!QFile::exists(host.restartOrder()), qPrintable(host.output()));
    // Up to the first pause: the new client's run came at once, and the pause after it was
    // the first.
    const QString output = host.output();
    const QString beforePause = output.left(output.indexOf(Paused));
    QVERIFY2(output.mid(beforePause.size()).startsWith(Paused + "1 s"), qPrintable(output));
    QCOMPARE(beforePause.count(Starts), 2);
    QCOMPARE(beforePause.count(SocketChanged + ": the connector starts again at once"), 1);
    QCOMPARE(client.looks(), 1);
    QVERIFY(newClient.looks() >= 1);
}

// A client makes its socket, then listens on it: the host, woken by the socket's appearance,
// may look in between, and still finds the client.
void HostWaitTest::findsAClientThatListensAMomentAfterMakingItsSocket()
{
    WaitingHost host;
    QTRY_COMPARE_WITH_TIMEOUT(host.said("Waiting for the client on "), 1, 30000);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(host.socketPath()).constData(), sizeof(address.sun_path));
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto closeClient = qScopeGuard([client] { ::close(client); });
    QCOMPARE(::bind(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Long enough for the host to look at a socket that takes no connection yet.
    QTest::qSleep(20);
    QCOMPARE(::listen(client, 8), 0);
    QTRY_COMPARE_WITH_TIMEOUT(host.said(Starts), 1, 30000);
}

void HostWaitTest::followsTheRuntimeFolderBack_data()
{
    QTest::addColumn<bool>("openFirst");
    QTest::newRow("made closed to others") << false;
    QTest::newRow("made open, then closed") << true;
}

// The session's runtime folder goes and comes back (a session that ended and began again): the
// host, which looked elsewhere meanwhile, finds a client that listens in it again.
void HostWaitTest::followsTheRuntimeFolderBack()
{
    QFETCH(bool, openFirst);
    WaitingHost host;
    QTRY_COMPARE_WITH_TIMEOUT(host.said("Waiting for the client on "), 1, 30000);
    const QString path = host.socketPath();
    QVERIFY(QDir(host.runtime()).removeRecursively());
    // It says why and where it waits instead.
    QTRY_VERIFY_WITH_TIMEOUT(host.said("$XDG_RUNTIME_DIR") >= 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(host.said("Waiting for the client on "), 2, 30000);
    QVERIFY(!host.output().endsWith("Waiting for the client on " + path + '\n'));

    const QByteArray runtime = QFile::encodeName(host.runtime());
    QCOMPARE(::mkdir(runtime.constData(), openFirst ? 0755 : 0700), 0);
    if (openFirst) {
        // Refused while it is open, for another reason than before.
        QTRY_VERIFY_WITH_TIMEOUT(host.said("$XDG_RUNTIME_DIR") >= 2, 30000);
        QCOMPARE(::chmod(runtime.constData(), 0700), 0);
    }
    // Back there, it waits there again; the client starts there.
    QTRY_COMPARE_WITH_TIMEOUT(host.said("Waiting for the client on " + path + '\n'), 2, 30000);
    ClientSocket client;
    QVERIFY(client.listenAt(path));
    QTRY_VERIFY2_WITH_TIMEOUT(host.said("The client listens on " + path + Starts) == 1, qPrintable(host.output()), 30000);
}

// A process of the user's makes the client's socket and removes it again, as fast as it can:
// the host follows each change, and says so in a few lines a second, where it stands now
// among them, not in a line each time.
void HostWaitTest::aSocketMadeAndRemovedAgainAndAgainIsToldInLinesASecond()
{
    WaitingHost host;
    QTRY_COMPARE_WITH_TIMEOUT(host.said("Waiting for the client on "), 1, 30000);
    const QString path = host.socketPath();
    const QByteArray socket = QFile::encodeName(path);
    QElapsedTimer flooding;
    flooding.start();
    int changes = 0;
    while (flooding.elapsed() < 3000) {
        ClientSocket client;
        QVERIFY(client.listenAt(path));
        QThread::usleep(500);
        client.close();
        QCOMPARE(::unlink(socket.constData()), 0);
        QThread::usleep(500);
        changes += 2;
        // What the host says is read as it comes: a full pipe would hold the host up.
        QCoreApplication::processEvents();
        host.said(QString());
    }
    // Where it stands once the changes stopped: waiting for a client, which it says.
    const auto hostLines = [&host] {
        QStringList lines = host.output().split('\n', Qt::SkipEmptyParts);
        // What the runs themselves said (the connector cannot be loaded here) is theirs.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString& line) { return line.startsWith("Cannot load the connector: "); }),
                    lines.end());
        return lines;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(host.said(QString()) >= 0 && hostLines().last().endsWith("Waiting for the client on " + path),
                              qPrintable(host.output().right(2000)), 30000);
    const qint64 seconds = flooding.elapsed() / 1000;
    const QStringList lines = hostLines();
    // Five kinds of line (a run starts, ends at once, a change after it, a change during a
    // pause, the wait), each at most twice a second and its count.
    QVERIFY2(lines.size() <= 5 * 3 * (seconds + 2),
             qPrintable(QString("%1 lines for %2 changes in %3 s").arg(lines.size()).arg(changes).arg(seconds)));
    QVERIFY2(host.output().contains(" more such lines within a second, the last: "), qPrintable(host.output().right(2000)));
    qInfo("%d changes of the client's socket: %d lines of the host, %d bytes, in %lld s", changes,
          int(lines.size()), int(lines.join('\n').toUtf8().size()), seconds);
    QCOMPARE(host.process.state(), QProcess::Running);
}

// Runs that end at once follow each other as fast as the client's socket is touched, and then
// one goes on for as long as the client keeps it: the lines of the runs left out before it are
// told once their second is over, not when the run ends, which may be hours later.
void HostWaitTest::whatWasLeftOutIsToldWhileARunGoesOn()
{
    WaitingHost host(HOLDING_CONNECTOR);
    QTRY_COMPARE_WITH_TIMEOUT(host.said("Waiting for the client on "), 1, 30000);
    const QString path = host.socketPath();
    ClientSocket client;
    QVERIFY(client.listenAt(path));
    const QByteArray socket = QFile::encodeName(path);
    QElapsedTimer touching;
    touching.start();
    while (touching.elapsed() < 500) {
        QCOMPARE(::utimensat(AT_FDCWD, socket.constData(), nullptr, AT_SYMLINK_NOFOLLOW), 0);
        QThread::usleep(2000);
        QCoreApplication::processEvents();
    }
    QFile hold(host.holdFile());
    QVERIFY(hold.open(QIODevice::WriteOnly));
    hold.close();
    QTRY_VERIFY2_WITH_TIMEOUT(host.said(" more such lines within a second, the last: ") >= 1, qPrintable(host.output()),
                              10000);
    QVERIFY(hold.exists());
    QVERIFY(hold.remove());
    QCOMPARE(host.process.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(HostWaitTest)
#include "tst_host_wait.moc"
