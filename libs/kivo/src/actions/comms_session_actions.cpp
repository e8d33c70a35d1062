/*
 * Carries out the actions the user triggers on conversations and contacts. actionTriggered routes
 * by source and id. A conversation, or a selection of exactly one, is handled on its own, where an
 * action ends or extends what already goes on there. Application-wide actions end all calls or
 * chats, or retrieve parked or pulled calls. E-mail and room joins act on one contact. Other
 * communication actions gather the contacts' addresses and start or extend calls, chats and
 * shares. Monitored-line actions go to the shared simulation service, and e-mail goes to the
 * desktop launcher, whose verdict arrives later.
 */
#include <Kivo/Controllers/CommsSessionController.h>

#include <Kivo/Actions/ActionData.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/DesktopLauncher.h>

#include "../kivo_log.h"
#include "applicability.h"

#include <Tesk/Printable.h>

#include <QUrl>

namespace Kivo {
namespace Controllers {

namespace {

// The most contacts one group communication may hold on this service.
constexpr int GroupCommunicationLimit = 10;

} // namespace

void CommsSessionController::handleSessionAction(CommunicationSession* session, int id)
{
    // The call is used only in branches where the session reports an active call.
    MediaEngine::CallBasePtr* call = session->getCall();
    // With no party, or a party without an address, the branches that would start something do
    // nothing.
    const QString address = session->party() ? session->party()->getAddress() : QString();
    switch (id) {
    case Actions::Action::Chat:
        if (session->chatActive())
            session->closeChat();
        else if (!address.isEmpty())
            createChat(QStringList{address});
        break;
    case Actions::Action::Call:
    case Actions::Action::CallFromPhone:
        if (session->callActive())
            call->close();
        else if (!address.isEmpty())
            placeCall({address}, false, id == Actions::Action::CallFromPhone);
        break;
    case Actions::Action::VideoCall:
        // On a call going on, video is removed when the call already has it and added otherwise;
        // without a call a new video call starts.
        if (session->callActive() && call->isVideoCall())
            call->removeVideo();
        else if (session->callActive())
            call->addVideo();
        else if (!address.isEmpty())
            placeCall({address}, true, false);
        break;
    case Actions::Action::ShareDesktop:
        if (session->webCollabActive())
            session->closeWebcollab();
        else if (!address.isEmpty())
            createWebCollabSession({address});
        break;
    case Actions::Action::CallPark:
        session->parkCall(QString());
        break;
    case Actions::Action::FileTransfer:
        // The file is the user's choice: the conversation's window asks for it.
        if (session->chatActive() && !session->isGroup())
            emit session->fileSelectionRequested();
        else
            KIVO_LOG(Tesk::Core::Logging::LevelInfo) << "No one-to-one chat to send a file in";
        break;
    default:
        KIVO_LOG(Tesk::Core::Logging::LevelInfo) << "Action " << id << " has nothing to do on a conversation";
        break;
    }
}

void CommsSessionController::handleMonitoredLineAction(const QList<Contacts::IContact*>& contacts, int id)
{
    // Answering a contact means taking the call that rings on the contact's monitored line;
    // the service delivers it as the user's own call, answered.
    Simulation::Service& service = Simulation::Service::shared();
    // Each contact is handled on its own; one in the wrong state does not stop the others.
    for (const Contacts::IContact* contact : contacts) {
        const QString line = contact->getProperty(Contacts::Properties::MonitoredLine).toString();
        const Contacts::IContact::BlfState state = contact->getBlfState();
        if (id == Actions::Action::BargeIn) {
            // Barge-in needs a call going on the line, busy or outgoing; any other state passes
            // the contact over without the log line that answering writes.
            if (state == Contacts::IContact::BlfBusy || state == Contacts::IContact::BlfOutgoingCall)
                service.bargeInMonitoredCall(line);
        } else if (state == Contacts::IContact::BlfIncomingCall) {
            // Both answer actions, including AnswerCallFromPhone, take this path.
            service.pickupMonitoredCall(line);
        } else {
            KIVO_LOG(Tesk::Core::Logging::LevelInfo) << "No call rings for " << contact->getIdentity();
        }
    }
}

void CommsSessionController::handleContactAction(const QList<Contacts::IContact*>& contacts, int id)
{
    // Only a single contact is acted on; a selection of none or several does nothing and logs
    // nothing.
    const Contacts::IContact* contact = contacts.size() == 1 ? contacts.first() : nullptr;
    if (!contact)
        return;
    if (id == Actions::Action::JoinRoom) {
        const QString room = Actions::myRoomChat(*contact);
        if (room.isEmpty())
            KIVO_LOG(Tesk::Core::Logging::LevelInfo) << "No room of " << Tesk::printable(contact->getIdentity())
                                                     << " to join";
        else
            createMyRoomSession(QString(), room, QString());
        return;
    }
    const QString address = Actions::emailAddress(*contact);
    if (address.isEmpty()) {
        KIVO_LOG(Tesk::Core::Logging::LevelInfo) << "No e-mail address of " << Tesk::printable(contact->getIdentity())
                                                 << " to write to";
        return;
    }
    // The address goes in decoded so that QUrl encodes its characters itself. emailAddress has
    // already refused '?', ',' and ';', which a mail link would read as more than one recipient.
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(address, QUrl::DecodedMode);
    // The identity text is copied into the callback rather than the contact pointer, since the
    // verdict arrives later.
    const QString identity = contact->getIdentity();
    // The verdict comes on this object's thread and not at all once this controller is gone, so
    // `this` in the callback stays valid.
    Utils::DesktopLauncher::open(mail, this, [this, mail, identity](bool opened) {
        if (opened)
            return;
        KIVO_LOG(Tesk::Core::Logging::LevelWarning) << "Nothing on the desktop writes e-mail to "
                                                    << Tesk::printable(identity);
        // Only a failed open is reported, with the mail address; a successful one emits nothing.
        emit emailNotOpened(mail);
    });
}

void CommsSessionController::addToCallGoingOn(const QStringList& addresses)
{
    // The call the user talks on takes them in; with every call held, the newest one does.
    CommunicationSession* target = nullptr;
    // Keeps the last session in m_Sessions that has a call, but stops at the first one in InCall.
    // For held, talking, held, the talking call is chosen.
    for (CommunicationSession* session : qAsConst(m_Sessions)) {
        if (!session->callActive())
            continue;
        target = session;
        if (session->getCall()->getCallState() == MediaEngine::CallBasePtr::InCall)
            break;
    }
    if (!target) {
        // Without any call going on, a conference starts as a new audio call to everyone.
        createCall(addresses, false);
        return;
    }
    // All addresses go to the call as one comma-separated text.
    target->addParticipants(addresses.join(QLatin1Char(',')), QString());
}

void CommsSessionController::endAll(bool calls)
{
    // Ending one may end its session and change the list.
    const QList<QPointer<CommunicationSession>> sessions(m_Sessions.cbegin(), m_Sessions.cend());
    for (const QPointer<CommunicationSession>& session : sessions) {
        // A session deleted by an earlier close shows as null and is skipped.
        if (!session)
            continue;
        // Only the chosen kind is closed: a session with both a call and a chat keeps the other.
        if (calls && session->callActive())
            session->getCall()->close();
        else if (!calls && session->chatActive())
            session->closeChat();
    }
}

void CommsSessionController::transferActiveCall(const QStringList& addresses)
{
    CommunicationSession* active = nullptr;
    // Refused unless exactly one call goes on; the scan stops at the second call it finds.
    for (CommunicationSession* session : qAsConst(m_Sessions)) {
        if (!session->callActive())
            continue;
        if (active) {
            KIVO_LOG(Tesk::Core::Logging::LevelWarning) << "Transfer refused: more than one call goes on";
            return;
        }
        active = session;
    }
    // Exactly one target is required as well, so several contacts refuse the transfer.
    if (!active || addresses.size() != 1) {
        KIVO_LOG(Tesk::Core::Logging::LevelWarning) << "Transfer refused: no call or no single target";
        return;
    }
    active->transferCall(addresses.first());
}

void CommsSessionController::actionTriggered(Actions::ActionData& data, Actions::Source& source)
{
    const int id = data.getId();
    // A conversation itself as source sends every id to handleSessionAction, which only logs the
    // ones it does not know.
    if (auto* session = qobject_cast<CommunicationSession*>(&source)) {
        handleSessionAction(session, id);
        return;
    }
    // One selected conversation: what goes on in it is ended or added to there ("End Chat",
    // "Add Video"), not started again with its party.
    if (auto* selected = qobject_cast<Actions::ActiveCommsSourceComposite*>(&source)) {
        const QList<QObject*> sessions = selected->sources();
        auto* session = sessions.size() == 1 ? qobject_cast<CommunicationSession*>(sessions.first()) : nullptr;
        // Only these five actions go to the selected conversation. Others, such as Conference or
        // Transfer, fall through and act on its party as a contact.
        const bool ownAction = id == Actions::Action::Chat || id == Actions::Action::Call ||
                               id == Actions::Action::CallFromPhone || id == Actions::Action::VideoCall ||
                               id == Actions::Action::ShareDesktop;
        if (session && ownAction) {
            handleSessionAction(session, id);
            return;
        }
    }
    if (id == Actions::Action::EndAllCalls || id == Actions::Action::EndAllChats) {
        endAll(id == Actions::Action::EndAllCalls);
        return;
    }
    // The application menu's calls to the service's feature codes name nobody.
    if (id == Actions::Action::RetrieveParkedCall || id == Actions::Action::RetrieveParkedCallWithPhone) {
        // The flag selects retrieval through the desk phone.
        retrieveParkedCall(id == Actions::Action::RetrieveParkedCallWithPhone);
        return;
    }
    if (id == Actions::Action::PullCall) {
        pullCall();
        return;
    }
    if (id == Actions::Action::Email || id == Actions::Action::JoinRoom) {
        handleContactAction(Actions::contactsOf(&source), id);
        return;
    }
    // Anything else that is not a communication action is dropped here without a log line.
    if (!Actions::Action::isCommunicationAction(id))
        return;
    const QList<Contacts::IContact*> contacts = Actions::contactsOf(&source);
    const bool adding = id == Actions::Action::Conference;
    // Checked before the answer actions too. Eleven contacts emit groupCommunicationError(10,
    // adding), where adding is true only for Conference.
    if (contacts.size() > GroupCommunicationLimit) {
        KIVO_LOG(Tesk::Core::Logging::LevelWarning)
            << "Group communication of " << contacts.size() << " contacts refused";
        emit groupCommunicationError(GroupCommunicationLimit, adding);
        return;
    }
    if (id == Actions::Action::AnswerCall || id == Actions::Action::AnswerCallFromPhone
        || id == Actions::Action::BargeIn) {
        handleMonitoredLineAction(contacts, id);
        return;
    }
    QStringList addresses;
    // One contact's number picked from the action's choices is called as it is.
    const auto picked = static_cast<Contacts::Properties::Key>(data.getPropertyType());
    for (const Contacts::IContact* contact : contacts) {
        // A contact without an address (a dialled number, say) is reached by its number.
        QString target = contacts.size() == 1 && Contacts::Properties::numberKeys().contains(picked)
                             ? contact->getProperty(picked).toString().trimmed()
                             : QString();
        // An empty picked number also falls back to the contact's address or first number.
        if (target.isEmpty())
            target = Actions::reachableAddress(*contact);
        // Contacts with no reachable address are left out, so the addresses can be fewer than the
        // contacts chosen.
        if (!target.isEmpty())
            addresses.append(target);
    }
    // Nobody to reach: a call would still ask whether to hold the one going on.
    if (addresses.isEmpty()) {
        KIVO_LOG(Tesk::Core::Logging::LevelInfo) << "Communication action " << id << " reaches nobody: nothing started";
        return;
    }
    switch (id) {
    case Actions::Action::Call:
        createCall(addresses, false);
        break;
    case Actions::Action::Conference:
        addToCallGoingOn(addresses);
        break;
    case Actions::Action::CallFromPhone:
        createCallFromPhone(addresses);
        break;
    case Actions::Action::VideoCall:
        createCall(addresses, true);
        break;
    case Actions::Action::Chat:
        createChat(addresses);
        break;
    case Actions::Action::ShareDesktop:
        createWebCollabSession(addresses);
        break;
    case Actions::Action::Transfer:
        transferActiveCall(addresses);
        break;
    // JoinHangout and any other communication action without a case here only log.
    default:
        KIVO_LOG(Tesk::Core::Logging::LevelInfo)
            << "Communication action " << id << " has nothing to do on this service";
        break;
    }
}

} // namespace Controllers
} // namespace Kivo
