// The session life cycle of the application: what a session's opening creates and wires,
// how session errors are shown and what a closed session tears down.
#include "application.h"

#include "Dialogs/message_window.h"
#include "Providers/default_call_action_provider.h"
#include "Providers/factory.h"
#include "Providers/menu_action_provider.h"
#include "Utils/ContactNotification/contact_online_player.h"
#include "Utils/aggregation_enabler.h"
#include "Utils/callto_handler.h"
#include "Utils/communications_window_manager.h"
#include "Utils/external_service_verification.h"
#include "Utils/presence_helper.h"
#include "Utils/preferences_watcher.h"
#include "Utils/qomx_url_handler.h"
#include "common/config_flag.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/components/callsettings/call_settings.h"
#include "libqml/components/connector_notification/connector_notification.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/components/presencerequest/presence_request_dialog.h"
#include "media_engine_configurator.h"
#include "tray.h"

#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Client.h>
#include <Kivo/Contacts/BlfController.h>
#include <Kivo/Controllers/CallRequestSource.h>
#include <Kivo/Controllers/ChatController.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/Controllers/MessagesSource.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/MediaEngine/IMediaHandlerVideo.h>
#include <Kivo/MyRoom/Controller.h>
#include <Kivo/Outlook/OutlookIntegration.h>
#include <Kivo/Presence/LocationPublisher.h>
#include <Kivo/Presence/LocationSource.h>
#include <Kivo/Presence/PresenceData.h>
#include <Kivo/Vyx/VyxCredentialsControl.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QScreen>
#include <QMenu>
#include <QMetaEnum>

namespace {

namespace MenuAction = Constants::MenuAction;
using Kivo::Sessions::SessionManagerBase;

// Items read from the session's configuration through configFlag. Each enumerator's value is what
// configFlag receives, so renumbering one changes which item is read.
enum ConfigItem
{
    CallSettingsOnly = 0,
    StartMinimized = 4,
    DefaultCallType = 5,
    CallRequestKeepsWindow = 81,
    CommsDatabase = 129
};

using Common::configFlag;

// The enumerator's name, or the number when the engine reports a value it has no name for.
template <typename Enum>
QByteArray enumKey(int value)
{
    // QMetaEnum::fromType needs the enum registered with Qt's meta-object system. valueToKey
    // returns null for a value that has no enumerator, so an unnamed value such as 42 is logged as
    // "42".
    const char* key = QMetaEnum::fromType<Enum>().valueToKey(value);
    return key ? QByteArray(key) : QByteArray::number(value);
}

// Collects the session's contacts and calendar integrations, contacts first, and skips each one
// that is null, so the list holds zero, one or two objects. Callers loop over it to connect
// preference changes, and its emptiness decides whether the Outlook first-run dialog is shown.
QList<QObject*> outlookIntegrationsOf(const SessionManagerBase& session)
{
    QList<QObject*> integrations;
    // Both pointers are cast to QObject* so the braced list has one element type; without the
    // casts the two integration types differ and the list cannot be deduced.
    for (QObject* integration : {static_cast<QObject*>(session.outlookContactsIntegration()),
                                 static_cast<QObject*>(session.outlookCalendarIntegration())}) {
        if (integration)
            integrations.append(integration);
    }
    return integrations;
}

} // namespace

