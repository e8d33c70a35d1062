// Calls of a signed-in session driven by the far end through the simulated service.
#include "conversation_fixture.h"

#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/GuestHelper.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Models/ActiveCommsFilter.h>
#include <Kivo/Models/ActiveCommsModel.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/Models/Timeline.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Sessions/SubSession.h>

#include <QAction>
#include <QPointer>

using namespace ConversationFixture;
using Kivo::Controllers::CommsSessionController;
using Kivo::Controllers::CommunicationSession;
using Kivo::MediaEngine::CallBasePtr;
using Kivo::Models::TimelineEntry;

// EndReason must be registered as a metatype because farEndRefusesTheCall_data and
// incomingCallLeavesItsHistoryEntry_data use it as a QTest column, and QFETCH reads it back.
Q_DECLARE_METATYPE(CallBasePtr::EndReason)

namespace {

// The far end's answers to a call the user placed.
enum class Refusal
{
    // Reject leads to injectRemoteReject and Busy to injectRemoteBusy in farEndRefusesTheCall;
    // each row of the data table pairs one of them with the end reason the call must report.
    Reject,
    Busy
};

// What happens to an incoming call.
enum class Outcome
{
    // Each value picks one branch of the switch in incomingCallLeavesItsHistoryEntry: the user
    // accepts, the user closes, or the far end hangs up first.
    Answered,
    Rejected,
    Missed
};

} // namespace

// Both enums are declared here, at global scope after the anonymous namespace has closed, because
// Q_DECLARE_METATYPE must be used outside any namespace; that is what lets them serve as test data
// columns.
Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(Outcome)

class CallsTest : public QObject
{
    Q_OBJECT

private slots:
    void outgoingCallRingsAnswersHoldsAndIsTransferred();
    // Qt Test runs each private slot as a test function; a slot whose name ends in _data fills the
    // rows, and the function of the same name then runs once per row.
    void farEndRefusesTheCall_data();
    void farEndRefusesTheCall();
    void incomingCallLeavesItsHistoryEntry_data();
    void incomingCallLeavesItsHistoryEntry();
    void secondCallAsksBeforeTheFirstIsHeld();
    void consultationCallJoinsTheFirstOne();
    void callsMergeIntoAConference();
    void parkedCallIsRetrieved();
    void recordingAndVideoFollowTheUser();
    void lostCallConnectionMarksTheCallAndComesBack();
    void activeCommunicationsListTheConversations();
    void aRecordingShowsOnTheCallsRow();
    void activeCommunicationsLetGoOfConversationsBeforeTheSessionEnds();
    void emergencyNumbersAreNotCalled();
    void waitingGuestsAreCountedUntilAnswered();
    void roomEnteredDuringACallAsksOnlyForItsAudio_data();
    void roomEnteredDuringACallAsksOnlyForItsAudio();

private:
    // Calls Bob and waits until he talks.
    CommunicationSession* callBob(SignedIn& signedIn);
};

// Nothing here answers on Bob's behalf, so this only succeeds when the simulated service answers
// by itself. It returns nullptr if no session is created synchronously, or if the call is not
// InCall within qWaitFor's default timeout of five seconds.
CommunicationSession* CallsTest::callBob(SignedIn& signedIn)
{
    // The spy must exist before createCall, because sessionCreated is emitted during that call.
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createCall({Bob}, false);
    // The spy is checked without waiting, so a session that is only created later counts as a
    // failure.
    if (created.isEmpty())
        return nullptr;
    CommunicationSession* session = nextSession(created);
    // The lambda captures the session pointer by value and polls the call's state while qWaitFor
    // spins the event loop.
    if (!QTest::qWaitFor([session] { return session->getCall()->getCallState() == CallBasePtr::InCall; }))
        return nullptr;
    return session;
}

