/*
 * Builds the application's main window: it assembles the item models, selection handlers, action
 * providers and helpers that the QML scene shows, wires them to the session's engine controllers
 * and to menu actions, and hands them to the scene as context properties. The constructor creates
 * everything in a fixed order, because later steps read members set by earlier ones. activate()
 * then publishes those objects and loads the scene, so it has to run after construction. Many
 * slots just forward to MainWindowServices, MenuHandler or the Timeline, while the window itself
 * keeps shared state such as offline mode, the active view and My Room readiness and reports
 * changes through notify signals. Window geometry and the own-presence panel state are saved in
 * the destructor and read back at the next start.
 */
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/components/blf_window/blf_window.h"

#include "Models/dialpad_buttons_model.h"
#include "Models/error_info_model.h"
#include "Models/left_pane_buttons_model.h"
#include "Models/timeline_tabs_model.h"
#include "Providers/config_xml.h"
#include "Providers/factory.h"
#include "Providers/menu_action_provider.h"
#include "Utils/active_comms_drag_drop_handler.h"
#include "Dialogs/message_window.h"
#include "Utils/active_selection_handler.h"
#include "Utils/badge_handler.h"
#include "Utils/communication_session_ui_helper.h"
#include "Utils/communications_window_manager.h"
#include "Utils/desktop_opener.h"
#include "Utils/contact_selection_handler.h"
#include "Utils/call_settings_toolbar_helper.h"
#include "Utils/chat_room_actions.h"
#include "Utils/window_manager_chat_helper.h"
#include "Utils/qobject_language_change.h"
#include "Utils/main_window_services.h"
#include "Utils/menu_handler.h"
#include "Utils/myroom_helper.h"
#include "Utils/presence_helper.h"
#include "Utils/Search/search_manager.h"
#include "Utils/timeline_selection_handler.h"
#include "Utils/timeline_ui_helper.h"
#include "Utils/web_button_ui_helper.h"
#include "Providers/media_volume_helper.h"
#include "Utils/windowmanager.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/components/contactmouseover/contact_mouse_over.h"
#include "libqml/items/focus_helper.h"
#include "libqml/web_module.h"
#include "libqml/window/qml_view.h"
#include "Providers/profile_picture_helper.h"
#include "Dialogs/file_dialog.h"
#include "Widgets/group_name_input.h"

#include <Kivo/Actions/Provider.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Client.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/ExecutiveHandler.h>
#include <Kivo/Controllers/GuestHelper.h>
#include <Kivo/Controllers/MessagesSource.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Models/ActiveCommsFilter.h>
#include <Kivo/Models/ActiveCommsModel.h>
#include <Kivo/Models/ChatRoomsFilter.h>
#include <Kivo/Models/ContactGroupSortProxy.h>
#include <Kivo/Models/Groups.h>
#include <Kivo/Models/SearchGroups.h>
#include <Kivo/Models/SelectionHandler.h>
#include <Kivo/Models/Timeline.h>
#include <Kivo/Presence/PresenceData.h>
#include <Kivo/Models/TimelineFilter.h>
#include <Kivo/MyRoom/Controller.h>
#include <Kivo/Services/SessionServices.h>
#include <Kivo/Services/WebButtonHandler.h>
#include <Kivo/Services/Xmpp/XmppGuestHandler.h>
#include <Kivo/Presence/IPresenceController.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QShortcut>

#include <memory>

namespace QML {

namespace {

using Kivo::Actions::Action;
namespace MenuAction = Constants::MenuAction;
namespace SettingsKey = Constants::SettingsKey;

// The engine actions the main window's buttons offer for a selection or a typed number.
const QList<int> CommunicationActionIds = {Action::Chat,        Action::Call,        Action::CallFromPhone,
                                           Action::VideoCall,   Action::ViewProfile, Action::EditProfile};

// Reads the interface language from application settings and falls back to "en" when the key has
// never been written. Both the web button setup and preferencesChanged() call it, so the web
// buttons follow the same language at start and after a change.
QString activeLanguage()
{
    return Kivo::Settings(Kivo::Settings::ApplicationSettings)
        .value(SettingsKey::LanguageActive, QStringLiteral("en"))
        .toString();
}

} // namespace

// Builds every model and helper in dependency order. The session and contacts are looked up first.
// The contact models come before the left pane, so a restored Directory view can use them.
// createActions() and createHistory() run before createMenuHandler(), which reads the action
// sources and the timeline. Client, factory, menu actions and window manager may each be null, and
// the steps below test them before use.
MainWindow::MainWindow(Kivo::Client* client, Providers::Factory* factory, Providers::MenuActionProvider* menuActions,
                       Kivo::Databases::Comms* commsDatabase, Utils::CommunicationsWindowManager* windowManager,
                       bool alwaysOnTop, QWidget* parent)
    : Window(alwaysOnTop, parent)
    , m_Client(client)
    , m_MenuActions(menuActions)
    , m_Factory(factory)
    , m_CommsDatabase(commsDatabase)
    , m_WindowManager(windowManager)
    , m_Services(new Utils::MainWindowServices(client, factory, this))
{
    // The session and its contacts manager are taken once here. m_Session and m_Contacts stay null
    // when there is no client or the client has no session.
    if (Kivo::Sessions::SessionManagerBase* session = client ? client->getSession() : nullptr) {
        m_Session = session;
        m_Contacts = session->contactsManager();
    }
    // Created even when m_Contacts is null, so commsSessionUiHelper() returns a helper after
    // construction in every case.
    m_SessionTexts = new Utils::CommunicationSessionUiHelper(m_Contacts, this);
    if (m_Contacts) {
        const Kivo::Contacts::Contacts* contacts = m_Contacts.data();
        // A search result the user added stays in the results, marked as added.
        connect(contacts, &Kivo::Contacts::Contacts::contactStored, this, [this](int temporaryId) {
            // The list holds each temporary id once. A repeated contactStored for an id already
            // listed neither appends nor notifies, so addedContactsChanged fires only when the
            // list grows.
            if (m_AddedContacts.contains(temporaryId))
                return;
            m_AddedContacts.append(temporaryId);
            emit addedContactsChanged();
        });
        // The list's heading of the contacts in no group is the engine's text in our language.
        Utils::QObjectLanguageChange::registerObject(m_Contacts->groupsModel());
    }
    // The scene fills and shows the menu callAsExecutiveMenu() returns.
    qRegisterMetaType<QMenu*>();
    createShortcuts();
    setSuppressSystemMenu(true);
    // The status display starts off when the user setting has never been written. Later changes
    // come through the ShowStatus menu action wired in connectMenuActions().
    m_ShowStatus = Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::ContactListShowPresenceStatus, false).toBool();
    // The own-presence panel can only start expanded when the extended contacts feature is
    // configured; otherwise the stored value is ignored. The destructor writes back whatever the
    // panel state is at close.
    m_OwnPresenceExpanded = configItem(ExtendedContactsItem)
                            && Kivo::Settings(Kivo::Settings::UserSettings)
                                   .value(SettingsKey::MainWindowOwnPresenceExpanded, false)
                                   .toBool();
    setTitle(QCoreApplication::applicationName());
    // Needs m_Session and m_Contacts, which are set above. It does nothing unless the web button
    // feature is configured.
    createWebButton();

