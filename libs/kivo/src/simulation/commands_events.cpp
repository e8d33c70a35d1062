// What each typed command of the simulated service injects.
#include <Kivo/Simulation/Commands.h>
#include <Kivo/Simulation/Service.h>

#include "party.h"

#include <algorithm>

namespace Kivo {
namespace Simulation {

namespace {

using Answer = Commands::Answer;

Answer done(const QString& text)
{
    return {true, text, {}};
}

Answer failed(const QString& text)
{
    return {false, text, {}};
}

// The words from `from` on, as one text.
QString rest(const QStringList& words, int from)
{
    return words.mid(from).join(QLatin1Char(' '));
}

// Only a whole integer word gives a value; "12" gives 12, and "twelve" or "1.5" give none.
std::optional<int> number(const QString& word)
{
    bool ok = false;
    const int value = word.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The word of a table of choices, by its position; -1 when it is none of them.
int choice(const QString& word, const QStringList& choices)
{
    // Only the word is lowercased, so every choice has to be written in lowercase.
    return choices.indexOf(word.toLower());
}

// The request words in the same order as the requests table in fail; they appear only in that
// command's usage text.
constexpr const char* FailRequests = "calllog|voicemail-delete|voicemail-read|phonecall|services|service-change|"
                                    "anywhere|anywhere-change|simring|simring-change|rules|rules-change";
// Long enough to watch a sign-in and cancel it, short enough not to look like a hang.
constexpr int MaxSignInDelaySeconds = 60;

// Who holds an answered call, for the list of calls.
QString heldText(const Call& call)
{
    if (call.heldByUser && call.heldByRemote)
        return QStringLiteral(", held at both ends");
    if (call.heldByUser)
        return QStringLiteral(", held by the user");
    return call.heldByRemote ? QStringLiteral(", held by the far end") : QString();
}

QString nameOf(const std::optional<Contact>& contact, const QString& fallback)
{
    return contact && !contact->name.isEmpty() ? contact->name : fallback;
}

} // namespace

// The first word names the caller, and an optional second word must be "video". A call id of 0
// from the control means it refused the call.
Commands::Answer Commands::call(const Words& words)
{
    QString problem;
    const QString from = caller(words.at(0), &problem);
    if (from.isEmpty())
        return failed(problem);
    if (words.size() > 1 && words.at(1).compare(QLatin1String("video"), Qt::CaseInsensitive) != 0)
        return failed(QStringLiteral("usage: call <contact or number> [video]"));
    const int callId = m_Control.injectIncomingCall(from, words.size() > 1);
    if (!callId)
        return refused();
    // contact is asked again only for a display name, so its problem text is discarded.
    return done(QStringLiteral("%1 calls (call %2)").arg(nameOf(contact(from, &problem), from)).arg(callId));
}

// The executive has to be a contact, and listed among the signed-in account's executives
// regardless of case. The caller may be anyone that caller resolves.
Commands::Answer Commands::callFor(const Words& words)
{
    QString problem;
    const std::optional<Contact> executive = contact(words.at(0), &problem);
    if (!executive)
        return failed(problem);
    const std::optional<Account> account = m_Service.signedInAccount();
    if (!account || !account->executives.contains(executive->address, Qt::CaseInsensitive))
        return failed(QStringLiteral("%1 is no executive the user assists").arg(nameOf(executive, executive->address)));
    const QString from = caller(words.at(1), &problem);
    if (from.isEmpty())
        return failed(problem);
    if (words.size() > 2 && words.at(2).compare(QLatin1String("video"), Qt::CaseInsensitive) != 0)
        return failed(QStringLiteral("usage: call-for <executive> <contact or number> [video]"));
    Control::IncomingCall call;
    call.from = from;
    call.video = words.size() > 2;
    call.executive = executive->address;
    const int callId = m_Control.injectIncomingCall(call);
    if (!callId)
        return refused();
    return done(QStringLiteral("%1 calls for %2 (call %3)")
                    .arg(nameOf(contact(from, &problem), from), nameOf(executive, executive->address))
                    .arg(callId));
}

// Calls are sorted by descending id, so the first entry is the newest. With no word, the newest
// call still ringing for the user is hung up, or else the newest call. With a word, every call it
// names is hung up.
Commands::Answer Commands::hangUp(const Words& words)
{
    QList<Call> calls = m_Service.calls();
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.id > b.id; });
    QList<Call> ending;
    if (words.isEmpty()) {
        // The newest call that still rings for the user, else the newest call.
        const auto ringing = std::find_if(calls.cbegin(), calls.cend(), [](const Call& call) {
            return call.incoming && call.state == CallState::Ringing;
        });
        if (ringing != calls.cend())
            ending.append(*ringing);
        else if (!calls.isEmpty())
            ending.append(calls.first());
    } else {
        QString problem;
        const std::optional<QList<Call>> named = callsNamed(calls, words.at(0), &problem);
        if (!named)
            return failed(problem);
        ending = *named;
    }
    if (ending.isEmpty())
        return failed(words.isEmpty() ? QStringLiteral("there is no call") : QStringLiteral("no call with %1").arg(words.at(0).left(40)));
    QStringList ended;
    for (const Call& call : qAsConst(ending)) {
        // Stops at the first refusal: the calls hung up before it stay ended, and the answer
        // reports only the refusal.
        if (!m_Control.injectRemoteHangUp(call.id))
            return refused();
        ended.append(QString::number(call.id));
    }
    // The answer names the far end of the first call only, even when several calls ended.
    return done(QStringLiteral("%1 hung up (call %2)").arg(partyName(ending.first().remote), ended.join(", ")));
}

// Works only among incoming ringing calls, newest first. callsNamed can still pick a call by an id
// that is outside this list, and then gives nothing here, so such an id answers "no call … rings".
Commands::Answer Commands::answeredElsewhere(const Words& words)
{
    QList<Call> ringing = m_Service.calls();
    ringing.erase(std::remove_if(ringing.begin(), ringing.end(),
                                 [](const Call& call) { return !call.incoming || call.state != CallState::Ringing; }),
                  ringing.end());
    std::sort(ringing.begin(), ringing.end(), [](const Call& a, const Call& b) { return a.id > b.id; });
    QList<Call> taken = ringing.mid(0, 1);
    if (!words.isEmpty()) {
        QString problem;
        const std::optional<QList<Call>> named = callsNamed(ringing, words.at(0), &problem);
        if (!named)
            return failed(problem);
        taken = *named;
    }
    if (taken.isEmpty()) {
        return failed(words.isEmpty() ? QStringLiteral("no call rings for the user")
                                      : QStringLiteral("no call with %1 rings for the user").arg(words.at(0).left(40)));
    }
    // One device takes one call: the newest of that caller's.
    const Call& call = taken.first();
    if (!m_Control.injectAnsweredElsewhere(call.id))
        return refused();
    return done(QStringLiteral("%1's call was answered on another device (call %2)").arg(partyName(call.remote)).arg(call.id));
}

// Chooses among answered calls only: the newest one, or the newest one that the word names.
Commands::Answer Commands::videoRequest(const Words& words)
{
    QList<Call> answered = m_Service.calls();
    answered.erase(std::remove_if(answered.begin(), answered.end(),
                                  [](const Call& call) { return call.state != CallState::Active; }),
                   answered.end());
    std::sort(answered.begin(), answered.end(), [](const Call& a, const Call& b) { return a.id > b.id; });
    QList<Call> asking = answered.mid(0, 1);
    if (!words.isEmpty()) {
        QString problem;
        const std::optional<QList<Call>> named = callsNamed(answered, words.at(0), &problem);
        if (!named)
            return failed(problem);
        asking = named->mid(0, 1);
    }
    if (asking.isEmpty()) {
        return failed(words.isEmpty() ? QStringLiteral("no call is answered")
                                      : QStringLiteral("no answered call with %1").arg(words.at(0).left(40)));
    }
    const Call& call = asking.first();
    if (!m_Control.injectVideoRequest(call.id))
        return refused();
    return done(QStringLiteral("%1 asks for video (call %2)").arg(partyName(call.remote)).arg(call.id));
}

Commands::Answer Commands::remoteHold(const Words& words)
{
    // One word holds the call and a second word "off" releases it; any other second word is a
    // usage error.
    const bool hold = words.size() < 2;
    if (!hold && words.at(1).compare(QLatin1String("off"), Qt::CaseInsensitive) != 0)
        return failed(QStringLiteral("usage: hold <contact, number or call id> [off]"));
    QList<Call> answered = m_Service.calls();
    answered.erase(std::remove_if(answered.begin(), answered.end(),
                                  [](const Call& call) { return call.state != CallState::Active; }),
                   answered.end());
    std::sort(answered.begin(), answered.end(), [](const Call& a, const Call& b) { return a.id > b.id; });
    QString problem;
    const std::optional<QList<Call>> named = callsNamed(answered, words.at(0), &problem);
    if (!named)
        return failed(problem);
    if (named->isEmpty())
        return failed(QStringLiteral("no answered call with %1").arg(words.at(0).left(40)));
    // Of several answered calls with that party, the newest.
    const Call& call = named->first();
    const QString name = partyName(call.remote);
    // A call already in the wanted state fails without an injection. Holding a call whose
    // heldByRemote is already true gives "holds the call already".
    if (call.heldByRemote == hold) {
        const QString already = hold ? QStringLiteral("%1 holds the call already (call %2)")
                                     : QStringLiteral("%1 does not hold the call (call %2)");
        return failed(already.arg(name).arg(call.id));
    }
    if (!m_Control.injectRemoteHold(call.id, hold))
        return refused();
    const QString happened = hold ? QStringLiteral("%1 holds the call (call %2)") : QStringLiteral("%1 takes the call back (call %2)");
    return done(happened.arg(name).arg(call.id));
}

// The target is resolved as caller resolves it, so contacts, numbers and full addresses all work.
Commands::Answer Commands::callRequest(const Words& words)
{
    QString problem;
    const QString to = caller(words.at(0), &problem);
    if (to.isEmpty())
        return failed(problem);
    if (!m_Control.injectCallRequest(to))
        return refused();
    return done(QStringLiteral("the service asks the client to call %1").arg(nameOf(contact(to, &problem), to)));
}

// The service parks a call from this party for the user to pick up.
Commands::Answer Commands::parkedCall(const Words& words)
{
    QString problem;
    const QString from = caller(words.at(0), &problem);
    if (from.isEmpty())
        return failed(problem);
    if (!m_Control.injectParkedCall(from))
        return refused();
    return done(QStringLiteral("a call with %1 waits parked for the user").arg(nameOf(contact(from, &problem), from)));
}

// The user is shown on a call with this party at another device.
Commands::Answer Commands::callElsewhere(const Words& words)
{
    QString problem;
    const QString with = caller(words.at(0), &problem);
    if (with.isEmpty())
        return failed(problem);
    if (!m_Control.injectCallElsewhere(with))
        return refused();
    return done(QStringLiteral("the user talks to %1 at another device").arg(nameOf(contact(with, &problem), with)));
}

Commands::Answer Commands::signOut(const Words& words)
{
    // Index 0 forces a sign-out with the other-client reason, and index 1 makes the account's
    // credentials fail.
    const int cause = choice(words.at(0), {QStringLiteral("elsewhere"), QStringLiteral("credentials")});
    if (cause < 0)
        return failed(QStringLiteral("usage: signout elsewhere|credentials"));
    if (!(cause == 0 ? m_Control.forceSignOut(QStringLiteral("Signed in on another client")) : m_Control.rejectCredentials()))
        return refused();
    return done(cause == 0 ? QStringLiteral("the user signed in on another client: the session ends")
                           : QStringLiteral("the account's credentials changed: the session ends"));
}

Commands::Answer Commands::newVersion(const Words& words)
{
    // Any word at all makes the version mandatory, provided that word is "mandatory". Announcing
    // cannot be refused.
    const bool mandatory = !words.isEmpty();
    if (mandatory && choice(words.at(0), {QStringLiteral("mandatory")}) < 0)
        return failed(QStringLiteral("usage: new-version [mandatory]"));
    m_Control.announceNewVersion(mandatory);
    return done(mandatory ? QStringLiteral("a mandatory new version is offered") : QStringLiteral("a new version is offered"));
}

// Takes the name of the first contact that reaches the party, falling back to the raw text when no
// contact does or the name is empty.
QString Commands::partyName(const QString& remote) const
{
    const QList<Contact> contacts = m_Service.contacts();
    const auto found = std::find_if(contacts.cbegin(), contacts.cend(),
                                    [&remote](const Contact& contact) { return reaches(remote, contact); });
    return found != contacts.cend() && !found->name.isEmpty() ? found->name : remote;
}

// Resolves a word to calls within the given list. Digits alone, with no leading +, take an
// existing call id over a party, so "7" picks call 7 when the service has one. Otherwise the word
// is resolved to a party. Digits that name neither a call nor a party give an empty list rather
// than an error. The id check runs over all of the service's calls, so an id outside the given
// list also gives an empty list.
std::optional<QList<Call>> Commands::callsNamed(const QList<Call>& calls, const QString& word, QString* problem) const
{
    QList<Call> named;
    // Digits alone name the call with that id when the service has one, else the number
    // they dial, if they dial one.
    const std::optional<int> id = number(word);
    // Zero and negative values are never taken as ids.
    const bool digitsAlone = id && *id > 0 && !word.startsWith('+');
    const auto withId = [&calls, &named, id] {
        std::copy_if(calls.cbegin(), calls.cend(), std::back_inserter(named), [id](const Call& call) { return call.id == *id; });
        // Returns a copy of named, filled with the calls in the given list that have that id.
        return named;
    };
    const QList<Call> all = m_Service.calls();
    if (digitsAlone && std::any_of(all.cbegin(), all.cend(), [id](const Call& call) { return call.id == *id; }))
        return withId();
    const QString party = caller(word, problem);
    if (party.isEmpty())
        return digitsAlone ? std::optional<QList<Call>>(withId()) : std::nullopt;
    // A contact is the far end of the calls to and from its address and its number alike,
    // however the word names it.
    QString ignored;
    // Resolving the party to a contact lets calls to its number and to its address both count,
    // however the word named it.
    const std::optional<Contact> person = contact(party, &ignored);
    // A call to a feature code reaches the party it was connected to.
    std::copy_if(calls.cbegin(), calls.cend(), std::back_inserter(named), [&party, &person](const Call& call) {
        // A call that was connected onward is matched by the party it reached.
        const QString farEnd = call.connectedTo.isEmpty() ? call.remote : call.connectedTo;
        return person ? reaches(farEnd, *person) : sameParty(farEnd, party);
    });
    return named;
}

// Lists the client's calls by ascending id, with direction, video, ringing or answered state, who
// holds them and any onward party. Then come the parked call and the calls at other devices, which
// carry no ids.
Commands::Answer Commands::calls(const Words&) const
{
    if (!m_Service.isSignedIn())
        return failed(QStringLiteral("nobody is signed in to the client"));
    QList<Call> calls = m_Service.calls();
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.id < b.id; });
    Answer answer = done(QStringLiteral("%1 call(s)").arg(calls.size()));
    for (const Call& call : qAsConst(calls)) {
        const QString connected =
            call.connectedTo.isEmpty() ? QString() : QStringLiteral(", with %1").arg(partyName(call.connectedTo));
        answer.details.append(QStringLiteral("call %1: %2, %3%4, %5%6")
                                  .arg(call.id)
                                  .arg(call.remote, call.incoming ? QStringLiteral("incoming") : QStringLiteral("outgoing"),
                                       call.video ? QStringLiteral(" video") : QString(),
                                       call.state == CallState::Ringing ? QStringLiteral("ringing")
                                                                         : QStringLiteral("answered") + heldText(call),
                                       connected));
    }
    // What the feature codes would take: not the client's calls, and without ids.
    const QString parked = m_Service.parkedParty(QString());
    if (!parked.isEmpty())
        answer.details.append(QStringLiteral("parked for the user: %1").arg(partyName(parked)));
    for (const QString& party : m_Service.callsElsewhere())
        answer.details.append(QStringLiteral("at another device of the user: %1").arg(partyName(party)));
    return answer;
}

