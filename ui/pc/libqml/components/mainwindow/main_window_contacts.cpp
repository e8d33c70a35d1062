// What the main window does to the user's contacts and to itself as a desktop window:
// adding and removing contacts and groups, the contact list's sort and filters, always on
// top, closing, size limits and the events of the window system.
#include "libqml/components/mainwindow/main_window.h"

#include "Dialogs/message_window.h"
#include "Providers/factory.h"
#include "Providers/menu_action_provider.h"
#include "Utils/bidi_text.h"
#include "Utils/contact_selection_handler.h"
#include "Utils/Search/search_manager.h"
#include "Widgets/group_name_input.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/components/blf_window/blf_window.h"
#include "libqml/window/qml_view.h"
#include "common/assertions.h"
#include "common/connect_check.h"

#include <Kivo/Configuration/Config.h>
#include <QQmlEngine>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Client.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Controllers/ExecutiveHandler.h>
#include <Kivo/Models/ContactGroupSortProxy.h>
#include <Kivo/Models/Groups.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QQuickItem>

namespace QML {

namespace {

namespace SettingsKey = Constants::SettingsKey;
constexpr int ShowAllContacts = 0;
constexpr int OnlineContactsOnly = 16;

} // namespace

// Only temporary contacts in the selection count as candidates. Each one whose address already
// belongs to a list contact gets an information box naming that contact; each of the others opens
// a contact card of its own. Example: two temporary contacts are selected and one is already
// listed, so the user sees one box and one card. If no temporary contact is selected, whether the
// selection is empty or holds only list contacts, a single card with no contact opens.
void MainWindow::addContactTriggered()
{
    bool candidate = false;
    for (QObject* object : m_ContactSelectionHandler->selection()) {
        auto* contact = qobject_cast<Kivo::Contacts::IContact*>(object);
        if (!contact || !contact->isTemporary())
            continue;
        candidate = true;
        // Without a contact list nothing can match, so the temporary contact goes straight to its
        // card.
        const Kivo::Contacts::IContact* existing = m_Contacts ? m_Contacts->findByAddress(contact->getAddress()) : nullptr;
        if (existing) {
            Dialogs::MessageWindow::showInformation(
                tr("Contact Already Exists"),
                tr("This person is already in your contact list under display name %1")
                    .arg(Utils::BidiText::isolated(existing->getDisplayName())),
                alwaysOnTop());
        } else if (m_Factory) {
            m_Factory->showContactCard(false, contact, false);
        }
    }
    // A failed lookup still counts as a candidate, so the empty card only follows a selection with
    // no temporary contact at all.
    if (!candidate && m_Factory)
        m_Factory->showContactCard(false, nullptr, false);
}

// Every selected object that is an IContact is given the group id. Any other selected object is
// skipped without a message.
void MainWindow::addContactsToGroupTriggered(int groupId)
{
    for (QObject* object : m_ContactSelectionHandler->selection()) {
        if (auto* contact = qobject_cast<Kivo::Contacts::IContact*>(object))
            contact->addToGroup(groupId);
    }
}

// This mirrors addContactsToGroupTriggered, with the same skipping of selected objects that are
// not contacts.
void MainWindow::removeContactsFromGroupTriggered(int groupId)
{
    for (QObject* object : m_ContactSelectionHandler->selection()) {
        if (auto* contact = qobject_cast<Kivo::Contacts::IContact*>(object))
            contact->removeFromGroup(groupId);
    }
}

// Only the Delete key reaches the removal, and with it the question. Any other key is ignored.
void MainWindow::triggerDeleteAction(int key)
{
    if (key == Qt::Key_Delete)
        removeContactsTriggered();
}

void MainWindow::removeContactsTriggered()
{
    // Only contacts of the list can be removed, and only those the question names go: a
    // directory match selected beside them stays where it is.
    const QList<Kivo::Contacts::IContact*> contacts = m_ContactSelectionHandler->selectionAsListContacts();
    // An empty selection or a missing list ends here without any question being shown.
    if (contacts.isEmpty() || !m_Contacts)
        return;
    // The Delete key stands for the menus' entries, which a list of the wrong version greys
    // out: the service would refuse the removal the question asks about.
    if (m_Contacts->isReadOnly()) {
        LOG_INFO << "The contact list is read only: nothing removed";
        return;
    }
    LOG_INFO << "Selected count: " << contacts.size();
    QString text;
    // A single contact is named in the question. Two or more get the general wording.
    if (contacts.size() == 1) {
        text = tr("Are you sure you want to remove %1 from your contact list?")
                   .arg(Providers::Factory::shownName(contacts.first()->getDisplayName()));
    } else {
        text = tr("Are you sure you want to remove the selected contacts from your contact list?");
    }
    // The contacts are kept as QPointer because question() only returns with the user's answer. A
    // contact deleted while it waits becomes null and is skipped below instead of being passed to
    // removeContact.
    QList<QPointer<Kivo::Contacts::IContact>> named;
    for (Kivo::Contacts::IContact* contact : contacts)
        named.append(contact);
    // The user may have switched the question off in the preferences.
    if (Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::ConfirmRemoveContact, true).toBool()) {
        const int answer = Dialogs::MessageWindow::question(tr("Confirm Deletion"), text, true, alwaysOnTop(),
                                                            QDialogButtonBox::Yes | QDialogButtonBox::No, nullptr,
                                                            QDialogButtonBox::No);
        // Only an answer of 1 goes on. m_Contacts is tested again because the list may have gone
        // while the question was open.
        if (answer != 1 || !m_Contacts)
            return;
    }
    for (const QPointer<Kivo::Contacts::IContact>& contact : named) {
        if (contact)
            m_Contacts->removeContact(contact);
    }
}

