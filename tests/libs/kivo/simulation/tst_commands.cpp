/*
 * Drives the simulation's text command interpreter against a live simulated service, checking both
 * the answer each command line returns and the signals or state the service shows afterwards.
 * Before each test and each data row, init builds a fresh service with zero latency and the demo
 * account, and a Commands object over it. Most tests then sign in through the helper, which waits
 * for signedIn, before running lines. Results are awaited through QSignalSpy waits, QTRY macros or
 * settled(), which registers a callback with whenDelivered and spins the event loop until it
 * fires. Data-driven rows often prefix the answer with "ok: " or "error: " so that one string
 * compares both the flag and the text. Some tests go around the interpreter and call Service or
 * Control directly to place calls, inject events or load an altered account file.
 */
#include <Kivo/Contacts/Properties.h>
#include <Kivo/Simulation/Commands.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Devices.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/Path.h>

#include <QtTest>

#include <algorithm>

using namespace Kivo::Simulation;

namespace {

// Address of the contact most rows resolve to. The same contact is reached by a quoted full name,
// a first name in any case, this address, or a number written with or without plus, blanks and
// dashes, so each of those rows expects this string.
constexpr const char* Bob = "bob@demo.telvarion.net";

// Two people who share a first name, to be told apart.
const QByteArray TwoSams = R"({ "accounts": [
  { "user": "ann@example.test", "password": "Secret-1", "contacts": [
      { "id": 1, "name": "Sam Okafor", "address": "sam.okafor@example.test" },
      { "id": 2, "name": "Sam Reyes", "address": "sam.reyes@example.test" } ] } ] })";

} // namespace

// QtTest fixture: each private slot runs as a test function, and each slot ending in _data
// supplies the rows of the slot of the same name. Because init runs before every test and every
// row, no call, room, failure or link state set by one row is seen by the next.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before each of its data rows, so rows of one data-driven
    // test never share a service.
    void init();
    void peopleAreNamedAsTheUserKnowsThem_data();
    void peopleAreNamedAsTheUserKnowsThem();
    void badInputIsAnsweredWithAnError_data();
    void badInputIsAnsweredWithAnError();
    void nothingHappensWithoutASession();
    void sameFirstNamesAreAskedApart();
    void eventsReachTheService();
    void callsForExecutivesAndPresenceRequests();
    void callerHangsUpBeforeTheAnswer();
    void anotherDeviceTakesARingingCall();
    void featureCodesTakeTheParkedCallAndTheCallElsewhere();
    void failuresComeWithTheNextRequest();
    void settingsRequestsFailAsTold_data();
    void settingsRequestsFailAsTold();
    void signInTakesTheDelayItIsGiven();
    void disclosureTakesTheModeItIsGiven();
    void guestWaitsAtTheDoorOfMyRoom_data();
    void guestWaitsAtTheDoorOfMyRoom();
    void roomAccessDecidesWhetherTheUserGetsIn();
    void theUserLeavesARoomThatListsHerWithCapitals_data();
    void theUserLeavesARoomThatListsHerWithCapitals();
    void invitationsComeIntoRoomsTheUserIsNotIn_data();
    void invitationsComeIntoRoomsTheUserIsNotIn();
    void aRoomsOwnerSharesInTheRoom();
    void theServiceActsOfItsOwnAccord_data();
    void theServiceActsOfItsOwnAccord();
    void theFarEndHoldsAnAnsweredCall_data();
    void theFarEndHoldsAnAnsweredCall();
    void callsAreFoundByTheirPartyAnyWayItIsNamed_data();
    void callsAreFoundByTheirPartyAnyWayItIsNamed();
    void farEndsWithoutDigitsOrAddressAreTwoParties_data();
    void farEndsWithoutDigitsOrAddressAreTwoParties();
    void aContactsNumberNamesHimHoweverItIsWritten_data();
    void aContactsNumberNamesHimHoweverItIsWritten();
    void aNetworkGoneWithoutASessionFailsTheSignIn();
    void messagesWaitForTheChatConnection();
    void audioFailureSaysWhatStoppedWorking_data();
    void audioFailureSaysWhatStoppedWorking();
    void helpListsTheCommands();

private:
    // Forwards one line to the interpreter. The Answer carries ok, a text, and for listing
    // commands such as calls and help a details list with one entry per line.
    Commands::Answer run(const QString& line) { return m_Commands->run(line); }
    // The defaults are the demo account's credentials. The check inside the helper records a test
    // failure if signedIn does not arrive within QSignalSpy::wait's default of five seconds.
    void signIn(const QString& user = "alice@demo.telvarion.net", const QString& password = "Demo-1234");
    // True once the service has delivered everything it had under way.
    bool settled();

    // Recreated in init for each test. The Commands object and the Control objects built inside
    // tests are all constructed over this one service.
    std::unique_ptr<Service> m_Service;
    // Declared after m_Service, so it is destroyed first and never outlives the service it was
    // built over.
    std::unique_ptr<Commands> m_Commands;
};

void TestCommands::init()
{
    // A new service per test means that parked calls, armed failures, lost links and room roles
    // from one test start over in the next.
    m_Service = std::make_unique<Service>();
    // Zero latency keeps each wait below short. Events still arrive through the event loop, which
    // is why the tests wait or use QTRY before they read results.
    m_Service->setLatency(0);
    // The demo account holds the contacts, numbers, executives and rooms that the rows name. Some
    // tests then load an edited copy of the same file over it before signing in.
    QVERIFY(m_Service->loadDemoAccount());
    // Built over the freshly loaded service. Commands that need no session, such as fail, proxy or
    // signin-delay, can run from here without a sign-in.
    m_Commands = std::make_unique<Commands>(*m_Service);
}

// Returns true once the service runs the callback handed to whenDelivered, spinning the event loop
// meanwhile. It returns false if qWaitFor's default five seconds pass first, and callers wrap it
// in QVERIFY.
bool TestCommands::settled()
{
    bool delivered = false;
    // The callback only sets the flag. The service decides when everything under way has been
    // delivered, so checks after settled() see the state at that point.
    m_Service->whenDelivered([&delivered] { delivered = true; });
    return QTest::qWaitFor([&delivered] { return delivered; });
}

void TestCommands::signIn(const QString& user, const QString& password)
{
    // The spy is attached before signIn is called, so a signedIn emitted during or right after the
    // call is not missed.
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    m_Service->signIn(user, password);
    QVERIFY(signedIn.wait());
}

// Each row names the same kind of party a different way. The second column is the caller the
// resulting incoming call must show: a contact's address when the word resolves to a contact, or
// the word itself for a number or address outside the list.
void TestCommands::peopleAreNamedAsTheUserKnowsThem_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("caller");
    // The quotes keep a full name that contains a blank together as one argument.
    QTest::newRow("full name, quoted") << "\"Bob Lindqvist\"" << Bob;
    QTest::newRow("first name, any case") << "BOB" << Bob;
    QTest::newRow("address") << Bob << Bob;
    QTest::newRow("contact's number") << "+15550101" << Bob;
    // A number typed without the plus still matches the contact's stored number, so the caller is
    // the contact's address and not the digits.
    QTest::newRow("contact's number without +") << "15550101" << Bob;
    // Quoted because of the blank. Blanks and the dash are dropped when the number is compared, so
    // it still resolves to the same contact.
    QTest::newRow("contact's number with blanks and a dash") << "\"+1 555-0101\"" << Bob;
    // A hyphenated first name is matched as one word and resolves to that contact's address.
    QTest::newRow("hyphenated first name") << "Eun-ji" << "eunji@demo.telvarion.net";
    // A number no contact has is dialled as written, and the incoming call keeps that number as
    // the caller.
    QTest::newRow("number outside the list") << "+15550177" << "+15550177";
    QTest::newRow("address outside the list") << "zoe@elsewhere.test" << "zoe@elsewhere.test";
}

// A call command makes the named party call the user, so success shows up as incomingCall. Its
// second argument is the caller the row expects.
void TestCommands::peopleAreNamedAsTheUserKnowsThem()
{
    QFETCH(QString, who);
    QFETCH(QString, caller);
    signIn();
    // Spy attached before the line runs, since the call may be delivered on the first turn of the
    // event loop.
    QSignalSpy incoming(m_Service.get(), &Service::incomingCall);
    const Commands::Answer answer = run("call " + who);
    // QVERIFY2 prints the interpreter's own text when the command is refused, so a failing row
    // shows why.
    QVERIFY2(answer.ok, qPrintable(answer.text));
    QVERIFY(incoming.wait());
    QCOMPARE(incoming.first().at(1).toString(), caller);
}

