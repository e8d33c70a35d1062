/*
 * Tests the presence request dialog against a simulated signed-in service. Requests are injected
 * from addresses and appear as rows of the dialog's model. Each row's requester is then looked up
 * in the directory one search at a time, and pendingSynchronizations counts the look-ups that are
 * running or waiting. The window shows when requests arrive, is one 50 px row per request plus
 * fixed spacing in height, and hides when it is closed or its last request is answered. It keeps
 * the place it was opened at or moved to. Answers from the window, from declinePresenceRequest or
 * from another device each remove the row.
 */
#include "libqml/components/presencerequest/presence_request_dialog.h"

#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "Utils/windowmanager.h"
#include "libqml/window/qml_view.h"
#include "support/signed_in_session.h"
#include "support/test_environment.h"

#include <Kivo/Controllers/ContactSearchController.h>
#include <Kivo/Models/Roles.h>
#include <Kivo/Simulation/Control.h>

#include <QPointer>
#include <QQuickItem>
#include <QtTest>

using Kivo::Contacts::IContact;
using QML::PresenceRequestDialog;

namespace {

// Alice is the signed-in user and already has Bob as a contact. Dev, Erin and Femi are other
// accounts of the domain; they can send requests and be found by the directory search, and Femi
// has no presence.
const QByteArray Accounts = R"({ "accounts": [
  { "user": "alice@test.example", "password": "a", "displayName": "Alice Carter", "domain": "test.example",
    "presence": 7, "contacts": [
      { "id": 1, "name": "Bob Lind", "address": "bob@test.example", "group": "Team" } ] },
  { "user": "dev@test.example", "password": "d", "displayName": "Dev Patel", "domain": "test.example", "presence": 7 },
  { "user": "erin@test.example", "password": "e", "displayName": "Erin Moss", "domain": "test.example", "presence": 4 },
  { "user": "femi@test.example", "password": "f", "displayName": "Femi Ade", "domain": "test.example" } ] })";

// Can return null before the QML has created the item, which is why the tests poll for buttons
// before clicking them.
QQuickItem* sceneItem(const PresenceRequestDialog& dialog, const QString& name)
{
    return SceneItems::named(dialog.view()->rootObject(), name);
}

// Collects each row's contact display name in model order. A row whose contact is missing reads as
// an empty string, and so does a row whose look-up has not yet finished, as the first test shows.
QStringList requestNames(const PresenceRequestDialog& dialog)
{
    QStringList names;
    for (int row = 0; row < dialog.model()->rowCount(); ++row) {
        const auto* request = qobject_cast<IContact*>(
            dialog.model()->index(row, 0).data(Kivo::Models::Roles::Contact).value<QObject*>());
        names.append(request ? request->getDisplayName() : QString());
    }
    return names;
}

} // namespace

class PresenceRequestDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestsArrivingTogetherAreLookedUpOneAfterTheOther();
    void aLookUpThatEndsBadlyLetsTheNextOneRun_data();
    void aLookUpThatEndsBadlyLetsTheNextOneRun();
    void lookUpsThatCannotStartAreSkipped();
    void windowFitsItsRequestsAndGoesWhenNoneIsLeft();
    void closingOnlyHidesUntilTheNextRequest();
    void opensCentredOnceAndStaysWhereItIsPut();
    void acceptingAddsTheRequesterDecliningDoesNot();
    void requestAnsweredOnAnotherDeviceLeaves_data();
    void requestAnsweredOnAnotherDeviceLeaves();

private:
    bool inject(const QStringList& from);

    std::unique_ptr<TestSupport::Environment> m_Environment;
    std::unique_ptr<SignedInSession> m_Session;
    std::unique_ptr<PresenceRequestDialog> m_Dialog;
};

void PresenceRequestDialogTest::initTestCase()
{
    QmlTestSetup::prepare();
}

