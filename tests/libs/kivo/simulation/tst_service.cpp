/*
 * Tests the simulated service: loading account data from JSON, where malformed entries are logged
 * and left out and unreadable data leaves no accounts; credential checks; a sign-in that answers
 * only through a later signal; and events injected through a Control, such as presence changes,
 * calls, chats, announcements and forced sign-out. Each test starts from init with a fresh Service
 * at latency 0 and TwoAccounts loaded, and signIn() signs in as Carol and waits for signedIn.
 * Several tests check that queued events keep the order in which they were asked for, whatever the
 * latency.
 */
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <LocalServer/repeated_line.h>
#include <LocalServer/request_log.h>
#include <Tesk/Core/Logging/RecordCapture.h>

#include <QtTest>

#include <algorithm>

using namespace Kivo::Simulation;
using Tesk::Core::Logging::RecordCapture;

namespace {

// Carol keeps Dan and Fay: Eve's presence 25 is out of range and the second id 1 is taken. The
// account with an empty user name and the second Carol, spelled in other case, are left out. Gus
// is kept even though his password is empty.
const QByteArray TwoAccounts = R"({ "accounts": [
  { "user": "Carol@Example.test", "password": "Secret-1", "contacts": [
      { "id": 1, "name": "Dan", "address": "dan@example.test", "presence": 7 },
      { "id": 2, "name": "Eve", "presence": 25 },
      { "id": 1, "name": "Dan again" },
      { "id": 3, "name": "Fay", "presence": 2 } ] },
  { "user": "", "password": "x" },
  { "user": "carol@example.test", "password": "other" },
  { "user": "gus@example.test", "password": "" } ] })";

} // namespace

class TestService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void demoAccountLoads();
    void malformedEntriesAreLeftOut();
    void unreadableDataLeavesNoAccounts_data();
    void unreadableDataLeavesNoAccounts();
    void credentials_data();
    void credentials();
    void signInAnswersLater();
    void secondSignInIsRefused();
    void presenceChangeIsApplied();
    void impossibleEventsAreRefused();
    void callAnsweredAndHungUp();
    void whatARequestSetsOffGoesAsTheRequestDid();
    void chatAndAnnouncementArriveInOrder();
    void floodArrivesInOrderOnOneTimer();
    void forcedSignOutDropsSessionEvents();

private:
    void signIn();

    std::unique_ptr<Service> m_Service;
};

void TestService::init()
{
    m_Service = std::make_unique<Service>();
    // Even at zero latency, answers come only once the event loop runs (see signInAnswersLater).
    m_Service->setLatency(0);
    QVERIFY(m_Service->load(TwoAccounts));
}

void TestService::signIn()
{
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    m_Service->signIn("carol@example.test", "Secret-1");
    QVERIFY(signedIn.wait());
}

void TestService::demoAccountLoads()
{
    Service service;
    QVERIFY(service.loadDemoAccount());
    QVERIFY(!service.userNames().isEmpty());
    // shared() hands back one instance on each call, and that instance already holds the demo
    // account's users.
    QCOMPARE(&Service::shared(), &Service::shared());
    QCOMPARE(Service::shared().userNames(), service.userNames());
}

void TestService::malformedEntriesAreLeftOut()
{
    // Collects the log records written while it lives, so the reasons load() gives for leaving
    // entries out can be checked.
    RecordCapture capture;
    QVERIFY(m_Service->load(TwoAccounts));
    // Names keep the spelling in which they first appear in the data.
    QCOMPARE(m_Service->userNames(), QStringList({"Carol@Example.test", "gus@example.test"}));
    QVERIFY(capture.contains("account 1 left out: it has no user name"));
    QVERIFY(capture.contains("appears twice"));
    // Contacts are counted from 0 in the order they are listed, so contact 1 is Eve, with presence
    // 25, and contact 2 is "Dan again".
    QVERIFY(capture.contains("contact 1 of Carol@Example.test left out: its presence"));
    QVERIFY(capture.contains("contact 2 of Carol@Example.test left out: its id 1 is taken"));

    signIn();
    const QList<Contact> contacts = m_Service->contacts();
    QCOMPARE(contacts.size(), 2);
    QCOMPARE(contacts.at(0).name, QStringLiteral("Dan"));
    // Fay, the last contact in the data, ends up second with her presence 2.
    QCOMPARE(contacts.at(1).presence, 2);
}

void TestService::unreadableDataLeavesNoAccounts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << TwoAccounts.left(40);
    QTest::newRow("array") << QByteArray("[1, 2]");
    QTest::newRow("no list") << QByteArray(R"({ "accounts": 3 })");
    // The explicit length of 12 keeps the leading NUL byte in the data.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage", 12);
}

