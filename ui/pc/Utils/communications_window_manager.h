#pragma once

#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Models/Smileys.h>
#include <Kivo/Utils/SharedPointer.h>
#include <LocalServer/request_log.h>
#include <Tesk/Call/CallType.h>
#include <Tesk/Core/Refcounting/SmartPtr.h>
#include <Tesk/Sip/Uri.h>

#include <QList>
#include <QObject>
#include <QPointer>

class NotificationManager;

namespace Kivo {
namespace Actions {
class Provider;
}
namespace Controllers {
class ChatInterface;
class CommunicationSession;
} // namespace Controllers
namespace Databases {
class Comms;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Kivo
namespace Preferences {
class Watcher;
}
namespace Providers {
class Factory;
}
namespace QML {
class CommunicationsWindow;
}

namespace Utils {

class WindowManagerCallHelper;
class WindowManagerChatHelper;

namespace Actions {
class CommunicationsWindowMenuActions;
}

// Keeps one communications window per conversation of the signed-in session, decides when
// it shows, and is the only way the rest of the program reaches those windows.
class CommunicationsWindowManager : public QObject
{
    Q_OBJECT

public:
    // Incoming calls beyond this many ringing at once are declined as busy.
    static constexpr int MaxRingingCalls = 10;

    // Configuration items: show the window of an audio-only call; voice mail over the
    // program's own calling; the voice-mail number; show a started session with more than
    // audio.
    static constexpr int ShowAudioOnlyWindowItem = 81;
    static constexpr int VoiceMailOverOwnCallItem = 85;
    static constexpr int VoiceMailNumberItem = 128;
    static constexpr int ShowStartedSessionItem = 361;

    CommunicationsWindowManager(NotificationManager* notifications,
                                Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                                Preferences::Watcher* preferencesWatcher, Kivo::Databases::Comms* commsDatabase);
    ~CommunicationsWindowManager() override;

    bool Initialize(Kivo::Sessions::SessionManagerBase* sessionManager, Providers::Factory* factory,
                    Tesk::Core::Refcounting::SmartPtr<Kivo::Models::SmileysPtr> smileys);

    QML::CommunicationsWindow* getWindow(Kivo::Controllers::CommunicationSession* session) const;
    QList<QML::CommunicationsWindow*> windows() const { return m_Windows; }
    WindowManagerCallHelper* getCallHelper() const { return m_CallHelper; }
    WindowManagerChatHelper* getChatHelper() const { return m_ChatHelper; }
    bool isAnyWindowAlwaysOnTop() const;
    // The menu actions of the window that shows `session`; null when no window shows it.
    Actions::CommunicationsWindowMenuActions* getMenuActions(Kivo::Controllers::CommunicationSession* session) const;

signals:
    void primarySortFieldChanged();
    void windowVisible(bool visible, const QML::CommunicationsWindow* window);
    // A window's file for its conversation's chat; the provider factory starts the transfer.
    void startFileTransfer(Kivo::Controllers::ChatInterface* chat, const QString& path);

public slots:
    void closeLastSessionWithChatOnly();

protected slots:
    void sessionCreated(Kivo::Controllers::CommunicationSession* session, bool incoming);
    void sessionStateChanged(Kivo::Controllers::CommunicationSession* session, uint previous, uint current,
                             bool incoming);
    void createCommsWindow(Kivo::Controllers::CommunicationSession* session);
    void showCommsWindow(Kivo::Controllers::CommunicationSession* session);
    void onAssociatedFirstCallChanged();
    // A call that the user's forwarding diverted, told at the corner of the screen.
    void cbCallDiverted();
    void comWindowDestroyed();
    void addParticipant(Kivo::Controllers::CommunicationSession* session, const QString& address, const int id);
    void upgradeToConferenceCall(QList<Tesk::Sip::Uri> uris, Tesk::Call::call_type_t callType);
    // A guest waits at the door of the user's room, or no longer does.
    void displayGuestNotification(Kivo::Controllers::CommunicationSession* session, Kivo::Contacts::ContactPtr guest);
    void destroyGuestNotification(Kivo::Controllers::CommunicationSession* session, Kivo::Contacts::ContactPtr guest);

private slots:
    // The shares of the session take the style's dark background around what they show.
    void onStyleChanged();

public slots:
    void checkVoiceMails();
    void showCommsWindowsWithPendingAlert();

private:
    void showNotification(Kivo::Controllers::CommunicationSession* session);
    // The conversation of an incoming call waits for a turn of the event loop of its own to
    // be taken up; with MaxRingingCalls others ringing its call is declined as busy (logged).
    void awaitTurn(Kivo::Controllers::CommunicationSession* session);
    // The oldest waiting call still there gets its window and pop-up, in this turn alone.
    void takeWaitingCall();
    // A chat that joins a conversation whose window exists: accepted when one-to-one, and
    // announced by its pop-up while the window is out of sight.
    void takeUpJoiningChat(Kivo::Controllers::CommunicationSession* session, QML::CommunicationsWindow* window,
                           bool incoming);
    void connectWindow(QML::CommunicationsWindow* window);
    void setupVoiceMail();
    bool configItem(int item) const;

    QList<QML::CommunicationsWindow*> m_Windows;
    // A call waiting for its turn has no window yet: a chat the other side joins to it
    // meanwhile is taken up at the turn.
    struct WaitingCall
    {
        QPointer<Kivo::Controllers::CommunicationSession> session;
        // The request at will (the demo tool's, an add-in's) that brought the call: its window
        // and pop-up are told as the request was.
        LocalServer::RequestLog::Trail request;
        bool chatJoined = false;
    };
    QList<WaitingCall> m_WaitingCalls;
    bool m_CallTakenThisTurn = false;
    QPointer<Providers::Factory> m_Factory;
    QPointer<NotificationManager> m_Notifications;
    Kivo::Contacts::IContact* m_VoiceMailContact = nullptr;
    QPointer<Kivo::Sessions::SessionManagerBase> m_Session;
    Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> m_Contacts;
    Kivo::Databases::Comms* m_CommsDatabase;
    WindowManagerChatHelper* m_ChatHelper;
    WindowManagerCallHelper* m_CallHelper;
    Kivo::Actions::Provider* m_VoiceMailProvider = nullptr;
};

} // namespace Utils
