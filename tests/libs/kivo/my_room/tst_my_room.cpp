// The engine's My Room: room details on contacts, vCards that publish a room, guest links,
// and the addresses and numbers that invitations are made of.
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/MyRoom/Controller.h>
#include <Kivo/MyRoom/MeetMeVyxActionsHandler.h>
#include <Kivo/Services/Xmpp/XmppContactDataService.h>
#include <Kivo/Services/Xmpp/XmppGuestHandler.h>
#include <Kivo/Services/Xmpp/XmppJidValidator.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/PhoneNumberParser.h>
#include <Kivo/Utils/SipUriParser.h>

#include "my_room_accounts.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Kivo::Services::Xmpp::XmppJidValidator;
using Kivo::Simulation::Service;
namespace Properties = Kivo::Contacts::Properties;

namespace {

// A user signed in on the shared service, with a session whose connections are down.
struct SignedIn
{
    // Loads the accounts, sets a latency of 1 and signs in, then waits for signedIn before the
    // session is built; a failing QVERIFY here returns from the constructor only, leaving session
    // empty.
    explicit SignedIn(const QString& user)
    {
        Service& service = Service::shared();
        service.setLatency(1);
        QVERIFY(service.load(MyRoomAccounts));
        QSignalSpy signedIn(&service, &Service::signedIn);
        service.signIn(user, QStringLiteral("pw"));
        QVERIFY(signedIn.wait());
        session = std::make_unique<Kivo::Sessions::SessionManagerBase>(user, QString(), nullptr, nullptr);
        // The contacts manager is attached to the service only once the session exists; the tests
        // read contacts from it.
        session->contactsManager()->attach(service);
    }
    // Destroys the session first, then reloads the demo account, so the next test starts from the
    // shared service's default state.
    ~SignedIn()
    {
        session.reset();
        Service::shared().loadDemoAccount();
    }
    // Owned by this helper; a test's session ends when the helper leaves scope.
    std::unique_ptr<Kivo::Sessions::SessionManagerBase> session;
};

} // namespace

class MyRoomEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void ownerSeesTheWholeRoomOthersItsChat();
    void vCardCarriesTheRoomChat();
    void guestLinkIsMadeAndReset();
    void roomAddresses_data();
    void roomAddresses();
    void dialledNumbers_data();
    void dialledNumbers();
    void conferenceLocksOnlyWhileItRuns();
};

// The owner's own contact, at index 0, carries all of the room's details, while another contact
// carries only its chat address.
void MyRoomEngineTest::ownerSeesTheWholeRoomOthersItsChat()
{
    SignedIn alice(QStringLiteral("alice@rooms.example"));
    const Kivo::Contacts::Contacts* contacts = alice.session->contactsManager().data();
    const Kivo::Contacts::IContact* own = contacts->getContact(0);
    QCOMPARE(own->getProperty(Properties::MyRoomDialIn).toString(), QString("+15550190"));
    QCOMPARE(own->getProperty(Properties::MyRoomConferenceId).toString(), QString("4711"));
    QCOMPARE(own->getProperty(Properties::MyRoomModeratorPin).toString(), QString("34"));
    QCOMPARE(own->getProperty(Properties::MyRoomChat).toString(), QString("alice@myroom.rooms.example"));
    const Kivo::Contacts::IContact* bob = contacts->findByAddress(QStringLiteral("bob@rooms.example"));
    QCOMPARE(bob->getProperty(Properties::MyRoomChat).toString(), QString("lobby@conference.rooms.example"));
    // Another contact's entry has no conference id at all, not even an empty one.
    QVERIFY(!bob->properties().contains(Properties::MyRoomConferenceId));

    const Kivo::MyRoom::Controller* room = alice.session->myroomController();
    // Matching ignores case and accepts only the owner's own room chat; another user's room, a
    // chat room and an empty string are all rejected.
    QVERIFY(room->isMyRoomChat(QStringLiteral("Alice@MyRoom.rooms.example")));
    QVERIFY(!room->isMyRoomChat(QStringLiteral("lobby@conference.rooms.example")));
    QVERIFY(!room->isMyRoomChat(QStringLiteral("carol@myroom.rooms.example")));
    QVERIFY(!room->isMyRoomChat(QString()));
}

