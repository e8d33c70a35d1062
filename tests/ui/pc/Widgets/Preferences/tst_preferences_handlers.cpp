// The General, Proxy, Add-ins and Credentials pages: what each loads, what OK stores, and
// what it leaves alone.

#include "preferences_fixture.h"

#include "Dialogs/message_window.h"
#include "Utils/autostart.h"
#include "Utils/desktop_entry.h"
#include "Utils/registry.h"
#include "Widgets/Preferences/confirmations_handler.h"
#include "Widgets/Preferences/credential_widget.h"
#include "Widgets/Preferences/language_handler.h"
#include "Widgets/Preferences/logging_handler.h"
#include "Widgets/Preferences/protocols_widget.h"
#include "common/constants.h"
#include "i18n.h"
#include "../../libqml/qml_test_setup.h"
#include "ui_preferences_form.h"
#include "support/answer_when_shown.h"
#include "support/marking_translator.h"
#include "support/test_environment.h"
#include "support/user_settings.h"

#include <Kivo/Controllers/Search/LdapContactSearch.h>
#include <Kivo/Settings.h>
#include <Kivo/Webcollab/WebcollabSignIn.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

using Preferences::ConfirmationsHandler;
using Preferences::Widgets::CredentialWidget;
using Preferences::Widgets::ProtocolsWidget;
using Widgets::PreferencesWidget;

namespace Key = Constants::SettingsKey;
namespace Credentials = Kivo::Utils::Credentials;

using ConfigItems = QHash<int, QVariant>;

namespace {

// Identifiers of configuration items, handed to SignedInPage as the keys of a ConfigItems hash.
// The names say which page option each one switches on in these tests.
constexpr int ProjectRooms = 63;
constexpr int CommsDatabase = 129;
constexpr int LocationEnabled = 395;
constexpr int CallToOffered = 387;
constexpr int RingDeviceOffered = 388;
constexpr int PresenceEnabled = 6;
constexpr int DirectorySearch = 181;
constexpr int MyRoomHidden = 61;
constexpr int MyRoomFixed = 68;
constexpr int WebCollaborationEditable = 295;
constexpr int WebCollaborationOff = 296;
constexpr int WebCollaborationFixed = 300;

// The registry key whose Default value holds the command that runs for callto links.
constexpr const char* CallToCommandKey = "HKEY_CLASSES_ROOT\\callto\\shell\\open\\command";
// The command of another program, used to see what the handler does with a registration that is
// not its own.
constexpr const char* ForeignCommand = "\"/usr/bin/otherphone\" --dial %l";

// The registry, the autostart folder and the desktop entries of one test, apart from the
// user's own.
class PrivateDesktop
{
public:
    // Points the registry file and the XDG config and data homes into the temporary folder.
    // Whatever the code under test writes through these variables then lands there and not in the
    // user's own files.
    PrivateDesktop()
    {
        qputenv("TELVARION_REGISTRY_FILE", (m_Home.path() + "/registry.ini").toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_Home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (m_Home.path() + "/share").toUtf8());
    }
    // Clears the three variables in the destructor body, before the folder member is destroyed, so
    // nothing reads paths into a removed folder afterwards.
    ~PrivateDesktop()
    {
        for (const char* name : {"TELVARION_REGISTRY_FILE", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            qunsetenv(name);
    }
    // The path where the callto handler's desktop entry is expected under the private data home.
    QString calltoEntry() const { return m_Home.path() + "/share/applications/telvarion-callto-handler.desktop"; }

private:
    // Removed together with its contents when the object is destroyed.
    QTemporaryDir m_Home;
};

// Finds a named child of the page. If it is missing, the function logs a warning with the name so
// a misspelt name shows in the test output, and still returns null.
template <typename T>
T* control(const PreferencesWidget* page, const char* name)
{
    T* found = page->findChild<T*>(name);
    if (!found)
        qWarning() << "No control" << name;
    return found;
}

QCheckBox* box(const PreferencesWidget* page, const char* name)
{
    return control<QCheckBox>(page, name);
}

// What the user does with a check box: a click on it.
void click(QAbstractButton* button)
{
    // Clicks 8 pixels in from the left at half the height, which lands inside the button whatever
    // the length of its label.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

void pressOk(PreferencesWidget* page)
{
    // Takes the place of OK: the page saves when this signal fires, and the page stays open, so
    // several presses can follow in one test.
    emit page->saveSettings();
}

QVariant applicationSetting(const char* key)
{
    // Uses a fresh Settings object for each read and write, so no instance lives past the call.
    return Kivo::Settings(Kivo::Settings::ApplicationSettings).value(key);
}

void writeApplicationSetting(const char* key, const QVariant& value)
{
    Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(key, value);
}

QStringList itemData(const QComboBox* list)
{
    // Collects each entry's data, the language code, in list order. An empty combo box gives an
    // empty list.
    QStringList codes;
    for (int i = 0; i < list->count(); ++i)
        codes << list->itemData(i).toString();
    return codes;
}

// A program folder with the program's translations for the languages given, in
// "translations" beside it or in "../translations".
class ProgramFolder
{
public:
    ProgramFolder(const QStringList& languages, const char* translations)
    {
        QDir(m_Root.path()).mkpath("bin");
        // The folder is bin/translations or bin/../translations, which resolves to a translations
        // folder beside bin.
        const QString folder = m_Root.path() + "/bin/" + translations;
        QDir().mkpath(folder);
        for (const QString& language : languages) {
            const QString file = "/ui_" + language + ".qm";
            // The program's own language has no translation to ship: an empty file stands for it.
            if (!QFile::copy(QStringLiteral(TEST_TRANSLATIONS) + file, folder + file)) {
                QFile empty(folder + file);
                // Opening the file for writing creates it with no content.
                empty.open(QIODevice::WriteOnly);
            }
        }
    }
    // The program folder, bin, which is what the language handler is given.
    QString path() const { return m_Root.path() + "/bin"; }

private:
    QTemporaryDir m_Root;
};

// The languages the program lists, with names that sort apart from their codes.
void listLanguages(const QTemporaryDir& folder,
                   const QByteArray& languages =
                       R"({"en": ["1033", "English"], "de": ["1031", "Deutsch"], "fr": ["1036", "Francais"]})")
{
    // Writes the JSON that maps each language code to its entries, so the language handler can
    // list them.
    QFile list(folder.path() + "/languages.json");
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(languages);
    list.close();
    // The file is loaded into I18N only after it is closed, so its whole content is on disk.
    I18N::loadLanguages(list.fileName());
}

// Credentials of the signed-in account: the sign-in itself (type 0, as the login type)
// and one set per service.
void storePrimary(Credentials::CredentialsManager& store)
{
    Credentials::UserCredentials alice("alice@demo.telvarion.net");
    const QStringList names = {"alice-sip", "alice-xmpp", "alice-vyx", "alice-ldap", "alice-web"};
    // Types run from 0 to 4 in the order of the names, and the tests rely on that order. For
    // example, type 3 gets the fourth name and "secret-3", which credentialsByDeviceManagement
    // reads back from the directory editor.
    for (int type = 0; type < names.size(); ++type) {
        Credentials::CredentialsData data(names.at(type));
        // A name to show apart from the name to sign in with: the editors show the latter.
        data.setDisplayname("Alice Carter");
        data.setPassword("secret-" + QString::number(type));
        alice.setData(type, data);
    }
    // The account is stored first and then marked as the last login, so the page finds it as the
    // signed-in account.
    store.updateCredentials(alice);
    store.setLastLoginUsername("alice@demo.telvarion.net");
}

// Answers the blocking question that comes next with the button.
void answerNextQuestion(QDialogButtonBox::StandardButton answer)
{
    // Registers the answer before the question is asked, because the question blocks. The first
    // button box that offers the requested button has that button clicked.
    TestSupport::answerWhenShown<Dialogs::MessageWindow>([answer](Dialogs::MessageWindow* window) {
        for (QDialogButtonBox* buttons : window->findChildren<QDialogButtonBox*>()) {
            if (QPushButton* button = buttons->button(answer)) {
                button->click();
                return;
            }
        }
        // Logs a warning without clicking anything, which leaves the question open.
        qWarning() << "The question offers no such answer";
    });
}

// Two installed translators, as the application keeps them.
struct Translators
{
    Translators()
    {
        QCoreApplication::installTranslator(&program);
        QCoreApplication::installTranslator(&toolkit);
        // The handler receives the translators keyed 0 and 1 through QPointers, so it sees null
        // once one of them is destroyed.
        map = {{0, &program}, {1, &toolkit}};
    }
    ~Translators()
    {
        // Removes both translators before the members are destroyed, so the application keeps no
        // pointer to them.
        QCoreApplication::removeTranslator(&program);
        QCoreApplication::removeTranslator(&toolkit);
    }
    QTranslator program;
    QTranslator toolkit;
    QMap<int, QPointer<QTranslator>> map;
};

// The page's contract, for a handler that looks for its files in a folder of the test's.
class PageSignals : public QObject
{
    Q_OBJECT

signals:
    // Gives the handler the three signals it is wired to. The tests emit saveSettings themselves
    // and spy on enableSave.
    void enableSave(bool enabled);
    void saveSettings();
    void cancelSettings();
};

// The language group on its own, over a program folder of the test's; it counts the
// language changes its widgets hear.
class LanguageForm : public QWidget
{
public:
    LanguageForm(Translators* translators, const QString& programFolder)
    {
        // Builds the whole preferences form, of which only the language group is used here.
        form.setupUi(this);
        // The handler is not kept. The tests work only through the form, the signals and the
        // translators it was given.
        new Preferences::LanguageHandler(&translators->map, &form, &page, programFolder);
    }
    Ui::preferencesForm form;
    PageSignals page;
    // Counts the LanguageChange events that reach this top-level widget, which Qt sends when a
    // translator is installed or removed.
    int languageChanges = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++languageChanges;
        // Passes the event on to QWidget's own handling after counting it.
        QWidget::changeEvent(event);
    }
};

} // namespace

class PreferencesHandlersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void ringDeviceIsOnlyGivenUp_data();
    void ringDeviceIsOnlyGivenUp();
    void confirmationsWriteWhatWasLoaded_data();
    void confirmationsWriteWhatWasLoaded();
    void clickToCall_data();
    void clickToCall();
    void proxyFields();
    void outlookOptionsNeedTheirKeys();

