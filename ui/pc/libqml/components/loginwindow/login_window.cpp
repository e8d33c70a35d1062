/*
 * Drives the sign-in window. activate publishes the window and two string-list models to the QML
 * scene and wires its signals, and showLogin shows the form for input. onSigninClicked stores the
 * check-box choices before proceedSignin emits signin with the current configuration. updateData
 * and updateUsernamesList reload the user name, stored password and check boxes from the
 * credentials manager and the settings, and the login URL (vyxAddress) filters which remembered
 * users and passwords apply. Session callbacks then move the window on: sessionStateChange maps
 * the session state to LoginState, cbSessionOpened saves choices and closes, and cbSessionClosed
 * shows the form again unless quitting.
 */
#include "libqml/components/loginwindow/login_window.h"

#include "common/assertions.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"
#include "libqml/components/about/build_info.h"
#include "libqml/window/qml_view.h"
#include "Utils/desktop_opener.h"
#include "Utils/text_field_actions_handler.h"

#include <Kivo/ConfigContainer.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Settings.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QQmlContext>
#include <QQuickItem>
#include <QStringListModel>
#include <QTemporaryFile>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace QML {

namespace {

namespace Key = Constants::SettingsKey;
using Kivo::Settings;
using Kivo::Utils::Credentials::CredentialsData;
using Kivo::Utils::Credentials::CredentialsManager;
using Kivo::Utils::Credentials::UserCredentials;

constexpr const char* Scene = "qrc:/windows/LoginWindow/LoginWindow.qml";

QVariant setting(Settings::SettingsType type, const char* key, const QVariant& fallback = QVariant())
{
    return Settings(type).value(QLatin1String(key), fallback);
}

void writeSetting(Settings::SettingsType type, const char* key, const QVariant& value)
{
    Settings(type).setValue(QLatin1String(key), value);
}

// The branding's fixed device-management address: Base64, optionally in double quotes.
QString brandingAddress()
{
    // Read from the default settings rather than the user's. Surrounding whitespace is trimmed
    // before the quote check, and a leading quote is dropped even when there is no closing one.
    QByteArray encoded = setting(Settings::DefaultSettings, Key::DeviceManagementUrl).toByteArray().trimmed();
    if (encoded.startsWith('"')) {
        encoded.remove(0, 1);
        if (encoded.endsWith('"'))
            encoded.chop(1);
    }
    if (encoded.isEmpty())
        return QString();
    // AbortOnBase64DecodingErrors fails the whole value on any invalid character rather than
    // skipping it, so a malformed setting yields an empty address and the login URL field is
    // shown.
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok) {
        LOG_ERROR << "Setting " << Key::DeviceManagementUrl << " is not Base64 (" << encoded.size()
                  << " bytes); the login URL field is offered instead";
        return QString();
    }
    // The decoded bytes are read as UTF-8 and trimmed; a result of blanks alone is empty, which
    // callers treat as no branding address.
    return QString::fromUtf8(*decoded).trimmed();
}

} // namespace

LoginWindow::LoginWindow(Kivo::ConfigContainer* configContainer,
                         Kivo::Utils::Credentials::CredentialsManager* credentialsManager, QWidget* parent)
    : Window(false, parent)
    , m_UsernamesModel(nullptr)
    , m_ConfigsModel(nullptr)
    , m_CredentialsManager(credentialsManager)
    , m_ConfigContainer(configContainer)
    , m_TextFieldActionsHandler(nullptr)
{
    setSuppressSystemMenu(true);
    setResizable(false);
    m_UsernamesModel = new QStringListModel(this);
    m_ConfigsModel = new QStringListModel(this);
    setTitle(QCoreApplication::applicationName());
    // A click on the frame icon opens the window menu.
    CHECKED_CONNECT(this, SIGNAL(windowFrameIconClicked()), this, SLOT(openLoginWindowMenu()));
    // Without a credentials manager the configuration signal stays unconnected and no credentials
    // follow configuration changes.
    if (m_CredentialsManager) {
        CHECKED_CONNECT(this, SIGNAL(setCredentialsConfig(const Kivo::Configuration::Config*)), m_CredentialsManager,
                        SLOT(setConfiguration(const Kivo::Configuration::Config*)));
    }
    m_TextFieldActionsHandler = new ::Utils::TextFieldActionsHandler(this);
    // Asked before anything ticks the boxes: without a store they never pretend to remember.
    m_PasswordsCanBeKept = !m_CredentialsManager || m_CredentialsManager->secretStoreAvailable();
}