void TestService::unreadableDataLeavesNoAccounts()
{
    QFETCH(QByteArray, json);
    RecordCapture capture;
    QString error;
    QVERIFY(!m_Service->load(json, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(m_Service->userNames().isEmpty());
    QVERIFY(capture.contains("account data not loaded", Tesk::Core::Logging::LevelError));
    // A failed load leaves no account at all, so even Carol's right password finds no user.
    QCOMPARE(m_Service->checkCredentials("carol@example.test", "Secret-1"), SignInError::UnknownUser);
}

void TestService::credentials_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<SignInError>("result");
    QTest::newRow("right") << "Carol@Example.test" << "Secret-1" << SignInError::None;
    // The user name is trimmed and compared without regard to case, while the password is compared
    // exactly, as the next row shows.
    QTest::newRow("user case and blanks") << " carol@EXAMPLE.test " << "Secret-1" << SignInError::None;
    QTest::newRow("password case") << "carol@example.test" << "secret-1" << SignInError::WrongPassword;
    QTest::newRow("empty password") << "carol@example.test" << "" << SignInError::WrongPassword;
    // An empty password is accepted only for an account whose stored password is empty.
    QTest::newRow("empty password account") << "gus@example.test" << "" << SignInError::None;
    QTest::newRow("unknown") << "dan@example.test" << "Secret-1" << SignInError::UnknownUser;
    QTest::newRow("empty user") << "" << "" << SignInError::UnknownUser;
}

void TestService::credentials()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(SignInError, result);
    QCOMPARE(m_Service->checkCredentials(user, password), result);

    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    QSignalSpy failed(m_Service.get(), &Service::signInFailed);
    m_Service->signIn(user, password);
    // Waits until exactly one of the two answers has arrived; signIn() itself returns nothing.
    QTRY_COMPARE(signedIn.count() + failed.count(), 1);
    QCOMPARE(m_Service->isSignedIn(), result == SignInError::None);
    if (result != SignInError::None)
        QCOMPARE(failed.at(0).at(1).value<SignInError>(), result);
}

void TestService::signInAnswersLater()
{
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    m_Service->signIn("CAROL@example.test", "Secret-1");
    // Nothing is emitted inside signIn(), and the account is not signed in until the answer
    // arrives.
    QCOMPARE(signedIn.count(), 0);
    QVERIFY(!m_Service->isSignedIn());
    QVERIFY(signedIn.wait());
    // The signal reports the user name as it is stored, not as it was typed.
    QCOMPARE(signedIn.at(0).at(0).toString(), QStringLiteral("Carol@Example.test"));
    QCOMPARE(m_Service->signedInAccount()->userName, QStringLiteral("Carol@Example.test"));
}

void TestService::secondSignInIsRefused()
{
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    QSignalSpy failed(m_Service.get(), &Service::signInFailed);
    m_Service->signIn("carol@example.test", "Secret-1");
    // Refused while the first sign-in is still pending, not only once it has completed.
    m_Service->signIn("gus@example.test", "");
    QTRY_COMPARE(failed.count(), 1);
    QTRY_COMPARE(signedIn.count(), 1);
    QCOMPARE(failed.at(0).at(1).value<SignInError>(), SignInError::AlreadySignedIn);
    QCOMPARE(m_Service->signedInAccount()->userName, QStringLiteral("Carol@Example.test"));

    QSignalSpy signedOut(m_Service.get(), &Service::signedOut);
    m_Service->signOut();
    QVERIFY(signedOut.wait());
    // A sign-out the user asked for gives an empty reason, whereas a forced one gives a default
    // text (see forcedSignOutDropsSessionEvents).
    QCOMPARE(signedOut.at(0).at(0).toString(), QString());
    QVERIFY(!m_Service->isSignedIn());
}

void TestService::presenceChangeIsApplied()
{
    signIn();
    Control control(*m_Service);
    QSignalSpy changed(m_Service.get(), &Service::presenceChanged);
    QVERIFY(control.injectPresenceChange(3, 14, "On a call"));
    // The change is applied only on delivery: right after injection, Fay still has her old
    // presence 2.
    QCOMPARE(m_Service->contact(3)->presence, 2);
    QVERIFY(changed.wait());
    QCOMPARE(changed.at(0), QVariantList({3, 14, "On a call"}));
    QCOMPARE(m_Service->contact(3)->presence, 14);
    QCOMPARE(m_Service->contact(3)->note, QStringLiteral("On a call"));
}