    void autostart_data();
    void autostart();
    void languageList_data();
    void languageList();
    void sameLanguageReloadsNothing();
    void nameOfTwoCodesListedForEach();

    void addinsPolicy();
    void loggingCoupling();
    void loggingReportsOnlyChanges();
    void teamTelephonyDefaults();

    void credentialsByDeviceManagement_data();
    void credentialsByDeviceManagement();
    void webCollaborationOffered_data();
    void webCollaborationOffered();
    void savingACredentialReachesTheStore();
    void changedCredentialsAreTriedAtOnce_data();
    void changedCredentialsAreTriedAtOnce();
    void removingThePrimaryAccount_data();
    void removingThePrimaryAccount();
    void myRoomFields();
};

void PreferencesHandlersTest::initTestCase()
{
    // Prepares the QML setup once, before any test runs.
    QmlTestSetup::prepare();
}

void PreferencesHandlersTest::ringDeviceIsOnlyGivenUp_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tab");
    // Tab 0 opens the first page, where the box sits.
    QTest::newRow("mobile, in another case") << "mobile" << "Use Mobile as default ringing device" << 0;
    // The box is on the General tab; OK pressed on another tab still counts.
    QTest::newRow("all, OK on the Proxy tab") << "ALL" << "Ring all devices" << int(PreferencesWidget::ProxyTab);
}

