// What the signed-in main window opens besides its lists, through its own slots: call
// settings from the menu, the call-centre agent dialog (a new one each time), presence rules
// announced by the service, the XMPP console closed at sign-out, the test call, the busy lamp
// field made once as a window of its own, and the deliberate crash.
#include "Dialogs/call_center_agent_dialog.h"
#include "Providers/factory.h"
#include "Providers/menu_action_provider.h"
#include "Utils/call_settings_toolbar_helper.h"
#include "Utils/main_window_services.h"
#include "Utils/presence_helper.h"
#include "common/constants.h"
#include "libqml/components/Xmpp/xmpp_debug_console.h"
#include "libqml/components/blf_window/blf_window.h"
#include "libqml/components/callsettings/call_settings.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/components/callsettings/call_settings_tab_detail_list.h"
#include "libqml/components/presence_rules_window/presence_rules_window.h"
#include "libqml/window/qml_view.h"
#include "support/application_test.h"
#include "support/shown_windows.h"

#include <Kivo/Actions/ActionData.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Contacts/BlfController.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Services/PresenceRulesHandler.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Sessions/SessionManagerBase.h>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QShortcut>
#include <QtTest>

namespace MenuAction = Constants::MenuAction;
// The connections of the simulated service: 1 is the chat's.
constexpr int ChatLink = 1;
constexpr const char* CrashingRun = "TELVARION_TEST_CRASHING_RUN";
using Kivo::Services::PresenceRulesHandler;
using Utils::MainWindowServices;

class MainWindowServicesTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void testCallNumberFollowsTheLanguage_data();
    void testCallNumberFollowsTheLanguage();
    void callSettingsOpensFromTheMenu();
    void agentDialogIsReplaced();
    void presenceRulesComeWithTheChatConnection();
    void consoleClosesAtSignOut();
    void testCallAndTeamTelephony();
    void sessionStateReachesTheScene();
    void contactListShowsWithoutRaisingTheWindow();
    void crashEndsTheProgramWithItsRecord();
    void sessionClosedDeletesTheWindowLater();

private:
    void ensureSignedIn();
    MainWindowServices* services() const { return m_App.mainWindow()->services(); }
    QML::MainWindow* main() const { return m_App.mainWindow(); }
    QAction* action(int id) const { return m_App.menuActionProvider()->action(id); }
};

void MainWindowServicesTest::ensureSignedIn()
{
    if (m_App.session())
        return;
    signIn();
}

void MainWindowServicesTest::testCallNumberFollowsTheLanguage_data()
{
    const auto pair = [](const char* language, const char* number) {
        return QVariant(QVariantMap{{"language", QString(language)}, {"value", QString(number)}});
    };
    QTest::addColumn<QVariant>("numbers");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("number");
    const QVariant both = QVariantList{pair("en", "1"), pair("de", "2")};
    QTest::newRow("German") << both << "de" << "2";
    QTest::newRow("French falls back to the first") << both << "fr" << "1";
    QTest::newRow("empty number skipped") << QVariant(QVariantList{pair("fr", " "), pair("de", "2")}) << "fr" << "2";
    QTest::newRow("no list") << QVariant() << "en" << "";
}

void MainWindowServicesTest::testCallNumberFollowsTheLanguage()
{
    QFETCH(QVariant, numbers);
    QFETCH(QString, language);
    QFETCH(QString, number);
    QCOMPARE(MainWindowServices::testCallNumber(numbers, language), number);
}

void MainWindowServicesTest::callSettingsOpensFromTheMenu()
{
    ensureSignedIn();
    QAction* callSettings = action(MenuAction::CallSettings);
    QTRY_VERIFY(callSettings->isEnabled());
    callSettings->trigger();
    QTRY_VERIFY(services()->callSettings() && services()->callSettings()->isVisible());
    QPointer<QML::CallSettings> window = services()->callSettings();
    QTRY_COMPARE(window->currentPage(), QString("corvantiumAnywhere"));
    // The demo account's every service, once the server has listed them.
    QTRY_COMPARE(window->tabs()->rowCount(), 6);
    // The call-settings menu of the left pane asks for a page of the open window.
    emit qobject_cast<Utils::CallSettingsToolbarHelper*>(main()->callSettingsToolbarHelper())
        ->openCallSettings(Utils::CallForwardingPage);
    QCOMPARE(services()->callSettings(), window.data());
    QCOMPARE(window->currentPage(), QString("callForwarding"));
    window->close();
    QTRY_VERIFY(!services()->callSettings());
}

