// The demo's colleagues: the people on the other side of the user's chats and calls.
#include <Kivo/Simulation/Colleagues.h>

#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"
#include "party.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelDebug;
using Tesk::Core::Logging::LevelWarning;

// A colleague picks up after at least one ring and never lets a call ring for minutes.
constexpr int MaxRings = 10;

} // namespace

// Parented to the service, so it lives as long as the service does. One single-shot timer drives
// every delayed action (pick-ups, typing, replies, presence requests), and the service's signals
// feed it chat, call and session events.
Colleagues::Colleagues(Service& service)
    : QObject(&service)
    , m_Service(service)
    , m_Timer(new QTimer(this))
{
    // Single-shot because rearm sets each interval to the earliest pending due time; a repeating
    // timer would fire at a fixed period instead.
    m_Timer->setSingleShot(true);
    connect(m_Timer, &QTimer::timeout, this, &Colleagues::runDue);
    connect(&service, &Service::chatMessageStored, this, &Colleagues::onMessageStored);
    connect(&service, &Service::callUpdated, this, &Colleagues::onCallUpdated);
    // A sign-out drops every pending action and takes the lines this object put into a call off
    // the monitored lines.
    connect(&service, &Service::signedOut, this, &Colleagues::forget);
    connect(&service, &Service::signedIn, this, &Colleagues::onSignedIn);
    // Due times in m_Pending are elapsed milliseconds of this clock, so schedule, runDue and rearm
    // all measure from this start.
    m_Clock.start();
}

// Replaces all colleagues from a JSON object whose "accounts" array holds a "user" and its
// "colleagues". JSON that does not parse yields an empty array, which leaves no colleagues at all.
// forget runs first, so pending actions and lines in a call go before the lists they refer to.
// m_Asked is cleared, so presence requests are asked again after a reload.
void Colleagues::load(const QByteArray& json)
{
    forget();
    m_ByAccount.clear();
    m_Asked.clear();
    const QJsonArray accounts = QJsonDocument::fromJson(json).object().value(QStringLiteral("accounts")).toArray();
    for (const QJsonValue& account : accounts) {
        // The user name is trimmed and lowercased because find and onSignedIn look accounts up by
        // the lowercased user name.
        const QString user = account.toObject().value(QStringLiteral("user")).toString().trimmed().toLower();
        const QJsonArray entries = account.toObject().value(QStringLiteral("colleagues")).toArray();
        for (const QJsonValue& entry : entries) {
            const QJsonObject object = entry.toObject();
            Colleague colleague;
            colleague.address = object.value(QStringLiteral("address")).toString().trimmed();
            colleague.name = object.value(QStringLiteral("name")).toString().trimmed();
            colleague.asks = object.value(QStringLiteral("asksToSeePresence")).toBool();
            // A missing or non-integer "rings" gives 2, and the result is clamped into
            // 1..MaxRings: 0 becomes 1 and 25 becomes 10.
            colleague.rings = qBound(1, object.value(QStringLiteral("rings")).toInt(2), MaxRings);
            for (const QJsonValue& reply : object.value(QStringLiteral("replies")).toArray()) {
                // Blank replies are dropped, but a kept reply is stored untrimmed.
                if (!reply.toString().trimmed().isEmpty())
                    colleague.replies.append(reply.toString());
            }
            // The check comes after parsing, so an account with an empty user drops every
            // colleague listed under it, with one warning each.
            if (user.isEmpty() || !Service::isCallableAddress(colleague.address)) {
                KIVO_LOG(LevelWarning) << "Simulated service: a colleague without a usable address left out";
                continue;
            }
            // Duplicate addresses are both kept; find returns the first that matches.
            m_ByAccount[user].append(colleague);
        }
    }
}

// Resolves an address to a colleague of the signed-in account, or null when no colleagues are
// loaded, nobody is signed in or the address is blank. It reads the service's signed-in account
// and contact list directly.
const Colleagues::Colleague* Colleagues::find(const QString& address) const
{
    const QString wanted = address.trimmed();
    if (m_ByAccount.isEmpty() || !m_Service.m_SignedIn || wanted.isEmpty())
        return nullptr;
    const Account& account = m_Service.m_Accounts.at(*m_Service.m_SignedIn);
    const auto found = m_ByAccount.constFind(account.userName.toLower());
    if (found == m_ByAccount.constEnd())
        return nullptr;
    // A number reaches the colleague whose contact entry lists it.
    QString byNumber;
    // Every contact is scanned and the last one that reaches the address wins, so when two
    // contacts list the same number the later one decides.
    for (const Contact& contact : account.contacts) {
        if (reaches(wanted, contact))
            byNumber = contact.address;
    }
    // A colleague matches the wanted text itself, or the address of the contact whose number the
    // wanted text is.
    for (const Colleague& colleague : *found) {
        if (sameParty(colleague.address, wanted) || sameParty(colleague.address, byNumber))
            return &colleague;
    }
    return nullptr;
}

