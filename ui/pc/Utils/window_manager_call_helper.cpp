/*
 * Ties the call engine to the desktop UI. It starts and stops the incoming ringer and the
 * ring-back tone through QActions, and shows incoming-call pop-ups and "Confirm Call" questions.
 * It opens call windows and video, shows one error box per kind, and works out the name each call
 * is shown under. Initialize must run first: it stores the session manager, factory, window
 * manager and notifications that most slots read, and wires the controllers' signals.
 * connectSession and connectCall wire each session, window and call once, tracked in sets emptied
 * as objects die. m_ConfirmBox and m_PendingIncomingCall hold the single open incoming-call
 * question.
 */
#include "Utils/window_manager_call_helper.h"

#include "Dialogs/message_window.h"
#include "Providers/factory.h"
#include "Utils/bidi_text.h"
#include "Utils/communications_window_manager.h"
#include "Utils/sounds_player.h"
#include "Utils/string_helper.h"
#include "Utils/windowmanager.h"
#include "Widgets/Custom/video_call.h"
#include "Widgets/Notifications/notification_manager.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/notifications/communication_notification.h"

#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/ExecutiveHandler.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/MediaEngine/IMediaHandlerVideo.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Utils/PhoneNumberParser.h>
#include <Tesk/Printable.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <memory>

