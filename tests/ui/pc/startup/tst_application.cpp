/*
 * Tests the Application object's start-up, link hand-over, language, theme, settings-file,
 * data-folder, logging and window behaviour against one Application built in main. main gives that
 * Application a fixed command line, so the first test can check how the command line was read.
 * Each test makes a TestSupport::Environment, which supplies a data folder (dataPath) and the log
 * records it captures (logs). The helpers in the anonymous namespaces write files, install a theme
 * copy, accept message windows on a timer, count language-change events and search for start-up
 * log records. When the fatal-log variable is set, main runs dieOfFatalMessage instead, so the
 * fatal-message test can start this same executable as a child process. All tests share the one
 * Application, so state such as the links, translators and message handler carries over unless a
 * test resets or restores it.
 */
#include "application.h"

#include "Dialogs/message_window.h"
#include "Dialogs/preferences_window.h"
#include "Providers/menu_action_provider.h"
#include "libqml/components/about/about.h"
#include "libqml/items/qml_logger.h"
#include "libqml/register_qml_types.h"
#include "libqml/utils/style.h"
#include "Utils/themes.h"
#include "common/constants.h"
#include "support/test_environment.h"

#include <Kivo/Settings.h>
#include <LocalServer/repeated_line.h>
#include <LocalServer/request_log.h>
#include <Tesk/Core/Logging/ApacheLogger.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    // QFile::open does not create folders, so every missing parent is made first. For example,
    // "logs/run.log" inside a fresh folder needs two levels.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Inside a void helper, QVERIFY records the failure and returns from this helper only. The
    // calling test keeps running.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The built theme's resources as the theme `name` under the data folder; returns the file.
QString installThemeInDataFolder(const TestSupport::Environment& env, const QString& name)
{
    // Whatever name is given, the file copied here is the built default theme; only the folder
    // name changes, for example "<data>/themes/dark/resources.rcc".
    const QString theme = env.dataPath() + "/themes/" + name + "/resources.rcc";
    QDir().mkpath(QFileInfo(theme).absolutePath());
    // The copy fails if the target already exists, and a failure only warns. The path is returned
    // either way, so the later loadTheme call decides the outcome.
    if (!QFile::copy(QString(TEST_PROGRAM_DIR) + "/themes/default/resources.rcc", theme))
        qWarning("Cannot copy the theme to %s", qPrintable(theme));
    return theme;
}

// Accepts every start-up message window shown while it lives and keeps the last title.
class MessageCloser
{
public:
    // The timer fires from whatever event loop is running, so it can act while the code under test
    // is still inside the call that showed the window, as long as that call processes events.
    MessageCloser()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* box = qobject_cast<Dialogs::MessageWindow*>(widget);
                // Only visible windows that have a dialog are accepted. Accepting hides the
                // window, so each one is accepted once.
                if (!box || !box->isVisible() || !box->dialog())
                    continue;
                // When several windows appear, the title of the last one accepted is the one kept.
                m_Title = box->windowTitle();
                box->dialog()->accept();
            }
        });
        // The check runs every 10 ms until the closer is destroyed. Scoping the closer therefore
        // limits which windows get accepted.
        m_Timer.start(10);
    }
    // Empty when no window was accepted.
    QString title() const { return m_Title; }

private:
    QTimer m_Timer;
    QString m_Title;
};

// Counts the language changes the application object itself receives.
class LanguageChangeCounter : public QObject
{
public:
    int count = 0;

protected:
    // A filter installed on the application object sees events for every object in the thread, so
    // only events whose target is the application itself are counted.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++count;
        // Returning false passes every event on, so the retranslation the test waits for still
        // happens.
        return false;
    }
};

// The start-up sequence's own record of a failure.
bool loggedByStartup(TestSupport::Environment& env, const QString& text)
{
    const QList<Tesk::Core::Logging::Record> records = env.logs().records();
    return std::any_of(records.cbegin(), records.cend(), [&](const Tesk::Core::Logging::Record& record) {
        // All three fields must match: the exact text, level 5 and the start-up function. The same
        // text logged at another level or from another function does not count.
        return record.text == text && record.level == 5 && record.function == "Application::initialize";
    });
}

} // namespace

