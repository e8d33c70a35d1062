/*
 * Exercises MenuHandler's menus end to end over the fixture's signed-in session. Each slot builds
 * a Handler, some with configuration items keyed by the Item values, opens menus through the
 * handler's show and popup calls, and checks the layout text, which signals fire when entries are
 * triggered, and how visibility flags and menu lifetimes behave. Menus arrive through the openMenu
 * signal and are kept in fixture.menus as QPointers, so a test can see when one is deleted.
 * Selections are set on the fixture's contact and conversation composites before a popup is
 * opened, since the handler reads them then. The leak test repeats every opening a thousand times
 * and compares live QAction counts.
 */
#include "menu_fixture.h"

#include "Utils/presence_helper.h"
#include "common/constants.h"
#include "libqml/window/qml_window.h"

#include <Kivo/Actions/Provider.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Presence/PresenceData.h>
#include <Kivo/Models/TimelineEntry.h>

#include <QSignalSpy>
#include <QtTest>

using namespace MenuFixture;
using Kivo::Models::TimelineEntry;
using Kivo::Models::TimelineEntryVoiceMail;

namespace {

// Keys for the items hash that Handler passes to its signed-in session; only the ones these tests
// set are listed.
enum Item
{
    MyRoomEnabled = 62,
    ProjectRoomsEnabled = 63,
    ProjectRoomsCreation = 64,
    PresenceEnabled = 6,
    RoomsUseQvd = 61,
    ConferenceBridgeAutoDetect = 68,
    CallRetrievalEnabled = 85
};

// Builds a voice mail entry from Bob with the given kind and media state; its id is vm- followed
// by the state's number.
std::unique_ptr<TimelineEntryVoiceMail> voiceMail(int subType, int mediaState)
{
    TimelineEntry::Data data;
    data.entryId = QStringLiteral("vm-%1").arg(mediaState);
    data.type = TimelineEntry::VoiceMail;
    data.subType = subType;
    data.remote = QString::fromLatin1(Bob);
    auto entry = std::make_unique<TimelineEntryVoiceMail>(data);
    entry->setMediaState(mediaState);
    return entry;
}

// The entries in front of the engine's ones (up to the first separator).
QStringList ownEntries(const QMenu* menu)
{
    // indexOf gives -1 when there is no separator, and mid(0, -1) then returns the whole list, so
    // a menu without engine entries is compared in full.
    const QStringList entries = layout(menu);
    return entries.mid(0, entries.indexOf("-"));
}

} // namespace

class MenuHandlerTest : public QObject
{
    Q_OBJECT

private slots:
    void optionsMenusAreIndependent();
    void addMenu_data();
    void addMenu();
    void emptyMenuIsDeletedUnseen();
    void oneCommActionPerTriggerAfterManyOpenings();
    void contactsWithConversationsGetTheMixedMenu();
    void historyMenuMarksWhatItNames_data();
    void historyMenuMarksWhatItNames();
    void contactMenuShowsWhatApplies_data();
    void contactMenuShowsWhatApplies();
    void voiceMailEntries_data();
    void voiceMailEntries();
    void groupEntries();
    void readOnlyListGroupEntries();
    void chatRoomMenuCarriesTheRoom();
    void openingMenusLeavesNoActionsBehind();
    void ownContactMenuFollowsTheOwnPresence_data();
    void ownContactMenuFollowsTheOwnPresence();
    void myRoomMenuConfiguresMyRoom_data();
    void myRoomMenuConfiguresMyRoom();
};

void MenuHandlerTest::optionsMenusAreIndependent()
{
    Handler fixture;
    QVERIFY(fixture.isReady());
    QSignalSpy visible(fixture.handler.get(), &Utils::MenuHandler::optionsMenuVisibleChanged);
    // Each call builds a new menu rather than reusing the open one, so the two QPointers differ.
    fixture.handler->showOptionsMenu();
    fixture.handler->showOptionsMenu();
    QCOMPARE(fixture.menus.size(), 2);
    QPointer<QMenu> first = fixture.menus.at(0);
    QPointer<QMenu> second = fixture.menus.at(1);
    QVERIFY(first != second);
    QVERIFY(layout(second).contains("Sign Out"));
    QVERIFY(fixture.handler->optionsMenuVisible());

    // The newer menu is the one the flag follows.
    delete first;
    // processEvents lets the deletion of the first menu be handled; the flag must still be true
    // because the second menu lives.
    QCoreApplication::processEvents();
    QVERIFY(fixture.handler->optionsMenuVisible());
    QVERIFY(!layout(second).isEmpty());
    const int before = visible.size();
    // Deleting the last menu clears the flag at once, while its change signal may only come
    // through the event loop, so the spy is polled with QTRY.
    delete second;
    QVERIFY(fixture.handler->optionsMenuVisible() == false);
    QTRY_VERIFY(visible.size() > before);
}

