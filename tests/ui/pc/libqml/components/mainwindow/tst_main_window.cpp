// The signed-in main window on the demo account, driven as the user drives it: what it shows
// at sign-in and keeps to the next, the own presence and picture, and the frame and its panes.

#include "main_window_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

class MainWindowTest : public MainWindowFixture
{
    Q_OBJECT

public:
    using MainWindowFixture::MainWindowFixture;

private slots:
    void storedViewComesBackAtTheNextSignIn_data();
    void storedViewComesBackAtTheNextSignIn();
    void presenceFlagStaysUsableWhileAppearingOffline();
    void publishedStateTellsTheSceneItChanged_data();
    void publishedStateTellsTheSceneItChanged();
    void groupsAreCountedFromTwo_data();
    void groupsAreCountedFromTwo();
    void anEmptyListSaysSoWithoutAChat_data();
    void anEmptyListSaysSoWithoutAChat();
    void showsTheAccountAtSignIn();
    void shortcutsFollowTheSettings();
    void alwaysOnTopTwiceIsUnchanged();
    void minimumSizeFollowsTheConfiguration_data();
    void minimumSizeFollowsTheConfiguration();
    void bottomBarKeepsItsControlsApart();
    void closingHides();
    void geometryRestore_data();
    void geometryRestore();
    void statusNoteIsTypedAndReturnNeverCalls_data();
    void statusNoteIsTypedAndReturnNeverCalls();
    void ownPresencePaneOpensUnderTheFlag();
    void panesKeepTheirSizes_data();
    void panesKeepTheirSizes();
    void ownPictureChangesOnlyWhileOnlineAndConnected();
    void onlyTheApplicationsSlotsAreOpen();
};

// The slots the application connects, and what the scene calls, are open to all; the window's
// other slots, fed by its own parts (menus, models, timers, shortcuts), are not, though the
// scene and connections by signature still reach them.
void MainWindowTest::onlyTheApplicationsSlotsAreOpen()
{
    const QMetaObject& meta = QML::MainWindow::staticMetaObject;
    QStringList open;
    QStringList closed;
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
        const QMetaMethod method = meta.method(index);
        if (method.methodType() == QMetaMethod::Signal)
            continue;
        (method.access() == QMetaMethod::Public ? open : closed) << method.methodSignature();
    }
    open.sort();
    const QStringList expected{"addNewGroup(QString)",
                               "callAsExecutiveMenu()",
                               "dialpadTextChanged(QString)",
                               "hideContactMouseOver()",
                               "moveSelection(bool)",
                               "moveSelection(bool,bool)",
                               "moveSelection(bool,bool,bool)",
                               "myRoomReady()",
                               "onMessages(QVariant,QVariant)",
                               "searchTextChanged(QString)",
                               "searchTextChanged(QString,bool)",
                               "setActiveCommExpanded(bool)",
                               "setDefaultAction(Kivo::Actions::Action::Id)",
                               "showContactList()",
                               "showContactMouseOver(QVariant)",
                               "showRoomsList()",
                               "triggerDefaultAction()",
                               "triggerDefaultAction(QString)",
                               "triggerDefaultAction(QString,bool)",
                               "triggerDeleteAction(int)"};
    QCOMPARE(open, expected);
    for (const char* slot : {"setFilterForTimelineTab(int)", "handleVoicemailDeleteKeyAction(int)", "changeAvatar()",
                             "roomsSelectionChanged(int)", "getMyRoomToolTip()", "alwaysOnTopTriggered()",
                             "searchTextChangedDelayed()"})
        QVERIFY2(closed.contains(slot), slot);
}

void MainWindowTest::showsTheAccountAtSignIn()
{
    QML::MainWindow* window = main();
    // Windows and pop-ups open on the screen of the window the user works in.
    QCOMPARE(Utils::WindowManager::mainWindow(), static_cast<QWidget*>(window));
    QTRY_VERIFY(item("contact_Bob Lindqvist"));
    QTRY_VERIFY(item("contact_Chiara Rossi")->isVisible());
    // No tool tip before the pointer rests on something, and no count of guests while none waits.
    QVERIFY(!item("toolTip")->isVisible());
    QVERIFY(!SceneItems::named(item("roomsViewButton"), "guestsBadge")->isVisible());
    // Each view button shows its own picture, one of the six drawings, and no other.
    QList<const QQuickItem*> pictures;
    SceneItems::find(window->view()->rootObject(), [&pictures](const QQuickItem* candidate) {
        if (QByteArray(candidate->metaObject()->className()).startsWith("ViewIcon") && SceneItems::shown(candidate))
            pictures << candidate;
        return false;
    });
    QVERIFY(pictures.size() >= 4);
    for (const QQuickItem* picture : pictures) {
        const int kind = picture->property("kind").toInt();
        QList<int> drawn;
        for (int drawing = 0; drawing < picture->childItems().size(); ++drawing) {
            if (picture->childItems().at(drawing)->isVisible())
                drawn << drawing;
        }
        QCOMPARE(drawn, QList<int>{kind});
    }
    QCOMPARE(window->activeView(), QString("contactsView"));
    QVERIFY(click("historyViewButton"));
    QCOMPARE(window->activeView(), QString("historyView"));
    QTRY_VERIFY(window->historySelectionModel()->rowCount() > 0);
    QVERIFY(click("historyTab2"));
    QTRY_VERIFY(window->historySelectionModel()->rowCount() > 0);
    QCOMPARE(UserWays::historyFilter(window), 2);
    QTRY_VERIFY(window->isXmppConnected());
    QVERIFY(click("roomsViewButton"));
    QCOMPARE(window->activeView(), QString("roomsView"));
    QTRY_VERIFY(item("room_Design Reviews"));
    QVERIFY(click("dialpadViewButton"));
    QVERIFY(item("dialpadKey5")->isVisible());
    QVERIFY(click("contactsViewButton"));
    QCOMPARE(window->activeView(), QString("contactsView"));
}

