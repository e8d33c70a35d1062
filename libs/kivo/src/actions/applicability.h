#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace Kivo {
namespace Contacts {
class IContact;
}
namespace Controllers {
class CommsSessionController;
}
namespace Actions {

class Source;

// The contacts the source stands for: a selection's, a conversation's party, or the contact
// itself.
QList<Contacts::IContact*> contactsOf(Source* source);

// Where the contact is reached: its address, else its first number; empty when it has none
// (a typed text that is neither).
QString reachableAddress(const Contacts::IContact& contact);

// The one e-mail address the contact has, empty when it has none that can be written to.
QString emailAddress(const Contacts::IContact& contact);
// The chat address of the contact's own room (My Room); empty when the contact has none.
QString myRoomChat(const Contacts::IContact& contact);

// Whether the action `id` applies to `source` with the conversations of `comms` going on: a
// favourite is not set again, a listed contact not added again, nothing is transferred
// without a call, nothing is answered where no call rings, and nobody is called, written to or
// shared with who cannot be reached.
// Actions without such a rule always apply.
bool appliesTo(int id, Source* source, const Controllers::CommsSessionController* comms);

} // namespace Actions
} // namespace Kivo