// Each row pairs a line with a fragment that must occur in the refusal text. The check uses
// contains, so rows such as "usage: call" need only the start of a usage line.
void TestCommands::badInputIsAnsweredWithAnError_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    // A line of blanks counts as no command at all.
    QTest::newRow("nothing") << "   " << "no command";
    QTest::newRow("unknown command") << "dance bob" << "unknown command \"dance\"";
    QTest::newRow("missing argument") << "call" << "usage: call <contact or number> [video]";
    QTest::newRow("missing text") << "chat bob" << "usage: chat <contact> <text>";
    // call takes at most a party and the word video. A third word is refused with the command's
    // usage.
    QTest::newRow("too many words") << "call bob video now" << "usage: call";
    QTest::newRow("unknown contact") << "chat zed hi" << "no contact \"zed\"";
    // Unlike chat, which only takes contacts, call accepts a number or address. An unknown single
    // word is neither, so the refusal says so.
    QTest::newRow("name that is no number") << "call zed" << "not a number or an address";
    QTest::newRow("open quote") << "chat \"Bob Lindqvist hi" << "a quote is not closed";
    // The text carries an escape character. The interpreter refuses control characters instead of
    // passing them on as message text.
    QTest::newRow("control character") << QString("chat bob hi\x1b[2J") << "control characters";
    QTest::newRow("unknown presence") << "presence bob sleepy" << "the presence is one of";
    // A number is refused like an unknown word when it falls outside the accepted presence values.
    QTest::newRow("presence out of range") << "presence bob 20" << "the presence is one of";
    QTest::newRow("unknown line state") << "line bob ringingish" << "the line is ringing";
    // A line state can only be set for a monitored user. The row names a contact that exists but
    // is not monitored.
    QTest::newRow("unmonitored line") << "line \"Front Desk\" ringing" << "the user is not monitored";
    QTest::newRow("days that are no number") << "password soon" << "whole number";
    // Days are parsed as a whole number and then checked against a range, so a number too large
    // gets a different message from a word.
    QTest::newRow("days out of range") << "password 99999" << "out of range";
    // The fail rows show that the kind and, where given, the reason must fit together. calllog
    // takes no reason, and calls is a reason only a phone call accepts.
    QTest::newRow("unknown failure") << "fail everything" << "usage: fail";
    QTest::newRow("unknown reason of a phone call") << "fail phonecall weather" << "usage: fail";
    QTest::newRow("reason of another failure") << "fail calllog network" << "usage: fail";
    QTest::newRow("unknown kind of failure") << "fail rules sideways" << "usage: fail";
    QTest::newRow("call control's reason for a setting") << "fail rules calls" << "usage: fail";
    QTest::newRow("delay that is no number") << "signin-delay soon" << "whole number of seconds";
    // 3600 seconds is outside the accepted sign-in delay, and the message is the same as for a
    // word.
    QTest::newRow("delay out of range") << "signin-delay 3600" << "whole number of seconds";
    QTest::newRow("unknown disclosure mode") << "disclosure never" << "usage: disclosure prompt|exit|disabled|off";
    QTest::newRow("unknown connection") << "lose wifi" << "calls, chat, server or network";
    // Restoring a connection that is still up is refused.
    QTest::newRow("connection not lost") << "restore chat" << "no such connection down";
    // The session here has not joined My Room, which guest requires.
    QTest::newRow("guest outside My Room") << "guest Ada Moss" << "the user is not in My Room";
    // A negative size is refused as not a number of bytes.
    QTest::newRow("negative file size") << "file bob notes.txt -5" << "number of bytes";
    // The name ".." is refused as a path, so a file name cannot point outside its folder.
    QTest::newRow("file name that is a path") << "file bob .." << "the file name is a path";
    QTest::newRow("no call to hang up") << "hangup bob" << "no call with bob";
    // Without a party, answered-elsewhere needs some call that is ringing, and none is right after
    // sign-in.
    QTest::newRow("nothing rings to answer elsewhere") << "answered-elsewhere" << "no call rings for the user";
    QTest::newRow("answered elsewhere, nobody known") << "answered-elsewhere zed" << "not a number or an address";
    QTest::newRow("parked call with nobody known") << "park zed" << "not a number or an address";
    QTest::newRow("call elsewhere with nobody known") << "elsewhere zed" << "not a number or an address";
    QTest::newRow("hold of no one") << "hold" << "usage: hold <contact, number or call id> [off]";
    // hold needs an answered call with that party. None exists right after sign-in, so even a
    // known contact is refused.
    QTest::newRow("hold without an answered call") << "hold bob" << "no answered call with bob";
    QTest::newRow("hold by nobody known") << "hold zed" << "not a number or an address";
    QTest::newRow("hold, neither on nor off") << "hold bob now" << "usage: hold <contact, number or call id> [off]";
    QTest::newRow("unknown room") << "room Nowhere bob hi" << "no room \"Nowhere\"";
    // owner is not one of the three access levels the command accepts.
    QTest::newRow("unknown room access") << "room-access Leadership owner" << "banned, an outsider or a member";
    QTest::newRow("invitation to an unknown room") << "invite Nowhere bob" << "no room \"Nowhere\"";
    QTest::newRow("invitation from nobody known") << "invite Leadership zed" << "no contact \"zed\"";
    QTest::newRow("invitation without an inviter") << "invite Leadership" << "usage: invite <room> <contact> [text]";
    QTest::newRow("unknown share step") << "share bob dance" << "usage: share";
    // pause and dismiss both need a running share from that presenter. None has started yet, and
    // each step words its refusal differently.
    QTest::newRow("pause without a share") << "share bob pause" << "shows the user nothing";
    QTest::newRow("dismissal without a share") << "share bob dismiss" << "the user does not watch a share of the presenter";
    QTest::newRow("share in an unknown room") << "share Nowhere eunji start" << "no room \"Nowhere\"";
    // The user is not among the room's occupants until she joins it, so a share in that room is
    // refused.
    QTest::newRow("share in a room she is not in") << "share \"Sales Weekly\" eunji start"
                                                   << "the user is not in that room";
    // A share command that names a room has its own usage line, which the refusal quotes.
    QTest::newRow("share in a room, unknown step") << "share \"Sales Weekly\" eunji dance" << "usage: share [<room>]";
    QTest::newRow("collaboration with nobody known") << "collab zed" << "no contact \"zed\"";
    // call-for needs as its first word an executive the user assists. The contact named here is
    // not one.
    QTest::newRow("call for no executive") << "call-for bob +15550177" << "no executive the user assists";
    QTest::newRow("call for an executive, no caller") << "call-for dev zed" << "not a number or an address";
    // The optional last word of call-for may only be video.
    QTest::newRow("call for an executive, not video") << "call-for dev bob audio" << "usage: call-for";
    // ask takes an address, so an unknown single word is refused even though it might be a name.
    QTest::newRow("request from a name outside the list") << "ask zed" << "not an address";
    // The user's own address cannot ask to see her own presence.
    QTest::newRow("request of the user's own") << "ask alice@demo.telvarion.net" << "the user's own";
}

// Signs in first, so each refusal comes from the command's own checks rather than from the missing
// session.
void TestCommands::badInputIsAnsweredWithAnError()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    signIn();
    const Commands::Answer answer = run(line);
    QVERIFY(!answer.ok);
    QVERIFY2(answer.text.contains(error), qPrintable(answer.text));
}

// With no sign-in, each line is refused with the session text. That includes guest, which fails
// for a different reason once signed in, so the session check comes before the command's own
// checks.
void TestCommands::nothingHappensWithoutASession()
{
    for (const char* line : {"call bob", "call +15550177", "chat bob hi", "password 3", "guest Ada", "calls",
                             "room Lobby bob hi", "lose chat", "park bob", "elsewhere +15550177"}) {
        const Commands::Answer answer = run(line);
        QVERIFY2(!answer.ok, line);
        QVERIFY2(answer.text.contains("nobody is signed in"), qPrintable(answer.text));
    }
    // The proxy stands between the client and the service whether or not anybody is signed in.
    QSignalSpy proxy(m_Service.get(), &Service::proxyCredentialsRequested);
    // proxy is accepted without a session. Its request is still emitted, and the next lines wait
    // for it.
    QVERIFY(run("proxy https").ok);
    QVERIFY(proxy.wait());
    // For the https variant, the signal's first argument is true.
    QCOMPARE(proxy.first().first().toBool(), true);
}

// Loads a one-account file in which two contacts share a first name. This replaces the demo
// account's data for this test before the sign-in.
void TestCommands::sameFirstNamesAreAskedApart()
{
    QVERIFY(m_Service->load(TwoSams));
    signIn("ann@example.test", "Secret-1");
    // A first name that matches two contacts is refused. The answer lists every candidate address,
    // so the user can pick one.
    const Commands::Answer ambiguous = run("chat sam hi");
    QVERIFY(!ambiguous.ok);
    QCOMPARE(ambiguous.text,
             QString("\"sam\" names several contacts: sam.okafor@example.test, sam.reyes@example.test"));
    // The quoted full name, even in lower case, matches only one of the two.
    QVERIFY(run("chat \"sam reyes\" hi").ok);
    // A word that matches only one contact's address also settles the choice.
    QVERIFY(run("chat sam.okafor hi").ok);
}

