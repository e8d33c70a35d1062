/*
 * Checks MenuActionProvider, which owns one QAction for each id in Constants::MenuAction and
 * builds the application menu from those actions. Tests create the provider with create() and
 * often call retranslate() so the action texts are filled in. They then build a menu with
 * createMenus, or let updateForSession or updateContactListActions set visibility and checks from
 * a session's Config items and the user settings. The guest join-link actions are driven through
 * protected slots, reached here from a local signal class. installShortcuts attaches keys to a
 * given window. The layout helper turns a menu into text, so a whole menu can be compared in one
 * QCOMPARE.
 */
#include "Providers/menu_action_provider.h"
#include "common/constants.h"
#include "support/test_environment.h"

#include <Kivo/Configuration/Config.h>
#include <Kivo/Services/Xmpp/XmppGuestHandler.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>

#include <QAction>
#include <QMenu>
#include <QScopedPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace Constants::MenuAction;

namespace {

// The menu as text: entries by text, "-" for a separator, sub-menus as "Title[...]".
QStringList layout(const QMenu* menu)
{
    QStringList entries;
    // Visibility is never checked, so hidden actions are still listed. That is how the flat rows
    // can show "Retrieve Parked Call" twice while one of those actions is hidden.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            entries << "-";
        else if (action->menu())
            entries << action->menu()->title() + "[" + layout(action->menu()).join(", ") + "]";
        else
            entries << action->text();
    }
    return entries;
}

} // namespace

class MenuActionProviderTest : public QObject
{
    Q_OBJECT

private slots:
    void everyIdHasOneActionSetUp();
    void unknownIdLogsAndGivesEmptyText();
    void applicationMenuOrder();
    void sessionDecidesParkedCallMenu_data();
    void sessionDecidesParkedCallMenu();
    void callRetrievalActionsFollowTheirItems_data();
    void callRetrievalActionsFollowTheirItems();
    void displayOptionsHiddenByConfiguration();
    void sortChecksFollowSettings();
    void guestCopyReleasedWhenServerSilent();
    void guestActionsFollowTheSessionsGuestHandler();
    void helpShortcutOnlyForWindow();
    void helpShortcutOncePerWindow();
};

void MenuActionProviderTest::everyIdHasOneActionSetUp()
{
    TestSupport::Environment env;
    QObject owner;
    Providers::MenuActionProvider* provider = Providers::MenuActionProvider::create(&owner);
    provider->retranslate();
    // Ids run from 0 to Count - 1. Each id must have an action whose text, after retranslate,
    // equals getActionText. Each action must also be parented to the provider, so it is deleted
    // with the provider.
    for (int id = 0; id < Count; ++id) {
        QVERIFY(provider->action(id));
        QCOMPARE(provider->action(id)->text(), provider->getActionText(id));
        QCOMPARE(provider->action(id)->parent(), provider);
    }
    // Ids just outside the range on either side give null instead of an entry from beyond the
    // table.
    QVERIFY(!provider->action(-1));
    QVERIFY(!provider->action(Count));
    // AboutRole and ApplicationSpecificRole let Qt place these actions in the platform's own
    // application menu. The ApplicationShortcut context makes the Preferences key work in any
    // window of the application.
    QCOMPARE(provider->action(About)->menuRole(), QAction::AboutRole);
    QCOMPARE(provider->action(Preferences)->shortcutContext(), Qt::ApplicationShortcut);
    QCOMPARE(provider->action(AlwaysOnTop)->menuRole(), QAction::ApplicationSpecificRole);
    QVERIFY(provider->action(ShowStatus)->isCheckable());
    QVERIFY(!provider->action(Exit)->isCheckable());
    QCOMPARE(provider->sourceType(), 9);
    // actionsData lists the engine actions the provider accepts. Their ids are compared in order.
    QList<int> accepted;
    for (const Kivo::Actions::ActionData& data : provider->actionsData())
        accepted << data.getId();
    // The guest join links' engine actions too: without them their entries link to nothing.
    QCOMPARE(accepted, QList<int>({22, 23, 24, 17, 25, 32, 30, 31}));
}

void MenuActionProviderTest::unknownIdLogsAndGivesEmptyText()
{
    TestSupport::Environment env;
    // A provider with no parent is owned by the QScopedPointer and is deleted when the test ends.
    QScopedPointer<Providers::MenuActionProvider> provider(Providers::MenuActionProvider::create(nullptr));
    // The text is asked for without any retranslate call. The unknown id must give empty text and
    // a log line naming the id.
    QVERIFY(provider->getActionText(22).isEmpty());
    QVERIFY(env.logs().contains("no such action: 22", 4));
}

