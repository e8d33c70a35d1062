// The client API's socket under hostile but plausible add-ins: a second client, a burst of
// lines, a flood of junk and a stream of fresh identities.

#include <Kivo/ApiProvider/ConnectorData.h>
#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Settings.h>

#include "api_provider/addin_command.h"
#include "api_provider/wire_format.h"
#include "api_provider/addin_connection.h"
#include "api_provider/addin_server.h"

#include <Tesk/Core/Logging/RecordCapture.h>

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

using Kivo::ApiProvider::AddinCommand;
using Kivo::ApiProvider::AddinConnection;
using Kivo::ApiProvider::AddinServer;
using Kivo::ApiProvider::ConnectorData;
using Kivo::ApiProvider::Controller;

namespace {

QByteArray hello(const QString& uuid)
{
    return "hello 1 :" + uuid.toUtf8() + " :1 1 :name :en :Test%20add-in\n";
}

// Warnings about add-ins, those written that contain one of `texts` and those counted in the
// lines that tell how many were left out.
int warningsTold(const Tesk::Core::Logging::RecordCapture& logs, const QStringList& texts)
{
    static const QRegularExpression leftOut("^Client API: (\\d+) more lines about add-ins left out within a second$");
    int count = 0;
    for (const QString& text : texts)
        count += logs.count(text);
    for (const Tesk::Core::Logging::Record& record : logs.records()) {
        const QRegularExpressionMatch match = leftOut.match(record.text);
        count += match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    return count;
}

// Writes everything from a thread of its own with blocking writes, as an add-in in another
// process would: the client sees the bytes as fast as the system hands them over.
class BurstWriter
{
public:
    BurstWriter(const QString& path, QByteArray bytes) : m_Bytes(std::move(bytes))
    {
        m_Descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
        m_Connected = ::connect(m_Descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        if (m_Connected)
            m_Thread = std::thread([this] { writeAll(); });
    }
    ~BurstWriter()
    {
        // A cut-off link ends a blocked write.
        ::shutdown(m_Descriptor, SHUT_RDWR);
        if (m_Thread.joinable())
            m_Thread.join();
        ::close(m_Descriptor);
    }
    bool connected() const { return m_Connected; }

private:
    void writeAll()
    {
        for (qint64 written = 0; written < m_Bytes.size();) {
            const ssize_t now = ::send(m_Descriptor, m_Bytes.constData() + written, size_t(m_Bytes.size() - written),
                                       MSG_NOSIGNAL);
            if (now <= 0)
                return;
            written += now;
        }
    }

    QByteArray m_Bytes;
    int m_Descriptor = -1;
    bool m_Connected = false;
    std::thread m_Thread;
};

} // namespace

class AddinRobustnessTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void aSecondClientLeavesTheAddinsToTheFirst();
    void aBurstIsHandledASliceAtATime();
    void aFloodOfJunkCutsTheAddinOffAfterAFewWarnings();
    void aFloodOfLinksThatNeverSayHelloIsToldInALineASecond();
    void addinsTurnedAwayAreToldWhyEachSecond();
    void aFloodOfLinksIsToldInALineASecond_data();
    void aFloodOfLinksIsToldInALineASecond();
    void identitiesOfAddinsThatLeftAreForgotten();
    void everyKindOfMessageIsReadAndItsBoundsHeld_data();
    void everyKindOfMessageIsReadAndItsBoundsHeld();
    void textsTravelWithTheirControlBytesEscaped_data();
    void textsTravelWithTheirControlBytesEscaped();

private:
    QString socketPath() const { return m_Folder->filePath("api"); }

    QScopedPointer<QTemporaryDir> m_Folder;
};

void AddinRobustnessTest::init()
{
    m_Folder.reset(new QTemporaryDir);
    QVERIFY(m_Folder->isValid());
    qputenv("TELVARION_API_SOCKET", socketPath().toUtf8());
    // These add-ins are nobody's in particular: the user lets any add-in in unasked, and
    // what this test's client keeps stays in its folder.
    qputenv("TELVARION_DATA_PATH", m_Folder->filePath("data").toUtf8());
    Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
    settings.setValue("settings/api_provider_allow_connectors", "all");
    settings.setValue("settings/api_connection_no_confirmation", true);
    settings.setValue("settings/api_connection_accept_by_default", true);
}

void AddinRobustnessTest::aSecondClientLeavesTheAddinsToTheFirst()
{
    Tesk::Core::Logging::RecordCapture logs;
    Controller first;
    first.InitializeController();
    {
        Controller second;
        second.InitializeController();
        QVERIFY(logs.contains("Client API: another client serves the add-ins on " + socketPath(), 4));
    }
    QLocalSocket addin;
    addin.connectToServer(socketPath());
    QVERIFY(addin.waitForConnected(5000));
    addin.write(hello("{second-client}"));
    QTRY_COMPARE(first.getModel(Kivo::ApiProvider::AllConnectors)->rowCount(), 1);
}

void AddinRobustnessTest::aBurstIsHandledASliceAtATime()
{
    AddinServer server;
    QVERIFY(server.listen(socketPath()));
    int commands = 0;
    connect(&server, &AddinServer::commandReceived, this, [&commands] { ++commands; });

    // A timer that fires at every turn of the event loop sees at most a slice of lines
    // handled since it fired last (two, as the slice may come before or after it in a turn).
    int turnsSeen = 0;
    int mostBetweenTurns = 0;
    int lastSeen = 0;
    QTimer turns;
    connect(&turns, &QTimer::timeout, this, [&] {
        mostBetweenTurns = qMax(mostBetweenTurns, commands - lastSeen);
        lastSeen = commands;
        ++turnsSeen;
    });
    turns.start(0);

    constexpr int Lines = 200000;
    QByteArray burst = hello("{burst}");
    for (int i = 0; i < Lines; ++i)
        burst += "show\n";
    BurstWriter writer(socketPath(), burst);
    QVERIFY(writer.connected());
    QTRY_COMPARE_WITH_TIMEOUT(commands, Lines, 60000);
    QVERIFY2(mostBetweenTurns <= 2 * AddinConnection::LinesPerTurn,
             qPrintable(QString("%1 lines between two turns").arg(mostBetweenTurns)));
    QVERIFY(turnsSeen >= Lines / AddinConnection::LinesPerTurn);
}

void AddinRobustnessTest::aFloodOfJunkCutsTheAddinOffAfterAFewWarnings()
{
    Tesk::Core::Logging::RecordCapture logs;
    AddinServer server;
    QVERIFY(server.listen(socketPath()));
    QSignalSpy shown(&server, &AddinServer::commandReceived);

    QLocalSocket addin;
    addin.connectToServer(socketPath());
    QVERIFY(addin.waitForConnected(5000));
    addin.write(hello("{junk}"));
    // A few malformed messages are dropped and the link lives.
    addin.write(QByteArray(20, '\n') + "show\n");
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(addin.state(), QLocalSocket::ConnectedState);

    addin.write(QByteArray(AddinConnection::MaxMalformedMessages * 5, '\n'));
    QTRY_COMPARE(addin.state(), QLocalSocket::UnconnectedState);
    // Each dropped message, the cut and the add-in's coming and going are told, most of them
    // in the count of a line a second. The cut comes with the last dropped message: left out,
    // that one message is counted once.
    const auto told = [&] {
        return warningsTold(logs, {"Client API: a malformed message of an add-in dropped", ", link closed",
                                   "Client API: add-in {junk} version", "Client API: add-in {junk} disconnected"});
    };
    const auto expected = [&] {
        return AddinConnection::MaxMalformedMessages + (logs.contains(", link closed") ? 4 : 3);
    };
    QTRY_COMPARE(told(), expected());
    QVERIFY(logs.contains("add-in {junk} sent more than 1000 malformed messages, link closed", 3)
            || logs.contains(" more lines about add-ins left out within a second", 3));
    QVERIFY2(logs.count("Client API: a malformed message of an add-in dropped") <= 2 * AddinServer::WarningsPerSecond,
             qPrintable(QString::number(logs.count("Client API: a malformed message of an add-in dropped"))));
}

void AddinRobustnessTest::aFloodOfLinksIsToldInALineASecond_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("toldEach");
    QTest::newRow("junk") << QByteArray("junk\n").repeated(3)
                          << QStringList{"Client API: a malformed message of an add-in dropped"} << 3;
    QTest::newRow("hellos") << hello("{flood}")
                            << QStringList{"Client API: add-in {flood} version", "Client API: add-in {flood} disconnected"}
                            << 2;
}

