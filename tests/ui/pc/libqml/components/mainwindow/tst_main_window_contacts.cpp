// The main window's contacts on the demo account, driven as the user drives it: the list, its
// groups and menus, adding and removing contacts, the team and the executives the user calls
// for, and the service's pages beside the list.

#include "main_window_fixture.h"

#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Models/Roles.h>

class MainWindowContactsTest : public MainWindowFixture
{
    Q_OBJECT

public:
    using MainWindowFixture::MainWindowFixture;

private slots:
    // Qt Test runs these private slots one after another in the order they are declared here.
    // Several of them sign out, or leave settings changed until their guards run, so the state one
    // test leaves is the state the next one starts from.
    void showOfflineContactsFromTheContactsMenu();
    void optionsMenuOffersParkedCallsWhereTheServiceDoes_data();
    void optionsMenuOffersParkedCallsWhereTheServiceDoes();
    void myRoomMenuCopiesAndResetsTheGuestLink();
    void callSettingsButtonOpensTheServicesPage();
    void addMenuOpensTheCardOfItsEntry_data();
    void addMenuOpensTheCardOfItsEntry();
    void addGroupTakesNoNameWhileOffline();
    void addGroupDialogGoesWithTheSignOut();
    void aContactStaysUnlessTheUserSaysYes_data();
    void aContactStaysUnlessTheUserSaysYes();
    void removalQuestionCutsANameLongerThanThirty_data();
    void removalQuestionCutsANameLongerThanThirty();
    void removingTakesOnlyTheNamedContacts();
    void addContactForAnExistingContact();
    void groupHeadingNamesTheGroupAndItsCount_data();
    void groupHeadingNamesTheGroupAndItsCount();
    void callsGoOutForTheExecutiveChosen();
    void profilePhotosFollowTheMenuInEveryList();
    void teamTelephonyFollowsThePreferences();
    void teamAlertWaitsForTheOwnRinger();
    void roomsAreFetchedAgainWhenTheChatServiceReturns();
    void webButtonShowsItsPageAndGivesWayWhenItFails();
    void webButtonAtStartGivesWayOnlyToALinkOpenedOutside_data();
    void webButtonAtStartGivesWayOnlyToALinkOpenedOutside();
    void webBannerShowsItsPageOrOffersARefresh();
    void executiveCallsNameTheCallerAndTheExecutive_data();
    void executiveCallsNameTheCallerAndTheExecutive();
    void emptyGroupSaysWhetherItSearches_data();
    void emptyGroupSaysWhetherItSearches();
    void readOnlyListOffersNothingThatChangesIt();
};

// Chooses the same menu entry twice and, after each choice, checks that four things agree: the
// window's property, the groups model's filter, the stored user setting and the action's check
// mark. The second choice brings all four back to how the test found them.
void MainWindowContactsTest::showOfflineContactsFromTheContactsMenu()
{
    QML::MainWindow* window = main();
    Kivo::Models::Groups* groups = m_App.session()->contactsManager()->groupsModel();
    // The action is fetched once, before any toggling, so both checks of its check mark read the
    // same QAction.
    QAction* entry = m_App.menuActionProvider()->action(Constants::MenuAction::ShowOfflineContacts);
    // The test assumes it starts with offline contacts shown and the unfiltered model. Each later
    // check is written as a change from that state.
    QVERIFY(window->showOfflineContacts());
    QCOMPARE(groups->filter(), int(Kivo::Models::Groups::AllContacts));

    // The contacts menu's entry is checked while offline contacts show; choosing it hides them.
    QVERIFY(chooseFromMenuOf("contactsViewButton", "Show Offline Contacts"));
    // QTRY_VERIFY polls until the property flips or the timeout ends, since the menu choice need
    // not take effect before chooseFromMenuOf returns.
    QTRY_VERIFY(!window->showOfflineContacts());
    QCOMPARE(groups->filter(), int(Kivo::Models::Groups::OnlineContacts));
    // A new Settings object is built for the read, so the check sees what was stored under the key
    // and not only what the window holds.
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::ContactListShowOfflineContacts).toBool(),
             false);
    QVERIFY(!entry->isChecked());
    QVERIFY(chooseFromMenuOf("contactsViewButton", "Show Offline Contacts"));
    QTRY_VERIFY(window->showOfflineContacts());
    QCOMPARE(groups->filter(), int(Kivo::Models::Groups::AllContacts));
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::ContactListShowOfflineContacts).toBool(),
             true);
    QVERIFY(entry->isChecked());
}

using ConfigItems = QHash<int, QVariant>;

// The metatype declaration lets QTest::addColumn and QFETCH carry the hash. The alias also keeps
// the comma of QHash<int, QVariant> out of the macro's argument list.
Q_DECLARE_METATYPE(ConfigItems)

void MainWindowContactsTest::optionsMenuOffersParkedCallsWhereTheServiceDoes_data()
{
    // An empty hash means the demo configuration is used as it is. In that case the test neither
    // signs out nor patches anything.
    QTest::addColumn<ConfigItems>("items");
    QTest::addColumn<QStringList>("parked");
    QTest::addColumn<QStringList>("retrieval");
    // Items 79 and 80 offer pulling and parked calls; 388 retrieves them on the desk phone too.
    QTest::newRow("pulled, and retrieved here or on the phone")
        << ConfigItems() << QStringList({"Pull Call", "Retrieve Parked Call"})
        << QStringList({"With " + QCoreApplication::applicationName(), "With Phone"});
    // With only 388 switched off, both entries still come before the sorting. The retrieval list
    // is empty, so the test then expects the entry to have no submenu of its own.
    QTest::newRow("retrieved here only")
        << ConfigItems({{388, false}}) << QStringList({"Pull Call", "Retrieve Parked Call"}) << QStringList();
    // With 79 and 80 off, nothing is expected before "Sort Contacts". The slice taken later is
    // then empty.
    QTest::newRow("neither pulled nor parked") << ConfigItems({{79, false}, {80, false}}) << QStringList()
                                               << QStringList();
}

