// The main window's active communications on the demo account, driven as the user drives it:
// the rows of calls and conversations, their buttons, and what is dragged and dropped on them.

#include "main_window_fixture.h"

#include "libqml/items/declarative_drag_area.h"
#include "support/platform_drag.h"

#include <QQmlComponent>

#include <memory>

class MainWindowActiveTest : public MainWindowFixture
{
    Q_OBJECT

public:
    using MainWindowFixture::MainWindowFixture;

private slots:
    void dropRules();
    void aCallDroppedOnAnotherDoesWhatTheAnswerSays_data();
    void aCallDroppedOnAnotherDoesWhatTheAnswerSays();
    void foldedActiveListCountsWhatItShowsOfAll();
    void teamMemberFromAnotherWindowDroppedOnACall();
    void dragCarriesTheChosenContacts();
    void contactDroppedOnTheRoomsButtonStartsMyRoomWithoutProjectRooms();
    void draggingTheVolumeTakesTheMuteOff();
    void callBroughtForwardRaisesTheWindow_data();
    void callBroughtForwardRaisesTheWindow();
    void activeRowShowsTheRunningTime_data();
    void activeRowShowsTheRunningTime();
    void activeRowFollowsTheDeskPhone();
    void activeRowMarksRecordingAndTakesPastedTones();
    void rowsFollowWhatTheyName_data();
    void rowsFollowWhatTheyName();
    void unreadBadgeCountsEveryMessage_data();
    void unreadBadgeCountsEveryMessage();
    void aConversationReadStaysReadAtTheNextSignIn_data();
    void aConversationReadStaysReadAtTheNextSignIn();
    void callButtonsNameThemselvesOnHover();
    void callButtonsAreThoseOfferedAndOnlyOnCalls_data();
    void callButtonsAreThoseOfferedAndOnlyOnCalls();
    void activeHeaderArrowTellsTheListOpen();
    void activeRowCountsUnreadMessages_data();
    void activeRowCountsUnreadMessages();
};

void MainWindowActiveTest::dropRules()
{
    QML::MainWindow* window = main();
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    CommunicationSession* chiara = call("Chiara Rossi");
    QVERIFY(chiara);
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    const QString bobId = QString::number(contactNamed("Bob Lindqvist")->getId());
    const QString devId = QString::number(contactNamed("Dev Patel")->getId());

    Utils::ActiveCommsDragDropHandler* handler = window->dragDropHandler();
    // The scene hands over the row's conversation itself, as the engine's session.
    for (const char* signature : {"checkDropAllowed(Kivo::Controllers::CommunicationSession*,QString,bool)",
                                  "handleDropOnActiveComm(Kivo::Controllers::CommunicationSession*,QString,bool)"})
        QVERIFY2(handler->metaObject()->indexOfMethod(signature) >= 0, signature);
    // A conversation dropped on itself goes nowhere.
    QVERIFY(!handler->checkDropAllowed(bob, bobId, false));
    QVERIFY(handler->checkDropAllowed(chiara, devId, true));
    QVERIFY(!handler->checkDropAllowed(nullptr, devId, true));
    QVERIFY(!handler->checkDropAllowed(chiara, QString(), true));
    // Calling Chiara held Bob: a held call goes onto a talking one and the other way round, to
    // be handed on or joined in a conference.
    QTRY_COMPARE(bob->getCall()->getCallState(), Kivo::MediaEngine::CallBasePtr::OnHold);
    QTRY_COMPARE(chiara->getCall()->getCallState(), Kivo::MediaEngine::CallBasePtr::InCall);
    const QString chiaraId = QString::number(contactNamed("Chiara Rossi")->getId());
    QVERIFY2(handler->checkDropAllowed(chiara, bobId, false), "the held call dropped on the talking one");
    QVERIFY2(handler->checkDropAllowed(bob, chiaraId, false), "the talking call dropped on the held one");

    // Whether a drop of one call on another offers a transfer is the configuration's.
    for (const bool transfer : {false, true}) {
        Utils::ActiveCommsDragDropHandler local(comms, m_App.session()->contactsManager(), transfer);
        local.handleDropOnActiveComm(chiara, bobId, false);
        QTRY_VERIFY(local.openQuestion());
        const QString title = local.openQuestion()->windowTitle();
        QCOMPARE(title.contains("Transfer"), transfer);
        local.openQuestion()->close();
    }
    endConversations();
}

