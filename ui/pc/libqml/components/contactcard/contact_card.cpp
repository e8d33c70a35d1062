/*
 * Shows one contact in a QML scene and turns the user's view, add and edit actions into requests
 * to the contact list. The constructor picks the contact: the given one when it is a real list
 * contact, else the list's contact with the same address, else a temporary contact the card makes
 * itself. Its properties are loaded into the field values object the scene edits. Save, add and
 * delete set a pending state that makes the card busy until the list's signals report success
 * (contact changed, stored or removed) or failure (error text). Directory look-ups run through the
 * synchronizer, and onSyncDone applies, offers or asks about each match.
 */
#include "libqml/components/contactcard/contact_card.h"

#include "common/constants.h"
#include "common/logging.h"
#include "Dialogs/message_window.h"
#include "libqml/components/contactcard/contact_card_values.h"
#include "libqml/window/qml_view.h"
#include "Models/contact_card_fields_model.h"
#include "Models/ringer_model.h"
#include "Providers/factory.h"
#include "Utils/bidi_text.h"
#include "Utils/presence_helper.h"
#include "Utils/windowmanager.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/ActionData.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/ContactSynchronizer.h>
#include <Kivo/Settings.h>

#include <QKeySequence>
#include <QQmlContext>
#include <QShortcut>

#include <algorithm>
#include <iterator>

namespace QML {

namespace {

using Kivo::Contacts::IContact;
namespace Properties = Kivo::Contacts::Properties;
using Fields = Models::FieldData;

constexpr const char* Scene = "qrc:/windows/ContactCard/ContactCard.qml";

// The fields whose leaving starts a directory look-up, and the property it goes by.
Properties::Key syncKeyOf(int fieldType)
{
    // Only these six field types start a look-up when the user leaves them; any other type maps to
    // Properties::None, which trySyncing takes as no look-up.
    static constexpr int SyncFields[] = {Fields::WorkPhoneField,     Fields::ExtensionField, Fields::MobilePhoneField,
                                         Fields::PersonalPhoneField, Fields::EmailField,     Fields::JidField};
    const bool syncs = std::find(std::begin(SyncFields), std::end(SyncFields), fieldType) != std::end(SyncFields);
    return syncs ? ContactCardValues::keyOf(fieldType) : Properties::None;
}

// Compares as text, so an int 5 and the string "5" count as equal, and a null variant equals an
// empty string.
bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.toString() == b.toString();
}

} // namespace

