// The session's XMPP client: the service's traffic as stanzas, and the debug stream that
// injects stanzas and scripts into it.
#include <Kivo/Services/Xmpp/XmppClient.h>
#include <Kivo/Simulation/Control.h>

#include "service_accounts.h"

#include <memory>

using Kivo::Services::Xmpp::XmppClient;
using Kivo::Simulation::Service;

namespace {

// Each record as "<type> <text>".
QStringList traffic(const QSignalSpy& spy)
{
    // Each spied emission of logMessage holds the logger message type at index 0 and the text at
    // index 1. The type is written as its integer value, so records can be compared with the
    // Received, Sent and Warning prefixes below.
    QStringList records;
    for (const QList<QVariant>& record : spy)
        records.append(QString::number(record.at(0).toInt()) + ' ' + record.at(1).toString());
    return records;
}

// Counts the records that begin with the prefix; an empty list gives 0.
int countOf(const QStringList& records, const QString& prefix)
{
    int count = 0;
    for (const QString& record : records)
        count += record.startsWith(prefix) ? 1 : 0;
    return count;
}

// The trailing space makes each prefix match one type exactly, so a type such as 1 cannot match a
// record of type 10. These are built the same way traffic() builds its records.
const QString Received = QString::number(QXmppLogger::ReceivedMessage) + ' ';
const QString Sent = QString::number(QXmppLogger::SentMessage) + ' ';
const QString Warning = QString::number(QXmppLogger::WarningMessage) + ' ';

} // namespace

class XmppDebugTest : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can only record the enum argument of logMessage once its metatype is registered;
    // without this, the spies below would not capture the type.
    void initTestCase() { qRegisterMetaType<QXmppLogger::MessageType>("QXmppLogger::MessageType"); }
    void serviceTrafficIsLoggedAsStanzas();
    void queriesAreLoggedInTheirNamespace();
    void ownPresenceIsSentWithItsShow_data();
    void ownPresenceIsSentWithItsShow();
    void trafficReachesReadersThatComeAndGo();
    void injectedStanzasReachTheServiceAndAreLoggedOnce();
    void malformedDataIsRefused_data();
    void malformedDataIsRefused();
    void scriptsPlayTheirStepsInOrder();
};

void XmppDebugTest::serviceTrafficIsLoggedAsStanzas()
{
    SignedInService ada;
    XmppClient client(&ada.service);
    QSignalSpy log(&client, &QXmppClient::logMessage);
    // Control injects the message as if it came from the server; log.wait() then waits for the
    // first logged record.
    QVERIFY(Kivo::Simulation::Control(ada.service).injectChatMessage("bob@test.example", "Fish & chips?"));
    QVERIFY(log.wait());
    // The expected body shows the ampersand escaped as &amp;, so the record is serialized XML and
    // not the raw text.
    QCOMPARE(traffic(log).first(),
             Received + R"(<message type="chat" from="bob@test.example" to="ada@test.example"><body>Fish &amp; chips?</body></message>)");
}

// The queries of the stream's start and their answers carry their namespace and their
// children, as the server sees them.
void XmppDebugTest::queriesAreLoggedInTheirNamespace()
{
    SignedInService ada;
    XmppClient client(&ada.service);
    QSignalSpy log(&client, &QXmppClient::logMessage);
    // Starting the stream is what sends the roster query that is checked below.
    client.streamStarted();
    QVERIFY(ada.service.requestVCard("ada@test.example"));
    // Waits until exactly one received record exists, the vCard answer, so every sent record is
    // already logged.
    QTRY_COMPARE(countOf(traffic(log), Received), 1);
    const QStringList records = traffic(log);
    QVERIFY(records.contains(Sent + R"(<iq type="get" id="roster1"><query xmlns="jabber:iq:roster"/></iq>)"));
    QVERIFY(records.contains(Sent + R"(<iq type="get" id="vcard1"><vCard xmlns="vcard-temp"/></iq>)"));
    // On failure, QVERIFY2 prints every record so the mismatch can be seen.
    QVERIFY2(records.contains(Received
                              + R"(<iq type="result" from="ada@test.example"><vCard xmlns="vcard-temp"><FN>Ada Byron</FN></vCard></iq>)"),
             qPrintable(records.join('\n')));
}

