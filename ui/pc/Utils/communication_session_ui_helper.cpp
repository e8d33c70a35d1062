/*
 * Words the titles and status lines of conversations and of room history entries for the scene,
 * and hands out one CommunicationSessionTexts per conversation. getCommunicationTitle sends rooms
 * to groupTitle and one-to-one conversations to partyTitle. getCommunicationStatusTip picks the
 * first of share, call and chat that yields text. sessionTexts keeps the per-conversation objects
 * in m_Texts, keyed by session, and drops each one when its session is destroyed. The contacts
 * list and the optional enabler are the shared state; without contacts, both title methods return
 * empty.
 */
#include "Utils/communication_session_ui_helper.h"

#include "Utils/bidi_text.h"
#include "Utils/communication_session_texts.h"

#include <Kivo/Actions/Enabler.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Services/Xmpp/XmppJidValidator.h>
#include <Kivo/Webcollab/WebcollabBase.h>
#include <Kivo/Webcollab/WebcollabControllerBase.h>

#include <QQmlEngine>

namespace Utils {

using Kivo::Controllers::CommunicationSession;
using Kivo::MediaEngine::CallBasePtr;

namespace {

// A share is up from this state on.
constexpr int ShareStartedState = 5;

} // namespace

CommunicationSessionUiHelper::CommunicationSessionUiHelper(
    Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts, QObject* parent)
    : QObject(parent)
    , m_Contacts(contacts)
{
}

void CommunicationSessionUiHelper::setCallServicesEnabler(Kivo::Actions::CallServicesEnabler* enabler)
{
    m_CallServicesEnabler = enabler;
}

QString CommunicationSessionUiHelper::getCommunicationTitle(const CommunicationSession* session) const
{
    // No contacts list, no session or a session in the Empty state gives an empty title rather
    // than a guessed one.
    if (!m_Contacts || !session || session->getState() == CommunicationSession::Empty)
        return QString();
    return session->isGroup() ? groupTitle(*session) : partyTitle(*session);
}

QString CommunicationSessionUiHelper::groupTitle(const CommunicationSession& session) const
{
    const Kivo::Controllers::ChatInterface* chat = session.getChat();
    // A room known as someone's personal room is named after its owner; any other group is named
    // after its room name.
    if (session.isMyRoomSession()) {
        const Kivo::Contacts::IContact* contact = session.getContact();
        // The user's own room, whether the session names the user's own contact or, having
        // no party of its own, knows the room as the user's.
        if ((contact && contact->getId() == 0) || (!contact && session.isOwnMyRoomSession()))
            return tr("My Room") + QLatin1Char(' ') + tr("(Owner)");
        // Another person's room takes the contact's display name, isolated so that a right-to-left
        // name doesn't reorder the words around it.
        if (contact)
            return tr("%1's Room").arg(BidiText::isolated(contact->getDisplayName()));
        if (!chat)
            return QString();
        // Without a contact, the chat's owner name is used, else its owner JID. With neither, the
        // title is empty rather than a bare "'s Room".
        QString owner = chat->getRoomOwnerName();
        if (owner.isEmpty())
            owner = chat->getRoomOwnerJid();
        return owner.isEmpty() ? QString() : tr("%1's Room").arg(BidiText::isolated(owner));
    }
    QString title = chat ? BidiText::isolated(chat->getRoomName()) : QString();
    // An empty isolated room name falls back to the generic title, and the owner mark is appended
    // to either form: "Group Communications (Owner)".
    if (title.isEmpty())
        title = tr("Group Communications");
    if (chat && chat->isRoomOwner())
        title += QLatin1Char(' ') + tr("(Owner)");
    return title;
}

QString CommunicationSessionUiHelper::partyTitle(const CommunicationSession& session) const
{
    QString title;
    const CallBasePtr* call = session.getCall();
    if (call && call->isExecutiveCall() && call->isIncoming()) {
        // A call for an executive names its caller, who is in nobody's list.
        if (const Tesk::Sip::UriPtr party = call->getRemoteUri())
            title = BidiText::isolated(
                (party->DisplayName().isNull() ? party->Username() : party->DisplayName()).toQString());
    }
    // Otherwise the contact's name is used, prefixed when the conversation carries a first call
    // being transferred: "Transfer Call: " followed by the name.
    if (title.isEmpty()) {
        if (const Kivo::Contacts::IContact* contact = session.getContact()) {
            const QString name = BidiText::isolated(contact->getDisplayName());
            title = session.getHasAssociatedFirstCall() ? tr("Transfer Call: %1").arg(name) : name;
        }
    }
    // A call to a service code shows what it does rather than the code dialled.
    if (!title.isEmpty() && m_CallServicesEnabler) {
        if (title == m_CallServicesEnabler->getRetrieveCallParkCode())
            title = tr("Retrieve Parked Call");
        else if (title == m_CallServicesEnabler->getCallPullCode())
            title = tr("Pull Call");
    }
    return title;
}

QString CommunicationSessionUiHelper::getRoomEntryTitle(QObject* object) const
{
    using Kivo::Models::TimelineEntry;
    using Kivo::Services::Xmpp::XmppJidValidator;
    const auto* entry = qobject_cast<const TimelineEntry*>(object);
    // Only group-chat history entries get a room title here; every other entry, and any call made
    // without a contacts list, yields empty, so the caller keeps the entry's own name.
    if (!m_Contacts || !entry || entry->getSubType() != TimelineEntry::GroupChat)
        return QString();
    const QString room = entry->getRemoteAddress();
    switch (XmppJidValidator::getRoomType(room)) {
    case XmppJidValidator::AdHocRoom:
        return tr("Group Chat");
    case XmppJidValidator::MyRoom: {
        // This is the owner part of a personal room's address. It is compared with the user's own
        // contact (id 0) without regard to letter case, so a difference in case alone still counts
        // as the user's room.
        const QString owner = XmppJidValidator::getRoomJidPart(room, XmppJidValidator::MyRoom);
        const Kivo::Contacts::IContact* own = m_Contacts->getContact(0);
        if (own && owner.compare(own->getAddress(), Qt::CaseInsensitive) == 0)
            return tr("My Room");
        const Kivo::Contacts::IContact* contact = m_Contacts->findByAddress(owner);
        // An owner not among the contacts, or one with no display name, is shown by the part of
        // the address before '@': "user@host" gives "user".
        const QString name = contact && !contact->getDisplayName().isEmpty() ? contact->getDisplayName()
                                                                              : owner.section('@', 0, 0);
        return tr("%1's Room").arg(BidiText::isolated(name));
    }
    default:
        return QString();
    }
}

QString CommunicationSessionUiHelper::getFormCommunicationTitle(QObject* session) const
{
    return getCommunicationTitle(qobject_cast<const CommunicationSession*>(session));
}

QString CommunicationSessionUiHelper::getCommunicationStatusTip(QObject* object) const
{
    const auto* session = qobject_cast<const CommunicationSession*>(object);
    if (!session)
        return QString();
    const uint state = session->getState();
    QString text;
    // Share, then call, then chat: the first that yields text wins, so a conversation with a
    // running share and a call reads as the share.
    if (state & CommunicationSession::Share) {
        const Kivo::Webcollab::WebcollabBase* share = session->getWebCollab();
        // A share that has not reached the started state gives no line of its own and falls
        // through to the call or the chat.
        if (share && share->getState() > ShareStartedState)
            text = share->isFloorHolder() ? tr("Sharing Desktop") : tr("Viewing Share");
    }
    if (text.isEmpty() && (state & CommunicationSession::CallFlag)) {
        if (const CallBasePtr* call = session->getCall()) {
            const int type = call->getCallType();
            // Vyx calls and Vyx conferences read as calls from phone; every other call type reads
            // as a plain call.
            text = type == CallBasePtr::VyxCall || type == CallBasePtr::VyxConference ? tr("Call from phone")
                                                                                     : tr("Call");
        }
    }
    if (text.isEmpty() && (state & CommunicationSession::Chat)) {
        const Kivo::Controllers::ChatInterface* chat = session->getChat();
        if (const Kivo::Models::ChatModel* model = chat ? chat->getChatModel() : nullptr) {
            // The last chat message, with its whitespace folded into one line and isolated for
            // text direction.
            text = BidiText::isolatedText(model->getLastMessage().simplified());
            // A share invitation is no message to show.
            if (Kivo::Webcollab::WebcollabControllerBase::containsShareTags(text) != 0)
                text.clear();
        }
    }
    return text;
}

QString CommunicationSessionUiHelper::getCallStateText(int callState) const
{
    // Several call states share each text; any state not listed, unknown values included, reads as
    // Disconnected.
    switch (callState) {
    case CallBasePtr::Calling:
    case CallBasePtr::RemoteRinging:
        return tr("Calling");
    case CallBasePtr::Incoming:
    case CallBasePtr::WaitingForUs:
        return tr("Incoming Call");
    case CallBasePtr::InCall:
    case CallBasePtr::EarlyMedia:
        return tr("Call Active");
    case CallBasePtr::OnHold:
    case CallBasePtr::RemoteHold:
    case CallBasePtr::BothHold:
    case CallBasePtr::HoldPending:
        return tr("On Hold");
    default:
        return tr("Disconnected");
    }
}

QObject* CommunicationSessionUiHelper::sessionTexts(QObject* object)
{
    auto* session = qobject_cast<CommunicationSession*>(object);
    if (!session)
        return nullptr;
    // One texts object per session: a second request returns the first one, so all bindings share
    // one set of connections.
    if (CommunicationSessionTexts* texts = m_Texts.value(session))
        return texts;
    auto* texts = new CommunicationSessionTexts(*this, session, this);
    // The helper keeps it, not the scene that asked.
    QQmlEngine::setObjectOwnership(texts, QQmlEngine::CppOwnership);
    m_Texts.insert(session, texts);
    // The captured session pointer is only a hash key here and is never dereferenced after
    // destruction. The texts object is deleted on a later turn of the event loop, not at once.
    connect(session, &QObject::destroyed, this, [this, session] {
        if (CommunicationSessionTexts* gone = m_Texts.take(session))
            gone->deleteLater();
    });
    return texts;
}

} // namespace Utils
