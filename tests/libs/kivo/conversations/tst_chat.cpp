// Chats, rooms and file transfers of a signed-in session, the far end driven through the
// simulated service.
#include "conversation_fixture.h"

#include <Kivo/Controllers/FtController.h>
#include <Kivo/Controllers/XmppChat.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Data/FTAdapter.h>
#include <Kivo/Databases/Comms.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Models/ChatRoomsFilter.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/Models/FTModel.h>
#include <Kivo/Sessions/SubSession.h>

#include <QFileInfo>
#include <QScopeGuard>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>

using namespace ConversationFixture;
using Kivo::Controllers::ChatError::ChatRoomJoinError;
using Kivo::Controllers::ChatInterface;
using Kivo::Controllers::CommsSessionController;
using Kivo::Controllers::CommunicationSession;
using Kivo::Controllers::XmppChatController;
using Kivo::Data::CommsSessionParticipant;
using Kivo::Data::FTAdapter;
using Kivo::Data::Message::Data;
using Kivo::Simulation::RoomRole;

Q_DECLARE_METATYPE(FTAdapter::State)

namespace {

// The messages a chat model announces, in order (its signal passes them by reference,
// which a signal spy cannot record).
class MessageLog
{
public:
    // The connection's lambda captures this, so a MessageLog must be destroyed before the model it
    // listens to stops emitting; each announced message is copied into m_Messages in arrival
    // order.
    explicit MessageLog(Kivo::Models::ChatModel* model)
        : m_Connection(QObject::connect(model, &Kivo::Models::ChatModel::messageAdded,
                                        [this](int, Data& message) { m_Messages.append(message); }))
    {
    }
    // Disconnecting here keeps the model from calling the lambda on a destroyed log when the model
    // outlives it, as it does in the tests that keep the chat open after a log goes out of scope.
    ~MessageLog() { QObject::disconnect(m_Connection); }

    int size() const { return m_Messages.size(); }
    // first() and last() expect at least one logged message; the tests wait on size() before
    // calling them.
    const Data& first() const { return m_Messages.first(); }
    const Data& last() const { return m_Messages.last(); }

private:
    QMetaObject::Connection m_Connection;
    QList<Data> m_Messages;
};

// Turns the recorded stateChanged emissions of a transfer into plain ints, in emission order, so
// they compare directly with the QList<int> rows of the data functions; reading the first argument
// as FTAdapter::State relies on the metatype declared above.
QList<int> transferStates(const QSignalSpy& spy)
{
    QList<int> states;
    for (const QList<QVariant>& arguments : spy)
        states.append(arguments.at(0).value<FTAdapter::State>());
    return states;
}

} // namespace

// Each slot builds its own SignedIn session, so no test leans on state that another one leaves
// behind in the controllers.
class ChatTest : public QObject
{
    Q_OBJECT

private slots:
    void chatGoesBothWays();
    void historyGroupsMessagesBySender();
    // QtTest runs each slot that has a matching _data slot once per row that the _data slot adds,
    // fetching the row's columns with QFETCH.
    void aMessageTheHistoryHoldsIsShownOnce_data();
    void aMessageTheHistoryHoldsIsShownOnce();
    void messagesReadStayReadForTheService();
    void deletedHistoryLeavesNothingUnread();
    void messagesShowTheTimeOfTheUsersZone();
    void messagesFollowTheZonesChangesOfTime();
    void chatFromSomebodyNewStartsAConversation();
    void everyUnreadMessageOfANewConversationCounts_data();
    void everyUnreadMessageOfANewConversationCounts();
    void roomShowsAffiliationsAndDismissals();
    void roomEntryNeedsTheRightToEnter_data();
    void roomEntryNeedsTheRightToEnter();
    void roomThatSentTheUserOutTakesHerBack_data();
    void roomThatSentTheUserOutTakesHerBack();
    void invitationIsAcceptedOrTurnedDown_data();
    void invitationIsAcceptedOrTurnedDown();
    void onlyPeopleWhoCannotBeReachedAreReported_data();
    void onlyPeopleWhoCannotBeReachedAreReported();
    void aMessageTheServiceRefusesIsReported();
    void newRoomIsConfiguredThenDestroyed();
    void listedRoomsAreConfiguredByTheirOwnerOnly();
    void fileOfferIsAcceptedOrRefused_data();
    void fileOfferIsAcceptedOrRefused();
    void ownFileOfferIsTakenOrDeclined_data();
    void ownFileOfferIsTakenOrDeclined();
    void forbiddenFileTypesAreRefusedBothWays();
    void filesPastTheSizeLimitAreRefused_data();
    void filesPastTheSizeLimitAreRefused();
    void lostChatConnectionFailsMessagesUntilItReturns();
    void aMessageHeldWhileTheChatIsDownKeepsItsPlaceInTime();

private:
    // The session's XMPP chat controller, used for the room, history and conversation-database
    // calls that CommsSessionController does not offer.
    XmppChatController* chats(const SignedIn& signedIn) const { return signedIn.session()->xmppChatController(); }
    Kivo::Models::ChatModel* openChiarasChat(const SignedIn& signedIn, Kivo::Databases::Comms& comms) const;
};

// Chiara's chat, opened as the program opens it: the account's conversations come into the
// communications database first.
Kivo::Models::ChatModel* ChatTest::openChiarasChat(const SignedIn& signedIn, Kivo::Databases::Comms& comms) const
{
    // Attaching the database makes the controller fill it with the account's conversations;
    // Chiara's conversation must be there before her chat opens, or the model has no stored
    // history and unread count to start from.
    chats(signedIn)->setCommsDb(&comms);
    // Returns null when Chiara's conversation never arrives within the wait, so each caller checks
    // the model with QVERIFY before using it.
    if (!QTest::qWaitFor([&comms] { return comms.contains(Chiara); }))
        return nullptr;
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createChat({Chiara});
    CommunicationSession* session = nextSession(created);
    return session ? session->getChat()->getChatModel() : nullptr;
}