// Runs one command for each kind of inbound event and checks the signal each produces and its
// arguments. A refused line emits nothing, which keeps the counts below exact.
void TestCommands::eventsReachTheService()
{
    signIn();
    QSignalSpy chat(m_Service.get(), &Service::chatMessageReceived);
    // The contact word is matched whatever its case. Runs of blanks in the text collapse, so the
    // message arrives single-spaced.
    QVERIFY(run("chat Dev  shall we   start?").ok);
    QVERIFY(chat.wait());
    QCOMPARE(chat.first().at(0).toString(), QString("dev@demo.telvarion.net"));
    QCOMPARE(chat.first().at(1).toString(), QString("shall we start?"));

    // A presence without a note keeps the note; a note alone keeps the presence.
    QSignalSpy presence(m_Service.get(), &Service::presenceChanged);
    QVERIFY(run("presence bob away \"back at 3\"").ok);
    // Each QTRY waits for its update before the next line runs, so the three presence changes
    // arrive in a known order.
    QTRY_COMPARE(presence.count(), 1);
    QVERIFY(run("presence bob dnd").ok);
    QTRY_COMPARE(presence.count(), 2);
    QVERIFY(run("note bob in Oslo").ok);
    QTRY_COMPARE(presence.count(), 3);
    // mid(1) skips the first argument, the contact, and leaves the presence value and the note.
    // dnd keeps the earlier note, and the note command keeps dnd's value of 18.
    QCOMPARE(presence.at(0).mid(1), (QVariantList{5, "back at 3"}));
    QCOMPARE(presence.at(1).mid(1), (QVariantList{18, "back at 3"}));
    QCOMPARE(presence.at(2).mid(1), (QVariantList{18, "in Oslo"}));

    QSignalSpy lines(m_Service.get(), &Service::blfLineChanged);
    // A ringing line takes an optional caller. The caller is resolved like any other party, to the
    // contact's address.
    QVERIFY(run("line bob ringing chiara").ok);
    // answered turns the line to BlfBusy and keeps a caller, which is checked only to be
    // non-empty.
    QVERIFY(run("line bob answered").ok);
    QVERIFY(run("line bob idle").ok);
    QTRY_COMPARE(lines.count(), 3);
    const auto line = [&lines](int i) { return lines.at(i).first().value<BlfLine>(); };
    QCOMPARE(line(0).state, int(BlfRinging));
    QCOMPARE(line(0).caller, QString("chiara@demo.telvarion.net"));
    QCOMPARE(line(1).state, int(BlfBusy));
    QVERIFY(!line(1).caller.isEmpty());
    QCOMPARE(line(2).state, int(BlfIdle));

    QSignalSpy mail(m_Service.get(), &Service::voiceMailArrived);
    QSignalSpy waiting(m_Service.get(), &Service::messagesWaiting);
    // A number outside the list, the video kind and 42 seconds. The record read back below must
    // carry the kind and the duration.
    QVERIFY(run("voicemail +15550177 video 42").ok);
    QVERIFY(mail.wait());
    // The count of new messages follows at once.
    QTRY_COMPARE(waiting.size(), 1);
    QCOMPARE(waiting.first(), (QVariantList{2, 1}));
    QCOMPARE(mail.first().first().value<VoiceMailRecord>().kind, VoiceMailKind::Video);
    QCOMPARE(mail.first().first().value<VoiceMailRecord>().durationSeconds, 42);

    QSignalSpy files(m_Service.get(), &Service::fileTransferChanged);
    // The file name is quoted because of its blank. The last word is the size in bytes.
    QVERIFY(run("file chiara \"Q3 plan.pdf\" 2048").ok);
    QVERIFY(files.wait());
    QCOMPARE(files.first().first().value<FileTransferRecord>().fileName, QString("Q3 plan.pdf"));

    QSignalSpy password(m_Service.get(), &Service::passwordStatusReceived);
    // -1 is accepted as the days value and reported unchanged alongside the user's address.
    QVERIFY(run("password -1").ok);
    QVERIFY(password.wait());
    QCOMPARE(password.first(), (QVariantList{"alice@demo.telvarion.net", -1}));

    QSignalSpy diverted(m_Service.get(), &Service::callDiverted);
    // The diverting party stays the number as typed, while the target word resolves to the
    // contact's address.
    QVERIFY(run("divert +15550177 bob").ok);
    QVERIFY(diverted.wait());
    QCOMPARE(diverted.first(), (QVariantList{"+15550177", Bob}));

    QSignalSpy audio(&m_Service->devices(), &Devices::audioDevicesFailed);
    // output alone: the signal carries input false and output true, in that order.
    QVERIFY(run("audio-fail output").ok);
    QVERIFY(audio.wait());
    QCOMPARE(audio.first(), (QVariantList{false, true}));

    QSignalSpy shares(m_Service.get(), &Service::shareUpdated);
    QVERIFY(run("share chiara start").ok);
    // A second start with the same presenter is refused while the first runs and emits nothing, so
    // start and pause account for the first two updates.
    QVERIFY(!run("share chiara start").ok);
    QVERIFY(run("share chiara pause").ok);
    QTRY_COMPARE(shares.count(), 2);
    QVERIFY(run("share chiara stop").ok);
    QTRY_COMPARE(shares.count(), 3);
    const auto share = [&shares](int i) { return shares.at(i).first().value<ShareRecord>(); };
    QCOMPARE(share(0).peer, QString("chiara@demo.telvarion.net"));
    QVERIFY(!share(0).mismatched);
    QVERIFY(share(1).paused);
    QCOMPARE(share(2).state, ShareState::Ended);
    // This starts another presenter's share flagged as mismatched, which becomes the fourth
    // update.
    QVERIFY(run("share dev mismatched").ok);
    QTRY_VERIFY(shares.count() == 4 && share(3).mismatched);
    // The user's web collaboration with Chiara, whose floor she holds; one share with a
    // party at a time.
    QVERIFY(run("collab chiara").ok);
    // Neither this refusal nor the next emits shareUpdated, so the count reaches five from the
    // collaboration alone.
    QVERIFY(!run("collab chiara").ok);
    QVERIFY(!run("share chiara start").ok);
    QTRY_COMPARE(shares.count(), 5);
    // The collaboration's record arrives already Ready, with a non-empty link.
    QVERIFY(share(4).collaboration && share(4).state == ShareState::Ready && !share(4).link.isEmpty());
    QVERIFY(!run("collab dev").ok);

    QSignalSpy links(m_Service.get(), &Service::linkChanged);
    QVERIFY(run("lose chat").ok);
    // Losing chat emits linkChanged with false. Restoring it emits the same link with true.
    QVERIFY(links.wait());
    QVERIFY(run("restore chat").ok);
    QTRY_COMPARE(links.count(), 2);
    QCOMPARE(links.at(0), (QVariantList{int(Service::ChatLink), false}));
    QCOMPARE(links.at(1), (QVariantList{int(Service::ChatLink), true}));

    // The whole network takes every connection up along, and brings back only those.
    QVERIFY(run("lose server").ok);
    // lose server changes only the server link, making three link signals.
    QTRY_COMPARE(links.count(), 3);
    QSignalSpy network(m_Service.get(), &Service::networkChanged);
    QVERIFY(run("lose network").ok);
    // The network takes calls and chat, the two links still up, which is two more signals for five
    // in all. The server link, already down, adds none.
    QTRY_COMPARE(links.count(), 5);
    // A second lose network is refused, and networkChanged stays at one emission.
    QVERIFY(!run("lose network").ok);
    QCOMPARE(network.count(), 1);
    QCOMPARE(network.first().first().toBool(), false);
    QVERIFY(!m_Service->isLinkUp(Service::CallsLink) && !m_Service->isLinkUp(Service::ChatLink));
    // A single link cannot be restored while the whole network is gone.
    QVERIFY(!run("restore chat").ok);
    // Restoring the network brings back only calls and chat: seven link signals. The server link
    // lost before stays down until its own restore.
    QVERIFY(run("restore network").ok);
    QTRY_COMPARE(network.count(), 2);
    QTRY_COMPARE(links.count(), 7);
    QVERIFY(m_Service->isLinkUp(Service::CallsLink) && m_Service->isLinkUp(Service::ChatLink));
    QVERIFY(!m_Service->isLinkUp(Service::ServerLink));
    QVERIFY(run("restore server").ok);

    // The contact list's version mismatch makes it read only, until it is writable again.
    QSignalSpy readOnly(m_Service.get(), &Service::contactListReadOnlyChanged);
    // read-only turns the service's flag on. Any other word, such as locked, is refused.
    QVERIFY(run("contacts read-only").ok);
    QTRY_VERIFY(m_Service->isContactListReadOnly());
    QVERIFY(!run("contacts locked").ok);
    QVERIFY(run("contacts writable").ok);
    // Two changes in all: to read-only and back to writable.
    QTRY_COMPARE(readOnly.count(), 2);
    QVERIFY(!m_Service->isContactListReadOnly());
}

// A call for one of the executives the user assists carries the executive; a request to
// see the user's presence names the asker as the user knows them, or as the command does.
void TestCommands::callsForExecutivesAndPresenceRequests()
{
    signIn();
    QSignalSpy incoming(m_Service.get(), &Service::incomingCall);
    // The executive is named by first name in any case. The caller is a number outside the list,
    // and video marks the call as a video call.
    const Commands::Answer call = run("call-for Dev +15550177 video");
    QVERIFY2(call.ok, qPrintable(call.text));
    // The answer ends with the call id, which is not known beforehand, so only its start is
    // compared.
    QVERIFY2(call.text.startsWith("+15550177 calls for Dev Patel (call "), qPrintable(call.text));
    QVERIFY(incoming.wait());
    // incomingCall's first argument is the call id, used here to read the whole call back from the
    // service.
    const std::optional<Call> ringing = m_Service->call(incoming.first().first().toInt());
    QVERIFY(ringing && ringing->video);
    QCOMPARE(ringing->executive, QString("dev@demo.telvarion.net"));
    QCOMPARE(ringing->remote, QString("+15550177"));

    // Registered so QSignalSpy can store the list argument of presenceRequestsReceived.
    qRegisterMetaType<QList<ContactRecord>>();
    QSignalSpy requests(m_Service.get(), &Service::presenceRequestsReceived);
    QVERIFY(run("ask chiara").ok);
    // Words after the address become the asker's display name for someone outside the list.
    QVERIFY(run("ask hiro@elsewhere.test Hiro Tanaka").ok);
    QTRY_COMPARE(requests.count(), 2);
    // Asked once, the request waits for the user's answer.
    QVERIFY(!run("ask hiro@elsewhere.test").ok);
    const auto asker = [&requests](int i) {
        // Each signal carries a list of records, and only the first is read.
        const ContactRecord request = requests.at(i).first().value<QList<ContactRecord>>().first();
        return QStringList{request.properties.value(Kivo::Contacts::Properties::Address).toString(),
                           request.properties.value(Kivo::Contacts::Properties::DisplayName).toString()};
    };
    // A contact in the list is named as the list names them. The outsider is named by the words
    // the command gave.
    QCOMPARE(asker(0), QStringList({"chiara@demo.telvarion.net", "Chiara Rossi"}));
    QCOMPARE(asker(1), QStringList({"hiro@elsewhere.test", "Hiro Tanaka"}));
}

void TestCommands::callerHangsUpBeforeTheAnswer()
{
    signIn();
    QSignalSpy incoming(m_Service.get(), &Service::incomingCall);
    QVERIFY(run("call bob").ok);
    QVERIFY(run("call +15550177").ok);
    // Two ringing incoming calls, bob's first and the number's second.
    QTRY_COMPARE(m_Service->calls().size(), 2);
    const Commands::Answer calls = run("calls");
    QVERIFY(calls.ok);
    // details has one entry per call.
    QCOMPARE(calls.details.size(), 2);
    // bob's call is listed first, by address, as incoming and ringing.
    QVERIFY2(calls.details.first().contains("bob@demo.telvarion.net, incoming, ringing"), qPrintable(calls.details.first()));

    // Without a name, the newest ringing call ends; with one, that caller's.
    QVERIFY(run("hangup").ok);
    QTRY_COMPARE(m_Service->calls().size(), 1);
    QCOMPARE(m_Service->calls().first().remote, QString(Bob));
    const Commands::Answer answer = run("hangup Bob");
    QVERIFY(answer.ok);
    // The answer names the caller by display name and quotes the id of the first incoming call,
    // which is bob's.
    QCOMPARE(answer.text, QString("Bob Lindqvist hung up (call %1)").arg(incoming.first().first().toInt()));
    QTRY_VERIFY(m_Service->calls().isEmpty());
}