void MyRoomEngineTest::vCardCarriesTheRoomChat()
{
    SignedIn alice(QStringLiteral("alice@rooms.example"));
    Kivo::Sessions::XmppSession* xmpp = alice.session->xmppSubSession();
    // The vCard service exists only after the chat sub-session has started.
    QVERIFY(!xmpp->getXmppContactDataService());
    xmpp->start();
    Kivo::Services::Xmpp::XmppContactDataService* vCards = xmpp->getXmppContactDataService();
    QVERIFY(vCards);
    // The spy keeps copies, as a queued connection does.
    QSignalSpy received(vCards, &Kivo::Services::Xmpp::XmppContactDataService::vCardReceived);
    // Counts what the service was actually asked, as opposed to what was answered.
    QSignalSpy asked(&Service::shared(), &Service::vCardReady);

    // The reply reports the address in lower case, though it was asked in mixed case.
    QVERIFY(vCards->requestVCard(QStringLiteral("Alice@rooms.example"), false));
    QVERIFY(vCards->requestVCard(QStringLiteral("carol@rooms.example"), false));
    QTRY_COMPARE(received.count(), 2);
    // The room chat field is read from the vCard as base64 and decoded into text; a contact
    // without a room gives an empty string.
    const auto confChat = [&received](int index) {
        const QXmppVCardIq vcard = received.at(index).at(1).value<QXmppVCardIq>();
        return QString::fromUtf8(QByteArray::fromBase64(Kivo::Services::Xmpp::vCardConfChat(vcard).toUtf8()));
    };
    QCOMPARE(received.at(0).at(0).toString(), QString("alice@rooms.example"));
    QCOMPARE(received.at(0).at(1).value<QXmppVCardIq>().fullName(), QString("Alice Carter"));
    QCOMPARE(confChat(0), QString("alice@myroom.rooms.example"));
    QCOMPARE(confChat(1), QString());

    // Asked again: from what arrived, unless a refresh is asked for.
    QVERIFY(vCards->requestVCard(QStringLiteral("alice@rooms.example"), false));
    QTRY_COMPARE(received.count(), 3);
    QCOMPARE(confChat(2), QString("alice@myroom.rooms.example"));
    // The third answer came from the stored vCard, since the service was asked only twice.
    QCOMPARE(asked.count(), 2);
    // Asking with a refresh goes to the service again.
    QVERIFY(vCards->requestVCard(QStringLiteral("alice@rooms.example"), true));
    QTRY_COMPARE(asked.count(), 3);
    // An address that is not valid is refused at once, with nothing asked.
    QVERIFY(!vCards->requestVCard(QStringLiteral("not an address"), true));
}

// The inner block signs in an account with no room, which gets no guest handler, and ends that
// session before the owner signs in.
void MyRoomEngineTest::guestLinkIsMadeAndReset()
{
    {
        SignedIn bob(QStringLiteral("bob@rooms.example"));
        QVERIFY(!bob.session->guestHandler());
    }
    SignedIn alice(QStringLiteral("alice@rooms.example"));
    Kivo::Services::Xmpp::XmppGuestHandler* guests = alice.session->guestHandler();
    QVERIFY(guests);
    QSignalSpy enabled(guests, &Kivo::Services::Xmpp::XmppGuestHandler::enableFeatureActions);
    QSignalSpy links(guests, &Kivo::Services::Xmpp::XmppGuestHandler::invitationGenerated);
    QVERIFY(!guests->isFeatureEnabled());
    alice.session->xmppSubSession()->start();
    // Starting the chat enables the feature actions exactly once.
    QCOMPARE(enabled.count(), 1);
    QVERIFY(guests->isFeatureEnabled());

    Kivo::MyRoom::Controller* room = alice.session->myroomController();
    // Two copies give the same link; a reset then makes a new one, whose trailing number goes from
    // 1 to 2.
    room->copyInvitation();
    room->copyInvitation();
    room->resetInvitation();
    QTRY_COMPARE(links.count(), 3);
    const QString first = QStringLiteral("https://rooms.example/guest/4711-1");
    QCOMPARE(links.at(0), QVariantList({"alice@myroom.rooms.example", first}));
    QCOMPARE(links.at(1).at(1).toString(), first);
    QCOMPARE(links.at(2).at(1).toString(), QString("https://rooms.example/guest/4711-2"));

    // Signed out, the request is still answered, with no link.
    QSignalSpy signedOut(&Service::shared(), &Service::signedOut);
    // The spy waits until the service has really signed out before the next request is made.
    Service::shared().signOut();
    QVERIFY(signedOut.wait());
    room->copyInvitation();
    QTRY_COMPARE(links.count(), 4);
    QCOMPARE(links.at(3).at(1).toString(), QString());
}