// A one-to-one chat with Bob, checked end to end: a sent message, his typing, his reply, the
// unread count and finally closing the chat.
void ChatTest::chatGoesBothWays()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    QSignalSpy ready(signedIn.comms(), &CommsSessionController::sessionReady);
    signedIn.comms()->createChat({Bob});
    // Both counts are compared at once, not with QTRY, so creating a one-to-one chat emits
    // sessionCreated and sessionReady before createChat returns.
    QCOMPARE(created.size(), 1);
    QCOMPARE(ready.size(), 1);
    CommunicationSession* session = nextSession(created);
    QCOMPARE(session->getState(), uint(CommunicationSession::Chat));
    ChatInterface* chat = session->getChat();
    QVERIFY(chat && !chat->isGroup() && chat->isOutgoing());
    Kivo::Models::ChatModel* model = chat->getChatModel();
    MessageLog added(model);

    chat->sendMessage("Lunch at noon?");
    QTRY_COMPARE(added.size(), 1);
    const Data sent = added.first();
    QCOMPARE(sent.getDirection(), int(Data::Sent));
    QCOMPARE(sent.getSenderId(), QString(Alice));
    // The first message of the conversation starts a group of messages by its sender.
    QVERIFY(sent.getIsFirstMessage());

    QSignalSpy typers(chat, &ChatInterface::typersChanged);
    QVERIFY(control().injectTyping(Bob, true));
    QTRY_COMPARE(typers.size(), 1);
    // typersChanged passes the list of people typing; here it holds only Bob.
    QCOMPARE(typers.first().first().toStringList(), QStringList({Bob}));
    QVERIFY(control().injectChatMessage(Bob, "Sure, <b>noon</b>."));
    QTRY_COMPARE(added.size(), 2);
    const Data received = added.last();
    QCOMPARE(received.getDirection(), int(Data::Received));
    QCOMPARE(received.getSenderId(), QString(Bob));
    QCOMPARE(received.getBody(), QString("Sure, <b>noon</b>."));
    // A message ends the typing that led to it.
    QCOMPARE(typers.last().first().toStringList(), QStringList());
    QCOMPARE(model->getLastMessage(), QString("Sure, <b>noon</b>."));
    // Bob's reply counts as unread and becomes the pending message, since nothing has marked it
    // read yet.
    QCOMPARE(session->unreadMessages(), 1);
    QCOMPARE(chat->getPendingMessage(), QString("Sure, <b>noon</b>."));

    model->setMessagesRead(false);
    // After the model marks its messages read, the session's count follows at once, without
    // waiting for the service.
    QCOMPARE(session->unreadMessages(), 0);
    session->closeChat();
    // QTRY_COMPARE waits out the timeout, so closing the chat must not make a new session appear
    // in that time.
    QTRY_COMPARE(created.size(), 1);
}

void ChatTest::historyGroupsMessagesBySender()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Databases::Comms comms;
    Kivo::Models::ChatModel* model = openChiarasChat(signedIn, comms);
    QVERIFY(model);
    // Chiara's stored conversation starts with one unread message, as the account's conversations
    // hold it.
    QCOMPARE(model->getUnreadCount(), 1);
    QSignalSpy reset(model, &Kivo::Models::ChatModel::modelReset);
    model->getMessagesFrom(Kivo::Models::ChatModel::All);
    QTRY_COMPARE(reset.size(), 1);
    // The full history holds two stored messages, the older first; the newest one begins its own
    // group of messages.
    QCOMPARE(model->count(), 2);
    QCOMPARE(model->getMessages().first().getBody(), QString("Ready for the review?"));
    QVERIFY(model->getMessages().last().getIsFirstMessage());

    // A second message of the same sender soon after joins the group.
    MessageLog added(model);
    QVERIFY(control().injectChatMessage(Chiara, "Starting now."));
    QVERIFY(control().injectChatMessage(Chiara, "Room 4."));
    QTRY_COMPARE(added.size(), 2);
    QVERIFY(added.first().getIsFirstMessage());
    // Chiara's two live messages follow each other closely: the first starts a new group after the
    // history, the second joins it.
    QVERIFY(!added.last().getIsFirstMessage());
    QCOMPARE(comms.conversation(Chiara).lastText, QString("Room 4."));
    // Three unread: the one stored before plus the two that just arrived.
    QCOMPARE(comms.conversation(Chiara).unread, 3);

    // Today's part: all four, unless midnight fell between the stored two and now.
    const QDateTime startOfToday = Kivo::Models::ChatModel::startOf(Kivo::Models::ChatModel::Today);
    const QList<Kivo::Data::Message::Data> all = model->getMessages();
    // The expected count comes from the model's own timestamps against the start of today, so the
    // test holds whether or not the stored messages fall on an earlier day.
    const int today = int(std::count_if(all.cbegin(), all.cend(), [&startOfToday](const Kivo::Data::Message::Data& m) {
        return m.getDateTime() >= startOfToday;
    }));
    model->getMessagesFrom(Kivo::Models::ChatModel::Today);
    QTRY_COMPARE(reset.size(), 2);
    QCOMPARE(model->count(), today);
}

void ChatTest::aMessageTheHistoryHoldsIsShownOnce_data()
{
    QTest::addColumn<int>("repeated");
    QTest::addColumn<int>("added");
    // Rows of Chiara's two stored messages that arrive again live, and what that adds.
    QTest::newRow("the newest") << 1 << 0;
    QTest::newRow("the oldest") << 0 << 0;
    QTest::newRow("one after them") << 2 << 1;
}

// A history fetched while a message arrives holds it already: it is not shown a second time.
void ChatTest::aMessageTheHistoryHoldsIsShownOnce()
{
    QFETCH(int, repeated);
    QFETCH(int, added);
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Databases::Comms comms;
    Kivo::Models::ChatModel* model = openChiarasChat(signedIn, comms);
    QVERIFY(model);
    QSignalSpy reset(model, &Kivo::Models::ChatModel::modelReset);
    model->getMessagesFrom(Kivo::Models::ChatModel::All);
    QTRY_COMPARE(reset.size(), 1);
    const QList<Data> history = model->getMessages();
    QCOMPARE(history.size(), 2);

    Kivo::Simulation::ChatMessageRecord live;
    live.conversation = QString::fromLatin1(Chiara);
    live.from = QString::fromLatin1(Chiara);
    live.text = QStringLiteral("Again?");
    live.time = QDateTime::currentDateTime();
    // Example: repeated 2 is not below history.size() 2, so the id becomes the last stored id plus
    // one; repeated 1 reuses history.at(1)'s id, which addMessage must skip.
    live.id = repeated < history.size() ? history.at(repeated).getId() : history.last().getId() + 1;
    model->addMessage(live);
    // addMessage is called straight on the model, not through the service, so the result is known
    // without waiting.
    QCOMPARE(model->count(), history.size() + added);
}

// Read in one sitting, read in the next: the service is told, not only the open window.
void ChatTest::messagesReadStayReadForTheService()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Databases::Comms comms;
    Kivo::Models::ChatModel* model = openChiarasChat(signedIn, comms);
    QVERIFY(model);
    QCOMPARE(model->getUnreadCount(), 1);
    // Marking read in this sitting drops the model's count to zero at once; the part below shows
    // whether the service learned it too.
    model->setMessagesRead(false);
    QCOMPARE(model->getUnreadCount(), 0);

    // What the next sign-in learns from the service.
    Kivo::Databases::Comms next;
    // A fresh database on the same controller is filled again from the service, standing in for
    // what a later sign-in would see.
    chats(signedIn)->setCommsDb(&next);
    QTRY_VERIFY(next.contains(Chiara));
    // Zero unread there means reading was passed on to the service, not only kept in the open
    // model.
    QCOMPARE(next.conversation(Chiara).unread, 0);
}

