// The Team Telephony window: closing only hides it (after a confirmation the user can switch
// off), it goes beside the main window on any screen, grows with the team, comes forward
// when a line rings, and its rows pick calls up and take calls dropped on them.
#include "libqml/components/blf_window/blf_window.h"
#include "Utils/blf_selection_handler.h"
#include "Dialogs/message_window.h"
#include "Dialogs/password_change_notification.h"
#include "Dialogs/simple_credentials_dialog.h"
#include "Dialogs/team_telephony_close_dialog.h"
#include "Providers/factory.h"
#include "Utils/blf_call_alert_handler.h"
#include "common/constants.h"
#include "libqml/window/qml_view.h"
#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "support/test_environment.h"
#include "support/user_settings.h"
#include "ui/pc/blf_fixture.h"

#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/Models/Roles.h>

#include <functional>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QWindow>
#include <QCheckBox>
#include <QMimeData>
#include <QQmlComponent>
#include <QPointer>
#include <QPushButton>
#include <QResource>
#include <QStandardItemModel>
#include <QtTest>

using BlfFixture::Team;
using Kivo::Contacts::IContact;
namespace Key = Constants::SettingsKey;

namespace {

// A list of `count` team members, each a contact row as the engine's models give them.
class Members : public QStandardItemModel
{
public:
    // Names are generated: with a count of 3 the members are "Member 01", "Member 02" and "Member
    // 03".
    explicit Members(int count)
    {
        for (int i = 0; i < count; ++i)
            add();
    }

    explicit Members(const QStringList& names)
    {
        for (const QString& name : names)
            add(name);
    }

    void add(const QString& name = QString())
    {
        // Ids come from the row count, so they run 1, 2, 3 in the order the members are added. A
        // generated name pads the id to two decimal digits with '0', so id 7 becomes "Member 07".
        const int id = rowCount() + 1;
        // The contact is parented to the model, so it is destroyed together with the model.
        auto* contact =
            new IContact(id, name.isEmpty() ? QStringLiteral("Member %1").arg(id, 2, 10, QLatin1Char('0')) : name, this);
        auto* item = new QStandardItem(contact->getDisplayName());
        // The contact object is stored under the Contact role and its display name under the
        // FirstName role, which is what the window's rows and its sorting read.
        item->setData(QVariant::fromValue<QObject*>(contact), Kivo::Models::Roles::Contact);
        item->setData(contact->getDisplayName(), Kivo::Models::Roles::FirstName);
        appendRow(item);
    }