void MainWindowTest::shortcutsFollowTheSettings()
{
    QML::MainWindow* window = main();
    QStringList keys;
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>())
        keys.append(shortcut->key().toString());
    // Crashing on purpose is for those who switched it on.
    QVERIFY(!keys.contains("Ctrl+Shift+F10"));
    QVERIFY(keys.contains("Ctrl+Shift+N"));
    QVERIFY(keys.contains("Ctrl+Shift+X"));
    QSignalSpy debug(window, &QML::MainWindow::showSessionDebugWindow);
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QTest::keyClick(window->view(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(debug.count(), 1);
    // Closed again: a window left over the main window would take the pointer of the tests after.
    QML::SessionDebugWindow* shown = nullptr;
    QTRY_VERIFY((shown = TestSupport::shownWindows<QML::SessionDebugWindow>().value(0)));
    shown->close();
    QTRY_VERIFY(TestSupport::shownWindows<QML::SessionDebugWindow>().isEmpty());
}

void MainWindowTest::alwaysOnTopTwiceIsUnchanged()
{
    QML::MainWindow* window = main();
    QAction* action = m_App.menuActionProvider()->action(Constants::MenuAction::AlwaysOnTop);
    const bool before = Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::MainWindowAlwaysOnTop, false).toBool();
    // The entry shows the stored choice from the sign-in on (not on top when none is stored).
    QVERIFY(action->isCheckable());
    QCOMPARE(action->isChecked(), before);
    QVERIFY(UserWays::choose(Constants::MenuAction::AlwaysOnTop));
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::MainWindowAlwaysOnTop).toBool(), !before);
    QCOMPARE(action->isChecked(), !before);
    QCOMPARE(bool(window->windowFlags() & Qt::WindowStaysOnTopHint), !before);
    QVERIFY(UserWays::choose(Constants::MenuAction::AlwaysOnTop));
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::MainWindowAlwaysOnTop).toBool(), before);
    QCOMPARE(action->isChecked(), before);
    QTRY_VERIFY(main()->isVisible() || (main()->show(), true));
}

void MainWindowTest::minimumSizeFollowsTheConfiguration_data()
{
    QTest::addColumn<bool>("banner");
    QTest::addColumn<QSize>("minimum");
    QTest::newRow("plain") << false << QSize(245, 425);
    QTest::newRow("with banner") << true << QSize(245, 425 + 60);
}

void MainWindowTest::minimumSizeFollowsTheConfiguration()
{
    QFETCH(bool, banner);
    QFETCH(QSize, minimum);
    QML::MainWindow* window = main();
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{Constants::ConfigItem::BannerEnabled, banner}, {Constants::ConfigItem::BannerHeight, 60}});
    QCOMPARE(window->minimumWindowSize(), minimum);
    QCOMPARE(window->maximumWindowSize().width(), 400);
    // A change of the desktop's size applies the limits again: the tallest is the desktop's height.
    window->setMaximumSize(400, 100);
    QVERIFY(QMetaObject::invokeMethod(&m_App, "screenResized", Q_ARG(int, 0)));
    QCOMPARE(window->minimumSize(), minimum);
    QCOMPARE(window->maximumHeight(), QApplication::desktop()->height());
}