void PresenceRequestDialogTest::init()
{
    m_Environment = std::make_unique<TestSupport::Environment>();
    // Each test signs in afresh with the accounts above, so no request or contact from one test
    // reaches the next.
    m_Session = std::make_unique<SignedInSession>(QHash<int, QVariant>{{361, true}}, Accounts);
    // The dialog must load its QML without errors and stay hidden until requests arrive.
    m_Dialog = std::make_unique<PresenceRequestDialog>(m_Session->session(), m_Session->contacts(), false);
    QVERIFY(m_Dialog->view()->errors().isEmpty());
    QVERIFY(!m_Dialog->isVisible());
}

void PresenceRequestDialogTest::cleanup()
{
    m_Dialog.reset();
    m_Session.reset();
    m_Environment.reset();
}

bool PresenceRequestDialogTest::inject(const QStringList& from)
{
    // Returns whether the simulated service took the requests. The dialog receives them later, so
    // callers wait for rowsInserted or poll.
    return Kivo::Simulation::Control(m_Session->service()).injectPresenceRequests(from);
}

void PresenceRequestDialogTest::requestsArrivingTogetherAreLookedUpOneAfterTheOther()
{
    QSignalSpy searches(m_Session->session()->contactSearchController(),
                        &Kivo::Controllers::ContactSearchController::searchFinished);
    QSignalSpy inserted(m_Dialog->model(), &QAbstractItemModel::rowsInserted);
    // Two requests injected together arrive as a single insertion that holds both rows.
    QVERIFY(inject({"dev@test.example", "erin@test.example"}));
    QVERIFY(inserted.wait());
    QCOMPARE(inserted.count(), 1);
    // One look-up runs, the second waits for it.
    QCOMPARE(m_Dialog->pendingSynchronizations(), 2);
    QVERIFY(searches.wait());
    QCOMPARE(searches.count(), 1);
    // After the first search only Dev's row has a name. Erin's row stays empty until the second
    // search, which starts only after the first has ended.
    QCOMPARE(requestNames(*m_Dialog), QStringList({"Dev Patel", QString()}));
    QTRY_COMPARE(m_Dialog->pendingSynchronizations(), 0);
    QCOMPARE(searches.count(), 2);
    QCOMPARE(requestNames(*m_Dialog), QStringList({"Dev Patel", "Erin Moss"}));
}

void PresenceRequestDialogTest::aLookUpThatEndsBadlyLetsTheNextOneRun_data()
{
    QTest::addColumn<QStringList>("from");
    QTest::addColumn<int>("declined");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<QStringList>("names");

    // The directory does not know the first requester.
    QTest::newRow("no match") << QStringList({"zed@elsewhere.example", "erin@test.example"}) << -1 << false
                              << QStringList({QString(), "Erin Moss"});
    // The second request is answered while it is looked up: its contact is gone when the
    // look-up ends, and the third still runs.
    QTest::newRow("contact gone meanwhile")
        << QStringList({"dev@test.example", "erin@test.example", "femi@test.example"}) << 1 << false
        << QStringList({"Dev Patel", "Femi Ade"});
    // The second request is answered on another device while the first is still looked up:
    // its look-up cannot start when its turn comes, and the third still runs.
    QTest::newRow("answered elsewhere before its turn")
        << QStringList({"dev@test.example", "erin@test.example", "femi@test.example"}) << 1 << true
        << QStringList({"Dev Patel", "Femi Ade"});
}