// m_Values is built from m_Fields; this works because m_Fields is declared, and so initialized,
// before it.
ContactCard::ContactCard(bool conference, Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                         IContact* contact, const Kivo::Configuration::Config* config, Providers::Factory* factory,
                         Kivo::Controllers::ContactSearchController* contactSearch, bool alwaysOnTop,
                         QWidget* parent)
    : Window(alwaysOnTop, parent)
    , m_Contacts(contacts)
    , m_Config(config)
    , m_Conference(conference)
    , m_Factory(factory)
    , m_Fields(new Models::ContactCardFieldsModel(config, this))
    , m_Values(new ContactCardValues(m_Fields, this))
    , m_RingerModel(new Models::RingerModel(this))
{
    Kivo::Contacts::Contacts* list = m_Contacts.data();
    using Action = Kivo::Actions::Action;
    // Every card offers these four actions; only a new contact also gets Add Contact.
    QList<int> accepted{Action::Chat, Action::Call, Action::CallFromPhone, Action::VideoCall};
    IContact* chosen = nullptr;
    bool syncable = true;
    // Three cases: a contact that is neither temporary nor a search result is shown as is;
    // otherwise the list's contact with the same address; otherwise a new temporary one. Example:
    // a search result whose address is already in the list shows the list's contact.
    if (contact && !contact->isTemporary() && !contact->isSearchResult()) {
        chosen = contact;
    } else if (IContact* stored = (contact && list) ? list->findByAddress(contact->getAddress()) : nullptr) {
        chosen = stored;
    } else {
        // A new contact lives with the card until the list stores a copy of it.
        chosen = list ? list->createTemporaryContact(this) : new IContact(-1, QString(), this);
        // A given temporary or search-result contact not found in the list lends its details to
        // the new contact, which then never starts a directory look-up.
        if (contact) {
            chosen->updateProperties(contact->properties());
            syncable = false;
        } else {
            // With no contact given, the card opens empty for adding.
            m_AddMode = true;
        }
        if (conference)
            chosen->setProperty(Properties::Conference, true);
        accepted.append(Action::AddContact);
    }
    // Without a factory there is no actions provider, so addToList can only report that the
    // contact cannot be added.
    if (m_Factory) {
        m_ActionsProvider = m_Factory->createActionsProvider(this, true);
        m_ActionsProvider->setAcceptedActions(accepted, true);
        connect(m_ActionsProvider, &Kivo::Actions::Provider::actionTriggered, this,
                &ContactCard::contactActionTriggered);
    }
    // Runs before m_SyncingPossible is worked out, because readOnlyMode reads m_Contact's id.
    useContact(chosen);

    // Look-ups need a list contact or a blank new one, a writable list, a search controller, and a
    // contact that is not read-only.
    m_SyncingPossible = syncable && list && !list->isReadOnly() && contactSearch && !readOnlyMode();
    if (m_SyncingPossible) {
        m_Synchronizer = new Kivo::Contacts::ContactSynchronizer(contactSearch, xmppEnabled(), false, this);
        connect(m_Synchronizer, &Kivo::Contacts::ContactSynchronizer::syncDone, this, &ContactCard::onSyncDone);
        // Outside an add, a failed look-up turns off further look-ups; during an add, the
        // connection made in addContact reruns addContact instead.
        connect(m_Synchronizer, &Kivo::Contacts::ContactSynchronizer::syncError, this, [this] {
            if (!m_AddPending)
                setSyncingPossible(false);
        });
        // A contact being viewed is checked against the directory at once with key 0; in add mode
        // look-ups wait until trySyncing asks for them.
        if (!m_AddMode)
            m_Synchronizer->syncWithDirectory(m_Contact, 0);
    }

    if (list) {
        connect(list, &Kivo::Contacts::Contacts::requestFailed, this, &ContactCard::onRequestFailed);
        // The buttons that change the contact follow whether the service takes changes.
        connect(list, &Kivo::Contacts::Contacts::readOnlyChanged, this, &ContactCard::contactChanged);
        // Both handlers close the card once their event concerns the card's own contact.
        connect(list, &Kivo::Contacts::Contacts::contactStored, this, &ContactCard::onContactStored);
        connect(list, &Kivo::Contacts::Contacts::contactRemoved, this, &ContactCard::onContactRemoved);
    }

    setWindowTitle();
    auto* closeShortcut = new QShortcut(QKeySequence(QKeySequence::Close), this);
    connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);
    resize(minimumWindowSize());
}

ContactCard::~ContactCard() = default;

bool ContactCard::activate()
{
    // Without a factory the scene gets a null presence helper.
    QObject* presenceHelper = m_Factory ? m_Factory->presenceHelper() : nullptr;
    view()->rootContext()->setContextProperty(Constants::ContextProperty::PresenceHelper, presenceHelper);
    view()->rootContext()->setContextProperty(Constants::ContextProperty::RingerModel, m_RingerModel);
    // The window is positioned even when loading fails; the caller learns of the failure from the
    // result.
    const bool loaded = loadQML(QLatin1String(Scene));
    if (!loaded)
        LOG_ERROR << "Loading " << Scene << " failed";
    Utils::WindowManager::positionCascadingWindow(this);
    return loaded;
}

void ContactCard::useContact(IContact* contact)
{
    // Drops every connection from the old contact to the card, so its name and change signals stop
    // reaching it.
    if (m_Contact)
        m_Contact->disconnect(this);
    m_Contact = contact;
    if (m_ActionsProvider)
        m_ActionsProvider->setActionSource(contact);
    if (contact) {
        connect(contact, &IContact::displayNameChanged, this, qOverload<>(&ContactCard::setWindowTitle));
        connect(contact, &IContact::changed, this, &ContactCard::onContactChanged);
    }
    // Called with null, the values are loaded from no contact.
    m_Values->load(contact);
    // Also notifies readOnlyMode and the contact property, which depend on m_Contact.
    emit contactChanged();
}