// The communication buttons, the volume (speaker and bar), "+" and "Options" lie side by side
// in the bar at every width the window takes, from the least up: none under another, none cut
// off at an edge. The buttons narrow where they must only, and stay full size once they are.
void MainWindowTest::bottomBarKeepsItsControlsApart()
{
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    const QSize before = window->size();
    const auto restore = qScopeGuard([window, before] { window->resize(before); });
    QQuickItem* bar = item("bottomBar");
    QStringList names;
    for (int id = 3; id <= 6; ++id)
        names << QString("actionButton%1").arg(id);
    names << "volumeSpeaker"
          << "volumeBar"
          << "addButton"
          << "optionsButton";
    int fullFrom = 0;
    for (int width = QML::MainWindow::MinimumWidth; width <= QML::MainWindow::MaximumWidth; ++width) {
        window->resize(width, window->height());
        QTRY_COMPARE(bar->width(), qreal(width));
        // The bar's rows place their items when the next frame is drawn, as the user sees it.
        static_cast<void>(window->view()->grabFramebuffer());
        const QString at = QString(" at %1 px").arg(width);
        QList<QPair<QString, QRectF>> shown;
        bool full = true;
        for (const QString& name : qAsConst(names)) {
            const QQuickItem* part = SceneItems::named(bar, name);
            QVERIFY2(part, qPrintable(name));
            if (!SceneItems::shown(part))
                continue;
            shown << qMakePair(name, part->mapRectToItem(bar, QRectF(0, 0, part->width(), part->height())));
            if (name.startsWith("actionButton"))
                full = full && part->width() == 30;
        }
        if (full && fullFrom == 0)
            fullFrom = width;
        QVERIFY2(full || fullFrom == 0, qPrintable("narrow again" + at));
        // Four communication buttons, the speaker, "+" and "Options" always.
        QVERIFY2(shown.size() >= 7, qPrintable(QString::number(shown.size()) + at));
        for (int i = 0; i < shown.size(); ++i) {
            const QRectF& one = shown.at(i).second;
            QVERIFY2(one.left() >= 0 && one.right() <= bar->width() && one.width() > 0, qPrintable(shown.at(i).first + at));
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!one.intersects(shown.at(j).second), qPrintable(shown.at(i).first + " on " + shown.at(j).first + at));
        }
    }
    // Narrowed at the least width; full size at the scene's own.
    QVERIFY2(fullFrom > QML::MainWindow::MinimumWidth && fullFrom <= 320, qPrintable(QString::number(fullFrom)));
}

void MainWindowTest::closingHides()
{
    QPointer<QML::MainWindow> window = main();
    window->close();
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QVERIFY(m_App.session());
    window->showAndActivate();
    QTRY_VERIFY(window->isVisible());
}

void MainWindowTest::geometryRestore_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("resized");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Sizes above the smallest the demo allows (its web banner counts).
    QTest::newRow("inside") << QRect(screen.left() + 40, screen.top() + 30, 300, 500) << true << true;
    // Left against the screen's edges, it comes back there.
    QTest::newRow("against the top edge") << QRect(screen.left() + 40, screen.top(), 310, 510) << true << true;
    QTest::newRow("in the bottom right corner")
        << QRect(screen.right() - 309, screen.bottom() - 509, 310, 510) << true << true;
    QTest::newRow("partly off-screen") << QRect(screen.right() - 100, screen.top() + 10, 300, 500) << false << false;
}

void MainWindowTest::geometryRestore()
{
    QFETCH(QRect, saved);
    QFETCH(bool, moved);
    QFETCH(bool, resized);
    main();
    signOut();
    Kivo::Settings application(Kivo::Settings::ApplicationSettings);
    application.setValue(SettingsKey::MainWindowPosX, saved.x());
    application.setValue(SettingsKey::MainWindowPosY, saved.y());
    application.setValue(SettingsKey::MainWindowSizeW, saved.width());
    application.setValue(SettingsKey::MainWindowSizeH, saved.height());
    application.sync();
    QML::MainWindow* window = main();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.intersects(window->frameGeometry()), qPrintable(QString("%1,%2").arg(window->x()).arg(window->y())));
    QCOMPARE(window->pos() == saved.topLeft(), moved);
    QCOMPARE(window->size() == saved.size(), resized);
}

void MainWindowTest::statusNoteIsTypedAndReturnNeverCalls_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// The status note takes what is typed or pasted on one line; Return or Enter publishes it,
// leaves the field and calls nobody.
void MainWindowTest::statusNoteIsTypedAndReturnNeverCalls()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QML::MainWindow* window = main();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    QTRY_VERIFY(window->isXmppConnected());
    selectContacts({"Bob Lindqvist"});
    // Someone chosen whom a stray Return could call.
    QTRY_VERIFY(window->actionsProvider()->getActionById(Kivo::Actions::Action::Call)->isEnabled());
    window->setOwnPresenceExpanded(true);
    QTRY_VERIFY(item("ownStatusNote") && item("ownStatusNote")->isVisible() && item("ownStatusNote")->height() > 0);
    QTRY_VERIFY(item("ownPresence")->height() > 60);
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QVERIFY(click("ownStatusNote"));
    QTRY_VERIFY(item("ownStatusNote")->hasActiveFocus());
    // A note of two lines pasted in becomes one line.
    const QString typed = QString("Out for lunch, %1").arg(QTest::currentDataTag());
    QGuiApplication::clipboard()->setText(QString(typed).replace(" for", "\nfor"));
    QTest::keyClick(window->view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(item("ownStatusNote")->property("text").toString(), typed);
    QTest::keyClick(window->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(service.ownNote(), typed);
    QTRY_COMPARE(item("ownStatusNote")->property("text").toString(), typed);
    QVERIFY(!item("ownStatusNote")->hasActiveFocus());
    // The key published the note; it called nobody.
    QTest::qWait(200);
    QVERIFY(service.calls().isEmpty());
    QVERIFY(m_App.session()->commsSessionController()->commsList().isEmpty());

    // Without the chat service the note cannot change.
    Kivo::Simulation::Control control(service);
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ChatLink));
    QTRY_VERIFY(!window->isXmppConnected());
    QVERIFY(item("ownStatusNote")->property("readOnly").toBool());
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ChatLink));
    QTRY_VERIFY(window->isXmppConnected());
    QVERIFY(!item("ownStatusNote")->property("readOnly").toBool());
    window->setOwnPresenceExpanded(false);
}