void PresenceRequestDialogTest::aLookUpThatEndsBadlyLetsTheNextOneRun()
{
    QFETCH(QStringList, from);
    QFETCH(int, declined);
    QFETCH(bool, elsewhere);
    QFETCH(QStringList, names);

    QSignalSpy inserted(m_Dialog->model(), &QAbstractItemModel::rowsInserted);
    QVERIFY(inject(from));
    QVERIFY(inserted.wait());
    // declined is the row answered while look-ups are still running, or -1 when no row is
    // answered.
    if (declined >= 0) {
        auto* request = qobject_cast<IContact*>(
            m_Dialog->model()->index(declined, 0).data(Kivo::Models::Roles::Contact).value<QObject*>());
        QVERIFY(request);
        if (elsewhere) {
            // The other device's answer comes in before the first look-up has ended.
            QCOMPARE(m_Dialog->pendingSynchronizations(), from.size());
            emit m_Session->service().presenceRequestAnswered(
                request->getProperty(Kivo::Contacts::Properties::Jid).toString());
            // The answered row leaves the model at once, before its look-up's turn comes.
            QCOMPARE(m_Dialog->model()->rowCount(), from.size() - 1);
        } else {
            request->declinePresenceRequest();
        }
    }
    // However a look-up ended, the count must reach zero, so no later request is left waiting
    // behind it.
    QTRY_COMPARE(m_Dialog->pendingSynchronizations(), 0);
    QTRY_COMPARE(requestNames(*m_Dialog), names);
}

void PresenceRequestDialogTest::lookUpsThatCannotStartAreSkipped()
{
    // Without a session there is no directory to ask: nothing is left waiting.
    PresenceRequestDialog sessionless(nullptr, m_Session->contacts(), false);
    // The spy watches the session's dialog. The sessionless dialog still gets all three rows but
    // never starts a look-up.
    QSignalSpy inserted(m_Dialog->model(), &QAbstractItemModel::rowsInserted);
    QVERIFY(inject({"dev@test.example", "erin@test.example", "femi@test.example"}));
    QVERIFY(inserted.wait());
    QCOMPARE(sessionless.pendingSynchronizations(), 0);
    QCOMPARE(sessionless.model()->rowCount(), 3);
    // The working dialog counts all three as pending before searching them one after another.
    QCOMPARE(m_Dialog->pendingSynchronizations(), 3);
    QTRY_COMPARE(m_Dialog->pendingSynchronizations(), 0);
    // Requests reach the window that is there when they arrive: one made later (the service
    // sends the waiting ones once the session's windows are made) looks nothing up.
    PresenceRequestDialog late(m_Session->session(), m_Session->contacts(), false);
    QCOMPARE(late.pendingSynchronizations(), 0);
    QVERIFY(!late.isVisible());
}

void PresenceRequestDialogTest::windowFitsItsRequestsAndGoesWhenNoneIsLeft()
{
    QVERIFY(inject({"dev@test.example"}));
    QTRY_VERIFY(m_Dialog->isVisible());
    QCOMPARE(m_Dialog->windowTitle(), QString("Presence Request"));
    QCOMPARE(m_Dialog->itemHeight(), 50);
    // The dialog adds 3 + 20 + 4 + 3 = 30 px of spacing around its rows, so one request gives 80
    // px and two give 130 px.
    const int spacing = 3 + 20 + 4 + 3;
    QCOMPARE(m_Dialog->heightExtraSpacing(), spacing);
    QCOMPARE(m_Dialog->height(), 50 + spacing);
    QCOMPARE(sceneItem(*m_Dialog, "heading")->property("text").toString(),
             QString("The following user wants to share presence information with you:"));

    // At two requests the heading switches to the plural wording.
    QVERIFY(inject({"erin@test.example"}));
    QTRY_COMPARE(m_Dialog->height(), 2 * 50 + spacing);
    QCOMPARE(sceneItem(*m_Dialog, "heading")->property("text").toString(),
             QString("The following users want to share presence information with you:"));

    // Answered with the user's clicks, the window shrinks and then goes.
    QTRY_VERIFY(sceneItem(*m_Dialog, "declineButton1"));
    // Declining row 1 first leaves row 0 where it is, so declineButton0 still names Dev's row
    // afterwards.
    SceneItems::click(m_Dialog->view(), sceneItem(*m_Dialog, "declineButton1"));
    QTRY_COMPARE(m_Dialog->height(), 50 + spacing);
    SceneItems::click(m_Dialog->view(), sceneItem(*m_Dialog, "declineButton0"));
    QTRY_VERIFY(!m_Dialog->isVisible());
    QCOMPARE(m_Dialog->model()->rowCount(), 0);
}