void MenuHandlerTest::addMenu_data()
{
    QTest::addColumn<bool>("rooms");
    QTest::addColumn<bool>("chatConnected");
    QTest::addColumn<bool>("addContactEnabled");
    QTest::addColumn<QStringList>("expected");
    // Without rooms, Add Group sits after the separator; with rooms it moves up among the contact
    // entries and Add Room takes the place after it.
    const QStringList plain{"Add Contact", "Add Conference Contact", "-", "Add Group"};
    QTest::newRow("no rooms") << false << true << true << plain;
    QTest::newRow("rooms, chat up")
        << true << true << true << QStringList{"Add Contact", "Add Conference Contact", "Add Group", "-", "Add Room"};
    QTest::newRow("rooms, chat down") << true << false << true
                                      << QStringList{"Add Contact", "Add Conference Contact", "Add Group", "-",
                                                     "Add Room(off)"};
    // Disabling the provider's AddContact action turns off every entry before the separator, while
    // Add Room stays on.
    QTest::newRow("no add-contact action")
        << true << true << false
        << QStringList{"Add Contact(off)", "Add Conference Contact(off)", "Add Group(off)", "-", "Add Room"};
}

void MenuHandlerTest::addMenu()
{
    QFETCH(bool, rooms);
    QFETCH(bool, chatConnected);
    QFETCH(bool, addContactEnabled);
    QFETCH(QStringList, expected);
    // Room creation is on in every row, so only the row's rooms flag and the chat link decide
    // whether Add Room is shown and enabled.
    Handler fixture({{ProjectRoomsEnabled, rooms}, {ProjectRoomsCreation, true}});
    QVERIFY(fixture.isReady());
    Kivo::Sessions::XmppSession* xmpp = fixture.signedIn.session()->xmppSubSession();
    QVERIFY(xmpp);
    // Chat must be connected first in every row; the chat-down row then stops the sub-sessions and
    // waits for the state to leave Connected, which turns Add Room off.
    QTRY_COMPARE(int(xmpp->getState()), int(Kivo::Sessions::SubSession::Connected));
    if (!chatConnected) {
        fixture.signedIn.session()->stopSubSessions();
        QTRY_VERIFY(xmpp->getState() != Kivo::Sessions::SubSession::Connected);
    }
    fixture.handler->showAddMenu();
    if (!addContactEnabled) {
        fixture.handler->provider()->getActionById(Kivo::Actions::Action::AddContact)->setEnabled(false);
        // The menu opened before disabling stays in the list; last() makes the check read the one
        // opened after.
        fixture.handler->showAddMenu();
    }
    QVERIFY(fixture.handler->addMenuVisible());
    QCOMPARE(layout(fixture.last()), expected);
    QSignalSpy flag(fixture.handler.get(), &Utils::MenuHandler::addMenuVisibleChanged);
    // Showing and then hiding the newest menu must clear addMenuVisible and emit
    // addMenuVisibleChanged exactly once.
    fixture.last()->show();
    fixture.last()->hide();
    QVERIFY(!fixture.handler->addMenuVisible());
    QCOMPARE(flag.size(), 1);
}

