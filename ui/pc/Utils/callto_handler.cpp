#include "Utils/callto_handler.h"

#include "Dialogs/message_window.h"
#include "Utils/bidi_text.h"
#include "Utils/call_question.h"
#include "Utils/callto_number.h"
#include "common/logging.h"

#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <LocalServer/request_log.h>

namespace Utils {

namespace {

// What a link carries, as a log line may take it: never its control characters, which could
// start a line of their own.
QString loggable(const QString& link)
{
    if (CalltoNumber::hasControlCharacters(link))
        return QStringLiteral("(%1 characters with control characters)").arg(link.size());
    return Common::Logging::excerpt(link);
}

// The one message about a link that calls nobody: another such link raises it again, rather
// than stacking a window per link that a page hands over.
QPointer<Dialogs::MessageWindow>& refusalShown()
{
    static QPointer<Dialogs::MessageWindow> window;
    return window;
}

} // namespace

CalltoHandler::CalltoHandler(const QString& link, QObject* parent)
    : QObject(parent)
    , m_Link(link)
    , m_Number(CalltoNumber::numberOf(link, &m_Refusal))
{
}

CalltoHandler::~CalltoHandler()
{
    // A question left open would dial the number of a link that was replaced or signed out.
    delete m_CallQuestion.data();
}

void CalltoHandler::initialize(Kivo::Sessions::SessionManagerBase* session)
{
    if (!session) {
        LOG_INFO << "Keeping the number until signed in: " << Common::Logging::excerpt(m_Number);
        return;
    }
    if (m_Number.isEmpty()) {
        refuse();
        return;
    }
    delete m_CallQuestion.data();
    QPointer<Kivo::Controllers::CommsSessionController> comms = session->commsSessionController();
    LOG_INFO << "Asking before the callto: link's call to " << m_Number;
    // A web page can hand over any number: the user sees it before anything is dialled.
    m_CallQuestion = CallQuestion::ask(
        tr("Place a Call?"),
        tr("The link you opened calls %1.\n\nDo you want to place this call?").arg(BidiText::isolated(m_Number)));
    connect(m_CallQuestion.data(), &Dialogs::MessageWindow::messageAccepted, this, [this, comms] {
        if (!comms) {
            LOG_WARNING << "The callto: link's call to " << m_Number << " has no session any more";
            return;
        }
        LOG_INFO << "Calling " << m_Number << " as the user confirmed";
        comms->createCall({m_Number}, false);
    });
    connect(m_CallQuestion.data(), &Dialogs::MessageWindow::messageRejected, this,
            [this] { LOG_INFO << "The callto: link's call to " << m_Number << " was cancelled"; });
}

void CalltoHandler::refuse()
{
    // Links handed over again and again are told, and the message brought forward, once a burst.
    LOG_WARNING << "callto: link refused: " << m_Refusal << "; it was " << loggable(m_Link);
    if (Dialogs::MessageWindow* shown = refusalShown()) {
        if (LocalServer::RequestLog::telling()) {
            shown->raise();
            shown->activateWindow();
        }
        return;
    }
    refusalShown() = Dialogs::MessageWindow::showWarning(
        tr("Cannot Place the Call"),
        tr("The link you opened does not hold a phone number, so nothing was dialled."), false);
}

} // namespace Utils
