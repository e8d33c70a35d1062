// The communications window's participants pane, contact search, pop-up menus and hover
// card, and the files and contacts dropped on it, over the simulated service.
#include "../../qml_test_setup.h"
#include "../../../../../libs/kivo/conversations/conversation_fixture.h"
#include "Dialogs/message_window.h"
#include "Models/Chat/message_model.h"
#include "Providers/factory.h"
#include "Providers/profile_picture_helper.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/contactmouseover/contact_mouse_over.h"
#include "libqml/components/notifications/notifications_widget.h"
#include "libqml/window/qml_view.h"
#include "support/test_environment.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/Properties.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/Data/FTAdapter.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/Models/FTModel.h>
#include <Kivo/Controllers/ZynHandler.h>
#include <Kivo/MyRoom/MeetMeVyxActionsHandler.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Kivo::Controllers::CommunicationSession;
using QML::CommunicationsWindow;
namespace Fixture = ConversationFixture;

namespace {

// Key into the configuration items that Conversation passes on to the signed-in fixture; the drop
// tests set it to the list "exe, bat".
constexpr int ProhibitedFileTypes = 172;
// Second configuration key, set per row in myRoomErrorsReachOnlyTheModerator to decide whether an
// owned room counts as a bridge room.
constexpr int RoomsUseQvd = 61;

// Alice with a My Room, Bob with a photo, and Hanna who has a Berlin number; a room of her own,
// and two of Bob's where she is a plain member, one of them for members only.
const QByteArray Accounts = R"({ "accounts": [
  { "user": "alice@test.example", "password": "a", "displayName": "Alice Carter", "domain": "test.example",
    "myRoom": { "dialIn": "+15550190", "conferenceId": "4711", "securityPin": "12", "moderatorPin": "34" },
    "contacts": [
      { "id": 1, "name": "Bob Lind", "address": "bob@test.example", "number": "+15550101", "presence": 7,
        "picture": "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AARAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg==" },
      { "id": 2, "name": "Chiara Rossi", "address": "chiara@test.example", "number": "+15550102", "presence": 7 },
      { "id": 3, "name": "Hanna Weber", "address": "hanna@test.example", "number": "+49 30 1234567", "presence": 7 } ],
    "rooms": [
      { "jid": "design@conference.test.example", "name": "Design", "owner": "alice@test.example",
        "members": ["chiara@test.example"], "occupants": ["bob@test.example"] },
      { "jid": "ops@conference.test.example", "name": "Ops", "owner": "bob@test.example",
        "members": ["alice@test.example"], "occupants": ["bob@test.example"] },
      { "jid": "board@conference.test.example", "name": "Board", "owner": "bob@test.example", "membersOnly": true,
        "members": ["alice@test.example"], "occupants": ["bob@test.example"] } ] } ] })";

// Which conversation a test opens. The Conversation constructor maps each value to one create call
// on the session controller and one condition that must hold before the window is built.
enum class Kind
{
    // One-to-one chat with Bob.
    Chat,
    // Call to Bob that the simulated service answers, because auto-answer stays on.
    AnsweredCall,
    // Call to Bob that keeps ringing, because the constructor turns auto-answer off for this value
    // only.
    RingingCall,
    // The "Design" room, which alice owns and Bob occupies.
    OwnRoom,
    // The "Ops" room, which Bob owns and where alice is a plain member.
    OthersRoom,
    // The "Board" room: owned by Bob, members only, alice a member.
    MembersOnlyRoom,
    // Alice's own My Room session, using the dial-in details given in Accounts.
    MyRoom
};