// Wires one opened session into the application. The forced-logout connections come first. A
// call-settings-only configuration then stops early. Otherwise the code drops leftovers of an
// earlier session and builds the session objects in dependency order: comms database, window
// manager, provider factory, menus, main window and its connections. After that the login window
// is deleted, the main window is shown, and the API controller, presence helper, URL handlers and
// default call action provider are hooked in.
void Application::cbSessionOpened(SessionManagerBase& session)
{
    TRACE_SCOPE;
    SessionManagerBase* const opened = &session;
    QAction* const signOut = m_MenuActionProvider->action(MenuAction::SignOut);
    QAction* const openApplication = m_MenuActionProvider->action(MenuAction::OpenApplication);

    // The sign-out starts at once; its message box follows on the next event-loop turn.
    CHECKED_CONNECT(opened, SIGNAL(forceLogout()), SLOT(showForcedLogoutDialog()), Qt::QueuedConnection);
    CHECKED_CONNECT(opened, SIGNAL(forceLogout()), SLOT(startingLogout()));
    CHECKED_CONNECT(opened, SIGNAL(vyxAuthorizationFailed()), SLOT(showAuthorizationFailedDialog()),
                    Qt::QueuedConnection);
    CHECKED_CONNECT(opened, SIGNAL(vyxAuthorizationFailed()), SLOT(startingLogout()));

    const Kivo::Configuration::Config* const config = opened->getConfig();
    // In this mode the session gets only a call-settings window and m_Session stays unset. When
    // that window is destroyed, the sign-out action is triggered, so closing it ends the session.
    if (configFlag(config, CallSettingsOnly)) {
        auto* callSettings = new QML::CallSettings(opened, false, nullptr);
        CHECKED_CONNECT(callSettings, SIGNAL(destroyed(QObject*)), signOut, SLOT(trigger()));
        callSettings->show();
        // Hidden, not closed: closing would delete it, and it is shown again when the session ends.
        if (m_LoginWindow)
            m_LoginWindow->hide();
        return;
    }

    // A session that opens before the last one closed replaces what the last one made.
    if (m_ProviderFactory || m_CommunicationsWindowManager || m_MainWindow) {
        LOG_WARNING << "A session opened before the last one closed; its windows and helpers are replaced";
        // The main window was built with the factory and the window manager, so it is deleted
        // before releaseSessionObjects deletes them.
        delete m_MainWindow.data();
        releaseSessionObjects();
        // The tray holds menus added from the presence helper and the default call action
        // provider. They are cleared before the provider is deleted, so the tray does not keep a
        // menu whose owner is gone.
        if (m_Tray)
            m_Tray->clearMenus();
        delete m_DefaultCallActionProvider;
        m_DefaultCallActionProvider = nullptr;
    }

    // Set before anything else reads it. Because opened is never null, the m_Session check before
    // the menu updates below always passes.
    m_Session = opened;
    // A fresh call-settings window for each session; releaseSessionObjects deletes it when the
    // session goes.
    m_CallSettingsWindow = new QML::CallSettings(opened, false, nullptr);
    initExternalServiceVerification();

    const Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts = opened->contactsManager();
    Kivo::MediaEngine::CallControllerBase* const callController = opened->callController();
    Kivo::Controllers::ChatController* const sipChat = opened->sipChatController();
    Kivo::Controllers::ChatController* const xmppChat = opened->xmppChatController();
    Kivo::Controllers::FtController* const fileTransfer = opened->fileTransferController();
    Kivo::Controllers::CommsSessionController* const commsSessions = opened->commsSessionController();
    Kivo::Presence::LocationPublisher* const locationPublisher = opened->locationPublisher();
    const QList<QObject*> outlookIntegrations = outlookIntegrationsOf(*opened);

    if (locationPublisher) {
        CHECKED_CONNECT(m_Client, SIGNAL(sessionClosed(Kivo::Sessions::SessionManagerBase&)), locationPublisher,
                        SLOT(uninitialize()));
    }

    // The status update comes after the connection, so the first days-left report already reaches
    // vyxCredentialsDaysLeft. cbSessionClosed removes this connection.
    if (Kivo::Vyx::VyxCredentialsControl* control = opened->credentialsControl()) {
        CHECKED_CONNECT(control, SIGNAL(credentialsDaysLeft(int)), SLOT(vyxCredentialsDaysLeft(int)));
        control->updateCredentialsStatus();
    }

    // The configurator needs both the audio and the video handler. Any configurator from an
    // earlier session is deleted first, and the new one is parented to the application.
    if (m_PreferencesWatcher && callController && callController->GetMediaHandlerAudio()
        && callController->GetMediaHandlerVideo()) {
        delete m_MediaEngineConfigurator;
        m_MediaEngineConfigurator = new MediaEngineConfigurator(m_PreferencesWatcher, callController->GetMediaHandlerAudio(),
                                                                callController->GetMediaHandlerVideo(), this);
    }

    // The database at <data dir>/comms.db is opened only when the flag is set and a call
    // controller exists, and each chat or file-transfer controller present gets a pointer to it.
    // Otherwise a database left open by an earlier session is reset. The window manager and the
    // main window below receive its address either way.
    if (configFlag(config, CommsDatabase) && callController) {
        m_CommsDatabase.Initialize(m_DataDir.path() + "/comms.db");
        if (sipChat)
            sipChat->setCommsDb(&m_CommsDatabase);
        if (xmppChat)
            xmppChat->setCommsDb(&m_CommsDatabase);
        if (fileTransfer)
            fileTransfer->setCommsDb(&m_CommsDatabase);
    } else if (m_CommsDatabase.isOpen()) {
        m_CommsDatabase.reset();
    }

    m_Smileys = new Kivo::Models::SmileysPtr(this);

    if (callController) {
        // Width and height come from right-left+1 and bottom-top+1. A geometry from (0,0) to
        // (1919,1079) gives 1920×1080. With no primary screen, QRect() has left 0 and right -1,
        // which gives 0×0.
        const QScreen* primary = QGuiApplication::primaryScreen();
        const QRect screen = primary ? primary->geometry() : QRect();
        callController->setScreenSize(screen.right() - screen.left() + 1, screen.bottom() - screen.top() + 1);
    }

    m_CommunicationsWindowManager =
        new Utils::CommunicationsWindowManager(m_NotificationManager, contacts, m_PreferencesWatcher, &m_CommsDatabase);

    // Only full sessions get the contact-online player.
    if (opened->sessionKind() == SessionManagerBase::FullSession)
        m_ContactOnlinePlayer = new Utils::ContactNotification::ContactOnlinePlayer(contacts, nullptr);

    // The factory needs the window manager created just above. When the comms-session watcher
    // reports that the limit is exceeded, the window manager closes its last chat-only session.
    m_ProviderFactory = new Providers::Factory(opened, contacts, m_CommunicationsWindowManager, fileTransfer);
    CHECKED_CONNECT(m_ProviderFactory->getCommsSessionWatcherEnabler(), SIGNAL(commsSessionsLimitExceeded()),
                    m_CommunicationsWindowManager, SLOT(closeLastSessionWithChatOnly()));

    if (m_Session) {
        m_MenuActionProvider->updateForSession(m_Session);
        m_MenuActionProvider->updateContactListActions(m_Session);
        m_MenuActionProvider->signedIn(true);
        m_MenuActionProvider->linkProviderActions(m_ProviderFactory);
    }

    // The manager is initialized with the factory and smileys before the main window, which
    // receives it, is built.
    m_CommunicationsWindowManager->Initialize(opened, m_ProviderFactory, m_Smileys);

    auto* mainWindow = new QML::MainWindow(m_Client, m_ProviderFactory, m_MenuActionProvider, &m_CommsDatabase,
                                           m_CommunicationsWindowManager, isAlwaysOnTop());
    m_MainWindow = mainWindow;
    // The main window gets the menu shortcuts. After a close, cbSessionClosed installs them on the
    // login window instead.
    m_MenuActionProvider->installShortcuts(mainWindow);

    CHECKED_CONNECT(mainWindow, SIGNAL(qomxLinkClicked(const QString&)), SLOT(cbQomxLinkClicked(const QString&)));
    CHECKED_CONNECT(openApplication, SIGNAL(triggered()), mainWindow, SLOT(showAndActivate()));
    CHECKED_CONNECT(m_PreferencesWatcher, SIGNAL(preferencesChanged()), mainWindow, SLOT(preferencesChanged()));
    CHECKED_CONNECT(mainWindow, SIGNAL(showSessionDebugWindow()), SLOT(showSessionDebugWindow()));
    // Group additions and removals are forwarded as a signal, so the window re-reads whether any
    // groups exist.
    CHECKED_CONNECT(contacts.data(), SIGNAL(groupAdded(Kivo::Contacts::GroupPtr)), mainWindow,
                    SIGNAL(hasGroupsChanged()));
    CHECKED_CONNECT(contacts.data(), SIGNAL(groupRemoved()), mainWindow, SIGNAL(hasGroupsChanged()));

    Kivo::Contacts::BlfController* const blf = opened->getBlfController();
    // The BLF window is created only for an enabled controller, and only once that controller
    // reports it is ready.
    if (blf && blf->isEnabled())
        CHECKED_CONNECT(blf, SIGNAL(blfControllerReady()), mainWindow, SLOT(createBlfWindow()));

    if (Kivo::MyRoom::Controller* myRoom = opened->myroomController()) {
        CHECKED_CONNECT(mainWindow, SIGNAL(startMyRoom(const QString)), myRoom, SLOT(startMyRoom(const QString)));
        CHECKED_CONNECT(myRoom, SIGNAL(myRoomReady()), mainWindow, SLOT(myRoomReady()));
        CHECKED_CONNECT(m_PreferencesWatcher, SIGNAL(preferencesChanged()), myRoom, SLOT(preferencesChanged()));
    }
    if (commsSessions)
        CHECKED_CONNECT(m_PreferencesWatcher, SIGNAL(preferencesChanged()), commsSessions, SIGNAL(preferencesChanged()));
    for (QObject* outlook : outlookIntegrations)
        CHECKED_CONNECT(m_PreferencesWatcher, SIGNAL(preferencesChanged()), outlook, SLOT(preferencesChanged()));

    if (Kivo::Controllers::MessagesSource* messages = opened->messagesSource())
        CHECKED_CONNECT(messages, SIGNAL(messages(QVariant, QVariant)), mainWindow, SLOT(onMessages(QVariant, QVariant)));

    mainWindow->activate();

    m_PresenceRequestDialog = new QML::PresenceRequestDialog(opened, contacts, isAlwaysOnTop());

    // The application outlives its sessions: one connection, however many sessions opened.
    if (QAction* alwaysOnTop = m_MenuActionProvider->action(MenuAction::AlwaysOnTop)) {
        QObject::disconnect(alwaysOnTop, SIGNAL(triggered()), this, SLOT(cbAlwaysOnTop()));
        CHECKED_CONNECT(alwaysOnTop, SIGNAL(triggered()), SLOT(cbAlwaysOnTop()));
    }
    // The main window learns of the session's end directly from the client.
    CHECKED_CONNECT(m_Client, SIGNAL(sessionClosed(Kivo::Sessions::SessionManagerBase&)), mainWindow,
                    SLOT(cbSessionClosed()));

    // Signed in, nobody signs in: the sign-out makes a fresh login window.
    delete m_LoginWindow.data();
    m_LoginWindow = nullptr;

    if (commsSessions)
        CHECKED_CONNECT(commsSessions, SIGNAL(preferenceActivated(int)), SLOT(openPreferences(int)));

    // The StartMinimized item decides only how the window first appears; the window is shown
    // either way.
    if (configFlag(config, StartMinimized))
        mainWindow->showMinimized();
    else
        mainWindow->show();

    // The call-settings menu action is attached to the aggregation enabler in FollowEnabled mode.
    if (Utils::AggregationEnabler* enabler = m_ProviderFactory->aggregationEnabler()) {
        if (QAction* callSettings = m_MenuActionProvider->action(MenuAction::CallSettings))
            enabler->attach(callSettings, Utils::AggregationEnabler::FollowEnabled);
    }

    if (m_ApiController)
        connectApiController(*opened, contacts, openApplication);
    connectPresenceHelper(*opened, contacts);
    // This connection must come after connectApiController, which first removes every connection
    // of the controller; made earlier, it would be lost.
    if (m_ApiController)
        CHECKED_CONNECT(m_ApiController, SIGNAL(callVoicemail()), m_CommunicationsWindowManager, SLOT(checkVoiceMails()));

    // The URL handler is initialized only while it holds a pending link.
    if (m_QomxUrlHandler && !m_QomxUrlHandler->link().isEmpty())
        m_QomxUrlHandler->initialize(opened);
    if (m_CalltoHandler)
        m_CalltoHandler->initialize(opened);

    if (!outlookIntegrations.isEmpty())
        m_ProviderFactory->showOutlookFirstRunDialog();

    if (configFlag(config, DefaultCallType))
        createDefaultCallActionProvider(*opened, mainWindow);
}

