// The call-settings window over the account's services: which tabs it offers, which page
// a request opens, the texts of failures, and a forwarding change made with the mouse and
// keyboard that reaches the service, or is refused with the service's reason.
#include "Dialogs/supplementary_services.h"
#include "libqml/components/callsettings/call_settings.h"
#include "libqml/components/callsettings/call_settings_tab_detail.h"
#include "libqml/components/callsettings/call_settings_tab_detail_list.h"
#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "libqml/window/qml_view.h"
#include "../../../services_fixture.h"
#include "support/installed_language.h"
#include "support/shown_windows.h"
#include "support/test_environment.h"

#include <Kivo/Controllers/VyxSupplementaryServicesController2.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QMouseEvent>
#include <Kivo/Controllers/VyxServiceObject.h>
#include <Kivo/Controllers/VyxSupplementaryServicesController2.h>

#include <QPointer>
#include <QTimer>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTranslator>

using QML::CallSettings;
using Tab = QML::CallSettingsTabDetail;

namespace {

// Reads TabTitleRole of each model row from first to last, so comparisons against it check the
// order of the tabs as well as their names.
QStringList tabTitles(const CallSettings& window)
{
    QStringList titles;
    for (int row = 0; row < window.tabs()->rowCount(); ++row)
        titles << window.tabs()->data(window.tabs()->index(row), QML::CallSettingsTabDetailList::TabTitleRole).toString();
    return titles;
}

// The window of the signed-in user once the service list arrived.
std::unique_ptr<CallSettings> openWindow(Kivo::Sessions::SessionManagerBase* session)
{
    // The window is built first and only then is the list awaited; a window whose session has no
    // supplementary services controller is returned without waiting.
    auto window = std::make_unique<CallSettings>(session, false, nullptr);
    if (auto* services = session->vyxSupplementaryServicesController2()) {
        // The spy exists before the fetched check, so a servicesReady emitted in between is still
        // counted by wait.
        QSignalSpy ready(services, &Kivo::Controllers::VyxSupplementaryServicesController2::servicesReady);
        if (!services->isServicesListFetched())
            ready.wait();
    }
    return window;
}

QString storedTarget(int id, bool* active)
{
    const Kivo::Simulation::AccountServices account =
        Kivo::Simulation::Service::shared().servicesOf(QStringLiteral("ada@services.example"));
    for (const auto& record : *account.supplementary) {
        if (record.id == id) {
            *active = record.active;
            return record.target;
        }
    }
    return QString();
}

} // namespace

// Qt Test class for the call-settings window; every test builds its own environment and signed-in
// session.
class CallSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QmlTestSetup::prepare(); }
    void tabsFollowControllersAndServices_data();
    void tabsFollowControllersAndServices();
    void openPageSelectsTheTabOrNothing_data();
    void openPageSelectsTheTabOrNothing();
    void failuresBecomeOneText_data();
    void failuresBecomeOneText();
    void sceneIsUnblockedOnceAndFailuresOnlyTell();
    void titleStripMovesTheWindow();
    void forwardingChangeRoundTrips();
    void aRefusedSwitchIsToldUntilTheNextGoesThrough();
    void saveSlotsChangeTheirOwnService_data();
    void saveSlotsChangeTheirOwnService();
    void signingOutClosesTheWindow_data();
    void signingOutClosesTheWindow();
    void offersNoWayToTheServicesDialog();
    void openingShowsTheServersSettingsNotEditsLeftUnsaved();
    void anywhereColumnsHoldTheirHeadings_data();
    void anywhereColumnsHoldTheirHeadings();
    void titleAndTabsInGerman();
    void rebuiltTabsStillMarkThePageShown_data();
    void rebuiltTabsStillMarkThePageShown();
};