// The Options button's menu begins with pulling and retrieving calls when the service offers
// them, the two ways of retrieving in a menu of their own; without them it begins with the sorting.
void MainWindowContactsTest::optionsMenuOffersParkedCallsWhereTheServiceDoes()
{
    QFETCH(ConfigItems, items);
    QFETCH(QStringList, parked);
    QFETCH(QStringList, retrieval);
    // The patch stays null for the row without items. The guard below reads that to decide whether
    // a sign-out is needed to leave the patched session behind.
    std::unique_ptr<ConfigPatch> patch;
    if (!items.isEmpty()) {
        // What the service offers is taken at sign-in.
        if (m_App.session()) {
            // Waiting until both the session and the window are gone makes sure the patch below is
            // in place before main() signs in again.
            UserWays::choose(Constants::MenuAction::SignOut);
            QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
        }
        // The patch lives as long as the unique_ptr. The guard is declared after it, so C++
        // destroys the guard first: the sign-out in the guard happens while the patch still
        // exists, and only then is the patch destroyed.
        patch = std::make_unique<ConfigPatch>(m_App.client()->getConfigContainer()->currentConfig(), items);
    }
    // Any popup left open by a failed check is closed here. Otherwise later tests, which all look
    // for menus through activePopupWidget, could pick up this one.
    const auto closeAndSignOut = qScopeGuard([this, &patch] {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // The sign-out happens only for patched rows, so a session built on a changed offer does
        // not outlive its row.
        if (patch && m_App.mainWindow()) {
            UserWays::choose(Constants::MenuAction::SignOut);
            // Inside the guard a failure can only be reported as a warning. The guard runs while
            // the function unwinds, possibly after a failed check has already returned.
            if (!QTest::qWaitFor([this] { return !m_App.session() && !m_App.mainWindow(); }))
                qWarning() << "Still signed in with the service's offer changed";
        }
    });
    // Collects the visible, non-separator entries and appends " (disabled)" to the text of
    // disabled ones. The expected lists carry no suffix, so every entry they name must be enabled.
    const auto entriesOf = [](const QMenu* menu) {
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator())
                entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        }
        return entries;
    };
    // main() is called here only for its window. After the sign-out above, this is where the
    // session with the patched offer starts.
    main();
    QVERIFY(click("optionsButton"));
    QMenu* menu = nullptr;
    // The doubled parentheses mark the assignment as intended. The condition holds once the active
    // popup is a QMenu, and menu keeps that pointer afterwards.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    const QStringList entries = entriesOf(menu);
    QVERIFY2(entries.contains("Sort Contacts"), qPrintable(entries.join(" | ")));
    // mid(0, indexOf) takes every entry before the sorting. For example, ["Pull Call", "Retrieve
    // Parked Call", "Sort Contacts", ...] gives the first two; a menu that starts with the sorting
    // gives an empty list.
    QCOMPARE(entries.mid(0, entries.indexOf("Sort Contacts")), parked);

    QAction* retrieve = nullptr;
    // The loop does not break, so if several visible entries had this text, the last one would be
    // used.
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->text() == "Retrieve Parked Call")
            retrieve = action;
    }
    if (retrieval.isEmpty()) {
        // With no retrieval expected, the entry may be absent or present, but it must not carry a
        // submenu.
        QVERIFY(!retrieve || !retrieve->menu());
        return;
    }
    // A click on the entry opens its menu.
    QVERIFY(retrieve && retrieve->menu());
    // The click lands on the centre of the entry's rectangle instead of calling trigger(). This
    // way the menu opens the submenu the same way a user's click does.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(retrieve).center());
    // The cast makes both sides of QTRY_COMPARE the same type; QCOMPARE's template will not
    // compare a QWidget* with a QMenu*.
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(retrieve->menu()));
    // In the first row this is "With " followed by the application's name, then "With Phone", both
    // enabled.
    QCOMPARE(entriesOf(retrieve->menu()), retrieval);
}

// Copies the guest link, resets it, then copies again. The clipboard text must be a single token
// the first time and different the second time.
void MainWindowContactsTest::myRoomMenuCopiesAndResetsTheGuestLink()
{
    main();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Clearing the clipboard first means a non-empty text afterwards can only have come from the
    // copy.
    clipboard->clear();
    QTRY_VERIFY(item("roomsViewButton")->opacity() == 1);
    // The test waits for the action to be enabled. Choosing a disabled entry would do nothing, and
    // the clipboard wait would then only time out.
    QTRY_VERIFY(m_App.menuActionProvider()->action(Constants::MenuAction::CopyGuestJoinLink)->isEnabled());
    QVERIFY(chooseFromMenuOf("roomsViewButton", "Copy Guest Join Link"));
    QTRY_VERIFY(!clipboard->text().isEmpty());
    const QString link = clipboard->text();
    // Only the link: an invitation is the other entry's.
    QVERIFY2(!link.contains('\n') && !link.contains(' '), qPrintable(link));

    // A reset ends that link; the next copy gives a new one.
    QTRY_VERIFY(m_App.menuActionProvider()->action(Constants::MenuAction::ResetGuestJoinLink)->isEnabled());
    QVERIFY(chooseFromMenuOf("roomsViewButton", "Reset Guest Join Link"));
    // The clipboard is cleared again after the reset, so the text compared below comes from the
    // second copy and not the first.
    clipboard->clear();
    QTRY_VERIFY(m_App.menuActionProvider()->action(Constants::MenuAction::CopyGuestJoinLink)->isEnabled());
    QVERIFY(chooseFromMenuOf("roomsViewButton", "Copy Guest Join Link"));
    QTRY_VERIFY(!clipboard->text().isEmpty());
    // The new link must differ from the one saved before the reset.
    QVERIFY(clipboard->text() != link);
}

// Opens the call settings through the forwarding submenu of the call settings button, and checks
// that it lands on the forwarding page.
void MainWindowContactsTest::callSettingsButtonOpensTheServicesPage()
{
    main();
    QTRY_VERIFY(item("callSettingsButton") && item("callSettingsButton")->isVisible());
    QVERIFY(click("callSettingsButton"));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QAction* forwarding = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Call Forwarding")
            forwarding = action;
    }
    // The forwarding entry must carry a submenu; its last entry is the one triggered below.
    QVERIFY(forwarding && forwarding->menu());
    // "Configure" of the forwarding opens the call settings on their forwarding page.
    QAction* configure = forwarding->menu()->actions().last();
    QCOMPARE(configure->text(), QString("Configure"));
    // The popup is closed before the action is triggered directly, so no menu is left above the
    // settings window that opens.
    menu->close();
    configure->trigger();
    // A QPointer is used so the final check can see the window deleted. It turns null once closing
    // the window destroys it.
    QPointer<QML::CallSettings> window;
    // services()->callSettings() is polled because the window need not exist yet right after the
    // trigger.
    QTRY_VERIFY((window = main()->services()->callSettings()) && window->isVisible());
    QTRY_COMPARE(window->currentPage(), QString("callForwarding"));
    window->close();
    QTRY_VERIFY(!window);
}

void MainWindowContactsTest::addMenuOpensTheCardOfItsEntry_data()
{
    // The menu entry's text also serves as the expected window title of the card that opens.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("conference");
    QTest::newRow("a person") << "Add Contact" << false;
    QTest::newRow("a conference") << "Add Conference Contact" << true;
}

void MainWindowContactsTest::addMenuOpensTheCardOfItsEntry()
{
    QFETCH(QString, entry);
    QFETCH(bool, conference);
    main();
    QVERIFY(click("addButton"));
    QVERIFY(chooseFromShownMenu(entry));
    QPointer<QML::ContactCard> card;
    // The list is checked to be non-empty before first() is taken. The QPointer then lets the last
    // line see the card destroyed after close().
    QTRY_VERIFY(!TestSupport::shownWindows<QML::ContactCard>().isEmpty()
                && (card = TestSupport::shownWindows<QML::ContactCard>().first()));
    QCOMPARE(card->windowTitle(), entry);
    QVERIFY(card->addMode());
    // The card's contact must carry the conference property that matches the entry chosen: true
    // only for "Add Conference Contact".
    QCOMPARE(card->contact()->getProperty(Kivo::Contacts::Properties::Conference).toBool(), conference);
    card->close();
    QTRY_VERIFY(!card);
}

