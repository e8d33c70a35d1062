/*
 * Builds the engine's action providers and handles the contact, group, share and Outlook actions
 * the user triggers from them. Every provider it creates sends triggered actions to
 * onActionTriggered and to the session's communication controller, which handles communication
 * actions. The constructor creates the helpers the configuration asks for and connects session
 * signals to them. Configuration is read again on each call through configItem, so it follows
 * whichever session is current. Dialogs are parentless; those shown asynchronously carry what they
 * need, such as a group id, back to the slot that acts on the answer.
 */
#include "Providers/factory.h"

#include "Dialogs/message_window.h"
#include "Providers/config_xml.h"
#include "Providers/media_volume_helper.h"
#include "Providers/profile_picture_helper.h"
#include "Utils/aggregation_enabler.h"
#include "Utils/bidi_text.h"
#include "Utils/communications_window_manager.h"
#include "Utils/desktop_opener.h"
#include "Utils/presence_helper.h"
#include "Utils/session_state_watcher_enabler.h"
#include "Widgets/group_name_input.h"
#include "common/assertions.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/ActionData.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/ContactSynchronizer.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Outlook/OutlookIntegration.h>
#include <Kivo/Presence/IPresenceController.h>
#include <Kivo/Presence/PresenceData.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Sessions/SubSession.h>
#include <Kivo/Settings.h>
#include <Kivo/Vyx/SupplementaryServicesController.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>

