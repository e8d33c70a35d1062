/*
 * Drives ErrorInfoModel, the list of warning rows a session exposes, and checks the title under
 * Qt::DisplayRole and the description under Qt::StatusTipRole. Each test builds a
 * TestSupport::Environment and a SignedInSession from configuration items, then constructs the
 * model on that session. It then provokes a change, such as a lost link, a failed request, an
 * enabler flip or a recomputation forced by restarting the first sub-session, and waits for the
 * rows with QTRY macros. Details windows opened through showExtendedInfo are MessageWindow
 * top-levels that cleanup deletes between tests. The last test loads the QML banner against the
 * model and follows its height and named rows.
 */
#include "Dialogs/message_window.h"
#include "libqml/window/qml_view.h"
#include "libqml/window/qml_window.h"
#include "Models/error_info_model.h"
#include "support/marking_translator.h"
#include "support/shown_windows.h"
#include "support/signed_in_session.h"
#include "support/test_environment.h"
#include "support/user_settings.h"
#include "../libqml/qml_test_setup.h"
#include "../libqml/scene_items.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Enabler.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/Search/LdapContactSearch.h>
#include <Kivo/Outlook/OutlookIntegration.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>
#include <Kivo/Vyx/VyxCallHistoryController.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QQmlContext>
#include <QQuickItem>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Vyx/VyxCallHistoryController.h>
#include <QtTest>

using Dialogs::MessageWindow;
using Models::ErrorInfoModel;
using TestSupport::shownWindows;
using Items = QHash<int, QVariant>;

namespace {

// Reads each row's Qt::DisplayRole text in row order, so comparing against a QStringList checks
// both which warnings exist and their order; an empty model gives an empty list.
QStringList titles(const ErrorInfoModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row).data(Qt::DisplayRole).toString();
    return result;
}

// Lets the model recompute its warnings, as every change of a connection does.
void recompute(Kivo::Sessions::SessionManagerBase* session)
{
    // Takes first() of the sub-session list, so the session must hold at least one sub-session;
    // stopping it before starting it makes two state changes the model reacts to.
    Kivo::Sessions::SubSession* sip = session->subSessions().first();
    sip->stop();
    sip->start();
}

// Decides the calls of the engine as a limit on conversations would.
class CallLimit : public Kivo::Actions::Enabler
{
public:
    // Only the Call action depends on the limit: any other id is always enabled, and Call is
    // enabled exactly while reached is false.
    bool isEnabled(int actionId) const override { return actionId != Kivo::Actions::Action::Call || !reached; }
    void setReached(bool on)
    {
        reached = on;
        // Emitting enable with this as the sender's argument is what reaches the model's slot once
        // conversationLimit connects it; assigning reached directly would notify nothing.
        emit enable(this);
    }
    // Starts false, so a new CallLimit allows calls until setReached(true).
    bool reached = false;
};

QPushButton* buttonOf(MessageWindow* window, QDialogButtonBox::StandardButton button)
{
    // Finds the box by its object name "buttonBox" and returns null when the window lacks the
    // requested standard button, which the tests use to tell whether a Cancel button is offered.
    return window->findChild<QDialogButtonBox*>("buttonBox")->button(button);
}

} // namespace

// Each private slot is a Qt Test function; those with a _data partner run once per row the partner
// adds, reading the columns with QFETCH.
class ErrorInfoModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void notOperatingComputesNothing();
    void warningsOfTheConfiguration_data();
    void warningsOfTheConfiguration();
    void desktopShareFollowsItsEnabler_data();
    void desktopShareFollowsItsEnabler();
    void outlookThatIsNotThere();
    void readOnlyContactList();
    void callLogThatCannotBeFetched();
    void historyRetrievalFollowsTheCallLog();
    void lostConnectionIsNamed_data();
    void lostConnectionIsNamed();
    void brokenConnectionIsUnavailableWhileItReconnects();
    void lostNetworkIsNamedWhileTheSessionReconnects();
    void conversationLimit();
    void existingWarningIsNeverReplaced();
    void moreShowsOneWindowAndOpensPreferencesOnce();
    void textsFollowTheLanguage();
    void bannerShowsTheRows();
};

