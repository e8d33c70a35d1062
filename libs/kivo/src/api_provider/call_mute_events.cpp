/*
 * Watches every call of one controller and turns its microphone and state changes into one mute
 * event per change for the user's current call. Each signal only queues a check, so a burst within
 * one turn leads to a single check after the CallTracker has caught up. The check asks the tracker
 * for the talking call and broadcasts only when its mute differs from the last one sent. stop
 * forgets the controller and goes back to unmuted.
 */
#include "call_mute_events.h"

#include "addin_events.h"
#include "addin_server.h"
#include "call_tracker.h"

#include <Kivo/MediaEngine/CallControllerBase.h>

#include <QMetaObject>

namespace Kivo {
namespace ApiProvider {

using MediaEngine::CallBasePtr;
using MediaEngine::CallControllerBase;

CallMuteEvents::CallMuteEvents(AddinServer* server, const CallTracker* calls, QObject* parent)
    : QObject(parent)
    , m_Server(server)
    , m_Calls(calls)
{
}

void CallMuteEvents::start(CallControllerBase* controller)
{
    // A second start is ignored until stop, so no call is followed twice.
    if (m_Controller || !controller)
        return;
    m_Controller = controller;
    connect(controller, &CallControllerBase::incomingCall, this, &CallMuteEvents::follow);
    connect(controller, &CallControllerBase::outgoingCall, this, &CallMuteEvents::follow);
    // Calls that exist already when start runs are followed too.
    for (const MediaEngine::Call& call : controller->getCalls())
        follow(call);
}

void CallMuteEvents::stop()
{
    if (m_Controller) {
        for (const MediaEngine::Call& call : m_Controller->getCalls())
            disconnect(call.get(), nullptr, this, nullptr);
        disconnect(m_Controller, nullptr, this, nullptr);
    }
    m_Controller = nullptr;
    m_Muted = false;
}

void CallMuteEvents::follow(const MediaEngine::Call& call)
{
    connect(call.get(), &CallBasePtr::microphoneMutedChanged, this, &CallMuteEvents::scheduleCheck);
    connect(call.get(), &CallBasePtr::callStateChanged, this, &CallMuteEvents::scheduleCheck);
    scheduleCheck();
}

void CallMuteEvents::scheduleCheck()
{
    if (m_CheckScheduled)
        return;
    m_CheckScheduled = true;
    QMetaObject::invokeMethod(this, &CallMuteEvents::check, Qt::QueuedConnection);
}

void CallMuteEvents::check()
{
    m_CheckScheduled = false;
    // A check queued before stop finds no controller and sends nothing.
    if (!m_Controller)
        return;
    const MediaEngine::Call current = m_Controller->getCall(m_Calls->talkingCallId());
    // A null current call counts as unmuted, so the end of a muted call sends one unmuted event.
    const bool muted = current && current->isMicrophoneMuted();
    if (muted == m_Muted)
        return;
    m_Muted = muted;
    m_Server->broadcast(AddinEvents::CallMute, AddinEvents::callMuteState(muted));
}

} // namespace ApiProvider
} // namespace Kivo
