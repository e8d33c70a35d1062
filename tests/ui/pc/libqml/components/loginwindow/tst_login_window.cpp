/*
 * Exercises the login window, a QML scene hosted in a view, against a test environment,
 * configuration files from SigninFixture, a file-backed secret store and a CredentialsManager, all
 * rebuilt in init and released in cleanup. Each test writes settings and stored users first and
 * only then calls makeWindow, since the window reads several of them when it activates. Input
 * reaches the window through its setters, through the scene's functions called with invokeMethod,
 * or as real key and mouse events. Results are read back from getters, scene properties and
 * states, signal counts, stored settings and stored credentials.
 */
#include "libqml/components/loginwindow/login_window.h"

#include "../../qml_test_setup.h"
#include "../signin_fixture.h"
#include "../../scene_items.h"
#include "common/constants.h"
#include "libqml/window/qml_view.h"
#include "support/fake_secret_store.h"
#include "support/test_environment.h"
#include "support/url_catcher.h"
#include "Utils/text_field_actions_handler.h"

#include <Kivo/Settings.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QDesktopServices>
#include <QMenu>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QtTest>

using Kivo::Settings;
using Kivo::Sessions::SessionManagerBase;
using Kivo::Utils::Credentials::CredentialsData;
using Kivo::Utils::Credentials::CredentialsManager;
using Kivo::Utils::Credentials::UserCredentials;
using QML::LoginWindow;
using TestSupport::UrlCatcher;

// QSignalSpy can only hold signin's third argument once this pointer type is declared;
// initTestCase registers it at run time as well.
Q_DECLARE_METATYPE(const Kivo::Configuration::Config*)

namespace {

// Two login addresses, so stored users can be tied to one, the other or neither.
constexpr const char* AddressA = "https://dm-a.example.com";
constexpr const char* AddressB = "https://dm-b.example.com";

// Stores the password and optional address under the manager's current login type; a user stored
// with no address is expected by usernamesFilteredByAddress to be listed whatever address is
// typed.
void storeUser(CredentialsManager& manager, const QString& name, const QString& password,
               const QString& dmUrl = QString())
{
    CredentialsData data(name);
    data.setPassword(password);
    data.setDmUrl(dmUrl);
    UserCredentials user(name);
    user.setData(manager.loginType(), data);
    manager.updateCredentials(user);
}

// Each call goes through a new Settings object of the given type, so the window sees the value
// once it reads that type.
void writeSetting(Settings::SettingsType type, const char* key, const QVariant& value)
{
    Settings(type).setValue(QLatin1String(key), value);
}

QVariant readSetting(Settings::SettingsType type, const char* key)
{
    return Settings(type).value(QLatin1String(key));
}

// Popup menus show as top-level widgets; the first visible QMenu among them is returned, or
// nullptr when none is open.
QMenu* openPopupMenu()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// Separators come out as "-", so the frame icon menu reads as "Preferences...", "-", "Close".
QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class LoginWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signinButtonEnabling_data();
    void signinButtonEnabling();
    void brandingAddressForms_data();
    void brandingAddressForms();
    void usernamesFilteredByAddress();
    void typedAddressRestoresOrClearsCredentials();
    void changingUsernameClearsPassword();
    void rememberPasswordFollowsCredentials();
    void withoutASecretStoreNothingIsRemembered();
    void showLoginSignsInAutomaticallyOnlyWhenAllowed_data();
    void showLoginSignsInAutomaticallyOnlyWhenAllowed();
    void sessionClosedNeverSignsIn();
    void signinClickStoresChoicesAndEmits();
    void signinWithoutConfigurationAsksTheEngine();
    void withoutCredentialStoreFieldsKeepTheirValues();
    void configurationChoice_data();
    void configurationChoice();
    void chosenConfigurationReachesTheValidator();
    void sessionStateMapping();
    void frameIconMenuOffersPreferencesOnlyWhileIdle();
    void quitKeepsWindowFromReturning();
    void sessionOpenedForgetsPasswordWhenNotRemembered_data();
    void sessionOpenedForgetsPasswordWhenNotRemembered();
    void helpLinkFollowsTheBranding();
    void passwordHelpLink_data();
    void passwordHelpLink();
    void deviceManagementDocument_data();
    void deviceManagementDocument();
    void tabSkipsHiddenAndDisabledFields();
    void clipboardActionsReachTheFocusedField();
    void rightClickOpensTheTextFieldMenu_data();
    void rightClickOpensTheTextFieldMenu();
    void returnKeyActsAsTheButton();
    void cancelWhileSigningInReturnsToTheInput();
    void signingInHidesTheInput_data();
    void signingInHidesTheInput();
    void theUserNamesPlaceTakesTheKeys();
    void choicesSetByTheProgramShowInTheBoxes();
    void showingAgainBringsBackTheRememberedPassword();
    void aPasswordShowsOnlyWhereTheUserChoseToKeepIt_data();
    void aPasswordShowsOnlyWhereTheUserChoseToKeepIt();
    void thePasswordsHintGivesWayToTheCaret();

private:
    LoginWindow* makeWindow();
    QQuickItem* scene() const { return m_Window->view()->rootObject(); }
    bool signinEnabled() const { return scene()->property("signinEnabled").toBool(); }

    // cleanup deletes the window before these, since it was built from the configuration container
    // and the credential manager.
    QScopedPointer<TestSupport::Environment> m_Env;
    QScopedPointer<SigninFixture::Configurations> m_Configs;
    QScopedPointer<CredentialsManager> m_Credentials;
    QPointer<LoginWindow> m_Window;
};

void LoginWindowTest::initTestCase()
{
    QmlTestSetup::prepare();
    // Needed for QSignalSpy to record the configuration pointer that signin carries.
    qRegisterMetaType<const Kivo::Configuration::Config*>();
}

void LoginWindowTest::init()
{
    m_Env.reset(new TestSupport::Environment);
    SigninFixture::useOwnDefaults(m_Env->dataPath());
    m_Configs.reset(new SigninFixture::Configurations);
    // One configuration, named Demo, unless a test resets m_Configs and writes its own list before
    // makeWindow.
    m_Configs->write({QStringLiteral("Demo")});
    // Never the desktop's store: a test's passwords stay in its own folder.
    TestSupport::FileSecretStore::install(m_Env->dataPath() + "/secrets.ini");
    // Built after the store is installed, so its passwords go to the test's own file.
    m_Credentials.reset(new CredentialsManager);
}