void PreferencesHandlersTest::ringDeviceIsOnlyGivenUp()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    QFETCH(int, tab);
    TestSupport::Environment env;
    // Stored before the page exists, so it is the value the page loads.
    TestSupport::writeUserSettings({{Key::ActionsDefaultRingDevice, stored}});
    // The box is shown only when this item is on. The last check reopens the page without the
    // item.
    SignedInPage signedIn({{RingDeviceOffered, true}});
    PreferencesWidget* page = signedIn.open(tab);
    QCheckBox* device = box(page, "useDefaultRingDevice");
    QVERIFY(!device->isHidden());
    QVERIFY(device->isChecked());
    QCOMPARE(device->text(), text);
    // Another language names the device in that language, not as the form's placeholder.
    TestSupport::MarkingTranslator marking("Preferences::ConfirmationsHandler");
    // Expected texts from this translator carry a "~" prefix, which shows that the text went
    // through translation rather than staying as the form's text.
    QCoreApplication::installTranslator(&marking);
    // Waits for the text to be redone. The result is checked only after the translator is removed,
    // so a failed check does not leave it installed.
    const bool renamed = QTest::qWaitFor([&] { return device->text() == "~" + text; });
    QCoreApplication::removeTranslator(&marking);
    QVERIFY2(renamed, qPrintable(device->text()));
    // Once the translator is removed, the plain text comes back.
    QTRY_COMPARE(device->text(), text);

    // Leaving it checked writes nothing: the device is chosen elsewhere.
    pressOk(page);
    QCOMPARE(TestSupport::userSetting(Key::ActionsDefaultRingDevice).toString(), stored);
    // Unchecking and pressing OK stores an empty string, not a missing key.
    device->setChecked(false);
    pressOk(page);
    QCOMPARE(TestSupport::userSetting(Key::ActionsDefaultRingDevice), QVariant(QString()));

    signedIn.close();
    // Opened without the item, the page hides the box.
    QVERIFY(box(signedIn.open(), "useDefaultRingDevice")->isHidden());
}

void PreferencesHandlersTest::confirmationsWriteWhatWasLoaded_data()
{
    QTest::addColumn<ConfigItems>("items");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QVariantMap>("afterOk");
    // Every stored choice means no question: the three confirm keys are false and the location
    // don't-ask-again key is true. Each shown box is therefore unchecked.
    const QVariantMap stored = {{Key::ConfirmRemoveContact, false},
                                {Key::ConfirmHistoryRecord, false},
                                {Key::ConfirmDeleteChatRoom, false},
                                {Key::LocationPublishDontAskAgain, true}};
    const QStringList all = {"removeContactConfirmation", "historyRecordConfirmation", "deleteChatRoomConfirmation",
                             "locationPublishConfirmation"};
    // In every row afterOk is the stored map itself, so OK must write back exactly what was there,
    // whether the box was shown or not.
    QTest::newRow("everything offered")
        << ConfigItems{{ProjectRooms, true}, {CommsDatabase, true}, {LocationEnabled, true}} << all << stored;
    // Loaded, then hidden: their loaded values go back.
    QTest::newRow("no history kept") << ConfigItems{{ProjectRooms, true}, {LocationEnabled, true}}
                                     << QStringList{"removeContactConfirmation", "locationPublishConfirmation"}
                                     << stored;
    // Never loaded: the stored "never ask" choices stay.
    QTest::newRow("no project rooms, no location")
        << ConfigItems{{CommsDatabase, true}} << QStringList{"removeContactConfirmation", "historyRecordConfirmation"}
        << stored;
}

void PreferencesHandlersTest::confirmationsWriteWhatWasLoaded()
{
    QFETCH(ConfigItems, items);
    QFETCH(QStringList, shown);
    QFETCH(QVariantMap, afterOk);
    TestSupport::Environment env;
    // The expected values are also stored beforehand, so any change made by OK shows up as a
    // difference.
    TestSupport::writeUserSettings(afterOk);
    SignedInPage signedIn(items);
    PreferencesWidget* page = signedIn.open();
    QStringList visible;
    // Goes through the four boxes in a fixed order, so the visible list can be compared with shown
    // in that order.
    for (const char* name : {"removeContactConfirmation", "historyRecordConfirmation", "deleteChatRoomConfirmation",
                             "locationPublishConfirmation"}) {
        if (!box(page, name)->isHidden()) {
            visible << name;
            // Every one shown says what is stored: ask is off, "don't ask again" is on.
            QVERIFY2(!box(page, name)->isChecked(), name);
        }
    }
    QCOMPARE(visible, shown);

    pressOk(page);
    // The map's keys are QStrings and are turned into Latin-1 for the char-pointer lookup.
    for (auto it = afterOk.cbegin(); it != afterOk.cend(); ++it)
        QCOMPARE(TestSupport::userSetting(it.key().toLatin1().constData()), it.value());

    // A box the user unchecks is stored as "don't ask".
    box(page, "removeContactConfirmation")->setChecked(true);
    pressOk(page);
    QCOMPARE(TestSupport::userSetting(Key::ConfirmRemoveContact), QVariant(true));
}

void PreferencesHandlersTest::clickToCall_data()
{
    QTest::addColumn<QString>("registered");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("commandAfterOk");
    // The command this program registers for itself, built from its own path.
    const QString ours = QStringLiteral("\"%1\" --%l").arg(Utils::DesktopEntry::programPath());
    QTest::newRow("another program's, left unchecked") << ForeignCommand << false << ForeignCommand;
    QTest::newRow("another program's, taken over") << ForeignCommand << true << ours;
    // Giving up our own registration leaves an empty command value, not a missing one.
    QTest::newRow("ours, given up") << ours << false << "";
    QTest::newRow("none, taken") << "" << true << ours;
}

void PreferencesHandlersTest::clickToCall()
{
    QFETCH(QString, registered);
    QFETCH(bool, check);
    QFETCH(QString, commandAfterOk);
    TestSupport::Environment env;
    PrivateDesktop desktop;
    // The data rows are expected to build the same string as the handler, so ours is true only in
    // the row that gives up our registration.
    const bool ours = registered == ConfirmationsHandler::callToCommand();
    // The empty row registers nothing, so the callto key does not exist at all.
    if (!registered.isEmpty()) {
        Utils::Registry("HKEY_CLASSES_ROOT\\callto").setValue("Default", "URL:Callto Protocol");
        Utils::Registry(CallToCommandKey).setValue("Default", registered);
    }
    if (ours)
        ConfirmationsHandler::registerCallTo(true);
    // The click-to-call box is shown only when this item is on.
    SignedInPage signedIn({{CallToOffered, true}});
    PreferencesWidget* page = signedIn.open();
    QCheckBox* callTo = box(page, "enableCallToHandler");
    QVERIFY(!callTo->isHidden());
    // The box starts checked exactly when the registered command is this program's.
    QCOMPARE(callTo->isChecked(), ours);

    // Clicks only when the state differs from the wanted one, so the click always toggles the box.
    if (callTo->isChecked() != check)
        click(callTo);
    pressOk(page);

    QCOMPARE(Utils::Registry(CallToCommandKey).value("Default"), commandAfterOk);
    const bool nowOurs = commandAfterOk == ConfirmationsHandler::callToCommand();
    // After OK, the desktop entry exists exactly when the command is ours.
    QCOMPARE(QFile::exists(desktop.calltoEntry()), nowOurs);
    if (nowOurs) {
        Utils::Registry scheme("HKEY_CLASSES_ROOT\\callto");
        // Taking the registration over writes the full scheme: the protocol name, edit flags, the
        // URL Protocol marker and no default icon. It also writes a desktop entry for the callto
        // scheme whose TryExec is the program path.
        QCOMPARE(scheme.value("Default"), QString("URL:Callto Protocol"));
        QCOMPARE(scheme.value("EditFlags"), QString("2"));
        QVERIFY(scheme.contains("URL Protocol"));
        QVERIFY(!Utils::Registry("HKEY_CLASSES_ROOT\\callto\\DefaultIcon").contains("Default"));
        QCOMPARE(Utils::DesktopEntry::value(desktop.calltoEntry(), "MimeType"), QString("x-scheme-handler/callto;"));
        QCOMPARE(Utils::DesktopEntry::value(desktop.calltoEntry(), "TryExec"), Utils::DesktopEntry::programPath());
    }
    // Another program's registration survives as a whole, not only its command.
    if (!registered.isEmpty() && !ours && !check)
        QCOMPARE(Utils::Registry("HKEY_CLASSES_ROOT\\callto").value("Default"), QString("URL:Callto Protocol"));
}