void MyRoomEngineTest::roomAddresses_data()
{
    // For MyRoom the expected part is the owner's address, made by dropping the room subdomain,
    // with surrounding blanks trimmed; for ChatRoom it is the name before the @; malformed input
    // gives an empty string.
    QTest::addColumn<QString>("room");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("part");
    QTest::newRow("My Room") << " bob@myroom.rooms.example " << int(XmppJidValidator::MyRoom) << "bob@rooms.example";
    QTest::newRow("chat room as a My Room") << "team@conference.rooms.example" << int(XmppJidValidator::MyRoom)
                                            << QString();
    QTest::newRow("chat room") << "team@conference.rooms.example" << int(XmppJidValidator::ChatRoom) << "team";
    QTest::newRow("bare My Room domain") << "bob@myroom." << int(XmppJidValidator::MyRoom) << QString();
    QTest::newRow("two @") << "a@b@myroom.rooms.example" << int(XmppJidValidator::MyRoom) << QString();
    QTest::newRow("no name") << "@myroom.rooms.example" << int(XmppJidValidator::MyRoom) << QString();
}

void MyRoomEngineTest::roomAddresses()
{
    QFETCH(QString, room);
    QFETCH(int, type);
    QFETCH(QString, part);
    QCOMPARE(XmppJidValidator::getRoomJidPart(room, XmppJidValidator::RoomType(type)), part);
}

// Normalizing keeps digits, * and # and a plus only at the start; a later plus is dropped, and
// input with nothing to dial, or only a plus, gives an empty number and then an empty URI.
void MyRoomEngineTest::dialledNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<QString>("uri");
    QTest::newRow("written for people") << " +1 (555) 010-99 " << "+155501099" << "sip:+155501099@rooms.example";
    QTest::newRow("keys and a late plus") << "*72+1#" << "*721#" << "sip:*721#@rooms.example";
    QTest::newRow("nothing to dial") << "( - )" << QString() << QString();
    QTest::newRow("a lone plus") << "+" << QString() << QString();
}

void MyRoomEngineTest::dialledNumbers()
{
    QFETCH(QString, number);
    QFETCH(QString, normalized);
    QFETCH(QString, uri);
    QCOMPARE(Kivo::Utils::PhoneNumberParser::normalizePhoneNumber(number), normalized);
    // A bare number gets a sip: prefix and the given domain.
    QCOMPARE(Kivo::Utils::SipUriParser::parseUriTp(normalized, QStringLiteral("rooms.example")), uri);
    // An address with its own host ignores the given domain, and a TEL: URI comes back unchanged.
    QCOMPARE(Kivo::Utils::SipUriParser::parseUriTp(QStringLiteral("bob@rooms.example"), QStringLiteral("x")),
             QString("sip:bob@rooms.example"));
    QCOMPARE(Kivo::Utils::SipUriParser::parseUriTp(QStringLiteral("TEL:+1555"), QStringLiteral("x")),
             QString("TEL:+1555"));
}

// The owner locks the room's audio conference while it runs; it opens again when it ends.
void MyRoomEngineTest::conferenceLocksOnlyWhileItRuns()
{
    // A lock asked for before the conference starts is ignored.
    Kivo::MyRoom::MeetMeVyxActionsHandler conference;
    conference.lockConference(true);
    QVERIFY(!conference.getMeetMeConferenceLocked());

    conference.setConferenceStarted(true);
    // While the conference runs, each call sets the lock state directly, and a repeated call
    // leaves it as it is.
    const struct
    {
        bool lock;
        bool locked;
    } steps[] = {{true, true}, {true, true}, {false, false}, {false, false}, {true, true}};
    for (const auto& step : steps) {
        conference.lockConference(step.lock);
        QCOMPARE(conference.getMeetMeConferenceLocked(), step.locked);
    }
    // Ending the conference also clears the lock.
    conference.setConferenceStarted(false);
    QVERIFY(!conference.getMeetMeConferenceLocked());
}

// Creates the application object and runs every slot.
QTEST_MAIN(MyRoomEngineTest)
#include "tst_my_room.moc"