void CallsTest::outgoingCallRingsAnswersHoldsAndIsTransferred()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    // With auto-answer off, the call stays in RemoteRinging until the test injects the far end's
    // answer itself.
    control().setAutoAnswer(false);
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    QSignalSpy ready(signedIn.comms(), &CommsSessionController::sessionReady);
    signedIn.comms()->createCall({Bob}, false);

    // sessionCreated is emitted synchronously inside createCall. Its second argument is false for
    // a call the user placed and true for the incoming call in incomingCallLeavesItsHistoryEntry.
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.first().at(1).toBool(), false);
    QCOMPARE(ready.size(), 1);
    // A QPointer turns null when the session is deleted, so the later check !session can detect
    // that the transfer tore the session down.
    QPointer<CommunicationSession> session = nextSession(created);
    QCOMPARE(session->getContact(), signedIn.contacts()->findByAddress(Bob));
    // The session's state is exactly the CallFlag bit: a call, with no other flag set.
    QCOMPARE(session->getState(), uint(CommunicationSession::CallFlag));
    // This reference is still read after the session is destroyed, for example for getEndReason
    // once the transfer is done.
    const Kivo::MediaEngine::Call call = session->getCallRef();
    QCOMPARE(call->getCallState(), CallBasePtr::Calling);
    QCOMPARE(call->getDisplayName(), QString("Bob Lind"));
    QCOMPARE(signedIn.comms()->getLastDialedNumber(), QString(Bob));

    // The spies are attached only after creation, so Calling is never recorded; that is why the
    // expected list below starts at RemoteRinging.
    QSignalSpy states(session.data(), &CommunicationSession::callStateChanged);
    QSignalSpy ringing(session.data(), &CommunicationSession::ringing);
    QSignalSpy opened(session.data(), &CommunicationSession::opened);
    QSignalSpy sessionStates(session.data(), &CommunicationSession::sessionStateChanged);
    QSignalSpy done(session.data(), &CommunicationSession::transferDone);
    // QTRY_COMPARE keeps processing events and retrying until the value matches or its timeout
    // runs out.
    QTRY_COMPARE(call->getCallState(), CallBasePtr::RemoteRinging);
    QCOMPARE(ringing.size(), 1);
    QVERIFY(opened.isEmpty());

    // The injection returns false when the simulated service cannot act on the call; QVERIFY turns
    // that into a test failure.
    QVERIFY(control().injectRemoteAnswer(call->getCallId()));
    QTRY_COMPARE(call->getCallState(), CallBasePtr::InCall);
    QCOMPARE(opened.size(), 1);
    QVERIFY(call->getStartTime().isValid());

    // Hold is asynchronous. The state is HoldPending at once and becomes OnHold only after the
    // service has confirmed.
    call->hold();
    QCOMPARE(call->getCallState(), CallBasePtr::HoldPending);
    QTRY_COMPARE(call->getCallState(), CallBasePtr::OnHold);
    // A remote hold on top of the user's own hold gives BothHold. Releasing the remote hold
    // returns to OnHold, not InCall, because the user's hold is still in place.
    QVERIFY(control().injectRemoteHold(call->getCallId(), true));
    QTRY_COMPARE(call->getCallState(), CallBasePtr::BothHold);
    QVERIFY(control().injectRemoteHold(call->getCallId(), false));
    QTRY_COMPARE(call->getCallState(), CallBasePtr::OnHold);
    call->unhold();
    QTRY_COMPARE(call->getCallState(), CallBasePtr::InCall);

    QSignalSpy muted(call.get(), &CallBasePtr::microphoneMutedChanged);
    // The second mute changes nothing and emits nothing, so mute, mute, unmute produces exactly 2
    // microphoneMutedChanged signals.
    call->mute();
    call->mute();
    QVERIFY(call->isMicrophoneMuted());
    call->unmute();
    QCOMPARE(muted.size(), 2);

    // Digit 1 is sent as "1", 10 as "*" and 11 as "#". The sequence "2a,#" adds "2,#": the "a"
    // does not appear in the resulting tones, giving "1*#2,#".
    call->sendDTMF(1);
    call->sendDTMF(10);
    call->sendDTMF(11);
    call->appendDTMFSequence("2a,#");
    QTRY_COMPARE(call->getTones(), QString("1*#2,#"));

    // A transfer to Chiara ends this call with reason Transferred, emits transferDone once and
    // destroys the session.
    call->transfer(Chiara);
    QTRY_VERIFY(!session);
    QCOMPARE(call->getEndReason(), CallBasePtr::Transferred);
    QCOMPARE(done.size(), 1);
    // The eight states are recorded in order: ringing, answer, the user's hold, the remote hold on
    // and off, unhold, and NotInACall when the transfer ends the call.
    QCOMPARE(statesOf(states), QList<int>({CallBasePtr::RemoteRinging, CallBasePtr::InCall, CallBasePtr::HoldPending,
                                            CallBasePtr::OnHold, CallBasePtr::BothHold, CallBasePtr::OnHold,
                                            CallBasePtr::InCall, CallBasePtr::NotInACall}));
    // The conversation held a call until it ended, and then nothing.
    QCOMPARE(sessionStates.last().at(1).toUInt(), uint(CommunicationSession::CallFlag));
    QCOMPARE(sessionStates.last().at(2).toUInt(), uint(CommunicationSession::Empty));
}