// QTest runs the private slots in declaration order, and each _data slot feeds rows to the slot of
// the same name. Every slot works on the one Application from main.
class ApplicationTest : public QObject
{
    Q_OBJECT

public:
    explicit ApplicationTest(Application* application) : m_Application(application) {}

private slots:
    void commandLineLinkIsCaseSensitiveAndLastWins();
    void singleInstanceMessage_data();
    void singleInstanceMessage();
    void messagePackedWithLinksIsHandedOverOnce();
    void linksHandedOverOneByOneAreToldOnceASecond_data();
    void linksHandedOverOneByOneAreToldOnceASecond();
    void activateWithoutWindowsDoesNothing();
    void languagePrecedence_data();
    void languagePrecedence();
    void translatorsReloadInPlace();
    void aReloadAnnouncesTheChangeOnce();
    void languageChangeWithoutTrayOrController();
    void toolkitTextsFollowTheLanguage();
    void themeFallsBackAndKeepsActiveName();
    void themePathStoredAsName();
    void uiSettingsFileMovesOnce();
    void uiSettingsFileMerge_data();
    void uiSettingsFileMerge();
    void uiSettingsFileKeptWhenCopyFails();
    void dataFolderMigration();
    void logFolders();
    void loggingFollowsStoredChoice_data();
    void loggingFollowsStoredChoice();
    void qtMessagesRoutedThroughQmlLoggerFirst();
    void fatalMessageReachesStderrAndCrashRecord_data();
    void fatalMessageReachesStderrAndCrashRecord();
    void clearingLogsAlwaysAnnounced();
    void aboutShownOnce();
    void preferencesPageOnlyWhenOpening();
    void missingSettingsFolderEndsStartUp();
    void missingThemeEndsStartUp();

private:
    // Not owned. The Application is built in main before this object and outlives it.
    Application* m_Application;
};

// Checks what the constructor read from main's arguments. The expected "second" shows that the
// spaces around a link are dropped and that "--QOMX:" on the command line is not taken as the
// prefix.
void ApplicationTest::commandLineLinkIsCaseSensitiveAndLastWins()
{
    // main() below starts the application with these arguments.
    QCOMPARE(m_Application->qomxLink(), QString("second"));
    // The number waits for the sign-in beside the link.
    QCOMPARE(m_Application->calltoNumber(), QString("555"));
    // Building the Application alone leaves it not running.
    QVERIFY(!m_Application->isRunning());
    // Three dots means a version of four parts, such as 1.2.3.4.
    QCOMPARE(QCoreApplication::applicationVersion().count('.'), 3);
}

// Each row gives a message, the link expected afterwards ("before" means the link was left as it
// was) and the number expected afterwards (the test clears the number first).
void ApplicationTest::singleInstanceMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("number");
    const QString kept = "before";
    // "activate!" in any case, even with links after it, changes neither the link nor the number.
    QTest::newRow("activate") << "activate!" << kept << "";
    QTest::newRow("activate in capitals") << "ACTIVATE!" << kept << "";
    QTest::newRow("activate with trailing text") << "activate! --qomx:ignored --callto:555" << kept << "";
    QTest::newRow("empty") << "" << kept << "";
    QTest::newRow("plain text") << "hello world" << kept << "";
    QTest::newRow("one link") << "--qomx:abc==" << "abc==" << "";
    // In a message the prefixes match in any case, while the value keeps its own case and its
    // inner spaces.
    QTest::newRow("link in capitals") << "--QOMX:Keeps Case" << "Keeps Case" << "";
    QTest::newRow("second link wins") << "lead --qomx:first --callto:123 --qomx:second" << "second" << "123";
    QTest::newRow("trailing callto piece") << "--qomx:link --callto:+1 555" << "link" << "+1 555";
    // A "--" inside a value ends it, because it starts the next piece.
    QTest::newRow("link cut at dashes") << "--qomx:a--b" << "a" << "";
    QTest::newRow("callto only") << "--callto:555" << kept << "555";
    QTest::newRow("callto in capitals") << "--CALLTO:+49 30 1234" << kept << "+49 30 1234";
    // For numbers, a leading "//" is dropped, percent codes are decoded, and spaces, ";" and "#"
    // are kept.
    QTest::newRow("callto with slashes") << "--callto://+15550100" << kept << "+15550100";
    QTest::newRow("callto encoded") << "--callto:%2B1%20555%200100" << kept << "+1 555 0100";
    QTest::newRow("callto with codes") << "--callto:+15550100;580231#" << kept << "+15550100;580231#";
    // What holds no number to dial is no number, and nothing is kept to dial later.
    QTest::newRow("callto empty") << "--callto:" << kept << "";
    // Markup, direction controls, line breaks, letters, 40 digits and 100 KiB of digits are all
    // rejected, and none of them leaves a number to dial later.
    QTest::newRow("callto markup") << "--callto:<b>555</b>" << kept << "";
    QTest::newRow("callto encoded markup") << "--callto:%3Cimg%20src=x%3E555" << kept << "";
    QTest::newRow("callto direction control") << QString("--callto:555\u202E0100") << kept << "";
    QTest::newRow("callto encoded direction control") << "--callto:555%E2%80%AE0100" << kept << "";
    QTest::newRow("callto line break") << "--callto:555%0A0100" << kept << "";
    QTest::newRow("callto name") << "--callto:bob" << kept << "";
    QTest::newRow("callto huge") << "--callto:" + QString(100 * 1024, '5') << kept << "";
    QTest::newRow("callto too many digits") << "--callto:" + QString(40, '5') << kept << "";
}

void ApplicationTest::singleInstanceMessage()
{
    QFETCH(QString, message);
    QFETCH(QString, link);
    QFETCH(QString, number);
    // The environment is made first so the logs from this message are captured.
    TestSupport::Environment env;
    // The Application is shared across rows, so each row starts from the link "before" and no
    // number.
    m_Application->setQomxLink("before");
    m_Application->setCalltoLink(QString());
    m_Application->onMessageReceived(message);
    QCOMPARE(m_Application->qomxLink(), link);
    QCOMPARE(m_Application->calltoNumber(), number);
}