// What a flood of links says, each a new link: a limit of each link's own would let every new
// link write its lines, and push what the log holds out of it.
void AddinRobustnessTest::aFloodOfLinksIsToldInALineASecond()
{
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, told);
    QFETCH(int, toldEach);
    Tesk::Core::Logging::RecordCapture logs;
    AddinServer server;
    QVERIFY(server.listen(socketPath()));
    QElapsedTimer flooding;
    flooding.start();
    constexpr int Flood = 200;
    for (int i = 0; i < Flood; ++i) {
        // The client is this process: it reads each link's lines while the test waits for the
        // link's end.
        QLocalSocket link;
        link.connectToServer(socketPath());
        QTRY_COMPARE(link.state(), QLocalSocket::ConnectedState);
        link.write(sent);
        link.disconnectFromServer();
        QTRY_COMPARE(link.state(), QLocalSocket::UnconnectedState);
    }
    QTRY_COMPARE_WITH_TIMEOUT(warningsTold(logs, told), Flood * toldEach, 10000);
    // However long the flood took on a loaded machine: the first few lines, and a line a second.
    int lines = logs.count(" more lines about add-ins left out");
    for (const QString& text : qAsConst(told))
        lines += logs.count(text);
    QVERIFY2(lines <= (AddinServer::WarningsPerSecond + 1) * (1 + flooding.elapsed() / 1000),
             qPrintable(QString("%1 lines in %2 ms").arg(lines).arg(flooding.elapsed())));
}