void ErrorInfoModelTest::initTestCase()
{
    // Runs once before the first test function, so every test shares this QML preparation.
    QmlTestSetup::prepare();
}

void ErrorInfoModelTest::cleanup()
{
    // Runs after every test function and every data row: deleting leftover MessageWindow and
    // QML::Window top-levels keeps the next test's shownWindows counts from including an earlier
    // test's windows.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MessageWindow*>(widget) || qobject_cast<QML::Window*>(widget))
            delete widget;
    }
}

void ErrorInfoModelTest::notOperatingComputesNothing()
{
    // The environment also records the log lines that env.logs() searches below.
    TestSupport::Environment env;
    SignedInSession signedIn({{160, true}});
    // The second argument is the enabler; here none is passed, unlike
    // desktopShareFollowsItsEnabler.
    ErrorInfoModel model(signedIn.session(), nullptr);
    // The session is not yet SignedIn, so the recomputation stops early: no rows, and a log line
    // saying it is not operating.
    recompute(signedIn.session());
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(env.logs().contains("Not operating. Returning."));
    // Once the session is SignedIn, the same recomputation produces the one row this configuration
    // item raises.
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    recompute(signedIn.session());
    QCOMPARE(titles(model), QStringList{"Emergency calls unavailable"});
}

void ErrorInfoModelTest::warningsOfTheConfiguration_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<bool>("directoryLogin");
    QTest::addColumn<QStringList>("expected");

    // Each row pairs configuration items (item number to value) with whether directory credentials
    // are stored, and the titles expected once the last sub-session has connected.
    QTest::newRow("nothing to warn about") << Items{} << false << QStringList{};
    QTest::newRow("emergency calls not supported") << Items{{160, true}} << false
                                                   << QStringList{"Emergency calls unavailable"};
    // Adding item 159 next to 160 clears the warning that 160 alone raises.
    QTest::newRow("emergency calls supported") << Items{{160, true}, {159, true}} << false << QStringList{};
    QTest::newRow("corporate directory without credentials")
        << Items{{181, true}, {182, true}} << false << QStringList{"Corporate directory credential error"};
    // The same items as the row before, but with credentials stored for the directory search: no
    // warning.
    QTest::newRow("corporate directory with credentials") << Items{{181, true}, {182, true}} << true << QStringList{};
    // Either directory item alone raises nothing; the credential warning needs both 181 and 182
    // and no stored login.
    QTest::newRow("corporate directory without authentication") << Items{{181, true}} << false << QStringList{};
    QTest::newRow("corporate directory not offered") << Items{{182, true}} << false << QStringList{};
}

void ErrorInfoModelTest::warningsOfTheConfiguration()
{
    QFETCH(Items, items);
    QFETCH(bool, directoryLogin);
    QFETCH(QStringList, expected);
    TestSupport::Environment env;
    SignedInSession signedIn(items);
    // Credentials live in a local manager handed to a separately built session, so each row
    // decides what is stored; the signed-in session only lends its config and its simulated
    // service.
    Kivo::Utils::Credentials::CredentialsManager credentials;
    if (directoryLogin) {
        Kivo::Utils::Credentials::UserCredentials user("alice@test.example");
        Kivo::Utils::Credentials::CredentialsData login("alice@test.example");
        login.setPassword("a");
        // Stored under the directory search's credentials type, which is what turns the row with
        // credentials from a warning into none.
        user.setData(Kivo::Controllers::Search::LdapContactSearch::CredentialsType, login);
        credentials.updateCredentials(user);
    }
    Kivo::Sessions::SessionManagerBase session("alice@test.example", "Alice Carter",
                                               signedIn.session()->getConfig(), &credentials);
    // The contacts manager is attached to the simulated service before the session is signed in
    // and its sub-sessions start.
    session.contactsManager()->attach(signedIn.service());
    session.setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    // Constructed after setState(SignedIn) and before startSubSessions, so the rows come from the
    // state changes as the sub-sessions start.
    ErrorInfoModel model(&session, nullptr);
    session.startSubSessions(0);
    // Waits for the last sub-session to be Connected before reading the titles, since the rows are
    // computed on those changes.
    QTRY_VERIFY(session.subSessions().last()->getState() == Kivo::Sessions::SubSession::Connected);
    QCOMPARE(titles(model), expected);
}