// Initializes the API controller for the session and rebuilds its connections. If initialization
// fails, the controller is left with no connections at all. The new-connectors notification is
// made only when it is missing and the controller offers that model. The call, chat, room and
// web-collaboration requests need the session's comms controller and are skipped without one.
void Application::connectApiController(SessionManagerBase& session,
                                       const Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>& contacts,
                                       QAction* openApplication)
{
    const bool initialized = m_ApiController->Initialize(contacts, &session, session.getConfig());
    // Whatever an earlier session or window connected to the controller goes; what this
    // session needs is connected again below.
    QObject::disconnect(m_ApiController, nullptr, nullptr, nullptr);
    if (!initialized)
        return;
    if (!m_ConnectorNotification) {
        if (QAbstractItemModel* model = m_ApiController->getModel(Kivo::ApiProvider::NewConnectors))
            m_ConnectorNotification = new QML::ConnectorNotification(model, nullptr);
    }
    // The signal is forwarded to the action's triggered signal, which cbSessionOpened connects to
    // the main window's showAndActivate.
    CHECKED_CONNECT(m_ApiController, SIGNAL(showClientWindowCommand()), openApplication, SIGNAL(triggered()));
    Kivo::Controllers::CommsSessionController* const comms = session.commsSessionController();
    if (!comms)
        return;
    CHECKED_CONNECT(m_ApiController, SIGNAL(createCall(QStringList, bool)), comms, SLOT(createCall(QStringList, bool)));
    CHECKED_CONNECT(m_ApiController, SIGNAL(createChat(QStringList)), comms, SLOT(createChat(QStringList)));
    CHECKED_CONNECT(m_ApiController, SIGNAL(createMyRoomSession(QString, QString, QString)), comms,
                    SLOT(createMyRoomSession(QString, QString, QString)));
    CHECKED_CONNECT(m_ApiController, SIGNAL(createWebCollabSession(QStringList)), comms,
                    SLOT(createWebCollabSession(QStringList)));
    CHECKED_CONNECT(m_ApiController, SIGNAL(activateSession(Kivo::MediaEngine::Call)), comms,
                    SLOT(handleActivateSessionOfCall(Kivo::MediaEngine::Call)));
}

