/*
 * Backs drag-and-drop onto a conversation in the main window. checkDropAllowed answers whether a
 * conversation takes a drag, and handleDropOnActiveComm acts on the drop. Ids arrive as one
 * comma-separated string of contact or session ids, and sessionOf turns a numeric id into a
 * session through the controller. A drop of several ids is added as participants at once. A single
 * party goes through singlePartyDrop, which may open a transfer or conference question whose
 * buttons call transferButtonClicked or conferenceButtonClicked with a "target,dragged" mapping.
 */
#include "Utils/active_comms_drag_drop_handler.h"

#include "Dialogs/message_window.h"
#include "Utils/bidi_text.h"
#include "Utils/communication_session_ui_helper.h"
#include "Utils/delayed_add_participant.h"
#include "common/logging.h"

#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Tesk/Printable.h>

#include <QPushButton>

namespace Utils {

namespace {

using Kivo::Controllers::CommunicationSession;
using Kivo::MediaEngine::CallBasePtr;

bool myRoomWithoutCall(const CommunicationSession* session)
{
    // True for a room session that has no call; communicationDropAllowed rejects such a session on
    // either side.
    return session->isMyRoomSession() && !session->getCall();
}

// A call that may take part in a transfer or conference: talking or held.
bool callSettled(const CallBasePtr* call)
{
    // A null call counts as settled, so a conversation without a call is not held back here.
    return !call || call->getCallState() == CallBasePtr::InCall || call->getCallState() == CallBasePtr::OnHold;
}

// Conferences and calls of the old phone service form one class, every other call the other.
bool phoneServiceCall(const CallBasePtr* call)
{
    // Only agreement matters: communicationDropAllowed lets two calls meet only when both give the
    // same answer here.
    return call->getCallType() == CallBasePtr::VyxCall || call->getCallType() == CallBasePtr::VyxConference;
}

bool hasCall(const CommunicationSession* session)
{
    // Needs both a call object and an active call; a session holding an inactive call counts as
    // having none.
    return session->getCall() && session->callActive();
}

} // namespace

// m_Texts is parented to the handler and is deleted with it. The controller is held in a QPointer,
// so sessionOf yields null once the controller is gone.
ActiveCommsDragDropHandler::ActiveCommsDragDropHandler(Kivo::Controllers::CommsSessionController* controller,
                                                       Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                                                       bool transferAllowed, QObject* parent)
    : QObject(parent)
    , m_Controller(controller)
    , m_Contacts(contacts)
    , m_Texts(new CommunicationSessionUiHelper(contacts, this))
    , m_TransferAllowed(transferAllowed)
{
}

ActiveCommsDragDropHandler::DropKind ActiveCommsDragDropHandler::dropKind(const QString& ids, bool containsContacts)
{
    // Any comma means several ids: "12,15" with containsContacts true gives SeveralContacts, while
    // "12" gives OneContact.
    const bool several = ids.contains(',');
    if (several)
        return containsContacts ? SeveralContacts : SeveralCommunications;
    return containsContacts ? OneContact : OneCommunication;
}

QString ActiveCommsDragDropHandler::mergeSelections(const QString& actives, const QString& contacts) const
{
    // Joins the two comma lists and skips an empty side so no stray comma appears: ("3", "") gives
    // "3", and ("3", "8,9") gives "3,8,9".
    if (contacts.isEmpty())
        return actives;
    if (actives.isEmpty())
        return contacts;
    return actives + ',' + contacts;
}

CommunicationSession* ActiveCommsDragDropHandler::sessionOf(const QString& id) const
{
    bool isNumber = false;
    // An id that is not a plain integer, such as "3,4", yields null rather than a session.
    const int contactId = id.toInt(&isNumber);
    return isNumber && m_Controller ? m_Controller->getSession(contactId) : nullptr;
}

bool ActiveCommsDragDropHandler::checkDropAllowed(CommunicationSession* session, const QString& ids,
                                                  bool containsContacts) const
{
    if (!session || ids.isEmpty())
        return false;
    // A single communication is judged by the pair of sessions. Contacts or several communications
    // need the right to invite and at least one reachable contact.
    if (dropKind(ids, containsContacts) == OneCommunication)
        return communicationDropAllowed(session, sessionOf(ids));
    return session->isAllowedToInvite() && contactsReachable(session, ids);
}

bool ActiveCommsDragDropHandler::communicationDropAllowed(CommunicationSession* target,
                                                          CommunicationSession* other) const
{
    // Checks run in order and the first failing one rejects. The dragged session must exist and
    // differ from the target. The dragged call must always be settled, but the target's call only
    // when the target may not invite.
    if (!other || other == target)
        return false;
    if (myRoomWithoutCall(target) || myRoomWithoutCall(other))
        return false;
    if (other->isMyRoomSession() && target->isOwnMyRoomSession())
        return false;
    if (target->isMyRoomSession() && !target->isOwnMyRoomSession())
        return false;
    if (!target->isAllowedToInvite() && !callSettled(target->getCall()))
        return false;
    if (!callSettled(other->getCall()))
        return false;
    // Two chats always merge. Otherwise both need calls of the same class: two phone-service calls
    // pass, but one phone-service call and one other call do not.
    if (target->chatActive() && other->chatActive())
        return true;
    return target->getCall() && other->getCall()
           && phoneServiceCall(target->getCall()) == phoneServiceCall(other->getCall());
}

// A party can join when it can be reached the way the conversation runs: by its address
// or number for a call, by its chat address for a chat.
bool ActiveCommsDragDropHandler::contactsReachable(const CommunicationSession* target, const QString& ids) const
{
    if (!m_Contacts)
        return false;
    // The state is a bit set. A call uses the contact's address, a chat uses its Jid property when
    // the call gave nothing, and a state with neither flag falls back to the address.
    const uint state = target->getState();
    for (const QString& id : ids.split(',')) {
        const Kivo::Contacts::IContact* contact = m_Contacts->getContact(id.toInt());
        // Ids with no contact are skipped. The first reachable contact returns true, so one
        // reachable id among several is enough.
        if (!contact)
            continue;
        QString reach;
        if (state & CommunicationSession::CallFlag)
            reach = contact->getAddress();
        if ((state & CommunicationSession::Chat) && reach.isEmpty())
            reach = contact->getProperty(Kivo::Contacts::Properties::Jid).toString();
        if (!(state & (CommunicationSession::CallFlag | CommunicationSession::Chat)))
            reach = contact->getAddress();
        if (!reach.isEmpty())
            return true;
    }
    return false;
}

void ActiveCommsDragDropHandler::handleDropOnActiveComm(CommunicationSession* session, const QString& ids,
                                                        bool containsContacts)
{
    if (!session)
        return;
    const DropKind kind = dropKind(ids, containsContacts);
    // A single id, contact or communication, goes through the question in singlePartyDrop instead
    // of being added right away.
    if (kind == OneCommunication || kind == OneContact) {
        singlePartyDrop(session, ids);
        return;
    }
    // Each dragged conversation with an active chat has that chat closed before all ids are added
    // to the target.
    if (!containsContacts) {
        for (const QString& id : ids.split(',')) {
            CommunicationSession* dragged = sessionOf(id);
            if (dragged && dragged->chatActive())
                dragged->closeChat();
        }
    }
    session->addParticipants(ids, QString());
}

void ActiveCommsDragDropHandler::singlePartyDrop(CommunicationSession* target, const QString& ids)
{
    const Kivo::Contacts::IContact* targetContact = target->getContact();
    // Target contact comes first and the dragged id second: target contact 7 with ids "12" gives
    // "7,12", and a target with no contact gives "-1,12".
    const QString mapping = QString::number(targetContact ? targetContact->getId() : -1) + ',' + ids;
    // Both options start broad and are narrowed below; if both end false, nothing is asked.
    bool conference = target->isAllowedToInvite();
    bool transfer = m_TransferAllowed && target->getCall();

    const Kivo::Contacts::IContact* dragged = m_Contacts ? m_Contacts->getContact(ids.toInt()) : nullptr;
    if (!dragged)
        return;
    CommunicationSession* other = sessionOf(ids);
    // A transfer also needs a call on the dragged side.
    if (!other || !other->getCall())
        transfer = false;

    QString first = BidiText::isolated(dragged->getDisplayName());
    // A dragged room is named by its title and cannot form a conference.
    if (other && other->isMyRoomSession()) {
        first = m_Texts->getCommunicationTitle(other);
        conference = false;
    }
    QString second;
    if (!target->isMyRoomSession() && !target->isGroup()) {
        second = targetContact ? BidiText::isolated(targetContact->getDisplayName()) : QString();
    } else {
        second = m_Texts->getCommunicationTitle(target);
        // For a group or room target, the title comes from the helper. A conference is offered
        // only for a group that is not a room, and an owner may transfer only into a room.
        conference = !target->isMyRoomSession();
        if (transfer && target->isSessionOwner())
            transfer = target->isMyRoomSession();
    }
    if (!conference && !transfer)
        return;

    // The drop is chat-only when neither side has an active call; this switches the title, text
    // and button to chat room wording.
    const bool chatOnly = !hasCall(target) && !(other && hasCall(other));
    QString title;
    QString text;
    if (transfer && conference) {
        title = tr("Transfer or Conference");
        text = tr("Do you want to transfer %1 to %2 or start a conference?").arg(first, second);
    } else if (transfer) {
        title = tr("Transfer");
        text = tr("Do you want to transfer %1 to %2?").arg(first, second);
    } else {
        title = chatOnly ? tr("Chat room") : tr("Conference");
        if (target->isGroup())
            text = tr("Add %1 to %2?").arg(first, chatOnly ? tr("chat room") : tr("conference call"));
        else
            text = tr("Do you want to %1?").arg(chatOnly ? tr("create a chat room") : tr("start a conference call"));
    }

    // Only one question is open at a time. The previous question is deleted, and m_Question, a
    // QPointer, becomes null once the new question is destroyed.
    delete m_Question;
    m_Question = Dialogs::MessageWindow::showQuestion(title, text, false, QDialogButtonBox::Cancel);
    Dialogs::MessageWindow* question = m_Question;
    if (transfer) {
        QPushButton* button = question->addButton(tr("Transfer"), QDialogButtonBox::AcceptRole, false);
        connect(button, &QPushButton::clicked, this, [this, mapping] { transferButtonClicked(mapping); });
        connect(button, &QPushButton::clicked, question, &QWidget::close);
    }
    if (conference) {
        QPushButton* button = question->addButton(chatOnly ? tr("Chat") : tr("Conference"),
                                                  QDialogButtonBox::ActionRole, false);
        if (!target->isGroup()) {
            connect(button, &QPushButton::clicked, this, [this, mapping] { conferenceButtonClicked(mapping); });
        } else {
            // For a group target, adding waits for the button through DelayedAddParticipant. It
            // aborts when the question is destroyed and deletes itself after aborting or adding.
            auto* delayed = new DelayedAddParticipant(this);
            delayed->setSession(target);
            delayed->setParticipants(ids);
            connect(button, &QPushButton::clicked, delayed, &DelayedAddParticipant::addParticipants);
            connect(question, &QObject::destroyed, delayed, &DelayedAddParticipant::abort);
            connect(delayed, &DelayedAddParticipant::aborted, delayed, &QObject::deleteLater);
            connect(delayed, &DelayedAddParticipant::participantsAdded, delayed, &QObject::deleteLater);
        }
        connect(button, &QPushButton::clicked, question, &QWidget::close);
    }
    question->focusButton(QDialogButtonBox::Cancel);
    // The question goes with the calls it is about.
    if (target->getCall())
        connect(target, &CommunicationSession::closed, question, &QWidget::close);
    if (other && other->getCall())
        connect(other, &CommunicationSession::closed, question, &QWidget::close);
    LOG_INFO << "Drop on a conversation asks: " << Tesk::printable(title);
}

void ActiveCommsDragDropHandler::transferButtonClicked(const QString& mapping)
{
    // Expects the mapping built in singlePartyDrop: the first id is the target and the second is
    // the dragged party.
    const QStringList ids = mapping.split(',');
    if (ids.size() < 2)
        return;
    CommunicationSession* first = sessionOf(ids.at(0));
    CommunicationSession* second = sessionOf(ids.at(1));
    if (!first || !second)
        return;
    // Each session is linked to the other before the dragged one transfers its call; the flag is
    // true only on the dragged side.
    first->setCallTransferAssociatedSession(second, false);
    second->setCallTransferAssociatedSession(first, true);
    second->transferCall(QString());
}

void ActiveCommsDragDropHandler::conferenceButtonClicked(const QString& mapping)
{
    const QStringList ids = mapping.split(',');
    if (ids.size() < 2)
        return;
    if (CommunicationSession* first = sessionOf(ids.at(0)))
        first->addParticipants(mapping, QString());
}

} // namespace Utils