void MainWindowServicesTest::agentDialogIsReplaced()
{
    ensureSignedIn();
    action(MenuAction::Queues)->trigger();
    QPointer<Dialogs::CallCenterAgentDialog> first = services()->callCenterAgentDialog();
    QVERIFY(first);
    // Hidden until the engine has answered.
    QVERIFY(!first->isVisible());
    QTRY_VERIFY(first->isVisible());
    action(MenuAction::Queues)->trigger();
    QVERIFY(!first);
    QTRY_VERIFY(services()->callCenterAgentDialog()->isVisible());
    services()->callCenterAgentDialog()->close();
}

void MainWindowServicesTest::presenceRulesComeWithTheChatConnection()
{
    ensureSignedIn();
    QTRY_VERIFY(services()->presenceRulesHandler());
    PresenceRulesHandler* handler = services()->presenceRulesHandler();
    QMenu* presence = m_App.providerFactory()->presenceHelper()->menu();
    QCOMPARE(presence->actions().last()->text(), QString("Configure"));

    presence->actions().last()->trigger();
    QPointer<QML::PresenceRulesWindow> window = services()->presenceRulesWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(handler->transactionState(), int(PresenceRulesHandler::Fetching));
    QTRY_COMPARE(handler->transactionState(), int(PresenceRulesHandler::Fetched));

    // A shown window keeps what is being edited; a hidden one asks the server again.
    QSignalSpy requests(handler, &PresenceRulesHandler::transactionStateChanged);
    presence->actions().last()->trigger();
    QCOMPARE(requests.size(), 0);
    window->hide();
    presence->actions().last()->trigger();
    QCOMPARE(handler->transactionState(), int(PresenceRulesHandler::Fetching));
    QCOMPARE(services()->presenceRulesWindow(), window.data());
    window->close();
}

