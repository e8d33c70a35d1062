// The application's sign-in request, sign-out start, the dialogs the engine asks for and
// the small services that windows call.
#include "application.h"

#include "Dialogs/message_window.h"
#include "Dialogs/password_change_notification.h"
#include "Dialogs/simple_credentials_dialog.h"
#include "Providers/menu_action_provider.h"
#include "Utils/external_service_verification.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/window/qml_window.h"
#include "libqml/window/session_debug_window.h"
#include "tray.h"

#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Client.h>
#include <Kivo/Models/SubSessionModel.h>
#include <Kivo/Settings.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>
#include <Kivo/Vyx/VyxCredentialsControl.h>
#include <LocalServer/request_log.h>

#include <QAction>
#include <QDrag>
#include <QMimeData>

namespace {

namespace MenuAction = Constants::MenuAction;
using Kivo::Utils::Credentials::CredentialsData;
using Kivo::Utils::Credentials::UserCredentials;

// Numbers of the engine configuration items this file reads through Config::value.
enum ConfigItem
{
    VyxProfilePath = 377,
    EmergencyVerificationAtSignIn = 418,
    EmergencyVerificationOnRequest = 419,
    EmergencyVerificationUrl = 420,
    EmergencyVerificationEnabled = 421
};

// Count of preferences pages; openPreferences accepts tabs 0 through 5 and sends every other value
// to page 0.
constexpr int PreferencesPages = 6;
// Together with LatestExpiryDays, this is the inclusive range of days for which a password notice
// is shown: 3 shows "expires in 3 days", while 4 or -10001 is ignored.
constexpr int EarliestExpiryDays = -10000;
constexpr int LatestExpiryDays = 3;
// The service's REST interface signs in with the credentials of this type.
constexpr int VyxCredentials = Kivo::Utils::Credentials::CredentialsManager::DeviceManagement;

} // namespace

// With no '@', the typed name comes back unchanged and defaultDomain is set to true. Otherwise the
// name is rebuilt from its first two '@' parts, so "a@b@c" gives "a@b". defaultDomain may be null.
QString Application::signinUserName(const QString& typed, bool* defaultDomain)
{
    if (defaultDomain)
        *defaultDomain = !typed.contains('@');
    if (!typed.contains('@'))
        return typed;
    const QStringList parts = typed.split('@');
    return parts.at(0) + '@' + parts.at(1);
}

// Merges the typed password and DM URL into the stored credentials of the manager's login type. It
// saves them, sets up the manager, then hands the stored set to the client.
void Application::signin(const QString& userName, const QString& password, const Kivo::Configuration::Config* config,
                         const QString& dmUrl)
{
    TRACE_SCOPE;
    Kivo::Utils::Credentials::CredentialsManager* manager = m_Client ? m_Client->getCredentialsManager() : nullptr;
    if (!manager) {
        LOG_ERROR << "No credentials manager to sign in with";
        return;
    }
    const int type = manager->loginType();
    bool defaultDomain = false;
    const QString fullName = manager->toFullUri(signinUserName(userName, &defaultDomain));
    LOG_INFO << "Signing in as " << fullName << (defaultDomain ? " in the default domain" : "");

    UserCredentials credentials;
    CredentialsData data;
    // An existing entry keeps its other fields; only the default-domain flag, password and DM URL
    // are replaced below.
    if (manager->getCredentials(type, fullName, credentials)) {
        data = credentials.getData(type);
    } else {
        credentials.setUsername(fullName);
        // Also the name the login window lists for this user from now on.
        data.setUsername(fullName);
    }
    data.setDefaultDomain(defaultDomain);
    data.setPassword(password);
    data.setDmUrl(dmUrl);
    credentials.setData(type, data);
    manager->updateCredentials(credentials);
    // Re-reads the entry just stored, so the client is given the store's copy rather than the
    // locally built one.
    manager->getCredentials(type, fullName, credentials);

    manager->setConfiguration(config);
    // The password is remembered only when a login window exists and its box is checked; without a
    // window this is false.
    manager->setSavePassword(m_LoginWindow && m_LoginWindow->rememberPasswordChecked());
    manager->setLoginUsername(fullName);
    // The name is stored as typed, not the full URI logged above.
    Kivo::Settings::setLoginUsername(manager, userName);
    // A null config leaves the previously saved config name in place.
    if (config)
        Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(Constants::SettingsKey::LoginConfig, config->getName());

    m_Client->signin(credentials, config, dmUrl, true);
}