    // Exposes the library's role names so QML delegates can read these roles by name.
    QHash<int, QByteArray> roleNames() const override { return Kivo::Models::Roles::names(); }
};

// Kept on top by the window system: the flag of the window it shows.
bool keptOnTop(const QWidget* window)
{
    // A widget that has no native window yet has a null handle, and then it counts as not on top.
    return window->windowHandle() && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// The user's own incoming-call ringer, as the call helper reports it.
class OwnRinger : public QObject
{
    Q_OBJECT

signals:
    void playingIncomingCallAlert();
    void stoppingIncomingCallAlert();
};

// Gathers every visible close-confirmation dialog among the top-level widgets; tests use it to
// count confirmations, and cleanup uses it to delete leftover dialogs.
QList<Dialogs::TeamTelephonyCloseDialog*> shownCloseDialogs()
{
    QList<Dialogs::TeamTelephonyCloseDialog*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialogs::TeamTelephonyCloseDialog*>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    }
    return dialogs;
}

// Whether the scene takes a drag of `data` held over `at`: the view accepts every drag's
// entry, the item under it decides on the moves.
bool dragOver(QQuickWidget* view, const QPoint& at, const QMimeData& data)
{
    // Both events go synchronously to the view itself; only the move event's acceptance is
    // reported, because the view accepts every entry.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    return move.isAccepted();
}

// A shown window over `model`, as the main window leaves it.
std::unique_ptr<QML::BlfWindow> shownWindow(QAbstractItemModel* model, Kivo::Sessions::SessionManagerBase* session = nullptr,
                                            Providers::Factory* factory = nullptr)
{
    // Only the model, the session and the factory vary between tests; the other arguments are the
    // same for every window built here.
    auto window = std::make_unique<QML::BlfWindow>(model, session, nullptr, factory, nullptr, false, true);
    window->applySettings();
    // Waits for the window to be exposed but throws away the result; tests that need the window
    // shown check this themselves.
    static_cast<void>(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

} // namespace

class BlfWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void closingWithoutConfirmationHides();
    void secondCloseRaisesTheSameConfirmation();
    void confirmationOutcomes_data();
    void confirmationOutcomes();
    void placedBesideTheMainWindow_data();
    void placedBesideTheMainWindow();
    void placedOnlyWhileHidden();
    void heightFollowsTheTeam();
    void ringingLineBringsTheWindow_data();
    void ringingLineBringsTheWindow();
    void rowShowsEveryLineTheServiceReports_data();
    void rowShowsEveryLineTheServiceReports();
    void rowPicksTheRingingCallUp();
    void callDroppedOnARowAsksToTransfer();
    void pressOnAChosenRowDragsEveryChosenRow();
    void teamRingWaitsForTheUsersOwnRinger();
    void membersInTheContactListsOrder_data();
    void membersInTheContactListsOrder();
    void windowsOpenedWhileItIsOnTopKeepTheirOwnFlag_data();
    void windowsOpenedWhileItIsOnTopKeepTheirOwnFlag();
    void questionsAreWiderThanTheWindow();
};

void BlfWindowTest::initTestCase()
{
    QmlTestSetup::prepare();
    // Registers the theme's resources so the qrc icon URLs compared in the row tests resolve.
    QVERIFY(QResource::registerResource(QStringLiteral(TEST_THEME_RESOURCES)));
}

void BlfWindowTest::cleanup()
{
    // Runs after each test function and each data row, deleting any confirmation or message still
    // shown so that the next test's dialog counts start at zero.
    for (Dialogs::TeamTelephonyCloseDialog* dialog : shownCloseDialogs())
        delete dialog;
    while (Dialogs::MessageWindow* message = BlfFixture::shownMessage())
        delete message;
}

void BlfWindowTest::closingWithoutConfirmationHides()
{
    TestSupport::Environment env;
    // A stored false means the user has already switched the confirmation off, so the close below
    // is expected to hide the window with no dialog.
    TestSupport::writeUserSettings({{Key::CloseTeamTelephonyWindow, false}});
    Members members(2);
    std::unique_ptr<QML::BlfWindow> window = shownWindow(&members);
    QPointer<QML::BlfWindow> alive = window.get();
    QVERIFY(window->isVisible());

    // close() returns false because the close is refused; the QPointer staying non-null shows that
    // the window was hidden, not destroyed.
    QVERIFY(!window->close());
    QVERIFY(alive);
    QVERIFY(!window->isVisible());
    QVERIFY(shownCloseDialogs().isEmpty());
    // Hiding the window records it as hidden in the settings, which is what makes the next
    // applySettings call keep it hidden.
    QCOMPARE(TestSupport::userSetting(Key::ShowTeamTelephonyWindow), QVariant(false));
    // The stored choice holds: applying the settings keeps it hidden.
    window->applySettings();
    QVERIFY(!window->isVisible());
    // Lets queued events run, then checks again that nothing has destroyed the window.
    QCoreApplication::processEvents();
    QVERIFY(alive);
}

void BlfWindowTest::secondCloseRaisesTheSameConfirmation()
{
    TestSupport::Environment env;
    Members members(2);
    std::unique_ptr<QML::BlfWindow> window = shownWindow(&members);
    QVERIFY(!window->close());
    // The dialog may appear only after queued events have run, so the count is retried.
    QTRY_COMPARE(shownCloseDialogs().size(), 1);
    Dialogs::TeamTelephonyCloseDialog* first = shownCloseDialogs().first();
    // The window keeps a pointer to its open confirmation, which is the same dialog that was found
    // among the top-level widgets.
    QCOMPARE(window->closeDialog(), first);

    // Further close shortcuts while the question is open must leave exactly the first dialog, keep
    // the window visible and store nothing.
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(shownCloseDialogs(), QList<Dialogs::TeamTelephonyCloseDialog*>{first});
    QVERIFY(window->isVisible());
    QVERIFY(TestSupport::userSetting(Key::ShowTeamTelephonyWindow).isNull());
}

void BlfWindowTest::confirmationOutcomes_data()
{
    QTest::addColumn<bool>("keepAsking");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QVariant>("storedAsk");
    QTest::addColumn<bool>("visible");
    // With the box left checked, Yes stores true and hides the window; with it unchecked, Yes
    // stores false; No stores nothing and keeps the window shown.
    QTest::newRow("yes, keep asking") << true << "yesButton" << QVariant(true) << false;
    QTest::newRow("yes, never again") << false << "yesButton" << QVariant(false) << false;
    QTest::newRow("no") << false << "noButton" << QVariant() << true;
}

void BlfWindowTest::confirmationOutcomes()
{
    QFETCH(bool, keepAsking);
    QFETCH(QString, button);
    QFETCH(QVariant, storedAsk);
    QFETCH(bool, visible);
    TestSupport::Environment env;
    Members members(2);
    std::unique_ptr<QML::BlfWindow> window = shownWindow(&members);
    QVERIFY(!window->close());
    QPointer<Dialogs::TeamTelephonyCloseDialog> dialog = window->closeDialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Warning"));
    // The brand's button closes, a grey one keeps the window, as in every other question.
    const auto face = [&dialog](const char* name) {
        const QImage drawn = dialog->findChild<QPushButton*>(name)->grab().toImage();
        return drawn.pixelColor(drawn.width() / 2, 4);
    };
    QCOMPARE(face("yesButton"), QML::Style::instance()->color("defaultButton"));
    QCOMPARE(face("noButton"), QML::Style::instance()->color("listSecondLineText"));
    auto* box = dialog->findChild<QCheckBox*>("alwaysAskCheckBox");
    QVERIFY(box->isChecked());
    // The box starts checked, and a click 5 pixels from its left edge, at half its height,
    // unchecks it.
    if (!keepAsking)
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    QCOMPARE(box->isChecked(), keepAsking);
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);

