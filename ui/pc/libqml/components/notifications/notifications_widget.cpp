/*
 * Keeps a bar of call notifications hidden until a call, a share or one of its own panels needs
 * it. Signals from the communication session, its current call, its share and the widget's own
 * flags all lead to checkIfNeedsToBeVisible, which updates the transfer button, sets visibility
 * and height, and emits resizeWindow so the host window lays out again. The add-participants,
 * transfer and park panels are flags set by the *Triggered methods and cleared together by
 * closeContactList. States that need the user, such as a ringing call, a share awaiting join
 * confirmation or mismatched, or an orphaned share invitation, also raise and alert the host
 * window.
 */
#include "libqml/components/notifications/notifications_widget.h"

#include "common/connect_check.h"
#include "common/constants.h"

#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/Webcollab/WebcollabBase.h>
#include <Kivo/Webcollab/WebcollabZyn.h>

#include <QApplication>
#include <QQmlContext>

namespace QML {

namespace {

// The share's state while the user is asked to join it.
constexpr int ShareConfirmingJoin = 4;

} // namespace

NotificationsWidget::NotificationsWidget(Kivo::Controllers::CommunicationSession* session, QWidget* window)
    : View(window)
    , m_Session(session)
{
    setResizeMode(QQuickWidget::SizeRootObjectToView);
    rootContext()->setContextProperty(Constants::ContextProperty::RootWindow, window);
    // The bar starts hidden. Without a session only the three panel signals are connected.
    hide();
    if (m_Session) {
        CHECKED_CONNECT(m_Session,
                        SIGNAL(callStateChanged(Kivo::MediaEngine::CallBasePtr*,
                                                Kivo::MediaEngine::CallBasePtr::CallState)),
                        this, SLOT(checkIfNeedsToBeVisible()));
        CHECKED_CONNECT(m_Session, SIGNAL(callChanged()), this, SLOT(checkIfNeedsToBeVisible()));
        // The current call is watched from the start. A later call is picked up when callChanged
        // triggers the check, which calls watchCall again.
        watchCall();
        CHECKED_CONNECT(m_Session, SIGNAL(hasAssociatedFirstCallChanged()), this, SLOT(checkIfNeedsToBeVisible()));
        // The share's state decides whether a join waits for the user's answer.
        if (Kivo::Webcollab::WebcollabBase* share = m_Session->getWebCollab())
            watchShare(share);
    }
    CHECKED_CONNECT(this, SIGNAL(addParticipantsVisibleChanged()), this, SLOT(checkIfNeedsToBeVisible()));
    CHECKED_CONNECT(this, SIGNAL(callTransferVisibleChanged()), this, SLOT(checkIfNeedsToBeVisible()));
    CHECKED_CONNECT(this, SIGNAL(callParkVisibleChanged()), this, SLOT(checkIfNeedsToBeVisible()));
}

// Each setter emits only on a real change. Their signals run checkIfNeedsToBeVisible, which may
// call closeContactList and so these setters again, and the equality test ends that loop.
void NotificationsWidget::setAddParticipantsVisible(bool visible)
{
    if (m_AddParticipants == visible)
        return;
    m_AddParticipants = visible;
    emit addParticipantsVisibleChanged();
}

void NotificationsWidget::setCallTransferVisible(bool visible)
{
    if (m_Transfer == visible)
        return;
    m_Transfer = visible;
    emit callTransferVisibleChanged();
}

void NotificationsWidget::setCallParkVisible(bool visible)
{
    if (m_Park == visible)
        return;
    m_Park = visible;
    emit callParkVisibleChanged();
}

void NotificationsWidget::transferCallTriggered()
{
    // Opening a panel resizes the window directly, and the panel's signal has already run the
    // visibility check.
    setFocus(Qt::OtherFocusReason);
    setCallTransferVisible(true);
    emit resizeWindow();
}

void NotificationsWidget::callParkTriggered()
{
    setFocus(Qt::OtherFocusReason);
    setCallParkVisible(true);
    emit resizeWindow();
}

void NotificationsWidget::addParticipantsTriggered()
{
    setFocus(Qt::OtherFocusReason);
    setAddParticipantsVisible(true);
    emit resizeWindow();
}

void NotificationsWidget::closeContactList()
{
    setCallTransferVisible(false);
    setCallParkVisible(false);
    setAddParticipantsVisible(false);
}

int NotificationsWidget::callState() const
{
    const Kivo::MediaEngine::CallBasePtr* call = m_Session ? m_Session->getCall() : nullptr;
    // With no session or no call the state reads as NotInACall.
    return call ? call->getCallState() : Kivo::MediaEngine::CallBasePtr::NotInACall;
}

void NotificationsWidget::watchShare(Kivo::Webcollab::WebcollabBase* share)
{
    // Only one share is remembered, and the same share passed twice is not connected twice.
    if (!share || share == m_Share)
        return;
    m_Share = share;
    CHECKED_CONNECT(share, SIGNAL(stateChanged()), this, SLOT(checkIfNeedsToBeVisible()));
    // Only a share of the screen-sharing service can come from an incompatible component.
    if (qobject_cast<Kivo::Webcollab::WebcollabZyn*>(share))
        CHECKED_CONNECT(share, SIGNAL(mismatchChanged()), this, SLOT(checkIfNeedsToBeVisible()));
}

void NotificationsWidget::watchCall()
{
    Kivo::MediaEngine::CallBasePtr* call = m_Session ? m_Session->getCall() : nullptr;
    // Only a call different from the last one watched gets connected, so repeated checks do not
    // stack connections on the same call.
    if (!call || call == m_Call)
        return;
    m_Call = call;
    // An answer leaves the call ringing until the service connects it: the answer row goes
    // at once, not after the service's round trip.
    CHECKED_CONNECT(call, SIGNAL(waitingForAnswerChanged()), this, SLOT(checkIfNeedsToBeVisible()));
}

bool NotificationsWidget::callWaitsForAnswer() const
{
    const Kivo::MediaEngine::CallBasePtr* call = m_Session ? m_Session->getCall() : nullptr;
    return call && call->isWaitingForAnswer();
}

bool NotificationsWidget::shareMismatched() const
{
    const Kivo::Webcollab::WebcollabBase* share = m_Session ? m_Session->getWebCollab() : nullptr;
    return share && share->property("mismatchedTags").toBool();
}

// The first match decides the height. Example: park open while a call waits for an answer gives
// ParkHeight, and the bare transfer button gives AnswerHeight.
int NotificationsWidget::wantedHeight() const
{
    if (m_AddParticipants || m_Transfer)
        return PanelHeight;
    if (m_Park)
        return ParkHeight;
    if (m_Session && m_Session->getShareInvitationOrphan())
        return ShareProblemHeight;
    if (shareMismatched())
        return ShareProblemHeight;
    if (callWaitsForAnswer())
        return AnswerHeight;
    if (m_TransferButton)
        return AnswerHeight;
    return DefaultHeight;
}

void NotificationsWidget::updateTransferButton()
{
    const int state = callState();
    // The button shows only with a call, an associated first call, and a state of in call, on hold
    // or remote hold. Ringing or ended calls hide it.
    const bool shown = m_Session && m_Session->getCall() && m_Session->getHasAssociatedFirstCall()
                       && (state == Kivo::MediaEngine::CallBasePtr::InCall
                           || state == Kivo::MediaEngine::CallBasePtr::OnHold
                           || state == Kivo::MediaEngine::CallBasePtr::RemoteHold);
    // The signal is emitted only when the result changes.
    if (shown == m_TransferButton)
        return;
    m_TransferButton = shown;
    emit callTransferButtonVisibleChanged();
}

bool NotificationsWidget::isUrgent() const
{
    const Kivo::Webcollab::WebcollabBase* share = m_Session->getWebCollab();
    if (share && (share->getState() == ShareConfirmingJoin || shareMismatched()))
        return true;
    // Any call that rings at the user, not only one waiting behind another: a call that joins
    // a conversation on screen rings in its window, with no pop-up to answer it in.
    return callWaitsForAnswer() || m_Session->getShareInvitationOrphan();
}

void NotificationsWidget::checkIfNeedsToBeVisible()
{
    if (!m_Session)
        return;
    watchCall();
    updateTransferButton();
    // Without a call every panel closes, so a panel left open never survives the call it served.
    if (!m_Session->getCall() || callState() == Kivo::MediaEngine::CallBasePtr::NotInACall)
        closeContactList();

    const bool urgent = isUrgent();
    const bool wanted = m_AddParticipants || m_Transfer || m_Park || m_TransferButton;
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    const bool windowShown = window && window->isVisible();
    // The bar only shows while the host window is visible. If the window is hidden, even urgent
    // states leave both hidden.
    const bool shown = (urgent || wanted) && windowShown;

    if (urgent && windowShown) {
        window->show();
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
        // A duration of 0 keeps the alert on until the window is activated.
        QApplication::alert(window, 0);
    }
    // The earlier state is read before setVisible, so a bar that is just going away still triggers
    // the resize below.
    const bool wasShown = !isHidden();
    setVisible(shown);
    const int height = wantedHeight();
    setFixedHeight(height);
    resize(width(), height);
    // A bar that goes gives its room back: the window lays out again without it.
    if (shown || wasShown)
        emit resizeWindow();
}

} // namespace QML