void LoginWindowTest::cleanup()
{
    delete m_Window.data();
    // passwordHelpLink routes https links to a local catcher; the handler is removed before that
    // catcher is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    m_Credentials.reset();
    TestSupport::FileSecretStore::uninstall();
    m_Configs.reset();
    m_Env.reset();
}

LoginWindow* LoginWindowTest::makeWindow()
{
    // m_Window is set before activate(), so cleanup deletes the window even when activation fails
    // and nullptr is returned to the caller's QVERIFY.
    m_Window = new LoginWindow(m_Configs->container(), m_Credentials.data());
    if (!m_Window->activate())
        return nullptr;
    return m_Window;
}

void LoginWindowTest::signinButtonEnabling_data()
{
    QTest::addColumn<bool>("branding");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("enabled");

    // With branding the address comes from the dm/url default, so the address column stays empty;
    // a field holding its own placeholder text counts as empty.
    QTest::newRow("branding, both given") << true << "" << "alice" << "pw" << true;
    QTest::newRow("branding, no password") << true << "" << "alice" << "" << false;
    QTest::newRow("branding, no user") << true << "" << "" << "pw" << false;
    QTest::newRow("placeholder as user") << true << "" << "Enter your username" << "pw" << false;
    QTest::newRow("placeholder as password") << true << "" << "alice" << "Enter your password" << false;
    // Without branding a typed address is needed as well.
    QTest::newRow("no branding, no address") << false << "" << "alice" << "pw" << false;
    QTest::newRow("no branding, address typed") << false << AddressA << "alice" << "pw" << true;
}

void LoginWindowTest::signinButtonEnabling()
{
    QFETCH(bool, branding);
    QFETCH(QString, address);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(bool, enabled);

    // The default holds the Base64 form of the address, written before the window is built because
    // it reads the branding at activation.
    if (branding)
        writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    QVERIFY(makeWindow());
    // The address field shows only when no branded address is set.
    QCOMPARE(m_Window->showVyxField(), !branding);

    m_Window->setVyxAddress(address);
    m_Window->setUsername(username);
    m_Window->setPassword(password);
    QCOMPARE(signinEnabled(), enabled);

    // A disabled button never starts a sign-in, whatever the key or click.
    QSignalSpy signin(m_Window, &LoginWindow::signin);
    // activateSignin is the scene's button action; with the button disabled it emits nothing.
    QMetaObject::invokeMethod(scene(), "activateSignin");
    QCOMPARE(signin.count(), enabled ? 1 : 0);
}

void LoginWindowTest::brandingAddressForms_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("fieldShown");

    // In these rows the field hides only for readable Base64, bare or inside one pair of quotes; a
    // lone quote, an empty pair, text that is not Base64 and 200000 control bytes all leave it
    // shown, while 100000 bytes encoded as Base64 still count as branding.
    QTest::newRow("unset") << QByteArray() << true;
    QTest::newRow("Base64") << QByteArray(AddressA).toBase64() << false;
    QTest::newRow("Base64 in quotes") << QByteArray("\"" + QByteArray(AddressA).toBase64() + "\"") << false;
    QTest::newRow("lone quote") << QByteArray("\"") << true;
    QTest::newRow("two quotes") << QByteArray("\"\"") << true;
    QTest::newRow("not Base64") << QByteArray("%%% not an address %%%") << true;
    QTest::newRow("very long garbage") << QByteArray(200000, '\x01') << true;
    QTest::newRow("very long Base64") << QByteArray(100000, 'a').toBase64() << false;
}

void LoginWindowTest::brandingAddressForms()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, fieldShown);

    // A null value writes nothing, so the setting stays unset.
    if (!value.isNull())
        writeSetting(Settings::DefaultSettings, "dm/url", value);
    QVERIFY(makeWindow());
    QCOMPARE(m_Window->showVyxField(), fieldShown);
}

void LoginWindowTest::usernamesFilteredByAddress()
{
    // carol has no address, bob is tied to the second address and alice to the first.
    storeUser(*m_Credentials, "carol", "c");
    storeUser(*m_Credentials, "bob", "b", AddressB);
    storeUser(*m_Credentials, "alice", "a", AddressA);
    QVERIFY(makeWindow());
    // The window hands its filtered list to the scene as a context property.
    const auto* model = qobject_cast<QStringListModel*>(
        m_Window->view()->rootContext()->contextProperty("usernamesFilterModel").value<QObject*>());
    QVERIFY(model);

    // With no address typed, only users stored without one are listed.
    QCOMPARE(model->stringList(), QStringList({"carol"}));
    m_Window->setVyxAddress(AddressA);
    QCOMPARE(model->stringList(), QStringList({"alice", "carol"}));
    // Trailing blanks are trimmed both from the address the window reports and from the one used
    // to filter.
    m_Window->setVyxAddress(QString(AddressB) + "  ");
    QCOMPARE(m_Window->vyxAddress(), QString(AddressB));
    QCOMPARE(model->stringList(), QStringList({"bob", "carol"}));

    // Return in the editable box must not add the typed name to the remembered ones.
    auto* box = m_Window->view()->findChild<QComboBox*>("userNameCombo");
    QVERIFY(box);
    box->setEditText("mallory");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(model->stringList(), QStringList({"bob", "carol"}));
}

