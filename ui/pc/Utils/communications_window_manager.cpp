/*
 * Creates, tracks and shows the communication windows, one per conversation, and decides when a
 * new conversation gets a window, a pop-up or both. Initialize connects the conversation
 * controller's sessionCreated and sessionReady signals here. sessionCreated hooks each session's
 * state and guest signals, then either builds its window at once or, for an incoming call, queues
 * it in m_WaitingCalls so that takeWaitingCall builds one window per event-loop turn.
 * sessionStateChanged then carries each session's chat, share, conference and call flags onto its
 * window through the chat and call helpers. m_Windows lists windows in creation order and loses
 * each entry as its window is destroyed; the manager also owns a temporary voice-mail contact and
 * the provider that acts on it.
 */
#include "Utils/communications_window_manager.h"

#include "Providers/factory.h"
#include "application.h"
#include "libqml/components/mainwindow/main_window.h"
#include "Utils/Actions/communications_window_menu_actions.h"
#include "Utils/preferences_watcher.h"
#include "Utils/window_manager_call_helper.h"
#include "Utils/window_manager_chat_helper.h"
#include "Widgets/Notifications/notification_manager.h"
#include "common/assertions.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/notifications/communication_notification.h"
#include "libqml/utils/style.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Contacts/Properties.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Webcollab/WebcollabBase.h>
#include <Kivo/Webcollab/WebcollabController.h>
#include <Tesk/Printable.h>

#include <QTimer>

#include <algorithm>

namespace Utils {

using Kivo::Controllers::CommunicationSession;

CommunicationsWindowManager::CommunicationsWindowManager(NotificationManager* notifications,
                                                         Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                                                         Preferences::Watcher* preferencesWatcher,
                                                         Kivo::Databases::Comms* commsDatabase)
    : m_Notifications(notifications)
    , m_Contacts(contacts)
    , m_CommsDatabase(commsDatabase)
    , m_ChatHelper(new WindowManagerChatHelper(notifications, this))
    , m_CallHelper(new WindowManagerCallHelper(this))
{
    // Without a watcher, the call helper never hears of preference changes.
    if (preferencesWatcher)
        CHECKED_CONNECT(preferencesWatcher, SIGNAL(preferencesChanged()), m_CallHelper, SLOT(onPreferencesChanged()));
}

CommunicationsWindowManager::~CommunicationsWindowManager()
{
    // Each deletion takes its window off the list: walk a copy, last first.
    const QList<QML::CommunicationsWindow*> windows = m_Windows;
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        delete *it;
    // The voice-mail contact is owned here: setupVoiceMail makes it and replaces it.
    delete m_VoiceMailContact;
}

bool CommunicationsWindowManager::Initialize(Kivo::Sessions::SessionManagerBase* sessionManager,
                                             Providers::Factory* factory,
                                             Tesk::Core::Refcounting::SmartPtr<Kivo::Models::SmileysPtr> smileys)
{
    // Both are stored before the null check, so a null session also clears an earlier one, and
    // configItem then reads every item as false.
    m_Session = sessionManager;
    m_Factory = factory;
    if (!sessionManager)
        return false;
    // The helpers are set up before the controller's signals are connected below, so a session
    // arriving through those signals finds them ready.
    m_ChatHelper->Initialize(m_Contacts, sessionManager, factory, smileys);
    m_CallHelper->Initialize(m_Contacts, sessionManager, factory, this, m_Notifications);
    CHECKED_CONNECT(m_ChatHelper, SIGNAL(chatAccepted(Kivo::Controllers::CommunicationSession*)), this,
                    SLOT(showCommsWindow(Kivo::Controllers::CommunicationSession*)));
    if (Kivo::Controllers::CommsSessionController* sessions = sessionManager->commsSessionController()) {
        CHECKED_CONNECT(sessions, SIGNAL(sessionCreated(Kivo::Controllers::CommunicationSession*, bool)), this,
                        SLOT(sessionCreated(Kivo::Controllers::CommunicationSession*, bool)));
        CHECKED_CONNECT(sessions, SIGNAL(sessionReady(Kivo::Controllers::CommunicationSession*)), this,
                        SLOT(showCommsWindow(Kivo::Controllers::CommunicationSession*)));
        CHECKED_CONNECT(sessions, SIGNAL(failedToAddContacts(const QStringList&)), m_ChatHelper,
                        SLOT(failedToAddContacts(const QStringList&)));
    }
    setupVoiceMail();
    // Only with a web-collaboration controller does the style's background colour need following;
    // onStyleChanged is also called once now, for the colours in force.
    if (sessionManager->webcollabController()) {
        CHECKED_CONNECT(QML::Style::instance(), SIGNAL(colorsChanged()), SLOT(onStyleChanged()));
        onStyleChanged();
    }
    // A room the user just created shows in the main window's list of rooms.
    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance())) {
        if (QML::MainWindow* main = application->mainWindow())
            CHECKED_CONNECT(m_ChatHelper, SIGNAL(projectRoomCreated()), main, SLOT(showRoomsList()),
                            Qt::UniqueConnection);
    }
    return true;
}