void MenuHandlerTest::emptyMenuIsDeletedUnseen()
{
    Handler fixture({{MyRoomEnabled, false}});
    QVERIFY(fixture.isReady());
    // The window is connected as the receiver that shows handed-over menus; the second lambda
    // records whether any of them was about to show.
    QML::Window window;
    QObject::connect(fixture.handler.get(), &Utils::MenuHandler::openMenu, &window, &QML::Window::openMenu);
    bool shown = false;
    QObject::connect(fixture.handler.get(), &Utils::MenuHandler::openMenu, [&shown](QMenu* menu) {
        QObject::connect(menu, &QMenu::aboutToShow, [&shown] { shown = true; });
    });

    // With My Room off and no rooms the menu has no visible entries; it must be deleted without
    // aboutToShow ever firing, which QTRY waits for through the QPointer.
    fixture.handler->showMyRoomMenu();
    QCOMPARE(fixture.menus.size(), 1);
    QCOMPARE(layout(fixture.last()), QStringList());
    QTRY_VERIFY(!fixture.menus.first());
    QVERIFY(!shown);

    // The room entry alone still makes a menu worth showing.
    Handler rooms({{MyRoomEnabled, false}, {ProjectRoomsEnabled, true}, {ProjectRoomsCreation, true}});
    // The chat link must be up, otherwise Add Room would read as off.
    QTRY_COMPARE(int(rooms.signedIn.session()->xmppSubSession()->getState()),
                 int(Kivo::Sessions::SubSession::Connected));
    QObject::connect(rooms.handler.get(), &Utils::MenuHandler::openMenu, &window, &QML::Window::openMenu);
    rooms.handler->showMyRoomMenu(true);
    // The leading separator is still there with no entries above it.
    QCOMPARE(layout(rooms.last()), QStringList({"-", "Add Room"}));
    // The window has shown this menu; hiding it leads to its deletion, seen through the QPointer.
    QVERIFY(rooms.last()->isVisible());
    rooms.last()->hide();
    QTRY_VERIFY(!rooms.last());
}