void TestCommands::anotherDeviceTakesARingingCall()
{
    signIn();
    QVERIFY(run("call bob").ok);
    QVERIFY(run("call +15550177").ok);
    QTRY_COMPARE(m_Service->calls().size(), 2);
    // True when some call with that party is active and has an answer time. Answering elsewhere
    // sets both.
    const auto answered = [this](const QString& remote) {
        const QList<Call> calls = m_Service->calls();
        return std::any_of(calls.cbegin(), calls.cend(), [&remote](const Call& call) {
            return call.remote == remote && call.state == CallState::Active && call.answered.isValid();
        });
    };

    // Without a name, the newest call still ringing is taken; named, that caller's.
    QVERIFY(run("answered-elsewhere").ok);
    QTRY_VERIFY(answered("+15550177"));
    QVERIFY(!answered(Bob));
    const Commands::Answer bob = run("answered-elsewhere Bob");
    QVERIFY2(bob.ok, qPrintable(bob.text));
    QVERIFY2(bob.text.startsWith("Bob Lindqvist's call was answered on another device"), qPrintable(bob.text));
    QTRY_VERIFY(answered(Bob));
    // A call no longer ringing is taken nowhere else.
    const Commands::Answer again = run("answered-elsewhere bob");
    QVERIFY(!again.ok);
    QCOMPARE(again.text, QString("no call with bob rings for the user"));
}

// What "park" and "elsewhere" leave for the user waits, listed with the calls, until her call
// to a feature code takes it: the code's call then goes on with that party, who may hang up.
void TestCommands::featureCodesTakeTheParkedCallAndTheCallElsewhere()
{
    signIn();
    const Commands::Answer parked = run("park bob");
    QVERIFY2(parked.ok, qPrintable(parked.text));
    QCOMPARE(parked.text, QString("a call with Bob Lindqvist waits parked for the user"));
    // Waits for the park to be delivered, so the second park meets a call that is already parked.
    QVERIFY(settled());
    // Only one call may wait parked for the user at a time.
    const Commands::Answer second = run("park +15550177");
    QVERIFY(!second.ok);
    QVERIFY2(second.text.contains("a call is parked for the user already"), qPrintable(second.text));
    QVERIFY(run("elsewhere chiara").ok);
    const Commands::Answer elsewhere = run("elsewhere +15550177");
    // A party outside the list is named by number in the answer.
    QCOMPARE(elsewhere.text, QString("the user talks to +15550177 at another device"));
    QVERIFY(settled());
    // The listing puts the parked call first, then the calls elsewhere in the order they were
    // made, each by display name or number.
    QCOMPARE(run("calls").details, QStringList({"parked for the user: Bob Lindqvist",
                                                "at another device of the user: Chiara Rossi",
                                                "at another device of the user: +15550177"}));

    // The user pulls the newest call over, then retrieves the parked one.
    const int pull = m_Service->placeCall({Service::CallPullCode}, false);
    QVERIFY(pull);
    QTRY_COMPARE(m_Service->call(pull)->state, CallState::Active);
    // Dialling the retrieval code takes the parked call.
    const int retrieval = m_Service->placeCall({Service::ParkRetrievalCode}, false);
    QTRY_COMPARE(m_Service->call(retrieval)->state, CallState::Active);
    // Each feature-code call lists with the code as dialled and the party it took over. The older
    // call elsewhere stays listed because the pull took only the newest.
    QCOMPARE(run("calls").details,
             QStringList({QString("call %1: *11, outgoing, answered, with +15550177").arg(pull),
                          QString("call %1: *88, outgoing, answered, with Bob Lindqvist").arg(retrieval),
                          "at another device of the user: Chiara Rossi"}));
    // The party at the far end hangs up, found by the name it has for the user.
    QVERIFY(run("hangup bob").ok);
    // Only the retrieval call ends, and the pulled call remains.
    QTRY_VERIFY(!m_Service->call(retrieval));
    QVERIFY(m_Service->call(pull));

    // The other devices hold a few calls at most.
    for (int i = 1; i < Control::MaxCallsElsewhere; ++i)
        QVERIFY(run("elsewhere dev").ok);
    QVERIFY(settled());
    const Commands::Answer tooMany = run("elsewhere dev");
    QVERIFY(!tooMany.ok);
    QVERIFY2(tooMany.text.contains("as many calls as they can"), qPrintable(tooMany.text));
}

void TestCommands::failuresComeWithTheNextRequest()
{
    signIn();
    // Arms one failure for the next call log request only.
    QVERIFY(run("fail calllog").ok);
    QSignalSpy failed(m_Service.get(), &Service::callLogFailed);
    QSignalSpy received(m_Service.get(), &Service::callLogReceived);
    QVERIFY(m_Service->requestCallLog(1));
    // Both requests are accepted when made. Their outcome arrives through signals.
    QVERIFY(m_Service->requestCallLog(2));
    // Request 1 fails and request 2 succeeds, so the armed failure is consumed by the first
    // request after it.
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toInt(), 1);

    // Injected through Control. The returned id is what the read and delete requests below name.
    const QString mail = Control(*m_Service).injectVoiceMail(Bob, VoiceMailKind::Audio, 10);
    QVERIFY(!mail.isEmpty());
    QSignalSpy refused(m_Service.get(), &Service::voiceMailRequestFailed);
    QSignalSpy changed(m_Service.get(), &Service::voiceMailChanged);
    // Read and delete failures are armed separately, each for its own next request.
    QVERIFY(run("fail voicemail-read").ok);
    QVERIFY(run("fail voicemail-delete").ok);
    QVERIFY(m_Service->setVoiceMailRead(mail, true));
    QVERIFY(m_Service->deleteVoiceMail(mail));
    // Each refusal carries the message id and the operation word.
    QTRY_COMPARE(refused.count(), 2);
    QCOMPARE(refused.at(0), (QVariantList{mail, "read"}));
    QCOMPARE(refused.at(1), (QVariantList{mail, "delete"}));
    // Only the next one: the one after goes through.
    QVERIFY(m_Service->setVoiceMailRead(mail, true));
    QVERIFY(changed.wait());

    // A call from the phone fails for the reason given, the network's when none is.
    const QList<QPair<QString, ServiceFailure>> phoneCalls{
        {"fail phonecall", {3, 0, QString()}},
        {"fail phonecall credentials", {1, 0, QString()}},
        {"fail PhoneCall Calls", {5, 100019, "Maximum active call count reached"}}};
    for (const auto& [line, expected] : phoneCalls) {
        QVERIFY2(run(line).ok, qPrintable(line));
        ServiceFailure failure;
        // takeDueFailure consumes the armed failure and fills the struct it is given.
        QVERIFY(m_Service->takeDueFailure(ServiceRequest::PhoneCall, &failure));
        QCOMPARE(failure.error, expected.error);
        QCOMPARE(failure.code, expected.code);
        QCOMPARE(failure.message, expected.message);
        // Once taken, nothing more is due, so the next phone call would go through.
        QVERIFY(!m_Service->takeDueFailure(ServiceRequest::PhoneCall));
    }
}

void TestCommands::settingsRequestsFailAsTold_data()
{
    // Columns: the fail line, the request it arms, and the error number and message the service
    // must hand back for it.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    // The account's settings pages, each by its own request; the server's refusal by default.
    QTest::newRow("services") << "fail services" << int(ServiceRequest::SupplementaryServices) << 5 << "Service Unavailable";
    // The network reason gives error 3 and no message, the same numbers as a phone call's network
    // failure.
    QTest::newRow("a service's change") << "fail service-change network" << int(ServiceRequest::SupplementaryServiceChange)
                                        << 3 << "";
    QTest::newRow("Anywhere") << "fail anywhere" << int(ServiceRequest::Anywhere) << 5 << "Service Unavailable";
    // An upper-case kind and reason still match.
    QTest::newRow("Anywhere's change") << "fail ANYWHERE-CHANGE credentials" << int(ServiceRequest::AnywhereChange) << 1
                                       << "";
    QTest::newRow("simultaneous ring") << "fail simring network" << int(ServiceRequest::SimultaneousRing) << 3 << "";
    // The authentication reason gives error 2 with "Unauthorized", different from credentials' 1.
    QTest::newRow("simultaneous ring's change") << "fail simring-change authentication"
                                                << int(ServiceRequest::SimultaneousRingChange) << 2 << "Unauthorized";
    QTest::newRow("presence rules") << "fail rules" << int(ServiceRequest::PresenceRules) << 5 << "Service Unavailable";
    QTest::newRow("presence rules' change") << "fail rules-change server" << int(ServiceRequest::PresenceRulesChange) << 5
                                            << "Service Unavailable";
}

// No sign-in here: arming a failure needs no session.
void TestCommands::settingsRequestsFailAsTold()
{
    QFETCH(QString, line);
    QFETCH(int, request);
    QFETCH(int, error);
    QFETCH(QString, message);
    const Commands::Answer answer = run(line);
    QVERIFY2(answer.ok, qPrintable(answer.text));
    ServiceFailure failure;
    QVERIFY(m_Service->takeDueFailure(ServiceRequest(request), &failure));
    QCOMPARE(failure.error, error);
    QCOMPARE(failure.message, message);
    // Only the next one.
    QVERIFY(!m_Service->takeDueFailure(ServiceRequest(request)));
}

void TestCommands::signInTakesTheDelayItIsGiven()
{
    // Seconds in, milliseconds out: 1 becomes 1000.
    QVERIFY(run("signin-delay 1").ok);
    QCOMPARE(m_Service->signInDelay(), 1000);
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    QElapsedTimer taken;
    taken.start();
    m_Service->signIn("alice@demo.telvarion.net", "Demo-1234");
    // The timeout is raised to five seconds, well above the one-second delay.
    QTRY_COMPARE_WITH_TIMEOUT(signedIn.count(), 1, 5000);
    // The sign-in took at least the configured second.
    QVERIFY(taken.elapsed() >= 1000);
    // Set back to 0, which reads back as 0.
    QVERIFY(run("signin-delay 0").ok);
    QCOMPARE(m_Service->signInDelay(), 0);
}

