/*
 * Holds the state, floor-holder flag and pause flag of one desktop share, and emits a change
 * signal only when a value really changes. The user's start, pause and resume requests are checked
 * against those values before anything goes to the service.
 */
#include <Kivo/Webcollab/WebcollabBase.h>

#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

namespace Kivo {
namespace Webcollab {

namespace {

using Tesk::Core::Logging::LevelWarning;

} // namespace

WebcollabBase::WebcollabBase(int shareId, QObject* parent)
    : QObject(parent)
    , m_ShareId(shareId)
{
}

void WebcollabBase::setState(int state)
{
    // Each setter returns early on an equal value, so listeners get no signal for repeats.
    if (state == m_State)
        return;
    m_State = state;
    emit stateChanged();
}

void WebcollabBase::setFloorHolder(bool floorHolder)
{
    if (floorHolder == m_FloorHolder)
        return;
    m_FloorHolder = floorHolder;
    emit isFloorHolderChanged();
}

void WebcollabBase::setPaused(bool paused)
{
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    emit pausedChanged();
}

void WebcollabBase::startShare()
{
    // Starting needs both the floor and the Joined state; otherwise only a warning is logged and
    // nothing is sent.
    if (!m_FloorHolder || m_State != Joined) {
        KIVO_LOG(LevelWarning) << "Share " << m_ShareId << " has no desktop of the user's to start showing";
        return;
    }
    // The desktop shows once the service says so.
    Simulation::Service::shared().presentShare(m_ShareId);
}

void WebcollabBase::pauseShare()
{
    hold(true);
}

void WebcollabBase::resumeShare()
{
    hold(false);
}

void WebcollabBase::hold(bool paused)
{
    // Pausing and resuming both need the floor and the Sharing state.
    if (!m_FloorHolder || m_State != Sharing) {
        KIVO_LOG(LevelWarning) << "Share " << m_ShareId << " shows no desktop of the user's to "
                               << (paused ? "pause" : "resume");
        return;
    }
    // A share only this client knows holds its own picture.
    if (m_ShareId == 0)
        setPaused(paused);
    else
        Simulation::Service::shared().pauseShare(m_ShareId, paused);
}

} // namespace Webcollab
} // namespace Kivo
