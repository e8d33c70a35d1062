/*
 * Keeps one conversation's title and status line current for bindings. The session's own signals,
 * and those of the contact, chat, chat model, call and share it holds now, all lead to refresh,
 * which folds them into one refreshNow per event-loop turn. refreshNow first follows the session's
 * parts again, because a signal may mean a chat, call or share came or went. It then words both
 * texts through the helper and emits a change signal only for a text that differs from the one
 * last announced. The constructor fills the cached texts, so the first refresh announces nothing
 * that was already there.
 */
#include "Utils/communication_session_texts.h"

#include "Utils/communication_session_ui_helper.h"

#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/Models/ChatModel.h>
#include <Kivo/Webcollab/WebcollabBase.h>

namespace Utils {

using Kivo::Controllers::ChatInterface;
using Kivo::Controllers::CommunicationSession;

CommunicationSessionTexts::CommunicationSessionTexts(const CommunicationSessionUiHelper& helper,
                                                     CommunicationSession* session, QObject* parent)
    : QObject(parent)
    , m_Helper(helper)
    , m_Session(session)
{
    if (!session)
        return;
    // A new party, chat, call or share of the conversation is followed in its turn.
    for (const auto signal : {&CommunicationSession::stateChanged, &CommunicationSession::contactChanged,
                              &CommunicationSession::callChanged, &CommunicationSession::chatActiveChanged,
                              &CommunicationSession::participantUpdated,
                              &CommunicationSession::hasAssociatedFirstCallChanged})
        connect(session, signal, this, &CommunicationSessionTexts::refresh);
    // The parts are followed before the texts are cached, so any change to them from here on
    // reaches refresh.
    follow();
    m_Title = title();
    m_StatusTip = statusTip();
}

QString CommunicationSessionTexts::title() const
{
    return m_Helper.getCommunicationTitle(m_Session);
}

QString CommunicationSessionTexts::statusTip() const
{
    return m_Helper.getCommunicationStatusTip(m_Session);
}

void CommunicationSessionTexts::refresh()
{
    // A flood of messages asks again and again within one turn of the event loop.
    m_Refresh.request();
}

void CommunicationSessionTexts::refreshNow()
{
    follow();
    const QString title = this->title();
    if (title != m_Title) {
        m_Title = title;
        emit titleChanged();
    }
    const QString tip = statusTip();
    if (tip != m_StatusTip) {
        m_StatusTip = tip;
        emit statusTipChanged();
    }
}

void CommunicationSessionTexts::follow()
{
    // A QPointer to a deleted session reads as null here, so nothing is followed and both texts
    // come out empty.
    const CommunicationSession* session = m_Session;
    Kivo::Contacts::IContact* contact = session ? session->getContact() : nullptr;
    ChatInterface* chat = session ? session->getChat() : nullptr;
    Kivo::Models::ChatModel* messages = chat ? chat->getChatModel() : nullptr;
    Kivo::MediaEngine::CallBasePtr* call = session ? session->getCall() : nullptr;
    Kivo::Webcollab::WebcollabBase* share = session ? session->getWebCollab() : nullptr;
    const QVector<QPointer<QObject>> now{contact, chat, messages, call, share};
    // When the same five objects sit in the same slots, the connections already made stand; a
    // flood of message signals then costs no reconnecting.
    if (now == m_Followed)
        return;
    // Drops every connection from the previously followed objects to this one before connecting
    // the current ones; otherwise an object kept across the change would be connected twice and
    // refresh twice per signal. The session's own connections stay, because the session is not in
    // this list.
    for (const QPointer<QObject>& followed : qAsConst(m_Followed)) {
        if (followed)
            disconnect(followed, nullptr, this, nullptr);
    }
    m_Followed = now;

    const auto changed = &CommunicationSessionTexts::refresh;
    if (contact)
        connect(contact, &Kivo::Contacts::IContact::displayNameChanged, this, changed);
    if (chat) {
        connect(chat, &ChatInterface::roomChanged, this, changed);
        connect(chat, &ChatInterface::roomOwnerChanged, this, changed);
    }
    if (messages) {
        using Kivo::Models::ChatModel;
        connect(messages, &ChatModel::messageAdded, this, changed);
        connect(messages, &ChatModel::messageRemoved, this, changed);
        connect(messages, &ChatModel::messageUpdated, this, changed);
        connect(messages, &ChatModel::modelReset, this, changed);
    }
    if (call)
        connect(call, &Kivo::MediaEngine::CallBasePtr::changed, this, changed);
    if (share) {
        connect(share, &Kivo::Webcollab::WebcollabBase::stateChanged, this, changed);
        connect(share, &Kivo::Webcollab::WebcollabBase::isFloorHolderChanged, this, changed);
    }
}

} // namespace Utils
