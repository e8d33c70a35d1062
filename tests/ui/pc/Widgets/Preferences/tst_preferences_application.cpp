/*
 * Drives the running application through its preferences window from end to end. It opens the
 * window from the login screen and from the main window's options menu, and checks that OK reaches
 * the media engine, the stored settings, the credential store, the logger and the translations
 * straight away. The helpers in the anonymous namespace find the single shown preferences window
 * and press its tabs and buttons by their visible text, so each test uses what a user sees. The
 * slots share one application and run in declaration order, so each test starts from the sign-in
 * state the previous one left. The first test leaves the user signed in for the menu test,
 * okAppliesAtOnce signs out, and the credential test signs back in for the two tests after it.
 */
#include "Dialogs/preferences_window.h"
#include "Widgets/Preferences/preferences_widget.h"

#include "../../libqml/scene_items.h"
#include "Providers/menu_action_provider.h"
#include "common/constants.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/window/qml_view.h"
#include "support/application_test.h"
#include "support/shown_windows.h"
#include "support/user_settings.h"

#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/MediaEngine/IMediaHandlerVideo.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>

#include <Kivo/Client.h>
#include <Tesk/Core/Logging/ApacheLogger.h>
#include <Kivo/Utils/Credentials/Type.h>
#include <Kivo/Utils/Credentials/UserCredentials.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

using Dialogs::PreferencesWindow;

namespace {

// Returns the window only when exactly one preferences window is shown. With none or several it
// returns null, so waiting on it with QTRY_VERIFY also fails if a second window has opened.
PreferencesWindow* shownPreferences()
{
    const QList<PreferencesWindow*> windows = TestSupport::shownWindows<PreferencesWindow>();
    return windows.size() == 1 ? windows.first() : nullptr;
}

QString currentTab(const PreferencesWindow* window)
{
    // Identifies the page by the object name of the current tab's widget, so a relabelled or
    // translated tab text does not change what the tests compare.
    return window->findChild<QTabWidget*>("preferencesTabs")->currentWidget()->objectName();
}

void clickTab(PreferencesWindow* window, const QString& text)
{
    QTabBar* bar = window->findChild<QTabWidget*>("preferencesTabs")->tabBar();
    // Clicks the centre of every tab whose text matches. A text that is on no tab clicks nothing
    // and leaves the current page as it was.
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) == text)
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
    }
}

void clickButton(PreferencesWindow* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // Hidden buttons with the same text are skipped, so only a button the user could actually
        // press is clicked. If several visible buttons match, each one is clicked.
        if (button->text() == text && button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

} // namespace

class PreferencesApplicationTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void opensFromTheLoginWindowUntilSignIn();
    void opensFromTheMainWindowsMenu();
    void okAppliesAtOnce();
    void changedCredentialServesTheNextSignIn();
    void basicLoggingTurnedOffStaysOff();
    void languageChangesAtOnce();
};

void PreferencesApplicationTest::opensFromTheLoginWindowUntilSignIn()
{
    QML::LoginWindow* login = m_App.loginWindow();
    QTRY_VERIFY(login->isVisible());
    // The login screen is QML, so the link is found by its text in the scene and clicked through
    // the view rather than as a widget.
    QQuickItem* link = SceneItems::withText(login->view()->rootObject(), "Preferences");
    QVERIFY(link);
    QVERIFY(SceneItems::click(login->view(), link));
    QTRY_VERIFY(shownPreferences());
    QPointer<PreferencesWindow> window = shownPreferences();
    // Opened while signed out, the window starts on the proxy page rather than the general one.
    QCOMPARE(currentTab(window), QString("proxyTab"));

    // Signing in closes the preferences of the signed-out state, as Cancel does.
    QSignalSpy cancelled(window.data(), &PreferencesWindow::cancelSettings);
    QSignalSpy saved(window.data(), &PreferencesWindow::saveSettings);
    // No button is pressed here: signing in alone has to close the window.
    signIn();
    // The QPointer becomes null once the window object is destroyed, which is how the test waits
    // for the close.
    QTRY_VERIFY(!window);
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(saved.count(), 0);
}

