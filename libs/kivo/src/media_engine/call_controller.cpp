// The session's calls: made from the service's reports, placed and answered on the user's
// word, each one kept alive while it runs.
#include <Kivo/MediaEngine/CallControllerBase.h>

#include <Kivo/MediaEngine/IMediaHandlerVideo.h>
#include <Kivo/Simulation/Devices.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

#include <Tesk/Printable.h>

#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QTimer>

#include <utility>

namespace Kivo {
namespace MediaEngine {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

} // namespace

void CallControllerBase::connectService()
{
    qRegisterMetaType<Kivo::MediaEngine::Call>("Kivo::MediaEngine::Call");
    qRegisterMetaType<Kivo::MediaEngine::CallBasePtr::CallState>("Kivo::MediaEngine::CallBasePtr::CallState");
    connect(&Simulation::Service::shared(), &Simulation::Service::callUpdated, this, &CallControllerBase::onCallUpdated);
    connect(&Simulation::Service::shared(), &Simulation::Service::callTransferFailed, this, [this](int callId, int code) {
        if (const Call call = getCall(callId))
            emit call->transferFailed(code);
    });
    connect(&Simulation::Service::shared(), &Simulation::Service::callRefused, this, [this](int callId, int code) {
        if (const Call call = getCall(callId)) {
            KIVO_LOG(LevelWarning) << "Call " << callId << " refused by the server: " << code;
            emit addingParticipantCallToConferenceFailed(code, call->getRemoteAddress());
        }
    });
    connect(&Simulation::Service::shared(), &Simulation::Service::callDiverted, this, &CallControllerBase::callDiverted);
    qRegisterMetaType<Kivo::MediaEngine::IMediaHandlerAudio::AvailableAudioDevices>(
        "Kivo::MediaEngine::IMediaHandlerAudio::AvailableAudioDevices");
    connect(&Simulation::Service::shared().devices(), &Simulation::Devices::audioDevicesFailed, this,
            [this](bool input, bool output) {
                KIVO_LOG(LevelWarning) << "Audio devices failed:" << (input ? " input" : "") << (output ? " output" : "");
                emit audioDeviceError(input && output ? IMediaHandlerAudio::NoAudioDevices
                                      : input         ? IMediaHandlerAudio::OutputDevicesOnly
                                                      : IMediaHandlerAudio::InputDevicesOnly);
            });
}

Call CallControllerBase::activeCall() const
{
    for (const Call& call : m_Order) {
        if (call->getCallState() == CallBasePtr::InCall)
            return call;
    }
    return nullptr;
}

bool CallControllerBase::videoAvailable()
{
    if (m_Video && m_Video->currentCamera())
        return true;
    KIVO_LOG(LevelWarning) << "Video cannot start: no camera";
    emit failedToStartVideo();
    return false;
}

CallControllerBase::Request::Request(CallControllerBase* calls)
    : m_Calls(calls)
{
    if (!calls)
        return;
    m_Outer = calls->m_Request;
    calls->m_Request = this;
}

CallControllerBase::Request::~Request()
{
    // Requests are held in scopes, so the one that ends is the innermost.
    if (m_Calls)
        m_Calls->m_Request = m_Outer;
}

Call CallControllerBase::placeCall(const QStringList& typed, bool video, bool fromPhone, const QString& asExecutive)
{
    QStringList addresses;
    for (const QString& address : typed)
        addresses.append(address.trimmed());
    if (video && !videoAvailable())
        video = false;
    Request* const request = m_Request;
    const Call active = activeCall();
    if (active && (m_Asking || (request && m_Requested))) {
        // One question about placing a call at a time: a request that would raise another, as
        // fast as its sender likes, is answered at once.
        KIVO_LOG(LevelWarning) << "Call to " << Tesk::printable(addresses.join(", "))
                               << " not placed: the user is asked about another call";
        if (request)
            request->m_Busy = true;
        return nullptr;
    }
    // What the user does by hand wins over what was asked for from outside.
    if (!request)
        dropRequested("the user places a call");
    if (active && request && askAboutRequested(addresses, video, fromPhone, asExecutive, active))
        return nullptr;
    if (active) {
        // The new call exists for the question only; the service hears of it once confirmed.
        Call asked(new CallBasePtr(this, 0, addresses.join(", "), false, video, fromPhone));
        bool ok = true;
        {
            const QScopedValueRollback<bool> asking(m_Asking, true);
            emit confirmCall(asked, active, ok);
        }
        if (!ok) {
            KIVO_LOG(LevelInfo) << "New call not confirmed";
            return nullptr;
        }
    }
    return place(addresses, video, fromPhone, asExecutive, active);
}

Call CallControllerBase::place(const QStringList& addresses, bool video, bool fromPhone, const QString& executive,
                               const Call& active)
{
    const int callId = Simulation::Service::shared().placeCall(addresses, video, executive);
    if (callId == 0)
        return nullptr;
    if (active)
        active->hold();
    // Placed for an executive, the call shows so before the service tells of it.
    return track(callId, addresses.join(", "), video, fromPhone, executive.trimmed());
}

bool CallControllerBase::askAboutRequested(const QStringList& addresses, bool video, bool fromPhone,
                                           const QString& executive, const Call& active)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&CallControllerBase::confirmRequestedCall)))
        return false;
    // The call exists for the question only, as one the user asks about.
    m_Requested = Call(new CallBasePtr(this, 0, addresses.join(", "), false, video, fromPhone, executive.trimmed()));
    m_RequestedAddresses = addresses;
    KIVO_LOG(LevelInfo) << "Call to " << Tesk::printable(addresses.join(", "))
                        << " asked for while another call is up: the user is asked";
    emit confirmRequestedCall(m_Requested, active);
    return true;
}

