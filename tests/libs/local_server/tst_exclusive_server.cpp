// The server under which one process per name serves: who owns a name, what happens to
// connections that never deliver, and a server that Qt closed under it.

#include <LocalServer/exclusive_server.h>
#include <LocalServer/repeated_line.h>

#include <Tesk/Core/Logging/RecordCapture.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using LocalServer::ExclusiveServer;

namespace {

constexpr ExclusiveServer::Limits TestLimits{3, 300};

// Raw connections, so that the test decides exactly when each one is made.
int connectTo(const QString& path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    qstrncpy(address.sun_path, name.constData(), sizeof(address.sun_path));
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Every record, for a failure's message.
QString logged(const Tesk::Core::Logging::RecordCapture& logs)
{
    QStringList texts;
    for (const Tesk::Core::Logging::Record& record : logs.records())
        texts << record.text;
    return texts.join('\n');
}

int openDescriptors()
{
    return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
}

} // namespace

class ExclusiveServerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void aSecondServerOnTheNameLeavesTheFirstAlone();
    void connectionsThatDeliverNothingMakeWay();
    void connectionsThatEndUnheardAreToldInALineASecond();
    void aServerThatQtClosedListensAgain();
    void aDeletedSocketFileIsNoticedWithoutATimer();
    void aSocketFileTakenAgainAndAgainIsToldOnceASecond();
    void aServerThatCouldNotListenAtFirstStillNoticesItsFileGo();
    void aNameThatCannotBeServedIsLogged_data();
    void aNameThatCannotBeServedIsLogged();
    void filesOfAnotherUserAreNoClaim_data();
    void filesOfAnotherUserAreNoClaim();
    void noFolderToTrustIsToldAndNothingServed();
    void anotherUsersFileInTheSocketsPlaceIsToldWhateverCameBefore();

private:
    QString name(const QString& leaf) const { return m_Folder->filePath(leaf); }

    QScopedPointer<QTemporaryDir> m_Folder;
};

void ExclusiveServerTest::init()
{
    m_Folder.reset(new QTemporaryDir);
    QVERIFY(m_Folder->isValid());
}

void ExclusiveServerTest::aSecondServerOnTheNameLeavesTheFirstAlone()
{
    ExclusiveServer first("first", TestLimits);
    QCOMPARE(first.listen(name("s")), ExclusiveServer::Listening);
    {
        ExclusiveServer second("second", TestLimits);
        QCOMPARE(second.listen(name("s")), ExclusiveServer::HeldElsewhere);
        QVERIFY(!second.isListening());
    }
    // The second one's end removed nothing of the first's.
    QVERIFY(QFileInfo::exists(name("s")));
    QSignalSpy accepted(&first, &ExclusiveServer::newConnection);
    QLocalSocket client;
    client.connectToServer(name("s"));
    QVERIFY(client.waitForConnected(5000));
    QVERIFY(accepted.wait());

    // Given up, the name is free for the next one, and the socket file went first.
    first.close();
    QVERIFY(!QFileInfo::exists(name("s")));
    ExclusiveServer next("next", TestLimits);
    QCOMPARE(next.listen(name("s")), ExclusiveServer::Listening);
}

