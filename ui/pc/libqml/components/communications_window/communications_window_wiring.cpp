/*
 * Connects the communications window to its session and keeps the window in step with it.
 * connectCommSessionSignals wires the session's signals once, and connectShareSignals runs again
 * on every state change, so the window follows whichever share is current. Session, contact, name
 * and presence changes all end in contactNameOrPresenceChanged or setRoomTitle, which build the
 * window title. Chat handling counts unread messages, sends count updates and alerts once per
 * event-loop turn, and marks messages read only while the window is active. The message model
 * reaches the chat page through ChatPageBridge, and dismissals reuse one message box.
 */
#include "libqml/components/communications_window/communications_window.h"

#include "Models/Chat/message_model.h"
#include "Providers/factory.h"
#include "Utils/Actions/communications_window_menu_actions.h"
#include "Utils/bidi_text.h"
#include "Utils/communication_session_ui_helper.h"
#include "Utils/presence_helper.h"
#include "Utils/string_helper.h"
#include "Widgets/Custom/video_call.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/components/call_debug/call_debug_window.h"
#include "libqml/components/chat/chat_page_bridge.h"
#include "libqml/components/communications_window/communication_window_dialpad.h"
#include "libqml/components/notifications/notifications_widget.h"
#include "libqml/window/qml_view.h"

#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/ExecutiveHandler.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/Models/FTModel.h>
#include <Kivo/Models/SearchFilter.h>
#include <Kivo/Presence/PresenceData.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Webcollab/WebcollabBase.h>
#include <Tesk/Sip/Uri.h>
#include <Tesk/Printable.h>

#include <QApplication>
#include <QMessageBox>
#include <QQuickItem>

