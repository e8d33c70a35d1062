#include "qt_single_application.h"
#include "single_instance_frame.h"

#include <LocalServer/exclusive_server.h>
#include <Tesk/Core/Logging/RecordCapture.h>

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QLockFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "support/quick_waits.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/file.h>
#include <sys/stat.h>

// This process is the first instance of `id`; peers are second starts in other processes.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstanceTest(QtSingleApplication* application) : m_Application(application) {}

private slots:
    void firstInstanceIsNotRunning();
    void onlyTheUserMayConnect();
    void secondProcessHandsOverText_data();
    void secondProcessHandsOverText();
    void instanceClosesTheConnectionOnceItHasTheMessage();
    void aDeliveredMessageIsNotToldAsUndelivered();
    void takesOverFromDeadInstance();
    void anInstanceThatReadsNothingIsNoHandOver();
    void secondStartWithoutFirstFindsNobody();
    void aFolderWhereNoLockCanBeMadeKeepsNoStartOut();
    void anInstanceOnAnotherMachineKeepsTheFolderHoweverLongItRuns();
    void aLockNoInstanceCanBeWritingIsTakenOver_data();
    void aLockNoInstanceCanBeWritingIsTakenOver();
    void aLockBeingMadeKeepsTheFolder_data();
    void aLockBeingMadeKeepsTheFolder();
    void garbageIsDroppedAndLaterMessagesArrive();
    void framesAreReadToTheirBounds_data();
    void framesAreReadToTheirBounds();

private:
    static void startPeer(QProcess& peer, const QStringList& arguments);
    static int runPeer(const QStringList& arguments);
    void expectHandOver(const QString& message);

    QtSingleApplication* m_Application;
    QTemporaryDir m_LockedFolders;
};

// A peer's errors, and any sanitizer report that ends it, show in this test's output.
void SingleInstanceTest::startPeer(QProcess& peer, const QStringList& arguments)
{
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(PEER_PROGRAM, arguments);
}

int SingleInstanceTest::runPeer(const QStringList& arguments)
{
    QProcess peer;
    startPeer(peer, arguments);
    if (!peer.waitForFinished(30000))
        return -1;
    return peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1;
}

// A second process hands `message` to this instance, which takes it from its event loop.
void SingleInstanceTest::expectHandOver(const QString& message)
{
    QSignalSpy received(m_Application, &QtSingleApplication::messageReceived);
    QProcess peer;
    startPeer(peer, {m_Application->id(), message});
    // The peer ends once this instance has the message, or at once when it fails.
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QProcess::NotRunning, 30000);
    QCOMPARE(peer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(peer.exitCode(), 0);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toString(), message);
}

void SingleInstanceTest::firstInstanceIsNotRunning()
{
    QVERIFY(!m_Application->isRunning());
    QVERIFY(!m_Application->sendMessage("to nobody", 100));
}

void SingleInstanceTest::onlyTheUserMayConnect()
{
    // Another user of the machine could hand the instance links and make it dial them.
    const QString path =
        LocalServer::ExclusiveServer::socketPath(QtSingleApplication::serverName(m_Application->id()));
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QVERIFY(S_ISSOCK(status.st_mode));
    QCOMPARE(status.st_mode & 0077, mode_t(0));
}

void SingleInstanceTest::secondProcessHandsOverText_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("activate") << "activate!";
    QTest::newRow("link and number") << "--qomx:abc== --callto:+1 555";
    QTest::newRow("non-latin") << QString::fromUtf8("--qomx:Grüße 日本");
}

void SingleInstanceTest::secondProcessHandsOverText()
{
    QFETCH(QString, message);
    expectHandOver(message);
}

// The second start ends when the instance closes the connection: it must close it as soon as
// it has the whole message, not leave it to the limit on connections that say nothing.
void SingleInstanceTest::instanceClosesTheConnectionOnceItHasTheMessage()
{
    QLocalSocket socket;
    socket.connectToServer(LocalServer::ExclusiveServer::socketPath(QtSingleApplication::serverName(m_Application->id())));
    QVERIFY(socket.waitForConnected(5000));
    QString received;
    bool closedBeforeHandled = false;
    const QMetaObject::Connection handled =
        connect(m_Application, &QtSingleApplication::messageReceived, this, [&](const QString& message) {
            received = message;
            // Nothing more is read on that connection; it is closed by now or not at all.
            closedBeforeHandled =
                socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(0);
        });
    socket.write(SingleInstanceFrame::encode("activate!"));
    QVERIFY(socket.waitForBytesWritten(5000));
    QTRY_COMPARE(received, QString("activate!"));
    disconnect(handled);
    QVERIFY(closedBeforeHandled);
}