    // The QPointer becomes null only when the dialog is deleted, so this waits for the dialog to
    // delete itself after the button is pressed.
    QTRY_VERIFY(!dialog);
    QCOMPARE(TestSupport::userSetting(Key::CloseTeamTelephonyWindow), storedAsk);
    QCOMPARE(window->isVisible(), visible);
    // The Show setting stays unset exactly when the window stays visible: both Yes rows store
    // false for it, while No leaves it unset.
    QCOMPARE(TestSupport::userSetting(Key::ShowTeamTelephonyWindow).isNull(), visible);

    // The next close asks again unless the user said never.
    window->show();
    QVERIFY(!window->close());
    // A stored false means the close hides the window at once with no dialog; otherwise one dialog
    // opens and the window stays visible until it is answered.
    QCOMPARE(shownCloseDialogs().size(), storedAsk == QVariant(false) ? 0 : 1);
    QCOMPARE(window->isVisible(), storedAsk != QVariant(false));
}

void BlfWindowTest::placedBesideTheMainWindow_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("position");
    // The window is 250 by 156 and goes right of the frame at the frame's top: 100 + 400 gives x
    // 500 and y 50. If there is no room on the right it goes left instead, as in the next row,
    // where 1300 + 300 + 250 passes 1600, giving 1300 - 250 = 1050.
    QTest::newRow("right of it") << QRect(0, 0, 1600, 1000) << QRect(100, 50, 400, 600) << QPoint(500, 50);
    QTest::newRow("left at the screen's edge") << QRect(0, 0, 1600, 1000) << QRect(1300, 50, 300, 600)
                                               << QPoint(1050, 50);
    // The same rules hold on a screen whose area starts at x 1600: 3200 + 320 + 250 passes its
    // right edge at 3520, so the second row goes left, to 3200 - 250 = 2950.
    QTest::newRow("second screen, right of it") << QRect(1600, 0, 1920, 1040) << QRect(1700, 100, 400, 600)
                                                << QPoint(2100, 100);
    QTest::newRow("second screen, left at its edge") << QRect(1600, 0, 1920, 1040) << QRect(3200, 100, 320, 600)
                                                     << QPoint(2950, 100);
    // The area's bottom is -900 + 860 = -40, and a 156-high window at the frame's top of -150
    // would go past it, so y is pulled up to -40 - 156 = -196.
    QTest::newRow("screen above, low frame") << QRect(0, -900, 1440, 860) << QRect(200, -150, 400, 600)
                                             << QPoint(600, -196);
    // Neither side fits (-10 + 250 passes 0, and -1270 - 250 passes -1280), so the expected
    // position is the area's top-left corner. In the last row, a frame above the area is pulled
    // down to the area's top at 40.
    QTest::newRow("left screen, no room either side") << QRect(-1280, 0, 1280, 1000) << QRect(-1270, 0, 1260, 600)
                                                      << QPoint(-1280, 0);
    QTest::newRow("frame above the area") << QRect(0, 40, 1600, 960) << QRect(100, 0, 400, 600) << QPoint(500, 40);
}