void MainWindowActiveTest::aCallDroppedOnAnotherDoesWhatTheAnswerSays_data()
{
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    // The calls the service keeps afterwards, by their parties.
    QTest::addColumn<QStringList>("calls");
    const QString both = QStringLiteral("Do you want to transfer Bob Lindqvist to Chiara Rossi or start a conference?");
    const QStringList untouched{"bob@demo.telvarion.net", "chiara@demo.telvarion.net"};
    // A conference brings Bob into Chiara's call.
    const QStringList merged{"bob@demo.telvarion.net", "bob@demo.telvarion.net, chiara@demo.telvarion.net"};
    QTest::newRow("Transfer") << true << "Transfer or Conference" << both << "Transfer" << QStringList();
    QTest::newRow("Conference") << true << "Transfer or Conference" << both << "Conference" << merged;
    QTest::newRow("Cancel") << true << "Transfer or Conference" << both << "Cancel" << untouched;
    QTest::newRow("box closed") << true << "Transfer or Conference" << both << QString() << untouched;
    QTest::newRow("conference only") << false << "Conference" << "Do you want to start a conference call?"
                                     << "Conference" << merged;
    QTest::newRow("conference only, cancelled") << false << "Conference" << "Do you want to start a conference call?"
                                                << "Cancel" << untouched;
}

// Bob's call dropped on Chiara's asks what to do with the two, naming each in its place.
void MainWindowActiveTest::aCallDroppedOnAnotherDoesWhatTheAnswerSays()
{
    QFETCH(bool, transfer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QStringList, calls);
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    CommunicationSession* chiara = call("Chiara Rossi");
    QVERIFY(chiara);
    QTRY_COMPARE(service().calls().size(), 2);
    const auto parties = [] {
        QStringList remotes;
        for (const Kivo::Simulation::Call& up : service().calls()) {
            QStringList inCall = up.parties.isEmpty() ? QStringList{up.remote} : up.parties;
            inCall.sort();
            remotes << inCall.join(", ");
        }
        remotes.sort();
        return remotes;
    };
    Utils::ActiveCommsDragDropHandler handler(m_App.session()->commsSessionController(),
                                              m_App.session()->contactsManager(), transfer);
    handler.handleDropOnActiveComm(chiara, QString::number(contactNamed("Bob Lindqvist")->getId()), false);
    QPointer<Dialogs::MessageWindow> question;
    QTRY_VERIFY((question = handler.openQuestion()) && question->isVisible());
    QCOMPARE(question->windowTitle(), title);
    QCOMPARE(question->findChild<QLabel*>("messageText")->text().remove(QChar(0x2068)).remove(QChar(0x2069)), text);
    if (answer.isEmpty())
        question->close();
    else
        QVERIFY(MainWindowActiveTest::answer(question, answer));
    QTRY_VERIFY(!question || !question->isVisible());

    QTRY_COMPARE(parties(), calls);
    QTest::qWait(3 * service().latency());
    QCOMPARE(parties(), calls);
    endConversations();
    QTRY_VERIFY(service().calls().isEmpty());
}

// Folded, the list shows only the conversations with a call, and its header says how many
// of all: each number in its place.
void MainWindowActiveTest::foldedActiveListCountsWhatItShowsOfAll()
{
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    comms->createChat(QStringList{contactNamed("Chiara Rossi")->getAddress()});
    QTRY_COMPARE(created.count(), 1);
    const auto header = [this] {
        const QQuickItem* text = SceneItems::find(item("activeCommsHeader"), [](const QQuickItem* part) {
            return part->property("text").toString().startsWith("Active (");
        });
        return text ? text->property("text").toString() : QString();
    };
    QTRY_COMPARE(header(), QString("Active (2)"));
    QVERIFY(click("activeCommsHeader"));
    QTRY_COMPARE(header(), QString("Active (1 of 2)"));
    QVERIFY(click("activeCommsHeader"));
    QTRY_COMPARE(header(), QString("Active (2)"));
    endConversations();
}

void MainWindowActiveTest::teamMemberFromAnotherWindowDroppedOnACall()
{
    QML::MainWindow* window = main();
    CommunicationSession* chiara = call("Chiara Rossi");
    QVERIFY(chiara);
    QQuickWidget* view = window->view();
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = activeRow(chiara)) && SceneItems::waitUntilClickable(view, row));
    const QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();

    // What the Team Telephony window drags: the member's contact id, in a drag of its own.
    QMimeData data;
    const QByteArray devId = QByteArray::number(contactNamed("Dev Patel")->getId());
    data.setData("application/qomx.contact", devId);
    data.setText(QString::fromLatin1(devId));
    // The row shows a frame while a drag it takes is over it; one it refuses (the call dragged
    // onto itself) leaves none behind.
    const auto frame = [row] { return row->property("border").value<QObject*>()->property("width").toInt(); };
    QMimeData itself;
    const QByteArray chiaraId = QByteArray::number(contactNamed("Chiara Rossi")->getId());
    itself.setData("application/qomx.activecomm.contact", chiaraId);
    itself.setText(QString::fromLatin1(chiaraId));
    QDragEnterEvent refused(at, Qt::MoveAction, &itself, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &refused);
    QDragMoveEvent refusedMove(at, Qt::MoveAction, &itself, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &refusedMove);
    QVERIFY(!refusedMove.isAccepted());
    QDragLeaveEvent left;
    QCoreApplication::sendEvent(view, &left);
    QCOMPARE(frame(), 0);
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QVERIFY(move.isAccepted());
    QCOMPARE(frame(), 2);
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
    QCOMPARE(frame(), 0);
    const auto asked = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<Dialogs::MessageWindow*>(widget) && widget->isVisible() && widget->windowTitle() == "Conference")
                return true;
        }
        return false;
    };
    QTRY_VERIFY(asked());
}