void ApplicationTest::messagePackedWithLinksIsHandedOverOnce()
{
    TestSupport::Environment env;
    QString message;
    // Builds 20000 link-and-number pairs in one message. The last pair is index 19999, which gives
    // the link "link19999" and the number 5550000 + 19999 = 5569999.
    for (int i = 0; i < 20000; ++i)
        message += QString(" --qomx:link%1 --callto:%2").arg(i).arg(5550000 + i);
    m_Application->onMessageReceived(message);
    QCOMPARE(m_Application->qomxLink(), QString("link19999"));
    QCOMPARE(m_Application->calltoNumber(), QString("5569999"));
    // Another process's links reach the log once a message at most, however many it packs.
    QVERIFY(env.logs().count("Keeping the link until signed in") <= 1);
}

void ApplicationTest::linksHandedOverOneByOneAreToldOnceASecond_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("told");
    // Each row floods one kind of link, and "told" is the log line one accepted link produces.
    QTest::newRow("links") << "--qomx:link" << "Keeping the link until signed in";
    QTest::newRow("numbers") << "--callto:555" << "Keeping the number until signed in";
}

void ApplicationTest::linksHandedOverOneByOneAreToldOnceASecond()
{
    QFETCH(QString, prefix);
    QFETCH(QString, told);
    // Both values are cleared so the concatenation checked below contains only the flooded kind.
    m_Application->setQomxLink(QString());
    m_Application->setCalltoLink(QString());
    TestSupport::Environment env;
    QElapsedTimer took;
    took.start();
    constexpr int Flood = 200;
    // Sends 200 separate messages. Each one replaces the previous value, so index 199 is what
    // remains.
    for (int i = 0; i < Flood; ++i)
        m_Application->onMessageReceived(prefix + QString::number(i));
    // Allows one line per started second. For example, 1500 ms gives 1500 / 1000 + 1 = 2 lines.
    const qint64 seconds = took.elapsed() / 1000 + 1;
    // The text after the colon plus "199" gives "link199" for links and "555199" for numbers. The
    // other value stays empty, so the sum equals the expected text.
    QCOMPARE(m_Application->qomxLink() + m_Application->calltoNumber(), QString(prefix.mid(prefix.indexOf(':') + 1) + "199"));
    const int lines = env.logs().count(told);
    QVERIFY2(lines <= seconds, qPrintable(QString("%1 lines in %2 s").arg(lines).arg(seconds)));
    // The others are counted, at the end of their second.
    const auto counted = [&env] {
        int count = 0;
        for (const Tesk::Core::Logging::Record& record : env.logs().records()) {
            const QRegularExpressionMatch match =
                QRegularExpression("^(\\d+) more single-instance messages within a second left out of the log$")
                    .match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    // Summaries come at the end of their second, so QTRY_VERIFY keeps processing events until the
    // told and left-out messages together account for all 200.
    QTRY_VERIFY(env.logs().count(told) + counted() >= Flood);
}

void ApplicationTest::activateWithoutWindowsDoesNothing()
{
    TestSupport::Environment env;
    // No login window exists here, so "activate!" has nothing to bring forward.
    QVERIFY(!m_Application->loginWindow());
    m_Application->onMessageReceived("activate!");
    // Passes when there are no top-level widgets at all, or when none of them is visible.
    QVERIFY(QApplication::topLevelWidgets().isEmpty()
            || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                            [](const QWidget* widget) { return widget->isVisible(); }));
}

// The order is the installer language, then the stored language, then the system locale. Only
// entries in the listed set count. The locale is tried whole before its language part (it_IT
// becomes it), and "en" is used when nothing matches.
void ApplicationTest::languagePrecedence_data()
{
    QTest::addColumn<QString>("installer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("language");
    QTest::newRow("installer wins over stored") << "fr" << "de" << "it_IT" << "fr";
    QTest::newRow("unlisted installer") << "pt" << "de" << "it_IT" << "de";
    QTest::newRow("stored") << "" << "de" << "it_IT" << "de";
    QTest::newRow("full locale wins over short") << "" << "" << "fr_CA" << "fr_CA";
    QTest::newRow("short locale") << "" << "" << "it_IT" << "it";
    // Both "pt" and "pt_BR" are unlisted, so the choice falls through to "en".
    QTest::newRow("nothing listed") << "" << "pt" << "pt_BR" << "en";
}

void ApplicationTest::languagePrecedence()
{
    QFETCH(QString, installer);
    QFETCH(QString, stored);
    QFETCH(QString, system);
    QFETCH(QString, language);
    const QStringList listed{"de", "en", "fr", "fr_CA", "it"};
    // chooseLanguage is static and works only on its arguments, so no environment is needed.
    QCOMPARE(Application::chooseLanguage(installer, stored, system, listed), language);
}

void ApplicationTest::translatorsReloadInPlace()
{
    TestSupport::Environment env;
    const QString folder = QString(TEST_PROGRAM_DIR) + "/translations";
    QVERIFY(QFile::exists(folder + "/ui_de.qm"));

    // No custom file and no custom translator yet: none is made.
    m_Application->loadTranslator(Application::CustomTexts, "ui_custom_de", folder);
    QVERIFY(!m_Application->translator(Application::CustomTexts));

    m_Application->loadTranslator(Application::CustomTexts, "ui_de", folder);
    // A QPointer becomes null if the translator is deleted. The comparison further down therefore
    // proves the same object was kept and not replaced.
    QPointer<QTranslator> custom = m_Application->translator(Application::CustomTexts);
    QVERIFY(custom);
    // translate reads the installed translator at once. The menu action is checked with
    // QTRY_COMPARE, which processes events while it waits, so a retranslation queued through the
    // event loop has time to run.
    QCOMPARE(QCoreApplication::translate("Providers::MenuActionProvider", "Exit"), QString("Beenden"));
    QTRY_COMPARE(m_Application->menuActionProvider()->action(Constants::MenuAction::Exit)->text(), QString("Beenden"));

    // A language without a custom file empties the custom translator in place.
    m_Application->loadTranslator(Application::CustomTexts, "ui_custom_fr", folder);
    // Same object as before, now holding no texts, so lookups fall back to the source text.
    QCOMPARE(m_Application->translator(Application::CustomTexts), custom.data());
    QCOMPARE(QCoreApplication::translate("Providers::MenuActionProvider", "Exit"), QString("Exit"));
    QTRY_COMPARE(m_Application->menuActionProvider()->action(Constants::MenuAction::Exit)->text(), QString("Exit"));
}

// Qt's own texts come in the language too: shortcuts in menus and stock buttons.
void ApplicationTest::toolkitTextsFollowTheLanguage()
{
    TestSupport::Environment env;
    const QString folder = QString(TEST_PROGRAM_DIR) + "/translations";
    QVERIFY(QFile::exists(folder + "/qt_de.qm"));
    // The action exists before the load, so its shortcut text has to follow the new language.
    const QAction* exit = m_Application->menuActionProvider()->action(Constants::MenuAction::Exit);
    // The button box is made before the load, so its stock button must be retranslated rather than
    // created already in German.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);

    m_Application->loadTranslator(Application::ToolkitTexts, "qt_de", folder);
    // The native text of a shortcut is computed each time it is asked for, so no wait is needed.
    // The button text changes only after events run.
    QCOMPARE(exit->shortcut().toString(QKeySequence::NativeText), QString("Strg+Q"));
    QTRY_COMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Abbrechen"));

    // Loading the English Qt file switches back to English; it does not simply remove the German
    // texts.
    m_Application->loadTranslator(Application::ToolkitTexts, "qt_en", folder);
    QCOMPARE(exit->shortcut().toString(QKeySequence::NativeText), QString("Ctrl+Q"));
    QTRY_COMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Cancel"));
}

void ApplicationTest::aReloadAnnouncesTheChangeOnce()
{
    TestSupport::Environment env;
    const QString folder = QString(TEST_PROGRAM_DIR) + "/translations";
    // English is loaded and events are processed first, so that announcement has been delivered
    // before the counter is installed.
    m_Application->loadTranslator(Application::ProgramTexts, "ui_en", folder);
    QCoreApplication::processEvents();

    // Reloading an installed translator makes Qt announce the change; one announcement
    // retranslates every window once.
    LanguageChangeCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    m_Application->loadTranslator(Application::ProgramTexts, "ui_de", folder);
    // A reload of an already installed translator produces exactly one LanguageChange for the
    // application.
    QTRY_COMPARE(counter.count, 1);
    QTRY_COMPARE(m_Application->menuActionProvider()->action(Constants::MenuAction::Exit)->text(), QString("Beenden"));
    // Processing events again must not produce a second announcement for the same reload.
    QCoreApplication::processEvents();
    QCOMPARE(counter.count, 1);
    m_Application->loadTranslator(Application::ProgramTexts, "ui_en", folder);
    QTRY_COMPARE(m_Application->menuActionProvider()->action(Constants::MenuAction::Exit)->text(), QString("Exit"));
    QCoreApplication::processEvents();
    // The second reload brings the total to exactly two.
    QCOMPARE(counter.count, 2);
    // Removed before the counter leaves scope.
    QCoreApplication::instance()->removeEventFilter(&counter);
}

void ApplicationTest::languageChangeWithoutTrayOrController()
{
    TestSupport::Environment env;
    // No tray has been made, so handling a language change must not depend on one.
    QVERIFY(!m_Application->tray());
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_Application, &change);
    // The text is still English because no translator for another language is active at this
    // point.
    QCOMPARE(m_Application->menuActionProvider()->action(Constants::MenuAction::About)->text(), QString("About"));
}

void ApplicationTest::themeFallsBackAndKeepsActiveName()
{
    TestSupport::Environment env;
    QTemporaryDir defaults;
    // Defaults point at an empty temporary folder, so no stored default theme affects the outcome.
    Kivo::Settings::setPath(Kivo::Settings::DefaultSettings, defaults.path());
    installThemeInDataFolder(env, "default");
    // The active theme names a theme that does not exist, which forces the fallback to the default
    // theme installed just above.
    Utils::Themes::setActiveTheme("gone");

    QVERIFY(m_Application->loadTheme());
    // The icon and the language list load from ":/" paths only if the theme's resources were
    // registered.
    QVERIFY(!QPixmap(":/app_icon.ico").isNull());
    QVERIFY(QFile::exists(":/languages.json"));
    // The fallback does not overwrite the stored name; it stays "gone".
    QCOMPARE(Utils::Themes::activeTheme(), QString("gone"));
}

void ApplicationTest::themePathStoredAsName()
{
    TestSupport::Environment env;
    QTemporaryDir defaults;
    Kivo::Settings::setPath(Kivo::Settings::DefaultSettings, defaults.path());
    const QString theme = installThemeInDataFolder(env, "dark");
    // The theme is stored as the full path of its resources file,
    // <data>/themes/dark/resources.rcc.
    Utils::Themes::setActiveTheme(theme);

    QVERIFY(m_Application->loadTheme());
    // After loading, the stored value is reduced to the theme's folder name.
    QCOMPARE(Utils::Themes::activeTheme(), QString("dark"));
}

void ApplicationTest::uiSettingsFileMovesOnce()
{
    TestSupport::Environment env;
    QTemporaryDir program;
    const QString shipped = program.filePath("settings/application_setting.ini");
    // The "new" subfolder does not exist yet, so the call has to create it.
    const QString data = env.dataPath() + "/new";
    const QString user = data + "/application_setting.ini";
    writeFile(shipped, "[settings]\nshipped=1\n");

    // With no user file yet, the shipped file ends up as the user's file and disappears from the
    // program folder.
    Application::prepareUiSettingsFile(shipped, user, data);
    QVERIFY(!QFile::exists(shipped));
    QCOMPARE(QSettings(user, QSettings::IniFormat).value("settings/shipped").toInt(), 1);

    // The next start finds no shipped file and leaves the user's alone.
    QSettings(user, QSettings::IniFormat).setValue("settings/mine", 2);
    Application::prepareUiSettingsFile(shipped, user, data);
    QCOMPARE(QSettings(user, QSettings::IniFormat).value("settings/mine").toInt(), 2);
}

// These rows cover the case where both files already exist. Only the SimplifiedSslHandling key is
// carried over, and only when the user lacks it and the shipped value is true. Other shipped keys
// are never copied.
void ApplicationTest::uiSettingsFileMerge_data()
{
    QTest::addColumn<QByteArray>("shipped");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("user lacks key, shipped true")
        << QByteArray("[settings]\nsimplifiedSslHandling=true\nother=1\n") << QByteArray("[settings]\nx=1\n")
        << QVariant(true);
    QTest::newRow("user lacks key, shipped false")
        << QByteArray("[settings]\nsimplifiedSslHandling=false\n") << QByteArray("[settings]\nx=1\n") << QVariant();
    QTest::newRow("user has key")
        << QByteArray("[settings]\nsimplifiedSslHandling=true\n")
        << QByteArray("[settings]\nsimplifiedSslHandling=false\n") << QVariant(false);
}

void ApplicationTest::uiSettingsFileMerge()
{
    QFETCH(QByteArray, shipped);
    QFETCH(QByteArray, user);
    QFETCH(QVariant, expected);
    TestSupport::Environment env;
    QTemporaryDir program;
    const QString shippedFile = program.filePath("application_setting.ini");
    const QString userFile = env.dataPath() + "/application_setting.ini";
    writeFile(shippedFile, shipped);
    writeFile(userFile, user);

    Application::prepareUiSettingsFile(shippedFile, userFile, env.dataPath());

    const QSettings result(userFile, QSettings::IniFormat);
    // Comparing as strings lets the true written to the ini file match the boolean in the row.
    QCOMPARE(result.value(Constants::SettingsKey::SimplifiedSslHandling).toString(), expected.toString());
    QVERIFY(!result.contains("settings/other"));
    // When a user file already exists, the shipped file stays where it is.
    QVERIFY(QFile::exists(shippedFile));
}

void ApplicationTest::uiSettingsFileKeptWhenCopyFails()
{
    TestSupport::Environment env;
    QTemporaryDir program;
    const QString shipped = program.filePath("application_setting.ini");
    writeFile(shipped, "[settings]\nshipped=1\n");
    // The data folder cannot be made: a plain file stands where it should go.
    const QString blocker = env.dataPath() + "/blocker";
    writeFile(blocker, "x");

    // The file "blocker" stands where the data folder should be, so the folder cannot be made and
    // the copy fails.
    Application::prepareUiSettingsFile(shipped, blocker + "/application_setting.ini", blocker);
    // Because nothing was copied, the shipped file is not removed.
    QVERIFY(QFile::exists(shipped));
    // The failure is logged with the text "Cannot copy" at level 4.
    QVERIFY(env.logs().contains("Cannot copy", 4));
}

void ApplicationTest::dataFolderMigration()
{
    TestSupport::Environment env;
    const QString root = env.dataPath();
    // Only some of the files in the old folder are expected to come over; "Unrelated" is a
    // neighbour folder that must be ignored.
    writeFile(root + "/Old Client/credentials.dat", "secret");
    writeFile(root + "/Old Client/user_settings.ini", "[a]\nb=1\n");
    writeFile(root + "/Old Client/notes.txt", "x");
    writeFile(root + "/Old Client/logs/run.log", "x");
    writeFile(root + "/Unrelated/file.ini", "x");

    const QString data = root + "/Telvarion";
    Application::migrateDataFolder(data);
    const QDir migrated(data);
    // The credentials file, the user settings file and the logs folder come over. The notes file
    // does not.
    QVERIFY(migrated.exists("credentials.dat"));
    QVERIFY(migrated.exists("user_settings.ini"));
    QVERIFY(migrated.exists("logs/run.log"));
    QVERIFY(!migrated.exists("notes.txt"));

    // An existing data folder is left alone.
    writeFile(root + "/Old Client/late.ini", "x");
    Application::migrateDataFolder(data);
    QVERIFY(!migrated.exists("late.ini"));

    // Nothing to migrate from: no folder is made.
    Application::migrateDataFolder(root + "/Unrelated/Deeper/Telvarion");
    QVERIFY(!QDir(root + "/Unrelated/Deeper/Telvarion").exists());
}

void ApplicationTest::logFolders()
{
    TestSupport::Environment env;
    const QString previous = QDir::currentPath();
    // Takes the data path with a trailing slash.
    Application::prepareLogFolders(env.dataPath() + "/");
    QVERIFY(QDir(env.dataPath() + "/logs/dovive").exists());
    QVERIFY(QDir(env.dataPath() + "/logs/zyn").exists());
    // canonicalPath resolves symbolic links, as the current path reported by the process does, so
    // the two can be compared.
    QCOMPARE(QDir::currentPath(), QDir(env.dataPath()).canonicalPath());
    // The current folder is shared by the whole process, so it is restored for the tests that
    // follow.
    QDir::setCurrent(previous);
}

// The logger runs only when the stored setting and the request are both true.
void ApplicationTest::loggingFollowsStoredChoice_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<bool>("running");
    QTest::newRow("stored and requested") << true << true << true;
    QTest::newRow("requested, not stored") << false << true << false;
    QTest::newRow("stored, switched off") << true << false << false;
}