void BlfWindowTest::placedBesideTheMainWindow()
{
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QFETCH(QPoint, position);
    QCOMPARE(QML::BlfWindow::besidePosition(frame, QSize(250, 156), available), position);
    // The desktop changing keeps the window where it is when it still fits.
    QCOMPARE(QML::BlfWindow::clampedPosition(position, QSize(250, 156), available), position);
}

void BlfWindowTest::placedOnlyWhileHidden()
{
    TestSupport::Environment env;
    Members members(2);
    QML::BlfWindow window(&members, nullptr, nullptr, nullptr, nullptr, false, true);
    const QRect available(0, 0, 1600, 1000);
    // While the window is hidden, placeBeside moves it, here to the right of the frame at (500,
    // 50); once it is shown, a second call leaves it where it is.
    window.placeBeside(QRect(100, 50, 400, 600), available);
    QCOMPARE(window.pos(), QPoint(500, 50));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint shownAt = window.pos();
    window.placeBeside(QRect(700, 80, 400, 600), available);
    QCOMPARE(window.pos(), shownAt);
}

void BlfWindowTest::heightFollowsTheTeam()
{
    TestSupport::Environment env;
    Members members(3);
    std::unique_ptr<QML::BlfWindow> window = shownWindow(&members);
    // Three members give 250 by 156, seven give a height of 182 and thirty give 520.
    QCOMPARE(window->size(), QSize(250, 156));
    for (int i = 0; i < 4; ++i)
        members.add();
    QTRY_COMPARE(window->height(), 182);
    while (members.rowCount() < 30)
        members.add();
    QTRY_COMPARE(window->height(), 520);
    // Removes the last 27 rows, leaving the first three.
    members.removeRows(3, 27);
    QCoreApplication::processEvents();
    // Events are run first, then compared without retrying, so a shrink queued by the removal
    // would show up; the expected height stays at 520.
    QCOMPARE(window->height(), 520);
}

void BlfWindowTest::ringingLineBringsTheWindow_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<bool>("alert");
    QTest::addColumn<bool>("shownAfter");
    // A window the user hid opens on a ring unless the open-on-ring setting is false. When ringing
    // ends, a window opened only by the ring hides again, while one that was shown in the settings
    // stays.
    const QVariantMap hiddenByUser = {{Key::ShowTeamTelephonyWindow, false}};
    QTest::newRow("a ring opens it") << false << hiddenByUser << true << true;
    QTest::newRow("a ring leaves it closed") << false
                                             << QVariantMap{{Key::ShowTeamTelephonyWindow, false},
                                                            {Key::OpenTeamTelephonyWindowWhenLineRings, false}}
                                             << true << false;
    QTest::newRow("the end of ringing closes what the ring opened") << true << hiddenByUser << false << false;
    QTest::newRow("the end of ringing keeps a shown window") << true << QVariantMap() << false << true;
    QTest::newRow("a ring brings it forward") << true << QVariantMap() << true << true;
}