// A deleted history takes its unread messages along: nothing is left to count, here or at
// the service.
void ChatTest::deletedHistoryLeavesNothingUnread()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Databases::Comms comms;
    Kivo::Models::ChatModel* model = openChiarasChat(signedIn, comms);
    QVERIFY(model);
    QCOMPARE(model->getUnreadCount(), 1);
    QSignalSpy counted(model, &Kivo::Models::ChatModel::unreadCountChanged);
    model->deleteHistory();
    QCOMPARE(model->getUnreadCount(), 0);
    // Deleting the history announces the new unread count exactly once, and the model is left
    // empty.
    QCOMPARE(counted.size(), 1);
    QCOMPARE(model->count(), 0);
    // The conversation also leaves the local database, which is updated asynchronously, hence the
    // QTRY.
    QTRY_VERIFY(!comms.contains(Chiara));

    // What the next sign-in learns from the service.
    Kivo::Databases::Comms next;
    chats(signedIn)->setCommsDb(&next);
    // Three service latencies leave time for any answer to arrive; afterwards Chiara's
    // conversation is either gone or has nothing unread.
    QTest::qWait(3 * service().latency());
    QVERIFY(!next.contains(Chiara) || next.conversation(Chiara).unread == 0);
}

void ChatTest::messagesShowTheTimeOfTheUsersZone()
{
    // A zone half an hour off any whole hour of UTC: a time left in UTC shows another time.
    const QByteArray zoneBefore = qgetenv("TZ");
    // tzset makes the C library reread TZ so local-time conversions in this process use the new
    // zone at once.
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    // The guard puts TZ back, or unsets it when it was unset before, and rereads it, so later
    // tests run in the original zone even if a check here fails and returns early.
    const auto restore = qScopeGuard([&zoneBefore] {
        if (zoneBefore.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zoneBefore);
        tzset();
    });
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createChat({Chiara});
    // The session is taken without a null check; the spy holds the session that createChat has
    // just created.
    Kivo::Models::ChatModel* model = nextSession(created)->getChat()->getChatModel();
    QSignalSpy reset(model, &Kivo::Models::ChatModel::modelReset);
    model->getMessagesFrom(Kivo::Models::ChatModel::All);
    QTRY_COMPARE(reset.size(), 1);
    MessageLog added(model);
    QVERIFY(control().injectChatMessage(Chiara, "Starting now."));
    QTRY_COMPARE(added.size(), 1);
    // Three messages: Chiara's two stored ones and the one just injected.
    QCOMPARE(model->count(), 3);
    for (const Data& message : model->getMessages()) {
        const QDateTime local = message.getDateTime().toLocalTime();
        QVERIFY(local.isValid());
        // A stamp kept as the user's local time equals its own local conversion in date and clock
        // time; a stamp left in UTC would show a clock time five and a half hours off in this
        // zone.
        QCOMPARE(message.getDateTime().date(), local.date());
        QCOMPARE(message.getDateTime().time(), local.time());
    }
}

// Messages on both sides of a zone's change to summer time and back, as the service stamps
// them: each shows the wall clock of its own moment, also after a change.
void ChatTest::messagesFollowTheZonesChangesOfTime()
{
    const QByteArray zoneBefore = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const auto restore = qScopeGuard([&zoneBefore] {
        if (zoneBefore.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zoneBefore);
        tzset();
    });
    // A model built directly, with no session, so messages enter only through addMessage with the
    // times given below.
    Kivo::Models::ChatModel model(QString::fromLatin1(Chiara), QStringLiteral("alice@demo.telvarion.net"));
    // Each pair is a UTC stamp and the Berlin wall clock expected for it: one minute before the
    // spring change shows 01:59, the change itself shows 03:00, and in autumn 00:59Z and 01:00Z
    // show 02:59 and then 02:00, the hour that occurs twice.
    const QList<QPair<QString, QString>> moments = {
        {"2024-03-31T00:59:00Z", "2024-03-31T01:59:00"}, {"2024-03-31T01:00:00Z", "2024-03-31T03:00:00"},
        {"2024-07-01T12:00:00Z", "2024-07-01T14:00:00"}, {"2024-10-27T00:59:00Z", "2024-10-27T02:59:00"},
        {"2024-10-27T01:00:00Z", "2024-10-27T02:00:00"}, {"2024-12-24T18:00:00Z", "2024-12-24T19:00:00"}};
    for (int i = 0; i < moments.size(); ++i) {
        Kivo::Simulation::ChatMessageRecord record;
        // Distinct ids, so addMessage treats every record as new and keeps all six.
        record.id = i + 1;
        record.conversation = record.from = QString::fromLatin1(Chiara);
        record.text = QStringLiteral("At %1").arg(moments.at(i).first);
        record.time = QDateTime::fromString(moments.at(i).first, Qt::ISODate);
        model.addMessage(record);
    }
    QCOMPARE(model.count(), moments.size());
    for (int i = 0; i < moments.size(); ++i) {
        const QDateTime shown = model.messages().at(i).getDateTime();
        // Date and time are compared as text against the expected wall clock, which fails if a
        // stamp is shown with the wrong offset for its own moment.
        QCOMPARE(shown.date().toString(Qt::ISODate) + 'T' + shown.time().toString(Qt::ISODate), moments.at(i).second);
        // The absolute moment must stay unchanged as well: only the way it is shown follows the
        // zone.
        QCOMPARE(shown.toMSecsSinceEpoch(), QDateTime::fromString(moments.at(i).first, Qt::ISODate).toMSecsSinceEpoch());
    }
}

void ChatTest::chatFromSomebodyNewStartsAConversation()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    // Eve is no contact of the account, so her message must open a session of its own.
    QVERIFY(control().injectChatMessage("eve@elsewhere.example", "Hello?"));
    QTRY_COMPARE(created.size(), 1);
    // The second argument of sessionCreated is true for a session that the far end started.
    QCOMPARE(created.first().at(1).toBool(), true);
    CommunicationSession* session = nextSession(created);
    // The unknown sender gets a temporary contact carrying her address.
    QVERIFY(session->getContact()->isTemporary());
    QCOMPARE(session->getContact()->getAddress(), QString("eve@elsewhere.example"));
    QCOMPARE(session->getChat()->getPendingMessage(), QString("Hello?"));
    QVERIFY(!session->getChat()->isAccepted());
    // Accepting the chat clears the pending message that stood for the offer.
    session->acceptChat();
    QVERIFY(session->getChat()->isAccepted());
    QVERIFY(session->getChat()->getPendingMessage().isEmpty());
}

void ChatTest::everyUnreadMessageOfANewConversationCounts_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("messages");
    QTest::addColumn<bool>("held");
    // Dev has no conversation yet; one or five messages from him must all be counted.
    QTest::newRow("one") << QString(Dev) << 1 << false;
    QTest::newRow("five") << QString(Dev) << 5 << false;
    // Chiara's conversation holds one message unread already: it counts too.
    QTest::newRow("two after one unread") << QString(Chiara) << 2 << false;
    // With the chat link down, Dev's two messages are held by the service and reach the session
    // only once the link returns.
    QTest::newRow("two held until the chat is back") << QString(Dev) << 2 << true;
}