// Folded away the pane takes no room at all; opened it holds its lines in 63 pixels.
void MainWindowTest::ownPresencePaneOpensUnderTheFlag()
{
    QML::MainWindow* window = main();
    window->setOwnPresenceExpanded(false);
    QQuickItem* pane = item("ownPresence");
    QTRY_COMPARE(pane->height(), 0.0);
    QVERIFY(!pane->isVisible());
    QCOMPARE(item("activeCommunications")->y(), pane->y());

    QVERIFY(click("ownPresenceFlag"));
    QVERIFY(window->isOwnPresenceExpanded());
    QTRY_COMPARE(pane->height(), 63.0);
    QVERIFY(pane->isVisible());
    for (const char* name : {"ownPicture", "signedInName", "ownAvailability", "ownLocation", "ownStatusNote"}) {
        const QQuickItem* line = item(name);
        QVERIFY2(line && line->isVisible() && line->height() > 0, name);
        const QRectF inPane = line->mapRectToItem(pane, QRectF(0, 0, line->width(), line->height()));
        QVERIFY2(inPane.top() >= 0 && inPane.bottom() <= pane->height() && inPane.right() <= pane->width(), name);
    }
    QCOMPARE(item("signedInName")->property("text").toString(), QString("Alice Carter"));
    // Without a photo the picture holds the name's initial.
    QCOMPARE(item("ownInitial")->property("text").toString(), QString("A"));

    QVERIFY(click("ownPresenceFlag"));
    QTRY_COMPARE(pane->height(), 0.0);
    QVERIFY(!pane->isVisible());
}

namespace {

// What the main window keeps of the user's arrangement from one sign-in to the next: how the
// user changes it, how the window shows it, and how to put back what it showed before.
struct StoredView
{
    std::function<void(QML::MainWindow*)> change;
    std::function<QVariant(const QML::MainWindow*)> shown;
    std::function<void(QML::MainWindow*, const QVariant& before)> undo;
};

QStringList shownContactNames(const QML::MainWindow* window)
{
    QStringList names;
    const Kivo::Models::SelectionHandler* list = window->contactSelectionModel();
    for (int row = 0; row < list->rowCount(); ++row) {
        if (const auto* contact = qobject_cast<Kivo::Contacts::IContact*>(list->objectAt(row)))
            names.append(contact->getDisplayName());
    }
    return names;
}

const QMap<QString, StoredView>& storedViews()
{
    using W = QML::MainWindow;
    namespace Menu = Constants::MenuAction;
    // A place and a size the window would not take by itself, with x and y apart, on the screen.
    static const QPoint place = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(67, 23);
    static const QSize size(W::MinimumWidth + 41, W::MinimumHeight + 77);
    static const QMap<QString, StoredView> views{
        {"place and size", {[](W* w) { w->setGeometry(QRect(place, size)); },
                            [](const W* w) { return QVariant(w->geometry()); },
                            [](W* w, const QVariant& before) { w->setGeometry(before.toRect()); }}},
        {"own presence pane", {[](W* w) { w->setOwnPresenceExpanded(true); },
                               [](const W* w) { return QVariant(w->isOwnPresenceExpanded()); },
                               [](W* w, const QVariant&) { w->setOwnPresenceExpanded(false); }}},
        {"offline contacts hidden", {[](W*) { QVERIFY(UserWays::turn(Menu::ShowOfflineContacts, false)); },
                                     [](const W* w) { return QVariant(w->showOfflineContacts()); },
                                     [](W*, const QVariant&) { QVERIFY(UserWays::turn(Menu::ShowOfflineContacts, true)); }}},
        {"status shown", {[](W*) { QVERIFY(UserWays::turn(Menu::ShowStatus, true)); },
                          [](const W* w) { return QVariant(w->showStatus()); },
                          [](W*, const QVariant&) { QVERIFY(UserWays::turn(Menu::ShowStatus, false)); }}},
        {"always on top", {[](W*) { QVERIFY(UserWays::choose(Menu::AlwaysOnTop)); },
                           [](const W* w) { return QVariant(bool(w->windowFlags() & Qt::WindowStaysOnTopHint)); },
                           [](W*, const QVariant&) { QVERIFY(UserWays::choose(Menu::AlwaysOnTop)); }}},
        {"sorted by last name", {[](W*) { QVERIFY(UserWays::choose(Menu::SortByLastName)); },
                                 [](const W* w) { return QVariant(shownContactNames(w)); },
                                 [](W*, const QVariant&) { QVERIFY(UserWays::choose(Menu::SortByFirstName)); }}},
        {"history filter", {[](W* w) { QVERIFY(UserWays::showHistory(w, 2)); },
                            [](const W* w) { return QVariant(UserWays::historyFilter(w)); },
                            [](W* w, const QVariant& before) { QVERIFY(UserWays::showHistory(w, before.toInt())); }}},
        {"last view", {[](W* w) { w->leftpaneButtonsModel()->setProperty("lastActiveView", 3); },
                       [](const W* w) { return w->leftpaneButtonsModel()->property("lastActiveView"); },
                       [](W* w, const QVariant& before) { w->leftpaneButtonsModel()->setProperty("lastActiveView", before); }}},
    };
    return views;
}

} // namespace

