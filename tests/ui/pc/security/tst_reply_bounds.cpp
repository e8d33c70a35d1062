// Every reader of what a server or another program sends, against a sender that does not stop:
// each reads within its bound and gives up the way its side of the link gives up, instead of
// following the sender in memory and time.

#include "Utils/external_service_verification.h"

#include "Dialogs/message_window.h"
#include "Utils/desktop_opener.h"
#include "support/test_environment.h"

#include "api_provider/addin_server.h"

#include <Kivo/Simulation/CommandServer.h>
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/Service.h>
#include <TelvarionApi/socket_transport.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

// A sender in another process, as it were: a thread that writes `block` `times` over into a
// connected socket with blocking writes, as fast as the reader's side takes them, until all is
// written or the reader closes.
class Flood
{
public:
    // Takes `descriptor` over; `head` goes first, once.
    Flood(int descriptor, QByteArray block, int times, QByteArray head = QByteArray())
        : m_Descriptor(descriptor)
        , m_Head(std::move(head))
        , m_Block(std::move(block))
        , m_Times(times)
    {
        m_Thread = std::thread([this] {
            bool open = send(m_Head);
            for (int i = 0; open && i < m_Times; ++i)
                open = send(m_Block);
        });
    }
    // To the socket at `path`.
    Flood(const QString& path, QByteArray block, int times, QByteArray head = QByteArray())
        : Flood(connectTo(path), std::move(block), times, std::move(head))
    {
    }
    ~Flood()
    {
        // Ends a write that the reader no longer takes.
        ::shutdown(m_Descriptor, SHUT_RDWR);
        m_Thread.join();
        ::close(m_Descriptor);
    }
    qint64 written() const { return m_Written; }

private:
    static int connectTo(const QString& path)
    {
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
        ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        return descriptor;
    }
    bool send(const QByteArray& bytes)
    {
        for (qint64 sent = 0; sent < bytes.size();) {
            const ssize_t now = ::send(m_Descriptor, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            // A socket of Qt's does not block: the writer waits for room as a blocking write would.
            if (now < 0 && errno == EAGAIN) {
                pollfd room{m_Descriptor, POLLOUT, 0};
                ::poll(&room, 1, -1);
                continue;
            }
            if (now <= 0)
                return false;
            sent += now;
            m_Written += now;
        }
        return true;
    }

    int m_Descriptor;
    QByteArray m_Head;
    QByteArray m_Block;
    int m_Times;
    std::atomic<qint64> m_Written{0};
    std::thread m_Thread;
};

constexpr int Megabyte = 1024 * 1024;

// A verification service on 127.0.0.1: "/session" answers `session`, "/status" `status`. The
// status reply never ends; the session reply ends only when there is a status to ask for.
class EndlessService : public QTcpServer
{
public:
    EndlessService(QByteArray session, QByteArray status)
        : m_Session(std::move(session))
        , m_Status(std::move(status))
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequest(socket); });
        });
    }
    QString url(const char* path) const { return QString("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }

private:
    void onRequest(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        if (!request.startsWith("GET "))
            return;
        const bool session = request.split(' ').value(1) == "/session";
        const QByteArray body = session ? QByteArray(m_Session).replace("STATUS_URL", url("/status").toUtf8()) : m_Status;
        // Else a length far beyond what is sent: the reply never ends.
        const qint64 length = session && !m_Status.isEmpty() ? body.size() : qint64(100) * Megabyte;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                      + QByteArray::number(length) + "\r\n\r\n" + body);
    }

    QByteArray m_Session;
    QByteArray m_Status;
};

} // namespace

class ReplyBoundsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aSenderWithoutEndIsReadWithinItsBound_data();
    void aSenderWithoutEndIsReadWithinItsBound();

private:
    void addressCheck(const QByteArray& session, const QByteArray& status, const QString& givingUp);
    void commandToolsAnswer();
    void deskPhonesLink();
    void addinsLine();
    void commandSocketsLine();

    std::unique_ptr<QTemporaryDir> m_Folder;
};

void ReplyBoundsTest::initTestCase()
{
    qRegisterMetaType<QProcess::ExitStatus>();
}

void ReplyBoundsTest::init()
{
    m_Folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Folder->isValid());
}

void ReplyBoundsTest::cleanup()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Dialogs::MessageWindow*>(widget))
            delete widget;
    }
    m_Folder.reset();
}

enum Reader
{
    SessionReply,
    StatusStream,
    CommandToolsAnswer,
    DeskPhonesLink,
    AddinsLine,
    CommandSocketsLine
};

void ReplyBoundsTest::aSenderWithoutEndIsReadWithinItsBound_data()
{
    QTest::addColumn<int>("reader");
    QTest::newRow("the address check's session reply") << int(SessionReply);
    QTest::newRow("the address check's status stream") << int(StatusStream);
    QTest::newRow("TelvarionSimulate, the client's answer") << int(CommandToolsAnswer);
    QTest::newRow("the desk phone's link, the client's events") << int(DeskPhonesLink);
    QTest::newRow("the client API, an add-in's line") << int(AddinsLine);
    QTest::newRow("the command socket, a script's line") << int(CommandSocketsLine);
}

void ReplyBoundsTest::aSenderWithoutEndIsReadWithinItsBound()
{
    QFETCH(int, reader);
    const QByteArray session = R"({"redirect_url": "http://127.0.0.1:1/page", "status_url": "STATUS_URL", "token": ")";
    switch (reader) {
    case SessionReply:
        return addressCheck(session + QByteArray(Megabyte, 'x'), QByteArray(),
                            "The session reply passed 65536 bytes; giving up");
    case StatusStream:
        return addressCheck(session + "t\"}", QByteArray("{\"statusCode\": 2}\n").repeated(Megabyte / 8),
                            "The status stream passed 1048576 bytes without a verdict; giving up");
    case CommandToolsAnswer:
        return commandToolsAnswer();
    case DeskPhonesLink:
        return deskPhonesLink();
    case AddinsLine:
        return addinsLine();
    case CommandSocketsLine:
        return commandSocketsLine();
    }
}

