#include <Kivo/Simulation/CommandServer.h>
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/Service.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <Tesk/Core/Logging/RecordCapture.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

using namespace Kivo::Simulation;

class TestCommandServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answersEachLineInOrder();
    void junkIsAnsweredNeverObeyed_data();
    void junkIsAnsweredNeverObeyed();
    void onlyTheUserMayConnect();
    void oneClientServesTheCommands();
    void aServerThatCannotListenTriesAgain();
    void idleServerRunsNoTimer();
    void idleConnectionsMakeWay_data();
    void idleConnectionsMakeWay();
    void aNewcomerHearsThatTheClientIsBusy();
    void aFloodOfNewcomersIsToldInALineASecond();
    void commandLinesOnAFloodOfLinksAreToldInALineASecond_data();
    void commandLinesOnAFloodOfLinksAreToldInALineASecond();
    void aReaderThatDoesNotReadIsReadNoFurther();
    void answersShowControlCharactersEscaped_data();
    void answersShowControlCharactersEscaped();
    void aConnectionThatGoesStillHasItsCommandDone();
    void aConnectionToldOfStartsThatGoesBeforeItsTurnHasItsCommandDropped();
    void commandFromTheShell();
    void noClientRunning();
    void aCommandTheClientTookIsNotTakenForNoClient_data();
    void aCommandTheClientTookIsNotTakenForNoClient();
    void aClientEndedWhileACommandWaitedDidNotDoIt();
    void aClientGoneBetweenCommandsIsNotSentTheNext();
    void wordsReachTheClientAsTheShellGaveThem_data();
    void wordsReachTheClientAsTheShellGaveThem();
    void commandRefusesWhatIsNotUtf8_data();
    void commandRefusesWhatIsNotUtf8();
    void commandRefusesALineTooLongAndGoesOn_data();
    void commandRefusesALineTooLongAndGoesOn();
    void commandsStartedTogetherTakeTurns();
    void aCommandStillWaitingItsTurnIsNotTaken();
    void aClientBusyAllTheWhileIsSaidToBe();
    void aPersonLetGoWhileIdleIsConnectedAgain();
    void helpWithoutAClient_data();
    void helpWithoutAClient();
    void backToBackMeansWhatAPauseMeans_data();
    void backToBackMeansWhatAPauseMeans();

private:
    void start();
    // Waits until everything the service was asked for so far has reached its observers.
    void settle();
    // What the client would show of the service: calls, connections, Bob, shares, rooms.
    QStringList serviceState() const;
    // Sends `bytes` and reads every line the server writes until it answers `answers` times
    // or closes the connection.
    QStringList exchange(QLocalSocket& socket, const QByteArray& bytes, int answers = 1);
    QProcess* simulate(const QStringList& arguments, const QString& runtimeFolder);
    // Waits until the command has ended, however long a loaded machine makes it take (what
    // it does here is answered at once: the limit only ends a hang).
    static bool ended(QProcess* process);
    // Makes `folder` the user's runtime folder, where TelvarionSimulate looks for the client.
    void useRuntimeFolder(const QString& folder);
    // Serves the commands on the socket that TelvarionSimulate finds in `folder`.
    void listenWhereTheCommandLooks(const QString& folder);
    // A connection that sends `help` again and again and reads no answer: the client's side
    // of it once the client holds back its next lines, else null.
    QLocalSocket* floodWithoutReading(QLocalSocket& socket);
    // Every place of the server taken by a connection whose command waits for an answer; fewer
    // when one could not connect.
    std::vector<std::unique_ptr<QLocalSocket>> takeEveryPlace();

    QTemporaryDir m_Folder;
    std::unique_ptr<Service> m_Service;
    std::unique_ptr<CommandServer> m_Server;
    QString m_Name;
};

void TestCommandServer::init()
{
    start();
}

void TestCommandServer::start()
{
    m_Server.reset();
    m_Service = std::make_unique<Service>();
    m_Service->setLatency(0);
    QVERIFY(m_Service->loadDemoAccount());
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    m_Service->signIn("alice@demo.telvarion.net", "Demo-1234");
    QVERIFY(signedIn.wait());
    m_Name = m_Folder.filePath("commands");
    m_Server = std::make_unique<CommandServer>(*m_Service);
    QVERIFY(m_Server->listen(m_Name));
}

void TestCommandServer::cleanup()
{
    m_Server.reset();
    m_Service.reset();
}

std::vector<std::unique_ptr<QLocalSocket>> TestCommandServer::takeEveryPlace()
{
    std::vector<std::unique_ptr<QLocalSocket>> waiting;
    for (int i = 0; i < CommandServer::MaxConnections; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(m_Name);
        if (!socket->waitForConnected(5000))
            break;
        socket->write("chat bob waiting\n");
        waiting.push_back(std::move(socket));
    }
    return waiting;
}

QStringList TestCommandServer::exchange(QLocalSocket& socket, const QByteArray& bytes, int answers)
{
    if (socket.state() != QLocalSocket::ConnectedState)
        socket.connectToServer(m_Name);
    socket.write(bytes);
    QStringList lines;
    int results = 0;
    while (results < answers) {
        if (!socket.canReadLine() && !QTest::qWaitFor([&socket] {
                return socket.canReadLine() || socket.state() != QLocalSocket::ConnectedState;
            }))
            break;
        if (!socket.canReadLine())
            break;
        const QString line = QString::fromUtf8(socket.readLine()).chopped(1);
        lines.append(line);
        if (!line.startsWith(QLatin1String(CommandSocket::DetailPrefix)))
            ++results;
    }
    return lines;
}

void TestCommandServer::answersEachLineInOrder()
{
    QLocalSocket socket;
    // Two commands in one write, the second ended the way a terminal on another system does.
    const QStringList lines = exchange(socket, "chat bob hello\ncall Chiara\r\n", 2);
    QCOMPARE(lines, (QStringList{"ok: Bob Lindqvist wrote", "ok: Chiara Rossi calls (call 1)"}));
    QTRY_COMPARE(m_Service->calls().size(), 1);

    // Details first, the result last; the connection stays for the next command.
    const QStringList help = exchange(socket, "help guest\n");
    QCOMPARE(help, (QStringList{"  guest <name>", "      => the guest pop-up of My Room (join My Room first)",
                                "ok: usage of guest"}));
    QCOMPARE(exchange(socket, "call zed\n"),
             QStringList{"error: no contact \"zed\" in the contact list, and not a number or an address"});
    QCOMPARE(socket.state(), QLocalSocket::ConnectedState);
}