// Clears the tray and drops the main window, then makes sure a login window exists. It tells that
// window to quit or to sign out, and finally uninitializes the API controller.
void Application::startingLogout()
{
    if (m_Tray)
        m_Tray->clearMenus();
    // A session deletes the login window: one that exists means the user was not signed in.
    const bool loginWindowExisted = m_LoginWindow;
    // The request may come from the main window's own scene, which must outlive its handler.
    if (QML::Window* mainWindow = m_MainWindow) {
        // The member is cleared before deletion is scheduled, so nothing after this point reaches
        // the window through m_MainWindow.
        m_MainWindow = nullptr;
        mainWindow->hideAndDeleteLater();
    }
    if (!m_LoginWindow)
        m_LoginWindow = createLoginWindow();
    // Only the Exit action's signal leads to quitting. A direct call, where sender() is null, or
    // any other sender signs out.
    if (sender() && sender() == m_MenuActionProvider->action(MenuAction::Exit)) {
        ++m_Quits;
        m_LoginWindow->cbActionQuit(loginWindowExisted);
    } else {
        m_LoginWindow->cbActionSignout();
    }
    if (m_ApiController) {
        LOG_INFO << "Uninitializing API provider controller";
        m_ApiController->Uninitialize();
    }
}

void Application::showForcedLogoutDialog()
{
    Dialogs::MessageWindow::information(
        tr("Forced Logout"),
        tr("You have been signed out due to signing in from another %1 client.").arg(QCoreApplication::applicationName()),
        isAlwaysOnTop());
}

void Application::showAuthorizationFailedDialog()
{
    Dialogs::MessageWindow::information(tr("Credentials Changed"),
                                        tr("Your credentials have been changed and the client was forced to sign "
                                           "out. Please add your new credentials and sign in again."),
                                        isAlwaysOnTop());
}

// The text doubles as the notice's identity in vyxCredentialsDaysLeft. For example, 5 gives
// "expires in 5 days", 0 gives "today" and -2 gives "has expired".
QString Application::passwordExpiryText(int days)
{
    if (days > 0)
        return tr("Vyx account password expires in %1 days. Please consider changing it.").arg(days);
    if (days == 0)
        return tr("Vyx account password expires today. Please consider changing it.");
    return tr("Vyx account password has expired. Please change it to enable Vyx functionality.");
}

void Application::vyxCredentialsDaysLeft(int days)
{
    // No session, or days outside -10000..3, ends the call without a notice.
    if (!m_Session || days < EarliestExpiryDays || days > LatestExpiryDays)
        return;
    Kivo::Utils::Credentials::CredentialsManager* store = m_Session->credentialsStore();
    Kivo::Vyx::VyxCredentialsControl* control = m_Session->credentialsControl();
    if (!store || !control)
        return;
    const Kivo::Configuration::Config* config = m_Session->getConfig();
    if (!config || config->value(VyxProfilePath).toString().isEmpty()) {
        LOG_ERROR << "Vyx profile path not configured";
        return;
    }

    // The service may tell it again and again: one notice at a time, the one open stays while it
    // says the same, and a notice that says otherwise takes its place.
    const QString text = passwordExpiryText(days);
    // The same text on a visible notice reuses it. It is raised only when the current request is
    // being told, so repeats from a peer stay quiet.
    if (m_PasswordNotice && m_PasswordNotice->isVisible() && m_PasswordNoticeText == text) {
        if (LocalServer::RequestLog::telling())
            m_PasswordNotice->showAndActivate();
        return;
    }
    // Deleting a null pointer does nothing, so the first notice needs no check.
    delete m_PasswordNotice.data();
    // The notice starts from the client's current user credentials for the REST credential type.
    auto* notice = new Dialogs::PasswordChangeNotification(m_Client->getUserCredentials(), VyxCredentials, false);
    m_PasswordNotice = notice;
    m_PasswordNoticeText = text;
    // The three connections form a loop: saved credentials go to the session store, a password
    // change request goes to the control, and its result comes back to the notice.
    connect(notice, &Dialogs::PasswordChangeNotification::saveCredentials, store,
            [store](const UserCredentials& credentials) { store->updateCredentials(credentials); });
    CHECKED_CONNECT(notice, SIGNAL(sendCredentials(const QString&, const QString&)), control,
                    SLOT(changePassword(const QString&, const QString&)));
    CHECKED_CONNECT(control, SIGNAL(passwordChangeResult(bool, const Kivo::Vyx::VyxErrorInfo&)), notice,
                    SLOT(passwordChangeResult(bool, const Kivo::Vyx::VyxErrorInfo&)));
    // Negative days show the expired form; 0 to 3 show the expiring form.
    if (days < 0)
        notice->showPasswordExpired(text);
    else
        notice->showPasswordExpiring(text);
}