void PreferencesHandlersTest::proxyFields()
{
    TestSupport::Environment env;
    {
        // Written in a scope of its own, so this Settings object is gone before the page reads the
        // values.
        Kivo::Settings proxy(Kivo::Settings::MediaSettings);
        // A type no button stands for: none is checked.
        proxy.setValue(Key::ProxyType, 5);
        proxy.setValue(Key::ProxyHttpsServer, "secure.example.com");
        proxy.setValue(Key::ProxyHttpsPort, "8443");
    }
    // Built with every argument null or zero, as the tests here do for pages that need no session.
    PreferencesWidget page(nullptr, nullptr, 0, nullptr, nullptr);
    page.show();
    for (const char* radio : {"noProxy", "systemProxy", "qomxProxy"})
        QVERIFY(!control<QRadioButton>(&page, radio)->isChecked());
    auto* host = control<QLineEdit>(&page, "proxyhostfield");
    // The host field stays disabled until the own-proxy button is chosen.
    QVERIFY(!host->isEnabled());
    click(control<QRadioButton>(&page, "qomxProxy"));
    QVERIFY(host->isEnabled());
    control<QLineEdit>(&page, "secureproxyhostfield")->clear();
    // The spaces around the host are typed on purpose, because the stored host must be trimmed.
    QTest::keyClicks(host, "  proxy.example.com  ");
    pressOk(&page);

    Kivo::Settings proxy(Kivo::Settings::MediaSettings);
    // The own-proxy button is stored as type 2.
    QCOMPARE(proxy.value(Key::ProxyType).toInt(), 2);
    QCOMPARE(proxy.value(Key::ProxyHttpServer).toString(), QString("proxy.example.com"));
    QCOMPARE(proxy.value(Key::ProxyHttpPort).toString(), QString("80"));
    // An empty secure host keeps the stored pair.
    QCOMPARE(proxy.value(Key::ProxyHttpsServer).toString(), QString("secure.example.com"));
    QCOMPARE(proxy.value(Key::ProxyHttpsPort).toString(), QString("8443"));
    // A secure host with its port left empty takes the secure default.
    QTest::keyClicks(control<QLineEdit>(&page, "secureproxyhostfield"), "tls.example.com");
    // Emptied after the host is typed, so the default secure port applies on the next OK.
    control<QLineEdit>(&page, "secureproxyportfield")->clear();
    pressOk(&page);
    QCOMPARE(proxy.value(Key::ProxyHttpsServer).toString(), QString("tls.example.com"));
    QCOMPARE(proxy.value(Key::ProxyHttpsPort).toString(), QString("443"));

    // Neither remaining button checked: no proxy.
    auto* own = control<QRadioButton>(&page, "qomxProxy");
    // An auto-exclusive radio button cannot be unchecked with setChecked(false), so
    // auto-exclusivity is switched off first.
    own->setAutoExclusive(false);
    own->setChecked(false);
    pressOk(&page);
    // With no button checked, type 0 is written and the host field is disabled again.
    QCOMPARE(proxy.value(Key::ProxyType).toInt(), 0);
    QVERIFY(!host->isEnabled());
}

void PreferencesHandlersTest::outlookOptionsNeedTheirKeys()
{
    TestSupport::Environment env;
    const ConfigItems items = {{SignedInPage::OutlookCalendar, true},
                               {PresenceEnabled, true},
                               {SignedInPage::OutlookContactSearch, true}};
    {
        SignedInPage signedIn(items);
        PreferencesWidget* page = signedIn.open(PreferencesWidget::AddinsTab);
        // With the items on but neither stored key present, the options stay hidden, and so does
        // their group.
        QVERIFY(box(page, "enableOutlookCalendar")->isHidden());
        QVERIFY(box(page, "enableOutlookSearch")->isHidden());
        QVERIFY(control<QGroupBox>(page, "outlookBox")->isHidden());
        pressOk(page);
        // OK writes nothing for hidden options, so the key stays absent.
        QVERIFY(!TestSupport::userSetting(Key::OutlookCalendarEnabled).isValid());
    }
    // Once both keys exist, even stored as false, the options appear.
    TestSupport::writeUserSettings({{Key::OutlookCalendarEnabled, false}, {Key::OutlookSearchEnabled, false}});
    SignedInPage signedIn(items);
    // The options are on the Add-ins tab; OK pressed on General saves them all the same.
    PreferencesWidget* page = signedIn.open(0);
    QVERIFY(!box(page, "enableOutlookCalendar")->isHidden());
    box(page, "enableOutlookCalendar")->setChecked(true);
    box(page, "enableOutlookSearch")->setChecked(true);
    pressOk(page);
    QCOMPARE(TestSupport::userSetting(Key::OutlookCalendarEnabled), QVariant(true));
    // Both boxes are stored as ticked.
    QCOMPARE(TestSupport::userSetting(Key::OutlookSearchEnabled), QVariant(true));
}