// Types a group name while connected, drops the chat link, and checks that OK turns disabled,
// Return does not accept, and OK comes back with the link.
void MainWindowContactsTest::addGroupTakesNoNameWhileOffline()
{
    QML::MainWindow* window = main();
    // The test first needs the chat connection up. Otherwise OK would be disabled from the start
    // and the offline step would prove nothing.
    QTRY_VERIFY(window->isXmppConnected());
    QVERIFY(click("addButton"));
    QVERIFY(chooseFromShownMenu("Add Group"));
    QPointer<Widgets::GroupNameInput> dialog;
    QTRY_VERIFY((dialog = TestSupport::shownWindows<Widgets::GroupNameInput>().value(0)));
    auto* name = dialog->findChild<QLineEdit*>("nameEdit");
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
    QTest::keyClicks(name, "Later");
    // This is the baseline for what follows: with a name typed and the chat link up, OK is
    // enabled.
    QVERIFY(ok->isEnabled());

    // Without the chat service the group cannot be stored: OK waits for it to come back.
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    Kivo::Simulation::Control control(service);
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ChatLink));
    // However this ends, the next test finds the chat service up and no dialog left open.
    const auto restore = qScopeGuard([&] {
        if (dialog)
            dialog->close();
        if (!service.isLinkUp(Kivo::Simulation::Service::ChatLink))
            control.injectLinkRestored(Kivo::Simulation::Service::ChatLink);
        // The wait runs even when the link was already restored by the test, so the window's
        // connected state is confirmed before the next test.
        if (!QTest::qWaitFor([window] { return window->isXmppConnected(); }))
            qWarning("The chat service did not come back");
    });
    QTRY_VERIFY(!window->isXmppConnected());
    QVERIFY(!ok->isEnabled());
    // Return in the name field goes to the dialog. The check below shows that it does not accept
    // the dialog while OK is disabled.
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(dialog);
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ChatLink));
    QTRY_VERIFY(ok->isEnabled());
    // After this close the guard finds the dialog gone and the link up, so only its final wait has
    // anything to do.
    dialog->close();
    QTRY_VERIFY(!dialog);
}

// The add-group dialog left open belongs to the signed-in window: signing out closes it.
void MainWindowContactsTest::addGroupDialogGoesWithTheSignOut()
{
    main();
    QVERIFY(click("addButton"));
    QVERIFY(chooseFromShownMenu("Add Group"));
    QPointer<Widgets::GroupNameInput> dialog;
    QTRY_VERIFY((dialog = TestSupport::shownWindows<Widgets::GroupNameInput>().value(0)));
    // The guard closes the dialog only if the sign-out did not remove it, so a failed check does
    // not leave the dialog open for the next test.
    const auto close = qScopeGuard([&dialog] {
        if (dialog)
            dialog->close();
    });
    QVERIFY(UserWays::choose(Constants::MenuAction::SignOut));
    // The test first waits for the session and window to go, then for the dialog. The QPointer
    // turns null once the dialog is destroyed.
    QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
    QTRY_VERIFY(!dialog);
}

void MainWindowContactsTest::aContactStaysUnlessTheUserSaysYes_data()
{
    QTest::addColumn<QString>("answer");
    // "No" is clicked on the question. An empty answer means the question is closed without any
    // button, and the contact must stay in both cases.
    QTest::newRow("No") << "No";
    QTest::newRow("box closed") << QString();
}

void MainWindowContactsTest::aContactStaysUnlessTheUserSaysYes()
{
    QFETCH(QString, answer);
    QML::MainWindow* window = main();
    selectContacts({"Eun-ji Park"});
    QString asked;
    // The message text is saved to asked. The comparison right after triggerDeleteAction relies on
    // this handler having run before that call returns.
    TestSupport::answerWhenShown<Dialogs::MessageWindow>([&asked, answer](Dialogs::MessageWindow* question) {
        // Every 0x2068 and 0x2069 is removed from the label text, so the expected sentence can be
        // written without them.
        asked = question->findChild<QLabel*>("messageText")->text().remove(QChar(0x2068)).remove(QChar(0x2069));
        if (answer.isEmpty())
            question->close();
        else
            MainWindowContactsTest::answer(question, answer);
    });
    window->triggerDeleteAction(Qt::Key_Delete);
    QCOMPARE(asked, QString("Are you sure you want to remove Eun-ji Park from your contact list?"));
    // The test waits three times the simulated service's latency, so that a removal, had one been
    // sent, would have reached the list before the check.
    QTest::qWait(3 * service().latency());
    QVERIFY(contactNamed("Eun-ji Park"));
    QVERIFY(!shownMessage());
}

// The question names one contact by the first 30 characters of the name, "..." after a longer
// one, and never by half a character.
void MainWindowContactsTest::removalQuestionCutsANameLongerThanThirty_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    const QString longer("Eun-ji Park of the Seoul Office"); // 31 characters
    // The first 30 characters of the 31-character name, which is what the question is expected to
    // show before the "...".
    const QString thirty = longer.left(30);
    // Names of 29 and 30 characters are shown whole. The 31-character name is cut to 30 characters
    // with "..." added.
    QTest::newRow("29 characters") << thirty.left(29) << thirty.left(29);
    QTest::newRow("30 characters") << thirty << thirty;
    QTest::newRow("31 characters") << longer << thirty + "...";
    // Per its row's name, these four UTF-8 bytes make one character that takes two UTF-16 units.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The name is 29 + 2 + 1 = 32 units. A cut after unit 30 would fall inside the two-unit
    // character, so the question drops it and shows the first 29 units, then "...".
    QTest::newRow("a character of two units across the cut")
        << thirty.left(29) + smile + "!" << thirty.left(29) + "...";
}

void MainWindowContactsTest::removalQuestionCutsANameLongerThanThirty()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QML::MainWindow* window = main();
    const QString original("Eun-ji Park");
    // The QPointer lets rename notice if the contact object is deleted, instead of using a
    // dangling pointer.
    const QPointer<Kivo::Contacts::IContact> contact = contactNamed(original);
    QVERIFY(contact);
    // Returns false at once if the contact is gone. Otherwise it sets the display name and waits
    // up to 30000 ms for the contact to report it, so the list can be searched by the new name.
    const auto rename = [&contact](const QString& to) {
        if (!contact)
            return false;
        contact->setProperty(Kivo::Contacts::Properties::DisplayName, to);
        return QTest::qWaitFor([&contact, to] { return contact && contact->getDisplayName() == to; }, 30000);
    };
    // The guard renames the contact back even if a check below fails, so the later tests find the
    // contact under its usual name.
    auto restore = qScopeGuard([&rename, &original] { rename(original); });
    QVERIFY(rename(name));
    selectContacts({name});
    QString asked;
    TestSupport::answerWhenShown<Dialogs::MessageWindow>([&asked](Dialogs::MessageWindow* question) {
        asked = question->findChild<QLabel*>("messageText")->text().remove(QChar(0x2068)).remove(QChar(0x2069));
        answer(question, "No");
    });
    window->triggerDeleteAction(Qt::Key_Delete);
    QCOMPARE(asked, QString("Are you sure you want to remove %1 from your contact list?").arg(shown));
    // The guard is dismissed and the rename is repeated inside QVERIFY, so a failed restore fails
    // this row instead of being ignored.
    restore.dismiss();
    QVERIFY(rename(original));
}