// The disclosure's mode of the next sign-ins; "off" asks none at all.
void TestCommands::disclosureTakesTheModeItIsGiven()
{
    // Before any command no mode is set, and the optional is empty.
    QVERIFY(!m_Service->disclosureMode());
    for (const QString mode : {"exit", "disabled", "prompt"}) {
        // Upper-case words are accepted and read back in lower case, as the loop variable spells
        // them.
        QVERIFY(run("disclosure " + mode.toUpper()).ok);
        QCOMPARE(m_Service->disclosureMode(), std::optional<QString>(mode));
    }
    QVERIFY(run("disclosure off").ok);
    // off stores an empty string, which is distinct from the empty optional of a fresh service.
    QCOMPARE(m_Service->disclosureMode(), std::optional<QString>(QString()));
    // disclosure without a word is refused and leaves the empty-string mode in place.
    QVERIFY(!run("disclosure").ok);
    QCOMPARE(m_Service->disclosureMode(), std::optional<QString>(QString()));
}

void TestCommands::guestWaitsAtTheDoorOfMyRoom_data()
{
    QTest::addColumn<QString>("user");
    // The first row leaves the account file as it is.
    QTest::newRow("the demo account") << "alice@demo.telvarion.net";
    // A guest's address takes the user's domain as the account file writes it.
    QTest::newRow("an account file that writes the user with capitals") << "Alice@Demo.Telvarion.net";
}

void TestCommands::guestWaitsAtTheDoorOfMyRoom()
{
    QFETCH(QString, user);
    QFile demo(":/kivo/demo_account.json");
    QVERIFY(demo.open(QIODevice::ReadOnly));
    // Replaces the user line of the demo account file with the row's spelling before loading it.
    QVERIFY(m_Service->load(demo.readAll().replace("\"user\": \"alice@demo.telvarion.net\"", "\"user\": \"" + user.toUtf8() + '"')));
    // Signs in with the default lower-case name. The stored user name keeps the file's spelling,
    // so the match ignores case.
    signIn();
    QCOMPARE(m_Service->signedInAccount()->userName, user);
    // My Room is looked up by the lower-case address and yields the room's chat id to join.
    const QString room = m_Service->myRoom("alice@demo.telvarion.net")->chat;
    QSignalSpy joined(m_Service.get(), &Service::roomJoined);
    QVERIFY(m_Service->joinRoom(room, QString()));
    QVERIFY(joined.wait());

    // Roles are kept by the address in small letters.
    const auto roleOf = [this, &room](const QString& who) { return m_Service->room(room)->roles.value(who.toLower()); };
    // Extra blanks in the name collapse, so the guest is stored as "Ada Moss".
    const Commands::Answer answer = run("guest  Ada   Moss");
    QVERIFY2(answer.ok, qPrintable(answer.text));
    // After the join the room holds the user. The guest makes two occupants and is the last one.
    QTRY_COMPARE(m_Service->room(room)->occupants.size(), 2);
    const QString guest = m_Service->room(room)->occupants.last();
    QCOMPARE(answer.text, "Ada Moss asks to join My Room (" + guest + ")");
    // A new guest waits until the user answers.
    QCOMPARE(roleOf(guest), RoomRole::Waiting);
    QCOMPARE(m_Service->room(room)->guestNames.value(guest.toLower()), QString("Ada Moss"));

    // Let in, the guest stays as a guest; a second one turned away leaves.
    QVERIFY(m_Service->answerGuest(room, guest, true));
    QTRY_COMPARE(roleOf(guest), RoomRole::Guest);
    QVERIFY(run("guest Ben").ok);
    QTRY_COMPARE(m_Service->room(room)->occupants.size(), 3);
    const QString second = m_Service->room(room)->occupants.last();
    QVERIFY(second != guest);
    // Refusing the second guest removes them from the occupants and clears their role to None.
    QVERIFY(m_Service->answerGuest(room, second, false));
    QTRY_VERIFY(!m_Service->room(room)->occupants.contains(second, Qt::CaseInsensitive));
    QCOMPARE(roleOf(second), RoomRole::None);
    QVERIFY(m_Service->room(room)->occupants.contains(guest, Qt::CaseInsensitive));
    // An answer for somebody who no longer waits changes nothing (events arrive in order:
    // once the next guest is there, the answer was taken).
    QVERIFY(m_Service->answerGuest(room, second, true));
    QVERIFY(run("guest Cy").ok);
    // Three again: the user, the admitted guest and the newest one. The refused guest did not
    // return.
    QTRY_COMPARE(m_Service->room(room)->occupants.size(), 3);
    QCOMPARE(roleOf(second), RoomRole::None);
}

// The owner of a room bans the user or takes the membership away: the next entry is refused
// with what the client then tells the user; a member of a members-only room gets in.
void TestCommands::roomAccessDecidesWhetherTheUserGetsIn()
{
    signIn();
    // The error of the answer to an entry, None when the user got in, -1 without an answer.
    const auto join = [this](const QString& jid) {
        // Fresh spies for each call, so answers to earlier joins are not counted.
        QSignalSpy refused(m_Service.get(), &Service::roomJoinFailed);
        QSignalSpy joined(m_Service.get(), &Service::roomJoined);
        m_Service->joinRoom(jid, QString());
        if (!QTest::qWaitFor([&] { return !refused.isEmpty() || !joined.isEmpty(); }))
            return -1;
        // roomJoinFailed's second argument is the error.
        return int(refused.isEmpty() ? RoomJoinError::None : refused.first().at(1).value<RoomJoinError>());
    };
    const QString design = "design@conference.demo.telvarion.net";
    const QString sales = "sales-weekly@conference.demo.telvarion.net";

    // The room is named by its quoted display name, and the answer reports the new access.
    QCOMPARE(run("room-access \"Sales Weekly\" outsider").text, QString("the user is no member of Sales Weekly"));
    QCOMPARE(join(sales), int(RoomJoinError::MembersOnly));
    // The same room is named by its address.
    QVERIFY(run("room-access sales-weekly@conference.demo.telvarion.net member").ok);
    QCOMPARE(join(sales), int(RoomJoinError::None));
    // Banned while inside: the owner's dismissal, and no way back in.
    QSignalSpy left(m_Service.get(), &Service::occupantLeft);
    // A ban while she is inside makes her leave, seen as exactly one occupantLeft.
    QVERIFY(run("room-access \"Sales Weekly\" banned").ok);
    QTRY_COMPARE(left.count(), 1);
    QCOMPARE(left.first().at(2).toString(), QString("eunji@demo.telvarion.net"));
    QCOMPARE(join(sales), int(RoomJoinError::Banned));
    // Nobody bans the owner from a room of her own.
    const Commands::Answer own = run("room-access \"Design Reviews\" banned");
    QVERIFY(!own.ok);
    QVERIFY2(own.text.contains("owns that room"), qPrintable(own.text));
    QCOMPARE(join(design), int(RoomJoinError::None));
}

void TestCommands::theUserLeavesARoomThatListsHerWithCapitals_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("she leaves") << "leave";
    QTest::newRow("the owner sends her out") << "dismissal";
    QTest::newRow("the owner bans her") << "room-access \"Sales Weekly\" banned";
}

// An account file may write the user among a room's occupants in other letters than her
// account: however she goes, she is no longer in the room, so that an invitation or an entry
// later is not taken for one into a room she is in.
void TestCommands::theUserLeavesARoomThatListsHerWithCapitals()
{
    QFETCH(QString, how);
    QFile demo(":/kivo/demo_account.json");
    QVERIFY(demo.open(QIODevice::ReadOnly));
    QByteArray account = demo.readAll();
    // The exact occupants text of Sales Weekly in the demo file. It is checked first, so the
    // replacement below cannot quietly do nothing.
    const QByteArray occupants = "\"occupants\": [\"eunji@demo.telvarion.net\"]";
    QVERIFY(account.contains(occupants));
    // Adds the user to the occupants, capitalised unlike her account name.
    QVERIFY(m_Service->load(account.replace(occupants, "\"occupants\": [\"eunji@demo.telvarion.net\", \"Alice@Demo.Telvarion.net\"]")));
    signIn();
    const QString sales = "sales-weekly@conference.demo.telvarion.net";
    QSignalSpy joined(m_Service.get(), &Service::roomJoined);
    QVERIFY(m_Service->joinRoom(sales, QString()));
    QVERIFY(joined.wait());
    // Case-insensitive, so the capitalised entry counts as her.
    const auto inside = [this, &sales] {
        return m_Service->room(sales)->occupants.contains("alice@demo.telvarion.net", Qt::CaseInsensitive);
    };
    QVERIFY(inside());

    // Each row ends her stay a different way: leaving, an injected kick that names eunji, or a ban
    // command.
    if (how == "leave")
        QVERIFY(m_Service->leaveRoom(sales));
    else if (how == "dismissal")
        QVERIFY(Control(*m_Service).injectRoomKickUser(sales, "eunji@demo.telvarion.net"));
    else
        QVERIFY(run(how).ok);
    // Waits until the departure has been delivered before checking.
    QVERIFY(settled());
    // No entry for her remains in any of the three cases, the capitalised one included.
    QVERIFY(!inside());
}

// Somebody brings the user into a room with what they wrote; nobody invites her where she is
// already, where she is banned, or while the chat connection is down.
void TestCommands::invitationsComeIntoRoomsTheUserIsNotIn_data()
{
    // Lines run before the invitation, such as an access change or a lost connection.
    QTest::addColumn<QStringList>("before");
    // Whether the user first joins Design Reviews.
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    // The expected roomInvitation arguments: room address, inviter and text. The list is empty
    // when no invitation should arrive.
    QTest::addColumn<QStringList>("invitation");
    const QString sales = "sales-weekly@conference.demo.telvarion.net";
    QTest::newRow("an outsider, with a text")
        << QStringList{"room-access \"Sales Weekly\" outsider"} << false << "invite \"sales weekly\" eun-ji Pipeline at ten"
        << "Eun-ji Park invites the user to Sales Weekly"
        << QStringList{sales, "eunji@demo.telvarion.net", "Pipeline at ten"};
    QTest::newRow("by address, no text")
        << QStringList() << false << "invite leadership@conference.demo.telvarion.net dev@demo.telvarion.net"
        << "Dev Patel invites the user to Leadership"
        << QStringList{"leadership@conference.demo.telvarion.net", "dev@demo.telvarion.net", ""};
    // The user owns Design Reviews, but while she is not inside it she can still be invited.
    QTest::newRow("into her own room, kept out of it") << QStringList() << false << "invite \"Design Reviews\" bob"
                                                       << "Bob Lindqvist invites the user to Design Reviews"
                                                       << QStringList{"design@conference.demo.telvarion.net",
                                                                      "bob@demo.telvarion.net", ""};
    QTest::newRow("where she is already") << QStringList() << true << "invite \"Design Reviews\" bob"
                                          << "room invitation: the user is in that room already" << QStringList();
    // A ban set first makes the invitation fail.
    QTest::newRow("where she is banned") << QStringList{"room-access leadership banned"} << false
                                         << "invite leadership dev" << "room invitation: the room bans the user"
                                         << QStringList();
    QTest::newRow("without the chat connection") << QStringList{"lose chat"} << false << "invite leadership dev"
                                                 << "room invitation: the chat connection is down" << QStringList();
}

