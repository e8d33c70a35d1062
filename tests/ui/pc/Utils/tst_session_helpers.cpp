/*
 * Tests the UI helper objects used by communication views: call state texts, conversation titles,
 * status tips, per-conversation text objects, delayed participant adding, active-row selection and
 * the badge count, text and image. Most tests sign in through the conversation fixture, start a
 * conversation, and use newSession to wait for the controller's sessionCreated signal before
 * checking the helper. Each test function gets a fresh test environment from init, which QtTest
 * runs before every test function. Data-driven tests pair a _data function that builds named rows
 * with a body that fetches one row per run.
 */
#include "libs/kivo/conversations/conversation_fixture.h"
#include "libqml/utils/style.h"
#include "support/test_environment.h"
#include "Utils/active_selection_handler.h"
#include "Utils/badge_handler.h"
#include "Utils/communication_session_texts.h"
#include "Utils/communication_session_ui_helper.h"
#include "Utils/delayed_add_participant.h"

#include <Kivo/Actions/Enabler.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/MessagesSource.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Models/ActiveCommsModel.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/Models/SelectionHandler.h>
#include <Kivo/Models/Timeline.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Webcollab/WebcollabBase.h>

#include <QItemSelectionModel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace ConversationFixture;
using Kivo::Controllers::CommsSessionController;
using Kivo::Controllers::CommunicationSession;
using Kivo::MediaEngine::CallBasePtr;

namespace {

// Starts a conversation through `start` and hands back the session it made.
template <typename Start>
QPointer<CommunicationSession> newSession(const SignedIn& signedIn, Start start)
{
    // The spy is created before start runs, so a sessionCreated emitted synchronously inside start
    // is still recorded.
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    start();
    // Waits only if nothing was recorded yet; QSignalSpy::wait gives up after its default five
    // seconds, and the helper then returns null so callers' QVERIFY fails instead of crashing.
    if (created.isEmpty() && !created.wait())
        return nullptr;
    return nextSession(created);
}

} // namespace

// QtTest runs each private slot as a test function; a slot named X_data supplies the rows that X
// is run with.
class SessionHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void callStateTexts_data();
    void callStateTexts();
    void titlesOfOneToOneCalls();
    void titlesOfRooms();
    void titlesOfMyRooms();
    void historyRoomsAreNamedAsTheUserKnowsThem_data();
    void historyRoomsAreNamedAsTheUserKnowsThem();
    void serviceCodesShowTheirPurpose();
    void statusLines();
    void textsAnnounceOnlyTheirChanges();
    void delayedParticipants();
    void delayedParticipantsOutliveTheirConversation();
    void activeSelection();
    void badgeCount();
    void badgeTexts_data();
    void badgeTexts();
    void badgeImages_data();
    void badgeImages();

private:
    // Owned here so each test starts from a new environment and the last one is freed with the
    // test object.
    std::unique_ptr<TestSupport::Environment> m_Env;
};

void SessionHelpersTest::init()
{
    // Resetting first destroys the old environment before the new one is constructed, so two never
    // exist at once; plain assignment would build the new one while the old still lived.
    m_Env.reset();
    m_Env = std::make_unique<TestSupport::Environment>();
}

void SessionHelpersTest::callStateTexts_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");

    // Each entry maps several state values to one expected text; for example 11 must read
    // "Calling" and -1 must read "Disconnected". Every value becomes its own row named by the
    // number.
    const QList<QPair<QList<int>, QString>> table = {{{0, 4, 6, 13, -1}, "Disconnected"},
                                                     {{1, 11}, "Calling"},
                                                     {{2, 12}, "Incoming Call"},
                                                     {{3, 5}, "Call Active"},
                                                     {{7, 8, 9, 10}, "On Hold"}};
    for (const auto& entry : table) {
        for (int state : entry.first)
            QTest::addRow("%d", state) << state << entry.second;
    }
}

void SessionHelpersTest::callStateTexts()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    // State texts need neither a contact list nor the second constructor argument, so both are
    // null.
    Utils::CommunicationSessionUiHelper helper(nullptr, nullptr);
    QCOMPARE(helper.getCallStateText(state), text);
}

