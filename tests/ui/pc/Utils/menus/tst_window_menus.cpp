/*
 * Tests the program's conversation-window menus, call-settings toolbar and room-participant menus
 * against a signed-in test session. Each test builds a fixture from a hash of integer config keys,
 * then starts a call, a chat or a room join, builds menus, and compares their entry texts,
 * enablement and effects. Sessions reach the tests through sessionCreated spies that are set up
 * before the request, so a synchronous emission is not lost. The last test rebuilds every menu a
 * thousand times and compares the live action counts before and after, so that no builder leaves
 * actions on long-lived objects. initTestCase runs first so the manager's windows can load their
 * scenes.
 */
#include "menu_fixture.h"
#include "../../libqml/qml_test_setup.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>

#include "Dialogs/message_window.h"
#include "Utils/Actions/communications_window_menu_actions.h"
#include "Utils/call_settings_toolbar_helper.h"
#include "Utils/participant_menu_actions.h"
#include "libqml/components/communications_window/communications_window.h"
#include "support/answer_when_shown.h"

#include <Kivo/Actions/Provider.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/VyxServiceObject.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Data/CommsSessionParticipant.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/MyRoom/MeetMeVyxActionsHandler.h>
#include <Kivo/Controllers/VyxSupplementaryServicesController2.h>
#include <Kivo/Settings.h>

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace MenuFixture;
using Kivo::MediaEngine::CallBasePtr;
using MenuActions = Utils::Actions::CommunicationsWindowMenuActions;
using Utils::CallSettingsToolbarHelper;

using ConfigItems = QHash<int, QVariant>;
// Registers the hash type so the data-driven rows can carry config items through QTest::addColumn
// and QFETCH.
Q_DECLARE_METATYPE(ConfigItems)

namespace {

// Alice with the services the toolbar switches: forwarding always without a number yet,
// forwarding busy with one, do not disturb and remote office; and a room she is a member of.
const QByteArray ServiceAccounts = R"({ "accounts": [
  { "user": "alice@test.example", "password": "a", "displayName": "Alice Carter", "domain": "test.example",
    "contacts": [
      { "id": 1, "name": "Bob Lind", "address": "bob@test.example", "number": "+15550101", "presence": 7 },
      { "id": 2, "name": "Chiara Rossi", "address": "chiara@test.example", "presence": 7 } ],
    "services": {
      "supplementary": [ { "id": 0, "active": false, "target": "" },
                         { "id": 2, "active": true, "target": "+15550111" },
                         { "id": 18, "active": false },
                         { "id": 19, "active": false, "target": "" } ] },
    "rooms": [
      { "jid": "lobby@conference.test.example", "name": "Lobby", "owner": "dev@test.example",
        "admins": ["bob@test.example"], "members": ["alice@test.example", "chiara@test.example"],
        "occupants": ["bob@test.example"] } ] } ] })";

// Only key 399 follows the argument. toolbarItems(false) therefore differs from the "all on" hash
// in that one value alone, which is what the "toolbar item off" row relies on.
QHash<int, QVariant> toolbarItems(bool toolbar)
{
    QHash<int, QVariant> items{{399, toolbar}, {400, true}, {404, true}, {405, true}, {406, true}, {409, true}};
    return items;
}

// Waits until the helper has the server's answer for every service it watches.
bool servicesReported(SignedIn& signedIn)
{
    // The session may have no such controller. The function then returns false at once instead of
    // waiting for a signal that cannot come.
    Kivo::Controllers::VyxSupplementaryServicesController2* services =
        signedIn.session()->vyxSupplementaryServicesController2();
    if (!services)
        return false;
    // The spy exists before fetchServicesList is called, so a servicesReady emitted inside that
    // call is still recorded.
    QSignalSpy ready(services, &Kivo::Controllers::VyxSupplementaryServicesController2::servicesReady);
    services->fetchServicesList();
    // QSignalSpy::wait gives up after its default five seconds and returns false.
    if (!ready.wait())
        return false;
    // servicesReady alone does not prove that each service's state is known. The function also
    // polls until services 0, 2 and 18 exist and report isKnown. Service 19 from ServiceAccounts
    // is not waited for.
    return QTest::qWaitFor([services] {
        for (int id : {0, 2, 18}) {
            if (!services->getService(id) || !services->getService(id)->isKnown())
                return false;
        }
        return true;
    });
}