void Application::onRequestProxyCredentials(bool answerNow, const QString& userName, const QString& password,
                                            bool https, QObject* receiver, const QString& method)
{
    // The method comes as a signature with its leading code character, e.g. "1answer(QString,QString)".
    const QByteArray signature = QMetaObject::normalizedSignature(method.mid(1).toLatin1().constData());
    // A null receiver, a method shorter than two characters, or a method the receiver does not
    // have is logged and dropped.
    if (!receiver || method.size() < 2 || receiver->metaObject()->indexOfMethod(signature.constData()) < 0) {
        LOG_ERROR << "Proxy credentials request without a receiver of " << method << "; ignored";
        return;
    }
    // Answers at once, without a window, by calling the method by name, queued, with two empty
    // strings. For example, "1answer(QString,QString)" gives the name "answer".
    if (answerNow) {
        const QByteArray name = signature.left(signature.indexOf('('));
        QMetaObject::invokeMethod(receiver, name.constData(), Qt::QueuedConnection, Q_ARG(QString, QString()),
                                  Q_ARG(QString, QString()));
        return;
    }
    const QString protocol = https ? QStringLiteral("HTTPS") : QStringLiteral("HTTP");
    //: %1 is HTTP or HTTPS
    const QString caption = tr("%1 Connectivity").arg(protocol);
    //: %1 is HTTP or HTTPS
    const QString text = tr("Secured %1 proxy was detected during %1 connectivity test. Ask system administrator for "
                            "valid credentials in order to access the network. If credentials are not provided, some "
                            "of the application's features may be unavailable.")
                             .arg(protocol);
    // The proxy may ask again and again: one window at a time. The same request again leaves the
    // open one, which answers it; another takes its place, and the one before is answered as a
    // window closed without credentials is.
    const QString request = caption + QLatin1Char('\n') + QString::number(quintptr(receiver)) + method;
    if (m_ProxyDialog && m_ProxyDialog->isVisible() && m_ProxyRequest == request) {
        if (LocalServer::RequestLog::telling())
            m_ProxyDialog->showAndActivate();
        return;
    }
    if (m_ProxyDialog)
        m_ProxyDialog->close();
    auto* dialog = new Dialogs::SimpleCredentialsDialog(caption, text, userName, password, false);
    m_ProxyDialog = dialog;
    m_ProxyRequest = request;
    // The method string still carries its leading code character, which is the form connect
    // expects from SLOT.
    CHECKED_CONNECT(dialog, SIGNAL(credentialsProvided(const QString&, const QString&)), receiver,
                    method.toLatin1().constData());
    dialog->show();
}

void Application::onLicenceAccepted(bool accepted)
{
    if (!accepted) {
        // Refused: the program ends the way the user's "Exit" ends it.
        if (QAction* exit = m_MenuActionProvider->action(MenuAction::Exit))
            exit->trigger();
        return;
    }
    // The acceptance is stored before the login window is shown.
    Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(Constants::SettingsKey::EulaAccepted, true);
    showLoginWindow(true);
}