void TestCommandServer::junkIsAnsweredNeverObeyed_data()
{
    QTest::addColumn<QByteArray>("junk");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("not UTF-8") << QByteArray("call \xff\xfe bob\n") << "error: the line is not UTF-8 text" << false;
    QTest::newRow("NUL bytes") << QByteArray("call bob\0video\n", 15) << "error: the line is not UTF-8 text" << false;
    QTest::newRow("escape sequence") << QByteArray("chat bob \x1b]0;owned\x07\n") << "error: the line holds control characters"
                                     << false;
    // A line too long is answered once and not read on as commands: "call bob" after it is
    // never taken.
    QTest::newRow("overlong line") << QByteArray(5000, 'x') + "\ncall bob\n"
                                   << "error: the line is longer than 1024 bytes" << true;
    QTest::newRow("overlong without an end") << QByteArray(3000, 'y')
                                             << "error: the line is longer than 1024 bytes" << true;
}

void TestCommandServer::junkIsAnsweredNeverObeyed()
{
    QFETCH(QByteArray, junk);
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QLocalSocket socket;
    // A connection that is closed hears why once, then nothing more.
    const QStringList lines = exchange(socket, junk, closed ? 3 : 1);
    QCOMPARE(lines, QStringList{answer});
    if (closed)
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    // Nothing the junk might have said happened: the service delivers in order, so once a
    // call asked for afterwards is there, Bob's would be too.
    QLocalSocket next;
    QCOMPARE(exchange(next, "call chiara\n"), QStringList{"ok: Chiara Rossi calls (call 1)"});
    QTRY_COMPARE(m_Service->calls().size(), 1);
    QCOMPARE(m_Service->calls().first().remote, QString("chiara@demo.telvarion.net"));
}

void TestCommandServer::onlyTheUserMayConnect()
{
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(m_Name).constData(), &status), 0);
    QVERIFY(S_ISSOCK(status.st_mode));
    QCOMPARE(status.st_mode & 0077, mode_t(0));
    QVERIFY(QFileInfo::exists(m_Name + ".lock"));
}

void TestCommandServer::oneClientServesTheCommands()
{
    // A second client of the same user finds the name taken and leaves the first serving.
    CommandServer second(*m_Service);
    QVERIFY(!second.listen(m_Name));
    QLocalSocket socket;
    QCOMPARE(exchange(socket, "calls\n"), QStringList{"ok: 0 call(s)"});
    // Once the first has gone, the name is free again.
    m_Server.reset();
    QVERIFY(!QFileInfo::exists(m_Name));
    QVERIFY(second.listen(m_Name));
}

// The descriptor the server listens on: the one bound in `folder` that takes connections
// (Qt binds it under a name of its own there and then moves the file into place).
static int listeningDescriptor(const QString& folder)
{
    for (const QString& entry : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const int descriptor = entry.toInt();
        sockaddr_un address = {};
        socklen_t length = sizeof(address);
        int accepting = 0;
        socklen_t size = sizeof(accepting);
        if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sun_family == AF_UNIX
            && QFile::decodeName(address.sun_path).startsWith(folder + '/')
            && ::getsockopt(descriptor, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &size) == 0 && accepting)
            return descriptor;
    }
    return -1;
}

// The socket file went (a cleaner) while the process had no descriptor to spare for a new
// one: the server tries again by itself once it has, though nothing more changes in its folder.
void TestCommandServer::aServerThatCannotListenTriesAgain()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("The sanitizers check calls through descriptors of their own, which this test takes away");
#endif
    Tesk::Core::Logging::RecordCapture logs;
    const int listening = listeningDescriptor(m_Folder.path());
    QVERIFY(listening >= 0);
    // Every number below the server's own is taken, and none from it on may be opened: the
    // server's next socket has nowhere to go.
    QList<int> fillers;
    for (int filler = ::open("/dev/null", O_RDONLY | O_CLOEXEC); filler >= 0 && filler < listening;
         filler = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
        fillers.append(filler);
    if (!fillers.isEmpty() && fillers.last() > listening)
        ::close(fillers.takeLast());
    rlimit saved = {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(listening);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    const bool removed = QFile::remove(m_Name);
    // Noticed at once, and tried at once, in vain.
    const bool stopped =
        QTest::qWaitFor([&logs] { return logs.contains("Simulated service commands: the server on ", 4); });
    ::setrlimit(RLIMIT_NOFILE, &saved);
    for (const int filler : qAsConst(fillers))
        ::close(filler);
    QVERIFY(removed && stopped);
    QVERIFY(!QFileInfo::exists(m_Name));

    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_Name), 10000);
    QLocalSocket socket;
    QCOMPARE(exchange(socket, "calls\n"), QStringList{"ok: 0 call(s)"});
}

void TestCommandServer::idleServerRunsNoTimer()
{
    const auto running = [this] {
        int count = 0;
        for (const QTimer* timer : m_Server->findChildren<QTimer*>())
            count += timer->isActive();
        return count;
    };
    QCOMPARE(running(), 0);
    {
        QLocalSocket socket;
        QCOMPARE(exchange(socket, "calls\n"), QStringList{"ok: 0 call(s)"});
    }
    QTRY_COMPARE(m_Server->findChildren<QLocalSocket*>().size(), 0);
    // The second in which the command's line was told ends, and nothing runs after it.
    QTRY_COMPARE(running(), 0);
}

QLocalSocket* TestCommandServer::floodWithoutReading(QLocalSocket& socket)
{
    const QList<QLocalSocket*> before = m_Server->findChildren<QLocalSocket*>();
    socket.connectToServer(m_Name);
    if (!socket.waitForConnected(5000))
        return nullptr;
    QLocalSocket* served = nullptr;
    const auto accepted = [this, &before, &served] {
        for (QLocalSocket* candidate : m_Server->findChildren<QLocalSocket*>()) {
            if (!before.contains(candidate))
                served = candidate;
        }
        return served != nullptr;
    };
    if (!QTest::qWaitFor(accepted))
        return nullptr;
    // Qt would read the answers into the socket on its own: a reader that reads nothing
    // takes no more than a line's worth.
    socket.setReadBufferSize(CommandSocket::MaxLineLength);
    // Lines of nearly the longest kind, so that what the client reads ahead shows.
    const QByteArray line = "help" + QByteArray(CommandSocket::MaxLineLength - 10, ' ') + '\n';
    for (int i = 0; i < 4000; ++i)
        socket.write(line);
    const bool heldBack = QTest::qWaitFor([served] { return served->bytesToWrite() > CommandServer::MaxUnreadAnswerBytes; });
    return heldBack ? served : nullptr;
}