bool CommunicationsWindowManager::configItem(int item) const
{
    // A missing session or configuration reads as false, the item's off state.
    const Kivo::Configuration::Config* config = m_Session ? m_Session->getConfig() : nullptr;
    return config && config->value(item).toBool();
}

QML::CommunicationsWindow* CommunicationsWindowManager::getWindow(CommunicationSession* session) const
{
    // A linear search in creation order; a session has at most one window, because
    // createCommsWindow checks before building one.
    for (QML::CommunicationsWindow* window : m_Windows) {
        if (window->session() == session)
            return window;
    }
    return nullptr;
}

bool CommunicationsWindowManager::isAnyWindowAlwaysOnTop() const
{
    for (const QML::CommunicationsWindow* window : m_Windows) {
        if (window->isAlwaysOnTop())
            return true;
    }
    return false;
}

Actions::CommunicationsWindowMenuActions*
CommunicationsWindowManager::getMenuActions(Kivo::Controllers::CommunicationSession* session) const
{
    if (const QML::CommunicationsWindow* window = getWindow(session))
        return window->getMenuActions();
    return nullptr;
}

void CommunicationsWindowManager::connectWindow(QML::CommunicationsWindow* window)
{
    CHECKED_CONNECT(window, SIGNAL(destroyed()), this, SLOT(comWindowDestroyed()));
    CHECKED_CONNECT(window, SIGNAL(startFileTransfer(Kivo::Controllers::ChatInterface*, const QString&)), this,
                    SIGNAL(startFileTransfer(Kivo::Controllers::ChatInterface*, const QString&)));
    CHECKED_CONNECT(window, SIGNAL(windowVisible(bool, const QML::CommunicationsWindow*)), this,
                    SIGNAL(windowVisible(bool, const QML::CommunicationsWindow*)));
    CHECKED_CONNECT(window, SIGNAL(addParticipant(Kivo::Controllers::CommunicationSession*, const QString&, const int)),
                    this, SLOT(addParticipant(Kivo::Controllers::CommunicationSession*, const QString&, const int)));
    CHECKED_CONNECT(this, SIGNAL(primarySortFieldChanged()), window, SLOT(primarySortFieldChanged()));
}

void CommunicationsWindowManager::createCommsWindow(CommunicationSession* session)
{
    // A null session, or one that already has a window, is ignored, so a second request for the
    // same session builds nothing.
    if (!session || getWindow(session))
        return;
    const bool alwaysOnTop = m_Factory && m_Factory->isAlwaysOnTop();
    auto* window = new QML::CommunicationsWindow(m_Session, session, m_Factory, alwaysOnTop);
    // The destroyed signal is connected before the window is listed, so m_Windows never keeps a
    // pointer to a deleted window.
    connectWindow(window);
    m_Windows.append(window);
    window->Activate();
    m_CallHelper->connectSession(session);
    if (session->getZynHandler())
        window->setParticipants(session->getParticipants());
    if (Kivo::Controllers::ChatInterface* chat = session->getChat()) {
        // Built hidden: what arrives meanwhile is not yet read by the user.
        chat->setVisibleToUser(false);
        m_ChatHelper->setupChat(session, window);
        window->ActivateChat();
    }
    // A session may hold both a chat and a call; both sides of the window are then activated, chat
    // first.
    if (session->getCall()) {
        m_CallHelper->connectCall(session, window);
        window->ActivateCall();
    }
}