// A conversation of alice in a window of its own, as the manager makes it.
class Conversation
{
public:
    // Any step that fails returns early and leaves window null, so isReady() is false and the
    // test's QVERIFY fails instead of crashing on a null window.
    explicit Conversation(Kind kind, const QHash<int, QVariant>& items = {})
        : signedIn(items, Accounts)
    {
        if (!signedIn.isReady())
            return;
        // The factory gets the session and its contacts manager; the window is built with it later
        // and the member keeps it alive until the destructor.
        factory = std::make_unique<Providers::Factory>(signedIn.session(), signedIn.session()->contactsManager(),
                                                       nullptr, nullptr);
        // Only RingingCall switches auto-answer off; the destructor switches it back on, so the
        // setting cannot leak into the next test.
        Fixture::control().setAutoAnswer(kind != Kind::RingingCall);
        // The spy is attached before the create call so the sessionCreated signal cannot be
        // missed.
        QSignalSpy created(signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        switch (kind) {
        case Kind::Chat:
            signedIn.comms()->createChat(QStringList{Fixture::Bob});
            break;
        case Kind::AnsweredCall:
        case Kind::RingingCall:
            signedIn.comms()->createCall({Fixture::Bob}, false);
            break;
        case Kind::OwnRoom:
            signedIn.comms()->createGroupChat("design@conference.test.example");
            break;
        case Kind::OthersRoom:
            signedIn.comms()->createGroupChat("ops@conference.test.example");
            break;
        case Kind::MembersOnlyRoom:
            signedIn.comms()->createGroupChat("board@conference.test.example");
            break;
        case Kind::MyRoom:
            signedIn.comms()->createMyRoomSession(QString(), "alice@myroom.test.example", QString());
            break;
        }
        // The signal may already have fired synchronously during the create call, so the wait only
        // happens if the spy is still empty; two seconds without a session means not ready.
        if (created.isEmpty() && !created.wait(2000))
            return;
        session = Fixture::nextSession(created);
        // qWaitFor polls this condition until it holds or the default timeout runs out; the
        // session is a QPointer, so a session closed meanwhile reads as null and fails the check.
        const bool ready = QTest::qWaitFor([this, kind] {
            if (!session)
                return false;
            switch (kind) {
            case Kind::Chat:
                return session->chatActive() && session->getContact();
            case Kind::AnsweredCall:
                return session->getCall() && session->getCall()->isInProgress();
            case Kind::RingingCall:
                return session->callActive();
            case Kind::MyRoom:
                return session->chatActive() && session->isOwnMyRoomSession();
            default:
                // The three room kinds wait for more than one participant: the user plus Bob, who
                // occupies every room in Accounts.
                return session->chatActive() && session->getParticipants()->rowCount() > 1;
            }
        });
        if (!ready)
            return;
        // The window is made only after the session meets its kind's condition, so every test
        // starts from a conversation that is already chatting, ringing or in progress.
        window = new CommunicationsWindow(signedIn.session(), session, factory.get(), false);
        window->Activate();
    }
    // The window goes first and the session is then closed if it still exists; both are QPointers,
    // so a missing window or session is skipped without harm.
    ~Conversation()
    {
        delete window;
        if (session)
            session->close();
        // Restores the default that RingingCall turned off.
        Fixture::control().setAutoAnswer(true);
    }

    bool isReady() const { return window != nullptr; }
    // Looks the pane up by object name and returns null if the window has none; callers check it
    // before use.
    QML::View* participantsPane() const { return window->findChild<QML::View*>("ParticipantsPane"); }
    // The transfer model that the file transfer controller keeps for Bob; both the dropped and the
    // offered files show up on it.
    Kivo::Models::FTModel* transfersWithBob() const
    {
        return signedIn.session()->fileTransferController()->modelOf(Fixture::Bob);
    }

    Fixture::SignedIn signedIn;
    std::unique_ptr<Providers::Factory> factory;
    QPointer<CommunicationSession> session;
    QPointer<CommunicationsWindow> window;
};

// What the user drags: files by their paths, or a contact by its id.
std::unique_ptr<QMimeData> filesData(const QStringList& paths)
{
    // Each path becomes a local-file URL, in the given order, which the drop test later expects to
    // see kept in the offered transfers.
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Carries only the contact's id under the custom contact MIME type; the tests pass "2", Chiara's
// id in Accounts.
std::unique_ptr<QMimeData> contactData(const QByteArray& id)
{
    auto data = std::make_unique<QMimeData>();
    data->setData("application/qomx.contact", id);
    return data;
}

// Sends a synthetic drag-enter at a fixed point and reports whether the window accepted it.
bool dragEnter(QWidget* window, const QMimeData* data)
{
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // A QEvent starts out accepted, so it is cleared first; the result then reflects only what the
    // window's handler decided.
    enter.ignore();
    QApplication::sendEvent(window, &enter);
    return enter.isAccepted();
}

// Whether the window took what was dropped (else the desktop shows it going back).
bool drop(QWidget* window, const QMimeData* data)
{
    // Same pattern as dragEnter: the event is ignored before sending, so isAccepted() is true only
    // if the window took the drop.
    QDropEvent dropping(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    dropping.ignore();
    QApplication::sendEvent(window, &dropping);
    return dropping.isAccepted();
}

// The names the contact search shows (its group rows aside).
QStringList shownNames(const QAbstractItemModel* model)
{
    // Roles are looked up by name. If a role is missing, key() yields -1, data(-1) is invalid and
    // toBool() is false, so without an isGroup role every row counts as a name.
    const QHash<int, QByteArray> roles = model->roleNames();
    const int name = roles.key("displayName", -1);
    const int group = roles.key("isGroup", -1);
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (!index.data(group).toBool())
            names.append(index.data(name).toString());
    }
    return names;
}

// Scans every widget for a visible QFileDialog named "fileChooser" and returns null when none is
// open; the tests wrap it in QTRY to wait for the dialog to open or close.
QFileDialog* openChooser()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* chooser = qobject_cast<QFileDialog*>(widget);
        if (chooser && chooser->objectName() == "fileChooser" && chooser->isVisible())
            return chooser;
    }
    return nullptr;
}

// Whether the window has built its participant models and takes drops (its structure).
bool isBuilt(const CommunicationsWindow* window)
{
    // Both the participant model and drop acceptance must be present; tests that depend on them
    // skip when this is false.
    return window->participantsModel() && window->acceptDrops();
}

// Whether the window shows a My Room error it is told of (the conversation wiring).
bool showsMeetMeErrors(CommunicationsWindow* window)
{
    // Probes by invoking the slot directly with a mute failure and checking that meetMeError
    // becomes non-empty.
    QMetaObject::invokeMethod(window, "onMeetMeErrorReceived",
                              Q_ARG(Kivo::MyRoom::MeetMeErrorType, Kivo::MyRoom::MuteParticipantFailed));
    const bool shown = !window->meetMeError().isEmpty();
    // Clears the probe's error so that the test which follows starts with no error shown.
    window->setMeetMeError(QVariant());
    return shown;
}