bool LoginWindow::activate()
{
    LOG_INFO << "Loading QML";
    QQmlContext* context = view()->rootContext();
    // Context properties are set before loadQML so that the scene's bindings find them on first
    // evaluation.
    context->setContextProperty(QStringLiteral("rootItem"), this);
    context->setContextProperty(QStringLiteral("usernamesFilterModel"), m_UsernamesModel);
    context->setContextProperty(QStringLiteral("configsFilterModel"), m_ConfigsModel);
    context->setContextProperty(QLatin1String(Constants::ContextProperty::TextFieldActionsHandler),
                                m_TextFieldActionsHandler);
    // On failure the scene's signals stay unconnected and the caller gets false.
    if (!loadQML(QLatin1String(Scene)))
        return false;

    LOG_INFO << "Connecting QML signals";
    QQuickItem* root = view()->rootObject();
    CHECKED_CONNECT(root, SIGNAL(signinClicked()), this, SLOT(onSigninClicked()));
    // Cancel is passed on unchanged as signoutClicked.
    CHECKED_CONNECT(root, SIGNAL(cancelSigninClicked()), this, SIGNAL(signoutClicked()));
    CHECKED_CONNECT(root, SIGNAL(showHelpClicked()), this, SLOT(onShowHelpClicked()));
    CHECKED_CONNECT(root, SIGNAL(showPwHelpClicked()), this, SLOT(onShowPwHelpClicked()));

    // Fills the user list and current name first; updateData then reloads the rest from settings
    // without resetting the configuration index.
    updateUsernamesList();
    updateData(false);
    setResizable(false);
    // Minimum and maximum are the same size, which keeps the window fixed.
    setMinMaxSizes();
    return true;
}

void LoginWindow::showLogin(bool tryAutoLogin, bool noRaise)
{
    // Idle again, so the frame menu offers preferences.
    m_Idle = true;
    updateUsernamesList();
    showNormal();
    if (!noRaise)
        raise();
    // The stored password is filled in again only when the current name is the last login user and
    // saving passwords is on, since updateUsernamesList may have cleared it through setUsername.
    if (m_CredentialsManager && Settings::getLoginUsername(m_CredentialsManager, false) == m_Username
        && setting(Settings::ApplicationSettings, Key::LoginSavePassword).toBool()) {
        setPassword(storedPassword(m_Username));
    }
    // Auto sign-in needs the ticked box and a password; cbSessionClosed passes false, so a closed
    // session never signs in again by itself.
    if (tryAutoLogin && m_AutologinChecked && !m_Password.isEmpty())
        onSigninClicked();
}

void LoginWindow::setPreferencesAction(QAction* action)
{
    m_PreferencesAction = action;
    emit showPreferencesLinkChanged();
}

QString LoginWindow::versionInfo() const
{
    return tr("Version: %1").arg(BuildInfo::version());
}

bool LoginWindow::showHelpLink() const
{
    // The help link shows only when the defaults name a help file.
    return !setting(Settings::DefaultSettings, Key::DefaultsHelpFile, QString()).toString().isEmpty();
}

bool LoginWindow::showPreferencesLink() const
{
    return !m_PreferencesAction.isNull();
}

bool LoginWindow::showPwHelpLink() const
{
    const QString link = setting(Settings::DefaultSettings, Key::DefaultsForgotPasswordUrl).toString().trimmed();
    LOG_DEBUG << "Pwd help link: " << link;
    return !link.isEmpty();
}

void LoginWindow::setUsername(const QString& username)
{
    // Compared trimmed: a stray blank typed after the name is no new user and keeps the password.
    const QString trimmed = username.trimmed();
    // While setUsernames replaces the list, the box may write back an empty name, and the flag
    // drops that write. A different trimmed name clears the password, which belonged to the
    // previous user.
    if (m_RefillingUsernames || trimmed == m_Username)
        return;
    m_Username = trimmed;
    setPassword(QString());
    emit usernameChanged();
}

void LoginWindow::setPassword(const QString& password)
{
    if (password == m_Password)
        return;
    m_Password = password;
    emit passwordChanged();
}

