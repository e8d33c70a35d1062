// The colleagues of the simulated service: they answer the user's chats after a pause, pick
// up the user's calls after a few rings, and their monitored lines follow their calls.
#include <Kivo/Contacts/Properties.h>
#include <Kivo/Simulation/Colleagues.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace Kivo::Simulation;

namespace {

// Alice works with Bob, whose line she watches; Chiara is a contact who answers nothing.
const QByteArray Accounts = R"({ "accounts": [
  { "user": "alice@test.example", "password": "a", "domain": "test.example",
    "contacts": [ { "id": 1, "name": "Bob Lind", "address": "bob@test.example", "number": "+1 555 0101" },
                  { "id": 2, "name": "Chiara Rossi", "address": "chiara@test.example", "number": "+15550102" } ],
    "monitored": [ "bob@test.example", "chiara@test.example" ],
    "colleagues": [ { "address": "bob@test.example", "rings": 1, "replies": [ "One", "Two" ] },
                    { "address": "", "replies": [ "Nobody" ] } ],
    "rooms": [ { "jid": "team@conference.test.example", "name": "Team", "owner": "alice@test.example",
                 "occupants": [ "bob@test.example" ] } ] } ] })";

// Farah, new to the team and in nobody's list, asks to see Alice's presence.
const QByteArray NewColleague = R"({ "accounts": [
  { "user": "alice@test.example", "password": "a", "contacts": [],
    "colleagues": [ { "address": "farah@test.example", "name": "Farah Haddad", "asksToSeePresence": true,
                      "replies": [ "Hi!" ] } ] } ] })";

constexpr int Patience = 10000;

QStringList incomingTexts(const QSignalSpy& stored)
{
    QStringList texts;
    for (const QList<QVariant>& arguments : stored) {
        const auto message = arguments.at(0).value<ChatMessageRecord>();
        if (!message.outgoing)
            texts.append(message.text);
    }
    return texts;
}

BlfLine lineOf(const Service& service, const QString& address)
{
    for (const BlfLine& line : service.monitoredLines()) {
        if (line.address == address)
            return line;
    }
    return {};
}

} // namespace

class ColleaguesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void aColleagueAnswersAChatAfterAPauseWithAnotherLineEachTime();
    void onlyColleaguesAnswerAndOnlyInTheirOwnChat();
    void aColleaguePicksUpAfterAFewRingsAndTheLineFollowsTheCall();
    void aNumberReachesTheColleagueWhoseItIs_data();
    void aNumberReachesTheColleagueWhoseItIs();
    void aColleagueWhoCallsIsOnThePhoneUntilTheCallEnds();
    void aFarEndThatAnswersNothingLeavesTheCallRinging();
    void aColleagueAsksOnceToSeeThePresence();

private:
    bool idle() const;

    std::unique_ptr<Service> m_Service;
};

void ColleaguesTest::init()
{
    m_Service = std::make_unique<Service>();
    m_Service->setLatency(1);
    QVERIFY(m_Service->load(Accounts));
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    m_Service->signIn("alice@test.example", "a");
    QVERIFY(signedIn.wait());
    // Nobody has anything to do for a user who does nothing: no timer runs.
    QVERIFY(idle());
}

bool ColleaguesTest::idle() const
{
    const QTimer* timer = m_Service->colleagues().findChild<QTimer*>();
    return timer && !timer->isActive() && !m_Service->colleagues().isBusy();
}

void ColleaguesTest::aColleagueAnswersAChatAfterAPauseWithAnotherLineEachTime()
{
    QSignalSpy stored(m_Service.get(), &Service::chatMessageStored);
    QSignalSpy typing(m_Service.get(), &Service::typingChanged);
    // Two lines in a row get one answer, after Bob has typed for a while.
    QElapsedTimer sinceSent;
    sinceSent.start();
    QVERIFY(m_Service->sendChatMessage("bob@test.example", "Are you there?") > 0);
    QVERIFY(m_Service->sendChatMessage("bob@test.example", "It's about the release.") > 0);
    QTRY_COMPARE(stored.count(), 2);
    QVERIFY(!idle());
    QTest::qWait(Colleagues::TypingMilliseconds / 2);
    // A loaded machine may have slept past the answer's time: only earlier is "too soon".
    if (sinceSent.elapsed() < Colleagues::ReplyMilliseconds * 9 / 10)
        QVERIFY(incomingTexts(stored).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!typing.isEmpty(), Patience);
    QCOMPARE(typing.first(), (QList<QVariant>{"bob@test.example", "bob@test.example", true}));
    QTRY_COMPARE_WITH_TIMEOUT(incomingTexts(stored).size(), 1, Patience);
    QCOMPARE(typing.last().at(2).toBool(), false);
    const QString first = incomingTexts(stored).first();
    QVERIFY(first == "One" || first == "Two");
    const auto reply = stored.last().at(0).value<ChatMessageRecord>();
    QCOMPARE(reply.conversation, QString("bob@test.example"));
    QCOMPARE(reply.from, QString("bob@test.example"));
    QVERIFY(idle());

    // The next answer is the other line, and the one after that the first again.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(m_Service->sendChatMessage("bob@test.example", "And now?") > 0);
        QTRY_COMPARE_WITH_TIMEOUT(incomingTexts(stored).size(), 2 + round, Patience);
        QVERIFY(incomingTexts(stored).at(1 + round) != incomingTexts(stored).at(round));
    }
    QVERIFY(idle());
}