void MenuActionProviderTest::applicationMenuOrder()
{
    TestSupport::Environment env;
    QScopedPointer<Providers::MenuActionProvider> provider(Providers::MenuActionProvider::create(nullptr));
    // The action is hidden before the menu is built. layout still lists it, because layout ignores
    // visibility.
    provider->setActionVisible(RetrieveParkedCallWithPhone, false);
    provider->retranslate();
    // createMenus returns a new menu with no parent, as the last check confirms. The caller owns
    // it, and here the QScopedPointer deletes it.
    QScopedPointer<QMenu> menu(provider->createMenus(nullptr));
    QCOMPARE(layout(menu.data()),
             QStringList({"Pull Call", "Retrieve Parked Call", "Retrieve Parked Call", "-",
                          "Sort Contacts[Sort by First Name, Sort by Last Name, -, Show Offline Contacts, "
                          "Show Profile Photos, Show Status]",
                          "Call Settings...", "Preferences...", "Update Emergency Address", "-",
                          "Always on Top", "-",
                          "About", "Help", "-", "Sign Out", "Exit"}));
    QVERIFY(!menu->parent());
}

void MenuActionProviderTest::sessionDecidesParkedCallMenu_data()
{
    QTest::addColumn<bool>("withPhone");
    QTest::addColumn<QStringList>("entries");
    // When parked calls can also be retrieved on the phone, both retrieve actions move into a
    // "Retrieve Parked Call" sub-menu. Otherwise they stay as two flat entries. Only the leading
    // entries are compared.
    QTest::newRow("both ways")
        << true << QStringList({"Pull Call", "Retrieve Parked Call[With Telvarion, With Phone]", "-"});
    QTest::newRow("client only") << false << QStringList({"Pull Call", "Retrieve Parked Call", "Retrieve Parked Call", "-"});
}

void MenuActionProviderTest::sessionDecidesParkedCallMenu()
{
    QFETCH(bool, withPhone);
    QFETCH(QStringList, entries);
    TestSupport::Environment env;
    // The application name set here appears in the sub-menu's "With ..." entry.
    QCoreApplication::setApplicationName("Telvarion");
    Kivo::Configuration::Config::Document document;
    document.name = "Test";
    // Item 79 = false hides PullCall, as checked below, although "Pull Call" is still listed
    // because layout ignores visibility.
    document.items = {{85, true}, {80, true}, {388, withPhone}, {79, false}, {427, true}};
    Kivo::Configuration::Config config("config_test.xml", document);
    // The session reads this stack Config. config is declared first, so it outlives the session.
    Kivo::Sessions::SessionManagerBase session("user@example.com", "User", &config, nullptr);
    QScopedPointer<Providers::MenuActionProvider> provider(Providers::MenuActionProvider::create(nullptr));

    provider->updateForSession(&session);

    QScopedPointer<QMenu> menu(provider->createMenus(nullptr));
    QCOMPARE(layout(menu.data()).mid(0, entries.size()), entries);
    QVERIFY(!provider->action(PullCall)->isVisible());
    // CopyGuestJoinLink stays hidden for this user, unlike the demo user in
    // guestActionsFollowTheSessionsGuestHandler, whose room takes guests.
    QVERIFY(provider->action(Queues)->isVisible());
    QVERIFY(!provider->action(TestCall)->isVisible());
    QVERIFY(!provider->action(UpdateEmergencyAddress)->isVisible());
    QVERIFY(!provider->action(CopyGuestJoinLink)->isVisible());
}

void MenuActionProviderTest::callRetrievalActionsFollowTheirItems_data()
{
    // Configuration items 85 (call retrieval), 80 (parked calls), 388 (parked calls on the
    // phone), 79 (pull call); each row switches one off, so that no two are mistaken.
    QTest::addColumn<QHash<int, QVariant>>("items");
    QTest::addColumn<bool>("retrieve");
    QTest::addColumn<bool>("retrieveWithPhone");
    QTest::addColumn<bool>("pull");
    // Builds one row's items, so the four switches are written in a fixed order.
    const auto items = [](bool retrieval, bool parked, bool withPhone, bool pull) {
        return QHash<int, QVariant>{{85, retrieval}, {80, parked}, {388, withPhone}, {79, pull}};
    };
    QTest::newRow("all on") << items(true, true, true, true) << true << true << true;
    // Turning item 85 off hides both RetrieveParkedCall and PullCall but leaves the phone variant
    // visible. Turning item 80 off hides both retrieve actions and leaves PullCall visible.
    QTest::newRow("retrieval off") << items(false, true, true, true) << false << true << false;
    QTest::newRow("parked calls off") << items(true, false, true, true) << false << false << true;
    QTest::newRow("phone off") << items(true, true, false, true) << true << false << true;
    QTest::newRow("pull off") << items(true, true, true, false) << true << true << false;
}