// A press on one of two chosen contacts and a move starts the platform's drag of both: their
// ids as the contact type and as text, and a picture of a line for each; letting go keeps both
// chosen.
void MainWindowActiveTest::dragCarriesTheChosenContacts()
{
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    selectContacts({"Bob Lindqvist", "Dev Patel"});
    QQuickWidget* view = window->view();
    QQuickItem* bob = SceneItems::waitForClickable(
        view, [view] { return SceneItems::shownNamed(view->rootObject(), "contact_Bob Lindqvist"); });
    QVERIFY(bob);
    const QPoint start = bob->mapToScene(QPointF(bob->width() / 2, bob->height() / 2)).toPoint();
    TestSupport::PlatformDrag platform;
    QTest::mouseMove(view, start);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = start + QPoint(0, 8 * step);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
    QVERIFY(platform.waitForDrag());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 40));
    QCOMPARE(platform.drags(), 1);
    QStringList carried = QString::fromUtf8(platform.data()->data("application/qomx.contact")).split(',');
    carried.sort();
    QStringList ids{QString::number(contactNamed("Bob Lindqvist")->getId()),
                    QString::number(contactNamed("Dev Patel")->getId())};
    ids.sort();
    QCOMPARE(carried, ids);
    QCOMPARE(platform.data()->text(), QString::fromUtf8(platform.data()->data("application/qomx.contact")));

    // The picture is the row's drag delegate: a line for each contact carried.
    auto* area = qobject_cast<DeclarativeDragArea*>(SceneItems::named(bob, "contactRowArea"));
    QVERIFY(area && area->delegate());
    std::unique_ptr<QObject> shown(area->delegate()->create(area->delegate()->creationContext()));
    QStringList names;
    for (int line = 0; const QQuickItem* name = SceneItems::named(qobject_cast<QQuickItem*>(shown.get()),
                                                                  QString("draggedName%1").arg(line));
         ++line)
        names << Utils::BidiText::withoutDirectionalControls(name->property("text").toString());
    names.sort();
    QCOMPARE(names, (QStringList{"Bob Lindqvist", "Dev Patel"}));
    QVERIFY(!platform.pixmap().isNull());
    QVERIFY(platform.pixmap().height() >= 2 * 16);

    // Letting go after the drag is no click on Bob: both stay chosen.
    QTest::qWait(50);
    QCOMPARE(window->contactSelectionModel()->selectionModel()->selectedIndexes().size(), 2);
}

// Without project rooms the rooms button starts My Room: a click on it, and a contact dragged
// from the list and dropped on it, which the room is started with.
void MainWindowActiveTest::contactDroppedOnTheRoomsButtonStartsMyRoomWithoutProjectRooms()
{
    // What the service offers is taken at sign-in.
    if (m_App.session()) {
        UserWays::choose(Constants::MenuAction::SignOut);
        QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
    }
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{Constants::ConfigItem::ProjectRoomsEnabled, false}});
    QML::MainWindow* window = main();
    const auto signOut = qScopeGuard([this] {
        endConversations();
        UserWays::choose(Constants::MenuAction::SignOut);
        if (!QTest::qWaitFor([this] { return !m_App.session() && !m_App.mainWindow(); }))
            qWarning() << "Still signed in without project rooms";
    });
    QTRY_VERIFY(window->isMyRoomReady());
    QSignalSpy started(window, SIGNAL(startMyRoom(QString)));
    QVERIFY(click("contactsViewButton"));
    selectContacts({"Dev Patel"});
    QQuickWidget* view = window->view();
    QQuickItem* dev = SceneItems::waitForClickable(
        view, [view] { return SceneItems::shownNamed(view->rootObject(), "contact_Dev Patel"); });
    QQuickItem* rooms = item("roomsViewButton");
    QVERIFY(dev && rooms);
    QTRY_COMPARE(rooms->opacity(), 1.0);
    const QPoint start = dev->mapToScene(QPointF(dev->width() / 2, dev->height() / 2)).toPoint();
    const QPoint end = rooms->mapToScene(QPointF(rooms->width() / 2, rooms->height() / 2)).toPoint();
    TestSupport::PlatformDrag platform;
    QTest::mouseMove(view, start);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = start + (end - start) * step / 5;
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
    QVERIFY(platform.waitForDrag());
    QVERIFY(platform.dropOn(window, view->mapTo(window, end)));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
    QTRY_COMPARE(started.count(), 1);
    QCOMPARE(started.first().first().toString(), QString::number(contactNamed("Dev Patel")->getId()));
    // The view stays the contacts'.
    QCOMPARE(window->activeView(), QString("contactsView"));
}