void TestCommandServer::idleConnectionsMakeWay_data()
{
    QTest::addColumn<QString>("idle");
    QTest::addColumn<bool>("oldestGoes");
    QTest::newRow("answered, then silent") << "answered" << true;
    QTest::newRow("silent since they connected") << "silent" << true;
    // Which of those is the oldest depends on when each last had an answer.
    QTest::newRow("not reading their answers") << "flooding" << false;
}

// However they hold their places, connections that wait for nothing of the client do not
// keep a command out: the one idle the longest makes way.
void TestCommandServer::idleConnectionsMakeWay()
{
    QFETCH(QString, idle);
    QFETCH(bool, oldestGoes);
    QElapsedTimer sinceFirstConnected;
    sinceFirstConnected.start();
    std::vector<std::unique_ptr<QLocalSocket>> connected;
    for (int i = 0; i < CommandServer::MaxConnections; ++i) {
        connected.push_back(std::make_unique<QLocalSocket>());
        QLocalSocket& socket = *connected.back();
        if (idle == "answered") {
            QCOMPARE(exchange(socket, "calls\n"), QStringList{"ok: 0 call(s)"});
        } else if (idle == "flooding") {
            QVERIFY(floodWithoutReading(socket));
        } else {
            socket.connectToServer(m_Name);
            QVERIFY(socket.waitForConnected(5000));
        }
    }
    QTRY_COMPARE(m_Server->findChildren<QLocalSocket*>().size(), CommandServer::MaxConnections);
    // A connection that has not said its first line yet may still be about to: a newcomer
    // turned away meanwhile is told so, and tries again.
    const QStringList busy{QString(CommandSocket::BusyAnswer).trimmed()};
    if (idle == "silent") {
        // None of them has had its first second yet, unless the machine took that long.
        QLocalSocket early;
        const QStringList first = exchange(early, "calls\n");
        QVERIFY2(first == busy || sinceFirstConnected.elapsed() >= CommandServer::FirstLineGraceMs,
                 qPrintable(first.join('|')));
    }
    QStringList answer;
    QVERIFY(QTest::qWaitFor(
        [this, &busy, &answer] {
            QLocalSocket newcomer;
            answer = exchange(newcomer, "calls\n");
            return answer != busy;
        },
        5000));
    QCOMPARE(answer, QStringList{"ok: 0 call(s)"});
    const auto gone = [&connected] {
        return std::count_if(connected.begin(), connected.end(), [](const std::unique_ptr<QLocalSocket>& socket) {
            return socket->state() == QLocalSocket::UnconnectedState;
        });
    };
    QTRY_COMPARE(gone(), 1L);
    if (oldestGoes)
        QCOMPARE(connected.front()->state(), QLocalSocket::UnconnectedState);
    // Those still connected are served, and once all have gone nothing of them is left.
    QLocalSocket& last = *connected.back();
    if (idle != "flooding")
        QCOMPARE(exchange(last, "calls\n"), QStringList{"ok: 0 call(s)"});
    connected.clear();
    QTRY_COMPARE(m_Server->findChildren<QLocalSocket*>().size(), 0);
}

void TestCommandServer::aNewcomerHearsThatTheClientIsBusy()
{
    // Slow enough that every place still has a command waiting when the newcomer comes.
    m_Service->setLatency(1000);
    QSignalSpy messages(m_Service.get(), &Service::chatMessageReceived);
    const std::vector<std::unique_ptr<QLocalSocket>> waiting = takeEveryPlace();
    QCOMPARE(int(waiting.size()), CommandServer::MaxConnections);
    QTRY_COMPARE(m_Server->findChildren<QLocalSocket*>().size(), CommandServer::MaxConnections);
    QLocalSocket newcomer;
    QCOMPARE(exchange(newcomer, "chat bob newcomer\n"), QStringList{"error: the client is busy with other commands, try again"});
    QTRY_COMPARE(newcomer.state(), QLocalSocket::UnconnectedState);
    // The first in line is answered; the newcomer's command was not done.
    QCOMPARE(exchange(*waiting.front(), QByteArray()), QStringList{"ok: Bob Lindqvist wrote"});
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(1).toString(), QString("waiting"));
}