// The address check gives up at its bound with the check's failure, and its window answers.
void ReplyBoundsTest::addressCheck(const QByteArray& session, const QByteArray& status, const QString& givingUp)
{
    TestSupport::Environment env;
    // The verification page opens nowhere.
    Utils::DesktopOpener::setOpener([](const QUrl&) { return true; });
    EndlessService service(session, status);
    Utils::ExternalServiceVerification verification;
    QSignalSpy failed(&verification, &Utils::ExternalServiceVerification::verificationFailed);
    verification.setServiceUrl(service.url("/session"));
    verification.start();
    verification.questionWindow()->acceptAndClose();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 30000);
    Utils::DesktopOpener::setOpener({});
    QVERIFY(env.logs().contains(givingUp));
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::None);
}

// TelvarionSimulate against whatever answers where the client listens: it stops at an answer's
// bound and says that the client took the command and did not answer it.
void ReplyBoundsTest::commandToolsAnswer()
{
    const QString folder = m_Folder->path();
    qputenv("TMPDIR", folder.toUtf8());
    qputenv("XDG_RUNTIME_DIR", folder.toUtf8());
    QLocalServer impostor;
    QVERIFY(impostor.listen(Kivo::Simulation::CommandSocket::defaultName()));
    connect(&impostor, &QLocalServer::newConnection, this, [&impostor] {
        QLocalSocket* socket = impostor.nextPendingConnection();
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            if (socket->canReadLine() && socket->readAll().size() > 0)
                socket->write("ok: " + QByteArray(4 * Megabyte, 'x'));
        });
    });
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", folder);
    environment.insert("XDG_RUNTIME_DIR", folder);
    tool.setProcessEnvironment(environment);
    QSignalSpy ended(&tool, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    tool.start(TELVARION_SIMULATE, {"calls"});
    QVERIFY(ended.wait(60000));
    QCOMPARE(tool.readAllStandardError(),
             QByteArray("The client's answer is longer than 262144 bytes: it is not read further\n"));
    QCOMPARE(tool.exitCode(), 4);
}

// The desk phone's side of the client API: however fast events come, a look at the socket ends
// with a bounded number of them, also while a call command waits for its result.
void ReplyBoundsTest::deskPhonesLink()
{
    using TelvarionApi::SocketTransport;
    const QString path = m_Folder->filePath("api");
    QLocalServer client;
    QVERIFY(client.listen(path));
    SocketTransport transport(path.toStdString());
    TelvarionApi::ConnectionInfo info;
    info.setUuid("{flooded}");
    QCOMPARE(transport.open(info), TelvarionApi::ResultOk);
    QTRY_VERIFY(client.hasPendingConnections());
    QLocalSocket* link = client.nextPendingConnection();
    constexpr int LineBytes = 10;
    Flood flood(::dup(int(link->socketDescriptor())), QByteArray("clearlogs\n").repeated(6554), 256);
    QTRY_VERIFY(flood.written() >= 2 * qint64(SocketTransport::ReadBytesPerLook));

    std::vector<TelvarionApi::Event> events;
    QCOMPARE(transport.receive(events), TelvarionApi::ResultOk);
    QVERIFY2(events.size() <= SocketTransport::ReadBytesPerLook / LineBytes + 1, qPrintable(QString::number(events.size())));

    TelvarionApi::Command answer;
    answer.kind = TelvarionApi::CommandKind::AnswerCall;
    QVERIFY(transport.send(answer) != TelvarionApi::ResultOk);
    events.clear();
    QCOMPARE(transport.receive(events), TelvarionApi::ResultOk);
    QVERIFY2(events.size() <= SocketTransport::MaxPendingEvents + 2 * (SocketTransport::ReadBytesPerLook / LineBytes + 1),
             qPrintable(QString::number(events.size())));
}

// The client API: an add-in's line without end is dropped as it grows, and the link lives.
void ReplyBoundsTest::addinsLine()
{
    Tesk::Core::Logging::RecordCapture logs;
    Kivo::ApiProvider::AddinServer server;
    QVERIFY(server.listen(m_Folder->filePath("api")));
    Flood flood(m_Folder->filePath("api"), QByteArray(Megabyte, 'x'), 64, "hello 1 :{endless} :1 1 :name :en :Endless\n");
    QTRY_VERIFY_WITH_TIMEOUT(logs.contains("Client API: an overlong message of an add-in dropped"), 30000);
}

// The command socket: a line without end is answered once, and the connection closed.
void ReplyBoundsTest::commandSocketsLine()
{
    Kivo::Simulation::Service service;
    QVERIFY(service.loadDemoAccount());
    Kivo::Simulation::CommandServer server(service);
    QVERIFY(server.listen(m_Folder->filePath("commands")));
    QLocalSocket script;
    script.connectToServer(m_Folder->filePath("commands"));
    QVERIFY(script.waitForConnected(5000));
    Flood flood(::dup(int(script.socketDescriptor())), QByteArray(Megabyte, 'z'), 64);
    QTRY_COMPARE_WITH_TIMEOUT(script.state(), QLocalSocket::UnconnectedState, 30000);
    QStringList answers;
    while (script.canReadLine())
        answers.append(QString::fromUtf8(script.readLine()));
    QCOMPARE(answers, QStringList{"error: the line is longer than 1024 bytes\n"});
}

QTEST_MAIN(ReplyBoundsTest)
#include "tst_reply_bounds.moc"