void ApplicationTest::loggingFollowsStoredChoice()
{
    QFETCH(bool, stored);
    QFETCH(bool, requested);
    QFETCH(bool, running);
    TestSupport::Environment env;
    // The stored choice is written before enableBasicLogging reads it.
    Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(Constants::SettingsKey::LoggingEnabled, stored);
    m_Application->enableBasicLogging(requested);
    QCOMPARE(Tesk::Core::Logging::ApacheLogger::isRunning(), running);
    // The Qt handler installed last must still let the test framework see messages.
    qInstallMessageHandler(nullptr);
    // Stops the logger so the next row starts with it stopped.
    Tesk::Core::Logging::ApacheLogger::Stop();
}

void ApplicationTest::qtMessagesRoutedThroughQmlLoggerFirst()
{
    TestSupport::Environment env;
    // Logging is stored as on and requested, so the logger starts for this test.
    Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(Constants::SettingsKey::LoggingEnabled, true);
    m_Application->enableBasicLogging(true);
    qWarning("plain warning");
    // An encoded record sent through qDebug must be logged at level 4, with the marker removed and
    // its own text kept.
    qDebug().noquote() << QML::Logger().encode(QML::Logger::EError, "scene record");
    // What Qt says while a peer's request is handled goes with the request: told with the
    // first of a second, left out with the next.
    LocalServer::RepeatedLine summary([](int) {});
    for (const char* request : {"told request", "left-out request"}) {
        // Each RequestLog exists only while its own qWarning is issued, which ties that message to
        // one request.
        const LocalServer::RequestLog handling(summary);
        qWarning("%s", request);
    }
    // The handler and the logger are removed before the records are read, so nothing more is added
    // to them.
    qInstallMessageHandler(nullptr);
    Tesk::Core::Logging::ApacheLogger::Stop();

    int plain = 0;
    int scene = 0;
    for (const Tesk::Core::Logging::Record& record : env.logs().records()) {
        if (record.text == "plain warning") {
            ++plain;
            QCOMPARE(record.category, QString("QtLogger"));
            // A plain qWarning is recorded once, under the category "QtLogger" and at level 3.
            QCOMPARE(int(record.level), 3);
        }
        if (record.text.contains("scene record")) {
            ++scene;
            QCOMPARE(int(record.level), 4);
            QVERIFY(!record.text.contains(QML::Logger::Marker));
        }
    }
    QCOMPARE(plain, 1);
    QCOMPARE(scene, 1);
    QCOMPARE(env.logs().count("told request"), 1);
    QCOMPARE(env.logs().count("left-out request"), 0);
}