void Application::openPreferences(int tab)
{
    QAction* preferences = m_MenuActionProvider->action(MenuAction::Preferences);
    // Without a Preferences action, nothing opens.
    if (!preferences)
        return;
    // Pages outside the window's range, negative ones included, open the first page.
    preferences->setProperty(Constants::ActionProperty::Tab, tab >= 0 && tab < PreferencesPages ? tab : 0);
    // The action's handler reads the Tab property, so it must be set before triggering. For
    // example, 2 opens page 2 and 6 opens page 0.
    preferences->trigger();
}

void Application::showSessionDebugWindow()
{
    if (!m_Session) {
        LOG_ERROR << "Session not set!";
        return;
    }
    // The window is created once and then reused. Its model is set on each call, so it follows the
    // current session.
    if (!m_SessionDebugWindow) {
        m_SessionDebugWindow = new QML::SessionDebugWindow();
        if (!m_SessionDebugWindow->loadQML("qrc:/windows/SessionDebugWindow/SessionDebugWindow.qml")) {
            LOG_ERROR << "m_SessionDebugWindow->loadQML(\"qrc:/windows/SessionDebugWindow/SessionDebugWindow.qml\") "
                         "failed. Returning from failed assertion";
            return;
        }
    }
    m_SessionDebugWindow->setModel(m_Session->subSessionModel());
    m_SessionDebugWindow->show();
}

// The caller takes ownership. The same bytes are given both under the MIME type and as plain text
// read as UTF-8.
QMimeData* Application::dragData(const QString& mimeType, const QByteArray& data)
{
    auto* mime = new QMimeData;
    mime->setData(mimeType, data);
    mime->setText(QString::fromUtf8(data));
    return mime;
}

void Application::startDrag(const QString& mimeType, const QByteArray& data, const QPixmap& pixmap)
{
    // An empty type or empty data starts no drag.
    if (mimeType.isEmpty() || data.isEmpty())
        return;
    // The drag is parented to the main window when one exists, otherwise to the application.
    auto* drag = new QDrag(m_MainWindow ? static_cast<QObject*>(m_MainWindow.data()) : this);
    drag->setMimeData(dragData(mimeType, data));
    if (!pixmap.isNull())
        drag->setPixmap(pixmap);
    // exec runs until the drop ends, and only a move is offered.
    drag->exec(Qt::MoveAction);
}

void Application::initExternalServiceVerification()
{
    // Any earlier instance is removed first, so repeated calls never leave two running.
    delete m_ExternalServiceVerification;
    m_ExternalServiceVerification = nullptr;
    if (!m_Session)
        return;
    const Kivo::Configuration::Config* config = m_Session->getConfig();
    if (!config)
        return;
    const bool atSignIn = config->value(EmergencyVerificationAtSignIn).toBool();
    const bool onRequest = config->value(EmergencyVerificationOnRequest).toBool();
    // Verification needs the enabled item plus at least one of the at-sign-in or on-request items.
    if (!(atSignIn || onRequest) || !config->value(EmergencyVerificationEnabled).toBool())
        return;

    // The signed-in user's own set: the store may not hold one of that type for the user.
    const UserCredentials& current = m_Client->getUserCredentials();
    m_ExternalServiceVerification = new Utils::ExternalServiceVerification(this);
    m_ExternalServiceVerification->setServiceUrl(config->value(EmergencyVerificationUrl).toString());
    // The password is the one of the REST credential type in the current user set.
    m_ExternalServiceVerification->setCredentials(current.getUsername(), current.getData(VyxCredentials).getPassword());
    // At sign-in it starts at once, and the coming address update is marked as not made by the
    // user.
    if (atSignIn) {
        m_EmergencyAddressUpdateByUser = false;
        m_ExternalServiceVerification->start();
    }
    // Each finished reconnect starts it again. With on-request alone, this is where it is first
    // started from this method.
    CHECKED_CONNECT(m_Session, SIGNAL(reconnectingFinished()), m_ExternalServiceVerification, SLOT(start()));
    // A failed verification reaches cbUpdateEmergencyAddressFailed on this object.
    CHECKED_CONNECT(m_ExternalServiceVerification, SIGNAL(verificationFailed()), SLOT(cbUpdateEmergencyAddressFailed()));
}