void MainWindowActiveTest::draggingTheVolumeTakesTheMuteOff()
{
    QML::MainWindow* window = main();
    Providers::MediaVolumeHelper* volume = m_App.providerFactory()->mediaVolumeHelper();
    QVERIFY(volume);
    volume->setSystemVolume(20);
    volume->setSystemMute(true);
    QTRY_VERIFY(volume->systemMute());
    QQuickWidget* view = window->view();
    const QQuickItem* bar =
        SceneItems::waitForClickable(view, [view] { return SceneItems::named(view->rootObject(), "volumeBar"); });
    QVERIFY(bar);
    const QPoint from = bar->mapToScene(QPointF(bar->width() * 0.8, bar->height() / 2)).toPoint();
    const QPoint to = bar->mapToScene(QPointF(bar->width() * 0.5, bar->height() / 2)).toPoint();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 5; ++step) {
        // A move with the button held, as the window system reports a drag.
        const QPoint at = from + (to - from) * step / 5;
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    // While the hand moves nothing is sent; once it rests, the volume it points at is.
    QCOMPARE(volume->systemVolume(), 20);
    QTRY_VERIFY2(qAbs(volume->systemVolume() - 50) <= 3, qPrintable(QString::number(volume->systemVolume())));
    QVERIFY(!volume->systemMute());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(qAbs(volume->systemVolume() - 50) <= 3);
    // The speaker mutes, and a muted slider says so.
    QVERIFY(click("volumeSpeaker"));
    QTRY_VERIFY(volume->systemMute());
    QVERIFY(item("mainVolume")->property("muted").toBool());
    QVERIFY(click("volumeSpeaker"));
    QTRY_VERIFY(!volume->systemMute());
}

void MainWindowActiveTest::callBroughtForwardRaisesTheWindow_data()
{
    // Configuration item 81 on: an audio call shows its own window, and the main window stays
    // where it is.
    QTest::addColumn<bool>("ownWindowForCalls");
    QTest::newRow("calls without a window of their own") << false;
    QTest::newRow("calls in their own window") << true;
}

void MainWindowActiveTest::callBroughtForwardRaisesTheWindow()
{
    QFETCH(bool, ownWindowForCalls);
    // The wiring is made when the window is: a session of its own under the configuration.
    if (m_App.session()) {
        UserWays::choose(Constants::MenuAction::SignOut);
        QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
    }
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{Constants::ConfigItem::ShowWindowForAudioOnlyCall, ownWindowForCalls}});
    QML::MainWindow* window = main();
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    // Another window of the program is the active one when the call is brought forward.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    m_App.session()->commsSessionController()->handleActivateSessionOfCall(Kivo::MediaEngine::Call(bob->getCall()));
    if (ownWindowForCalls) {
        // The call's own window may come forward; the main window does not.
        QTest::qWait(100);
        QVERIFY(QApplication::activeWindow() != window);
    } else {
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window));
    }
    endConversations();
    UserWays::choose(Constants::MenuAction::SignOut);
    QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
}

void MainWindowActiveTest::activeRowShowsTheRunningTime_data()
{
    QTest::addColumn<QString>("executive");
    QTest::newRow("own call") << QString();
    QTest::newRow("an executive's call") << QString("erin.walsh@demo.telvarion.net");
}

void MainWindowActiveTest::activeRowShowsTheRunningTime()
{
    QFETCH(QString, executive);
    main();
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    Kivo::Simulation::Control::IncomingCall incoming;
    incoming.from = "+15550142";
    incoming.executive = executive;
    QVERIFY(control.injectIncomingCall(incoming) != 0);
    QTRY_COMPARE(created.count(), 1);
    auto* session = created.first().first().value<CommunicationSession*>();
    QVERIFY(session && session->getCall());
    Kivo::MediaEngine::CallBasePtr* call = session->getCall();
    QCOMPARE(call->isExecutiveCall(), !executive.isEmpty());
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = activeRow(session)));
    // The executive the call is for follows the running time.
    const QString suffix = call->isExecutiveCall() ? QString(" (%1)").arg(call->getExecutiveName()) : QString();
    const auto shown = [row] { return SceneItems::named(row, "activeCommState")->property("text").toString(); };
    QCOMPARE(shown(), QString("Incoming Call"));

    // Answered, it counts the time the call is up: minutes and seconds, going on.
    call->accept();
    QTRY_COMPARE(call->getCallState(), Kivo::MediaEngine::CallBasePtr::InCall);
    const QRegularExpression time("^\\d\\d:\\d\\d$");
    const auto runningTime = [&] {
        const QString text = shown();
        return text.endsWith(suffix) ? text.left(text.size() - suffix.size()) : QString();
    };
    QTRY_VERIFY2(time.match(runningTime()).hasMatch(), qPrintable(shown()));
    const QString started = runningTime();
    QTRY_VERIFY_WITH_TIMEOUT(runningTime() != started && time.match(runningTime()).hasMatch(), 5000);
    QVERIFY2(runningTime() > started, qPrintable(shown()));

    // Held, it tells so.
    call->hold();
    QTRY_COMPARE(shown(), QString("On Hold"));
    session->close();
}

