// What a signed-in session wires between the engine's objects and the program's windows,
// driven through the simulated service.
#include "support/config_patch.h"
#include "Dialogs/message_window.h"
#include "Providers/default_call_action_provider.h"
#include "Providers/factory.h"
#include "Providers/menu_action_provider.h"
#include "Utils/preferences_watcher.h"
#include "Utils/presence_helper.h"
#include "common/constants.h"
#include "libqml/components/connector_notification/connector_notification.h"
#include "libqml/components/blf_window/blf_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/window/qml_view.h"
#include "support/application_test.h"
#include "tray.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Client.h>
#include <Kivo/ConfigContainer.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/BlfController.h>
#include <Kivo/Controllers/CallRequestSource.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/Outlook/OutlookIntegration.h>
#include <Kivo/Presence/LocationPublisher.h>
#include <Kivo/Presence/PresenceData.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>


using Kivo::Actions::Action;
using Kivo::Controllers::CommsSessionController;
using Kivo::Controllers::CommunicationSession;
using Kivo::Sessions::SessionManagerBase;
using Kivo::Simulation::CallState;
namespace MenuAction = Constants::MenuAction;

namespace {

// Each test uses this address as the remote party. The trimmed video-call row still expects the
// placed call's remote address to equal it exactly.
const char* const Bob = "bob@demo.telvarion.net";

// The sub-menus that the tray's context menu shows.
QList<QMenu*> traySubMenus(const Tray* tray)
{
    // The tray menu's actions are walked in their own order, and only those that carry a sub-menu
    // are kept. An empty result means the tray shows no sub-menus at all, which the sign-out check
    // in the tray-menu test relies on.
    QList<QMenu*> menus;
    for (QAction* action : tray->menu()->actions()) {
        if (action->menu())
            menus.append(action->menu());
    }
    return menus;
}

// Returns the first top-level MessageWindow that is visible and whose title matches exactly, or
// null. A hidden or closed window never counts, so the Outlook test can tell whether the prompt is
// showing.
Dialogs::MessageWindow* visibleMessage(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Dialogs::MessageWindow*>(widget);
        if (window && window->isVisible() && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

// One add-in request, as a row of the client-API table.
enum class Request
{
    // The rows of the client-API test pick one of these. Chat and WebCollab check their own
    // results and return before the shared call checks.
    Call,
    VideoCall,
    Conference,
    Chat,
    MyRoom,
    WebCollab
};

} // namespace

// This registers the enum with Qt's meta-type system. Without it, QTest::addColumn<Request> and
// QFETCH(Request, ...) cannot store or read the value.
Q_DECLARE_METATYPE(Request)

class SessionWiringTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void initTestCase();
    void cleanup();

    void addInsWindowBelongsToTheSession();
    void clientApiRequestsReachTheService_data();
    void clientApiRequestsReachTheService();
    void unusableAddressesPlaceNothing_data();
    void unusableAddressesPlaceNothing();
    void activatingACallNeedsARunningCall();
    void remoteHangUpEndsThePlacedCall();
    void showCommandTriggersOpenApplicationOnceAfterSignInAgain();

    void busyLampFieldReadyShowsTeamTelephony_data();
    void busyLampFieldReadyShowsTeamTelephony();
    void waitingMessagesReachTheMainWindow();

    void callRequestsFollowTheDefaultCallType_data();
    void callRequestsFollowTheDefaultCallType();
    void defaultCallTypeMenuReachesTheTray();
    void nextSessionReplacesTheDefaultCallType();
    void presenceMenuReachesTheTray();
    void addInPresenceReachesTheService();
    void ownLocationIsPublishedUntilTheSessionCloses();
    void outlookIntegrationFollowsPreferences_data();
    void outlookIntegrationFollowsPreferences();

private:
    // These helpers read the running application on each call, so their result follows the current
    // session. comms() dereferences session(), so it must only be called after signIn().
    Kivo::Client* client() const { return m_App.client(); }
    Kivo::ApiProvider::Controller* apiController() const
    {
        // Searched among the application's children on each call, and null if none exists.
        // initTestCase() checks once that one is present.
        return m_App.findChild<Kivo::ApiProvider::Controller*>();
    }
    CommsSessionController* comms() const { return m_App.session()->commsSessionController(); }
    // Looks up a QML item by objectName under the main window's root object. Returns null when the
    // name is not in the scene, which callers verify before use.
    QQuickItem* sceneItem(const char* name) const
    {
        return m_App.mainWindow()->view()->rootObject()->findChild<QQuickItem*>(name);
    }
};

// The base set-up runs first, so m_App exists before apiController() searches it. The latency of 1
// keeps simulated replies short; the waits below that use latency() scale with it.
void SessionWiringTest::initTestCase()
{
    ApplicationTest::initTestCase();
    QVERIFY(apiController());
    service().setLatency(1);
}

// This runs after every test function and data row. It signs out only while a session is open, so
// tests that already signed out are not signed out twice.
void SessionWiringTest::cleanup()
{
    if (m_App.session())
        signOut();
}

namespace {

// Collects every top-level ConnectorNotification, visible or not. That is why the hidden window
// right after sign-in is still counted as one.
QList<QML::ConnectorNotification*> addInsWindows()
{
    QList<QML::ConnectorNotification*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QML::ConnectorNotification*>(widget))
            windows.append(window);
    }
    return windows;
}

} // namespace