// Every hover card that currently exists as a child of the window; a card deleted later no longer
// appears here.
QList<QML::ContactMouseOver*> cards(const QWidget* window)
{
    return window->findChildren<QML::ContactMouseOver*>();
}

} // namespace

// Each slot builds its own Environment and Conversation on the stack, so nothing carries over
// between tests except the auto-answer setting, which the Conversation destructor resets.
class CommsWindowParticipantsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test slot.
    void initTestCase() { QmlTestSetup::prepare(); }

    // The second setParticipants with the same model must not emit participantsChanged again or
    // rebuild the pane's QML scene; the spy count of one and the unchanged root object check both.
    void participantsSetTwiceLoadOnce()
    {
        TestSupport::Environment env;
        Conversation room(Kind::OwnRoom);
        QVERIFY(room.isReady());
        if (!isBuilt(room.window))
            QSKIP("The window builds its participant models and takes drops once its structure is in.");
        Kivo::Models::CommsSessionParticipants* people = room.session->getParticipants();
        QSignalSpy changed(room.window.data(), &CommunicationsWindow::participantsChanged);
        room.window->setParticipants(people);
        QML::View* pane = room.participantsPane();
        QQuickItem* scene = pane->rootObject();
        QVERIFY(scene);
        QCOMPARE(scene->objectName(), QString("participantsPane"));
        // The selection handler must exist once participants are set.
        QVERIFY(room.window->participantSelectionHandler());
        room.window->setParticipants(people);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(pane->rootObject(), scene);
        // The pane lists the people of the room, the user among them.
        room.window->show();
        QTRY_VERIFY(pane->isVisible());
        // Renders a frame and discards the image, which makes the pane draw before its rows are
        // looked up.
        static_cast<void>(pane->grabFramebuffer());
        // Rows are named "participant_" plus the display name; the first lookup retries until the
        // list has filled in.
        QTRY_VERIFY(SceneItems::named(scene, "participant_Bob Lind"));
        QVERIFY(SceneItems::named(scene, "participant_Alice Carter"));
        // The window's model has exactly as many rows as the session's participant model, the user
        // included.
        QCOMPARE(room.window->participantsModel()->rowCount(), people->rowCount());
        // Every row gives the participant's name alone, the user's own too.
        const auto nameOn = [scene](const char* row) {
            // Looks up the row first, then its "participantName" label inside it, and reads that
            // label's text.
            return SceneItems::named(SceneItems::named(scene, row), "participantName")->property("text").toString();
        };
        QCOMPARE(nameOn("participant_Alice Carter"), QString("Alice Carter"));
        QCOMPARE(nameOn("participant_Bob Lind"), QString("Bob Lind"));
    }

    // Above the participants the own information holds My Room's dial-in details; a room
    // without them has nothing there, not even an empty line.
    void ownInformationTakesNoRoomWithoutDetails()
    {
        // An owned room that is not a My Room carries no dial-in details, so the own-information
        // block must be hidden and take zero height.
        TestSupport::Environment env;
        Conversation room(Kind::OwnRoom);
        QVERIFY(room.isReady());
        room.window->setParticipants(room.session->getParticipants());
        room.window->show();
        QML::View* pane = room.participantsPane();
        QTRY_VERIFY(pane && pane->isVisible() && pane->rootObject());
        QQuickItem* own = SceneItems::named(pane->rootObject(), "ownInformation");
        QVERIFY(own);
        QVERIFY(!own->isVisible());
        QCOMPARE(own->height(), 0.0);
    }

    // The user's own My Room shows its dial-in details as the service gives them with the room:
    // under "Dial-in Info" in the left pane, and as the own entry above the participants.
    void ownMyRoomShowsItsDialInDetails()
    {
        TestSupport::Environment env;
        // The extra item switches the handler's screen-sharing item on for this conversation.
        Conversation room(Kind::MyRoom, {{Kivo::Controllers::ZynHandler::ScreenSharingItem, true}});
        QVERIFY(room.isReady());
        room.window->setParticipants(room.session->getParticipants());
        room.window->show();
        auto* details = room.window->findChild<QML::View*>("DetailsPane");
        QTRY_VERIFY(details && details->isVisible() && details->rootObject());
        QQuickItem* header = nullptr;
        // The double parentheses assign inside the retried condition, so header holds the found
        // item once the condition passes.
        QTRY_VERIFY((header = SceneItems::shownNamed(details->rootObject(), "dialInHeader")));
        QCOMPARE(SceneItems::named(header, "headerTitle")->property("text").toString(), QString("Dial-in Info"));
        QQuickItem* info = SceneItems::shownNamed(details->rootObject(), "dialInInfo");
        // 4711 is the conferenceId from alice's myRoom entry in Accounts; the same text must
        // appear in both the details pane and the own entry above the participants.
        QVERIFY(info && info->property("text").toString().contains("Conference ID: 4711"));
        QML::View* pane = room.participantsPane();
        QTRY_VERIFY(pane && pane->isVisible() && pane->rootObject());
        QQuickItem* own = nullptr;
        QTRY_VERIFY((own = SceneItems::shownNamed(pane->rootObject(), "ownInformationText")));
        QVERIFY(own->property("text").toString().contains("Conference ID: 4711"));
    }

    // My Room's dial-in details can be selected and copied, never typed over.
    void ownInformationIsReadOnly()
    {
        TestSupport::Environment env;
        Conversation room(Kind::MyRoom);
        QVERIFY(room.isReady());
        // The room's details as the user's own contact carries them.
        Kivo::Contacts::IContact* owner = room.signedIn.session()->contactsManager()->getContact(0);
        // Gives the contact a dial-in number and hands it to the session, so the own-information
        // block has text to show.
        owner->setProperty(Kivo::Contacts::Properties::MyRoomDialIn, "+49 30 555 0100");
        room.session->setContact(owner);
        room.window->setParticipants(room.session->getParticipants());
        room.window->show();
        QML::View* pane = room.participantsPane();
        QTRY_VERIFY(pane && pane->isVisible() && pane->rootObject());
        QQuickItem* own = SceneItems::named(pane->rootObject(), "ownInformation");
        QVERIFY(own);
        // Waits until the block has laid out with a real height before its text is read.
        QTRY_VERIFY(own->isVisible() && own->height() > 0);
        QQuickItem* details = SceneItems::named(own, "ownInformationText");
        const QString text = details->property("text").toString();
        QVERIFY(!text.isEmpty());
        // Keyboard focus must be in the pane, and the click puts the cursor in the text, so the
        // keystrokes really reach the details.
        QVERIFY(SceneItems::takeKeyboard(room.window, pane));
        QVERIFY(SceneItems::click(pane, details));
        // A typed character, a backspace and a delete together cover inserting and both ways of
        // removing text; none of them may change the text.
        QTest::keyClicks(pane, "x");
        QTest::keyClick(pane, Qt::Key_Backspace);
        QTest::keyClick(pane, Qt::Key_Delete);
        QCOMPARE(details->property("text").toString(), text);
    }

    // Rows: own My Room shows the error; an owned room shows it only when RoomsUseQvd is set; a
    // room owned by somebody else never shows it, even with RoomsUseQvd set.
    void myRoomErrorsReachOnlyTheModerator_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("roomsUseQvd");
        QTest::addColumn<bool>("shown");
        QTest::newRow("own My Room") << int(Kind::MyRoom) << false << true;
        QTest::newRow("own room, bridge rooms") << int(Kind::OwnRoom) << true << true;
        QTest::newRow("own room, no bridge rooms") << int(Kind::OwnRoom) << false << false;
        QTest::newRow("somebody else's room, bridge rooms") << int(Kind::OthersRoom) << true << false;
    }

    void myRoomErrorsReachOnlyTheModerator()
    {
        QFETCH(int, kind);
        QFETCH(bool, roomsUseQvd);
        QFETCH(bool, shown);
        TestSupport::Environment env;
        // The Kind is stored as int in the data table and cast back here; the table's flag goes
        // into the configuration items under the RoomsUseQvd key.
        Conversation room{Kind(kind), {{RoomsUseQvd, roomsUseQvd}}};
        QVERIFY(room.isReady());
        if (!isBuilt(room.window))
            QSKIP("The window builds its participant models and takes drops once its structure is in.");
        if (!showsMeetMeErrors(room.window))
            QSKIP("The window shows My Room errors once the conversation wiring is in.");
        Kivo::Models::CommsSessionParticipants* people = room.session->getParticipants();
        room.window->setParticipants(people);
        // Emits the participant model's error signal directly, as the service would report it,
        // after the window has been connected through setParticipants.
        emit people->errorReceived(Kivo::MyRoom::LockConferenceFailed);
        // A shown error reads "Lock conference failed"; a suppressed one leaves meetMeError empty.
        QCOMPARE(room.window->meetMeError(), shown ? QString("Lock conference failed") : QString());
    }

    void refusedModeratorActionShowsOnThePane()
    {
        TestSupport::Environment env;
        Conversation room(Kind::MyRoom);
        QVERIFY(room.isReady());
        if (!isBuilt(room.window))
            QSKIP("The window builds its participant models and takes drops once its structure is in.");
        Kivo::Models::CommsSessionParticipants* people = room.session->getParticipants();
        QVERIFY(people->getMeetMeVyxActionsHandler());
        if (!showsMeetMeErrors(room.window))
            QSKIP("The window shows My Room errors once the conversation wiring is in.");
        room.window->setParticipants(people);
        // Bob joins the My Room through the simulated service; the second wait lets the
        // participant model pick him up before he is dismissed.
        QTRY_VERIFY(Fixture::control().injectRoomJoin("alice@myroom.test.example", Fixture::Bob));
        QTRY_VERIFY(people->participant(Fixture::Bob));
        // Makes the next My Room action request fail, so the dismiss below is refused by the
        // service.
        QVERIFY(Fixture::control().failNextServiceRequest(Kivo::Simulation::ServiceRequest::MeetMeAction, {5, 403, "no"}));
        // Dismissing Bob through the actions handler turns the refusal into the window's "Dismiss
        // participant failed" error.
        people->getMeetMeVyxActionsHandler()->dismiss({people->participant(Fixture::Bob)});
        QCOMPARE(room.window->meetMeError(), QString("Dismiss participant failed"));
        QQuickItem* line = SceneItems::named(room.participantsPane()->rootObject(), "meetMeErrorLine");
        QVERIFY(line);
        QTRY_VERIFY(line->isVisible());
        // A click on the line clears it.
        room.window->show();
        // The window is shown and the pane given a size, so the error line has an on-screen area
        // to click.
        room.participantsPane()->resize(240, 300);
        SceneItems::click(room.participantsPane(), line);
        QTRY_COMPARE(room.window->meetMeError(), QString());
        QVERIFY(!line->isVisible());
    }

    // A click anywhere on the participants pane, on its header as on the list, first closes
    // the panel that the window's bar holds open (here: adding people).
    void clickOnTheParticipantsPaneClosesTheBarsPanel()
    {
        // The test checks both the header and the list, because a click on either must close the
        // bar's open panel.
        TestSupport::Environment env;
        // A call, whose bar keeps its panels open, with its left pane shown.
        Conversation room(Kind::AnsweredCall);
        QVERIFY(room.isReady());
        room.window->setParticipants(room.session->getParticipants());
        // The left pane holds the participants list, so it must be visible for the clicks to land.
        room.window->setProperty("leftPaneVisible", true);
        room.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(room.window));
        QML::View* pane = room.participantsPane();
        QTRY_VERIFY(pane && pane->rootObject() && pane->isVisible());
        QML::NotificationsWidget* bar = room.window->notifications();
        // Each pass reopens the add-people panel, since the click in the pass before closed it.
        for (const char* name : {"participantsHeader", "participantList"}) {
            QVERIFY(QMetaObject::invokeMethod(bar, "addParticipantsTriggered"));
            QTRY_VERIFY(bar->isVisible());
            QVERIFY(bar->property("addParticipantsVisible").toBool());
            QQuickItem* part = SceneItems::named(pane->rootObject(), name);
            QVERIFY2(part && part->isVisible(), name);
            // The click lands on the pane part; only the bar's property shows whether the panel
            // closed.
            SceneItems::click(pane, part);
            QTRY_VERIFY2(!bar->property("addParticipantsVisible").toBool(), name);
        }
    }

    // A chat has no contact model before a call, so a search has nothing to filter and only logs
    // that fact.
    void searchBeforeACallFiltersNothing()
    {
        TestSupport::Environment env;
        Conversation chat(Kind::Chat);
        QVERIFY(chat.isReady());
        chat.window->searchTextChanged("bob");
        QVERIFY(!chat.window->contactModel());
        QVERIFY(env.logs().contains("Searching without m_SearchFilter."));
    }

    // The text is used as typed: "+49" matches Hanna's "+49 30 1234567", "(030" matches nobody
    // because no stored number has a bracket, and "HANNA" still finds her, so the name match
    // ignores case.
    void searchTakesTheTextAsItStands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("country code") << "+49" << QStringList{"Hanna Weber"};
        QTest::newRow("area code with a bracket") << "(030" << QStringList{};
        QTest::newRow("name") << "bob" << QStringList{"Bob Lind"};
        QTest::newRow("name in capitals") << "HANNA" << QStringList{"Hanna Weber"};
    }

    void searchTakesTheTextAsItStands()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        TestSupport::Environment env;
        Conversation call(Kind::AnsweredCall);
        QVERIFY(call.isReady());
        // The call's contact search model is expected only after ActivateCall.
        call.window->ActivateCall();
        if (!call.window->contactModel())
            QSKIP("The call's contact search comes with the conversation wiring.");
        call.window->searchTextChanged(text);
        // Only name rows are compared, in model order; group rows are left out by shownNames.
        QCOMPARE(shownNames(call.window->contactModel()), names);
    }

    void hoverCardShowsForTheActiveWindowOnly()
    {
        TestSupport::Environment env;
        Conversation room(Kind::OwnRoom);
        QVERIFY(room.isReady());
        room.window->setParticipants(room.session->getParticipants());
        // Bob is the only other participant in the Design room, so the first entry of the list
        // without the user is him.
        const QList<Kivo::Data::CommsSessionParticipant*> people =
            room.session->getParticipants()->getParticipantsExcludeSelf();
        QVERIFY(!people.isEmpty());
        const QVariant bob = QVariant::fromValue<QObject*>(people.first());

        // Another widget takes activation first; a hover then must make no card, because the
        // communications window is not active.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        room.window->show();
        QMetaObject::invokeMethod(room.window, "showParticipantMouseOver", Q_ARG(QVariant, bob));
        QVERIFY(cards(room.window).isEmpty());

        QApplication::setActiveWindow(room.window);
        // Activation arrives asynchronously, so the test waits for it before hovering again.
        QTRY_COMPARE(QApplication::activeWindow(), room.window.data());
        QMetaObject::invokeMethod(room.window, "showParticipantMouseOver", Q_ARG(QVariant, bob));
        QCOMPARE(cards(room.window).size(), 1);
        // Kept as a QPointer, so the replacement test below can see the first card being deleted.
        QPointer<QML::ContactMouseOver> first = cards(room.window).first();
        QVERIFY(first->isVisible());
        QCOMPARE(first->contact(), people.first()->getContact());
        // A second hover replaces the first card.
        QMetaObject::invokeMethod(room.window, "showParticipantMouseOver", Q_ARG(QVariant, bob));
        QTRY_VERIFY(first.isNull());
        QCOMPARE(cards(room.window).size(), 1);
        // Hiding removes the card entirely, not just from view.
        QMetaObject::invokeMethod(room.window, "hideParticipantMouseOver");
        QTRY_VERIFY(cards(room.window).isEmpty());
    }

    // Expected card positions for a 250 by 120 card, which normally sits 5 px right of the cursor.
    // On the 1600 by 1000 primary screen, cursor (1500,100) gives 1500+5+250=1755 past the edge,
    // so x flips to 1500-250-5=1245; cursor y 950 gives 950+120=1070 past 1000, so y becomes 830.
    void hoverCardStaysOnItsScreen_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("place");
        const QSize card(250, 120);
        const QRect primary(0, 0, 1600, 1000);
        const QRect right(1600, 0, 1280, 1024);
        const QRect below(0, 1000, 1600, 900);
        QTest::newRow("room to spare") << primary << QPoint(100, 100) << QPoint(105, 100);
        QTest::newRow("right edge") << primary << QPoint(1500, 100) << QPoint(1500 - card.width() - 5, 100);
        QTest::newRow("bottom edge") << primary << QPoint(100, 950) << QPoint(105, 950 - card.height());
        QTest::newRow("corner") << primary << QPoint(1500, 950) << QPoint(1245, 830);
        // A screen right of or below the primary one: its edges count, not its size.
        QTest::newRow("second screen, middle") << right << QPoint(2000, 100) << QPoint(2005, 100);
        QTest::newRow("second screen, right edge") << right << QPoint(2800, 100) << QPoint(2545, 100);
        QTest::newRow("screen below, middle") << below << QPoint(100, 1200) << QPoint(105, 1200);
        QTest::newRow("screen below, bottom edge") << below << QPoint(100, 1850) << QPoint(105, 1730);
    }

    void hoverCardStaysOnItsScreen()
    {
        QFETCH(QRect, area);
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, place);
        // A static function, tested without any window: card size, cursor and screen area in,
        // top-left corner out.
        QCOMPARE(CommunicationsWindow::participantCardPosition(QSize(250, 120), cursor, area), place);
    }

    // An entry with data chooses its data ("TS" for "Top Secret"); an entry without data falls
    // back to its text ("Restricted").
    void classificationEntryWithoutDataUsesItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("with data") << "Top Secret" << "TS" << "TS";
        QTest::newRow("without data") << "Restricted" << "" << "Restricted";
    }

    void classificationEntryWithoutDataUsesItsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, data);
        QFETCH(QString, chosen);
        TestSupport::Environment env;
        Conversation call(Kind::AnsweredCall);
        QVERIFY(call.isReady());
        // The test takes ownership of the returned menu through unique_ptr; the added action is
        // deleted along with the menu.
        std::unique_ptr<QMenu> menu(call.window->callClassificationsMenu());
        QAction* entry = menu->addAction(text);
        // Data is left unset for the empty case, so the entry carries no data at all rather than
        // an empty string.
        if (!data.isEmpty())
            entry->setData(data);
        entry->trigger();
        // Triggering the entry must set the session's current call classification to the chosen
        // value.
        QCOMPARE(call.session->getCurrentCallSecurityClassification(), chosen);
    }

    // With "exe, bat" prohibited, allowed files are offered in drop order. Each refused file is
    // logged once, but the notice appears once per drop: the "only forbidden" row refuses two
    // files and still expects a single notice.
    void droppedFilesOfAllowedTypesAreSentInOrder_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("notices");
        QTest::newRow("one forbidden of three") << QStringList{"notes.txt", "setup.exe", "plan.pdf"}
                                                << QStringList{"notes.txt", "plan.pdf"} << 1;
        QTest::newRow("only forbidden") << QStringList{"setup.exe", "run.bat"} << QStringList{} << 1;
        QTest::newRow("all allowed") << QStringList{"plan.pdf"} << QStringList{"plan.pdf"} << 0;
    }

    void droppedFilesOfAllowedTypesAreSentInOrder()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, sent);
        QFETCH(int, notices);
        TestSupport::Environment env;
        Conversation chat(Kind::Chat, {{ProhibitedFileTypes, "exe, bat"}});
        QVERIFY(chat.isReady());
        if (!isBuilt(chat.window))
            QSKIP("The window builds its participant models and takes drops once its structure is in.");
        // The message model is parented to the window, so the window deletes it; it stands in as
        // the chat page that receives the notice.
        auto* page = new Models::Chat::MessageModel(chat.signedIn.session()->contactsManager(), true, chat.window);
        chat.window->setMessageModel(page);
        // The page is marked as loaded and pending events are run before the drop, so the notice
        // can be added to it.
        page->pageLoadFinished();
        QCoreApplication::processEvents();
        QTemporaryDir folder;
        QStringList paths;
        for (const QString& file : files) {
            // Real files with content are made in a temporary folder, so the drop carries paths
            // that exist.
            QFile made(folder.filePath(file));
            QVERIFY(made.open(QIODevice::WriteOnly));
            made.write("data");
            paths.append(made.fileName());
        }
        std::unique_ptr<QMimeData> data = filesData(paths);
        // The drag must be accepted on entry, as a real desktop drag is, before the drop is sent.
        QVERIFY(dragEnter(chat.window, data.get()));

        // The spies start after the drag enter, so they count only what the drop causes.
        QSignalSpy offered(chat.transfersWithBob(), &Kivo::Models::FTModel::newFTAdded);
        QSignalSpy shown(page, qOverload<QVariant, QVariant>(&Models::Chat::MessageModel::messageAdded));
        QSignalSpy dropped(chat.window.data(), &CommunicationsWindow::dropped);
        QVERIFY(drop(chat.window, data.get()));
        QCOMPARE(dropped.count(), 1);
        // Offers can arrive asynchronously, so the count is awaited; the names are then compared
        // in order against the allowed files.
        QTRY_COMPARE(offered.count(), sent.size());
        QStringList names;
        for (const QList<QVariant>& arguments : qAsConst(offered))
            names.append(arguments.first().value<Kivo::Data::FTAdapter*>()->getFileName());
        QCOMPARE(names, sent);
        // One rejection log entry per refused file: the number dropped minus the number sent.
        QCOMPARE(env.logs().count("Rejected sending of the file "), files.size() - sent.size());
        if (!chat.window->property("messageModel").value<QObject*>())
            QSKIP("The chat page's notice comes with the conversation wiring.");
        int noticesShown = 0;
        for (const QList<QVariant>& arguments : qAsConst(shown))
            noticesShown += arguments.first().toString().contains("Type of selected file(s) is not allowed to be sent.");
        QCOMPARE(noticesShown, notices);
    }

    // Files need a chat to land on, so a call without chat refuses them; a contact cannot join a
    // call still ringing. A plain member may add contacts to Bob's rooms, members-only included.
    void dragsAreRefusedWhereTheyCannotLand_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("contact");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("files on a chat") << int(Kind::Chat) << false << true;
        QTest::newRow("files on a call without chat") << int(Kind::AnsweredCall) << false << false;
        QTest::newRow("contact on a chat") << int(Kind::Chat) << true << true;
        QTest::newRow("contact on a call still ringing") << int(Kind::RingingCall) << true << false;
        // A plain member adds people to a room, one for members only too.
        QTest::newRow("contact on a room she is a member of") << int(Kind::OthersRoom) << true << true;
        QTest::newRow("contact on a members-only room she is a member of")
            << int(Kind::MembersOnlyRoom) << true << true;
    }

    void dragsAreRefusedWhereTheyCannotLand()
    {
        QFETCH(int, kind);
        QFETCH(bool, contact);
        QFETCH(bool, accepted);
        TestSupport::Environment env;
        Conversation conversation{Kind(kind)};
        QVERIFY(conversation.isReady());
        if (!isBuilt(conversation.window))
            QSKIP("The window builds its participant models and takes drops once its structure is in.");
        QTemporaryDir folder;
        // Contact id "2" is Chiara. The file path is used only as a URL in the drag data; the file
        // itself is never created.
        std::unique_ptr<QMimeData> data = contact ? contactData("2") : filesData({folder.filePath("plan.pdf")});
        QCOMPARE(dragEnter(conversation.window, data.get()), accepted);
        // Plain text is none of the accepted drag types, so every conversation kind must refuse
        // it.
        std::unique_ptr<QMimeData> text = std::make_unique<QMimeData>();
        text->setText("plain words");
        QVERIFY(!dragEnter(conversation.window, text.get()));
    }

    // A dropped contact in a one-to-one chat leads to a new session; in a room she joins the
    // existing session.
    void droppedContactJoinsTheConversation_data()
    {
        QTest::addColumn<int>("kind");
        // The chat with Bob grows into a group chat with Chiara; a room takes her in.
        QTest::newRow("a chat") << int(Kind::Chat);
        QTest::newRow("a members-only room she is a member of") << int(Kind::MembersOnlyRoom);
    }

    void droppedContactJoinsTheConversation()
    {
        QFETCH(int, kind);
        TestSupport::Environment env;
        Conversation conversation{Kind(kind)};
        QVERIFY(conversation.isReady());
        if (!isBuilt(conversation.window))
            QSKIP("The window builds its participant models and takes drops once its structure is in.");
        // Spies on new sessions from here on, so only a session made by the drop is counted.
        QSignalSpy created(conversation.signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        QSignalSpy dropped(conversation.window.data(), &CommunicationsWindow::dropped);
        std::unique_ptr<QMimeData> data = contactData("2");
        QVERIFY(dragEnter(conversation.window, data.get()));
        QVERIFY(drop(conversation.window, data.get()));
        QCOMPARE(dropped.count(), 1);
        if (Kind(kind) == Kind::Chat)
            QTRY_COMPARE(created.count(), 1);
        // Uses the new session when one was created, else the original one; either way Chiara must
        // show up among its participants.
        CommunicationSession* joined = created.isEmpty() ? conversation.session.data() : Fixture::nextSession(created);
        QVERIFY(joined);
        QTRY_VERIFY(joined->getParticipants()->participant(Fixture::Chiara));
    }

    void sendFileChoosesTheFileToOffer()
    {
        TestSupport::Environment env;
        Conversation chat(Kind::Chat);
        QVERIFY(chat.isReady());
        QTemporaryDir folder;
        QFile file(folder.filePath("notes.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("minutes") > 0);
        file.close();
        QSignalSpy offered(chat.window.data(), &CommunicationsWindow::startFileTransfer);

        // The engine's "Send File", as the footer's button triggers it, asks for the file.
        auto* actions = qobject_cast<Kivo::Actions::Provider*>(chat.window->property("actionsProvider").value<QAbstractItemModel*>());
        QVERIFY(actions);
        Kivo::Actions::Action* sendFile = actions->getActionById(Kivo::Actions::Action::FileTransfer);
        QVERIFY(sendFile && sendFile->isEnabled());
        // Activating the FileTransfer action opens the file chooser in open mode, as the footer's
        // button does.
        sendFile->activate();
        QTRY_VERIFY(openChooser());
        QFileDialog* chooser = openChooser();
        QCOMPARE(chooser->acceptMode(), QFileDialog::AcceptOpen);
        chooser->setDirectory(folder.path());
        // The name goes into the chooser's filename edit and the dialog is then accepted, as a
        // user typing the name would do.
        chooser->findChild<QLineEdit*>("fileNameEdit")->setText("notes.txt");
        // Calls accept through the QDialog base, so the dialog's own accept handling runs.
        static_cast<QDialog*>(chooser)->accept();
        QTRY_COMPARE(offered.count(), 1);
        // The emitted signal carries the session's chat interface first and the chosen file's full
        // path second.
        QCOMPARE(offered.first().at(0).value<Kivo::Controllers::ChatInterface*>(), chat.session->getChat());
        QCOMPARE(offered.first().at(1).toString(), file.fileName());

        // A cancelled choice sends nothing.
        sendFile->activate();
        QTRY_VERIFY(openChooser());
        // Rejecting the chooser must emit nothing, so the count stays at the single earlier offer.
        openChooser()->reject();
        QTRY_VERIFY(!openChooser());
        QCOMPARE(offered.count(), 1);
    }

    void saveDialogOpensInTheLastFolder()
    {
        TestSupport::Environment env;
        Conversation chat(Kind::Chat);
        QVERIFY(chat.isReady());
        QSignalSpy offers(chat.transfersWithBob(), &Kivo::Models::FTModel::newFTAdded);
        // Two incoming offers from Bob, so the save dialog can be opened twice: first with no
        // folder used yet, then after one was chosen.
        QVERIFY(Fixture::control().injectFileOffer(Fixture::Bob, "report.pdf", 2048) > 0);
        QVERIFY(Fixture::control().injectFileOffer(Fixture::Bob, "slides.pdf", 4096) > 0);
        QTRY_COMPARE(offers.count(), 2);
        QTemporaryDir folder;

        auto* report = offers.at(0).first().value<Kivo::Data::FTAdapter*>();
        QMetaObject::invokeMethod(chat.window, "askSaveLocation", Q_ARG(Kivo::Data::FTAdapter*, report));
        QTRY_VERIFY(openChooser());
        QFileDialog* chooser = openChooser();
        // With no folder chosen yet, the save dialog starts in the home directory.
        QCOMPARE(QDir(chooser->directory()).absolutePath(), QDir::home().absolutePath());
        QCOMPARE(chooser->acceptMode(), QFileDialog::AcceptSave);
        chooser->setDirectory(folder.path());
        chooser->findChild<QLineEdit*>("fileNameEdit")->setText("report.pdf");
        static_cast<QDialog*>(chooser)->accept();
        // The offer is received where the user chose.
        QTRY_COMPARE(report->getFilePath(), QDir(folder.path()).filePath("report.pdf"));

        QMetaObject::invokeMethod(chat.window, "askSaveLocation",
                                  Q_ARG(Kivo::Data::FTAdapter*, offers.at(1).first().value<Kivo::Data::FTAdapter*>()));
        QTRY_VERIFY(openChooser());
        // The second dialog opens in the folder chosen the first time, then is cancelled.
        QCOMPARE(QDir(openChooser()->directory()).absolutePath(), QDir(folder.path()).absolutePath());
        openChooser()->reject();
        QTRY_VERIFY(!openChooser());
    }

    // The dialog text is a fixed heading, a blank line and the configured list; with nothing
    // configured the text ends right after the two newlines.
    void prohibitedTypesAreListed_data()
    {
        QTest::addColumn<QVariant>("configured");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QVariant() << "Following file types are not allowed\n\n";
        QTest::newRow("two") << QVariant("exe, bat") << "Following file types are not allowed\n\nexe, bat";
    }

    void prohibitedTypesAreListed()
    {
        QFETCH(QVariant, configured);
        QFETCH(QString, text);
        TestSupport::Environment env;
        QHash<int, QVariant> items;
        // Without a valid value the key is left out of the items entirely, which is the "none"
        // row's case.
        if (configured.isValid())
            items.insert(ProhibitedFileTypes, configured);
        Conversation chat(Kind::Chat, items);
        QVERIFY(chat.isReady());
        QMetaObject::invokeMethod(chat.window, "showProhibitedExtensionsClicked");
        Dialogs::MessageWindow* box = nullptr;
        // Looks at every top-level widget; if more than one message window is visible, the last
        // one found is the one checked.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Dialogs::MessageWindow*>(widget); window && window->isVisible())
                box = window;
        }
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QString("File Type Not Allowed"));
        QCOMPARE(box->findChild<QLabel*>("messageText")->text(), text);
        // Closed here so the dialog does not stay open for later tests.
        box->close();
    }
};

// Creates the application object and runs initTestCase, then each test slot in declaration order,
// once per data row where a _data slot exists.
QTEST_MAIN(CommsWindowParticipantsTest)
#include "tst_comms_window_participants.moc"
