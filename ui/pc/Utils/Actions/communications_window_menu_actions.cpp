/*
 * Makes and holds the menu actions of one communications window, keyed by their ids so a walk over
 * the map visits them in id order. It reads the window through Qt properties: its session, its two
 * action providers, its notifications widget and its executives model. The configuration found
 * through those providers decides which actions exist at all. The session's signals call the
 * refresh functions, which set each existing action's text and enabled state from the call and
 * chat state. createOptionsMenu builds the options menu; each build makes the contact entries and
 * the transfer and conference sub-menus again.
 */
#include "Utils/Actions/communications_window_menu_actions.h"

#include "Dialogs/message_window.h"
#include "Utils/actions_helper.h"
#include "Utils/bidi_text.h"
#include "common/config_flag.h"
#include "common/connect_check.h"
#include "common/constants.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Helper.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Settings.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>

namespace Utils {
namespace Actions {

namespace {

using Kivo::Controllers::CommunicationSession;
using Kivo::MediaEngine::CallBasePtr;

enum ConfigItem
{
    TransferAllowed = 74,
    RecordingEnabled = 77,
    CallRetrievalEnabled = 85,
    VideoEnabled = 100,
    ParkedCallWithPhone = 388,
    ChatHistoryEnabled = 129,
    ContactListDisplayOptions = 361
};

// Item data role under which the executives model gives a row's contact.
constexpr int ExecutiveContactRole = 326;

// Engine actions of the contact entries, by their table ids.
const struct
{
    int engineId;
    int type;
} ContactEntries[] = {
    {Kivo::Actions::Action::JoinRoom, CommunicationsWindowMenuActions::ActionJoinRoom},
    {Kivo::Actions::Action::JoinHangout, CommunicationsWindowMenuActions::ActionJoinHangout},
    {Kivo::Actions::Action::AddContact, CommunicationsWindowMenuActions::ActionAddContact},
    {Kivo::Actions::Action::ViewProfile, CommunicationsWindowMenuActions::ActionViewProfile},
    {Kivo::Actions::Action::EditProfile, CommunicationsWindowMenuActions::ActionEditProfile},
};

// Only an active or held call counts; ringing and other states do not.
bool inProgress(const CallBasePtr* call)
{
    return call->getCallState() == CallBasePtr::InCall || call->getCallState() == CallBasePtr::OnHold;
}

// A null contact counts as saved, so a session without a contact never enables Add Contact.
bool isUnsaved(const Kivo::Contacts::IContact* contact)
{
    return contact && (!contact->isStored() || contact->isTemporary());
}

} // namespace

CommunicationsWindowMenuActions::CommunicationsWindowMenuActions(
    Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts, QWidget* window, QObject* parent)
    : QObject(parent)
    , m_Window(window)
    , m_Session(window ? qobject_cast<CommunicationSession*>(window->property("session").value<QObject*>())
                       : nullptr)
    , m_Contacts(contacts)
{
    // createActions reads the session and the window's properties, so both must be known before it
    // runs.
    createActions();
    if (m_Session) {
        CHECKED_CONNECT(m_Session.data(),
                        SIGNAL(sessionStateChanged(Kivo::Controllers::CommunicationSession*, unsigned int,
                                                   unsigned int, bool)),
                        this,
                        SLOT(sessionStateChanged(Kivo::Controllers::CommunicationSession*, unsigned int,
                                                 unsigned int, bool)));
        CHECKED_CONNECT(m_Session.data(), SIGNAL(chatActiveChanged()), this, SLOT(refreshChatSpecificActions()));
        CHECKED_CONNECT(m_Session.data(), SIGNAL(hasAssociatedFirstCallChanged()), this,
                        SLOT(refreshCallSpecificActions()));
    }
    // createActions leaves most entries disabled; the chat refresh enables End and Delete Chat
    // History when the session allows it.
    retranslate();
    refreshChatSpecificActions();
}

CommunicationsWindowMenuActions::~CommunicationsWindowMenuActions() = default;

QObject* CommunicationsWindowMenuActions::windowObject(const char* name) const
{
    // A missing property, or one that does not hold a QObject pointer, gives null.
    return m_Window ? m_Window->property(name).value<QObject*>() : nullptr;
}

const Kivo::Configuration::Config* CommunicationsWindowMenuActions::config() const
{
    // The configuration comes from the first provider the window has, actionsProvider before
    // participantActionsProvider; without either, every configItem check sees a null config.
    for (const char* name : {"actionsProvider", "participantActionsProvider"}) {
        if (const auto* provider = qobject_cast<const Kivo::Actions::Provider*>(windowObject(name)))
            return provider->getConfig();
    }
    return nullptr;
}

bool CommunicationsWindowMenuActions::configItem(int item) const
{
    return Common::configFlag(config(), item);
}

CallBasePtr* CommunicationsWindowMenuActions::call() const
{
    return m_Session ? m_Session->getCall() : nullptr;
}

bool CommunicationsWindowMenuActions::connectToWindow(QAction* action, const char* slot)
{
    // A window without the slot offers nothing to do: the entry stays, inert.
    if (!m_Window || m_Window->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot + 1)) < 0)
        return false;
    return CHECKED_CONNECT(action, SIGNAL(triggered()), m_Window.data(), slot);
}