// The QPointer turns null when the window is deleted. QTRY_VERIFY keeps processing events while
// polling, so a deletion that happens after signOut() returns still passes.
void SessionWiringTest::addInsWindowBelongsToTheSession()
{
    // Signed out there is none; each session makes its own and takes it along when it ends.
    QVERIFY(addInsWindows().isEmpty());
    signIn();
    QCOMPARE(addInsWindows().size(), 1);
    QPointer<QML::ConnectorNotification> first = addInsWindows().first();
    // No add-in waits for the user's decision: the window stays out of sight.
    QVERIFY(!first->isVisible());
    signOut();
    QTRY_VERIFY(!first);
    QVERIFY(addInsWindows().isEmpty());
    signIn();
    QCOMPARE(addInsWindows().size(), 1);
}

void SessionWiringTest::clientApiRequestsReachTheService_data()
{
    // The columns are the request kind, the remote address the placed call must show, and its
    // video flag. Rows that return early leave the address empty.
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("video");

    QTest::newRow("call") << Request::Call << Bob << false;
    QTest::newRow("video call, address trimmed") << Request::VideoCall << Bob << true;
    // The conference places a single call, whose remote address is both addresses joined by a
    // comma and a space.
    QTest::newRow("conference") << Request::Conference << "bob@demo.telvarion.net, +15550102" << false;
    QTest::newRow("chat") << Request::Chat << QString() << false;
    // My Room joins the room's chat and calls its bridge.
    QTest::newRow("My Room") << Request::MyRoom << "+15550150" << false;
    QTest::newRow("web collaboration") << Request::WebCollab << QString() << false;
}