void CommunicationsWindowManager::sessionCreated(CommunicationSession* session, bool incoming)
{
    if (!session)
        return;
    LOG_INFO << "Conversation created, " << (incoming ? "incoming" : "outgoing");
    CHECKED_CONNECT(session,
                    SIGNAL(sessionStateChanged(Kivo::Controllers::CommunicationSession*, uint, uint, bool)),
                    SLOT(sessionStateChanged(Kivo::Controllers::CommunicationSession*, uint, uint, bool)));
    CHECKED_CONNECT(session,
                    SIGNAL(showGuestNotification(Kivo::Controllers::CommunicationSession*, Kivo::Contacts::ContactPtr)),
                    SLOT(displayGuestNotification(Kivo::Controllers::CommunicationSession*, Kivo::Contacts::ContactPtr)));
    CHECKED_CONNECT(session,
                    SIGNAL(hideGuestNotification(Kivo::Controllers::CommunicationSession*, Kivo::Contacts::ContactPtr)),
                    SLOT(destroyGuestNotification(Kivo::Controllers::CommunicationSession*, Kivo::Contacts::ContactPtr)));
    // Read once per session: a later change of the setting does not reach sessions already
    // created.
    const bool showAudioOnly = configItem(ShowAudioOnlyWindowItem);
    if (!showAudioOnly)
        CHECKED_CONNECT(session, SIGNAL(hasAssociatedFirstCallChanged()), SLOT(onAssociatedFirstCallChanged()));

    // Incoming calls go through the queue, so their window and pop-up come on a later turn.
    if (incoming && session->getCall()) {
        awaitTurn(session);
        return;
    }
    createCommsWindow(session);
    // Any other incoming conversation gets its window at once and a pop-up, without the window
    // being brought forward.
    if (incoming) {
        showNotification(session);
        return;
    }
    // With audio-only windows off, an outgoing audio-only call, or the started-session setting
    // turned off, leaves the window unshown. With audio-only windows on, both checks are skipped
    // and the window may show.
    if (!showAudioOnly && (session->isOnlyAudioCall() || !configItem(ShowStartedSessionItem)))
        return;
    // A room the user enters shows once it is entered (sessionReady), unless it needs no entering.
    const Kivo::Controllers::ChatInterface* chat = session->getChatInterface();
    if (!chat || !chat->isGroup() || chat->isAdHoc() || chat->isAccepted())
        showCommsWindow(session);
}

void CommunicationsWindowManager::awaitTurn(CommunicationSession* session)
{
    // Counts the other incoming calls that are still ringing; this call itself is left out of the
    // count.
    const Kivo::MediaEngine::CallControllerBase* calls = m_Session ? m_Session->callController() : nullptr;
    Kivo::MediaEngine::CallBasePtr* call = session->getCall();
    int ringing = 0;
    for (const Kivo::MediaEngine::Call& other : calls ? calls->getCalls() : QList<Kivo::MediaEngine::Call>()) {
        const auto state = other->getCallState();
        if (other.get() != call && other->isIncoming()
            && (state == Kivo::MediaEngine::CallBasePtr::Incoming || state == Kivo::MediaEngine::CallBasePtr::WaitingForUs))
            ++ringing;
    }
    // When MaxRingingCalls or more calls are already ringing, this call is ended as busy; it gets
    // no window and no queue entry.
    if (ringing >= MaxRingingCalls) {
        // Nobody answers more calls at once; each would cost a window and a pop-up.
        LOG_WARNING << "Incoming call from " << Tesk::printable(call->getRemoteAddress()) << " declined as busy: "
                    << ringing << " calls ring already";
        call->end(Kivo::MediaEngine::CallBasePtr::Busy);
        return;
    }
    // Each call is taken in a turn of the event loop of its own, one after the other: a burst
    // of calls that built every window and pop-up at once froze the client as long as that took.
    m_WaitingCalls.append({session, LocalServer::RequestLog::trail()});
    // Only one timer is pending at a time: calls arriving within the same turn join the queue that
    // the pending timer will drain.
    if (!m_CallTakenThisTurn) {
        m_CallTakenThisTurn = true;
        QTimer::singleShot(0, this, &CommunicationsWindowManager::takeWaitingCall);
    }
}