void MainWindowTest::storedViewComesBackAtTheNextSignIn_data()
{
    QTest::addColumn<QString>("view");
    for (const QString& name : storedViews().keys())
        QTest::newRow(qPrintable(name)) << name;
}

// Each arrangement the user makes is shown again, as it was, after signing out and in.
void MainWindowTest::storedViewComesBackAtTheNextSignIn()
{
    QFETCH(QString, view);
    const StoredView& stored = storedViews().value(view);
    QML::MainWindow* window = main();
    QTRY_VERIFY(!shownContactNames(window).isEmpty());
    const QVariant before = stored.shown(window);
    stored.change(window);
    const QVariant changed = stored.shown(window);
    QVERIFY2(changed != before, "the change shows no difference to come back");

    signOut();
    window = main();
    QTRY_VERIFY(!shownContactNames(window).isEmpty());
    QTRY_COMPARE(stored.shown(window), changed);
    stored.undo(window, before);
    signOut();
    window = main();
    QTRY_VERIFY(!shownContactNames(window).isEmpty());
    QTRY_COMPARE(stored.shown(window), before);
}

namespace {

// Picks an availability from the presence menu, as the own-presence line's menu does.
bool choosePresence(Utils::PresenceHelper* helper, int presence)
{
    for (QAction* action : helper->menu()->actions()) {
        if (action->data().isValid() && action->data().toInt() == presence) {
            helper->menu()->triggered(action);
            return true;
        }
    }
    return false;
}

} // namespace

// Appearing offline takes the chat connection down on purpose: the presence flag must still
// offer the availabilities, or the user could not come back.
void MainWindowTest::presenceFlagStaysUsableWhileAppearingOffline()
{
    QML::MainWindow* window = main();
    QTRY_VERIFY(window->isXmppConnected());
    Utils::PresenceHelper* presence = m_App.providerFactory()->presenceHelper();
    QVERIFY(presence);
    QSignalSpy offline(window, &QML::MainWindow::offlineModeChanged);
    QVERIFY(choosePresence(presence, 2));
    // The service's answer and the connection's end take a few turns of a busy machine.
    const auto state = [this, window] {
        return QStringLiteral("chat connected %1, its state %2, the service's presence %3, the session's offline mode %4")
            .arg(window->isXmppConnected())
            .arg(int(m_App.session()->xmppSubSession()->getState()))
            .arg(Kivo::Simulation::Service::shared().signedInAccount()->presence)
            .arg(m_App.session()->presenceController()->getOfflineMode());
    };
    QTRY_VERIFY2_WITH_TIMEOUT(window->isOfflineMode(), qPrintable(state()), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isXmppConnected(), 20000);
    QCOMPARE(offline.count(), 1);

    QVERIFY(chooseFromMenuOf("ownPresenceFlag", "Availability"));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    menu->close();

    QVERIFY(choosePresence(presence, 10));
    QTRY_VERIFY_WITH_TIMEOUT(window->isXmppConnected(), 20000);
    QVERIFY(!window->isOfflineMode());
    QCOMPARE(offline.count(), 2);
}

void MainWindowTest::groupsAreCountedFromTwo_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("removedAgain");
    QTest::addColumn<bool>("hasGroups");
    QTest::newRow("one group") << "bob@demo.telvarion.net" << "Demo-5678" << QString() << false << false;
    QTest::newRow("two groups") << DemoUser << DemoPassword << QString() << false << true;
    QTest::newRow("a third group added") << DemoUser << DemoPassword << "Later" << false << true;
    // Told at once: the list says why it is empty without a new sign-in.
    QTest::newRow("a second group removed, one left") << "bob@demo.telvarion.net" << "Demo-5678" << "Later" << true
                                                      << false;
}