void CallsTest::farEndRefusesTheCall_data()
{
    // Each row names how the far end refuses and the end reason the closed call must then carry.
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<CallBasePtr::EndReason>("reason");

    QTest::newRow("rejected") << Refusal::Reject << CallBasePtr::Rejected;
    QTest::newRow("busy") << Refusal::Busy << CallBasePtr::Busy;
}

void CallsTest::farEndRefusesTheCall()
{
    QFETCH(Refusal, refusal);
    QFETCH(CallBasePtr::EndReason, reason);

    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    control().setAutoAnswer(false);
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    // The true argument makes this a video call, which is why the call starts in VideoCalling.
    signedIn.comms()->createCall({Chiara}, true);
    QPointer<CommunicationSession> session = nextSession(created);
    QVERIFY(session);
    const Kivo::MediaEngine::Call call = session->getCallRef();
    QCOMPARE(call->getVideoState(), CallBasePtr::VideoCalling);
    QTRY_COMPARE(call->getCallState(), CallBasePtr::RemoteRinging);
    // The spies are attached to the call rather than the session, because the session is destroyed
    // once the call closes.
    QSignalSpy closed(call.get(), &CallBasePtr::closed);
    QSignalSpy opened(call.get(), &CallBasePtr::opened);
    QVERIFY(refusal == Refusal::Reject ? control().injectRemoteReject(call->getCallId())
                                       : control().injectRemoteBusy(call->getCallId()));
    QTRY_COMPARE(closed.size(), 1);
    QVERIFY(opened.isEmpty());
    QCOMPARE(call->getEndReason(), reason);
    // The video state falls back to NoVideo when the call ends without ever opening.
    QCOMPARE(call->getVideoState(), CallBasePtr::NoVideo);
    QTRY_VERIFY(!session);
    // No call is left behind in the call controller after a refusal.
    QVERIFY(signedIn.session()->callController()->getCalls().isEmpty());
}

void CallsTest::incomingCallLeavesItsHistoryEntry_data()
{
    // Answered and missed calls both end with RemoteHungUp; only the missed column tells them
    // apart in the history entry.
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<CallBasePtr::EndReason>("reason");
    QTest::addColumn<bool>("missed");

    QTest::newRow("answered") << Outcome::Answered << CallBasePtr::RemoteHungUp << false;
    QTest::newRow("rejected") << Outcome::Rejected << CallBasePtr::Rejected << false;
    QTest::newRow("missed") << Outcome::Missed << CallBasePtr::RemoteHungUp << true;
}