void PreferencesHandlersTest::autostart_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("shown");
    // A null entry means no file is written. shown is whether the box should start checked.
    QTest::newRow("none") << QString() << false;
    // An entry with an empty Exec starts nothing and counts as off.
    QTest::newRow("present, starting nothing") << "[Desktop Entry]\nType=Application\nExec=\n" << false;
    QTest::newRow("switched off by the user") << "[Desktop Entry]\nExec=/opt/old/Telvarion\nHidden=true\n" << false;
    // An Exec that is quoted, contains a space and points to another folder still counts as on.
    QTest::newRow("an older place") << "[Desktop Entry]\nExec=\"/opt/old place/Telvarion\"\n" << true;
}

void PreferencesHandlersTest::autostart()
{
    QFETCH(QString, entry);
    QFETCH(bool, shown);
    TestSupport::Environment env;
    PrivateDesktop desktop;
    // isNull rather than isEmpty is what tells the none row apart from a written entry.
    if (!entry.isNull()) {
        // Creates the autostart folder first, because the private XDG home starts empty.
        QDir().mkpath(QFileInfo(Utils::Autostart::entryPath()).absolutePath());
        QFile file(Utils::Autostart::entryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry.toUtf8());
    }
    PreferencesWidget page(nullptr, nullptr, 0, nullptr, nullptr);
    page.show();
    QCheckBox* autoStart = box(&page, "autoStart");
    QCOMPARE(autoStart->isChecked(), shown);

    // Every OK with the box on names the program where it is now.
    autoStart->setChecked(true);
    // Clicking the automatic sign-in box is a real edit too, and the same OK saves it.
    click(box(&page, "autoSignin"));
    pressOk(&page);
    // The entry now names the current program path, not the older one.
    QCOMPARE(Utils::Autostart::program(), Utils::DesktopEntry::programPath());
    // Once the program is removed, the session starts nothing (the entry stays in the home).
    QCOMPARE(Utils::DesktopEntry::value(Utils::Autostart::entryPath(), "TryExec"), Utils::DesktopEntry::programPath());
    QCOMPARE(applicationSetting(Key::LoginAutologin), QVariant(true));

    // Clicking turns the box off, and OK then removes the entry file.
    click(autoStart);
    pressOk(&page);
    QVERIFY(!QFile::exists(Utils::Autostart::entryPath()));
}

void PreferencesHandlersTest::languageList_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("storedAfterOk");
    // de is stored but not installed, so the first entry by name, English, is chosen and stored.
    QTest::newRow("stored language not installed")
        << QStringList{"en", "fr"} << "translations" << QStringList{"en", "fr"} << "en";
    // Translations in ../translations are found too. French is the only one, so it is stored.
    QTest::newRow("only above the program") << QStringList{"fr"} << "../translations" << QStringList{"fr"} << "fr";
    // Nothing to choose from: the stored language stays.
    QTest::newRow("none installed") << QStringList{} << "translations" << QStringList{} << "de";
}

void PreferencesHandlersTest::languageList()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, folder);
    QFETCH(QStringList, listed);
    QFETCH(QString, storedAfterOk);
    TestSupport::Environment env;
    PrivateDesktop desktop;
    QTemporaryDir lists;
    // The program knows en, de and fr. Only those with a translation file in the program folder
    // are listed.
    listLanguages(lists);
    ProgramFolder program(installed, folder.toLatin1().constData());
    // de is stored, and no row installs it.
    writeApplicationSetting(Key::LanguageActive, "de");
    Translators translators;
    LanguageForm form(&translators, program.path());

    QComboBox* list = form.form.languageSelect;
    QCOMPARE(itemData(list), listed);
    // Sorted by the names shown, the first shown when the stored one is not offered.
    QCOMPARE(list->currentIndex(), listed.isEmpty() ? -1 : 0);
    // Takes the place of OK for the language group.
    emit form.page.saveSettings();
    QCOMPARE(applicationSetting(Key::LanguageActive).toString(), storedAfterOk);
    if (listed.isEmpty())
        return;
    // A non-empty program translator shows that a translation was loaded for the chosen language.
    QVERIFY(!translators.program.isEmpty());
    // The title is French for fr and the source text for en.
    QTRY_COMPARE(QCoreApplication::translate("Dialogs::PreferencesWindow", "Preferences"),
                 QString(storedAfterOk == "fr" ? "Préférences" : "Preferences"));
    // Installing the translator sends LanguageChange to the form.
    QTRY_VERIFY(form.languageChanges > 0);
}

void PreferencesHandlersTest::sameLanguageReloadsNothing()
{
    TestSupport::Environment env;
    PrivateDesktop desktop;
    QTemporaryDir lists;
    listLanguages(lists);
    ProgramFolder program({"en", "fr"}, "translations");
    writeApplicationSetting(Key::LanguageActive, "fr");
    Translators translators;
    LanguageForm form(&translators, program.path());
    // fr is stored and installed, so it is current as soon as the form is built.
    QCOMPARE(form.form.languageSelect->currentData().toString(), QString("fr"));
    QSignalSpy edits(&form.page, SIGNAL(enableSave(bool)));

    // Away and back: an edit, but the same language.
    form.form.languageSelect->setCurrentIndex(0);
    form.form.languageSelect->setCurrentIndex(1);
    QCOMPARE(edits.count(), 2);
    emit form.page.saveSettings();
    // Saving the language that is already current loads no translator.
    QVERIFY(translators.program.isEmpty());
    // It does not write the installer's language to the registry either.
    QVERIFY(!Utils::Registry(I18N::installerRegistryPath()).contains("Installer Language"));
    // Lets any posted LanguageChange arrive before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(form.languageChanges, 0);
}

void PreferencesHandlersTest::nameOfTwoCodesListedForEach()
{
    TestSupport::Environment env;
    PrivateDesktop desktop;
    QTemporaryDir lists;
    // fr and fr_CA share one name, so the list has two entries with that name besides English.
    listLanguages(lists, R"({"en": ["1033", "English"], "fr": ["1036", "Francais"], "fr_CA": ["3084", "Francais"]})");
    ProgramFolder program({"en", "fr", "fr_CA"}, "translations");
    Translators translators;
    LanguageForm form(&translators, program.path());
    // Both entries with the shared name carry fr as their data.
    QCOMPARE(itemData(form.form.languageSelect), (QStringList{"en", "fr", "fr"}));
}