// The conversation that a message starts counts that message and every later one, once each,
// as the account's conversations record them.
void ChatTest::everyUnreadMessageOfANewConversationCounts()
{
    QFETCH(QString, from);
    QFETCH(int, messages);
    QFETCH(bool, held);
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Databases::Comms comms;
    chats(signedIn)->setCommsDb(&comms);
    QTRY_VERIFY(comms.contains(Chiara));
    // The unread count already recorded for this sender, so the expected total adds only the
    // messages sent here.
    const int before = comms.conversation(from).unread;
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    if (held) {
        QVERIFY(control().injectLinkLost(Kivo::Simulation::Service::ChatLink));
        // Waits until the service reports the chat link down, so the messages below are really
        // held rather than delivered.
        QTRY_VERIFY(!service().isLinkUp(Kivo::Simulation::Service::ChatLink));
    }
    for (int message = 1; message <= messages; ++message)
        QVERIFY(control().injectChatMessage(from, QStringLiteral("Message %1").arg(message)));
    if (held) {
        QTest::qWait(3 * service().latency());
        // No session appears while the link is down: the messages are held, not lost or shown
        // early.
        QCOMPARE(created.size(), 0);
        QVERIFY(control().injectLinkRestored(Kivo::Simulation::Service::ChatLink));
    }
    QTRY_COMPARE(created.size(), 1);
    CommunicationSession* session = nextSession(created);
    // Every message counts once on top of what was unread before; for Chiara's row that is 1 plus
    // 2.
    QTRY_COMPARE(session->unreadMessages(), before + messages);
    // The count is checked again after more latency, so a message counted twice later on would
    // still fail the test.
    QTest::qWait(3 * service().latency());
    QCOMPARE(session->unreadMessages(), before + messages);
    QCOMPARE(comms.conversation(from).unread, before + messages);
}

void ChatTest::roomShowsAffiliationsAndDismissals()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    QSignalSpy ready(signedIn.comms(), &CommsSessionController::sessionReady);
    signedIn.comms()->createGroupChat(Design);
    // The session exists as soon as createGroupChat returns, but the chat turns Active only after
    // the room has been entered.
    QCOMPARE(created.size(), 1);
    QPointer<CommunicationSession> session = nextSession(created);
    ChatInterface* chat = session->getChat();
    QVERIFY(chat->isGroup());
    QTRY_COMPARE(chat->getState(), int(ChatInterface::Active));
    QCOMPARE(ready.size(), 1);
    // A room session carries both the Chat and the Conference flags.
    QCOMPARE(session->getState(), uint(CommunicationSession::Chat | CommunicationSession::Conference));
    QCOMPARE(chat->getRoomName(), QString("Design"));
    QCOMPARE(chat->getSubject(), QString("Icons"));
    QVERIFY(chat->isRoomOwner());

    Kivo::Models::CommsSessionParticipants* participants = session->getParticipants();
    // The user owns Design, and Bob is its admin.
    QCOMPARE(participants->self()->getChatAffiliation(), int(CommsSessionParticipant::Owner));
    QCOMPARE(participants->participant(Bob)->getChatAffiliation(), int(CommsSessionParticipant::Admin));
    QCOMPARE(participants->participant(Bob)->getName(), QString("Bob Lind"));

    QSignalSpy joined(participants, &Kivo::Models::CommsSessionParticipants::participantAdded);
    QVERIFY(control().injectRoomJoin(Design, Chiara));
    QTRY_COMPARE(joined.size(), 1);
    // participantAdded passes the display names that joined and a bool that is false for Chiara
    // here.
    QCOMPARE(joined.first().at(0).toStringList(), QStringList({"Chiara Rossi"}));
    QCOMPARE(joined.first().at(1).toBool(), false);
    CommsSessionParticipant* chiara = participants->participant(Chiara);
    // Chiara joins as a plain member, so the promote and demote calls below move her to Admin and
    // back.
    QCOMPARE(chiara->getChatAffiliation(), int(CommsSessionParticipant::Member));

    chats(signedIn)->promoteParticipant(Design, Chiara);
    QTRY_COMPARE(chiara->getChatAffiliation(), int(CommsSessionParticipant::Admin));
    chats(signedIn)->demoteParticipant(Design, Chiara);
    QTRY_COMPARE(chiara->getChatAffiliation(), int(CommsSessionParticipant::Member));

    QSignalSpy removed(participants, &Kivo::Models::CommsSessionParticipants::participantRemoved);
    chats(signedIn)->kickParticipant(Design, Chiara);
    QTRY_COMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(0).toString(), QString("Chiara Rossi"));
    // participantRemoved carries the name, the affiliation held when leaving and the reason for
    // leaving.
    QCOMPARE(removed.first().at(1).value<CommsSessionParticipant::ChatAffiliation>(), CommsSessionParticipant::Member);
    QCOMPARE(removed.first().at(2).value<CommsSessionParticipant::ParticipantLeaveReason>(),
             CommsSessionParticipant::Dismissed);
    QVERIFY(!participants->participant(Chiara));

    // A moderator may not be dismissed by one of the same rank: the owner is the user here,
    // so the far end dismisses the user instead.
    QSignalSpy kicked(chat, &ChatInterface::kicked);
    QVERIFY(control().injectRoomKickUser(Design, Bob));
    // kicked names the person who sent the user out, by display name.
    QTRY_COMPARE(kicked.size(), 1);
    QCOMPARE(kicked.first().first().toString(), QString("Bob Lind"));
    // The conversation stays until whoever tells the user why closes its chat.
    QVERIFY(session && session->chatActive());
    session->closeChat();
    // session is a QPointer, so it turns null once closeChat has had the session deleted.
    QTRY_VERIFY(!session);
}

void ChatTest::roomThatSentTheUserOutTakesHerBack_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("banned");
    QTest::newRow("dismissed from her own room") << QString(Design) << false;
    // Board is a members' room of someone else; the user is made a member first so that she can
    // enter before being banned.
    QTest::newRow("banned from a members' room") << QString(Board) << true;
}