void MainWindowTest::groupsAreCountedFromTwo()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, added);
    QFETCH(bool, removedAgain);
    QFETCH(bool, hasGroups);
    if (m_App.session())
        signOut();
    signIn(user, password);
    QML::MainWindow* window = m_App.mainWindow();
    QTRY_VERIFY(window->isRosterReceived());
    if (!added.isEmpty()) {
        QSignalSpy changed(window, &QML::MainWindow::hasGroupsChanged);
        window->addNewGroup(added);
        QTRY_COMPARE(changed.count(), 1);
    }
    if (removedAgain) {
        const Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts = m_App.session()->contactsManager();
        const QList<Kivo::Contacts::IGroup*> groups = contacts->groups();
        const auto group = std::find_if(groups.cbegin(), groups.cend(),
                                        [&added](const Kivo::Contacts::IGroup* g) { return g->getName() == added; });
        QVERIFY(group != groups.cend());
        QSignalSpy changed(window, &QML::MainWindow::hasGroupsChanged);
        contacts->removeGroup((*group)->getId());
        QTRY_COMPARE(changed.count(), 1);
    }
    QCOMPARE(window->hasGroups(), hasGroups);
    if (!hasGroups) {
        // Nobody to show and no group to show them in: the list says why it is empty.
        Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
        for (const Kivo::Contacts::IContact* contact : m_App.session()->contactsManager()->contacts())
            QVERIFY(contact->getId() == 0 || control.injectPresenceChange(contact->getId(), 2));
        QVERIFY(UserWays::turn(Constants::MenuAction::ShowOfflineContacts, false));
        QTRY_VERIFY(item("contactsEmptyText") && item("contactsEmptyText")->isVisible());
        QVERIFY(item("contactsEmptyText")->property("text").toString().contains("Show Offline Contacts"));
        QVERIFY(UserWays::turn(Constants::MenuAction::ShowOfflineContacts, true));
    }
    signOut();
}

void MainWindowTest::anEmptyListSaysSoWithoutAChat_data()
{
    QTest::addColumn<QString>("chat");
    QTest::newRow("chat connected") << "connected";
    QTest::newRow("appearing offline") << "offline";
    QTest::newRow("an account without chat") << "none";
}

// Dana has nobody on her list. Whether her chat is connected, down because she appears offline
// or not hers at all, the list says it is empty: there is no roster to wait for.
void MainWindowTest::anEmptyListSaysSoWithoutAChat()
{
    QFETCH(QString, chat);
    if (m_App.session())
        signOut();
    QFile demo(":/kivo/demo_account.json");
    QVERIFY(demo.open(QIODevice::ReadOnly));
    QJsonObject document = QJsonDocument::fromJson(demo.readAll()).object();
    QJsonArray accounts = document.value("accounts").toArray();
    accounts.append(QJsonObject{{"user", "dana@demo.telvarion.net"},
                                {"password", "Demo-9012"},
                                {"displayName", "Dana Weiss"},
                                {"domain", "demo.telvarion.net"},
                                {"presence", 7}});
    document["accounts"] = accounts;
    QVERIFY(service().load(QJsonDocument(document).toJson()));
    const auto demoAgain = qScopeGuard([this] {
        if (m_App.session())
            signOut();
        QVERIFY(service().loadDemoAccount());
    });
    // An account without chat: the session has no chat connection to start.
    QMetaObject::Connection noChat;
    if (chat == "none") {
        noChat = connect(m_App.client(), &Kivo::Client::sessionStateChange, this,
                         [](Kivo::Sessions::SessionManagerBase* session) {
                             if (session && session->xmppSubSession())
                                 session->xmppSubSession()->setEnabled(false);
                         });
    }
    signIn("dana@demo.telvarion.net", "Demo-9012");
    disconnect(noChat);
    QML::MainWindow* window = main();
    const QString empty("Your contacts list is empty. To add contacts, search or add from the menu.");
    const auto shownText = [this] {
        QQuickItem* text = item("contactsEmptyText");
        return text && text->isVisible() ? text->property("text").toString() : QString();
    };
    if (chat == "none") {
        QVERIFY(!m_App.session()->isXmppEnabled());
    } else {
        QTRY_VERIFY(window->isXmppConnected());
        QTRY_COMPARE(shownText(), empty);
    }
    if (chat == "offline") {
        QVERIFY(choosePresence(m_App.providerFactory()->presenceHelper(), 2));
        QTRY_VERIFY_WITH_TIMEOUT(window->isOfflineMode() && !window->isXmppConnected(), 20000);
    }
    QTRY_COMPARE(shownText(), empty);
    // And stays so.
    QTest::qWait(3 * service().latency());
    QCOMPARE(shownText(), empty);
}