void MainWindow::displayAddGroup()
{
    // The dialog is created only once. Later calls reuse it and do not connect its signals a
    // second time.
    if (!m_GroupDialog) {
        m_GroupDialog = new Widgets::GroupNameInput(QString(), alwaysOnTop());
        CHECKED_CONNECT(m_GroupDialog, SIGNAL(accepted(QString)), SLOT(groupDialogAccepted(QString)));
        // The dialog closes itself, and so goes, with this window.
        CHECKED_CONNECT(this, SIGNAL(destroyed()), m_GroupDialog, SLOT(close()));
    }
    // Acceptance is set again on every show, because the connection may have changed while the
    // dialog was hidden.
    updateGroupDialogAcceptance();
    m_GroupDialog->show();
    m_GroupDialog->raise();
    m_GroupDialog->activateWindow();
}

// Before the dialog has first been shown there is nothing to update.
void MainWindow::updateGroupDialogAcceptance()
{
    // A group is stored on the service: offline, the dialog keeps its name but takes no OK.
    if (m_GroupDialog)
        m_GroupDialog->setAcceptAllowed(isXmppConnected() && !m_OfflineMode);
}

// With no contact list the name is dropped without a message.
void MainWindow::addNewGroup(const QString& name)
{
    if (m_Contacts)
        m_Contacts->addGroup(name);
}

void MainWindow::groupDialogAccepted(const QString& name)
{
    addNewGroup(name);
}

void MainWindow::contactSortByFirstNameTriggered()
{
    updatePrimarySortField(true);
}

void MainWindow::contactSortByLastNameTriggered()
{
    updatePrimarySortField(false);
}

// The proxies' update takes no argument, so the choice is written to the settings before they are
// asked to sort again.
void MainWindow::updatePrimarySortField(bool firstName)
{
    Kivo::Settings(Kivo::Settings::UserSettings)
        .setValue(SettingsKey::ContactListSort, firstName ? QStringLiteral("first name") : QStringLiteral("last name"));
    m_OwnContactsProxy->updatePrimarySortField();
    m_ContactListProxy->updatePrimarySortField();
    if (m_DirectoryProxy)
        m_DirectoryProxy->updatePrimarySortField();
    if (m_MenuActions) {
        // The two actions are set as a pair, one checked and the other unchecked, so they behave
        // like a radio choice. An id the provider lacks is skipped.
        for (const auto& [id, checked] : {std::make_pair(int(Constants::MenuAction::SortByFirstName), firstName),
                                          std::make_pair(int(Constants::MenuAction::SortByLastName), !firstName)}) {
            if (QAction* action = m_MenuActions->action(id)) {
                action->setCheckable(true);
                action->setChecked(checked);
            }
        }
    }
    // The BLF window is given 0 for first name and 1 for last name.
    if (m_BlfWindow)
        m_BlfWindow->changePrimarySortField(firstName ? 0 : 1);
    // The executive contact signal is only emitted while the session has an executive handler.
    if (m_Session && m_Session->getExecutiveHandler())
        emit executiveCallContactChanged();
    emit primarySortFieldChanged();
}

void MainWindow::showOfflineContactsTriggered(bool show)
{
    // The selection is cleared before the filter changes, because rows it holds may be filtered
    // out.
    if (m_ContactSelectionHandler)
        m_ContactSelectionHandler->clearSelection();
    if (Kivo::Models::Groups* groups = m_Contacts ? m_Contacts->groupsModel() : nullptr)
        groups->setFilter(show ? ShowAllContacts : OnlineContactsOnly);
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(SettingsKey::ContactListShowOfflineContacts, show);
    m_ShowOfflineContacts = show;
    emit showOfflineContactsChanged();
}

void MainWindow::showStatusTriggered(bool show)
{
    m_ShowStatus = show;
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(SettingsKey::ContactListShowPresenceStatus, show);
    emit showStatusChanged();
}

