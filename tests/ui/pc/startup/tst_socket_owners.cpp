// The client's three local sockets (the single-instance hand-off, the add-ins' socket, the
// simulated service's commands) against what others leave where they live: a dead owner's
// socket and lock, files and folders of another user of the machine, a runtime folder that is
// missing or open to others, a home too deep for a socket's path. The servers run in
// processes of their own, as the client does.

#include "qt_single_application.h"
#include "single_instance_frame.h"

#include <Kivo/Simulation/CommandSocket.h>
#include <LocalServer/exclusive_server.h>
#include <UserSockets/user_sockets.h>

#include "TelvarionApi/api_log.h"
#include "TelvarionApi/transport.h"
#include "TelvarionApi/wire.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const NoOtherUser = "files cannot be given to another user here (the tests do not run as root)";

bool giveAway(const QString& path)
{
    return ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

// A row for each of the client's sockets ("single", "addins", "commands"), named for the test.
void addSocketRows(const char* single, const char* addins, const char* commands)
{
    QTest::addColumn<QString>("kind");
    QTest::newRow(single) << "single";
    QTest::newRow(addins) << "addins";
    QTest::newRow(commands) << "commands";
}

} // namespace

class SocketOwnersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aServerTakesOverFromADeadOwner_data();
    void aServerTakesOverFromADeadOwner();
    void aStartIsNotHeldByWhatOthersLeft_data();
    void aStartIsNotHeldByWhatOthersLeft();
    void clientsTrustNoSocketOfAnotherUser_data();
    void clientsTrustNoSocketOfAnotherUser();
    void everySocketServesWithADeepHomeAndNoRuntimeFolder_data();
    void everySocketServesWithADeepHomeAndNoRuntimeFolder();

private:
    // A server of `kind` ("single", "addins" or "commands") in a process of its own; its
    // first lines up to "listening" or "failed".
    QStringList startServer(QProcess& server, const QString& kind);
    QString socketOf(const QString& kind) const;
    // Whether the server of `kind` answers on its socket as the client's would.
    void expectAnswer(QProcess& server, const QString& kind);

    QScopedPointer<QTemporaryDir> m_Folder;
    QString m_Id;
    int m_Round = 0;
    QMap<QByteArray, QByteArray> m_Saved;
};