namespace {

// Set for the copy of this test program that dies of a fatal message with the log
// switch as the row says; names the log folder.
constexpr const char* FatalLogFolderVariable = "TELVARION_TEST_FATAL_LOG_FOLDER";
// Only the value 1 stores logging as on; any other value, or no value, stores it as off.
constexpr const char* FatalLoggingVariable = "TELVARION_TEST_FATAL_LOGGING";

// Runs only in the child started by the fatal-message test.
int dieOfFatalMessage(int argc, char** argv)
{
    Application application(argc, argv);
    // The log folder is set before logging starts, so crash.log is written into the parent's
    // temporary folder.
    Tesk::Core::Logging::ApacheLogger::setLogFolder(qEnvironmentVariable(FatalLogFolderVariable));
    TestSupport::Environment env;
    // The request is always true, so the stored switch alone decides whether logging is on, as in
    // loggingFollowsStoredChoice.
    const bool logging = qEnvironmentVariableIntValue(FatalLoggingVariable) == 1;
    Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(Constants::SettingsKey::LoggingEnabled, logging);
    application.enableBasicLogging(true);
    // qFatal aborts the process after the handler has run, so the return below is never reached.
    qFatal("Object destroyed while one of its handlers is in progress: %s", "the test's");
    return 0;
}

} // namespace