QAction* CommunicationsWindowMenuActions::addAction(int id, const char* windowSlot)
{
    // Making an id again deletes its earlier action, and its connections go with it.
    delete m_Actions.take(id);
    auto* action = new QAction(this);
    m_Actions.insert(id, action);
    if (windowSlot)
        connectToWindow(action, windowSlot);
    return action;
}

void CommunicationsWindowMenuActions::createActions()
{
    connect(addAction(ActionEndCommunications), &QAction::triggered, this,
            &CommunicationsWindowMenuActions::endCommunicationsTriggered);
    connect(addAction(ActionMuteMic), &QAction::triggered, this,
            &CommunicationsWindowMenuActions::muteMicrophoneTriggered);
    // Hold and Show My Video exist only when one of these three items is on; otherwise action()
    // gives null for them and each refresh step skips them.
    if (configItem(CallRetrievalEnabled) || configItem(VideoEnabled) || configItem(ParkedCallWithPhone)) {
        connect(addAction(ActionHoldCall), &QAction::triggered, this,
                &CommunicationsWindowMenuActions::holdTriggered);
        addAction(ActionShowOwnVideo, SLOT(toggleShowOwnVideo()));
    }
    // The transfer, conference and park entries all need the window's notifications widget;
    // without it none of them exist.
    if (QObject* notifications = windowObject("notificationswidget")) {
        const Kivo::Actions::Helper groups(config());
        // Conference with is made only when calling is enabled for groups; its sub-menu is filled
        // later by appendSessionMenus.
        if (groups.isEnabledForGroup(Kivo::Actions::Action::Call, true, false) ||
            groups.isEnabledForGroup(Kivo::Actions::Action::CallFromPhone, true, false))
            addAction(ActionAddParticipants);
        // The conference New entry runs the notifications widget's slot first and then brings the
        // window forward, in the order of the two connections.
        QAction* conferenceNew = addAction(ActionAddParticipantsNew);
        CHECKED_CONNECT(conferenceNew, SIGNAL(triggered()), notifications, SLOT(addParticipantsTriggered()));
        connectToWindow(conferenceNew, SLOT(showAndActivate()));
        if (configItem(TransferAllowed)) {
            CHECKED_CONNECT(addAction(ActionTransferCall), SIGNAL(triggered()), notifications,
                            SLOT(transferCallTriggered()));
            QAction* transferNew = addAction(ActionTransferCallNew);
            CHECKED_CONNECT(transferNew, SIGNAL(triggered()), notifications, SLOT(transferCallTriggered()));
            connectToWindow(transferNew, SLOT(showAndActivate()));
        }
        addParkAction(notifications);
    }
    // Recording entries exist only for modes 3 to 5. Mode 5 puts Start and Stop in a Record Call
    // sub-menu; modes 3 and 4 get a lone Start entry.
    const int recordMode = m_Session ? m_Session->getCallRecordMode() : 0;
    if (configItem(RecordingEnabled) && recordMode >= 3 && recordMode <= 5) {
        QMenu* recording = nullptr;
        if (recordMode == 5) {
            QAction* submenu = addAction(ActionCallRecordSubmenu);
            // A QAction cannot own a menu widget, so this menu is parentless and is deleted after
            // the action that shows it is destroyed.
            recording = new QMenu();
            connect(submenu, &QObject::destroyed, recording, &QObject::deleteLater);
            submenu->setMenu(recording);
        }
        QAction* start = addAction(ActionCallRecordStart);
        if (m_Session)
            connect(start, &QAction::triggered, m_Session.data(), &CommunicationSession::callRecordClicked);
        if (recording) {
            recording->addAction(start);
            QAction* stop = addAction(ActionCallRecordStop);
            if (m_Session)
                connect(stop, &QAction::triggered, m_Session.data(), &CommunicationSession::callRecordStopClicked);
            recording->addAction(stop);
        }
    }
    if (configItem(ChatHistoryEnabled)) {
        connect(addAction(ActionDeleteChatHistory), &QAction::triggered, this,
                &CommunicationsWindowMenuActions::deleteHistoryTriggered);
        Kivo::Controllers::ChatInterface* chat = m_Session ? m_Session->getChatInterface() : nullptr;
        // Edit Room is made only for a group chat for which isAdHoc and isMyRoomChat are both
        // false.
        if (chat && chat->isGroup() && !chat->isAdHoc() && !chat->isMyRoomChat()) {
            connect(addAction(ActionEditRoom), &QAction::triggered, chat,
                    &Kivo::Controllers::ChatInterface::requestRoomConfiguration);
            // A change of room owner reruns the chat refresh, which shows and enables Edit Room
            // only for the owner.
            CHECKED_CONNECT(chat, SIGNAL(roomOwnerChanged()), this, SLOT(refreshChatSpecificActions()));
        }
    }
    // Everything made up to here starts disabled until a refresh allows it; the three window
    // entries made after this loop stay enabled.
    for (QAction* action : qAsConst(m_Actions))
        action->setEnabled(false);
    addAction(ActionHideAudioOnlyWindow, SLOT(hide()));
    addAction(ActionOpenWindow, SLOT(showAndActivate()));
    QAction* onTop = addAction(ActionAlwaysOnTop, SLOT(alwaysOnTopTriggered()));
    onTop->setCheckable(true);
    onTop->setChecked(false);
    // A checkable action flips its state before triggered is emitted, and this toggle flips it
    // back, so a click alone leaves the mark unchanged.
    connect(onTop, &QAction::triggered, onTop, &QAction::toggle);
    // The first mark follows the window's stay-on-top flag.
    onTop->setChecked(m_Window && (m_Window->windowFlags() & Qt::WindowStaysOnTopHint));
}