void MainWindowContactsTest::removingTakesOnlyTheNamedContacts()
{
    QML::MainWindow* window = main();
    // The selection handler is taken from the window's children and used later to clear the
    // selection.
    auto* handler = window->findChild<Utils::ContactSelectionHandler*>();
    selectContacts({"Front Desk"});
    // While the question waits, the selection moves on; the answer is about the contact named.
    QString asked;
    bool blocking = false;
    TestSupport::answerWhenShown<Dialogs::MessageWindow>([&](Dialogs::MessageWindow* question) {
        asked = messageText(question);
        // The question holds the other windows until it is answered.
        blocking = question->windowModality() == Qt::ApplicationModal;
        // A different contact is selected while the question is still open, before answering Yes.
        selectContacts({"Eun-ji Park"});
        answer(question, "Yes");
    });
    window->triggerDeleteAction(Qt::Key_Delete);
    QVERIFY(asked.contains("Are you sure you want to remove Front Desk from your contact list?"));
    QVERIFY(blocking);
    QTRY_VERIFY(!contactNamed("Front Desk"));
    // The test waits 200 ms so that a wrong removal of the newly selected contact would have time
    // to show before the check.
    QTest::qWait(200);
    QVERIFY(contactNamed("Eun-ji Park"));
    handler->clearSelection();
    // Nothing selected: no question.
    emit window->menuHandler()->removeContactsTriggered();
    QVERIFY(!shownMessage());

    // With the confirmation switched off in the preferences the contact goes without one.
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(SettingsKey::ConfirmRemoveContact, false);
    // The guard writes true back, the value the earlier part of this test depended on, so
    // confirmation is on again for later tests.
    const auto restore = qScopeGuard(
        [] { Kivo::Settings(Kivo::Settings::UserSettings).setValue(SettingsKey::ConfirmRemoveContact, true); });
    selectContacts({"Eun-ji Park"});
    window->triggerDeleteAction(Qt::Key_Delete);
    QVERIFY(!shownMessage());
    QTRY_VERIFY(!contactNamed("Eun-ji Park"));
}

void MainWindowContactsTest::addContactForAnExistingContact()
{
    QML::MainWindow* window = main();
    // A directory's match of someone already in the list, as the list shows it.
    Kivo::Contacts::IContact* match = m_App.session()->contactsManager()->createTemporaryContact(this);
    match->setProperty(Kivo::Contacts::Properties::DisplayName, "Chiara R.");
    match->setProperty(Kivo::Contacts::Properties::Address, "chiara@demo.telvarion.net");
    // A model built on the stack stands in as the directory. appendRow hands the QStandardItem to
    // the model, which deletes it.
    QStandardItemModel directory;
    auto* row = new QStandardItem("Chiara R.");
    // The row carries its contact as a QObject* under Roles::Contact.
    row->setData(QVariant::fromValue<QObject*>(match), Kivo::Models::Roles::Contact);
    directory.appendRow(row);
    Kivo::Models::SelectionHandler* model = window->contactSelectionModel();
    QAbstractItemModel* list = model->sourceModel();
    // The selection model's source is swapped to the one-row directory, and the list's own model
    // is kept so the last line can put it back.
    model->setSourceModel(&directory);
    auto* handler = window->findChild<Utils::ContactSelectionHandler*>();
    handler->select(0, 0);
    emit window->menuHandler()->addContactTriggered();
    QTRY_VERIFY(shownMessage());
    QCOMPARE(shownMessage()->windowTitle(), QString("Contact Already Exists"));
    // The expected text names the contact by the list's display name, which differs from the
    // directory row's "Chiara R.". So the existing contact is not found by that name.
    QVERIFY(messageText(shownMessage()).contains("under display name Chiara Rossi"));
    shownMessage()->close();
    handler->clearSelection();
    model->setSourceModel(list);
}

void MainWindowContactsTest::groupHeadingNamesTheGroupAndItsCount_data()
{
    QTest::addColumn<int>("groupId");
    QTest::addColumn<QString>("engineName");
    QTest::addColumn<QString>("heading");
    // A negative id renames no group. The existing group's heading must then read "Team (3)", the
    // count of the demo data.
    QTest::newRow("a group of the user's") << -1 << "Team" << "Team (3)";
    // The contacts in no group: the program names them, whatever the engine calls that group.
    QTest::newRow("the contacts in no group") << int(Kivo::Contacts::IGroup::AllContactsId) << "Ungrouped"
                                              << "All Contacts (%1)";
}

// A group's heading: its name, then how many it holds.
void MainWindowContactsTest::groupHeadingNamesTheGroupAndItsCount()
{
    QFETCH(int, groupId);
    QFETCH(QString, engineName);
    QFETCH(QString, heading);
    QVERIFY(click("contactsViewButton"));
    QPointer<Kivo::Contacts::IGroup> renamed;
    QString formerName;
    // The guard gives the renamed group back its former name even when a check fails. It skips
    // this if the group object has been deleted.
    const auto restore = qScopeGuard([&renamed, &formerName] {
        if (renamed)
            renamed->setName(formerName);
    });
    int count = 0;
    if (groupId >= 0) {
        const QAbstractItemModel* groups = m_App.session()->contactsManager()->groupsModel();
        // The loop stops at the first row that matches, because the condition also tests !renamed.
        for (int row = 0; row < groups->rowCount() && !renamed; ++row) {
            auto* group = qobject_cast<Kivo::Contacts::IGroup*>(
                groups->index(row, 0).data(Kivo::Models::Roles::Group).value<QObject*>());
            // Only rows flagged IsGroup, whose group object has the wanted id, count as a match.
            // The count comes from the same row's GroupCount role.
            if (groups->index(row, 0).data(Kivo::Models::Roles::IsGroup).toBool() && group && group->getId() == groupId) {
                renamed = group;
                count = groups->index(row, 0).data(Kivo::Models::Roles::GroupCount).toInt();
            }
        }
        QVERIFY(renamed);
        formerName = renamed->getName();
        renamed->setName(engineName);
    }
    QQuickItem* group = nullptr;
    // The heading's item is named after the engine's name for the group, not the text it shows.
    QTRY_VERIFY((group = item("group_" + engineName)) && group->isVisible());
    // The first descendant whose text contains '(' is taken as the heading text that carries the
    // count.
    const QQuickItem* shown = SceneItems::find(group, [](const QQuickItem* part) {
        return part->property("text").toString().contains('(');
    });
    QVERIFY(shown);
    // Headings with %1 get the count found above. The first row's fixed heading is compared as it
    // is.
    QCOMPARE(shown->property("text").toString().remove(QChar(0x2068)).remove(QChar(0x2069)), heading.contains("%1") ? heading.arg(count) : heading);
}