namespace Utils {

namespace {

using Kivo::MediaEngine::CallBasePtr;

// No session manager gives no config, and configItem then reads false.
const Kivo::Configuration::Config* configOf(const Kivo::Sessions::SessionManagerBase* session)
{
    return session ? session->getConfig() : nullptr;
}

// A missing URI gives an empty user part, which callers treat as "nothing to show".
QString userPart(const Tesk::Sip::UriPtr& uri)
{
    return uri ? uri->Username().toQString() : QString();
}

} // namespace

// The third field picks the box kind in showBox: true for a warning, false for information. A
// value outside the enum gives an empty text.
WindowManagerCallHelper::BoxText WindowManagerCallHelper::boxText(ErrorBox box, const QString& argument)
{
    const QString deviceHint = tr("Please confirm that your audio device is connected and working.");
    switch (box) {
    case EmergencyCall:
        return {tr("Call Failed"), tr("Emergency calls are not supported. Please use another phone."), false};
    case VideoFailed:
        return {tr("Video Call Failed"),
                tr("Unable to start video, please check that other applications are not using the camera. Please "
                   "also ensure that your web-camera drivers are up to date."),
                true};
    case JoiningRoom:
        return {tr("Error Joining Room"), tr("%1's room is not available.").arg(BidiText::isolated(argument)), true};
    case SipCallError:
        // For argument "bob" the text reads "Action failed: bob", the name isolated so
        // right-to-left text cannot reorder it.
        return {tr("Call Failed"), tr("%1: %2").arg(tr("Action failed"), BidiText::isolated(argument)), true};
    case VyxCallError:
        // The text arrives fully built by StringHelper::conferenceErrorText.
        return {tr("Call to Phone failed!"), argument, true};
    case AudioDevice:
        return {tr("Audio Device Error"), tr("Could not detect a working audio device. %1").arg(deviceHint), true};
    case OutputDevice:
        return {tr("Output Device Error"), tr("Could not detect a working output device. %1").arg(deviceHint), true};
    case InputDevice:
        return {tr("Input Device Error"), tr("Could not detect a working input device. %1").arg(deviceHint), true};
    case TransferFailed:
        return {tr("Error Transferring Call"),
                tr("There was an error while transferring your call. Please check the number and try again."), false};
    }
    return {};
}

// The players and actions are children of the helper, so they go with it; the URI parser is
// rebuilt in Initialize.
WindowManagerCallHelper::WindowManagerCallHelper(QObject* parent)
    : QObject(parent)
    , m_UriParser(nullptr)
    , m_IncomingCallPlayer(new Sounds::IncomingCallPlayer(this))
    , m_PlayIncomingAction(new QAction(this))
    , m_StopIncomingAction(new QAction(this))
    , m_RingBackPlayer(new Sounds::TemporaryFilePlayer(":/sounds/calling.wav", this))
    , m_PlayRingBackAction(new QAction(this))
    , m_StopRingBackAction(new QAction(this))
{
    // Engine signals stop a tone by triggering an action: the players have no other way in.
    CHECKED_CONNECT(m_PlayIncomingAction, SIGNAL(triggered(bool)), m_IncomingCallPlayer, SLOT(play()));
    CHECKED_CONNECT(m_StopIncomingAction, SIGNAL(triggered(bool)), m_IncomingCallPlayer, SLOT(stop()));
    CHECKED_CONNECT(m_PlayRingBackAction, SIGNAL(triggered(bool)), m_RingBackPlayer, SLOT(play()));
    CHECKED_CONNECT(m_StopRingBackAction, SIGNAL(triggered(bool)), m_RingBackPlayer, SLOT(stop()));
    // The incoming player learns whether another call is running, so it can choose between ringer
    // and waiting tone.
    CHECKED_CONNECT(this, SIGNAL(preferencesChanged(bool)), m_IncomingCallPlayer, SLOT(onPreferencesChanged(bool)));
    m_IncomingCallPlayer->setLoops(-1);
    m_RingBackPlayer->setLoops(-1);
}

bool WindowManagerCallHelper::Initialize(Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                                         Kivo::Sessions::SessionManagerBase* sessionManager,
                                         Providers::Factory* factory, CommunicationsWindowManager* manager,
                                         NotificationManager* notifications)
{
    // Compared by raw pointer, so calling Initialize again with the same contacts keeps the held
    // pointer.
    if (contacts.data() != m_Contacts.data())
        m_Contacts = contacts;
    m_SessionManager = sessionManager;
    // Rebuilt from the session's config each time; a null session manager gives a parser without
    // config.
    m_UriParser = Kivo::Utils::SipUriParser(configOf(sessionManager));
    m_Factory = factory;
    m_Manager = manager;
    m_Notifications = notifications;
    // Without a session manager the pointers are stored but nothing is wired; the result is still
    // true.
    if (!sessionManager)
        return true;

    if (Kivo::MediaEngine::CallControllerBase* calls = sessionManager->callController()) {
        CHECKED_CONNECT(calls,
                        SIGNAL(confirmCall(const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&, bool&)),
                        this, SLOT(confirmNewCall(const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&, bool&)));
        // A call another program asks for is asked about without a wait of the asker's: as fast
        // as it asks, one question at a time.
        CHECKED_CONNECT(calls,
                        SIGNAL(confirmRequestedCall(const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&)),
                        this,
                        SLOT(confirmRequestedCall(const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&)));
        CHECKED_CONNECT(calls,
                        SIGNAL(confirmIncomingCall(const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&)),
                        this,
                        SLOT(confirmIncomingCall(const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&)));
        // Queued, so the box opens after the engine's emitting code has returned.
        CHECKED_CONNECT(calls, SIGNAL(failedToStartVideo()), this, SLOT(failedToStartVideo()), Qt::QueuedConnection);
        // The engine reports a ringing call as active too: the helper decides what counts as
        // a call to wait behind, else the first call's ringer would turn to the waiting tone.
        CHECKED_CONNECT(calls, SIGNAL(activeCalls(bool)), this, SLOT(onPreferencesChanged()), Qt::QueuedConnection);
        // A failed conference add is treated as a SIP error, and handleSipCallError shows a box
        // only for code 403.
        CHECKED_CONNECT(calls, SIGNAL(addingParticipantCallToConferenceFailed(int, const QString&)), this,
                        SLOT(handleSipCallError(int, const QString&)));
        CHECKED_CONNECT(calls, SIGNAL(audioDeviceError(Kivo::MediaEngine::IMediaHandlerAudio::AvailableAudioDevices)),
                        this, SLOT(onAudioDeviceError(Kivo::MediaEngine::IMediaHandlerAudio::AvailableAudioDevices)));
        // The audio handler's signal carries no device list and reaches the overload that always
        // reports no audio device.
        if (Kivo::MediaEngine::IMediaHandlerAudio* audio = calls->GetMediaHandlerAudio())
            CHECKED_CONNECT(audio, SIGNAL(audioDeviceError()), this, SLOT(onAudioDeviceError()));
    }
    if (Kivo::Controllers::CommsSessionController* sessions = sessionManager->commsSessionController()) {
        CHECKED_CONNECT(sessions, SIGNAL(emergencyCallNotification()), this, SLOT(emergencyCallNotification()));
        CHECKED_CONNECT(sessions, SIGNAL(callTransferred(Kivo::Controllers::CommunicationSession*)), this,
                        SLOT(callTransferredTo(Kivo::Controllers::CommunicationSession*)));
        CHECKED_CONNECT(sessions, SIGNAL(errorJoiningRoom(const QString&)), this, SLOT(errorJoiningRoom(const QString&)));
    }
    if (Kivo::Vyx::VyxCallback* callControl = sessionManager->vyxCallback())
        CHECKED_CONNECT(callControl, SIGNAL(requestVyxCallErrorDialog(Kivo::Vyx::VyxCallback::Error)), this,
                        SLOT(handleVyxCallError(Kivo::Vyx::VyxCallback::Error)));
    return true;
}

// Returns true only the first time an object is seen. The destroyed hook forgets it, so a new
// object at the same address is wired again. The set is a member captured by reference, and the
// connection's context is the helper, so the lambda never outlives it.
bool WindowManagerCallHelper::firstConnection(QSet<const QObject*>& connected, QObject* object)
{
    if (connected.contains(object))
        return false;
    connected.insert(object);
    connect(object, &QObject::destroyed, this, [&connected, object] { connected.remove(object); });
    return true;
}

// Wired once per session; UniqueConnection also keeps a slot from being attached twice by another
// path.
void WindowManagerCallHelper::connectSession(Kivo::Controllers::CommunicationSession* session)
{
    if (!session || !firstConnection(m_ConnectedSessions, session))
        return;
    const auto unique = Qt::UniqueConnection;
    CHECKED_CONNECT(session, SIGNAL(addVideoRequest(const Kivo::MediaEngine::Call&)), this,
                    SLOT(addVideoRequest(const Kivo::MediaEngine::Call&)), unique);
    CHECKED_CONNECT(session, SIGNAL(ringing(const Kivo::MediaEngine::Call&)), this,
                    SLOT(ringing(const Kivo::MediaEngine::Call&)), unique);
    // On closed and opened, the ring-back stops before the helper's own slot runs.
    CHECKED_CONNECT(session, SIGNAL(closed()), m_StopRingBackAction, SLOT(trigger()), unique);
    CHECKED_CONNECT(session, SIGNAL(closed()), this, SLOT(cbCallClosed()), unique);
    CHECKED_CONNECT(session, SIGNAL(opened()), m_StopRingBackAction, SLOT(trigger()), unique);
    CHECKED_CONNECT(session, SIGNAL(opened()), this, SLOT(cbCallOpened()), unique);
    CHECKED_CONNECT(session, SIGNAL(earlymediaReceived()), m_StopRingBackAction, SLOT(trigger()));
    CHECKED_CONNECT(session,
                    SIGNAL(callStateChanged(Kivo::MediaEngine::CallBasePtr*, Kivo::MediaEngine::CallBasePtr::CallState)),
                    this, SLOT(callStateChanged(Kivo::MediaEngine::CallBasePtr*)), unique);
    CHECKED_CONNECT(session,
                    SIGNAL(videoStateChanged(Kivo::MediaEngine::CallBasePtr*, Kivo::MediaEngine::CallBasePtr::CallState)),
                    this, SLOT(videoStateChanged(Kivo::MediaEngine::CallBasePtr*)), unique);
}

// Refreshes the call's name on every call, even when everything is already wired. Window, call and
// session are tracked in separate sets, so connectSession's set does not block the transfer wiring
// here. Always returns true.
bool WindowManagerCallHelper::connectCall(Kivo::Controllers::CommunicationSession* session,
                                          QML::CommunicationsWindow* window)
{
    if (!session)
        return true;
    updateCallDisplayName(session);
    const auto unique = Qt::UniqueConnection;
    if (window && firstConnection(m_ConnectedWindows, window)) {
        CHECKED_CONNECT(window, SIGNAL(callNotificationAccepted()), this, SLOT(notificationAccepted()), unique);
        CHECKED_CONNECT(window, SIGNAL(callNotificationIgnored()), m_StopIncomingAction, SLOT(trigger()), unique);
    }
    CallBasePtr* call = session->getCall();
    if (call && firstConnection(m_ConnectedCalls, call))
        CHECKED_CONNECT(call, SIGNAL(closed()), m_StopRingBackAction, SLOT(trigger()), unique);
    if (firstConnection(m_ConnectedCallSessions, session)) {
        CHECKED_CONNECT(session, SIGNAL(transferFailed(const Kivo::MediaEngine::Call&, int)), this,
                        SLOT(onTransferFailed(const Kivo::MediaEngine::Call&, int)), unique);
    }
    return true;
}

void WindowManagerCallHelper::showCallNotification(Kivo::Controllers::CommunicationSession* session)
{
    // Nothing is shown without notifications or a call on the session.
    CallBasePtr* call = session ? session->getCall() : nullptr;
    if (!m_Notifications || !call)
        return;
    QML::CommunicationNotification* popup =
        m_Notifications->showCommunicationNotification(session, QML::CommunicationNotification::CallNotification);
    // One pop-up per call: a repeated request rings no second ringer.
    if (!popup)
        return;
    CHECKED_CONNECT(call, SIGNAL(closed()), popup, SLOT(close()));
    // Answered here or on another device: the pop-up ends as if accepted.
    CHECKED_CONNECT(call, SIGNAL(opened()), popup, SIGNAL(callNotificationAccepted()));
    updateCallDisplayName(session);
    CHECKED_CONNECT(popup, SIGNAL(callNotificationIgnored()), m_StopIncomingAction, SLOT(trigger()));
    CHECKED_CONNECT(popup, SIGNAL(callNotificationAccepted()), this, SLOT(notificationAccepted()));
    // The ringer starts only after the pop-up is wired, so an answer anywhere can stop it.
    startIncomingRinger(call);
}

void WindowManagerCallHelper::startIncomingRinger(CallBasePtr* call)
{
    // A silent-ring call gets its pop-up but no tone.
    if (!call || call->isSilentRing())
        return;
    // A call that rings again (its "Confirm Call" box went unanswered) is connected already.
    disconnect(call, SIGNAL(closed()), this, SLOT(stopIncomingRinger()));
    disconnect(call, SIGNAL(opened()), this, SLOT(stopIncomingRinger()));
    CHECKED_CONNECT(call, SIGNAL(closed()), SLOT(stopIncomingRinger()));
    CHECKED_CONNECT(call, SIGNAL(opened()), SLOT(stopIncomingRinger()));
    // The tone is chosen before it sounds: the engine tells of running calls only when their
    // number changes, and a turn late, so a call joining an open chat during another call
    // would ring with the ringer, or be silenced when the waiting tone replaced it.
    onPreferencesChanged();
    m_PlayIncomingAction->activate(QAction::Trigger);
    emit playingIncomingCallAlert();
}

void WindowManagerCallHelper::stopIncomingRinger()
{
    // Acts only when a call's signal invokes it; a direct call has no call sender and does
    // nothing.
    auto* call = qobject_cast<CallBasePtr*>(sender());
    if (!call)
        return;
    disconnect(call, SIGNAL(closed()), this, SLOT(stopIncomingRinger()));
    disconnect(call, SIGNAL(opened()), this, SLOT(stopIncomingRinger()));
    // The disconnects above keep a call that both opens and later closes from stopping a ringer
    // that rang for another call meanwhile.
    m_StopIncomingAction->activate(QAction::Trigger);
    emit stoppingIncomingCallAlert();
}

Dialogs::MessageWindow* WindowManagerCallHelper::confirmBox() const
{
    return m_ConfirmBox;
}

// False when there is no session manager or config, so config-driven behaviour is off by default.
bool WindowManagerCallHelper::configItem(int item) const
{
    const Kivo::Configuration::Config* config = configOf(m_SessionManager);
    return config && config->value(item).toBool();
}

bool WindowManagerCallHelper::alwaysOnTop() const
{
    return m_Factory && m_Factory->isAlwaysOnTop();
}

bool WindowManagerCallHelper::showsWindowOf(const Kivo::Controllers::CommunicationSession* session) const
{
    // Video sessions always get their window. Audio-only sessions get one only when the config
    // asks, and then so does a null session.
    return (session && !session->isOnlyAudioCall()) || configItem(ShowAudioOnlyWindowItem);
}

void WindowManagerCallHelper::raiseMainWindow() const
{
    if (QWidget* main = WindowManager::mainWindow())
        main->raise();
}

// The sender may also be a call window, wired in connectCall; then only the ringer stops. For a
// pop-up with a window and no open question, the window is shown or the main window raised.
// Otherwise audio-only calls raise the main window, and any open question is raised above it.
void WindowManagerCallHelper::notificationAccepted()
{
    if (auto* popup = qobject_cast<QML::CommunicationNotification*>(sender())) {
        Kivo::Controllers::CommunicationSession* session = popup->session();
        QML::CommunicationsWindow* window = m_Manager && session ? m_Manager->getWindow(session) : nullptr;
        const bool showIt = showsWindowOf(session);
        if (window && !m_ConfirmBox) {
            if (showIt) {
                window->show();
                window->raise();
            } else {
                raiseMainWindow();
            }
        } else {
            if (!showIt)
                raiseMainWindow();
            if (m_ConfirmBox)
                m_ConfirmBox->raise();
        }
    }
    // The ringer stops in every case, pop-up or not.
    m_StopIncomingAction->activate(QAction::Trigger);
}

void WindowManagerCallHelper::confirmIncomingCall(const Kivo::MediaEngine::Call& incoming,
                                                  const Kivo::MediaEngine::Call&)
{
    Kivo::Controllers::CommsSessionController* sessions =
        m_SessionManager ? m_SessionManager->commsSessionController() : nullptr;
    if (m_Notifications && sessions) {
        // The call's pop-up closes first, since the question or the acceptance replaces it.
        if (Kivo::Controllers::CommunicationSession* session = sessions->getSession(incoming))
            m_Notifications->closeNotification(session, QML::CommunicationNotification::CallNotification);
    }
    CallBasePtr* call = incoming.get();
    if (!call)
        return;
    // At most one question is open. The same call asked again is accepted through the open box. A
    // different call closes it, and the old box's closed handler rings its call again later.
    if (m_ConfirmBox) {
        // The same call asked again takes the answer it waits for.
        if (m_PendingIncomingCall == call) {
            m_ConfirmBox->acceptAndClose();
            return;
        }
        // The user turned to another call: the question is now about that one, and the call
        // it asked about before rings again with its pop-up (see askAbout).
        m_ConfirmBox->close();
    }
    askAbout(call);
}

void WindowManagerCallHelper::askAbout(CallBasePtr* call)
{
    // The call is remembered for handleCallAccepted and for the same-call check in
    // confirmIncomingCall.
    m_PendingIncomingCall = call;
    m_ConfirmBox = Dialogs::MessageWindow::showQuestion(
        tr("Confirm Call"), tr("Answering a call will put ongoing call on hold. Continue?"), alwaysOnTop());
    // Yes confirms the call and then shows its window. No closes the call. The call's own end
    // closes the box.
    CHECKED_CONNECT(m_ConfirmBox, SIGNAL(messageAccepted(bool)), call, SLOT(cbCallConfirmed()));
    CHECKED_CONNECT(m_ConfirmBox, SIGNAL(messageAccepted(bool)), this, SLOT(handleCallAccepted()));
    CHECKED_CONNECT(m_ConfirmBox, SIGNAL(messageRejected(bool)), call, SLOT(close()));
    CHECKED_CONNECT(call, SIGNAL(closed()), m_ConfirmBox, SLOT(close()));
    // Its pop-up closed when the user answered: a box that goes without Yes or No (its
    // frame, another call asked about) must not leave the caller ringing on, silent and with no
    // pop-up, reached only through the main window's row or "Show Window".
    const auto answered = std::make_shared<bool>(false);
    connect(m_ConfirmBox, &Dialogs::MessageWindow::messageAccepted, this, [answered] { *answered = true; });
    connect(m_ConfirmBox, &Dialogs::MessageWindow::messageRejected, this, [answered] { *answered = true; });
    // Held weakly, so ringAgain gets null if the call is destroyed before the deferred ring.
    const QPointer<CallBasePtr> asked(call);
    const Dialogs::MessageWindow* box = m_ConfirmBox;
    connect(m_ConfirmBox, &Dialogs::MessageWindow::closed, this, [this, answered, asked, box] {
        // An older box closing late must not clear the newer box that confirmIncomingCall stored
        // after it.
        if (m_ConfirmBox == box)
            m_ConfirmBox = nullptr;
        // Once the click that closed the box has run its course: that click stops the ringer.
        if (!*answered)
            QTimer::singleShot(0, this, [this, asked] { ringAgain(asked); });
    });
}

// Rings again only for a call still waiting for an answer, with a session controller, and not the
// subject of the open question again.
void WindowManagerCallHelper::ringAgain(CallBasePtr* call)
{
    Kivo::Controllers::CommsSessionController* sessions =
        m_SessionManager ? m_SessionManager->commsSessionController() : nullptr;
    if (!call || !sessions || !call->isWaitingForAnswer() || (m_ConfirmBox && m_PendingIncomingCall == call))
        return;
    if (Kivo::Controllers::CommunicationSession* session = sessions->getSession(Kivo::MediaEngine::Call(call)))
        showCallNotification(session);
}

// m_PendingIncomingCall turns null when the call dies, and then nothing is shown.
void WindowManagerCallHelper::handleCallAccepted()
{
    Kivo::Controllers::CommsSessionController* sessions =
        m_SessionManager ? m_SessionManager->commsSessionController() : nullptr;
    if (!sessions || !m_PendingIncomingCall)
        return;
    Kivo::Controllers::CommunicationSession* session =
        sessions->getSession(Kivo::MediaEngine::Call(m_PendingIncomingCall.data()));
    QML::CommunicationsWindow* window = m_Manager && session ? m_Manager->getWindow(session) : nullptr;
    if (window && showsWindowOf(session)) {
        window->show();
        window->raise();
    }
}

// Blocks until answered; the engine goes on only when the dialog returns 1.
void WindowManagerCallHelper::confirmNewCall(const Kivo::MediaEngine::Call&, const Kivo::MediaEngine::Call&, bool& ok)
{
    ok = Dialogs::MessageWindow::question(tr("Confirm Call"),
                                          tr("Starting a call will put ongoing call on hold. Continue?"), true,
                                          alwaysOnTop())
         == 1;
}

void WindowManagerCallHelper::confirmRequestedCall(const Kivo::MediaEngine::Call& newCall,
                                                   const Kivo::MediaEngine::Call&)
{
    // Held weakly, so an answer given after the controller is gone is dropped.
    const QPointer<Kivo::MediaEngine::CallControllerBase> calls =
        m_SessionManager ? m_SessionManager->callController() : nullptr;
    if (!calls || !newCall)
        return;
    Dialogs::MessageWindow* box = Dialogs::MessageWindow::showQuestion(
        tr("Confirm Call"), tr("Starting a call will put ongoing call on hold. Continue?"), alwaysOnTop());
    // The engine lets the question go when the user places a call of her own meanwhile.
    CHECKED_CONNECT(newCall.get(), SIGNAL(closed()), box, SLOT(close()));
    const auto answer = [calls, newCall, box](bool place) {
        // After an answer the call's close no longer reaches this box.
        QObject::disconnect(newCall.get(), nullptr, box, nullptr);
        if (calls)
            calls->answerRequestedCall(newCall, place);
    };
    connect(box, &Dialogs::MessageWindow::messageAccepted, this, [answer] { answer(true); });
    // No, or the box closed without an answer.
    connect(box, &Dialogs::MessageWindow::closed, this, [answer] { answer(false); });
}

// Ring-back plays only while the far end is being called or rings. The sender is the session wired
// in connectSession, so its call's name is refreshed first.
void WindowManagerCallHelper::ringing(const Kivo::MediaEngine::Call& call)
{
    if (!call)
        return;
    const int state = call->getCallState();
    if (state != CallBasePtr::Calling && state != CallBasePtr::RemoteRinging)
        return;
    updateCallDisplayName(qobject_cast<Kivo::Controllers::CommunicationSession*>(sender()));
    m_PlayRingBackAction->activate(QAction::Trigger);
}

// Early media means the far end sends its own audio, so the local ring-back stops.
void WindowManagerCallHelper::callStateChanged(CallBasePtr* call)
{
    if (call && call->getCallState() == CallBasePtr::EarlyMedia)
        m_StopRingBackAction->activate(QAction::Trigger);
}

void WindowManagerCallHelper::cbCallOpened()
{
    auto* session = qobject_cast<Kivo::Controllers::CommunicationSession*>(sender());
    // Room sessions of the user's own and sessions without a call are skipped; conference calls
    // keep their name.
    if (!session || session->isMyRoomSession() || !session->getCall())
        return;
    LOG_INFO << "call is not NULL : Extra logging added";
    if (!session->getCall()->isConferenceCall()) {
        LOG_INFO << "!call->isConferenceCall() : Extra logging added";
        updateCallDisplayName(session);
    }
}

// Null unless a session's signal invoked the slot and the window manager knows its window.
QML::CommunicationsWindow* WindowManagerCallHelper::windowOfSender() const
{
    auto* session = qobject_cast<Kivo::Controllers::CommunicationSession*>(sender());
    return m_Manager && session ? m_Manager->getWindow(session) : nullptr;
}

// Video updates are switched back on, since showVideo turns them off.
void WindowManagerCallHelper::cbCallClosed()
{
    if (QML::CommunicationsWindow* window = windowOfSender())
        window->setVideoUpdatesEnabled(true);
}

// Callers pass a non-null window and call. The call's video is sent to the widget's handles, then
// window video updates are turned off.
void WindowManagerCallHelper::showVideo(QML::CommunicationsWindow* window, CallBasePtr* call)
{
    // The window shows the video surface itself once the call's video state says so.
    window->showAndActivate();
    if (Widgets::Custom::VideoCall* video = window->videoWidget()) {
        call->setLocalVideoOutput(video->previewHandle());
        call->setRemoteVideoOutput(video->surfaceHandle());
        // The own picture is the camera's preview, drawn by the engine.
        if (Kivo::MediaEngine::IMediaHandlerVideo* camera = videoHandler())
            camera->startPreview(video->previewHandle());
    }
    window->setVideoUpdatesEnabled(false);
}

Kivo::MediaEngine::IMediaHandlerVideo* WindowManagerCallHelper::videoHandler() const
{
    const Kivo::MediaEngine::CallControllerBase* calls = m_SessionManager ? m_SessionManager->callController() : nullptr;
    return calls ? calls->GetMediaHandlerVideo() : nullptr;
}

// Calling, ringing or active video shows the video. No video turns window updates back on and
// stops the camera preview. Other states change nothing.
void WindowManagerCallHelper::videoStateChanged(CallBasePtr* call)
{
    QML::CommunicationsWindow* window = windowOfSender();
    if (!window || !call)
        return;
    switch (call->getVideoState()) {
    case CallBasePtr::VideoCalling:
    case CallBasePtr::VideoRinging:
    case CallBasePtr::VideoActive:
        showVideo(window, call);
        break;
    case CallBasePtr::NoVideo:
        window->setVideoUpdatesEnabled(true);
        if (Kivo::MediaEngine::IMediaHandlerVideo* camera = videoHandler())
            camera->stopPreview();
        break;
    default:
        break;
    }
}

void WindowManagerCallHelper::addVideoRequest(const Kivo::MediaEngine::Call&)
{
    QML::CommunicationsWindow* window = windowOfSender();
    if (!window)
        return;
    window->showAndActivate();
    // With 0 ms, the alert lasts until the window is activated.
    if (!window->isActiveWindow())
        QApplication::alert(window, 0);
}

// Only video calls are handled. Both outputs are cleared before showVideo hands the window's
// surfaces to the call again.
void WindowManagerCallHelper::callTransferredTo(Kivo::Controllers::CommunicationSession* session)
{
    QML::CommunicationsWindow* window = m_Manager && session ? m_Manager->getWindow(session) : nullptr;
    CallBasePtr* call = session ? session->getCall() : nullptr;
    if (!window || !call || !call->isVideoCall())
        return;
    call->setRemoteVideoOutput(QVariant());
    call->setLocalVideoOutput(QVariant());
    showVideo(window, call);
}

// Each kind keeps one box in m_Boxes; failure is passed along as the occasion. The factory lambda
// copies the text, so it stays valid after this returns.
Dialogs::MessageWindow* WindowManagerCallHelper::showBox(ErrorBox box, const QString& argument, const QString& failure)
{
    // One box a kind, which others may set off as often as they like (a room that is not there,
    // named by links handed over again and again): it tells the latest failure of its kind.
    const BoxText text = boxText(box, argument);
    return m_Boxes[box].tell(
        text.text,
        [this, text](const QString&) {
            return text.warning ? Dialogs::MessageWindow::showWarning(text.title, text.text, alwaysOnTop())
                                : Dialogs::MessageWindow::showInformation(text.title, text.text, alwaysOnTop());
        },
        failure);
}

void WindowManagerCallHelper::emergencyCallNotification()
{
    showBox(EmergencyCall);
}

void WindowManagerCallHelper::failedToStartVideo()
{
    showBox(VideoFailed);
}

void WindowManagerCallHelper::errorJoiningRoom(const QString& name)
{
    showBox(JoiningRoom, name);
}

void WindowManagerCallHelper::handleVyxCallError(Kivo::Vyx::VyxCallback::Error error)
{
    const QString text = StringHelper::conferenceErrorText(error);
    // An empty text from conferenceErrorText means no box.
    if (!text.isEmpty())
        showBox(VyxCallError, text);
}

void WindowManagerCallHelper::handleSipCallError(int code, const QString& user)
{
    LOG_ERROR << "Error: " << code << " on user: " << user;
    // Every code is logged; only 403 (forbidden) opens a box.
    if (code == 403)
        showBox(SipCallError, user);
}

void WindowManagerCallHelper::onAudioDeviceError(Kivo::MediaEngine::IMediaHandlerAudio::AvailableAudioDevices available)
{
    using Audio = Kivo::MediaEngine::IMediaHandlerAudio;
    // A device list with inputs only lacks an output, so the output box shows, and the reverse.
    // Other values show nothing.
    switch (available) {
    case Audio::NoAudioDevices:
        showBox(AudioDevice);
        break;
    case Audio::InputDevicesOnly:
        showBox(OutputDevice);
        break;
    case Audio::OutputDevicesOnly:
        showBox(InputDevice);
        break;
    }
}

void WindowManagerCallHelper::onAudioDeviceError()
{
    showBox(AudioDevice);
}

void WindowManagerCallHelper::onTransferFailed(const Kivo::MediaEngine::Call& call, int)
{
    if (!call)
        return;
    // The failure text names the call, e.g. "call 17".
    Dialogs::MessageWindow* box =
        showBox(TransferFailed, QString(), QStringLiteral("call %1").arg(call->getCallId()));
    // The box tells of the latest call whose transfer failed, and goes with that one.
    if (m_TransferFailedCall)
        disconnect(m_TransferFailedCall, SIGNAL(closed()), box, SLOT(close()));
    // The previous call no longer closes the box; only the latest call's end does.
    m_TransferFailedCall = call.get();
    CHECKED_CONNECT(call.get(), SIGNAL(closed()), box, SLOT(close()));
}

// Example: a lone ringing incoming call gives false, the normal ringer. An answered call plus the
// new ringing one gives true, the waiting tone. Two calls both waiting for an answer give false.
void WindowManagerCallHelper::onPreferencesChanged()
{
    // The engine's list holds the ringing call itself: a call waits behind every other one,
    // a call the user placed that still rings at the far end included, but not behind one
    // that, like it, waits for the user's answer.
    bool waiting = false;
    if (const Kivo::MediaEngine::CallControllerBase* calls =
            m_SessionManager ? m_SessionManager->callController() : nullptr) {
        for (const Kivo::MediaEngine::Call& call : calls->getCalls())
            waiting = waiting || !call->isWaitingForAnswer();
    }
    emit preferencesChanged(waiting);
}

Kivo::Contacts::IContact* WindowManagerCallHelper::lookUp(const QString& uriText) const
{
    if (!m_Contacts || uriText.isEmpty())
        return nullptr;
    // Strips a leading "sip:" after normalising, so "sip:alice@host" is looked up as "alice@host".
    // No contacts or an empty text gives null.
    const QString matchable = m_UriParser.matchableUri(uriText);
    const QString address = matchable.startsWith(QLatin1String("sip:")) ? matchable.mid(4) : matchable;
    return m_Contacts->findByAddress(address);
}

Kivo::Contacts::IContact* WindowManagerCallHelper::getContact(CallBasePtr* call) const
{
    if (!m_Contacts || !call)
        return nullptr;
    // A conference call is matched only by its conference URI.
    if (call->isConferenceCall()) {
        const Tesk::Sip::UriPtr conference = call->getConferenceUri();
        return conference ? lookUp(conference->toString(false)) : nullptr;
    }
    const Tesk::Sip::UriPtr transferring = call->getTransferringUri();
    if (Kivo::Contacts::IContact* found = transferring ? lookUp(transferring->toString(false)) : nullptr) {
        LOG_INFO << "Found contact!";
        return found;
    }
    LOG_INFO << "No transferred URI lookup with normal from URI.";
    const Tesk::Sip::UriPtr remote = call->getRemoteUri();
    if (Kivo::Contacts::IContact* found = remote ? lookUp(remote->toString(false)) : nullptr) {
        LOG_INFO << "Found contact!";
        return found;
    }
    // The last try covers every identity, each URL-decoded. Order: the transferring URI, then the
    // remote URI moved to the front of the identities without a duplicate, then the rest. The raw
    // tries above did not decode.
    QStringList candidates = call->getIdentities();
    if (remote) {
        candidates.removeAll(remote->toString(false));
        candidates.prepend(remote->toString(false));
    }
    if (transferring)
        candidates.prepend(transferring->toString(false));
    for (const QString& candidate : qAsConst(candidates)) {
        const QString decoded = Tesk::Sip::UrlDecode(Tesk::Bytes(candidate.toUtf8())).toQString();
        if (Kivo::Contacts::IContact* found = lookUp(decoded))
            return found;
    }
    return nullptr;
}

QString WindowManagerCallHelper::executiveName(CallBasePtr* call, const QString& nameSoFar) const
{
    const Kivo::Controllers::ExecutiveHandler* handler =
        m_SessionManager ? m_SessionManager->getExecutiveHandler() : nullptr;
    // The caller guarantees a non-null call.
    const Tesk::Sip::UriPtr executiveUri = call->getExecutiveUri();
    const Kivo::Contacts::IContact* executive = executiveUri ? lookUp(executiveUri->toString(false)) : nullptr;
    // The name stays unchanged unless the call is incoming, a handler exists and the executive URI
    // matches a contact.
    if (!call->isIncoming() || !handler || !executive)
        return nameSoFar;
    const QString callerUser = userPart(call->getRemoteUri());
    // Number mode "Executive" hides the caller's number.
    const bool numberHidden = handler->getNumberMode(executive->getId()) == QLatin1String("Executive");
    // Name mode "Originator" gives e.g. "Ann (1234) is calling for Bob", or "Ann  is calling for
    // Bob" with the number hidden.
    if (handler->getNameMode(executive->getId()) == QLatin1String("Originator")) {
        const QString number = numberHidden ? QString() : QStringLiteral("(%1)").arg(BidiText::isolated(callerUser));
        return tr("%1 %2 is calling for %3")
            .arg(BidiText::isolated(nameSoFar), number, BidiText::isolated(executive->getDisplayName()));
    }
    // In other name modes the result is "Ann (1234)", or plain "Ann" when the number is hidden.
    return numberHidden ? nameSoFar
                        : BidiText::isolated(nameSoFar) + QStringLiteral(" (%1)").arg(BidiText::isolated(callerUser));
}

// Tries the following in order, stopping at the first non-empty name: the executive naming, the
// contact's name, the conference URI's name, the transferring URI's display name, the remote
// display name unless it is the word "Transfer", then a name parsed from the full remote URI. An
// empty name, "unavailable" or "anonymous" becomes "Unknown" and sets *replaced.
QString WindowManagerCallHelper::getDisplayName(CallBasePtr* call, bool* replaced) const
{
    QString name;
    if (call && call->isExecutiveCall()) {
        if (const Tesk::Sip::UriPtr remote = call->getRemoteUri())
            name = (remote->DisplayName().isNull() ? remote->Username() : remote->DisplayName()).toQString();
        name = executiveName(call, name);
    }
    if (name.isEmpty() && call) {
        if (const Kivo::Contacts::IContact* contact = getContact(call))
            name = contact->getDisplayName();
    }
    if (name.isEmpty() && call && call->isConferenceCall()) {
        const Tesk::Sip::UriPtr conference = call->getConferenceUri();
        if (conference)
            name = m_UriParser.displayNameFromUri(m_UriParser.matchableUri(conference->toString(false)));
    } else if (name.isEmpty() && call) {
        const Tesk::Sip::UriPtr transferring = call->getTransferringUri();
        const bool useTransferring = transferring && !transferring->DisplayName().toQString().isEmpty();
        const Tesk::Sip::UriPtr used = useTransferring ? transferring : call->getRemoteUri();
        if (useTransferring) {
            name = m_UriParser.displayNameFromUri(transferring);
        } else if (used) {
            const QString shown = used->DisplayName().toQString();
            const bool transferWord = shown.compare(QLatin1String("Transfer"), Qt::CaseInsensitive) == 0
                                      || shown.compare(tr("Transfer"), Qt::CaseInsensitive) == 0;
            if (!shown.isEmpty() && !transferWord)
                name = m_UriParser.displayNameFromUri(used);
        }
        // A name that is just the bare user part is dropped, so the full-URI parse below can give
        // a fuller one.
        if (name == userPart(used))
            name.clear();
        // When the used URI is null its user part is empty and this fallback is skipped.
        if (name.isEmpty() && !userPart(used).isEmpty())
            name = m_UriParser.displayNameFromUri(used->toString(false));
    }
    LOG_INFO << "Display name of the call: " << Tesk::printable(name);
    const bool unknown = name.isEmpty() || name.compare(QLatin1String("unavailable"), Qt::CaseInsensitive) == 0
                         || name.compare(QLatin1String("anonymous"), Qt::CaseInsensitive) == 0;
    if (replaced)
        *replaced = unknown;
    return unknown ? tr("Unknown") : name;
}

// Sets the call's shown name, then may rename a temporary contact. That happens when the name
// became "Unknown", when the contact has no name, or when its work number is a valid phone number
// and the new name is not. E.g. number "+15551234" with name "Ann" renames the contact to "Ann".
void WindowManagerCallHelper::updateCallDisplayName(Kivo::Controllers::CommunicationSession* session)
{
    CallBasePtr* call = session ? session->getCall() : nullptr;
    if (!call)
        return;
    bool replaced = false;
    const QString name = getDisplayName(call, &replaced);
    call->setDisplayName(name);
    Kivo::Contacts::IContact* contact = session->getContact();
    if (!contact || !contact->isTemporary())
        return;
    const QString number = contact->getProperty(Kivo::Contacts::Properties::WorkNumber).toString();
    if (replaced || contact->getDisplayName().isEmpty()
        || (Kivo::Utils::PhoneNumberParser::isValidPhoneNumber(number)
            && !Kivo::Utils::PhoneNumberParser::isValidPhoneNumber(name)))
        contact->setProperty(Kivo::Contacts::Properties::DisplayName, name);
}

} // namespace Utils