void ExclusiveServerTest::connectionsThatDeliverNothingMakeWay()
{
    Tesk::Core::Logging::RecordCapture logs;
    ExclusiveServer server("idle test", TestLimits);
    QCOMPARE(server.listen(name("s")), ExclusiveServer::Listening);
    QList<QLocalSocket*> accepted;
    connect(&server, &ExclusiveServer::newConnection, this, [&accepted](QLocalSocket* socket) {
        accepted.append(socket);
    });

    // One that delivered, then one more waiting than the server lets wait.
    QList<QLocalSocket*> clients;
    for (int i = 0; i < 5; ++i) {
        clients.append(new QLocalSocket(this));
        clients.last()->connectToServer(name("s"));
        QVERIFY(clients.last()->waitForConnected(5000));
        QTRY_COMPARE(accepted.size(), i + 1);
        if (i == 0)
            server.confirm(accepted.first());
    }
    // The oldest waiting one made way for the newest.
    QTRY_COMPARE(clients.at(1)->state(), QLocalSocket::UnconnectedState);
    QCOMPARE(clients.at(4)->state(), QLocalSocket::ConnectedState);

    // The rest did not deliver in time; the one that did stays.
    for (int i = 2; i < 5; ++i)
        QTRY_COMPARE(clients.at(i)->state(), QLocalSocket::UnconnectedState);
    QTest::qWait(TestLimits.firstMessageMs);
    QCOMPARE(clients.first()->state(), QLocalSocket::ConnectedState);
    // One line sums them up, not one line each.
    QTRY_VERIFY(logs.contains("idle test: closed ", 3));
    QVERIFY(logs.count("idle test: closed ", 3) < 4);
    qDeleteAll(clients);
}