void MenuHandlerTest::oneCommActionPerTriggerAfterManyOpenings()
{
    Handler fixture;
    QVERIFY(fixture.isReady());
    fixture.contactSelection.setSources({fixture.contact(Bob)});
    QList<int> forwarded;
    QObject::connect(fixture.handler.get(), &Utils::MenuHandler::commActionTriggered,
                     [&forwarded](Kivo::Actions::ActionData& data) { forwarded << data.getId(); });
    // Three rounds of both menus: a connection left behind by any opening would make a later
    // trigger forward the action more than once.
    for (int opening = 0; opening < 3; ++opening) {
        fixture.handler->showPopupMenu();
        fixture.handler->showOptionsMenu();
    }
    // The second-to-last collected menu is the contact popup of the last round.
    QMenu* menu = fixture.menus.at(fixture.menus.size() - 2);
    QAction* chat = entry(menu, "Chat");
    QVERIFY(chat);
    QSignalSpy created(fixture.signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    chat->trigger();
    // Exactly one forwarded id and one created session show that earlier openings added no extra
    // handlers.
    QCOMPARE(forwarded, QList<int>({Kivo::Actions::Action::Chat}));
    QTRY_COMPARE(created.size(), 1);
}

void MenuHandlerTest::contactsWithConversationsGetTheMixedMenu()
{
    Handler fixture;
    QVERIFY(fixture.isReady());
    QSignalSpy created(fixture.signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    fixture.signedIn.comms()->createChat(QStringList{QString::fromLatin1(Bob)});
    QTRY_COMPARE(created.size(), 1);
    // A chat with Bob is the selected conversation while Chiara is the selected contact.
    fixture.activeSelection.setSources({nextSession(created)});
    fixture.contactSelection.setSources({fixture.contact(Chiara)});

    fixture.handler->showPopupMenu();
    // With both selections set, the provider's source becomes a MixedSourceComposite, and this
    // form leaves popUpMenuVisible unset.
    QVERIFY(qobject_cast<Kivo::Actions::MixedSourceComposite*>(fixture.handler->provider()->getActionSource()));
    QVERIFY(!fixture.handler->popUpMenuVisible());
    QVERIFY(layout(fixture.last()).contains("Call"));
    // Nothing rings: there is nothing to answer.
    const QString mixedEntries = layout(fixture.last()).join(", ");
    QVERIFY2(!mixedEntries.contains("Answer Call"), qPrintable(mixedEntries));
    // The mixed composite lives only as long as the menus: once closeAll has run the deferred
    // deletions, the QPointer turns null.
    QPointer<QObject> mixed = fixture.handler->provider()->getActionSource();
    fixture.closeAll();
    QTRY_VERIFY(!mixed);

    // From a history row it stays the history menu.
    fixture.handler->showPopupMenu(true);
    // The history form keeps contactSelection as the source and sets popUpMenuVisible.
    QCOMPARE(fixture.handler->provider()->getActionSource(), &fixture.contactSelection);
    QVERIFY(fixture.handler->popUpMenuVisible());

    // The same from the conversation's right button.
    fixture.handler->showActiveCommsPopupMenu();
    // Without the flag the conversation's menu is mixed too; with it, the source is
    // activeSelection alone.
    QVERIFY(qobject_cast<Kivo::Actions::MixedSourceComposite*>(fixture.handler->provider()->getActionSource()));
    fixture.handler->showActiveCommsPopupMenu(true);
    QCOMPARE(fixture.handler->provider()->getActionSource(), &fixture.activeSelection);
    // A conversation that is active offers to end it, not to start it again.
    QVERIFY(layout(fixture.last()).contains("End Chat") || !layout(fixture.last()).contains("Chat"));
}

void MenuHandlerTest::historyMenuMarksWhatItNames_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("signal");
    // The enum follows the order of the spies in the test, so each row names the one spy that must
    // fire.
    enum { All, Chats, Calls, VoiceMails };
    QTest::newRow("all") << "Mark All as Viewed" << int(All);
    QTest::newRow("chats") << "Mark Chats as Viewed" << int(Chats);
    QTest::newRow("calls") << "Mark Calls as Viewed" << int(Calls);
    QTest::newRow("voice mails") << "Mark Voicemails as Viewed" << int(VoiceMails);
}

void MenuHandlerTest::historyMenuMarksWhatItNames()
{
    QFETCH(QString, entry);
    QFETCH(int, signal);
    Handler fixture;
    QVERIFY(fixture.isReady());
    Utils::MenuHandler* handler = fixture.handler.get();
    // Held in the same order as the enum in the data function.
    QList<QSignalSpy*> spies{new QSignalSpy(handler, &Utils::MenuHandler::clearMissedHistory),
                             new QSignalSpy(handler, &Utils::MenuHandler::clearMissedChats),
                             new QSignalSpy(handler, &Utils::MenuHandler::clearMissedCalls),
                             new QSignalSpy(handler, &Utils::MenuHandler::clearUnreadVoiceMails)};
    handler->showHistoryMenu();
    QCOMPARE(layout(fixture.last()), QStringList({"Mark All as Viewed", "-", "Mark Chats as Viewed",
                                                  "Mark Calls as Viewed", "Mark Voicemails as Viewed"}));
    QAction* chosen = MenuFixture::entry(fixture.last(), entry);
    QVERIFY(chosen);
    chosen->trigger();
    // The chosen entry fires its own signal once and none of the others.
    for (int i = 0; i < spies.size(); ++i)
        QCOMPARE(spies.at(i)->size(), i == signal ? 1 : 0);
    qDeleteAll(spies);
}

void MenuHandlerTest::contactMenuShowsWhatApplies_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    // The call entries appear only for someone other than the party of a running call; for that
    // party only End All Calls remains.
    const QStringList callEntries{"Transfer", "Conference", "End All Calls"};
    QTest::newRow("listed contact") << "bob" << ""
                                    << QStringList{"Set as Favorite", "Unsubscribe", "Delete Contact"}
                                    << QStringList{"Remove from Favorites", "Subscribe", "Add Contact"} + callEntries;
    QTest::newRow("favourite") << "bob" << "favourite" << QStringList{"Remove from Favorites"}
                               << QStringList{"Set as Favorite"};
    QTest::newRow("unsubscribed") << "bob" << "unsubscribed" << QStringList{"Subscribe"}
                                  << QStringList{"Unsubscribe"};
    QTest::newRow("stranger") << "stranger" << "" << QStringList{"Add Contact"}
                              << QStringList{"Set as Favorite", "Unsubscribe", "Delete Contact"} + callEntries;
    QTest::newRow("someone else during a call") << "chiara" << "call with bob" << callEntries << QStringList();
    QTest::newRow("the caller during the call") << "bob" << "call with bob" << QStringList{"End All Calls"}
                                                << QStringList{"Transfer", "Conference"};
}