// Adds the presence helper's menu to the tray and the insertion menu, then feeds received
// locations to the helper and its own-location changes to the publisher. Without a publisher the
// code returns before the location wiring and also before the API controller's presence
// connections.
void Application::connectPresenceHelper(SessionManagerBase& session,
                                        const Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts>& contacts)
{
    Utils::PresenceHelper* const helper = m_ProviderFactory->presenceHelper();
    if (!helper)
        return;
    // A helper without a menu adds nothing: the tray and the menus take no empty entry.
    if (QMenu* menu = helper->menu()) {
        if (m_Tray)
            m_Tray->addMenu(menu);
        if (QMenu* container = m_MenuActionProvider->insertionMenu())
            container->addMenu(menu);
    }
    Kivo::Presence::LocationPublisher* const publisher = session.locationPublisher();
    if (!publisher)
        return;
    // SOAP and pubsub locations arrive through separate signals and go to separate helper slots.
    if (Kivo::Presence::LocationSource* source = session.locationSource()) {
        CHECKED_CONNECT(source, SIGNAL(soapActionLocationReceived(const Kivo::Utils::Location::Info&)), helper,
                        SLOT(cbSoapActionLocationReceived(const Kivo::Utils::Location::Info&)));
        CHECKED_CONNECT(source, SIGNAL(pubsubLocationReceived(const Kivo::Utils::Location::Info&)), helper,
                        SLOT(cbXmppLocationReceived(const Kivo::Utils::Location::Info&)));
    }
    CHECKED_CONNECT(helper, SIGNAL(ownLocationChanged()), publisher, SLOT(ownLocationChanged()));
    if (!m_ApiController)
        return;
    // Contact 0 is taken as the user's own contact. Its presence data receives the presence and
    // free-text requests from the API controller, and nothing is connected when the contacts, the
    // contact or its presence is missing.
    Kivo::Contacts::IContact* const own = contacts ? contacts->getContact(0) : nullptr;
    if (Kivo::Presence::PresenceData* presence = own ? own->getPresence() : nullptr) {
        CHECKED_CONNECT(m_ApiController, SIGNAL(setPresence(int)), presence, SLOT(publishInternalPresence(int)));
        CHECKED_CONNECT(m_ApiController, SIGNAL(setFreeText(QString)), presence, SLOT(setStatusText(const QString&)));
    }
}