void PreferencesApplicationTest::opensFromTheMainWindowsMenu()
{
    QVERIFY(m_App.session());
    QML::MainWindow* main = m_App.mainWindow();
    QTRY_VERIFY(main && main->isVisible());
    QVERIFY(SceneItems::click(main->view(), SceneItems::named(main->view()->rootObject(), "optionsButton")));
    QMenu* menu = nullptr;
    // The options button opens its popup asynchronously, so this waits until the active popup is a
    // QMenu and keeps it for the search below.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QAction* preferences = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Preferences...")
            preferences = action;
    }
    QVERIFY(preferences);
    // The action is clicked at its place in the menu, as a user would, rather than triggered
    // directly.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(preferences).center());
    QTRY_VERIFY(shownPreferences());
    QPointer<PreferencesWindow> window = shownPreferences();
    QCOMPARE(currentTab(window), QString("generalTab"));
    // Signed in, every tab of the demo service is there and usable.
    const QTabWidget* tabs = window->findChild<QTabWidget*>("preferencesTabs");
    QCOMPARE(tabs->count(), 6);
    for (int i = 0; i < tabs->count(); ++i)
        QVERIFY(tabs->isTabEnabled(i));
    // The demo service keeps the chat history, so the message sound is offered too.
    const auto* events = window->findChild<QListWidget*>("soundEventsWidget");
    // Items 0 and 1 of the sound event list must both be visible.
    QVERIFY(!events->item(0)->isHidden());
    QVERIFY(!events->item(1)->isHidden());
    clickButton(window, "Cancel");
    QTRY_VERIFY(!window);
}

void PreferencesApplicationTest::okAppliesAtOnce()
{
    // Opens straight onto the video page through the application, with no menu involved.
    m_App.openPreferences(Widgets::PreferencesWidget::VideoTab);
    QTRY_VERIFY(shownPreferences());
    QPointer<PreferencesWindow> window = shownPreferences();
    QCOMPARE(currentTab(window), QString("videoTab"));
    QRadioButton* large = nullptr;
    for (QRadioButton* size : window->findChild<QGroupBox*>("videoSizeBox")->findChildren<QRadioButton*>()) {
        if (size->text() == "Large")
            large = size;
    }
    QVERIFY(large);
    // Clicks 8 pixels from the left edge at half the height, a point inside the button however
    // short its label is.
    QTest::mouseClick(large, Qt::LeftButton, Qt::NoModifier, QPoint(8, large->height() / 2));
    clickTab(window, "Audio");
    auto* gainControl = window->findChild<QCheckBox*>("automaticGainControl");
    // Automatic gain control starts ticked, so the click below turns it off.
    QVERIFY(gainControl->isVisible() && gainControl->isChecked());
    QTest::mouseClick(gainControl, Qt::LeftButton, Qt::NoModifier, QPoint(8, gainControl->height() / 2));

    Kivo::MediaEngine::CallControllerBase* calls = m_App.session()->callController();
    // Before OK the engine still has it on: changing the box alone does not reach the media
    // engine.
    QVERIFY(calls->GetMediaHandlerAudio()->automaticGainControl());
    clickButton(window, "OK");
    QTRY_VERIFY(!window);
    // The watcher's one change reaches the media engine's configuration at once.
    QTRY_VERIFY(!calls->GetMediaHandlerAudio()->automaticGainControl());
    // Choosing Large must show as 30 both in the camera's selected profile level and in the stored
    // capture resolution.
    QCOMPARE(calls->GetMediaHandlerVideo()->currentCamera()->selectedProfileLevel(nullptr, nullptr), 30);
    QCOMPARE(TestSupport::userSetting(Constants::SettingsKey::VideoCaptureResolution).toInt(), 30);
    // Signs out so the next test starts from the signed-out state it signs in from.
    signOut();
}

void PreferencesApplicationTest::changedCredentialServesTheNextSignIn()
{
    // Signs in first, because okAppliesAtOnce left the application signed out.
    signIn();
    m_App.openPreferences(Widgets::PreferencesWidget::CredentialsTab);
    QTRY_VERIFY(shownPreferences());
    QPointer<PreferencesWindow> window = shownPreferences();
    QWidget* directory = window->findChild<QGroupBox*>("ldap");
    QVERIFY(directory && directory->isVisible());
    // Each field's text is selected before typing, so the typed text replaces the stored value
    // instead of adding to it.
    for (const char* name : {"username", "password"}) {
        auto* field = directory->findChild<QLineEdit*>(name);
        field->selectAll();
        QTest::keyClicks(field, QString("directory-") + name);
    }
    // Save stores the edited credential, then OK closes the window.
    clickButton(window, "Save");
    clickButton(window, "OK");
    QTRY_VERIFY(!window);

    // The next sign-in has to pick up the directory credential from the store, because the editor
    // that held it is gone.
    signOut();
    signIn();
    const Kivo::Utils::Credentials::CredentialsData used =
        m_App.client()->getUserCredentials().getData(Kivo::Utils::Credentials::Directory);
    // The typed user name is what the client reports as the directory credential's display name.
    QCOMPARE(used.getDisplayname(), QString("directory-username"));
    QCOMPARE(used.getPassword(), QString("directory-password"));
}