void MenuHandlerTest::contactMenuShowsWhatApplies()
{
    QFETCH(QString, selected);
    QFETCH(QString, situation);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    Handler fixture;
    QVERIFY(fixture.isReady());
    Kivo::Contacts::IContact* bob = fixture.contact(Bob);
    if (situation == "favourite") {
        fixture.signedIn.contacts()->addFavorite(bob->getId());
        QTRY_VERIFY(bob->isFavorite());
    } else if (situation == "unsubscribed") {
        bob->unsubscribe();
        QTRY_VERIFY(!bob->isSubscribed());
    } else if (situation == "call with bob") {
        // The call is set up inside the branch and waited for until active, so the menu sees a
        // live call with Bob.
        QSignalSpy created(fixture.signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
        fixture.signedIn.comms()->createCall({QString::fromLatin1(Bob)}, false);
        QTRY_COMPARE(created.size(), 1);
        QTRY_VERIFY(nextSession(created)->callActive());
    }
    // Target is Bob or Chiara; for the stranger row it is replaced below by a temporary contact
    // whose address is not on the list.
    QObject* target = selected == "bob" ? static_cast<QObject*>(bob) : fixture.contact(Chiara);
    if (selected == "stranger") {
        Kivo::Contacts::IContact* stranger = fixture.signedIn.contacts()->createTemporaryContact(&fixture.owner);
        stranger->setProperty(Kivo::Contacts::Properties::Address, "eve@test.example");
        target = stranger;
    }
    fixture.contactSelection.setSources({target});
    fixture.handler->showPopupMenu();
    const QStringList entries = layout(fixture.last());
    for (const QString& entry : shown)
        QVERIFY2(entries.contains(entry), qPrintable(entry + " missing from " + entries.join(" | ")));
    for (const QString& entry : hidden)
        QVERIFY2(!entries.contains(entry), qPrintable(entry + " wrongly in " + entries.join(" | ")));
}

void MenuHandlerTest::voiceMailEntries_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("mediaState");
    QTest::addColumn<bool>("hasMissed");
    QTest::addColumn<QStringList>("expected");
    // With one mail selected the first entry follows the media state and kind; with two selected
    // only the Selected forms appear.
    const int audio = TimelineEntry::Audio;
    QTest::newRow("ready") << 1 << audio << int(TimelineEntryVoiceMail::Ready) << false
                           << QStringList{"Play", "Mark as New", "Save As...", "Delete"};
    QTest::newRow("playing") << 1 << audio << int(TimelineEntryVoiceMail::Playing) << false
                             << QStringList{"Pause", "Mark as New", "Save As...", "Delete"};
    QTest::newRow("not playable") << 1 << audio << int(TimelineEntryVoiceMail::NotPlayable) << false
                                  << QStringList{"Play(off)", "Mark as New", "Save As...", "Delete"};
    QTest::newRow("new") << 1 << audio << int(TimelineEntryVoiceMail::Ready) << true
                         << QStringList{"Play", "Mark as Viewed", "Save As...", "Delete"};
    QTest::newRow("fax") << 1 << int(TimelineEntry::Fax) << int(TimelineEntryVoiceMail::Ready) << true
                         << QStringList{"Open", "Mark as Viewed", "Save As...", "Delete"};
    QTest::newRow("several new") << 2 << audio << int(TimelineEntryVoiceMail::Ready) << true
                                 << QStringList{"Mark Selected Viewed", "Mark Selected New", "Delete Selected"};
}

void MenuHandlerTest::voiceMailEntries()
{
    QFETCH(int, selected);
    QFETCH(int, subType);
    QFETCH(int, mediaState);
    QFETCH(bool, hasMissed);
    QFETCH(QStringList, expected);
    Handler fixture;
    QVERIFY(fixture.isReady());
    std::vector<std::unique_ptr<TimelineEntryVoiceMail>> entries;
    QList<QObject*> selection;
    for (int index = 0; index < selected; ++index) {
        entries.push_back(voiceMail(subType, mediaState));
        selection << entries.back().get();
    }
    fixture.contactSelection.setSources(selection);
    // The first flag opens the history form and the second, hasMissed, swaps Mark as New for Mark
    // as Viewed, as the rows show.
    fixture.handler->showPopupMenu(true, hasMissed);
    QCOMPARE(ownEntries(fixture.last()), expected);

    QSignalSpy deleting(fixture.handler.get(), &Utils::MenuHandler::deleteVoiceMails);
    // Delete must fire deleteVoiceMails once; the same menu is then searched for Mark as Viewed,
    // which only the rows with missed items have.
    entry(fixture.last(), selected == 1 ? "Delete" : "Delete Selected")->trigger();
    QCOMPARE(deleting.size(), 1);
    if (QAction* viewed = entry(fixture.last(), "Mark as Viewed")) {
        // Only the first entry is watched, and Mark as Viewed appears only in rows with one
        // selected mail.
        QSignalSpy read(entries.front().get(), &TimelineEntry::voiceMailRead);
        viewed->trigger();
        QCOMPARE(read.size(), 1);
    }
}