void CommunicationsWindowManager::takeWaitingCall()
{
    // Cleared first, so a call queued after this point schedules its own turn when none is
    // pending.
    m_CallTakenThisTurn = false;
    while (!m_WaitingCalls.isEmpty()) {
        const WaitingCall waiting = m_WaitingCalls.takeFirst();
        const LocalServer::RequestLog taken(waiting.request);
        CommunicationSession* next = waiting.session;
        // The session may have been deleted while it waited; its QPointer then reads null, and the
        // entry is skipped without using up the turn.
        if (!next)
            continue;
        Kivo::MediaEngine::CallBasePtr* call = next->getCall();
        const bool callEnded = !call || !next->callActive()
                               || call->getCallState() == Kivo::MediaEngine::CallBasePtr::Disconnecting;
        // A call that ended while it waited (its caller hung up) gets nothing; a chat that
        // joined it is a conversation somebody else started all the same.
        if (callEnded && !next->chatActive())
            continue;
        // The next turn is scheduled before this window is built, so the rest of the queue is
        // still taken one entry per turn even though this one returns below.
        if (!m_WaitingCalls.isEmpty()) {
            m_CallTakenThisTurn = true;
            QTimer::singleShot(0, this, &CommunicationsWindowManager::takeWaitingCall);
        }
        createCommsWindow(next);
        // A call that ended while its chat lives on gets the chat pop-up instead of a call pop-up.
        if (callEnded)
            m_ChatHelper->showChatNotification(next, m_Notifications, getWindow(next));
        // Answered meanwhile (on another device): no pop-up, its window as an answer shows it.
        else if (call->isWaitingForAnswer()) {
            showNotification(next);
            // A chat that joined while the call waited, as flagged by sessionStateChanged, is
            // accepted and announced now, because there was no window when it began.
            if (waiting.chatJoined && next->chatActive())
                takeUpJoiningChat(next, getWindow(next), true);
        } else if (!next->isOnlyAudioCall() || configItem(ShowAudioOnlyWindowItem))
            showCommsWindow(next);
        return;
    }
}

void CommunicationsWindowManager::takeUpJoiningChat(CommunicationSession* session, QML::CommunicationsWindow* window,
                                                    bool incoming)
{
    // Only a one-to-one chat that is not yet accepted is accepted here; group chats and chats
    // already accepted are left as they are.
    Kivo::Controllers::ChatInterface* chat = session->getChatInterface();
    if (chat && !chat->isGroup() && !chat->isAccepted())
        chat->accept();
    // A pop-up comes only for an incoming chat whose window is not visible.
    if (!window->isVisible() && incoming)
        m_ChatHelper->showChatNotification(session, m_Notifications, window);
}

void CommunicationsWindowManager::showNotification(CommunicationSession* session)
{
    LOG_INFO << "Announcing the conversation";
    // A call comes first: a conversation with both an active call and an active chat gets only the
    // call pop-up.
    if (session->callActive()) {
        if (session->getCall()) {
            LOG_INFO << "Announcing its call";
            m_CallHelper->showCallNotification(session);
        }
    } else if (session->chatActive()) {
        m_ChatHelper->showChatNotification(session, m_Notifications, getWindow(session));
    }
}