void XmppDebugTest::ownPresenceIsSentWithItsShow_data()
{
    QTest::addColumn<int>("presence");
    QTest::addColumn<QString>("sent");
    // Every own presence the service takes: away and do-not-disturb at their bounds, the
    // rest plain.
    for (int presence = Kivo::Simulation::MinPresence; presence <= Kivo::Simulation::MaxPresence; ++presence) {
        // For example, presence 5 expects "<presence><show>away</show></presence>", 17 expects
        // dnd, and 7 expects "<presence></presence>".
        const QString show = presence >= 4 && presence <= 6                         ? "<show>away</show>"
                             : presence == 11 || (presence >= 16 && presence <= 19) ? "<show>dnd</show>"
                                                                                    : "";
        // Each row is named by its presence number, so a failure names the value that broke.
        QTest::newRow(qPrintable(QString::number(presence))) << presence << "<presence>" + show + "</presence>";
    }
}

void XmppDebugTest::ownPresenceIsSentWithItsShow()
{
    QFETCH(int, presence);
    QFETCH(QString, sent);
    SignedInService ada;
    XmppClient client(&ada.service);
    QSignalSpy log(&client, &QXmppClient::logMessage);
    ada.service.setOwnPresence(presence);
    // Waits until the presence is logged, and also checks that nothing else was sent.
    QTRY_COMPARE(countOf(traffic(log), Sent), 1);
    QString presenceSent = traffic(log).filter(Sent).first().mid(Sent.size());
    // The client may write an empty presence in its self-closing form; rewriting it lets one
    // expected string cover both forms.
    QCOMPARE(presenceSent.replace("<presence/>", "<presence></presence>"), sent);
}

// Whether anybody reads the traffic is learnt once, and again as readers come and go: a
// reader that comes after messages nobody read gets the next one, and so does the next
// reader after the first is gone.
void XmppDebugTest::trafficReachesReadersThatComeAndGo()
{
    SignedInService ada;
    XmppClient client(&ada.service);
    Kivo::Simulation::Control control(ada.service);
    QVERIFY(control.injectChatMessage("bob@test.example", "Nobody reads this"));
    // Lets the first message pass while no spy is connected.
    QTest::qWait(50);
    for (const QString& text : {QStringLiteral("First reader"), QStringLiteral("Second reader")}) {
        // The spy is destroyed at the end of each pass, so the second reader arrives after the
        // first is gone.
        auto reader = std::make_unique<QSignalSpy>(&client, &QXmppClient::logMessage);
        QVERIFY(control.injectChatMessage("bob@test.example", text));
        QVERIFY(reader->wait());
        // Exactly one received record: a new reader gets only what comes after it, and messages
        // sent before it are not replayed.
        QCOMPARE(countOf(traffic(*reader), Received), 1);
        QVERIFY(traffic(*reader).first().contains(text));
    }
}

void XmppDebugTest::injectedStanzasReachTheServiceAndAreLoggedOnce()
{
    SignedInService ada;
    XmppClient client(&ada.service);
    // The stream is reached only through the meta-object, so the emulate methods are called by
    // name and must stay invokable.
    QObject* stream = client.xmppStreamForDebugConsole();
    QVERIFY(stream);
    QSignalSpy log(&client, &QXmppClient::logMessage);
    QSignalSpy chat(&ada.service, &Service::chatMessageReceived);
    QSignalSpy presence(&ada.service, &Service::presenceChanged);
    QSignalSpy own(&ada.service, &Service::ownPresenceChanged);

    // Two stanzas in one string must be split, and each one must reach the service.
    QVERIFY(QMetaObject::invokeMethod(stream, "emulateReceivedData", Q_ARG(QString,
        R"(<message from="bob@test.example/desk"><body>hi</body></message><presence from="bob@test.example"><show>dnd</show></presence>)")));
    QVERIFY(QMetaObject::invokeMethod(stream, "emulateSentData", Q_ARG(QString, "<presence><show>away</show></presence>")));
    // The sent own presence is the last effect to land, so waiting for it leaves the earlier
    // signals already counted.
    QTRY_COMPARE(own.size(), 1);
    QCOMPARE(chat.size(), 1);
    QCOMPARE(chat.first().at(1).toString(), QString("hi"));
    // The test expects presence 18 from a dnd show and, below, own presence 4 from an away show.
    QCOMPARE(presence.first().at(1).toInt(), 18);
    QCOMPARE(own.first().first().toInt(), 4);
    const QStringList records = traffic(log);
    // Each injected stanza is logged once: two received and one sent, with no duplicates.
    QCOMPARE(countOf(records, Received), 2);
    QCOMPARE(countOf(records, Sent), 1);
}