void PreferencesHandlersTest::addinsPolicy()
{
    TestSupport::Environment env;
    // Another case of the word is not the word.
    writeApplicationSetting(Key::ApiProviderAllowConnectors, "All");
    SignedInPage signedIn;
    PreferencesWidget* page = signedIn.open(PreferencesWidget::AddinsTab);
    auto* accept = control<QRadioButton>(page, "apiAcceptByDefault");
    auto* reject = control<QRadioButton>(page, "apiRejectByDefault");
    // "All" with a capital is not taken as all, so the provider starts off.
    QVERIFY(!box(page, "enableAPIProvider")->isChecked());
    QVERIFY(!box(page, "apiAccessConfirmation")->isChecked());
    QVERIFY(reject->isChecked());
    // The accept and reject buttons are disabled while confirmation is off.
    QVERIFY(!accept->isEnabled() && !reject->isEnabled());
    QSignalSpy edits(page, &PreferencesWidget::enableSave);
    pressOk(page);
    // OK with no edits still writes the defaults, and no edit was signalled.
    QCOMPARE(applicationSetting(Key::ApiProviderAllowConnectors), QVariant("first-party"));
    QCOMPARE(applicationSetting(Key::ApiConnectionNoConfirmation).toBool(), false);
    QCOMPARE(applicationSetting(Key::ApiConnectionAcceptByDefault).toBool(), false);
    QCOMPARE(edits.count(), 0);

    // Turning confirmation on enables the two buttons.
    click(box(page, "apiAccessConfirmation"));
    QVERIFY(accept->isEnabled() && reject->isEnabled());
    click(accept);
    // Switched off again the buttons keep their choice, which is saved.
    click(box(page, "apiAccessConfirmation"));
    QVERIFY(!accept->isEnabled() && accept->isChecked());
    click(box(page, "enableAPIProvider"));
    // Four clicks give four edits: confirmation on, accept, confirmation off and provider on.
    QCOMPARE(edits.count(), 4);
    pressOk(page);
    // Provider on is stored as lower-case all.
    QCOMPARE(applicationSetting(Key::ApiProviderAllowConnectors), QVariant("all"));
    QCOMPARE(applicationSetting(Key::ApiConnectionNoConfirmation).toBool(), false);
    // accept kept its choice while disabled, and that choice is saved.
    QCOMPARE(applicationSetting(Key::ApiConnectionAcceptByDefault).toBool(), true);
}

void PreferencesHandlersTest::loggingCoupling()
{
    TestSupport::Environment env;
    writeApplicationSetting(Key::LoggingEnabled, false);
    writeApplicationSetting(Key::XmppLoggingEnabled, true);
    PreferencesWidget page(nullptr, nullptr, 0, nullptr, nullptr);
    page.show();
    QCheckBox* basic = box(&page, "enableBasicLogging");
    QCheckBox* advanced = box(&page, "enableAdvancedLogging");
    // Either switch stored on shows basic logging on.
    QVERIFY(basic->isChecked());
    // Advanced logging starts off.
    QVERIFY(!advanced->isChecked());

    // Advanced on, then basic off: unticking basic clears advanced as well.
    click(advanced);
    click(basic);
    QVERIFY(!basic->isChecked() && !advanced->isChecked());
    // Ticking advanced ticks basic too.
    click(advanced);
    QVERIFY(basic->isChecked() && advanced->isChecked());
    pressOk(&page);
    // Basic logging on writes both the client switch and the chat switch.
    QCOMPARE(applicationSetting(Key::LoggingEnabled), QVariant(true));
    QCOMPARE(applicationSetting(Key::XmppLoggingEnabled), QVariant(true));
    QCOMPARE(applicationSetting(Key::AdvancedLoggingEnabled), QVariant(true));
}

void PreferencesHandlersTest::loggingReportsOnlyChanges()
{
    TestSupport::Environment env;
    PreferencesWidget page(nullptr, nullptr, 0, nullptr, nullptr);
    page.show();
    // The logging handler is a child object of the page and is found by its type.
    auto* logging = page.findChild<Preferences::LoggingHandler*>();
    QVERIFY(logging);
    QSignalSpy basic(logging, &Preferences::LoggingHandler::enableBasicLogging);
    QSignalSpy advanced(logging, &Preferences::LoggingHandler::enableAdvancedLogging);
    QSignalSpy clear(logging, &Preferences::LoggingHandler::clearLogs);
    QSignalSpy folder(logging, &Preferences::LoggingHandler::openLogFolder);

    pressOk(&page);
    // With no change, OK signals nothing.
    QCOMPARE(basic.count() + advanced.count(), 0);
    click(box(&page, "enableBasicLogging"));
    pressOk(&page);
    QCOMPARE(basic.count(), 1);
    // The signal carries the new state, true.
    QCOMPARE(basic.at(0).at(0).toBool(), true);
    // The switch was written before the application heard of it.
    QCOMPARE(applicationSetting(Key::LoggingEnabled), QVariant(true));
    // A second OK with no further change signals nothing more.
    pressOk(&page);
    QCOMPARE(basic.count(), 1);
    QCOMPARE(advanced.count(), 0);

    // The buttons act at once, OK or not.
    click(control<QPushButton>(&page, "clearLogs"));
    click(control<QPushButton>(&page, "openLogFolder"));
    QCOMPARE(clear.count(), 1);
    QCOMPARE(folder.count(), 1);
}

void PreferencesHandlersTest::teamTelephonyDefaults()
{
    TestSupport::Environment env;
    const char* boxes[] = {"showTeamTelephonyWindow", "teamTelephonyWindowAlwaysOnTop",
                           "openTeamTelephonyWindowWhenLineRings", "bringTeamTelephonyWindowToFrontWhenRings",
                           "closeTeamTelephonyWindow", "playTeamTelephonyAlert"};
    // keys[i] is the setting for boxes[i].
    const char* keys[] = {Key::ShowTeamTelephonyWindow, Key::TeamTelephonyWindowAlwaysOnTop,
                          Key::OpenTeamTelephonyWindowWhenLineRings, Key::BringTeamTelephonyWindowToFrontWhenRings,
                          Key::CloseTeamTelephonyWindow, Key::PlayTeamTelephonyAlert};
    SignedInPage signedIn;
    // One watched line, with nothing stored for these boxes, so each box starts checked.
    signedIn.watchLines({"bob@demo.telvarion.net"});
    PreferencesWidget* page = signedIn.open();
    for (const char* name : boxes)
        QVERIFY2(box(page, name)->isChecked(), name);
    click(box(page, "closeTeamTelephonyWindow"));
    pressOk(page);
    // Only index 4, the close box that was clicked, is stored as false. The others store true, so
    // untouched defaults are written on OK as well.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(TestSupport::userSetting(keys[i]), QVariant(i != 4));
}