void MenuActionProviderTest::callRetrievalActionsFollowTheirItems()
{
    using Items = QHash<int, QVariant>;
    // The alias is needed because a type written with a comma, such as QHash<int, QVariant>, would
    // split the QFETCH macro's arguments.
    QFETCH(Items, items);
    QFETCH(bool, retrieve);
    QFETCH(bool, retrieveWithPhone);
    QFETCH(bool, pull);
    TestSupport::Environment env;
    Kivo::Configuration::Config::Document document;
    document.name = "Test";
    document.items = items;
    Kivo::Configuration::Config config("config_test.xml", document);
    Kivo::Sessions::SessionManagerBase session("user@example.com", "User", &config, nullptr);
    QScopedPointer<Providers::MenuActionProvider> provider(Providers::MenuActionProvider::create(nullptr));

    provider->updateForSession(&session);

    QCOMPARE(provider->action(RetrieveParkedCall)->isVisible(), retrieve);
    QCOMPARE(provider->action(RetrieveParkedCallWithPhone)->isVisible(), retrieveWithPhone);
    QCOMPARE(provider->action(PullCall)->isVisible(), pull);
}

void MenuActionProviderTest::displayOptionsHiddenByConfiguration()
{
    TestSupport::Environment env;
    Kivo::Configuration::Config::Document document;
    // The document has no name and a single item. Item 361 = false is expected to hide the three
    // display options and leave both sort actions visible.
    document.items = {{361, false}};
    Kivo::Configuration::Config config("config_test.xml", document);
    Kivo::Sessions::SessionManagerBase session("user@example.com", "User", &config, nullptr);
    QScopedPointer<Providers::MenuActionProvider> provider(Providers::MenuActionProvider::create(nullptr));

    // updateContactListActions alone is enough to apply the item; updateForSession is not called.
    provider->updateContactListActions(&session);

    for (int id : {SortByFirstName, SortByLastName})
        QVERIFY(provider->action(id)->isVisible());
    for (int id : {ShowOfflineContacts, ShowProfilePhotos, ShowStatus})
        QVERIFY(!provider->action(id)->isVisible());
}

void MenuActionProviderTest::sortChecksFollowSettings()
{
    TestSupport::Environment env;
    QScopedPointer<Providers::MenuActionProvider> provider(Providers::MenuActionProvider::create(nullptr));
    {
        QScopedPointer<QMenu> menu(provider->createMenus(nullptr));
        // With no settings stored, the defaults are: sort by last name, offline contacts shown,
        // and photos and status off.
        QVERIFY(!provider->action(SortByFirstName)->isChecked());
        QVERIFY(provider->action(SortByLastName)->isChecked());
        QVERIFY(provider->action(ShowOfflineContacts)->isChecked());
        QVERIFY(!provider->action(ShowProfilePhotos)->isChecked());
        QVERIFY(!provider->action(ShowStatus)->isChecked());
    }
    {
        // The block ends this Settings object's life before createMenus reads the values again.
        Kivo::Settings settings(Kivo::Settings::UserSettings);
        settings.setValue(Constants::SettingsKey::ContactListSort, "first name");
        settings.setValue(Constants::SettingsKey::ContactListShowOfflineContacts, false);
        settings.setValue(Constants::SettingsKey::ContactListShowPresenceStatus, true);
        settings.setValue(Constants::SettingsKey::ContactListShowProfilePhotos, true);
    }
    // Check states are taken from the settings when createMenus runs, so building a second menu on
    // the same provider picks up the new values.
    QScopedPointer<QMenu> menu(provider->createMenus(nullptr));
    QVERIFY(provider->action(SortByFirstName)->isChecked());
    QVERIFY(!provider->action(SortByLastName)->isChecked());
    QVERIFY(!provider->action(ShowOfflineContacts)->isChecked());
    QVERIFY(provider->action(ShowProfilePhotos)->isChecked());
    QVERIFY(provider->action(ShowStatus)->isChecked());
}

// Reaches the protected guest slots the way the guest handler's signals do.
class GuestSignals : public QObject
{
    Q_OBJECT
signals:
    void requesting(const QString& conference);
    void generated(const QString& conference, const QString& invitation);
    void resetting(const QString& conference);
};