void CallsTest::incomingCallLeavesItsHistoryEntry()
{
    QFETCH(Outcome, outcome);
    QFETCH(CallBasePtr::EndReason, reason);
    QFETCH(bool, missed);

    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    // The timeline combines contacts, the call history and the live call controller, so the
    // finished call appears in it as one more row.
    Kivo::Models::Timeline timeline(signedIn.session()->contactsManager(), nullptr,
                                    signedIn.session()->vyxCallHistoryController(), signedIn.session()->callController(),
                                    Kivo::Models::Timeline::NoVoiceMail, false);
    // The timeline starts with three rows of existing history; the call under test must add a
    // fourth.
    QTRY_COMPARE(timeline.rowCount(), 3);
    // The count before the call is kept so that only the change is checked at the end: +1 for a
    // missed call, +0 otherwise.
    const int missedBefore = timeline.missedCallCount();

    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    QSignalSpy incoming(signedIn.session()->callController(), &Kivo::MediaEngine::CallControllerBase::incomingCall);
    // The caller's number finds its contact.
    const int callId = control().injectIncomingCall("+1 555 0102");
    QTRY_COMPARE(created.size(), 1);
    QCOMPARE(incoming.size(), 1);
    QCOMPARE(created.first().at(1).toBool(), true);
    QPointer<CommunicationSession> session = nextSession(created);
    QCOMPARE(session->getContact(), signedIn.contacts()->findByAddress(Chiara));
    const Kivo::MediaEngine::Call call = session->getCallRef();
    QCOMPARE(call->getCallState(), CallBasePtr::Incoming);
    QVERIFY(call->isIncoming());
    // The injected incoming call carries audio only.
    QVERIFY(session->isOnlyAudioCall());

    switch (outcome) {
    case Outcome::Answered:
        call->accept();
        QTRY_COMPARE(call->getCallState(), CallBasePtr::InCall);
        QVERIFY(control().injectRemoteHangUp(callId));
        break;
    case Outcome::Rejected:
        // Closing an incoming call that was never answered rejects it: the state is Disconnecting
        // at once and the end reason becomes Rejected.
        call->close();
        QCOMPARE(call->getCallState(), CallBasePtr::Disconnecting);
        break;
    case Outcome::Missed:
        // The far end gives up before anyone answers, which makes the call missed.
        QVERIFY(control().injectRemoteHangUp(callId));
        break;
    }
    QTRY_VERIFY(!session);
    QCOMPARE(call->getEndReason(), reason);

    QTRY_COMPARE(timeline.rowCount(), 4);
    // Row 0 holds the call that has just ended, an incoming call from Chiara.
    const auto* entry = timeline.data(timeline.index(0), Kivo::Models::Timeline::EntryRole).value<TimelineEntry*>();
    QCOMPARE(entry->getType(), int(TimelineEntry::Call));
    QCOMPARE(entry->getDirection(), int(TimelineEntry::Incoming));
    QCOMPARE(entry->isMissed(), missed);
    QCOMPARE(entry->getDisplayName(), QString("Chiara Rossi"));
    // Only a missed call marks the entry as new communication.
    QCOMPARE(entry->hasNewComms(), missed);
    QCOMPARE(timeline.missedCallCount(), missedBefore + (missed ? 1 : 0));
}

void CallsTest::secondCallAsksBeforeTheFirstIsHeld()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    CommunicationSession* first = callBob(signedIn);
    QVERIFY(first);
    Kivo::MediaEngine::CallControllerBase* calls = signedIn.session()->callController();

    // Refused: nothing is placed and the first call goes on.
    auto refuse = connect(calls, &Kivo::MediaEngine::CallControllerBase::confirmCall,
                          [](const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&, bool& ok) { ok = false; });
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    // Because Bob's call is in progress, createCall emits confirmCall. The lambda sets ok to false
    // through the reference, so nothing is created and Bob's call stays InCall.
    signedIn.comms()->createCall({Dev}, false);
    QVERIFY(created.isEmpty());
    QCOMPARE(first->getCall()->getCallState(), CallBasePtr::InCall);
    // The lambda is disconnected so that it cannot veto the confirmations later in this test.
    disconnect(refuse);

    // A call arriving meanwhile waits; answering asks, and the answer holds the first call.
    QSignalSpy asked(calls, &Kivo::MediaEngine::CallControllerBase::confirmIncomingCall);
    // An incoming call that arrives during another call waits in WaitingForUs instead of ringing
    // normally.
    control().injectIncomingCall(Chiara);
    QTRY_COMPARE(created.size(), 1);
    CommunicationSession* second = nextSession(created);
    QCOMPARE(second->getCall()->getCallState(), CallBasePtr::WaitingForUs);
    // Accepting does not connect the call yet. It emits confirmIncomingCall with the current call
    // as its second argument and leaves the waiting call flagged as waiting for an answer.
    second->getCall()->accept();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().at(1).value<Kivo::MediaEngine::Call>(), first->getCallRef());
    QCOMPARE(second->getCall()->getCallState(), CallBasePtr::WaitingForUs);
    QVERIFY(second->getCall()->isWaitingForAnswer());
    // Confirmed, the answer is on its way: the call rings on until the service connects it,
    // but waits for no answer, and a second one is neither asked about nor sent.
    QSignalSpy waiting(second->getCall(), &CallBasePtr::waitingForAnswerChanged);
    // cbCallConfirmed stands for the confirmation arriving. It clears the waiting flag, which
    // emits waitingForAnswerChanged exactly once, while the state remains WaitingForUs.
    second->getCall()->cbCallConfirmed();
    QCOMPARE(second->getCall()->getCallState(), CallBasePtr::WaitingForUs);
    QVERIFY(!second->getCall()->isWaitingForAnswer());
    QCOMPARE(waiting.count(), 1);
    // A second accept after confirmation does not ask again (asked stays at 1), does not toggle
    // the waiting flag again, and carries the call on to InCall.
    second->getCall()->accept();
    QCOMPARE(asked.size(), 1);
    QTRY_COMPARE(second->getCall()->getCallState(), CallBasePtr::InCall);
    QCOMPARE(waiting.count(), 1);
    // Answering the waiting call has put Bob's call on hold.
    QCOMPARE(first->getCall()->getCallState(), CallBasePtr::OnHold);
}