void ChatTest::roomThatSentTheUserOutTakesHerBack()
{
    QFETCH(QString, room);
    QFETCH(bool, banned);
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    // Only the banned row needs membership of Board; for Design, the user's own room, the
    // injection may fail without failing the test.
    QVERIFY(control().injectRoomAccess(room, RoomRole::Member) || !banned);
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    // Each entry attempt clears the spy first, so the session returned is the one this attempt
    // created, or null if none was.
    const auto enter = [&signedIn, &created, &room]() -> QPointer<CommunicationSession> {
        created.clear();
        signedIn.comms()->createGroupChat(room);
        if (created.isEmpty())
            return nullptr;
        return nextSession(created);
    };
    QPointer<CommunicationSession> session = enter();
    QVERIFY(session);
    QTRY_COMPARE(session->getChat()->getState(), int(ChatInterface::Active));

    ChatInterface* chat = session->getChat();
    QSignalSpy kicked(chat, &ChatInterface::kicked);
    QSignalSpy unsent(chat, &ChatInterface::messageSendingFailed);
    // Banning turns the user into an outcast of the room; the other row has Bob dismiss her.
    QVERIFY(banned ? control().injectRoomAccess(room, RoomRole::Outcast) : control().injectRoomKickUser(room, Bob));
    QTRY_COMPARE(kicked.size(), 1);
    QCOMPARE(kicked.first().first().toString(), banned ? QString("Dev Patel") : QString("Bob Lind"));
    QVERIFY(session && session->chatActive());
    // Out of the room, nothing she writes reaches it.
    chat->sendMessage("Still there?");
    // The failure is reported before sendMessage returns, since she is no longer in the room.
    QCOMPARE(unsent.size(), 1);
    session->closeChat();
    QTRY_VERIFY(!session);

    if (banned) {
        session = enter();
        QVERIFY(session);
        // The spy is made after enter() returns, yet QTRY still sees the refusal, so the ban
        // answer arrives asynchronously.
        QSignalSpy refused(session->getChat(), &ChatInterface::authorizationFailed);
        QTRY_COMPARE(refused.size(), 1);
        QCOMPARE(refused.first().at(1).value<ChatRoomJoinError>(), ChatRoomJoinError::Banned);
        // A refused entry ends the session by itself, without closeChat.
        QTRY_VERIFY(!session);
        // Restoring membership lets the final entry below succeed.
        QVERIFY(control().injectRoomAccess(room, RoomRole::Member));
    }
    // Joining again enters, whatever was left of the conversation before.
    session = enter();
    QVERIFY(session);
    QTRY_COMPARE(session->getChat()->getState(), int(ChatInterface::Active));
    QVERIFY(session->chatActive());
    // The service's own room record confirms the user is an occupant again.
    QVERIFY(Kivo::Simulation::Service::shared().room(room)->occupants.contains(Alice));
}

void ChatTest::roomEntryNeedsTheRightToEnter_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<QList<int>>("errors");
    QTest::addColumn<bool>("enters");

    // Board admits only members, so entry is refused once with no way to retry.
    QTest::newRow("members only") << QString(Board) << QStringList() << QList<int>{ChatRoomJoinError::MembersOnly}
                                  << false;
    // The first refusal asks for a password; the wrong guess adds WrongPassword, and the second
    // password enters.
    QTest::newRow("password, wrong, then right")
        << QString(Vault) << QStringList({"guess", "s3cret"})
        << QList<int>{ChatRoomJoinError::PasswordRequired, ChatRoomJoinError::WrongPassword} << true;
    // An empty string in the list stands for cancelling the password prompt, which ends the
    // attempt after the single refusal.
    QTest::newRow("password given up") << QString(Vault) << QStringList({QString()})
                                       << QList<int>{ChatRoomJoinError::PasswordRequired} << false;
}

void ChatTest::roomEntryNeedsTheRightToEnter()
{
    QFETCH(QString, room);
    QFETCH(QStringList, passwords);
    QFETCH(QList<int>, errors);
    QFETCH(bool, enters);

    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createGroupChat(room);
    QPointer<CommunicationSession> session = nextSession(created);
    QVERIFY(session);
    ChatInterface* chat = session->getChat();
    QSignalSpy refused(chat, &ChatInterface::authorizationFailed);
    // Every row starts with one refusal: members-only or password-required.
    QTRY_COMPARE(refused.size(), 1);
    for (const QString& password : passwords) {
        // An empty entry cancels, any other one is sent as the password, each for the same room.
        if (password.isEmpty())
            chats(signedIn)->passwordEnterCanceled(room);
        else
            chats(signedIn)->passwordEntered(room, password);
        // A short wait between answers gives the service time to respond before the next password
        // is tried.
        QTest::qWait(20);
    }
    QList<int> seen;
    // The second argument of authorizationFailed is the join error; the whole sequence must match
    // the row's list in order.
    for (const QList<QVariant>& arguments : refused)
        seen.append(arguments.at(1).value<ChatRoomJoinError>());
    QCOMPARE(seen, errors);
    if (enters) {
        QTRY_COMPARE(chat->getState(), int(ChatInterface::Active));
        QVERIFY(session->chatActive());
    } else {
        // A failed entry leaves no session behind.
        QTRY_VERIFY(!session);
    }
}

void ChatTest::invitationIsAcceptedOrTurnedDown_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("accepted");
    // The invitation reason is passed on as the pending message, whether it holds text or is
    // empty.
    QTest::newRow("accepted, with a text") << QString(Board) << "Budget at ten" << true;
    QTest::newRow("accepted, no text") << QString(Design) << "" << true;
    QTest::newRow("turned down") << QString(Board) << "Budget at ten" << false;
}

void ChatTest::invitationIsAcceptedOrTurnedDown()
{
    QFETCH(QString, room);
    QFETCH(QString, reason);
    QFETCH(bool, accepted);
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    QVERIFY(control().injectRoomInvitation(room, Bob, reason));
    QTRY_COMPARE(created.size(), 1);
    // An incoming conversation, named by whoever invites, with what they wrote.
    QCOMPARE(created.first().at(1).toBool(), true);
    QPointer<CommunicationSession> session = nextSession(created);
    ChatInterface* chat = session->getChat();
    QVERIFY(chat->isGroup());
    // The invited room stays Joining, and the service does not count the user as an occupant until
    // she accepts.
    QCOMPARE(chat->getState(), int(ChatInterface::Joining));
    QCOMPARE(chat->getContactName(), QString("Bob Lind"));
    QCOMPARE(chat->getPendingMessage(), reason);
    QVERIFY(chat->getTimeStamp().isValid());
    // The room name shown comes from the service's record of the room.
    QCOMPARE(chat->getRoomName(), service().room(room)->name);
    QVERIFY(!service().room(room)->occupants.contains(Alice));

    if (accepted) {
        session->acceptChat();
        QTRY_COMPARE(chat->getState(), int(ChatInterface::Active));
        QVERIFY(service().room(room)->occupants.contains(Alice));
    } else {
        session->closeChat();
        QTRY_VERIFY(!session);
        bool delivered = false;
        // The check waits for the service's whenDelivered callback, since an occupancy check made
        // at once could pass before the service had handled the closed invitation.
        service().whenDelivered([&delivered] { delivered = true; });
        QTRY_VERIFY(delivered);
        QVERIFY(!service().room(room)->occupants.contains(Alice));
    }
}