void TestService::impossibleEventsAreRefused()
{
    Control control(*m_Service);
    RecordCapture capture;
    QCOMPARE(control.injectIncomingCall("dan@example.test"), 0);
    QVERIFY(!control.injectChatMessage("dan@example.test", "hi"));
    QVERIFY(!control.forceSignOut("bye"));
    QVERIFY(capture.contains("incoming call not injected: nobody is signed in"));

    signIn();
    // Contact 99 does not exist.
    QVERIFY(!control.injectPresenceChange(99, 7));
    // Both 20 and -1 are out of the allowed range for a presence.
    QVERIFY(!control.injectPresenceChange(1, 20));
    QVERIFY(!control.injectPresenceChange(1, -1));
    QVERIFY(!control.injectChatMessage("dan@example.test", QString()));
    // A blank remote is refused, and 0 is the call id that signals refusal.
    QCOMPARE(control.injectIncomingCall("  "), 0);
    QVERIFY(!control.injectRemoteHangUp(42));
    QVERIFY(!m_Service->answerCall(42));
    QVERIFY(!m_Service->endCall(42));
    QVERIFY(capture.contains("presence change not injected: there is no such contact"));
}

void TestService::callAnsweredAndHungUp()
{
    signIn();
    Control control(*m_Service);
    QSignalSpy incoming(m_Service.get(), &Service::incomingCall);
    QSignalSpy states(m_Service.get(), &Service::callStateChanged);

    const int callId = control.injectIncomingCall("dan@example.test", true);
    QVERIFY(callId > 0);
    QVERIFY(incoming.wait());
    // The third value of incomingCall repeats the true flag given to injectIncomingCall.
    QCOMPARE(incoming.at(0), QVariantList({callId, "dan@example.test", true}));
    QCOMPARE(m_Service->call(callId)->state, CallState::Ringing);

    QVERIFY(m_Service->answerCall(callId));
    QVERIFY(states.wait());
    QCOMPARE(states.at(0).at(1).value<CallState>(), CallState::Active);
    // A call that is already active cannot be answered again.
    QVERIFY(!m_Service->answerCall(callId));

    QVERIFY(control.injectRemoteHangUp(callId));
    QVERIFY(states.wait());
    QCOMPARE(states.at(1).at(1).value<CallState>(), CallState::Ended);
    // Once ended, a call is dropped from calls() and call() finds nothing.
    QVERIFY(!m_Service->call(callId));
    QVERIFY(m_Service->calls().isEmpty());
}

// A peer's request at will asks the service for a call, and the request is left out of the log:
// what the service does for it once it has returned (the call placed, the colleague picking up
// rings later) is left out with it. The user's own call is told throughout.
void TestService::whatARequestSetsOffGoesAsTheRequestDid()
{
    using LocalServer::RequestLog;
    // Loads the demo account over TwoAccounts so that the demo's people can take the calls.
    QVERIFY(m_Service->loadDemoAccount());
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    m_Service->signIn("alice@demo.telvarion.net", "Demo-1234");
    QVERIFY(signedIn.wait());
    QHash<QString, QList<bool>> told;
    connect(m_Service.get(), &Service::callUpdated, this,
            [&told](const Call& call) { told[call.remote].append(RequestLog::telling()); });
    // The callback does nothing; the summary is needed only as the argument each RequestLog takes.
    LocalServer::RepeatedLine summary([](int) {});
    {
        // The one request of the second that is told.
        const RequestLog first(summary);
        QVERIFY(RequestLog::telling());
    }
    {
        // A second request in the same second is not told, and every later update of the call
        // placed inside it is expected to stay untold.
        const RequestLog again(summary);
        QVERIFY(!RequestLog::telling());
        QVERIFY(m_Service->placeCall({"bob@demo.telvarion.net"}, false, QString()) > 0);
    }
    // Placed outside any RequestLog, so each of its updates is expected to be told.
    QVERIFY(m_Service->placeCall({"dev@demo.telvarion.net"}, false, QString()) > 0);
    const auto answered = [this](const char* remote) {
        const QList<Call> calls = m_Service->calls();
        return std::any_of(calls.cbegin(), calls.cend(), [remote](const Call& call) {
            return call.remote == QLatin1String(remote) && call.state == CallState::Active;
        });
    };
    // The long timeout gives both remotes time to pick up, since their answers ring later.
    QTRY_VERIFY_WITH_TIMEOUT(answered("bob@demo.telvarion.net") && answered("dev@demo.telvarion.net"), 20000);
    // At least two updates per call are expected, at least one of them after placeCall has
    // returned.
    QVERIFY(told.value("bob@demo.telvarion.net").size() >= 2);
    QVERIFY(!told.value("bob@demo.telvarion.net").contains(true));
    QVERIFY(told.value("dev@demo.telvarion.net").size() >= 2);
    QVERIFY(!told.value("dev@demo.telvarion.net").contains(false));
}