// Each row pairs a simulated user with the tab titles expected in row order, so both which tabs
// appear and their order come from that user's services.
void CallSettingsTest::tabsFollowControllersAndServices_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("every service") << "ada@services.example"
                                   << QStringList{"Corvantium Anywhere", "Corvantium Remote Office", "Forward Calls",
                                                  "Do Not Disturb", "Hide Number", "Simultaneous Ring Personal"};
    QTest::newRow("one forwarding service") << "fwd@services.example" << QStringList{"Forward Calls"};
    QTest::newRow("no forwarding service") << "dnd@services.example" << QStringList{"Do Not Disturb"};
    QTest::newRow("no supplementary services")
        << "any@services.example" << QStringList{"Corvantium Anywhere", "Forward Calls", "Simultaneous Ring Personal"};
    // Even a user with nothing is expected to get the Forward Calls tab.
    QTest::newRow("nothing") << "none@services.example" << QStringList{"Forward Calls"};
}

void CallSettingsTest::tabsFollowControllersAndServices()
{
    QFETCH(QString, user);
    QFETCH(QStringList, tabs);
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn(user);
    std::unique_ptr<CallSettings> window = openWindow(signedIn.session.get());
    QCOMPARE(tabTitles(*window), tabs);
    // The pages of absent controllers are not loaded: no context property, no warning.
    QVERIFY(window->view()->errors().isEmpty());
}

// page is cast to Utils::CallSettingsPage; tab and row are the expected changeTab arguments, and
// -1 means no changeTab at all. For example, page 3 for ada gives Simultaneous Ring at row 5, the
// last of ada's six tabs.
void CallSettingsTest::openPageSelectsTheTabOrNothing_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row");
    QTest::newRow("Anywhere") << "ada@services.example" << 1 << int(Tab::CorvantiumAnywhereTab) << 0;
    QTest::newRow("remote office") << "ada@services.example" << 2 << int(Tab::RemoteOfficeTab) << 1;
    QTest::newRow("simultaneous ring") << "ada@services.example" << 3 << int(Tab::SimultaneousRingTab) << 5;
    QTest::newRow("forwarding") << "ada@services.example" << 4 << int(Tab::CallForwardingTab) << 2;
    QTest::newRow("do not disturb") << "ada@services.example" << 5 << int(Tab::DoNotDisturbTab) << 3;
    QTest::newRow("hide number") << "ada@services.example" << 6 << int(Tab::HideNumberTab) << 4;
    QTest::newRow("general") << "fwd@services.example" << 0 << int(Tab::CallForwardingTab) << 0;
    QTest::newRow("absent tab") << "fwd@services.example" << 1 << -1 << -1;
    // Pages 42 and -1 match no page and fall back to the first tab at row 0.
    QTest::newRow("unknown page") << "ada@services.example" << 42 << int(Tab::CorvantiumAnywhereTab) << 0;
    QTest::newRow("negative page") << "fwd@services.example" << -1 << int(Tab::CallForwardingTab) << 0;
    // Only services without a tab of their own (call waiting): no tab to open at all.
    QTest::newRow("no tab at all") << "waiting@services.example" << 42 << -1 << -1;
}

void CallSettingsTest::openPageSelectsTheTabOrNothing()
{
    QFETCH(QString, user);
    QFETCH(int, page);
    QFETCH(int, tab);
    QFETCH(int, row);
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn(user);
    std::unique_ptr<CallSettings> window = openWindow(signedIn.session.get());
    QSignalSpy changed(window.get(), &CallSettings::changeTab);
    // The int goes into the enum unchecked, so out-of-range values such as 42 and -1 reach
    // openPage as they are.
    window->openPage(static_cast<Utils::CallSettingsPage>(page));
    if (tab < 0) {
        QCOMPARE(changed.size(), 0);
        return;
    }
    QCOMPARE(changed.size(), 1);
    // changeTab carries the tab type first and its row second.
    QCOMPARE(changed.first(), (QList<QVariant>{tab, row}));
    // The scene's state must name the same page the window reports as current.
    QCOMPARE(window->view()->rootObject()->state(), window->currentPage());
}