void MenuHandlerTest::groupEntries()
{
    Handler fixture;
    QVERIFY(fixture.isReady());
    Kivo::Contacts::IContact* bob = fixture.contact(Bob);
    const QList<Kivo::Contacts::IGroup*> groups = fixture.signedIn.contacts()->groups();
    // Bob is put in every listed group he lacks, skipping the All and Favorites ids; with Ops and
    // Team that makes two.
    for (const Kivo::Contacts::IGroup* group : groups) {
        if (group->getId() != Kivo::Contacts::IGroup::AllContactsId &&
            group->getId() != Kivo::Contacts::IGroup::FavoritesId && !bob->groupIds().contains(group->getId()))
            bob->addToGroup(group->getId());
    }
    QTRY_COMPARE(bob->groupIds().size(), 2);

    // In every group: nothing to add him to.
    fixture.contactSelection.setSources({bob});
    fixture.handler->showPopupMenu();
    const QStringList single = layout(fixture.last());
    // Add to Group is an empty, disabled sub-menu once he is in every group.
    QVERIFY2(single.contains("Add to Group[](off)"), qPrintable(single.join(" | ")));
    // The order of the groups in the sub-menu is left open.
    QVERIFY(single.contains("Remove from Group[Ops, Team]") || single.contains("Remove from Group[Team, Ops]"));
    QAction* team = nullptr;
    for (QAction* candidate : fixture.last()->actions()) {
        if (candidate->menu() && candidate->text() == "Remove from Group")
            team = entry(candidate->menu(), "Team");
    }
    QVERIFY(team);
    // The entry is owned by the top menu itself, so deleting the menu takes it along, and it
    // carries Bob's id in CONTACT_ID.
    QCOMPARE(team->parent(), fixture.last());
    QCOMPARE(team->property("CONTACT_ID").toInt(), bob->getId());

    // Two contacts: the union of their groups, and the list's own entries.
    fixture.contactSelection.setSources({fixture.contact(Chiara), fixture.contact(Dev)});
    fixture.handler->showPopupMenu();
    const QStringList several = layout(fixture.last());
    QVERIFY2(several.contains("Add to Group[](off)"), qPrintable(several.join(" | ")));
    QVERIFY(several.contains("Delete Contacts"));
    QSignalSpy removing(fixture.handler.get(), &Utils::MenuHandler::removeContactsFromGroup);
    // Triggering Ops under Remove from Group must emit removeContactsFromGroup once for the whole
    // selection.
    for (QAction* candidate : fixture.last()->actions()) {
        if (candidate->menu() && candidate->text() == "Remove from Group")
            entry(candidate->menu(), "Ops")->trigger();
    }
    QCOMPARE(removing.size(), 1);
}

void MenuHandlerTest::readOnlyListGroupEntries()
{
    Handler fixture;
    QVERIFY(fixture.isReady());
    // The fixture's service makes the list read-only, and the contacts learn it asynchronously.
    service().setContactListReadOnly(true);
    QTRY_VERIFY(fixture.signedIn.contacts()->isReadOnly());

    fixture.contactSelection.setSources({fixture.contact(Bob)});
    fixture.handler->showPopupMenu();
    // A single contact keeps both group sub-menus, empty and disabled.
    const QStringList single = layout(fixture.last());
    QVERIFY2(single.contains("Add to Group[](off)") && single.contains("Remove from Group[](off)"),
             qPrintable(single.join(" | ")));

    fixture.contactSelection.setSources({fixture.contact(Bob), fixture.contact(Dev)});
    fixture.handler->showPopupMenu();
    const QStringList several = layout(fixture.last());
    // Several contacts get Delete Contacts disabled and no group entries at all.
    QVERIFY(several.contains("Delete Contacts(off)"));
    for (const QString& text : several)
        QVERIFY2(!text.contains("Group"), qPrintable(text));
}