void ApplicationTest::fatalMessageReachesStderrAndCrashRecord_data()
{
    QTest::addColumn<bool>("logging");
    // The crash record is expected whether the stored log switch is on or off.
    QTest::newRow("logging off") << false;
    QTest::newRow("logging on") << true;
}

void ApplicationTest::fatalMessageReachesStderrAndCrashRecord()
{
    QFETCH(bool, logging);
    const QTemporaryDir logs;
    QProcess dying;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(FatalLogFolderVariable, logs.path());
    environment.insert(FatalLoggingVariable, logging ? "1" : "0");
    dying.setProcessEnvironment(environment);
    // Starts this same executable with no arguments. The inserted variable sends its main straight
    // to dieOfFatalMessage.
    dying.start(QCoreApplication::applicationFilePath(), QStringList());
    // The test gives up if the child has not finished within 30 s.
    QVERIFY(dying.waitForFinished(30000));

    // A process that ends by abort reports CrashExit.
    QCOMPARE(dying.exitStatus(), QProcess::CrashExit);
    const QString text = "Object destroyed while one of its handlers is in progress: the test's";
    QVERIFY2(QString::fromUtf8(dying.readAllStandardError()).contains(text), "not on stderr");
    QFile record(logs.filePath("crash.log"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(record.readAll()).contains(" FATAL "));
    // readAll left the file position at the end, so the file is read again from the start.
    record.seek(0);
    QVERIFY(QString::fromUtf8(record.readAll()).contains(text));
}

void ApplicationTest::clearingLogsAlwaysAnnounced()
{
    TestSupport::Environment env;
    const QString previous = QDir::currentPath();
    QSignalSpy cleared(m_Application, &Application::clearLogs);
    // The clearLogs signal is expected once per call, whether the deletion works or not.
    m_Application->deleteLogFiles();
    QCOMPARE(cleared.count(), 1);
    // A successful deletion is logged at level 2.
    QVERIFY(env.logs().contains("Log files removed. Starting over!!!", 2));

    // Points the data path at a folder that does not exist, so the second call fails.
    qputenv("TELVARION_DATA_PATH", QByteArray(env.dataPath().toUtf8() + "/missing"));
    m_Application->deleteLogFiles();
    QCOMPARE(cleared.count(), 2);
    // The failed call still emits clearLogs, and it logs the missing folder at level 4.
    QVERIFY(env.logs().contains("Failed to locate directory " + env.dataPath() + "/missing", 4));
    // The current folder is shared by the whole process, so it is restored here.
    QDir::setCurrent(previous);
}

void ApplicationTest::aboutShownOnce()
{
    TestSupport::Environment env;
    // Two requests in a row must leave exactly one visible About window.
    m_Application->cbActionAbout();
    m_Application->cbActionAbout();
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QML::About*>(widget) && widget->isVisible())
            ++shown;
    }
    QCOMPARE(shown, 1);
    // Deleting the About windows keeps them out of the top-level scans in later tests.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QML::About*>(widget))
            delete widget;
    }
}