void CallSettingsTest::failuresBecomeOneText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Builds the text for one failure kind with a code and a message, as the server refusal below
    // shows.
    const auto vyx = [](Kivo::Vyx::VyxComponent::Error error, int code, const char* message) {
        return CallSettings::errorText(error, Kivo::Vyx::VyxErrorInfo{code, QString::fromLatin1(message)});
    };
    // Kinds as the engine numbers them: 5 is the server's refusal, with its own text and code.
    QTest::newRow("server") << vyx(Kivo::Vyx::VyxComponent::Error(5), 503, "Maintenance") << "Maintenance\nError Code:503";
    // Kind 4 with the same code and message as kind 5 is expected to give an empty text.
    QTest::newRow("kind 4") << vyx(Kivo::Vyx::VyxComponent::Error(4), 503, "Maintenance") << "";
    // For missing credentials the message "x" is dropped and a fixed text is used.
    QTest::newRow("credentials") << vyx(Kivo::Vyx::VyxComponent::CredentialsMissing, 0, "x") << "Please set your credentials";
    QTest::newRow("authentication") << vyx(Kivo::Vyx::VyxComponent::AuthenticationFailed, 0, "") << "Authentication failed";
    QTest::newRow("network") << vyx(Kivo::Vyx::VyxComponent::NetworkError, 0, "") << "Network error";
    QTest::newRow("refused") << CallSettings::networkErrorText(QNetworkReply::ConnectionRefusedError) << "Connection Refused";
    QTest::newRow("host") << CallSettings::networkErrorText(QNetworkReply::HostNotFoundError) << "Host Not Found";
    QTest::newRow("timeout") << CallSettings::networkErrorText(QNetworkReply::TimeoutError) << "Timeout Error";
    QTest::newRow("cancelled") << CallSettings::networkErrorText(QNetworkReply::OperationCanceledError)
                               << "Operation Canceled";
    QTest::newRow("authentication required")
        << CallSettings::networkErrorText(QNetworkReply::AuthenticationRequiredError) << "Authentication Required";
    // A network error without its own text becomes "Unknown Error " followed by the enum's name.
    QTest::newRow("remote host closed") << CallSettings::networkErrorText(QNetworkReply::RemoteHostClosedError)
                                        << "Unknown Error RemoteHostClosedError";
}

void CallSettingsTest::failuresBecomeOneText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void CallSettingsTest::sceneIsUnblockedOnceAndFailuresOnlyTell()
{
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn;
    auto* services = signedIn.session->vyxSupplementaryServicesController2();
    // The list is not fetched yet, so the request the window makes is the one the simulation
    // refuses.
    QVERIFY(!services->isServicesListFetched());
    // The server refuses the list the window asks for.
    QVERIFY(Kivo::Simulation::Control(Kivo::Simulation::Service::shared())
                .failNextServiceRequest(Kivo::Simulation::ServiceRequest::SupplementaryServices,
                                        {5, 503, QStringLiteral("Maintenance")}));
    CallSettings window(signedIn.session.get(), false, nullptr);
    QQuickItem* root = window.view()->rootObject();
    // Unblocked as the scene is there, not when the list arrives.
    QVERIFY(!root->property("blocked").toBool());
    // The spies are attached after construction, so they count only what happens while the refused
    // request is handled.
    QSignalSpy unblocked(&window, &CallSettings::unblockUi);
    QSignalSpy told(&window, &CallSettings::showErrorMessage);
    // wait runs the event loop until the refusal's text arrives or the spy times out.
    QVERIFY(told.wait());
    QCOMPARE(told.first().first().toString(), QString("Maintenance\nError Code:503"));
    QCOMPARE(SceneItems::named(root, "errorBox")->property("message").toString(), QString("Maintenance\nError Code:503"));
    // A failure is only told: it emits no unblockUi.
    QCOMPARE(unblocked.size(), 0);
}

