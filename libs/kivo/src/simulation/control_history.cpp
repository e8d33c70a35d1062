// What the mailbox and the server's connections do of their own accord.
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <utility>

namespace Kivo {
namespace Simulation {

// Returns the new mail's id, or an empty string when refused.
QString Control::injectVoiceMail(const QString& from, VoiceMailKind kind, int seconds)
{
    if (!m_Service.isSignedIn()) {
        refuse("voice mail", "nobody is signed in");
        return QString();
    }
    if (from.trimmed().isEmpty() || seconds < 0) {
        refuse("voice mail", "the caller is empty or the length negative");
        return QString();
    }
    // One counter for every Control for the whole run, so ids never repeat: "vm-new-1", "vm-new-2"
    // and so on.
    static int next = 1;
    VoiceMailRecord mail;
    mail.id = QStringLiteral("vm-new-%1").arg(next++);
    mail.from = from.trimmed();
    mail.kind = kind;
    mail.received = QDateTime::currentDateTimeUtc();
    // A fax has no length but a size that grows with seconds; for example, 5 gives 0 seconds and
    // 25000 bytes. Other kinds keep the seconds and a size of 0.
    mail.durationSeconds = kind == VoiceMailKind::Fax ? 0 : seconds;
    mail.sizeBytes = kind == VoiceMailKind::Fax ? 20000 + 1000 * seconds : 0;
    Service* service = &m_Service;
    m_Service.post(
        [service, mail] {
            service->conversationBook().voiceMails.append(mail);
            emit service->voiceMailArrived(mail);
            // Runs after the mail is appended, so the new one is counted.
            service->announceWaitingMessages();
        },
        true);
    return mail.id;
}

// Static, because the posted lambdas call it with only a Service. The down links are tracked as a
// set, so lowering a link twice keeps one entry.
void Control::setLinkUp(Service& service, int link, bool up)
{
    if (up)
        service.m_DownLinks.remove(link);
    else
        service.m_DownLinks.insert(link);
    emit service.linkChanged(link, up);
    // Messages held back while chat was down go out as soon as it returns.
    if (link == Service::ChatLink && up)
        service.deliverHeldMessages();
    // The calls keep their media but lose their signalling.
    if (link != Service::CallsLink)
        return;
    // Every call, held or not, is flagged and announced, whether the link goes down or comes back
    // up.
    for (Call& call : service.m_Calls) {
        call.sessionLost = !up;
        emit service.callUpdated(call);
    }
}

bool Control::injectLinkLost(int link)
{
    if (!m_Service.isSignedIn())
        return refuse("lost connection", "nobody is signed in");
    if (link < 0 || link >= Service::LinkCount || !m_Service.isLinkUp(link))
        return refuse("lost connection", "there is no such connection up");
    Service* service = &m_Service;
    m_Service.post([service, link] { setLinkUp(*service, link, false); }, true);
    return true;
}

bool Control::injectLinkRestored(int link)
{
    if (!m_Service.isSignedIn())
        return refuse("restored connection", "nobody is signed in");
    // A link cannot come back while the whole network is down.
    if (!m_Service.isNetworkUp())
        return refuse("restored connection", "the network is gone: restore the network");
    if (link < 0 || link >= Service::LinkCount || m_Service.isLinkUp(link))
        return refuse("restored connection", "there is no such connection down");
    Service* service = &m_Service;
    m_Service.post([service, link] { setLinkUp(*service, link, true); }, true);
    return true;
}

bool Control::injectNetworkLost()
{
    if (!m_Service.isSignedIn())
        return refuse("lost network", "nobody is signed in");
    if (!m_Service.isNetworkUp())
        return refuse("lost network", "the network is gone already");
    Service* service = &m_Service;
    m_Service.post(
        [service] {
            service->m_NetworkDown = true;
            emit service->networkChanged(false);
            for (int link = 0; link < Service::LinkCount; ++link) {
                if (!service->isLinkUp(link))
                    continue;
                // Only links up at this moment are recorded, so a link lost on its own earlier
                // stays down when the network returns.
                service->m_LinksDownWithNetwork.insert(link);
                setLinkUp(*service, link, false);
            }
        },
        true);
    return true;
}

bool Control::injectNetworkRestored()
{
    if (!m_Service.isSignedIn())
        return refuse("restored network", "nobody is signed in");
    if (m_Service.isNetworkUp())
        return refuse("restored network", "the network is there");
    Service* service = &m_Service;
    m_Service.post(
        [service] {
            service->m_NetworkDown = false;
            emit service->networkChanged(true);
            // Takes the recorded links and empties the set in one step, so a later loss records
            // afresh.
            const QSet<int> links = std::exchange(service->m_LinksDownWithNetwork, {});
            for (int link = 0; link < Service::LinkCount; ++link) {
                // Links come back in index order, which decides the order of linkChanged signals.
                if (links.contains(link))
                    setLinkUp(*service, link, true);
            }
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
