/*
 * Drives the application's main window from UI tests the way a user would. The UserWays helpers
 * reach menu actions through the application's menu action provider and click named scene items.
 * The MainWindowFixture methods build on main(), which signs in on first use and clears the
 * windows that follow sign-in. Items are found under the QQuickWidget's root and clicked at their
 * centres mapped to scene coordinates, and context menus are read from the active popup QMenu. The
 * call helpers place and end calls through the session, and cleanup() ends conversations and
 * closes message windows after each test.
 */
#include "main_window_fixture.h"

namespace UserWays {

namespace {

// Looks the action up only when qApp is an Application with a menu action provider; a missing
// provider or action gives a warning and null, so callers fail softly.
QAction* menuAction(int id)
{
    const auto* app = qobject_cast<Application*>(qApp);
    QAction* action = app && app->menuActionProvider() ? app->menuActionProvider()->action(id) : nullptr;
    if (!action)
        qWarning() << "No menu action" << id;
    return action;
}

} // namespace

// Returns false without triggering when the action is missing or disabled, so a test can assert on
// the result.
bool choose(int id)
{
    QAction* action = menuAction(id);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// A non-checkable action has no state to set and fails; on success trigger() toggles the check
// from !on to on, e.g. turn(id, true) sets false and then choosing leaves it true.
bool turn(int id, bool on)
{
    QAction* action = menuAction(id);
    if (!action || !action->isCheckable())
        return false;
    // A switch shows the last choice; set to the other side first, choosing it says `on`.
    action->setChecked(!on);
    return choose(id);
}

// Clicks the history button, then the tab named historyTab plus the filter (filter 2 gives
// historyTab2), then waits until the window reports that filter; the && chain stops at the first
// step that fails.
bool showHistory(QML::MainWindow* window, int filterType)
{
    QQuickWidget* view = window->view();
    const QString tab = QStringLiteral("historyTab%1").arg(filterType);
    return SceneItems::clickFound(view, [view] { return SceneItems::shownNamed(view->rootObject(), "historyViewButton"); })
           && SceneItems::clickFound(view, [view, &tab] { return SceneItems::shownNamed(view->rootObject(), tab); })
           && QTest::qWaitFor([window, filterType] { return historyFilter(window) == filterType; });
}

// toInt() gives 0 when the property is not set.
int historyFilter(const QML::MainWindow* window)
{
    return window->property("timelinefilterflag").toInt();
}

} // namespace UserWays

// Joins the text of every QLabel under the message, one per line; no labels gives an empty string.
QString MainWindowFixture::messageText(const Dialogs::MessageWindow* message)
{
    QStringList texts;
    for (const QLabel* label : message->findChildren<QLabel*>())
        texts.append(label->text());
    return texts.join('\n');
}

// '&' is removed so mnemonics do not matter: a button labelled &Yes matches "Yes". Hidden buttons
// are skipped and the first visible match is clicked.
bool MainWindowFixture::answer(Dialogs::MessageWindow* message, const QString& text)
{
    for (QPushButton* button : message->findChildren<QPushButton*>()) {
        if (button->text().remove('&') == text && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    qWarning() << "No button reads" << text;
    return false;
}

// Signs in only when there is no session yet; later calls just return the main window.
QML::MainWindow* MainWindowFixture::main()
{
    if (!m_App.session()) {
        signIn();
        // The windows a sign-in brings up beside the main window come a moment after it and
        // take the keyboard: a test that starts at once would find its clicks and keys there.
        QML::MainWindow* window = m_App.mainWindow();
        // The wait's result is ignored: if the window never shows, the messages are still closed
        // after the timeout.
        QTest::qWaitFor([window] { return window && window->blfWindow() && window->blfWindow()->isVisible(); });
        // shownMessage() returns one visible message at a time, so the loop repeats until none is
        // left.
        while (Dialogs::MessageWindow* message = shownMessage())
            message->close();
    }
    return m_App.mainWindow();
}

// Returns null with a warning when nothing under the view's root has this name.
QQuickItem* MainWindowFixture::item(const QString& name)
{
    QQuickItem* root = main()->view()->rootObject();
    QQuickItem* found = SceneItems::named(root, name);
    if (!found)
        qWarning() << "No item" << name;
    return found;
}

// Passes a lookup rather than an item, so the item is found through the root at the time
// clickFound calls it.
bool MainWindowFixture::click(const QString& name)
{
    QQuickWidget* view = main()->view();
    return SceneItems::clickFound(view, [view, &name] { return SceneItems::shownNamed(view->rootObject(), name); });
}

bool MainWindowFixture::clickToType(const QString& name)
{
    // Up to five rounds of taking the keyboard, clicking and waiting up to 2000 ms for active
    // focus; a failed step ends its round early, and the first round ending in focus returns true.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (SceneItems::takeKeyboard(main(), main()->view()) && click(name)
            && QTest::qWaitFor([this, &name] { return item(name)->hasActiveFocus(); }, 2000))
            return true;
    }
    qWarning() << "The field" << name << "never took the keyboard";
    return false;
}

bool MainWindowFixture::chooseFromMenuOf(const QString& name, const QString& text)
{
    QQuickWidget* view = main()->view();
    const QQuickItem* target = SceneItems::waitForClickable(
        view, [view, &name] { return SceneItems::shownNamed(view->rootObject(), name); });
    if (!target)
        return false;
    // Half width and height mapped to scene coordinates, which the view's mouse events use: a 100
    // by 40 item at scene 10,20 is right-clicked at 60,40.
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre);
    return chooseFromShownMenu(text);
}