void CallControllerBase::answerRequestedCall(const Call& asked, bool confirmed)
{
    if (!asked || asked != m_Requested)
        return;
    const QStringList addresses = std::exchange(m_RequestedAddresses, QStringList());
    m_Requested = Call();
    // Its question is over.
    asked->abandon();
    if (!confirmed) {
        KIVO_LOG(LevelInfo) << "New call not confirmed";
        return;
    }
    place(addresses, asked->isVideoCall(), asked->isVyxCall(), asked->getExecutiveAddress(), activeCall());
}

void CallControllerBase::dropRequested(const char* why)
{
    const Call asked = std::exchange(m_Requested, Call());
    m_RequestedAddresses.clear();
    if (!asked)
        return;
    KIVO_LOG(LevelInfo) << "The call to " << Tesk::printable(asked->getRemoteAddress())
                        << " asked for from outside is not placed: " << why;
    asked->abandon();
}

Call CallControllerBase::track(int callId, const QString& remote, bool video, bool fromPhone, const QString& executive)
{
    const bool wasIdle = m_Order.isEmpty();
    Call call(new CallBasePtr(this, callId, remote, false, video, fromPhone, executive));
    m_Calls.insert(callId, call);
    m_Order.append(call);
    emit outgoingCall(call);
    if (wasIdle)
        emit activeCalls(true);
    return call;
}

void CallControllerBase::answer(CallBasePtr* call, bool video)
{
    // An answer already on its way is not sent twice.
    if (!call || !call->isWaitingForAnswer())
        return;
    if (video && !videoAvailable())
        video = false;
    if (!video && call->isVideoCall())
        Simulation::Service::shared().setCallVideo(call->getCallId(), false);
    const Call active = activeCall();
    if (active && active.get() != call && isSignalConnected(QMetaMethod::fromSignal(&CallControllerBase::confirmIncomingCall))) {
        emit confirmIncomingCall(Call(call), active);
        return;
    }
    confirmed(call);
}

void CallControllerBase::confirmed(CallBasePtr* call)
{
    if (!call || !call->isWaitingForAnswer())
        return;
    holdOthers(call);
    if (Simulation::Service::shared().answerCall(call->getCallId()))
        call->answerSent();
}

void CallControllerBase::holdOthers(const CallBasePtr* call)
{
    for (const Call& other : qAsConst(m_Order)) {
        if (other.get() != call && other->getCallState() == CallBasePtr::InCall)
            other->hold();
    }
}

void CallControllerBase::onCallUpdated(const Simulation::Call& update)
{
    Call call = m_Calls.value(update.id);
    if (!call) {
        // Only calls that start ringing at the user are new; anything else belongs to a
        // call this session never had.
        if (!update.incoming || update.state != Simulation::CallState::Ringing)
            return;
        const bool wasIdle = m_Order.isEmpty();
        call = Call(new CallBasePtr(this, update.id, update.remote, true, update.video, false));
        call->update(update);
        m_Calls.insert(update.id, call);
        m_Order.append(call);
        KIVO_LOG(LevelInfo) << "Incoming call " << update.id << " from " << Tesk::printable(update.remote);
        emit incomingCall(call);
        if (wasIdle)
            emit activeCalls(true);
        return;
    }
    call->update(update);
    if (update.state == Simulation::CallState::Ended)
        retire(update.id);
}

void CallControllerBase::retire(int callId)
{
    const Call call = m_Calls.take(callId);
    if (!call)
        return;
    m_Order.removeOne(call);
    // Whoever reacts to the end may still be using the call: let go of it a turn later.
    m_Retired.append(call);
    QTimer::singleShot(0, this, [this] { m_Retired.clear(); });
    if (m_Order.isEmpty()) {
        emit activeCalls(false);
        return;
    }
    // A call that waited for the one that ended now simply rings.
    const QList<Call> remaining = m_Order;
    for (const Call& other : remaining) {
        const std::optional<Simulation::Call> current = Simulation::Service::shared().call(other->getCallId());
        if (other->getCallState() == CallBasePtr::WaitingForUs && current)
            other->update(*current);
    }
}

} // namespace MediaEngine
} // namespace Kivo