void CallsTest::consultationCallJoinsTheFirstOne()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QPointer<CommunicationSession> first = callBob(signedIn);
    QVERIFY(first);
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    // The second session is created synchronously. Both sides record the link between them, and
    // the first call starts going on hold at once (HoldPending).
    first->createSecondCall(Chiara, true);
    QCOMPARE(created.size(), 1);
    QPointer<CommunicationSession> second = nextSession(created);
    QVERIFY(second->getHasAssociatedFirstCall());
    QVERIFY(first->hasAssociatedSecondCall());
    QCOMPARE(first->getCall()->getCallState(), CallBasePtr::HoldPending);
    QTRY_COMPARE(second->getCall()->getCallState(), CallBasePtr::InCall);

    QString reason;
    // The two linked sessions must allow a transfer before transferCall is used.
    QVERIFY(first->canTransferWith(second, false, reason));
    // Transferring from the second session joins Bob and Chiara. Both sessions are then destroyed
    // and the simulated service ends with no calls.
    second->transferCall(QString());
    QTRY_VERIFY(!first && !second);
    QCOMPARE(service().calls().size(), 0);
}

void CallsTest::callsMergeIntoAConference()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QPointer<CommunicationSession> first = callBob(signedIn);
    QVERIFY(first);
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    // No confirmCall handler is connected, so the second call goes ahead without a question.
    signedIn.comms()->createCall({Chiara}, false);
    QPointer<CommunicationSession> second = nextSession(created);
    QTRY_COMPARE(second->getCall()->getCallState(), CallBasePtr::InCall);
    // Bob's call is brought back so that both calls are InCall before the merge options are
    // checked.
    first->getCall()->unhold();
    QTRY_COMPARE(first->getCall()->getCallState(), CallBasePtr::InCall);

    QString reason;
    // There is one way to merge with the other session and none with the session itself.
    QCOMPARE(first->getConferencingOptions(second, false, reason), 1);
    QCOMPARE(first->getConferencingOptions(first, false, reason), 0);
    // The "Conference with" entry of the menu names both conversations.
    QAction entry;
    // The action's data names the kind of action. The two session URIs travel as dynamic
    // properties under the controller's originator and destination keys; toLatin1 is needed
    // because setProperty takes a const char* name.
    entry.setData(int(Kivo::Actions::Action::Conference));
    entry.setProperty(CommsSessionController::getOriginatorKey().toLatin1(), first->uri());
    entry.setProperty(CommsSessionController::getDestinationKey().toLatin1(), second->uri());
    // Triggering the action routes it into the contacts' handler in the same way a menu entry
    // would.
    QObject::connect(&entry, &QAction::triggered, signedIn.contacts(), &Kivo::Contacts::Contacts::handleCommsCustomActions);
    entry.trigger();
    // The merge destroys the second session and turns the first into a group audio conference with
    // two participants besides the user.
    QTRY_VERIFY(!second);
    QTRY_VERIFY(first->isGroup());
    QVERIFY(first->getCall()->isConferenceCall());
    QCOMPARE(first->getCall()->getCallType(), CallBasePtr::AudioConference);
    QCOMPARE(first->getState(), uint(CommunicationSession::CallFlag | CommunicationSession::Conference));
    QCOMPARE(first->getParticipants()->getParticipantsExcludeSelf().size(), 2);
}

// The user parks Bob's call on her own number; a call to the retrieval code then talks to Bob
// again, and a second one finds nothing parked.
void CallsTest::parkedCallIsRetrieved()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QPointer<CommunicationSession> session = callBob(signedIn);
    QVERIFY(session);
    // Parking ends Bob's call and destroys its session; the service records Bob as the parked
    // party under the key queried below.
    session->parkCall(QString());
    QTRY_VERIFY(!session);
    QCOMPARE(service().parkedParty(QString()), QString(Bob));

    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    // Retrieval creates its session synchronously, as a call to the service's park retrieval code.
    signedIn.comms()->retrieveParkedCall(false);
    QCOMPARE(created.size(), 1);
    const QPointer<CommunicationSession> retrieved = nextSession(created);
    QCOMPARE(retrieved->getCall()->getRemoteAddress(),
             QString::fromLatin1(Kivo::Simulation::Service::ParkRetrievalCode));
    QTRY_COMPARE(retrieved->getCall()->getCallState(), CallBasePtr::InCall);
    // The service connects the retrieval call to Bob and empties the park slot.
    QCOMPARE(service().call(retrieved->getCall()->getCallId())->connectedTo, QString(Bob));
    QVERIFY(service().parkedParty(QString()).isEmpty());
}