// The returned pointer points into m_ByAccount, so load, which clears it, invalidates any pointer
// kept across it.
Colleagues::Colleague* Colleagues::find(const QString& address)
{
    // The lists are this object's alone, never shared: the colleague found is changed in place.
    return const_cast<Colleague*>(static_cast<const Colleagues*>(this)->find(address));
}

// Turning off drops every pending action, and rearm then stops the timer. Turning on schedules
// nothing by itself: only later events do. m_LinesInCall is left as it is either way.
void Colleagues::setActive(bool active)
{
    m_Active = active;
    if (!active) {
        m_Pending.clear();
        rearm();
    }
}

bool Colleagues::isColleague(const QString& address) const
{
    return find(address) != nullptr;
}

// Claims an outgoing two-party call to a colleague and schedules its pick-up after rings ×
// RingMilliseconds; a colleague with 3 rings answers after three ring periods. It returns false
// when inactive, for a call with several parties, or when the far end is no colleague, so the
// caller handles that call itself.
bool Colleagues::takeCall(const Call& call)
{
    const Colleague* colleague = m_Active && call.parties.isEmpty() ? find(call.remote) : nullptr;
    if (!colleague)
        return false;
    // The id is copied for the lambda, because the Call reference need not outlive the delayed
    // action.
    const int callId = call.id;
    KIVO_LOG(LevelDebug) << "Simulated service: " << colleague->address << " picks up call " << callId << " after "
                         << colleague->rings << " ring(s)";
    // The key "answer:<id>" lets onCallUpdated drop this action when the call ends first.
    schedule(QStringLiteral("answer:%1").arg(callId), colleague->rings * RingMilliseconds, [this, callId] {
        // The call is looked up again when due, and it is answered only if it still rings
        // outgoing. A call that was ended or answered in the meantime gets nothing.
        const std::optional<Call> ringing = m_Service.call(callId);
        if (ringing && ringing->state == CallState::Ringing && !ringing->incoming)
            Control(m_Service).injectRemoteAnswer(callId);
    });
    return true;
}

// Only the user's own messages that did not fail, sent to a colleague who has replies, set off a
// response. The response is a typing indicator, then a reply that stops the typing and sends the
// next line.
void Colleagues::onMessageStored(const ChatMessageRecord& message)
{
    if (!m_Active || !message.outgoing || message.failed)
        return;
    Colleague* colleague = find(message.conversation);
    if (!colleague || colleague->replies.isEmpty())
        return;
    const QString address = colleague->address;
    // Several lines in a row get one answer.
    const QString replyKey = QStringLiteral("reply:") + address.toLower();
    // While a reply to this colleague is pending, further lines join it: no second typing
    // indicator or reply is scheduled. The key is lowercased so that case differences in the
    // address do not make a second one.
    if (std::any_of(m_Pending.cbegin(), m_Pending.cend(), [&replyKey](const Pending& p) { return p.key == replyKey; }))
        return;
    // Both delays count from now. Because schedule sorts stably, equal delays still run typing
    // before the reply.
    schedule(QStringLiteral("typing:") + address.toLower(), TypingMilliseconds,
             [this, address] { Control(m_Service).injectTyping(address, true); });
    schedule(replyKey, ReplyMilliseconds, [this, address] {
        // Found again rather than captured, so that nextReply updates lastReply on the stored
        // colleague; a null result skips the reply.
        Colleague* colleague = find(address);
        if (!colleague)
            return;
        Control control(m_Service);
        control.injectTyping(address, false);
        control.injectChatMessage(address, nextReply(*colleague));
    });
}

// For each colleague of this account marked to ask, and not yet recorded in m_Asked, it schedules
// one presence request keyed "ask:<address>". Only a request that succeeds is recorded, so a
// failed one is tried again at the next sign-in.
void Colleagues::onSignedIn(const QString& userName)
{
    if (!m_Active)
        return;
    for (const Colleague& colleague : m_ByAccount.value(userName.toLower())) {
        const QString key = colleague.address.toLower();
        if (!colleague.asks || m_Asked.contains(key))
            continue;
        // The colleague is captured by value, so the action does not depend on m_ByAccount staying
        // unchanged until it runs.
        schedule(QStringLiteral("ask:") + key, AskMilliseconds, [this, key, colleague] {
            // Once the request is there it waits for the user; a sign-out before then leaves
            // it for the next sign-in.
            if (Control(m_Service).injectPresenceRequest(colleague.address, colleague.name))
                m_Asked.insert(key);
        });
    }
}