// The spies are made before any signal is emitted, so sessions created during the emit itself are
// counted. MyRoom and WebCollab compare the count without waiting, which shows their session
// exists as soon as the emit returns. The call rows may create theirs later, hence the QTRY at the
// end.
void SessionWiringTest::clientApiRequestsReachTheService()
{
    QFETCH(Request, request);
    QFETCH(QString, remote);
    QFETCH(bool, video);

    signIn();
    Kivo::ApiProvider::Controller* api = apiController();
    QSignalSpy created(comms(), &CommsSessionController::sessionCreated);
    QSignalSpy outgoing(&service(), &Kivo::Simulation::Service::outgoingCall);

    switch (request) {
    case Request::Call:
        emit api->createCall({Bob}, false);
        break;
    case Request::VideoCall:
        // The address is padded with a space on each side. The row expects exactly Bob, so the
        // controller must strip the padding before placing the call.
        emit api->createCall({QString(" %1 ").arg(Bob)}, true);
        break;
    case Request::Conference:
        emit api->createCall({Bob, "+15550102"}, false);
        break;
    case Request::Chat: {
        emit api->createChat({Bob, "chiara@demo.telvarion.net"});
        QTRY_COMPARE(created.count(), 1);
        // The first argument of the first sessionCreated emission is the new session.
        const auto* group = created.first().first().value<CommunicationSession*>();
        QVERIFY(group->isGroup());
        QVERIFY(group->getChat());
        // Both join the group chat that the service makes for them.
        QTRY_COMPARE(group->getParticipants()->getParticipantsExcludeSelf().size(), 2);
        // A chat places no call, so the service sees no outgoing call at all.
        QVERIFY(outgoing.isEmpty());
        return;
    }
    case Request::MyRoom:
        emit api->createMyRoomSession("+15550150", "alice@myroom.demo.telvarion.net", "share-7");
        QCOMPARE(created.count(), 1);
        QVERIFY(created.first().first().value<CommunicationSession*>()->isMyRoomSession());
        break;
    case Request::WebCollab:
        emit api->createWebCollabSession({Bob});
        QCOMPARE(created.count(), 1);
        // The share service reports the user's share once it runs.
        QTRY_VERIFY(created.first().first().value<CommunicationSession*>()->webCollabActive());
        QCOMPARE(outgoing.count(), 0);
        return;
    }

    QTRY_COMPARE(created.count(), 1);
    auto* session = created.first().first().value<CommunicationSession*>();
    // The session's call handle carries the remote address and video flag to check. The controller
    // must map that handle back to the same session, and the service must hold a call under the
    // same id.
    const Kivo::MediaEngine::Call call = session->getCallRef();
    QVERIFY(call);
    QCOMPARE(call->getRemoteAddress(), remote);
    QCOMPARE(call->isVideoCall(), video);
    QCOMPARE(comms()->getSession(call), session);
    QTRY_VERIFY(service().call(call->getCallId()));
    // The call must be outgoing from the service's point of view, and not one it offered to the
    // client.
    QVERIFY(!service().call(call->getCallId())->incoming);
    // The remote side picks up.
    QTRY_COMPARE(service().call(call->getCallId())->state, CallState::Active);
    // The service marking the call Active must reach the client's call object as InCall.
    QTRY_COMPARE(call->getCallState(), Kivo::MediaEngine::CallBasePtr::InCall);
}

void SessionWiringTest::unusableAddressesPlaceNothing_data()
{
    // Each row must be refused whole by all three request kinds.
    QTest::addColumn<QStringList>("addresses");

    QTest::newRow("no address") << QStringList();
    QTest::newRow("empty") << QStringList({QString()});
    QTest::newRow("blank") << QStringList({"   "});
    // Bob is valid, but the empty second entry is enough to refuse the whole list.
    QTest::newRow("one of several empty") << QStringList({Bob, QString()});
    QTest::newRow("control character") << QStringList({QString("bob\n@demo.telvarion.net")});
    // A 300-character address.
    QTest::newRow("overlong") << QStringList({QString(300, 'x')});
}

void SessionWiringTest::unusableAddressesPlaceNothing()
{
    QFETCH(QStringList, addresses);

    signIn();
    // Clearing the log first means the "refused" line can only come from the three requests below.
    logs().clear();
    QSignalSpy outgoing(&service(), &Kivo::Simulation::Service::outgoingCall);
    QSignalSpy created(comms(), &CommsSessionController::sessionCreated);
    // The same list goes to the call, chat and web-collaboration requests in turn.
    emit apiController()->createCall(addresses, false);
    emit apiController()->createChat(addresses);
    emit apiController()->createWebCollabSession(addresses);
    // Anything placed would arrive after the service's latency: wait for a later event.
    QVERIFY(Kivo::Simulation::Control(service()).injectMessagesWaiting(0, 0));
    // The spy is made after the inject yet still sees the signal, because the service delivers it
    // after its latency.
    QSignalSpy messages(&service(), &Kivo::Simulation::Service::messagesWaiting);
    QVERIFY(messages.wait());
    QVERIFY(outgoing.isEmpty());
    QVERIFY(created.isEmpty());
    QVERIFY(service().calls().isEmpty());
    // At least one refusal must have been logged.
    QVERIFY(logs().contains("refused"));
}