void TestCommands::invitationsComeIntoRoomsTheUserIsNotIn()
{
    QFETCH(QStringList, before);
    QFETCH(bool, inside);
    QFETCH(QString, line);
    QFETCH(QString, answer);
    QFETCH(QStringList, invitation);
    signIn();
    // Each setup line must succeed.
    for (const QString& first : qAsConst(before))
        QVERIFY2(run(first).ok, qPrintable(first));
    if (inside) {
        QSignalSpy joined(m_Service.get(), &Service::roomJoined);
        m_Service->joinRoom("design@conference.demo.telvarion.net", QString());
        QVERIFY(joined.wait());
    }
    // Settled before spying, so setup events are not counted.
    QVERIFY(settled());

    QSignalSpy invited(m_Service.get(), &Service::roomInvitation);
    const Commands::Answer answered = run(line);
    QCOMPARE(answered.text, answer);
    // ok is true exactly when an invitation is expected.
    QCOMPARE(answered.ok, !invitation.isEmpty());
    QVERIFY(settled());
    // One invitation on success, none on refusal.
    QCOMPARE(invited.size(), invitation.isEmpty() ? 0 : 1);
    if (invitation.isEmpty())
        return;
    QCOMPARE(invited.first().at(0).toString(), invitation.at(0));
    QCOMPARE(invited.first().at(1).toString(), invitation.at(1));
    QCOMPARE(invited.first().at(2).toString(), invitation.at(2));
    // The invitation lets her in, a members-only room included.
    const RoomRecord room = *m_Service->room(invitation.at(0));
    // The invitation gives at least Member. So even the first row's room, where she was made an
    // outsider, lets her in.
    QVERIFY(room.roles.value("alice@demo.telvarion.net", RoomRole::None) >= RoomRole::Member);
    QSignalSpy joined(m_Service.get(), &Service::roomJoined);
    QSignalSpy refused(m_Service.get(), &Service::roomJoinFailed);
    // Joined with the room's own password field.
    m_Service->joinRoom(room.jid, room.password);
    // Waits for either outcome and then requires it to be the join.
    QTRY_COMPARE(joined.size() + refused.size(), 1);
    QCOMPARE(joined.size(), 1);
}

// Eun-ji shares with the people of Sales Weekly, the user among them: a share of the room,
// apart from any she has with the user alone.
void TestCommands::aRoomsOwnerSharesInTheRoom()
{
    signIn();
    QSignalSpy joined(m_Service.get(), &Service::roomJoined);
    m_Service->joinRoom("sales-weekly@conference.demo.telvarion.net", QString());
    QVERIFY(joined.wait());
    QSignalSpy shares(m_Service.get(), &Service::shareUpdated);
    // Each step's expected answer with its ok prefix, in order. Each step depends on those before
    // it: the room share is running, paused, then joined by a separate one-to-one share, and
    // finally ended.
    const struct
    {
        const char* line;
        const char* answer;
    } steps[] = {
        {"share \"Sales Weekly\" eun-ji start", "ok: Eun-ji Park shares the desktop in Sales Weekly (share 1)"},
        {"share \"Design Reviews\" bob start", "error: desktop share: the user is not in that room"},
        {"share \"Sales Weekly\" eun-ji start", "error: desktop share: a share with the presenter runs already"},
        {"share eun-ji pause", "error: share pause: the presenter shows the user nothing"},
        {"share sales-weekly@conference.demo.telvarion.net eunji pause",
         "ok: Eun-ji Park's share in Sales Weekly holds its picture"},
        {"share eun-ji start", "ok: Eun-ji Park shares the desktop (share 2)"},
        {"share \"Sales Weekly\" eun-ji stop", "ok: Eun-ji Park's share in Sales Weekly ended"},
    };
    // A refused step changes nothing, so the next step sees the same shares.
    for (const auto& step : steps) {
        const Commands::Answer answer = run(step.line);
        QCOMPARE((answer.ok ? "ok: " : "error: ") + answer.text, QString(step.answer));
    }
    // Four updates: the room share's start, its pause, the one-to-one start and the room share's
    // end. Refused steps emit none.
    QTRY_COMPARE(shares.size(), 4);
    QCOMPARE(shares.at(0).first().value<ShareRecord>().room, QString("sales-weekly@conference.demo.telvarion.net"));
    QVERIFY(shares.at(1).first().value<ShareRecord>().paused);
    // The one-to-one share carries no room.
    QVERIFY(shares.at(2).first().value<ShareRecord>().room.isEmpty());
    QCOMPARE(shares.at(3).first().value<ShareRecord>().state, ShareState::Ended);
    // The ended share is the room share with id 1, while the one-to-one share got id 2.
    QCOMPARE(shares.at(3).first().value<ShareRecord>().id, 1);
}

// What the server does of its own accord, each with the signal the client follows.
void TestCommands::theServiceActsOfItsOwnAccord_data()
{
    // Setup lines, the command line, the expected answer with its prefix, a signal signature for
    // QSignalSpy, and the expected arguments.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    // A SIGNAL() signature lets each row spy on a different signal.
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("arguments");
    QTest::newRow("signed in elsewhere") << QStringList() << "signout elsewhere"
                                         << "ok: the user signed in on another client: the session ends"
                                         << QByteArray(SIGNAL(signedOut(QString)))
                                         << QVariantList{"Signed in on another client"};
    QTest::newRow("credentials changed") << QStringList() << "signout CREDENTIALS"
                                         << "ok: the account's credentials changed: the session ends"
                                         << QByteArray(SIGNAL(credentialsRejected())) << QVariantList();
    // Refused rows still name a signal, so the spy can check that nothing was emitted.
    QTest::newRow("sign-out of no kind") << QStringList() << "signout now" << "error: usage: signout elsewhere|credentials"
                                         << QByteArray(SIGNAL(signedOut(QString))) << QVariantList();
    QTest::newRow("a call asked for") << QStringList() << "call-request Eun-ji"
                                      << "ok: the service asks the client to call Eun-ji Park"
                                      << QByteArray(SIGNAL(callRequested(QString)))
                                      << QVariantList{"eunji@demo.telvarion.net"};
    QTest::newRow("a number asked for") << QStringList() << "call-request +15550177"
                                        << "ok: the service asks the client to call +15550177"
                                        << QByteArray(SIGNAL(callRequested(QString))) << QVariantList{"+15550177"};
    QTest::newRow("a call asked for nobody") << QStringList() << "call-request zed"
                                             << "error: no contact \"zed\" in the contact list, and not a number or an address"
                                             << QByteArray(SIGNAL(callRequested(QString))) << QVariantList();
    QTest::newRow("a new version") << QStringList() << "new-version" << "ok: a new version is offered"
                                   << QByteArray(SIGNAL(newVersionAnnounced(bool, QUrl)))
                                   << QVariantList{false, Kivo::Utils::Path::programPage("pages/download.html")};
    QTest::newRow("a mandatory new version") << QStringList() << "new-version Mandatory"
                                             << "ok: a mandatory new version is offered"
                                             << QByteArray(SIGNAL(newVersionAnnounced(bool, QUrl)))
                                             << QVariantList{true, Kivo::Utils::Path::programPage("pages/download.html")};
    QTest::newRow("a version of no kind") << QStringList() << "new-version beta" << "error: usage: new-version [mandatory]"
                                          << QByteArray(SIGNAL(newVersionAnnounced(bool, QUrl))) << QVariantList();
    QTest::newRow("video without a call") << QStringList() << "video" << "error: no call is answered"
                                          << QByteArray(SIGNAL(callUpdated(Kivo::Simulation::Call))) << QVariantList();
    QTest::newRow("video in a ringing call") << QStringList{"call bob"} << "video bob" << "error: no answered call with bob"
                                             << QByteArray(SIGNAL(callUpdated(Kivo::Simulation::Call))) << QVariantList();
    // Two calls are answered elsewhere: dev's is call 1 and bob's call 2. A plain video request
    // picks the newest, call 2.
    QTest::newRow("video asked for") << QStringList{"call dev", "answered-elsewhere", "call bob", "answered-elsewhere"}
                                     << "video" << "ok: Bob Lindqvist asks for video (call 2)"
                                     << QByteArray(SIGNAL(callUpdated(Kivo::Simulation::Call))) << QVariantList{2};
    // Named, it picks dev's call 1.
    QTest::newRow("video asked for by name") << QStringList{"call dev", "answered-elsewhere", "call bob", "answered-elsewhere"}
                                             << "video dev" << "ok: Dev Patel asks for video (call 1)"
                                             << QByteArray(SIGNAL(callUpdated(Kivo::Simulation::Call))) << QVariantList{1};
    // An answered video call cannot ask for video.
    QTest::newRow("video in a video call") << QStringList{"call bob video", "answered-elsewhere"} << "video"
                                           << "error: video request: there is no such active audio call"
                                           << QByteArray(SIGNAL(callUpdated(Kivo::Simulation::Call))) << QVariantList();
}