void ChatTest::onlyPeopleWhoCannotBeReachedAreReported_data()
{
    // Contacts by id (2 is Chiara, 4711 nobody), or addresses.
    QTest::addColumn<QString>("participants");
    QTest::addColumn<QStringList>("unreachable");
    // A contact id and an outside address can both be reached; unknown id 4711 is reported alone,
    // also when listed with a reachable one.
    QTest::newRow("a contact") << "2" << QStringList();
    QTest::newRow("an address") << "zoe@elsewhere.example" << QStringList();
    QTest::newRow("nobody known") << "4711" << QStringList{"4711"};
    QTest::newRow("both") << "2, 4711" << QStringList{"4711"};
}

void ChatTest::onlyPeopleWhoCannotBeReachedAreReported()
{
    QFETCH(QString, participants);
    QFETCH(QStringList, unreachable);
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createChat({Bob});
    QPointer<CommunicationSession> session = nextSession(created);
    QVERIFY(session);
    QTRY_VERIFY(session->chatActive());
    QSignalSpy failed(signedIn.comms(), &CommsSessionController::failedToAddContacts);
    // The participant text is a comma-separated list; failedToAddContacts fires synchronously, at
    // most once, listing only the entries that could not be resolved.
    session->addParticipants(participants, QString());
    QCOMPARE(failed.size(), unreachable.isEmpty() ? 0 : 1);
    if (!unreachable.isEmpty())
        QCOMPARE(failed.first().first().toStringList(), unreachable);
}

// Refused by the service (too long, or nobody signed in), the message is told lost.
void ChatTest::aMessageTheServiceRefusesIsReported()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createChat({Bob});
    QPointer<CommunicationSession> session = nextSession(created);
    QVERIFY(session);
    ChatInterface* chat = session->getChat();
    QTRY_COMPARE(chat->getState(), int(ChatInterface::Active));
    QSignalSpy unsent(chat, &ChatInterface::messageSendingFailed);
    // A body of exactly sendLimit characters is still accepted.
    chat->sendMessage(QString(chat->sendLimit(), 'x'));
    QCOMPARE(unsent.size(), 0);
    chat->sendMessage(QString(chat->sendLimit() + 1, 'x'));
    // One character past the limit fails at once, reported through messageSendingFailed.
    QCOMPARE(unsent.size(), 1);
}

void ChatTest::listedRoomsAreConfiguredByTheirOwnerOnly()
{
    {
        // The owner sees who belongs to her room; in a room of someone else's she sees nobody.
        SignedIn signedIn;
        QVERIFY(signedIn.isReady());
        QSignalSpy members(chats(signedIn), &XmppChatController::memberListReceived);
        chats(signedIn)->requestRoomMembers(Design);
        QTRY_COMPARE(members.size(), 1);
        QCOMPARE(members.first().at(0).toString(), QString(Design));
        QVERIFY(members.first().at(1).toStringList().contains(Chiara));
        // No member list comes back for Board; the test waits for the service's whenDelivered
        // callback so a late answer would still be counted.
        chats(signedIn)->requestRoomMembers(Board);
        bool delivered = false;
        service().whenDelivered([&delivered] { delivered = true; });
        QTRY_VERIFY(delivered);
        QCOMPARE(members.size(), 1);
    }
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy form(chats(signedIn), &XmppChatController::xmppRoomConfigReceived);
    QSignalSpy forbidden(chats(signedIn), &XmppChatController::roomConfigurationForbidden);
    // The user's own room, not entered: its form comes without a chat.
    chats(signedIn)->requestRoomConfiguration(Design);
    QTRY_COMPARE(form.size(), 1);
    QCOMPARE(form.first().at(0).toString(), QString(Design));
    // The third argument is the XmppChat the form belongs to; here it is null, since the user has
    // not entered Design.
    QVERIFY(!form.first().at(2).value<Kivo::Controllers::XmppChat*>());
    // Someone else's room is refused.
    chats(signedIn)->requestRoomConfiguration(Board);
    QTRY_COMPARE(forbidden.size(), 1);
    // A refused request sends no form, so the form count stays at one.
    QCOMPARE(form.size(), 1);
}

void ChatTest::newRoomIsConfiguredThenDestroyed()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    QSignalSpy ready(signedIn.comms(), &CommsSessionController::sessionReady);
    QSignalSpy form(chats(signedIn), &XmppChatController::xmppRoomConfigReceived);
    // createChat with no participants creates a new room, which stays Creating until its
    // configuration form is submitted.
    signedIn.comms()->createChat();
    QPointer<CommunicationSession> session = nextSession(created);
    QVERIFY(session);
    QCOMPARE(session->getChat()->getState(), int(ChatInterface::Creating));
    QTRY_COMPARE(form.size(), 1);
    // The room's jid comes only from the form signal; it is needed to submit the form and to look
    // the room up at the service.
    const QString jid = form.first().at(0).toString();
    QCOMPARE(form.first().at(2).value<Kivo::Controllers::XmppChat*>(), session->getChat());
    // No sessionReady yet: the new room is not ready before it is configured.
    QVERIFY(ready.isEmpty());

    QXmppDataForm filled = form.first().at(1).value<QXmppDataForm>();
    QList<QXmppDataForm::Field> fields = filled.fields();
    for (QXmppDataForm::Field& field : fields) {
        // Only the room-name and members-only fields are changed; the other fields are submitted
        // as the form offered them.
        if (field.key() == "muc#roomconfig_roomname")
            field.setValue("Release plan");
        if (field.key() == "muc#roomconfig_membersonly")
            field.setValue(true);
    }
    filled.setFields(fields);
    // The form must be sent as a Submit form for the configuration to be applied.
    filled.setType(QXmppDataForm::Submit);
    chats(signedIn)->roomConfigured(jid, filled);
    QTRY_COMPARE(session->getChat()->getState(), int(ChatInterface::Active));
    QCOMPARE(ready.size(), 1);
    QCOMPARE(session->getChat()->getRoomName(), QString("Release plan"));
    // The service's own room record shows the members-only setting took effect.
    QCOMPARE(service().room(jid)->membersOnly, true);

    // Listed for the rooms view, then gone with the room.
    Kivo::Models::ChatRoomsFilter* rooms = chats(signedIn)->getChatRoomsFilter();
    rooms->clearAndFetchRooms();
    // Fetching starts synchronously and ends asynchronously, so the first check is plain and the
    // second one waits.
    QVERIFY(rooms->isFetchingRooms());
    QTRY_VERIFY(!rooms->isFetchingRooms());
    // Three rooms listed after the fetch, the new one included.
    QCOMPARE(rooms->rowCount(), 3);
    QSignalSpy refused(chats(signedIn), &XmppChatController::roomDestructionFailed);
    chats(signedIn)->destroyRoom(Board);
    // Destroying Board, a room the user does not own, is refused.
    QTRY_COMPARE(refused.size(), 1);
    chats(signedIn)->destroyRoom(jid);
    // Destroying the user's own room ends its session, and the room list drops back to two.
    QTRY_VERIFY(!session);
    QCOMPARE(rooms->rowCount(), 2);
}