void ContactCard::setAddMode(bool on)
{
    // Emits even when the mode does not change.
    m_AddMode = on;
    setWindowTitle();
    emit addModeChanged();
}

void ContactCard::setEditMode(bool on)
{
    // Entering edit mode is refused for a read-only contact; leaving it is always allowed.
    if (on && readOnlyMode()) {
        LOG_INFO << "A read-only contact is not edited";
        return;
    }
    m_EditMode = on;
    // Entering edit mode reloads the fields from the contact, so editing starts from its current
    // values.
    if (on)
        m_Values->load(m_Contact);
    emit editModeChanged();
    // groupingsChanged is emitted later from the event loop, not within this call.
    QMetaObject::invokeMethod(this, &ContactCard::groupingsChanged, Qt::QueuedConnection);
}

bool ContactCard::readOnlyMode() const
{
    // Read-only when there is no list, when the list takes no changes, or when the contact's id is
    // 0.
    return !m_Contacts || m_Contacts->isReadOnly() || (m_Contact && m_Contact->getId() == 0);
}

bool ContactCard::xmppEnabled() const
{
    // Both configuration readers give false once the configuration object is gone.
    return m_Config && m_Config->value(XmppItem).toBool();
}

bool ContactCard::directoryMatchIsAutomatic() const
{
    return m_Config && m_Config->value(DirectoryMatchItem).toString() == QLatin1String("automatic");
}

bool ContactCard::alwaysOnTop() const
{
    return m_Factory && m_Factory->isAlwaysOnTop();
}

QAbstractItemModel* ContactCard::fieldsModel() const
{
    return m_Fields;
}

QAbstractItemModel* ContactCard::actionsProvider() const
{
    return m_ActionsProvider;
}

QObject* ContactCard::fieldValues() const
{
    return m_Values;
}

QString ContactCard::helpContext() const
{
    if (m_AddMode)
        return m_Conference ? QStringLiteral("addConference") : QStringLiteral("addContact");
    return QStringLiteral("editContact");
}

QSize ContactCard::minimumWindowSize() const
{
    return QSize(MinimumWidth, MinimumHeight);
}

QString ContactCard::shownName(const QString& name)
{
    // The same question is asked from the contact list's menu: the name is cut the same way.
    return Providers::Factory::shownName(name);
}

void ContactCard::setWindowTitle()
{
    // The add title is shown only while the card can add; otherwise the contact's name is isolated
    // so right-to-left text does not reorder the title. With no contact and no add mode the title
    // stays as it was.
    if (m_AddMode && !readOnlyMode())
        setTitle(m_Conference ? tr("Add Conference Contact") : tr("Add Contact"));
    else if (m_Contact)
        setTitle(Utils::BidiText::isolated(m_Contact->getDisplayName()));
}

void ContactCard::setPending(Pending pending)
{
    // Each of these three setters emits only on a real change.
    if (pending == m_Pending)
        return;
    m_Pending = pending;
    emit busyChanged();
}

void ContactCard::setErrorText(const QString& text)
{
    if (text == m_ErrorText)
        return;
    m_ErrorText = text;
    emit errorTextChanged();
}

void ContactCard::setSyncingPossible(bool possible)
{
    if (possible == m_SyncingPossible)
        return;
    m_SyncingPossible = possible;
    emit syncingPossibleChanged();
}

void ContactCard::showMessageBox(const QString& title, const QString& text)
{
    Dialogs::MessageWindow::showWarning(title, text, alwaysOnTop());
}

bool ContactCard::checkIfContactExists()
{
    // Without a contact or a list there is nothing to compare with.
    if (!m_Contact || !m_Contacts)
        return false;
    // The IM address is tried first, then the contact's own address.
    IContact* found = m_Contacts->findByAddress(m_Contact->getProperty(Properties::Jid).toString());
    if (!found)
        found = m_Contacts->findByAddress(m_Contact->getAddress());
    // A hit counts only when it is another contact already in the list, not the card's contact or
    // a temporary one.
    if (!found || found == m_Contact || found->isTemporary())
        return false;
    Dialogs::MessageWindow* box = Dialogs::MessageWindow::showInformation(
        tr("Error Adding Contact"),
        tr("A contact in your contact list with the same IM Address has been found (%1). Please enter a different "
           "IM Address to add a new contact.")
            .arg(Utils::BidiText::isolated(found->getDisplayName())),
        alwaysOnTop());
    // For a typed-in contact, accepting the message clears its addresses so the user can enter
    // another.
    if (box && !m_Contact->isSearchResult())
        connect(box, &Dialogs::MessageWindow::messageAccepted, this, &ContactCard::clearContactJid);
    return true;
}

