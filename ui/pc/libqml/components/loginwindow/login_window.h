/*
 * Declares the sign-in window. QML binds to its properties for the user name, password, check
 * boxes, configuration choice and login URL. The application feeds session progress in through the
 * public slots and listens for signin, signoutClicked and windowClosed. Most setters emit their
 * change signal only on a real change, and both check boxes can turn on only when passwords can be
 * kept. The string-list models, the validator and the remembered address, user and password are
 * private state shared between settings loading and the scene.
 */
#pragma once

#include "libqml/window/qml_window.h"

#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Utils/Validator.h>

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QStringListModel;

namespace Kivo {
class ConfigContainer;
namespace Configuration {
class Config;
}
namespace Utils {
namespace Credentials {
class CredentialsManager;
}
} // namespace Utils
} // namespace Kivo

namespace Utils {
class TextFieldActionsHandler;
}

namespace QML {

// The sign-in window. It collects the credentials and hands them on with `signin`; the
// application signs in, and the window follows the session's progress until it is closed.
class LoginWindow : public Window
{
    Q_OBJECT
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool autologinChecked READ autologinChecked WRITE setAutologinChecked NOTIFY autologinChanged)
    Q_PROPERTY(bool rememberPasswordChecked READ rememberPasswordChecked WRITE setRememberPasswordChecked
                   NOTIFY rememberPasswordChanged)
    Q_PROPERTY(QString configName READ configName WRITE setConfigName NOTIFY configNameChanged)
    Q_PROPERTY(int configIdx READ configIdx WRITE setConfigIdx NOTIFY configIdxChanged)
    Q_PROPERTY(bool showVyxField READ showVyxField WRITE setShowVyxField NOTIFY showVyxFieldChanged)
    Q_PROPERTY(QString vyxAddress READ vyxAddress WRITE setVyxAddress NOTIFY vyxAddressChanged)
    Q_PROPERTY(QString versionInfo READ versionInfo CONSTANT)
    Q_PROPERTY(bool showHelpLink READ showHelpLink NOTIFY showHelpLinkChanged)
    Q_PROPERTY(bool showPreferencesLink READ showPreferencesLink NOTIFY showPreferencesLinkChanged)
    Q_PROPERTY(bool showPwHelpLink READ showPwHelpLink NOTIFY showPwHelpLinkChanged)
    Q_PROPERTY(int loginState READ loginState NOTIFY loginStateChanged)
    // False where no secret store answers: the password cannot be remembered then, and the
    // reason is what the two boxes say.
    Q_PROPERTY(bool passwordsCanBeKept READ passwordsCanBeKept CONSTANT)
    Q_PROPERTY(QString passwordsNotKeptReason READ passwordsNotKeptReason NOTIFY languageChanged)

public:
    // Coarse sign-in progress the scene reads through loginState; loginStateOf maps session states
    // to it, and unmapped ones to None.
    enum LoginState
    {
        None = 0,
        DetectingProxy = 1,
        SigningIn = 2,
        SignedIn = 3,
        SigningOut = 4
    };
    Q_ENUM(LoginState)

    static constexpr int FixedWidth = 285;
    // Minimum and maximum size are both FixedWidth by FixedHeight, so the window cannot be
    // resized.
    static constexpr int FixedHeight = 425;

    // Each pointer may be null: without a configuration container signin carries no configuration,
    // and without a credentials manager no names or passwords load.
    explicit LoginWindow(Kivo::ConfigContainer* configContainer = nullptr,
                         Kivo::Utils::Credentials::CredentialsManager* credentialsManager = nullptr,
                         QWidget* parent = nullptr);

    // Call once after construction: it sets the context properties, loads the scene and connects
    // its signals, and returns false if the scene fails to load.
    bool activate();
    // tryAutoLogin signs in at once when auto sign-in is ticked and a password is filled in;
    // noRaise shows the window without bringing it to the front.
    void showLogin(bool tryAutoLogin, bool noRaise);
    void setPreferencesAction(QAction* action);

    QString username() const { return m_Username; }
    QString password() const { return m_Password; }
    bool autologinChecked() const { return m_AutologinChecked; }
    bool rememberPasswordChecked() const { return m_RememberPasswordChecked; }
    QString configName() const { return m_ConfigName; }
    int configIdx() const { return m_ConfigIdx; }
    bool showVyxField() const { return m_ShowVyxField; }
    QString vyxAddress() const { return m_VyxAddress; }
    QString versionInfo() const;
    bool showHelpLink() const;
    bool showPreferencesLink() const;
    bool showPwHelpLink() const;
    int loginState() const { return m_LoginState; }
    // False until a sign-in starts, and again once the window is shown for input.
    bool isIdle() const { return m_Idle; }
    // Follows the configuration chosen for sign-in.
    const Kivo::Utils::Validator& validator() const { return m_Validator; }