// Newcomers by the hundred while every place has a command waiting: each is told it is busy,
// and the log tells of them in a line a second, not a line each.
void TestCommandServer::aFloodOfNewcomersIsToldInALineASecond()
{
    Tesk::Core::Logging::RecordCapture logs;
    // The first command runs long after the test; the others wait behind it.
    m_Service->setLatency(120000);
    const std::vector<std::unique_ptr<QLocalSocket>> waiting = takeEveryPlace();
    QCOMPARE(int(waiting.size()), CommandServer::MaxConnections);
    QTRY_COMPARE(m_Server->findChildren<QLocalSocket*>().size(), CommandServer::MaxConnections);
    QElapsedTimer flooding;
    flooding.start();
    constexpr int Flood = 100;
    for (int i = 0; i < Flood; ++i) {
        QLocalSocket newcomer;
        QCOMPARE(exchange(newcomer, QByteArray()), QStringList{QString(CommandSocket::BusyAnswer).trimmed()});
    }
    const auto told = [&logs] {
        int count = logs.count("Simulated service: a command turned away, 8 connections have commands waiting", 3);
        for (const Tesk::Core::Logging::Record& record : logs.records()) {
            const QRegularExpressionMatch match =
                QRegularExpression("^Simulated service: (\\d+) more commands turned away within a second, 8 connections have "
                                   "commands waiting$").match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(told(), Flood, 10000);
    const int lines = logs.count("turned away");
    QVERIFY2(lines <= 2 + flooding.elapsed() / 1000, qPrintable(QString("%1 lines in %2 ms").arg(lines).arg(flooding.elapsed())));
}

void TestCommandServer::commandLinesOnAFloodOfLinksAreToldInALineASecond_data()
{
    QTest::addColumn<QByteArray>("junk");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("logged");
    QTest::newRow("no command") << QByteArray("fly bob\n") << "error: " << "refused: unknown command";
    QTest::newRow("overlong line") << QByteArray(2000, 'x') + '\n' << "error: "
                                   << "Simulated service: a command line longer than";
    QTest::newRow("a command done") << QByteArray("note bob flood\n") << "ok: " << "\"note bob flood\": done";
}

// Each link a new one, as a flood of them is: a line each would push what the log holds out.
void TestCommandServer::commandLinesOnAFloodOfLinksAreToldInALineASecond()
{
    QFETCH(QByteArray, junk);
    QFETCH(QString, answer);
    QFETCH(QString, logged);
    Tesk::Core::Logging::RecordCapture logs;
    QElapsedTimer flooding;
    flooding.start();
    constexpr int Flood = 100;
    for (int i = 0; i < Flood; ++i) {
        QLocalSocket link;
        QVERIFY(exchange(link, junk).value(0).startsWith(answer));
    }
    const auto told = [&logs, &logged] {
        int count = logs.count(logged);
        for (const Tesk::Core::Logging::Record& record : logs.records()) {
            const QRegularExpressionMatch match =
                QRegularExpression("^Simulated service: (\\d+) more command lines done or refused within a second$").match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(told(), Flood, 10000);
    const int lines = logs.count(logged) + logs.count(" more command lines done or refused");
    QVERIFY2(lines <= 2 * (1 + flooding.elapsed() / 1000),
             qPrintable(QString("%1 lines in %2 ms").arg(lines).arg(flooding.elapsed())));
    // A command is still done, and told: in a line of its own, or counted with the flood's.
    QLocalSocket socket;
    QCOMPARE(exchange(socket, "calls\n"), QStringList{"ok: 0 call(s)"});
    QTRY_VERIFY(logs.contains("Simulated service: command \"calls\": done: 0 call(s)") || told() == Flood + 1);
}

void TestCommandServer::aReaderThatDoesNotReadIsReadNoFurther()
{
    QLocalSocket reader;
    QLocalSocket* mine = floodWithoutReading(reader);
    QVERIFY(mine);
    // A time in which a client that went on reading would take megabytes of lines and
    // answers: it holds no more than its bounds.
    QTest::qWait(300);
    QVERIFY2(mine->bytesToWrite() < 2 * CommandServer::MaxUnreadAnswerBytes,
             qPrintable(QString("%1 bytes of answers wait").arg(mine->bytesToWrite())));
    QVERIFY2(mine->bytesAvailable() <= 8 * CommandSocket::MaxLineLength,
             qPrintable(QString("%1 bytes of lines read ahead").arg(mine->bytesAvailable())));
    // Once the reader reads, every command is answered.
    reader.setReadBufferSize(0);
    int answered = 0;
    const auto answers = [&reader, &answered] {
        while (reader.canReadLine())
            answered += reader.readLine().startsWith("ok: ");
        return answered;
    };
    QTRY_COMPARE_WITH_TIMEOUT(answers(), 4000, 60000);
}

void TestCommandServer::answersShowControlCharactersEscaped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a terminal's title and bell") << QString("Bob \x1b]0;owned\x07Lindqvist") << R"(Bob \x1b]0;owned\x07Lindqvist)";
    QTest::newRow("a control sequence of one character") << QString("Bob \u009b2JLindqvist") << R"(Bob \x9b2JLindqvist)";
    QTest::newRow("text turned around") << QString("Bob \u202etsivqdniL") << R"(Bob \u202etsivqdniL)";
    QTest::newRow("an isolate of the other direction") << QString("Bob \u2067Lindqvist\u2069") << R"(Bob \u2067Lindqvist\u2069)";
    QTest::newRow("a line separator") << QString("Bob\u2028Lindqvist") << R"(Bob\u2028Lindqvist)";
    QTest::newRow("letters of any script") << QString("Bob Lindqvist 佐藤 Ørsted") << "Bob Lindqvist 佐藤 Ørsted";
}

// The names come from the account the service was started with, not from the user's line.
void TestCommandServer::answersShowControlCharactersEscaped()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFile demo(":/kivo/demo_account.json");
    QVERIFY(demo.open(QIODevice::ReadOnly));
    QByteArray account = demo.readAll();
    const QByteArray escaped = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact).mid(2).chopped(2);
    account.replace("\"name\": \"Bob Lindqvist\"", "\"name\": \"" + escaped + '"');
    QVERIFY(m_Service->load(account));
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    m_Service->signIn("alice@demo.telvarion.net", "Demo-1234");
    QVERIFY(signedIn.wait());
    QLocalSocket socket;
    QCOMPARE(exchange(socket, "chat bob@demo.telvarion.net hi\n"), QStringList{"ok: " + shown + " wrote"});
    QCOMPARE(exchange(socket, "call bob@demo.telvarion.net\n"), QStringList{"ok: " + shown + " calls (call 1)"});
}

// A script that sends its command and goes without waiting for the answer: the command is
// done, and the connection leaves nothing behind that would turn later ones away.
void TestCommandServer::aConnectionThatGoesStillHasItsCommandDone()
{
    m_Service->setLatency(20);
    QSignalSpy messages(m_Service.get(), &Service::chatMessageReceived);
    constexpr int Scripts = CommandServer::MaxConnections + 2;
    for (int i = 0; i < Scripts; ++i) {
        QLocalSocket socket;
        socket.connectToServer(m_Name);
        QVERIFY(socket.waitForConnected(5000));
        socket.write("chat bob gone\n");
        QVERIFY(socket.waitForBytesWritten(5000));
        socket.disconnectFromServer();
        QTRY_COMPARE(messages.size(), i + 1);
    }
    QTRY_COMPARE(m_Server->findChildren<QLocalSocket*>().size(), 0);
    QLocalSocket after;
    QCOMPARE(exchange(after, "calls\n"), QStringList{"ok: 0 call(s)"});
}

// A tool that asked to be told as its commands start and goes before its command's turn has
// given up on it, and said it was not done: the command is dropped, never done later.
void TestCommandServer::aConnectionToldOfStartsThatGoesBeforeItsTurnHasItsCommandDropped()
{
    m_Service->setLatency(300);
    QSignalSpy messages(m_Service.get(), &Service::chatMessageReceived);
    const QByteArray startsWanted = QByteArray(CommandSocket::StartsWanted) + '\n';
    QLocalSocket first;
    first.connectToServer(m_Name);
    QVERIFY(first.waitForConnected(5000));
    first.write(startsWanted + "chat bob first\n");
    // Told at once that its command started, the answer after it.
    QTRY_VERIFY(first.canReadLine());
    QCOMPARE(first.readLine(), QByteArray(CommandSocket::StartedLine));
    {
        QLocalSocket gone;
        gone.connectToServer(m_Name);
        QVERIFY(gone.waitForConnected(5000));
        gone.write(startsWanted + "chat bob gone\n");
        QVERIFY(gone.waitForBytesWritten(5000));
        gone.disconnectFromServer();
    }
    QCOMPARE(exchange(first, QByteArray()), QStringList{"ok: Bob Lindqvist wrote"});
    QCOMPARE(exchange(first, "chat bob after\n", 2), (QStringList{"started", "ok: Bob Lindqvist wrote"}));
    settle();
    QStringList texts;
    for (const QList<QVariant>& message : qAsConst(messages))
        texts.append(message.at(1).toString());
    QCOMPARE(texts, (QStringList{"first", "after"}));
    QTRY_COMPARE(m_Server->findChildren<QLocalSocket*>().size(), 1);
}

QProcess* TestCommandServer::simulate(const QStringList& arguments, const QString& runtimeFolder)
{
    auto* process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    process->setProcessEnvironment(environment);
    process->start(TELVARION_SIMULATE, arguments);
    return process;
}

bool TestCommandServer::ended(QProcess* process)
{
    return QTest::qWaitFor([process] { return process->state() == QProcess::NotRunning; }, 120000);
}

void TestCommandServer::commandFromTheShell()
{
    // The command finds the server where the client opens it: its default name.
    const QString folder = m_Folder.filePath("tmp");
    listenWhereTheCommandLooks(folder);

    // A word with a blank, as the shell hands it over, stays one word.
    QSignalSpy stored(m_Service.get(), &Service::chatMessageStored);
    QProcess* once = simulate({"chat", "Bob Lindqvist", "see", "you"}, folder);
    QVERIFY(ended(once));
    QCOMPARE(once->exitCode(), 0);
    QCOMPARE(once->readAllStandardOutput(), QByteArray("ok: Bob Lindqvist wrote\n"));
    QTRY_COMPARE(stored.size(), 1);
    QCOMPARE(stored.first().first().value<ChatMessageRecord>().text, QString("see you"));

    // Line by line from its input, up to "quit": the exit code says one was refused, even
    // when good lines follow it.
    QProcess* typed = simulate({}, folder);
    typed->write("call bob\n\nfly\nchat bob hi\nquit\ncall chiara\n");
    typed->closeWriteChannel();
    QVERIFY(ended(typed));
    QCOMPARE(typed->exitCode(), 1);
    QCOMPARE(typed->readAllStandardOutput(), QByteArray("ok: Bob Lindqvist calls (call 1)\nok: Bob Lindqvist wrote\n"));
    QCOMPARE(typed->readAllStandardError(), QByteArray("error: unknown command \"fly\": \"help\" lists them\n"));
    QTRY_COMPARE(m_Service->calls().size(), 1);

    QProcess* hangUp = simulate({"hangup"}, folder);
    QVERIFY(ended(hangUp));
    QCOMPARE(hangUp->readAllStandardOutput(), QByteArray("ok: Bob Lindqvist hung up (call 1)\n"));
    QTRY_VERIFY(m_Service->calls().isEmpty());
}

void TestCommandServer::noClientRunning()
{
    QTemporaryDir empty;
    QProcess* process = simulate({"call", "bob"}, empty.path());
    QVERIFY(ended(process));
    QCOMPARE(process->exitCode(), 2);
    QVERIFY2(process->readAllStandardError().startsWith("No Telvarion client runs for this user"),
             "the command says that no client runs");
}

void TestCommandServer::aCommandTheClientTookIsNotTakenForNoClient_data()
{
    // What the client wrote of its answer before its connection ended, and whether the client
    // ended with it.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("clientEnds");
    QTest::addColumn<bool>("lineByLine");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<int>("exitCode");
    const QByteArray closed("The client took the command and closed the connection before it answered\n");
    const QByteArray notStarted("The Telvarion client went before it started the command, which was not done\n"
                                "No Telvarion client runs for this user (nothing answers on {socket}): start one, for "
                                "example with scripts/run.sh.\n");
    QTest::newRow("nothing after a detail") << QByteArray("  a detail\n") << false << false << QByteArray("  a detail\n")
                                            << closed << 4;
    QTest::newRow("half a result") << QByteArray("ok: half") << false << false << QByteArray() << closed << 4;
    QTest::newRow("half a result, line by line") << QByteArray("ok: half") << false << true << QByteArray() << closed << 4;
    QTest::newRow("started, the client ends") << QByteArray("started\n") << true << false << QByteArray() << closed << 4;
    QTest::newRow("started, the client ends, line by line")
        << QByteArray("started\n") << true << true << QByteArray() << closed << 4;
    // Never told that the command started: it was not, and no client runs.
    QTest::newRow("nothing, the client ends") << QByteArray() << true << false << QByteArray() << notStarted << 2;
    QTest::newRow("nothing, the client ends, line by line")
        << QByteArray() << true << true << QByteArray() << notStarted << 2;
}

// A client that started the command and ended without its answer may have done it: the command
// says so with a code of its own, not that no client runs, and sends neither it nor the lines
// after it. One that ended before it started the command did not do it.
void TestCommandServer::aCommandTheClientTookIsNotTakenForNoClient()
{
    QFETCH(QByteArray, written);
    QFETCH(bool, clientEnds);
    QFETCH(bool, lineByLine);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, error);
    QFETCH(int, exitCode);
    const QString folder = m_Folder.filePath("runtime");
    useRuntimeFolder(folder);
    QLocalServer client;
    QVERIFY(client.listen(CommandSocket::defaultName()));
    int commands = 0;
    connect(&client, &QLocalServer::newConnection, this, [&] {
        QLocalSocket* socket = client.nextPendingConnection();
        connect(socket, &QLocalSocket::readyRead, socket, [&, socket] {
            if (!socket->canReadLine())
                return;
            socket->readAll();
            ++commands;
            // Gone before the connection closes: nobody answers a second try.
            if (clientEnds)
                client.close();
            socket->write(written);
            socket->disconnectFromServer();
        });
    });
    QProcess* process = simulate(lineByLine ? QStringList() : QStringList{"call", "bob"}, folder);
    if (lineByLine) {
        process->write("call bob\nchat bob hi\n");
        process->closeWriteChannel();
    }
    QVERIFY(ended(process));
    QCOMPARE(process->readAllStandardError(), error.replace("{socket}", QFile::encodeName(CommandSocket::defaultName())));
    QCOMPARE(process->readAllStandardOutput(), out);
    QCOMPARE(process->exitCode(), exitCode);
    QCOMPARE(commands, 1);
}