void TestCommands::theServiceActsOfItsOwnAccord()
{
    QFETCH(QStringList, before);
    QFETCH(QString, line);
    QFETCH(QString, answer);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, arguments);
    signIn();
    for (const QString& first : qAsConst(before)) {
        QVERIFY2(run(first).ok, qPrintable(first));
        // Settled after each setup line, so the spy created next starts clean.
        QVERIFY(settled());
    }
    QSignalSpy spy(m_Service.get(), signal.constData());
    const Commands::Answer answered = run(line);
    QCOMPARE((answered.ok ? "ok: " : "error: ") + answered.text, answer);
    QVERIFY(settled());
    // One emission when accepted, none when refused.
    QCOMPARE(spy.size(), answered.ok ? 1 : 0);
    if (!answered.ok)
        return;
    // callUpdated rows compare only the id and the videoRequested flag, since the row does not
    // hold a whole Call.
    if (signal.contains("callUpdated")) {
        const Call call = spy.first().first().value<Call>();
        QCOMPARE(call.id, arguments.first().toInt());
        QVERIFY(call.videoRequested);
    } else {
        QCOMPARE(spy.first(), arguments);
    }
    // Signed out either way, and the client's next sign-in is welcome.
    if (signal.contains("credentialsRejected") || signal.contains("signedOut"))
        QVERIFY(!m_Service->isSignedIn());
}

void TestCommands::theFarEndHoldsAnAnsweredCall_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("callId");
    QTest::addColumn<bool>("held");
    // What `calls` then says of that call.
    QTest::addColumn<QString>("listed");
    // Setup: an incoming call from bob answered on another device, which makes it active.
    const QStringList answered{"call bob", "answered-elsewhere"};
    QTest::newRow("held") << answered << "hold Bob" << "ok: Bob Lindqvist holds the call (call 1)" << 1 << true
                          << "call 1: bob@demo.telvarion.net, incoming, answered, held by the far end";
    QTest::newRow("held, named by its id") << answered << "hold 1" << "ok: Bob Lindqvist holds the call (call 1)" << 1
                                           << true << "call 1: bob@demo.telvarion.net, incoming, answered, held by the far end";
    // Held by the setup line, then taken back.
    QTest::newRow("taken back") << answered + QStringList{"hold bob"} << "hold bob OFF"
                                << "ok: Bob Lindqvist takes the call back (call 1)" << 1 << false
                                << "call 1: bob@demo.telvarion.net, incoming, answered";
    QTest::newRow("held already") << answered + QStringList{"hold bob"} << "hold bob"
                                  << "error: Bob Lindqvist holds the call already (call 1)" << 1 << true
                                  << "call 1: bob@demo.telvarion.net, incoming, answered, held by the far end";
    QTest::newRow("not held") << answered << "hold bob off" << "error: Bob Lindqvist does not hold the call (call 1)" << 1
                              << false << "call 1: bob@demo.telvarion.net, incoming, answered";
    // Two answered calls with bob. hold takes the newest, call 2.
    QTest::newRow("the newest of the party's calls") << answered + answered << "hold bob"
                                                     << "ok: Bob Lindqvist holds the call (call 2)" << 2 << true
                                                     << "call 2: bob@demo.telvarion.net, incoming, answered, held by the far end";
    // A ringing call is refused, and the listing still shows it ringing.
    QTest::newRow("a ringing call is not held") << QStringList{"call bob"} << "hold bob"
                                                << "error: no answered call with bob" << 1 << false
                                                << "call 1: bob@demo.telvarion.net, incoming, ringing";
}

// The far end of an answered call puts it on hold and takes it back; the service says so.
void TestCommands::theFarEndHoldsAnAnsweredCall()
{
    QFETCH(QStringList, before);
    QFETCH(QString, line);
    QFETCH(QString, answer);
    QFETCH(int, callId);
    QFETCH(bool, held);
    QFETCH(QString, listed);
    signIn();
    for (const QString& first : qAsConst(before)) {
        QVERIFY2(run(first).ok, qPrintable(first));
        QVERIFY(settled());
    }
    const Commands::Answer answered = run(line);
    QCOMPARE((answered.ok ? "ok: " : "error: ") + answered.text, answer);
    QVERIFY(settled());
    // The row's call, read back to check the far-end hold flag.
    const std::optional<Call> call = m_Service->call(callId);
    QVERIFY(call);
    QCOMPARE(call->heldByRemote, held);
    // The user's own hold stays off, since the command sets only the far end's.
    QVERIFY(!call->heldByUser);
    // On failure, prints every listed line, separated by bars.
    QVERIFY2(run("calls").details.contains(listed), qPrintable(run("calls").details.join(" | ")));
}

void TestCommands::callsAreFoundByTheirPartyAnyWayItIsNamed_data()
{
    QTest::addColumn<QString>("party"); // the far end, as the call was placed or came in
    // Whether Control injects the call as incoming or the user places it.
    QTest::addColumn<bool>("incoming");
    // Whether the far end answers before the line runs, which hold and video need.
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    QTest::newRow("dialled number, held by name") << "+15550101" << false << true << "hold bob"
                                                  << "ok: Bob Lindqvist holds the call (call 1)";
    QTest::newRow("dialled number, held by number") << "+15550101" << false << true << "hold +15550101"
                                                    << "ok: Bob Lindqvist holds the call (call 1)";
    // Placed to a number written with blanks, and found by the contact's address.
    QTest::newRow("number dialled with blanks, held by address") << "+1 555 0101" << false << true << "hold " + QString(Bob)
                                                                 << "ok: Bob Lindqvist holds the call (call 1)";
    QTest::newRow("dialled address, held by number") << Bob << false << true << "hold +15550101"
                                                     << "ok: Bob Lindqvist holds the call (call 1)";
    QTest::newRow("dialled number, hung up by name") << "+15550101" << false << false << "hangup Bob"
                                                     << "ok: Bob Lindqvist hung up (call 1)";
    QTest::newRow("dialled number, asks for video by name") << "+15550101" << false << true << "video bob"
                                                            << "ok: Bob Lindqvist asks for video (call 1)";
    QTest::newRow("call from a number, taken elsewhere by name") << "+15550101" << true << false << "answered-elsewhere bob"
                                                                 << "ok: Bob Lindqvist's call was answered on another device (call 1)";
    QTest::newRow("call from an address, hung up by number") << Bob << true << false << "hangup +15550101"
                                                             << "ok: Bob Lindqvist hung up (call 1)";
    // Outside the list, a number still matches with its blanks removed. The answer names the
    // number as it was placed.
    QTest::newRow("unknown number, written otherwise") << "+15550177" << false << false << "hangup \"+1 555 0177\""
                                                       << "ok: +15550177 hung up (call 1)";
    // Another contact's number does not find bob's call.
    QTest::newRow("another contact's number") << "+15550102" << false << true << "hold bob"
                                              << "error: no answered call with bob";
    // A different last digit finds no call.
    QTest::newRow("another number") << "+15550177" << false << false << "hangup +15550178"
                                    << "error: no call with +15550178";
    // Digits alone: the number they dial, unless a call has them for its id.
    QTest::newRow("dialled number, held by digits alone") << "+15550101" << false << true << "hold 15550101"
                                                          << "ok: Bob Lindqvist holds the call (call 1)";
    QTest::newRow("dialled number, asks for video by digits alone") << "+15550101" << false << true << "video 15550101"
                                                                    << "ok: Bob Lindqvist asks for video (call 1)";
    QTest::newRow("call from a number, taken elsewhere by digits alone")
        << "+15550101" << true << false << "answered-elsewhere 15550101"
        << "ok: Bob Lindqvist's call was answered on another device (call 1)";
    QTest::newRow("number dialled with blanks, hung up with a dash") << "+1 555 0101" << false << false << "hangup 1555-0101"
                                                                     << "ok: Bob Lindqvist hung up (call 1)";
    QTest::newRow("unknown number, hung up by digits alone") << "+15550177" << false << false << "hangup 15550177"
                                                             << "ok: +15550177 hung up (call 1)";
    // Parentheses are dropped along with the blanks.
    QTest::newRow("unknown number, held written otherwise") << "+15550177" << false << true << "hold \"1 (555) 0177\""
                                                            << "ok: +15550177 holds the call (call 1)";
    // A lone 1 is the id of the only call.
    QTest::newRow("call id") << "+15550177" << false << false << "hangup 1" << "ok: +15550177 hung up (call 1)";
    // 7 is neither that call's id, 1, nor the digits of its number.
    QTest::newRow("digits naming neither a call nor a number") << "+15550177" << false << false << "hangup 7"
                                                               << "error: no call with 7";
}

// A call reaches its party at the contact's address or number, whichever it was placed to or
// came from: each command that names a call's party finds it by either.
void TestCommands::callsAreFoundByTheirPartyAnyWayItIsNamed()
{
    QFETCH(QString, party);
    QFETCH(bool, incoming);
    QFETCH(bool, answered);
    QFETCH(QString, line);
    QFETCH(QString, answer);
    signIn();
    Control control(*m_Service);
    // Calls stay ringing until answered explicitly, so the answered column decides it.
    control.setAutoAnswer(false);
    const int callId = incoming ? control.injectIncomingCall(party) : m_Service->placeCall({party}, false);
    // Every row expects the first call of a fresh service to get id 1, which the answers quote.
    QCOMPARE(callId, 1);
    QVERIFY(settled());
    if (answered) {
        // The far end answers, making the call active for hold and video.
        QVERIFY(control.injectRemoteAnswer(callId));
        QVERIFY(settled());
    }
    const Commands::Answer done = run(line);
    QCOMPARE((done.ok ? "ok: " : "error: ") + done.text, answer);
}

void TestCommands::farEndsWithoutDigitsOrAddressAreTwoParties_data()
{
    QTest::addColumn<QString>("farEnd"); // whence the call came
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    // The refusal when a line names anonymous: it is no contact, and neither a number nor an
    // address.
    const QString anonymous = "error: no contact \"anonymous\" in the contact list, and not a number or an address";
    // The contact's number becomes the word private. A call from anonymous is another party, and
    // neither the word nor the name finds it.
    QTest::newRow("call from anonymous, hung up by the contact's word") << "anonymous" << "hangup private"
                                                                        << "error: no call with private";
    QTest::newRow("call from anonymous, hung up by the contact's name") << "anonymous" << "hangup eun-ji"
                                                                        << "error: no call with eun-ji";
    QTest::newRow("call from anonymous, hung up by anonymous") << "anonymous" << "hangup anonymous" << anonymous;
    // Calling anonymous is refused in the same way.
    QTest::newRow("anonymous calls") << "private" << "call anonymous" << anonymous;
    // The same word, whatever its letters' case, is the same party.
    QTest::newRow("call from Private, hung up by the contact's word") << "Private" << "hangup private"
                                                                      << "ok: Eun-ji Park hung up (call 1)";
}