void LoginWindowTest::typedAddressRestoresOrClearsCredentials()
{
    storeUser(*m_Credentials, "alice", "secret", AddressA);
    // Last user, saved-password choice and last address are written before the window is built, so
    // it opens with all three restored.
    m_Credentials->setLastLoginUsername("alice");
    writeSetting(Settings::ApplicationSettings, "login/savepassword", true);
    writeSetting(Settings::ApplicationSettings, "defaults/dm_config_file", AddressA);
    QVERIFY(makeWindow());
    QCOMPARE(m_Window->vyxAddress(), QString(AddressA));
    QCOMPARE(m_Window->username(), QString("alice"));
    QCOMPARE(m_Window->password(), QString("secret"));

    // alice is not stored under the other address, so both fields empty and the button disables.
    m_Window->setVyxAddress(AddressB);
    QCOMPARE(m_Window->username(), QString());
    QCOMPARE(m_Window->password(), QString());
    QVERIFY(!signinEnabled());

    // Returning to her address fills both fields from the store again.
    m_Window->setVyxAddress(AddressA);
    QCOMPARE(m_Window->username(), QString("alice"));
    QCOMPARE(m_Window->password(), QString("secret"));
    QVERIFY(signinEnabled());

    // A blank typed after the same address is no new address: what was typed stays.
    m_Window->setUsername("bob");
    m_Window->setPassword("typed");
    m_Window->setVyxAddress(QString(AddressA) + " ");
    QCOMPARE(m_Window->username(), QString("bob"));
    QCOMPARE(m_Window->password(), QString("typed"));
}

void LoginWindowTest::changingUsernameClearsPassword()
{
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    QVERIFY(makeWindow());
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");

    // A blank typed after the same name is no new user.
    m_Window->setUsername(" alice ");
    QCOMPARE(m_Window->password(), QString("secret"));

    QSignalSpy passwordChanged(m_Window, &LoginWindow::passwordChanged);
    // A different name clears the password with exactly one change notice.
    m_Window->setUsername("bob");
    QCOMPARE(m_Window->password(), QString());
    QCOMPARE(passwordChanged.count(), 1);
    QVERIFY(!signinEnabled());
}

void LoginWindowTest::rememberPasswordFollowsCredentials()
{
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    QVERIFY(makeWindow());
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    m_Window->setRememberPasswordChecked(true);
    m_Window->setAutologinChecked(true);

    // The scene unticks the boxes when the password goes: an automatic sign-in without a
    // remembered password is no choice left ticked.
    m_Window->setPassword(QString());
    QCOMPARE(m_Window->rememberPasswordChecked(), false);
    QCOMPARE(m_Window->autologinChecked(), false);
    QCOMPARE(SceneItems::named(scene(), "autologinBox")->property("checked").toBool(), false);

    // A new password does not tick the boxes again.
    m_Window->setPassword("again");
    QCOMPARE(m_Window->rememberPasswordChecked(), false);
    QCOMPARE(m_Window->autologinChecked(), false);
}

void LoginWindowTest::withoutASecretStoreNothingIsRemembered()
{
    // The store is installed again in its Unavailable mode and a new manager built after it, so
    // the window starts against a store that cannot keep passwords.
    TestSupport::FileSecretStore::install(m_Env->dataPath() + "/secrets.ini", TestSupport::FileSecretStore::Unavailable);
    m_Credentials.reset(new CredentialsManager);
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    // What an earlier run with a store left: both boxes ticked.
    writeSetting(Settings::ApplicationSettings, "login/savepassword", true);
    writeSetting(Settings::ApplicationSettings, "login/autologin", true);
    QVERIFY(makeWindow());
    QVERIFY(!m_Window->passwordsCanBeKept());
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    // These setters are expected to leave both choices unticked.
    m_Window->setRememberPasswordChecked(true);
    m_Window->setAutologinChecked(true);
    QCOMPARE(m_Window->rememberPasswordChecked(), false);
    QCOMPARE(m_Window->autologinChecked(), false);

    // Both boxes are off and unticked, and resting on them tells why.
    for (const char* name : {"rememberBox", "autologinBox"}) {
        QQuickItem* box = SceneItems::named(scene(), name);
        QVERIFY(!box->isEnabled());
        QVERIFY(!box->property("checked").toBool());
    }
    QQuickItem* hint = SceneItems::named(scene(), "passwordStoreHint");
    QVERIFY(hint && hint->isVisible());
    // The reason the window gives names the password store.
    QVERIFY(m_Window->passwordsNotKeptReason().contains("password store"));
}

void LoginWindowTest::showLoginSignsInAutomaticallyOnlyWhenAllowed_data()
{
    QTest::addColumn<bool>("tryAutoLogin");
    QTest::addColumn<bool>("autologin");
    QTest::addColumn<bool>("savePassword");
    QTest::addColumn<QString>("storedPassword");
    QTest::addColumn<bool>("signsIn");

    // Automatic sign-in needs the caller's request, the autologin setting, the saved-password
    // setting and a non-empty stored password; each later row turns exactly one of these off.
    QTest::newRow("all allowed") << true << true << true << "secret" << true;
    QTest::newRow("not asked to") << false << true << true << "secret" << false;
    QTest::newRow("automatic sign-in off") << true << false << true << "secret" << false;
    QTest::newRow("password not saved") << true << true << false << "secret" << false;
    QTest::newRow("no password stored") << true << true << true << "" << false;
}

void LoginWindowTest::showLoginSignsInAutomaticallyOnlyWhenAllowed()
{
    QFETCH(bool, tryAutoLogin);
    QFETCH(bool, autologin);
    QFETCH(bool, savePassword);
    QFETCH(QString, storedPassword);
    QFETCH(bool, signsIn);

    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    writeSetting(Settings::ApplicationSettings, "login/autologin", autologin);
    writeSetting(Settings::ApplicationSettings, "login/savepassword", savePassword);
    storeUser(*m_Credentials, "alice", storedPassword);
    m_Credentials->setLastLoginUsername("alice");
    QVERIFY(makeWindow());

    QSignalSpy signin(m_Window, &LoginWindow::signin);
    m_Window->showLogin(tryAutoLogin, false);
    QVERIFY(m_Window->isVisible());
    QCOMPARE(signin.count(), signsIn ? 1 : 0);
    if (signsIn) {
        // signin carries the user name first and the password second.
        QCOMPARE(signin.at(0).at(0).toString(), QString("alice"));
        QCOMPARE(signin.at(0).at(1).toString(), QString("secret"));
        // After an automatic sign-in the scene is in its signing-in state and the window is busy.
        QCOMPARE(scene()->state(), QString("signingin"));
        QVERIFY(!m_Window->isIdle());
    }
}