void CommunicationsWindowMenuActions::addParkAction(QObject* notifications)
{
    // The Park entry exists only when the window's actionsProvider has a CallPark action; the
    // whole refresh reruns each time that action's enabled state changes.
    const auto* calls = qobject_cast<const Kivo::Actions::Provider*>(windowObject("actionsProvider"));
    m_ParkOffer = calls ? calls->getActionById(Kivo::Actions::Action::CallPark) : nullptr;
    if (!m_ParkOffer)
        return;
    QAction* park = addAction(ActionCallPark, SLOT(showAndActivate()));
    CHECKED_CONNECT(park, SIGNAL(triggered()), notifications, SLOT(callParkTriggered()));
    // The engine offers parking only while a call is in progress: a window made before (a
    // chat that a call joined, a call that rang first) shows the entry once it does.
    park->setVisible(m_ParkOffer->isEnabled());
    connect(m_ParkOffer, &Kivo::Actions::Action::enabledChanged, this,
            &CommunicationsWindowMenuActions::refreshCallSpecificActions);
}

// call() is non-null only with a session, so m_Session is set below. With no call the entry reads
// Start Recording. In NotRecording or RecordingUnavailable, mode 3 reads Pause and other modes
// read Start; Recording reads Pause and RecordingPaused reads Resume.
QString CommunicationsWindowMenuActions::recordingText() const
{
    const CallBasePtr* current = call();
    if (!current)
        return tr("Start Recording");
    switch (current->getCallRecordingState()) {
    case CallBasePtr::RecordingUnavailable:
    case CallBasePtr::NotRecording:
        return m_Session->getCallRecordMode() == 3 ? tr("Pause Recording") : tr("Start Recording");
    case CallBasePtr::Recording:
        return tr("Pause Recording");
    case CallBasePtr::RecordingPaused:
        return tr("Resume Recording");
    default:
        return tr("Start Recording");
    }
}