void SessionHelpersTest::titlesOfOneToOneCalls()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Utils::CommunicationSessionUiHelper helper(signedIn.session()->contactsManager(), nullptr);
    // The lambda captures by reference; newSession calls it at once, so signedIn is still alive.
    QPointer<CommunicationSession> bob = newSession(signedIn, [&] { signedIn.comms()->createCall({Bob}, false); });
    QVERIFY(bob);
    QCOMPARE(helper.getCommunicationTitle(bob), QStringLiteral("Bob Lind"));
    QCOMPARE(helper.getFormCommunicationTitle(bob), QStringLiteral("Bob Lind"));
    // Null, and an object that is not a session (the controller), both give an empty form title.
    QCOMPARE(helper.getFormCommunicationTitle(nullptr), QString());
    QCOMPARE(helper.getFormCommunicationTitle(signedIn.comms()), QString());
    // Without a contact list nothing has a title.
    Utils::CommunicationSessionUiHelper listless(nullptr, nullptr);
    QCOMPARE(listless.getCommunicationTitle(bob), QString());

    // The second call is only created once the first is in the call, and its title gets the
    // "Transfer Call: " prefix before the contact's name.
    QTRY_COMPARE(bob->getCall()->getCallState(), CallBasePtr::InCall);
    QPointer<CommunicationSession> consultation = newSession(signedIn, [&] { bob->createSecondCall(Chiara, true); });
    QVERIFY(consultation);
    QCOMPARE(helper.getCommunicationTitle(consultation), QStringLiteral("Transfer Call: Chiara Rossi"));

    // Calls for an executive name their caller, by display name or else by user name.
    Kivo::Simulation::Control::IncomingCall named;
    // The quoted display name before the address is preferred as the title.
    named.from = QStringLiteral("\"Eve Stone\" <sip:eve@elsewhere.example>");
    named.executive = Dev;
    QPointer<CommunicationSession> eve = newSession(signedIn, [&] { control().injectIncomingCall(named); });
    QVERIFY(eve);
    QCOMPARE(helper.getCommunicationTitle(eve), QStringLiteral("Eve Stone"));
    Kivo::Simulation::Control::IncomingCall bare;
    bare.from = QStringLiteral("sip:frank@elsewhere.example");
    bare.executive = Dev;
    QPointer<CommunicationSession> frank = newSession(signedIn, [&] { control().injectIncomingCall(bare); });
    QVERIFY(frank);
    QCOMPARE(helper.getCommunicationTitle(frank), QStringLiteral("frank"));
}

void SessionHelpersTest::titlesOfRooms()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Utils::CommunicationSessionUiHelper helper(signedIn.session()->contactsManager(), nullptr);
    QPointer<CommunicationSession> design = newSession(signedIn, [&] { signedIn.comms()->createGroupChat(Design); });
    QVERIFY(design);
    // The title is checked only after the chat reports Active, so the room name and the "(Owner)"
    // suffix are settled.
    QTRY_COMPARE(design->getChat()->getState(), int(Kivo::Controllers::ChatInterface::Active));
    QCOMPARE(helper.getCommunicationTitle(design), QStringLiteral("Design (Owner)"));
    // A group chat of the user's own without a room name.
    QPointer<CommunicationSession> adHoc = newSession(signedIn, [&] { signedIn.comms()->createChat({Bob, Chiara}); });
    QVERIFY(adHoc);
    // Polled because the title of an unnamed group chat may only settle after creation.
    QTRY_COMPARE(helper.getCommunicationTitle(adHoc), QStringLiteral("Group Communications (Owner)"));
}

// The user's own My Room, and the room of a colleague the user joins.
void SessionHelpersTest::titlesOfMyRooms()
{
    // The fixture's account text is edited as plain text; if a pattern is not found, replace
    // changes nothing, no room exists, and the QVERIFY below fails.
    QByteArray accounts = Accounts;
    // Adds an empty myRoom entry next to the domain.
    accounts.replace(R"("domain": "test.example",)", R"("domain": "test.example", "myRoom": {},)");
    // Prepends a second account with its own myRoom, so the signed-in user can join a colleague's
    // room.
    accounts.replace(R"({ "accounts": [)", R"({ "accounts": [
  { "user": "bob@test.example", "password": "b", "displayName": "Bob Lind", "myRoom": {} },)");
    SignedIn signedIn({}, accounts);
    QVERIFY(signedIn.isReady());
    Utils::CommunicationSessionUiHelper helper(signedIn.session()->contactsManager(), nullptr);
    // One pass per owner: the user's own room gets the owner suffix, the colleague's room is named
    // after the colleague's display name.
    for (const auto& [owner, title] : {std::make_pair(Alice, "My Room (Owner)"), std::make_pair(Bob, "Bob Lind's Room")}) {
        const std::optional<Kivo::Simulation::MyRoom> room = service().myRoom(owner);
        QVERIFY(room);
        QPointer<CommunicationSession> session =
            newSession(signedIn, [&] { signedIn.comms()->createMyRoomSession(QString(), room->chat, QString()); });
        QVERIFY(session && session->isMyRoomSession());
        // title is a C string from the pair, so it is wrapped in QString for the comparison;
        // polled because the title settles after the session joins.
        QTRY_COMPARE(helper.getCommunicationTitle(session), QString(title));
    }
}