QString LoginWindow::passwordsNotKeptReason() const
{
    return m_PasswordsCanBeKept ? QString()
                                : tr("No password store (Secret Service or KWallet) answers on this desktop, "
                                     "so the password cannot be remembered.");
}

void LoginWindow::setAutologinChecked(bool checked)
{
    // Forced false without a password store, so settings loaded by updateData cannot tick the box
    // then.
    checked = checked && m_PasswordsCanBeKept;
    if (checked == m_AutologinChecked)
        return;
    m_AutologinChecked = checked;
    emit autologinChanged();
}

void LoginWindow::setRememberPasswordChecked(bool checked)
{
    checked = checked && m_PasswordsCanBeKept;
    if (checked == m_RememberPasswordChecked)
        return;
    m_RememberPasswordChecked = checked;
    emit rememberPasswordChanged();
}

void LoginWindow::setConfigName(const QString& name)
{
    // An empty name is ignored, so the scene clearing its selection keeps the current
    // configuration.
    if (name.isEmpty() || name == m_ConfigName)
        return;
    m_ConfigName = name;
    if (m_ConfigContainer) {
        // Even when switching fails, the validator and credentials manager get whatever
        // currentConfig now is, so they follow the container rather than the requested name.
        if (!m_ConfigContainer->setCurrentConfig(name))
            LOG_WARNING << "Configuration " << name << " is not available";
        m_Validator.setNewConfig(m_ConfigContainer->currentConfig());
        emit setCredentialsConfig(m_ConfigContainer->currentConfig());
    }
    emit configNameChanged();
    emit showHelpLinkChanged();
    emit showPwHelpLinkChanged();
}

void LoginWindow::setConfigIdx(int index)
{
    if (index == m_ConfigIdx)
        return;
    m_ConfigIdx = index;
    emit configIdxChanged();
    emit showHelpLinkChanged();
    emit showPwHelpLinkChanged();
}

void LoginWindow::setShowVyxField(bool show)
{
    if (show == m_ShowVyxField)
        return;
    m_ShowVyxField = show;
    emit showVyxFieldChanged();
}

void LoginWindow::setVyxAddress(const QString& address)
{
    // Compared trimmed: a blank typed after the same address must not reset the credentials.
    const QString trimmed = address.trimmed();
    if (trimmed == m_VyxAddress)
        return;
    m_VyxAddress = trimmed;
    // The user list is filtered again first, since which users fit depends on the address.
    setUsernames(filteredUsernames());
    // Returning to the address of the remembered sign-in restores its user and password. Any other
    // address clears them, but only once an address is remembered. With "a" remembered, typing "b"
    // clears the fields and typing "a" again restores them.
    if (m_VyxAddress == m_RememberedAddress) {
        setUsername(m_RememberedUsername);
        setPassword(m_RememberedPassword);
    } else if (!m_RememberedAddress.isEmpty()) {
        setUsername(QString());
        setPassword(QString());
    }
    emit vyxAddressChanged();
}

int LoginWindow::configsNum() const
{
    // -1 only when the model is absent.
    return m_ConfigsModel ? m_ConfigsModel->rowCount() : -1;
}

void LoginWindow::triggerPreferencesAction()
{
    if (m_PreferencesAction)
        m_PreferencesAction->activate(QAction::Trigger);
}

QString LoginWindow::helpContext() const
{
    return QStringLiteral("loginWindow");
}

bool LoginWindow::canClose()
{
    // Closing is never refused; listeners hear windowClosed first.
    emit windowClosed();
    return true;
}

QSize LoginWindow::minimumWindowSize() const
{
    return QSize(FixedWidth, FixedHeight);
}

QSize LoginWindow::maximumWindowSize() const
{
    return minimumWindowSize();
}

void LoginWindow::sessionStateChange(Kivo::Sessions::SessionManagerBase*, Kivo::Sessions::SessionManagerBase::State state)
{
    setLoginState(loginStateOf(state));
}

LoginWindow::LoginState LoginWindow::loginStateOf(Kivo::Sessions::SessionManagerBase::State state)
{
    // Read as raw integers: 1 and 2 give DetectingProxy, 3 to 7 and 10 to 12 give SigningIn, 13
    // SignedIn and 14 SigningOut; every other value gives None.
    switch (static_cast<int>(state)) {
    case 1:
    case 2:
        return DetectingProxy;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
    case 12:
        return SigningIn;
    case 13:
        return SignedIn;
    case 14:
        return SigningOut;
    default:
        return None;
    }
}