// Every second start that hands its message over would otherwise be told in the log as a
// connection that ended before it delivered one.
void SingleInstanceTest::aDeliveredMessageIsNotToldAsUndelivered()
{
    Tesk::Core::Logging::RecordCapture logs;
    expectHandOver("delivered");
    // A connection that says nothing, then ends: the line the server writes next tells of it,
    // and of every connection that ended undelivered before it.
    auto* server = m_Application->findChild<LocalServer::ExclusiveServer*>();
    QVERIFY(server);
    QPointer<QLocalSocket> accepted;
    const QMetaObject::Connection taken = connect(server, &LocalServer::ExclusiveServer::newConnection, this,
                                                  [&accepted](QLocalSocket* socket) { accepted = socket; });
    QLocalSocket silent;
    silent.connectToServer(LocalServer::ExclusiveServer::socketPath(QtSingleApplication::serverName(m_Application->id())));
    QTRY_VERIFY(accepted);
    disconnect(taken);
    silent.disconnectFromServer();
    QTRY_VERIFY(!accepted || accepted->state() == QLocalSocket::UnconnectedState);
    static const QRegularExpression told("^Single-instance hand-off: (\\d+) connections ended before they delivered");
    const auto undelivered = [&logs] {
        int count = 0;
        for (const Tesk::Core::Logging::Record& record : logs.records()) {
            const QRegularExpressionMatch match = told.match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    const int linesBefore = logs.records().size();
    const auto toldSince = [&logs, linesBefore] {
        const QList<Tesk::Core::Logging::Record> records = logs.records();
        for (int i = linesBefore; i < records.size(); ++i) {
            if (told.match(records.at(i).text).hasMatch())
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(toldSince(), 10000);
    QCOMPARE(undelivered(), 1);
}

void SingleInstanceTest::takesOverFromDeadInstance()
{
    const QString id = m_Application->id() + "-other";
    QProcess first;
    startPeer(first, {id, "--listen"});
    QVERIFY(first.waitForReadyRead(30000));
    QCOMPARE(first.readLine().trimmed(), QByteArray("listening"));
    // Dies without closing its socket.
    first.kill();
    QVERIFY(first.waitForFinished(30000));

    QProcess next;
    startPeer(next, {id, "--listen"});
    QVERIFY(next.waitForReadyRead(30000));
    QCOMPARE(next.readLine().trimmed(), QByteArray("listening"));
    // Handed over once the sender has ended: the instance prints it and ends at once.
    QCOMPARE(runPeer({id, "hello again"}), 0);
    QTRY_COMPARE(next.state(), QProcess::NotRunning);
    QCOMPARE(next.readAll().trimmed(), QByteArray("message:hello again"));
    QCOMPARE(next.exitCode(), 0);
}

// The instance holds the name but reads nothing (stopped): a second start does not take that
// for a hand-over.
void SingleInstanceTest::anInstanceThatReadsNothingIsNoHandOver()
{
    const QString id = m_Application->id() + "-stopped";
    QProcess first;
    startPeer(first, {id, "--listen"});
    QVERIFY(first.waitForReadyRead(30000));
    QCOMPARE(first.readLine().trimmed(), QByteArray("listening"));
    QCOMPARE(::kill(pid_t(first.processId()), SIGSTOP), 0);
    const int handedOver = runPeer({id, "lost"});
    ::kill(pid_t(first.processId()), SIGCONT);
    first.kill();
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(handedOver, 1);
}

void SingleInstanceTest::secondStartWithoutFirstFindsNobody()
{
    QCOMPARE(runPeer({m_Application->id() + "-nobody", "text"}), 2);
}

// The data folder's lock keeps a second instance off the folder; where none can be made
// there is nothing of the program's to keep, and starting is no harm.
void SingleInstanceTest::aFolderWhereNoLockCanBeMadeKeepsNoStartOut()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile(folder.filePath("file")).open(QIODevice::WriteOnly));
    Tesk::Core::Logging::RecordCapture logs;
    QVERIFY(m_Application->lockFolder(folder.filePath("file/data")));
    QCOMPARE(m_Application->folderRefusal(), QString());
    QVERIFY(logs.contains("Cannot take the lock " + folder.filePath("file/data/instance.lock"), 3));
}

// A home shared between machines: the instance on the other one cannot be asked whether it
// still runs, and may have run for hours. The user is told which file to remove once it
// does not, as when the machine was renamed after a crash.
void SingleInstanceTest::anInstanceOnAnotherMachineKeepsTheFolderHoweverLongItRuns()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile lock(folder.filePath(QtSingleApplication::FolderLockName));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    QVERIFY(lock.write("4242\nTelvarion\nanother-machine.example\n") > 0);
    QVERIFY(lock.flush());
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();

    QVERIFY(!m_Application->lockFolder(folder.path()));
    QCOMPARE(m_Application->folderRefusal(),
             "Another instance of the program (process 4242 on another-machine.example) may run on the folder "
                 + folder.path() + " and this start cannot hand over to it: it ends. If the program no longer runs "
                 "on another-machine.example (it ended without closing, or this computer was called "
                 "another-machine.example then), remove " + lock.fileName() + " and start again.");
    QVERIFY(lock.exists());
}

void SingleInstanceTest::aLockNoInstanceCanBeWritingIsTakenOver_data()
{
    QTest::addColumn<QString>("shape");
    // Seconds since it was last written.
    QTest::addColumn<int>("age");
    // What a crash or a power cut right after it was made leaves.
    QTest::newRow("empty") << "empty" << 3600;
    QTest::newRow("empty, just made") << "empty" << 0;
    QTest::newRow("garbage") << "garbage" << 3600;
    QTest::newRow("a folder") << "folder" << 3600;
    QTest::newRow("a folder with something in it") << "full folder" << 3600;
    QTest::newRow("a link to nothing") << "link" << 3600;
}

// A lock the program cannot read keeps no start out for ever: once no live process can be
// writing it, the start takes it over and holds the folder. Nothing in a folder of that name
// is lost.
void SingleInstanceTest::aLockNoInstanceCanBeWritingIsTakenOver()
{
    QFETCH(QString, shape);
    QFETCH(int, age);
    // Kept until the next row's lock takes the place of this one's in the instance.
    const QDir folder(m_LockedFolders.filePath(QTest::currentDataTag()));
    QVERIFY(folder.mkpath("."));
    const QString path = folder.filePath(QtSingleApplication::FolderLockName);
    if (shape == "empty" || shape == "garbage") {
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        if (shape == "garbage")
            QVERIFY(lock.write("\x7f\x45\x4c\x46 not a lock\n") > 0);
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
    } else if (shape == "link") {
        QVERIFY(QFile::link(folder.filePath("nowhere"), path));
    } else {
        QVERIFY(QDir().mkdir(path));
        if (shape == "full folder")
            QVERIFY(QFile(path + "/kept").open(QIODevice::WriteOnly));
    }

    Tesk::Core::Logging::RecordCapture logs;
    QVERIFY2(m_Application->lockFolder(folder.path()), qPrintable(m_Application->folderRefusal()));
    QVERIFY(logs.contains("The lock " + path + " could not be read and nothing holds it: ", 3));
    // Held: a later start finds this instance in it.
    qint64 owner = 0;
    QVERIFY(QLockFile(path).getLockInfo(&owner, nullptr, nullptr));
    QCOMPARE(owner, QCoreApplication::applicationPid());
    if (shape == "full folder") {
        const QStringList aside = folder.entryList({QString(QtSingleApplication::FolderLockName) + "-*"});
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFile::exists(folder.filePath(aside.first() + "/kept")));
    }
}

