/*
 * Joins the chat side of the communications windows to the session layer: it gives each window a
 * message model over its session's chat, shows pop-ups for incoming chats and guests, and drives
 * XMPP room configuration, deletion and password entry. Initialize must run first, since it stores
 * the contacts, session manager, factory and smileys that the later methods read, and it wires the
 * helper to the XMPP chat controller in both directions. Room configuration dialogs are kept by
 * room address in m_RoomConfigDialogs from creation until they are destroyed. connectOnce guards
 * connections that can be requested more than once for the same chat or window. Error boxes follow
 * the factory's always-on-top setting.
 */
#include "Utils/window_manager_chat_helper.h"

#include "Dialogs/configure_room.h"
#include "Dialogs/delete_room_dialog.h"
#include "Dialogs/message_window.h"
#include "Models/Chat/message_model.h"
#include "Utils/bidi_text.h"
#include "Providers/factory.h"
#include "Utils/sounds_player.h"
#include "Widgets/Conference/xmpp_password_dialog.h"
#include "Widgets/Notifications/notification_manager.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/notifications/communication_notification.h"

#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/Controllers/XmppChat.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/MyRoom/Controller.h>
#include <Kivo/Services/Xmpp/XmppJidValidator.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Webcollab/WebcollabControllerBase.h>
#include <LocalServer/request_log.h>
#include <Tesk/Printable.h>