void ChatTest::fileOfferIsAcceptedOrRefused_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QList<int>>("states");

    QTest::newRow("accepted") << true
                              << QList<int>{FTAdapter::Connecting, FTAdapter::Transferring, FTAdapter::Received};
    QTest::newRow("refused") << false << QList<int>{FTAdapter::Cancelled};
}

void ChatTest::fileOfferIsAcceptedOrRefused()
{
    QFETCH(bool, accept);
    QFETCH(QList<int>, states);

    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QTemporaryDir folder;
    Kivo::Models::FTModel* model =
        signedIn.session()->fileTransferController()->getCreateFTModel(signedIn.contacts()->findByAddress(Bob));
    QSignalSpy offered(model, &Kivo::Models::FTModel::newFTAdded);
    QSignalSpy askSave(model, &Kivo::Models::FTModel::askSaveLocation);
    // injectFileOffer returns 0 on failure; the offered name holds parent-directory parts that the
    // adapter must drop.
    QVERIFY(control().injectFileOffer(Bob, "../../notes.txt", 3000) != 0);
    QTRY_COMPARE(offered.size(), 1);
    // Offered outside any conversation, the file opens one, as a message would.
    QTRY_VERIFY(signedIn.comms()->getSession(signedIn.contacts()->findByAddress(Bob)->getId()));
    FTAdapter* transfer = offered.first().first().value<FTAdapter*>();
    QCOMPARE(transfer->getState(), int(FTAdapter::IncomingOffer));
    // Only the last path element is kept, so the parent-directory parts never reach a save
    // location.
    QCOMPARE(transfer->getFileName(), QString("notes.txt"));
    QCOMPARE(transfer->getDirection(), int(FTAdapter::Incoming));
    QCOMPARE(model->getLastFt(), transfer);
    QSignalSpy changes(transfer, &FTAdapter::stateChanged);
    QSignalSpy progress(transfer, &FTAdapter::progressChanged);

    if (accept) {
        model->acceptFtClicked(transfer->getId());
        // Clicking accept first asks where to save; the transfer itself starts only with
        // accept(path).
        QCOMPARE(askSave.size(), 1);
        transfer->accept(folder.filePath("notes.txt"));
        QTRY_COMPARE(transfer->getState(), int(FTAdapter::Received));
        // All 3000 bytes arrive in the chosen file, and the percentage reaches 100 over at least
        // two progress updates.
        QCOMPARE(QFileInfo(folder.filePath("notes.txt")).size(), 3000);
        QCOMPARE(transfer->getPercent(), 100);
        QVERIFY(progress.size() >= 2);
    } else {
        model->cancelFtClicked(transfer->getId());
        QTRY_COMPARE(transfer->getState(), int(FTAdapter::Cancelled));
        // A refused file never writes to the folder.
        QVERIFY(!QFileInfo::exists(folder.filePath("notes.txt")));
    }
    // The full order of state changes is compared, so a skipped or repeated state fails the test.
    QCOMPARE(transferStates(changes), states);
}

void ChatTest::ownFileOfferIsTakenOrDeclined_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("last");

    QTest::newRow("taken") << true << int(FTAdapter::Sent);
    QTest::newRow("declined") << false << int(FTAdapter::Declined);
}