void CallSettingsTest::titleStripMovesTheWindow()
{
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn;
    std::unique_ptr<CallSettings> window = openWindow(signedIn.session.get());
    window->move(200, 150);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QQuickWidget* view = window->view();
    QQuickItem* strip = SceneItems::named(view->rootObject(), "titleStrip");
    // Presses are expected to reach the strip only once the shade is hidden.
    QTRY_VERIFY(!SceneItems::named(view->rootObject(), "shade")->isVisible());
    QVERIFY(SceneItems::waitUntilClickable(view, strip));
    // The press lands 40 units right and 10 down inside the strip, mapped into view coordinates
    // for QTest.
    const QPoint pressed = strip->mapToScene(QPointF(40, 10)).toPoint();
    const QPoint before = window->pos();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, pressed);
    // The window is expected to record the press at (40, 10) as the drag's anchor.
    QCOMPARE(window->property("mousePos").toPoint(), QPoint(40, 10));
    // Built by hand so the move carries LeftButton as a held button, which a drag handler needs;
    // the pointer moves by (30, 20).
    QMouseEvent move(QEvent::MouseMove, pressed + QPoint(30, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, pressed + QPoint(30, 20));
    // The window moves by the same offset from where it stood at the press: before plus (30, 20),
    // whatever position the window manager gave it after move(200, 150).
    QTRY_COMPARE(window->pos(), before + QPoint(30, 20));
}

void CallSettingsTest::forwardingChangeRoundTrips()
{
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn;
    std::unique_ptr<CallSettings> window = openWindow(signedIn.session.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QQuickWidget* view = window->view();
    QQuickItem* root = view->rootObject();
    // Clicks reach the pages once the shade has faded.
    QTRY_VERIFY(!SceneItems::named(root, "shade")->isVisible());
    QVERIFY(SceneItems::takeKeyboard(window.get(), view));

    QQuickItem* forwardingTab = nullptr;
    // The assignment sits inside the retried condition, so the tab is looked up again until it
    // exists; the double parentheses mark it as an intended assignment.
    QTRY_VERIFY((forwardingTab = SceneItems::named(root, "tab_2")));
    SceneItems::click(view, forwardingTab);
    // Clicking tab_2 is expected to switch the window to the callForwarding page.
    QCOMPARE(window->currentPage(), QString("callForwarding"));
    QQuickItem* always = SceneItems::named(root, "forwardAlways");
    QTRY_VERIFY(always->isVisible());
    // The page asks the server for the service's state first; until then it cannot be edited.
    QTRY_VERIFY(!SceneItems::named(always, "serviceStatus")->isVisible());

    // Switched on with a number typed in: the service stores both.
    SceneItems::click(view, SceneItems::named(always, "editButton"));
    SceneItems::click(view, SceneItems::named(always, "enableServiceBox"));
    SceneItems::click(view, SceneItems::named(always, "numberField"));
    // The number is typed with spaces and is expected back in the stored record unchanged.
    QTest::keyClicks(view, "+1 555 0177");
    SceneItems::click(view, SceneItems::named(always, "saveButton"));
    bool active = false;
    // Record 0 in the simulated store must hold the typed number and be active once the save
    // completes.
    QTRY_COMPARE(storedTarget(0, &active), QString("+1 555 0177"));
    QVERIFY(active);
    QTRY_COMPARE(SceneItems::named(always, "serviceSummary")->property("text").toString(),
                 QString("Enabled to +1 555 0177"));

    // Letters are refused: the service's reason shows and nothing changes.
    SceneItems::click(view, SceneItems::named(always, "editButton"));
    SceneItems::click(view, SceneItems::named(always, "numberField"));
    // Ctrl+A selects the stored number so the new text replaces it.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(view, "+1 555 CALL");
    SceneItems::click(view, SceneItems::named(always, "saveButton"));
    QQuickItem* errorBox = SceneItems::named(root, "errorBox");
    QTRY_VERIFY(errorBox->isVisible());
    // The shown text is "Service update error: " followed by the service's own reason.
    QCOMPARE(errorBox->property("message").toString(), QString("Service update error: Invalid phone number"));
    // The stored record still holds the earlier number after the refused save.
    QCOMPARE(storedTarget(0, &active), QString("+1 555 0177"));
    QTRY_COMPARE(SceneItems::named(always, "serviceSummary")->property("text").toString(),
                 QString("Enabled to +1 555 0177"));
    // Return is expected to close the error box; it reaches the box only because the window took
    // the keyboard earlier.
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!errorBox->isVisible());
}