void BlfWindowTest::ringingLineBringsTheWindow()
{
    QFETCH(bool, shownBefore);
    QFETCH(QVariantMap, settings);
    QFETCH(bool, alert);
    QFETCH(bool, shownAfter);
    TestSupport::Environment env;
    TestSupport::writeUserSettings(settings);
    Members members(2);
    QML::BlfWindow window(&members, nullptr, nullptr, nullptr, nullptr, false, true);
    window.setVisible(shownBefore);
    // Emits the alert handler's signal directly, as if a line had started (true) or stopped
    // (false) ringing; the window reacts before the check.
    emit window.alertHandler()->blfAlert(alert);
    QCOMPARE(window.isVisible(), shownAfter);
}

void BlfWindowTest::rowShowsEveryLineTheServiceReports_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    // %1 is filled with each state's icon name: a call going out shows the ringing icon with Busy
    // text, and a call on hold shows the in-call icon.
    const QString icons("qrc:/windows/TeamTelephony/blf_%1.png");
    QTest::newRow("offline") << int(Kivo::Simulation::BlfOffline) << "Cleo Park" << icons.arg("offline");
    QTest::newRow("idle") << int(Kivo::Simulation::BlfIdle) << "Cleo Park (Available)" << icons.arg("available");
    QTest::newRow("ringing") << int(Kivo::Simulation::BlfRinging) << "Cleo Park (Ringing)" << icons.arg("ringing");
    QTest::newRow("calling out") << int(Kivo::Simulation::BlfOutgoing) << "Cleo Park (Busy)" << icons.arg("ringing");
    QTest::newRow("in a call") << int(Kivo::Simulation::BlfBusy) << "Cleo Park (Busy)" << icons.arg("incall");
    QTest::newRow("a call on hold is a call") << int(Kivo::Simulation::BlfHeld) << "Cleo Park (Busy)" << icons.arg("incall");
}

void BlfWindowTest::rowShowsEveryLineTheServiceReports()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    TestSupport::Environment env;
    Team team;
    std::unique_ptr<QML::BlfWindow> window = shownWindow(team.monitored(), team.session.get());
    // Sets the monitored member's line state through the simulated service; the third argument is
    // the other party of that line.
    QVERIFY(Team::setLine("cleo@blf.example", line, "eve@blf.example"));
    QQuickItem* row = nullptr;
    // The assignment inside QTRY_VERIFY repeats the lookup until the row exists; the extra
    // parentheses mark it as intended.
    QTRY_VERIFY((row = SceneItems::named(window->view()->rootObject(), "blfRow2")));
    QTRY_COMPARE(SceneItems::named(row, "blfRowText")->property("text").toString(), text);
    // Takes the first image item found inside the row and compares its source URL.
    QCOMPARE(SceneItems::ofClass(row, "QQuickImage")->property("source").toUrl(), QUrl(icon));
}