// The conversation's window, as the program's window manager builds it, and its menu actions
// as the manager hands them out.
struct CommsWindow
{
    // Both are looked up by session in the fixture's window manager. Either may come back null,
    // which text and enabled allow for.
    CommsWindow(Handler& fixture, Kivo::Controllers::CommunicationSession* session)
        : window(fixture.windows.getWindow(session))
        , actions(fixture.windows.getMenuActions(session))
    {
    }

    // Gives "absent" when the actions object is gone or the id has no action. A failed comparison
    // then shows a missing action apart from an empty text.
    QString text(int id) const { return actions && actions->action(id) ? actions->action(id)->text() : QString("absent"); }
    // Also false when the action is missing, so a check for a disabled entry passes for an absent
    // one as well.
    bool enabled(int id) const { return actions && actions->action(id) && actions->action(id)->isEnabled(); }

    // The window goes by itself when its conversation ends.
    ~CommsWindow() { delete window.data(); }

    // QPointer members read null once the window or actions are destroyed elsewhere, for instance
    // when the conversation ends. Deleting a null data() in the destructor does nothing.
    QPointer<QML::CommunicationsWindow> window;
    QPointer<MenuActions> actions;
};

// Returns the new session, or nullptr if the windows cannot be built, no session appears, or a
// call never reaches InCall. Callers QVERIFY the result.
Kivo::Controllers::CommunicationSession* start(Handler& fixture, bool call)
{
    if (!fixture.buildWindows())
        return nullptr;
    // Set up before createCall or createChat, so the session is caught even if it is created
    // synchronously.
    QSignalSpy created(fixture.signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    if (call)
        fixture.signedIn.comms()->createCall({QString::fromLatin1(Bob)}, false);
    else
        fixture.signedIn.comms()->createChat(QStringList{QString::fromLatin1(Bob)});
    // Waits up to qWaitFor's default five seconds for the first created session.
    if (!QTest::qWaitFor([&created] { return !created.isEmpty(); }))
        return nullptr;
    Kivo::Controllers::CommunicationSession* session = nextSession(created);
    // The && short-circuits for chats. For calls, it polls until the call's state is InCall.
    if (call && !QTest::qWaitFor([session] { return session->getCall()->getCallState() == CallBasePtr::InCall; }))
        return nullptr;
    return session;
}

} // namespace

// QtTest runs the private slots in declaration order, and each _data slot supplies the rows of the
// test of the same name.
class WindowMenusTest : public QObject
{
    Q_OBJECT

private slots:
    // The manager's windows load their scenes.
    void initTestCase() { QmlTestSetup::prepare(); }
    void toolbarFollowsItsItems_data();
    void toolbarFollowsItsItems();
    void forwardingEntryWaitsForItsNumber();
    void chatOnlyWindow();
    void deletingTheHistoryAsksFirst_data();
    void deletingTheHistoryAsksFirst();
    void heldCall();
    void optionsMenuListsOnlyWhatBelongsThere();
    void conversationMenuOffersTheWindowsActions();
    void participantMenusByAffiliation();
    void participantMenuOffersTheContactsEntries();
    void dismissAllSparesTheOwner();
    void ownMenuCopiesTheRoomsDetails();
    void windowMenusLeaveNoActionsBehind();
};

// The last two rows both keep key 399 true, yet one expects a disabled toolbar and the other an
// enabled one. So enablement depends on the other keys present as well, not on 399 alone.
void WindowMenusTest::toolbarFollowsItsItems_data()
{
    QTest::addColumn<ConfigItems>("items");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all on") << toolbarItems(true) << true;
    QTest::newRow("toolbar item off") << toolbarItems(false) << false;
    QTest::newRow("forwarding without types") << QHash<int, QVariant>{{399, true}, {404, true}} << false;
    QTest::newRow("do not disturb alone") << QHash<int, QVariant>{{399, true}, {409, true}} << true;
}

// The tooltip is "Call Settings" in every row, checked right after sign-in without waiting for the
// services.
void WindowMenusTest::toolbarFollowsItsItems()
{
    QFETCH(ConfigItems, items);
    QFETCH(bool, enabled);
    TestSupport::Environment env;
    SignedIn signedIn(items, ServiceAccounts);
    QVERIFY(signedIn.isReady());
    // The helper is built from the signed-in session alone, and its state is read synchronously.
    CallSettingsToolbarHelper helper(signedIn.session());
    QCOMPARE(helper.toolbarEnabled(), enabled);
    QCOMPARE(helper.getCallSettingsTooltip(), QString("Call Settings"));
}