void LoginWindow::setLoginState(LoginState state)
{
    if (state == m_LoginState)
        return;
    m_LoginState = state;
    emit loginStateChanged();
}

void LoginWindow::onSigninClicked()
{
    TRACE_SCOPE;
    // Stored at click time so the choices hold even if the session never opens; cbSessionOpened
    // writes them again.
    writeSetting(Settings::ApplicationSettings, Key::LoginAutologin, m_AutologinChecked);
    writeSetting(Settings::ApplicationSettings, Key::LoginSavePassword, m_RememberPasswordChecked);
    // An empty address never overwrites the stored one.
    if (!m_VyxAddress.isEmpty())
        writeSetting(Settings::ApplicationSettings, Key::DefaultsDmConfigFile, m_VyxAddress);
    proceedSignin(QString());
}

void LoginWindow::proceedSignin()
{
    proceedSignin(QString());
}

void LoginWindow::proceedSignin(const QString& configText)
{
    TRACE_SCOPE;
    if (!configText.isEmpty())
        applyConfigurationDocument(configText);
    // Snapshot that setVyxAddress uses to restore the credentials when this address is typed
    // again.
    if (!m_VyxAddress.isEmpty()) {
        m_RememberedAddress = m_VyxAddress;
        m_RememberedUsername = m_Username;
        m_RememberedPassword = m_Password;
    }
    m_Idle = false;
    // The menu goes because its preferences item belongs to the idle window.
    if (m_Menu)
        m_Menu->close();
    emit showSigningin();
    // Without a chosen configuration the engine signs in with its own, or says why it cannot.
    emit signin(m_Username, m_Password, m_ConfigContainer ? m_ConfigContainer->currentConfig() : nullptr, m_VyxAddress);
}

void LoginWindow::applyConfigurationDocument(const QString& configText)
{
    // Needs a configuration with a file path; without one the document is dropped with no log
    // entry.
    const Kivo::Configuration::Config* current = m_ConfigContainer ? m_ConfigContainer->currentConfig() : nullptr;
    const QString path = current ? current->getPath() : QString();
    if (path.isEmpty())
        return;
    QFile configFile(path);
    QTemporaryFile temporaryFile;
    // The document goes through a temporary file, which is closed before FileConfig reads it so
    // the written bytes are on disk; QTemporaryFile removes it when it goes out of scope.
    if (!temporaryFile.open()) {
        LOG_ERROR << "new configuration received via OMA DM from OmaDmController, but ignored (length="
                  << configText.length() << "): " << temporaryFile.errorString();
        return;
    }
    temporaryFile.write(configText.toUtf8());
    temporaryFile.close();
    bool ok = false;
    // FileConfig reports through ok whether the document was taken, and only then does the
    // container reload its configuration files.
    Kivo::Configuration::Config::FileConfig(configFile, temporaryFile, false, &ok);
    if (ok) {
        LOG_INFO << "new configuration received via OMA DM from OmaDmController applied successfully (length="
                 << configText.length() << ")";
        m_ConfigContainer->reloadConfigFiles();
    } else {
        LOG_INFO << "new configuration received via OMA DM from OmaDmController, but ignored (length="
                 << configText.length() << ")";
    }
}

void LoginWindow::onShowHelpClicked()
{
    emit showHelpClicked();
}

void LoginWindow::onShowPwHelpClicked()
{
    QUrl url(setting(Settings::DefaultSettings, Key::DefaultsForgotPasswordUrl).toString().trimmed());
    if (url.isEmpty())
        return;
    const QString language = setting(Settings::ApplicationSettings, Key::LanguageActive).toString();
    // With an active language set, the URL gains a "lang" query item carrying it; otherwise it
    // opens unchanged.
    if (!language.isEmpty()) {
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("lang"), language);
        url.setQuery(query);
    }
    LOG_INFO << "Opening pw help link: " << url.toString();
    Utils::DesktopOpener::open(url, tr("Forgot Password?"));
}

