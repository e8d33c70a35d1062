// Desktop shares of the screen-sharing service as the engine hands them to the program: a
// peer's share the user is invited to watch, and the user's own through the conversation's
// screen-share handler.
#include "../conversations/conversation_fixture.h"

#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/ZynHandler.h>
#include <Kivo/Webcollab/WebcollabZyn.h>

#include <QSignalSpy>
#include <QtTest>

using Kivo::Controllers::CommunicationSession;
using Kivo::Controllers::ZynHandler;
using Kivo::Webcollab::WebcollabBase;
using Kivo::Webcollab::WebcollabZyn;
namespace Fixture = ConversationFixture;

namespace {

const QHash<int, QVariant> ScreenSharing = {{ZynHandler::ScreenSharingItem, true}};

WebcollabZyn* shareOf(const CommunicationSession* session)
{
    return session ? qobject_cast<WebcollabZyn*>(session->getWebCollab()) : nullptr;
}

ZynHandler* handlerOf(const CommunicationSession* session)
{
    return session ? qobject_cast<ZynHandler*>(session->getZynHandler()) : nullptr;
}

} // namespace

class SharesTest : public QObject
{
    Q_OBJECT

private slots:
    void aPeersShareIsWatchedWhileItMoves();
    void aShareFromOutsideTheListKnowsItsPresenter();
    void aMismatchedShareCannotBeWatched();
    void theUsersShareStartsPausesAndStops();
    void theUsersCollaborationIsHersToShowIn();
    void sharesThatCannotHappenAreRefused();
    void aRoomsOwnerSharesWithThePeopleInside_data();
    void aRoomsOwnerSharesWithThePeopleInside();
    void thePresenterSendsTheUserOut_data();
    void thePresenterSendsTheUserOut();
    void withoutTheServiceThereIsNoHandler();
};

void SharesTest::aPeersShareIsWatchedWhileItMoves()
{
    Fixture::SignedIn signedIn(ScreenSharing);
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    QVERIFY(Fixture::control().injectShareStarted(Fixture::Bob) > 0);

    // The invitation arrives as a conversation with Bob that asks the user.
    QTRY_COMPARE(created.count(), 1);
    QCOMPARE(created.first().at(1).toBool(), true);
    CommunicationSession* session = Fixture::nextSession(created);
    WebcollabZyn* share = shareOf(session);
    QVERIFY(share && session->getChat() && handlerOf(session));
    QVERIFY(session->getState() & CommunicationSession::Share);
    QCOMPARE(share->getState(), int(WebcollabBase::ConfirmingJoin));
    QVERIFY(!share->isFloorHolder() && !share->getMismatchedTags());
    QVERIFY(!share->isDelivering());

    // Yes: Bob's desktop moves, frame after frame, at the size the viewer asks for.
    QSignalSpy frames(share, &WebcollabZyn::frameChanged);
    share->setViewSize(QSize(320, 200));
    share->acceptParticipantSession();
    QTRY_COMPARE(share->getState(), int(WebcollabBase::Viewing));
    QTRY_VERIFY(frames.count() >= 2);
    const QImage first = frames.first().first().value<QImage>();
    const QImage later = frames.last().first().value<QImage>();
    QCOMPARE(first.size(), QSize(320, 200));
    QVERIFY(first != later);

    // Bob holds his desktop still: nothing comes, and no timer runs, until he lets it go.
    QVERIFY(Fixture::control().injectSharePaused(Fixture::Bob, true));
    QTRY_VERIFY(share->isPaused());
    QVERIFY(!share->isDelivering());
    QVERIFY(Fixture::control().injectSharePaused(Fixture::Bob, false));
    QTRY_VERIFY(share->isDelivering());

    // Bob ends it: the conversation has no share left.
    QPointer<WebcollabZyn> ended = share;
    QVERIFY(Fixture::control().injectShareStopped(Fixture::Bob));
    QTRY_VERIFY(!session->getWebCollab());
    QVERIFY(!(session->getState() & CommunicationSession::Share));
    QTRY_VERIFY(!ended);
    QVERIFY(!Fixture::control().injectShareStopped(Fixture::Bob));
}