namespace Providers {

namespace {

using Kivo::Actions::Action;
using Kivo::Contacts::IContact;

// Configuration items the factory reads.
enum ConfigItem
{
    // Each enumerator is a configuration item number passed to configItem.
    PresenceEnabled = 6,
    CallRetrievalEnabled = 85,
    MediaVolumeEnabled = 100,
    OutlookContactSearch = 180,
    SupplementaryServicesBase1 = 191,
    SupplementaryServicesBase2 = 192,
    // onSupplementaryServicesReady walks every number from the first to the last service
    // inclusive, so any item in between also counts as a service.
    FirstSupplementaryService = 193,
    LastSupplementaryService = 201,
    MultipleSharesAllowed = 296,
    DirectorySyncByImAddress = 361,
    SupplementaryServicesBase3 = 371,
    OutlookCalendar = 391
};

// The session's sub-session kind the call-settings watcher follows: none, reconnection only.
constexpr int CallSettingsWatchedKind = 2;

// The default applies only when the key has never been written.
bool userSettingTrue(const char* key, bool byDefault)
{
    return Kivo::Settings(Kivo::Settings::UserSettings).value(key, byDefault).toBool();
}

// Tells a key that was never written apart from one set to false, so the Outlook questions are
// asked only until the user has answered.
bool userSettingExists(const char* key)
{
    return Kivo::Settings(Kivo::Settings::UserSettings).contains(key);
}

// The contacts a triggered action applies to.
QList<IContact*> contactsOf(Kivo::Actions::Source& source)
{
    // Active communication composites are recognised by their source type; if the cast still
    // fails, the action applies to no one.
    if (source.sourceType() == Kivo::Actions::Source::ActiveCommsComposite) {
        auto* composite = qobject_cast<Kivo::Actions::ActiveCommsSourceComposite*>(&source);
        return composite ? composite->contacts() : QList<IContact*>();
    }
    if (auto* composite = qobject_cast<Kivo::Actions::ContactSourceComposite*>(&source))
        return composite->contacts();
    // A source holding a single contact gives a one-element list; anything else gives an empty
    // list, which onActionTriggered ignores.
    if (auto* contact = qobject_cast<IContact*>(source.sourceObject()))
        return {contact};
    return {};
}

} // namespace

Factory::Factory(Kivo::Sessions::SessionManagerBase* session,
                 Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                 Utils::CommunicationsWindowManager* windowManager, Kivo::Controllers::FtController* fileTransfer)
    : Kivo::Actions::ActionsProviderFactory(session, contacts, nullptr)
    , m_ConfigXml(new ConfigXML(session ? session->getConfig() : nullptr, this))
    , m_ProfilePictureHelper(new ProfilePictureHelper(this))
    , m_Contacts(contacts)
    , m_FileTransferController(fileTransfer)
    , m_CommunicationsWindowManager(windowManager)
{
    Kivo::MediaEngine::CallControllerBase* calls = session ? session->callController() : nullptr;
    Kivo::MediaEngine::IMediaHandlerAudio* audio = calls ? calls->GetMediaHandlerAudio() : nullptr;
    // The volume helper needs the audio handler, so it is created only when a call controller
    // exists and either item is set.
    if ((configItem(CallRetrievalEnabled) || configItem(MediaVolumeEnabled)) && audio)
        m_MediaVolumeHelper = new MediaVolumeHelper(audio, this);

    if (m_FileTransferController) {
        CHECKED_CONNECT(windowManager, SIGNAL(startFileTransfer(Kivo::Controllers::ChatInterface*, const QString&)),
                        m_FileTransferController, SLOT(startFileTransfer(Kivo::Controllers::ChatInterface*, const QString&)));
    }

    if (Kivo::Vyx::SupplementaryServicesController* services =
            session ? session->supplementaryServicesController() : nullptr)
        CHECKED_CONNECT(services, SIGNAL(servicesReady()), this, SLOT(onSupplementaryServicesReady()));

    // Created before any slot can run, because onSupplementaryServicesReady uses it without a null
    // check.
    m_AggregationEnabler = new Utils::AggregationEnabler(this);

    if (configItem(PresenceEnabled)) {
        // The presence helper follows the presence of the contact with id 0; without that contact
        // or its presence, no helper is created.
        IContact* own = m_Contacts ? m_Contacts->getContact(0) : nullptr;
        if (Kivo::Presence::PresenceData* presence = own ? own->getPresence() : nullptr) {
            m_PresenceHelper = new Utils::PresenceHelper(presence, this);
            CHECKED_CONNECT(session, SIGNAL(reconnectionStateChanged(Kivo::Sessions::SessionManagerBase*, bool)),
                            m_PresenceHelper,
                            SLOT(sessionReconnectionStateChanged(Kivo::Sessions::SessionManagerBase*, bool)));
        }
        if (Kivo::Sessions::SubSession* xmpp = session ? session->xmppSubSession() : nullptr) {
            CHECKED_CONNECT(xmpp,
                            SIGNAL(stateChanged(const Kivo::Sessions::SubSession*, Kivo::Sessions::SubSession::State)),
                            SLOT(onXmppConnectStateChanged()));
            // Called once now so the presence menu matches the current state before the first
            // state change arrives.
            onXmppConnectStateChanged();
        }
    }

    if (Kivo::Controllers::CommsSessionController* comms = session ? session->commsSessionController() : nullptr) {
        CHECKED_CONNECT(comms, SIGNAL(groupCommunicationError(int, bool)), this, SLOT(cbGroupCommunicationError(int, bool)));
        // The menu entry would otherwise come to nothing: the user is told where to write instead.
        connect(comms, &Kivo::Controllers::CommsSessionController::emailNotOpened, this,
                [](const QUrl& mail) { Utils::DesktopOpener::tellUnopened(mail, tr("Email")); });
    }
}

Factory::~Factory()
{
    // The map is copied and emptied first, and each card is disconnected from the factory, so
    // nothing a closing card emits reaches the factory while it is being destroyed.
    const QList<QWidget*> cards = m_ContactCards.values();
    m_ContactCards.clear();
    // A session may end while a card's own scene is handling a click: the cards are closed
    // now and go once control is back in the event loop.
    for (QWidget* card : cards) {
        card->disconnect(this);
        card->close();
        card->deleteLater();
    }
}

// Returns false when there is no session, no configuration, or a value that does not convert to
// true.
bool Factory::configItem(int number) const
{
    const Kivo::Sessions::SessionManagerBase* current = session();
    const Kivo::Configuration::Config* config = current ? current->getConfig() : nullptr;
    return config && config->value(number).toBool();
}

Kivo::Actions::Provider* Factory::createActionsProvider(QObject* parent, bool global)
{
    Kivo::Actions::Provider* provider = Kivo::Actions::ActionsProviderFactory::createActionsProvider(parent, global);
    // Connections are made in this order, so the factory's handler runs before the communication
    // controller's for the same action.
    CHECKED_CONNECT(provider, SIGNAL(actionTriggered(Kivo::Actions::ActionData&, Kivo::Actions::Source&)), this,
                    SLOT(onActionTriggered(Kivo::Actions::ActionData&, Kivo::Actions::Source&)));
    if (Kivo::Controllers::CommsSessionController* comms = session() ? session()->commsSessionController() : nullptr) {
        CHECKED_CONNECT(provider, SIGNAL(actionTriggered(Kivo::Actions::ActionData&, Kivo::Actions::Source&)), comms,
                        SLOT(actionTriggered(Kivo::Actions::ActionData&, Kivo::Actions::Source&)));
    }
    CHECKED_CONNECT(provider, SIGNAL(actionConfirmationRequired(Kivo::Actions::Action&)), this,
                    SLOT(onActionConfirmationRequired(Kivo::Actions::Action&)));
    return provider;
}

bool Factory::isAlwaysOnTop() const
{
    // Dialogs stay on top if the user asked for an always-on-top main window or any communication
    // window is on top.
    if (userSettingTrue(Constants::SettingsKey::MainWindowAlwaysOnTop, false))
        return true;
    return m_CommunicationsWindowManager && m_CommunicationsWindowManager->isAnyWindowAlwaysOnTop();
}

void Factory::setAlwaysOnTop(bool onTop)
{
    // Only the presence helper is told; without it, nothing happens.
    if (m_PresenceHelper)
        m_PresenceHelper->setAlwaysOnTop(onTop);
}

void Factory::showProfilePhotosTriggered(bool shown)
{
    m_ProfilePictureHelper->setShowProfilePictures(shown);
}

QString Factory::shownName(const QString& name)
{
    // Names no longer than the limit are kept whole, and longer ones are cut with "..." appended;
    // both are wrapped for bidirectional isolation.
    if (name.length() <= MaxShownNameLength)
        return Utils::BidiText::isolated(name);
    // Never keep half of a character written as a surrogate pair.
    const int cut = name.at(MaxShownNameLength - 1).isHighSurrogate() ? MaxShownNameLength - 1 : MaxShownNameLength;
    return Utils::BidiText::isolated(name.left(cut) + QStringLiteral("..."));
}

void Factory::onActionTriggered(Kivo::Actions::ActionData& data, Kivo::Actions::Source& source)
{
    // Communication actions are left to the communication controller, which receives the same
    // signal.
    if (Action::isCommunicationAction(data.getId()))
        return;
    const QList<IContact*> contacts = contactsOf(source);
    // Contact actions act only on exactly one non-null contact; multiple selections are ignored
    // here.
    if (contacts.size() != 1 || !contacts.first())
        return;
    IContact* contact = contacts.first();
    switch (data.getId()) {
    case Action::CopyPhoneNumber: {
        // The number is taken from the contact property named by the action's property type; an
        // empty value copies nothing.
        const QString number =
            contact->getProperty(Kivo::Contacts::Properties::Key(data.getPropertyType())).toString();
        if (number.isEmpty())
            break;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(number, QClipboard::Clipboard);
        clipboard->setText(number, QClipboard::Selection);
        break;
    }
    case Action::SetFavorite:
        if (m_Contacts)
            m_Contacts->addFavorite(contact->getId());
        break;
    case Action::RemoveFavorite:
        if (m_Contacts)
            m_Contacts->removeFavorite(contact->getId());
        break;
    case Action::ViewProfile:
        showContactCard(false, contact, false);
        break;
    case Action::EditProfile:
        showContactCard(false, contact, true);
        break;
    case Action::AddContact:
        // A contact that is not stored starts a directory lookup, but it is added without waiting,
        // and the lookup updates its properties later.
        if (!contact->isStored())
            synchronizeContact(contact);
        LOG_TRACE << "Adding manually: " << contact->getIdentity();
        if (m_Contacts)
            m_Contacts->addContact(contact, true, false);
        break;
    case Action::Subscribe:
        LOG_TRACE << "Subscribing contact: " << contact->getIdentity();
        contact->subscribe();
        break;
    case Action::Unsubscribe:
        LOG_TRACE << "Unubscribing contact: " << contact->getIdentity();
        contact->unsubscribe();
        break;
    case Action::DeleteContact:
        removeContact(contact);
        break;
    default:
        break;
    }
}

void Factory::synchronizeContact(IContact* contact)
{
    const QString address = contact->getAddress();
    // The lookup runs only when the display name is the start of the address, case-insensitively,
    // e.g. the name "anna" for "Anna@host"; a contact with any other name is left as it is.
    if (address.isEmpty() || !address.startsWith(contact->getDisplayName(), Qt::CaseInsensitive))
        return;
    Kivo::Sessions::SessionManagerBase* current = session();
    auto* synchronizer = new Kivo::Contacts::ContactSynchronizer(
        current ? current->contactSearchController() : nullptr, configItem(DirectorySyncByImAddress), false);
    // The synchronizer deletes itself on error, is deleted by onContactSynchronized when done, and
    // is deleted here if the sync does not start.
    CHECKED_CONNECT(synchronizer, SIGNAL(syncDone()), this, SLOT(onContactSynchronized()));
    CHECKED_CONNECT(synchronizer, SIGNAL(syncError()), synchronizer, SLOT(deleteLater()));
    if (!synchronizer->syncWithDirectory(contact, 0))
        delete synchronizer;
}

void Factory::onContactSynchronized()
{
    auto* synchronizer = qobject_cast<Kivo::Contacts::ContactSynchronizer*>(sender());
    ASSERT_RETURN(synchronizer);
    IContact* contact = synchronizer->getContact();
    // Properties are applied only on a single directory match; with several matches the contact is
    // left unchanged.
    if (contact && !synchronizer->hasMultipleMatches()) {
        // The name was only the address; the directory's name replaces it.
        contact->setProperty(Kivo::Contacts::Properties::DisplayName, QString());
        contact->updateProperties(synchronizer->getProperties());
    }
    synchronizer->deleteLater();
}

void Factory::removeContact(IContact* contact)
{
    if (!contact || !m_Contacts)
        return;
    // The question names the contact by its display name, or by its address when the name is
    // empty.
    const QString name = contact->getDisplayName().isEmpty() ? contact->getAddress() : contact->getDisplayName();
    QPointer<IContact> guarded(contact);
    // With confirmation turned off, the contact is removed straight away.
    if (userSettingTrue(Constants::SettingsKey::ConfirmRemoveContact, true)) {
        const int answer = Dialogs::MessageWindow::question(
            tr("Confirm Deletion"), tr("Are you sure you want to remove %1 from your contact list?").arg(shownName(name)),
            true, isAlwaysOnTop(), QDialogButtonBox::Yes | QDialogButtonBox::No, nullptr, QDialogButtonBox::No);
        // The question waits in an event loop of its own: the contact or the list may be gone.
        if (answer != 1 || !guarded || !m_Contacts)
            return;
    }
    m_Contacts->removeContact(guarded);
}

// Three texts: a failed start names the selection limit; a failed add with a positive limit names
// it; a failed add with a limit of zero or less says no more can be added.
void Factory::cbGroupCommunicationError(int limit, bool adding)
{
    QString text;
    if (!adding) {
        text = tr("Initiating group communication failed. You cannot select more than %1 contacts to start a group "
                  "communication with. Check your selection and try again.")
                   .arg(limit);
    } else if (limit > 0) {
        text = tr("Failed to add contacts to the communication. You cannot add more than %1 contacts to your group "
                  "communication. Check your selection and try again.")
                   .arg(limit);
    } else {
        text = tr("Failed to add contacts to the communication. You cannot add any more contacts to your group "
                  "communication.");
    }
    Dialogs::MessageWindow::showInformation(tr("Error"), text, isAlwaysOnTop());
}

void Factory::onActionConfirmationRequired(Kivo::Actions::Action& action)
{
    // Only desktop sharing asks for confirmation here; for other actions no dialog is shown.
    if (action.getId() != Action::ShareDesktop)
        return;
    const QString text = configItem(MultipleSharesAllowed)
        ? tr("You have selected to start multiple shares. By selecting Yes you will stream your desktop in multiple "
             "communications. Note that ending one sharing session will not end all sharing session. Each session "
             "needs to be closed individually.")
        : tr("Starting a share will end ongoing share. Continue?");
    Dialogs::MessageWindow* window = Dialogs::MessageWindow::showQuestion(tr("Confirm Share"), text, isAlwaysOnTop());
    // The dialog is not modal: accepting triggers the action and rejecting rejects it later, from
    // the dialog's signals.
    CHECKED_CONNECT(window, SIGNAL(messageAccepted(bool)), &action, SLOT(trigger()));
    CHECKED_CONNECT(window, SIGNAL(messageRejected(bool)), &action, SLOT(reject()));
}

Kivo::Contacts::IContact* Factory::senderContact() const
{
    const QAction* action = qobject_cast<QAction*>(sender());
    if (!action || !m_Contacts)
        return nullptr;
    bool ok = false;
    // The id comes from the action's contact-id property; a missing or non-integer property gives
    // no contact.
    const int id = action->property(Constants::ActionProperty::ContactId).toInt(&ok);
    return ok ? m_Contacts->getContact(id) : nullptr;
}

int Factory::senderGroupId() const
{
    const QAction* action = qobject_cast<QAction*>(sender());
    // The group id is kept in the action's data; without an action sender the id is 0.
    return action ? action->data().toInt() : 0;
}

void Factory::addToGroupTriggered()
{
    if (IContact* contact = senderContact())
        contact->addToGroup(senderGroupId());
}

void Factory::removeFromGroupTriggered()
{
    if (IContact* contact = senderContact())
        contact->removeFromGroup(senderGroupId());
}

Kivo::Contacts::IGroup* Factory::senderGroup() const
{
    // A group is looked up only when the sender is an action and the contacts list exists.
    return m_Contacts && qobject_cast<QAction*>(sender()) ? m_Contacts->getGroup(senderGroupId()) : nullptr;
}

void Factory::editGroupTriggered()
{
    Kivo::Contacts::IGroup* group = senderGroup();
    if (!group)
        return;
    // The input is parentless; it closes when the factory is destroyed, and an accepted name goes
    // straight to the group.
    auto* input = new Widgets::GroupNameInput(group->getName(), isAlwaysOnTop(), nullptr);
    CHECKED_CONNECT(input, SIGNAL(accepted(const QString&)), group, SLOT(setName(const QString&)));
    CHECKED_CONNECT(this, SIGNAL(destroyed()), input, SLOT(close()));
    input->show();
}

void Factory::removeGroupTriggered()
{
    Kivo::Contacts::IGroup* group = senderGroup();
    if (!group)
        return;
    // With confirmation turned off, the group is removed at once.
    if (!userSettingTrue(Constants::SettingsKey::ConfirmRemoveGroup, true)) {
        m_Contacts->removeGroup(group->getId());
        return;
    }
    auto* window = new Dialogs::MessageWindow(
        nullptr, tr("Confirm Deletion"),
        tr("Are you sure you want to remove %1 group from your list?").arg(shownName(group->getName())), false,
        QDialogButtonBox::NoButton, isAlwaysOnTop(), false, false);
    window->addButton(tr("Remove Group"), QDialogButtonBox::YesRole, true);
    window->addButton(tr("Cancel"), QDialogButtonBox::NoRole, false);
    // Only the group id travels with the dialog, and removeGroupAccepted looks the group up by
    // that id when the dialog is accepted.
    window->setData(group->getId());
    CHECKED_CONNECT(window, SIGNAL(messageAccepted(bool)), this, SLOT(removeGroupAccepted()));
    window->show();
}

void Factory::removeGroupAccepted()
{
    auto* window = qobject_cast<Dialogs::MessageWindow*>(sender());
    ASSERT_RETURN(window);
    if (m_Contacts)
        m_Contacts->removeGroup(window->data().toInt());
}

void Factory::onXmppConnectStateChanged()
{
    Kivo::Sessions::SessionManagerBase* current = session();
    Kivo::Controllers::IPresenceController* presence = current ? current->presenceController() : nullptr;
    if (!presence)
        return;
    const Kivo::Sessions::SubSession* xmpp = current->xmppSubSession();
    const bool connected = xmpp && xmpp->getState() == Kivo::Sessions::SubSession::Connected;
    // The presence menu stays usable when XMPP is connected or when presence is in offline mode.
    if (m_PresenceHelper && m_PresenceHelper->menu())
        m_PresenceHelper->menu()->setEnabled(connected || presence->getOfflineMode());
}

void Factory::onSupplementaryServicesReady()
{
    Kivo::Sessions::SessionManagerBase* current = session();
    // With no session or no configuration the base requirement counts as met; otherwise all three
    // base items must be set.
    const bool base = !current || !current->getConfig()
        || (configItem(SupplementaryServicesBase1) && configItem(SupplementaryServicesBase2)
            && configItem(SupplementaryServicesBase3));
    const Kivo::Vyx::SupplementaryServicesController* services =
        current ? current->supplementaryServicesController() : nullptr;
    bool anyService = false;
    for (int item = FirstSupplementaryService; item <= LastSupplementaryService; ++item)
        anyService = anyService || configItem(item);
    // Offered only when the controller reports at least one service, the base requirement holds
    // and any service item is set.
    const bool offered = services && services->servicesCount() > 0 && base && anyService;
    auto* watcher = new Utils::SessionStateWatcherEnabler(current, CallSettingsWatchedKind, this);
    m_AggregationEnabler->setSourceEnabled(offered, this);
    watcher->addAggregationEnabler(m_AggregationEnabler);
}

bool Factory::isOutlookQueryNeeded() const
{
    // A question is needed when contact search is configured but the user never chose it, or when
    // the calendar and presence are configured but the calendar choice was never made.
    return (configItem(OutlookContactSearch) && !userSettingExists(Constants::SettingsKey::OutlookSearchEnabled))
        || (configItem(OutlookCalendar) && configItem(PresenceEnabled)
            && !userSettingExists(Constants::SettingsKey::OutlookCalendarEnabled));
}

void Factory::showOutlookFirstRunDialog()
{
    // When nothing needs asking, the accepted signal is emitted at once so callers carry on as if
    // the user had agreed.
    if (!isOutlookQueryNeeded()) {
        emit outlookFirstRunQueryAccepted();
        return;
    }
    Dialogs::MessageWindow* window = Dialogs::MessageWindow::showQuestion(
        tr("Outlook integration"),
        tr("If you have Outlook installed on your computer, you can allow the client to search your Outlook contacts "
           "and observe calendar events. To do this you need to allow %1 to access the information in Outlook.\n\n"
           "You can change these settings later through Preferences in the General tab.\nAllow? ")
            .arg(QCoreApplication::applicationName()),
        isAlwaysOnTop());
    CHECKED_CONNECT(window, SIGNAL(messageAccepted(bool)), this, SIGNAL(outlookFirstRunQueryAccepted()));
    // Each Outlook integration that exists receives the dialog's answer directly.
    connectOutlookIntegrations(window, SIGNAL(accepted(bool, bool)), SLOT(outlookQueryResponse(bool)));
}

void Factory::showOutlookAcceptanceDialog(bool detected)
{
    // Nothing is shown or emitted when Outlook was not detected.
    if (!detected)
        return;
    if (!isOutlookQueryNeeded()) {
        emit readyToProcessOutlook();
        return;
    }
    Dialogs::MessageWindow* window = Dialogs::MessageWindow::showQuestion(
        tr("Outlook detected"),
        tr("Microsoft Outlook was detected in your system. %1 can include Outlook address book in your contacts "
           "search and update your availability based on your Outlook calendar entries.\n\nPlease note that you may "
           "be asked for additional permissions from Outlook if you proceed. These features can be enabled or "
           "disabled later in application preferences.\nDo you want to enable these features? ")
            .arg(QCoreApplication::applicationName()),
        isAlwaysOnTop());
    connectOutlookIntegrations(window, SIGNAL(messageAccepted(bool)), SLOT(outlookCalendarChecked(bool)));
}

void Factory::connectOutlookIntegrations(QObject* window, const char* signal, const char* slot) const
{
    const Kivo::Sessions::SessionManagerBase* current = session();
    // Without a session, no integration is connected.
    if (!current)
        return;
    for (Kivo::Outlook::OutlookIntegration* integration :
         {current->outlookContactsIntegration(), current->outlookCalendarIntegration()}) {
        if (integration)
            CHECKED_CONNECT(window, signal, integration, slot);
    }
}

} // namespace Providers