void PreferencesHandlersTest::credentialsByDeviceManagement_data()
{
    QTest::addColumn<QByteArray>("deviceManagement");
    QTest::addColumn<bool>("networkCredentials");
    // With no device management address, the credentials come from the network.
    QTest::newRow("credentials from the network") << QByteArray() << true;
    // With a device management address, the network protocol editors are left out.
    QTest::newRow("device management in charge") << QByteArray("https://dm.example.com/config") << false;
}

void PreferencesHandlersTest::credentialsByDeviceManagement()
{
    QFETCH(QByteArray, deviceManagement);
    QFETCH(bool, networkCredentials);
    TestSupport::Environment env;
    // The shipped defaults of this test live in its data folder.
    const QString shipped = Kivo::Settings::path(Kivo::Settings::DefaultSettings);
    // Defaults are read from the test's data folder only while the page is built, and the shipped
    // path is put back right after.
    Kivo::Settings::setPath(Kivo::Settings::DefaultSettings, env.dataPath());
    Kivo::Settings(Kivo::Settings::DefaultSettings).setValue(Key::DeviceManagementUrl, deviceManagement);
    // The per-user configuration address, which is shown read-only in both rows.
    writeApplicationSetting(Key::DefaultsDmConfigFile, "https://dm.example.com/alice.xml");
    Credentials::CredentialsManager store;
    storePrimary(store);
    SignedInPage signedIn({}, &store);
    PreferencesWidget* page = signedIn.open(PreferencesWidget::CredentialsTab);
    Kivo::Settings::setPath(Kivo::Settings::DefaultSettings, shipped);

    QCOMPARE(!control<QGroupBox>(page, "groupDeviceManagement")->isHidden(), networkCredentials);
    auto* address = control<QLineEdit>(page, "textDMUrl");
    QCOMPARE(address->text(), QString("https://dm.example.com/alice.xml"));
    QVERIFY(address->isReadOnly());
    QCOMPARE(!control<QLabel>(page, "credentialsLabel")->isHidden(), networkCredentials);
    auto* protocols = control<ProtocolsWidget>(page, "protocols");
    QCOMPARE(!protocols->isHidden(), networkCredentials);
    // The three network protocols have editors only when the network supplies the credentials.
    for (const Credentials::Type type : {Credentials::Sip, Credentials::Xmpp, Credentials::Vyx}) {
        CredentialWidget* editor = protocols->credentialWidget(type);
        QCOMPARE(editor != nullptr, networkCredentials);
        if (editor)
            QVERIFY(!editor->isHidden());
    }
    // The directory and web-collaboration credentials are the user's either way.
    CredentialWidget* directory = control<ProtocolsWidget>(page, "ldap")->credentialWidget(Credentials::Directory);
    QVERIFY(directory && !directory->isHidden());
    // The fourth stored set, type 3, fills the directory editor.
    QCOMPARE(directory->findChild<QLineEdit*>("username")->text(), QString("alice-ldap"));
    QCOMPARE(directory->findChild<QLineEdit*>("password")->text(), QString("secret-3"));
    // No editor offers to remove its account here.
    for (CredentialWidget* editor : page->findChildren<CredentialWidget*>())
        QVERIFY(editor->findChild<QPushButton*>("buttonRemoveAccount")->isHidden());
    if (networkCredentials) {
        QCOMPARE(control<QLabel>(page, "credentialsLabel")->text(),
                 QString("The credentials below are downloaded from the network, they cannot be modified here."));
    }
}

void PreferencesHandlersTest::webCollaborationOffered_data()
{
    QTest::addColumn<ConfigItems>("items");
    QTest::addColumn<bool>("offered");
    // Editable alone offers web collaboration. Adding either item 300 or item 296 withdraws it.
    QTest::newRow("offered") << ConfigItems{{WebCollaborationEditable, true}} << true;
    QTest::newRow("item 300") << ConfigItems{{WebCollaborationEditable, true}, {WebCollaborationFixed, true}} << false;
    QTest::newRow("item 296") << ConfigItems{{WebCollaborationEditable, true}, {WebCollaborationOff, true}} << false;
}

void PreferencesHandlersTest::webCollaborationOffered()
{
    QFETCH(ConfigItems, items);
    QFETCH(bool, offered);
    TestSupport::Environment env;
    Credentials::CredentialsManager store;
    storePrimary(store);
    {
        // The page is destroyed at the end of this block, so the loop below checks what is left
        // after it.
        SignedInPage signedIn(items, &store);
        PreferencesWidget* page = signedIn.open(PreferencesWidget::CredentialsTab);
        auto* group = control<ProtocolsWidget>(page, "webCollab");
        QCOMPARE(!group->isHidden(), offered);
        QCOMPARE(group->credentialWidget(Credentials::WebCollaboration) != nullptr, offered);
        // The label gains the sentence about web collaboration only when web collaboration is
        // offered.
        QCOMPARE(control<QLabel>(page, "credentialsLabel")->text().endsWith(" Web Collaboration credentials can be edited above."),
                 offered);
    }
    // No editor is left behind without a place.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<CredentialWidget*>(widget));
}

void PreferencesHandlersTest::savingACredentialReachesTheStore()
{
    TestSupport::Environment env;
    Credentials::CredentialsManager store;
    storePrimary(store);
    SignedInPage signedIn({}, &store);
    PreferencesWidget* page = signedIn.open(PreferencesWidget::CredentialsTab);
    // Web collaboration is offered here with no configuration items given.
    CredentialWidget* editor = control<ProtocolsWidget>(page, "webCollab")->credentialWidget(Credentials::WebCollaboration);
    QVERIFY(editor);
    QSignalSpy edits(page, &PreferencesWidget::enableSave);
    auto* password = editor->findChild<QLineEdit*>("password");
    password->selectAll();
    QTest::keyClicks(password, "new-web-secret");
    // Typing alone marks the page as edited.
    QVERIFY(edits.count() > 0);
    // Save on the editor writes to the store without OK.
    click(editor->findChild<QPushButton*>("buttonSavePassword"));

    // The engine has it at once.
    Credentials::UserCredentials alice;
    // Reads the account back under the login type. The directory set must be untouched.
    QVERIFY(store.getCredentials(store.loginType(), "alice@demo.telvarion.net", alice));
    QCOMPARE(alice.getData(Credentials::WebCollaboration).getPassword(), QString("new-web-secret"));
    QCOMPARE(alice.getData(Credentials::Directory).getUsername(), QString("alice-ldap"));
}