// What the conversation's actions (call, chat) reach the presenter by.
void SharesTest::aShareFromOutsideTheListKnowsItsPresenter()
{
    Fixture::SignedIn signedIn(ScreenSharing);
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    QVERIFY(Fixture::control().injectShareStarted("zoe@elsewhere.example") > 0);
    QTRY_COMPARE(created.count(), 1);
    CommunicationSession* session = Fixture::nextSession(created);
    QVERIFY(session->getContact() && session->getContact()->isTemporary());
    QCOMPARE(session->getContact()->getAddress(), QString("zoe@elsewhere.example"));
    QCOMPARE(session->getContact()->getProperty(Kivo::Contacts::Properties::Jid).toString(),
             QString("zoe@elsewhere.example"));
}

void SharesTest::aMismatchedShareCannotBeWatched()
{
    Fixture::SignedIn signedIn(ScreenSharing);
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    QVERIFY(Fixture::control().injectShareStarted(Fixture::Bob, true) > 0);
    QTRY_COMPARE(created.count(), 1);
    CommunicationSession* session = Fixture::nextSession(created);
    WebcollabZyn* share = shareOf(session);
    QVERIFY(share && share->getMismatchedTags());
    share->acceptParticipantSession();
    QCOMPARE(share->getState(), int(WebcollabBase::None));
    QVERIFY(!share->isDelivering());
    // The user's OK ends it.
    share->rejectParticipantSession();
    QTRY_VERIFY(!session->getWebCollab());
}

void SharesTest::theUsersShareStartsPausesAndStops()
{
    Fixture::SignedIn signedIn(ScreenSharing);
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    signedIn.comms()->createChat(QStringList{Fixture::Bob});
    QTRY_COMPARE(created.count(), 1);
    CommunicationSession* session = Fixture::nextSession(created);
    ZynHandler* handler = handlerOf(session);
    QVERIFY(handler);
    QTRY_VERIFY(handler->canStart());
    QVERIFY(!handler->isSharing() && handler->link().isEmpty());
    QSignalSpy changed(handler, &ZynHandler::changed);

    handler->startShare();
    QTRY_VERIFY(handler->isSharing());
    WebcollabZyn* share = shareOf(session);
    QVERIFY(share && share->isFloorHolder() && share->isOwner());
    QCOMPARE(share->getState(), int(WebcollabBase::Sharing));
    QCOMPARE(handler->link(), QString("https://collab.test.example/share/%1").arg(share->shareId()));
    QVERIFY(!handler->canStart());
    QVERIFY(session->isSessionOwner());
    // The user's own desktop is not drawn back to the user.
    QVERIFY(!share->isDelivering());

    handler->pauseShare();
    QTRY_VERIFY(handler->isPaused());
    handler->resumeShare();
    QTRY_VERIFY(!handler->isPaused());
    QVERIFY(changed.count() >= 3);

    handler->stopShare();
    QTRY_VERIFY(!handler->isSharing());
    QVERIFY(!session->getWebCollab());
    QVERIFY(handler->canStart());
    QVERIFY(handler->link().isEmpty());
}

// The web collaboration the user set up with Bob: a conversation of its own beside the chat
// with him, without a screen-share handler though the service shares screens, whose floor
// she holds: she shows her desktop when she starts, holds it and lets it move, and ends it.
void SharesTest::theUsersCollaborationIsHersToShowIn()
{
    Fixture::SignedIn signedIn(ScreenSharing);
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    QSignalSpy ready(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionReady);
    signedIn.comms()->createChat(QStringList{Fixture::Bob});
    QTRY_COMPARE(created.count(), 1);
    CommunicationSession* chat = Fixture::nextSession(created);
    QVERIFY(handlerOf(chat));
    QTRY_COMPARE(ready.count(), 1);
    ready.clear();

    Kivo::Simulation::Control control = Fixture::control();
    const int shareId = control.injectCollaboration(Fixture::Bob);
    QVERIFY(shareId > 0);
    // One share with Bob at a time, either way round.
    QCOMPARE(control.injectCollaboration(Fixture::Bob), 0);
    QCOMPARE(control.injectShareStarted(Fixture::Bob), 0);
    QTRY_COMPARE(created.count(), 2);
    QPointer<CommunicationSession> session = Fixture::nextSession(created, 1);
    QVERIFY(session != chat);
    QCOMPARE(created.at(1).at(1).toBool(), false);
    QTRY_COMPARE(ready.count(), 1);
    QCOMPARE(ready.first().first().value<CommunicationSession*>(), session.data());
    QVERIFY(!session->getZynHandler());
    QCOMPARE(session->getContact(), chat->getContact());
    QVERIFY(session->getState() & CommunicationSession::Share);
    WebcollabBase* share = session->getWebCollab();
    QVERIFY(share && !qobject_cast<WebcollabZyn*>(share));
    QCOMPARE(share->shareId(), shareId);
    QVERIFY(share->isFloorHolder() && share->isOwner() && !share->isPaused());
    QCOMPARE(share->getState(), int(WebcollabBase::Joined));
    QCOMPARE(share->link(), QString("https://collab.test.example/share/%1").arg(shareId));
    // Nothing shows yet to hold still; the peer holds nothing of hers.
    share->pauseShare();
    QVERIFY(!control.injectSharePaused(Fixture::Bob, true));

    share->startShare();
    QTRY_COMPARE(share->getState(), int(WebcollabBase::Sharing));
    share->startShare();
    share->pauseShare();
    QTRY_VERIFY(share->isPaused());
    share->resumeShare();
    QTRY_VERIFY(!share->isPaused());
    QCOMPARE(share->getState(), int(WebcollabBase::Sharing));

    // Ended from the conversation, it goes with its conversation; the chat stays.
    session->closeWebcollab();
    QTRY_VERIFY(!session);
    QVERIFY(!Fixture::service().share(shareId));
    QVERIFY(chat->chatActive());
}