// "Call As": the user's own calls, or an executive's, chosen in the selector's menu; a call
// for an executive offers the other executives to hand it to, never the user.
void MainWindowContactsTest::callsGoOutForTheExecutiveChosen()
{
    QVERIFY(click("contactsViewButton"));
    QTRY_VERIFY(item("executiveSelector")->isVisible());
    QCOMPARE(item("executiveCallName")->property("text").toString(), QString("Alice Carter"));
    // Opens the selector's menu and lists its entries, adding " *" to checked ones, then clicks
    // the entry named. It returns an empty list when the menu does not open, and that empty list
    // fails the comparison.
    const auto chooseCallAs = [this](const QString& name) {
        // The user's click lands in the main window, which the calls' windows left behind.
        if (!SceneItems::takeKeyboard(main(), main()->view()) || !click("executiveMenuArrow"))
            return QStringList();
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
            return QStringList();
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << action->text() + (action->isChecked() ? " *" : "");
        for (QAction* action : menu->actions()) {
            // section(" *", 0, 0) drops any " *" suffix, so a name given as listed, for example "X
            // *", still matches the entry "X".
            if (action->text() == name.section(" *", 0, 0))
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        }
        return entries;
    };
    // The selector names whom the calls go out for; its menu ticks nobody.
    QCOMPARE(chooseCallAs("Dev Patel"), QStringList({"Alice Carter", "Chiara Rossi", "Dev Patel"}));
    QTRY_COMPARE(item("executiveCallName")->property("text").toString(), QString("Dev Patel"));
    CommunicationSession* asDev = call("Bob Lindqvist");
    QVERIFY(asDev);
    // The simulated service's first call record must carry the chosen executive's address.
    QCOMPARE(Kivo::Simulation::Service::shared().calls().first().executive, QString("dev@demo.telvarion.net"));
    // Its row names Dev after the running time, as the user knows him.
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = activeRow(asDev)));
    QTRY_VERIFY2(SceneItems::named(row, "activeCommState")->property("text").toString().endsWith(" (Dev Patel)"),
                 qPrintable(SceneItems::named(row, "activeCommState")->property("text").toString()));
    // The call is ended before the next choice, so the next call() starts a new record and the
    // first one is read again.
    endConversations();
    QCOMPARE(chooseCallAs("Alice Carter"), QStringList({"Alice Carter", "Chiara Rossi", "Dev Patel"}));
    QTRY_COMPARE(item("executiveCallName")->property("text").toString(), QString("Alice Carter"));
    QVERIFY(call("Bob Lindqvist"));
    // Calling as the user leaves the executive field of the call record empty.
    QVERIFY(Kivo::Simulation::Service::shared().calls().first().executive.isEmpty());
    endConversations();

    // Bob calls for Dev: the transfer button of the call's row offers Chiara and Dev, then a
    // transfer to somebody new.
    Kivo::Simulation::Control::IncomingCall forDev;
    forDev.from = "bob@demo.telvarion.net";
    forDev.executive = "dev@demo.telvarion.net";
    QVERIFY(Kivo::Simulation::Control(Kivo::Simulation::Service::shared()).injectIncomingCall(forDev));
    CommunicationSession* session = nullptr;
    // The first communications session is polled until it exists and has a call attached.
    QTRY_VERIFY((session = m_App.session()->commsSessionController()->commsList().value(0)) && session->getCall());
    session->getCall()->accept();
    // After accept(), the state is polled until its integer value equals 3, the value this test
    // waits for before using the row's buttons.
    QTRY_COMPARE(int(session->getCall()->getCallState()), 3);
    QTRY_VERIFY(item("transferButton") && item("transferButton")->isVisible());
    QVERIFY(click("transferButton"));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList offered;
    // Separators are skipped, so the joined text holds only the offered names and "New".
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            offered << action->text();
    }
    QCOMPARE(offered.join(", "), QString("Chiara Rossi, Dev Patel, New"));
    menu->close();
    endConversations();

    // Elsewhere than the contacts and the dial pad the choice is not offered.
    QVERIFY(click("historyViewButton"));
    QTRY_VERIFY(!item("executiveSelector")->isVisible());
    QVERIFY(click("contactsViewButton"));
}

void MainWindowContactsTest::profilePhotosFollowTheMenuInEveryList()
{
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    QTRY_VERIFY(item("contact_Bob Lindqvist") && item("contact_Bob Lindqvist")->isVisible());
    // The contact's row is looked up again on each call. The lambda returns false while the row or
    // its avatar is missing, so it can be polled.
    const auto photoShown = [this] {
        QQuickItem* avatar = SceneItems::named(item("contact_Bob Lindqvist"), "contactAvatar");
        return avatar && avatar->property("showsPhoto").toBool();
    };
    QTRY_VERIFY(photoShown());
    // The hover card shows the same picture, with where Bob is and the time there.
    QML::ContactMouseOver* card = window->contactMouseOver();
    // The contact is handed to the hover card directly instead of hovering over the row.
    card->setContact(contactNamed("Bob Lindqvist"));
    QQuickItem* cardAvatar = SceneItems::named(card->rootObject(), "cardAvatar");
    QTRY_VERIFY(cardAvatar->property("showsPhoto").toBool());
    const QString location = SceneItems::named(card->rootObject(), "locationText")->property("text").toString();
    // Only the location is fixed; the local time after it changes, so the time is matched as two
    // digits, a colon and two digits.
    QVERIFY2(QRegularExpression("^Stockholm, SWEDEN \\d\\d:\\d\\d$").match(location).hasMatch(), qPrintable(location));

    // Unticked in the contacts menu, where a new user finds it ticked.
    QAction* photos = m_App.menuActionProvider()->action(Constants::MenuAction::ShowProfilePhotos);
    QVERIFY(chooseFromMenuOf("contactsViewButton", "Show Profile Photos"));
    QCOMPARE(photos->isChecked(), false);
    QTRY_VERIFY(!photoShown());
    QVERIFY(!cardAvatar->property("showsPhoto").toBool());
    // The setting is read under its literal key, the one this test expects the menu choice to
    // write.
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value("contactlist/showProfilePhotos").toBool(), false);
    QVERIFY(chooseFromMenuOf("contactsViewButton", "Show Profile Photos"));
    QTRY_VERIFY(photoShown());
    QVERIFY(cardAvatar->property("showsPhoto").toBool());
    // The card is hidden so it does not stay shown into later tests.
    card->hide();
}

void MainWindowContactsTest::teamTelephonyFollowsThePreferences()
{
    namespace Key = Constants::SettingsKey;
    QML::MainWindow* window = main();
    QPointer<QML::BlfWindow> team;
    QTRY_VERIFY((team = window->blfWindow()) && team->isVisible());
    // The watcher is found among the application's children. The test calls changed() on it itself
    // after writing the setting, so the window reacts to the stored value.
    auto* watcher = m_App.findChild<Preferences::Watcher*>();
    QVERIFY(watcher);
    // "Show window" unticked in the preferences: the window goes at once.
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(Key::ShowTeamTelephonyWindow, false);
    watcher->changed();
    QTRY_VERIFY(!team->isVisible());
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(Key::ShowTeamTelephonyWindow, true);
    watcher->changed();
    QTRY_VERIFY(team->isVisible());
}