void BlfWindowTest::rowPicksTheRingingCallUp()
{
    TestSupport::Environment env;
    Team team;
    Providers::Factory factory(team.session.get(), team.session->contactsManager(), nullptr, nullptr);
    // Here a factory is passed, which shownWindow otherwise leaves null.
    std::unique_ptr<QML::BlfWindow> window = shownWindow(team.monitored(), team.session.get(), &factory);
    QQuickItem* root = window->view()->rootObject();
    QVERIFY(SceneItems::named(root, "blfRow2"));
    QCOMPARE(SceneItems::named(SceneItems::named(root, "blfRow2"), "blfRowText")->property("text").toString(),
             QString("Cleo Park (Available)"));
    // The answer button stays hidden while the line is idle.
    QVERIFY(!SceneItems::named(SceneItems::named(root, "blfRow2"), "answerButton")->isVisible());

    QVERIFY(Team::setLine("cleo@blf.example", IContact::BlfIncomingCall, "eve@blf.example"));
    QQuickItem* row = SceneItems::named(root, "blfRow2");
    // The state and the text are checked without retrying, so the row has to update as soon as the
    // line is set.
    QCOMPARE(row->state(), QString("lineRinging"));
    QCOMPARE(SceneItems::named(row, "blfRowText")->property("text").toString(), QString("Cleo Park (Ringing)"));
    QTRY_VERIFY(team.playingSounds().contains(BlfFixture::TeamAlert));
    // The tooltip for row 2 names the caller on that member's line.
    QCOMPARE(window->getBlfAlertedContactTooltip(2), QString("Eve Stone"));

    SceneItems::click(window->view(), SceneItems::named(row, "answerButton"));
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    // Answering places exactly one call in the simulated service, to the caller's address; that
    // call becomes active, the row returns to "normal" and the team alert stops.
    QTRY_COMPARE(service.calls().size(), 1);
    QCOMPARE(service.calls().first().remote, QString("eve@blf.example"));
    QTRY_COMPARE(service.calls().first().state, Kivo::Simulation::CallState::Active);
    QTRY_COMPARE(row->state(), QString("normal"));
    QTRY_VERIFY(!team.playingSounds().contains(BlfFixture::TeamAlert));
}

void BlfWindowTest::callDroppedOnARowAsksToTransfer()
{
    TestSupport::Environment env;
    Team team;
    Kivo::Controllers::CommsSessionController* comms = team.session->commsSessionController();
    comms->createCall({"eve@blf.example"}, false);
    // Waits until the session with this id holds a call in the InCall state; the same id is what
    // the drag data below carries.
    QTRY_VERIFY(comms->getSession(4) && comms->getSession(4)->getCall()
                && comms->getSession(4)->getCall()->getCallState() == Kivo::MediaEngine::CallBasePtr::InCall);
    std::unique_ptr<QML::BlfWindow> window = shownWindow(team.monitored(), team.session.get());
    QQuickWidget* view = window->view();
    QQuickItem* row = SceneItems::named(view->rootObject(), "blfRow3");
    QVERIFY(row && SceneItems::waitUntilClickable(view, row));
    const QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();

    // What the active communications drag: the call's contact id.
    QMimeData data;
    // The custom format and the plain text both carry the id; only the text is changed for the
    // refused case at the end.
    data.setData("application/qomx.activecomm.contact", "4");
    data.setText("4");
    // Entry is always accepted, so the row's acceptance of the move is what allows the drop below.
    QVERIFY(dragOver(view, at, data));
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
    // The drop asks for confirmation in a "Transfer" message, with focus on Cancel.
    QTRY_VERIFY(BlfFixture::shownMessage());
    QCOMPARE(BlfFixture::shownMessage()->windowTitle(), QString("Transfer"));
    // Return, or a Space meant for something else, cancels: the transfer takes a click.
    QCOMPARE(BlfFixture::shownMessage()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
             BlfFixture::shownMessage()->focusWidget());

    // Two dragged items are refused.
    delete BlfFixture::shownMessage();
    // Two comma-separated ids make the row refuse the move.
    data.setText("4,1");
    QVERIFY(!dragOver(view, at, data));
}