void SharesTest::sharesThatCannotHappenAreRefused()
{
    Fixture::SignedIn signedIn(ScreenSharing);
    QVERIFY(signedIn.isReady());
    Kivo::Simulation::Control control = Fixture::control();
    QCOMPARE(control.injectShareStarted(""), 0);
    QCOMPARE(control.injectShareStarted(QString("bob\n@test.example")), 0);
    QVERIFY(!control.injectSharePaused(Fixture::Bob, true));
    QVERIFY(!control.injectShareStopped(Fixture::Chiara));
    QVERIFY(control.injectShareStarted(Fixture::Bob) > 0);
    QCOMPARE(control.injectShareStarted(Fixture::Bob), 0);
    // The user cannot show Bob a second share while his runs, nor show anybody nothing.
    QCOMPARE(Fixture::service().startShare(Fixture::Bob), 0);
    QCOMPARE(Fixture::service().startShare(""), 0);
    QVERIFY(!Fixture::service().pauseShare(4711, true));
    QVERIFY(!Fixture::service().joinShare(4711));
    QVERIFY(!Fixture::service().presentShare(4711));
    QCOMPARE(control.injectCollaboration(""), 0);

    // Nobody signed in: nothing at all.
    QSignalSpy signedOut(&Fixture::service(), &Kivo::Simulation::Service::signedOut);
    Fixture::service().signOut();
    QVERIFY(signedOut.wait());
    QCOMPARE(control.injectShareStarted(Fixture::Chiara), 0);
    QCOMPARE(Fixture::service().startShare(Fixture::Chiara), 0);
    QCOMPARE(control.injectCollaboration(Fixture::Chiara), 0);
}

void SharesTest::aRoomsOwnerSharesWithThePeopleInside_data()
{
    // How the share ends for the user: the presenter stops it, or the user is out of the room.
    QTest::addColumn<QString>("end");
    QTest::newRow("stopped") << "stopped";
    QTest::newRow("the user leaves") << "left";
    QTest::newRow("the user is banned") << "banned";
    QTest::newRow("the owner sends the user out") << "sent out";
}