void TestService::chatAndAnnouncementArriveInOrder()
{
    signIn();
    // The first two events are queued at latency 5 and the third at 0, yet the third must still
    // arrive last: a lower latency does not let an event overtake ones queued before it.
    m_Service->setLatency(5);
    Control control(*m_Service);
    QStringList arrivals;
    connect(m_Service.get(), &Service::chatMessageReceived, this,
            [&arrivals](const QString& from, const QString& text) { arrivals << from + ": " + text; });
    connect(m_Service.get(), &Service::newVersionAnnounced, this,
            [&arrivals](bool mandatory) { arrivals << (mandatory ? "mandatory version" : "new version"); });

    QVERIFY(control.injectChatMessage("dan@example.test", "one"));
    QVERIFY(control.announceNewVersion(true));
    m_Service->setLatency(0);
    // A sender who is not among the contacts is still delivered.
    QVERIFY(control.injectChatMessage("stranger@example.test", "two"));
    QTRY_COMPARE(arrivals.size(), 3);
    QCOMPARE(arrivals, QStringList({"dan@example.test: one", "mandatory version", "stranger@example.test: two"}));
}

void TestService::floodArrivesInOrderOnOneTimer()
{
    signIn();
    m_Service->setLatency(20);
    Control control(*m_Service);
    QStringList arrivals;
    QEventLoop* waiting = nullptr;
    bool nextCameMeanwhile = false;
    connect(m_Service.get(), &Service::chatMessageReceived, this, [&](const QString&, const QString& text) {
        arrivals << text;
        // The first one's receiver waits in a loop of its own (a message box) until the next
        // has come: the events due meanwhile do not wait for it.
        if (arrivals.size() == 1) {
            // A nested loop inside the slot, like a modal message box, blocks the first delivery
            // until it quits.
            QEventLoop loop;
            waiting = &loop;
            // Caps the wait at 5 seconds, so the test ends even if the next message never comes.
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
            waiting = nullptr;
            nextCameMeanwhile = arrivals.size() > 1;
        } else if (waiting) {
            waiting->quit();
        }
    });

    // Thousands of events at once keep one timer between them, not one each: each would
    // cost the event loop's list of timers a search.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // The dispatcher's count of child objects must be the same after 2000 events are queued as
    // before.
    const int objectsBefore = dispatcher->children().size();
    QStringList sent;
    for (int i = 0; i < 2000; ++i) {
        sent << QString::number(i);
        QVERIFY(control.injectChatMessage("dan@example.test", sent.last()));
    }
    QCOMPARE(dispatcher->children().size(), objectsBefore);
    QTRY_COMPARE(arrivals.size(), sent.size());
    QCOMPARE(arrivals, sent);
    // Shows that deliveries went on inside the receiver's nested loop and did not wait for the
    // first slot to return.
    QVERIFY(nextCameMeanwhile);
}

void TestService::forcedSignOutDropsSessionEvents()
{
    signIn();
    Control control(*m_Service);
    QSignalSpy signedOut(m_Service.get(), &Service::signedOut);
    QSignalSpy chats(m_Service.get(), &Service::chatMessageReceived);
    QSignalSpy states(m_Service.get(), &Service::callStateChanged);

    // Left ringing, so the forced sign-out has a live call to end.
    const int callId = control.injectIncomingCall("dan@example.test");
    QVERIFY(control.forceSignOut(QString()));
    // Accepted because a session still exists when it is queued, but it is dropped once the
    // sign-out is delivered ahead of it.
    QVERIFY(control.injectChatMessage("dan@example.test", "too late"));
    QVERIFY(signedOut.wait());
    QCOMPARE(signedOut.at(0).at(0).toString(), QStringLiteral("Signed out by the server"));
    // The ringing call is ended by the sign-out and reported exactly once, with state Ended.
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toInt(), callId);
    QCOMPARE(states.at(0).at(1).value<CallState>(), CallState::Ended);

    // The chat was queued for the ended session; a new session must not receive it.
    signIn();
    // The dropped chat never reaches the new session, and no call carries over into it.
    QCOMPARE(chats.count(), 0);
    QVERIFY(m_Service->calls().isEmpty());
}

QTEST_GUILESS_MAIN(TestService)
#include "tst_service.moc"