// Do Not Disturb switched while the server refuses: its reason shows under the box; switched
// again and taken, the reason goes.
void CallSettingsTest::aRefusedSwitchIsToldUntilTheNextGoesThrough()
{
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn;
    std::unique_ptr<CallSettings> window = openWindow(signedIn.session.get());
    // Opened on Do Not Disturb before the window is shown.
    window->openPage(Utils::DoNotDisturbPage);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QQuickWidget* view = window->view();
    QQuickItem* root = view->rootObject();
    QTRY_VERIFY(!SceneItems::named(root, "shade")->isVisible());
    QQuickItem* page = nullptr;
    // shownNamed picks the visible serviceBox; the wait ends only once the box is enabled, which
    // happens after the service's state has arrived.
    QTRY_VERIFY((page = SceneItems::shownNamed(root, "serviceBox")) && page->isEnabled());
    QQuickItem* status = SceneItems::shownNamed(root, "serviceStatus");
    // Only the next change request is refused, with kind 5, code 503 and Maintenance.
    QVERIFY(Kivo::Simulation::Control(Kivo::Simulation::Service::shared())
                .failNextServiceRequest(Kivo::Simulation::ServiceRequest::SupplementaryServiceChange,
                                        {5, 503, QStringLiteral("Maintenance")}));
    SceneItems::click(view, page);
    // Under the box only the reason shows, without the code that errorText adds for the same
    // failure.
    QTRY_COMPARE(status->property("text").toString(), QString("Service update error: Maintenance"));
    QQuickItem* errorBox = SceneItems::named(root, "errorBox");
    QTRY_VERIFY(errorBox->isVisible());
    // Dismissing the box with its second button lets the shade go, so the next click reaches the
    // page.
    SceneItems::click(view, SceneItems::named(errorBox, "popupSecondButton"));
    QTRY_VERIFY(!SceneItems::named(root, "shade")->isVisible());
    QTRY_VERIFY(page->isEnabled());
    // Read after the refusal, whatever state the box was left in, so the check below only needs
    // the next click to flip it.
    const bool wasOn = page->property("checked").toBool();
    SceneItems::click(view, page);
    QTRY_COMPARE(page->property("checked").toBool(), !wasOn);
    QTRY_VERIFY(page->isEnabled());
    // Once a switch is taken, the earlier reason is cleared.
    QCOMPARE(status->property("text").toString(), QString());
}

// Each row names a save slot, whether it takes a number after the bool, and the service id the
// resulting change must carry.
void CallSettingsTest::saveSlotsChangeTheirOwnService_data()
{
    using Kivo::Controllers::SupplementaryService;
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("withNumber");
    QTest::addColumn<int>("service");
    QTest::newRow("remote office") << "onSaveBWROServiceData" << true << int(SupplementaryService::RemoteOffice);
    QTest::newRow("always") << "onSaveCFUServiceData" << true << int(SupplementaryService::CallForwardingAlways);
    QTest::newRow("busy") << "onSaveCFBServiceData" << true << int(SupplementaryService::CallForwardingBusy);
    QTest::newRow("not reachable") << "onSaveCFNRcServiceData" << true
                                   << int(SupplementaryService::CallForwardingNotReachable);
    QTest::newRow("no reply") << "onSaveCFNRServiceData" << true << int(SupplementaryService::CallForwardingNoReply);
    QTest::newRow("do not disturb") << "onSaveDNDServiceData" << false << int(SupplementaryService::DoNotDisturb);
    QTest::newRow("line id blocking") << "onSaveCLIDBlockData" << false
                                      << int(SupplementaryService::CallingLineIdBlocking);
}