void SharesTest::aRoomsOwnerSharesWithThePeopleInside()
{
    QFETCH(QString, end);
    Fixture::SignedIn signedIn(ScreenSharing);
    QVERIFY(signedIn.isReady());
    Kivo::Simulation::Control control = Fixture::control();
    // Dev owns the members-only Board; the user is let in.
    QVERIFY(control.injectRoomAccess(Fixture::Board, Kivo::Simulation::RoomRole::Member));
    QCOMPARE(control.injectShareStarted(Fixture::Dev, false, Fixture::Board), 0);
    QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    signedIn.comms()->createGroupChat(Fixture::Board);
    QTRY_COMPARE(created.count(), 1);
    QPointer<CommunicationSession> room = Fixture::nextSession(created);
    QTRY_COMPARE(room->getChat()->getState(), int(Kivo::Controllers::ChatInterface::Active));
    QCOMPARE(room->getSessionOwnerName(), QString("Dev Patel"));
    // Only the room's owner shares in it.
    QCOMPARE(control.injectShareStarted(Fixture::Bob, false, Fixture::Board), 0);
    QVERIFY(control.lastRefusal().contains("only its owner shares"));

    // The share asks in the room's conversation; no conversation with Dev alone comes.
    const int roomShare = control.injectShareStarted(Fixture::Dev, false, Fixture::Board);
    QVERIFY(roomShare > 0);
    QTRY_VERIFY(shareOf(room));
    WebcollabZyn* share = shareOf(room);
    QCOMPARE(share->getState(), int(WebcollabBase::ConfirmingJoin));
    QVERIFY(room->getState() & CommunicationSession::Share);
    QCOMPARE(created.count(), 1);
    // Dev's share with the room is not one with the user alone.
    QVERIFY(!control.injectSharePaused(Fixture::Dev, true));
    QVERIFY(control.injectSharePaused(Fixture::Dev, true, Fixture::Board));
    QTRY_VERIFY(share->isPaused());
    const int ownShare = control.injectShareStarted(Fixture::Dev);
    QVERIFY(ownShare > 0);
    QTRY_COMPARE(created.count(), 2);

    if (end == "stopped")
        QVERIFY(control.injectShareStopped(Fixture::Dev, Fixture::Board));
    else if (end == "left")
        room->closeChat();
    else if (end == "sent out")
        QVERIFY(control.injectRoomKickUser(Fixture::Board, Fixture::Dev));
    else
        QVERIFY(control.injectRoomAccess(Fixture::Board, Kivo::Simulation::RoomRole::Outcast));
    QTRY_VERIFY(!room || !room->getWebCollab());
    bool delivered = false;
    Fixture::service().whenDelivered([&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
    QVERIFY(!Fixture::service().share(roomShare));
    QVERIFY(Fixture::service().share(ownShare));
}

void SharesTest::thePresenterSendsTheUserOut_data()
{
    QTest::addColumn<QString>("room");
    QTest::newRow("a share with the user") << QString();
    QTest::newRow("a room's share") << QString(Fixture::Board);
}

void SharesTest::thePresenterSendsTheUserOut()
{
    QFETCH(QString, room);
    Fixture::SignedIn signedIn(ScreenSharing);
    QVERIFY(signedIn.isReady());
    Kivo::Simulation::Control control = Fixture::control();
    QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    if (!room.isEmpty()) {
        QVERIFY(control.injectRoomAccess(room, Kivo::Simulation::RoomRole::Member));
        signedIn.comms()->createGroupChat(room);
        QTRY_COMPARE(created.count(), 1);
        QTRY_COMPARE(Fixture::nextSession(created)->getChat()->getState(), int(Kivo::Controllers::ChatInterface::Active));
    }
    QVERIFY(control.injectShareStarted(Fixture::Dev, false, room) > 0);
    QTRY_COMPARE(created.count(), 1);
    QPointer<CommunicationSession> session = Fixture::nextSession(created);
    QTRY_VERIFY(shareOf(session));
    // Only a share the user watches is one she can be sent out of.
    QVERIFY(!control.injectShareDismissal(Fixture::Dev, room));
    WebcollabZyn* share = shareOf(session);
    share->acceptParticipantSession();
    QTRY_COMPARE(share->getState(), int(WebcollabBase::Viewing));
    QVERIFY(!control.injectShareDismissal(Fixture::Dev, room.isEmpty() ? QString(Fixture::Board) : QString()));

    QSignalSpy kicked(share, &WebcollabBase::kicked);
    QVERIFY(control.injectShareDismissal(Fixture::Dev, room));
    QTRY_COMPARE(kicked.count(), 1);
    QTRY_VERIFY(!session->getWebCollab());
    // The conversation stays for whoever tells the user.
    QVERIFY(session->chatActive());
    QVERIFY(!control.injectShareDismissal(Fixture::Dev, room));
}

void SharesTest::withoutTheServiceThereIsNoHandler()
{
    Fixture::SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    signedIn.comms()->createChat(QStringList{Fixture::Bob});
    QTRY_COMPARE(created.count(), 1);
    QVERIFY(!Fixture::nextSession(created)->getZynHandler());
}

QTEST_MAIN(SharesTest)
#include "tst_shares.moc"