// Replaces any earlier provider. Its default-call-action changes go to the main window and, when
// there is one, to the session's call request source. Unless CallRequestKeepsWindow is set, each
// CreateCall from that source also brings the main window forward. initialize runs after the
// connections, so whatever it emits already reaches them.
void Application::createDefaultCallActionProvider(SessionManagerBase& session, QML::MainWindow* mainWindow)
{
    delete m_DefaultCallActionProvider;
    m_DefaultCallActionProvider = new Providers::DefaultCallActionProvider(this);
    CHECKED_CONNECT(m_DefaultCallActionProvider, SIGNAL(defaultCallActionChanged(Kivo::Actions::Action::Id)),
                    mainWindow, SLOT(setDefaultAction(Kivo::Actions::Action::Id)));
    if (Kivo::Controllers::CallRequestSource* requests = session.callRequestSource()) {
        CHECKED_CONNECT(m_DefaultCallActionProvider, SIGNAL(defaultCallActionChanged(Kivo::Actions::Action::Id)),
                        requests, SLOT(SetCallActionType(Kivo::Actions::Action::Id)));
        if (!configFlag(session.getConfig(), CallRequestKeepsWindow)) {
            CHECKED_CONNECT(requests,
                            SIGNAL(CreateCall(QList<Kivo::Contacts::ContactPtr>, Kivo::Contacts::Properties::Key,
                                              Kivo::Actions::Action::Id)),
                            mainWindow, SLOT(showAndActivate()));
        }
    }
    m_DefaultCallActionProvider->initialize(m_ProviderFactory);
    // This tray menu is the one cbSessionClosed clears before it deletes the provider.
    if (QMenu* menu = m_DefaultCallActionProvider->createMenu()) {
        if (m_Tray)
            m_Tray->addMenu(menu);
    }
}