void LoginWindow::cbSessionOpened()
{
    writeSetting(Settings::ApplicationSettings, Key::LoginAutologin, m_AutologinChecked);
    writeSetting(Settings::ApplicationSettings, Key::LoginSavePassword, m_RememberPasswordChecked);
    // When the password is not to be remembered, the stored Basic or DeviceManagement credentials
    // keep the user but lose the password. For DeviceManagement the current login URL is stored
    // with them, and filteredUsernames and storedPassword compare against it later.
    if (!m_RememberPasswordChecked && m_CredentialsManager) {
        const int type = m_CredentialsManager->loginType();
        if (type == CredentialsManager::Basic || type == CredentialsManager::DeviceManagement) {
            UserCredentials credentials(m_Username);
            // A user not yet stored gets fresh data under this login type.
            if (!m_CredentialsManager->getCredentials(type, m_Username, credentials))
                credentials.setData(type, CredentialsData(m_Username));
            CredentialsData data = credentials.getData(type);
            data.setPassword(QString());
            if (type == CredentialsManager::DeviceManagement)
                data.setDmUrl(m_VyxAddress);
            credentials.setData(type, data);
            m_CredentialsManager->updateCredentials(credentials);
        }
    }
    if (!m_VyxAddress.isEmpty())
        writeSetting(Settings::ApplicationSettings, Key::DefaultsDmConfigFile, m_VyxAddress);
    close();
}

void LoginWindow::cbSessionClosed()
{
    // When quitting, a closed session ends the flow and the form does not come back.
    if (m_Quitting)
        return;
    emit showSignin();
    updateData(true);
    // The configuration index is reset, and the form is shown without raising it and without auto
    // sign-in.
    showLogin(false, true);
}

void LoginWindow::cbActionSignout()
{
    updateUsernamesList();
    show();
}

void LoginWindow::cbActionQuit(bool clearSavedPassword)
{
    // Saving passwords is turned off only when asked and no password is held.
    if (clearSavedPassword && m_Password.isEmpty())
        writeSetting(Settings::ApplicationSettings, Key::LoginSavePassword, false);
    m_Quitting = true;
    emit showSigningout();
    cbActionSignout();
}

void LoginWindow::cbActionQuit()
{
    cbActionQuit(false);
}

void LoginWindow::preferencesChanged()
{
    updateData(false);
}

void LoginWindow::updateData(bool resetConfigIndex)
{
    ASSERT_RETURN(m_CredentialsManager);
    // Called for its side effect of refreshing m_UserDmUrls; the returned list is not used here.
    rememberedUsernames();
    setUsername(Settings::getLoginUsername(m_CredentialsManager, false));
    const QString password = storedPassword(m_Username);
    setAutologinChecked(setting(Settings::ApplicationSettings, Key::LoginAutologin).toBool());
    // The remember box is ticked only when a password is really stored, so an empty store leaves
    // it clear even when the setting says save.
    const bool remember =
        !password.isEmpty() && setting(Settings::ApplicationSettings, Key::LoginSavePassword).toBool();
    setRememberPasswordChecked(remember);
    setPassword(remember ? password : QString());

    // Without a branding address the login URL field shows the last stored address. The remembered
    // address, user and password are set first, so setVyxAddress finds a match and restores rather
    // than clears the credentials.
    if (brandingAddress().isEmpty()) {
        const QString address =
            setting(Settings::ApplicationSettings, Key::DefaultsDmConfigFile, QString()).toString();
        setShowVyxField(true);
        m_RememberedAddress = address.trimmed();
        m_RememberedUsername = m_Username;
        m_RememberedPassword = m_Password;
        setVyxAddress(address);
        // Emitted separately because setVyxAddress stays silent when the address is unchanged, and
        // the scene must still refresh its field.
        emit vyxAddressChangedExternally();
    } else {
        setShowVyxField(false);
    }
    chooseConfiguration(resetConfigIndex);
}

void LoginWindow::updateUsernamesList()
{
    ASSERT_RETURN(m_CredentialsManager);
    setUsernames(filteredUsernames());
    setUsername(Settings::getLoginUsername(m_CredentialsManager, false));
    setRememberPasswordChecked(setting(Settings::ApplicationSettings, Key::LoginSavePassword).toBool());
    // The password is filled in only when remembering is on and a user is set.
    if (m_RememberPasswordChecked && !m_Username.isEmpty())
        setPassword(storedPassword(m_Username));
}