namespace {

// A change the user or the service makes, and how it is taken back.
struct PublishedChange
{
    std::function<void(QML::MainWindow*)> make;
    std::function<void(QML::MainWindow*, const QVariant& before)> takeBack;
};

int contactIdOf(const QML::MainWindow* window, const QString& name)
{
    const Kivo::Models::SelectionHandler* list = window->contactSelectionModel();
    for (int row = 0; row < list->rowCount(); ++row) {
        const auto* contact = qobject_cast<Kivo::Contacts::IContact*>(list->objectAt(row));
        if (contact && contact->getDisplayName() == name)
            return contact->getId();
    }
    return -1;
}

const QMap<QString, PublishedChange>& publishedChanges()
{
    using W = QML::MainWindow;
    namespace Menu = Constants::MenuAction;
    static const auto chatLink = [](bool up) {
        Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
        return up ? control.injectLinkRestored(Kivo::Simulation::Service::ChatLink)
                  : control.injectLinkLost(Kivo::Simulation::Service::ChatLink);
    };
    static const auto bobsPresence = [](W* w, int presence) {
        Kivo::Simulation::Control(Kivo::Simulation::Service::shared())
            .injectPresenceChange(contactIdOf(w, "Bob Lindqvist"), presence);
    };
    static const QMap<QString, PublishedChange> changes{
        {"showOfflineContacts", {[](W*) { QVERIFY(UserWays::turn(Menu::ShowOfflineContacts, false)); },
                                 [](W*, const QVariant&) { QVERIFY(UserWays::turn(Menu::ShowOfflineContacts, true)); }}},
        {"showStatus", {[](W*) { QVERIFY(UserWays::turn(Menu::ShowStatus, true)); },
                        [](W*, const QVariant&) { QVERIFY(UserWays::turn(Menu::ShowStatus, false)); }}},
        {"ownPresenceExpanded", {[](W* w) { w->setOwnPresenceExpanded(!w->isOwnPresenceExpanded()); },
                                 [](W* w, const QVariant& before) { w->setOwnPresenceExpanded(before.toBool()); }}},
        {"timelinefilterflag", {[](W* w) { QVERIFY(UserWays::showHistory(w, UserWays::historyFilter(w) == 2 ? 1 : 2)); },
                                [](W* w, const QVariant& before) { QVERIFY(UserWays::showHistory(w, before.toInt())); }}},
        {"searching", {[](W* w) { w->searchTextChanged("Bob"); }, [](W* w, const QVariant&) { w->searchTextChanged(QString()); }}},
        {"xmppConnected", {[](W*) { chatLink(false); }, [](W*, const QVariant&) { chatLink(true); }}},
        {"onlineContactsCount", {[](W* w) { bobsPresence(w, 2); }, [](W* w, const QVariant&) { bobsPresence(w, 7); }}},
    };
    return changes;
}

} // namespace

void MainWindowTest::publishedStateTellsTheSceneItChanged_data()
{
    QTest::addColumn<QString>("property");
    for (const QString& name : publishedChanges().keys())
        QTest::newRow(qPrintable(name)) << name;
}

// The scene binds to what the window publishes: each value that changes says so, or the scene
// keeps showing the old one.
void MainWindowTest::publishedStateTellsTheSceneItChanged()
{
    QFETCH(QString, property);
    const PublishedChange& change = publishedChanges().value(property);
    QML::MainWindow* window = main();
    QTRY_VERIFY(window->isXmppConnected() && window->isRosterReceived());
    const QMetaProperty published =
        window->metaObject()->property(window->metaObject()->indexOfProperty(qPrintable(property)));
    QVERIFY2(published.hasNotifySignal(), "the scene learns of changes");
    QSignalSpy notified(window, QByteArray("2") + published.notifySignal().methodSignature());
    const QVariant before = published.read(window);

    change.make(window);
    QTRY_VERIFY_WITH_TIMEOUT(published.read(window) != before, 10000);
    QTRY_VERIFY(!notified.isEmpty());
    notified.clear();
    change.takeBack(window, before);
    QTRY_COMPARE_WITH_TIMEOUT(published.read(window), before, 10000);
    QTRY_VERIFY(!notified.isEmpty());
}

void MainWindowTest::panesKeepTheirSizes_data()
{
    QTest::addColumn<bool>("presence");
    QTest::addColumn<qreal>("contactRow");
    QTest::newRow("with presence") << true << 35.0;
    QTest::newRow("without presence") << false << 28.0;
}