// The client ends (a kill, a crash) while the tool's command waits its turn behind another:
// the tool was never told that it started, so it says that the command was not done, and that
// no client runs, rather than that the client may have done it.
void TestCommandServer::aClientEndedWhileACommandWaitedDidNotDoIt()
{
    const QString folder = m_Folder.filePath("tmp");
    listenWhereTheCommandLooks(folder);
    QProcess* person = simulate({}, folder);
    person->write("calls\n");
    QTRY_VERIFY(person->canReadLine());
    QCOMPARE(person->readLine(), QByteArray("ok: 0 call(s)\n"));
    const QList<QLocalSocket*> connections = m_Server->findChildren<QLocalSocket*>();
    QCOMPARE(connections.size(), 1);
    QLocalSocket* const personsSide = connections.first();
    // A command ahead that runs until the client ends.
    m_Service->setLatency(600000);
    QLocalSocket ahead;
    ahead.connectToServer(CommandSocket::defaultName());
    QVERIFY(ahead.waitForConnected(5000));
    ahead.write(QByteArray(CommandSocket::StartsWanted) + "\nchat bob ahead\n");
    QTRY_VERIFY(ahead.canReadLine());
    QCOMPARE(ahead.readLine(), QByteArray(CommandSocket::StartedLine));
    QSignalSpy read(personsSide, &QLocalSocket::readyRead);
    person->write("chat bob waiting\n");
    // Taken into the queue as it came.
    QTRY_VERIFY(!read.isEmpty() && personsSide->bytesAvailable() == 0);
    m_Server.reset();
    person->closeWriteChannel();
    QVERIFY(ended(person));
    QCOMPARE(person->readAllStandardError(),
             "The Telvarion client went before it started the command, which was not done\nNo Telvarion client runs "
             "for this user (nothing answers on "
                 + QFile::encodeName(CommandSocket::defaultName()) + "): start one, for example with scripts/run.sh.\n");
    QCOMPARE(person->readAllStandardOutput(), QByteArray());
    QCOMPARE(person->exitCode(), 2);
}