void ErrorInfoModelTest::desktopShareFollowsItsEnabler_data()
{
    QTest::addColumn<bool>("connectionFailed");
    QTest::addColumn<Items>("items");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("preferences");

    // Every row sets authorization failed; the columns say whether the connection failed too, the
    // expected title and description, and whether the details window offers a Cancel button.
    QTest::newRow("credentials") << false << Items{} << "Desktop share credential error"
                                 << "Your Desktop Share credentials seem to be unavailable or invalid. You can update "
                                    "your credentials from the Preferences."
                                 << true;
    // With item 300 set, the credential text drops its pointer to the Preferences and the details
    // lose the Cancel button.
    QTest::newRow("credentials kept elsewhere")
        << false << Items{{300, true}} << "Desktop share credential error"
        << "Your Desktop Share credentials seem to be unavailable or invalid." << false;
    // With both authorization and connection failed, the unavailable row is shown instead of the
    // credential one.
    QTest::newRow("connection") << true << Items{} << "Desktop share unavailable"
                                << "Unable to start desktop share. Please try again later. If the problem persists, "
                                   "please contact your service provider."
                                << false;
}

void ErrorInfoModelTest::desktopShareFollowsItsEnabler()
{
    QFETCH(bool, connectionFailed);
    QFETCH(Items, items);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(bool, preferences);
    TestSupport::Environment env;
    SignedInSession signedIn(items);
    Kivo::Actions::WebcollabEnabler enabler;
    // Authorization failure is common to all rows; connectionFailed then chooses which of the two
    // warnings appears.
    enabler.setAuthorizationFailed(true);
    enabler.setConnectionFailed(connectionFailed);
    // Known at construction.
    ErrorInfoModel model(signedIn.session(), &enabler);
    QCOMPARE(titles(model), QStringList{title});
    QCOMPARE(model.index(0).data(Qt::StatusTipRole).toString(), description);

    // Opens the details of row 0; the window may appear only later, hence QTRY_COMPARE on the
    // shown count.
    model.showExtendedInfo(0);
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    MessageWindow* details = shownWindows<MessageWindow>().first();
    QCOMPARE(details->windowTitle(), title);
    QCOMPARE(details->findChild<QLabel*>("messageText")->text(), description);
    QVERIFY(buttonOf(details, QDialogButtonBox::Ok));
    // Ok is always present, while Cancel is present exactly when the preferences column is true.
    QCOMPARE(buttonOf(details, QDialogButtonBox::Cancel) != nullptr, preferences);

    // Repaired: the row goes, and its details with it.
    QPointer<MessageWindow> guard(details);
    enabler.setAuthorizationFailed(false);
    enabler.setConnectionFailed(false);
    // The row is removed synchronously on the enabler change, while the window's destruction is
    // awaited: QPointer turns null once it is deleted.
    QCOMPARE(model.rowCount(), 0);
    QTRY_VERIFY(!guard);
}

void ErrorInfoModelTest::outlookThatIsNotThere()
{
    TestSupport::Environment env;
    // Outlook contact search is switched on in the user settings and the shared simulated service
    // reports Outlook missing, both before the session exists.
    TestSupport::writeUserSettings({{Kivo::Outlook::OutlookIntegration::ContactSearchKey, true}});
    Kivo::Simulation::Service::shared().setOutlookInstalled(false);
    SignedInSession signedIn({{180, true}});
    ErrorInfoModel model(signedIn.session(), nullptr);
    // Known once the detection has run.
    QTRY_COMPARE(titles(model), QStringList{"Outlook not detected"});

    // The user switches the Outlook features off.
    TestSupport::writeUserSettings({{Kivo::Outlook::OutlookIntegration::ContactSearchKey, false}});
    // preferencesChanged tells the integration the settings changed; the row is then gone at once,
    // without QTRY.
    signedIn.session()->outlookContactsIntegration()->preferencesChanged();
    QCOMPARE(model.rowCount(), 0);
    // Restores the shared simulated service, which later tests use too, to report Outlook
    // installed.
    Kivo::Simulation::Service::shared().setOutlookInstalled(true);
}