void CallSettingsTest::saveSlotsChangeTheirOwnService()
{
    QFETCH(QString, slot);
    QFETCH(bool, withNumber);
    QFETCH(int, service);
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn;
    std::unique_ptr<CallSettings> opened = openWindow(signedIn.session.get());
    CallSettings& window = *opened;
    QList<Kivo::Controllers::SupplementaryService> changes;
    connect(&window, &CallSettings::changeSupplementaryService, this,
            [&changes](const Kivo::Controllers::SupplementaryService& change) { changes.append(change); });

    // invokeMethod takes the slot name as a const char*, so the QString is turned into bytes kept
    // alive for the call.
    const QByteArray name = slot.toLatin1();
    const QString number = withNumber ? QStringLiteral("+15550177") : QString();
    // invokeMethod returns false if no slot with this name takes these argument types; on success
    // the change is expected to be recorded before it returns, since the size is checked at once.
    const bool invoked = withNumber ? QMetaObject::invokeMethod(&window, name.constData(), Q_ARG(bool, true),
                                                                Q_ARG(QString, number))
                                    : QMetaObject::invokeMethod(&window, name.constData(), Q_ARG(bool, true));
    QVERIFY(invoked);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(int(changes.first().id()), service);
    QVERIFY(changes.first().active());
    // Services saved without a number must carry an empty target.
    QCOMPARE(changes.first().target(), number);
}

// Of these four states only SigningOut is expected to close the window.
void CallSettingsTest::signingOutClosesTheWindow_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("closes");
    QTest::newRow("signing out") << int(Kivo::Sessions::SessionManagerBase::SigningOut) << true;
    QTest::newRow("reconnecting") << int(Kivo::Sessions::SessionManagerBase::Reconnecting) << false;
    QTest::newRow("signed in again") << int(Kivo::Sessions::SessionManagerBase::SignedIn) << false;
    QTest::newRow("signed out") << int(Kivo::Sessions::SessionManagerBase::SignedOut) << false;
}