void CallsTest::recordingAndVideoFollowTheUser()
{
    SignedIn signedIn({{77, true}});
    QVERIFY(signedIn.isReady());
    CommunicationSession* session = callBob(signedIn);
    QVERIFY(session);
    CallBasePtr* call = session->getCall();
    // In OnDemandWithStop mode a click toggles between recording and paused, and a separate stop
    // action ends the recording.
    QCOMPARE(session->getCallRecordMode(), int(CommunicationSession::OnDemandWithStop));
    QSignalSpy recording(session, &CommunicationSession::callRecordingStateChanged);
    // Start, pause and stop each change the recording state once, which gives the 3 signals
    // counted below.
    session->callRecordClicked();
    QTRY_COMPARE(call->getCallRecordingState(), int(CallBasePtr::Recording));
    session->callRecordClicked();
    QTRY_COMPARE(call->getCallRecordingState(), int(CallBasePtr::RecordingPaused));
    session->callRecordStopClicked();
    QTRY_COMPARE(call->getCallRecordingState(), int(CallBasePtr::NotRecording));
    QCOMPARE(recording.size(), 3);

    // The far end offers video: the call updates until the user answers.
    QSignalSpy requests(session, &CommunicationSession::addVideoRequest);
    // While the far end's video offer is unanswered, the call reports VideoUpdating; answering
    // with audio only returns it to NoVideo.
    QVERIFY(control().injectVideoRequest(call->getCallId()));
    QTRY_COMPARE(requests.size(), 1);
    QVERIFY(call->isUpdatingVideo());
    QCOMPARE(call->getVideoState(), CallBasePtr::VideoUpdating);
    call->acceptAudioOnly();
    QTRY_VERIFY(!call->isUpdatingVideo());
    QCOMPARE(call->getVideoState(), CallBasePtr::NoVideo);

    // This spy is attached after the audio-only answer, so only the video the user adds is
    // counted.
    QSignalSpy video(session, &CommunicationSession::videoStateChanged);
    call->addVideo();
    QTRY_COMPARE(call->getVideoState(), CallBasePtr::VideoActive);
    QCOMPARE(call->getCallType(), CallBasePtr::VideoCall);
    QCOMPARE(video.size(), 1);
    // The size starts at -1 by -1, so the compare only passes if getVideoSize actually wrote the
    // 640 by 480 of the simulated video.
    QSize size(-1, -1);
    QVERIFY(call->getVideoSize(size));
    QCOMPARE(size, QSize(640, 480));
    QVERIFY(!session->isOnlyAudioCall());
}

void CallsTest::lostCallConnectionMarksTheCallAndComesBack()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    CommunicationSession* session = callBob(signedIn);
    QVERIFY(session);
    CallBasePtr* call = session->getCall();
    QSignalSpy lost(call, &CallBasePtr::sessionLostChanged);
    QSignalSpy subSessions(signedIn.session(), &Kivo::Sessions::SessionManagerBase::subSessionStateChanged);

    // Losing the link marks the call as session lost and reports the sub-session as Failed through
    // the third signal argument.
    QVERIFY(control().injectLinkLost(0));
    QTRY_VERIFY(call->isSessionLost());
    QTRY_COMPARE(subSessions.size(), 1);
    QCOMPARE(subSessions.first().at(2).value<Kivo::Sessions::SubSession::State>(), Kivo::Sessions::SubSession::Failed);
    // Without the connection nobody new can be called; the call itself goes on.
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    // While the link is lost createCall creates nothing, yet the existing call stays InCall.
    signedIn.comms()->createCall({Chiara}, false);
    QVERIFY(created.isEmpty());
    QCOMPARE(call->getCallState(), CallBasePtr::InCall);

    // Restoring the link clears the flag, which makes 2 sessionLostChanged signals in total, and
    // the sub-session reports Connected.
    QVERIFY(control().injectLinkRestored(0));
    QTRY_VERIFY(!call->isSessionLost());
    QCOMPARE(lost.size(), 2);
    QTRY_COMPARE(subSessions.size(), 2);
    QCOMPARE(subSessions.last().at(2).value<Kivo::Sessions::SubSession::State>(), Kivo::Sessions::SubSession::Connected);
}