    // Builds the active-communications model chain that activate() later hands to the scene.
    createActiveCommunications();
    // The window manager is optional. Without it, the voicemail checks and sort-field changes this
    // window emits reach no one.
    if (m_WindowManager) {
        connect(this, SIGNAL(checkVoiceMails()), m_WindowManager, SLOT(checkVoiceMails()));
        connect(this, SIGNAL(primarySortFieldChanged()), m_WindowManager, SIGNAL(primarySortFieldChanged()));
        // The manager is set up before this window exists: a room the user just created
        // shows in this window's list of rooms.
        if (Utils::WindowManagerChatHelper* chats = m_WindowManager->getChatHelper())
            connect(chats, SIGNAL(projectRoomCreated()), this, SLOT(showRoomsList()), Qt::UniqueConnection);
    }
    if (client) {
        // A connection change refreshes offline mode and group dialog acceptance in
        // onXmppConnectStateChanged(). Roster arrival is forwarded unchanged as this window's own
        // signal.
        connect(client, &Kivo::Client::xmppConnectStateChanged, this, &MainWindow::onXmppConnectStateChanged);
        connect(client, &Kivo::Client::xmppRosterReceivedChanged, this, &MainWindow::xmppRosterReceivedChanged);
    }
    // Order matters here. createContactModels() sets m_DirectoryGroups, which the left-pane
    // restore below reads. createActions() makes the action sources createMenuHandler() needs, and
    // createHistory() makes the timeline that createMenuHandler() connects its clear-history
    // signals to.
    createContactModels();
    createActions();
    createHistory();

    m_ErrorInfoModel = new Models::ErrorInfoModel(m_Session, factory ? factory->getWebcollabEnabler() : nullptr, this);
    // Whenever the comms session watcher's enabler changes, the error model re-checks whether a
    // new communication may start. The error model is built with a null enabler when there is no
    // factory.
    if (factory && factory->getCommsSessionWatcherEnabler()) {
        CHECKED_CONNECT(factory->getCommsSessionWatcherEnabler(), SIGNAL(enable(const Kivo::Actions::Enabler*)),
                        m_ErrorInfoModel, SLOT(allowedToStartNewCommsSessionChanged()));
    }
    const Kivo::Configuration::Config* sessionConfig = m_Session ? m_Session->getConfig() : nullptr;
    // Buttons appear in ascending order of their PositionRole value, not of their row. For
    // example, a button at position 1 shows before one at position 3, whatever their rows in the
    // source model.
    m_LeftPaneButtons = new Models::LeftPaneButtonsModel(sessionConfig, this);
    m_LeftPaneButtonsSorted = new QSortFilterProxyModel(this);
    m_LeftPaneButtonsSorted->setSourceModel(m_LeftPaneButtons);
    m_LeftPaneButtonsSorted->setSortRole(Models::LeftPaneButtonsModel::PositionRole);
    m_LeftPaneButtonsSorted->sort(0, Qt::AscendingOrder);
    // If the user last left the Directory view, the contact list reopens on the directory results.
    // This needs enterprise search, because m_DirectoryGroups is null without it. It also makes
    // isSearching() true from the start.
    if (m_LeftPaneButtons->lastActiveView() == Models::LeftPaneButtonsModel::DirectoryButton && m_DirectoryGroups)
        setContactListSource(m_DirectoryGroups);

    // These three depend on m_MenuActions and the session, and each returns early when its inputs
    // are missing.
    connectMenuActions();
    createMenuHandler();
    connectGuestActions();
    // The toolbar asks for a specific settings page through the overload that takes a page. The
    // menu's call-settings action uses the overload without arguments, which opens the general
    // page.
    m_CallSettingsToolbar = new Utils::CallSettingsToolbarHelper(m_Session, this);
    connect(m_CallSettingsToolbar, SIGNAL(openCallSettings(Utils::CallSettingsPage)), this,
            SLOT(openCallSettings(Utils::CallSettingsPage)));
    connectServiceActions();
    if (factory)
        m_SessionTexts->setCallServicesEnabler(factory->getCallServicesEnabler());
    // The executives model is fetched only when the executives feature is configured and contacts
    // are available; otherwise m_ExecutivesModel is not set here.
    if (configItem(ExecutivesItem) && m_Contacts) {
        LOG_INFO << "Creating executives model";
        m_ExecutivesModel = m_Contacts->getModel(Kivo::Contacts::Contacts::Executives);
    }
    connectSessionEvents();

    // A single-shot timer fires once per start, and starting it again before it fires restarts the
    // interval. So of several quick starts, only the last one reaches searchTextChangedDelayed(),
    // SearchDelayMs after it.
    m_SearchTimer.setSingleShot(true);
    m_SearchTimer.setInterval(SearchDelayMs);
    connect(&m_SearchTimer, &QTimer::timeout, this, &MainWindow::searchTextChangedDelayed);
    // m_MenuHandler stays null without a session, and then a click on the frame icon opens no
    // application menu.
    if (m_MenuHandler)
        connect(this, &Window::windowFrameIconClicked, m_MenuHandler, &Utils::MenuHandler::openApplicationMenu);
}

// Stores position and size in application settings and the own-presence panel state in user
// settings. restoreGeometry() and the constructor read these back next time.
MainWindow::~MainWindow()
{
    Kivo::Settings application(Kivo::Settings::ApplicationSettings);
    application.setValue(SettingsKey::MainWindowPosX, pos().x());
    application.setValue(SettingsKey::MainWindowPosY, pos().y());
    application.setValue(SettingsKey::MainWindowSizeW, geometry().width());
    application.setValue(SettingsKey::MainWindowSizeH, geometry().height());
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(SettingsKey::MainWindowOwnPresenceExpanded, m_OwnPresenceExpanded);
    // Ends any search in progress while the models the search manager was given still exist. Child
    // objects are deleted only after this body returns.
    if (m_SearchManager)
        m_SearchManager->clearSearch();
    // The team window is deleted explicitly here. If it was already destroyed, the guarded pointer
    // yields null and deleting null does nothing.
    delete m_BlfWindow.data();
    // The contact card was created without a parent in createMenuHandler(), so no parent deletes
    // it. It is null when there was no factory.
    delete m_ContactMouseOver;
}

// The handler starts with "en" and is switched at once to the configured language;
// preferencesChanged() repeats that switch when the preference changes. Link clicks inside web
// button pages surface as this window's qomxLinkClicked signal.
void MainWindow::createWebButton()
{
    if (!configItem(WebButtonItem))
        return;
    m_WebButtonHandler = new Kivo::Services::WebButtonHandler(m_Session, m_Client ? m_Client->getConfig() : nullptr,
                                                              m_Contacts, QStringLiteral("en"), this);
    m_WebButtonHandler->setActiveLanguage(activeLanguage());
    m_WebButtonUiHelper = new Utils::WebButtonUiHelper(m_WebButtonHandler, this);
    CHECKED_CONNECT(m_WebButtonUiHelper, SIGNAL(qomxLinkClicked(const QString&)),
                    SIGNAL(qomxLinkClicked(const QString&)));
}