void LoginWindowTest::sessionClosedNeverSignsIn()
{
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    writeSetting(Settings::ApplicationSettings, "login/autologin", true);
    writeSetting(Settings::ApplicationSettings, "login/savepassword", true);
    storeUser(*m_Credentials, "alice", "secret");
    m_Credentials->setLastLoginUsername("alice");
    QVERIFY(makeWindow());
    m_Window->showLogin(true, false);
    QCOMPARE(scene()->state(), QString("signingin"));

    QSignalSpy signin(m_Window, &LoginWindow::signin);
    // A closed session takes the scene back to input without a new sign-in, keeps the password,
    // and leaves configIdx at -1, as with the single Demo configuration in configurationChoice.
    m_Window->cbSessionClosed();
    QCOMPARE(signin.count(), 0);
    QCOMPARE(scene()->state(), QString("signin"));
    QVERIFY(m_Window->isVisible());
    QVERIFY(m_Window->isIdle());
    QCOMPARE(m_Window->password(), QString("secret"));
    QCOMPARE(m_Window->configIdx(), -1);
}

void LoginWindowTest::signinClickStoresChoicesAndEmits()
{
    QVERIFY(makeWindow());
    m_Window->setVyxAddress(AddressA);
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    m_Window->setRememberPasswordChecked(true);
    m_Window->setAutologinChecked(true);

    QSignalSpy signin(m_Window, &LoginWindow::signin);
    QSignalSpy cancel(m_Window, &LoginWindow::signoutClicked);
    QMetaObject::invokeMethod(scene(), "activateSignin");
    QCOMPARE(signin.count(), 1);
    // takeFirst removes this emission, so the count of 0 below shows that the second press added
    // none.
    const QList<QVariant> arguments = signin.takeFirst();
    QCOMPARE(arguments.at(0).toString(), QString("alice"));
    QCOMPARE(arguments.at(1).toString(), QString("secret"));
    // The third argument is the container's current configuration and the fourth the typed
    // address.
    QCOMPARE(arguments.at(2).value<const Kivo::Configuration::Config*>(), m_Configs->container()->currentConfig());
    QCOMPARE(arguments.at(3).toString(), QString(AddressA));
    // The choices are written to the application settings when the button is pressed.
    QCOMPARE(readSetting(Settings::ApplicationSettings, "login/autologin").toBool(), true);
    QCOMPARE(readSetting(Settings::ApplicationSettings, "login/savepassword").toBool(), true);
    QCOMPARE(readSetting(Settings::ApplicationSettings, "defaults/dm_config_file").toString(), QString(AddressA));
    QCOMPARE(scene()->state(), QString("signingin"));

    // The same button now cancels.
    QMetaObject::invokeMethod(scene(), "activateSignin");
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(signin.count(), 0);
    QCOMPARE(scene()->state(), QString("signin"));
}

void LoginWindowTest::signinWithoutConfigurationAsksTheEngine()
{
    // Replaced before makeWindow, so the window starts with no configuration at all.
    m_Configs.reset(new SigninFixture::Configurations);
    m_Configs->write({});
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    QVERIFY(makeWindow());
    QCOMPARE(m_Window->configIdx(), -1);
    QCOMPARE(m_Window->configsNum(), 0);
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");

    // The engine is asked all the same, with no configuration: its answer says what is wrong.
    QSignalSpy signin(m_Window, &LoginWindow::signin);
    QMetaObject::invokeMethod(scene(), "activateSignin");
    QCOMPARE(signin.count(), 1);
    QCOMPARE(signin.first().at(2).value<const Kivo::Configuration::Config*>(), nullptr);
    QCOMPARE(scene()->state(), QString("signingin"));
    QVERIFY(!m_Window->isIdle());
}

void LoginWindowTest::withoutCredentialStoreFieldsKeepTheirValues()
{
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    // Built directly with a null manager; activation still succeeds and the failed check is found
    // in the log.
    m_Window = new LoginWindow(m_Configs->container(), nullptr);
    QVERIFY(m_Window->activate());
    QVERIFY(m_Env->logs().contains("m_CredentialsManager failed. Returning from failed assertion"));

    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    // Neither reloading preferences nor showing with automatic sign-in requested changes the typed
    // fields or signs in; the button still does.
    m_Window->preferencesChanged();
    QSignalSpy signin(m_Window, &LoginWindow::signin);
    m_Window->showLogin(true, false);
    QCOMPARE(m_Window->username(), QString("alice"));
    QCOMPARE(m_Window->password(), QString("secret"));
    QCOMPARE(signin.count(), 0);
    QMetaObject::invokeMethod(scene(), "activateSignin");
    QCOMPARE(signin.count(), 1);
}

void LoginWindowTest::configurationChoice_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("lastUsed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("current");

    // index is the expected configIdx: the position of the last used name when found ("Two" among
    // three gives 1), 0 when it is missing or unset, and -1 with one or no configuration; current
    // is the container's current configuration, empty when there is none.
    QTest::newRow("last used found") << QStringList{"One", "Two", "Three"} << "Two" << 1 << "Two";
    QTest::newRow("last used gone") << QStringList{"One", "Two"} << "Removed" << 0 << "One";
    QTest::newRow("nothing stored") << QStringList{"One", "Two"} << "" << 0 << "One";
    QTest::newRow("single configuration") << QStringList{"One"} << "Removed" << -1 << "One";
    QTest::newRow("no configuration") << QStringList{} << "One" << -1 << "";
}

void LoginWindowTest::configurationChoice()
{
    QFETCH(QStringList, names);
    QFETCH(QString, lastUsed);
    QFETCH(int, index);
    QFETCH(QString, current);

    m_Configs.reset(new SigninFixture::Configurations);
    m_Configs->write(names);
    // The last used configuration is read from login/config.
    writeSetting(Settings::ApplicationSettings, "login/config", lastUsed);
    QVERIFY(makeWindow());
    QCOMPARE(m_Window->configIdx(), index);
    const Kivo::Configuration::Config* config = m_Configs->container()->currentConfig();
    QCOMPARE(config ? config->getName() : QString(), current);
    // The configuration box never shows: its list stays empty.
    QCOMPARE(m_Window->configsNum(), 0);
}

