// The busy lamp field: the lines of the users whom the signed-in user monitors, and the
// calls the user takes from them.
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"
#include <Tesk/Printable.h>

namespace Kivo {
namespace Simulation {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

bool Service::isMonitored(const QString& address) const
{
    // False without a session; only the argument is trimmed, and it is matched without regard to
    // case.
    return m_SignedIn && m_Accounts.at(*m_SignedIn).monitored.contains(address.trimmed(), Qt::CaseInsensitive);
}

BlfLine Service::blfLine(const QString& address) const
{
    // An address with no stored entry yields a default-constructed line that carries only the
    // address.
    BlfLine line = m_BlfLines.value(address.trimmed().toLower());
    line.address = address.trimmed();
    return line;
}

QList<BlfLine> Service::monitoredLines() const
{
    QList<BlfLine> lines;
    if (!m_SignedIn)
        return lines;
    for (const QString& address : m_Accounts.at(*m_SignedIn).monitored)
        lines.append(blfLine(address));
    return lines;
}

void Service::setBlfLine(const BlfLine& line)
{
    const QString key = line.address.toLower();
    // Idle lines are removed, so the map holds only lines in another state. The signal is emitted
    // even when nothing changed.
    if (line.state == BlfIdle)
        m_BlfLines.remove(key);
    else
        m_BlfLines.insert(key, line);
    emit blfLineChanged(line);
}

int Service::postAnsweredCall(Call call)
{
    // The id is taken now, so the caller gets it at once; the start time is stamped at delivery.
    call.id = m_NextCallId++;
    const int callId = call.id;
    post(
        [this, call] {
            Call started = call;
            started.started = QDateTime::currentDateTimeUtc();
            m_Calls.insert(started.id, started);
            if (started.incoming)
                emit incomingCall(started.id, started.remote, started.video);
            else
                emit outgoingCall(started.id, started.remote, started.video);
            emit callStateChanged(started.id, CallState::Ringing);
            emit callUpdated(started);
            // The call rings, then becomes Active one latency later through postAnswer.
            postAnswer(started.id);
        },
        true);
    return callId;
}

int Service::pickupMonitoredCall(const QString& address)
{
    if (!linkUsable("pick-up", CallsLink))
        return 0;
    const BlfLine line = blfLine(address);
    // A pick-up needs a monitored line that is ringing and whose caller is known.
    if (!isMonitored(address) || line.state != BlfRinging || line.caller.isEmpty()) {
        KIVO_LOG(LevelWarning) << "Simulated service: no ringing monitored line " << Tesk::printable(address)
                               << " to pick up";
        return 0;
    }
    KIVO_LOG(LevelInfo) << "Simulated service: picking up the call of " << Tesk::printable(line.caller) << " to "
                        << Tesk::printable(line.address);
    // Queued before the call, so listeners see the line go idle before the picked-up call appears.
    post(
        [this, line] {
            BlfLine idle;
            idle.address = line.address;
            setBlfLine(idle);
        },
        true);
    Call call;
    call.remote = line.caller;
    call.incoming = true;
    // The user asked for the call: it does not ring again.
    call.silent = true;
    return postAnsweredCall(call);
}

int Service::bargeInMonitoredCall(const QString& address)
{
    if (!linkUsable("barge-in", CallsLink))
        return 0;
    const BlfLine line = blfLine(address);
    // Busy and outgoing lines can both be joined; ringing or idle lines cannot.
    if (!isMonitored(address) || (line.state != BlfBusy && line.state != BlfOutgoing)) {
        KIVO_LOG(LevelWarning) << "Simulated service: no busy monitored line " << Tesk::printable(address)
                               << " to barge in on";
        return 0;
    }
    KIVO_LOG(LevelInfo) << "Simulated service: barging in on the call of " << Tesk::printable(line.address);
    Call call;
    call.remote = line.address;
    // Both ends are listed only when the caller is known, for example {line address, caller};
    // otherwise parties stay empty and remote is the monitored line alone.
    call.parties = line.caller.isEmpty() ? QStringList() : QStringList{line.address, line.caller};
    return postAnsweredCall(call);
}

} // namespace Simulation
} // namespace Kivo