// A default-constructed call handle is logged as call 0 and brings nothing to the front.
void SessionWiringTest::activatingACallNeedsARunningCall()
{
    signIn();
    logs().clear();
    // An empty call handle stands for "no call" here.
    emit apiController()->activateSession(Kivo::MediaEngine::Call());
    QVERIFY(logs().contains("No call 0 to bring to the front"));

    QSignalSpy created(comms(), &CommsSessionController::sessionCreated);
    // The returned id is kept so the remote hang-up at the end can name this call.
    const int incoming = Kivo::Simulation::Control(service()).injectIncomingCall(Bob, true);
    QTRY_COMPARE(created.count(), 1);
    QPointer<CommunicationSession> session = created.first().first().value<CommunicationSession*>();
    QSignalSpy activated(session.data(), &CommunicationSession::activated);
    QSignalSpy background(comms(), &CommsSessionController::handleBackgroundActivationChange);
    // Activation is synchronous: both counts are compared without waiting. The controller's
    // background-activation signal fires once together with the session's own.
    emit apiController()->activateSession(session->getCallRef());
    QCOMPARE(activated.count(), 1);
    QCOMPARE(background.count(), 1);
    // Hanging up ends the call, so its session goes away and nothing is left for cleanup().
    QVERIFY(Kivo::Simulation::Control(service()).injectRemoteHangUp(incoming));
    QTRY_VERIFY(!session);
}

void SessionWiringTest::remoteHangUpEndsThePlacedCall()
{
    signIn();
    QSignalSpy created(comms(), &CommsSessionController::sessionCreated);
    emit apiController()->createCall({Bob}, false);
    QTRY_COMPARE(created.count(), 1);
    QPointer<CommunicationSession> session = created.first().first().value<CommunicationSession*>();
    const Kivo::MediaEngine::Call call = session->getCallRef();
    // The spy is attached before the hang-up so the close is counted. The local call handle is
    // still used after the session is gone.
    QSignalSpy closed(call.get(), &Kivo::MediaEngine::CallBasePtr::closed);
    QTRY_VERIFY(service().call(call->getCallId()));
    QVERIFY(Kivo::Simulation::Control(service()).injectRemoteHangUp(call->getCallId()));
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(call->getEndReason(), Kivo::MediaEngine::CallBasePtr::RemoteHungUp);
    // The conversation goes with its only call.
    QTRY_VERIFY(!session);
    // The service drops its record of the call as well.
    QVERIFY(!service().call(call->getCallId()));
}

// The command goes through a session signed in a second time. A connection surviving from the
// first session would make the count 2, not 1.
void SessionWiringTest::showCommandTriggersOpenApplicationOnceAfterSignInAgain()
{
    signIn();
    signOut();
    signIn();
    QSignalSpy opened(m_App.menuActionProvider()->action(MenuAction::OpenApplication), &QAction::triggered);
    // OpenApplication is triggered synchronously by the command, so the count is checked without
    // waiting.
    emit apiController()->showClientWindowCommand();
    QCOMPARE(opened.count(), 1);
}