void ContactCard::clearContactJid()
{
    // Only a contact that is not yet stored is cleared.
    if (!m_Contact || m_Contact->isStored())
        return;
    // Both are cleared because addContact copies the IM address into an empty address.
    m_Contact->updateProperties({{Properties::Jid, QString()}, {Properties::Address, QString()}});
    m_Values->load(m_Contact);
}

void ContactCard::save()
{
    // Ignored outside edit mode, without a contact, or while a request is pending.
    if (!m_EditMode || !m_Contact || isBusy())
        return;
    const Properties::Map changes = m_Values->changes(*m_Contact);
    // Nothing to send, or no right to send it: the card just leaves edit mode.
    if (readOnlyMode() || changes.isEmpty()) {
        setEditMode(false);
        return;
    }
    setErrorText(QString());
    // A contact that is not stored takes the changes locally and needs no answer.
    if (!m_Contact->isStored()) {
        m_Contact->updateProperties(changes);
        setEditMode(false);
        return;
    }
    // Kept so onContactChanged can tell when the service has taken every change. Example:
    // {FirstName: "Ann"} ends the wait once the contact's first name reads "Ann".
    m_Saved = changes;
    setPending(Pending::Saving);
    m_Contact->updateProperties(changes);
}

void ContactCard::cancel()
{
    if (m_AddMode) {
        close();
        return;
    }
    setErrorText(QString());
    setEditMode(false);
    // setEditMode(false) does not reload, so this step discards the user's edits.
    m_Values->load(m_Contact);
}

void ContactCard::addContact()
{
    if (!m_Contact || isBusy())
        return;
    setErrorText(QString());
    Properties::Map values = m_Values->values();
    // The IM address reaches the contact unless it has an address of its own.
    if (values.value(Properties::Address).toString().isEmpty())
        values.insert(Properties::Address, values.value(Properties::Jid));
    // The values go into the temporary contact first, because the duplicate check reads its
    // addresses.
    m_Contact->updateProperties(values);
    if (checkIfContactExists())
        return;
    if (directoryMatchIsAutomatic())
        setAddMode(false);
    // The first add with look-ups possible starts one and marks the add as pending. The look-up's
    // result or error calls addContact again, which then goes to addToList. UniqueConnection keeps
    // repeated calls from connecting twice.
    if (m_SyncingPossible && !m_AddPending) {
        m_AddPending = true;
        connect(m_Synchronizer, &Kivo::Contacts::ContactSynchronizer::syncError, this, &ContactCard::addContact,
                Qt::UniqueConnection);
        setSyncingPossible(false);
        // If no look-up starts, the contact is added at once.
        if (!m_Synchronizer->syncWithDirectory(m_Contact, 0))
            addToList();
        return;
    }
    addToList();
}

void ContactCard::addToList()
{
    if (!m_Contact)
        return;
    // A contact that is not temporary is already in the list: the card only announces it and
    // closes.
    if (!m_Contact->isTemporary()) {
        emit contactAdded();
        close();
        return;
    }
    // The action is disabled while the list takes no changes: its trigger would do nothing. The
    // button is hidden then, but a directory look-up may end after the list stopped taking
    // changes: the user learns that the addition did not happen.
    const Kivo::Actions::Action* add =
        m_ActionsProvider ? m_ActionsProvider->getActionById(Kivo::Actions::Action::AddContact) : nullptr;
    // A disabled or missing action, or a trigger that fails, leaves an error in the card.
    if (!add || !add->isEnabled() || !m_ActionsProvider->triggerAction(Kivo::Actions::Action::AddContact))
        setErrorText(tr("The contact cannot be added."));
}