// The desk phone's Hold key holds the call the user talks on and takes it back, through the
// program's client API: the call's row follows as for a hold in the call window.
void MainWindowActiveTest::activeRowFollowsTheDeskPhone()
{
    main();
    const char* const policy[] = {"settings/api_connection_no_confirmation", "settings/api_connection_accept_by_default"};
    for (const char* key : policy)
        Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(key, true);
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    QVERIFY(Kivo::Simulation::Control(Kivo::Simulation::Service::shared()).injectIncomingCall("+15550142") != 0);
    QTRY_COMPARE(created.count(), 1);
    auto* session = created.first().first().value<CommunicationSession*>();
    QVERIFY(session && session->getCall());
    session->getCall()->accept();
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = activeRow(session)));
    const auto shown = [row] { return SceneItems::named(row, "activeCommState")->property("text").toString(); };
    const QRegularExpression time("^\\d\\d:\\d\\d$");
    QTRY_VERIFY2(time.match(shown()).hasMatch(), qPrintable(shown()));

    TestSupport::DeskPhoneAddin phone;
    QVERIFY(phone.connect());
    QCOMPARE(phone.press("hold 1"), QByteArray("result 0"));
    QTRY_COMPARE(shown(), QString("On Hold"));
    // Held once the service says so, the call can be taken back.
    QTRY_COMPARE(session->getCall()->getCallState(), Kivo::MediaEngine::CallBasePtr::OnHold);
    QCOMPARE(phone.press("hold 0"), QByteArray("result 0"));
    QTRY_VERIFY2(time.match(shown()).hasMatch(), qPrintable(shown()));
    session->close();
    for (const char* key : policy)
        Kivo::Settings(Kivo::Settings::ApplicationSettings).remove(key);
}

void MainWindowActiveTest::activeRowMarksRecordingAndTakesPastedTones()
{
    QML::MainWindow* window = main();
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = activeRow(bob)));
    QQuickItem* mark = SceneItems::named(row, "recordingMark");
    QVERIFY(mark && !mark->isVisible());
    bob->getCall()->startRecording();
    QTRY_VERIFY(mark->isVisible());
    bob->getCall()->stopRecording();
    QTRY_VERIFY(!mark->isVisible());

    // Ctrl+V in the selected row sends what of the clipboard a dial pad takes.
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QVERIFY(SceneItems::click(window->view(), SceneItems::named(row, "activeCommTitle")));
    QTRY_VERIFY(row->hasActiveFocus());
    QGuiApplication::clipboard()->setText("Conference: 555-0199, PIN *42#");
    QTest::keyClick(window->view(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(bob->getCall()->getTones(), QString("5550199,*42#"));
    // Without dial-pad characters there is nothing to send.
    QGuiApplication::clipboard()->setText("no digits");
    QTest::keyClick(window->view(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(window->view(), Qt::Key_7);
    QTRY_COMPARE(bob->getCall()->getTones(), QString("5550199,*42#7"));
    // A letter, or a digit of another script, is no tone: the next digit follows the last one.
    QTest::keyClick(window->view(), Qt::Key_A);
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent arabicThree(type, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0663)));
        QCoreApplication::sendEvent(window->view(), &arabicThree);
    }
    QTest::keyClick(window->view(), Qt::Key_8);
    QTRY_COMPARE(bob->getCall()->getTones(), QString("5550199,*42#78"));
}

namespace {

// What happens to a conversation after its row is there.
enum class Later
{
    RoomNameArrives,
    PartyRenamed,
    ShareWatched
};

} // namespace

Q_DECLARE_METATYPE(Later)

void MainWindowActiveTest::unreadBadgeCountsEveryMessage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("arrival");
    const QString eunji = QStringLiteral("eunji@demo.telvarion.net");
    QTest::newRow("one message starts a conversation") << eunji << 1 << "new";
    QTest::newRow("two more to that conversation, ended unread") << eunji << 2 << "new";
    QTest::newRow("five messages start a conversation") << "bob@demo.telvarion.net" << 5 << "new";
    QTest::newRow("two messages held until the chat is back") << "chiara@demo.telvarion.net" << 2 << "held";
    QTest::newRow("two messages to a conversation open behind") << "dev@demo.telvarion.net" << 2 << "open";
}