void WindowMenusTest::forwardingEntryWaitsForItsNumber()
{
    TestSupport::Environment env;
    SignedIn signedIn(toolbarItems(true), ServiceAccounts);
    QVERIFY(signedIn.isReady());
    CallSettingsToolbarHelper helper(signedIn.session());
    // The helper exists before the services are fetched, so it sees their answers. The tooltip is
    // then polled until it mentions forwarding, since service 2 is active in ServiceAccounts.
    QVERIFY(servicesReported(signedIn));
    QTRY_VERIFY(helper.getCallSettingsTooltip().contains("Call Forwarding enabled"));

    std::unique_ptr<QMenu> menu(helper.buildCallSettingsMenu());
    QVERIFY(menu);
    // Forward Always (service 0) has an empty target in ServiceAccounts and is expected as
    // "(off)". Forward Busy (service 2) has a number and is expected without it.
    QCOMPARE(layout(menu.get()),
             QStringList({"Do Not Disturb", "Call Forwarding[Call Forward Always(off), Call Forward Busy, -, Configure]",
                          "-", "Call Settings..."}));
    // The forwarding entry is checked while a forwarding is on (forward busy, here).
    const QAction* forwarding = entry(menu.get(), "Call Forwarding");
    // The parent entry is checkable and checked because service 2 is active.
    QVERIFY(forwarding && forwarding->isCheckable() && forwarding->isChecked());

    // Do Not Disturb switched on from the menu: the toolbar tells it, for its alert mark.
    QSignalSpy quiet(&helper, &CallSettingsToolbarHelper::doNotDisturbActiveChanged);
    entry(menu.get(), "Do Not Disturb")->trigger();
    QTRY_VERIFY(helper.doNotDisturbActive());
    QVERIFY(!quiet.isEmpty());
    // Cleared so the next check sees only the emission from switching it back off.
    quiet.clear();
    // A fresh menu is built for the second toggle. The first menu is released by reset.
    menu.reset(helper.buildCallSettingsMenu());
    entry(menu.get(), "Do Not Disturb")->trigger();
    QTRY_VERIFY(!helper.doNotDisturbActive());
    QVERIFY(!quiet.isEmpty());

    // The number arrives: the entry can be switched.
    Kivo::Controllers::VyxServiceObject* always = signedIn.session()->vyxSupplementaryServicesController2()->getService(0);
    // Gives service 0 a number and sets its state to 1. push then sends it, and the helper's view
    // is polled below.
    always->setValue("+15550177", "forwardToPhoneNumber");
    always->setState(1);
    always->push();
    QTRY_VERIFY(helper.callForwardAlwaysActive());
    menu.reset(helper.buildCallSettingsMenu());
    // With a number present, Forward Always loses its "(off)" mark in the rebuilt menu.
    QCOMPARE(layout(menu.get()).at(1), QString("Call Forwarding[Call Forward Always, Call Forward Busy, -, Configure]"));

    QSignalSpy opening(&helper, &CallSettingsToolbarHelper::openCallSettings);
    QSignalSpy visible(&helper, &CallSettingsToolbarHelper::callSettingsMenuVisibleChanged);
    // Showing the menu sets callSettingsMenuVisible, which is checked straight after popup
    // returns.
    menu->popup(QPoint(0, 0));
    QVERIFY(helper.callSettingsMenuVisible());
    entry(menu.get(), "Call Settings...")->trigger();
    // Exactly one openCallSettings per trigger of "Call Settings...".
    QCOMPARE(opening.size(), 1);
}

void WindowMenusTest::chatOnlyWindow()
{
    // A config without the toolbar keys. The session started below is a chat with Bob, not a call.
    Handler fixture({{74, true}, {77, true}, {85, true}, {129, true}});
    QVERIFY(fixture.isReady());
    Kivo::Controllers::CommunicationSession* session = start(fixture, false);
    QVERIFY(session);
    QTRY_VERIFY(session->chatActive());
    CommsWindow window(fixture, session);
    // For a chat-only session, the end action reads "End Chat".
    QCOMPARE(window.text(MenuActions::ActionEndCommunications), QString("End Chat"));
    QVERIFY(window.enabled(MenuActions::ActionEndCommunications));
    // Call-only actions must be disabled in a chat. QVERIFY2 prints the failing id.
    for (int id : {MenuActions::ActionHoldCall, MenuActions::ActionTransferCall, MenuActions::ActionAddParticipants,
                   MenuActions::ActionCallRecordStart, MenuActions::ActionCallRecordStop})
        QVERIFY2(!window.enabled(id), qPrintable(QString::number(id)));
    QVERIFY(window.enabled(MenuActions::ActionDeleteChatHistory));

    // Without the question, deleting the history is asked for at once.
    Kivo::Settings(Kivo::Settings::UserSettings).setValue("settings/confirmations/historyRecord", false);
    QSignalSpy deleting(window.actions.data(), &MenuActions::deleteChatHistory);
    window.actions->action(MenuActions::ActionDeleteChatHistory)->trigger();
    QCOMPARE(deleting.size(), 1);
}

