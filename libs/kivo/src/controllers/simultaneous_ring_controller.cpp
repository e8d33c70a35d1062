/*
 * Keeps the simultaneous ring settings in step with the simulated service: a main switch, a
 * do-not-ring-while-on-call switch and a fixed number of location rows, exposed as a model of
 * SimultaneousRingDetail objects. updateLists and saveRingLocations send requests whose ids go
 * into a pending set. onReceived and onRequestFailed act only on ids found there, so answers to
 * other askers of the service are ignored. Every failure ends in a warning and operationFailed.
 */
#include <Kivo/Controllers/SimultaneousRingController.h>
#include <Kivo/Models/ObjectListModel.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"
#include "../vyx/service_failure.h"

#include <QTimer>

namespace Kivo {
namespace Controllers {

using Tesk::Core::Logging::LevelWarning;

SimultaneousRingController::SimultaneousRingController(Simulation::Service* service, QObject* parent)
    : QObject(parent)
    , m_Service(service)
    , m_Model(new Models::ObjectListModel(DetailRole, "detail", this))
{
    Vyx::registerFailureTypes();
    // Starts from an empty record, so the model holds MaxLocations blank rows before any answer.
    show(Simulation::SimultaneousRingRecord());
    if (!service)
        return;
    connect(service, &Simulation::Service::simultaneousRingReceived, this, &SimultaneousRingController::onReceived);
    connect(service, &Simulation::Service::serviceRequestFailed, this, &SimultaneousRingController::onRequestFailed);
}

SimultaneousRingController::~SimultaneousRingController() = default;

void SimultaneousRingController::setSimRingMainActive(bool active)
{
    if (active == m_Active)
        return;
    m_Active = active;
    emit simRingMainActiveChanged();
}

void SimultaneousRingController::setDoNotRingActive(bool active)
{
    if (active == m_DoNotRing)
        return;
    m_DoNotRing = active;
    emit doNotRingActiveChanged();
}

QList<QObject*> SimultaneousRingController::locationObjects() const
{
    return m_Model->objects();
}

QAbstractItemModel* SimultaneousRingController::getLocations() const
{
    return m_Model;
}

void SimultaneousRingController::track(int requestId)
{
    // An id of 0 means the request never went out, as with no service; the failure is still
    // reported from the event loop, like a real one.
    if (requestId == 0) {
        QTimer::singleShot(0, this, [this] {
            const Vyx::Failure failure = Vyx::Failure::notConnected();
            fail(Simulation::ServiceFailure{failure.error, failure.info.code, failure.info.message});
        });
        return;
    }
    m_Pending.insert(requestId);
}

void SimultaneousRingController::updateLists()
{
    track(m_Service ? m_Service->requestSimultaneousRing() : 0);
}

void SimultaneousRingController::saveRingLocations()
{
    Simulation::SimultaneousRingRecord wanted;
    wanted.active = m_Active;
    wanted.doNotRingOnCall = m_DoNotRing;
    // Rows whose number is blank after trimming are left out; three filled rows and the rest empty
    // save three locations.
    for (const QObject* object : m_Model->objects()) {
        const auto* detail = qobject_cast<const SimultaneousRingDetail*>(object);
        if (detail && !detail->getPhoneNumber().trimmed().isEmpty())
            wanted.locations.append({detail->getPhoneNumber().trimmed(), detail->getActive()});
    }
    track(m_Service ? m_Service->requestSimultaneousRingChange(wanted) : 0);
}

void SimultaneousRingController::show(const Simulation::SimultaneousRingRecord& ring)
{
    setSimRingMainActive(ring.active);
    setDoNotRingActive(ring.doNotRingOnCall);
    const QList<QObject*> old = m_Model->objects();
    QList<QObject*> details;
    // Always builds MaxLocations rows; value() gives a default location past the end of the
    // record, so a short record is padded with empty rows.
    for (int row = 0; row < Simulation::SimultaneousRingRecord::MaxLocations; ++row) {
        const Simulation::SimultaneousRingLocationRecord location = ring.locations.value(row);
        details.append(new SimultaneousRingDetail(location.number, location.answerConfirmation, this));
    }
    // Old rows are swapped out first and deleted later, so holders of objects from locationObjects
    // do not lose them at once.
    m_Model->setObjects(details);
    emit locationsChanged();
    for (QObject* detail : old)
        detail->deleteLater();
}

void SimultaneousRingController::onReceived(int requestId, const Simulation::SimultaneousRingRecord& ring)
{
    // remove() is false for unknown ids, so each request is answered at most once.
    if (!m_Pending.remove(requestId))
        return;
    show(ring);
    emit serviceStatusReady();
}

void SimultaneousRingController::onRequestFailed(int requestId, const Simulation::ServiceFailure& failure)
{
    if (m_Pending.remove(requestId))
        fail(failure);
}

void SimultaneousRingController::fail(const Simulation::ServiceFailure& serviceFailure)
{
    const Vyx::Failure failure = Vyx::Failure::from(serviceFailure);
    KIVO_LOG(LevelWarning) << "Simultaneous ring request failed: " << failure.info.code << " " << failure.info.message;
    emit operationFailed(failure.error, failure.info);
}

} // namespace Controllers
} // namespace Kivo