void MenuHandlerTest::chatRoomMenuCarriesTheRoom()
{
    Handler fixture;
    QVERIFY(fixture.isReady());
    QSignalSpy join(&fixture.rooms, &Utils::ChatRoomActions::createGroupChat);
    QSignalSpy edit(&fixture.rooms, &Utils::ChatRoomActions::requestRoomConfig);
    QSignalSpy remove(&fixture.rooms, qOverload<const QString&, const QString&>(&Utils::ChatRoomActions::deleteRoom));
    fixture.handler->showChatRoomMenu(QString::fromLatin1(Design), "Design");
    // The account data makes Alice the owner of Design, and the menu offers joining, editing and
    // deleting it.
    QCOMPARE(layout(fixture.last()), QStringList({"Join Room", "Edit Room", "-", "Delete Room"}));
    entry(fixture.last(), "Join Room")->trigger();
    entry(fixture.last(), "Edit Room")->trigger();
    entry(fixture.last(), "Delete Room")->trigger();
    QCOMPARE(join.size(), 1);
    // Each signal carries the room's jid; deleteRoom also carries its name.
    QCOMPARE(join.first().first().toString(), QString::fromLatin1(Design));
    QCOMPARE(edit.first().first().toString(), QString::fromLatin1(Design));
    QCOMPARE(remove.first(), QList<QVariant>({QString::fromLatin1(Design), "Design"}));

    // Not from a menu entry: nothing.
    fixture.rooms.joinRoom();
    fixture.rooms.deleteRoom();
    QCOMPARE(join.size(), 1);
    QCOMPARE(remove.size(), 1);
}

