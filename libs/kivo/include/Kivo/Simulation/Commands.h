#pragma once

#include <Kivo/Simulation/CommandUsage.h>
#include <Kivo/Simulation/Control.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Kivo {
namespace Simulation {

class Service;
struct Contact;

// The typed commands of the simulated service (TelvarionSimulate): one line of words, with
// "double quotes" around a word that holds blanks, becomes one event of Control. People are
// named as the user knows them: by name, first name, address or the part of the address
// before "@"; callers may also be numbers.
class Commands
{
public:
    using Answer = CommandAnswer;

    explicit Commands(Service& service);

    Answer run(const QString& line);

private:
    struct Command;
    using Words = QStringList;

    static const QList<Command>& table();

    // The signed-in user's contact of that name or address; null, with the reason, when
    // none or several match.
    std::optional<Contact> contact(const QString& who, QString* problem) const;
    // A contact's address, or a number or SIP address to call from.
    QString caller(const QString& who, QString* problem) const;
    // The signed-in user's room of that name or address; none, with the reason, otherwise.
    std::optional<RoomRecord> namedRoom(const QString& wanted, QString* problem) const;
    // What the answer to a message adds while the chat connection is lost: where it waits.
    QString heldWhileChatIsLost() const;
    // What Control said when it refused.
    Answer refused() const;
    // Those of `calls` that `word` names: by id, or by their far end, a contact at any of its
    // addresses and numbers; none, with the reason, when the word names nobody.
    std::optional<QList<Call>> callsNamed(const QList<Call>& calls, const QString& word, QString* problem) const;
    // The name of a call's far end as the user knows it: the contact it reaches, else as
    // the call has it.
    QString partyName(const QString& remote) const;

    Answer call(const Words& words);
    Answer callFor(const Words& words);
    Answer hangUp(const Words& words);
    Answer answeredElsewhere(const Words& words);
    Answer videoRequest(const Words& words);
    Answer remoteHold(const Words& words);
    Answer callRequest(const Words& words);
    Answer parkedCall(const Words& words);
    Answer callElsewhere(const Words& words);
    Answer signOut(const Words& words);
    Answer newVersion(const Words& words);
    Answer chat(const Words& words);
    Answer roomMessage(const Words& words);
    Answer roomAccess(const Words& words);
    Answer invite(const Words& words);
    Answer file(const Words& words);
    Answer line(const Words& words);
    Answer presence(const Words& words);
    Answer note(const Words& words);
    Answer ask(const Words& words);
    Answer guest(const Words& words);
    Answer voiceMail(const Words& words);
    Answer password(const Words& words);
    Answer proxy(const Words& words);
    Answer fail(const Words& words);
    Answer signInDelay(const Words& words);
    Answer disclosure(const Words& words);
    Answer connection(const Words& words, bool lost);
    Answer connectionLost(const Words& words);
    Answer connectionRestored(const Words& words);
    Answer divert(const Words& words);
    Answer contactListAccess(const Words& words);
    Answer audioFailure(const Words& words);
    Answer share(const Words& words);
    Answer collaboration(const Words& words);
    Answer calls(const Words& words) const;
    Answer help(const Words& words) const;

    Service& m_Service;
    Control m_Control;
};

} // namespace Simulation
} // namespace Kivo
