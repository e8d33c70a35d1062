#include "applicability.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>

#include <algorithm>

namespace Kivo {
namespace Actions {

using Contacts::IContact;
using Controllers::CommunicationSession;

QList<IContact*> contactsOf(Source* source)
{
    if (!source)
        return {};
    if (auto* composite = qobject_cast<MixedSourceComposite*>(source))
        return composite->contacts();
    if (auto* composite = qobject_cast<ContactSourceComposite*>(source))
        return composite->contacts();
    if (auto* composite = qobject_cast<ActiveCommsSourceComposite*>(source))
        return composite->contacts();
    QObject* object = source->sourceObject();
    if (auto* contact = qobject_cast<IContact*>(object))
        return {contact};
    if (auto* session = qobject_cast<CommunicationSession*>(object); session && session->party())
        return {session->party()};
    return {};
}

QString reachableAddress(const IContact& contact)
{
    const QString address = contact.getAddress();
    if (!address.isEmpty())
        return address;
    for (Contacts::Properties::Key key : Contacts::Properties::numberKeys()) {
        const QString number = contact.getProperty(key).toString().trimmed();
        if (!number.isEmpty())
            return number;
    }
    return QString();
}

QString emailAddress(const IContact& contact)
{
    const QString address = contact.getProperty(Contacts::Properties::Email).toString().trimmed();
    // One address to write to, nothing that a mail link would read as more.
    const bool single = address.count(QLatin1Char('@')) == 1
                        && std::none_of(address.cbegin(), address.cend(), [](QChar c) {
                               return c.isSpace() || c.category() == QChar::Other_Control
                                      || c.category() == QChar::Other_Format || c == QLatin1Char('?')
                                      || c == QLatin1Char(',') || c == QLatin1Char(';');
                           });
    return single ? address : QString();
}

QString myRoomChat(const IContact& contact)
{
    return contact.getProperty(Contacts::Properties::MyRoomChat).toString().trimmed();
}

namespace {

// The one conversation the source stands for (a communications window's, or one chosen in the
// list of conversations going on), or null.
CommunicationSession* conversationOf(Source* source)
{
    if (auto* chosen = qobject_cast<ActiveCommsSourceComposite*>(source)) {
        const QList<QObject*> sessions = chosen->sources();
        return sessions.size() == 1 ? qobject_cast<CommunicationSession*>(sessions.first()) : nullptr;
    }
    return source ? qobject_cast<CommunicationSession*>(source->sourceObject()) : nullptr;
}

// Whether what the action starts already goes on in the conversation: then the action ends it
// or adds to it there ("Hang Up", "End Chat", "Add Video"), which needs nobody's address.
bool goesOnIn(int id, const CommunicationSession& conversation)
{
    switch (id) {
    case Action::Chat:
        return conversation.chatActive();
    case Action::Call:
    case Action::CallFromPhone:
    case Action::VideoCall:
        return conversation.callActive();
    case Action::ShareDesktop:
        return conversation.webCollabActive();
    default:
        return false;
    }
}

// Sources that stand for people or for their conversations, rather than for the application.
bool namesPeople(Source* source)
{
    return qobject_cast<SourceComposite*>(source) || conversationOf(source)
           || (source && qobject_cast<IContact*>(source->sourceObject()));
}

// Someone the communication can go to: a selection of people none of whom has an address
// (nothing chosen, a typed text that is no number, a room's conversation or history row)
// reaches nobody, and starting a call there would ask to hold the call going on for nothing.
bool reachesSomeone(Source* source, const QList<IContact*>& contacts)
{
    return !namesPeople(source) || std::any_of(contacts.cbegin(), contacts.cend(), [](const IContact* contact) {
               return !reachableAddress(*contact).isEmpty();
           });
}

QList<CommunicationSession*> callsOf(const Controllers::CommsSessionController* comms)
{
    QList<CommunicationSession*> calls;
    if (!comms)
        return calls;
    for (CommunicationSession* session : comms->commsList()) {
        if (session->callActive())
            calls.append(session);
    }
    return calls;
}

// The one stored contact the action acts on, or null.
const IContact* storedContact(const QList<IContact*>& contacts)
{
    return contacts.size() == 1 && contacts.first()->isStored() ? contacts.first() : nullptr;
}

} // namespace

bool appliesTo(int id, Source* source, const Controllers::CommsSessionController* comms)
{
    // A contact group offers its own entries, none of a person's.
    if (source && qobject_cast<const Contacts::IGroup*>(source->sourceObject()))
        return false;
    const QList<IContact*> contacts = contactsOf(source);
    const IContact* stored = storedContact(contacts);
    switch (id) {
    case Action::SetFavorite:
        return stored && !stored->isFavorite();
    case Action::RemoveFavorite:
        return stored && stored->isFavorite();
    case Action::Subscribe:
        return stored && !stored->isSubscribed();
    case Action::Unsubscribe:
        return stored && stored->isSubscribed();
    case Action::EditProfile:
    case Action::DeleteContact:
        return stored;
    case Action::ViewProfile:
    case Action::CopyPhoneNumber:
        // One person's details.
        return contacts.size() == 1;
    case Action::Email:
        return contacts.size() == 1 && !emailAddress(*contacts.first()).isEmpty();
    case Action::JoinRoom:
        // One person's own room (My Room), where the person has one.
        return contacts.size() == 1 && !myRoomChat(*contacts.first()).isEmpty();
    case Action::AddContact:
        // The program's own "Add Contact" names nobody and opens an empty card.
        return contacts.isEmpty()
               || std::any_of(contacts.cbegin(), contacts.cend(), [](const IContact* c) { return !c->isStored(); });
    case Action::Chat:
    case Action::Call:
    case Action::CallFromPhone:
    case Action::VideoCall:
    case Action::ShareDesktop: {
        const CommunicationSession* conversation = conversationOf(source);
        return (conversation && goesOnIn(id, *conversation)) || reachesSomeone(source, contacts);
    }
    case Action::AnswerCall:
    case Action::AnswerCallFromPhone:
        // A call rings on the monitored line of someone chosen: the only call these answer.
        return std::any_of(contacts.cbegin(), contacts.cend(), [](const IContact* contact) {
            return contact->getBlfState() == IContact::BlfIncomingCall;
        });
    case Action::EndAllCalls:
        return !callsOf(comms).isEmpty();
    case Action::EndAllChats: {
        const QList<CommunicationSession*> sessions = comms ? comms->commsList() : QList<CommunicationSession*>();
        return std::any_of(sessions.cbegin(), sessions.cend(),
                           [](const CommunicationSession* session) { return session->chatActive(); });
    }
    case Action::Conference: {
        // Someone to bring into the calls going on who is not in one of them yet.
        const QList<CommunicationSession*> calls = callsOf(comms);
        return !calls.isEmpty() && reachesSomeone(source, contacts)
               && std::any_of(contacts.cbegin(), contacts.cend(), [&calls](const IContact* c) {
                      return std::none_of(calls.cbegin(), calls.cend(),
                                          [c](const CommunicationSession* call) { return call->party() == c; });
                  });
    }
    case Action::Transfer: {
        // The one call going on, to one contact who is not its party.
        const QList<CommunicationSession*> calls = callsOf(comms);
        return calls.size() == 1 && contacts.size() == 1 && calls.first()->party() != contacts.first()
               && reachesSomeone(source, contacts);
    }
    default:
        return true;
    }
}

} // namespace Actions
} // namespace Kivo