void WindowMenusTest::deletingTheHistoryAsksFirst_data()
{
    // The answer is a QDialogButtonBox::StandardButton stored as an int. NoButton stands for
    // closing the box without pressing any button.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("deleted");
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << 1;
    QTest::newRow("No") << int(QDialogButtonBox::No) << 0;
    QTest::newRow("box closed") << int(QDialogButtonBox::NoButton) << 0;
}

// With the question on, only Yes deletes the chat's history.
void WindowMenusTest::deletingTheHistoryAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, deleted);
    Handler fixture({{74, true}, {77, true}, {85, true}, {129, true}});
    QVERIFY(fixture.isReady());
    Kivo::Controllers::CommunicationSession* session = start(fixture, false);
    QVERIFY(session);
    QTRY_VERIFY(session->chatActive());
    CommsWindow window(fixture, session);
    QSignalSpy deleting(window.actions.data(), &MenuActions::deleteChatHistory);
    QString asked;
    // The handler is registered before the trigger, because the question shows during the trigger
    // and the checks below run right after it returns.
    TestSupport::answerWhenShown<Dialogs::MessageWindow>([&asked, answer](Dialogs::MessageWindow* question) {
        // Records the title and the text of the "messageText" label, joined by ": ", for the
        // comparison below.
        asked = question->windowTitle() + ": " + question->findChild<QLabel*>("messageText")->text();
        // Closing the box counts as not confirming, so the "box closed" row expects no deletion.
        if (answer == QDialogButtonBox::NoButton)
            question->close();
        else
            QTest::mouseClick(question->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::StandardButton(answer)),
                              Qt::LeftButton);
    });
    window.actions->action(MenuActions::ActionDeleteChatHistory)->trigger();
    // Every row checks the same question text. Only the deletion count depends on the answer.
    QCOMPARE(asked, QString("Confirm Removal: Are you sure you want to delete the chat history?"));
    QCOMPARE(deleting.size(), deleted);
}

void WindowMenusTest::heldCall()
{
    // The start(fixture, true) call below has already waited for InCall, so the call actions are
    // live.
    Handler fixture({{74, true}, {77, true}, {85, true}});
    QVERIFY(fixture.isReady());
    Kivo::Controllers::CommunicationSession* session = start(fixture, true);
    QVERIFY(session);
    CommsWindow window(fixture, session);
    QCOMPARE(window.text(MenuActions::ActionEndCommunications), QString("End Call"));
    QCOMPARE(window.text(MenuActions::ActionHoldCall), QString("Hold Call"));
    QVERIFY(window.enabled(MenuActions::ActionCallRecordStart));
    QCOMPARE(window.text(MenuActions::ActionCallRecordStart), QString("Start Recording"));

    window.actions->action(MenuActions::ActionHoldCall)->trigger();
    // The hold takes effect asynchronously, so the label change to "Unhold Call" is polled.
    QTRY_COMPARE(window.text(MenuActions::ActionHoldCall), QString("Unhold Call"));
    QVERIFY(window.enabled(MenuActions::ActionHoldCall));
    // While the call is held, the recording sub-menu and both recording entries are disabled.
    for (int id : {MenuActions::ActionCallRecordSubmenu, MenuActions::ActionCallRecordStart,
                   MenuActions::ActionCallRecordStop})
        QVERIFY2(!window.enabled(id), qPrintable(QString::number(id)));

    window.actions->action(MenuActions::ActionMuteMic)->trigger();
    // Muting is checked without polling, right after the trigger.
    QVERIFY(session->getCall()->isMicrophoneMuted());
    // A conversation left with nothing in it is deleted by the engine.
    const QPointer<Kivo::Controllers::CommunicationSession> ending(session);
    window.actions->action(MenuActions::ActionEndCommunications)->trigger();
    QTRY_VERIFY(!ending || !ending->callActive());
}

