/*
 * Builds the context menus for participants of a communication session: one for the user's own
 * entry and one for the selected participants. Each entry carries the room JID and the selected
 * participants' ids as properties, and the triggered slots read these back through sender() and
 * selectedOf, resolving the ids with the participants model from setParticipantsModel. Conference
 * actions such as mute, lock and dismiss go through the handler from setMeetMeVyxActionsHandler,
 * and chat actions go through the session's XMPP chat controller. Without the model or the
 * handler, the slots that need them do nothing. The My Room invitation entries are passed on to a
 * MyRoomHelper that is made on first use.
 */
#include "Utils/participant_menu_actions.h"

#include "Providers/menu_action_provider.h"
#include "Utils/actions_helper.h"
#include "Utils/myroom_helper.h"
#include "application.h"
#include "common/assertions.h"
#include "common/config_flag.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Data/CommsSessionParticipant.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/MyRoom/MeetMeVyxActionsHandler.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Webcollab/WebcollabBase.h>
#include <Tesk/Printable.h>

#include <QAction>
#include <algorithm>
#include <QMenu>

namespace Utils {
namespace Actions {

namespace {

using Kivo::Data::CommsSessionParticipant;
namespace Property = Constants::ActionProperty;

// Configuration numbers read through config(); with no provider every one of them reads as false.
enum ConfigItem
{
    RoomsUseQvd = 61,
    ConferenceBridgeAutoDetect = 68,
    ModeratorControls = 70,
    CallRetrievalEnabled = 85
};

// The menu keeps ids rather than participant pointers, and selectedOf resolves them through the
// model again when an entry fires.
QList<int> idsOf(const QList<CommsSessionParticipant*>& participants)
{
    QList<int> ids;
    for (const CommsSessionParticipant* participant : participants)
        ids << participant->getId();
    return ids;
}

// A QVariantList lets the ids be stored as a QObject property; selectedOf turns them back into
// ints.
QVariantList variantIds(const QList<int>& ids)
{
    QVariantList list;
    for (int id : ids)
        list << id;
    return list;
}

// Null when the running instance is not an Application, and then the shared application actions
// are left out.
Providers::MenuActionProvider* applicationMenuActions()
{
    const auto* application = qobject_cast<const Application*>(QCoreApplication::instance());
    return application ? application->menuActionProvider() : nullptr;
}

// The chat interface's conversation is used as the room JID; it is empty without a session or a
// chat.
QString roomOf(const Kivo::Controllers::CommunicationSession* session)
{
    const Kivo::Controllers::ChatInterface* chat = session ? session->getChatInterface() : nullptr;
    return chat ? chat->conversation() : QString();
}

} // namespace

// The provider is cast, so an object that is not a Provider leaves m_Provider null, which turns
// every configuration flag off and adds no engine entries.
ParticipantMenuActions::ParticipantMenuActions(Kivo::Sessions::SessionManagerBase* session, QObject* provider,
                                               QObject* parent)
    : QObject(parent)
    , m_Session(session)
    , m_ChatController(session ? session->xmppChatController() : nullptr)
    , m_Provider(qobject_cast<Kivo::Actions::Provider*>(provider))
{
}

void ParticipantMenuActions::setParticipantsModel(Kivo::Models::CommsSessionParticipants* model)
{
    m_Participants = model;
}

void ParticipantMenuActions::setMeetMeVyxActionsHandler(Kivo::MyRoom::MeetMeVyxActionsHandler* handler)
{
    m_ConferenceHandler = handler;
}

bool ParticipantMenuActions::config(int item) const
{
    // False without a provider, whatever the configuration holds.
    return m_Provider && Common::configFlag(m_Provider->getConfig(), item);
}

void ParticipantMenuActions::muteParticipant(const QVariant& participant)
{
    // The participant comes in as a QObject*; any other value, or a missing handler, makes this a
    // no-op.
    auto* found = qobject_cast<CommsSessionParticipant*>(participant.value<QObject*>());
    if (found && m_ConferenceHandler)
        m_ConferenceHandler->muteParticipant(found);
}

void ParticipantMenuActions::addEngineEntry(QMenu* menu, int id, bool separatorFirst, const QString& text)
{
    Kivo::Actions::Action* action = m_Provider ? m_Provider->getActionById(id) : nullptr;
    if (!action)
        return;
    // The helper is given no contacts and a null argument; only its action-building step is used
    // here.
    ActionsHelper helper(Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>(), nullptr);
    QAction* entry = helper.createAction(action, m_Provider, menu, 0);
    // The separator is added only after an entry exists, so a missing action leaves no stray
    // separator.
    if (!entry)
        return;
    if (separatorFirst)
        menu->addSeparator();
    if (!text.isEmpty())
        entry->setText(text);
    menu->addAction(entry);
}

void ParticipantMenuActions::addMuteAllEntries(QMenu* menu, const QList<CommsSessionParticipant*>& participants)
{
    // This needs moderator controls and at least one of the given participants in the audio
    // conference; otherwise nothing is added.
    if (!config(ModeratorControls))
        return;
    const bool anyInConference = std::any_of(participants.cbegin(), participants.cend(),
                                             [](const CommsSessionParticipant* one) { return one->isInAudioConference(); });
    if (!anyInConference)
        return;
    menu->addAction(tr("Mute All"), this, SLOT(muteAllTriggered()));
    menu->addAction(tr("Unmute All"), this, SLOT(unmuteAllTriggered()));
}

void ParticipantMenuActions::addMuteEntry(QMenu* menu, CommsSessionParticipant* participant)
{
    if (!config(ModeratorControls) || !participant->isInAudioConference())
        return;
    // The label follows the current mute state, and the connections below keep it current: a mute
    // change emits the entry's changed(), which calls participantMuteChanged to relabel it, and
    // the entry is deleted once the participant's call closes.
    QAction* entry = menu->addAction(participant->isMuted() ? tr("Unmute") : tr("Mute"), this, SLOT(muteTriggered()));
    connect(participant, &CommsSessionParticipant::participantMuteChanged, entry, &QAction::changed);
    connect(participant, &CommsSessionParticipant::participantCallClosed, entry, &QObject::deleteLater);
    connect(entry, &QAction::changed, this, &ParticipantMenuActions::participantMuteChanged);
}

void ParticipantMenuActions::addDismissEntry(QMenu* menu, Kivo::Controllers::CommunicationSession* session, bool all)
{
    // Only group sessions offer dismissal; the label depends on whether it is a My Room session, a
    // session with sharing on, or a plain chat.
    if (!session->isGroup())
        return;
    QString text;
    if (session->isMyRoomSession())
        text = all ? tr("Dismiss All") : tr("Dismiss");
    else if (session->webCollabActive())
        text = all ? tr("Dismiss All from Chat and Share") : tr("Dismiss from Chat and Share");
    else
        text = all ? tr("Dismiss All from Chat") : tr("Dismiss from Chat");
    QAction* entry = menu->addAction(text, this, SLOT(dismissTriggered()));
    // The share object, the all-flag and the room JID travel on the entry for dismissTriggered to
    // read.
    if (session->webCollabActive())
        entry->setProperty(Property::WebCollab, QVariant::fromValue<QObject*>(session->getWebCollab()));
    entry->setProperty(Property::DismissAll, all);
    if (session->getChatInterface())
        entry->setProperty(Property::RoomJid, roomOf(session));
    // Enabled when chat is active or the session is a My Room session.
    entry->setEnabled(session->chatActive() || session->isMyRoomSession());
}

void ParticipantMenuActions::addOwnParticipantMenuActions(QMenu* menu, Kivo::Controllers::CommunicationSession* session,
                                                          const QString& myRoomInfo)
{
    ASSERT_RETURN(session);
    if (!menu)
        return;
    // The Copy entry carries the info text itself, which copyMyRoomInfoTriggered puts on the
    // clipboard.
    if (!myRoomInfo.isEmpty()) {
        QAction* copy = menu->addAction(tr("Copy"), this, SLOT(copyMyRoomInfoTriggered()));
        copy->setProperty(Property::MyRoomInfo, myRoomInfo);
        menu->addSeparator();
    }
    if (config(ModeratorControls)) {
        // Lock or unlock is offered only once the conference has started, and the choice follows
        // the current lock state.
        if (m_ConferenceHandler && m_ConferenceHandler->getMeetMeConferenceStarted()) {
            if (m_ConferenceHandler->getMeetMeConferenceLocked())
                menu->addAction(tr("Unlock Audio Conference"), this, SLOT(unlockConferenceTriggered()));
            else
                menu->addAction(tr("Lock Audio Conference"), this, SLOT(lockConferenceTriggered()));
            menu->addSeparator();
        }
        // Others exclude the user; with nobody else present, mute-all and dismiss-all are not
        // offered.
        const QList<CommsSessionParticipant*> others = othersThanSelf();
        if (!others.isEmpty()) {
            addMuteAllEntries(menu, others);
            menu->addSeparator();
            addDismissEntry(menu, session, true);
            menu->addSeparator();
        }
    }
    // Everything below is offered only in a My Room session.
    if (!session->isMyRoomSession())
        return;
    menu->addAction(tr("Copy My Room Invitation"), this, SLOT(copyInvitationTriggered()));
    menu->addAction(tr("Email My Room Invitation"), this, SLOT(emailInvitationTriggered()));
    Providers::MenuActionProvider* menuActions = applicationMenuActions();
    if (!menuActions)
        return;
    if (m_Session && m_Session->guestHandler() && m_Session->myroomController()) {
        menu->addSeparator();
        // These are the application's shared actions, added as they are rather than copied; ids
        // with no action are skipped.
        for (int id : {Constants::MenuAction::CopyGuestJoinLink, Constants::MenuAction::ResetGuestJoinLink}) {
            if (QAction* entry = menuActions->action(id))
                menu->addAction(entry);
        }
    }
    QAction* preferences = menuActions->action(Constants::MenuAction::Preferences);
    // Configure is offered only when the Preferences action exists and the three configuration
    // flags line up: retrieval on, bridge auto-detect off, Qvd rooms on.
    if (preferences && config(CallRetrievalEnabled) && !config(ConferenceBridgeAutoDetect) && config(RoomsUseQvd)) {
        menu->addSeparator();
        QAction* configure = menu->addAction(tr("Configure My Room"));
        // With preferences as the context object, the connection is dropped if that action is
        // deleted.
        connect(configure, &QAction::triggered, preferences, [preferences] {
            preferences->setProperty(Property::Tab, 3);
            preferences->trigger();
        });
    }
}

// Returns a new menu with no parent, so the caller owns it; it is null when there is no chat or no
// selection.
QMenu* ParticipantMenuActions::addParticipantMenuActions(Kivo::Controllers::CommunicationSession* session,
                                                         const QList<CommsSessionParticipant*>& selected)
{
    const Kivo::Controllers::ChatInterface* chat = session ? session->getChatInterface() : nullptr;
    if (!chat || selected.isEmpty())
        return nullptr;
    auto* menu = new QMenu();
    const int own = chat->getOwnAffiliation();
    if (selected.size() == 1) {
        CommsSessionParticipant* participant = selected.first();
        const int affiliation = participant->getChatAffiliation();
        // Dismiss and mute need the user to be at least Admin and to outrank the target, so an
        // Admin cannot act on another Admin; pending and outcast targets get neither.
        if (own >= CommsSessionParticipant::Admin && own > affiliation &&
            affiliation != CommsSessionParticipant::Pending && affiliation != CommsSessionParticipant::Outcast) {
            addDismissEntry(menu, session, false);
            // Guests can be dismissed but get no mute entry.
            if (affiliation != CommsSessionParticipant::Guest)
                addMuteEntry(menu, participant);
        }
        // Only the owner, and only outside My Room, can change moderators: Member or lower is
        // promoted, Admin is demoted, and other affiliations get no entry.
        if (!session->isMyRoomSession() && own == CommsSessionParticipant::Owner &&
            affiliation != CommsSessionParticipant::Outcast) {
            QAction* moderator = nullptr;
            if (affiliation <= CommsSessionParticipant::Member)
                moderator = menu->addAction(tr("Promote to Moderator"), this, SLOT(promoteTriggered()));
            else if (affiliation == CommsSessionParticipant::Admin)
                moderator = menu->addAction(tr("Demote from Moderator"), this, SLOT(demoteTriggered()));
            if (moderator)
                moderator->setEnabled(session->chatActive());
        }
        if (affiliation != CommsSessionParticipant::Pending && affiliation != CommsSessionParticipant::Guest &&
            m_Provider) {
            // The provider's action source is shared state; it must be set to this participant's
            // contact before the engine entries are built, since they act on it.
            m_Provider->setActionSource(participant->getContact());
            if (session->isMyRoomSession())
                addEngineEntry(menu, Kivo::Actions::Action::Chat, true, tr("Private Chat"));
            addEngineEntry(menu, Kivo::Actions::Action::ViewProfile, true);
            addEngineEntry(menu, Kivo::Actions::Action::EditProfile, false);
            addEngineEntry(menu, Kivo::Actions::Action::AddContact, false);
        }
        // The menu is deleted along with its single participant.
        connect(participant, &QObject::destroyed, menu, &QObject::deleteLater);
    } else {
        // With several participants selected, dismiss and mute-all need only Admin rank or higher,
        // with no check against each target.
        if (own >= CommsSessionParticipant::Admin) {
            addDismissEntry(menu, session, false);
            addMuteAllEntries(menu, selected);
            menu->addSeparator();
        }
        QAction* privateChat = menu->addAction(tr("Private Group Chat"), this, SLOT(privateGroupChatTriggered()));
        privateChat->setEnabled(session->chatActive());
    }
    // Every entry, engine entries included, gets the room JID and the ids of the whole selection.
    const QVariantList ids = variantIds(idsOf(selected));
    for (QAction* entry : menu->actions()) {
        entry->setProperty(Property::RoomJid, roomOf(session));
        entry->setProperty(Property::ParticipantIds, ids);
    }
    return menu;
}

QList<CommsSessionParticipant*> ParticipantMenuActions::selectedOf(const QAction* entry) const
{
    QList<int> ids;
    for (const QVariant& id : entry->property(Property::ParticipantIds).toList())
        ids << id.toInt();
    // Empty without a model, so every slot that uses it then does nothing.
    return m_Participants ? m_Participants->getParticipants(ids) : QList<CommsSessionParticipant*>();
}

QList<CommsSessionParticipant*> ParticipantMenuActions::othersThanSelf() const
{
    return m_Participants ? m_Participants->getParticipantsExcludeSelf() : QList<CommsSessionParticipant*>();
}

void ParticipantMenuActions::muteTriggered()
{
    const auto* entry = qobject_cast<const QAction*>(sender());
    const QList<CommsSessionParticipant*> selected = entry ? selectedOf(entry) : QList<CommsSessionParticipant*>();
    // Only the first selected participant is acted on.
    if (m_ConferenceHandler && !selected.isEmpty())
        m_ConferenceHandler->muteParticipant(selected.first());
}

void ParticipantMenuActions::participantMuteChanged()
{
    // The sender is the entry itself, reached through its changed() signal.
    auto* entry = qobject_cast<QAction*>(sender());
    const QList<CommsSessionParticipant*> selected = entry ? selectedOf(entry) : QList<CommsSessionParticipant*>();
    if (!selected.isEmpty()) {
        const QString text = selected.first()->isMuted() ? tr("Unmute") : tr("Mute");
        // Setting the same text again would announce a change again.
        if (entry->text() != text)
            entry->setText(text);
    }
}

void ParticipantMenuActions::muteAllTriggered()
{
    // Both act on everyone but the user and ignore any ids stored on the entry.
    if (qobject_cast<const QAction*>(sender()) && m_ConferenceHandler)
        m_ConferenceHandler->setParticipantsMute(othersThanSelf(), false);
}

void ParticipantMenuActions::unmuteAllTriggered()
{
    if (qobject_cast<const QAction*>(sender()) && m_ConferenceHandler)
        m_ConferenceHandler->setParticipantsMute(othersThanSelf(), true);
}

void ParticipantMenuActions::lockConferenceTriggered()
{
    if (qobject_cast<const QAction*>(sender()) && m_ConferenceHandler)
        m_ConferenceHandler->lockConference(true);
}

void ParticipantMenuActions::unlockConferenceTriggered()
{
    if (qobject_cast<const QAction*>(sender()) && m_ConferenceHandler)
        m_ConferenceHandler->lockConference(false);
}

void ParticipantMenuActions::dismissTriggered()
{
    const auto* entry = qobject_cast<const QAction*>(sender());
    if (!entry)
        return;
    // Dismiss-all reads the others when the entry fires, not when the menu was built.
    const QList<CommsSessionParticipant*> participants =
        entry->property(Property::DismissAll).toBool() ? othersThanSelf() : selectedOf(entry);
    // The conference handler gets the whole list, including the owner, whom only the chat kick
    // below skips.
    if (m_ConferenceHandler)
        m_ConferenceHandler->dismiss(participants);
    if (!m_ChatController)
        return;
    const QString room = entry->property(Property::RoomJid).toString();
    for (CommsSessionParticipant* participant : participants) {
        // The room's owner stays, whoever dismisses everybody.
        if (participant->getChatAffiliation() == CommsSessionParticipant::Owner)
            continue;
        const Kivo::Contacts::IContact* contact = participant->getContact();
        if (!contact) {
            LOG_ERROR << "Participant: " << Tesk::printable(participant->getAddress()) << " in room "
                      << Tesk::printable(room) << " has no contact linked.";
            continue;
        }
        // The leave reason is set before the kick.
        participant->setParticipantLeaveReason(CommsSessionParticipant::Dismissed);
        // The chat user id is used when there is one; otherwise the contact's address is used.
        const QString user = participant->getChatUserId().isEmpty() ? contact->getAddress()
                                                                    : participant->getChatUserId();
        m_ChatController->kickParticipant(room, user);
        // The participant is removed from sharing only when the entry carries a share object.
        if (auto* share = qobject_cast<Kivo::Webcollab::WebcollabBase*>(entry->property(Property::WebCollab).value<QObject*>()))
            share->removeParticipant(contact->getAddress());
    }
}

void ParticipantMenuActions::changeModerator(bool promote)
{
    const auto* entry = qobject_cast<const QAction*>(sender());
    const QList<CommsSessionParticipant*> selected = entry ? selectedOf(entry) : QList<CommsSessionParticipant*>();
    // Only the first selected participant is changed, and nothing happens without that
    // participant's contact or the chat controller.
    const Kivo::Contacts::IContact* contact = selected.isEmpty() ? nullptr : selected.first()->getContact();
    if (!contact || !m_ChatController)
        return;
    const QString room = entry->property(Property::RoomJid).toString();
    if (promote)
        m_ChatController->promoteParticipant(room, contact->getAddress());
    else
        m_ChatController->demoteParticipant(room, contact->getAddress());
}

void ParticipantMenuActions::promoteTriggered()
{
    changeModerator(true);
}

void ParticipantMenuActions::demoteTriggered()
{
    changeModerator(false);
}

void ParticipantMenuActions::privateGroupChatTriggered()
{
    const auto* entry = qobject_cast<const QAction*>(sender());
    Kivo::Controllers::CommsSessionController* comms = m_Session ? m_Session->commsSessionController() : nullptr;
    if (!entry || !comms)
        return;
    QList<Kivo::Contacts::IContact*> contacts;
    // Selected participants without a contact are left out of the new chat.
    for (const CommsSessionParticipant* participant : selectedOf(entry)) {
        if (participant->getContact())
            contacts << participant->getContact();
    }
    comms->createChat(contacts, true);
}

MyRoomHelper* ParticipantMenuActions::myRoomHelper()
{
    // Made once and owned by this object, so repeated requests reuse one helper and its pending
    // guest-link connections.
    if (!m_MyRoomHelper)
        m_MyRoomHelper = new MyRoomHelper(m_Session, this);
    return m_MyRoomHelper;
}

void ParticipantMenuActions::copyMyRoomInfoTriggered()
{
    if (const auto* entry = qobject_cast<const QAction*>(sender()))
        MyRoomHelper::copyToClipboard(QString(), entry->property(Property::MyRoomInfo).toString());
}

void ParticipantMenuActions::copyInvitationTriggered()
{
    // The copy may wait for a guest link before it happens; see MyRoomHelper.
    myRoomHelper()->copyInvitation();
}

void ParticipantMenuActions::emailInvitationTriggered()
{
    myRoomHelper()->sendInvitation();
}

} // namespace Actions
} // namespace Utils
