/*
 * Lets the simulated service refuse a phone call request and reports that refusal to the interface
 * after the request has returned.
 */
#include <Kivo/Vyx/VyxCallback.h>

#include <Kivo/Simulation/Service.h>
#include <Kivo/Vyx/VyxComponent.h>

#include "../kivo_log.h"

#include <Tesk/Printable.h>

namespace Kivo {
namespace Vyx {

namespace {

using Tesk::Core::Logging::LevelWarning;

} // namespace

VyxCallback::VyxCallback(QObject* parent)
    : QObject(parent)
{
    // Registering the type under its full name lets Error values travel through queued signals.
    qRegisterMetaType<Kivo::Vyx::VyxCallback::Error>("Kivo::Vyx::VyxCallback::Error");
}

bool VyxCallback::requestCall(const QStringList& addresses)
{
    Simulation::ServiceFailure failure;
    // When takeDueFailure finds no failure due, the call goes ahead and nothing is reported.
    if (!Simulation::Service::shared().takeDueFailure(Simulation::ServiceRequest::PhoneCall, &failure))
        return true;
    // A refusal of the call control carries its own code; the others are the interface's kind.
    const Error error = failure.error == VyxComponent::ServerError ? Error(failure.code) : Error(failure.error);
    KIVO_LOG(LevelWarning) << "Call from the phone to " << Tesk::printable(addresses.join(", ")) << " refused: "
                           << int(error) << " " << Tesk::printable(failure.message);
    // The dialog signal is queued, so listeners get it only after requestCall has returned false
    // to its caller.
    QMetaObject::invokeMethod(this, [this, error] { emit requestVyxCallErrorDialog(error); }, Qt::QueuedConnection);
    return false;
}

} // namespace Vyx
} // namespace Kivo