// Line by line, a client that ends after its answer is gone for the next command, which is
// not sent: no client runs.
void TestCommandServer::aClientGoneBetweenCommandsIsNotSentTheNext()
{
    const QString folder = m_Folder.filePath("runtime");
    useRuntimeFolder(folder);
    QLocalServer client;
    QVERIFY(client.listen(CommandSocket::defaultName()));
    QPointer<QLocalSocket> connection;
    int commands = 0;
    connect(&client, &QLocalServer::newConnection, this, [&] {
        connection = client.nextPendingConnection();
        connect(connection, &QLocalSocket::readyRead, connection, [&] {
            while (connection->canReadLine()) {
                // Asked to tell when commands start, as the client's own server would.
                if (connection->readLine() == QByteArray(CommandSocket::StartsWanted) + '\n')
                    continue;
                ++commands;
                connection->write("ok: done\n");
            }
        });
    });
    QProcess* process = simulate({}, folder);
    process->write("chat bob first\n");
    QTRY_VERIFY(process->canReadLine());
    QCOMPARE(process->readLine(), QByteArray("ok: done\n"));
    client.close();
    QVERIFY(connection);
    connection->abort();
    process->write("chat bob second\n");
    process->closeWriteChannel();
    QVERIFY(ended(process));
    // Told as the user's own guide tells a client that is not there, not as a fault of the name.
    const QByteArray told = process->readAllStandardError();
    QVERIFY2(told.startsWith("No Telvarion client runs for this user (nothing answers on "), told.constData());
    QCOMPARE(process->exitCode(), 2);
    QCOMPARE(commands, 1);
}

void TestCommandServer::wordsReachTheClientAsTheShellGaveThem_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("error");
    const QString noBreak = QString("see") + QChar(0x00a0) + "you";
    QTest::newRow("a blank that does not break") << QStringList{"chat", "bob", noBreak} << noBreak << QByteArray();
    QTest::newRow("a tab") << QStringList{"chat", "bob", "see\tyou"} << "see\tyou" << QByteArray();
    // An empty word stays a word: nobody is named, rather than the text taken for a name.
    QTest::newRow("an empty word") << QStringList{"chat", "", "hi"} << QString()
                                   << QByteArray("error: no contact \"\" in the contact list\n");
    // No line carries these as the shell gave them: the command refuses them and sends nothing.
    QTest::newRow("a double quote") << QStringList{"chat", "bob", "say \"hi\""} << QString()
                                    << QByteArray("error: a word holds a double quote, which no command takes\n");
    QTest::newRow("a line break") << QStringList{"chat", "bob", "hi\ncall dev"} << QString()
                                  << QByteArray("error: a word holds control characters\n");
}

void TestCommandServer::wordsReachTheClientAsTheShellGaveThem()
{
    QFETCH(QStringList, words);
    QFETCH(QString, stored);
    QFETCH(QByteArray, error);
    const QString folder = m_Folder.filePath("tmp");
    listenWhereTheCommandLooks(folder);
    QSignalSpy messages(m_Service.get(), &Service::chatMessageStored);
    QProcess* process = simulate(words, folder);
    QVERIFY(ended(process));
    QCOMPARE(process->readAllStandardError(), error);
    QCOMPARE(process->exitCode(), error.isEmpty() ? 0 : 1);
    settle();
    if (stored.isEmpty()) {
        QCOMPARE(messages.count(), 0);
        QCOMPARE(m_Service->calls().size(), 0);
        return;
    }
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().value<ChatMessageRecord>().text, stored);
}

void TestCommandServer::commandRefusesWhatIsNotUtf8_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("error");
    // The shell hands the command bytes that no UTF-8 text holds, as a terminal of another
    // encoding would.
    QTest::newRow("a word") << R"sh("$0" chat bob "$(printf 'bad \377\376 text')")sh" << QByteArray()
                            << QByteArray("error: the command is not UTF-8 text\n");
    QTest::newRow("a word of several") << R"sh("$0" chat bob fine "$(printf '\351t\351')")sh" << QByteArray()
                                       << QByteArray("error: the command is not UTF-8 text\n");
    QTest::newRow("a line of the input, the next still done")
        << R"sh(printf 'chat bob bad \377\376 text\ncall bob\n' | "$0")sh" << QByteArray("ok: Bob Lindqvist calls (call 1)\n")
        << QByteArray("error: the line is not UTF-8 text\n");
    QTest::newRow("a NUL in a line") << R"sh(printf 'chat bob a\000b\n' | "$0")sh" << QByteArray()
                                     << QByteArray("error: the line is not UTF-8 text\n");
}

void TestCommandServer::commandRefusesWhatIsNotUtf8()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, error);
    const QString folder = m_Folder.filePath("tmp");
    listenWhereTheCommandLooks(folder);
    QSignalSpy messages(m_Service.get(), &Service::chatMessageStored);

    auto* process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", folder);
    process->setProcessEnvironment(environment);
    process->start("/bin/sh", {"-c", script, TELVARION_SIMULATE});
    QVERIFY(ended(process));
    QCOMPARE(process->readAllStandardError(), error);
    QCOMPARE(process->readAllStandardOutput(), out);
    QCOMPARE(process->exitCode(), 1);
    // Nothing of the refused text reached the client, not even in part.
    settle();
    QCOMPARE(messages.count(), 0);
}