void WindowMenusTest::optionsMenuListsOnlyWhatBelongsThere()
{
    Handler fixture({{74, true}, {77, true}, {85, true}, {129, true}});
    QVERIFY(fixture.isReady());
    Kivo::Controllers::CommunicationSession* session = start(fixture, true);
    QVERIFY(session);
    CommsWindow window(fixture, session);
    // Actions the options menu must never contain, checked on every build below.
    const QList<QAction*> never = {window.actions->action(MenuActions::ActionEndCommunications),
                                   window.actions->action(MenuActions::ActionMuteMic),
                                   window.actions->action(MenuActions::ActionTransferCallNew),
                                   window.actions->action(MenuActions::ActionAddParticipantsNew),
                                   window.actions->action(MenuActions::ActionOpenWindow)};
    // One build is made and discarded first, so actions created on first use are part of
    // actionsBefore.
    delete window.actions->createOptionsMenu();
    const int actionsBefore = window.actions->findChildren<QAction*>().size();
    // Five builds, each checked, then the action count is compared with the baseline.
    for (int build = 0; build < 5; ++build) {
        std::unique_ptr<QMenu> menu(window.actions->createOptionsMenu());
        QCOMPARE(menu->actions().first(), window.actions->action(MenuActions::ActionHoldCall));
        for (QAction* action : never)
            QVERIFY(!menu->actions().contains(action));
        QVERIFY(layout(menu.get()).contains("View Profile"));
        QVERIFY(layout(menu.get()).contains("Always on Top"));
    }
    // The contact entries of earlier builds do not pile up.
    QCOMPARE(window.actions->findChildren<QAction*>().size(), actionsBefore);
    // In the order of the actions: hold, then transferring, then conferencing.
    std::unique_ptr<QMenu> menu(window.actions->createOptionsMenu());
    // The first three entries: hold, then the transfer and conference sub-menus, each listing only
    // "New" here.
    QCOMPARE(layout(menu.get()).mid(0, 3), QStringList({"Hold Call", "Transfer to[New]", "Conference with[New]"}));
    // Recording is offered once, in its sub-menu.
    QVERIFY(window.actions->action(MenuActions::ActionCallRecordSubmenu));
    const QStringList top = layout(menu.get());
    // filter matches substrings, so each recording label appears exactly once, and only inside
    // another entry's text, never as a top-level entry.
    QVERIFY2(top.filter("Start Recording").size() == 1 && top.filter("Stop Recording").size() == 1
                 && !top.contains("Start Recording") && !top.contains("Stop Recording"),
             qPrintable(top.join(" | ")));

    // Without a call there is nobody to transfer or add: the window's own menu shows both
    // entries disabled, with nothing under them; the conversation's menu in the main window
    // leaves them out.
    QSignalSpy created(fixture.signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    // A second session, a chat with Chiara, for the case without a call.
    fixture.signedIn.comms()->createChat(QStringList{QString::fromLatin1(Chiara)});
    QTRY_COMPARE(created.size(), 1);
    Kivo::Controllers::CommunicationSession* chat = nextSession(created);
    CommsWindow chatWindow(fixture, chat);
    std::unique_ptr<QMenu> chatMenu(chatWindow.actions->createOptionsMenu());
    const QStringList entries = layout(chatMenu.get());
    QVERIFY2(entries.contains("Transfer to(off)") && entries.contains("Conference with(off)"),
             qPrintable(entries.join(" | ")));
    // The same chat is then shown through the handler's conversation menu. That menu must omit the
    // transfer and conference entries entirely.
    fixture.activeSelection.setSources({chat});
    fixture.handler->showActiveCommsPopupMenu();
    const QString conversation = layout(fixture.last()).join(" | ");
    QVERIFY2(!conversation.contains("Transfer to") && !conversation.contains("Conference with"),
             qPrintable(conversation));
}

void WindowMenusTest::conversationMenuOffersTheWindowsActions()
{
    // Keys 156 to 158 are added to the usual call and chat keys for this test.
    Handler fixture({{74, true}, {77, true}, {85, true}, {156, true}, {157, true}, {158, true}});
    QVERIFY(fixture.isReady());
    Kivo::Controllers::CommunicationSession* session = start(fixture, true);
    QVERIFY(session);
    CommsWindow window(fixture, session);
    fixture.activeSelection.setSources({session});
    fixture.handler->showActiveCommsPopupMenu();
    const QStringList right = layout(fixture.last());
    QCOMPARE(right.mid(0, 3), QStringList({"End Call", "Hold Call", "Mute Microphone"}));
    QCOMPARE(right.last(), QString("Show Window"));
    // During a call the right click offers its sub-menus, each with what it lists.
    QVERIFY2(right.contains("Transfer to[New]") && right.contains("Conference with[New]"),
             qPrintable(right.join(" | ")));
    // The handler hands out the window's own action object for the session, so the two pointers
    // are equal.
    QCOMPARE(fixture.handler->getCommsWindowAction(session, MenuActions::ActionMuteMic),
             window.actions->action(MenuActions::ActionMuteMic));
    QVERIFY(fixture.handler->getButtonEnabled(MenuActions::ActionCallPark));
    QVERIFY(!fixture.handler->getButtonEnabled(MenuActions::ActionMuteMic));

    // From the "More" button the call buttons already offer transfer and conference.
    fixture.handler->showActiveCommsPopupMenu(true);
    const QStringList more = layout(fixture.last());
    // Joined with "," so the substring search also covers entries inside sub-menus.
    QVERIFY2(!more.join(",").contains("Transfer to") && !more.join(",").contains("Conference with"),
             qPrintable(more.join(" | ")));
    QVERIFY(more.join(",").contains("Record Call"));

    // With a chat going on too, the "More" menu offers to end it; the entry goes with the menu.
    fixture.signedIn.comms()->createChat(QStringList{QString::fromLatin1(Bob)});
    QTRY_VERIFY(session->chatActive());
    fixture.handler->showActiveCommsPopupMenu(true);
    // value(0) gives null on an empty menu, which the QVERIFY below catches.
    QAction* endChat = fixture.last()->actions().value(0);
    QVERIFY(endChat);
    QCOMPARE(endChat->text(), QString("End Chat"));
    // Parented to the menu, so the End Chat action is destroyed along with it.
    QCOMPARE(endChat->parent(), fixture.last());
    endChat->trigger();
    QTRY_VERIFY(!session->chatActive());
}

namespace {

using Kivo::Data::CommsSessionParticipant;

// Alice in a room (her own Design by default), with Bob (a moderator) and Chiara there.
struct Room
{
    // On a join timeout the constructor returns early: session stays null, ready stays false and
    // no actions are built. Tests must QVERIFY ready before anything else.
    explicit Room(Handler& fixture, const char* jid = Design)
    {
        // Set up before joinRoom so the room's session is caught.
        QSignalSpy created(fixture.signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        fixture.signedIn.session()->xmppChatController()->joinRoom(QString::fromLatin1(jid));
        if (!QTest::qWaitFor([&created] { return !created.isEmpty(); }))
            return;
        session = nextSession(created);
        // Injects Chiara joining the room, so the wait below can find her among the participants.
        control().injectRoomJoin(QString::fromLatin1(jid), QString::fromLatin1(Chiara));
        participants = session->getParticipants();
        // ready needs Bob and Chiara in the model and the chat active.
        ready = QTest::qWaitFor([this] { return participant(Bob) && participant(Chiara) && session->chatActive(); });
        provider = fixture.factory->createActionsProvider(&owner, false);
        // The provider is limited to these four actions, so the contact entries in participant
        // menus come only from this list.
        provider->setAcceptedActions({Kivo::Actions::Action::Chat, Kivo::Actions::Action::ViewProfile,
                                      Kivo::Actions::Action::EditProfile, Kivo::Actions::Action::AddContact},
                                     true);
        actions = std::make_unique<Utils::Actions::ParticipantMenuActions>(fixture.signedIn.session(), provider);
        actions->setParticipantsModel(participants);
        actions->setMeetMeVyxActionsHandler(&conference);
    }

    // Null-safe lookup by address; gives nullptr until the model exists.
    CommsSessionParticipant* participant(const char* address) const
    {
        return participants ? participants->participant(QString::fromLatin1(address)) : nullptr;
    }
    // The menu is deleted on return, and only its layout is kept. "no menu" stands in when the
    // builder returns null.
    QStringList menuFor(const QList<CommsSessionParticipant*>& selected) const
    {
        std::unique_ptr<QMenu> menu(actions->addParticipantMenuActions(session, selected));
        return menu ? layout(menu.get()) : QStringList{"no menu"};
    }

    Kivo::Controllers::CommunicationSession* session = nullptr;
    Kivo::Models::CommsSessionParticipants* participants = nullptr;
    bool ready = false;
    QObject owner;
    Kivo::Actions::Provider* provider = nullptr;
    Kivo::MyRoom::MeetMeVyxActionsHandler conference;
    // Members are destroyed in reverse order, so actions goes before conference and owner, both of
    // which it was given.
    std::unique_ptr<Utils::Actions::ParticipantMenuActions> actions;
};

} // namespace

void WindowMenusTest::participantMenusByAffiliation()
{
    // Only key 70 is set. The dismissAllSparesTheOwner test below shows that turning it off
    // removes the moderator entries.
    Handler fixture({{70, true}});
    QVERIFY(fixture.isReady());
    Room room(fixture);
    QVERIFY(room.ready);
    CommsSessionParticipant* bob = room.participant(Bob);
    // In Design, Alice is owner, so she may dismiss and demote.
    QCOMPARE(room.session->getChatInterface()->getOwnAffiliation(), int(CommsSessionParticipant::Owner));
    room.participants->setAffiliation(QString::fromLatin1(Bob), CommsSessionParticipant::Admin);
    // Puts Bob in the audio conference, so the expected "Mute" entry applies to him.
    room.participants->setStateBits(QString::fromLatin1(Bob), CommsSessionParticipant::InAudioConference, true);

    // The owner on a moderator.
    QStringList entries = room.menuFor({bob});
    QCOMPARE(entries.mid(0, 3), QStringList({"Dismiss from Chat", "Mute", "Demote from Moderator"}));
    QVERIFY2(entries.contains("View Profile"), qPrintable(entries.join(" | ")));

    // Its mute entry follows the participant.
    std::unique_ptr<QMenu> menu(room.actions->addParticipantMenuActions(room.session, {bob}));
    entry(menu.get(), "Mute")->trigger();
    QVERIFY(bob->isMuted());
    // After muting, the same open menu holds an "Unmute" entry.
    QVERIFY(entry(menu.get(), "Unmute"));

    // A moderator on a moderator: no dismissing.
    Room ops(fixture, "ops@conference.test.example");
    QVERIFY(ops.ready);
    QCOMPARE(ops.session->getChatInterface()->getOwnAffiliation(), int(CommsSessionParticipant::Admin));
    entries = ops.menuFor({ops.participant(Bob)});
    QVERIFY2(!entries.join(",").contains("Dismiss") && !entries.join(",").contains("Moderator"),
             qPrintable(entries.join(" | ")));

    // Several participants, chosen by someone below a moderator.
    Room lobby(fixture, "lobby@conference.test.example");
    QVERIFY(lobby.ready);
    QCOMPARE(lobby.session->getChatInterface()->getOwnAffiliation(), int(CommsSessionParticipant::Member));
    // With two participants selected and Alice a Member, private group chat is the only entry.
    QCOMPARE(lobby.menuFor({lobby.participant(Bob), lobby.participant(Chiara)}), QStringList({"Private Group Chat"}));
}

// A participant's menu in the room's window, as the program builds it, ends with the entries of
// the participant's contact.
void WindowMenusTest::participantMenuOffersTheContactsEntries()
{
    Handler fixture;
    QVERIFY(fixture.isReady() && fixture.buildWindows());
    Room room(fixture);
    QVERIFY(room.ready);
    CommsWindow window(fixture, room.session);
    // The window is polled until it exists before its popup is requested.
    QTRY_VERIFY(window.window);
    room.participants->setAffiliation(QString::fromLatin1(Bob), CommsSessionParticipant::Admin);
    window.window->showParticipantPopupMenu({room.participant(Bob)});
    QMenu* menu = nullptr;
    // The popup is found through the active popup widget and polled until it is a QMenu.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    const QStringList entries = layout(menu);
    // Closed before the comparison, so a failing compare does not leave a popup open.
    menu->close();
    QCOMPARE(entries, QStringList({"Dismiss from Chat", "Demote from Moderator", "-", "View Profile", "Edit Profile"}));
}

// The user's own entry in My Room's participants copies the details the user chose there.
void WindowMenusTest::ownMenuCopiesTheRoomsDetails()
{
    Handler fixture;
    QVERIFY(fixture.isReady());
    Room room(fixture);
    QVERIFY(room.ready);
    // The text is given to the builder as is, and the Copy entry must put this exact string on the
    // clipboard.
    const QString details = "Dial-in: +1 555 0190, conference ID 471120";
    QMenu own;
    room.actions->addOwnParticipantMenuActions(&own, room.session, details);
    // Copy comes first, followed by a separator.
    QCOMPARE(layout(&own).mid(0, 2), QStringList({"Copy", "-"}));
    entry(&own, "Copy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), details);
}

void WindowMenusTest::dismissAllSparesTheOwner()
{
    // Each pass builds its own fixture and room, with key 70 on and then off.
    for (const bool moderatorControls : {true, false}) {
        Handler fixture({{70, moderatorControls}});
        QVERIFY(fixture.isReady());
        Room room(fixture);
        QVERIFY(room.ready);
        // Chiara is made an owner, Bob joins the audio conference, and the conference is marked
        // started, so the full own-menu appears.
        room.participants->setAffiliation(QString::fromLatin1(Chiara), CommsSessionParticipant::Owner);
        room.participants->setStateBits(QString::fromLatin1(Bob), CommsSessionParticipant::InAudioConference, true);
        room.conference.setConferenceStarted(true);
        QMenu own;
        room.actions->addOwnParticipantMenuActions(&own, room.session, QString());
        const QStringList entries = layout(&own);
        if (!moderatorControls) {
            // Nothing to lock, mute or dismiss without the moderator's controls.
            QVERIFY2(entries.join(",").indexOf(QRegularExpression("Mute|Lock|Dismiss")) < 0,
                     qPrintable(entries.join(" | ")));
            continue;
        }
        // With the controls on, the own menu holds exactly these entries in this order.
        QCOMPARE(entries, QStringList({"Lock Audio Conference", "-", "Mute All", "Unmute All", "-",
                                       "Dismiss All from Chat", "-"}));
        entry(&own, "Dismiss All from Chat")->trigger();
        // Dismiss All marks Bob Dismissed, while Chiara, made an owner above, keeps the reason
        // Left.
        QCOMPARE(room.participant(Bob)->getParticipantLeaveReason(), int(CommsSessionParticipant::Dismissed));
        QCOMPARE(room.participant(Chiara)->getParticipantLeaveReason(), int(CommsSessionParticipant::Left));
    }
}

void WindowMenusTest::windowMenusLeaveNoActionsBehind()
{
    // Every key the other tests use, together with ServiceAccounts, so each kind of menu below can
    // be built.
    Handler fixture({{70, true}, {74, true}, {77, true}, {85, true}, {129, true}, {399, true}, {404, true},
                     {405, true}, {406, true}, {409, true}},
                    ServiceAccounts);
    QVERIFY(fixture.isReady());
    CallSettingsToolbarHelper toolbar(fixture.signedIn.session());
    QVERIFY(servicesReported(fixture.signedIn));
    Kivo::Controllers::CommunicationSession* session = start(fixture, true);
    QVERIFY(session);
    CommsWindow window(fixture, session);
    Room room(fixture, "lobby@conference.test.example");
    QVERIFY(room.ready);
    // Builds every kind of menu once: the options menu, toolbar menu, single and multiple
    // participant menus, and the own menu. Each is then deleted or goes out of scope, and closeAll
    // runs for the fixture's menus.
    const auto openAll = [&] {
        delete window.actions->createOptionsMenu();
        delete toolbar.buildCallSettingsMenu();
        delete room.actions->addParticipantMenuActions(room.session, {room.participant(Bob)});
        delete room.actions->addParticipantMenuActions(room.session, {room.participant(Bob), room.participant(Chiara)});
        QMenu own;
        room.actions->addOwnParticipantMenuActions(&own, room.session, "My Room");
        fixture.closeAll();
    };
    // One warm-up round before counting, so actions created on first use are in the baseline.
    openAll();
    // Only actions under these long-lived objects are counted.
    const QList<QObject*> roots{window.window.data(), window.actions.data(), &toolbar, &room.owner, room.actions.get(), fixture.handler.get()};
    const int before = liveActions(roots);
    // After a thousand more rounds the count must match. Even one action kept per round would show
    // as a difference.
    for (int round = 0; round < 1000; ++round)
        openAll();
    QCOMPARE(liveActions(roots), before);
}

QTEST_MAIN(WindowMenusTest)
#include "tst_window_menus.moc"