QString CommunicationsWindowMenuActions::actionText(int id) const
{
    const CallBasePtr* current = call();
    switch (id) {
    // For example, an active call alongside an active chat reads "End communications", a call
    // alone "End Call", a chat alone "End Chat", and any web collaboration reads "End
    // communications"; with none of them the text is empty.
    case ActionEndCommunications: {
        const bool callOn = m_Session && m_Session->callActive();
        const bool chatOn = m_Session && m_Session->chatActive();
        if ((callOn && chatOn) || (m_Session && m_Session->webCollabActive()))
            return tr("End communications");
        if (callOn)
            return tr("End Call");
        return chatOn ? tr("End Chat") : QString();
    }
    case ActionMuteMic:
        return current && current->isMicrophoneMuted() ? tr("Unmute Microphone") : tr("Mute Microphone");
    case ActionHoldCall:
        return current && current->getCallState() == CallBasePtr::OnHold ? tr("Unhold Call") : tr("Hold Call");
    case ActionTransferCall:
        return tr("Transfer to");
    case ActionTransferCallNew:
    case ActionAddParticipantsNew:
        return tr("New");
    case ActionAddParticipants:
        return tr("Conference with");
    case ActionCallPark:
        return tr("Park Call");
    case ActionCallRecordSubmenu:
        return tr("Record Call");
    case ActionCallRecordStart:
        return recordingText();
    case ActionCallRecordStop:
        return tr("Stop Recording");
    case ActionShowOwnVideo:
        // The text follows the window's showOwnVideo property: Hide My Video while it is true.
        return m_Window && m_Window->property("showOwnVideo").toBool() ? tr("Hide My Video") : tr("Show My Video");
    case ActionDeleteChatHistory:
        return tr("Delete Chat History");
    case ActionEditRoom:
        return tr("Edit Room");
    case ActionOpenWindow:
        return tr("Show Window");
    case ActionHideAudioOnlyWindow:
        return tr("Hide Window");
    case ActionAlwaysOnTop:
        return tr("Always on Top");
    default:
        return QString();
    }
}

void CommunicationsWindowMenuActions::retranslate()
{
    // The contact entries' ids must form the one range from ActionJoinRoom to ActionEditProfile
    // for this skip to keep the engine's texts.
    for (auto it = m_Actions.cbegin(); it != m_Actions.cend(); ++it) {
        // The contact entries keep the engine's words.
        if (it.key() < ActionJoinRoom || it.key() > ActionEditProfile)
            it.value()->setText(actionText(it.key()));
    }
}

bool CommunicationsWindowMenuActions::event(QEvent* e)
{
    // Texts are rebuilt when a LanguageChange event reaches this object; the event then goes on to
    // QObject as usual.
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::event(e);
}

// An id with no action, because the configuration or the window did not lead to one being made, is
// skipped without notice.
void CommunicationsWindowMenuActions::setEnabled(int id, bool enabled)
{
    if (QAction* found = action(id))
        found->setEnabled(enabled);
}

void CommunicationsWindowMenuActions::refreshText(int id)
{
    if (QAction* found = action(id))
        found->setText(actionText(id));
}

void CommunicationsWindowMenuActions::connectCallSignals()
{
    // The mute and session-lost signals are connected for the call present at the time of this
    // call; the others come from the session.
    if (!m_Session)
        return;
    const char* refresh = SLOT(refreshCallSpecificActions());
    CHECKED_CONNECT(m_Session.data(),
                    SIGNAL(callStateChanged(Kivo::MediaEngine::CallBasePtr*,
                                            Kivo::MediaEngine::CallBasePtr::CallState)),
                    this, refresh);
    CHECKED_CONNECT(m_Session.data(),
                    SIGNAL(videoStateChanged(Kivo::MediaEngine::CallBasePtr*,
                                             Kivo::MediaEngine::CallBasePtr::CallState)),
                    this, refresh);
    CHECKED_CONNECT(m_Session.data(), SIGNAL(allowedToInviteChanged()), this, refresh);
    CHECKED_CONNECT(m_Session.data(), SIGNAL(callRecordingStateChanged()), this, refresh);
    if (CallBasePtr* current = call()) {
        CHECKED_CONNECT(current, SIGNAL(microphoneMutedChanged()), this, refresh);
        CHECKED_CONNECT(current, SIGNAL(sessionLostChanged()), this, refresh);
    }
}