// The badge of a conversation's row counts every message not read yet: those that started it,
// those the service held while the chat was down, and those that come to a window the user has
// put behind the main window; reading them in the conversation's window takes it away.
void MainWindowActiveTest::unreadBadgeCountsEveryMessage()
{
    QFETCH(QString, address);
    QFETCH(int, messages);
    QFETCH(QString, arrival);
    QML::MainWindow* window = main();
    Kivo::Simulation::Control control(service());
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    QPointer<QML::CommunicationsWindow> conversation;
    if (arrival == "open") {
        comms->createChat({address});
        QTRY_COMPARE(created.count(), 1);
        auto* session = created.first().first().value<CommunicationSession*>();
        QTRY_VERIFY((conversation = m_App.communicationsWindowManager()->getWindow(session)));
        conversation->showAndActivate();
        QTRY_VERIFY(conversation->isActiveWindow());
        QTRY_COMPARE(session->unreadMessages(), 0);
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
    }
    // What the conversation held unread before counts as well.
    const int unread = (arrival == "open" ? 0 : m_App.commsDatabase().conversation(address).unread) + messages;
    if (arrival == "held") {
        QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ChatLink));
        QTRY_VERIFY(!service().isLinkUp(Kivo::Simulation::Service::ChatLink));
    }
    for (int message = 1; message <= messages; ++message)
        QVERIFY(control.injectChatMessage(address, QStringLiteral("Message %1").arg(message)));
    if (arrival == "held") {
        QTest::qWait(3 * service().latency());
        QCOMPARE(created.count(), 0);
        QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ChatLink));
    }
    QTRY_COMPARE(created.count(), 1);
    auto* session = created.first().first().value<CommunicationSession*>();
    const auto badge = [this, session]() -> QString {
        QQuickItem* row = activeRow(session);
        QQuickItem* count = row ? SceneItems::named(row, "unreadCount") : nullptr;
        return count && SceneItems::shown(count) ? count->property("text").toString() : QString();
    };
    const QString expected = unread > 9 ? QStringLiteral("9+") : QString::number(unread);
    QTRY_COMPARE(badge(), expected);
    // Nothing takes one away later while nobody reads them.
    QTest::qWait(3 * service().latency());
    QCOMPARE(badge(), expected);
    QCOMPARE(session->unreadMessages(), unread);
    QCOMPARE(m_App.commsDatabase().conversation(address).unread, unread);

    if (arrival != "open")
        return;
    conversation->showAndActivate();
    QTRY_COMPARE(badge(), QString());
    QCOMPARE(session->unreadMessages(), 0);
}

void MainWindowActiveTest::aConversationReadStaysReadAtTheNextSignIn_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("an address in small letters") << "grace.hall@partner.example";
    // The service finds a conversation by its address in any case.
    QTest::newRow("an address with capitals") << "Frank.Berger@Partner.Example";
}

// Somebody writes, the user reads the conversation in its window and signs out: the service
// keeps it read, so the next sign-in shows it in the history with nothing new.
void MainWindowActiveTest::aConversationReadStaysReadAtTheNextSignIn()
{
    QFETCH(QString, address);
    main();
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    QVERIFY(Kivo::Simulation::Control(service()).injectChatMessage(address, "Did you get the quote?"));
    QTRY_COMPARE(created.count(), 1);
    auto* session = created.first().first().value<CommunicationSession*>();
    QTRY_COMPARE(session->unreadMessages(), 1);
    QPointer<QML::CommunicationsWindow> conversation;
    QTRY_VERIFY((conversation = m_App.communicationsWindowManager()->getWindow(session)));
    conversation->showAndActivate();
    QTRY_COMPARE(session->unreadMessages(), 0);
    QTRY_COMPARE(m_App.commsDatabase().conversation(address).unread, 0);
    endConversations();

    signOut();
    main();
    const QString entryId = "chat:" + address.toLower();
    Kivo::Models::TimelineEntry* entry = nullptr;
    QTRY_VERIFY((entry = main()->timeline()->entry(entryId)));
    QCOMPARE(entry->property("message").toString(), QString("Did you get the quote?"));
    QCOMPARE(m_App.commsDatabase().conversation(address).unread, 0);
    QVERIFY(!entry->property("newComms").toBool());
}

void MainWindowActiveTest::rowsFollowWhatTheyName_data()
{
    QTest::addColumn<Later>("later");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("follows");
    QTest::newRow("a room entered with its password") << Later::RoomNameArrives << "activeCommTitle" << "Leadership";
    QTest::newRow("the party renamed") << Later::PartyRenamed << "activeCommTitle" << "Robert Lindqvist";
    QTest::newRow("the party renamed, in the history") << Later::PartyRenamed << "historyName" << "Robert Lindqvist";
    QTest::newRow("a share watched") << Later::ShareWatched << "activeCommState" << "Viewing Share";
}