void CallsTest::activeCommunicationsListTheConversations()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Models::ActiveCommsModel model(signedIn.comms());
    Kivo::Models::ActiveCommsFilter filter;
    filter.setSourceModel(&model);
    // Sorting the filter is what puts the call row ahead of the chat row checked below.
    filter.sort(0);
    QSignalSpy select(&model, &Kivo::Models::ActiveCommsModel::selectActiveSession);
    QSignalSpy counted(&filter, &Kivo::Models::ActiveCommsFilter::countChanged);

    // The chat's row appears synchronously, but hasCall stays false because a chat is not a call.
    signedIn.comms()->createChat({Chiara});
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!counted.isEmpty());
    // A chat is no call.
    QVERIFY(!model.hasCall());
    // A conversation whose party changes shows the new one: once what the chat's opening set
    // off has been drawn, the change alone redraws its row.
    bool delivered = false;
    // The test waits until the service has delivered everything, then processes pending events, so
    // that the rows spy below catches only the redraw caused by contactChanged.
    service().whenDelivered([&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
    QCoreApplication::processEvents();
    QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
    emit signedIn.comms()->commsList().first()->contactChanged();
    QTRY_VERIFY(!rows.isEmpty());
    // The call adds a second row, and the model asks once for it to become the selected session.
    CommunicationSession* call = callBob(signedIn);
    QVERIFY(call);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(select.size(), 1);
    QVERIFY(model.hasCall());
    // The call comes first; closed, the list keeps only the call.
    QCOMPARE(filter.index(0, 0).data(Kivo::Models::ActiveCommsModel::SessionRole).value<QObject*>(), call);
    QCOMPARE(filter.index(0, 0).data(Kivo::Models::ActiveCommsModel::ItemKindRole).toInt(), 2);
    QCOMPARE(filter.activeCallCommsSession(), call);
    // With open set to false the filter keeps just the call row. Closing the call leaves the model
    // with only the chat and the filter with none.
    filter.setOpen(false);
    QCOMPARE(filter.rowCount(), 1);
    call->getCall()->close();
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(filter.rowCount(), 0);
    QVERIFY(!filter.activeCallCommsSession());
}

// The row of a call marks its recording: started, the row is drawn again.
void CallsTest::aRecordingShowsOnTheCallsRow()
{
    SignedIn signedIn({{77, true}});
    QVERIFY(signedIn.isReady());
    Kivo::Models::ActiveCommsModel model(signedIn.comms());
    CommunicationSession* call = callBob(signedIn);
    QVERIFY(call);
    QTRY_COMPARE(call->getCall()->getCallState(), Kivo::MediaEngine::CallBasePtr::InCall);
    // The same draining as in activeCommunicationsListTheConversations: what the call set off is
    // drawn first, so the spy sees only the redraw that recording causes.
    bool delivered = false;
    service().whenDelivered([&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
    QCoreApplication::processEvents();
    QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
    call->callRecordClicked();
    QTRY_COMPARE(call->getCall()->getCallRecordingState(), int(Kivo::MediaEngine::CallBasePtr::Recording));
    QTRY_VERIFY(!rows.isEmpty());
}

void CallsTest::activeCommunicationsLetGoOfConversationsBeforeTheSessionEnds()
{
    // Holding the sign-in in a unique_ptr lets the test tear it down in the middle of the test
    // with reset.
    auto signedIn = std::make_unique<SignedIn>();
    QVERIFY(signedIn->isReady());
    Kivo::Models::ActiveCommsModel model(signedIn->comms());
    signedIn->comms()->createChat({Chiara});
    QVERIFY(callBob(*signedIn));
    QCOMPARE(model.rowCount(), 2);

    // A view reads every row it shows: none may be left of a conversation being destroyed.
    QList<int> rowsLeft;
    // Each session's destroyed handler records the model's row count at that moment. rowsLeft and
    // model are declared before the reset, so both are still alive when the handlers run.
    for (CommunicationSession* session : signedIn->comms()->commsList())
        connect(session, &QObject::destroyed, [&] { rowsLeft.append(model.rowCount()); });
    signedIn.reset();
    // One zero for each of the two sessions: the model had dropped every row before either session
    // was destroyed.
    QCOMPARE(rowsLeft, QList<int>({0, 0}));
}

void CallsTest::emergencyNumbersAreNotCalled()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    QSignalSpy emergency(signedIn.comms(), &CommsSessionController::emergencyCallNotification);
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    // The number is written with dashes. The controller still raises one emergency notification
    // and creates neither a session nor a call.
    signedIn.comms()->createCall({"9-1-1"}, false);
    QCOMPARE(emergency.size(), 1);
    QVERIFY(created.isEmpty());
    QVERIFY(signedIn.session()->callController()->getCalls().isEmpty());
}

void CallsTest::waitingGuestsAreCountedUntilAnswered()
{
    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    Kivo::Controllers::GuestHelper* guests = signedIn.comms()->guestHelper();
    QVERIFY(guests);
    QCOMPARE(guests->pendingGuestsCount(), 0);
    QCOMPARE(guests->pendingGuestsCountText(), QString());
    QPointer<CommunicationSession> session = callBob(signedIn);
    QVERIFY(session);
    QSignalSpy changed(guests, &Kivo::Controllers::GuestHelper::pendingGuestsChanged);
    // The guests are local objects passed by address; they live until the end of the test.
    Kivo::Contacts::IContact ann(101, "Ann");
    Kivo::Contacts::IContact ben(102, "Ben");
    // Two guests ask to enter the room; asking twice counts once.
    emit session->showGuestNotification(session, &ann);
    emit session->showGuestNotification(session, &ben);
    emit session->showGuestNotification(session, &ann);
    QCOMPARE(guests->pendingGuestsCount(), 2);
    QCOMPARE(guests->pendingGuestsCountText(), QString("2"));
    QCOMPARE(changed.count(), 2);
    // An answer takes one off; a session that goes takes its guests along.
    emit session->hideGuestNotification(session, &ann);
    QCOMPARE(guests->pendingGuestsCount(), 1);
    QCOMPARE(changed.count(), 3);
    // Closing the session drops its remaining guest, and the count text is empty again, just as it
    // was at the start.
    session->close();
    QTRY_VERIFY(!session);
    QCOMPARE(guests->pendingGuestsCount(), 0);
    QCOMPARE(guests->pendingGuestsCountText(), QString());
}

void CallsTest::roomEnteredDuringACallAsksOnlyForItsAudio_data()
{
    QTest::addColumn<QString>("audio");
    QTest::addColumn<int>("asked");

    // An empty audio address and one made only of spaces both count as a room without audio, so no
    // question is asked.
    QTest::newRow("chat alone") << QString() << 0;
    QTest::newRow("blank audio") << QString("  ") << 0;
    QTest::newRow("with its audio") << QString("+15550190") << 1;
}

void CallsTest::roomEnteredDuringACallAsksOnlyForItsAudio()
{
    QFETCH(QString, audio);
    QFETCH(int, asked);

    SignedIn signedIn;
    QVERIFY(signedIn.isReady());
    CommunicationSession* first = callBob(signedIn);
    QVERIFY(first);
    Kivo::MediaEngine::CallControllerBase* calls = signedIn.session()->callController();
    // Whether to hold the call on is asked only for a call the room brings; turned down, the
    // call goes on.
    int questions = 0;
    // The handler counts every question and refuses each one, so Bob's call must stay InCall.
    auto refuse = connect(calls, &Kivo::MediaEngine::CallControllerBase::confirmCall,
                          [&questions](const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&, bool& ok) {
                              ++questions;
                              ok = false;
                          });
    // The guard disconnects on every exit, including a failed QCOMPARE, so the lambda never runs
    // after the local questions counter is gone.
    auto guard = qScopeGuard([&] { disconnect(refuse); });
    QSignalSpy created(signedIn.comms(), &CommsSessionController::sessionCreated);
    signedIn.comms()->createMyRoomSession(audio, Design, QString());
    QTRY_COMPARE(created.size(), 1);
    // Whatever the audio, the new session carries the room's chat.
    QVERIFY(nextSession(created)->getChat());
    QCOMPARE(questions, asked);
    QCOMPARE(first->getCall()->getCallState(), CallBasePtr::InCall);
}

// QTEST_MAIN supplies main and runs every test slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CallsTest)
#include "tst_calls.moc"