bool MainWindowFixture::chooseFromShownMenu(const QString& text)
{
    QMenu* menu = nullptr;
    // The condition stores the popup in menu as a side effect, so the wait yields the menu itself;
    // no QMenu popup within the default wait gives false.
    if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
        return false;
    // The first visible, enabled action whose text matches exactly, '&' included, is clicked at
    // the centre of its geometry in the menu.
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->isEnabled() && action->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return true;
        }
    }
    qWarning() << "The menu offers no" << text;
    // Closing the unused menu stops the open popup from taking the next step's input.
    menu->close();
    return false;
}

// Lists visible non-separator entries of the menu that button opens on the named item, with
// disabled ones marked, e.g. "Delete (disabled)"; an item or menu that never appears gives an
// empty list.
QStringList MainWindowFixture::menuEntriesOf(const QString& name, Qt::MouseButton button)
{
    QQuickWidget* view = main()->view();
    const QQuickItem* target = SceneItems::waitForClickable(
        view, [view, &name] { return SceneItems::shownNamed(view->rootObject(), name); });
    if (!target)
        return {};
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseClick(view, button, Qt::NoModifier, centre);
    QMenu* menu = nullptr;
    if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
        return {};
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    }
    menu->close();
    // Waits until no popup remains, so the next click does not land on the closing menu.
    QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
    return entries;
}

// Waits for a shown history row named historyEntry... whose entry object carries this entryId;
// null when none becomes clickable.
QQuickItem* MainWindowFixture::historyRow(const QString& entryId)
{
    QQuickWidget* view = main()->view();
    return SceneItems::waitForClickable(view, [view, &entryId] {
        return SceneItems::find(view->rootObject(), [&entryId](const QQuickItem* item) {
            // entry is null when the property holds no QObject, and the condition checks it before
            // reading entryId.
            const QObject* entry = item->property("entry").value<QObject*>();
            return item->objectName().startsWith("historyEntry") && entry
                   && entry->property("entryId").toString() == entryId && SceneItems::shown(item);
        });
    });
}

bool MainWindowFixture::doubleClickHistoryRow(const QString& entryId)
{
    const QQuickItem* row = historyRow(entryId);
    if (!row)
        return false;
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    // The second press is released too, or the row would keep the mouse.
    QTest::mouseDClick(main()->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(main()->view(), Qt::LeftButton, Qt::NoModifier, centre);
    return true;
}

// Each step is a QVERIFY or QTRY macro that returns from this function on failure, so a caller
// sees it only through QTest::currentTestFailed().
void MainWindowFixture::missACall(const QString& from)
{
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    Kivo::Models::Timeline* history = main()->timeline();
    const int before = history->missedCallCount();
    // The spy is connected before the call is injected, so the log signal cannot be missed.
    QSignalSpy logged(&service(), &Kivo::Simulation::Service::callLogAdded);
    const int id = control.injectIncomingCall(from);
    QVERIFY(id != 0);
    // The hang-up is sent only once the call shows among active comms, and the list must empty
    // again afterwards.
    QTRY_VERIFY(main()->activeCommsModel()->rowCount() > 0);
    QVERIFY(control.injectRemoteHangUp(id));
    QTRY_COMPARE(main()->activeCommsModel()->rowCount(), 0);
    QTRY_COMPARE(logged.count(), 1);
    history->fetchCallLogs();
    // Counted as it arrives: once the history shows the call, there is nothing more to wait for.
    const QString entryId = logged.first().first().value<Kivo::Simulation::CallLogRecord>().id;
    QTRY_VERIFY(history->entry(entryId));
    QVERIFY(history->missedCallCount() > before);
}

Kivo::Contacts::IContact* MainWindowFixture::contactNamed(const QString& name)
{
    // Needs a session, which is dereferenced; returns the first contact with this display name, or
    // null.
    for (Kivo::Contacts::IContact* contact : m_App.session()->contactsManager()->contacts()) {
        if (contact->getDisplayName() == name)
            return contact;
    }
    return nullptr;
}

// Selects the contacts' rows of the shown list as clicks with `modifiers` would.
void MainWindowFixture::selectContacts(const QStringList& names, Qt::KeyboardModifiers modifiers)
{
    Kivo::Models::SelectionHandler* model = main()->contactSelectionModel();
    auto* handler = main()->findChild<Utils::ContactSelectionHandler*>();
    handler->clearSelection();
    for (const QString& name : names) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto* contact = qobject_cast<Kivo::Contacts::IContact*>(model->objectAt(row));
            if (contact && contact->getDisplayName() == name) {
                // The first name uses modifiers as given and each later name adds Control, as a
                // ctrl-click would: A, B with Shift gives A with Shift, then B with Control and
                // Shift. A repeat of the first name also gets modifiers alone.
                handler->select(row, int(name == names.first() ? modifiers : Qt::ControlModifier | modifiers));
                // Only the first row with the name is selected.
                break;
            }
        }
    }
}