// The toggle reads the stored setting, not the window's state. With nothing stored, the default
// false makes the first call turn always-on-top on. The menu action then follows the new value.
void MainWindow::alwaysOnTopTriggered()
{
    Kivo::Settings settings(Kivo::Settings::UserSettings);
    const bool onTop = !settings.value(SettingsKey::MainWindowAlwaysOnTop, false).toBool();
    setAlwaysOnTop(onTop);
    settings.setValue(SettingsKey::MainWindowAlwaysOnTop, onTop);
    if (QAction* action = m_MenuActions ? m_MenuActions->action(Constants::MenuAction::AlwaysOnTop) : nullptr) {
        action->setCheckable(true);
        action->setChecked(onTop);
    }
}

// Until a view has been reported, help opens on the contacts view.
QString MainWindow::helpContext() const
{
    return m_ActiveView.isEmpty() ? QStringLiteral("contactsView") : m_ActiveView;
}

bool MainWindow::canClose()
{
    // Linux has no pinned taskbar entry to bring a minimised window back: the tray does.
    hide();
    // false refuses the close, so the window and everything it holds stay alive after it is
    // hidden.
    return false;
}

// Width starts at MinimumWidth and grows by the image width of each communication button whose
// config item is on. An image that fails to load adds nothing. Example: two enabled buttons whose
// images are 40 px wide give MinimumWidth + 80.
QSize MainWindow::minimumWindowSize() const
{
    int width = MinimumWidth;
    const std::pair<int, const char*> buttons[] = {
        {TransferButtonItem, ":/windows/MainWindow/ActiveCommunications/activecommunication_transfer_normal.png"},
        {ConferenceButtonItem, ":/windows/MainWindow/ActiveCommunications/activecommunication_conference_normal.png"},
        {ParkButtonItem, ":/windows/MainWindow/ActiveCommunications/activecommunication_park_normal.png"}};
    for (const auto& [item, image] : buttons) {
        if (configItem(item)) {
            const QImage loaded(QString::fromLatin1(image));
            if (!loaded.isNull())
                width += loaded.width();
        }
    }
    // Height grows by the configured banner height only when the banner is enabled. With no client
    // or config it adds 0, and a missing or non-numeric BannerHeight also converts to 0.
    int height = MinimumHeight;
    if (configItem(Constants::ConfigItem::BannerEnabled)) {
        const Kivo::Configuration::Config* config = m_Client ? m_Client->getConfig() : nullptr;
        height += config ? config->value(Constants::ConfigItem::BannerHeight).toInt() : 0;
    }
    return QSize(width, height);
}

QSize MainWindow::maximumWindowSize() const
{
    // The height limit follows the desktop, which is why a screen resize computes both limits
    // again.
    return QSize(MaximumWidth, QApplication::desktop()->height());
}

void MainWindow::screenResized(int, int)
{
    // The new size's arguments are ignored, because setMinMaxSizes works the limits out from
    // scratch.
    setMinMaxSizes();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    // The QML root is told before the base class handles the event. A root without windowResized
    // only makes invokeMethod fail and return false.
    if (QObject* root = sceneRoot())
        QMetaObject::invokeMethod(root, "windowResized");
    Window::resizeEvent(event);
}

void MainWindow::changeEvent(QEvent* event)
{
    // The two group names and the search manager's texts are set in code, so a language change has
    // to translate them again. The base class gets the event afterwards in every case.
    if (event->type() == QEvent::LanguageChange) {
        if (m_OwnContactsGroup)
            m_OwnContactsGroup->setName(tr("Own Contacts"));
        if (m_DirectoryGroup)
            m_DirectoryGroup->setName(tr("Directory"));
        if (m_SearchManager)
            m_SearchManager->retranslate();
    }
    Window::changeEvent(event);
}

QMenu* MainWindow::callAsExecutiveMenu()
{
    // Each call builds a new menu with no parent, connected to callAsExecutiveMenuTriggered.
    auto* menu = new QMenu();
    connect(menu, &QMenu::triggered, this, &MainWindow::callAsExecutiveMenuTriggered);
    // The scene keeps the menu; it goes with the window, never with the scene's garbage.
    QQmlEngine::setObjectOwnership(menu, QQmlEngine::CppOwnership);
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    return menu;
}

void MainWindow::callAsExecutiveMenuTriggered(QAction* action)
{
    // Without a session or an executive handler the asserts return before anything is read.
    ASSERT_RETURN(m_Session);
    Kivo::Controllers::ExecutiveHandler* executives = m_Session->getExecutiveHandler();
    ASSERT_RETURN(executives);
    if (!action || !m_Contacts)
        return;
    // The action's data holds the contact id. An id with no contact changes nothing and emits
    // nothing.
    if (Kivo::Contacts::IContact* contact = m_Contacts->getContact(action->data().toInt())) {
        executives->setExecutiveCallContact(contact);
        emit executiveCallContactChanged();
    }
}

} // namespace QML