void BlfWindowTest::pressOnAChosenRowDragsEveryChosenRow()
{
    TestSupport::Environment env;
    Team team;
    std::unique_ptr<QML::BlfWindow> window = shownWindow(team.monitored(), team.session.get());
    QQuickWidget* view = window->view();
    // Returns (-1, -1) when the row is missing or never becomes clickable, which the x >= 0 check
    // below catches.
    const auto centreOf = [view](const QString& name) {
        QQuickItem* row = SceneItems::named(view->rootObject(), name);
        return row && SceneItems::waitUntilClickable(view, row)
                   ? row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint()
                   : QPoint(-1, -1);
    };
    const QPoint bob = centreOf("blfRow1");
    const QPoint cleo = centreOf("blfRow2");
    QVERIFY(bob.x() >= 0 && cleo.x() >= 0);
    // A plain click on the first row and a Ctrl-click on the second leave both rows chosen.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, bob);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, cleo);
    // Waiting longer than the double-click interval keeps the next press from counting as a double
    // click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);

    // The press that begins a drag keeps both, and the drag carries both.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, bob);
    const QObject* area = SceneItems::named(SceneItems::named(view->rootObject(), "blfRow1"), "blfRowArea");
    QVERIFY(area);
    // The drag data holds the chosen members' ids joined by commas, here "1,2".
    QCOMPARE(area->property("data").toByteArray(), QByteArray("1,2"));
    // The drag shows each of them with the picture and the name.
    auto* delegate = area->property("delegate").value<QQmlComponent*>();
    QVERIFY(delegate);
    // Creates the drag picture in the delegate's own creation context; the unique_ptr deletes it
    // when the test ends.
    std::unique_ptr<QObject> shown(delegate->create(delegate->creationContext()));
    QVERIFY(qobject_cast<QQuickItem*>(shown.get()));
    // Counts the items named "dragAvatar" in the whole tree; a std::function lets the lambda call
    // itself.
    const std::function<int(const QQuickItem*)> avatars = [&avatars](const QQuickItem* item) {
        int count = item->objectName() == "dragAvatar" ? 1 : 0;
        for (const QQuickItem* child : item->childItems())
            count += avatars(child);
        return count;
    };
    QCOMPARE(avatars(qobject_cast<QQuickItem*>(shown.get())), 2);
    // Let go without a drag, it was a click: the row alone stays chosen.
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, bob);
    // Releasing without a drag makes the press an ordinary click, so the selection becomes member
    // 1 alone.
    QCOMPARE(window->findChild<Utils::BlfSelectionHandler*>()->selectionAsString(), QString("1"));
}

// A colleague's line rings while the user's own call rings: the team alert waits for it.
void BlfWindowTest::teamRingWaitsForTheUsersOwnRinger()
{
    TestSupport::Environment env;
    Team team;
    std::unique_ptr<QML::BlfWindow> window = shownWindow(team.monitored(), team.session.get());
    OwnRinger ringer;
    // Following a ringer object succeeds, while passing null returns false.
    QVERIFY(window->followIncomingRinger(&ringer));
    QVERIFY(!window->followIncomingRinger(nullptr));
    QVERIFY(Team::setLine("cleo@blf.example", IContact::BlfIncomingCall));
    QTRY_VERIFY(team.playingSounds().contains(BlfFixture::TeamAlert));
    // The team alert stops while the user's own ringer plays and resumes once that ringer stops.
    emit ringer.playingIncomingCallAlert();
    QTRY_VERIFY(!team.playingSounds().contains(BlfFixture::TeamAlert));
    emit ringer.stoppingIncomingCallAlert();
    QTRY_VERIFY(team.playingSounds().contains(BlfFixture::TeamAlert));
}

void BlfWindowTest::membersInTheContactListsOrder_data()
{
    QTest::addColumn<QVariant>("sort");
    QTest::addColumn<QStringList>("order");
    const QStringList byLast{"Zoe Adams", "Anna Young"};
    // The members are added as "Anna Young" then "Zoe Adams", so sorting by first name keeps that
    // order, while sorting by last name, which is also what an unset setting gives, reverses it.
    QTest::newRow("by first name") << QVariant("first name") << QStringList{"Anna Young", "Zoe Adams"};
    QTest::newRow("by last name") << QVariant("last name") << byLast;
    QTest::newRow("never chosen") << QVariant() << byLast;
}

