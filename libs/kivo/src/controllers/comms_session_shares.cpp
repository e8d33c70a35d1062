// Desktop shares of the screen-sharing service in the user's conversations, and the web
// collaborations of the collaboration service, each a conversation of its own.
#include <Kivo/Controllers/CommsSessionController.h>

#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Webcollab/WebcollabZyn.h>

#include "../kivo_log.h"
#include <Tesk/Printable.h>

namespace Kivo {
namespace Controllers {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Webcollab::WebcollabBase;
using Webcollab::WebcollabZyn;

// Where the service's share stands, as the share object tells it.
int stateOf(const Simulation::ShareRecord& record)
{
    switch (record.state) {
    case Simulation::ShareState::Ready:
        return WebcollabBase::Joined;
    case Simulation::ShareState::Presenting:
        return WebcollabBase::Sharing;
    case Simulation::ShareState::Viewing:
        return WebcollabBase::Viewing;
    default:
        return WebcollabBase::ConfirmingJoin;
    }
}

// The user's web collaboration: she holds its floor.
WebcollabBase* newCollaboration(const Simulation::ShareRecord& record)
{
    auto* share = new WebcollabBase(record.id);
    share->setOwner(true);
    share->setFloorHolder(true);
    share->setLink(record.link);
    share->setPaused(record.paused);
    share->setState(stateOf(record));
    return share;
}

WebcollabZyn* newShare(const Simulation::ShareRecord& record, const QString& presenter)
{
    auto* share = new WebcollabZyn(record.id, presenter);
    share->setMismatchedTags(record.mismatched);
    share->setPaused(record.paused);
    if (record.presenting()) {
        share->setOwner(true);
        share->setFloorHolder(true);
        share->setLink(record.link);
    }
    share->setState(stateOf(record));
    return share;
}

} // namespace

void CommsSessionController::onShareUpdated(const Simulation::ShareRecord& record)
{
    Contacts::IContact* contact = nullptr;
    // A room's share belongs to the room's conversation, which the user is in; a web
    // collaboration is a conversation of its own with its party.
    QString key = record.room.isEmpty() ? keyOf(record.peer, &contact)
                                        : QStringLiteral("r:") + record.room.trimmed().toLower();
    if (!record.room.isEmpty())
        contact = contactOf(record.peer);
    if (record.collaboration)
        key.prepend(QStringLiteral("w:"));
    CommunicationSession* session = m_ByKey.value(key);
    WebcollabBase* running = session ? session->getWebCollab() : nullptr;
    if (running && running->shareId() == record.id) {
        running->setPaused(record.paused);
        if (auto* screenShare = qobject_cast<WebcollabZyn*>(running))
            screenShare->setMismatchedTags(record.mismatched);
        if (record.state == Simulation::ShareState::Viewing || record.state == Simulation::ShareState::Presenting)
            running->setState(stateOf(record));
        else if (record.state == Simulation::ShareState::Ended) {
            // Told while the share is there, so that whoever tells the user knows of which.
            if (record.dismissed)
                emit running->kicked();
            session->detachShare(record.id);
        }
        return;
    }
    if (record.state == Simulation::ShareState::Ended)
        return;
    if (!session && !record.room.isEmpty()) {
        KIVO_LOG(LevelInfo) << "Desktop share " << record.id << " in " << Tesk::printable(record.room) << " without its conversation";
        return;
    }

    const bool created = !session;
    if (created) {
        session = makeSession(key, !record.collaboration);
        if (!contact && contacts()) {
            contact = contacts()->createTemporaryContact(session);
            contact->setProperty(Contacts::Properties::Address, record.peer);
            contact->setProperty(Contacts::Properties::Jid, record.peer);
        }
        session->setContact(contact);
    }
    const bool incoming = !record.usersOwn();
    KIVO_LOG(LevelInfo) << (record.collaboration ? "Web collaboration " : "Desktop share ") << record.id
                        << (incoming ? " from " : " to ") << record.peer;
    session->attachShare(record.collaboration ? newCollaboration(record)
                                              : newShare(record, contact ? contact->getDisplayName() : record.peer),
                         incoming && !created);
    if (incoming && !session->chatActive()) {
        // The invitation reaches the user as a conversation that arrives.
        if (XmppChatController* chats = xmppChats())
            chats->openIncomingChat(record.peer);
    }
    if (created)
        add(session, incoming);
    if (incoming)
        emit session->handleShareActivation();
    // The user's own collaboration comes up as one she started.
    if (record.collaboration)
        emit sessionReady(session);
}

} // namespace Controllers
} // namespace Kivo