// Basic logging is one box for the user, though two stored switches (the client's and the
// chat's) may hold it on: unticked it stays off, in the next preferences window and when the
// logs are cleared.
void PreferencesApplicationTest::basicLoggingTurnedOffStaysOff()
{
    namespace Key = Constants::SettingsKey;
    using Tesk::Core::Logging::ApacheLogger;
    // Stores the client switch off and the chat switch on, the case where only one of the two
    // keeps basic logging on.
    Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
    settings.setValue(Key::LoggingEnabled, false);
    settings.setValue(Key::XmppLoggingEnabled, true);
    // Removes both stored switches and stops the logger however the test ends, including after a
    // failed check.
    const auto restore = qScopeGuard([&settings] {
        settings.remove(Key::LoggingEnabled);
        settings.remove(Key::XmppLoggingEnabled);
        ApacheLogger::Stop();
    });
    // Starts from a stopped logger, so the later checks show that nothing started it again.
    QVERIFY(!ApacheLogger::isRunning());

    QVERIFY(m_App.session());
    m_App.openPreferences(Widgets::PreferencesWidget::GeneralTab);
    QTRY_VERIFY(shownPreferences());
    QPointer<PreferencesWindow> window = shownPreferences();
    auto* basic = window->findChild<QCheckBox*>("enableBasicLogging");
    // The box is ticked because one of the two stored switches is on.
    QVERIFY(basic->isVisible() && basic->isChecked());
    QTest::mouseClick(basic, Qt::LeftButton, Qt::NoModifier, QPoint(8, basic->height() / 2));
    clickButton(window, "OK");
    QTRY_VERIFY(!window);
    QCOMPARE(settings.value(Key::LoggingEnabled), QVariant(false));
    // Unticking writes both switches off, not only the one that was already off.
    QCOMPARE(settings.value(Key::XmppLoggingEnabled), QVariant(false));

    m_App.openPreferences(Widgets::PreferencesWidget::GeneralTab);
    QTRY_VERIFY(shownPreferences());
    window = shownPreferences();
    QVERIFY(!window->findChild<QCheckBox*>("enableBasicLogging")->isChecked());
    // Neither clearing the logs nor cancelling the window may start the logger again.
    clickButton(window, "Clear All Logs");
    QVERIFY(!ApacheLogger::isRunning());
    clickButton(window, "Cancel");
    QTRY_VERIFY(!window);
    QVERIFY(!ApacheLogger::isRunning());
}

void PreferencesApplicationTest::languageChangesAtOnce()
{
    QVERIFY(m_App.session());
    m_App.openPreferences(Widgets::PreferencesWidget::GeneralTab);
    QTRY_VERIFY(shownPreferences());
    QPointer<PreferencesWindow> window = shownPreferences();
    auto* languages = window->findChild<QComboBox*>("languageSelect");
    QVERIFY(languages->findData("fr") >= 0);
    languages->setFocus();
    // Moves through the combo box with arrow keys toward the index of fr, down when below it and
    // up when above it, as a user would. The loop ends once French is current, which the findData
    // check above guarantees can happen.
    while (languages->currentData().toString() != "fr")
        QTest::keyClick(languages, languages->currentIndex() < languages->findData("fr") ? Qt::Key_Down : Qt::Key_Up);
    clickButton(window, "OK");
    QTRY_VERIFY(!window);
    QCOMPARE(Kivo::Settings(Kivo::Settings::ApplicationSettings).value(Constants::SettingsKey::LanguageActive),
             QVariant("fr"));

    // The open windows speak French at once: the menus and a new preferences window.
    QAction* preferences = m_App.menuActionProvider()->action(Constants::MenuAction::Preferences);
    // The menu action that already exists is retranslated. The test waits for the new text because
    // it need not change immediately.
    QTRY_COMPARE(preferences->text(), QString("Préférences..."));
    m_App.openPreferences(Widgets::PreferencesWidget::GeneralTab);
    QTRY_VERIFY(shownPreferences());
    window = shownPreferences();
    QCOMPARE(window->windowTitle(), QString("Préférences"));
    languages = window->findChild<QComboBox*>("languageSelect");
    // Puts English back directly so later runs see English texts again.
    languages->setCurrentIndex(languages->findData("en"));
    clickButton(window, "OK");
    QTRY_COMPARE(preferences->text(), QString("Preferences..."));
    signOut();
}

int main(int argc, char** argv)
{
    // Runs the test class through the support helper with the command-line arguments.
    return TestSupport::execApplicationTest<PreferencesApplicationTest>(argc, argv);
}

#include "tst_preferences_application.moc"
