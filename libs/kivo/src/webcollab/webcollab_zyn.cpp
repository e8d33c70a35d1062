/*
 * Simulates a remote presenter's share by producing test-pattern frames on a timer. State and
 * pause changes both lead to updateDelivery, which runs the timer only while the share is Viewing
 * and not paused. Each tick draws a pattern for the current view size and frame counter and emits
 * it through frameChanged. Accepting a session joins the share in the service, and rejecting one
 * declines it there.
 */
#include <Kivo/Webcollab/WebcollabZyn.h>

#include <Kivo/Simulation/Service.h>

#include "../media_engine/test_pattern.h"

#include <QTimer>

namespace Kivo {
namespace Webcollab {

WebcollabZyn::WebcollabZyn(int shareId, const QString& presenterName, QObject* parent)
    : WebcollabBase(shareId, parent)
    , m_PresenterName(presenterName)
    , m_Frames(new QTimer(this))
{
    m_Frames->setInterval(FrameInterval);
    connect(m_Frames, &QTimer::timeout, this, &WebcollabZyn::deliverNextFrame);
    // Both signals go through the same check, so any order of state and pause changes leaves the
    // timer in step with them.
    connect(this, &WebcollabBase::stateChanged, this, &WebcollabZyn::updateDelivery);
    connect(this, &WebcollabBase::pausedChanged, this, &WebcollabZyn::updateDelivery);
}

void WebcollabZyn::setViewSize(const QSize& size)
{
    // No signal is emitted; the new size is used from the next frame on.
    if (size == m_ViewSize)
        return;
    m_ViewSize = size;
}

void WebcollabZyn::setMismatchedTags(bool mismatched)
{
    if (mismatched == m_Mismatched)
        return;
    m_Mismatched = mismatched;
    emit mismatchChanged();
}

bool WebcollabZyn::isDelivering() const
{
    return m_Frames->isActive();
}

void WebcollabZyn::deliverFrame(const QImage& frame)
{
    emit frameChanged(frame);
}

void WebcollabZyn::stop()
{
    // Frames stop whatever the state is; a later state or pause change can start them again
    // through updateDelivery.
    m_Frames->stop();
    emit shareStopped();
}

void WebcollabZyn::acceptParticipantSession()
{
    WebcollabBase::acceptParticipantSession();
    // When the service refuses the join, the share falls back to None, and through stateChanged
    // its frames stop too.
    if (!Simulation::Service::shared().joinShare(shareId()))
        setState(None);
}

void WebcollabZyn::rejectParticipantSession()
{
    WebcollabBase::rejectParticipantSession();
    Simulation::Service::shared().declineShare(shareId());
}

void WebcollabZyn::updateDelivery()
{
    const bool flowing = getState() == Viewing && !isPaused();
    // The early return keeps a repeated signal from restarting the timer or sending an extra
    // frame.
    if (flowing == m_Frames->isActive())
        return;
    if (flowing) {
        // The first frame goes out at once instead of after one interval.
        deliverNextFrame();
        m_Frames->start();
    } else {
        m_Frames->stop();
    }
}

void WebcollabZyn::deliverNextFrame()
{
    // An unset or empty view size falls back to DefaultViewSize, and each frame gets the next
    // counter value.
    const QSize size = m_ViewSize.isValid() && !m_ViewSize.isEmpty() ? m_ViewSize : DefaultViewSize;
    deliverFrame(MediaEngine::TestPattern::frame(size, m_FrameNumber++, m_PresenterName));
}

} // namespace Webcollab
} // namespace Kivo