void ErrorInfoModelTest::readOnlyContactList()
{
    TestSupport::Environment env;
    SignedInSession signedIn({});
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    // Flipped after the model exists, so the row arrives through a notification and must be
    // awaited.
    signedIn.service().setContactListReadOnly(true);
    QTRY_COMPARE(titles(model), QStringList{"Contact list version mismatch"});
    QCOMPARE(model.index(0).data(Qt::StatusTipRole).toString(),
             QString("Contact list version mismatch - contact list is read only."));
    // A recomputation keeps it while the list stays read-only.
    recompute(signedIn.session());
    QCOMPARE(model.rowCount(), 1);
    signedIn.service().setContactListReadOnly(false);
    // Clearing the flag takes the row away, again through a notification.
    QTRY_COMPARE(model.rowCount(), 0);
}

void ErrorInfoModelTest::callLogThatCannotBeFetched()
{
    TestSupport::Environment env;
    SignedInSession signedIn({});
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    Kivo::Vyx::VyxCallHistoryController* history = signedIn.session()->vyxCallHistoryController();
    const Kivo::Simulation::ServiceFailure unavailable{5, 503, "Service Unavailable"};
    // Only the next call-log request fails, so the first fetch raises the warning and the second
    // one succeeds and clears it.
    QVERIFY(Kivo::Simulation::Control(signedIn.service())
                .failNextServiceRequest(Kivo::Simulation::ServiceRequest::CallLog, unavailable));
    history->fetchCallLogs();
    QTRY_COMPARE(titles(model), QStringList{"Error retrieving history"});
    QCOMPARE(model.index(0).data(Qt::StatusTipRole).toString(),
             QString("Unable to retrieve updated call logs. Please check your network connection."));
    // The next fetch that comes through takes the warning away.
    history->fetchCallLogs();
    QTRY_COMPARE(model.rowCount(), 0);
}

void ErrorInfoModelTest::historyRetrievalFollowsTheCallLog()
{
    TestSupport::Environment env;
    SignedInSession signedIn({});
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    Kivo::Vyx::VyxCallHistoryController* history = signedIn.session()->vyxCallHistoryController();
    QVERIFY(history);
    Kivo::Simulation::Control control(signedIn.service());
    // Sub-sessions are started so the server link is up before it is dropped.
    signedIn.session()->startSubSessions(0);
    // Here the fetch fails because the server link is down rather than through an injected
    // failure; other rows may appear for the lost link, so the test looks the row up by title.
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(!signedIn.service().isLinkUp(Kivo::Simulation::Service::ServerLink));
    history->fetchCallLogs();
    QTRY_VERIFY(titles(model).contains("Error retrieving history"));
    const int row = titles(model).indexOf("Error retrieving history");
    QCOMPARE(model.index(row).data(Qt::StatusTipRole).toString(),
             QString("Unable to retrieve updated call logs. Please check your network connection."));
    // The next call log that arrives takes the warning away.
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(signedIn.service().isLinkUp(Kivo::Simulation::Service::ServerLink));
    history->fetchCallLogs();
    QTRY_VERIFY(!titles(model).contains("Error retrieving history"));
}

void ErrorInfoModelTest::lostConnectionIsNamed_data()
{
    using Kivo::Simulation::Service;
    QTest::addColumn<Items>("items");
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    // Each row names the link to drop and the single title and description expected; an empty
    // title means the model must stay empty.
    QTest::newRow("calls") << Items{} << int(Service::CallsLink) << "Calls unavailable"
                           << "Calling is unavailable. Please check your network connection and ensure that SIP is "
                              "allowed.";
    QTest::newRow("chat") << Items{} << int(Service::ChatLink) << "Chat unavailable"
                          << "Chat is unavailable. Please check your network connection and ensure that XMPP is "
                             "allowed.";
    // With the call settings item the server loss names events in general; with only calling from
    // phone it names that feature alone.
    QTest::newRow("server, with call settings") << Items{{ErrorInfoModel::CallSettingsItem, true}}
                                                << int(Service::ServerLink) << "Some events are unavailable"
                                                << "Call settings and calling from phone is unavailable. Please "
                                                   "check your network connection.";
    QTest::newRow("server, calling from phone only")
        << Items{{ErrorInfoModel::CallFromPhoneItem, true}} << int(Service::ServerLink)
        << "Calling from phone unavailable"
        << "Calling from phone is unavailable. Please check your network connection and ensure that your account is "
           "properly provisioned.";
    // Nothing configured uses the server link, so losing it raises no row.
    QTest::newRow("server, used by nothing") << Items{} << int(Service::ServerLink) << QString() << QString();
}