void MainWindowServicesTest::consoleClosesAtSignOut()
{
    ensureSignedIn();
    m_App.mainWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_App.mainWindow()));
    QTest::keyClick(m_App.mainWindow(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(services()->xmppDebugConsole());
    QPointer<QML::XmppDebugConsole> console = services()->xmppDebugConsole();
    QVERIFY(console->isVisible());
    // Asked for again, the open console is left as the user left it.
    console->setWindowState(Qt::WindowMinimized);
    for (QShortcut* shortcut : m_App.mainWindow()->findChildren<QShortcut*>()) {
        if (shortcut->key() == QKeySequence("Ctrl+Shift+X"))
            emit shortcut->activated();
    }
    QCOMPARE(services()->xmppDebugConsole(), console.data());
    QVERIFY(console->isMinimized());
    signOut();
    QTRY_VERIFY(!console);
    QVERIFY(logs().contains("App signed out, closing debug window."));
}

void MainWindowServicesTest::testCallAndTeamTelephony()
{
    ensureSignedIn();
    // The demo configuration's English number.
    Kivo::Contacts::IContact* contact = services()->testCallContact();
    QVERIFY(contact);
    QCOMPARE(contact->getProperty(Kivo::Contacts::Properties::WorkNumber).toString(), QString("+15550150"));
    QList<int> triggered;
    connect(services()->testCallProvider(), &Kivo::Actions::Provider::actionTriggered, this,
            [&triggered](Kivo::Actions::ActionData& data, Kivo::Actions::Source&) { triggered << data.getId(); });
    action(MenuAction::TestCall)->trigger();
    // The session can do video: the test call is a video call.
    QCOMPARE(triggered, QList<int>{Kivo::Actions::Action::VideoCall});

    // The busy lamp field is made once, whatever asks again, as a window of its own that
    // goes with the main window.
    QML::MainWindow* main = m_App.mainWindow();
    QTRY_VERIFY(main->blfWindow());
    QPointer<QML::BlfWindow> team = main->blfWindow();
    QVERIFY(!team->parent());
    QVERIFY(team->isWindow());
    emit m_App.session()->getBlfController()->blfControllerReady();
    QCOMPARE(main->blfWindow(), team.data());
    QCOMPARE(TestSupport::shownWindows<QML::BlfWindow>().size(), 1);
    signOut();
    QTRY_VERIFY(!team);
}

void MainWindowServicesTest::sessionStateReachesTheScene()
{
    ensureSignedIn();
    QML::MainWindow* main = m_App.mainWindow();
    QTRY_VERIFY(main->isXmppConnected());
    QVERIFY(main->isRosterReceived());
    QVERIFY(!main->isXmppError());
    QVERIFY(!main->isOfflineMode());
    QVERIFY(main->hasMyRoom());

    QSignalSpy expanded(main, &QML::MainWindow::ownPresenceExpandedChanged);
    QVERIFY(main->setProperty("ownPresenceExpanded", true));
    QVERIFY(main->setProperty("ownPresenceExpanded", true));
    QCOMPARE(expanded.size(), 1);

    QSignalSpy ready(main, &QML::MainWindow::myRoomReadyChanged);
    main->myRoomReady();
    QCOMPARE(ready.size(), 1);
    QVERIFY(main->property("myRoomReady").toBool());
    // The demo room's dial-in details, for the tool tip.
    QString toolTip;
    QVERIFY(QMetaObject::invokeMethod(main, "getMyRoomToolTip", Q_RETURN_ARG(QString, toolTip)));
    QVERIFY(!toolTip.isEmpty());

    // The chat connection drops and comes back: the scene hears of both.
    QSignalSpy connection(main, &QML::MainWindow::xmppConnectStateChanged);
    Kivo::Sessions::XmppSession* xmpp = m_App.session()->xmppSubSession();
    xmpp->stop();
    QTRY_COMPARE(connection.size(), 1);
    QVERIFY(!main->isXmppConnected());
    QVERIFY(!main->isRosterReceived());
    xmpp->start();
    QTRY_COMPARE(connection.size(), 2);
    QVERIFY(main->isXmppConnected());
    QTRY_VERIFY(main->isRosterReceived());

    // A contact list the user may not change is a roster received all the same.
    service().setContactListReadOnly(true);
    QTRY_VERIFY(m_App.session()->contactsManager()->isReadOnly());
    QVERIFY(main->isRosterReceived());
    service().setContactListReadOnly(false);

    // The chat service lost: the scene says so until it is back.
    QVERIFY(Kivo::Simulation::Control(service()).injectLinkLost(ChatLink));
    QTRY_VERIFY(main->isXmppError());
    QVERIFY(Kivo::Simulation::Control(service()).injectLinkRestored(ChatLink));
    QTRY_VERIFY(!main->isXmppError());
}

void MainWindowServicesTest::contactListShowsWithoutRaisingTheWindow()
{
    ensureSignedIn();
    QML::MainWindow* main = m_App.mainWindow();
    QObject* area = main->view()->rootObject()->findChild<QObject*>("activeView");
    QVERIFY(area);
    main->showRoomsList();
    QCOMPARE(area->property("state").toString(), QString("roomsView"));
    // Closed to the tray, the window stays there: only its view changes.
    main->hide();
    main->showContactList();
    QCOMPARE(area->property("state").toString(), QString("contactsView"));
    QVERIFY(!main->isVisible());
    main->showAndActivate();
}

void MainWindowServicesTest::crashEndsTheProgramWithItsRecord()
{
    if (qEnvironmentVariableIsSet(CrashingRun)) {
        // The program run by the test below: the slot ends it.
        ensureSignedIn();
        QMetaObject::invokeMethod(m_App.mainWindow(), "crash");
        QFAIL("the program is still running");
    }
    QProcess crashing;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(CrashingRun, "1");
    crashing.setProcessEnvironment(environment);
    crashing.start(QCoreApplication::applicationFilePath(), {"crashEndsTheProgramWithItsRecord"});
    QVERIFY(crashing.waitForFinished(120000));
    QCOMPARE(crashing.exitStatus(), QProcess::CrashExit);
    QVERIFY2(QString::fromUtf8(crashing.readAllStandardError()).contains(" FATAL - A crash was asked for"),
             "no crash record on stderr");
}

void MainWindowServicesTest::sessionClosedDeletesTheWindowLater()
{
    ensureSignedIn();
    QPointer<QML::MainWindow> main = m_App.mainWindow();
    // Inside the session's signal the window must outlive the slot: others release it too.
    QVERIFY(QMetaObject::invokeMethod(main, "cbSessionClosed"));
    QVERIFY(main);
    QTRY_VERIFY(!main);
    signOut();
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<MainWindowServicesTest>(argc, argv);
}

#include "tst_main_window_services.moc"