void SessionHelpersTest::historyRoomsAreNamedAsTheUserKnowsThem_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("name");
    const int room = Kivo::Models::TimelineEntry::GroupChat;
    // The user part is upper case yet still gives "My Room", so the match on the user's own room
    // does not depend on case.
    QTest::newRow("own room") << room << "ALICE@myroom.test.example" << "My Room";
    QTest::newRow("a contact's room") << room << "bob@myroom.test.example" << "Bob Lind's Room";
    // An address not in the contact list uses its user part: "erin" gives "erin's Room".
    QTest::newRow("a stranger's room") << room << "erin@myroom.elsewhere.example" << "erin's Room";
    QTest::newRow("brought together") << room << "group-4@conference.test.example" << "Group Chat";
    // A named room, and a person, keep their own names.
    QTest::newRow("named room") << room << Design << "";
    QTest::newRow("a person") << int(Kivo::Models::TimelineEntry::Chat) << Bob << "";
}

void SessionHelpersTest::historyRoomsAreNamedAsTheUserKnowsThem()
{
    QFETCH(int, subType);
    QFETCH(QString, remote);
    QFETCH(QString, name);
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Utils::CommunicationSessionUiHelper helper(signedIn.session()->contactsManager(), nullptr);
    Kivo::Models::TimelineEntry::Data data;
    data.type = Kivo::Models::TimelineEntry::ChatEntry;
    data.subType = subType;
    data.remote = remote;
    // The entry is built straight from the data, with no timeline, so only the helper's own naming
    // rules are tested.
    Kivo::Models::TimelineEntry entry(data);
    QCOMPARE(helper.getRoomEntryTitle(&entry), name);
    // An object that is not a timeline entry gives an empty title.
    QCOMPARE(helper.getRoomEntryTitle(signedIn.comms()), QString());
}

void SessionHelpersTest::serviceCodesShowTheirPurpose()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Actions::CallServicesEnabler enabler(signedIn.session());
    Utils::CommunicationSessionUiHelper mainWindow(signedIn.session()->contactsManager(), nullptr);
    // Only mainWindow knows the service codes; window is left without an enabler to show the
    // difference.
    mainWindow.setCallServicesEnabler(&enabler);
    Utils::CommunicationSessionUiHelper window(signedIn.session()->contactsManager(), nullptr);
    QPointer<CommunicationSession> pull
        = newSession(signedIn, [&] { signedIn.comms()->createCall({enabler.getCallPullCode()}, false); });
    QVERIFY(pull);
    // The party in nobody's list has no name until the call helper gives it the call's: the
    // title is the contact's, never the call's.
    QCOMPARE(window.getCommunicationTitle(pull), QString());
    // Copies the call's display name onto the session's contact, since the title is read from the
    // contact.
    const auto nameAsTheCallHelperDoes = [](CommunicationSession* session) {
        session->getContact()->setProperty(Kivo::Contacts::Properties::DisplayName, session->getCall()->getDisplayName());
    };
    nameAsTheCallHelperDoes(pull);
    // With the enabler the code is shown by its purpose; without it the contact name, which is the
    // raw code, is shown.
    QCOMPARE(mainWindow.getCommunicationTitle(pull), QStringLiteral("Pull Call"));
    QCOMPARE(window.getCommunicationTitle(pull), enabler.getCallPullCode());
    QPointer<CommunicationSession> park
        = newSession(signedIn, [&] { signedIn.comms()->createCall({enabler.getRetrieveCallParkCode()}, false); });
    QVERIFY(park);
    nameAsTheCallHelperDoes(park);
    QCOMPARE(mainWindow.getCommunicationTitle(park), QStringLiteral("Retrieve Parked Call"));
}

