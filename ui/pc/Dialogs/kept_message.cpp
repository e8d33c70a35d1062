/*
 * Reuses one message box for a kind of failure: with none open (the QPointer turns null once the
 * box is deleted) the opener makes one, a repeat of the stored failure key leaves it alone, and a
 * new key rewrites its text.
 */
#include "Dialogs/kept_message.h"

#include "Dialogs/message_window.h"

#include <LocalServer/request_log.h>

namespace Dialogs {

MessageWindow* KeptMessage::tell(const QString& text, const Opener& open, const QString& failure)
{
    const QString told = failure.isEmpty() ? text : failure;
    if (!m_Window) {
        m_Window = open(text);
        m_Failure = told;
        return m_Window;
    }
    if (told == m_Failure)
        return m_Window;
    m_Failure = told;
    m_Window->setText(text);
    // A box still waiting for its delay shows by itself.
    if (m_Window->isVisible() && LocalServer::RequestLog::telling())
        m_Window->showAndActivate();
    return m_Window;
}

MessageWindow* KeptMessage::window() const
{
    return m_Window;
}

} // namespace Dialogs