void CommunicationsWindowMenuActions::refreshCallSpecificActions()
{
    if (!m_Session)
        return;
    const CallBasePtr* current = call();
    // A call whose session is lost is handled like no call at all.
    if (current && !current->isSessionLost()) {
        const bool progress = inProgress(current);
        const bool talking = current->getCallState() == CallBasePtr::InCall;
        const int type = current->getCallType();
        refreshText(ActionEndCommunications);
        setEnabled(ActionEndCommunications, progress);
        refreshText(ActionMuteMic);
        // Muting needs a call in InCall state whose type is neither VyxCall nor VyxConference; a
        // held call cannot be muted from here.
        setEnabled(ActionMuteMic, talking && type != CallBasePtr::VyxCall && type != CallBasePtr::VyxConference);
        refreshText(ActionHoldCall);
        setEnabled(ActionHoldCall, progress);
        const int video = current->getVideoState();
        refreshText(ActionShowOwnVideo);
        // Show My Video needs a video call or video conference whose video state is past calling,
        // ringing and updating and is not NoVideo.
        setEnabled(ActionShowOwnVideo, (type == CallBasePtr::VideoCall || type == CallBasePtr::VideoConference) &&
                                           video != CallBasePtr::NoVideo && video != CallBasePtr::VideoCalling &&
                                           video != CallBasePtr::VideoRinging &&
                                           video != CallBasePtr::VideoUpdating);
        // A session that has an associated first call cannot be transferred.
        const bool transferable = progress && !m_Session->getHasAssociatedFirstCall();
        refreshText(ActionTransferCall);
        setEnabled(ActionTransferCall, transferable);
        setEnabled(ActionTransferCallNew, transferable);
        // The Park entry is visible whenever the engine offers parking, and is enabled only while
        // the call is also in progress.
        const bool parkOffered = m_ParkOffer && m_ParkOffer->isEnabled();
        if (QAction* park = action(ActionCallPark))
            park->setVisible(parkOffered);
        refreshText(ActionCallPark);
        setEnabled(ActionCallPark, progress && parkOffered);
        // Inviting needs a call in progress, the session's permission and a session for which
        // isMyRoomSession is false.
        const bool invitable = progress && m_Session->isAllowedToInvite() && !m_Session->isMyRoomSession();
        refreshText(ActionAddParticipants);
        setEnabled(ActionAddParticipants, invitable);
        setEnabled(ActionAddParticipantsNew, invitable);
        refreshText(ActionCallRecordSubmenu);
        setEnabled(ActionCallRecordSubmenu, talking);
        refreshText(ActionCallRecordStart);
        setEnabled(ActionCallRecordStart, talking);
        const int recording = current->getCallRecordingState();
        refreshText(ActionCallRecordStop);
        // Stop is enabled only during a talking call that is being recorded or is paused.
        setEnabled(ActionCallRecordStop, talking && (recording == CallBasePtr::Recording ||
                                                     recording == CallBasePtr::RecordingPaused));
        return;
    }
    // Without a usable call, End stays enabled only for an active chat, and the listed call
    // entries are disabled.
    refreshText(ActionEndCommunications);
    setEnabled(ActionEndCommunications, m_Session->chatActive());
    for (int id : {ActionHoldCall, ActionShowOwnVideo, ActionTransferCall, ActionTransferCallNew, ActionCallPark,
                   ActionAddParticipants, ActionAddParticipantsNew, ActionCallRecordStart, ActionCallRecordStop})
        setEnabled(id, false);
}

void CommunicationsWindowMenuActions::refreshChatSpecificActions()
{
    // Delete Chat History and Edit Room follow whether a chat is active; Edit Room is also hidden
    // unless the user owns the room.
    const bool chat = m_Session && m_Session->chatActive();
    setEnabled(ActionDeleteChatHistory, chat);
    if (QAction* edit = action(ActionEditRoom)) {
        const Kivo::Controllers::ChatInterface* room = m_Session ? m_Session->getChatInterface() : nullptr;
        const bool owner = chat && room && room->isRoomOwner();
        edit->setVisible(owner);
        edit->setEnabled(owner);
    }
    refreshText(ActionEndCommunications);
    // End is enabled while any of chat, call or web collaboration is active.
    setEnabled(ActionEndCommunications,
               m_Session && (chat || m_Session->callActive() || m_Session->webCollabActive()));
}