void MainWindow::connectSessionEvents()
{
    Kivo::Services::SessionServices* services = m_Session ? m_Session->services() : nullptr;
    // Rooms are refetched on a chat server change only when project rooms are enabled in the
    // session config. Even then, clearAndFetchRooms() acts only while the rooms view is shown.
    if (services && sessionConfigItem(Constants::ConfigItem::ProjectRoomsEnabled))
        CHECKED_CONNECT(services, SIGNAL(mucServerChanged(QString)), SLOT(clearAndFetchRooms()));
    Kivo::Controllers::CommsSessionController* comms = m_Session ? m_Session->commsSessionController() : nullptr;
    if (!comms)
        return;
    // When audio-only calls are configured to show the window, background activation is not wired,
    // and the controller never reaches handleBackgroundActivation().
    if (!configItem(Constants::ConfigItem::ShowWindowForAudioOnlyCall)) {
        LOG_TRACE << "Connect signaling for background activation.";
        CHECKED_CONNECT(comms, SIGNAL(handleBackgroundActivationChange()), SLOT(handleBackgroundActivation()));
    }
    // Dropping something onto a communication also clears whatever search text the user typed.
    CHECKED_CONNECT(comms, SIGNAL(droppedOnCommunication()), SLOT(clearSearchField()));
}

// Each menu action is optional; an id the provider has no action for is skipped.
void MainWindow::connectServiceActions()
{
    if (!m_MenuActions)
        return;
    if (QAction* callSettings = m_MenuActions->action(MenuAction::CallSettings))
        connect(callSettings, SIGNAL(triggered()), this, SLOT(openCallSettings()));
    if (QAction* testCall = m_MenuActions->action(MenuAction::TestCall))
        connect(testCall, SIGNAL(triggered()), this, SLOT(testCallTriggered()));
    if (QAction* queues = m_MenuActions->action(MenuAction::Queues))
        CHECKED_CONNECT(queues, SIGNAL(triggered()), SLOT(showCallCenterAgentDialog()));
}

// The page is passed unchanged to the services, which open the dialog.
void MainWindow::openCallSettings(Utils::CallSettingsPage page)
{
    m_Services->openCallSettings(page);
}

void MainWindow::openCallSettings()
{
    openCallSettings(Utils::GeneralPage);
}

// Runs when the session services announce presence rules. The services decide whether the rules
// can be used, and only then is a configure entry added to the presence menu and linked to the
// rules window. It is wired only when extended contacts and presence rules are both configured.
void MainWindow::presenceRulesEnabled()
{
    if (!m_Services->enablePresenceRules())
        return;
    Utils::PresenceHelper* presence = m_Factory ? m_Factory->presenceHelper() : nullptr;
    if (!presence)
        return;
    presence->addConfigureAction();
    CHECKED_CONNECT(presence, SIGNAL(configureActionTriggered()), SLOT(showPresenceRulesWindow()));
}

void MainWindow::showPresenceRulesWindow()
{
    // This slot and the ones below only forward to MainWindowServices, which carries out the
    // request.
    m_Services->showPresenceRulesWindow();
}

void MainWindow::showXmppDebugConsole()
{
    m_Services->showXmppDebugConsole();
}

void MainWindow::showCallCenterAgentDialog()
{
    m_Services->showCallCenterAgentDialog();
}

void MainWindow::testCallTriggered()
{
    m_Services->testCall();
}

void MainWindow::crash()
{
    // A fatal error: written to stderr and the crash record, then the program aborts.
    qFatal("A crash was asked for");
}

void MainWindow::connectGuestActions()
{
    // The guest join links of My Room: the menu actions only name the request, My Room
    // carries it out.
    Kivo::MyRoom::Controller* myRoom = m_Session ? m_Session->myroomController() : nullptr;
    // All three are required. m_Session is known to be non-null here, because myRoom was obtained
    // from it.
    if (!m_MenuActions || !myRoom || !m_Session->guestHandler())
        return;
    if (QAction* copy = m_MenuActions->action(MenuAction::CopyGuestJoinLink))
        connect(copy, &QAction::triggered, this, &MainWindow::copyGuestJoinLink);
    if (QAction* reset = m_MenuActions->action(MenuAction::ResetGuestJoinLink))
        CHECKED_CONNECT(reset, SIGNAL(triggered()), myRoom, SLOT(resetInvitation()));
}

// Asks My Room for an invitation and puts only the guest link from the answer onto the clipboard.
void MainWindow::copyGuestJoinLink()
{
    Kivo::MyRoom::Controller* myRoom = m_Session ? m_Session->myroomController() : nullptr;
    Kivo::Services::Xmpp::XmppGuestHandler* guests = m_Session ? m_Session->guestHandler() : nullptr;
    if (!myRoom || !guests)
        return;
    // Only the answer to this request goes to the clipboard; an invitation's own request
    // copies the whole invitation.
    auto answer = std::make_shared<QMetaObject::Connection>();
    *answer = connect(guests, &Kivo::Services::Xmpp::XmppGuestHandler::invitationGenerated, this,
                      [answer](const QString&, const QString& link) {
                          // Disconnects on the first invitationGenerated, whatever link it
                          // carries. The shared pointer is captured by value, so the lambda can
                          // reach its own connection handle, which is assigned only after
                          // connect() returns.
                          QObject::disconnect(*answer);
                          // An empty link is logged and leaves the clipboard unchanged. The
                          // connection is already gone, so trying again needs a new request.
                          if (link.isEmpty()) {
                              LOG_WARNING << "The room gave no guest link";
                              return;
                          }
                          QGuiApplication::clipboard()->setText(link, QClipboard::Clipboard);
                      });
    // Called after the connection exists, so even an invitationGenerated emitted synchronously
    // inside this call is caught.
    myRoom->copyInvitation();
}

// The shortcuts use the application context, so they fire while any window of the application has
// focus, not only this one. The crash shortcut needs the CrashingEnabled application setting
// (default off), and the chat debug console needs extended contacts. The session debug window
// shortcut is installed in every case.
void MainWindow::createShortcuts()
{
    if (Kivo::Settings(Kivo::Settings::ApplicationSettings).value(SettingsKey::CrashingEnabled, false).toBool()) {
        auto* crashing = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10), this);
        crashing->setContext(Qt::ApplicationShortcut);
        CHECKED_CONNECT(crashing, SIGNAL(activated()), SLOT(crash()));
    }
    if (configItem(ExtendedContactsItem)) {
        auto* console = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), this);
        console->setContext(Qt::ApplicationShortcut);
        CHECKED_CONNECT(console, SIGNAL(activated()), SLOT(showXmppDebugConsole()));
    }
    Kivo::Services::SessionServices* services = m_Session ? m_Session->services() : nullptr;
    // Presence rules are wired only when both features are configured and the session has
    // services.
    if (configItem(ExtendedContactsItem) && configItem(PresenceRulesItem) && services)
        CHECKED_CONNECT(services, SIGNAL(presenceRulesEnabled()), SLOT(presenceRulesEnabled()));
    auto* debug = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this);
    debug->setContext(Qt::ApplicationShortcut);
    connect(debug, &QShortcut::activated, this, &MainWindow::showSessionDebugWindow);
}