void MainWindowContactsTest::teamAlertWaitsForTheOwnRinger()
{
    QML::MainWindow* window = main();
    QPointer<QML::BlfWindow> team;
    QTRY_VERIFY((team = window->blfWindow()));
    Utils::BlfCallAlertHandler* alert = team->alertHandler();
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    // The user's own call rings first: the team's line that rings then stays quiet.
    const int call = control.injectIncomingCall("+15550150");
    QVERIFY(call != 0);
    QTRY_VERIFY(window->activeCommsModel()->rowCount() > 0);
    // The team contact's line is put into state 3 with a caller's number while the user's own call
    // is still ringing.
    QVERIFY(control.injectBlfLineState("bob@demo.telvarion.net", 3, "+15550177"));
    QTRY_VERIFY(team->isVisible());
    // The contact must show BlfIncomingCall while the alert stays silent, because the own call is
    // still ringing.
    QTRY_COMPARE(contactNamed("Bob Lindqvist")->getBlfState(), Kivo::Contacts::IContact::BlfIncomingCall);
    QVERIFY(!alert->isAlertPlaying());
    // Once the own call stops ringing, the team's ring sounds.
    QVERIFY(control.injectRemoteHangUp(call));
    QTRY_VERIFY(alert->isAlertPlaying());
    // Putting the line into state 2 must stop the alert.
    QVERIFY(control.injectBlfLineState("bob@demo.telvarion.net", 2));
    QTRY_VERIFY(!alert->isAlertPlaying());
    // The team window preference is written as on, so the next tests start with the window
    // enabled.
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(Constants::SettingsKey::ShowTeamTelephonyWindow, true);
}

void MainWindowContactsTest::roomsAreFetchedAgainWhenTheChatServiceReturns()
{
    QML::MainWindow* window = main();
    QTRY_VERIFY(window->isXmppConnected());
    Kivo::Models::ChatRoomsFilter* rooms = m_App.session()->xmppChatController()->getChatRoomsFilter();
    QVERIFY(rooms);
    // The spy counts changes of the fetching flag, so the test can tell whether a fetch of the
    // rooms started.
    QSignalSpy fetching(rooms, &Kivo::Models::ChatRoomsFilter::fetchingRoomsChanged);
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    // Drops the chat link and waits for the window to see it, then restores the link and waits
    // again.
    const auto reconnectChat = [&control, window] {
        QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ChatLink));
        QTRY_VERIFY(!window->isXmppConnected());
        QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ChatLink));
        QTRY_VERIFY(window->isXmppConnected());
    };
    // Away from the rooms the list waits until it is shown.
    QVERIFY(click("contactsViewButton"));
    reconnectChat();
    // The test waits 100 ms to give a fetch time to start before it checks that none did.
    QTest::qWait(100);
    QCOMPARE(fetching.count(), 0);
    // While the rooms show, the chat service's rooms are asked for again.
    QVERIFY(click("roomsViewButton"));
    // Any fetch started by opening the rooms view must end before the spy is cleared, so only the
    // reconnect's fetch is counted.
    QTRY_VERIFY(!rooms->isFetchingRooms());
    fetching.clear();
    reconnectChat();
    QTRY_VERIFY(!fetching.isEmpty());
    QTRY_VERIFY(item("room_Design Reviews"));
    // The contacts view is shown again for the next test.
    QVERIFY(click("contactsViewButton"));
}

void MainWindowContactsTest::webButtonShowsItsPageAndGivesWayWhenItFails()
{
    // A web button whose page shows in the window; nothing answers at its address.
    if (m_App.session()) {
        UserWays::choose(Constants::MenuAction::SignOut);
        QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
    }
    // The patch lives until the function ends. The sign-out at the end happens while the patch
    // still holds.
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{QML::MainWindow::WebButtonItem, true},
                             {Kivo::Services::WebButtonHandler::LinkItem, "http://127.0.0.1:9/portal?user=%USER%"},
                             {Kivo::Services::WebButtonHandler::TargetMainItem, true}});
    QML::MainWindow* window = main();
    QVERIFY(window->webButtonHandler());
    QTRY_VERIFY(item("webButtonViewButton") && item("webButtonViewButton")->isVisible());
    QCOMPARE(item("webButtonViewButton")->opacity(), 1.0);
    QVERIFY(click("webButtonViewButton"));
    QCOMPARE(window->activeView(), QString("webButtonView"));
    // %USER% is replaced by the user's address with '@' encoded, so it becomes
    // "alice%40demo.telvarion.net" in the query.
    QCOMPARE(window->webButtonUiHelper()->property("url").toString(),
             QString("http://127.0.0.1:9/portal?user=alice%40demo.telvarion.net"));
    // The page does not load: the button fails and the configured default view comes back.
    QTRY_VERIFY_WITH_TIMEOUT(window->activeView() == "contactsView", 20000);
    // After the failure, the handler's error reads 2 and the stored last view reads 0. The button
    // is then drawn with an opacity below 1.
    QCOMPARE(window->webButtonHandler()->property("error").toInt(), 2);
    QCOMPARE(window->leftpaneButtonsModel()->property("lastActiveView").toInt(), 0);
    QVERIFY(item("webButtonViewButton")->opacity() < 1);
    UserWays::choose(Constants::MenuAction::SignOut);
    QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
}

void MainWindowContactsTest::webButtonAtStartGivesWayOnlyToALinkOpenedOutside_data()
{
    QTest::addColumn<QString>("link");
    // "direct" goes to the handler's direct item. In the first row, the page goes to the browser
    // instead of the window.
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("opened");
    // Its page opens in the browser, and the default view shows.
    QTest::newRow("a link opened outside") << "https://portal.example/%USER%" << true << "contactsView"
                                           << QStringList{"https://portal.example/alice%40demo.telvarion.net"};
    // No link yet: the button cannot run, yet the view the user left is the one that comes.
    QTest::newRow("a button not ready") << QString() << false << "webButtonView" << QStringList();
}

// Stored as the view shown last, the web button gives way at start only to a link that opens
// outside the window.
void MainWindowContactsTest::webButtonAtStartGivesWayOnlyToALinkOpenedOutside()
{
    QFETCH(QString, link);
    QFETCH(bool, direct);
    QFETCH(QString, view);
    QFETCH(QStringList, opened);
    if (m_App.session()) {
        UserWays::choose(Constants::MenuAction::SignOut);
        QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
    }
    QStringList asked;
    // The opener is replaced by one that only records each URL and reports success, so nothing
    // actually opens during the test.
    Utils::DesktopOpener::setOpener([&asked](const QUrl& url) {
        // FullyEncoded keeps '@' as %40, so the recorded URL matches the expected string character
        // for character.
        asked << url.toString(QUrl::FullyEncoded);
        return true;
    });
    // The guard resets the opener to an empty function even when a check fails.
    const auto restore = qScopeGuard([] { Utils::DesktopOpener::setOpener({}); });
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{QML::MainWindow::WebButtonItem, true},
                             {Kivo::Services::WebButtonHandler::LinkItem, link},
                             {Kivo::Services::WebButtonHandler::DirectItem, direct},
                             {Kivo::Services::WebButtonHandler::TargetMainItem, false}});
    // The left pane is stored as the web button before main() signs in, so the window starts from
    // that stored view.
    TestSupport::writeUserSettings({{Constants::SettingsKey::MainWindowLeftPane, "web-button"}});
    QML::MainWindow* window = main();
    QVERIFY(window->webButtonHandler());
    QTRY_VERIFY(item("webButtonViewButton") && item("webButtonViewButton")->isVisible());
    QTRY_COMPARE(window->activeView(), view);
    // Both sides are bools. The stored index must be 5 exactly in the row that stays on the web
    // button view.
    QCOMPARE(window->leftpaneButtonsModel()->property("lastActiveView").toInt() == 5, view == "webButtonView");
    // The opener must have been asked for exactly the listed URLs, and for none at all when the
    // button is not ready.
    QCOMPARE(asked, opened);
    QVERIFY(click("contactsViewButton"));
    UserWays::choose(Constants::MenuAction::SignOut);
    QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
}