void ApplicationTest::preferencesPageOnlyWhenOpening()
{
    TestSupport::Environment env;
    // Asks for tab 3 while signed out.
    m_Application->openPreferences(3);
    QList<Dialogs::PreferencesWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Dialogs::PreferencesWindow*>(widget))
            windows << window;
    }
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.first()->isVisible());
    // Signed out, the page opens on Proxy whatever tab was asked for.
    auto* tabs = windows.first()->findChild<QTabWidget*>("preferencesTabs");
    QVERIFY(tabs);
    QCOMPARE(tabs->currentWidget()->objectName(), QString("proxyTab"));
    // The property is read once and cleared.
    QVERIFY(!m_Application->menuActionProvider()->action(Constants::MenuAction::Preferences)->property("tab").isValid());

    // Switches to tab 0 and asks for tab 5. If the index stays at 0, the existing window was only
    // raised and its tab was not changed.
    tabs->setCurrentIndex(0);
    m_Application->openPreferences(5);
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<Dialogs::PreferencesWindow*>(widget) ? 1 : 0;
    QCOMPARE(count, 1);
    // A second request only raises the open window.
    QCOMPARE(tabs->currentIndex(), 0);
    // Deleting the window keeps it out of the top-level scans in later tests.
    delete windows.first();
}