void SingleInstanceTest::aLockBeingMadeKeepsTheFolder_data()
{
    QTest::addColumn<bool>("written");
    // Held and never written, however long the start waits.
    QTest::newRow("held") << false;
    // Made, and not yet held nor written: the start that made it is about to.
    QTest::newRow("just made, written a moment later") << true;
}

// A lock being made cannot be read for a moment: the start that makes it holds it, and writes
// it, right after. That is another instance, and the start does not take the folder from it.
void SingleInstanceTest::aLockBeingMadeKeepsTheFolder()
{
    QFETCH(bool, written);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QtSingleApplication::FolderLockName);
    QFile lock(path);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    std::thread maker;
    if (written) {
        // What this process, the other instance here, writes into it.
        const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                                 + QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                 + '\n' + QSysInfo::machineHostName().toLocal8Bit() + '\n';
        maker = std::thread([&lock, owner] {
            // The other start's pace, not a wait of the test's.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            lock.write(owner);
            lock.flush();
        });
    } else {
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    }

    const bool taken = m_Application->lockFolder(folder.path());
    if (maker.joinable())
        maker.join();
    QVERIFY(!taken);
    if (written) {
        QVERIFY2(m_Application->folderRefusal().startsWith(
                     QString("Another instance of the program (process %1 on ").arg(QCoreApplication::applicationPid())),
                 qPrintable(m_Application->folderRefusal()));
    } else {
        QCOMPARE(m_Application->folderRefusal(), "Another instance of the program runs on the folder " + folder.path()
                                                     + " (its lock " + path + " cannot be read) and this start cannot "
                                                     "hand over to it: it ends");
    }
    QVERIFY(lock.exists());
}