void LoginWindowTest::chosenConfigurationReachesTheValidator()
{
    m_Configs.reset(new SigninFixture::Configurations);
    m_Configs->write({"One", "Two"});
    QVERIFY(makeWindow());
    // With two configurations and none chosen, the validator starts with no configuration.
    QVERIFY(!m_Window->validator().config());

    // Choosing by name hands the validator the same object the container now calls current.
    m_Window->setConfigName("Two");
    QVERIFY(m_Window->validator().config());
    QCOMPARE(m_Window->validator().config()->getName(), QString("Two"));
    QCOMPARE(m_Window->validator().config(), m_Configs->container()->currentConfig());
    // An empty name chooses nothing.
    m_Window->setConfigName(QString());
    QCOMPARE(m_Window->validator().config()->getName(), QString("Two"));
}

void LoginWindowTest::sessionStateMapping()
{
    // The engine's states (8 and 9 name none but lie in the type's range) and what the
    // window makes of each; one window takes them all, as it does while a session runs.
    const QList<QPair<QList<int>, int>> table = {
        {{1, 2}, LoginWindow::DetectingProxy},
        {{3, 4, 5, 6, 7, 10, 11, 12}, LoginWindow::SigningIn},
        {{13}, LoginWindow::SignedIn},
        {{14}, LoginWindow::SigningOut},
        {{0, 8, 9, 15}, LoginWindow::None},
    };
    QVERIFY(makeWindow());
    // Each table row pairs engine states with the login state they are expected to give.
    for (const auto& [states, loginState] : table) {
        for (int engineState : states) {
            const QByteArray row = "engine state " + QByteArray::number(engineState);
            // Start from a state that differs from the expected one, so a change must be announced.
            const auto start =
                loginState == LoginWindow::SignedIn ? SessionManagerBase::SigningOut : SessionManagerBase::SignedIn;
            // The session argument is null: the window is expected to act on the state alone.
            m_Window->sessionStateChange(nullptr, start);
            QSignalSpy changed(m_Window, &LoginWindow::loginStateChanged);
            m_Window->sessionStateChange(nullptr, static_cast<SessionManagerBase::State>(engineState));
            QVERIFY2(m_Window->loginState() == loginState, row);
            QVERIFY2(changed.count() == 1, row);
            // The same state again must not be announced a second time.
            m_Window->sessionStateChange(nullptr, static_cast<SessionManagerBase::State>(engineState));
            QVERIFY2(changed.count() == 1, row);
        }
    }
}

void LoginWindowTest::frameIconMenuOffersPreferencesOnlyWhileIdle()
{
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    QVERIFY(makeWindow());
    QAction preferences("Preferences...");
    QSignalSpy linkChanged(m_Window, &LoginWindow::showPreferencesLinkChanged);
    // Setting the action announces the preferences link once and shows it.
    m_Window->setPreferencesAction(&preferences);
    QCOMPARE(linkChanged.count(), 1);
    QVERIFY(m_Window->showPreferencesLink());
    m_Window->showLogin(false, false);

    // The frame icon menu opens on this signal and is then found as the visible top-level menu.
    emit m_Window->windowFrameIconClicked();
    QMenu* menu = openPopupMenu();
    QVERIFY(menu);
    QCOMPARE(actionTexts(menu), QStringList({"Preferences...", "-", "Close"}));

    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    // With a sign-in running the window is not idle, so the menu opened next holds Close alone.
    QMetaObject::invokeMethod(scene(), "activateSignin");
    // Starting the sign-in closed the open menu.
    QTRY_VERIFY(!menu->isVisible());

    emit m_Window->windowFrameIconClicked();
    menu = openPopupMenu();
    QVERIFY(menu);
    QCOMPARE(actionTexts(menu), QStringList({"Close"}));

    QSignalSpy closed(m_Window, &LoginWindow::windowClosed);
    // The last action, Close, announces the window's closing once and hides it.
    menu->actions().constLast()->trigger();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!m_Window->isVisible());
}

void LoginWindowTest::quitKeepsWindowFromReturning()
{
    writeSetting(Settings::ApplicationSettings, "login/savepassword", true);
    QVERIFY(makeWindow());
    // Quitting clears the saved-password choice and moves the scene to signing out, with the
    // window still shown.
    m_Window->cbActionQuit(true);
    QCOMPARE(readSetting(Settings::ApplicationSettings, "login/savepassword").toBool(), false);
    QCOMPARE(scene()->state(), QString("signingout"));
    QVERIFY(m_Window->isVisible());

    // Unlike sessionClosedNeverSignsIn, a closed session after quitting leaves the scene signing
    // out.
    m_Window->cbSessionClosed();
    QCOMPARE(scene()->state(), QString("signingout"));
}

void LoginWindowTest::sessionOpenedForgetsPasswordWhenNotRemembered_data()
{
    QTest::addColumn<bool>("storedBefore");
    QTest::newRow("stored before") << true;
    QTest::newRow("signed in for the first time") << false;
}

void LoginWindowTest::sessionOpenedForgetsPasswordWhenNotRemembered()
{
    QFETCH(bool, storedBefore);
    // Storing and the lookup below use the same login type; the stored-before row also keeps a
    // display name and the second address.
    m_Credentials->setLoginType(CredentialsManager::DeviceManagement);
    if (storedBefore) {
        CredentialsData kept("alice");
        kept.setPassword("secret");
        kept.setDmUrl(AddressB);
        kept.setDisplayname("Alice Carter");
        UserCredentials user("alice");
        user.setData(CredentialsManager::DeviceManagement, kept);
        m_Credentials->updateCredentials(user);
    }
    QVERIFY(makeWindow());
    m_Window->setVyxAddress(AddressA);
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    m_Window->setRememberPasswordChecked(false);
    m_Window->show();

    // Opening the session with the password not remembered blanks the stored password, records the
    // typed address and hides the window.
    m_Window->cbSessionOpened();
    UserCredentials stored;
    QVERIFY(m_Credentials->getCredentials(CredentialsManager::DeviceManagement, "alice", stored));
    const CredentialsData data = stored.getData(CredentialsManager::DeviceManagement);
    QCOMPARE(data.getPassword(), QString());
    QCOMPARE(data.getDmUrl(), QString(AddressA));
    // Only the password goes: the rest of what was kept stays.
    QCOMPARE(data.getUsername(), QString("alice"));
    // A user stored for the first time takes the user name as display name.
    QCOMPARE(data.getDisplayname(), storedBefore ? QString("Alice Carter") : QString("alice"));
    QCOMPARE(readSetting(Settings::ApplicationSettings, "defaults/dm_config_file").toString(), QString(AddressA));
    QVERIFY(!m_Window->isVisible());
}