void LoginWindow::chooseConfiguration(bool resetConfigIndex)
{
    const QStringList names = m_ConfigContainer ? m_ConfigContainer->configNames() : QStringList();
    // -1 means no selection and is forced on reset or when there are no configurations; a single
    // configuration is left as the container has it.
    if (resetConfigIndex || names.isEmpty())
        setConfigIdx(-1);
    if (names.size() < 2)
        return;
    const QString lastUsed = setting(Settings::ApplicationSettings, Key::LoginConfig).toString();
    // With names {A, B, C} and B last used, index 1 is chosen and B made current; if the last used
    // name is missing, index 0 and A.
    for (int i = 0; i < names.size(); ++i) {
        if (!names.at(i).isEmpty() && names.at(i) == lastUsed) {
            setConfigIdx(i);
            m_ConfigContainer->setCurrentConfig(names.at(i));
            return;
        }
    }
    setConfigIdx(0);
    m_ConfigContainer->setCurrentConfig(names.first());
}

QStringList LoginWindow::rememberedUsernames()
{
    // Cleared on each call so stale addresses vanish; the first address seen for a display name
    // wins.
    m_UserDmUrls.clear();
    QStringList names;
    if (!m_CredentialsManager)
        return names;
    const int type = m_CredentialsManager->loginType();
    const QList<UserCredentials> users = m_CredentialsManager->getUserCredentials(type);
    for (const UserCredentials& user : users) {
        const CredentialsData data = user.getData(type);
        const QString name = data.getDisplayname();
        names.append(name);
        if (!m_UserDmUrls.contains(name))
            m_UserDmUrls.insert(name, data.getDmUrl());
    }
    // Returned unique and sorted for the user-name list.
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
    return names;
}

QStringList LoginWindow::filteredUsernames()
{
    QStringList names = rememberedUsernames();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [this](const QString& name) {
                                   // Users with no stored address suit every login URL, others
                                   // only their own: a user stored with "u1" is dropped while "u2"
                                   // is typed.
                                   const QString address = m_UserDmUrls.value(name);
                                   return !address.isEmpty() && address != m_VyxAddress;
                               }),
                names.end());
    return names;
}

QString LoginWindow::storedPassword(const QString& name) const
{
    if (!m_CredentialsManager || name.isEmpty())
        return QString();
    const int type = m_CredentialsManager->loginType();
    UserCredentials credentials;
    // Looked up under the full URI form of the name, not the display name.
    if (!m_CredentialsManager->getCredentials(type, m_CredentialsManager->toFullUri(name), credentials))
        return QString();
    const CredentialsData data = credentials.getData(type);
    // A password stored for another login URL is withheld; when either address is empty, the
    // password is returned.
    if (!data.getDmUrl().isEmpty() && !m_VyxAddress.isEmpty() && data.getDmUrl() != m_VyxAddress)
        return QString();
    return data.getPassword();
}

void LoginWindow::setUsernames(const QStringList& names)
{
    // An equal list is not set again, so the box keeps its text.
    if (names == m_UsernamesModel->stringList())
        return;
    // The user-name box loses its text when its list is replaced; that is no edit of the user's.
    m_RefillingUsernames = true;
    m_UsernamesModel->setStringList(names);
    m_RefillingUsernames = false;
    // Emitted after refilling so the box shows m_Username again.
    emit usernameChanged();
}

void LoginWindow::openLoginWindowMenu()
{
    // Only one frame menu at a time: the previous one is hidden before a new one is built.
    if (m_Menu)
        m_Menu->hide();
    auto* menu = new QMenu;
    m_Menu = menu;
    menu->setWindowOpacity(0.9);
    // Preferences are offered only while no sign-in is under way.
    if (m_Idle) {
        if (m_PreferencesAction)
            menu->addAction(m_PreferencesAction);
        menu->addSeparator();
    }
    QAction* closeAction = menu->addAction(tr("Close"));
    CHECKED_CONNECT(closeAction, SIGNAL(triggered()), this, SLOT(close()));
    openMenu(menu);
}

void LoginWindow::openTextFieldMenu(bool isPassword)
{
    auto* menu = new QMenu;
    // The handler builds the edit actions, with the password flag telling it which kind of field
    // they act on.
    if (m_TextFieldActionsHandler)
        menu->addActions(m_TextFieldActionsHandler->createMenu(menu, isPassword));
    openMenu(menu);
}

} // namespace QML