void TestCommandServer::useRuntimeFolder(const QString& folder)
{
    // The user's runtime folder, as a session has it: the user's alone.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", folder.toUtf8());
}

void TestCommandServer::listenWhereTheCommandLooks(const QString& folder)
{
    useRuntimeFolder(folder);
    m_Server = std::make_unique<CommandServer>(*m_Service);
    QVERIFY(m_Server->listen(CommandSocket::defaultName()));
}

void TestCommandServer::commandRefusesALineTooLongAndGoesOn_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<int>("exitCode");
    const QByteArray refused = "error: the line is longer than 1024 bytes\n";
    QTest::newRow("a line one byte too long, the next still done")
        << R"sh(printf 'calls%01020d\ncall bob\n' 0 | "$0")sh" << QByteArray("ok: Bob Lindqvist calls (call 1)\n") << refused
        << 1;
    QTest::newRow("a line of the longest kind")
        << R"sh(printf 'calls%01019s\n' ' ' | "$0")sh" << QByteArray("ok: 0 call(s)\n") << QByteArray() << 0;
    QTest::newRow("a megabyte, then two commands")
        << R"sh({ head -c 1048576 /dev/zero | tr '\0' x; printf '\ncalls\ncall bob\n'; } | "$0")sh"
        << QByteArray("ok: 0 call(s)\nok: Bob Lindqvist calls (call 1)\n") << refused << 1;
    QTest::newRow("a line too long at the end of the input")
        << R"sh({ printf 'calls\n'; head -c 5000 /dev/zero | tr '\0' y; } | "$0")sh" << QByteArray("ok: 0 call(s)\n") << refused
        << 1;
    QTest::newRow("words too long") << R"sh("$0" chat bob "$(head -c 1100 /dev/zero | tr '\0' z)")sh" << QByteArray()
                                    << QByteArray("error: the command is longer than 1024 bytes\n") << 1;
}

// A script's line that the client would not take is refused by the command itself, and the
// lines after it are still commands.
void TestCommandServer::commandRefusesALineTooLongAndGoesOn()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, error);
    QFETCH(int, exitCode);
    const QString folder = m_Folder.filePath("tmp");
    listenWhereTheCommandLooks(folder);
    auto* process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", folder);
    process->setProcessEnvironment(environment);
    process->start("/bin/sh", {"-c", script, TELVARION_SIMULATE});
    QVERIFY(ended(process));
    QCOMPARE(process->readAllStandardError(), error);
    QCOMPARE(process->readAllStandardOutput(), out);
    QCOMPARE(process->exitCode(), exitCode);
}

// Many scripts at once, more than the client has places for: each waits its turn, none is
// told that no client runs or that it is busy.
void TestCommandServer::commandsStartedTogetherTakeTurns()
{
    const QString folder = m_Folder.filePath("tmp");
    listenWhereTheCommandLooks(folder);
    m_Service->setLatency(20);
    QSignalSpy messages(m_Service.get(), &Service::chatMessageReceived);
    constexpr int Scripts = 4 * CommandServer::MaxConnections;
    QList<QProcess*> scripts;
    for (int i = 0; i < Scripts; ++i)
        scripts.append(simulate({"chat", "bob", QString::number(i)}, folder));
    for (QProcess* script : qAsConst(scripts)) {
        QVERIFY(ended(script));
        QCOMPARE(script->readAllStandardError(), QByteArray());
        QCOMPARE(script->readAllStandardOutput(), QByteArray("ok: Bob Lindqvist wrote\n"));
        QCOMPARE(script->exitCode(), 0);
    }
    // Each command was done once.
    QTRY_COMPARE(messages.size(), Scripts);
    QSet<QString> texts;
    for (const QList<QVariant>& message : qAsConst(messages))
        texts.insert(message.at(1).toString());
    QCOMPARE(texts.size(), Scripts);
}

// Scripts by the hundred can keep a command waiting for its turn longer than the tool waits:
// the tool says that the command was not taken, with the code of a client that stayed busy,
// and the client never does it after.
void TestCommandServer::aCommandStillWaitingItsTurnIsNotTaken()
{
    const QString folder = m_Folder.filePath("tmp");
    listenWhereTheCommandLooks(folder);
    QSignalSpy messages(m_Service.get(), &Service::chatMessageReceived);
    // The command ahead runs longer than the tool's minute of patience, with room to spare for a
    // loaded machine's slow start of the tool.
    m_Service->setLatency(75000);
    QLocalSocket ahead;
    ahead.connectToServer(CommandSocket::defaultName());
    QVERIFY(ahead.waitForConnected(5000));
    ahead.write("chat bob ahead\n");
    QVERIFY(ahead.waitForBytesWritten(5000));
    QProcess* waiting = simulate({"chat", "bob", "waiting"}, folder);
    QVERIFY(ended(waiting));
    // Nothing came of the command, not even that the others were ahead: the tool says so.
    QCOMPARE(waiting->readAllStandardError(),
             QByteArray("The Telvarion client gave no answer within 60 s and did not take the command, which was not "
                        "done: try again later\n"));
    QCOMPARE(waiting->readAllStandardOutput(), QByteArray());
    QCOMPARE(waiting->exitCode(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(ahead.canReadLine(), 60000);
    QCOMPARE(ahead.readLine(), QByteArray("ok: Bob Lindqvist wrote\n"));
    m_Service->setLatency(0);
    QCOMPARE(exchange(ahead, "chat bob after\n"), QStringList{"ok: Bob Lindqvist wrote"});
    settle();
    QStringList texts;
    for (const QList<QVariant>& message : qAsConst(messages))
        texts.append(message.at(1).toString());
    QCOMPARE(texts, (QStringList{"ahead", "after"}));
}

// Every place holds a command that waits longer than the tool's minute: the tool's command,
// offered again and again, is turned away each time, and the tool says the client was busy
// with the commands of others, with the code of a client that stayed busy. It was not done.
void TestCommandServer::aClientBusyAllTheWhileIsSaidToBe()
{
    const QString folder = m_Folder.filePath("tmp");
    listenWhereTheCommandLooks(folder);
    m_Name = CommandSocket::defaultName();
    QSignalSpy messages(m_Service.get(), &Service::chatMessageReceived);
    m_Service->setLatency(120000);
    const std::vector<std::unique_ptr<QLocalSocket>> waiting = takeEveryPlace();
    QCOMPARE(int(waiting.size()), CommandServer::MaxConnections);
    QTRY_COMPARE(m_Server->findChildren<QLocalSocket*>().size(), CommandServer::MaxConnections);
    QProcess* turnedAway = simulate({"chat", "bob", "turned away"}, folder);
    QVERIFY(ended(turnedAway));
    QCOMPARE(turnedAway->readAllStandardError(),
             QByteArray("The Telvarion client was busy with the commands of others for 60 s and did not take the "
                        "command, which was not done: try again later\n"));
    QCOMPARE(turnedAway->readAllStandardOutput(), QByteArray());
    QCOMPARE(turnedAway->exitCode(), 3);
    QCOMPARE(messages.size(), 0);
}

// A person who pauses at TelvarionSimulate while others take every place is let go, and
// connected again for the next command, which is done once.
void TestCommandServer::aPersonLetGoWhileIdleIsConnectedAgain()
{
    const QString folder = m_Folder.filePath("tmp");
    listenWhereTheCommandLooks(folder);
    QSignalSpy messages(m_Service.get(), &Service::chatMessageReceived);
    QProcess* person = simulate({}, folder);
    person->write("chat bob first\n");
    QTRY_VERIFY(person->canReadLine());
    QCOMPARE(person->readLine(), QByteArray("ok: Bob Lindqvist wrote\n"));
    std::vector<std::unique_ptr<QLocalSocket>> others;
    for (int i = 0; i < CommandServer::MaxConnections; ++i) {
        others.push_back(std::make_unique<QLocalSocket>());
        QLocalSocket& other = *others.back();
        other.connectToServer(CommandSocket::defaultName());
        QCOMPARE(exchange(other, "calls\n"), QStringList{"ok: 0 call(s)"});
    }
    person->write("chat bob second\n");
    person->closeWriteChannel();
    QVERIFY(ended(person));
    QCOMPARE(person->readAllStandardError(), QByteArray());
    QCOMPARE(person->readAllStandardOutput(), QByteArray("ok: Bob Lindqvist wrote\n"));
    QCOMPARE(person->exitCode(), 0);
    QTRY_COMPARE(messages.size(), 2);
    settle();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.last().at(1).toString(), QString("second"));
}

void TestCommandServer::helpWithoutAClient_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("every command") << QStringList{"help"} << QByteArray("help\n");
    QTest::newRow("one command") << QStringList{"HELP", "guest"} << QByteArray("help guest\n");
    QTest::newRow("no such command") << QStringList{"help", "fly"} << QByteArray("help fly\n");
}