void SocketOwnersTest::init()
{
    // Right in /tmp, whatever $TMPDIR the run has: short enough for every socket's path.
    m_Folder.reset(new QTemporaryDir(QStringLiteral("/tmp/tv-XXXXXX")));
    QVERIFY(m_Folder->isValid());
    // This test's own runtime folder, and its own temporary folder where the stand-in for one
    // goes, never the user's in /tmp; the add-ins' socket where a client puts it by default.
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "TELVARION_API_SOCKET", "HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        m_Saved.insert(name, qgetenv(name));
    QVERIFY(QDir().mkdir(m_Folder->filePath("run")));
    QVERIFY(QFile::setPermissions(m_Folder->filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir().mkdir(m_Folder->filePath("tmp")));
    qputenv("XDG_RUNTIME_DIR", m_Folder->filePath("run").toUtf8());
    qputenv("TMPDIR", m_Folder->filePath("tmp").toUtf8());
    qunsetenv("TELVARION_API_SOCKET");
    // Short: a socket's path has to fit in 108 bytes.
    m_Id = QString("owners-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_Round);
}

void SocketOwnersTest::cleanup()
{
    for (auto saved = m_Saved.cbegin(); saved != m_Saved.cend(); ++saved)
        saved.value().isEmpty() ? qunsetenv(saved.key()) : qputenv(saved.key(), saved.value());
}

QStringList SocketOwnersTest::startServer(QProcess& server, const QString& kind)
{
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (kind == "single")
        server.start(PEER_PROGRAM, {m_Id, "--listen"});
    else
        server.start(PEER_PROGRAM, {"-", "--serve", kind});
    QStringList lines;
    while (lines.isEmpty() || (lines.last() != "listening" && lines.last() != "failed")) {
        if (!server.canReadLine() && !server.waitForReadyRead(30000))
            break;
        while (server.canReadLine())
            lines << QString::fromUtf8(server.readLine()).trimmed();
    }
    return lines;
}

QString SocketOwnersTest::socketOf(const QString& kind) const
{
    if (kind == "single")
        return LocalServer::ExclusiveServer::socketPath(QtSingleApplication::serverName(m_Id));
    if (kind == "commands")
        return Kivo::Simulation::CommandSocket::defaultName();
    return QString::fromStdString(UserSockets::addinSocketPath().path);
}

void SocketOwnersTest::expectAnswer(QProcess& server, const QString& kind)
{
    QLocalSocket socket;
    socket.connectToServer(socketOf(kind));
    QVERIFY2(socket.waitForConnected(5000), qPrintable(socket.errorString()));
    if (kind == "single") {
        socket.write(SingleInstanceFrame::encode("hello"));
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
        QCOMPARE(server.readLine().trimmed(), QByteArray("message:hello"));
        return;
    }
    TelvarionApi::ConnectionInfo info;
    info.setUuid("6C0F2B7E-1D3A-4E59-8B61-2F0A9C4D7E13");
    socket.write(kind == "addins" ? QByteArray::fromStdString(TelvarionApi::Wire::encodeHello(info)) : "calls\n");
    QTRY_VERIFY_WITH_TIMEOUT(socket.canReadLine(), 10000);
    QCOMPARE(socket.readLine(), kind == "addins" ? QByteArray("state 1\n") : QByteArray("error: nobody is signed in to the client\n"));
}

void SocketOwnersTest::aServerTakesOverFromADeadOwner_data()
{
    addSocketRows("single instance", "add-ins", "simulated service commands");
}

// An owner that died (a crash, a kill) leaves its socket file and its lock behind: the next
// start serves on the name at once and answers.
void SocketOwnersTest::aServerTakesOverFromADeadOwner()
{
    QFETCH(QString, kind);
    QProcess dead;
    QCOMPARE(startServer(dead, kind), QStringList{"listening"});
    dead.kill();
    QVERIFY(dead.waitForFinished(30000));
    const QString socket = socketOf(kind);
    QVERIFY(QFileInfo(socket).exists());
    QVERIFY(QFileInfo::exists(socket + ".lock"));
    QLocalSocket nobody;
    nobody.connectToServer(socket);
    QVERIFY(!nobody.waitForConnected(1000));

    QProcess next;
    QCOMPARE(startServer(next, kind), QStringList{"listening"});
    expectAnswer(next, kind);
    next.kill();
    next.waitForFinished(30000);
}

void SocketOwnersTest::aStartIsNotHeldByWhatOthersLeft_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("report");

    QTest::newRow("a lock of another user's") << "lock" << "the lock file {socket}.lock is not trusted (it belongs to user 65534";
    QTest::newRow("a runtime folder of another user's")
        << "folder" << "$XDG_RUNTIME_DIR ({runtime}) is refused: it belongs to user 65534";
    QTest::newRow("a runtime folder open to others") << "open" << "$XDG_RUNTIME_DIR ({runtime}) is refused: other users may use it";
    QTest::newRow("no runtime folder") << "none" << "$XDG_RUNTIME_DIR is not set: sockets and locks go to";
}

// The first start takes the name whatever another user left, says so in its log, and a second
// start of the same user finds it there and hands over.
void SocketOwnersTest::aStartIsNotHeldByWhatOthersLeft()
{
    QFETCH(QString, left);
    QFETCH(QString, report);
    const QString runtime = m_Folder->filePath("run");
    const QString socket = socketOf("single");
    if (left == "lock") {
        // As a live owner writes it: the test's own process, by what it says.
        QFile lock(socket + ".lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                   + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
        lock.close();
        if (!giveAway(lock.fileName()))
            QSKIP(NoOtherUser);
    } else if (left == "folder") {
        if (!giveAway(runtime))
            QSKIP(NoOtherUser);
    } else if (left == "open") {
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                   | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }

    QProcess first;
    const QStringList lines = startServer(first, "single");
    QVERIFY2(lines.size() >= 2 && lines.last() == "listening", qPrintable(lines.join('\n')));
    QVERIFY2(lines.first().startsWith("report:Single-instance hand-off: "
                                      + QString(report).replace("{socket}", socket).replace("{runtime}", runtime)),
             qPrintable(lines.join('\n')));
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(PEER_PROGRAM, {m_Id, "handed over"});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(first.canReadLine(), 10000);
    QCOMPARE(first.readLine().trimmed(), QByteArray("message:handed over"));
    // It ends once it has the message.
    QTRY_COMPARE_WITH_TIMEOUT(first.state(), QProcess::NotRunning, 30000);
}

void SocketOwnersTest::clientsTrustNoSocketOfAnotherUser_data()
{
    addSocketRows("a second start of the program", "an add-in", "TelvarionSimulate");
}

// Whoever owns a socket where the client's would be could receive the links a second start
// hands over, pose as the client to the desk phone, or read the commands: no client of the
// user's talks to it.
void SocketOwnersTest::clientsTrustNoSocketOfAnotherUser()
{
    QFETCH(QString, kind);
    // The program's own instance, which its second start looks for.
    m_Id = "QOMX";
    QProcess server;
    QCOMPARE(startServer(server, kind), QStringList{"listening"});
    const QString socket = socketOf(kind);
    if (!giveAway(socket)) {
        server.kill();
        server.waitForFinished(30000);
        QSKIP(NoOtherUser);
    }
    const QString refused = "the socket " + socket + " is not trusted (it belongs to user 65534";
    if (kind == "addins") {
        std::mutex mutex;
        QStringList logged;
        TelvarionApi::setLogSink([&](const std::string& line) {
            std::lock_guard<std::mutex> guard(mutex);
            logged << QString::fromStdString(line);
        });
        // The add-ins' library as an add-in's connect() uses it.
        const std::unique_ptr<TelvarionApi::Transport> link = TelvarionApi::socketTransportFactory()();
        TelvarionApi::ConnectionInfo info;
        info.setUuid("6C0F2B7E-1D3A-4E59-8B61-2F0A9C4D7E13");
        const TelvarionApi::ApiResult connected = link->open(info);
        TelvarionApi::setLogSink(nullptr);
        QVERIFY(connected != TelvarionApi::ResultOk);
        QVERIFY2(logged.join('\n').contains(refused), qPrintable(logged.join('\n')));
    } else {
        QProcess client;
        // The program's copy that answers its boxes: the refusal is shown to the user.
        if (kind == "single")
            client.start(ANSWERED_PROGRAM, {"--qomx:a link for someone else"});
        else
            client.start(TELVARION_SIMULATE, {"calls"});
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitCode(), kind == "single" ? 1 : 2);
        const QString said = QString::fromUtf8(client.readAllStandardError());
        QVERIFY2(said.contains(kind == "single" ? "Single-instance hand-off: " + refused : "The " + refused.mid(4)),
                 qPrintable(said));
        // Said for what it is, not as an instance that did not answer.
        QVERIFY2(!said.contains("did not take"), qPrintable(said));
        // The box the user sees tells the refusal too, not an instance that did not answer.
        if (kind == "single") {
            const QString shown = QString::fromUtf8(client.readAllStandardOutput());
            QVERIFY2(shown.startsWith("message: ") && shown.contains(": Initialization Error\n"), qPrintable(shown));
            QVERIFY2(shown.contains("\ntext: Single-instance hand-off: " + refused), qPrintable(shown));
            QVERIFY2(!shown.contains("did not take"), qPrintable(shown));
        }
    }
    // The server heard nothing.
    QVERIFY(!server.canReadLine());
    server.kill();
    server.waitForFinished(30000);
}

void SocketOwnersTest::everySocketServesWithADeepHomeAndNoRuntimeFolder_data()
{
    addSocketRows("single instance", "add-ins", "simulated service commands");
}

// A home, and the data and cache folders in it, deeper than any socket's path may be, and no
// runtime folder: each socket is where its path fits, and serves.
void SocketOwnersTest::everySocketServesWithADeepHomeAndNoRuntimeFolder()
{
    QFETCH(QString, kind);
    const QString home = m_Folder->filePath(QString(100, 'h') + '/' + QString(100, 'o'));
    QVERIFY(QDir().mkpath(home));
    qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    QProcess server;
    const QStringList lines = startServer(server, kind);
    QVERIFY2(!lines.isEmpty() && lines.last() == "listening", qPrintable(lines.join('\n')));
    const QString socket = socketOf(kind);
    QVERIFY2(socket.startsWith(m_Folder->filePath("tmp/telvarion-")), qPrintable(socket));
    QVERIFY(QFileInfo::exists(socket));
    expectAnswer(server, kind);
    qInfo("%s with a home of %d bytes: %s (%d bytes)", qPrintable(kind), int(home.size()), qPrintable(socket),
          int(QFile::encodeName(socket).size()));
    server.kill();
    server.waitForFinished(30000);
}

QTEST_GUILESS_MAIN(SocketOwnersTest)
#include "tst_socket_owners.moc"