void SessionWiringTest::busyLampFieldReadyShowsTeamTelephony_data()
{
    QTest::addColumn<bool>("enabled");

    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

void SessionWiringTest::busyLampFieldReadyShowsTeamTelephony()
{
    QFETCH(bool, enabled);

    // The patch is made before signIn(), so the new session's BLF controller reads the row's
    // value.
    const ConfigPatch patch(client()->getConfigContainer()->currentConfig(),
                            {{Kivo::Contacts::BlfController::EnabledItem, enabled}});
    signIn();
    Kivo::Contacts::BlfController* blf = m_App.session()->getBlfController();
    QVERIFY(blf);
    QCOMPARE(blf->isEnabled(), enabled);
    if (enabled) {
        // Ready once the call connection is up.
        QTRY_VERIFY(blf->isReady());
        const QPointer<QML::BlfWindow> team = m_App.mainWindow()->blfWindow();
        QVERIFY(team);
        // Ready again (a reconnection) makes no second window.
        emit blf->blfControllerReady();
        QCOMPARE(m_App.mainWindow()->blfWindow(), team.data());
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Counts the top-level widgets that cast to BlfWindow; exactly one must exist after the
        // repeated ready signal.
        QCOMPARE(std::count_if(windows.cbegin(), windows.cend(),
                               [](const QWidget* window) { return qobject_cast<const QML::BlfWindow*>(window); }),
                 1);
    } else {
        // A disabled controller is not wired, even if it reports ready.
        emit blf->blfControllerReady();
        QVERIFY(!m_App.mainWindow()->blfWindow());
    }
    // The team's window speaks for itself: the main window's bottom bar names no team.
    QVERIFY(!SceneItems::withText(m_App.mainWindow()->view()->rootObject(), "Team Telephony"));
}

void SessionWiringTest::waitingMessagesReachTheMainWindow()
{
    signIn();
    // The count shows in the history's voice-mail box.
    QQuickItem* count = sceneItem("voiceMailCount");
    QVERIFY(count);
    // The lambda reads the text property afresh on every call, so the QTRY checks below
    // re-evaluate it.
    const auto shown = [count] { return count->property("text").toString(); };
    // The demo's mailbox tells what waits in it once the session is there, a moment after
    // the sign-in; nothing waiting then says so.
    QTRY_VERIFY(shown().startsWith("New messages: "));
    // A report of 0 and 0 must switch the text to the no-messages wording.
    QVERIFY(Kivo::Simulation::Control(service()).injectMessagesWaiting(0, 0));
    QTRY_COMPARE(shown(), QString("No new messages"));
    // A report of 3 and 1 must set the root's count to 3 and the text to "New messages: 3".
    QVERIFY(Kivo::Simulation::Control(service()).injectMessagesWaiting(3, 1));
    // The root property is waited on first; the text is then compared without waiting, so it has
    // already followed.
    QTRY_COMPARE(m_App.mainWindow()->view()->rootObject()->property("voiceMailMessagesCount").toInt(), 3);
    QCOMPARE(shown(), QString("New messages: 3"));
    // Negative counts are no server report; what is no count leaves the shown one.
    QVERIFY(!Kivo::Simulation::Control(service()).injectMessagesWaiting(-1, 0));
    // Calls onMessages directly with a string, a negative number and an empty QVariant. Each must
    // leave the shown count at 3.
    for (const QVariant& garbage : {QVariant("lots"), QVariant(-2), QVariant()}) {
        m_App.mainWindow()->onMessages(garbage, QVariant());
        QCOMPARE(m_App.mainWindow()->view()->rootObject()->property("voiceMailMessagesCount").toInt(), 3);
    }
    // Only the string case is checked in the log; the other two inputs are only required to leave
    // the count unchanged.
    QVERIFY(logs().contains("Waiting voice messages ignored: not a count: lots"));
}

void SessionWiringTest::callRequestsFollowTheDefaultCallType_data()
{
    // callType holds an Action id as an int. keepWindow is the value patched into config item 81.
    // placed says whether a request reaches CreateCall and the service, and video is the expected
    // video flag of the placed call.
    QTest::addColumn<int>("callType");
    QTest::addColumn<bool>("keepWindow");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<bool>("video");

    QTest::newRow("call raises the window") << int(Action::Call) << false << true << false;
    QTest::newRow("video call") << int(Action::VideoCall) << false << true << true;
    QTest::newRow("call, window kept") << int(Action::Call) << true << true << false;
    // With Action::None as the call type, a call request from the service must place nothing.
    QTest::newRow("no call type offered") << int(Action::None) << false << false << false;
}

void SessionWiringTest::callRequestsFollowTheDefaultCallType()
{
    QFETCH(int, callType);
    QFETCH(bool, keepWindow);
    QFETCH(bool, placed);
    QFETCH(bool, video);

    // Item 81 is set to the row's keepWindow value before sign-in, so the session reads it.
    const ConfigPatch patch(client()->getConfigContainer()->currentConfig(), {{81, keepWindow}});
    signIn();
    Kivo::Controllers::CallRequestSource* requests = m_App.session()->callRequestSource();
    QVERIFY(requests);
    // The default call type provider has told the source its choice.
    QCOMPARE(requests->callActionType(), m_App.mainWindow()->defaultAction());
    // Emitting the provider's change signal directly must update the source at once, with no wait.
    emit m_App.defaultCallActionProvider()->defaultCallActionChanged(Action::Id(callType));
    QCOMPARE(int(requests->callActionType()), callType);

    // The window is minimized first, so the later isMinimized() check shows whether the request
    // raised it. Only the keepWindow row leaves it minimized.
    m_App.mainWindow()->showMinimized();
    QTRY_VERIFY(m_App.mainWindow()->isMinimized());
    QSignalSpy created(requests, &Kivo::Controllers::CallRequestSource::CreateCall);
    QSignalSpy outgoing(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(Kivo::Simulation::Control(service()).injectCallRequest(Bob));
    // The same trick as in the unusable-address test is used here. A later messages-waiting report
    // proves the request has had its latency to act.
    if (!placed) {
        QVERIFY(Kivo::Simulation::Control(service()).injectMessagesWaiting(0, 0));
        QSignalSpy messages(&service(), &Kivo::Simulation::Service::messagesWaiting);
        QVERIFY(messages.wait());
        QVERIFY(created.isEmpty());
        QVERIFY(outgoing.isEmpty());
        return;
    }
    QTRY_COMPARE(created.count(), 1);
    // CreateCall carries the contact list as argument 0 and the contact property used as argument
    // 1, which must be Address.
    const auto contacts = created.first().at(0).value<QList<Kivo::Contacts::ContactPtr>>();
    QCOMPARE(contacts.size(), 1);
    // Bob is in the contact list: the request names his stored contact.
    QVERIFY(contacts.first()->isStored());
    QCOMPARE(contacts.first()->getAddress(), QString(Bob));
    QCOMPARE(created.first().at(1).value<Kivo::Contacts::Properties::Key>(), Kivo::Contacts::Properties::Address);
    QCOMPARE(m_App.mainWindow()->isMinimized(), keepWindow);
    QTRY_COMPARE(outgoing.count(), 1);
    // outgoingCall's argument 1 is the remote address and argument 2 the video flag.
    QCOMPARE(outgoing.first().at(1).toString(), QString(Bob));
    QCOMPARE(outgoing.first().at(2).toBool(), video);

    // Asked again while that call goes on, the service's request places none.
    QSignalSpy requested(&service(), &Kivo::Simulation::Service::callRequested);
    QVERIFY(Kivo::Simulation::Control(service()).injectCallRequest(Bob));
    QTRY_COMPARE(requested.count(), 1);
    QCOMPARE(created.count(), 1);
    QTest::qWait(3 * service().latency());
    QCOMPARE(outgoing.count(), 1);
}

void SessionWiringTest::defaultCallTypeMenuReachesTheTray()
{
    signIn();
    Providers::DefaultCallActionProvider* provider = m_App.defaultCallActionProvider();
    QVERIFY(provider);
    // The provider's menu must be one of the tray's sub-menus while the session runs.
    QMenu* menu = provider->menu();
    QVERIFY(menu);
    QVERIFY(traySubMenus(m_App.tray()).contains(menu));
    signOut();
    // After sign-out the tray shows no sub-menus at all, not just without this one.
    QVERIFY(traySubMenus(m_App.tray()).isEmpty());
}

void SessionWiringTest::nextSessionReplacesTheDefaultCallType()
{
    // A configuration is built by hand with item 5 set to true. The two sessions are opened
    // through cbSessionOpened() directly rather than through signIn().
    Kivo::Configuration::Config::Document document;
    document.name = "Default call type";
    document.items.insert(5, true);
    const Kivo::Configuration::Config config(QString(), document);
    // Counts the tray sub-menus titled "Default Call Type". It is used to check that replacing the
    // session neither duplicates nor loses that menu.
    auto countDefaultCallTypeMenus = [this] {
        int count = 0;
        for (const QMenu* menu : traySubMenus(m_App.tray()))
            count += menu->title() == "Default Call Type" ? 1 : 0;
        return count;
    };

    SessionManagerBase first(DemoUser, "Alice", &config, client()->getCredentialsManager());
    m_App.cbSessionOpened(first);
    QPointer<Providers::DefaultCallActionProvider> firstProvider = m_App.defaultCallActionProvider();
    QVERIFY(firstProvider);
    QCOMPARE(countDefaultCallTypeMenus(), 1);
    // The second session's opening releases what the first one's made.
    const QPointer<QObject> firstFactory = m_App.providerFactory();

    SessionManagerBase second(DemoUser, "Alice", &config, client()->getCredentialsManager());
    m_App.cbSessionOpened(second);
    // The first provider and factory are already deleted when cbSessionOpened() returns, since no
    // wait is used.
    QVERIFY(!firstProvider);
    QVERIFY(!firstFactory);
    QVERIFY(m_App.defaultCallActionProvider());
    // The replaced provider's menu left the tray with it.
    QCOMPARE(countDefaultCallTypeMenus(), 1);
    delete m_App.mainWindow();
    m_App.cbSessionClosed(second);
    // Closing the second session through the callback takes the last Default Call Type menu out of
    // the tray.
    QCOMPARE(countDefaultCallTypeMenus(), 0);
}

void SessionWiringTest::presenceMenuReachesTheTray()
{
    signIn();
    // The presence helper comes from the provider factory, and its menu must be one of the tray's
    // sub-menus.
    Utils::PresenceHelper* helper = m_App.providerFactory()->presenceHelper();
    QVERIFY(helper);
    QVERIFY(helper->menu());
    QVERIFY(traySubMenus(m_App.tray()).contains(helper->menu()));
}

void SessionWiringTest::addInPresenceReachesTheService()
{
    signIn();
    // The presence value and free text are passed from the add-in API to the service unchanged.
    // The QTRY checks wait for the service's latency.
    emit apiController()->setPresence(4);
    emit apiController()->setFreeText("On the shop floor");
    QTRY_COMPARE(service().signedInAccount()->presence, 4);
    QTRY_COMPARE(service().ownNote(), QString("On the shop floor"));
}

void SessionWiringTest::ownLocationIsPublishedUntilTheSessionCloses()
{
    // The log is cleared before sign-in, so "Setting location." can only come from this session.
    logs().clear();
    signIn();
    Utils::PresenceHelper* helper = m_App.providerFactory()->presenceHelper();
    QVERIFY(helper);
    // The service's report of where the user is reaches the helper, which publishes it first.
    QTRY_VERIFY(logs().contains("Setting location."));
    QPointer<Kivo::Presence::LocationPublisher> publisher = m_App.session()->locationPublisher();
    QVERIFY(publisher);
    Kivo::Utils::Location::Info location;
    location.manualLocation = "Room 4.12";
    // The location is set on contact 0's presence. The helper is then told through
    // ownLocationChanged, and the service's own location must end up with the manual text.
    m_App.session()->contactsManager()->getContact(0)->getPresence()->setLocation(location);
    emit helper->ownLocationChanged();
    QTRY_COMPARE(service().ownLocation().manualLocation, QString("Room 4.12"));

    // Told when the session closes, before the session and its publisher go.
    bool publishingAtClose = true;
    // The lambda captures locals by reference and runs inside signOut() when the client emits
    // sessionClosed. It records whether the publisher still exists and is initialized.
    const QMetaObject::Connection atClose = connect(client(), &Kivo::Client::sessionClosed, this, [&] {
        publishingAtClose = publisher && publisher->isInitialized();
    });
    signOut();
    // Disconnecting here keeps the lambda, and its references to this function's locals, from
    // running in later tests.
    disconnect(atClose);
    QVERIFY(!publishingAtClose);
}

void SessionWiringTest::outlookIntegrationFollowsPreferences_data()
{
    // Both rows patch item 180 and differ only in its value. The same value is also the expected
    // outcome.
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("integrated");

    QTest::newRow("no integration") << 180 << false;
    QTest::newRow("contact search") << 180 << true;
}

void SessionWiringTest::outlookIntegrationFollowsPreferences()
{
    QFETCH(int, item);
    QFETCH(bool, integrated);

    // Only the contact search: the calendar asks the same question.
    const ConfigPatch patch(client()->getConfigContainer()->currentConfig(), {{item, integrated}, {391, false}});
    signIn();
    Kivo::Outlook::OutlookIntegration* contactSearch = m_App.session()->outlookContactsIntegration();
    QCOMPARE(contactSearch != nullptr, integrated);
    // Asked once, right after sign-in.
    QCOMPARE(visibleMessage("Outlook integration") != nullptr, integrated);
    if (!integrated)
        return;
    // The prompt is closed before the preference change is checked.
    visibleMessage("Outlook integration")->close();

    // Writing the user setting alone does not enable the search. It only changes once the
    // preferences watcher emits preferencesChanged.
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(Kivo::Outlook::OutlookIntegration::ContactSearchKey, true);
    QVERIFY(!contactSearch->isEnabled());
    emit m_App.findChild<Preferences::WatcherImpl*>()->preferencesChanged();
    QVERIFY(contactSearch->isEnabled());
    // The setting is removed again, so the next run starts without it.
    Kivo::Settings(Kivo::Settings::UserSettings).remove(Kivo::Outlook::OutlookIntegration::ContactSearchKey);
}

// Hands argc and argv to the support runner with this class as the test type, and returns the
// runner's result as the exit code.
int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<SessionWiringTest>(argc, argv);
}

#include "tst_session_wiring.moc"