void SessionHelpersTest::statusLines()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Utils::CommunicationSessionUiHelper helper(signedIn.session()->contactsManager(), nullptr);
    // Null gives an empty tip.
    QCOMPARE(helper.getCommunicationStatusTip(nullptr), QString());
    QPointer<CommunicationSession> call = newSession(signedIn, [&] { signedIn.comms()->createCall({Bob}, false); });
    QVERIFY(call);
    QCOMPARE(helper.getCommunicationStatusTip(call), QStringLiteral("Call"));
    QPointer<CommunicationSession> phone
        = newSession(signedIn, [&] { signedIn.comms()->createCallFromPhone({Dev}); });
    QVERIFY(phone);
    QCOMPARE(helper.getCommunicationStatusTip(phone), QStringLiteral("Call from phone"));

    QPointer<CommunicationSession> chat = newSession(signedIn, [&] { signedIn.comms()->createChat({Chiara}); });
    QVERIFY(chat);
    // The doubled spaces and the line break are collapsed, so the tip reads as one line.
    chat->getChat()->sendMessage(QStringLiteral("See  you\n at  ten"));
    QTRY_COMPARE(helper.getCommunicationStatusTip(chat), QStringLiteral("See you at ten"));

    // A share offered in Bob's conversation is watched only once the user takes it: until then
    // the line tells the call.
    QVERIFY(control().injectShareStarted(Bob) > 0);
    // The state is a set of flags; only the Share bit is tested.
    QTRY_VERIFY(call->getWebCollab() && (call->getState() & CommunicationSession::Share));
    QCOMPARE(helper.getCommunicationStatusTip(call), QStringLiteral("Call"));
    // Accepting the share is what turns the tip from the call to the share.
    call->getWebCollab()->acceptParticipantSession();
    QTRY_COMPARE(helper.getCommunicationStatusTip(call), QStringLiteral("Viewing Share"));
}

// The texts a scene binds to: one object per conversation, which tells a change of the
// status line without one of the title, and goes with its conversation.
void SessionHelpersTest::textsAnnounceOnlyTheirChanges()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Utils::CommunicationSessionUiHelper helper(signedIn.session()->contactsManager(), nullptr);
    // Null, and a QObject that is not a session, get no texts object.
    QVERIFY(!helper.sessionTexts(nullptr));
    QVERIFY(!helper.sessionTexts(&helper));
    QPointer<CommunicationSession> chat = newSession(signedIn, [&] { signedIn.comms()->createChat({Chiara}); });
    QVERIFY(chat);
    QPointer<QObject> texts = helper.sessionTexts(chat);
    QVERIFY(texts);
    // Asking again for the same conversation returns the same object, not a new one.
    QCOMPARE(helper.sessionTexts(chat), texts.data());
    QCOMPARE(texts->property("title").toString(), helper.getCommunicationTitle(chat));
    // The old string-based SIGNAL form is used because texts is held only as a QObject pointer.
    QSignalSpy title(texts, SIGNAL(titleChanged()));
    QSignalSpy tip(texts, SIGNAL(statusTipChanged()));
    chat->getChat()->sendMessage(QStringLiteral("At ten"));
    QTRY_COMPARE(texts->property("statusTip").toString(), QStringLiteral("At ten"));
    // One tip change and no title change: the message must notify the status tip alone.
    QCOMPARE(tip.count(), 1);
    QCOMPARE(title.count(), 0);
    chat->close();
    // Closing destroys the session; the texts object must then be destroyed too.
    QTRY_VERIFY(!chat);
    QTRY_VERIFY(!texts);
}