void PresenceRequestDialogTest::closingOnlyHidesUntilTheNextRequest()
{
    QVERIFY(inject({"dev@test.example"}));
    QTRY_VERIFY(m_Dialog->isVisible());
    // close() returns false, which means the widget reports it was not closed. The window is still
    // hidden and the request stays in the model, and the next request shows the window again with
    // both rows.
    QVERIFY(m_Dialog->close() == false);
    QVERIFY(!m_Dialog->isVisible());
    QCOMPARE(m_Dialog->model()->rowCount(), 1);

    QVERIFY(inject({"erin@test.example"}));
    QTRY_VERIFY(m_Dialog->isVisible());
    QCOMPARE(m_Dialog->model()->rowCount(), 2);
}

void PresenceRequestDialogTest::opensCentredOnceAndStaysWhereItIsPut()
{
    // Where the program opens any dialog of that size: across the middle of the screen.
    const QRect area = Utils::WindowManager::availableGeometry();
    // Sizes a throwaway widget like the dialog and lets WindowManager place it the way the program
    // places its dialogs. The real dialog must then be within 4 px of that spot, with its
    // horizontal centre within 4 px of the area's centre.
    const auto centred = [this, area] {
        QWidget dialog;
        dialog.resize(m_Dialog->size());
        Utils::WindowManager::placeWindow(&dialog);
        // Up to the frame's few pixels, which a window gets only once it is made.
        const QPoint offset = m_Dialog->pos() - dialog.pos();
        return qAbs(offset.x()) <= 4 && qAbs(offset.y()) <= 4
               && qAbs(m_Dialog->geometry().center().x() - area.center().x()) <= 4;
    };
    QVERIFY(inject({"dev@test.example"}));
    QTRY_VERIFY(m_Dialog->isVisible());
    QVERIFY2(centred(), qPrintable(QString("%1,%2").arg(m_Dialog->x()).arg(m_Dialog->y())));

    // Moved by the user, it grows in place with the next request.
    m_Dialog->move(area.topLeft() + QPoint(20, 30));
    QVERIFY(inject({"erin@test.example"}));
    QTRY_COMPARE(m_Dialog->model()->rowCount(), 2);
    // At 2 * 50 + 30 = 130 px the dialog has grown while keeping its top-left corner where the
    // user put it.
    QTRY_COMPARE(m_Dialog->height(), 2 * 50 + 3 + 20 + 4 + 3);
    QCOMPARE(m_Dialog->pos(), area.topLeft() + QPoint(20, 30));

    // Closed by the user, or gone with its last request answered, it comes back where the
    // user left it, not across the middle again.
    m_Dialog->close();
    QVERIFY(inject({"femi@test.example"}));
    QTRY_VERIFY(m_Dialog->isVisible());
    QCOMPARE(m_Dialog->pos(), area.topLeft() + QPoint(20, 30));
    // Declines row 0 until no rows remain, waiting for each removal so that row 0 always names a
    // request that is still open.
    while (m_Dialog->model()->rowCount() > 0) {
        const int before = m_Dialog->model()->rowCount();
        auto* request = qobject_cast<IContact*>(
            m_Dialog->model()->index(0, 0).data(Kivo::Models::Roles::Contact).value<QObject*>());
        QVERIFY(request);
        request->declinePresenceRequest();
        QTRY_COMPARE(m_Dialog->model()->rowCount(), before - 1);
    }
    QTRY_VERIFY(!m_Dialog->isVisible());
    // zed is unknown to the directory, yet the request still reopens the window at the user's
    // spot.
    QVERIFY(inject({"zed@elsewhere.example"}));
    QTRY_VERIFY(m_Dialog->isVisible());
    QCOMPARE(m_Dialog->pos(), area.topLeft() + QPoint(20, 30));
}