namespace Utils {

namespace {

// Configuration items the chat reads.
constexpr int LinksDisabledItem = 139;
constexpr int MaxRoomHistoryItem = 65;

} // namespace

// The message player is a child of the helper, so it lives as long as the helper does. It sounds
// both for chat and guest pop-ups and for each window's incoming-message signal.
WindowManagerChatHelper::WindowManagerChatHelper(NotificationManager*, QObject* parent)
    : QObject(parent)
    , m_MessagePlayer(new Sounds::IncomingMessagePlayer(this))
{
}

bool WindowManagerChatHelper::Initialize(Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                                         Kivo::Sessions::SessionManagerBase* sessionManager,
                                         Providers::Factory* factory,
                                         Tesk::Core::Refcounting::SmartPtr<Kivo::Models::SmileysPtr> smileys)
{
    if (contacts != m_Contacts)
        m_Contacts = contacts;
    m_SessionManager = sessionManager;
    m_Factory = factory;
    m_Smileys = smileys;

    // Without a session manager or chat controller nothing is wired, yet Initialize still reports
    // success; every path returns true.
    Kivo::Controllers::XmppChatController* controller = sessionManager ? sessionManager->xmppChatController() : nullptr;
    if (!controller)
        return true;
    // The helper's password and room-configured signals go to the controller, and the controller's
    // room results come back to the helper's slots, which turn them into dialogs and boxes.
    CHECKED_CONNECT(this, SIGNAL(passwordEnterCanceled(const QString&)), controller,
                    SLOT(passwordEnterCanceled(const QString&)));
    CHECKED_CONNECT(this, SIGNAL(passwordEntered(const QString&, const QString&)), controller,
                    SLOT(passwordEntered(const QString&, const QString&)));
    CHECKED_CONNECT(controller,
                    SIGNAL(xmppRoomConfigReceived(const QString&, const QXmppDataForm&, Kivo::Controllers::XmppChat*)),
                    this, SLOT(xmppRoomConfigReceived(const QString&, const QXmppDataForm&, Kivo::Controllers::XmppChat*)));
    CHECKED_CONNECT(this, SIGNAL(roomConfigured(const QString&, const QXmppDataForm&)), controller,
                    SLOT(roomConfigured(const QString&, const QXmppDataForm&)));
    CHECKED_CONNECT(controller, SIGNAL(roomDestructionFailed(const QString&)), this, SLOT(roomDestructionFailed()));
    CHECKED_CONNECT(controller, SIGNAL(roomConfigurationForbidden()), this, SLOT(roomConfigurationForbidden()));
    CHECKED_CONNECT(controller, SIGNAL(memberListReceived(const QString&, const QStringList&)), this,
                    SLOT(onMemberListReceived(const QString&, const QStringList&)));
    return true;
}

// The session, the window and the session's chat are dereferenced unchecked, so all three must
// exist. Returns false only for a one-to-one chat whose session has no contact; the window then
// gets no message model.
bool WindowManagerChatHelper::setupChat(Kivo::Controllers::CommunicationSession* session, QML::CommunicationsWindow* window)
{
    Kivo::Controllers::ChatInterface* chat = session->getChat();
    window->setParticipants(session->getParticipants());
    const Kivo::Contacts::IContact* own = m_Contacts ? m_Contacts->getContact(0) : nullptr;
    const Kivo::Configuration::Config* config = m_SessionManager ? m_SessionManager->getConfig() : nullptr;
    // Links are on unless a configuration exists and its item says they are disabled, so with no
    // configuration links stay enabled.
    const bool linksEnabled = !(config && config->value(LinksDisabledItem).toBool());

    // The model is a child of the window, so it is destroyed along with the window.
    auto* model = new Models::Chat::MessageModel(m_Contacts, linksEnabled, window);
    model->setConfig(config);
    model->setParticipants(session->getParticipants());
    model->setSmileys(m_Smileys);
    model->setSourceModel(chat->getChatModel());
    // The model's own display name is set only when contact 0 is present; otherwise it is left
    // unset.
    if (own)
        model->setOwnDisplayName(own->getDisplayName());

    CHECKED_CONNECT(chat, SIGNAL(typersChanged(QStringList)), model, SLOT(typersChanged(QStringList)));
    CHECKED_CONNECT(chat, SIGNAL(ftRejectedByExtension()), model, SLOT(onFtRejectedByExtension()));

    // Only one-to-one chats get a file-transfer model; group chats skip this block entirely.
    if (!chat->isGroup()) {
        Kivo::Contacts::IContact* contact = session->getContact();
        Kivo::Controllers::FtController* transfers =
            m_SessionManager ? m_SessionManager->fileTransferController() : nullptr;
        if (!contact)
            return false;
        // With no transfer controller, setup still succeeds, but the model has no file-transfer
        // model.
        if (transfers) {
            Kivo::Models::FTModel* ftModel = transfers->getCreateFTModel(contact);
            model->setFtModel(ftModel);
        }
    }

    window->setMessageModel(model);
    window->setSmileys(m_Smileys);

    // Both this call and showChatNotification wire authorization failures for the same chat;
    // connectOnce keeps it to a single connection, so a failure opens one dialog rather than
    // several.
    handleAuthorizationOf(chat);
    connectOnce(chat, SIGNAL(messageSendingFailed()), window, SLOT(messageSendingFailed()));
    // A window can be set up more than once, and connectOnce keeps it to one sound per incoming
    // message.
    connectOnce(window, SIGNAL(playIncomingMessageSound()), m_MessagePlayer, SLOT(play()));
    return true;
}

void WindowManagerChatHelper::handleAuthorizationOf(Kivo::Controllers::ChatInterface* chat)
{
    connectOnce(chat, SIGNAL(authorizationFailed(const QString&, Kivo::Controllers::ChatError::ChatRoomJoinError)), this,
                SLOT(handleAuthFailError(const QString&, Kivo::Controllers::ChatError::ChatRoomJoinError)));
}

// Removes any existing identical connection before making it again. String-based Qt connections
// may be duplicated, and a duplicate would run the slot once per copy for each signal.
// Disconnecting when nothing is connected has no effect.
void WindowManagerChatHelper::connectOnce(const QObject* sender, const char* signal, const QObject* receiver,
                                          const char* method)
{
    QObject::disconnect(sender, signal, receiver, method);
    CHECKED_CONNECT(sender, signal, receiver, method);
}

void WindowManagerChatHelper::showChatNotification(Kivo::Controllers::CommunicationSession* session,
                                                   NotificationManager* notifications, QML::CommunicationsWindow* window)
{
    Kivo::Controllers::ChatInterface* chat = session ? session->getChat() : nullptr;
    if (!chat || !notifications || !window) {
        LOG_ERROR << "function preconditions not met!";
        return;
    }
    const QString pending = chat->getPendingMessage();
    // Pending text that carries share tags never produces a chat pop-up.
    if (Kivo::Webcollab::WebcollabControllerBase::containsShareTags(pending) != 0)
        return;
    const Models::Chat::MessageModel* model = window->messageModel();
    const bool offer = model && model->hasPendingFtOffer();
    // A group chat always gets a pop-up at this point. A one-to-one chat gets one only when it has
    // pending text, a pending file offer or a web collaboration; with an empty pending message, no
    // offer and no collaboration it returns here.
    if (!chat->isGroup() && pending.isEmpty() && !offer && !session->getWebCollab())
        return;

    // The kind is chosen now, once: what arrives later shows on the page, not in this pop-up.
    QML::CommunicationNotification* popup =
        notifications->showCommunicationNotification(session, offer ? FileOfferNotification : ChatNotification);
    // The notification manager may decline to show a pop-up; in that case no sound plays and
    // nothing is connected.
    if (!popup)
        return;
    m_MessagePlayer->play();
    // Accepting a pop-up runs chatNotificationAccepted, which finds the session through the pop-up
    // that sent the signal. Ignoring it closes the chat. The pop-up also closes when the window
    // becomes visible or the chat is closed.
    CHECKED_CONNECT(popup, SIGNAL(chatNotificationAccepted()), this, SLOT(chatNotificationAccepted()));
    CHECKED_CONNECT(popup, SIGNAL(chatNotificationIgnored()), session, SLOT(closeChat()));
    CHECKED_CONNECT(window, SIGNAL(windowVisible(bool, const QML::CommunicationsWindow*)), popup, SLOT(close()));
    CHECKED_CONNECT(chat, SIGNAL(closed(Kivo::Controllers::ChatInterface*, int)), popup, SLOT(close()));
    handleAuthorizationOf(chat);
}

// Only the session and the notification manager are required. Without a chat or a window, the
// pop-up simply lacks the matching close trigger.
void WindowManagerChatHelper::showGuestNotification(Kivo::Controllers::CommunicationSession* session,
                                                    NotificationManager* notifications, QML::CommunicationsWindow* window,
                                                    Kivo::Utils::SharedPointer<Kivo::Contacts::IContact> guest)
{
    if (!session || !notifications)
        return;
    Kivo::Controllers::ChatInterface* chat = session->getChat();
    QML::CommunicationNotification* popup = notifications->showCommunicationNotification(session, GuestNotification);
    if (!popup)
        return;
    popup->setContact(guest);
    m_MessagePlayer->play();
    if (chat)
        CHECKED_CONNECT(chat, SIGNAL(closed(Kivo::Controllers::ChatInterface*, int)), popup, SLOT(close()));
    if (window)
        CHECKED_CONNECT(window, SIGNAL(windowVisible(bool, const QML::CommunicationsWindow*)), popup, SLOT(close()));
}

void WindowManagerChatHelper::detachFileTransfers(QML::CommunicationsWindow* window)
{
    // Safe to call with no window or with a window that has no message model; it then does
    // nothing.
    if (Models::Chat::MessageModel* model = window ? window->messageModel() : nullptr)
        model->detachFtModel();
}

void WindowManagerChatHelper::chatNotificationAccepted()
{
    // Only a CommunicationNotification sender that carries a session gets through. A direct call,
    // or a call from any other sender, returns without accepting.
    auto* popup = qobject_cast<QML::CommunicationNotification*>(sender());
    Kivo::Controllers::CommunicationSession* session = popup ? popup->session() : nullptr;
    if (!session)
        return;
    session->acceptChat();
    emit chatAccepted(session);
}

bool WindowManagerChatHelper::isAlwaysOnTop() const
{
    // False when there is no factory.
    return m_Factory && m_Factory->isAlwaysOnTop();
}

void WindowManagerChatHelper::xmppRoomConfigReceived(const QString& roomJid, const QXmppDataForm& form,
                                                     Kivo::Controllers::XmppChat* chat)
{
    // The user's own room is handled first. If a configuration form arrives for it, the room
    // counts as unconfigured: the user is told so and the chat is left, and no dialog is opened.
    const Kivo::MyRoom::Controller* myRoom = m_SessionManager ? m_SessionManager->myroomController() : nullptr;
    if (myRoom && myRoom->isMyRoomChat(roomJid)) {
        m_UnconfiguredRoom.tell(
            tr("It seems the room you have selected has not been configured. We are sorry for the inconvenience."),
            [this](const QString& text) { return Dialogs::MessageWindow::showInformation(tr("Unable to Join"), text, isAlwaysOnTop()); });
        if (chat)
            chat->leave();
        return;
    }
    // A room that already has an open dialog gets that dialog raised instead of a second one.
    if (Dialogs::ConfigureRoom* open = m_RoomConfigDialogs.value(roomJid)) {
        open->showAndActivate();
        return;
    }
    if (Kivo::Services::Xmpp::XmppJidValidator::getRoomType(roomJid) == Kivo::Services::Xmpp::XmppJidValidator::AdHocRoom)
        return;

    // A chat in the Creating state makes this a creation dialog; otherwise the dialog edits an
    // existing room.
    const bool create = chat && chat->getState() == Kivo::Controllers::ChatInterface::Creating;
    const Kivo::Configuration::Config* config = m_SessionManager ? m_SessionManager->getConfig() : nullptr;
    // The history limit falls back to 0 when there is no configuration.
    const int maxHistory = config ? config->value(MaxRoomHistoryItem).toInt() : 0;
    // The dialog has no parent. It leaves m_RoomConfigDialogs only through its destroyed signal,
    // which runs roomConfigDestroyed.
    auto* dialog = new Dialogs::ConfigureRoom(roomJid, form, create, maxHistory, m_Contacts, nullptr);

    if (const Kivo::Sessions::SubSession* xmpp = m_SessionManager ? m_SessionManager->xmppSubSession() : nullptr)
        CHECKED_CONNECT(xmpp, SIGNAL(stateChanged(const Kivo::Sessions::SubSession*, Kivo::Sessions::SubSession::State)),
                        dialog,
                        SLOT(onXmppSessionStateChanged(const Kivo::Sessions::SubSession*,
                                                       Kivo::Sessions::SubSession::State)));
    CHECKED_CONNECT(dialog, SIGNAL(roomConfigAccepted(const QString&, const QXmppDataForm&, bool)),
                    SLOT(roomConfigAccepted(const QString&, const QXmppDataForm&, bool)));
    CHECKED_CONNECT(dialog, SIGNAL(destroyed(QObject*)), SLOT(roomConfigDestroyed(QObject*)));
    Kivo::Controllers::XmppChatController* controller =
        m_SessionManager ? m_SessionManager->xmppChatController() : nullptr;
    // Cancelling a creation closes the chat being created. When editing, the member list is
    // requested and the dialog may remove participants through the controller.
    if (create) {
        CHECKED_CONNECT(dialog, SIGNAL(roomConfigCanceled(const QString&)), chat, SLOT(close()));
    } else if (controller) {
        controller->requestRoomMembers(roomJid);
        CHECKED_CONNECT(dialog, SIGNAL(removeParticipants(QString, QStringList)), controller,
                        SLOT(removeParticipantsFromChat(QString, QStringList)));
    }
    // Registering the dialog under its room address lets onMemberListReceived and later form
    // arrivals find it.
    m_RoomConfigDialogs.insert(roomJid, dialog);
    dialog->show();
}

void WindowManagerChatHelper::onMemberListReceived(const QString& roomJid, const QStringList& members)
{
    // A member list for a room with no open dialog is only logged.
    if (Dialogs::ConfigureRoom* dialog = m_RoomConfigDialogs.value(roomJid))
        dialog->setMembers(members);
    else
        LOG_WARNING << "Received member list for room without config window: " << Tesk::printable(roomJid);
}

void WindowManagerChatHelper::roomConfigAccepted(const QString& roomJid, const QXmppDataForm& form, bool create)
{
    emit roomConfigured(roomJid, form);
    // A creation also emits projectRoomCreated, after roomConfigured.
    if (create)
        emit projectRoomCreated();
}

// The map is keyed by address, so the entry is found by comparing its value with the destroyed
// object's pointer. Only the first match is removed.
void WindowManagerChatHelper::roomConfigDestroyed(QObject* object)
{
    if (!object)
        return;
    for (auto it = m_RoomConfigDialogs.begin(); it != m_RoomConfigDialogs.end(); ++it) {
        if (it.value() == object) {
            m_RoomConfigDialogs.erase(it);
            return;
        }
    }
}

void WindowManagerChatHelper::deleteRoom(const QString& roomJid, const QString& roomName)
{
    Kivo::Controllers::XmppChatController* controller =
        m_SessionManager ? m_SessionManager->xmppChatController() : nullptr;
    if (!controller)
        return;
    // Confirmation is on unless the user setting turns it off. The room is destroyed only if the
    // dialog emits accepted.
    if (Kivo::Settings(Kivo::Settings::UserSettings).value(Constants::SettingsKey::ConfirmDeleteChatRoom, true).toBool()) {
        auto* dialog = new Dialogs::DeleteRoomDialog(roomJid, roomName, nullptr);
        CHECKED_CONNECT(dialog, SIGNAL(accepted(QString)), controller, SLOT(destroyRoom(QString)));
        dialog->show();
    } else {
        controller->destroyRoom(roomJid);
    }
}

void WindowManagerChatHelper::handleAuthFailError(const QString& roomJid,
                                                  Kivo::Controllers::ChatError::ChatRoomJoinError error)
{
    // The error is switched on as a plain number. Values 1 and 2 open a password dialog that is
    // given that value, 3 and 4 show refusal boxes, and all other values are ignored.
    switch (int(error)) {
    case 1:
    case 2: {
        // One password question at a time, as with the questions to call: the same room's
        // stays where it is, another room's takes its place, and the room it asked for is not
        // entered.
        if (m_PasswordDialog && m_PasswordDialog->isVisible() && m_PasswordDialog->roomJid() == roomJid) {
            // A dialog already open for the same room is brought forward only when
            // RequestLog::telling() is true; otherwise it is left as it is.
            if (LocalServer::RequestLog::telling())
                m_PasswordDialog->showAndActivate();
            return;
        }
        if (m_PasswordDialog && m_PasswordDialog->isVisible())
            m_PasswordDialog->cancelClicked();
        // Never on top, so the title is the room's address rather than "Group Chat".
        auto* dialog = new Widgets::Conference::XmppPasswordDialog(roomJid, int(error), false);
        m_PasswordDialog = dialog;
        // The dialog's answers are re-emitted as the helper's own signals, which Initialize
        // connected to the controller.
        CHECKED_CONNECT(dialog, SIGNAL(passwordEnterCanceled(const QString&)), this,
                        SIGNAL(passwordEnterCanceled(const QString&)));
        CHECKED_CONNECT(dialog, SIGNAL(passwordEntered(const QString&, const QString&)), this,
                        SIGNAL(passwordEntered(const QString&, const QString&)));
        dialog->show();
        break;
    }
    case 3:
        // tell receives the text along with a function that shows the warning box.
        m_PrivateRoomRefusal.tell(tr("This private room is restricted to members only. Since you are not a member of "
                                     "this room, you are not able to join."),
                                  [this](const QString& text) {
                                      return Dialogs::MessageWindow::showWarning(tr("Private Room"), text, isAlwaysOnTop());
                                  });
        break;
    case 4:
        m_BannedRefusal.tell(tr("You are banned from the room and cannot join"), [this](const QString& text) {
            return Dialogs::MessageWindow::showWarning(tr("Error joining room"), text, isAlwaysOnTop());
        });
        break;
    default:
        break;
    }
}

void WindowManagerChatHelper::showCritical(const QString& title, const QString& text)
{
    // A box that was shown closes when the helper is destroyed.
    Dialogs::MessageWindow* box = Dialogs::MessageWindow::showCritical(title, text, isAlwaysOnTop());
    if (box)
        connect(this, &QObject::destroyed, box, &QWidget::close);
}

void WindowManagerChatHelper::roomConfigurationForbidden()
{
    showCritical(tr("Error Editing Room"), tr("You are not the owner of this room. Only the owner can edit the room."));
}

void WindowManagerChatHelper::roomDestructionFailed()
{
    showCritical(tr("Error Deleting Room"), tr("You are not the owner of this room. Only the owner can delete the room."));
}

void WindowManagerChatHelper::failedToAddContacts(const QStringList& contacts)
{
    QStringList names;
    // Each name is isolated for bidirectional text, so names in mixed scripts do not reorder the
    // list. For ["a", "b"] the box lists a and b on separate lines after the colon.
    for (const QString& contact : contacts)
        names << BidiText::isolated(contact);
    showCritical(tr("Error adding people"),
                 tr("Unable to add the following people to the session because they have no IM address:\n%1")
                     .arg(names.join(QStringLiteral("\n"))));
}

} // namespace Utils