void CommunicationsWindowManager::sessionStateChanged(CommunicationSession* session, uint previous, uint current,
                                                      bool incoming)
{
    // Flags are compared bitwise. With previous holding only the call flag and current holding
    // call and chat, newlySet(Chat) is true and newlySet(CallFlag) is false.
    const auto newlySet = [previous, current](uint flag) { return !(previous & flag) && (current & flag); };
    const auto newlyCleared = [previous, current](uint flag) { return (previous & flag) && !(current & flag); };
    QML::CommunicationsWindow* window = getWindow(session);
    // With no window yet, for instance while the session waits in the call queue, a chat joining
    // an incoming call is only marked on its queue entry, for takeWaitingCall to act on.
    if (!window) {
        if (newlySet(CommunicationSession::Chat) && incoming) {
            for (WaitingCall& waiting : m_WaitingCalls) {
                if (waiting.session == session)
                    waiting.chatJoined = true;
            }
        }
        return;
    }

    if (newlySet(CommunicationSession::Chat)) {
        m_ChatHelper->setupChat(session, window);
        window->ActivateChat();
        takeUpJoiningChat(session, window, incoming);
    } else if (newlyCleared(CommunicationSession::Chat)) {
        // A chat that ended no longer asks where the contact's files go.
        window->DeactivateChat();
    }
    // A share state of 0 also removes the share notifications, even while the share flag stays
    // set.
    if (const Kivo::Webcollab::WebcollabBase* share = session->getWebCollab()) {
        if (newlySet(CommunicationSession::Share))
            window->AddShareNotifications(share->isOwner());
        else if (newlyCleared(CommunicationSession::Share) || share->getState() == 0)
            window->RemoveShareNotifications();
    }
    if (newlySet(CommunicationSession::Conference)) {
        // A conference's files go through its room, not the one-to-one contact's transfers.
        window->DeactivateChat();
        m_ChatHelper->detachFileTransfers(window);
    }
    if (Kivo::MediaEngine::CallBasePtr* call = session->getCall()) {
        const bool callStarted = newlySet(CommunicationSession::CallFlag);
        // A call that was already running and has just become a conference is connected again as
        // if it had started, so the window follows the conference.
        const bool becameConference = (previous & CommunicationSession::CallFlag)
                                      && (current & CommunicationSession::CallFlag)
                                      && newlySet(CommunicationSession::Conference);
        if (callStarted || becameConference) {
            m_CallHelper->connectCall(session, window);
            if (incoming) {
                Kivo::Controllers::ChatInterface* chat = session->getChatInterface();
                // When a chat pop-up for this session is still up, the chat is accepted along with
                // the incoming call.
                if (chat && m_Notifications
                    && m_Notifications->findNotification(session, QML::CommunicationNotification::ChatNotification))
                    chat->accept();
                window->showAndActivate();
                m_CallHelper->startIncomingRinger(call);
            }
            window->ActivateCall();
        } else if (call->isVideoCall()) {
            m_CallHelper->connectCall(session, window);
        }
    }
    // The window is updated on every state change, after the parts above are set up.
    window->updateSession();
    // For an outgoing session, a state change brings the window forward, except into the Empty
    // state or a state that is exactly Conference.
    if (!incoming && current != CommunicationSession::Empty && current != CommunicationSession::Conference)
        window->showAndActivate();
}

void CommunicationsWindowManager::showCommsWindow(CommunicationSession* session)
{
    if (QML::CommunicationsWindow* window = getWindow(session))
        window->showAndActivate();
}

void CommunicationsWindowManager::onAssociatedFirstCallChanged()
{
    // The sender is the session whose signal arrived; this slot is connected only when audio-only
    // windows are off.
    auto* session = qobject_cast<CommunicationSession*>(sender());
    if (session && session->getHasAssociatedFirstCall())
        showCommsWindow(session);
}

void CommunicationsWindowManager::closeLastSessionWithChatOnly()
{
    LOG_INFO << "Max amount of comms sessions reached, trying to close existing";
    // Oldest first.
    for (const QML::CommunicationsWindow* window : qAsConst(m_Windows)) {
        CommunicationSession* session = window->session();
        // Only a session with no call, no Vyx call and no web collaboration is closed, and only
        // the first such one; if none qualifies, nothing is closed.
        if (session && !session->callActive() && !session->vyxCallActive() && !session->webCollabActive()) {
            session->close();
            return;
        }
    }
}

void CommunicationsWindowManager::comWindowDestroyed()
{
    // Half destroyed by now, so no longer a communications window: found by its address
    // (QObject is its first base), never cast.
    const QObject* window = sender();
    if (!window)
        return;
    m_Windows.erase(std::remove_if(m_Windows.begin(), m_Windows.end(),
                                   [window](const QML::CommunicationsWindow* known) {
                                       return static_cast<const void*>(known) == static_cast<const void*>(window);
                                   }),
                    m_Windows.end());
}

void CommunicationsWindowManager::showCommsWindowsWithPendingAlert()
{
    for (QML::CommunicationsWindow* window : qAsConst(m_Windows)) {
        // The pending alert is cleared after showing, so the next sweep doesn't show that window
        // again.
        if (window->hasPendingAlert()) {
            window->showAndActivate();
            window->setPendingAlert(false);
        }
    }
}