void SingleInstanceTest::garbageIsDroppedAndLaterMessagesArrive()
{
    Tesk::Core::Logging::RecordCapture logs;
    QSignalSpy received(m_Application, &QtSingleApplication::messageReceived);
    QLocalSocket socket;
    socket.connectToServer(LocalServer::ExclusiveServer::socketPath(QtSingleApplication::serverName(m_Application->id())));
    QVERIFY(socket.waitForConnected(5000));
    socket.write(QByteArray::fromHex("7fffffff") + QByteArray(16, 'x'));
    QVERIFY(socket.waitForBytesWritten(5000));
    QTRY_VERIFY(logs.contains("Dropping a single-instance message of 2147483647 bytes", 4));
    // Dropped as it was read: the connection is closed by then, not left to the limit on
    // silent connections.
    QVERIFY(socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(0));
    QCOMPARE(received.count(), 0);

    // A flood of it is told in a line a second, not a line each.
    constexpr int Flood = 50;
    for (int i = 0; i < Flood; ++i) {
        // The instance is this process: it takes each while the test waits for its end.
        QLocalSocket junk;
        junk.connectToServer(LocalServer::ExclusiveServer::socketPath(QtSingleApplication::serverName(m_Application->id())));
        QTRY_COMPARE(junk.state(), QLocalSocket::ConnectedState);
        junk.write(QByteArray::fromHex("7fffffff"));
        QTRY_COMPARE(junk.state(), QLocalSocket::UnconnectedState);
    }
    const auto leftOut = [&logs] {
        int count = 0;
        for (const Tesk::Core::Logging::Record& record : logs.records()) {
            const QRegularExpressionMatch match =
                QRegularExpression("^(\\d+) more single-instance messages within a second left out of the log$").match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    QTRY_COMPARE(leftOut() + logs.count("Dropping a single-instance message of 2147483647 bytes", 4), Flood + 1);
    QVERIFY2(logs.count("Dropping") < 10, qPrintable(QString::number(logs.count("Dropping"))));
    QCOMPARE(received.count(), 0);

    expectHandOver("after garbage");
}

void SingleInstanceTest::framesAreReadToTheirBounds_data()
{
    // The frame's byte count, the bytes that follow it, and what is read of them.
    QTest::addColumn<quint32>("size");
    QTest::addColumn<int>("following");
    QTest::addColumn<int>("result");
    using Frame = SingleInstanceFrame::Result;
    const quint32 largest = SingleInstanceFrame::MaxMessageBytes;
    QTest::newRow("the largest message") << largest << int(largest) << int(Frame::Message);
    QTest::newRow("one character more") << largest + 2 << int(largest + 2) << int(Frame::Refused);
    QTest::newRow("half a character") << quint32(3) << 3 << int(Frame::Refused);
    QTest::newRow("a message still coming") << quint32(8) << 6 << int(Frame::Incomplete);
    QTest::newRow("no text") << quint32(0xffffffffu) << 0 << int(Frame::Message);
    QTest::newRow("empty text") << quint32(0) << 0 << int(Frame::Message);
}

void SingleInstanceTest::framesAreReadToTheirBounds()
{
    QFETCH(quint32, size);
    QFETCH(int, following);
    QFETCH(int, result);
    QByteArray bytes(4, '\0');
    qToBigEndian(size, bytes.data());
    bytes.append(QByteArray(following, 'a'));
    QString message;
    int frameSize = 0;
    QCOMPARE(int(SingleInstanceFrame::decode(bytes, message, frameSize)), result);
    if (result == int(SingleInstanceFrame::Result::Message)) {
        QCOMPARE(frameSize, 4 + following);
        QCOMPARE(message.size(), following / 2);
    }
}

int main(int argc, char* argv[])
{
    // Keeps the sockets of this run apart from any other run and from a running client.
    QTemporaryDir sockets;
    qputenv("XDG_RUNTIME_DIR", sockets.path().toUtf8());
    QtSingleApplication application(QString("tst-single-instance-%1").arg(QCoreApplication::applicationPid()), argc,
                                    argv);
    SingleInstanceTest test(&application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance.moc"