void CallSettingsTest::signingOutClosesTheWindow()
{
    QFETCH(int, state);
    QFETCH(bool, closes);
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn;
    // release leaves ownership with the test; the QPointer turns null if the window deletes
    // itself, and deleting a null pointer at the end does nothing.
    QPointer<CallSettings> window = openWindow(signedIn.session.get()).release();
    window->show();
    signedIn.session->setState(Kivo::Sessions::SessionManagerBase::State(state));
    QVERIFY(window);
    // The window closes on the next turn of the event loop, or not at all.
    bool turned = false;
    // A zero timer fires only once the event loop has run, so work posted while the state changed
    // has had its turn by then.
    QTimer::singleShot(0, this, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
    // A null pointer means the window was destroyed.
    QCOMPARE(!window, closes);
    delete window;
}

// Edits the user left unsaved when the window last closed are not what it shows next time: it
// opens on the server's settings.
void CallSettingsTest::openingShowsTheServersSettingsNotEditsLeftUnsaved()
{
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn;
    auto* services = signedIn.session->vyxSupplementaryServicesController2();
    QVERIFY(services);
    std::unique_ptr<CallSettings> first = openWindow(signedIn.session.get());
    Kivo::Controllers::VyxServiceObject* forwarding = nullptr;
    // Takes the first known service among ids 0 to 63 that has a number attribute.
    for (int id = 0; id < 64 && !forwarding; ++id) {
        Kivo::Controllers::VyxServiceObject* service = services->getService(id);
        if (service && service->isKnown() && !service->numberAttribute().isEmpty())
            forwarding = service;
    }
    QVERIFY(forwarding);
    const QString saved = forwarding->getValue(forwarding->numberAttribute());
    // The number is changed on the controller's object only and is never saved to the server.
    forwarding->setValue("+19995550000", forwarding->numberAttribute());
    // Destroying the first window leaves the unsaved change behind in the controller.
    first.reset();

    std::unique_ptr<CallSettings> next = openWindow(signedIn.session.get());
    // Opening a new window must bring back the server's value.
    QCOMPARE(forwarding->getValue(forwarding->numberAttribute()), saved);
}

// The supplementary services dialog stands on its own: Call Settings, with the whole list
// of services at hand, offers no way to it.
void CallSettingsTest::offersNoWayToTheServicesDialog()
{
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn;
    QVERIFY(signedIn.session->vyxSupplementaryServicesController2());
    std::unique_ptr<CallSettings> window = openWindow(signedIn.session.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QQuickItem* root = window->view()->rootObject();
    QTRY_VERIFY(!SceneItems::named(root, "shade")->isVisible());
    // Any shown item whose text mentions Services would count as a way to the dialog.
    const QList<QQuickItem*> links = SceneItems::all(root, [](const QQuickItem* item) {
        return SceneItems::shown(item) && item->property("text").toString().contains("Services");
    });
    // On failure the message shows the first offending text.
    QVERIFY2(links.isEmpty(), qPrintable(links.value(0) ? links.value(0)->property("text").toString() : QString()));
    // Lets any window queued to open appear before the open dialogs are counted.
    QCoreApplication::processEvents();
    QVERIFY(TestSupport::shownWindows<Dialogs::SupplementaryServices>().isEmpty());
}

// The Anywhere locations' columns hold their headings whole inside the page in any language,
// each location's check box and Edit under their own heading.
void CallSettingsTest::anywhereColumnsHoldTheirHeadings_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QString();
    QTest::newRow("German") << "de";
}

void CallSettingsTest::anywhereColumnsHoldTheirHeadings()
{
    QFETCH(QString, language);
    TestSupport::Environment env;
    const TestSupport::InstalledLanguage installed(TEST_TRANSLATIONS, language);
    QVERIFY(installed.isValid());
    ServicesFixture::SignedIn signedIn("ada@services.example");
    std::unique_ptr<CallSettings> window = openWindow(signedIn.session.get());
    // Page 1 opens the Anywhere tab, as the openPage rows show.
    window->openPage(static_cast<Utils::CallSettingsPage>(1));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QQuickItem* root = window->view()->rootObject();
    // The locations are laid out once their check box is visible.
    QTRY_VERIFY(SceneItems::named(root, "locationActive") && SceneItems::named(root, "locationActive")->isVisible());
    QQuickItem* columns = SceneItems::named(root, "locationColumns");
    QVERIFY(columns);
    // Scene x of an item's left and right edges, so items in different parents can be compared.
    const auto left = [](const QQuickItem* item) { return item->mapToScene(QPointF()).x(); };
    const auto right = [](const QQuickItem* item) { return item->mapToScene(QPointF(item->width(), 0)).x(); };
    QQuickItem* enabled = SceneItems::named(root, "enabledHeading");
    QQuickItem* configure = SceneItems::named(root, "configureHeading");
    // The first heading must end before the second begins, or the two overlap.
    QVERIFY2(right(enabled) < left(configure), qPrintable(enabled->property("text").toString()));
    // The second heading must end inside the columns' right edge.
    QVERIFY2(right(configure) <= right(columns), qPrintable(configure->property("text").toString()));
    // Each location's check box and Edit start exactly where their headings start.
    QCOMPARE(left(SceneItems::named(root, "locationActive")), left(enabled));
    QCOMPARE(left(SceneItems::named(root, "locationEdit")), left(configure));
}

// In German the window's title and its tabs are German too, as its pages are.
void CallSettingsTest::titleAndTabsInGerman()
{
    TestSupport::Environment env;
    const TestSupport::InstalledLanguage installed(TEST_TRANSLATIONS, "de");
    QVERIFY(installed.isValid());
    ServicesFixture::SignedIn signedIn("ada@services.example");
    std::unique_ptr<CallSettings> window = openWindow(signedIn.session.get());
    QCOMPARE(window->windowTitle(), QString("Anrufeinstellungen"));
    QVERIFY2(tabTitles(*window).contains("Anrufe weiterleiten"), qPrintable(tabTitles(*window).join(", ")));
    QVERIFY2(!tabTitles(*window).contains("Forward Calls"), qPrintable(tabTitles(*window).join(", ")));
}

void CallSettingsTest::rebuiltTabsStillMarkThePageShown_data()
{
    // The column is a bool despite its name: true rebuilds the tabs by installing a translator,
    // false by fetching the services list again.
    QTest::addColumn<bool>("language");
    QTest::newRow("another language") << true;
    QTest::newRow("the services known again") << false;
}

// The tabs built again while "Do Not Disturb" shows (in another language, or when the
// services are known again): the list still marks that page, and Tab moves on from it to
// the next tab.
void CallSettingsTest::rebuiltTabsStillMarkThePageShown()
{
    QFETCH(bool, language);
    TestSupport::Environment env;
    ServicesFixture::SignedIn signedIn("ada@services.example");
    std::unique_ptr<CallSettings> window = openWindow(signedIn.session.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QQuickWidget* view = window->view();
    QQuickItem* root = view->rootObject();
    QTRY_VERIFY(!SceneItems::named(root, "shade")->isVisible());
    QVERIFY(SceneItems::takeKeyboard(window.get(), view));
    QQuickItem* list = SceneItems::named(root, "tabList");
    // The tab the list marks, by its type.
    const auto marked = [list] {
        // The list's currentItem, read as a QQuickItem; -1 stands for no marked item.
        const auto* item = list->property("currentItem").value<QQuickItem*>();
        return item ? item->property("tabType").toInt() : -1;
    };
    // Row 3 of ada's tabs is Do Not Disturb, as the tab rows above list.
    QVERIFY(SceneItems::click(view, SceneItems::named(root, "tab_3")));
    QTRY_COMPARE(root->state(), QString("doNotDisturb"));
    QCOMPARE(marked(), int(Tab::DoNotDisturbTab));

    QTranslator translator;
    // Declared after the translator, so the guard removes it from the application before it is
    // destroyed, on any exit including a failed check.
    const auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    // Every rebuild inserts rows, so this spy shows the rebuild happened.
    QSignalSpy rebuilt(window->tabs(), &QAbstractItemModel::rowsInserted);
    if (language) {
        QVERIFY(translator.load(QStringLiteral(TEST_TRANSLATIONS "/ui_de.qm")));
        QCoreApplication::installTranslator(&translator);
        QTRY_VERIFY(tabTitles(*window).contains("Anrufe weiterleiten"));
    } else {
        signedIn.session->vyxSupplementaryServicesController2()->fetchServicesList();
        // Only the refetch path waits on the spy; the language path waits for the German titles
        // instead.
        QTRY_VERIFY(!rebuilt.isEmpty());
    }
    // Six tabs again, as many as ada had before the rebuild.
    QTRY_COMPARE(list->property("count").toInt(), 6);
    // The rebuild must not change the page that shows.
    QCOMPARE(root->state(), QString("doNotDisturb"));
    QTRY_COMPARE(marked(), int(Tab::DoNotDisturbTab));

    QVERIFY(SceneItems::takeKeyboard(window.get(), view));
    // Tab from Do Not Disturb at row 3 is expected to move to row 4, Hide Number.
    QTest::keyClick(view, Qt::Key_Tab);
    QTRY_COMPARE(root->state(), QString("hideNumber"));
    QCOMPARE(marked(), int(Tab::HideNumberTab));
}

// QTEST_MAIN supplies main; the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(CallSettingsTest)
#include "tst_call_settings.moc"