void ColleaguesTest::onlyColleaguesAnswerAndOnlyInTheirOwnChat()
{
    QSignalSpy stored(m_Service.get(), &Service::chatMessageStored);
    QVERIFY(m_Service->sendChatMessage("chiara@test.example", "Hello?") > 0);
    QVERIFY(m_Service->joinRoom("team@conference.test.example", QString()));
    QTRY_VERIFY(m_Service->room("team@conference.test.example"));
    QVERIFY(m_Service->sendChatMessage("team@conference.test.example", "Hello, team") > 0);
    QTRY_COMPARE(stored.count(), 2);
    QVERIFY(idle());
    // A message the service could not deliver is not answered either.
    Control(*m_Service).injectLinkLost(Service::ChatLink);
    QTRY_VERIFY(!m_Service->isLinkUp(Service::ChatLink));
    m_Service->sendChatMessage("bob@test.example", "Lost");
    QTRY_COMPARE(stored.count(), 3);
    QVERIFY(stored.last().at(0).value<ChatMessageRecord>().failed);
    QVERIFY(idle());
}

void ColleaguesTest::aColleaguePicksUpAfterAFewRingsAndTheLineFollowsTheCall()
{
    QSignalSpy states(m_Service.get(), &Service::callStateChanged);
    // Bob is called at his number: his one ring lasts a while; a call to Chiara is taken at once.
    QElapsedTimer sincePlaced;
    sincePlaced.start();
    const int toChiara = m_Service->placeCall({"chiara@test.example"}, false);
    const int toBob = m_Service->placeCall({"+15550101"}, false);
    QTRY_COMPARE(m_Service->call(toChiara)->state, CallState::Active);
    // A loaded machine may have slept past Bob's ring: only earlier must he still ring.
    const bool early = sincePlaced.elapsed() < Colleagues::RingMilliseconds * 9 / 10;
    if (early) {
        QCOMPARE(m_Service->call(toBob)->state, CallState::Ringing);
        QVERIFY(!idle());
        QCOMPARE(lineOf(*m_Service, "bob@test.example").state, int(BlfIdle));
    }
    QTest::qWait(Colleagues::RingMilliseconds / 2);
    if (sincePlaced.elapsed() < Colleagues::RingMilliseconds * 9 / 10)
        QCOMPARE(m_Service->call(toBob)->state, CallState::Ringing);
    QTRY_COMPARE_WITH_TIMEOUT(m_Service->call(toBob)->state, CallState::Active, Patience);
    QVERIFY(idle());

    // While Bob talks with Alice his line is busy; held, it says so; ended, it is idle again.
    // Chiara's line is nobody's business here.
    QTRY_COMPARE(lineOf(*m_Service, "bob@test.example").state, int(BlfBusy));
    QCOMPARE(lineOf(*m_Service, "bob@test.example").caller, QString("alice@test.example"));
    QCOMPARE(lineOf(*m_Service, "chiara@test.example").state, int(BlfIdle));
    QVERIFY(m_Service->holdCall(toBob, true));
    QTRY_COMPARE(lineOf(*m_Service, "bob@test.example").state, int(BlfHeld));
    QVERIFY(m_Service->endCall(toBob));
    QTRY_COMPARE(lineOf(*m_Service, "bob@test.example").state, int(BlfIdle));
    QVERIFY(lineOf(*m_Service, "bob@test.example").caller.isEmpty());

    // A call the user ends while it rings is not picked up later.
    const int again = m_Service->placeCall({"bob@test.example"}, false);
    QTRY_VERIFY(m_Service->call(again));
    QVERIFY(m_Service->endCall(again));
    QTRY_VERIFY(!m_Service->call(again));
    QVERIFY(idle());
}

void ColleaguesTest::aNumberReachesTheColleagueWhoseItIs_data()
{
    QTest::addColumn<QString>("dialled");
    QTest::addColumn<int>("bobsLine");
    QTest::newRow("Bob's number, written otherwise") << "+15550101" << int(BlfBusy);
    QTest::newRow("Chiara's number") << "+15550102" << int(BlfIdle);
    QTest::newRow("an address holding Bob's number") << "+15550101@elsewhere.example" << int(BlfIdle);
}

