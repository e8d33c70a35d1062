/*
 * Represents one supplementary service with a local state (0 off, 1 on, or UnknownState) and a
 * target number, which the user edits and then pushes, fetches or rolls back. Requests go through
 * the owning controller, which later calls serverAnswered or requestFailed. The last server answer
 * is kept so dropLocalChanges can restore it, and Activity marks each request as Fetching, Pushing
 * or Idle.
 */
#include <Kivo/Controllers/VyxServiceObject.h>
#include <Kivo/Controllers/VyxSupplementaryServicesController2.h>

#include "../kivo_log.h"

#include <QTimer>
#include <Tesk/Printable.h>

namespace Kivo {
namespace Controllers {

using Tesk::Core::Logging::LevelWarning;

VyxServiceObject::VyxServiceObject(int id, const QString& name, const QString& numberAttribute,
                                   VyxSupplementaryServicesController2* controller)
    : QObject(controller)
    , m_Controller(controller)
    , m_Id(id)
    , m_Name(name)
    , m_NumberAttribute(numberAttribute)
{
}

SupplementaryService VyxServiceObject::service() const
{
    // Only state 1 is active; 0 and UnknownState both give an inactive service.
    return SupplementaryService(static_cast<SupplementaryService::Id>(m_Id), m_State == 1, m_Target);
}

void VyxServiceObject::fetch()
{
    // Without a controller the error is emitted at once, not from the event loop.
    if (!m_Controller) {
        requestFailed(QStringLiteral("No connection to the server"));
        return;
    }
    setActivity(Fetching);
    m_Controller->fetchService(this);
}

void VyxServiceObject::push()
{
    if (!m_Controller) {
        requestFailed(QStringLiteral("No connection to the server"));
        return;
    }
    setActivity(Pushing);
    m_Controller->pushService(this);
}

void VyxServiceObject::rollback()
{
    dropLocalChanges();
    // Like every answer, from the event loop: callers connect to ready() after calling.
    QTimer::singleShot(0, this, &VyxServiceObject::ready);
}

void VyxServiceObject::setState(int state)
{
    if (state != 0 && state != 1) {
        KIVO_LOG(LevelWarning) << "Service " << Tesk::printable(m_Name) << ": state " << state << " is neither 0 nor 1";
        return;
    }
    setLocal(state, m_Target);
}

void VyxServiceObject::setValue(const QString& value, const QString& attribute)
{
    // Only the attribute given at construction is accepted, so a service built with an empty
    // attribute takes no value.
    if (attribute.isEmpty() || attribute != m_NumberAttribute) {
        KIVO_LOG(LevelWarning) << "Service " << Tesk::printable(m_Name) << " has no attribute "
                               << Tesk::printable(attribute);
        return;
    }
    setLocal(m_State, value);
}

QString VyxServiceObject::getValue(const QString& attribute) const
{
    return attribute == m_NumberAttribute && !attribute.isEmpty() ? m_Target : QString();
}

void VyxServiceObject::serverAnswered(const SupplementaryService& service, bool announce)
{
    m_Server = service;
    // The server answer overwrites any local edits.
    setLocal(service.active() ? 1 : 0, service.target());
    setActivity(Idle);
    if (announce)
        emit ready();
}

void VyxServiceObject::requestFailed(const QString& text)
{
    setActivity(Idle);
    emit error(text);
}

void VyxServiceObject::dropLocalChanges()
{
    // With no server answer yet, the state goes back to unknown, with no target.
    if (m_Server)
        setLocal(m_Server->active() ? 1 : 0, m_Server->target());
    else
        setLocal(UnknownState, QString());
}

void VyxServiceObject::setActivity(Activity activity)
{
    if (activity == m_Activity)
        return;
    m_Activity = activity;
    emit activityChanged();
}

void VyxServiceObject::setLocal(int state, const QString& target)
{
    // The target is stored even when the state is unchanged, but only a state change emits
    // stateChanged; a target-only edit raises no signal.
    m_Target = target;
    if (state == m_State)
        return;
    m_State = state;
    emit stateChanged();
}

} // namespace Controllers
} // namespace Kivo