// Each connection that goes is named in the banner, with what it takes away.
void ErrorInfoModelTest::lostConnectionIsNamed()
{
    QFETCH(Items, items);
    QFETCH(int, link);
    QFETCH(QString, title);
    QFETCH(QString, description);
    TestSupport::Environment env;
    SignedInSession signedIn(items);
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    signedIn.session()->startSubSessions(0);
    QTRY_VERIFY(signedIn.session()->subSessions().last()->getState() == Kivo::Sessions::SubSession::Connected);
    // The model is empty once all sub-sessions connect, so any row afterwards comes from the
    // injected loss.
    QCOMPARE(titles(model), QStringList{});
    Kivo::Simulation::Control control(signedIn.service());
    QVERIFY(control.injectLinkLost(link));
    QTRY_VERIFY(!signedIn.service().isLinkUp(link));
    // An absence cannot be awaited with QTRY, so the test waits a fixed 50 ms and checks that the
    // model is still empty.
    if (title.isEmpty()) {
        QTest::qWait(50);
        QCOMPARE(titles(model), QStringList{});
        return;
    }
    QTRY_COMPARE(titles(model), QStringList{title});
    QCOMPARE(model.index(0).data(Qt::StatusTipRole).toString(), description);
    // Restoring the same link must take the row away again.
    QVERIFY(control.injectLinkRestored(link));
    QTRY_COMPARE(titles(model), QStringList{});
}

void ErrorInfoModelTest::brokenConnectionIsUnavailableWhileItReconnects()
{
    TestSupport::Environment env;
    SignedInSession signedIn({});
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    // A standalone SIP sub-session that the session does not own, used only as the argument to the
    // model's slot.
    Kivo::Sessions::SubSession calls(Kivo::Sessions::SubSession::Sip, "sip.test.example");
    // The model's own question, as its slot answers it.
    const auto available = [&model, &calls] {
        bool answer = false;
        const Kivo::Sessions::SubSession* asked = &calls;
        // isSessionAvailable is invoked by name through the meta-object, with a direct connection
        // so the answer is written before invokeMethod returns.
        QMetaObject::invokeMethod(&model, "isSessionAvailable", Qt::DirectConnection, Q_RETURN_ARG(bool, answer),
                                  Q_ARG(const Kivo::Sessions::SubSession*, asked));
        return answer;
    };
    // A sub-session never started counts as available, and so does a started one; only a failed
    // one that is reconnecting does not.
    QVERIFY(available());
    calls.start();
    QVERIFY(available());
    calls.fail();
    QVERIFY(calls.isReconnecting());
    QVERIFY(!available());
    // Starting again clears the reconnecting state, and the sub-session is available once more.
    calls.start();
    QVERIFY(!calls.isReconnecting());
    QVERIFY(available());
}

void ErrorInfoModelTest::lostNetworkIsNamedWhileTheSessionReconnects()
{
    TestSupport::Environment env;
    SignedInSession signedIn({});
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    signedIn.session()->startSubSessions(0);
    QTRY_VERIFY(signedIn.session()->subSessions().last()->getState() == Kivo::Sessions::SubSession::Connected);
    Kivo::Simulation::Control control(signedIn.service());
    // Chat is dropped first so the test can see the network warning replace it and the chat row
    // come back afterwards.
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ChatLink));
    QTRY_COMPARE(titles(model), QStringList{"Chat unavailable"});

    // The one warning while the session reconnects names the network, not each connection.
    QVERIFY(control.injectNetworkLost());
    QTRY_COMPARE(titles(model), QStringList{"Network connection lost"});
    // The calls link going down confirms the network loss reached every link, yet the single
    // network row still stands alone.
    QTRY_VERIFY(!signedIn.service().isLinkUp(Kivo::Simulation::Service::CallsLink));
    QCOMPARE(titles(model), QStringList{"Network connection lost"});
    QCOMPARE(model.index(0).data(Qt::StatusTipRole).toString(),
             QString("All network based features are unavailable. Please check your network connection."));
    // Back, with the connections that went with it; the chat stays lost.
    QVERIFY(control.injectNetworkRestored());
    QTRY_COMPARE(titles(model), QStringList{"Chat unavailable"});
}