void MainWindowContactsTest::webBannerShowsItsPageOrOffersARefresh()
{
    // The demo's banner: the page shipped in the program's folder, below the bottom bar.
    QML::MainWindow* window = main();
    QQuickItem* banner = item("webBanner");
    QVERIFY(banner);
    // The banner's default height is 60, and it is polled because the page loads after the window
    // shows.
    QTRY_COMPARE(banner->height(), 60.0);
    QQuickItem* bottomBar = item("bottomBar");
    // The banner starts where the bottom bar ends and ends at the bottom of the root item, so it
    // fills the rest of the window.
    QCOMPARE(bottomBar->y() + bottomBar->height(), banner->y());
    QCOMPARE(banner->y() + banner->height(), window->view()->rootObject()->height());
    QQuickItem* page = SceneItems::named(banner, "bannerPage");
    QVERIFY(page);
    QCOMPARE(page->property("url").toUrl(), QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/pages/banner.html"));
    // The cover hides once the page has loaded.
    QTRY_VERIFY(!SceneItems::named(banner, "bannerCover")->isVisible());
    // Signing out lets the patch below be read at the next sign-in.
    UserWays::choose(Constants::MenuAction::SignOut);
    QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());

    // A page that is not there yet: the bar says so; a right click offers the page's menu, a
    // left click loads it again.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("banner.html");
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{Constants::ConfigItem::BannerUrl, path}, {Constants::ConfigItem::BannerHeight, 40}});
    window = main();
    banner = item("webBanner");
    QTRY_COMPARE(banner->height(), 40.0);
    QQuickItem* failed = SceneItems::named(banner, "bannerFailedText");
    QTRY_VERIFY(failed->isVisible());
    QCOMPARE(failed->property("text").toString(), QString("Failed to load banner, click here to refresh"));
    QQuickItem* cover = SceneItems::named(banner, "bannerCover");
    QCOMPARE(cover->property("color").value<QColor>(), item("bottomBar")->property("color").value<QColor>());
    // The test waits until the cover can receive the click, then maps its centre to scene
    // coordinates for the view's mouse events.
    QVERIFY(SceneItems::waitUntilClickable(window->view(), cover));
    const QPoint centre = cover->mapToScene(QPointF(cover->width() / 2, cover->height() / 2)).toPoint();
    QTest::mouseClick(window->view(), Qt::RightButton, Qt::NoModifier, centre);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QCOMPARE(menu->actions().value(0)->text(), QString("Refresh"));
    menu->close();
    // Writing the file before the left click means the reload finds a page, so the cover goes
    // away.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Banner</body></html>");
    file.close();
    QVERIFY(SceneItems::click(window->view(), cover));
    QTRY_VERIFY(!cover->isVisible());
    UserWays::choose(Constants::MenuAction::SignOut);
    QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());

    // Switched off, or without a page or a height, there is no banner.
    for (const QHash<int, QVariant>& items : {QHash<int, QVariant>{{Constants::ConfigItem::BannerEnabled, false}},
                                               QHash<int, QVariant>{{Constants::ConfigItem::BannerUrl, ""}},
                                               QHash<int, QVariant>{{Constants::ConfigItem::BannerHeight, 0}}}) {
        // Each pass patches one item, and that patch ends with the pass. The sign-out inside the
        // loop happens before it ends. The earlier patch of the URL and height is still alive
        // during the loop.
        const ConfigPatch off(m_App.client()->getConfigContainer()->currentConfig(), items);
        window = main();
        // The banner takes no height and has no page item in any of these cases.
        QCOMPARE(item("webBanner")->height(), 0.0);
        QVERIFY(!SceneItems::named(item("webBanner"), "bannerPage"));
        UserWays::choose(Constants::MenuAction::SignOut);
        QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
    }
}

// A call for Dev, ringing and then answered: its row names the caller, then the running
// time with Dev; its window's title (and the call's name) says who calls for whom, as Dev's
// modes have it: the caller's number follows the name unless the modes hide it, and a hidden
// number leaves its place in the text empty.
void MainWindowContactsTest::executiveCallsNameTheCallerAndTheExecutive_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("nameMode");
    QTest::addColumn<QString>("numberMode");
    QTest::addColumn<QString>("rowTitle");
    QTest::addColumn<QString>("windowTitle");
    const QString bob("Bob Lindqvist");
    const QString number("+15550177");
    // Without a number shown, the text keeps the space before and after the empty place, as in
    // "Bob Lindqvist  is calling for Dev Patel" with two spaces.
    QTest::newRow("contact, name and number") << "bob@demo.telvarion.net" << "Originator" << "Originator" << bob
                                              << "Bob Lindqvist (bob) is calling for Dev Patel";
    QTest::newRow("contact, number hidden") << "bob@demo.telvarion.net" << "Originator" << "Executive" << bob
                                            << "Bob Lindqvist  is calling for Dev Patel";
    QTest::newRow("contact, not named as calling") << "bob@demo.telvarion.net" << "Executive" << "Originator" << bob
                                                   << "Bob Lindqvist (bob)";
    // In every row the row title is the caller alone; only the window title and the call's name
    // change with the modes.
    QTest::newRow("contact, neither") << "bob@demo.telvarion.net" << "Executive" << "Executive" << bob << bob;
    QTest::newRow("number, name and number") << number << "Originator" << "Originator" << number
                                             << "+15550177 (+15550177) is calling for Dev Patel";
    QTest::newRow("number, number hidden") << number << "Originator" << "Executive" << number
                                           << "+15550177  is calling for Dev Patel";
    QTest::newRow("number, not named as calling") << number << "Executive" << "Originator" << number
                                                  << "+15550177 (+15550177)";
    QTest::newRow("number, neither") << number << "Executive" << "Executive" << number << number;
}