void CommunicationsWindowManager::setupVoiceMail()
{
    const Kivo::Configuration::Config* config = m_Session ? m_Session->getConfig() : nullptr;
    const QString number = config ? config->value(VoiceMailNumberItem).toString() : QString();
    // Without a voice-mail number, contacts or a factory, no contact or provider is made, and
    // checkVoiceMails then does nothing unless a provider exists from an earlier setup.
    if (number.isEmpty() || !m_Contacts || !m_Factory)
        return;
    Kivo::Contacts::IContact* contact = m_Contacts->createTemporaryContact(nullptr);
    // The previous voice-mail contact is deleted only when the contacts list hands back a
    // different object; deleting the same object would leave m_VoiceMailContact pointing at freed
    // memory.
    if (contact != m_VoiceMailContact)
        delete m_VoiceMailContact;
    m_VoiceMailContact = contact;
    m_VoiceMailContact->setProperty(Kivo::Contacts::Properties::WorkNumber, number);
    m_VoiceMailProvider = m_Factory->createActionsProvider(this, true);
    // The provider takes the voice-mail contact as its action source, so the actions triggered in
    // checkVoiceMails act on that contact.
    m_VoiceMailProvider->setActionSource(m_VoiceMailContact);
}

void CommunicationsWindowManager::checkVoiceMails()
{
    if (!m_VoiceMailProvider)
        return;
    // Through the user's own call: a video call when the provider offers an enabled video action,
    // else a voice call. Otherwise the call goes through the phone.
    if (configItem(VoiceMailOverOwnCallItem)) {
        const Kivo::Actions::Action* video = m_VoiceMailProvider->getActionById(Kivo::Actions::Action::VideoCall);
        m_VoiceMailProvider->triggerAction(video && video->isEnabled() ? Kivo::Actions::Action::VideoCall
                                                                       : Kivo::Actions::Action::Call);
    } else {
        m_VoiceMailProvider->triggerAction(Kivo::Actions::Action::CallFromPhone);
    }
}

void CommunicationsWindowManager::cbCallDiverted()
{
    if (m_Notifications)
        m_Notifications->addNotification(tr("a call was diverted"));
}

void CommunicationsWindowManager::upgradeToConferenceCall(QList<Tesk::Sip::Uri> uris, Tesk::Call::call_type_t callType)
{
    Q_UNUSED(uris)
    Q_UNUSED(callType)
}

void CommunicationsWindowManager::onStyleChanged()
{
    // Reached with a web-collaboration controller in place; the assertion returns when there is
    // none.
    ASSERT_RETURN(m_Session && m_Session->webcollabController());
    m_Session->webcollabController()->setBackgroundColor(QML::Style::instance()->color(QStringLiteral("darkBackground")));
}

void CommunicationsWindowManager::displayGuestNotification(CommunicationSession* session,
                                                           Kivo::Contacts::ContactPtr guest)
{
    LOG_INFO << "Guest asks to join";
    QML::CommunicationsWindow* window = session ? getWindow(session) : nullptr;
    // A guest pop-up appears only when the session has a window and an active chat; otherwise the
    // request is dropped.
    if (window && session->chatActive())
        m_ChatHelper->showGuestNotification(session, m_Notifications, window,
                                            Kivo::Utils::SharedPointer<Kivo::Contacts::IContact>(guest));
}

void CommunicationsWindowManager::destroyGuestNotification(CommunicationSession* session,
                                                           Kivo::Contacts::ContactPtr guest)
{
    LOG_INFO << "Guest answered";
    if (!m_Notifications)
        return;
    // Each guest has a pop-up of its own: the one of this guest goes, where it is known.
    if (guest)
        m_Notifications->closeContactNotification(Kivo::Utils::SharedPointer<Kivo::Contacts::IContact>(guest));
    else
        m_Notifications->closeNotification(session, QML::CommunicationNotification::GuestNotification);
}

void CommunicationsWindowManager::addParticipant(CommunicationSession* session, const QString& address, const int id)
{
    if (!session)
        return;
    int contactId = id;
    // An id of -1 asks for a lookup by address; a temporary contact found that way takes the
    // address as its work number.
    if (contactId == -1 && m_Contacts) {
        if (Kivo::Contacts::IContact* contact = m_Contacts->findByAddress(address)) {
            if (contact->isTemporary())
                contact->setProperty(Kivo::Contacts::Properties::WorkNumber, address);
            contactId = contact->getId();
        }
    }
    // Still -1, because there is no contacts list or no match: no participant is added.
    if (contactId == -1)
        return;
    session->addParticipants(QString::number(contactId), address);
}

} // namespace Utils
