/*
 * Decides whether the communications window may close, and handles the window's showing, help
 * context, always-on-top toggle and events. While a call is live, canClose refuses the first close
 * and opens one question dialog. Accepting it sets m_CloseConfirmed and calls close() again, so
 * the second canClose passes, detaches from the session, closes it and clears the flag.
 * m_CloseConfirmationOpen keeps only one question up at a time; disconnectDialogSignaling clears
 * it on every answer. The event handlers send Ctrl/Shift+D to the debug window and dialpad keys
 * into the call, and pass state changes to trackWindowState.
 */
#include "libqml/components/communications_window/communications_window.h"

#include "Dialogs/message_window.h"
#include "Providers/factory.h"
#include "Utils/windowmanager.h"
#include "Widgets/Custom/video_call.h"
#include "common/connect_check.h"
#include "common/logging.h"
#include "libqml/components/communications_window/communication_window_dialpad.h"
#include "libqml/components/contactmouseover/contact_mouse_over.h"
#include "libqml/components/notifications/notifications_widget.h"

#include <QAction>
#include <QKeyEvent>

namespace QML {

bool CommunicationsWindow::canClose()
{
    // With no session there is nothing to end, so the window may close at once.
    if (!m_Session)
        return true;
    // Only a close not yet confirmed is refused during a call; cbCloseConfirmed sets the flag and
    // retries the close, which then gets through.
    if (m_Session->callActive() && !m_CloseConfirmed) {
        LOG_INFO << "We have an ongoing call, are you sure you wish to close?";
        openCloseConfirmation();
        return false;
    }
    // The session's signals are cut before it is closed, so nothing it emits while closing reaches
    // this window.
    disconnect(m_Session, nullptr, this, nullptr);
    m_Session->close();
    // A confirmation counts for one close only; a later call asks again.
    m_CloseConfirmed = false;
    return true;
}

void CommunicationsWindow::openCloseConfirmation()
{
    // A second close attempt while the question is still up does not stack another dialog.
    if (m_CloseConfirmationOpen)
        return;
    LOG_INFO << "Querying confirmation!";
    Dialogs::MessageWindow* question = Dialogs::MessageWindow::showQuestion(
        tr("Warning - End Call?"),
        tr("Closing this communication window will end the call. Are you sure you want to end the call and close the "
           "window?"),
        m_Factory && m_Factory->isAlwaysOnTop());
    question->raise();
    question->activateWindow();
    CHECKED_CONNECT(question, SIGNAL(messageAccepted(bool)), this, SLOT(cbCloseConfirmed()));
    CHECKED_CONNECT(question, SIGNAL(messageRejected(bool)), this, SLOT(cbCloseRejected()));
    // Closed from its frame it answers nothing, but it is gone: the next close asks again.
    CHECKED_CONNECT(question, SIGNAL(closed()), this, SLOT(cbCloseRejected()));
    // The question goes with the window.
    CHECKED_CONNECT(this, SIGNAL(destroyed(QObject*)), question, SLOT(close()));
    // Kept so that disconnectDialogSignaling can cut this question's signals from the window.
    m_CloseQuestion = question;
    m_CloseConfirmationOpen = true;
}

void CommunicationsWindow::disconnectDialogSignaling()
{
    LOG_INFO << "Disconnecting dialog signaling!";
    // Cleared first, so the next refused close can open a new question.
    m_CloseConfirmationOpen = false;
    if (m_CloseQuestion)
        disconnect(m_CloseQuestion, nullptr, this, nullptr);
}

void CommunicationsWindow::cbCloseConfirmed()
{
    LOG_INFO << "Confirmed!";
    disconnectDialogSignaling();
    // Set before close() so that canClose, reached through the close, finds the confirmation and
    // ends the session.
    m_CloseConfirmed = true;
    close();
}

void CommunicationsWindow::cbCloseRejected()
{
    LOG_INFO << "Rejected!";
    disconnectDialogSignaling();
}

void CommunicationsWindow::showAndActivate()
{
    // A window still at the origin is taken as not yet placed and gets a cascading position before
    // it shows.
    if (pos() == QPoint(0, 0))
        Utils::WindowManager::positionCascadingWindow(this);
    show();
    // show() alone leaves a minimized window minimized; showNormal restores it before it is
    // raised.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void CommunicationsWindow::backgroundActivateWindow()
{
    LOG_INFO << "backgroundActivateWindow";
    Utils::WindowManager::forceRaiseAllWindowsInFront(this);
}

QString CommunicationsWindow::helpContext() const
{
    // The video counts only while its pane would show within this window.
    const bool video = m_VideoCall && m_VideoCall->isVisibleTo(this);
    // Example: an audio call with chat in a room session gives "comm|call|chat|myroom"; with video
    // showing, "|call" is dropped and "|video" comes last, giving "comm|chat|myroom|video".
    QString context = QStringLiteral("comm");
    if (m_Session) {
        if (m_Session->callActive() && !video)
            context += QStringLiteral("|call");
        if (m_Session->chatActive())
            context += QStringLiteral("|chat");
        if (m_Session->webCollabActive())
            context += QStringLiteral("|share");
        if (m_Session->isMyRoomSession())
            context += QStringLiteral("|myroom");
    }
    if (video)
        context += QStringLiteral("|video");
    return context;
}

void CommunicationsWindow::alwaysOnTopTriggered()
{
    // Qt has flipped the action's checked state before this slot and flips it once more
    // after it (the action's own toggle): the state read here is the one the user asked for.
    bool onTop = false;
    // Without an action as sender, as in a direct call, onTop stays false and the window leaves
    // the top.
    if (auto* action = qobject_cast<QAction*>(sender())) {
        onTop = action->isChecked();
        action->setChecked(!onTop);
    }
    setAlwaysOnTop(onTop);
    m_AlwaysOnTop = onTop;
}

void CommunicationsWindow::openPreferences()
{
    emit preferenceActivated(3);
}

void CommunicationsWindow::showEvent(QShowEvent* event)
{
    Window::showEvent(event);
    // Listeners learn of every show and hide, with the window itself as the argument.
    emit windowVisible(true, this);
}

void CommunicationsWindow::hideEvent(QHideEvent* event)
{
    Window::hideEvent(event);
    emit windowVisible(false, this);
}

void CommunicationsWindow::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LanguageChange:
        // A language change is handled like a change of contact name or presence, so the texts
        // built from them are made again.
        contactNameOrPresenceChanged();
        break;
    case QEvent::ActivationChange:
        // A participant popup is hidden once the window loses activation.
        if (m_ParticipantMouseOver && !isActiveWindow())
            hideParticipantMouseOver();
        break;
    default:
        break;
    }
    // Every change event passes through trackWindowState, which acts only on a window state
    // change, before the base class sees it.
    trackWindowState(event);
    Window::changeEvent(event);
}

bool CommunicationsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A pane's scene keeps the keys it is given, used or not: the debug key is the window's.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl+D is taken from the panes; event() also takes Shift+D.
        if (key->key() == Qt::Key_D && (key->modifiers() & Qt::ControlModifier)) {
            showDebugWindow();
            return true;
        }
    }
    return Window::eventFilter(watched, event);
}

bool CommunicationsWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // D with Shift or Ctrl opens the debug window; a plain D goes on to the dialpad.
        if (key->key() == Qt::Key_D && (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            showDebugWindow();
            return true;
        }
        // Digits typed in the window go into the call as well.
        if (m_Dialpad && m_Dialpad->handleKey(key))
            return true;
        break;
    }
    case QEvent::WindowActivate:
        // Activating the window counts as reading its messages and clears any pending alert.
        markMessagesRead();
        m_PendingAlert = false;
        break;
    case QEvent::WindowStateChange:
        // Any change of window state, such as minimizing or maximizing, hides an open dialpad.
        if (m_Dialpad && m_Dialpad->isVisible())
            setDialpadVisible(false);
        break;
    default:
        break;
    }
    // Every event except the debug key and keys the dialpad takes still reaches the base class.
    return Window::event(event);
}

} // namespace QML
