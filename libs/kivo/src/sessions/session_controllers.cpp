/*
 * Builds a session manager. The constructor makes the contacts, call, chat, file transfer and
 * credentials objects, then one sub-session each for Sip, Xmpp and Vyx on the host part of the
 * user name, and forwards every sub-session state change as subSessionStateChanged. The create
 * steps then run in a fixed order, with later steps using what earlier ones made. startSubSessions
 * staggers the starts with timers, stopSubSessions cancels those still queued through the round
 * counter, and startSubSession keeps the chat down while the user appears offline.
 */
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Controllers/ContactSearchController.h>
#include <Kivo/Controllers/ChatController.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Models/SubSessionModel.h>
#include <Kivo/MyRoom/Controller.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>
#include <Kivo/Vyx/VyxCredentialsControl.h>

#include <QTimer>

namespace Kivo {
namespace Sessions {

SessionManagerBase::SessionManagerBase(const QString& userName, const QString& displayName,
                                       const Configuration::Config* config,
                                       Utils::Credentials::CredentialsManager* credentials, QObject* parent)
    : QObject(parent)
    , m_UserName(userName)
    , m_DisplayName(displayName)
    , m_Config(config)
    , m_Credentials(credentials)
    , m_Contacts(new Contacts::Contacts(this))
    , m_CallController(new MediaEngine::CallControllerBase(true, true, config, this))
    , m_SipChat(new Controllers::ChatController(this))
    , m_XmppChat(new Controllers::XmppChatController(m_Contacts, this))
    , m_FileTransfer(new Controllers::FtController(config, userName, this))
    , m_CommsSessions(new Controllers::CommsSessionController(this))
    , m_CredentialsControl(new Vyx::VyxCredentialsControl(userName, this))
    , m_SubSessionModel(new Models::SubSessionModel(this))
{
    // Re-emits each state with the manager itself as sender, for listeners of stateChange.
    connect(this, &SessionManagerBase::stateChanged, this, [this](State state) { emit stateChange(this, state); });
    const QString host = userName.section('@', 1);
    for (SubSession::Type type : {SubSession::Sip, SubSession::Xmpp, SubSession::Vyx}) {
        // Only Sip and Xmpp get their own classes, which sipSubSession and xmppSubSession find by
        // qobject_cast; the Vyx sub-session is a plain SubSession of that type.
        SubSession* sub = type == SubSession::Sip    ? new SipSession(host, this)
                          : type == SubSession::Xmpp ? new XmppSession(host, this)
                                                     : new SubSession(type, host, this);
        connect(sub, &SubSession::stateChanged, this,
                [this](const SubSession* changed, SubSession::State state) {
                    emit subSessionStateChanged(this, changed, state);
                });
        // The list order, Sip then Xmpp then Vyx, is the order in which startSubSessions starts
        // them.
        m_SubSessions.append(sub);
        m_SubSessionModel->addSubSession(sub);
    }
    // The order matters: createCallControllers looks up the Sip sub-session in m_SubSessions, and
    // followLinks, which reacts to the service's links, runs only after every controller exists.
    createFeatureControllers();
    followRoster();
    createMyRoomControllers();
    createSearchControllers();
    createServiceControllers();
    m_ContactSearch = new Controllers::ContactSearchController(&Simulation::Service::shared(), this);
    createPresenceControllers();
    createCallControllers();
    createConversationControllers();
    followLinks();
}

SessionManagerBase::~SessionManagerBase() = default;

Utils::SharedPointer<Contacts::Contacts> SessionManagerBase::contactsManager() const
{
    return Utils::SharedPointer<Contacts::Contacts>(m_Contacts);
}

void SessionManagerBase::startSubSessions(int delay)
{
    // A stop meanwhile calls off the starts still to come: a session signed out before its
    // connections were all up brings none of the rest up afterwards.
    const quint64 round = ++m_StartRound;
    // Example with delay 500: Sip starts at 500 ms, Xmpp at 1000, Vyx at 1500, and MyRoom is set
    // ready at 2000. With delay 0 all of them run on the next event loop turn, still in list
    // order.
    int step = 0;
    for (SubSession* sub : qAsConst(m_SubSessions)) {
        // Each start captures its round. A later startSubSessions or stopSubSessions raises
        // m_StartRound, and the queued start then does nothing. The sub context drops the timer if
        // that sub-session is destroyed.
        QTimer::singleShot(delay * ++step, sub, [this, sub, round] {
            if (round == m_StartRound)
                startSubSession(sub);
        });
    }
    // Set ready one delay after the last start. This timer does not check the round counter.
    QTimer::singleShot(delay * (step + 1), m_MyRoom, [room = m_MyRoom] { room->setReady(true); });
}

void SessionManagerBase::stopSubSessions()
{
    // Raising the round voids every start that startSubSessions still has queued.
    ++m_StartRound;
    for (SubSession* sub : qAsConst(m_SubSessions))
        sub->stop();
}

// Also reached from followLinks whenever the service reports a link coming back up.
void SessionManagerBase::startSubSession(SubSession* sub)
{
    // The chat stays down while the user appears offline, also when its start comes after
    // that choice: the last step of a slow sign-in, or its link coming back.
    if (m_AppearingOffline && sub->getType() == SubSession::Xmpp)
        return;
    sub->start();
}

} // namespace Sessions
} // namespace Kivo