    void setUsername(const QString& username);
    void setPassword(const QString& password);
    void setAutologinChecked(bool checked);
    void setRememberPasswordChecked(bool checked);
    bool passwordsCanBeKept() const { return m_PasswordsCanBeKept; }
    QString passwordsNotKeptReason() const;
    void setConfigName(const QString& name);
    void setConfigIdx(int index);
    void setShowVyxField(bool show);
    void setVyxAddress(const QString& address);

    Q_INVOKABLE int configsNum() const;
    Q_INVOKABLE void triggerPreferencesAction();

    QString helpContext() const override;
    bool canClose() override;
    QSize minimumWindowSize() const override;
    QSize maximumWindowSize() const override;

signals:
    // config may be null; dmUrl carries the typed login URL, trimmed.
    void signin(const QString& username, const QString& password, const Kivo::Configuration::Config* config,
                QString dmUrl = QString());
    void signoutClicked();
    void windowClosed();
    void showSignin();
    void showSigningin();
    void showSigningout();
    void configsModelChanged();
    // Carries the container's current configuration after each change of configuration name; the
    // constructor connects it to the credentials manager.
    void setCredentialsConfig(const Kivo::Configuration::Config* config);
    void usernameChanged();
    void passwordChanged();
    void autologinChanged();
    void rememberPasswordChanged();
    void configNameChanged();
    void configIdxChanged();
    void showVyxFieldChanged();
    void vyxAddressChanged();
    // Emitted by updateData after it fills the address from settings, even when the address did
    // not change.
    void vyxAddressChangedExternally();
    void showHelpLinkChanged();
    void showPreferencesLinkChanged();
    void showPwHelpLinkChanged();
    void loginStateChanged();
    void showHelpClicked();

public slots:
    // The manager argument is ignored; only the state is mapped.
    void sessionStateChange(Kivo::Sessions::SessionManagerBase* manager,
                            Kivo::Sessions::SessionManagerBase::State state);
    void onSigninClicked();
    void onShowHelpClicked();
    void onShowPwHelpClicked();
    void cbSessionOpened();
    void cbSessionClosed();
    void cbActionSignout();
    // With clearSavedPassword and no password held, saving is switched off before the window goes
    // into signing out.
    void cbActionQuit(bool clearSavedPassword);
    void cbActionQuit();
    void preferencesChanged();

protected slots:
    // A configuration document from device management replaces the current configuration first.
    void proceedSignin(const QString& configText);
    void proceedSignin();
    void openLoginWindowMenu();
    // Called by the scene through "rootWindow".
    void openTextFieldMenu(bool isPassword);

private:
    static LoginState loginStateOf(Kivo::Sessions::SessionManagerBase::State state);

    void updateData(bool resetConfigIndex);
    void updateUsernamesList();
    // Restores the last used configuration from settings when there are two or more.
    void chooseConfiguration(bool resetConfigIndex);
    void applyConfigurationDocument(const QString& configText);
    // Every remembered user name; refreshes the user-to-address map on the way.
    QStringList rememberedUsernames();
    // The remembered names that suit the typed login URL.
    QStringList filteredUsernames();
    QString storedPassword(const QString& name) const;
    void setUsernames(const QStringList& names);
    void setLoginState(LoginState state);

    QString m_Username;
    QString m_Password;
    bool m_AutologinChecked = false;
    bool m_RememberPasswordChecked = false;
    bool m_PasswordsCanBeKept = true;
    QString m_ConfigName;
    // -1 when no configuration is selected.
    int m_ConfigIdx = -1;
    bool m_ShowVyxField = false;
    bool m_Quitting = false;
    QString m_VyxAddress;
    // Address, user and password of the remembered sign-in, from settings or from the last sign-in
    // with a login URL; setVyxAddress restores them when that address is typed again.
    QString m_RememberedAddress;
    QString m_RememberedUsername;
    QString m_RememberedPassword;
    QStringListModel* m_UsernamesModel;
    // True only while setUsernames replaces the list.
    bool m_RefillingUsernames = false;
    QStringListModel* m_ConfigsModel;
    // Display name to stored login URL, keeping the first address per name.
    QMap<QString, QString> m_UserDmUrls;
    QPointer<Kivo::Utils::Credentials::CredentialsManager> m_CredentialsManager;
    QPointer<Kivo::ConfigContainer> m_ConfigContainer;
    Kivo::Utils::Validator m_Validator;
    QPointer<QAction> m_PreferencesAction;
    // Decides whether the frame menu offers preferences.
    bool m_Idle = true;
    // Tracks the open frame menu so a new one hides it and sign-in closes it.
    QPointer<QMenu> m_Menu;
    ::Utils::TextFieldActionsHandler* m_TextFieldActionsHandler;
    LoginState m_LoginState = None;
};

} // namespace QML