void PresenceRequestDialogTest::acceptingAddsTheRequesterDecliningDoesNot()
{
    Kivo::Contacts::Contacts* contacts = m_Session->contacts().data();
    QSignalSpy added(contacts, &Kivo::Contacts::Contacts::contactAdded);
    QVERIFY(inject({"dev@test.example", "erin@test.example"}));
    // Both look-ups end before any answer, so the accepted contact carries Dev's looked-up name.
    QTRY_COMPARE(m_Dialog->pendingSynchronizations(), 0);
    QTRY_VERIFY(sceneItem(*m_Dialog, "acceptButton0"));
    SceneItems::click(m_Dialog->view(), sceneItem(*m_Dialog, "acceptButton0"));
    // Accepting row 0, Dev's request, adds him to the contact list.
    QVERIFY(added.wait());
    IContact* dev = contacts->findByAddress("dev@test.example");
    QVERIFY(dev);
    QCOMPARE(dev->getDisplayName(), QString("Dev Patel"));
    // Both ways: the requester's presence shows in the list.
    QCOMPARE(dev->presenceState(), 7);
    QTRY_COMPARE(m_Dialog->model()->rowCount(), 1);

    SceneItems::click(m_Dialog->view(), sceneItem(*m_Dialog, "declineButton0"));
    QTRY_VERIFY(!m_Dialog->isVisible());
    QVERIFY(!contacts->findByAddress("erin@test.example"));
    QCOMPARE(added.count(), 1);
    // After both answers the service holds no open requests.
    QVERIFY(m_Session->service().presenceRequests().isEmpty());
}

void PresenceRequestDialogTest::requestAnsweredOnAnotherDeviceLeaves_data()
{
    QTest::addColumn<QString>("asking");
    QTest::addColumn<QString>("answered");
    QTest::addColumn<bool>("accepted");
    // The address in the request and the address in the answer differ only in letter case, and the
    // dialog must still match them.
    QTest::newRow("declined, same case") << "dev@test.example" << "dev@test.example" << false;
    QTest::newRow("declined, answered in capitals") << "dev@test.example" << "DEV@TEST.EXAMPLE" << false;
    QTest::newRow("accepted, asked in capitals") << "Dev@Test.Example" << "dev@test.example" << true;
    QTest::newRow("accepted, mixed both ways") << "dEv@test.EXAMPLE" << "Dev@TEST.example" << true;
}

// The user answers on another device: the request leaves this one too, whatever case either
// device writes the address in, and the other request stays.
void PresenceRequestDialogTest::requestAnsweredOnAnotherDeviceLeaves()
{
    QFETCH(QString, asking);
    QFETCH(QString, answered);
    QFETCH(bool, accepted);
    QVERIFY(inject({asking, "erin@test.example"}));
    QTRY_COMPARE(m_Dialog->model()->rowCount(), 2);
    QTRY_COMPARE(m_Dialog->pendingSynchronizations(), 0);
    QVERIFY(m_Dialog->isVisible());

    QPointer<IContact> request;
    // Picks whichever row is not Erin's, so the test depends neither on row order nor on the case
    // of the asking address.
    for (int row = 0; row < m_Dialog->model()->rowCount(); ++row) {
        auto* each = qobject_cast<IContact*>(
            m_Dialog->model()->index(row, 0).data(Kivo::Models::Roles::Contact).value<QObject*>());
        if (each && each->getDisplayName() != "Erin Moss")
            request = each;
    }
    QVERIFY(request);
    // Answers through the service as another device would, writing the address in that device's
    // case.
    QVERIFY(m_Session->service().answerPresenceRequest(answered, accepted, 0));
    QTRY_COMPARE(m_Dialog->model()->rowCount(), 1);
    // Nothing is kept of it.
    QTRY_VERIFY(!request);
    QCOMPARE(requestNames(*m_Dialog), QStringList({"Erin Moss"}));
    QVERIFY(m_Dialog->isVisible());
    // An accepted answer leaves Dev findable by his lower-case address, and a declined one leaves
    // no such contact.
    QTRY_COMPARE(m_Session->contacts()->findByAddress("dev@test.example") != nullptr, accepted);
}

QTEST_MAIN(PresenceRequestDialogTest)
#include "tst_presence_request_dialog.moc"