// The team is listed in the order the user chose for the contact list.
void BlfWindowTest::membersInTheContactListsOrder()
{
    QFETCH(QVariant, sort);
    QFETCH(QStringList, order);
    TestSupport::Environment env;
    if (sort.isValid())
        TestSupport::writeUserSettings({{Key::ContactListSort, sort}});
    Members members({"Anna Young", "Zoe Adams"});
    std::unique_ptr<QML::BlfWindow> window = shownWindow(&members);
    const auto shown = [&window] {
        // Keeps only the row items that carry a contact and sorts them by y, so the names come out
        // in on-screen order rather than in the order the items were found.
        QList<QQuickItem*> rows = SceneItems::all(window->view()->rootObject(), [](const QQuickItem* item) {
            return item->objectName().startsWith("blfRow") && item->property("rowContact").value<QObject*>();
        });
        std::sort(rows.begin(), rows.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->y() < b->y(); });
        QStringList names;
        for (const QQuickItem* row : rows)
            names << row->property("rowContact").value<QObject*>()->property("displayName").toString();
        return names;
    };
    QTRY_COMPARE(shown(), order);
    // Sorted the other way from the contact list's menu, the team follows.
    window->changePrimarySortField(order.first() == "Anna Young" ? 1 : 0);
    QTRY_COMPARE(shown(), (QStringList{order.last(), order.first()}));
}

void BlfWindowTest::windowsOpenedWhileItIsOnTopKeepTheirOwnFlag_data()
{
    QTest::addColumn<bool>("programOnTop");
    QTest::newRow("the program is not on top") << false;
    QTest::newRow("the program is on top") << true;
}

// The team window on top lends its flag to nothing else: a question or a Save As dialog opened
// while it is up, or open when it comes forward for a ringing line, stays on top only as the
// program's own "Always on Top" says.
void BlfWindowTest::windowsOpenedWhileItIsOnTopKeepTheirOwnFlag()
{
    QFETCH(bool, programOnTop);
    TestSupport::Environment env;
    // The team window is stored as shown and on top, while the main window's on-top setting
    // follows each row.
    TestSupport::writeUserSettings({{Key::TeamTelephonyWindowAlwaysOnTop, true},
                                    {Key::ShowTeamTelephonyWindow, true},
                                    {Key::MainWindowAlwaysOnTop, programOnTop}});
    Members members(2);
    QML::BlfWindow window(&members, nullptr, nullptr, nullptr, nullptr, true, false);
    window.applySettings();
    QVERIFY(window.isVisible());
    QVERIFY(keptOnTop(&window));
    QPointer<Dialogs::MessageWindow> question =
        Dialogs::MessageWindow::showQuestion("E911 Disclosure", "Do not dial 911 from elsewhere.", false);
    QVERIFY(question && question->isVisible());
    QCOMPARE(keptOnTop(question), programOnTop);
    QFileDialog saveAs(nullptr, "Save As");
    // A non-native dialog is a widget with its own native window, so keptOnTop can read its flags.
    saveAs.setOption(QFileDialog::DontUseNativeDialog);
    saveAs.show();
    QVERIFY(!keptOnTop(&saveAs));
    // Brings the team window forward as a ringing line would; the other windows' flags must not
    // change.
    window.onAlertWindow(true);
    QCOMPARE(keptOnTop(question), programOnTop);
    QVERIFY(!keptOnTop(&saveAs));
    question->close();
}

// No question that waits for the user can be wholly hidden under the team window on top: each
// is wider than the window, so a part of it always shows to be clicked or moved.
void BlfWindowTest::questionsAreWiderThanTheWindow()
{
    TestSupport::Environment env;
    Members members(2);
    QML::BlfWindow window(&members, nullptr, nullptr, nullptr, nullptr, true, false);
    // Each question's frame must be wider than the largest width the team window can take, and
    // each must be modal.
    const int widest = window.maximumWindowSize().width();
    QList<QWidget*> questions;
    questions << Dialogs::MessageWindow::showQuestion("Sign Out?", "Yes?", false, QDialogButtonBox::Yes,
                                                      false, true);
    // These two dialogs are only constructed here; the loop shows each dialog and then deletes it.
    questions << new Dialogs::SimpleCredentialsDialog("Proxy", "Sign in", "", "", false);
    questions << new Dialogs::PasswordChangeNotification(Kivo::Utils::Credentials::UserCredentials(), 0, false);
    for (QWidget* question : qAsConst(questions)) {
        question->show();
        QVERIFY2(question->isModal(), question->metaObject()->className());
        QVERIFY2(question->frameGeometry().width() > widest, question->metaObject()->className());
        delete question;
    }
}

QTEST_MAIN(BlfWindowTest)

#include "tst_blf_window.moc"
