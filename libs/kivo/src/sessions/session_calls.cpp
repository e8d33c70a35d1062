// The session's busy lamp field, waiting messages and call requests.
#include <Kivo/Contacts/BlfController.h>
#include <Kivo/Controllers/CallRequestSource.h>
#include <Kivo/Controllers/MessagesSource.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Vyx/VyxCallback.h>

namespace Kivo {
namespace Sessions {

void SessionManagerBase::createCallControllers()
{
    // With several Sip sub-sessions the last one is kept; with none, the busy lamp field
    // controller is given nullptr.
    const SubSession* callConnection = nullptr;
    for (const SubSession* sub : qAsConst(m_SubSessions)) {
        if (sub->getType() == SubSession::Sip)
            callConnection = sub;
    }
    // The constructor has already made m_Contacts, m_CommsSessions and every sub-session before it
    // calls this, so all of them are set here.
    m_BlfController = new Contacts::BlfController(m_Config, callConnection, m_Contacts, this);
    m_MessagesSource = new Controllers::MessagesSource(this);
    m_CallRequestSource = new Controllers::CallRequestSource(m_Contacts, m_CommsSessions, this);
    m_VyxCallback = new Vyx::VyxCallback(this);
}

} // namespace Sessions
} // namespace Kivo