void CommunicationsWindowMenuActions::refreshContactSpecificActions()
{
    // For example, a one-to-one session with an unsaved contact enables Add Contact and disables
    // Edit Profile, a saved contact does the opposite, and a group session disables all five
    // contact entries.
    const bool oneToOne = m_Session && !m_Session->isGroup() && !m_Session->isMyRoomSession();
    const bool unsaved = m_Session && isUnsaved(m_Session->getContact());
    setEnabled(ActionAddContact, oneToOne && unsaved);
    for (int id : {ActionViewProfile, ActionJoinRoom, ActionJoinHangout})
        setEnabled(id, oneToOne);
    setEnabled(ActionEditProfile, oneToOne && !unsaved);
}

void CommunicationsWindowMenuActions::sessionStateChanged(CommunicationSession*, unsigned int, unsigned int, bool)
{
    // Any change of session state rechecks only the chat entries.
    refreshChatSpecificActions();
}

void CommunicationsWindowMenuActions::createContactActions()
{
    auto* provider = qobject_cast<Kivo::Actions::Provider*>(windowObject("participantActionsProvider"));
    if (!provider)
        return;
    // The provider's engine actions act on the session's contact, or on none without a session.
    provider->setActionSource(m_Session ? m_Session->getContact() : nullptr);
    ActionsHelper helper(m_Contacts, nullptr);
    for (const auto& entry : ContactEntries) {
        Kivo::Actions::Action* engineAction = provider->getActionById(entry.engineId);
        if (!engineAction)
            continue;
        // The entries of the previous build go: a menu built again must not pile them up.
        delete m_Actions.take(entry.type);
        // When the helper gives no action, the id stays empty and the refresh skips it.
        if (QAction* made = helper.createAction(engineAction, provider, this, ActionsHelper::ContactMenu))
            m_Actions.insert(entry.type, made);
    }
    refreshContactSpecificActions();
}

QMenu* CommunicationsWindowMenuActions::createOptionsMenu()
{
    // The menu has no parent; the caller owns it.
    auto* menu = new QMenu();
    createContactActions();
    if (QAction* hold = action(ActionHoldCall))
        menu->addAction(hold);
    // Only the Conference with and Transfer to holder actions come back, each with a non-empty
    // sub-menu of the other sessions.
    menu->addActions(appendSessionMenus(menu, m_Session, BothKinds, true));
    // The walk in the order of the ids moves Hold and the two sub-menus to their places.
    const bool recordingSubmenu = action(ActionCallRecordSubmenu);
    for (auto it = m_Actions.cbegin(); it != m_Actions.cend(); ++it) {
        const int id = it.key();
        // The New entries reach the menu only inside those sub-menus, and only while enabled.
        if (id == ActionEndCommunications || id == ActionMuteMic || id == ActionTransferCallNew ||
            id == ActionAddParticipantsNew || id == ActionOpenWindow)
            continue;
        // With the Record Call sub-menu, Start and Stop appear only inside it.
        if (recordingSubmenu && (id == ActionCallRecordStart || id == ActionCallRecordStop))
            continue;
        menu->addAction(it.value());
    }
    const auto insertSeparatorBefore = [menu](QAction* before) {
        auto* separator = new QAction(menu);
        separator->setSeparator(true);
        menu->insertAction(before, separator);
    };
    QAction* ownVideo = action(ActionShowOwnVideo);
    // Without a Show My Video entry in the menu, the null pointer makes insertAction put the
    // separator at the end.
    insertSeparatorBefore(ownVideo && menu->actions().contains(ownVideo) ? ownVideo : nullptr);
    for (int id : {ActionJoinRoom, ActionViewProfile}) {
        if (QAction* found = action(id))
            insertSeparatorBefore(found);
    }
    // The window entries get a separator before them, starting at Hide Window when it exists.
    QAction* windowEntry = action(ActionHideAudioOnlyWindow) ? action(ActionHideAudioOnlyWindow)
                                                             : action(ActionAlwaysOnTop);
    if (windowEntry)
        insertSeparatorBefore(windowEntry);
    return menu;
}