// A row's texts follow its conversation and party after the row is made: the name of a room
// that arrives once the password let the user in, a party renamed in the contact list, a
// share that the user starts to watch.
void MainWindowActiveTest::rowsFollowWhatTheyName()
{
    QFETCH(Later, later);
    QFETCH(QString, shown);
    QFETCH(QString, follows);
    main();
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    Kivo::Contacts::IContact* bob = contactNamed("Bob Lindqvist");
    QVERIFY(bob);
    const QString bobAddress = bob->getAddress();
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    if (later == Later::RoomNameArrives)
        QVERIFY(m_App.session()->xmppChatController()->joinRoom("leadership@conference.demo.telvarion.net",
                                                                "Board-2024"));
    else
        QVERIFY(control.injectChatMessage(bobAddress, "Are you there?"));
    QTRY_COMPARE(created.count(), 1);
    auto* session = created.first().first().value<CommunicationSession*>();
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = activeRow(session)));

    // The history shows Bob's rows, the active list the conversation.
    const auto text = [this, &shown, bob, &row]() -> QString {
        QQuickItem* root = main()->view()->rootObject();
        QQuickItem* at = shown != "historyName" ? row : SceneItems::find(root, [bob](const QQuickItem* item) {
            const auto* entry = qobject_cast<Kivo::Models::TimelineEntry*>(item->property("entry").value<QObject*>());
            return item->objectName().startsWith("historyEntry") && SceneItems::shown(item) && entry
                   && entry->getContact() == bob;
        });
        QQuickItem* text = at ? SceneItems::named(at, shown) : nullptr;
        return text ? text->property("text").toString() : QString();
    };
    if (shown == "historyName") {
        // The chats, where Bob's message just came.
        QVERIFY(click("historyViewButton"));
        QVERIFY(click("historyTab0"));
        QTRY_COMPARE(text(), QString("Bob Lindqvist"));
    }
    const auto views = qScopeGuard([this] { click("contactsViewButton"); });
    const auto name = qScopeGuard([bob] {
        if (bob->getDisplayName() != "Bob Lindqvist")
            bob->setProperty(Kivo::Contacts::Properties::DisplayName, "Bob Lindqvist");
        if (!QTest::qWaitFor([bob] { return bob->getDisplayName() == "Bob Lindqvist"; }))
            qWarning() << "Bob keeps the name" << bob->getDisplayName();
    });
    switch (later) {
    case Later::RoomNameArrives:
        break;
    case Later::PartyRenamed:
        QTRY_COMPARE(text(), QString("Bob Lindqvist"));
        bob->setProperty(Kivo::Contacts::Properties::DisplayName, "Robert Lindqvist");
        break;
    case Later::ShareWatched:
        QTRY_COMPARE(text(), QString("Are you there?"));
        QVERIFY(control.injectShareStarted(bobAddress) > 0);
        QTRY_VERIFY(session->getWebCollab());
        session->getWebCollab()->acceptParticipantSession();
        break;
    }
    QTRY_COMPARE(text(), follows);
}

void MainWindowActiveTest::callButtonsNameThemselvesOnHover()
{
    QML::MainWindow* window = main();
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = activeRow(bob)));
    QQuickItem* tip = item("toolTip");
    const auto hover = [window, row](const char* name) {
        QQuickItem* button = SceneItems::named(row, name);
        if (!button || !SceneItems::waitUntilClickable(window->view(), button))
            return false;
        // From outside the button, as a pointer comes to it.
        QTest::mouseMove(window->view(), QPoint(1, 1));
        QTest::mouseMove(window->view(), button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        return true;
    };
    // The call's buttons are those the configuration offers as buttons (transfer, adding
    // people, parking); hanging up, mute and hold are the conversation's menu's and window's.
    const QList<QPair<const char*, QString>> names{{"transferButton", "Click to Transfer Call"},
                                                   {"addPeopleButton", "Add People"},
                                                   {"parkButton", "Click to Park Call"}};
    for (const auto& [name, text] : names) {
        QVERIFY2(hover(name), name);
        QTRY_VERIFY2(tip->isVisible(), name);
        QCOMPARE(item("toolTipText")->property("text").toString(), text);
        // The name shows inside the window.
        QVERIFY(tip->x() >= 0 && tip->x() + tip->width() <= window->view()->width());
    }
    for (const char* name : {"hangUpButton", "muteButton", "holdButton"}) {
        const QQuickItem* button = SceneItems::named(row, name);
        QVERIFY2(!button || !button->isVisible(), name);
    }
    QTest::mouseMove(window->view(), QPoint(1, 1));
    QTRY_VERIFY(!tip->isVisible());
}

void MainWindowActiveTest::callButtonsAreThoseOfferedAndOnlyOnCalls_data()
{
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<bool>("addPeople");
    QTest::addColumn<bool>("park");
    QTest::newRow("all offered") << true << true << true;
    QTest::newRow("none offered") << false << false << false;
    QTest::newRow("park alone") << false << false << true;
}