void SessionHelpersTest::delayedParticipants()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QPointer<CommunicationSession> chat = newSession(signedIn, [&] { signedIn.comms()->createChat({Bob}); });
    QVERIFY(chat);
    QTRY_VERIFY(chat->chatActive());

    // A chat with one party grows into a new group chat when people join it.
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);

    // The question is dismissed: a late confirmation adds nobody.
    auto* dismissed = new Utils::DelayedAddParticipant(nullptr);
    QSignalSpy aborted(dismissed, &Utils::DelayedAddParticipant::aborted);
    QSignalSpy lateAdded(dismissed, &Utils::DelayedAddParticipant::participantsAdded);
    // What the drop handler does: the object goes when the question goes.
    connect(dismissed, &Utils::DelayedAddParticipant::aborted, dismissed, &QObject::deleteLater);
    QPointer<Utils::DelayedAddParticipant> dismissedGuard(dismissed);
    dismissed->setSession(chat);
    dismissed->setParticipants(QString::fromLatin1(Dev));
    // Aborting first and confirming afterwards still emits participantsAdded once, but adds
    // nobody, as the final session count shows.
    dismissed->abort();
    dismissed->addParticipants();
    QCOMPARE(aborted.count(), 1);
    QCOMPARE(lateAdded.count(), 1);
    // Polled because deleteLater runs only when the event loop turns.
    QTRY_VERIFY(!dismissedGuard);

    // Confirmed: both people in one request.
    Utils::DelayedAddParticipant delayed(nullptr);
    QSignalSpy added(&delayed, &Utils::DelayedAddParticipant::participantsAdded);
    delayed.setSession(chat);
    // Both names go in one list so one request, and so one new group session, is made.
    delayed.setParticipants(QStringList{Chiara, Dev});
    delayed.addParticipants();
    QCOMPARE(added.count(), 1);
    QTRY_VERIFY(!created.isEmpty());
    QPointer<CommunicationSession> group = nextSession(created);
    QVERIFY(group);
    QTRY_VERIFY(group->getParticipants()->participant(Chiara) && group->getParticipants()->participant(Dev));
    // Exactly one session: the confirmed request made it and the dismissed one made none.
    QCOMPARE(created.count(), 1);
}

void SessionHelpersTest::delayedParticipantsOutliveTheirConversation()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QPointer<CommunicationSession> call = newSession(signedIn, [&] { signedIn.comms()->createCall({Bob}, false); });
    QVERIFY(call);
    // The call must be established before participants are staged against it.
    QTRY_COMPARE(call->getCall()->getCallState(), CallBasePtr::InCall);
    Utils::DelayedAddParticipant delayed(nullptr);
    QSignalSpy added(&delayed, &Utils::DelayedAddParticipant::participantsAdded);
    delayed.setSession(call);
    delayed.setParticipants(QStringList{Chiara});
    // The call ends while the user is asked; the answer then comes.
    call->close();
    QTRY_VERIFY(!call);
    // Confirming after the session is gone must still emit participantsAdded once.
    delayed.addParticipants();
    QCOMPARE(added.count(), 1);
}

void SessionHelpersTest::activeSelection()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Models::ActiveCommsModel model(signedIn.comms(), nullptr);
    Kivo::Models::SelectionHandler proxy(&model, Kivo::Models::SelectionHandler::ActiveCommunicationItem, nullptr);
    QItemSelectionModel selection(&proxy);
    proxy.setSelectionModel(&selection);
    Utils::ActiveSelectionHandler handler(&proxy, &selection, nullptr);
    // With no rows the lookup finds nothing and the current index stays -1.
    handler.activeSelectionSessionLookup();
    QCOMPARE(handler.currentIndex(), -1);

    QPointer<CommunicationSession> chat = newSession(signedIn, [&] { signedIn.comms()->createChat({Chiara}); });
    QPointer<CommunicationSession> call = newSession(signedIn, [&] { signedIn.comms()->createCall({Bob}, false); });
    QVERIFY(chat && call);
    QTRY_COMPARE(proxy.rowCount(), 2);
    // A plain click on row 0 and a Shift-click on row 1 select both rows.
    handler.select(0, 0);
    handler.select(1, Qt::ShiftModifier);
    QCOMPARE(handler.selectionAsContacts().size(), 2);
    QCOMPARE(handler.selectionAsString().split(',').size(), 2);
    // The joined selection string holds one id per selected row, each "1" or "2".
    for (const QString& id : handler.selectionAsString().split(','))
        QVERIFY(id == "1" || id == "2");

    // The first row's call comes up: the lookup selects it alone.
    QTRY_COMPARE(call->getCall()->getCallState(), CallBasePtr::InCall);
    // Reads the session object of the first row through the model role and compares it with call
    // to find which row holds the call.
    const int callRow = proxy.index(0, 0).data(348).value<QObject*>() == call ? 0 : 1;
    // The lookup check runs only when the call is on the first row, since row order is not fixed.
    if (callRow == 0) {
        handler.activeSelectionSessionLookup();
        QCOMPARE(handler.selection(), QList<QObject*>{call.data()});
    }
}