void ApplicationTest::missingSettingsFolderEndsStartUp()
{
    // The test program's folder has neither "settings/" nor "../settings/" beside it.
    QVERIFY(!QDir(Application::settingsFolder()).exists());
    TestSupport::Environment env;
    // Start-up writes the client-path variable before it looks for the settings folder.
    const QTemporaryDir home;
    // The registry variable, the current folder, the message handler and the application and
    // organization names are all shared by the whole process and may be changed by initialize, so
    // each is saved here.
    const QByteArray previousRegistry = qgetenv("TELVARION_REGISTRY_FILE");
    qputenv("TELVARION_REGISTRY_FILE", home.filePath("registry.ini").toUtf8());
    const QString previousFolder = QDir::currentPath();
    // Installing nullptr returns the current handler, which is put back at once. This reads the
    // handler without changing it.
    const QtMessageHandler previousHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(previousHandler);
    const QString name = QCoreApplication::applicationName();
    const QString organization = QCoreApplication::organizationName();
    const QString domain = QCoreApplication::organizationDomain();

    bool started = true;
    QString shownTitle;
    {
        MessageCloser closer;
        started = m_Application->initialize();
        shownTitle = closer.title();
    }
    // Built before the names are restored, so it uses the application name that start-up set.
    const QString expectedTitle = QCoreApplication::applicationName() + ": UI setting error";

    // Restored before any check, because a failing QVERIFY returns at once and would otherwise
    // leave the process changed for the tests that follow.
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setOrganizationDomain(domain);
    qInstallMessageHandler(previousHandler);
    QDir::setCurrent(previousFolder);
    qputenv("TELVARION_REGISTRY_FILE", previousRegistry);

    QVERIFY(!started);
    // The registry file exists even though start-up failed.
    QVERIFY(QFile::exists(home.filePath("registry.ini")));
    QCOMPARE(shownTitle, expectedTitle);
    QVERIFY(loggedByStartup(env, "Couldn't find UI settings file"));
    // Start-up stops before any login window is made.
    QVERIFY(!m_Application->loginWindow());
}

void ApplicationTest::missingThemeEndsStartUp()
{
    // Neither beside the test program nor in the fresh data folder is there a theme.
    TestSupport::Environment env;
    QTemporaryDir defaults;
    // Defaults point at an empty temporary folder, so no stored default theme exists.
    Kivo::Settings::setPath(Kivo::Settings::DefaultSettings, defaults.path());
    Utils::Themes::setActiveTheme("gone");
    // Lives for the whole test, so the error window shown by loadTheme is accepted.
    MessageCloser closer;
    QVERIFY(!m_Application->loadTheme());
    QCOMPARE(closer.title(), QCoreApplication::applicationName() + ": Theme Loading Error");
    QVERIFY(loggedByStartup(env, "Default theme not found."));
    // The stored name is not changed even when loading fails.
    QCOMPARE(Utils::Themes::activeTheme(), QString("gone"));
}

int main(int argc, char* argv[])
{
    // The child process takes this branch before anything else and builds its own Application from
    // its real arguments.
    if (qEnvironmentVariableIsSet(FatalLogFolderVariable))
        return dieOfFatalMessage(argc, argv);
    // Registers the resources compiled into the program.
    Q_INIT_RESOURCE(telvarion_ui);
    QTemporaryDir sockets;
    // Points the runtime folder at a new temporary folder, so files created there do not mix with
    // other runs.
    qputenv("XDG_RUNTIME_DIR", sockets.path().toUtf8());
    // The command line of a start from a link: capitals are not the prefix, the last link wins.
    QByteArrayList arguments{"--qomx: first ", "--QOMX:ignored", "--callto:555", "--qomx: second "};
    // QApplication keeps argc and argv for its whole lifetime. The pointers refer into
    // "arguments", which lives until main returns.
    std::vector<char*> applicationArgv{argv[0]};
    for (QByteArray& argument : arguments)
        applicationArgv.push_back(argument.data());
    // The count leaves out the terminating nullptr added next.
    int applicationArgc = int(applicationArgv.size());
    applicationArgv.push_back(nullptr);
    // The Application gets the simulated link command line, while QTest gets the program's real
    // arguments, so the test options still work.
    Application application(applicationArgc, applicationArgv.data());
    registerQmlTypes();
    // As the program does: the style every scene reads.
    QML::Style style(nullptr);

    ApplicationTest test(&application);
    // Returns the QTest result as the process exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