// The rows and bars keep the sizes of the layout, and what a row holds stays inside it.
void MainWindowTest::panesKeepTheirSizes()
{
    QFETCH(bool, presence);
    QFETCH(qreal, contactRow);
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{Constants::ConfigItem::PresenceEnabled, presence}});
    signOut();
    main();
    const auto signOutAtTheEnd = qScopeGuard([this] { signOut(); });
    QVERIFY(click("contactsViewButton"));
    QTRY_VERIFY(item("contact_Bob Lindqvist") && item("contact_Bob Lindqvist")->isVisible());
    QCOMPARE(item("contact_Bob Lindqvist")->height(), contactRow);
    // With the status shown, the availability follows the name where the service tells it;
    // where it does not, there is no availability to tell and the name stands alone.
    QQuickItem* name = SceneItems::named(item("contact_Bob Lindqvist"), "contactName");
    QVERIFY(name);
    QVERIFY(!name->property("text").toString().contains("(Available)"));
    QVERIFY(UserWays::turn(Constants::MenuAction::ShowStatus, true));
    const auto statusOff = qScopeGuard([] { UserWays::turn(Constants::MenuAction::ShowStatus, false); });
    QTRY_COMPARE(name->property("text").toString(), QString(presence ? "Bob Lindqvist  (Available)" : "Bob Lindqvist"));
    // A contact with neither note nor number has the name alone, in the middle of its row.
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();
    Kivo::Contacts::IContact* draft = contacts->createTemporaryContact(this);
    draft->setProperty(Kivo::Contacts::Properties::DisplayName, QString("Reception Desk"));
    contacts->addContact(draft, false, false);
    const auto removeDesk = qScopeGuard([contacts] {
        for (Kivo::Contacts::IContact* contact : contacts->contacts()) {
            if (contact->getDisplayName() == "Reception Desk")
                contacts->removeContact(contact);
        }
    });
    QQuickItem* desk = nullptr;
    QTRY_VERIFY((desk = SceneItems::shownNamed(main()->view()->rootObject(), "contact_Reception Desk")));
    const QQuickItem* deskName = SceneItems::named(desk, "contactName");
    const QRectF deskNameArea = deskName->mapRectToItem(desk, QRectF(0, 0, deskName->width(), deskName->height()));
    QVERIFY2(qAbs(deskNameArea.center().y() - desk->height() / 2) <= 1, qPrintable(QString::number(deskNameArea.center().y())));
    QQuickItem* field = item("searchFieldFrame");
    QCOMPARE(field->height(), 24.0);
    QCOMPARE(field->parentItem()->height(), 34.0);

    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = activeRow(bob)) && SceneItems::waitUntilClickable(main()->view(), row));
    QCOMPARE(row->height(), 35.0);
    // The title ends before the call's buttons, which end before the row's own.
    const QQuickItem* title = SceneItems::named(row, "activeCommTitle");
    const QQuickItem* callButtons = SceneItems::named(row, "callButtons");
    const QQuickItem* more = SceneItems::named(row, "moreButton");
    const QRectF titleArea = title->mapRectToItem(row, QRectF(0, 0, title->width(), title->height()));
    const QRectF buttonsArea = callButtons->mapRectToItem(row, QRectF(0, 0, callButtons->width(), callButtons->height()));
    const QRectF moreArea = more->mapRectToItem(row, QRectF(0, 0, more->width(), more->height()));
    QVERIFY(titleArea.right() <= buttonsArea.left() && buttonsArea.right() <= moreArea.left());
    for (const QRectF& area : {titleArea, buttonsArea, moreArea})
        QVERIFY(area.top() >= 0 && area.bottom() <= row->height());
    endConversations();
}

// A double click on the own picture opens the chooser of a new one only while the user is
// online and the chat service (which tells the others) is connected.
void MainWindowTest::ownPictureChangesOnlyWhileOnlineAndConnected()
{
    QML::MainWindow* window = main();
    QQuickWidget* view = window->view();
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    const auto fold = qScopeGuard([window] { window->setOwnPresenceExpanded(false); });
    // Available to begin with, whatever the tests before left.
    Utils::PresenceHelper* presence = m_App.providerFactory()->presenceHelper();
    QVERIFY(choosePresence(presence, 10));
    QTRY_VERIFY_WITH_TIMEOUT(window->isXmppConnected() && window->ownContact()->property("presenceState").toInt() == 10,
                             20000);
    Tesk::Core::Logging::RecordCapture log;
    // Whether a double click asked for a new picture.
    const auto doubleClickAsks = [this, window, view, &log] {
        // Opened all the way: the pane holds the picture only then.
        window->setOwnPresenceExpanded(true);
        if (!QTest::qWaitFor([this] { return item("ownPresence")->height() == 63; }))
            return false;
        const QQuickItem* picture = SceneItems::waitForClickable(
            view, [view] { return SceneItems::shownNamed(view->rootObject(), "ownPicture"); });
        if (!picture)
            return false;
        log.clear();
        const QPoint centre = picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2)).toPoint();
        // Two clicks, the second a double click, as the window system tells them.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre);
        return log.contains("Change profile picture");
    };

    QVERIFY(doubleClickAsks());
    // The pane the picture sits in stays open.
    QVERIFY(window->isOwnPresenceExpanded());
    QFileDialog* chooser = nullptr;
    QTRY_VERIFY((chooser = TestSupport::shownWindows<QFileDialog>().value(0)));
    chooser->reject();
    QTRY_VERIFY(TestSupport::shownWindows<QFileDialog>().isEmpty());

    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ChatLink));
    QTRY_VERIFY(!window->isXmppConnected());
    QVERIFY(!doubleClickAsks());
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ChatLink));
    QTRY_VERIFY(window->isXmppConnected());

    QVERIFY(choosePresence(presence, 2));
    QTRY_VERIFY_WITH_TIMEOUT(window->ownContact()->property("presenceState").toInt() == 2, 20000);
    QVERIFY(!doubleClickAsks());
    // Nor does the own contact's menu, whose entry is greyed then: no chooser.
    emit window->menuHandler()->changeAvatarTriggered();
    QVERIFY(log.contains("Offline: the profile picture stays as it is"));
    QVERIFY(choosePresence(presence, 10));
    QTRY_VERIFY_WITH_TIMEOUT(window->isXmppConnected(), 20000);
    QVERIFY(TestSupport::shownWindows<QFileDialog>().isEmpty());
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<MainWindowTest>(argc, argv);
}

#include "tst_main_window.moc"