void ContactCard::contactActionTriggered(Kivo::Actions::ActionData& data, Kivo::Actions::Source&)
{
    // The engine asked the service to store the contact: the card waits for its answer and
    // announces the addition once the contact is stored.
    if (data.getId() == Kivo::Actions::Action::AddContact && m_Contact && m_Contact->isTemporary())
        setPending(Pending::Adding);
}

void ContactCard::toggleFavorite()
{
    // Only a stored contact of a writable list can change its favorite state.
    if (!m_Contact || !m_Contact->isStored() || readOnlyMode())
        return;
    if (m_Contact->isFavorite())
        m_Contacts->removeFavorite(m_Contact->getId());
    else
        m_Contacts->addFavorite(m_Contact->getId());
}

void ContactCard::deleteContact()
{
    if (!m_Contact || !m_Contact->isStored() || readOnlyMode() || isBusy())
        return;
    // Without a stored setting the user is asked.
    const bool confirm =
        Kivo::Settings(Kivo::Settings::UserSettings).value(Constants::SettingsKey::ConfirmRemoveContact, true).toBool();
    if (confirm) {
        const QPointer<ContactCard> self(this);
        const int answer = Dialogs::MessageWindow::question(
            tr("Confirm Deletion"),
            tr("Are you sure you want to remove %1 from your contact list?").arg(shownName(m_Contact->getDisplayName())),
            true, alwaysOnTop(), QDialogButtonBox::Yes | QDialogButtonBox::No, nullptr, QDialogButtonBox::No);
        // The question runs its own event loop: the card or its contact may be gone after it.
        if (!self || !m_Contact || answer != 1)
            return;
    }
    setErrorText(QString());
    // Stays busy until onContactRemoved closes the card or onRequestFailed reports the refusal.
    setPending(Pending::Removing);
    m_Contacts->removeContact(m_Contact);
}

void ContactCard::importFromDirectory()
{
    // There is no synchronizer when look-ups were not possible at construction.
    if (!m_Synchronizer)
        return;
    QString title;
    QString text;
    if (m_AddMode) {
        // In add mode the question names the matched person from the directory's details.
        const Properties::Map match = m_Synchronizer->getProperties();
        title = tr("Match Found");
        text = (xmppEnabled() ? tr("A matching contact with the same IM Address was found in the directory. Do you "
                                   "want to overwrite this contact's information with the information of %1 %2 "
                                   "from the directory?")
                              : tr("A matching contact with the same contact information was found in the "
                                   "directory. Do you want to overwrite this contact's information with the "
                                   "information of %1 %2 from the directory?"))
                   .arg(Utils::BidiText::isolated(match.value(Properties::FirstName).toString()),
                        Utils::BidiText::isolated(match.value(Properties::LastName).toString()));
    } else {
        title = tr("Import Information");
        text = tr("Do you want to overwrite this contact's information with the information from the directory?");
    }
    Dialogs::MessageWindow* box =
        Dialogs::MessageWindow::showQuestion(title, text, alwaysOnTop(), QDialogButtonBox::No);
    if (!box)
        return;
    box->addButton(tr("Overwrite"), QDialogButtonBox::YesRole, true);
    // The second flag of the answer is not used.
    connect(box, &Dialogs::MessageWindow::accepted, this,
            [this](bool accepted, bool) { matchFoundDialogAnswered(accepted); });
}

void ContactCard::matchFoundDialogAnswered(bool overwrite)
{
    // Declining during a pending add resumes it; with m_AddPending set, addContact goes on to
    // addToList.
    if (!overwrite) {
        if (m_AddPending)
            addContact();
        return;
    }
    if (!m_Contact || !m_Synchronizer)
        return;
    const Properties::Map match = m_Synchronizer->getProperties();
    m_Contact->updateProperties(match);
    // A stored contact changes once the service takes the change; the fields being edited
    // show the directory's details now, so that Save keeps them rather than the old texts.
    if (!m_Contact->isStored())
        m_Values->load(m_Contact);
    else if (m_EditMode)
        m_Values->take(match);
    // Once imported, the offer to import is withdrawn.
    if (m_ImportFromDirectoryPossible) {
        m_ImportFromDirectoryPossible = false;
        emit importFromDirectoryPossibleChanged();
    }
    QMetaObject::invokeMethod(this, &ContactCard::groupingsChanged, Qt::QueuedConnection);
}