void ColleaguesTest::aNumberReachesTheColleagueWhoseItIs()
{
    QFETCH(QString, dialled);
    QFETCH(int, bobsLine);
    const int call = m_Service->placeCall({dialled}, false);
    QVERIFY(call > 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Service->call(call)->state, CallState::Active, Patience);
    // The line follows the answer as the service's next event.
    bool delivered = false;
    m_Service->whenDelivered([&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
    QCOMPARE(lineOf(*m_Service, "bob@test.example").state, bobsLine);
    QVERIFY(m_Service->endCall(call));
    QTRY_VERIFY(!m_Service->call(call));
}

void ColleaguesTest::aColleagueWhoCallsIsOnThePhoneUntilTheCallEnds()
{
    const int callId = Control(*m_Service).injectIncomingCall("bob@test.example");
    QVERIFY(callId > 0);
    QTRY_COMPARE(lineOf(*m_Service, "bob@test.example").state, int(BlfOutgoing));
    QVERIFY(m_Service->answerCall(callId));
    QTRY_COMPARE(lineOf(*m_Service, "bob@test.example").state, int(BlfBusy));
    QVERIFY(Control(*m_Service).injectRemoteHangUp(callId));
    QTRY_COMPARE(lineOf(*m_Service, "bob@test.example").state, int(BlfIdle));

    // The session's end is the end of Bob's call with Alice too.
    const int second = Control(*m_Service).injectIncomingCall("bob@test.example");
    QTRY_VERIFY(m_Service->call(second));
    QVERIFY(m_Service->answerCall(second));
    QTRY_COMPARE(lineOf(*m_Service, "bob@test.example").state, int(BlfBusy));
    QSignalSpy signedOut(m_Service.get(), &Service::signedOut);
    m_Service->signOut();
    QVERIFY(signedOut.wait());
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    m_Service->signIn("alice@test.example", "a");
    QVERIFY(signedIn.wait());
    QCOMPARE(lineOf(*m_Service, "bob@test.example").state, int(BlfIdle));
    QVERIFY(idle());
}

void ColleaguesTest::aFarEndThatAnswersNothingLeavesTheCallRinging()
{
    Control(*m_Service).setAutoAnswer(false);
    const int callId = m_Service->placeCall({"bob@test.example"}, false);
    QTRY_VERIFY(m_Service->call(callId));
    QVERIFY(idle());
    QTest::qWait(Colleagues::RingMilliseconds + 200);
    QCOMPARE(m_Service->call(callId)->state, CallState::Ringing);
}

// A moment after the sign-in, not before; a sign-out in between leaves it for the next
// sign-in; once asked, never again; colleagues who do nothing of their own never ask.
void ColleaguesTest::aColleagueAsksOnceToSeeThePresence()
{
    QVERIFY(m_Service->load(NewColleague));
    qRegisterMetaType<QList<ContactRecord>>();
    QSignalSpy asked(m_Service.get(), &Service::presenceRequestsReceived);
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    QSignalSpy signedOut(m_Service.get(), &Service::signedOut);
    const auto signIn = [&] {
        const int before = signedIn.count();
        m_Service->signIn("alice@test.example", "a");
        return QTest::qWaitFor([&] { return signedIn.count() > before; }, Patience);
    };
    const auto signOut = [&] {
        const int before = signedOut.count();
        m_Service->signOut();
        return QTest::qWaitFor([&] { return signedOut.count() > before; }, Patience);
    };

    QVERIFY(signIn());
    QVERIFY(!idle());
    QVERIFY(signOut());
    QVERIFY(idle());
    QVERIFY(asked.isEmpty());

    QVERIFY(signIn());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(asked.wait(Patience));
    QVERIFY(clock.elapsed() >= Colleagues::AskMilliseconds - 100);
    const ContactRecord farah = asked.first().first().value<QList<ContactRecord>>().first();
    QCOMPARE(farah.properties.value(Kivo::Contacts::Properties::DisplayName).toString(), QString("Farah Haddad"));
    QCOMPARE(m_Service->presenceRequests().size(), 1);
    QVERIFY(idle());

    QVERIFY(signOut());
    QVERIFY(signIn());
    QVERIFY(idle());

    QVERIFY(m_Service->load(NewColleague));
    Control(*m_Service).setColleaguesActive(false);
    QVERIFY(signIn());
    QVERIFY(idle());
    QCOMPARE(asked.count(), 1);
}

QTEST_MAIN(ColleaguesTest)
#include "tst_colleagues.moc"