void XmppDebugTest::malformedDataIsRefused_data()
{
    QTest::addColumn<QString>("data");
    QTest::newRow("unclosed") << "<message><body>hi</message>";
    QTest::newRow("not XML") << "hello there";
    QTest::newRow("binary") << QString::fromLatin1("\x01\x02<\x03");
}

void XmppDebugTest::malformedDataIsRefused()
{
    QFETCH(QString, data);
    SignedInService ada;
    XmppClient client(&ada.service);
    QSignalSpy log(&client, &QXmppClient::logMessage);
    QSignalSpy chat(&ada.service, &Service::chatMessageReceived);
    // invokeMethod on an object in the same thread runs at once, so the warning can be counted on
    // the next line without waiting.
    QMetaObject::invokeMethod(client.xmppStreamForDebugConsole(), "emulateReceivedData", Q_ARG(QString, data));
    QCOMPARE(log.size(), 1);
    QVERIFY(traffic(log).first().startsWith(Warning));
    // Waiting 50 ms without a chat signal shows that nothing from the refused data reached the
    // service.
    QVERIFY(!chat.wait(50));
}

void XmppDebugTest::scriptsPlayTheirStepsInOrder()
{
    SignedInService ada;
    XmppClient client(&ada.service);
    QSignalSpy log(&client, &QXmppClient::logMessage);
    QObject* stream = client.xmppStreamForDebugConsole();
    QMetaObject::invokeMethod(stream, "emulateScriptedData", Q_ARG(QString, "greeting.xml"), Q_ARG(QString, R"(
        <script>
          <send><iq type="get" id="v1"><query xmlns="jabber:iq:version"/></iq></send>
          <pause/>
          <receive><message from="bob@test.example"><body>one</body></message></receive>
        </script>)"));
    // The script has finished playing by the time invokeMethod returns, so the log is read without
    // waiting.
    const QStringList played = traffic(log);
    QCOMPARE(countOf(played, Sent), 1);
    QCOMPARE(countOf(played, Received), 1);
    // The sent step must be logged before the received one, in the order the script lists them.
    QVERIFY(played.indexOf(QRegularExpression("^" + Sent + ".*jabber:iq:version.*")) <
            played.indexOf(QRegularExpression("^" + Received + ".*one.*")));
    // The unknown step is named in the log and skipped.
    QCOMPARE(countOf(played, Warning), 1);

    log.clear();
    // Two refusals follow: a root that is not <script>, and text one character over MaxScriptSize.
    QMetaObject::invokeMethod(stream, "emulateScriptedData", Q_ARG(QString, "wrong.xml"), Q_ARG(QString, "<stanzas/>"));
    QMetaObject::invokeMethod(stream, "emulateScriptedData", Q_ARG(QString, "huge.xml"),
                              Q_ARG(QString, QString(XmppClient::MaxScriptSize + 1, ' ')));
    // The exact list fixes the order of the two warnings and their wording, including the
    // 1048576-byte limit.
    QCOMPARE(traffic(log), (QStringList{Warning + "Script wrong.xml refused: its root is not <script>",
                                        Warning + "Script huge.xml refused: larger than 1048576 bytes"}));
}

QTEST_GUILESS_MAIN(XmppDebugTest)
#include "tst_xmpp_debug.moc"