void LoginWindowTest::helpLinkFollowsTheBranding()
{
    QVERIFY(makeWindow());
    // No help file is set, so no link; writing the setting after the window exists shows the link,
    // so it is read when asked.
    QVERIFY(!m_Window->showHelpLink());
    writeSetting(Settings::DefaultSettings, "defaults/help_file", "help/index.html");
    QVERIFY(m_Window->showHelpLink());

    // The window only announces the click; the application opens the help.
    QSignalSpy help(m_Window, &LoginWindow::showHelpClicked);
    QMetaObject::invokeMethod(scene(), "showHelpClicked");
    QCOMPARE(help.count(), 1);
}

void LoginWindowTest::passwordHelpLink_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("opened");

    // The address is trimmed, an active language is added as lang, after any query already there
    // with "&": "?brand=x" with "fr" gives "?brand=x&lang=fr". With no address the link is hidden
    // and nothing opens.
    QTest::newRow("no address") << "" << "de" << "";
    QTest::newRow("no language") << " https://help.example.com/pw " << "" << "https://help.example.com/pw";
    QTest::newRow("language") << "https://help.example.com/pw" << "de" << "https://help.example.com/pw?lang=de";
    QTest::newRow("own query kept") << "https://help.example.com/pw?brand=x" << "fr"
                                    << "https://help.example.com/pw?brand=x&lang=fr";
}

void LoginWindowTest::passwordHelpLink()
{
    QFETCH(QString, address);
    QFETCH(QString, language);
    QFETCH(QString, opened);

    writeSetting(Settings::DefaultSettings, "defaults/forgot_password_url", address);
    writeSetting(Settings::ApplicationSettings, "settings/language/active", language);
    UrlCatcher catcher;
    // https links reach the catcher's open slot instead of the desktop; cleanup removes the
    // handler.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QVERIFY(makeWindow());
    QCOMPARE(m_Window->showPwHelpLink(), !opened.isEmpty());

    QMetaObject::invokeMethod(scene(), "showPwHelpClicked");
    QCOMPARE(catcher.urls.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(catcher.urls.first(), QUrl(opened));
}

void LoginWindowTest::deviceManagementDocument_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("applied");

    // The fixture's Demo document with item 5 set to true swapped for item 7 set to dm, so an
    // applied document shows as item 7 present and item 5 gone.
    QTest::newRow("configuration") << QString::fromUtf8(SigninFixture::configDocument("Demo")).replace(
                                          "<item id=\"5\">true</item>", "<item id=\"7\">dm</item>")
                                   << true;
    QTest::newRow("not a configuration") << "<html>nothing</html>" << false;
    // 5000 copies of one non-ASCII character, which is not XML.
    QTest::newRow("not XML") << QString(5000, QChar(0x263a)) << false;
}

void LoginWindowTest::deviceManagementDocument()
{
    QFETCH(QString, document);
    QFETCH(bool, applied);

    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    QVERIFY(makeWindow());
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    QSignalSpy signin(m_Window, &LoginWindow::signin);

    // Called by name through the meta-object; the check proves the slot was found and run.
    QVERIFY(QMetaObject::invokeMethod(m_Window, "proceedSignin", Q_ARG(QString, document)));
    // The sign-in goes on either way, with the configuration as it now is.
    QCOMPARE(signin.count(), 1);
    const Kivo::Configuration::Config* config = m_Configs->container()->currentConfig();
    QVERIFY(config);
    QCOMPARE(config->value(7).toString(), applied ? QString("dm") : QString());
    QCOMPARE(config->value(5).isValid(), !applied);
    // The log tells an applied document from an ignored one.
    QVERIFY(m_Env->logs().contains(applied ? "applied successfully" : "but ignored"));
}

void LoginWindowTest::tabSkipsHiddenAndDisabledFields()
{
    QVERIFY(makeWindow());
    m_Window->showLogin(false, false);
    QVERIFY(QTest::qWaitForWindowActive(m_Window));
    m_Window->setVyxAddress(AddressA);
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    QQuickWindow* sceneWindow = m_Window->view()->quickWindow();
    // Focus can sit on an inner item of a control, so the walk goes up to the first ancestor with
    // an object name.
    const auto focused = [sceneWindow]() -> QString {
        for (QQuickItem* item = sceneWindow->activeFocusItem(); item; item = item->parentItem()) {
            if (!item->objectName().isEmpty())
                return item->objectName();
        }
        return QString();
    };
    // Keys go to the view, as a user's keystrokes would.
    const auto press = [this](Qt::Key key) { QTest::keyClick(m_Window->view(), key); };

    scene()->findChild<QQuickItem*>("passwordField")->forceActiveFocus();
    QCOMPARE(focused(), QString("passwordField"));
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QString("rememberBox"));
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), QString("passwordField"));

    // "Sign in automatically" takes the focus only once "Remember password" is ticked; the hidden
    // configuration box is skipped and the order wraps round to the login URL.
    press(Qt::Key_Tab);
    // Space ticks "Remember password", which holds the focus after the Tab above.
    press(Qt::Key_Space);
    QVERIFY(m_Window->rememberPasswordChecked());
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QString("autologinBox"));
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QString("urlField"));
}

void LoginWindowTest::clipboardActionsReachTheFocusedField()
{
    QVERIFY(makeWindow());
    m_Window->showLogin(false, false);
    QVERIFY(QTest::qWaitForWindowActive(m_Window));
    // The handler's paste and selectAll signals act on whichever field has the focus.
    auto* handler = qobject_cast<Utils::TextFieldActionsHandler*>(
        m_Window->view()->rootContext()->contextProperty("textFieldActionsHandler").value<QObject*>());
    QVERIFY(handler);

    QApplication::clipboard()->setText(AddressA);
    scene()->findChild<QQuickItem*>("urlField")->forceActiveFocus();
    emit handler->paste();
    QCOMPARE(m_Window->vyxAddress(), QString(AddressA));
    emit handler->selectAll();
    QCOMPARE(handler->selectedText(), QString(AddressA));

    // A password field reports no selection, so the menu never offers its text.
    m_Window->setUsername("alice");
    scene()->findChild<QQuickItem*>("passwordField")->forceActiveFocus();
    // The password field reports no selection even with text in it.
    QCOMPARE(handler->selectedText(), QString());
    emit handler->paste();
    // Pasting still works there: the password becomes the clipboard text.
    QCOMPARE(m_Window->password(), QString(AddressA));
    emit handler->selectAll();
    QCOMPARE(handler->selectedText(), QString());
}