void SessionHelpersTest::badgeCount()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Models::Timeline timeline(signedIn.session()->contactsManager(), nullptr,
                                    signedIn.session()->vyxCallHistoryController(),
                                    signedIn.session()->callController(), Kivo::Models::Timeline::NoVoiceMail, false);
    // Waits until the history has loaded its three rows before counting.
    QTRY_COMPARE(timeline.rowCount(), 3);
    // Without a message source the badge is just the history's new count.
    Utils::BadgeHandler alone(&timeline, nullptr, nullptr);
    QCOMPARE(alone.badgeCount(), timeline.newCommsCount());

    Kivo::Controllers::MessagesSource messages;
    Utils::BadgeHandler handler(&timeline, &messages, nullptr);
    QSignalSpy changed(&handler, &Utils::BadgeHandler::badgeCountChanged);
    // The first argument is added to the history count; here 4.
    emit messages.messages(4, 1);
    QCOMPARE(handler.badgeCount(), timeline.newCommsCount() + 4);
    // The same first value with a different second value sends no further change, so changed stays
    // at 1.
    emit messages.messages(4, 2);
    QCOMPARE(changed.count(), 1);
    // The history's count changes: always told, even when the number stays.
    timeline.clearMissedCalls();
    QVERIFY(changed.count() >= 2);
    QCOMPARE(handler.badgeCount(), timeline.newCommsCount() + 4);
}

void SessionHelpersTest::badgeTexts_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("text");

    // Zero shows no text, one to nine show the number, and ten or more show "9+".
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("one") << 1 << "1";
    QTest::newRow("nine") << 9 << "9";
    QTest::newRow("ten") << 10 << "9+";
    QTest::newRow("many") << 250 << "9+";
}

void SessionHelpersTest::badgeTexts()
{
    QFETCH(int, messages);
    QFETCH(QString, text);
    Kivo::Controllers::MessagesSource source;
    Utils::BadgeHandler handler(nullptr, &source, nullptr);
    // Without a timeline the badge count is the message count alone.
    emit source.messages(messages, 0);
    QCOMPARE(handler.badgeCount(), messages);
    QCOMPARE(handler.property("badgeText").toString(), text);
}

void SessionHelpersTest::badgeImages_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("size");

    // An invalid requested size falls back to 18 by 18.
    QTest::newRow("no size asked") << "infoBadge" << QSize(-1, -1) << QSize(18, 18);
    QTest::newRow("a size") << "infoBadgeActive" << QSize(36, 36) << QSize(36, 36);
    // The image stays square at the smaller side: 36 by 24 gives 24 by 24.
    QTest::newRow("keeps its shape") << "infoBadge" << QSize(36, 24) << QSize(24, 24);
    // A zero height takes the width: 9 by 0 gives 9 by 9.
    QTest::newRow("width only") << "infoBadge" << QSize(9, 0) << QSize(9, 9);
    // An unknown id still gets the default size, but is fully transparent.
    QTest::newRow("unknown image") << "other" << QSize() << QSize(18, 18);
}

void SessionHelpersTest::badgeImages()
{
    QFETCH(QString, id);
    QFETCH(QSize, requested);
    QFETCH(QSize, size);
    // Gives the reference colour for each badge id through style.color.
    QML::Style style;
    // On the heap so it can be deleted while the provider still lives.
    auto* handler = new Utils::BadgeHandler(nullptr, nullptr, nullptr);
    // The QML engine owns the provider and may outlive the handler.
    Utils::BadgeImageProvider provider(handler);
    QSize reported;
    const QImage image = provider.requestPixmap(id, &reported, requested).toImage();
    QCOMPARE(reported, size);
    QCOMPARE(image.size(), size);
    // Sampled at mid-width and three quarters of the height, where the badge is painted, while the
    // corner must stay transparent.
    const QColor inside = image.pixelColor(size.width() / 2, size.height() * 3 / 4);
    const QColor corner = image.pixelColor(0, 0);
    QCOMPARE(corner.alpha(), 0);
    if (id == "other")
        QCOMPARE(inside.alpha(), 0);
    else
        QCOMPARE(inside.rgb(), style.color(id).rgb());
    // Once the handler is gone the provider must return a null pixmap rather than use it.
    delete handler;
    QVERIFY(provider.requestPixmap(id, &reported, requested).isNull());
}

// QTEST_MAIN makes the application object and runs every test slot; the .moc include is needed
// because Q_OBJECT is declared in this source file.
QTEST_MAIN(SessionHelpersTest)
#include "tst_session_helpers.moc"