void ErrorInfoModelTest::conversationLimit()
{
    TestSupport::Environment env;
    SignedInSession signedIn({});
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    CallLimit limit;
    // The model hears nothing of CallLimit otherwise, so its enable signal is wired to the slot
    // here by signature.
    QVERIFY(connect(&limit, SIGNAL(enable(const Kivo::Actions::Enabler*)), &model,
                    SLOT(allowedToStartNewCommsSessionChanged())));
    // setReached emits enable directly, so the row exists as soon as setReached returns.
    limit.setReached(true);
    QCOMPARE(titles(model), QStringList{"No new communications allowed"});
    // Only a sender that is an enabler is asked.
    QMetaObject::invokeMethod(&model, "allowedToStartNewCommsSessionChanged");
    // Invoked with no sender, the slot leaves the existing row as it is.
    QCOMPARE(model.rowCount(), 1);
    // Every recomputation drops it; the limit reports again when it still holds.
    recompute(signedIn.session());
    QCOMPARE(model.rowCount(), 0);
    // The limit set and then lifted in turn ends with no row: a lifted limit shows no warning.
    limit.setReached(true);
    limit.setReached(false);
    QCOMPARE(model.rowCount(), 0);
}

void ErrorInfoModelTest::existingWarningIsNeverReplaced()
{
    TestSupport::Environment env;
    SignedInSession signedIn({{181, true}, {182, true}});
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    Kivo::Controllers::Search::LdapContactSearch* ldap = signedIn.session()->ldapContactSearch();
    QVERIFY(ldap);
    // A search without credentials is refused by the directory.
    QSignalSpy failed(ldap, &Kivo::Controllers::Search::LdapContactSearch::authFailed);
    ldap->search(Kivo::Controllers::Search::ContactSearchData("bo*", 10, 0, nullptr), false);
    // wait() runs the event loop until authFailed arrives or its default timeout ends, and QVERIFY
    // fails the test in the second case.
    QVERIFY(failed.wait());
    QCOMPARE(titles(model), QStringList{"Corporate Directory (LDAP) Error"});
    // The recomputation wants the same kind under another title: the first row stays.
    recompute(signedIn.session());
    QCOMPARE(titles(model), QStringList{"Corporate Directory (LDAP) Error"});
    // The logged "Creating." shows the recomputation reached row creation, and still the earlier
    // title stays.
    QVERIFY(env.logs().contains("Creating."));
}