// Errors from a session other than the current one are ignored. While no session is current, every
// reported error is shown. State and error are logged by enumerator name, or by number when a
// value has none.
void Application::cbSessionError(SessionManagerBase* session, SessionManagerBase::State state,
                                 SessionManagerBase::Error error)
{
    if (m_Session && m_Session != session)
        return;
    LOG_ERROR << "Session error. State=" << enumKey<SessionManagerBase::State>(state)
              << ", Error=" << enumKey<SessionManagerBase::Error>(error);
    const SessionErrorMessage message = sessionErrorMessage(error);
    if (message.critical)
        Dialogs::MessageWindow::showCritical(message.title, message.text, isAlwaysOnTop());
    else
        Dialogs::MessageWindow::showWarning(message.title, message.text, isAlwaysOnTop());
}

// Maps an error code to a dialog: AuthenticationFailed gives a critical "Invalid User" box.
// Connection and server failures give warnings, and any other value, unknown ones included, falls
// to the configuration warning.
Application::SessionErrorMessage Application::sessionErrorMessage(int error)
{
    switch (error) {
    case SessionManagerBase::ConnectionFailed:
        return {false, tr("Connection Error"),
                tr("Client is unable to connect to the server. Check your internet connection. If the problem "
                   "persists please contact your service provider.")};
    case SessionManagerBase::AuthenticationFailed:
        return {true, tr("Invalid User"), tr("Authentication failed")};
    case SessionManagerBase::ServerUnavailable:
        return {false, tr("Connection Error"),
                tr("Connection to server failed. Try again later. If the problem persists please contact your "
                   "service provider.")};
    default:
        return {false, tr("Login Failed"), tr("Configuration error, please contact your service provider.")};
    }
}