void LoginWindowTest::rightClickOpensTheTextFieldMenu_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("actions");

    // Every field has text selected; the password's is never offered for cutting or copying.
    QTest::newRow("login URL") << "urlField" << QStringList({"Cut", "Copy", "Paste", "-", "Select All"});
    QTest::newRow("user name") << "userNameCombo" << QStringList({"Cut", "Copy", "Paste", "-", "Select All"});
    QTest::newRow("password") << "passwordField" << QStringList({"Paste", "-", "Select All"});
}

void LoginWindowTest::rightClickOpensTheTextFieldMenu()
{
    QFETCH(QString, field);
    QFETCH(QStringList, actions);

    QVERIFY(makeWindow());
    m_Window->showLogin(false, false);
    QVERIFY(QTest::qWaitForWindowActive(m_Window));
    QApplication::clipboard()->setText("clipboard");
    m_Window->setVyxAddress(AddressA);
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");

    // Only the user name is a QComboBox in the view; the other names find none and take the QML
    // branch.
    if (auto* box = m_Window->view()->findChild<QComboBox*>(field)) {
        // The box is a widget: its own menu must give way to the window's.
        box->setFocus();
        QTRY_VERIFY(box->lineEdit()->hasFocus());
        box->lineEdit()->selectAll();
        // The context menu event is sent straight to the box's line edit at a point 5 pixels in
        // from its corner.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box->lineEdit(), &event);
    } else {
        QQuickItem* item = scene()->findChild<QQuickItem*>(field);
        QVERIFY(item);
        item->forceActiveFocus();
        QVERIFY(QMetaObject::invokeMethod(item, "selectAll"));
        // The field must be clickable before the right click lands on its centre.
        QVERIFY(SceneItems::waitUntilClickable(m_Window->view(), item));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_Window->view(), Qt::RightButton, Qt::NoModifier, centre.toPoint());
    }
    QMenu* menu = openPopupMenu();
    QVERIFY(menu);
    QCOMPARE(actionTexts(menu), actions);
    // What a field offers, it does.
    for (const QAction* action : menu->actions())
        QVERIFY2(action->isSeparator() || action->isEnabled(), qPrintable(action->text()));
    // Closed here so the next test does not find this menu open.
    menu->close();
}