void ErrorInfoModelTest::moreShowsOneWindowAndOpensPreferencesOnce()
{
    TestSupport::Environment env;
    SignedInSession signedIn({{181, true}, {182, true}, {160, true}});
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    recompute(signedIn.session());
    // Rows keep the order in which the recomputation adds them: the emergency warning at row 0,
    // the directory warning at row 1.
    QCOMPARE(titles(model), (QStringList{"Emergency calls unavailable", "Corporate directory credential error"}));
    QSignalSpy preferences(signedIn.session()->commsSessionController(),
                           &Kivo::Controllers::CommsSessionController::preferenceActivated);

    // A warning without a way into the preferences offers only Ok.
    model.showExtendedInfo(0);
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    QVERIFY(!buttonOf(shownWindows<MessageWindow>().first(), QDialogButtonBox::Cancel));
    shownWindows<MessageWindow>().first()->close();
    QTRY_VERIFY(shownWindows<MessageWindow>().isEmpty());

    // Two rounds show that the preferences request fires once per Ok click, not once per
    // showExtendedInfo call.
    for (int round = 1; round <= 2; ++round) {
        // Asking twice for row 1 still yields one window, and row 5, past the last row, opens
        // nothing.
        model.showExtendedInfo(1);
        model.showExtendedInfo(1);
        model.showExtendedInfo(5);
        QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
        MessageWindow* details = shownWindows<MessageWindow>().first();
        QCOMPARE(details->windowTitle(), QString("Corporate directory credential error"));
        // For this warning Ok is what asks for the preferences, so the spy grows by one per round
        // and the window closes.
        QTest::mouseClick(buttonOf(details, QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(preferences.count(), round);
        // The signal's first argument must be 3 in both rounds.
        QCOMPARE(preferences.last().first().toInt(), 3);
        QTRY_VERIFY(shownWindows<MessageWindow>().isEmpty());
    }
}

void ErrorInfoModelTest::textsFollowTheLanguage()
{
    TestSupport::Environment env;
    SignedInSession signedIn({{160, true}});
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    recompute(signedIn.session());
    // The spy starts before the translator is installed, so it counts only the change that the
    // language switch causes.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The translator for the model's context prefixes each text with "~", which lets the test tell
    // translated texts from the originals.
    TestSupport::MarkingTranslator translator("Models::ErrorInfoModel");
    QCoreApplication::installTranslator(&translator);
    QTRY_COMPARE(titles(model), QStringList{"~Emergency calls unavailable"});
    QCOMPARE(model.index(0).data(Qt::StatusTipRole).toString(),
             QString("~Emergency calls are not supported. Please use another phone."));
    // Exactly one dataChanged signal accompanies the switch for this single row.
    QCOMPARE(changed.count(), 1);
    QCoreApplication::removeTranslator(&translator);
    // Removing the translator brings back the untranslated texts, again without rebuilding the
    // rows.
    QTRY_COMPARE(titles(model), QStringList{"Emergency calls unavailable"});
}

void ErrorInfoModelTest::bannerShowsTheRows()
{
    TestSupport::Environment env;
    SignedInSession signedIn({{181, true}, {182, true}, {160, true}});
    signedIn.session()->setState(Kivo::Sessions::SessionManagerBase::SignedIn);
    ErrorInfoModel model(signedIn.session(), nullptr);
    QML::Window window(false);
    // The banner QML finds the model through the context property errorInfoModel, so it must be
    // set before loadQML.
    window.view()->rootContext()->setContextProperty("errorInfoModel", &model);
    QVERIFY(window.loadQML("qrc:/mainmodels/error_banner.qml"));
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QQuickItem* root = SceneItems::named(window.view()->rootObject(), "errorInfo");
    QVERIFY(root);
    // The banner fills the window's width and has zero height while the model is empty.
    QCOMPARE(root->width(), 400.0);
    QCOMPARE(root->height(), 0.0);

    recompute(signedIn.session());
    // Two rows make the banner 40 high, 20 per row, as the later drop to 20.0 with one row left
    // confirms.
    QTRY_COMPARE(root->height(), 40.0);
    // Rows are named errorRow followed by their index, so errorRow1 is the second row, the
    // directory warning.
    QQuickItem* second = SceneItems::named(root, "errorRow1");
    QVERIFY(second);
    QCOMPARE(SceneItems::named(second, "errorTitle")->property("text").toString(),
             QString("Corporate directory credential error"));
    QQuickItem* more = SceneItems::named(second, "moreLink");
    QVERIFY(more->isVisible());
    QCOMPARE(more->property("text").toString(), QString("More"));

    // Clicking the More link of row 1 opens that row's details, as showExtendedInfo(1) does.
    QVERIFY(SceneItems::click(window.view(), more));
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    QCOMPARE(shownWindows<MessageWindow>().first()->windowTitle(), QString("Corporate directory credential error"));

    // A warning that goes takes its line with it.
    QVERIFY(QMetaObject::invokeMethod(&model, "ldapQueryAuthenticationFixed"));
    QTRY_COMPARE(root->height(), 20.0);
    QTRY_VERIFY(shownWindows<MessageWindow>().isEmpty());
}

// QTEST_MAIN supplies main, creating the application object and running each test slot in
// declaration order; the moc include is needed because the test class is declared in this .cpp.
QTEST_MAIN(ErrorInfoModelTest)
#include "tst_error_info_model.moc"