QList<QAction*> CommunicationsWindowMenuActions::appendSessionMenus(QMenu* holder, CommunicationSession* session,
                                                                    int kind, bool asSubMenu)
{
    QList<QAction*> result;
    // For example, BothKinds with TransferAllowed off leaves only Conference; a single kind asked
    // for while transfer is off leaves nothing to build.
    QList<int> kinds = kind == BothKinds ? QList<int>{Conference, Transfer} : QList<int>{kind};
    if (!configItem(TransferAllowed))
        kinds.removeAll(Transfer);
    for (int current : qAsConst(kinds)) {
        auto* menu = new QMenu(holder);
        fillSessionMenu(menu, session, current);
        // The window's own New entry joins the list only while a refresh has left it enabled.
        QAction* fresh = action(current == Transfer ? ActionTransferCallNew : ActionAddParticipantsNew);
        if (fresh && fresh->isEnabled())
            menu->addAction(fresh);
        if (asSubMenu) {
            QAction* holderAction = action(current == Transfer ? ActionTransferCall : ActionAddParticipants);
            if (holderAction) {
                // The sub-menu of an earlier build goes with this build: its list is out of date.
                if (QMenu* old = holderAction->menu(); old && old != menu)
                    old->deleteLater();
                // An empty list takes the holder action's sub-menu away and leaves the holder out
                // of the result, so the caller's menu has no such entry.
                if (menu->isEmpty()) {
                    holderAction->setMenu(nullptr);
                    delete menu;
                } else {
                    holderAction->setMenu(menu);
                    result.append(holderAction);
                }
            } else {
                // Without the holder action, made only with the notifications widget and the
                // configuration for it, the list is thrown away.
                delete menu;
            }
        } else if (menu->isEmpty()) {
            delete menu;
        } else {
            for (QAction* entry : menu->actions()) {
                // The entries made for this list go with the holder; the window's own "New"
                // stays the window's, whoever shows it.
                if (entry->parent() == menu)
                    entry->setParent(holder);
                result.append(entry);
            }
            // Entries made for this list were moved to holder and the window's New is not a child
            // of menu, so deleting the menu removes none of the returned entries.
            delete menu;
        }
    }
    return result;
}

void CommunicationsWindowMenuActions::fillSessionMenu(QMenu* menu, CommunicationSession* session, int kind)
{
    // No entries without contacts, without a session or without an active call.
    if (!m_Contacts || !session || !session->callActive())
        return;
    const bool flag = configItem(ContactListDisplayOptions);
    const CallBasePtr* sessionCall = session->getCall();
    // A transfer of an executive call offers the executives list in place of the other sessions.
    if (kind == Transfer && sessionCall && sessionCall->isExecutiveCall()) {
        menu->addActions(createExecutiveMenu(menu, session));
        return;
    }
    const Kivo::Controllers::CommsSessionController* comms = m_Contacts->commsSessionController();
    const QList<CommunicationSession*> others =
        comms ? comms->commsList() : QList<CommunicationSession*>();
    auto* receiver = const_cast<Kivo::Contacts::Contacts*>(m_Contacts.data());
    for (CommunicationSession* other : others) {
        if (other == session)
            continue;
        QString reason;
        // The engine decides which other sessions qualify; the reason it gives is not used here.
        const bool qualifies = kind == Conference ? session->getConferencingOptions(other, flag, reason) != 0
                                                  : session->canTransferWith(other, flag, reason);
        if (!qualifies)
            continue;
        QString text;
        // The label is the contact's display name, otherwise a group label, otherwise the
        // session's jid or, when that is empty, its uri.
        if (const Kivo::Contacts::IContact* contact = other->getContact())
            text = contact->getDisplayName();
        else if (other->isGroup())
            text = tr("Group Communications");
        else
            text = other->jid().isEmpty() ? other->uri() : other->jid();
        // Isolating the text keeps a name in either writing direction from reordering the menu
        // text around it.
        auto* entry = new QAction(BidiText::isolated(text), menu);
        entry->setData(kind == Conference ? Kivo::Actions::Action::Conference : Kivo::Actions::Action::Transfer);
        // The two session uris go on the entry under the controller's keys, with the engine action
        // id as its data, for the contacts object's handler.
        entry->setProperty(Kivo::Controllers::CommsSessionController::getOriginatorKey().toLatin1(), session->uri());
        entry->setProperty(Kivo::Controllers::CommsSessionController::getDestinationKey().toLatin1(), other->uri());
        // An entry whose connection fails is deleted and left out.
        if (!CHECKED_CONNECT(entry, SIGNAL(triggered()), receiver, SLOT(handleCommsCustomActions()))) {
            delete entry;
            continue;
        }
        menu->addAction(entry);
    }
}