namespace QML {

using Kivo::Controllers::ChatInterface;
using Kivo::Controllers::CommunicationSession;
using Kivo::MediaEngine::CallBasePtr;
using Kivo::Webcollab::WebcollabBase;

namespace {

// The contact list's models: stored contacts and directory results, for adding people to
// a call and transferring it.
constexpr int CallContactsKind = 0x101;
// The share is shown to a viewer; the video that comes with it is only the remote one.
constexpr int ShareViewing = WebcollabBase::Viewing;
// Compared with getVideoState() in videoStateChanged; any other state skips both the own-video
// check and the size refresh.
constexpr int VideoActive = 3;

// Null when there is no session, or when the session's share object is not a WebcollabBase.
WebcollabBase* shareOf(const CommunicationSession* session)
{
    return session ? qobject_cast<WebcollabBase*>(session->getWebCollab()) : nullptr;
}

// The user part of the call's remote URI; empty when there is no call or no remote URI.
QString remoteUserName(const CallBasePtr* call)
{
    const Tesk::Sip::UriPtr remote = call ? call->getRemoteUri() : Tesk::Sip::UriPtr();
    return remote ? remote->Username().toQString() : QString();
}

} // namespace

ChatInterface* CommunicationsWindow::chat() const
{
    return m_Session ? m_Session->getChat() : nullptr;
}

// sessionChanged is emitted before the null check, so the scenes also hear about a session that
// was cleared.
void CommunicationsWindow::connectCommSessionSignals()
{
    emit sessionChanged();
    if (!m_Session)
        return;
    CommunicationSession* session = m_Session;
    // The window closes when its session object is destroyed.
    connect(session, &QObject::destroyed, this, &QWidget::close);
    connect(session, &CommunicationSession::sessionStateChanged, this, &CommunicationsWindow::sessionStateChanged);
    connect(session, &CommunicationSession::contactChanged, this, &CommunicationsWindow::contactChanged);
    connect(session, &CommunicationSession::callChanged, this, &CommunicationsWindow::callChanged);
    connect(session, &CommunicationSession::backgroundActiveChanged, this,
            &CommunicationsWindow::backgroundActivateWindow);
    connect(session, &CommunicationSession::handleShareActivation, this, &CommunicationsWindow::shareActiveInWindow);
    connect(session, &CommunicationSession::chatActiveChanged, this, &CommunicationsWindow::chatActiveChanged);
    connect(session, &CommunicationSession::activated, this, &CommunicationsWindow::showAndActivate);
    connect(session, &CommunicationSession::participantUpdated, this, &CommunicationsWindow::setRoomTitle);
    // The lambda drops the state argument because videoStateChanged reads the state from the call
    // itself.
    connect(session, &CommunicationSession::videoStateChanged, this,
            [this](CallBasePtr* call, CallBasePtr::CallState) { videoStateChanged(call); });
    // The engine's "Send File" (the footer's, a menu's) asks this window for the file.
    connect(session, &CommunicationSession::fileSelectionRequested, this, &CommunicationsWindow::openFileSelectDialog);

    // Wires a share the session already has; sessionStateChanged repeats this for shares that
    // start later.
    connectShareSignals();
    // The user's share starts through the handler, which reports what keeps it from starting.
    if (QObject* handler = session->getZynHandler())
        CHECKED_CONNECT(handler, SIGNAL(zynError(ZynClient::ZYNLIBERROR, ZynClient::ErrorType)), this,
                        SLOT(onZYNerror(ZynClient::ZYNLIBERROR, ZynClient::ErrorType)));
    CHECKED_CONNECT(session, SIGNAL(shareInvitationChanged()), SLOT(onShareInvitationChanged()));
    CHECKED_CONNECT(session, SIGNAL(hasAssociatedFirstCallChanged()), SLOT(contactNameOrPresenceChanged()));
}

// Keeps the window wired to one share at most, the one held in m_WiredShare. An unchanged share
// returns early, so repeated calls never connect the same share twice. Otherwise the window's
// signals to the old share are cut and the new share is connected in both directions.
void CommunicationsWindow::connectShareSignals()
{
    WebcollabBase* share = shareOf(m_Session);
    if (share == m_WiredShare)
        return;
    // The window answers and follows one share at a time: the conversation's current one.
    if (m_WiredShare)
        disconnect(this, nullptr, m_WiredShare, nullptr);
    m_WiredShare = share;
    if (share) {
        CHECKED_CONNECT(this, SIGNAL(webcollabNotificationAccepted()), share, SLOT(acceptParticipantSession()));
        CHECKED_CONNECT(this, SIGNAL(webcollabNotificationIgnored()), share, SLOT(rejectParticipantSession()));
        CHECKED_CONNECT(share, SIGNAL(stateChanged()), SLOT(webcollabStateChanged()));
        CHECKED_CONNECT(share, SIGNAL(isFloorHolderChanged()), SLOT(webcollabStateChanged()));
        CHECKED_CONNECT(share, SIGNAL(kicked()), SLOT(onKickedFromShare()));
        CHECKED_CONNECT(share, SIGNAL(zynError(ZynClient::ZYNLIBERROR, ZynClient::ErrorType)),
                        SLOT(onZYNerror(ZynClient::ZYNLIBERROR, ZynClient::ErrorType)));
        if (m_NotificationsWidget)
            m_NotificationsWidget->watchShare(share);
    }
    // A share that arrives asking for the user's answer asks at once; one that goes takes
    // its question with it.
    if (m_NotificationsWidget)
        m_NotificationsWidget->checkIfNeedsToBeVisible();
}

void CommunicationsWindow::sessionStateChanged(CommunicationSession* session, unsigned int oldState,
                                               unsigned int newState, bool flag)
{
    // A share that starts after the window was made is answered and followed as well.
    connectShareSignals();
    // An empty state leaves the title and window state as they are, but the share check above has
    // already run.
    if (newState == CommunicationSession::Empty)
        return;
    // Conference states take the room title; any other state with a contact rebuilds the name and
    // presence title.
    if (newState & CommunicationSession::Conference)
        setRoomTitle();
    else if (session && session->getContact())
        contactNameOrPresenceChanged();

    // The chat ended: its page model stays with the chat helper, the window lets it go.
    if ((oldState & CommunicationSession::Chat) && !(newState & CommunicationSession::Chat) && m_MessageModel) {
        // Every connection from the old model to the window is cut before the pointer is cleared
        // and the scenes are told.
        disconnect(m_MessageModel, nullptr, this, nullptr);
        if (m_ChatPageBridge)
            m_ChatPageBridge->setModel(nullptr);
        m_MessageModel = nullptr;
        emit messageModelChanged();
    }
    setWindowState();
    // Something was added by the user's side: the window comes forward; never for what the
    // far end did, for a step back, or while the user is in the window already.
    if (!isActiveWindow() && !flag && newState >= oldState) {
        raise();
        activateWindow();
    }
}

// UniqueConnection lets this run on each contact change without stacking connections. In a
// conference the name link is kept but no presence link is made, because the title then comes from
// the room.
void CommunicationsWindow::contactChanged()
{
    Kivo::Contacts::IContact* contact = sessionContact();
    if (!m_Session || !contact)
        return;
    connect(contact, &Kivo::Contacts::IContact::displayNameChanged, this,
            &CommunicationsWindow::contactNameOrPresenceChanged, Qt::UniqueConnection);
    if (m_Session->getState() & CommunicationSession::Conference)
        return;
    if (Kivo::Presence::PresenceData* presence = contact->getPresence())
        connect(presence, &Kivo::Presence::PresenceData::presenceChanged, this,
                &CommunicationsWindow::contactNameOrPresenceChanged, Qt::UniqueConnection);
    contactNameOrPresenceChanged();
}

// Builds the title for a one-to-one conversation, while rooms and groups take the room title. The
// name is the contact's, or for an incoming executive call the remote display name, falling back
// to its user. Presence is added in parentheses unless the call is executive, then executive
// wording, then a transfer prefix. For example, "Ann" with availability "Away" and an associated
// first call gives "Transfer Call: Ann (Away)".
void CommunicationsWindow::contactNameOrPresenceChanged()
{
    if (!m_Session) {
        LOG_WARNING << "No session!";
        return;
    }
    if (m_Session->isMyRoomSession() || m_Session->isGroup()) {
        setRoomTitle();
        return;
    }
    const Kivo::Contacts::IContact* contact = sessionContact();
    if ((m_Session->getState() & CommunicationSession::Conference) || !contact)
        return;

    const CallBasePtr* call = m_Session->getCall();
    const bool executive = call && call->isExecutiveCall();
    QString caller = contact->getDisplayName();
    if (executive && call->isIncoming()) {
        const Tesk::Sip::UriPtr remote = call->getRemoteUri();
        if (remote)
            caller = (remote->DisplayName().isEmpty() ? remote->Username() : remote->DisplayName()).toQString();
    }
    const QString name = Utils::BidiText::isolated(caller);

    QString title = name;
    const Utils::PresenceHelper* presenceHelper = m_Factory ? m_Factory->presenceHelper() : nullptr;
    if (contact->getPresence() && !executive && presenceHelper) {
        QString availability = presenceHelper->availabilityText(contact->getPresence()->internalPresence());
        // An empty availability text shows as "Unknown" instead of empty parentheses.
        if (availability.isEmpty())
            availability = tr("Unknown");
        title = tr("%1 (%2)").arg(name, availability);
    }

    const Kivo::Controllers::ExecutiveHandler* executives =
        m_SessionManager ? m_SessionManager->getExecutiveHandler() : nullptr;
    if (executives && executive) {
        // Outgoing executive calls name the executive from the handler; incoming ones look the
        // executive up from the call's executive URI.
        if (!call->isIncoming()) {
            if (const Kivo::Contacts::IContact* boss = executives->getExecutiveCallContact())
                title = tr("%1 on behalf of %2").arg(title, Utils::BidiText::isolated(boss->getDisplayName()));
        } else if (const Tesk::Sip::UriPtr address = call->getExecutiveUri()) {
            // The list knows its contacts by user and host; a number has no host.
            const QString user = address->Username().toQString();
            const QString host = address->Host().toQString();
            const auto contacts = m_SessionManager->contactsManager();
            // For user "100" and an empty host the lookup key is "100"; for user "ann" and host
            // "host" it is "ann@host".
            const Kivo::Contacts::IContact* boss =
                contacts ? contacts->findByAddress(host.isEmpty() ? user : user + QLatin1Char('@') + host) : nullptr;
            if (boss) {
                const QString callerUser = remoteUserName(call);
                // The caller's number is shown unless the number mode is "Executive". Name mode
                // "Originator" gives the full "is calling for" sentence; any other name mode only
                // appends the number, if it is shown.
                const bool showNumber = executives->getNumberMode(boss->getId()) != QLatin1String("Executive");
                const QString number =
                    showNumber ? QStringLiteral("(%1)").arg(Utils::BidiText::isolated(callerUser)) : QString();
                const QString executiveName = Utils::BidiText::isolated(boss->getDisplayName());
                if (executives->getNameMode(boss->getId()) == QLatin1String("Originator"))
                    title = tr("%1 %2 is calling for %3").arg(title, number, executiveName);
                else if (showNumber)
                    title += QLatin1Char(' ') + number;
            }
        }
    }
    // Goes last, so the prefix wraps every variant built above.
    if (m_Session->getHasAssociatedFirstCall())
        title = tr("%1: %2").arg(tr("Transfer Call"), title);
    LOG_DEBUG << "Title of " << Tesk::printable(m_Session->key()) << ": " << Tesk::printable(title);
    setTitle(title);
}

void CommunicationsWindow::setRoomTitle()
{
    if (!m_Session || !m_CommsSessionUiHelper)
        return;
    LOG_DEBUG << "Room title of " << Tesk::printable(m_Session->key());
    setTitle(m_CommsSessionUiHelper->getCommunicationTitle(m_Session));
}

// With the call gone there is nothing to dial into, so the dialpad is hidden.
void CommunicationsWindow::callChanged()
{
    if (m_Session && !m_Session->getCall())
        setDialpadVisible(false);
}

// Opening the chat clears the unread count, marks messages read and moves focus to the chat; the
// window state is refreshed in every case.
void CommunicationsWindow::chatActiveChanged()
{
    if (m_Session && m_Session->chatActive()) {
        m_NewMessageCount = 0;
        emit newMessageCountChanged();
        markMessagesRead();
        focusChat();
    }
    setWindowState();
}

void CommunicationsWindow::focusChat()
{
    // Focus stays where it is while the notifications bar holds it.
    const bool barHasFocus = m_NotificationsWidget && m_NotificationsWidget->hasFocus();
    if (!barHasFocus && m_ChatWidget)
        m_ChatWidget->setFocus(Qt::OtherFocusReason);
}

void CommunicationsWindow::incomingMessage()
{
    // A flood of messages counts each one, but tells the scenes and the service once a turn.
    if (!m_Session || !m_Session->chatActive()) {
        ++m_NewMessageCount;
        m_NewMessageCountNews.request();
    }
    // In the active window reading is requested through m_ReadMarking; otherwise the user is
    // alerted.
    if (isActiveWindow())
        m_ReadMarking.request();
    else
        alertUser();
}

void CommunicationsWindow::alertUser()
{
    m_PendingAlert = true;
    // Messages that arrive together (a flood of thousands) sound and flash once.
    if (m_AlertedThisTurn)
        return;
    m_AlertedThisTurn = true;
    // The flag is cleared by a queued call, so it resets only once control is back in the event
    // loop. Further messages in the same turn return above, and m_PendingAlert still records them.
    QMetaObject::invokeMethod(this, [this] { m_AlertedThisTurn = false; }, Qt::QueuedConnection);
    emit playIncomingMessageSound();
    // A duration of 0 keeps the alert up until the window is activated.
    QApplication::alert(this, 0);
}

void CommunicationsWindow::markMessagesRead()
{
    // Only what the user has in front of her is read: a window built, or a chat coming back,
    // behind her back leaves its messages counted until the window is activated.
    if (m_MessageModel && m_Session && m_Session->chatActive() && isActiveWindow())
        m_MessageModel->setMessagesRead(m_Session->isGroup());
}

void CommunicationsWindow::shareActiveInWindow()
{
    // The share activation only alerts when the window is not already active.
    if (!isActiveWindow())
        alertUser();
}

void CommunicationsWindow::videoStateChanged(CallBasePtr* call)
{
    if (!m_Session || !call)
        return;
    const WebcollabBase* share = shareOf(m_Session);
    if (call->getVideoState() == VideoActive) {
        // Watching a share, the own picture would cover what is shared.
        if (share && share->getState() == ShareViewing)
            setShowOwnVideo(false);
        refreshVideoSize();
    }
    setWindowState();
}

void CommunicationsWindow::toggleShowOwnVideo()
{
    setShowOwnVideo(!showOwnVideo());
}

void CommunicationsWindow::refreshVideoSize()
{
    const CallBasePtr* call = m_Session ? m_Session->getCall() : nullptr;
    // The size starts at -1,-1 and is applied only when getVideoSize reports success and a video
    // widget exists.
    QSize size(-1, -1);
    if (call && call->isVideoCall() && call->getVideoSize(size) && m_VideoCall)
        m_VideoCall->setVideoSize(size);
}

void CommunicationsWindow::webcollabStateChanged()
{
    if (!m_Session)
        return;
    if (m_NotificationsWidget)
        m_NotificationsWidget->checkIfNeedsToBeVisible();
    setWindowState();
}

void CommunicationsWindow::onShareInvitationChanged()
{
    if (m_NotificationsWidget)
        m_NotificationsWidget->checkIfNeedsToBeVisible();
}

void CommunicationsWindow::onZYNerror(ZynClient::ZYNLIBERROR error, ZynClient::ErrorType type)
{
    QString text;
    // Picks the text by phase: StartError, JoinError, and any other type as an initiation error.
    switch (type) {
    case ZynClient::StartError:
        text = Utils::StringHelper::shareStartErrorText(error);
        break;
    case ZynClient::JoinError:
        text = Utils::StringHelper::shareJoinErrorText(error);
        break;
    default:
        text = Utils::StringHelper::shareInitiateErrorText(error);
        break;
    }
    // An error without text leaves the previous m_ZynError in place and emits nothing.
    if (text.isEmpty())
        return;
    m_ZynError = text;
    emit zynErrorChanged();
}

void CommunicationsWindow::onMeetMeErrorReceived(Kivo::MyRoom::MeetMeErrorType error)
{
    // Wrapped in a QVariant so the scene receives the enum through one property.
    m_MeetMeError = QVariant::fromValue(error);
    emit meetMeErrorChanged();
}

// Replaces the contact search model. The old model is deleted later, and the new SearchFilter
// wraps the contacts manager's model of kind CallContactsKind, or a null source without one. It
// matches case-insensitively and sorts ascending, and searchTextChanged needs it to exist.
void CommunicationsWindow::ActivateCall()
{
    if (m_MenuActions)
        m_MenuActions->connectCallSignals();
    LOG_INFO << "CommunicationsWindow::Activate";
    if (m_ContactModel)
        m_ContactModel->deleteLater();
    const auto contacts = m_SessionManager ? m_SessionManager->contactsManager()
                                           : Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>();
    m_ContactModel = new Kivo::Models::SearchFilter(contacts ? contacts->getModel(CallContactsKind, false) : nullptr,
                                                    this);
    m_ContactModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_ContactModel->sort(0, Qt::AscendingOrder);
    emit contactModelChanged();
}

// Always returns true. Group chats retitle the window on subject changes. The save-location prompt
// for this contact's file transfers is disconnected first and then reconnected for one-to-one
// chats only, so repeated activation leaves at most one connection.
bool CommunicationsWindow::ActivateChat()
{
    if (!m_Session)
        return true;
    ChatInterface* chat = this->chat();
    if (chat && chat->isGroup())
        connect(chat, &ChatInterface::subjectChanged, this, &CommunicationsWindow::setRoomTitle, Qt::UniqueConnection);
    Kivo::Contacts::IContact* contact = sessionContact();
    Kivo::Controllers::FtController* transfers = m_SessionManager ? m_SessionManager->fileTransferController() : nullptr;
    if (contact && transfers) {
        Kivo::Models::FTModel* offers = transfers->getCreateFTModel(contact);
        disconnect(offers, &Kivo::Models::FTModel::askSaveLocation, this, &CommunicationsWindow::askSaveLocation);
        if (chat && !chat->isGroup())
            connect(offers, &Kivo::Models::FTModel::askSaveLocation, this, &CommunicationsWindow::askSaveLocation);
    }
    focusChat();
    return true;
}

// Undoes the save-location connection that ActivateChat makes for this contact.
void CommunicationsWindow::DeactivateChat()
{
    Kivo::Contacts::IContact* contact = sessionContact();
    Kivo::Controllers::FtController* transfers = m_SessionManager ? m_SessionManager->fileTransferController() : nullptr;
    if (contact && transfers)
        disconnect(transfers->getCreateFTModel(contact), &Kivo::Models::FTModel::askSaveLocation, this,
                   &CommunicationsWindow::askSaveLocation);
}

void CommunicationsWindow::attachChatPage()
{
    // The bridge is created once per window and kept for every later model.
    if (!m_ChatPageBridge) {
        m_ChatPageBridge = new ChatPageBridge(this);
        CHECKED_CONNECT(m_ChatPageBridge, SIGNAL(showProhibitedExtensions()), this,
                        SLOT(showProhibitedExtensionsClicked()));
    }
    // A chat pane not yet shown has no page: it is attached when its scene is made.
    QQuickItem* pane = m_ChatWidget ? m_ChatWidget->rootObject() : nullptr;
    if (!pane)
        return;
    if (auto* page = pane->findChild<QQuickItem*>(QStringLiteral("chatView")))
        m_ChatPageBridge->setView(page);
    else
        LOG_ERROR << "The chat pane has no page view";
}

void CommunicationsWindow::setMessageModel(Models::Chat::MessageModel* model)
{
    // Passing the current model again changes nothing and emits nothing.
    if (model == m_MessageModel)
        return;
    if (m_MessageModel)
        disconnect(m_MessageModel, nullptr, this, nullptr);
    m_MessageModel = model;
    emit messageModelChanged();
    // attachChatPage always leaves m_ChatPageBridge set, so the bridge is never null when it gets
    // the model, even a null one.
    attachChatPage();
    m_ChatPageBridge->setModel(model);
    if (!model)
        return;
    using Models::Chat::MessageModel;
    CHECKED_CONNECT(model, SIGNAL(messageAdded(QVariant)), this, SLOT(updateSession()));
    connect(model, &MessageModel::incomingMessage, this, &CommunicationsWindow::incomingMessage);
    if (m_MenuActions)
        CHECKED_CONNECT(m_MenuActions, SIGNAL(deleteChatHistory()), model, SLOT(deleteHistory()));
    if (ChatInterface* chat = this->chat()) {
        // Loads the history from age 0, the same call showHistory makes with the age the user
        // picked.
        model->updateMessagesFrom(0);
        connect(chat, &ChatInterface::kicked, this, &CommunicationsWindow::onKickedFromChat, Qt::UniqueConnection);
    }
    // A chat that starts in the window the user has in front (a message during a call) is read
    // there: the window is active already, so no activation marks it, and it would stay counted
    // unread, at the next sign-in too, until the user left the window and came back.
    markMessagesRead();
}

Models::Chat::MessageModel* CommunicationsWindow::messageModel() const
{
    return m_MessageModel;
}

void CommunicationsWindow::setSmileys(Tesk::Core::Refcounting::SmartPtr<Kivo::Models::SmileysPtr> smileys)
{
    if (smileys.get() == m_Smileys.get())
        return;
    m_Smileys = smileys;
    emit smileysChanged();
}

void CommunicationsWindow::sendMessage(const QString& text)
{
    ChatInterface* chat = this->chat();
    // Text that is empty after trimming is not sent, though non-blank text is sent untrimmed.
    if (!chat || text.trimmed().isEmpty())
        return;
    // A limit of 0 or less means no limit. With a limit of 1000, a text of 1001 characters is
    // logged and dropped.
    if (chat->sendLimit() > 0 && text.size() > chat->sendLimit()) {
        LOG_WARNING << "A message of " << text.size() << " characters not sent: the service takes "
                    << chat->sendLimit();
        return;
    }
    // Typing is cleared before the message goes out.
    chat->setTyping(false);
    chat->sendMessage(text);
}

int CommunicationsWindow::sendLimit() const
{
    const ChatInterface* chat = this->chat();
    // Returns 0 without a chat, which sendMessage also treats as no limit.
    return chat ? chat->sendLimit() : 0;
}

void CommunicationsWindow::setTyping(bool typing)
{
    if (ChatInterface* chat = this->chat())
        chat->setTyping(typing);
}

void CommunicationsWindow::showHistory(int age)
{
    if (m_MessageModel)
        m_MessageModel->updateMessagesFrom(age);
}

void CommunicationsWindow::updateSession()
{
    if (Kivo::Controllers::CommsSessionController* sessions =
            m_SessionManager ? m_SessionManager->commsSessionController() : nullptr)
        sessions->updateSession(m_Session);
}

void CommunicationsWindow::AddShareNotifications(bool owner)
{
    LOG_INFO << "message model: " << static_cast<const void*>(m_MessageModel.data());
    WebcollabBase* share = shareOf(m_Session);
    if (!m_MessageModel || !share)
        return;
    // UniqueConnection means repeated calls add no duplicate notices to the chat.
    const auto notify = [this, share](const char* signal, const char* slot) {
        CHECKED_CONNECT(share, signal, m_MessageModel.data(), slot, Qt::UniqueConnection);
    };
    // Owners without a share handler get join, leave and closed notices; any owner gets the
    // closing notice; everyone gets sharer changes.
    if (owner && !m_Session->getZynHandler()) {
        notify(SIGNAL(notifyUserJoined(const QString)), SLOT(participantJoinedShare(const QString)));
        notify(SIGNAL(notifyUserLeft(const QString)), SLOT(participantLeftShare(const QString)));
        notify(SIGNAL(roomClosed()), SLOT(onRoomClosed()));
    }
    if (owner)
        notify(SIGNAL(roomIsClosing(unsigned)), SLOT(onRoomIsClosing(unsigned)));
    notify(SIGNAL(currentSharerChanged(const QString&, const QString&)),
           SLOT(onCurrentSharerChanged(const QString&, const QString&)));
}

void CommunicationsWindow::RemoveShareNotifications()
{
    LOG_INFO << "message model: " << static_cast<const void*>(m_MessageModel.data());
    // Cuts every connection from the share to the message model, which undoes
    // AddShareNotifications.
    if (WebcollabBase* share = shareOf(m_Session); share && m_MessageModel)
        disconnect(share, nullptr, m_MessageModel.data(), nullptr);
}

void CommunicationsWindow::showDebugWindow()
{
    CallBasePtr* call = m_Session ? m_Session->getCall() : nullptr;
    // Calls of the two Vyx types get no debug window.
    if (!call || call->getCallType() == CallBasePtr::VyxCall || call->getCallType() == CallBasePtr::VyxConference)
        return;
    auto* debug = new CallDebugWindow(call);
    // The debug window has no parent, so it is closed explicitly when this window is destroyed.
    connect(this, &QObject::destroyed, debug, &QWidget::close);
    // Shown with its scene; a scene that does not load leaves nothing behind.
    if (!debug->loadAndShow())
        debug->deleteLater();
}

void CommunicationsWindow::showDismissal(const QString& title, const QString& text)
{
    if (m_NotificationsWidget && m_NotificationsWidget->isVisible())
        m_NotificationsWidget->hide();
    // Only one box is built. A later dismissal while it is open reuses it and only replaces its
    // title and text.
    if (!m_DismissalBox) {
        // Deletes itself when closed and is window-modal, so it blocks only this window.
        auto* box = new QMessageBox(QMessageBox::Information, QString(), QString(), QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        // It names whoever dismissed the user: plain text.
        box->setTextFormat(Qt::PlainText);
        // The box may outlive the conversation (it dies with the window at the latest):
        // only a conversation still there has a share and a chat to close.
        connect(box, &QObject::destroyed, this, [session = m_Session] {
            if (!session)
                return;
            session->closeWebcollab();
            if (ChatInterface* chat = session->getChat())
                chat->close();
        });
        m_DismissalBox = box;
        box->show();
    }
    m_DismissalBox->setWindowTitle(title);
    m_DismissalBox->setText(text);
}

void CommunicationsWindow::onKickedFromChat(const QString& kicker)
{
    const QString by = Utils::BidiText::isolated(kicker);
    if (m_Session && m_Session->webCollabActive())
        showDismissal(tr("Dismissed from Chat and Share"), tr("You have been dismissed from chat and share by %1.").arg(by));
    else
        showDismissal(tr("Dismissed from Chat"), tr("You have been dismissed from chat by %1.").arg(by));
}

void CommunicationsWindow::onKickedFromShare()
{
    // A box that is already open, for example from a chat dismissal that named both chat and
    // share, keeps its text.
    if (m_DismissalBox)
        return;
    showDismissal(tr("Dismissed from Share"), tr("You have been dismissed from share."));
}

void CommunicationsWindow::messageSendingFailed()
{
    // A new box is made for each failure and deletes itself when closed.
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Error Sending Message"),
                                tr("Your message could not be sent due to a network issue. Because of this some chat "
                                   "messages might not be visible in the history."),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->show();
}

} // namespace QML
