/*
 * Offers to transfer a call when it is dropped on a team contact. checkDropAllowed() accepts a
 * drag id that names a numeric session whose call is in progress or on hold, if dragging to
 * transfer is allowed and the target yields an address. handleDrop() asks the user, packing
 * "targetId,sessionId" into a QSignalMapper on the Transfer button. transferButtonClicked()
 * unpacks it, looks the session and contact up again and transfers the call to transferAddress().
 */
#include "Utils/blf_contacts_drag_drop_handler.h"
#include "Dialogs/message_window.h"
#include "Utils/bidi_text.h"
#include "Utils/communication_session_ui_helper.h"
#include "common/connect_check.h"
#include "common/logging.h"

#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Tesk/Printable.h>

#include <QPushButton>
#include <QSignalMapper>

namespace Utils {

using Kivo::Contacts::IContact;
using Kivo::Controllers::CommunicationSession;

BlfContactsDragDropHandler::BlfContactsDragDropHandler(Kivo::Controllers::CommsSessionController* comms,
                                                       Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                                                       bool transferByDragAllowed, QObject* parent)
    : QObject(parent)
    , m_Comms(comms)
    , m_Contacts(contacts)
    , m_UiHelper(new CommunicationSessionUiHelper(contacts, this))
    , m_TransferByDragAllowed(transferByDragAllowed)
{
}

// Picks the first non-blank of the monitored line, the contact's address and then the number
// properties in numberKeys() order; a null contact or all blanks give an empty string.
QString BlfContactsDragDropHandler::transferAddress(const IContact* contact)
{
    if (!contact)
        return QString();
    // Blank texts count as missing: a field that holds one must not pass the check and then
    // leave the transfer without a target.
    QString address = contact->getProperty(Kivo::Contacts::Properties::MonitoredLine).toString().trimmed();
    if (address.isEmpty())
        address = contact->getAddress().trimmed();
    // The loop visits every key but only fills the address while it is still empty, so the
    // earliest non-blank key wins.
    for (const Kivo::Contacts::Properties::Key key : Kivo::Contacts::Properties::numberKeys()) {
        if (address.isEmpty())
            address = contact->getProperty(key).toString().trimmed();
    }
    return address;
}

CommunicationSession* BlfContactsDragDropHandler::transferableSession(const QString& id) const
{
    // Session ids arrive as text; text that fails toInt finds no session.
    bool isNumber = false;
    const int sessionId = id.toInt(&isNumber);
    CommunicationSession* session = m_Comms && isNumber ? m_Comms->getSession(sessionId) : nullptr;
    const Kivo::MediaEngine::CallBasePtr* call = session ? session->getCall() : nullptr;
    if (!call)
        return nullptr;
    const int state = call->getCallState();
    // Only a call in progress or on hold can be transferred; any other state, or a session without
    // a call, gives null.
    return state == InCallState || state == OnHoldState ? session : nullptr;
}

bool BlfContactsDragDropHandler::checkDropAllowed(IContact* targetContact, const QString& id) const
{
    // A comma in the id is refused because handleDrop() joins target and session with one and
    // transferButtonClicked() splits on it. Example: target 7 and session "12" map to "7,12",
    // which splits back to "7" and "12".
    return !id.contains(QLatin1Char(',')) && m_TransferByDragAllowed && !transferAddress(targetContact).isEmpty()
           && transferableSession(id);
}

void BlfContactsDragDropHandler::handleDrop(IContact* targetContact, const QString& id)
{
    // A drop that slips past the check (the drag's data changed, say) asks nothing.
    CommunicationSession* session = checkDropAllowed(targetContact, id) ? transferableSession(id) : nullptr;
    if (!session)
        return;
    // A null target leaves the name empty and the drop ends below, before targetContact is used.
    const QString targetName = targetContact ? targetContact->getDisplayName() : QString();
    QString draggedName;
    // A session of the user's own room is named by its communication title, any other by the
    // remote contact's name; with neither, nothing is asked.
    if (session->isMyRoomSession())
        draggedName = m_UiHelper->getCommunicationTitle(session);
    else if (const IContact* contact = session->getContact())
        draggedName = contact->getDisplayName();
    if (targetName.isEmpty() || draggedName.isEmpty())
        return;

    LOG_INFO << "Utils::BlfContactsDragDropHandler::askUserToTransfer: " << Tesk::printable(draggedName) << " to "
             << Tesk::printable(targetName);
    auto* question = Dialogs::MessageWindow::showQuestion(
        tr("Transfer"),
        tr("Do you want to transfer %1 to %2?").arg(BidiText::isolated(draggedName), BidiText::isolated(targetName)),
        false,
        QDialogButtonBox::Cancel);
    QPushButton* transfer = question->addButton(tr("Transfer"), QDialogButtonBox::AcceptRole, false);
    // Cancel takes focus, so Enter pressed in passing does not transfer.
    question->focusButton(QDialogButtonBox::Cancel);
    // The question closes by itself when the call ends before the user answers.
    CHECKED_CONNECT(session->getCall(), SIGNAL(closed()), question, SLOT(close()));
    // The mapper is a child of the question and goes away with it.
    auto* mapper = new QSignalMapper(question);
    mapper->setMapping(transfer, QString::number(targetContact->getId()) + QLatin1Char(',') + id);
    CHECKED_CONNECT(transfer, SIGNAL(clicked()), mapper, SLOT(map()));
    CHECKED_CONNECT(mapper, SIGNAL(mappedString(QString)), SLOT(transferButtonClicked(QString)));
}

void BlfContactsDragDropHandler::transferButtonClicked(const QString& mapping)
{
    // Fewer than two parts means a malformed mapping, and nothing is transferred.
    const QStringList parts = mapping.split(QLatin1Char(','));
    if (parts.size() < 2)
        return;
    bool isNumber = false;
    const int sessionId = parts.at(1).toInt(&isNumber);
    // The session is fetched again by id because it may have ended while the question was open.
    CommunicationSession* session = m_Comms && isNumber ? m_Comms->getSession(sessionId) : nullptr;
    if (!session)
        return;
    const IContact* target = m_Contacts ? m_Contacts->getContact(parts.at(0).toInt()) : nullptr;
    const QString address = transferAddress(target);
    if (address.isEmpty())
        return;
    LOG_INFO << "Transferring the call to " << Tesk::printable(address);
    session->transferCall(address);
}

} // namespace Utils