void PreferencesHandlersTest::changedCredentialsAreTriedAtOnce_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<bool>("taken");
    const int directory = Credentials::Directory;
    const int webCollaboration = Credentials::WebCollaboration;
    QTest::newRow("directory, refused") << directory << QStringList{"wrong"} << false;
    QTest::newRow("directory, mended") << directory << QStringList{"wrong", "Demo-1234"} << true;
    QTest::newRow("web collaboration, refused") << webCollaboration << QStringList{"wrong"} << false;
    QTest::newRow("web collaboration, mended") << webCollaboration << QStringList{"wrong", "Demo-1234"} << true;
}

void PreferencesHandlersTest::changedCredentialsAreTriedAtOnce()
{
    QFETCH(int, type);
    QFETCH(QStringList, passwords);
    QFETCH(bool, taken);
    TestSupport::Environment env;
    Credentials::CredentialsManager store;
    storePrimary(store);
    // The corporate directory asks for credentials; web collaboration is on and editable.
    SignedInPage signedIn({{181, true}, {182, true}, {WebCollaborationEditable, true}}, &store);
    PreferencesWidget* page = signedIn.open(PreferencesWidget::CredentialsTab);
    const bool directory = type == Credentials::Directory;
    CredentialWidget* editor =
        control<ProtocolsWidget>(page, directory ? "ldap" : "webCollab")->credentialWidget(Credentials::Type(type));
    QVERIFY(editor);
    // Each password is typed with the account name and saved in turn, so the last one decides the
    // result.
    for (const QString& password : passwords) {
        for (const auto& field : {qMakePair(QString("username"), QString("alice@demo.telvarion.net")),
                                  qMakePair(QString("password"), password)}) {
            auto* edit = editor->findChild<QLineEdit*>(field.first);
            edit->selectAll();
            QTest::keyClicks(edit, field.second);
        }
        click(editor->findChild<QPushButton*>("buttonSavePassword"));
    }
    // The directory search and the web collaboration sign-in each report whether the last saved
    // pair was accepted.
    if (directory)
        QCOMPARE(signedIn.session()->ldapContactSearch()->getAuthState(), taken);
    else
        QCOMPARE(signedIn.session()->webcollabSignIn()->isAuthorizationFailed(), !taken);
}

void PreferencesHandlersTest::removingThePrimaryAccount_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("accountKept");
    // Removing the directory's set asks nothing, so NoButton means no answer is arranged.
    QTest::newRow("the directory's") << int(Credentials::Directory) << int(QDialogButtonBox::NoButton) << true;
    QTest::newRow("the primary, No") << int(Credentials::Sip) << int(QDialogButtonBox::No) << true;
    QTest::newRow("the primary, Yes") << int(Credentials::Sip) << int(QDialogButtonBox::Yes) << false;
}

void PreferencesHandlersTest::removingThePrimaryAccount()
{
    QFETCH(int, type);
    QFETCH(int, answer);
    QFETCH(bool, accountKept);
    TestSupport::Environment env;
    // Automatic sign-in is on, to see whether removing the account switches it off.
    writeApplicationSetting(Key::LoginAutologin, true);
    Credentials::CredentialsManager store;
    storePrimary(store);
    SignedInPage signedIn({}, &store);
    PreferencesWidget* page = signedIn.open(PreferencesWidget::CredentialsTab);
    ProtocolsWidget* group = control<ProtocolsWidget>(page, type == Credentials::Directory ? "ldap" : "protocols");
    // Only removing the primary account asks a question. The answer is arranged before the signal
    // that raises it.
    if (answer != QDialogButtonBox::NoButton)
        answerNextQuestion(QDialogButtonBox::StandardButton(answer));
    // Emits the group's remove request directly.
    emit group->removeAccount(Credentials::Type(type));

    Credentials::UserCredentials alice;
    // The account stays in the store unless Yes removed the primary.
    QCOMPARE(store.getCredentials(store.loginType(), "alice@demo.telvarion.net", alice), accountKept);
    if (type == Credentials::Directory)
        QVERIFY(!alice.hasData(Credentials::Directory));
    pressOk(page);
    // After OK, the last login name and automatic sign-in are cleared only when the account is
    // gone.
    QCOMPARE(store.lastLoginUsername().isEmpty(), !accountKept);
    QCOMPARE(applicationSetting(Key::LoginAutologin).toBool(), accountKept);
    if (!accountKept)
        QVERIFY(group->credentialWidget(Credentials::Sip)->isHidden());
}

void PreferencesHandlersTest::myRoomFields()
{
    TestSupport::Environment env;
    TestSupport::writeUserSettings({{Key::SecurityMyRoomDialInNumber, "+1 555 0100"}, {Key::SecurityMyRoomPin1, "4711"}});
    Credentials::CredentialsManager store;
    {
        // Fixed: the group shows the stored dial-in number, read-only.
        SignedInPage signedIn({{MyRoomFixed, true}}, &store);
        PreferencesWidget* page = signedIn.open(PreferencesWidget::CredentialsTab);
        QVERIFY(!control<QGroupBox>(page, "myRoomConfigBox")->isHidden());
        auto* dialIn = control<QLineEdit>(page, "textDialInNumber");
        QCOMPARE(dialIn->text(), QString("+1 555 0100"));
        QVERIFY(dialIn->isReadOnly());
    }
    // Hidden: the group is hidden, yet its fields stay editable.
    SignedInPage signedIn({{MyRoomHidden, true}}, &store);
    PreferencesWidget* page = signedIn.open(PreferencesWidget::CredentialsTab);
    QVERIFY(control<QGroupBox>(page, "myRoomConfigBox")->isHidden());
    QVERIFY(!control<QLineEdit>(page, "textPin2")->isReadOnly());
    // Hidden, the fields still go back as loaded.
    pressOk(page);
    QCOMPARE(TestSupport::userSetting(Key::SecurityMyRoomPin1), QVariant("4711"));
    // PIN 2 was never stored and is written back as an empty string.
    QCOMPARE(TestSupport::userSetting(Key::SecurityMyRoomPin2), QVariant(QString()));
}

QTEST_MAIN(PreferencesHandlersTest)
#include "tst_preferences_handlers.moc"