void ChatTest::ownFileOfferIsTakenOrDeclined()
{
    QFETCH(bool, taken);
    QFETCH(int, last);

    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    // Auto answer is turned off here, so the offer stays open until the injected accept or decline
    // below.
    control().setAutoAnswer(false);
    QTemporaryDir folder;
    QFile file(folder.filePath("plan.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A 1024-byte file is written and closed before the transfer reads it.
    file.write(QByteArray(1024, 'x'));
    file.close();
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createChat({Bob});
    ChatInterface* chat = nextSession(created)->getChat();
    Kivo::Models::FTModel* model =
        signedIn.session()->fileTransferController()->getCreateFTModel(signedIn.contacts()->findByAddress(Bob));
    QSignalSpy offered(model, &Kivo::Models::FTModel::newFTAdded);
    signedIn.session()->fileTransferController()->startFileTransfer(chat, file.fileName());
    // newFTAdded fires synchronously when the offer is made, with the transfer in Offered state.
    QCOMPARE(offered.size(), 1);
    FTAdapter* transfer = offered.first().first().value<FTAdapter*>();
    QCOMPARE(transfer->getState(), int(FTAdapter::Offered));
    QCOMPARE(transfer->getDirection(), int(FTAdapter::Outgoing));
    QSignalSpy rejected(transfer, &FTAdapter::transferRejected);
    // The injections below need the service to know the transfer under its id, so the test waits
    // for that first.
    QTRY_VERIFY(service().fileTransfer(transfer->transferId()));
    QVERIFY(taken ? control().injectFileAccepted(transfer->transferId())
                  : control().injectFileDeclined(transfer->transferId()));
    QTRY_COMPARE(transfer->getState(), last);
    // Only a decline emits transferRejected.
    QCOMPARE(rejected.size(), taken ? 0 : 1);
}

void ChatTest::forbiddenFileTypesAreRefusedBothWays()
{
    // The forbidden extensions are given in mixed case and with a leading dot; the checks below
    // show that matching ignores both.
    SignedIn signedIn({{172, QStringList({"exe", ".BAT"})}});
    QVERIFY(signedIn.isReady());
    Kivo::Controllers::FtController* transfers = signedIn.session()->fileTransferController();
    QVERIFY(!transfers->isAcceptedFile("/tmp/setup.EXE"));
    QVERIFY(!transfers->isAcceptedFile("run.bat"));
    QVERIFY(transfers->isAcceptedFile("notes.txt"));

    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createChat({Bob});
    ChatInterface* chat = nextSession(created)->getChat();
    QSignalSpy refusedOwn(chat, &ChatInterface::ftRejectedByExtension);
    Kivo::Models::FTModel* model = transfers->getCreateFTModel(signedIn.contacts()->findByAddress(Bob));
    QSignalSpy offered(model, &Kivo::Models::FTModel::newFTAdded);
    transfers->startFileTransfer(chat, "/tmp/setup.exe");
    // An own offer of a forbidden type is refused through ftRejectedByExtension before any
    // transfer is created.
    QCOMPARE(refusedOwn.size(), 1);
    QVERIFY(offered.isEmpty());

    QVERIFY(control().injectFileOffer(Bob, "tool.exe", 10) != 0);
    QTRY_COMPARE(offered.size(), 1);
    FTAdapter* transfer = offered.first().first().value<FTAdapter*>();
    // An incoming forbidden file still appears as a transfer, already Cancelled and marked as a
    // forbidden type.
    QCOMPARE(transfer->getState(), int(FTAdapter::Cancelled));
    QVERIFY(transfer->isForbiddenType());
}

// The configured limits count kilobytes of 1024 bytes: a file up to the limit times 1024 is
// offered to the user, one byte more is refused as too large, both ways, each by its own
// limit (the other one set larger).
void ChatTest::filesPastTheSizeLimitAreRefused_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("an empty file") << qint64(0) << false;
    // 10001 bytes exceed ten thousand but not 10 x 1024, so it must pass, showing the kilobyte is
    // 1024 bytes.
    QTest::newRow("past 10 x 1000 bytes") << qint64(10001) << false;
    QTest::newRow("10 x 1024 bytes") << qint64(10240) << false;
    QTest::newRow("one byte more") << qint64(10241) << true;
}

void ChatTest::filesPastTheSizeLimitAreRefused()
{
    QFETCH(qint64, size);
    QFETCH(bool, tooLarge);
    constexpr int SendLimitItem = 173;
    constexpr int ReceiveLimitItem = 174;
    // Receiving is limited to 10 kilobytes, which is 10240 bytes, and sending to 20; the incoming
    // offers below meet the receive limit.
    SignedIn signedIn({{SendLimitItem, 20}, {ReceiveLimitItem, 10}});
    QVERIFY(signedIn.isReady());
    Kivo::Models::FTModel* model =
        signedIn.session()->fileTransferController()->getCreateFTModel(signedIn.contacts()->findByAddress(Bob));
    QSignalSpy offered(model, &Kivo::Models::FTModel::newFTAdded);
    QVERIFY(control().injectFileOffer(Bob, "notes.txt", size) != 0);
    QTRY_COMPARE(offered.size(), 1);
    const FTAdapter* transfer = offered.first().first().value<FTAdapter*>();
    // Too large is refused at arrival and Cancelled; otherwise the offer waits for the user, and
    // neither has moved any data.
    QCOMPARE(transfer->getState(), int(tooLarge ? FTAdapter::Cancelled : FTAdapter::IncomingOffer));
    QCOMPARE(transfer->getPercent(), 0);

    Kivo::Configuration::Config::Document document;
    // The limits are swapped here: with true, the 10-kilobyte send limit applies and gives the
    // same answer as the receive check above; with false, the 20-kilobyte receive limit admits
    // every row.
    document.items = {{SendLimitItem, 10}, {ReceiveLimitItem, 20}};
    const Kivo::Configuration::Config limits("limits.xml", document);
    QCOMPARE(FTAdapter::isFileSizeTooLarge(&limits, size, true), tooLarge);
    QVERIFY(!FTAdapter::isFileSizeTooLarge(&limits, size, false));
    // No limit configured: nothing is too large.
    document.items = {{SendLimitItem, 10}};
    const Kivo::Configuration::Config sendingOnly("sending.xml", document);
    // Only a send limit is configured, so a receive check has no limit and refuses nothing.
    QVERIFY(!FTAdapter::isFileSizeTooLarge(&sendingOnly, size, false));
}

void ChatTest::lostChatConnectionFailsMessagesUntilItReturns()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Sessions::SubSession* xmpp = signedIn.session()->xmppSubSession();
    // Waits until the XMPP sub session is Connected, so the link loss below moves it from a known
    // state.
    QTRY_COMPARE(xmpp->getState(), Kivo::Sessions::SubSession::Connected);
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createChat({Bob});
    ChatInterface* chat = nextSession(created)->getChat();
    QSignalSpy failed(chat, &ChatInterface::messageSendingFailed);
    MessageLog added(chat->getChatModel());

    QVERIFY(control().injectLinkLost(1));
    QTRY_COMPARE(xmpp->getState(), Kivo::Sessions::SubSession::Failed);
    chat->sendMessage("Are you there?");
    QTRY_COMPARE(failed.size(), 1);
    // The failed message is still added to the model, flagged TimedOut.
    QCOMPARE(added.last().getFlags() & Data::TimedOut, int(Data::TimedOut));

    QVERIFY(control().injectLinkRestored(1));
    QTRY_COMPARE(xmpp->getState(), Kivo::Sessions::SubSession::Connected);
    chat->sendMessage("Back again.");
    QTRY_COMPARE(added.size(), 2);
    // Once the link returns, a message is sent normally, without the flag, and no further failure
    // is reported.
    QCOMPARE(added.last().getFlags() & Data::TimedOut, 0);
    QCOMPARE(failed.size(), 1);
}

// Bob wrote while the user's chat connection was down; the service held his message and she
// sent two of her own meanwhile. Handed over when the connection is back, his message comes
// last, but it was written first: the service keeps it in its place in time, so that the
// conversation read again shows it there, and the conversations list still names her newest
// message as the last.
void ChatTest::aMessageHeldWhileTheChatIsDownKeepsItsPlaceInTime()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Databases::Comms comms;
    chats(signedIn)->setCommsDb(&comms);
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createChat({Bob});
    ChatInterface* chat = nextSession(created)->getChat();
    Kivo::Models::ChatModel* model = chat->getChatModel();
    // The message bodies in the model's current order, read again on every call.
    const auto texts = [model] {
        QStringList bodies;
        for (const Data& message : model->getMessages())
            bodies << message.getBody();
        return bodies;
    };

    QVERIFY(control().injectLinkLost(Kivo::Simulation::Service::ChatLink));
    QTRY_VERIFY(!service().isLinkUp(Kivo::Simulation::Service::ChatLink));
    QVERIFY(control().injectChatMessage(Bob, "Written while you were away"));
    bool held = false;
    service().whenDelivered([&held] { held = true; });
    // Waits for the service's whenDelivered callback, so Bob's message has reached the service and
    // is being held before the count is checked.
    QTRY_VERIFY(held);
    QCOMPARE(model->count(), 0);
    chat->sendMessage("First meanwhile");
    chat->sendMessage("Second meanwhile");
    // Her own two messages show at once while the link is down.
    QTRY_COMPARE(model->count(), 2);
    QVERIFY(control().injectLinkRestored(Kivo::Simulation::Service::ChatLink));
    QTRY_COMPARE(model->count(), 3);
    // Delivered live after the link returns, Bob's message is appended last.
    QCOMPARE(texts().last(), QString("Written while you were away"));

    QSignalSpy reset(model, &Kivo::Models::ChatModel::modelReset);
    model->getMessagesFrom(Kivo::Models::ChatModel::All);
    QTRY_COMPARE(reset.size(), 1);
    // Reloaded from the service, the history orders by time, which puts Bob's message first.
    QCOMPARE(texts(), QStringList({"Written while you were away", "First meanwhile", "Second meanwhile"}));
    // The conversation's last text stays her newest message, not Bob's, which arrived last but was
    // written first.
    QCOMPARE(comms.conversation(Bob).lastText, QString("Second meanwhile"));
}

QTEST_MAIN(ChatTest)
#include "tst_chat.moc"