void MenuActionProviderTest::guestCopyReleasedWhenServerSilent()
{
    TestSupport::Environment env;
    QScopedPointer<Providers::MenuActionProvider> provider(Providers::MenuActionProvider::create(nullptr));
    GuestSignals guest;
    // String-based connect resolves names at run time and can reach protected slots, so each
    // connect is wrapped in QVERIFY to catch a mistyped signature.
    QVERIFY(connect(&guest, SIGNAL(requesting(QString)), provider.data(), SLOT(waitForInvitation(QString))));
    QVERIFY(connect(&guest, SIGNAL(generated(QString, QString)), provider.data(),
                    SLOT(invitationReady(QString, QString))));
    QVERIFY(connect(&guest, SIGNAL(resetting(QString)), provider.data(), SLOT(releaseCopyInvitation())));
    QAction* copy = provider->action(CopyGuestJoinLink);

    emit guest.requesting("room");
    // A request disables copying until an invitation for the room arrives.
    QVERIFY(!copy->isEnabled());
    emit guest.generated("room", "link");
    QVERIFY(copy->isEnabled());
    emit guest.resetting("room"); // already enabled: nothing to release
    QVERIFY(!env.logs().contains("Server did not reply. Enable."));

    emit guest.requesting("room");
    QVERIFY(!copy->isEnabled());
    // A reset while the copy action is still waiting re-enables it and logs the release. This is
    // the path for a server that never answers.
    emit guest.resetting("room");
    QVERIFY(copy->isEnabled());
    QVERIFY(env.logs().contains("Server did not reply. Enable.", 4));
}

void MenuActionProviderTest::guestActionsFollowTheSessionsGuestHandler()
{
    TestSupport::Environment env;
    // An empty document: whether guests are offered depends on the user, not on configuration
    // items.
    Kivo::Configuration::Config config("config_test.xml", Kivo::Configuration::Config::Document());
    // The demo user's room takes guests.
    Kivo::Sessions::SessionManagerBase session("alice@demo.telvarion.net", "Alice", &config, nullptr);
    // Everything below needs the session's guest handler, which exists for the demo user.
    QVERIFY(session.guestHandler());
    QScopedPointer<Providers::MenuActionProvider> provider(Providers::MenuActionProvider::create(nullptr));
    QAction* copy = provider->action(CopyGuestJoinLink);
    QAction* reset = provider->action(ResetGuestJoinLink);

    // After the session update, both actions are visible but stay disabled until the XMPP
    // sub-session starts.
    provider->updateForSession(&session);
    QVERIFY(copy->isVisible() && reset->isVisible());
    QVERIFY(!copy->isEnabled() && !reset->isEnabled());
    session.xmppSubSession()->start();
    QVERIFY(copy->isEnabled() && reset->isEnabled());
    // Copying waits for the answer; signed out, the answer comes at once, without a link.
    session.guestHandler()->generateInvitation();
    QVERIFY(!copy->isEnabled());
    // QTRY_VERIFY polls while events are processed, because the answer comes through the event
    // loop and not during the call itself.
    QTRY_VERIFY(copy->isEnabled());
    // The action was enabled by the answer itself, not by the release path for a silent server.
    QVERIFY(!env.logs().contains("Server did not reply. Enable."));
}

void MenuActionProviderTest::helpShortcutOnlyForWindow()
{
    TestSupport::Environment env;
    QScopedPointer<Providers::MenuActionProvider> provider(Providers::MenuActionProvider::create(nullptr));
    // A null window is ignored; nothing is installed and nothing fails.
    provider->installShortcuts(nullptr);
    QWidget window;
    provider->installShortcuts(&window);
    // Help is the only QShortcut created. Other keys, such as Exit's, work without one of their
    // own, as helpShortcutOncePerWindow shows.
    const QList<QShortcut*> shortcuts = window.findChildren<QShortcut*>();
    QCOMPARE(shortcuts.size(), 1);
    QCOMPARE(shortcuts.first()->key(), QKeySequence(QKeySequence::HelpContents));
    QSignalSpy help(provider->action(Help), &QAction::triggered);
    // Emitting activated stands in for the key press and must trigger the Help action exactly
    // once.
    emit shortcuts.first()->activated();
    QCOMPARE(help.count(), 1);
}

// The login window is given its shortcuts again after each session; F1 must still work.
void MenuActionProviderTest::helpShortcutOncePerWindow()
{
    TestSupport::Environment env;
    QScopedPointer<Providers::MenuActionProvider> provider(Providers::MenuActionProvider::create(nullptr));
    QWidget window;
    provider->installShortcuts(&window);
    provider->installShortcuts(&window);
    // A second install must not add a second shortcut. Two QShortcuts with the same key in the
    // same window are ambiguous, and Qt then emits activatedAmbiguously instead of activated, so
    // F1 would do nothing.
    QCOMPARE(window.findChildren<QShortcut*>().size(), 1);
    window.show();
    window.activateWindow();
    // Key events reach window shortcuts only while the window is active, so the test waits for
    // that before sending the keys.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy help(provider->action(Help), &QAction::triggered);
    QTest::keySequence(&window, QKeySequence(QKeySequence::HelpContents));
    QCOMPARE(help.count(), 1);
    // Exit's key belongs to the window the shortcuts were installed on.
    QSignalSpy exit(provider->action(Exit), &QAction::triggered);
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(exit.count(), 1);
}

// QTEST_MAIN creates a QApplication, which the QMenu, QWidget and QShortcut objects need.
QTEST_MAIN(MenuActionProviderTest)
#include "tst_menu_action_provider.moc"
