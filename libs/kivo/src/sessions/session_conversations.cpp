// The session's history, executive and classification controllers, and the sub-sessions
// that follow the service's connections.
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Controllers/ExecutiveHandler.h>
#include <Kivo/Controllers/SecurityClassificationController.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Vyx/VyxCallHistoryController.h>

namespace Kivo {
namespace Sessions {

void SessionManagerBase::createConversationControllers()
{
    m_CallHistory = new Vyx::VyxCallHistoryController(this);
    m_ExecutiveHandler = new Controllers::ExecutiveHandler(this);
    m_SecurityClassification = new Controllers::SecurityClassificationController(this);
    m_Contacts->setCommsSessionController(m_CommsSessions);
}

void SessionManagerBase::followLinks()
{
    qRegisterMetaType<const Kivo::Sessions::SubSession*>("const Kivo::Sessions::SubSession*");
    qRegisterMetaType<Kivo::Sessions::SubSession::State>("Kivo::Sessions::SubSession::State");
    // The service's connections (0 calls, 1 chat, 2 server) are the sub-sessions' types.
    connect(&Simulation::Service::shared(), &Simulation::Service::linkChanged, this, [this](int link, bool up) {
        for (SubSession* sub : qAsConst(m_SubSessions)) {
            if (sub->getType() != link)
                continue;
            if (up)
                startSubSession(sub);
            else
                sub->fail();
        }
    });
    // Without the network the session tries to reconnect until it is back.
    connect(&Simulation::Service::shared(), &Simulation::Service::networkChanged, this,
            [this](bool up) { emit reconnectionStateChanged(this, !up); });
    // Appearing offline is the user's own choice: the chat connection goes with it and comes
    // back with any other availability. Queued, so that whoever reads the offline mode when the
    // connection changes reads the new one.
    connect(
        &Simulation::Service::shared(), &Simulation::Service::ownPresenceChanged, this,
        [this](int presence) {
            SubSession* chat = xmppSubSession();
            if (!chat)
                return;
            const bool offline = presence == 2 || presence == 3;
            m_AppearingOffline = offline;
            // A chat still trying to come back goes down too, or it would stay broken after.
            if (offline && chat->getState() != SubSession::Idle)
                chat->stop();
            else if (!offline && chat->getState() == SubSession::Idle
                     && Simulation::Service::shared().isLinkUp(Simulation::Service::ChatLink))
                chat->start();
        },
        Qt::QueuedConnection);
}

} // namespace Sessions
} // namespace Kivo