// Builds the chain: session controller, then ActiveCommsModel, then the sorted ActiveCommsFilter,
// then a SelectionHandler. The expanded state is read from the filter once, here. The model's
// selectActiveSession and this window's signal of the same name both lead to the same lookup.
void MainWindow::createActiveCommunications()
{
    Kivo::Controllers::CommsSessionController* comms = m_Session ? m_Session->commsSessionController() : nullptr;
    m_ActiveCommsModel = new Kivo::Models::ActiveCommsModel(comms, this);
    m_ActiveCommsFilter = new Kivo::Models::ActiveCommsFilter(this);
    m_ActiveCommsFilter->setSourceModel(m_ActiveCommsModel);
    m_ActiveCommsFilter->sort(0, Qt::AscendingOrder);
    m_ActiveCommExpanded = m_ActiveCommsFilter->getOpen();
    m_ActiveModel = new Kivo::Models::SelectionHandler(m_ActiveCommsFilter, Kivo::Models::SelectionHandler::ActiveCommunicationItem, this);
    auto* selection = new QItemSelectionModel(m_ActiveModel, this);
    m_ActiveSelectionHandler = new Utils::ActiveSelectionHandler(m_ActiveModel, selection, this);
    connect(selection, &QItemSelectionModel::selectionChanged, this, &MainWindow::activeSelectionChanged);
    // The handler is given the same selection model that ActiveSelectionHandler uses, so both work
    // on one selection.
    m_ActiveModel->setSelectionModel(selection);
    connect(m_ActiveCommsModel, &Kivo::Models::ActiveCommsModel::selectActiveSession, m_ActiveSelectionHandler,
            &Utils::ActiveSelectionHandler::activeSelectionSessionLookup);
    connect(this, &MainWindow::selectActiveSession, m_ActiveSelectionHandler,
            &Utils::ActiveSelectionHandler::activeSelectionSessionLookup);
}

// Builds the sources the contact list can show: own-contacts search results, the full contact list
// and, when enterprise search exists, the directory. Own contacts and directory results are each
// wrapped in a SearchGroups with a named group heading, and sorting is ascending on column 0. The
// list shows one source at a time through m_ContactModel, and isSearching() tells which by
// comparing that source.
void MainWindow::createContactModels()
{
    const Kivo::Configuration::Config* config = m_Client ? m_Client->getConfig() : nullptr;
    QAbstractItemModel* ownContacts = m_Contacts ? m_Contacts->getModel(3, true) : nullptr;
    m_OwnContactsFilter = new Kivo::Models::SearchFilter(ownContacts, this);
    // Matching ignores case, so "ann" also finds "Ann".
    m_OwnContactsFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_OwnContactsGroups = new Kivo::Models::SearchGroups(config, this);
    m_OwnContactsGroup = m_OwnContactsGroups->addSearchModel(m_OwnContactsFilter);
    // addSearchModel may return null, and then no heading is set.
    if (m_OwnContactsGroup)
        m_OwnContactsGroup->setName(tr("Own Contacts"));
    m_OwnContactsProxy = new Kivo::Models::ContactGroupSortProxy(m_OwnContactsGroups, this);
    m_OwnContactsProxy->sort(0, Qt::AscendingOrder);
    // m_ContactModel starts on this proxy, so the list opens on the full contact list unless the
    // Directory view is restored.
    m_ContactListProxy = new Kivo::Models::ContactGroupSortProxy(m_Contacts ? m_Contacts->getModel(1) : nullptr, this);
    m_ContactListProxy->sort(0, Qt::AscendingOrder);

    if (QAbstractItemModel* online = m_Contacts ? m_Contacts->getModel(17) : nullptr) {
        // The count is not stored anywhere. Every insert or removal emits the notify signal, and
        // onlineContactsCount() reads the row count fresh.
        connect(online, &QAbstractItemModel::rowsInserted, this, &MainWindow::onlineContactsCountChanged);
        connect(online, &QAbstractItemModel::rowsRemoved, this, &MainWindow::onlineContactsCountChanged);
    }

    m_ContactModel = new Kivo::Models::SelectionHandler(m_ContactListProxy, Kivo::Models::SelectionHandler::ContactItem, this);
    auto* selection = new QItemSelectionModel(m_ContactModel, this);
    m_ContactSelectionHandler = new Utils::ContactSelectionHandler(m_ContactModel, selection, m_Contacts, this);
    connect(selection, &QItemSelectionModel::selectionChanged, this, &MainWindow::contactSelectionChanged);
    m_ContactModel->setSelectionModel(selection);

    // The search manager feeds the own-contacts groups. When createEnterpriseSearch() returns
    // null, m_DirectoryProxy, m_DirectoryGroups and m_DirectoryGroup all stay null.
    m_SearchManager = new Utils::Search::SearchManager(m_OwnContactsGroups, m_Session, this);
    if (QAbstractItemModel* directory = m_SearchManager->createEnterpriseSearch()) {
        m_DirectoryProxy = new Kivo::Models::ContactGroupSortProxy(directory, this);
        m_DirectoryProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
        m_DirectoryProxy->sort(0, Qt::AscendingOrder);
        m_DirectoryGroups = new Kivo::Models::SearchGroups(config, this);
        m_DirectoryGroup = m_DirectoryGroups->addSearchModel(m_DirectoryProxy);
        if (m_DirectoryGroup) {
            m_DirectoryGroup->setName(tr("Directory"));
            // The directory heading shows a searching state while an enterprise lookup runs.
            connect(m_SearchManager, SIGNAL(enterpriseSearching(bool)), m_DirectoryGroup, SLOT(setSearching(bool)));
        }
    }
    m_FavoriteModel = m_Contacts ? m_Contacts->getModel(0x1003) : nullptr;
}

void MainWindow::createActions()
{
    // Both source composites start empty. The provider offers only CommunicationActionIds and
    // checks them against the contact sources.
    m_ActiveSources = new Kivo::Actions::ActiveCommsSourceComposite({}, this);
    m_ContactSources = new Kivo::Actions::ContactSourceComposite({}, this);
    m_ActionsProvider = m_Factory ? m_Factory->createActionsProvider(this, true) : new Kivo::Actions::Provider(this);
    m_ActionsProvider->setAcceptedActions(CommunicationActionIds, false);
    m_ActionsProvider->setActionSource(m_ContactSources);
    // actionTriggered also carries a Source argument that commActionTriggered does not take. A
    // string-based connect allows a slot with fewer arguments.
    connect(m_ActionsProvider, SIGNAL(actionTriggered(Kivo::Actions::ActionData&, Kivo::Actions::Source&)), this,
            SLOT(commActionTriggered(Kivo::Actions::ActionData&)));
    if (m_Contacts) {
        // This temporary contact is flagged as a search result and exists only when contacts are
        // available.
        m_NumberContact = m_Contacts->createTemporaryContact(this);
        m_NumberContact->setSearchResult(true);
    }
    // The dialpad buttons are a sorted view over the same provider, so they offer the same
    // actions.
    m_DialpadButtons = new Models::DialpadButtonsModel(this);
    m_DialpadButtons->setSourceModel(m_ActionsProvider);
    m_DialpadButtons->sort(0, Qt::AscendingOrder);
}