// Links that come and go without a hello, tens of thousands in a few seconds, would push what
// the log holds out of it with a line each: they are told in one line a second. An add-in
// that said hello is still told of when it leaves.
void AddinRobustnessTest::aFloodOfLinksThatNeverSayHelloIsToldInALineASecond()
{
    Tesk::Core::Logging::RecordCapture logs;
    AddinServer server;
    QVERIFY(server.listen(socketPath()));
    QLocalSocket addin;
    addin.connectToServer(socketPath());
    QVERIFY(addin.waitForConnected(5000));
    addin.write(hello("{known}"));
    QTRY_VERIFY(logs.contains("Client API: add-in {known} version"));

    QElapsedTimer flooding;
    flooding.start();
    constexpr int Flood = 300;
    for (int i = 0; i < Flood; ++i) {
        // The client is this process: it takes each while the test waits for the link.
        QLocalSocket silent;
        silent.connectToServer(socketPath());
        QTRY_COMPARE(silent.state(), QLocalSocket::ConnectedState);
    }
    const auto told = [&logs] {
        int count = 0;
        for (const Tesk::Core::Logging::Record& record : logs.records()) {
            const QRegularExpressionMatch match =
                QRegularExpression("^Client API: (\\d+) connections ended before they delivered a whole message$")
                    .match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(told(), Flood, 10000);
    QCOMPARE(logs.count(" disconnected"), 0);
    // However long the flood took on a loaded machine, a line a second at most.
    const int lines = logs.count(" connections ended before");
    QVERIFY2(lines <= 1 + flooding.elapsed() / 1000, qPrintable(QString("%1 lines in %2 ms").arg(lines).arg(flooding.elapsed())));

    // Its coming and its going are told, in a line of their own or counted with other lines
    // about add-ins.
    addin.disconnectFromServer();
    QTRY_COMPARE(warningsTold(logs, {"Client API: add-in {known} version", "Client API: add-in {known} disconnected"}), 2);
}

// Add-ins that stay connected take every place: each link that comes after them is turned away,
// and the log says so, and why, every second the flood goes on, however many of the other lines
// about add-ins it leaves out; every line about them names the reason.
void AddinRobustnessTest::addinsTurnedAwayAreToldWhyEachSecond()
{
    Tesk::Core::Logging::RecordCapture logs;
    AddinServer server;
    QVERIFY(server.listen(socketPath()));
    std::vector<std::unique_ptr<QLocalSocket>> staying;
    for (int i = 0; i < AddinServer::MaxConnections; ++i) {
        staying.push_back(std::make_unique<QLocalSocket>());
        staying.back()->connectToServer(socketPath());
        QVERIFY(staying.back()->waitForConnected(5000));
        staying.back()->write(hello(QString("{staying-%1}").arg(i)));
        QTRY_VERIFY(logs.contains(QString("Client API: add-in {staying-%1} version").arg(i))
                    || logs.contains(" more lines about add-ins left out"));
    }
    const QString reason = QString(" turned away, %1 already connected").arg(AddinServer::MaxConnections);
    const QString countedReason =
        QString(" more add-ins turned away within a second, %1 already connected").arg(AddinServer::MaxConnections);
    static const QRegularExpression counted("^Client API: (\\d+) more add-ins turned away within a second(.*)$");
    const auto toldOrCounted = [&] {
        int count = logs.count("Client API: an add-in" + reason);
        for (const Tesk::Core::Logging::Record& record : logs.records()) {
            const QRegularExpressionMatch match = counted.match(record.text);
            count += match.hasMatch() && record.text.endsWith(countedReason) ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    constexpr int Flood = 100;
    for (int i = 0; i < Flood; ++i) {
        QLocalSocket late;
        late.connectToServer(socketPath());
        QTRY_COMPARE(late.state(), QLocalSocket::UnconnectedState);
    }
    QTRY_COMPARE_WITH_TIMEOUT(toldOrCounted(), Flood, 10000);
    for (const Tesk::Core::Logging::Record& record : logs.records()) {
        if (record.text.contains("turned away"))
            QVERIFY2(record.text.endsWith(reason) || record.text.endsWith(countedReason), qPrintable(record.text));
    }
}

void AddinRobustnessTest::identitiesOfAddinsThatLeftAreForgotten()
{
    Controller controller;
    controller.InitializeController();
    QAbstractItemModel* const connectors = controller.getModel(Kivo::ApiProvider::AllConnectors);
    const auto connectorAt = [connectors](int row) {
        return qobject_cast<ConnectorData*>(connectors->index(row, 0).data(ConnectorData::ObjectRole).value<QObject*>());
    };

    // One the user decided on, listed while it is away and found again when it comes back.
    auto decided = std::make_unique<QLocalSocket>();
    decided->connectToServer(socketPath());
    QVERIFY(decided->waitForConnected(5000));
    decided->write(hello("{decided}"));
    QTRY_COMPARE(connectors->rowCount(), 1);
    ConnectorData* const rejected = connectorAt(0);
    rejected->setState(ConnectorData::Rejected);
    decided.reset();
    QTRY_VERIFY(!rejected->connected());

    for (int i = 0; i < 200; ++i) {
        QLocalSocket addin;
        addin.connectToServer(socketPath());
        QVERIFY(addin.waitForConnected(5000));
        addin.write(hello(QString("{fresh-%1}").arg(i)));
        QTRY_COMPARE(connectors->rowCount(), 2);
        addin.disconnectFromServer();
        QTRY_COMPARE(connectors->rowCount(), 1);
    }
    QCOMPARE(connectorAt(0), rejected);

    QLocalSocket back;
    back.connectToServer(socketPath());
    QVERIFY(back.waitForConnected(5000));
    back.write(hello("{decided}"));
    // Rejected, it is found again and refused.
    QTRY_COMPARE(back.state(), QLocalSocket::UnconnectedState);
    QVERIFY(!rejected->connected());
    QCOMPARE(connectors->rowCount(), 1);
    QCOMPARE(rejected->state(), ConnectorData::Rejected);
}

void AddinRobustnessTest::everyKindOfMessageIsReadAndItsBoundsHeld_data()
{
    // The line, and what it is read as: the kind and its number, or the refusal.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("refusal");
    using C = AddinCommand;
    QTest::newRow("properties") << QByteArray("properties 12") << int(C::RequestProperties) << qint64(12) << "";
    QTest::newRow("presence") << QByteArray("presence 12") << int(C::RequestPresence) << qint64(12) << "";
    QTest::newRow("presence, no contact") << QByteArray("presence") << -1 << qint64(0) << "*";
    QTest::newRow("presence, a sign before the number") << QByteArray("presence +12") << -1 << qint64(0)
                                                        << "bad contact id";
    QTest::newRow("presence, no number") << QByteArray("presence twelve") << -1 << qint64(0) << "bad contact id";
    QTest::newRow("presence, a negative id") << QByteArray("presence -3") << int(C::RequestPresence) << qint64(-3) << "";
    QTest::newRow("set presence, highest") << QByteArray("setpresence 7 :Lunch") << int(C::SetPresence) << qint64(7) << "";
    QTest::newRow("set presence, beyond") << QByteArray("setpresence 8 :Lunch") << -1 << qint64(0) << "*";
    QTest::newRow("volume up") << QByteArray("volume 1") << int(C::SetVolume) << qint64(0) << "";
    QTest::newRow("mute") << QByteArray("mute 1") << int(C::Mute) << qint64(0) << "";
    QTest::newRow("hold") << QByteArray("hold 0") << int(C::Hold) << qint64(0) << "";
    QTest::newRow("hold, no switch") << QByteArray("hold 2") << -1 << qint64(0) << "*";
    QTest::newRow("answer") << QByteArray("answer") << int(C::Answer) << qint64(0) << "";
    QTest::newRow("hang up") << QByteArray("hangup") << int(C::Hangup) << qint64(0) << "";
    QTest::newRow("DTMF") << QByteArray("dtmf :#") << int(C::Dtmf) << qint64(0) << "";
    QTest::newRow("DTMF, no code") << QByteArray("dtmf :x") << -1 << qint64(0) << "bad DTMF code";
    QTest::newRow("show") << QByteArray("show") << int(C::ShowWindow) << qint64(0) << "";
    QTest::newRow("start, by ids") << QByteArray("start 2 :ids 2 5 6") << int(C::StartCommunication) << qint64(2) << "";
    QTest::newRow("start, by address") << QByteArray("start 7 :addresses 1 :bob@x.org") << int(C::StartCommunication)
                                       << qint64(7) << "";
    QTest::newRow("start, an id short") << QByteArray("start 2 :ids 3 5 6") << -1 << qint64(0) << "*";
    QTest::newRow("start, unknown list") << QByteArray("start 2 :names 1 :bob") << -1 << qint64(0) << "bad list kind";
    QTest::newRow("unknown") << QByteArray("reboot") << -1 << qint64(0) << "unknown message";
    QTest::newRow("a field too many") << QByteArray("answer 1") << -1 << qint64(0) << "*";
}

// Each message an add-in may send is read as its kind, and a field out of its bounds refuses
// the message: an add-in is a program of somebody else's.
void AddinRobustnessTest::everyKindOfMessageIsReadAndItsBoundsHeld()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kind);
    QFETCH(qint64, number);
    QFETCH(QString, refusal);
    AddinCommand command;
    QString error;
    const bool read = AddinCommand::decode(line, &command, &error);
    QCOMPARE(read, kind >= 0);
    if (!read) {
        QVERIFY(!error.isEmpty());
        if (refusal != "*")
            QCOMPARE(error, refusal);
        return;
    }
    QCOMPARE(int(command.kind), kind);
    QCOMPARE(command.number, number);
}

void AddinRobustnessTest::textsTravelWithTheirControlBytesEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("plain") << "Bob" << QByteArray("x :Bob\n");
    QTest::newRow("a blank") << "Bob Lind" << QByteArray("x :Bob%20Lind\n");
    QTest::newRow("a percent") << "100%" << QByteArray("x :100%25\n");
    QTest::newRow("a line break") << "a\nb" << QByteArray("x :a%0Ab\n");
    QTest::newRow("delete") << QString("a") + QChar(0x7F) << QByteArray("x :a%7F\n");
    QTest::newRow("beyond ASCII") << QString::fromUtf8("Jos\xc3\xa9") << QByteArray("x :Jos\xc3\xa9\n");
}

// What the client writes to an add-in: a text never carries a byte that could end its field
// or its line, and reads back as it was.
void AddinRobustnessTest::textsTravelWithTheirControlBytesEscaped()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, line);
    const QByteArray written = Kivo::ApiProvider::WireWriter("x").text(text).line();
    QCOMPARE(written, line);
    Kivo::ApiProvider::WireReader reader(written.chopped(1));
    QCOMPARE(reader.text("text"), text);
    QVERIFY(reader.finish(nullptr));
}

QTEST_MAIN(AddinRobustnessTest)
#include "tst_addin_robustness.moc"