// Far ends written with neither digits nor "@" ("anonymous", "private": a caller who withheld
// the number, a word the user noted for a number) have no number to compare: they are two
// parties unless they are one word.
void TestCommands::farEndsWithoutDigitsOrAddressAreTwoParties()
{
    QFETCH(QString, farEnd);
    QFETCH(QString, line);
    QFETCH(QString, answer);
    QFile demo(":/kivo/demo_account.json");
    QVERIFY(demo.open(QIODevice::ReadOnly));
    // Eun-ji's number, noted as a word.
    const QByteArray account = demo.readAll();
    // Guard that the replacement below finds its text.
    QVERIFY(account.contains("\"number\": \"+15550104\""));
    // QByteArray(account) copies the data, since replace changes its object and account is const.
    QVERIFY(m_Service->load(QByteArray(account).replace("\"number\": \"+15550104\"", "\"number\": \"private\"")));
    signIn();
    Control control(*m_Service);
    control.setAutoAnswer(false);
    // An incoming call from the row's far end, with id 1.
    QCOMPARE(control.injectIncomingCall(farEnd), 1);
    QVERIFY(settled());
    const Commands::Answer done = run(line);
    QCOMPARE((done.ok ? "ok: " : "error: ") + done.text, answer);
    // The call rings on unless it was named.
    QVERIFY(settled());
    // The call is gone only when a hangup line succeeded.
    QCOMPARE(m_Service->call(1).has_value(), !done.ok || !line.startsWith("hangup"));
}

void TestCommands::aContactsNumberNamesHimHoweverItIsWritten_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer"); // how the answer begins
    // Each row writes bob's number without its plus, or with blanks or dashes. The command still
    // names him by his display name.
    QTest::newRow("call-for") << "call-for dev 15550101" << "ok: Bob Lindqvist calls for Dev Patel";
    QTest::newRow("call-request") << "call-request \"1 555 0101\"" << "ok: the service asks the client to call Bob Lindqvist";
    QTest::newRow("voicemail") << "voicemail 1-555-0101" << "ok: Bob Lindqvist left a message";
    QTest::newRow("divert") << "divert 15550101 chiara" << "ok: a call from Bob Lindqvist was diverted";
    QTest::newRow("chat") << "chat 15550101 hi" << "ok: Bob Lindqvist wrote";
}

// Every command that takes a contact or a number takes the contact's number written any way.
void TestCommands::aContactsNumberNamesHimHoweverItIsWritten()
{
    QFETCH(QString, line);
    QFETCH(QString, answer);
    signIn();
    const Commands::Answer done = run(line);
    const QString text = (done.ok ? "ok: " : "error: ") + done.text;
    QVERIFY2(text.startsWith(answer), qPrintable(text));
}

void TestCommands::aNetworkGoneWithoutASessionFailsTheSignIn()
{
    // Before any loss the network is there, and restoring it only says so.
    QCOMPARE(run("restore network").text, QString("the network is there"));
    QCOMPARE(run("lose network").text, QString("the network is gone: sign-ins fail until \"restore network\""));
    // A second loss only answers.
    QCOMPARE(run("lose network").text, QString("the network is gone already"));
    QSignalSpy failed(m_Service.get(), &Service::signInFailed);
    m_Service->signIn("alice@demo.telvarion.net", "Demo-1234");
    QVERIFY(failed.wait());
    // Without the network, the sign-in fails with ServerUnreachable.
    QCOMPARE(failed.first().at(1).value<SignInError>(), SignInError::ServerUnreachable);
    QCOMPARE(run("restore network").text, QString("the network is back"));
    // Once it is restored, the same account signs in.
    signIn();
    QVERIFY(m_Service->isSignedIn());
}

// While the chat connection is lost, what others write waits at the service and arrives, in
// order, when the connection is back; a session that ends first finds it in the archive.
// Offers that need both ends connected are refused.
void TestCommands::messagesWaitForTheChatConnection()
{
    signIn();
    QSignalSpy links(m_Service.get(), &Service::linkChanged);
    QSignalSpy received(m_Service.get(), &Service::chatMessageReceived);
    QSignalSpy stored(m_Service.get(), &Service::chatMessageStored);
    QSignalSpy typing(m_Service.get(), &Service::typingChanged);
    // -1 until the chat link comes back. It then holds how many messages had arrived by that
    // moment.
    int deliveredBeforeRestore = -1;
    // Connected before the restore, so it runs when chat's link-up is emitted and samples the
    // counts before any held message is delivered.
    connect(m_Service.get(), &Service::linkChanged, this, [&](int link, bool up) {
        if (link == Service::ChatLink && up)
            deliveredBeforeRestore = received.count() + stored.count();
    });
    QVERIFY(run("lose chat").ok);
    QVERIFY(links.wait());

    const QString held = "the service holds the message until \"restore chat\"";
    // Two direct messages and one room message are held while chat is down, and each answer ends
    // with the held text.
    for (const char* line : {"chat bob Are you there?", "chat bob Hello?", "room \"Design Reviews\" chiara Standup now"}) {
        const Commands::Answer answer = run(line);
        QVERIFY2(answer.ok && answer.text.endsWith(held), qPrintable(answer.text));
    }
    // Typing injected while chat is down never reaches the client: typingChanged stays empty after
    // the restore.
    QVERIFY(Control(*m_Service).injectTyping("bob@demo.telvarion.net", true));
    // A file offer needs both ends connected, so it is refused, not held.
    const Commands::Answer offer = run("file bob report.pdf");
    QVERIFY(!offer.ok);
    QVERIFY2(offer.text.contains("the chat connection is down"), qPrintable(offer.text));

    QVERIFY(run("restore chat").ok);
    QTRY_COMPARE(links.count(), 2);
    // Zero: nothing was delivered before the link-up signal.
    QCOMPARE(deliveredBeforeRestore, 0);
    // The two direct messages arrive in the order written.
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(received.at(0).at(1).toString(), QString("Are you there?"));
    QCOMPARE(received.at(1).at(1).toString(), QString("Hello?"));
    // Three messages stored, the room message last.
    QCOMPARE(stored.count(), 3);
    QCOMPARE(stored.last().first().value<ChatMessageRecord>().text, QString("Standup now"));
    QVERIFY(typing.isEmpty());
    // With chat back, a message goes through at once.
    QVERIFY(run("chat bob Back.").text.endsWith("wrote"));

    // Signed out before the connection came back: the message is in the conversation's archive.
    QVERIFY(run("lose chat").ok);
    QTRY_COMPARE(links.count(), 3);
    // This one is held, and the session ends before any restore.
    QVERIFY(run("chat bob Call me later").ok);
    QSignalSpy signedOut(m_Service.get(), &Service::signedOut);
    m_Service->signOut();
    QVERIFY(signedOut.wait());
    // Still three, the two held earlier and the one after restore: the message held at sign-out
    // was not delivered.
    QCOMPARE(received.count(), 3);
    signIn();
    QSignalSpy history(m_Service.get(), &Service::chatHistoryReceived);
    // Asks for bob's conversation with request id 1, passing an invalid QDateTime.
    QVERIFY(m_Service->requestChatHistory(1, "bob@demo.telvarion.net", QDateTime()));
    QVERIFY(history.wait());
    const auto messages = history.first().at(2).value<QVector<ChatMessageRecord>>();
    QVERIFY(!messages.isEmpty());
    // The message held at sign-out is the last in the archive.
    QCOMPARE(messages.last().text, QString("Call me later"));
}

void TestCommands::helpListsTheCommands()
{
    const Commands::Answer all = run("help");
    QVERIFY(all.ok);
    // Each name must begin a details line followed by a blank, or be the whole line, so one
    // command's name cannot match as the prefix of another's.
    for (const QString name : {"call", "hangup", "answered-elsewhere", "chat", "room", "room-access", "file", "line", "presence", "note", "guest",
                                "voicemail", "password", "proxy", "fail", "signin-delay", "disclosure", "lose", "restore", "contacts", "divert",
                                "audio-fail", "share", "collab", "invite", "video", "hold", "call-request", "signout", "new-version",
                                "park", "elsewhere"}) {
        QVERIFY2(std::any_of(all.details.cbegin(), all.details.cend(),
                             [&name](const QString& line) { return line.startsWith(name + ' ') || line == name; }),
                 qPrintable(name));
    }
    // An upper-case help still works, and gives the named command's usage as its first details
    // line.
    const Commands::Answer one = run("HELP guest");
    QVERIFY(one.ok);
    QCOMPARE(one.details.first(), QString("guest <name>"));
    // Help for an unknown command is refused.
    QVERIFY(!run("help dance").ok);
    // Without an argument hangup also ends an answered call when none rings, as the README says.
    const Commands::Answer hangup = run("help hangup");
    QVERIFY(hangup.ok);
    // hangup's help must mention the fallback to the newest call.
    QVERIFY2(hangup.details.join(' ').contains("the newest ringing call, else the newest call"),
             qPrintable(hangup.details.join(' ')));
}

void TestCommands::audioFailureSaysWhatStoppedWorking_data()
{
    QTest::addColumn<QString>("which");
    // The audioDevicesFailed arguments: input failed, then output failed.
    QTest::addColumn<QVariantList>("failed");
    QTest::addColumn<QString>("answer");
    QTest::newRow("input") << "input" << QVariantList{true, false} << "the audio input stopped working";
    // The word's case does not matter.
    QTest::newRow("output") << "Output" << QVariantList{false, true} << "the audio output stopped working";
    QTest::newRow("both") << "both" << QVariantList{true, true} << "the audio input and output stopped working";
}

void TestCommands::audioFailureSaysWhatStoppedWorking()
{
    QFETCH(QString, which);
    QFETCH(QVariantList, failed);
    QFETCH(QString, answer);
    signIn();
    // The signal comes from the service's Devices object, not from the service itself.
    QSignalSpy audio(&m_Service->devices(), &Devices::audioDevicesFailed);
    const Commands::Answer told = run("audio-fail " + which);
    QVERIFY(told.ok);
    QCOMPARE(told.text, answer);
    QVERIFY(audio.wait());
    QCOMPARE(audio.first(), failed);
}

// QTEST_GUILESS_MAIN gives a QCoreApplication, so the event loop that the waits depend on runs
// without a GUI.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