// A call's row shows the buttons the configuration offers, no more: never a hang-up, mute or
// hold button; a chat's row shows none of them.
void MainWindowActiveTest::callButtonsAreThoseOfferedAndOnlyOnCalls()
{
    QFETCH(bool, transfer);
    QFETCH(bool, addPeople);
    QFETCH(bool, park);
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{156, transfer}, {157, addPeople}, {158, park}});
    main();
    Kivo::Simulation::Control control(service());
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    QVERIFY(control.injectChatMessage(contactNamed("Chiara Rossi")->getAddress(), "Lunch?"));
    QTRY_COMPARE(created.count(), 1);
    auto* chat = created.first().first().value<CommunicationSession*>();
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    qobject_cast<Kivo::Models::ActiveCommsFilter*>(main()->activeCommsFilter())->setOpen(true);
    QQuickItem* callRow = nullptr;
    QQuickItem* chatRow = nullptr;
    QTRY_VERIFY((callRow = activeRow(bob)) && (chatRow = activeRow(chat)));
    const QMap<QString, bool> offered{{"hangUpButton", false},   {"muteButton", false},
                                      {"holdButton", false},     {"transferButton", transfer},
                                      {"addPeopleButton", addPeople}, {"parkButton", park}};
    for (auto it = offered.cbegin(); it != offered.cend(); ++it) {
        const QQuickItem* onCall = SceneItems::named(callRow, it.key());
        const QQuickItem* onChat = SceneItems::named(chatRow, it.key());
        QTRY_COMPARE_WITH_TIMEOUT(onCall && onCall->isVisible(), it.value(), 2000);
        QVERIFY2(!onChat || !onChat->isVisible(), qPrintable(it.key()));
    }
}

// The header's arrow is a character that follows the list: down while open, right while
// closed.
void MainWindowActiveTest::activeHeaderArrowTellsTheListOpen()
{
    main();
    Kivo::Simulation::Control control(service());
    QVERIFY(control.injectChatMessage(contactNamed("Chiara Rossi")->getAddress(), "Lunch?"));
    // The list of the last test may still be closing: this one's conversation is in it first.
    QTRY_COMPARE(main()->activeCommsModel()->rowCount(), 1);
    QTRY_VERIFY(item("activeCommsArrow") && item("activeCommsArrow")->isVisible());
    auto* filter = qobject_cast<Kivo::Models::ActiveCommsFilter*>(main()->activeCommsFilter());
    const bool open = filter->property("open").toBool();
    QCOMPARE(item("activeCommsArrow")->property("text").toString(), QString(open ? u8"\u25BC" : u8"\u25BA"));
    QVERIFY(click("activeCommsHeader"));
    QTRY_COMPARE(filter->property("open").toBool(), !open);
    QCOMPARE(item("activeCommsArrow")->property("text").toString(), QString(open ? u8"\u25BA" : u8"\u25BC"));
    QVERIFY(click("activeCommsHeader"));
    QTRY_COMPARE(filter->property("open").toBool(), open);
}

void MainWindowActiveTest::activeRowCountsUnreadMessages_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("count");
    QTest::newRow("one") << 1 << "1";
    QTest::newRow("nine") << 9 << "9";
    QTest::newRow("ten") << 10 << "9+";
}

// A conversation's row counts the messages not read yet in a bold badge, up to nine: the one
// that started it among them.
void MainWindowActiveTest::activeRowCountsUnreadMessages()
{
    QFETCH(int, messages);
    QFETCH(QString, count);
    main();
    Kivo::Simulation::Control control(service());
    const QString chiara = contactNamed("Chiara Rossi")->getAddress();
    // What earlier tests left unread in her conversation is read now.
    service().markConversationRead(chiara);
    QTRY_COMPARE(m_App.commsDatabase().conversation(chiara).unread, 0);
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    QVERIFY(control.injectChatMessage(chiara, "Lunch?"));
    QTRY_COMPARE(created.count(), 1);
    auto* session = created.first().first().value<CommunicationSession*>();
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = activeRow(session)));
    QQuickItem* badge = SceneItems::named(row, "unreadBadge");
    QVERIFY(badge);
    QTRY_COMPARE(session->unreadMessages(), 1);
    for (int i = 2; i <= messages; ++i)
        QVERIFY(control.injectChatMessage(chiara, QString("Message %1").arg(i)));
    QTRY_COMPARE(session->unreadMessages(), messages);
    QTRY_VERIFY(badge->isVisible());
    const QList<QQuickItem*> inside = badge->childItems();
    QCOMPARE(inside.size(), 1);
    QTRY_COMPARE(inside.first()->property("text").toString(), count);
    QVERIFY(inside.first()->property("font").value<QFont>().bold());
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<MainWindowActiveTest>(argc, argv);
}

#include "tst_main_window_active.moc"