void MainWindow::createHistory()
{
    const Kivo::Configuration::Config* sessionConfig = m_Session ? m_Session->getConfig() : nullptr;
    // Visual voicemail off gives NoVoiceMail. With it on, VoiceMailWithVideoItem chooses
    // VideoVoiceMail; otherwise AudioVoiceMail is used.
    int voiceMailType = Kivo::Models::Timeline::NoVoiceMail;
    if (sessionConfigItem(Constants::ConfigItem::VisualVoiceMailEnabled))
        voiceMailType = sessionConfigItem(VoiceMailWithVideoItem) ? Kivo::Models::Timeline::VideoVoiceMail
                                                                   : Kivo::Models::Timeline::AudioVoiceMail;
    Kivo::MediaEngine::CallControllerBase* calls = m_Session ? m_Session->callController() : nullptr;
    m_Timeline = new Kivo::Models::Timeline(m_Contacts, m_CommsDatabase,
                                            m_Session ? m_Session->vyxCallHistoryController() : nullptr, calls,
                                            voiceMailType, sessionConfigItem(Constants::ConfigItem::CommsDatabase), this);
    // Voice mails play at the volume the user gives calls, and not while the output is mute.
    if (Providers::MediaVolumeHelper* volume = m_Factory ? m_Factory->mediaVolumeHelper() : nullptr) {
        CHECKED_CONNECT(volume, SIGNAL(systemMuteChanged(bool)), m_Timeline, SLOT(mediaMuteChanged(bool)));
        CHECKED_CONNECT(volume, SIGNAL(systemVolumeChanged(int)), m_Timeline, SLOT(mediaVolumeChanged(int)));
    }
    // Playback pauses on any new call, incoming or outgoing.
    if (calls) {
        CHECKED_CONNECT(calls, SIGNAL(outgoingCall(Kivo::MediaEngine::Call)), m_Timeline, SLOT(pauseMedia()));
        CHECKED_CONNECT(calls, SIGNAL(incomingCall(Kivo::MediaEngine::Call)), m_Timeline, SLOT(pauseMedia()));
    }
    CHECKED_CONNECT(this, SIGNAL(fetchCallLogs()), m_Timeline, SLOT(fetchCallLogs()));
    // A fax opens in the desktop's default handler for the local file path the timeline reports.
    connect(m_Timeline, &Kivo::Models::Timeline::faxReady, this,
            [](const QString& path) { Utils::DesktopOpener::open(QUrl::fromLocalFile(path), tr("Fax")); });
    // The voicemail failure messages and the helper that shows them exist only with visual
    // voicemail. The failure slots check for the helper, so otherwise they do nothing.
    if (sessionConfigItem(Constants::ConfigItem::VisualVoiceMailEnabled)) {
        CHECKED_CONNECT(m_Timeline, SIGNAL(voicemailDeleteFailed()), SLOT(deleteVoicemailsFailed()));
        CHECKED_CONNECT(m_Timeline, SIGNAL(voicemailSetReadStatusFailed()),
                        SLOT(settingVoicemailsReadStatusFailed()));
        m_TimelineUiHelper = new Utils::TimelineUiHelper(this);
    }
    m_TimelineTabs = new Models::TimeLineTabsModel(sessionConfig, this);
    m_TimelineTabsSorted = new QSortFilterProxyModel(this);
    m_TimelineTabsSorted->setSourceModel(m_TimelineTabs);
    m_TimelineTabsSorted->setSortRole(Models::TimeLineTabsModel::PositionRole);
    m_TimelineTabsSorted->sort(0, Qt::AscendingOrder);
    const int initial = m_TimelineTabs->initialFilterType();
    // Only filter types 0 to 2 are taken from the tabs model. Any other value falls back to 0: for
    // example, -1 or 5 gives 0, while 2 stays 2.
    setTimelineFilter(initial >= 0 && initial <= 2 ? initial : 0);
    // Offline contacts are shown when the user setting has never been written.
    showOfflineContactsTriggered(
        Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::ContactListShowOfflineContacts, true).toBool());

    // m_TimelineFilter is read only after the filter type has been applied above.
    m_TimelineModel = new Kivo::Models::SelectionHandler(m_TimelineFilter, Kivo::Models::SelectionHandler::TimelineEntryItem, this);
    auto* selection = new QItemSelectionModel(m_TimelineModel, this);
    m_TimelineSelectionHandler = new Utils::TimelineSelectionHandler(m_TimelineModel, selection, this);
    connect(selection, &QItemSelectionModel::selectionChanged, this, &MainWindow::timelineSelectionChanged);
    m_TimelineModel->setSelectionModel(selection);

    QObject* messages = m_Session ? m_Session->messagesSource() : nullptr;
    // Badge counts come from the timeline and, when the session has one, from its messages source.
    m_BadgeHandler = new Utils::BadgeHandler(m_Timeline, messages, this);
}