// Places a call to the contact through the main window's call button, and waits until
// the service's side has answered it.
CommunicationSession* MainWindowFixture::call(const QString& name)
{
    selectContacts({name});
    // A call placed while another runs asks first whether to hold that one: the user goes on.
    QTimer confirm;
    connect(&confirm, &QTimer::timeout, [] {
        for (Dialogs::MessageWindow* box : TestSupport::shownWindows<Dialogs::MessageWindow>()) {
            if (box->windowTitle() != "Confirm Call")
                continue;
            const auto* buttons = box->findChild<QDialogButtonBox*>("buttonBox");
            for (QAbstractButton* button : buttons->buttons()) {
                const QDialogButtonBox::ButtonRole role = buttons->buttonRole(button);
                if (role == QDialogButtonBox::YesRole || role == QDialogButtonBox::AcceptRole)
                    button->click();
            }
        }
    });
    // The timer repeats every 20 ms while this function runs, but fires only when the event loop
    // turns, as it does inside qWaitFor below.
    confirm.start(20);
    if (!main()->actionsProvider()->triggerAction(Kivo::Actions::Action::Call)) {
        fprintf(stderr, "No call action for %s\n", qPrintable(name));
        return nullptr;
    }
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    const int id = contactNamed(name)->getId();
    // Colleagues answer after their rings (Bob's two take four seconds): a busy machine adds to
    // that, so the wait is for the answer, not for the time it usually takes.
    if (!QTest::qWaitFor(
            [&] {
                CommunicationSession* session = comms->getSession(id);
                return session && session->getCall() && session->getCall()->getCallState() == 3;
            },
            30000)) {
        CommunicationSession* session = comms->getSession(id);
        // Prints the session pointer, the call state (-1 with no session or call) and the source
        // count to show which part stalled.
        fprintf(stderr, "No call to %s: session %p state %d sources %d\n", qPrintable(name), static_cast<void*>(session),
                session && session->getCall() ? int(session->getCall()->getCallState()) : -1,
                int(main()->contactSources()->sources().size()));
        return nullptr;
    }
    return comms->getSession(id);
}

// Matches the session by pointer, so another session object for the same contact is not found.
QQuickItem* MainWindowFixture::activeRow(const QObject* session)
{
    return SceneItems::find(main()->view()->rootObject(), [session](const QQuickItem* item) {
        return item->objectName().startsWith("activeComm") && item->property("session").value<QObject*>() == session
               && SceneItems::shown(item);
    });
}

QQuickItem* MainWindowFixture::wholeActiveRow(const QString& name)
{
    QQuickItem* root = main()->view()->rootObject();
    QQuickItem* list = SceneItems::named(root, "activeCommsList");
    QQuickItem* row = SceneItems::shownNamed(root, name);
    if (!list || !row)
        return nullptr;
    // Maps the row into list coordinates and keeps it only when it fits vertically: a top at -5,
    // or a bottom past the list's height, gives null.
    const QRectF area = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
    return area.top() >= 0 && area.bottom() <= list->height() ? row : nullptr;
}

// Every test leaves no conversation and no message behind.
void MainWindowFixture::cleanup()
{
    // Without a session nothing runs, and calling main() here would sign in.
    if (!m_App.session())
        return;
    endConversations();
    while (Dialogs::MessageWindow* message = shownMessage())
        message->close();
}

void MainWindowFixture::endConversations()
{
    auto* model = qobject_cast<Kivo::Models::ActiveCommsModel*>(main()->activeCommsModel());
    // Goes from the last row down, so a closed session's row leaving the model does not shift rows
    // still to visit.
    for (int row = model->rowCount() - 1; row >= 0; --row)
        model->session(row)->close();
    QTRY_COMPARE(model->rowCount(), 0);
}

Dialogs::MessageWindow* MainWindowFixture::shownMessage()
{
    // Returns the first visible MessageWindow in QApplication's top-level order, or null.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* message = qobject_cast<Dialogs::MessageWindow*>(widget); message && message->isVisible())
            return message;
    }
    return nullptr;
}