void MenuHandlerTest::openingMenusLeavesNoActionsBehind()
{
    // All room features are on, so the My Room and room menus have their full entries.
    Handler fixture({{MyRoomEnabled, true}, {ProjectRoomsEnabled, true}, {ProjectRoomsCreation, true}});
    QVERIFY(fixture.isReady());
    QSignalSpy created(fixture.signedIn.comms(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    fixture.signedIn.comms()->createChat(QStringList{QString::fromLatin1(Chiara)});
    QTRY_COMPARE(created.size(), 1);
    std::unique_ptr<TimelineEntryVoiceMail> mail = voiceMail(TimelineEntry::Audio, TimelineEntryVoiceMail::Ready);
    Utils::MenuHandler* handler = fixture.handler.get();
    // Every menu the handler opens, with the selections each needs; the steps run in order and
    // some rely on the selection the step before left.
    const QList<std::function<void()>> openings = {
        [&] { handler->showAddMenu(); },
        [&] { handler->showOptionsMenu(); },
        [&] { handler->showHistoryMenu(); },
        [&] { handler->showMyRoomMenu(true); },
        [&] { handler->showOwnContactMenu(true); },
        [&] { handler->showContactsMenu(); },
        [&] { handler->showChatRoomMenu(QString::fromLatin1(Design), "Design"); },
        [&] { handler->showBlfContactMenu(fixture.contact(Bob)); },
        [&] { handler->popupGroupMenu(QVariant::fromValue<QObject*>(fixture.signedIn.contacts()->groups().last())); },
        [&] {
            // The last step of a round leaves a conversation selected; clearing it keeps this the
            // plain contact menu.
            fixture.activeSelection.setSources({});
            fixture.contactSelection.setSources({fixture.contact(Bob)});
            handler->showPopupMenu();
        },
        [&] {
            fixture.contactSelection.setSources({fixture.contact(Bob), fixture.contact(Dev)});
            handler->showPopupMenu();
        },
        [&] {
            // Contacts and a conversation together.
            fixture.activeSelection.setSources({nextSession(created)});
            handler->showPopupMenu();
        },
        [&] {
            fixture.contactSelection.setSources({mail.get()});
            handler->showPopupMenu(true, true);
        },
        [&] {
            fixture.contactSelection.setSources({});
            fixture.activeSelection.setSources({nextSession(created)});
            handler->showActiveCommsPopupMenu(true);
        },
        [&] { handler->openSearchFieldMenu(); },
        [&] { handler->openTextFieldMenu(); },
        [&] { handler->openApplicationMenu(); },
    };
    // Every menu once, so that what lives for the session already exists.
    for (const auto& open : openings)
        open();
    fixture.closeAll();
    // The baseline is taken only after closeAll has run the deferred deletions of the first pass.
    const int before = fixture.liveActions();
    // A thousand rounds turn any action left behind per opening into at least a thousand extra.
    for (int round = 0; round < 1000; ++round) {
        for (const auto& open : openings)
            open();
        // Each round's menus, sub-menus included, are deleted before the next round opens new
        // ones.
        fixture.closeAll();
    }
    QCOMPARE(fixture.liveActions(), before);
}

void MenuHandlerTest::myRoomMenuConfiguresMyRoom_data()
{
    QTest::addColumn<bool>("retrieval");
    QTest::addColumn<bool>("bridgeDetected");
    QTest::addColumn<bool>("qvd");
    QTest::addColumn<bool>("offered");
    // Configure My Room is offered only with call retrieval on, the bridge not auto-detected and
    // the rooms flag on; each other row turns one of these the other way.
    QTest::newRow("offered") << true << false << true << true;
    QTest::newRow("without call retrieval") << false << false << true << false;
    QTest::newRow("with the bridge detected") << true << true << true << false;
    QTest::newRow("rooms without their own bridge") << true << false << false << false;
}

// "Configure My Room" opens the preferences on their My Room page, where the service lets the
// user set it up.
void MenuHandlerTest::myRoomMenuConfiguresMyRoom()
{
    QFETCH(bool, retrieval);
    QFETCH(bool, bridgeDetected);
    QFETCH(bool, qvd);
    QFETCH(bool, offered);
    // My Room is on in every row; the row flips one condition at a time.
    Handler fixture({{MyRoomEnabled, true},
                     {CallRetrievalEnabled, retrieval},
                     {ConferenceBridgeAutoDetect, bridgeDetected},
                     {RoomsUseQvd, qvd}});
    QVERIFY(fixture.isReady());
    fixture.handler->showMyRoomMenu();
    QAction* configure = entry(fixture.last(), "Configure My Room");
    QCOMPARE(configure != nullptr, offered);
    if (!configure)
        return;
    QAction* preferences = fixture.menuActions->action(Constants::MenuAction::Preferences);
    QList<int> pages;
    // The Tab property is read when Preferences fires, so the test sees the tab in force at that
    // moment, and exactly one firing is expected.
    QObject::connect(preferences, &QAction::triggered, [preferences, &pages] {
        pages << preferences->property(Constants::ActionProperty::Tab).toInt();
    });
    configure->trigger();
    QCOMPARE(pages, QList<int>{3});
}


QTEST_MAIN(MenuHandlerTest)
void MenuHandlerTest::ownContactMenuFollowsTheOwnPresence_data()
{
    QTest::addColumn<int>("presence");
    QTest::addColumn<QStringList>("expected");
    const QStringList usable{"Change Profile Photo", "Clear Profile Photo"};
    // Two usable availabilities and one offline one; only the offline one disables both photo
    // entries.
    QTest::newRow("available") << 10 << usable;
    QTest::newRow("busy") << 17 << usable;
    // The picture is the service's: nothing can change it while the user appears offline.
    QTest::newRow("offline") << 2 << QStringList{"Change Profile Photo(off)", "Clear Profile Photo(off)"};
}

// The own contact's menu, chosen from the left pane's presence flag, after the user picked an
// availability from the presence menu.
void MenuHandlerTest::ownContactMenuFollowsTheOwnPresence()
{
    QFETCH(int, presence);
    QFETCH(QStringList, expected);
    // Presence is switched on; the factory must then have a presence helper, whose menu is used
    // below.
    Handler fixture({{PresenceEnabled, true}});
    QVERIFY(fixture.isReady());
    QVERIFY(fixture.factory->presenceHelper());
    // Contact 0 of the contacts manager is taken as the own contact, whose presence must exist
    // before it is compared.
    const Kivo::Contacts::IContact* own = fixture.signedIn.session()->contactsManager()->getContact(0);
    QVERIFY(own && own->getPresence());
    QMenu* availability = fixture.factory->presenceHelper()->menu();
    QAction* choice = nullptr;
    // The availability whose data equals the row's value is picked; if several match, the last one
    // wins.
    for (QAction* action : availability->actions()) {
        if (action->data().toInt() == presence)
            choice = action;
    }
    QVERIFY2(choice, "the presence menu offers the availability");
    // The menu's triggered signal is emitted directly with the chosen action, so handlers
    // connected to it run without the menu being shown.
    availability->triggered(choice);
    // Only whether the presence is offline is compared, not the exact value the session ends up
    // with.
    QTRY_COMPARE(Constants::Presence::isOffline(own->getPresence()->internalPresence()),
                 Constants::Presence::isOffline(presence));

    fixture.handler->showOwnContactMenu(false);
    QVERIFY(fixture.last());
    QCOMPARE(layout(fixture.last()), expected);
}

#include "tst_menu_handler.moc"