void MainWindow::createMenuHandler()
{
    // Without a session, m_MenuHandler and m_ContactMouseOver stay null, and the methods that use
    // them check for that.
    if (!m_Session)
        return;
    // The rooms list's menu: entering, configuring and deleting rooms of the chat service.
    Utils::ChatRoomActions* roomActions = nullptr;
    if (Kivo::Controllers::XmppChatController* chats = m_Session->xmppChatController())
        roomActions = new Utils::ChatRoomActions(m_Session->commsSessionController(), chats,
                                                 m_WindowManager ? m_WindowManager->getChatHelper() : nullptr, this);
    m_MenuHandler = new Utils::MenuHandler(m_Session, m_Factory, m_MenuActions, m_Session->getConfig(), m_ActiveSources,
                                           m_ContactSources, roomActions, m_WindowManager, this);
    // This and connectMenuActions() read the same always-on-top user setting, so the menu
    // handler's check mark and the action agree at start.
    m_MenuHandler->setActionChecked(
        MenuAction::AlwaysOnTop,
        Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::MainWindowAlwaysOnTop, false).toBool());
    // The handler's signals go to this window's slots, or straight to the timeline for the
    // clear-missed operations.
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(openMenu(QMenu*)), SLOT(openMenu(QMenu*)));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(commActionTriggered(Kivo::Actions::ActionData&)),
                    SLOT(commActionTriggered(Kivo::Actions::ActionData&)));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(startMyRoom()), SIGNAL(startMyRoom()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(copyMyRoomInvitation()), SLOT(copyInvitation()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(emailMyRoomInvitation()), SLOT(sendInvitation()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(changeAvatarTriggered()), SLOT(changeAvatar()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(clearAvatarTriggered()), SLOT(clearAvatar()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(addContactTriggered()), SLOT(addContactTriggered()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(addGroupTriggered()), SLOT(displayAddGroup()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(addContactsToGroup(int)), SLOT(addContactsToGroupTriggered(int)));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(removeContactsFromGroup(int)),
                    SLOT(removeContactsFromGroupTriggered(int)));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(removeContactsTriggered()), SLOT(removeContactsTriggered()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(deleteVoiceMails()), SLOT(deleteVoiceMails()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(clearMissedHistory()), m_Timeline, SLOT(clearMissedHistory()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(clearMissedChats()), m_Timeline, SLOT(clearMissedChatItems()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(clearMissedCalls()), m_Timeline, SLOT(clearMissedCalls()));
    CHECKED_CONNECT(m_MenuHandler, SIGNAL(clearUnreadVoiceMails()), m_Timeline, SLOT(clearUnreadVoiceMails()));

    if (m_Factory) {
        // A top-level tool tip: no parent, deleted with the window.
        m_ContactMouseOver = new ContactMouseOver(m_Factory);
        // The card's picture follows "Show Profile Photos" like the lists.
        m_ContactMouseOver->rootContext()->setContextProperty(
            QStringLiteral("profilePictureHelper"), QVariant::fromValue<QObject*>(m_Factory->profilePictureHelper()));
        m_ContactMouseOver->activate();
        m_ContactMouseOver->setOwner(this);
    }
}

void MainWindow::showContactMouseOver(const QVariant& item)
{
    // The card opens at the mouse pointer, and whether Ctrl is held while hovering is passed
    // along.
    if (m_ContactMouseOver)
        m_ContactMouseOver->showItem(item, QCursor::pos(),
                                     QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
}

void MainWindow::hideContactMouseOver()
{
    if (m_ContactMouseOver)
        m_ContactMouseOver->hide();
}

void MainWindow::connectMenuActions()
{
    if (!m_MenuActions)
        return;
    // Ids the provider has no action for are skipped. Sorting and always-on-top are wired in every
    // case. Offline contacts, status and profile photos are wired only with extended contacts, and
    // profile photos also need the factory.
    auto connectAction = [this](int id, const char* signal, const char* slot) {
        if (QAction* action = m_MenuActions->action(id))
            connect(action, signal, this, slot);
    };
    connectAction(MenuAction::AlwaysOnTop, SIGNAL(triggered()), SLOT(alwaysOnTopTriggered()));
    connectAction(MenuAction::SortByFirstName, SIGNAL(triggered()), SLOT(contactSortByFirstNameTriggered()));
    connectAction(MenuAction::SortByLastName, SIGNAL(triggered()), SLOT(contactSortByLastNameTriggered()));
    if (configItem(ExtendedContactsItem)) {
        connectAction(MenuAction::ShowOfflineContacts, SIGNAL(triggered(bool)), SLOT(showOfflineContactsTriggered(bool)));
        connectAction(MenuAction::ShowStatus, SIGNAL(triggered(bool)), SLOT(showStatusTriggered(bool)));
        if (QAction* photos = m_MenuActions->action(MenuAction::ShowProfilePhotos); photos && m_Factory)
            connect(photos, SIGNAL(triggered(bool)), m_Factory, SLOT(showProfilePhotosTriggered(bool)));
    }
    if (QAction* onTop = m_MenuActions->action(MenuAction::AlwaysOnTop)) {
        // Made checkable so that triggering it toggles a check mark. The mark starts from the
        // stored setting, which defaults to off.
        onTop->setCheckable(true);
        onTop->setChecked(Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::MainWindowAlwaysOnTop, false).toBool());
    }
}

// Publishes the models and helpers to the QML context and only then loads the scene, so the
// scene's bindings find these names when it is created. Returns the load result; when the scene
// has an activeView item, it returns instead whether that item's stateChanged got connected.
bool MainWindow::activate()
{
    QQmlContext* context = view() ? view()->rootContext() : nullptr;
    Kivo::Controllers::CommsSessionController* comms = m_Session ? m_Session->commsSessionController() : nullptr;
    if (context) {
        context->setContextProperty("activeModel", m_ActiveModel);
        context->setContextProperty("activeSelectionHandler", m_ActiveSelectionHandler);
        context->setContextProperty("contactModel", m_ContactModel);
        context->setContextProperty("selectionHandler", m_ContactSelectionHandler);
        context->setContextProperty("actionsProvider", m_ActionsProvider);
        context->setContextProperty("timelineSelectionHandler", m_TimelineSelectionHandler);
        context->setContextProperty("timelineModel", m_Timeline);
        context->setContextProperty("proxyTimelineModel", m_TimelineModel);
        context->setContextProperty("badgeHandler", m_BadgeHandler);
        context->setContextProperty("errorInfoModel", m_ErrorInfoModel);
        Kivo::Controllers::XmppChatController* chat = m_Session ? m_Session->xmppChatController() : nullptr;
        context->setContextProperty("chatRoomsFilter", QVariant::fromValue<QObject*>(chat ? chat->getChatRoomsFilter() : nullptr));
        context->setContextProperty(Constants::ContextProperty::MenuHandler, QVariant::fromValue<QObject*>(m_MenuHandler));
        context->setContextProperty("favoriteModel", QVariant::fromValue<QObject*>(m_FavoriteModel));
        context->setContextProperty("profilePictureHelper", QVariant::fromValue<QObject*>(m_Factory ? m_Factory->profilePictureHelper() : nullptr));
        context->setContextProperty("mediaVolumeHelper",
                                    QVariant::fromValue<QObject*>(m_Factory ? m_Factory->mediaVolumeHelper() : nullptr));
        context->setContextProperty("guestHelper", QVariant::fromValue<QObject*>(comms ? comms->guestHelper() : nullptr));
    }
    // The drag-drop handler lets drops on communications transfer only when TransferByDragAllowed
    // is configured.
    m_DragDropHandler = new Utils::ActiveCommsDragDropHandler(
        comms, m_Contacts, configItem(Constants::ConfigItem::TransferByDragAllowed), this);
    if (context) {
        context->setContextProperty("activeCommsDragDropHandler", m_DragDropHandler);
        context->setContextProperty(Constants::ContextProperty::PresenceHelper,
                                    QVariant::fromValue<QObject*>(m_Factory ? m_Factory->presenceHelper() : nullptr));
    }
    m_FocusHelper = new FocusHelper(this);
    if (context) {
        context->setContextProperty(Constants::ContextProperty::FocusHelper, QVariant::fromValue<QObject*>(m_FocusHelper));
        view()->engine()->addImageProvider(QStringLiteral("badge"), new Utils::BadgeImageProvider(m_BadgeHandler));
    }
    // Pop-ups and windows open on the screen of the window the user works in.
    Utils::WindowManager::setMainWindow(this);

    // The web buttons' pages are web views, whose type the web module brings.
    Web::module();
    // The scene loads after every context property above has been set.
    bool result = loadQML(Scene);
    QObject* root = sceneRoot();
    if (auto* area = root ? root->findChild<QQuickItem*>(QStringLiteral("activeView")) : nullptr) {
        // The view shown at load time and its entry time in UTC become the current ones; later
        // switches arrive through stateChanged.
        m_ActiveView = area->state();
        m_ActiveViewEntered = QDateTime::currentDateTimeUtc();
        result = connect(area, SIGNAL(stateChanged(const QString&)), this, SLOT(activeViewChanged(const QString&)));
    }
    restoreGeometry();
    return result;
}

void MainWindow::restoreGeometry()
{
    const Kivo::Settings application(Kivo::Settings::ApplicationSettings);
    // Keys that were never written read as 0, so a first start hands the rect (0, 0, 0, 0) to
    // centerOnPrimaryScreen().
    const int x = application.value(SettingsKey::MainWindowPosX, 0).toInt();
    const int y = application.value(SettingsKey::MainWindowPosY, 0).toInt();
    const int w = application.value(SettingsKey::MainWindowSizeW, 0).toInt();
    const int h = application.value(SettingsKey::MainWindowSizeH, 0).toInt();
    LOG_INFO << "x:" << x << ", y:" << y << ", w:" << w << ", h:" << h;
    Utils::WindowManager::centerOnPrimaryScreen(this, QRect(x, y, w, h));
}

QObject* MainWindow::sceneRoot() const
{
    return view() ? view()->rootObject() : nullptr;
}

void MainWindow::preferencesChanged()
{
    // The services apply their preference changes first, and then the web buttons follow the
    // language again.
    m_Services->preferencesChanged();
    if (m_WebButtonHandler)
        m_WebButtonHandler->setActiveLanguage(activeLanguage());
    // The team's window follows its switches at once ("Show window" off hides it).
    if (m_BlfWindow && !configItem(TeamTelephonyKeepsPlaceItem)) {
        // Placed beside the main window's current frame before its settings are applied again.
        // This is skipped when the team window is configured to keep its own place.
        m_BlfWindow->placeBeside(frameGeometry());
        m_BlfWindow->applySettings();
    }
}

void MainWindow::handleBackgroundActivation()
{
    LOG_TRACE << "Activation from the background";
    Utils::WindowManager::activateWindow(this);
}

void MainWindow::clearAndFetchRooms()
{
    Kivo::Controllers::XmppChatController* chat = m_Session ? m_Session->xmppChatController() : nullptr;
    Kivo::Models::ChatRoomsFilter* rooms = chat ? chat->getChatRoomsFilter() : nullptr;
    // Only the rooms list on screen is refreshed; while another view is shown, the rooms stay as
    // they are.
    if (m_ActiveView == QLatin1String("roomsView") && rooms)
        rooms->clearAndFetchRooms();
}

void MainWindow::deleteVoicemailsFailed()
{
    if (m_TimelineUiHelper)
        m_TimelineUiHelper->showDeleteMessagesFailed(alwaysOnTop());
}

void MainWindow::settingVoicemailsReadStatusFailed()
{
    if (m_TimelineUiHelper)
        m_TimelineUiHelper->showSetMessagesStateFailed(alwaysOnTop());
}

// Creates the team window at most once, and only when team telephony is configured for the
// session. A failed creation leaves m_BlfWindow null, so a later call tries again.
void MainWindow::createBlfWindow()
{
    if (m_BlfWindow || !sessionConfigItem(TeamTelephonyItem))
        return;
    m_BlfWindow = BlfWindow::createBeside(frameGeometry(), m_Session, m_MenuHandler, m_Factory, m_WindowManager);
    if (!m_BlfWindow)
        return;
    // It comes as the user signs in, while the sign-in's first questions may already ask where
    // it opens: they make way for it rather than wait under it.
    Utils::WindowManager::openedOnTop(m_BlfWindow);
    LOG_INFO << "Team Telephony shown";
}

void MainWindow::showContactList()
{
    // Setting the state switches the scene's view and, through the stateChanged connection made in
    // activate(), reaches activeViewChanged(). This does nothing before the scene has loaded.
    if (QObject* root = sceneRoot()) {
        if (QObject* area = root->findChild<QObject*>(QStringLiteral("activeView")))
            area->setProperty("state", QStringLiteral("contactsView"));
    }
}

void MainWindow::showRoomsList()
{
    if (QObject* root = sceneRoot()) {
        if (QObject* area = root->findChild<QObject*>(QStringLiteral("activeView")))
            area->setProperty("state", QStringLiteral("roomsView"));
    }
}

void MainWindow::myRoomReady()
{
    LOG_INFO << "My Room is ready";
    // This method only ever sets readiness to true.
    m_MyRoomReady = true;
    emit myRoomReadyChanged();
}

QObject* MainWindow::ownContact() const
{
    return m_Contacts ? m_Contacts->getContact(0) : nullptr;
}

// Shared by changeAvatar() and clearAvatar(). A null result means the contacts manager, the own
// contact or its presence is missing, and the callers then leave the picture unchanged.
Kivo::Presence::PresenceData* MainWindow::ownPresenceData() const
{
    const Kivo::Contacts::IContact* own = m_Contacts ? m_Contacts->getContact(0) : nullptr;
    Kivo::Presence::PresenceData* presence = own ? own->getPresence() : nullptr;
    if (presence)
        LOG_INFO << "Contact obj ok.";
    else
        LOG_ERROR << "No own contact with presence: the profile picture stays as it is";
    return presence;
}

void MainWindow::changeAvatar()
{
    LOG_INFO << "Change profile picture";
    Kivo::Presence::PresenceData* presence = ownPresenceData();
    if (!presence)
        return;
    // As the own contact's menu has it: a picture is for others to see, not while offline.
    if (Constants::Presence::isOffline(presence->internalPresence())) {
        LOG_INFO << "Offline: the profile picture stays as it is";
        return;
    }
    // The dialog is a child of this window and opens without blocking. A chosen path goes straight
    // to the presence data through fileSelected, and cancelling sets nothing.
    auto* chooser = new Dialogs::FileDialog(this, Dialogs::FileDialog::OpenImage);
    CHECKED_CONNECT(chooser, SIGNAL(fileSelected(const QString&)), presence, SLOT(setAvatarPath(const QString&)));
    chooser->open();
}

void MainWindow::clearAvatar()
{
    LOG_INFO << "Clear profile picture";
    // An empty path clears the picture.
    if (Kivo::Presence::PresenceData* presence = ownPresenceData())
        presence->setAvatarPath(QString());
}

bool MainWindow::isSearching() const
{
    const QAbstractItemModel* source = contactListSource();
    // True while the list shows own-contacts or directory results, including a Directory view
    // restored at start. It is false when there is no source at all.
    return source && (source == m_OwnContactsProxy || source == m_DirectoryGroups);
}

QAbstractItemModel* MainWindow::contactListSource() const
{
    return m_ContactModel ? m_ContactModel->sourceModel() : nullptr;
}

bool MainWindow::isXmppConnected() const
{
    return m_Client && m_Client->isXmppConnected();
}

bool MainWindow::isXmppError() const
{
    // False whenever there is no session or chat is disabled. With chat enabled, either a reported
    // error or a missing server gives true; for example, enabled, no error and no server gives
    // true.
    if (!m_Session || !m_Session->isXmppEnabled())
        return false;
    // A chat without a server to connect to fails as surely as one that broke.
    return m_Session->isXmppError() || !m_Session->hasXmppServer();
}

bool MainWindow::isRosterReceived() const
{
    // No session gives false. Chat disabled or offline mode gives true, since no roster is then
    // awaited. Otherwise the result needs a connection and a roster in the client's current
    // session, which is looked up again rather than taken from m_Session.
    if (!m_Session)
        return false;
    if (!m_Session->isXmppEnabled() || m_OfflineMode)
        return true;
    const Kivo::Sessions::SessionManagerBase* current = m_Client ? m_Client->getSession() : nullptr;
    return isXmppConnected() && current && current->isXmppRosterReceived();
}

bool MainWindow::hasMyRoom() const
{
    return m_Session && m_Session->myroomController();
}

bool MainWindow::hasGroups() const
{
    // At least two groups are needed: one group gives false, two give true.
    return m_Session && m_Contacts && m_Contacts->groups().size() >= 2;
}

QString MainWindow::lastDialedNumber() const
{
    const Kivo::Controllers::CommsSessionController* comms = m_Session ? m_Session->commsSessionController() : nullptr;
    return comms ? comms->getLastDialedNumber() : QString();
}

QObject* MainWindow::executiveCallContact() const
{
    const Kivo::Controllers::ExecutiveHandler* executives = m_Session ? m_Session->getExecutiveHandler() : nullptr;
    return executives ? executives->getExecutiveCallContact() : nullptr;
}

int MainWindow::onlineContactsCount() const
{
    // Reads the same model whose inserts and removals emit onlineContactsCountChanged, and gives 0
    // without a session or contacts.
    const QAbstractItemModel* online = m_Session && m_Contacts ? m_Contacts->getModel(17) : nullptr;
    return online ? online->rowCount() : 0;
}

// These return objects built during construction. They stay children of this window.
QAbstractItemModel* MainWindow::activeCommsModel() const { return m_ActiveCommsModel; }
QAbstractItemModel* MainWindow::activeCommsFilter() const { return m_ActiveCommsFilter; }
QAbstractItemModel* MainWindow::leftpaneButtonsSorted() const { return m_LeftPaneButtonsSorted; }
QAbstractItemModel* MainWindow::leftpaneButtonsModel() const { return m_LeftPaneButtons; }
QAbstractItemModel* MainWindow::timelinetabsSorted() const { return m_TimelineTabsSorted; }
QAbstractItemModel* MainWindow::timelinetabsModel() const { return m_TimelineTabs; }
QAbstractItemModel* MainWindow::dialpadButtonsModel() const { return m_DialpadButtons; }
QObject* MainWindow::commsSessionUiHelper() const { return m_SessionTexts; }
QObject* MainWindow::callSettingsToolbarHelper() const { return m_CallSettingsToolbar; }

BlfWindow* MainWindow::blfWindow() const
{
    return m_BlfWindow;
}

QObject* MainWindow::webButtonHandler() const
{
    return m_WebButtonHandler;
}

QObject* MainWindow::webButtonUiHelper() const
{
    return m_WebButtonUiHelper;
}

QObject* MainWindow::configXml() const
{
    // Taken from the factory; null when there is none.
    return m_Factory ? m_Factory->configXml() : nullptr;
}

void MainWindow::setOwnPresenceExpanded(bool expanded)
{
    // Emits only on a real change, so setting the current value again from a binding emits
    // nothing.
    if (expanded == m_OwnPresenceExpanded)
        return;
    m_OwnPresenceExpanded = expanded;
    emit ownPresenceExpandedChanged();
}

void MainWindow::onXmppConnectStateChanged(bool connected)
{
    if (!m_Session)
        return;
    const Kivo::Controllers::IPresenceController* presence = m_Session->presenceController();
    // Offline mode is read again from the presence controller on each connection change and is
    // signalled only when it flips. With no presence controller it counts as off.
    const bool offline = presence && presence->getOfflineMode();
    if (offline != m_OfflineMode) {
        m_OfflineMode = offline;
        emit offlineModeChanged();
    }
    LOG_INFO << "Chat connection " << (connected ? "up" : "down");
    updateGroupDialogAcceptance();
    emit xmppConnectStateChanged();
}

Utils::MyRoomHelper* MainWindow::myRoomHelper()
{
    // Created on first use and returned non-null from then on, so My Room's helper exists only
    // once an invitation has been copied or sent.
    if (!m_MyRoomHelper)
        m_MyRoomHelper = new Utils::MyRoomHelper(m_Session, this);
    return m_MyRoomHelper;
}

void MainWindow::copyInvitation()
{
    myRoomHelper()->copyInvitation();
}

void MainWindow::sendInvitation()
{
    myRoomHelper()->sendInvitation();
}

QString MainWindow::getMyRoomToolTip() const
{
    const Kivo::Configuration::Config* config = m_Session ? m_Session->getConfig() : nullptr;
    const Kivo::Contacts::IContact* own = m_Contacts ? m_Contacts->getContact(0) : nullptr;
    // Empty without a session config. The own contact may be null and is passed on as it is.
    if (!config)
        return QString();
    return Utils::MyRoomHelper::myRoomInfoText(own, config->value(Constants::ConfigItem::RoomsUseQvd).toBool(),
                                               config->value(Constants::ConfigItem::ProjectRoomsEnabled).toBool());
}

void MainWindow::onMessages(QVariant count, QVariant)
{
    QObject* scene = sceneRoot();
    if (!scene)
        return;
    // Expects a non-negative count. For example, "3" or 3 sets the scene's voiceMailMessagesCount
    // to 3, while "abc" or -1 is logged and ignored. The second argument is unused, and nothing
    // happens before the scene has loaded.
    bool isNumber = false;
    const int messages = count.toInt(&isNumber);
    if (!isNumber || messages < 0) {
        LOG_WARNING << "Waiting voice messages ignored: not a count: " << count.toString();
        return;
    }
    LOG_INFO << "Waiting voice messages: " << messages;
    scene->setProperty("voiceMailMessagesCount", messages);
}

void MainWindow::cbSessionClosed()
{
    LOG_INFO << "Session closed: the main window goes";
    // Inside the session's signal: deleted from the event loop, once the handlers that are
    // running have returned; the guarded pointers read null by then.
    hideAndDeleteLater();
}

void MainWindow::setDefaultAction(Kivo::Actions::Action::Id id)
{
    m_DefaultAction = id;
    // The id is stored in every case, but None is not passed on, so the provider keeps its
    // previous default.
    if (m_ActionsProvider && id != Action::None)
        m_ActionsProvider->setDefaultAction(id);
    LOG_INFO << "Default call action " << int(id);
}

bool MainWindow::configItem(int item) const
{
    // Reads a flag from the client's configuration, whereas sessionConfigItem() reads the
    // session's. A missing config counts as false.
    const Kivo::Configuration::Config* config = m_Client ? m_Client->getConfig() : nullptr;
    return config && config->value(item).toBool();
}

bool MainWindow::sessionConfigItem(int item) const
{
    const Kivo::Configuration::Config* config = m_Session ? m_Session->getConfig() : nullptr;
    return config && config->value(item).toBool();
}

bool MainWindow::alwaysOnTop() const
{
    // Taken from the factory, not from the flag given to this window's constructor. The voicemail
    // failure messages use it.
    return m_Factory && m_Factory->isAlwaysOnTop();
}

} // namespace QML