void MainWindowContactsTest::executiveCallsNameTheCallerAndTheExecutive()
{
    QFETCH(QString, from);
    QFETCH(QString, nameMode);
    QFETCH(QString, numberMode);
    QFETCH(QString, rowTitle);
    QFETCH(QString, windowTitle);
    main();
    Kivo::Controllers::ExecutiveHandler* executives = m_App.session()->getExecutiveHandler();
    const Kivo::Contacts::IContact* dev = m_App.session()->contactsManager()->findByAddress("dev@demo.telvarion.net");
    QVERIFY(executives && dev);
    // The executive's modes are set before the call comes in. The guard sets both back to
    // "Originator", which the first row of the data treats as showing the name and the number.
    executives->setModes(dev->getId(), nameMode, numberMode);
    const auto defaults = qScopeGuard([executives, id = dev->getId()] {
        executives->setModes(id, "Originator", "Originator");
    });
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    // The spy is created before the injection, so the session's creation cannot be missed.
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    Kivo::Simulation::Control::IncomingCall incoming;
    incoming.from = from;
    incoming.executive = "dev@demo.telvarion.net";
    QVERIFY(Kivo::Simulation::Control(Kivo::Simulation::Service::shared()).injectIncomingCall(incoming) != 0);
    QTRY_COMPARE(created.count(), 1);
    // The first argument of the first recorded signal is the new session. The QPointer lets later
    // checks notice its deletion.
    QPointer<CommunicationSession> session = created.first().first().value<CommunicationSession*>();
    QVERIFY(session && session->getCall());
    // The window comes once the pop-up shows.
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = m_App.communicationsWindowManager()->getWindow(session)));
    QTRY_VERIFY(activeRow(session));
    // Found again at each look: the list may make its rows anew as the call changes.
    const auto line = [this, &session](const char* name) {
        QQuickItem* row = activeRow(session);
        QQuickItem* text = row ? SceneItems::named(row, name) : nullptr;
        return text ? text->property("text").toString() : QString();
    };

    // Ringing.
    QTRY_COMPARE(line("activeCommTitle"), rowTitle);
    QCOMPARE(line("activeCommState"), QString("Incoming Call"));
    // The call's display name and the window title must both equal the expected title.
    QTRY_COMPARE(session->getCall()->getDisplayName(), windowTitle);
    QTRY_COMPARE(window->windowTitle(), windowTitle);

    // Answered: the same names, and the time the call is up with the executive it is for.
    session->getCall()->accept();
    // Once answered, the state reads the running time as two digits, a colon and two digits,
    // followed by the executive's name in parentheses.
    QTRY_VERIFY2(QRegularExpression("^\\d\\d:\\d\\d \\(Dev Patel\\)$").match(line("activeCommState")).hasMatch(),
                 qPrintable(line("activeCommState")));
    QCOMPARE(line("activeCommTitle"), rowTitle);
    QCOMPARE(session->getCall()->getDisplayName(), windowTitle);
    QCOMPARE(window->windowTitle(), windowTitle);
    // Closing the session must take its row out of the active list.
    session->close();
    QTRY_VERIFY(!activeRow(session));
}

void MainWindowContactsTest::emptyGroupSaysWhetherItSearches_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("search");
    QTest::newRow("a group of no one") << "Later" << QString();
    // "Own Contacts" is searched with a text that matches none of its contacts, so it is left with
    // no rows.
    QTest::newRow("a search that finds no one") << "Own Contacts" << "qqqqzz";
}

// A group without rows says so under its header, in and out of a search.
void MainWindowContactsTest::emptyGroupSaysWhetherItSearches()
{
    QFETCH(QString, group);
    QFETCH(QString, search);
    QML::MainWindow* window = main();
    // The test waits for the roster to arrive before searching or adding, so the groups and their
    // headers are there.
    QTRY_VERIFY(window->isRosterReceived());
    QVERIFY(click("contactsViewButton"));
    const Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts = m_App.session()->contactsManager();
    const auto removeAdded = qScopeGuard([contacts, group] {
        for (const Kivo::Contacts::IGroup* added : contacts->groups()) {
            if (added->getName() == group)
                contacts->removeGroup(added->getId());
        }
    });
    // An empty search adds the new, empty group. Otherwise the search text is applied with the
    // flag true.
    if (search.isEmpty())
        window->addNewGroup(group);
    else
        window->searchTextChanged(search, true);
    QQuickItem* header = nullptr;
    // The header is looked for among shown items for up to 5000 ms.
    QTRY_VERIFY_WITH_TIMEOUT((header = SceneItems::shownNamed(window->view()->rootObject(), "group_" + group)), 5000);
    const QQuickItem* text = SceneItems::named(header, "groupEmptyText");
    QTRY_VERIFY(text && text->isVisible());
    QCOMPARE(text->property("text").toString(), QString("No matches found"));
    // The search is cleared so the next test sees the full list.
    if (!search.isEmpty())
        window->searchTextChanged(QString(), true);
}

// A contact list of the wrong version is read only: nothing that would change it is offered,
// and the Delete key asks nothing; written again, the entries come back.
void MainWindowContactsTest::readOnlyListOffersNothingThatChangesIt()
{
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    // data() takes the raw pointer held by the shared pointer, for the lambdas below.
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    // The guard makes the list writable again and waits for the contacts to report it, even when a
    // check fails.
    const auto writable = qScopeGuard([&] {
        service.setContactListReadOnly(false);
        QTest::qWaitFor([contacts] { return !contacts->isReadOnly(); });
    });
    service.setContactListReadOnly(true);
    QTRY_VERIFY(contacts->isReadOnly());
    const QStringList changing{"Edit Profile", "Set as Favorite", "Remove from Favorites",
                               "Subscribe",    "Unsubscribe",     "Delete Contact"};
    selectContacts({"Bob Lindqvist"});
    // The row's menu entries come back in text form, with " (disabled)" on greyed ones, as the
    // checks below expect.
    QStringList offered = menuEntriesOf("contact_Bob Lindqvist");
    QVERIFY2(offered.contains("View Profile") && offered.contains("Chat"), qPrintable(offered.join(", ")));
    for (const QString& entry : changing)
        QVERIFY2(!offered.contains(entry), qPrintable(offered.join(", ")));
    // Two contacts chosen: "Delete Contacts" is there, greyed.
    selectContacts({"Bob Lindqvist", "Chiara Rossi"});
    offered = menuEntriesOf("contact_Bob Lindqvist");
    QVERIFY2(offered.contains("Delete Contacts (disabled)"), qPrintable(offered.join(", ")));
    // The add menu adds nothing to the list.
    offered = menuEntriesOf("addButton", Qt::LeftButton);
    for (const char* entry : {"Add Contact", "Add Conference Contact", "Add Group"})
        QVERIFY2(offered.contains(QString(entry) + " (disabled)"), qPrintable(offered.join(", ")));

    // The Delete key on Bob's row asks nothing and removes nothing.
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    // Bob's row is clicked so the list holds the keyboard focus when Delete is pressed.
    QVERIFY(click("contact_Bob Lindqvist"));
    QTRY_VERIFY(item("contactList")->hasActiveFocus());
    QStringList asked;
    // A timer checks every 10 ms for a message window, records its title and answers No. A
    // question asked during the key press is therefore recorded instead of left open.
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, [&asked] {
        if (Dialogs::MessageWindow* question = shownMessage()) {
            asked << question->windowTitle();
            answer(question, "No");
        }
    });
    answerer.start(10);
    QTest::keyClick(window->view(), Qt::Key_Delete);
    answerer.stop();
    // The Delete key must have asked nothing and left the contact in place.
    QCOMPARE(asked, QStringList());
    QVERIFY(contactNamed("Bob Lindqvist"));

    // The list is made writable again. The guard's own restore then only repeats this at the end.
    service.setContactListReadOnly(false);
    QTRY_VERIFY(!contacts->isReadOnly());
    offered = menuEntriesOf("contact_Bob Lindqvist");
    QVERIFY2(offered.contains("Edit Profile") && offered.contains("Delete Contact"), qPrintable(offered.join(", ")));
}

int main(int argc, char** argv)
{
    // The helper runs this class's test functions with the command-line arguments, and its result
    // is the exit status main returns.
    return TestSupport::execApplicationTest<MainWindowContactsTest>(argc, argv);
}

#include "tst_main_window_contacts.moc"