// Tears down what cbSessionOpened built and brings back a login window. The handlers, the
// credentials connection and the session objects go first, and m_Session is cleared. After that a
// login window is prepared or made, and the default call action provider and its tray menu are
// removed.
void Application::cbSessionClosed(SessionManagerBase&)
{
    LOG_INFO << "Session closed";
    // With these null, cbSessionOpened skips their initialize calls.
    delete m_QomxUrlHandler;
    m_QomxUrlHandler = nullptr;
    delete m_CalltoHandler;
    m_CalltoHandler = nullptr;

    // The login window the sign-out made has connected itself already: once is enough.
    if (m_ApiController && m_LoginWindow) {
        QObject::disconnect(m_ApiController, SIGNAL(showClientWindowCommand()), m_LoginWindow, SLOT(showAndActivate()));
        CHECKED_CONNECT(m_ApiController, SIGNAL(showClientWindowCommand()), m_LoginWindow, SLOT(showAndActivate()));
    }
    // Every connection from the credentials control to the application is removed, so a later
    // session's days-left reports are the only ones handled.
    if (m_Session) {
        if (Kivo::Vyx::VyxCredentialsControl* control = m_Session->credentialsControl())
            QObject::disconnect(control, nullptr, this, nullptr);
    }

    // The session pointer is cleared only after its objects are released.
    releaseSessionObjects();
    m_Session = nullptr;

    // After a closed session the program never signs in by itself.
    if (m_LoginWindow) {
        prepareLoginWindow();
        m_MenuActionProvider->installShortcuts(m_LoginWindow);
    } else {
        m_LoginWindow = createLoginWindow();
        showLoginWindow(false);
    }

    // The tray must not keep the menu of the provider deleted here.
    if (m_Tray && m_DefaultCallActionProvider && m_DefaultCallActionProvider->menu())
        m_Tray->clearMenus();
    delete m_DefaultCallActionProvider;
    m_DefaultCallActionProvider = nullptr;
}

// Shared by cbSessionClosed and by a session opening over an earlier one. Each owned pointer is
// deleted and nulled. The main window is not deleted here: cbSessionOpened deletes it itself, and
// on close the window receives sessionClosed directly.
void Application::releaseSessionObjects()
{
    delete m_ProviderFactory;
    m_ProviderFactory = nullptr;
    delete m_CommunicationsWindowManager;
    m_CommunicationsWindowManager = nullptr;
    delete m_ContactOnlinePlayer;
    m_ContactOnlinePlayer = nullptr;
    delete m_MediaEngineConfigurator;
    m_MediaEngineConfigurator = nullptr;
    delete m_PresenceRequestDialog.data();
    // The add-ins window belongs to the session that made it.
    if (QML::ConnectorNotification* addIns = m_ConnectorNotification) {
        // The member is cleared before the deferred deletion, so nothing reaches the window while
        // it waits to be deleted.
        m_ConnectorNotification = nullptr;
        addIns->hideAndDeleteLater();
    }
    // Now, not later: its scene binds to the session's controllers, which go with the session.
    delete m_CallSettingsWindow.data();
}

// A clicked link is kept only while a session exists and its MyRoom controller is ready; otherwise
// it is dropped.
void Application::cbQomxLinkClicked(const QString& link)
{
    if (!m_Session)
        return;
    Kivo::MyRoom::Controller* myRoom = m_Session->myroomController();
    if (!myRoom || !myRoom->isReady())
        return;
    setQomxLink(link);
}

bool Application::isAlwaysOnTop() const
{
    // Signed out nothing is kept on top.
    return m_ProviderFactory && m_ProviderFactory->isAlwaysOnTop();
}

// qobject_cast gives null when there is no window or the object is not a MainWindow.
QML::MainWindow* Application::mainWindow() const
{
    return qobject_cast<QML::MainWindow*>(m_MainWindow.data());
}

QML::PresenceRequestDialog* Application::presenceRequestDialog() const
{
    return m_PresenceRequestDialog;
}