QList<QAction*> CommunicationsWindowMenuActions::createExecutiveMenu(QObject* holder, CommunicationSession* session)
{
    QList<QAction*> entries;
    const auto* model = qobject_cast<const QAbstractItemModel*>(windowObject("executivesModel"));
    CallBasePtr* sessionCall = session->getCall();
    if (!model || !sessionCall || !m_Contacts)
        return entries;
    QList<Kivo::Contacts::IContact*> candidates;
    // Each executive contact enters once, in the model's row order.
    for (int row = 0; row < model->rowCount(); ++row) {
        auto* contact =
            qobject_cast<Kivo::Contacts::IContact*>(model->index(row, 0).data(ExecutiveContactRole).value<QObject*>());
        // The user's own row of the list (calls as oneself) is nobody to hand a call to.
        if (contact && contact->isExecutive() && !candidates.contains(contact))
            candidates.append(contact);
    }
    // The remote party must be found among the contacts, or no entry is offered.
    const Kivo::Contacts::IContact* remote = m_Contacts->findByAddress(sessionCall->getRemoteAddress());
    if (!remote)
        return entries;
    const int remoteAt = candidates.indexOf(const_cast<Kivo::Contacts::IContact*>(remote));
    // For example, candidates A, R, B with R as the remote party become R, A, B; the menu then
    // reads R, separator, A, B, separator. A remote party that is already first or not a candidate
    // leaves the order as it is.
    if (remoteAt > 0)
        candidates.move(remoteAt, 0);
    auto* receiver = const_cast<Kivo::Contacts::Contacts*>(m_Contacts.data());
    for (Kivo::Contacts::IContact* candidate : qAsConst(candidates)) {
        if (candidate->getAddress().isEmpty())
            continue;
        auto* entry = new QAction(BidiText::isolated(candidate->getDisplayName()), holder);
        entry->setProperty(Constants::ActionProperty::ExecAddress, candidate->getAddress());
        // Any other executive gets a transfer; the remote party gets a push, handled by the call
        // for a VyxCall and by the contacts object otherwise.
        if (candidate != remote)
            connect(entry, &QAction::triggered, session, &CommunicationSession::transferToExecutive);
        else if (sessionCall->getCallType() == CallBasePtr::VyxCall)
            connect(entry, &QAction::triggered, sessionCall, &CallBasePtr::pushToExecutive);
        else
            CHECKED_CONNECT(entry, SIGNAL(triggered()), receiver, SLOT(pushCallToExecutive()));
        entries.append(entry);
    }
    // The two separators are added only when the holder is a menu and there is at least one entry;
    // one goes after the first entry and one at the end.
    if (auto* menu = qobject_cast<QMenu*>(holder); menu && !entries.isEmpty()) {
        auto* afterFirst = new QAction(menu);
        afterFirst->setSeparator(true);
        entries.insert(1, afterFirst);
        auto* last = new QAction(menu);
        last->setSeparator(true);
        entries.append(last);
    }
    return entries;
}

void CommunicationsWindowMenuActions::endCommunicationsTriggered()
{
    if (!m_Session)
        return;
    // Each kind of communication is ended separately, and only when it is active.
    if (CallBasePtr* current = call(); current && m_Session->callActive())
        current->end(0);
    if (m_Session && m_Session->chatActive())
        m_Session->closeChat();
    if (m_Session && m_Session->webCollabActive())
        m_Session->closeWebcollab();
}

void CommunicationsWindowMenuActions::muteMicrophoneTriggered()
{
    CallBasePtr* current = call();
    if (!current)
        return;
    // The same entry mutes or unmutes, depending on the call's current state.
    if (current->isMicrophoneMuted())
        current->unmute();
    else
        current->mute();
}

void CommunicationsWindowMenuActions::holdTriggered()
{
    if (CallBasePtr* current = call())
        current->toggleHold();
}

void CommunicationsWindowMenuActions::deleteHistoryTriggered()
{
    const Kivo::Settings settings(Kivo::Settings::UserSettings);
    // With the confirmation setting off the history is deleted at once; a missing setting asks
    // first.
    if (!settings.value(Constants::SettingsKey::ConfirmHistoryRecord, true).toBool()) {
        emit deleteChatHistory();
        return;
    }
    // The question keeps the window's stay-on-top flag, so it is not hidden behind the window.
    const bool onTop = m_Window && (m_Window->windowFlags() & Qt::WindowStaysOnTopHint);
    const int answer = Dialogs::MessageWindow::question(tr("Confirm Removal"),
                                                        tr("Are you sure you want to delete the chat history?"),
                                                        false, onTop);
    if (answer == 1)
        emit deleteChatHistory();
}

} // namespace Actions
} // namespace Utils