void TestCommandServer::helpWithoutAClient()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, line);
    // What the client would answer, word for word, and the exit code that goes with it.
    QLocalSocket socket;
    const QStringList served = exchange(socket, line);
    QVERIFY(!served.isEmpty());
    const bool ok = served.last().startsWith(QLatin1String(CommandSocket::OkPrefix));

    QTemporaryDir empty;
    QProcess* process = simulate(arguments, empty.path());
    QVERIFY(ended(process));
    QCOMPARE(process->exitCode(), ok ? 0 : 1);
    const QString printed = QString::fromUtf8(process->readAllStandardOutput() + process->readAllStandardError());
    QCOMPARE(printed.split('\n', Qt::SkipEmptyParts), served);
}

void TestCommandServer::settle()
{
    bool delivered = false;
    m_Service->whenDelivered([&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
}

QStringList TestCommandServer::serviceState() const
{
    QStringList state;
    QList<Call> calls = m_Service->calls();
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.id < b.id; });
    for (const Call& call : qAsConst(calls))
        state.append(QStringLiteral("call %1 with %2: %3").arg(call.id).arg(call.remote).arg(int(call.state)));
    for (int link = 0; link < Service::LinkCount; ++link)
        state.append(QStringLiteral("link %1 up: %2").arg(link).arg(m_Service->isLinkUp(link)));
    state.append(QStringLiteral("network up: %1").arg(m_Service->isNetworkUp()));
    for (const Contact& contact : m_Service->contacts()) {
        if (contact.address.startsWith("bob@"))
            state.append(QStringLiteral("Bob: %1, \"%2\"").arg(contact.presence).arg(contact.note));
    }
    for (int id = 1; id <= 3; ++id) {
        if (const std::optional<ShareRecord> share = m_Service->share(id))
            state.append(QStringLiteral("share %1: %2, paused %3").arg(id).arg(int(share->state)).arg(share->paused));
    }
    if (const std::optional<RoomRecord> room = m_Service->room("leadership@conference.demo.telvarion.net"))
        state.append(QStringLiteral("Leadership: role %1").arg(int(room->roles.value("alice@demo.telvarion.net"))));
    return state;
}

void TestCommandServer::backToBackMeansWhatAPauseMeans_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("calls lost, then a call") << "lose calls" << "call dev";
    QTest::newRow("calls lost and restored") << "lose calls" << "restore calls";
    QTest::newRow("restored before lost") << "restore calls" << "lose calls";
    QTest::newRow("the network lost and restored") << "lose network" << "restore network";
    QTest::newRow("chat lost, then a message") << "lose chat" << "chat bob hi";
    QTest::newRow("a presence, then a note") << "presence bob dnd" << "note bob second";
    QTest::newRow("a note, then a presence keeping it") << "note bob first" << "presence bob away";
    QTest::newRow("a call, then its hang-up") << "call dev" << "hangup dev";
    QTest::newRow("a call, then the newest hung up") << "call dev" << "hangup";
    QTest::newRow("a call, taken elsewhere") << "call dev" << "answered-elsewhere dev";
    QTest::newRow("the same call twice") << "call dev" << "call dev";
    QTest::newRow("a share, then its pause") << "share bob start" << "share bob pause";
    QTest::newRow("a share, then its end") << "share bob start" << "share bob stop";
    QTest::newRow("banned, then a member again") << "room-access leadership banned" << "room-access leadership member";
}

void TestCommandServer::backToBackMeansWhatAPauseMeans()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // As the program runs the service, events a latency after the command.
    const auto run = [this, &first, &second](bool pause) {
        start();
        m_Service->setLatency(20);
        QLocalSocket socket;
        QStringList lines;
        if (pause) {
            lines = exchange(socket, first.toUtf8() + '\n');
            settle();
            lines += exchange(socket, second.toUtf8() + '\n');
        } else {
            lines = exchange(socket, first.toUtf8() + '\n' + second.toUtf8() + '\n', 2);
        }
        settle();
        return lines + serviceState();
    };
    const QStringList paused = run(true);
    QCOMPARE(paused.size() > 2, true);
    QCOMPARE(run(false), paused);
}

QTEST_GUILESS_MAIN(TestCommandServer)
#include "tst_command_server.moc"