// Empty while the chat connection is up; otherwise the text warns that the message is held.
QString Commands::heldWhileChatIsLost() const
{
    return m_Service.isLinkUp(Service::ChatLink)
               ? QString()
               : QStringLiteral("; the chat connection is lost: the service holds the message until \"restore chat\"");
}

// The sender has to be a contact. The text is every word after the first, joined by single spaces,
// so the spacing of the typed line is lost.
Commands::Answer Commands::chat(const Words& words)
{
    QString problem;
    const std::optional<Contact> from = contact(words.at(0), &problem);
    if (!from)
        return failed(problem);
    if (!m_Control.injectChatMessage(from->address, rest(words, 1)))
        return refused();
    return done(QStringLiteral("%1 wrote%2").arg(nameOf(from, from->address), heldWhileChatIsLost()));
}

// Matches the address or the name of a room without regard to case, and takes the first match.
std::optional<RoomRecord> Commands::namedRoom(const QString& wanted, QString* problem) const
{
    if (!m_Service.isSignedIn()) {
        *problem = QStringLiteral("nobody is signed in to the client");
        return std::nullopt;
    }
    const QList<RoomRecord> rooms = m_Control.rooms();
    const auto room = std::find_if(rooms.cbegin(), rooms.cend(), [&wanted](const RoomRecord& record) {
        return record.jid.compare(wanted, Qt::CaseInsensitive) == 0 || record.name.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (room == rooms.cend()) {
        *problem = QStringLiteral("no room \"%1\" (name or address)").arg(wanted.left(40));
        return std::nullopt;
    }
    return *room;
}

// The sender may be anyone caller resolves, not only a contact; the message is the words after the
// second.
Commands::Answer Commands::roomMessage(const Words& words)
{
    QString problem;
    const std::optional<RoomRecord> room = namedRoom(words.at(0), &problem);
    if (!room)
        return failed(problem);
    const QString from = caller(words.at(1), &problem);
    if (from.isEmpty())
        return failed(problem);
    if (!m_Control.injectRoomMessage(room->jid, from, rest(words, 2)))
        return refused();
    return done(QStringLiteral("%1 wrote in %2%3").arg(nameOf(contact(from, &problem), from), room->name,
                                                     heldWhileChatIsLost()));
}

Commands::Answer Commands::roomAccess(const Words& words)
{
    static const QStringList accesses{QStringLiteral("banned"), QStringLiteral("outsider"), QStringLiteral("member")};
    // Parallel to accesses: the index that choice returns selects both the role and the outcome
    // text.
    static const RoomRole roles[] = {RoomRole::Outcast, RoomRole::None, RoomRole::Member};
    QString problem;
    const std::optional<RoomRecord> room = namedRoom(words.at(0), &problem);
    if (!room)
        return failed(problem);
    const int access = choice(words.at(1), accesses);
    if (access < 0)
        return failed(QStringLiteral("the user is banned, an outsider or a member"));
    if (!m_Control.injectRoomAccess(room->jid, roles[access]))
        return refused();
    static const char* const outcomes[] = {"the user is banned from %1", "the user is no member of %1",
                                           "the user is a member of %1"};
    return done(QString::fromLatin1(outcomes[access]).arg(room->name));
}

// The inviter has to be a contact, and any words after the second become the invitation's text.
Commands::Answer Commands::invite(const Words& words)
{
    QString problem;
    const std::optional<RoomRecord> room = namedRoom(words.at(0), &problem);
    if (!room)
        return failed(problem);
    const std::optional<Contact> from = contact(words.at(1), &problem);
    if (!from)
        return failed(problem);
    if (!m_Control.injectRoomInvitation(room->jid, from->address, rest(words, 2)))
        return refused();
    return done(QStringLiteral("%1 invites the user to %2").arg(nameOf(from, from->address), room->name));
}

Commands::Answer Commands::file(const Words& words)
{
    QString problem;
    const std::optional<Contact> from = contact(words.at(0), &problem);
    if (!from)
        return failed(problem);
    // Without a third word the size is 48 × 1024 = 49152 bytes; a negative size is refused.
    const std::optional<int> size = words.size() > 2 ? number(words.at(2)) : std::optional<int>(48 * 1024);
    if (!size || *size < 0)
        return failed(QStringLiteral("the size is not a number of bytes"));
    const int transfer = m_Control.injectFileOffer(from->address, words.at(1), *size);
    if (!transfer)
        return refused();
    return done(QStringLiteral("%1 offers %2 (transfer %3)").arg(nameOf(from, from->address), words.at(1)).arg(transfer));
}

Commands::Answer Commands::line(const Words& words)
{
    static const QStringList states{QStringLiteral("offline"), QStringLiteral("idle"), QStringLiteral("ringing"),
                                    QStringLiteral("answered"), QStringLiteral("held")};
    // Parallel to states, indexed by the choice of the second word.
    static const int values[] = {BlfOffline, BlfIdle, BlfRinging, BlfBusy, BlfHeld};
    QString problem;
    const std::optional<Contact> colleague = contact(words.at(0), &problem);
    if (!colleague)
        return failed(problem);
    const int state = choice(words.at(1), states);
    if (state < 0)
        return failed(QStringLiteral("the line is ringing, answered, held, idle or offline"));
    QString with;
    if (words.size() > 2) {
        with = caller(words.at(2), &problem);
        if (with.isEmpty())
            return failed(problem);
    } else if (values[state] == BlfRinging || values[state] == BlfBusy || values[state] == BlfHeld) {
        // Somebody outside the team, as most calls to a colleague are.
        with = QStringLiteral("+15550150");
    }
    if (!m_Control.injectBlfLineState(colleague->address, values[state], with))
        return refused();
    return done(QStringLiteral("%1's line is %2").arg(nameOf(colleague, colleague->address), states.at(state)));
}

// The second word is a presence name or a number in MinPresence..MaxPresence. A note given in the
// remaining words replaces the contact's note, and otherwise the current note is kept.
Commands::Answer Commands::presence(const Words& words)
{
    static const QStringList names{QStringLiteral("offline"),   QStringLiteral("away"), QStringLiteral("available"),
                                   QStringLiteral("deskphone"), QStringLiteral("mobile"), QStringLiteral("busy"),
                                   QStringLiteral("meeting"),   QStringLiteral("call"), QStringLiteral("dnd")};
    // Parallel to names: choice's index picks the value sent.
    static const int values[] = {2, 5, 7, 8, 9, 17, 12, 14, 18};
    QString problem;
    const std::optional<Contact> who = contact(words.at(0), &problem);
    if (!who)
        return failed(problem);
    const int named = choice(words.at(1), names);
    const std::optional<int> given = named >= 0 ? std::optional<int>(values[named]) : number(words.at(1));
    if (!given || *given < MinPresence || *given > MaxPresence)
        return failed(QStringLiteral("the presence is one of %1, or a number from 0 to 19").arg(names.join(", ")));
    const QString note = words.size() > 2 ? rest(words, 2) : who->note;
    if (!m_Control.injectPresenceChange(who->id, *given, note))
        return refused();
    return done(QStringLiteral("%1 is %2").arg(nameOf(who, who->address), words.at(1).toLower()));
}

// Keeps the contact's presence and replaces only its note; with no words after the name, the note
// becomes empty.
Commands::Answer Commands::note(const Words& words)
{
    QString problem;
    const std::optional<Contact> who = contact(words.at(0), &problem);
    if (!who)
        return failed(problem);
    if (!m_Control.injectPresenceChange(who->id, who->presence, rest(words, 1)))
        return refused();
    return done(QStringLiteral("%1's note changed").arg(nameOf(who, who->address)));
}

Commands::Answer Commands::ask(const Words& words)
{
    QString problem;
    const std::optional<Contact> listed = contact(words.at(0), &problem);
    // Somebody outside the list is taken as the trimmed word; it must be a full callable address
    // holding @.
    QString address = listed ? listed->address : words.at(0).trimmed();
    if (!listed) {
        if (!m_Service.isSignedIn())
            return failed(problem);
        // Somebody outside the list asks by address.
        if (!address.contains(QLatin1Char('@')) || !Service::isCallableAddress(address))
            return failed(problem + QStringLiteral(", and not an address"));
    }
    // Words after the first give the name, else the contact's name, else an empty name, and then
    // the answer shows the address instead.
    const QString name = words.size() > 1 ? rest(words, 1) : nameOf(listed, QString());
    if (!m_Control.injectPresenceRequest(address, name))
        return refused();
    return done(QStringLiteral("%1 asks to see the user's presence").arg(name.isEmpty() ? address : name));
}

Commands::Answer Commands::guest(const Words& words)
{
    // All of the words, joined, are the guest's name; an empty address back means the control
    // refused.
    const QString address = m_Control.injectGuestRequest(rest(words, 0));
    if (address.isEmpty())
        return refused();
    return done(QStringLiteral("%1 asks to join My Room (%2)").arg(rest(words, 0), address));
}

Commands::Answer Commands::voiceMail(const Words& words)
{
    static const QStringList kinds{QStringLiteral("audio"), QStringLiteral("video"), QStringLiteral("fax")};
    QString problem;
    const QString from = caller(words.at(0), &problem);
    if (from.isEmpty())
        return failed(problem);
    int kind = 0;
    int seconds = 20;
    // The words after the first come in any order. A non-negative number sets the seconds, and any
    // other word must be a kind; the last of each wins. "voicemail ann fax 30" gives kind 2 and 30
    // seconds, while "-5" is no kind and answers with the usage.
    for (const QString& word : words.mid(1)) {
        if (const std::optional<int> given = number(word); given && *given >= 0)
            seconds = *given;
        else if ((kind = choice(word, kinds)) < 0)
            return failed(QStringLiteral("usage: voicemail <contact or number> [audio|video|fax] [seconds]"));
    }
    const QString id = m_Control.injectVoiceMail(from, VoiceMailKind(kind), seconds);
    if (id.isEmpty())
        return refused();
    return done(QStringLiteral("%1 left a message (%2)").arg(nameOf(contact(from, &problem), from), id));
}

Commands::Answer Commands::password(const Words& words)
{
    // A negative number of days means the password has expired, and 0 reports "expires in 0
    // day(s)".
    const std::optional<int> days = number(words.at(0));
    if (!days)
        return failed(QStringLiteral("the days are a whole number"));
    if (!m_Control.setPasswordDaysLeft(*days))
        return refused();
    if (*days < 0)
        return done(QStringLiteral("the password has expired"));
    return done(QStringLiteral("the password expires in %1 day(s)").arg(*days));
}

Commands::Answer Commands::proxy(const Words& words)
{
    // With no word the proxy is HTTP; "https" is index 1.
    const int protocol = words.isEmpty() ? 0 : choice(words.at(0), {QStringLiteral("http"), QStringLiteral("https")});
    if (protocol < 0)
        return failed(QStringLiteral("usage: proxy [http|https]"));
    if (!m_Control.injectProxyCredentialsRequest(protocol == 1))
        return refused();
    return done(QStringLiteral("the %1 proxy asks for credentials").arg(protocol == 1 ? "HTTPS" : "HTTP"));
}

// Arms a failure for the next service request of a named kind. The first word picks the request.
// An optional second word picks the failure kind, but only from that request's named list; a
// request with an empty list accepts no second word.
Commands::Answer Commands::fail(const Words& words)
{
    // The engine's error kinds: what went wrong, and what the server says about it.
    enum Kind
    {
        Server,
        Network,
        Credentials,
        Authentication,
        // The call control's own code for too many calls.
        TooManyCalls,
        // A word that names none.
        Unknown = -1
    };
    static const QStringList kindWords{QStringLiteral("server"), QStringLiteral("network"),
                                       QStringLiteral("credentials"), QStringLiteral("authentication"),
                                       QStringLiteral("calls")};
    // In Kind order, so that failures[kind] and kindWords.at(kind) describe the same kind.
    static const ServiceFailure failures[] = {
        // What an unavailable server interface answers.
        {5, 503, QStringLiteral("Service Unavailable")},
        {3, 0, QString()},
        {1, 0, QString()},
        {2, 401, QStringLiteral("Unauthorized")},
        {5, 100019, QStringLiteral("Maximum active call count reached")},
    };
    struct Request
    {
        const char* word;
        ServiceRequest kind;
        const char* when;
        // The kind when none is named, and the kinds that may be named (none: only the default).
        Kind standard;
        std::initializer_list<Kind> named;
    };
    static const std::initializer_list<Kind> settingsKinds{Server, Network, Credentials, Authentication};
    static const Request requests[] = {
        {"calllog", ServiceRequest::CallLog, "the next call-log fetch (History, Calls)", Server, {}},
        {"voicemail-delete", ServiceRequest::VoiceMailDeletion, "the next voice-mail deletion", Server, {}},
        {"voicemail-read", ServiceRequest::VoiceMailReadStatus, "the next change of a voice mail's read state", Server,
         {}},
        {"phonecall", ServiceRequest::PhoneCall, "the next call from the phone", Network,
         {Credentials, Authentication, Network, TooManyCalls}},
        {"services", ServiceRequest::SupplementaryServices,
         "the next fetch of the supplementary services (Call Settings opened before the session holds them)", Server, settingsKinds},
        {"service-change", ServiceRequest::SupplementaryServiceChange, "the next change of a supplementary service",
         Server, settingsKinds},
        {"anywhere", ServiceRequest::Anywhere, "the next fetch of the Anywhere locations (Call Settings opened)", Server,
         settingsKinds},
        {"anywhere-change", ServiceRequest::AnywhereChange, "the next change of the Anywhere locations", Server,
         settingsKinds},
        {"simring", ServiceRequest::SimultaneousRing, "the next fetch of simultaneous ring (Call Settings opened)",
         Server, settingsKinds},
        {"simring-change", ServiceRequest::SimultaneousRingChange, "the next change of simultaneous ring (its OK)",
         Server, settingsKinds},
        {"rules", ServiceRequest::PresenceRules, "the next fetch of the presence rules (Configure Presence opened)",
         Server, settingsKinds},
        {"rules-change", ServiceRequest::PresenceRulesChange, "the next save of the presence rules (its OK)", Server,
         settingsKinds},
    };
    const QString usage = QStringLiteral("usage: fail %1 [%2]").arg(QLatin1String(FailRequests), kindWords.join('|'));
    const auto request = std::find_if(std::begin(requests), std::end(requests), [&words](const Request& r) {
        return words.at(0).toLower() == QLatin1String(r.word);
    });
    if (request == std::end(requests))
        return failed(usage);
    Kind kind = request->standard;
    if (words.size() > 1) {
        // A word that is no kind gives -1, Unknown, which no named list holds, so it ends in the
        // usage text.
        const auto named = static_cast<Kind>(choice(words.at(1), kindWords));
        if (std::find(request->named.begin(), request->named.end(), named) == request->named.end())
            return failed(usage);
        kind = named;
    }
    // kind is in Server..TooManyCalls here, so both arrays are indexed within range.
    if (!m_Control.failNextServiceRequest(request->kind, failures[kind]))
        return refused();
    return done(QStringLiteral("%1 fails (%2)").arg(QLatin1String(request->when), kindWords.at(kind)));
}

// Takes 0 to 60 seconds and stores them as milliseconds; 0 returns sign-ins to the service's
// latency.
Commands::Answer Commands::signInDelay(const Words& words)
{
    const std::optional<int> seconds = number(words.at(0));
    if (!seconds || *seconds < 0 || *seconds > MaxSignInDelaySeconds)
        return failed(QStringLiteral("the delay is a whole number of seconds from 0 to %1").arg(MaxSignInDelaySeconds));
    m_Service.setSignInDelay(*seconds * 1000);
    if (*seconds == 0)
        return done(QStringLiteral("sign-ins take the service's latency again"));
    return done(QStringLiteral("sign-ins take %1 s more: \"Cancel\" can stop them").arg(*seconds));
}

Commands::Answer Commands::disclosure(const Words& words)
{
    static const QStringList modes{QStringLiteral("prompt"), QStringLiteral("exit"), QStringLiteral("disabled"),
                                   QStringLiteral("off")};
    const int mode = choice(words.at(0), modes);
    if (mode < 0)
        return failed(QStringLiteral("usage: disclosure %1").arg(modes.join('|')));
    // "off" takes the disclosure away: the configuration then holds no mode.
    const bool off = modes.at(mode) == QLatin1String("off");
    // "off" stores an empty mode; every other choice is stored as typed in lowercase.
    m_Service.setDisclosureMode(off ? QString() : modes.at(mode));
    if (off)
        return done(QStringLiteral("the next sign-ins ask no E911 Disclosure"));
    return done(QStringLiteral("the next sign-ins ask the E911 Disclosure in mode %1").arg(modes.at(mode)));
}

// "network" is handled on its own. Without a session it only switches whether sign-ins can reach
// the service, and it fails when the network is already in the asked state. With a session it
// injects the loss or the return. Any other word names a single link.
Commands::Answer Commands::connection(const Words& words, bool lost)
{
    static const QStringList links{QStringLiteral("calls"), QStringLiteral("chat"), QStringLiteral("server")};
    if (choice(words.at(0), {QStringLiteral("network")}) == 0) {
        // Without a session, only the sign-ins find the network gone.
        if (!m_Service.isSignedIn()) {
            if (m_Service.isReachable() != lost)
                return failed(lost ? QStringLiteral("the network is gone already") : QStringLiteral("the network is there"));
            m_Service.setReachable(!lost);
            return done(lost ? QStringLiteral("the network is gone: sign-ins fail until \"restore network\"")
                             : QStringLiteral("the network is back"));
        }
        if (!(lost ? m_Control.injectNetworkLost() : m_Control.injectNetworkRestored()))
            return refused();
        return done(lost ? QStringLiteral("the network is gone; the session reconnects")
                         : QStringLiteral("the network is back, and every connection that went with it"));
    }
    const int link = choice(words.at(0), links);
    if (link < 0)
        return failed(QStringLiteral("the connection is calls, chat, server or network"));
    // The link index goes to the control as it is: 0 for calls, 1 for chat, 2 for server.
    if (!(lost ? m_Control.injectLinkLost(link) : m_Control.injectLinkRestored(link)))
        return refused();
    return done(QStringLiteral("the %1 connection is %2").arg(links.at(link), lost ? "lost" : "back"));
}

Commands::Answer Commands::contactListAccess(const Words& words)
{
    const int access = choice(words.at(0), {QStringLiteral("read-only"), QStringLiteral("writable")});
    if (access < 0)
        return failed(QStringLiteral("usage: contacts read-only|writable"));
    // The word is checked before the session, so a bad word answers with the usage even when
    // nobody is signed in.
    if (!m_Service.isSignedIn())
        return failed(QStringLiteral("nobody is signed in to the client"));
    m_Service.setContactListReadOnly(access == 0);
    return done(access == 0 ? QStringLiteral("the contact list is read only") : QStringLiteral("the contact list is writable"));
}

// The target is optional and, when given, must resolve like the caller; otherwise the control
// receives an empty target.
Commands::Answer Commands::divert(const Words& words)
{
    QString problem;
    const QString from = caller(words.at(0), &problem);
    if (from.isEmpty())
        return failed(problem);
    QString to;
    if (words.size() > 1 && (to = caller(words.at(1), &problem)).isEmpty())
        return failed(problem);
    if (!m_Control.injectCallDiverted(from, to))
        return refused();
    return done(QStringLiteral("a call from %1 was diverted").arg(nameOf(contact(from, &problem), from)));
}

Commands::Answer Commands::audioFailure(const Words& words)
{
    const int failing = choice(words.at(0), {QStringLiteral("input"), QStringLiteral("output"), QStringLiteral("both")});
    if (failing < 0)
        return failed(QStringLiteral("usage: audio-fail input|output|both"));
    // Index 0, input, fails only the input; index 1, output, fails only the output; index 2, both,
    // fails both.
    if (!m_Control.injectAudioDeviceFailure(failing != 1, failing != 0))
        return refused();
    const QString failed = failing == 2 ? QStringLiteral("input and output") : words.at(0).toLower();
    return done(QStringLiteral("the audio %1 stopped working").arg(failed));
}

// The step is always the last word and the presenter the word before it. With three or more words
// the first names the room, and without a room the share is with the user alone.
Commands::Answer Commands::share(const Words& words)
{
    // Two words: a share with the user alone; three: a share in a room the user is in.
    QString problem;
    std::optional<RoomRecord> room;
    if (words.size() > 2 && !(room = namedRoom(words.at(0), &problem)))
        return failed(problem);
    const std::optional<Contact> presenter = contact(words.at(words.size() - 2), &problem);
    if (!presenter)
        return failed(problem);
    const QString name = nameOf(presenter, presenter->address);
    const QString where = room ? room->jid : QString();
    const QString in = room ? QStringLiteral(" in %1").arg(room->name) : QString();
    const QString step = words.last();
    switch (choice(step, {QStringLiteral("start"), QStringLiteral("mismatched"), QStringLiteral("pause"),
                          QStringLiteral("resume"), QStringLiteral("stop"), QStringLiteral("dismiss")})) {
    // Start and mismatched share one injection, differing only in the mismatched flag; a share id
    // of 0 means the control refused.
    case 0:
    case 1: {
        const bool mismatched = step.compare(QLatin1String("mismatched"), Qt::CaseInsensitive) == 0;
        const int shareId = m_Control.injectShareStarted(presenter->address, mismatched, where);
        if (!shareId)
            return refused();
        return done(QStringLiteral("%1 shares the desktop%2 (share %3)").arg(name, in).arg(shareId));
    }
    case 2:
    case 3: {
        const bool pausing = step.compare(QLatin1String("pause"), Qt::CaseInsensitive) == 0;
        if (!m_Control.injectSharePaused(presenter->address, pausing, where))
            return refused();
        return done(QStringLiteral("%1's share%2 %3").arg(name, in, pausing ? QStringLiteral("holds its picture")
                                                                            : QStringLiteral("moves again")));
    }
    case 4:
        if (!m_Control.injectShareStopped(presenter->address, where))
            return refused();
        return done(QStringLiteral("%1's share%2 ended").arg(name, in));
    case 5:
        if (!m_Control.injectShareDismissal(presenter->address, where))
            return refused();
        return done(QStringLiteral("%1 sent the user out of the share%2").arg(name, in));
    default:
        return failed(QStringLiteral("usage: share [<room>] <contact> start|mismatched|pause|resume|stop|dismiss"));
    }
}

// The party has to be a contact; a share id of 0 from the control means the collaboration was
// refused.
Commands::Answer Commands::collaboration(const Words& words)
{
    QString problem;
    const std::optional<Contact> party = contact(words.at(0), &problem);
    if (!party)
        return failed(problem);
    const int shareId = m_Control.injectCollaboration(party->address);
    if (!shareId)
        return refused();
    return done(QStringLiteral("the web collaboration with %1 begins, the user holding its floor (share %2)")
                    .arg(nameOf(party, party->address))
                    .arg(shareId));
}

} // namespace Simulation
} // namespace Kivo