void LoginWindowTest::returnKeyActsAsTheButton()
{
    QVERIFY(makeWindow());
    m_Window->showLogin(false, false);
    QVERIFY(QTest::qWaitForWindowActive(m_Window));
    scene()->findChild<QQuickItem*>("passwordField")->forceActiveFocus();
    QSignalSpy signin(m_Window, &LoginWindow::signin);
    QSignalSpy cancel(m_Window, &LoginWindow::signoutClicked);

    // No login URL yet: the button is disabled and so is the key.
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    // With no address the button is disabled and Return does nothing.
    QTest::keyClick(m_Window->view(), Qt::Key_Return);
    QCOMPARE(signin.count(), 0);

    m_Window->setVyxAddress(AddressA);
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    QTest::keyClick(m_Window->view(), Qt::Key_Return);
    QCOMPARE(signin.count(), 1);
    // Enter while signing in cancels and brings the scene back to input.
    QTest::keyClick(m_Window->view(), Qt::Key_Enter);
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(scene()->state(), QString("signin"));

    // The user-name box is a widget of its own; its Return must reach the window just once.
    auto* box = m_Window->view()->findChild<QComboBox*>("userNameCombo");
    QVERIFY(box);
    box->setFocus();
    QTRY_VERIFY(box->lineEdit()->hasFocus());
    m_Window->setPassword("secret");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // Return in the box signs in exactly once more, taking the count from 1 to 2.
    QCOMPARE(signin.count(), 2);
    QCOMPARE(scene()->state(), QString("signingin"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Enter);
    QCOMPARE(cancel.count(), 2);
    QCOMPARE(scene()->state(), QString("signin"));
}

void LoginWindowTest::cancelWhileSigningInReturnsToTheInput()
{
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    QVERIFY(makeWindow());
    // As the shell wires it: Cancel triggers "Sign Out", which reaches the window again.
    connect(m_Window, &LoginWindow::signoutClicked, m_Window, &LoginWindow::cbActionSignout);
    m_Window->showLogin(false, false);
    QVERIFY(QTest::qWaitForWindowExposed(m_Window));
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    QQuickItem* button = scene()->findChild<QQuickItem*>("signinButton");
    QVERIFY(SceneItems::click(m_Window->view(), button));
    QCOMPARE(scene()->state(), QString("signingin"));
    QVERIFY(!m_Window->isIdle());

    QVERIFY(SceneItems::click(m_Window->view(), button));
    QCOMPARE(scene()->state(), QString("signin"));
    // The label changes back after the state does, so the check retries.
    QTRY_COMPARE(button->property("text").toString(), QString("Sign In"));
    QVERIFY(m_Window->isVisible());
}

void LoginWindowTest::signingInHidesTheInput_data()
{
    QTest::addColumn<bool>("branded");
    QTest::newRow("address of the branding") << true;
    QTest::newRow("address typed") << false;
}

// While signing in only the button (its Cancel) is left: nothing else takes a click.
void LoginWindowTest::signingInHidesTheInput()
{
    QFETCH(bool, branded);
    if (branded)
        writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    writeSetting(Settings::DefaultSettings, "defaults/forgot_password_url", "https://help.example.com/pw");
    QVERIFY(makeWindow());
    m_Window->showLogin(false, false);
    QVERIFY(QTest::qWaitForWindowExposed(m_Window));
    if (!branded)
        m_Window->setVyxAddress(AddressA);
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    // The password help text comes first, so a failure at index i above 0 is named by names at i -
    // 1, e.g. i of 3 names rememberBox.
    QList<QQuickItem*> input{SceneItems::withText(scene(), "Forgot Password?")};
    QStringList names{"userName", "passwordField", "rememberBox", "autologinBox"};
    // The address field is shown, and so checked, only without branding.
    if (!branded)
        names << "urlField";
    for (const QString& name : names)
        input << scene()->findChild<QQuickItem*>(name);
    for (const QQuickItem* item : input)
        QVERIFY(item && item->isVisible());

    QQuickItem* button = scene()->findChild<QQuickItem*>("signinButton");
    QVERIFY(SceneItems::click(m_Window->view(), button));
    QCOMPARE(scene()->state(), QString("signingin"));
    for (int i = 0; i < input.size(); ++i)
        QTRY_VERIFY2(!input.at(i)->isVisible(), qPrintable(i == 0 ? QString("the password help") : names.at(i - 1)));
    QVERIFY(button->isVisible());
}

// Nobody remembered: the user name is asked for first; left empty, its place shows its hint,
// and a click on the place lets the user type it again.
void LoginWindowTest::theUserNamesPlaceTakesTheKeys()
{
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    QVERIFY(makeWindow());
    m_Window->showLogin(false, false);
    QVERIFY(QTest::qWaitForWindowActive(m_Window));
    QVERIFY(m_Window->username().isEmpty());
    auto* box = m_Window->view()->findChild<QComboBox*>("userNameCombo");
    QTRY_VERIFY(box && box->isVisible());
    const QQuickItem* hint = SceneItems::withText(scene(), "Enter your username");
    // With the name box open the hint under it stays hidden.
    QVERIFY(hint && !hint->isVisible());

    QQuickItem* password = scene()->findChild<QQuickItem*>("passwordField");
    QVERIFY(SceneItems::click(m_Window->view(), password));
    // Moving to the password field hides the empty box and shows the hint in its place.
    QTRY_VERIFY(!box->isVisible());
    QVERIFY(hint->isVisible());

    QQuickItem* place = scene()->findChild<QQuickItem*>("userName");
    // A click on the place opens the box again with its line edit focused, ready for typing.
    QVERIFY(SceneItems::waitUntilClickable(m_Window->view(), place));
    QVERIFY(SceneItems::click(m_Window->view(), place));
    QTRY_VERIFY(box->isVisible() && box->lineEdit()->hasFocus());
    QTest::keyClicks(box->lineEdit(), "bob");
    QTRY_COMPARE(m_Window->username(), QString("bob"));
}

// The boxes show what the program sets, not only what the user clicked.
void LoginWindowTest::choicesSetByTheProgramShowInTheBoxes()
{
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    QVERIFY(makeWindow());
    m_Window->setUsername("alice");
    m_Window->setPassword("secret");
    m_Window->setRememberPasswordChecked(true);
    m_Window->setAutologinChecked(true);
    QVERIFY(m_Window->autologinChecked());
    // The scene's boxes follow the window's choices; the check retries until they have.
    QTRY_VERIFY(SceneItems::named(scene(), "rememberBox")->property("checked").toBool());
    QTRY_VERIFY(SceneItems::named(scene(), "autologinBox")->property("checked").toBool());
}

// The remembered user's password comes back each time the window shows, after the field was
// emptied meanwhile.
void LoginWindowTest::showingAgainBringsBackTheRememberedPassword()
{
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    writeSetting(Settings::ApplicationSettings, "login/savepassword", true);
    // Remembered as typed, stored under the service's full address.
    m_Credentials->setDefaultDomain("test.example");
    storeUser(*m_Credentials, "alice", "secret");
    m_Credentials->setLastLoginUsername("alice");
    QVERIFY(makeWindow());
    QCOMPARE(m_Window->password(), QString("secret"));
    // Emptying the field, then showing the window again, fills it from the store.
    m_Window->setPassword(QString());
    m_Window->showLogin(false, false);
    QCOMPARE(m_Window->username(), QString("alice"));
    QCOMPARE(m_Window->password(), QString("secret"));
}

void LoginWindowTest::aPasswordShowsOnlyWhereTheUserChoseToKeepIt_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("remembered");
    // A password is filled in only when the choice to keep it is set and something was stored.
    QTest::newRow("kept") << "secret" << true << true;
    QTest::newRow("stored, but the user no longer keeps it") << "secret" << false << false;
    QTest::newRow("kept, but nothing stored") << "" << true << false;
    QTest::newRow("neither") << "" << false << false;
}

void LoginWindowTest::aPasswordShowsOnlyWhereTheUserChoseToKeepIt()
{
    QFETCH(QString, stored);
    QFETCH(bool, keep);
    QFETCH(bool, remembered);
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    writeSetting(Settings::ApplicationSettings, "login/savepassword", keep);
    storeUser(*m_Credentials, "alice", stored);
    m_Credentials->setLastLoginUsername("alice");
    QVERIFY(makeWindow());
    QCOMPARE(m_Window->rememberPasswordChecked(), remembered);
    QCOMPARE(m_Window->password(), remembered ? stored : QString());
}

// The empty password field says what it wants until the user is in it: then it shows only the
// caret, as nothing typed in it is ever shown.
void LoginWindowTest::thePasswordsHintGivesWayToTheCaret()
{
    writeSetting(Settings::DefaultSettings, "dm/url", QByteArray(AddressA).toBase64());
    QVERIFY(makeWindow());
    m_Window->showLogin(false, false);
    QVERIFY(QTest::qWaitForWindowActive(m_Window));
    QQuickItem* password = scene()->findChild<QQuickItem*>("passwordField");
    // The hint is looked for inside the password field.
    const QQuickItem* hint = SceneItems::withText(password, "Enter your password");
    QVERIFY(hint);
    // The field must lose the focus first, so the hint's visibility is checked while no caret is
    // there.
    QTRY_VERIFY(!password->hasActiveFocus());
    QVERIFY(hint->isVisible());
    QVERIFY(SceneItems::click(m_Window->view(), password));
    // A click gives the field the focus, and the hint gives way.
    QTRY_VERIFY(!hint->isVisible());
}

QTEST_MAIN(LoginWindowTest)
#include "tst_login_window.moc"