// Picks the next reply without repeating the last one when there are several lines. With count 4
// and lastReply 2, bounded(3) gives 0 to 2, so (3 + 0..2) % 4 is 3, 0 or 1 and never 2. The first
// pick is uniform over all lines, and a single line is always index 0. The caller must make sure
// replies is not empty.
QString Colleagues::nextReply(Colleague& colleague)
{
    const int count = colleague.replies.size();
    int next = 0;
    if (count > 1) {
        // Any line but the last one: a step of 1 to count - 1 from it.
        next = colleague.lastReply < 0 ? QRandomGenerator::global()->bounded(count)
                                       : (colleague.lastReply + 1 + QRandomGenerator::global()->bounded(count - 1)) % count;
    }
    colleague.lastReply = next;
    return colleague.replies.at(next);
}

// Mirrors the user's calls onto the monitored lines of the colleagues in them. An ended call first
// loses its pending pick-up. Each colleague party with a monitored line then gets the mapped
// state, and m_LinesInCall records it so that forget can clear it at sign-out.
void Colleagues::onCallUpdated(const Call& call)
{
    if (!m_Active || m_ByAccount.isEmpty() || !m_Service.m_SignedIn)
        return;
    // The user's own name is shown as the caller on the colleague's line.
    const QString ownAddress = m_Service.m_Accounts.at(*m_Service.m_SignedIn).userName;
    if (call.state == CallState::Ended) {
        const QString answer = QStringLiteral("answer:%1").arg(call.id);
        // Removing the entry keeps an ended call's pick-up from holding the timer armed; the
        // pick-up would find the call ended anyway.
        m_Pending.erase(std::remove_if(m_Pending.begin(), m_Pending.end(),
                                       [&answer](const Pending& p) { return p.key == answer; }),
                        m_Pending.end());
        rearm();
    }
    // A call state the switch does not name leaves the line idle.
    int state = BlfIdle;
    switch (call.state) {
    case CallState::Ringing:
        // A colleague who calls the user is on the phone already; one whom the user calls
        // is not until the pick-up.
        if (!call.incoming)
            return;
        state = BlfOutgoing;
        break;
    case CallState::Active:
        state = call.heldByUser || call.heldByRemote ? BlfHeld : BlfBusy;
        break;
    case CallState::Ended:
        state = BlfIdle;
        break;
    }
    const QList<BlfLine> lines = m_Service.monitoredLines();
    // A two-party call has an empty parties list, so its single remote stands in.
    const QStringList parties = call.parties.isEmpty() ? QStringList{call.remote} : call.parties;
    for (const QString& party : parties) {
        const Colleague* colleague = find(party);
        if (!colleague)
            continue;
        // Only colleagues among the service's monitored lines get a state; any others are skipped.
        const auto line = std::find_if(lines.cbegin(), lines.cend(), [colleague](const BlfLine& line) {
            return line.address.compare(colleague->address, Qt::CaseInsensitive) == 0;
        });
        if (line == lines.cend())
            continue;
        // An idle line carries no caller.
        const QString caller = state == BlfIdle ? QString() : ownAddress;
        // An unchanged state and caller inject nothing, so repeated call updates do not repeat the
        // line event.
        if (line->state == state && line->caller == caller)
            continue;
        if (state == BlfIdle)
            m_LinesInCall.remove(line->address.toLower());
        else
            m_LinesInCall.insert(line->address.toLower());
        Control(m_Service).injectBlfLineState(line->address, state, caller);
    }
}

void Colleagues::schedule(const QString& key, int delay, std::function<void()> action)
{
    // The current request trail goes with the action, so whatever the action logs appears under
    // the request that set it off. Duplicate keys are allowed here; only onMessageStored checks
    // for them.
    m_Pending.append({m_Clock.elapsed() + delay, key, std::move(action), LocalServer::RequestLog::trail()});
    // The sort is stable, so actions with equal due times run in the order they were scheduled.
    std::stable_sort(m_Pending.begin(), m_Pending.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    rearm();
}

void Colleagues::runDue()
{
    // Each action whose time has come runs, oldest first. It is taken off the list before it runs,
    // so an action that schedules more, or clears the list, leaves the loop sound.
    while (!m_Pending.isEmpty() && m_Pending.first().due <= m_Clock.elapsed()) {
        const Pending pending = m_Pending.takeFirst();
        const LocalServer::RequestLog answering(pending.request);
        pending.action();
    }
    rearm();
}

// An overdue first entry gives a delay of 0, so the timer fires on the next pass of the event
// loop.
void Colleagues::rearm()
{
    if (m_Pending.isEmpty())
        m_Timer->stop();
    else
        m_Timer->start(int(qMax<qint64>(0, m_Pending.first().due - m_Clock.elapsed())));
}

// Only the lines this object put into a call leave m_BlfLines; lines set by typed commands stay.
void Colleagues::forget()
{
    m_Pending.clear();
    m_Timer->stop();
    // The calls ended with the session, and with them the colleagues' calls with the user.
    for (const QString& address : qAsConst(m_LinesInCall))
        m_Service.m_BlfLines.remove(address);
    m_LinesInCall.clear();
}

void Control::setColleaguesActive(bool active)
{
    m_Service.colleagues().setActive(active);
}

} // namespace Simulation
} // namespace Kivo