// A flood of connections that end before they say anything (a program looking whether the
// server is there, or one that means harm) is told in one line a second, not one line each.
void ExclusiveServerTest::connectionsThatEndUnheardAreToldInALineASecond()
{
    Tesk::Core::Logging::RecordCapture logs;
    ExclusiveServer server("flooded test", {3, 60000});
    QCOMPARE(server.listen(name("s")), ExclusiveServer::Listening);
    int accepted = 0;
    connect(&server, &ExclusiveServer::newConnection, this, [&accepted] { ++accepted; });
    QElapsedTimer flooding;
    flooding.start();
    constexpr int Flood = 200;
    for (int i = 0; i < Flood; ++i) {
        const int descriptor = connectTo(name("s"));
        QVERIFY(descriptor >= 0);
        ::close(descriptor);
        if (i % 20 == 19)
            QTRY_COMPARE(accepted, i + 1);
    }
    // Each is counted once, when it ends: in one line, or in a line for each second it took.
    const auto told = [&logs] {
        int count = 0;
        for (const Tesk::Core::Logging::Record& record : logs.records()) {
            const QRegularExpressionMatch match =
                QRegularExpression("^flooded test: (\\d+) connections ended before they delivered a whole message$")
                    .match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(told(), Flood, 10000);
    QVERIFY2(logs.count("flooded test") <= 1 + flooding.elapsed() / 1000, qPrintable(logged(logs)));
    // Nobody was closed by the server: nothing to warn of.
    QCOMPARE(logs.count("flooded test", 3), 0);
}

void ExclusiveServerTest::aServerThatQtClosedListensAgain()
{
    Tesk::Core::Logging::RecordCapture logs;
    ExclusiveServer server("exhausted test", TestLimits);
    QCOMPARE(server.listen(name("s")), ExclusiveServer::Listening);

    // Out of descriptors, the next accept fails and Qt closes the server.
    rlimit saved = {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(openDescriptors() + 4);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    QList<int> clients;
    for (int descriptor = connectTo(name("s")); descriptor >= 0; descriptor = connectTo(name("s")))
        clients.append(descriptor);
    // The server learns of it from its socket file going (it may come back at once).
    QTest::qWaitFor([&logs] { return logs.contains("exhausted test: the server on ", 4); }, 10000);
    for (const int descriptor : qAsConst(clients))
        ::close(descriptor);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    QTRY_VERIFY_WITH_TIMEOUT(logs.contains("exhausted test: the server on " + name("s") + " stopped", 4), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(logs.contains("exhausted test: listening again on", 2), 10000);
    QSignalSpy accepted(&server, &ExclusiveServer::newConnection);
    QLocalSocket client;
    client.connectToServer(name("s"));
    QVERIFY(client.waitForConnected(5000));
    QVERIFY(accepted.wait());
}

void ExclusiveServerTest::aDeletedSocketFileIsNoticedWithoutATimer()
{
    // Timer events of the server and whatever it owns.
    struct Timers : QObject
    {
        QObject* server = nullptr;
        int events = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The summary of its log lines ends its second by a timer, which polls nothing.
            if (qobject_cast<LocalServer::RepeatedLine*>(watched->parent()))
                return false;
            if (event->type() == QEvent::Timer) {
                for (QObject* object = watched; object; object = object->parent())
                    events += object == server;
            }
            return false;
        }
    } timers;
    Tesk::Core::Logging::RecordCapture logs;
    ExclusiveServer server("cleaned test", TestLimits);
    timers.server = &server;
    QCoreApplication::instance()->installEventFilter(&timers);
    QCOMPARE(server.listen(name("s")), ExclusiveServer::Listening);
    QTest::qWait(50);

    // A cleaner of the temporary folder takes the file: noticed at once.
    QVERIFY(QFile::remove(name("s")));
    QTRY_VERIFY_WITH_TIMEOUT(logs.contains("cleaned test: listening again on", 2), 1000);
    QVERIFY(QFileInfo::exists(name("s")));
    QPointer<QLocalSocket> accepted;
    connect(&server, &ExclusiveServer::newConnection, this, [&accepted](QLocalSocket* socket) { accepted = socket; });
    QLocalSocket client;
    client.connectToServer(name("s"));
    QVERIFY(client.waitForConnected(5000));
    QTRY_VERIFY(accepted);
    server.confirm(accepted);
    QCoreApplication::instance()->removeEventFilter(&timers);
    QCOMPARE(timers.events, 0);

    // Asked, the server checks at once too.
    QVERIFY(QFile::remove(name("s")));
    QVERIFY(server.ensureListening());
    QVERIFY(QFileInfo::exists(name("s")));
}

// Anyone who may write in the user's folder for sockets may take a server's file as often as
// they like: the server is back each time, and the log tells of it the first time a second.
void ExclusiveServerTest::aSocketFileTakenAgainAndAgainIsToldOnceASecond()
{
    Tesk::Core::Logging::RecordCapture logs;
    ExclusiveServer server("taken test", TestLimits);
    QCOMPARE(server.listen(name("s")), ExclusiveServer::Listening);
    constexpr int Takes = 50;
    QElapsedTimer taking;
    taking.start();
    for (int i = 0; i < Takes; ++i) {
        QVERIFY(QFile::remove(name("s")));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(name("s")), 10000);
    }
    const qint64 seconds = 1 + taking.elapsed() / 1000;
    const QString stopped = "taken test: the server on " + name("s") + " stopped (";
    QVERIFY2(logs.count(stopped) <= seconds, qPrintable(logged(logs)));
    QVERIFY(logs.count("taken test: listening again on") <= seconds);
    const auto toldOrCounted = [&] {
        int count = logs.count(stopped);
        static const QRegularExpression leftOut(
            "^taken test: the server on .* stopped and listened again (\\d+) more times within a second$");
        for (const Tesk::Core::Logging::Record& record : logs.records()) {
            const QRegularExpressionMatch match = leftOut.match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    QTRY_COMPARE(toldOrCounted(), Takes);
    QLocalSocket client;
    client.connectToServer(name("s"));
    QVERIFY(client.waitForConnected(5000));
}

// Once a try failed, folder changes wait for the next try; a try that then succeeds makes the
// server follow its folder again, or a file removed later would leave it serving nothing.
void ExclusiveServerTest::aServerThatCouldNotListenAtFirstStillNoticesItsFileGo()
{
    Tesk::Core::Logging::RecordCapture logs;
    // In the socket's place, nothing the server may remove: its first try fails.
    QVERIFY(QDir().mkdir(name("s")));
    ExclusiveServer server("late test", {3, 300, 100});
    QCOMPARE(server.listen(name("s")), ExclusiveServer::Failed);
    QVERIFY(!server.isListening());
    QVERIFY(QDir().rmdir(name("s")));
    QTRY_VERIFY_WITH_TIMEOUT(server.isListening(), 10000);
    QVERIFY(QFileInfo::exists(name("s")));

    QVERIFY(QFile::remove(name("s")));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(name("s")), 10000);
    QSignalSpy accepted(&server, &ExclusiveServer::newConnection);
    QLocalSocket client;
    client.connectToServer(name("s"));
    QVERIFY2(client.waitForConnected(5000), qPrintable(logged(logs)));
    QVERIFY(accepted.wait());
}

void ExclusiveServerTest::aNameThatCannotBeServedIsLogged_data()
{
    QTest::addColumn<QString>("leaf");
    QTest::addColumn<QString>("logged");

    QTest::newRow("no folder for the socket") << "missing/s" << "no socket for ";
    // A socket path must fit in 108 bytes, with its terminating zero; a lock file has no such
    // bound. Said as it is, not as Qt's "Name error".
    QTest::newRow("name too long") << QString(120, 'n') << "no socket for {path}: the socket {path} is refused: its path is too long for a local socket";
}

void ExclusiveServerTest::aNameThatCannotBeServedIsLogged()
{
    QFETCH(QString, leaf);
    QFETCH(QString, logged);
    Tesk::Core::Logging::RecordCapture logs;
    ExclusiveServer server("failing test", TestLimits);
    QCOMPARE(server.listen(name(leaf)), ExclusiveServer::Failed);
    QVERIFY2(logs.contains("failing test: " + logged.replace("{path}", name(leaf)), 4), qPrintable(::logged(logs)));
}

void ExclusiveServerTest::filesOfAnotherUserAreNoClaim_data()
{
    QTest::addColumn<QString>("leaf");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("why");

    QTest::newRow("a lock of another user's") << "s.lock" << false << "it belongs to user 65534";
    QTest::newRow("a socket of another user's") << "s" << false << "it belongs to user 65534";
    QTest::newRow("a lock that is a link") << "s.lock" << true << "it is a symbolic link";
}

// Another user of the machine made the file where the name's owner keeps its own: the file
// is nobody's claim, and the server takes the name, saying what it removed.
void ExclusiveServerTest::filesOfAnotherUserAreNoClaim()
{
    QFETCH(QString, leaf);
    QFETCH(bool, link);
    QFETCH(QString, why);
    const QString path = name(leaf);
    const QString made = link ? name("target") : path;
    if (leaf.endsWith(".lock")) {
        // As a live owner writes it: this very process holds it, by what it says.
        QFile lock(made);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                   + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
    } else {
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(made).constData(), sizeof(address.sun_path));
        QCOMPARE(::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(descriptor);
    }
    if (link)
        QVERIFY(QFile::link(made, path));
    else if (::lchown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
        QSKIP("files cannot be given to another user here (the tests do not run as root)");

    Tesk::Core::Logging::RecordCapture logs;
    ExclusiveServer server("squatted test", TestLimits);
    QCOMPARE(server.listen(name("s")), ExclusiveServer::Listening);
    const QString told = QString("squatted test: the %1 %2 is not trusted (%3")
                             .arg(leaf.endsWith(".lock") ? "lock file" : "socket", path, why);
    QVERIFY2(logs.contains(told, 3), qPrintable(logged(logs)));
    QVERIFY(server.listenReport().first().startsWith(told));
    QSignalSpy accepted(&server, &ExclusiveServer::newConnection);
    QLocalSocket client;
    client.connectToServer(name("s"));
    QVERIFY(client.waitForConnected(5000));
    QVERIFY(accepted.wait());
}

// Another user's socket put in the place of the server's while it serves: peers would talk to
// whoever made it. It is removed and the server listens again; that it was there is told at once,
// also in a second whose line about the server's stops was told already, and then once a second
// with the rest counted, however often it comes back.
void ExclusiveServerTest::anotherUsersFileInTheSocketsPlaceIsToldWhateverCameBefore()
{
    Tesk::Core::Logging::RecordCapture logs;
    ExclusiveServer server("hijack test", TestLimits);
    QCOMPARE(server.listen(name("s")), ExclusiveServer::Listening);
    const auto ownSocket = [this] {
        QFileInfo socket(name("s"));
        return socket.exists() && !socket.isSymLink() && socket.ownerId() == ::geteuid();
    };
    const auto putForeignSocket = [this] {
        const QString made = name("made");
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(made).constData(), sizeof(address.sun_path));
        const bool bound = ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        ::close(descriptor);
        return bound && ::lchown(QFile::encodeName(made).constData(), 65534, 65534) == 0
            && ::rename(QFile::encodeName(made).constData(), QFile::encodeName(name("s")).constData()) == 0;
    };
    // The socket taken away: its stop is told, the line of the second spent.
    QVERIFY(QFile::remove(name("s")));
    QTRY_VERIFY(ownSocket());
    QVERIFY(logs.contains("hijack test: the server on"));
    if (!putForeignSocket())
        QSKIP("files cannot be given to another user here (the tests do not run as root)");
    const QString told = "hijack test: the socket " + name("s") + " is not trusted (it belongs to user 65534";
    QTRY_VERIFY2(logs.contains(told), qPrintable(logged(logs)));
    QTRY_VERIFY(ownSocket());

    constexpr int Again = 20;
    QElapsedTimer taking;
    taking.start();
    for (int i = 0; i < Again; ++i) {
        QVERIFY(putForeignSocket());
        QTRY_VERIFY_WITH_TIMEOUT(ownSocket(), 10000);
    }
    const auto toldOrCounted = [&] {
        int count = logs.count(told);
        static const QRegularExpression leftOut("^hijack test: (\\d+) more times within a second: the socket .* is not "
                                                "trusted");
        for (const Tesk::Core::Logging::Record& record : logs.records()) {
            const QRegularExpressionMatch match = leftOut.match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    QTRY_COMPARE(toldOrCounted(), 1 + Again);
    QVERIFY2(logs.count(told) <= 1 + 1 + taking.elapsed() / 1000, qPrintable(logged(logs)));
    QLocalSocket client;
    client.connectToServer(name("s"));
    QVERIFY(client.waitForConnected(5000));
}

void ExclusiveServerTest::noFolderToTrustIsToldAndNothingServed()
{
    // No runtime folder, the folder that would stand in for it is another user's (made first
    // in the temporary folder, as anyone may), and the home that would stand in last is open
    // to others: the home is the test's own, not the run's, which serves or not by the length
    // of the path the checkout lies at. Right in /tmp, whatever $TMPDIR the run has, so that
    // the user's folders would be short enough to be used.
    QTemporaryDir temporary(QStringLiteral("/tmp/tv-XXXXXX"));
    QVERIFY(temporary.isValid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray temporaryVariable = qgetenv("TMPDIR");
    const QByteArray homeVariable = qgetenv("HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", runtime);
        temporaryVariable.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", temporaryVariable);
        qputenv("HOME", homeVariable);
    });
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", temporary.path().toUtf8());
    const QString home = temporary.filePath("home");
    QVERIFY(QDir().mkdir(home));
    QVERIFY(QFile::setPermissions(home, QFileDevice::Permissions(0x7777)));
    qputenv("HOME", home.toUtf8());
    const QString squatted = temporary.filePath("telvarion-" + QString::number(::geteuid()));
    QVERIFY(QDir().mkdir(squatted));
    if (::chown(QFile::encodeName(squatted).constData(), 65534, 65534) != 0)
        QSKIP("files cannot be given to another user here (the tests do not run as root)");

    Tesk::Core::Logging::RecordCapture logs;
    ExclusiveServer server("homeless test", TestLimits);
    QCOMPARE(server.listen("s"), ExclusiveServer::Failed);
    QVERIFY2(logs.contains("homeless test: no socket for s: $XDG_RUNTIME_DIR is not set, and " + squatted
                               + " is refused: it belongs to user 65534, not to this user ("
                               + QString::number(::geteuid()) + "), and $HOME (" + home
                               + ") is refused: other users may change it (mode 0777): no socket or lock can be kept",
                           4),
             qPrintable(logged(logs)));
    QVERIFY(!server.isListening());
    QVERIFY(QDir(squatted).isEmpty());
}

QTEST_GUILESS_MAIN(ExclusiveServerTest)
#include "tst_exclusive_server.moc"
