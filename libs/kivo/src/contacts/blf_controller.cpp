/*
 * Shows the service's monitored lines (busy lamp field) on the matching contacts. It acts only if
 * the configuration's item enables it and the call connection reports Connected; the first such
 * report takes a snapshot of the monitored lines, keyed by lowercased address. After that it
 * follows the service's line changes, and applies every line again whenever the contacts load or a
 * contact is added. Lines missing from the snapshot are ignored.
 */
#include <Kivo/Contacts/BlfController.h>

#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Sessions/SubSession.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

namespace Kivo {
namespace Contacts {

using Tesk::Core::Logging::LevelInfo;

namespace {

// The client knows no held line: a call on hold is a call the colleague is in.
IContact::BlfState clientState(int line)
{
    // A held line becomes busy; every other value is cast through unchanged.
    return line == Simulation::BlfHeld ? IContact::BlfBusy : IContact::BlfState(line);
}

} // namespace

BlfController::BlfController(const Configuration::Config* config, const Sessions::SubSession* callConnection,
                             Contacts* contacts, QObject* parent)
    : QObject(parent)
    , m_Enabled(config && config->value(EnabledItem).toBool())
    , m_Contacts(contacts)
{
    // Disabled, or given no call connection, the controller never becomes ready and never emits
    // blfControllerReady.
    if (m_Enabled && callConnection) {
        connect(callConnection, &Sessions::SubSession::stateChanged, this,
                [this](const Sessions::SubSession*, Sessions::SubSession::State state) { onCallConnectionState(state); });
    }
}

void BlfController::onCallConnectionState(int state)
{
    // m_Ready makes the set-up happen once; later reconnections do not take the snapshot again or
    // connect twice.
    if (m_Ready || state != Sessions::SubSession::Connected)
        return;
    m_Ready = true;
    Simulation::Service& service = Simulation::Service::shared();
    m_MonitoredUsers.clear();
    for (const Simulation::BlfLine& line : service.monitoredLines()) {
        m_MonitoredUsers.append(line.address);
        m_Lines.insert(line.address.toLower(), line);
    }
    connect(&service, &Simulation::Service::blfLineChanged, this, &BlfController::onLineChanged);
    if (m_Contacts) {
        connect(m_Contacts, &Contacts::contactsLoaded, this, &BlfController::applyLines);
        connect(m_Contacts, &Contacts::contactAdded, this, &BlfController::applyLines);
    }
    applyLines();
    KIVO_LOG(LevelInfo) << "Busy lamp field ready, " << int(m_MonitoredUsers.size()) << " line(s) monitored";
    emit blfControllerReady();
}

void BlfController::onLineChanged(const Simulation::BlfLine& line)
{
    const QString key = line.address.toLower();
    // Only lines known at readiness are followed; lowercasing the key lets addresses that differ
    // in case match.
    if (!m_Lines.contains(key))
        return;
    m_Lines.insert(key, line);
    applyLine(line);
}

void BlfController::applyLines()
{
    for (const Simulation::BlfLine& line : qAsConst(m_Lines))
        applyLine(line);
}

void BlfController::applyLine(const Simulation::BlfLine& line)
{
    // A line whose address matches no stored contact is kept but shown nowhere until such a
    // contact appears.
    IContact* contact = m_Contacts ? m_Contacts->findByAddress(line.address) : nullptr;
    if (contact)
        contact->setBlfState(line.address, clientState(line.state), line.caller);
}

QString BlfController::getBlfRemoteCallerName(int contactId) const
{
    // Returns empty when the contact is unknown or has no caller, the caller's display name when
    // the caller is a known contact, and the raw caller otherwise; m_Contacts is non-null past the
    // empty check.
    const IContact* contact = m_Contacts ? m_Contacts->getContact(contactId) : nullptr;
    const QString caller = contact ? contact->blfRemoteCaller() : QString();
    if (caller.isEmpty())
        return QString();
    const IContact* known = m_Contacts->findByAddress(caller);
    return known ? known->getDisplayName() : caller;
}

} // namespace Contacts
} // namespace Kivo