void ContactCard::trySyncing(int fieldType)
{
    // Look-ups run only while adding, only until one has ended or been turned off, and only with a
    // contact.
    if (!m_AddMode || !m_SyncingPossible || !m_Synchronizer || !m_Contact)
        return;
    const Properties::Key key = syncKeyOf(fieldType);
    if (key == Properties::None)
        return;
    // The trimmed value goes into the contact so the look-up can read it.
    m_Contact->setProperty(key, m_Values->valueOf(fieldType).trimmed());
    // With IM addresses enabled only the IM address field starts a look-up, and only when no list
    // contact has it already. Example: leaving the email field then stores the email but starts no
    // look-up.
    if (xmppEnabled() && (fieldType != Fields::JidField || checkIfContactExists()))
        return;
    // The key tells the synchronizer which property to search by.
    m_Synchronizer->syncWithDirectory(m_Contact, key);
}

void ContactCard::onSyncDone()
{
    // Several matches: a pending add goes on without the directory's details, add mode tells the
    // user, and viewing does nothing. This path leaves look-ups possible.
    if (m_Synchronizer->hasMultipleMatches()) {
        if (m_AddPending)
            addContact();
        else if (m_AddMode)
            Dialogs::MessageWindow::showInformation(
                tr("Multiple Matches Found"),
                tr("Multiple matching contacts were found in the directory. To make sure you import the correct "
                   "information, please search the directory by name and add a contact from the search results."),
                alwaysOnTop());
        return;
    }
    // An automatic match is applied without asking, and a pending add then goes straight to the
    // list.
    if (directoryMatchIsAutomatic()) {
        matchFoundDialogAnswered(true);
        if (m_AddPending)
            addToList();
    } else if (m_AddMode) {
        importFromDirectory();
    } else if (!m_ImportFromDirectoryPossible && m_Contact) {
        // Offered only when the directory knows something the contact does not.
        const Properties::Map match = m_Synchronizer->getProperties();
        // Example: the directory holds an email while the contact's email is empty; the values
        // differ, so the import is offered.
        const bool news = std::any_of(match.keyBegin(), match.keyEnd(), [this, &match](Properties::Key key) {
            return !sameValue(m_Contact->getProperty(key), match.value(key));
        });
        if (news) {
            m_ImportFromDirectoryPossible = true;
            emit importFromDirectoryPossibleChanged();
        }
    }
    // Every other result ends look-ups for this card.
    setSyncingPossible(false);
}

void ContactCard::onContactChanged()
{
    if (m_Pending == Pending::Saving) {
        // The wait ends only when every saved key reads back its saved value, so an unrelated
        // change arriving first does not end it.
        const bool saved = std::all_of(m_Saved.keyBegin(), m_Saved.keyEnd(), [this](Properties::Key key) {
            return sameValue(m_Contact->getProperty(key), m_Saved.value(key));
        });
        if (saved) {
            setPending(Pending::Nothing);
            setEditMode(false);
        }
    }
    // Outside edit mode the fields follow the contact, except for the temporary contact being
    // added, whose property changes must not overwrite what the user is typing.
    if (!m_EditMode && (!m_AddMode || !m_Contact->isTemporary()))
        m_Values->load(m_Contact);
}

void ContactCard::onRequestFailed(int id, const QString& text)
{
    // Failures of other contacts are ignored.
    if (!m_Contact || id != m_Contact->getId())
        return;
    // Whatever was pending ends, and the service's text is shown.
    setPending(Pending::Nothing);
    setErrorText(text);
}

void ContactCard::onContactStored(int temporaryId, IContact* contact)
{
    // Acts only while adding, and only for the temporary id of the card's own contact.
    if (m_Pending != Pending::Adding || !m_Contact || temporaryId != m_Contact->getId())
        return;
    setPending(Pending::Nothing);
    // The stored contact replaces the temporary one before contactAdded, so receivers of that
    // signal see it through contact().
    useContact(contact);
    emit contactAdded();
    close();
}

void ContactCard::onContactRemoved(int id)
{
    // The card closes when its contact is removed, whether by this card or elsewhere.
    if (m_Contact && id == m_Contact->getId())
        close();
}

} // namespace QML
