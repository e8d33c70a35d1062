// The signed-in main window on the demo account, driven as the user drives it: the lists it
// shows, search and dial pad, selections, the history filter and voice mail, contact
// operations, the frame, and drops on a conversation.
#include "Dialogs/file_dialog.h"
#include "Dialogs/message_window.h"
#include "Utils/active_comms_drag_drop_handler.h"
#include "Utils/bidi_text.h"
#include "Utils/communications_window_manager.h"
#include "Utils/desktop_opener.h"
#include "Providers/menu_action_provider.h"
#include "Utils/active_selection_handler.h"
#include "Utils/contact_selection_handler.h"
#include "Utils/timeline_selection_handler.h"
#include "Utils/windowmanager.h"
#include "common/constants.h"
#include "common/logging.h"
#include "Utils/main_window_services.h"
#include "Utils/preferences_watcher.h"
#include "Utils/blf_call_alert_handler.h"
#include "Models/error_info_model.h"
#include "Providers/default_call_action_provider.h"
#include "Providers/factory.h"
#include "Providers/media_volume_helper.h"
#include "Providers/profile_picture_helper.h"
#include "Utils/presence_helper.h"
#include "libqml/components/blf_window/blf_window.h"
#include "libqml/components/contactmouseover/contact_mouse_over.h"
#include "libqml/components/dragpicture/drag_picture.h"
#include "Widgets/group_name_input.h"
#include "libqml/components/callsettings/call_settings.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/window/qml_view.h"
#include "libqml/window/session_debug_window.h"
#include "libqml/utils/style.h"
#include "support/answer_when_shown.h"
#include "support/application_test.h"
#include "support/config_patch.h"
#include "support/desk_phone_addin.h"
#include "support/shown_windows.h"
#include "support/user_settings.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/Actions/Action.h>
#include <Kivo/Actions/Provider.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Client.h>
#include <Kivo/ConfigContainer.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/ExecutiveHandler.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/Models/ActiveCommsFilter.h>
#include <Kivo/Models/ActiveCommsModel.h>
#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Models/ChatRoomsFilter.h>
#include <Kivo/Models/Groups.h>
#include <Kivo/Models/Roles.h>
#include <Kivo/Models/SelectionHandler.h>
#include <Kivo/Models/Timeline.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Presence/IPresenceController.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Services/WebButtonHandler.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/MyRoom.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Webcollab/WebcollabBase.h>
#include <Tesk/Core/Logging/RecordCapture.h>

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QDesktopWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QPushButton>
#include <QQuickItem>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QtMath>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace SettingsKey = Constants::SettingsKey;
using Kivo::Controllers::CommunicationSession;

class MainWindowTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void cleanup();
    void storedViewComesBackAtTheNextSignIn_data();
    void storedViewComesBackAtTheNextSignIn();
    void presenceFlagStaysUsableWhileAppearingOffline();
    void publishedStateTellsTheSceneItChanged_data();
    void publishedStateTellsTheSceneItChanged();
    void groupsAreCountedFromTwo_data();
    void groupsAreCountedFromTwo();
    void showsTheAccountAtSignIn();
    void shortcutsFollowTheSettings();
    void typingSearchesOncePerPause();
    void searchTextIsTextNotAPattern_data();
    void searchTextIsTextNotAPattern();
    void searchOutsideTheContactViewsIsAnError();
    void doubleClickOnAContactCalls();
    void ctrlKeepsTheOtherListsChoice_data();
    void ctrlKeepsTheOtherListsChoice();
    void dialpadViewRules();
    void anEmptiedFieldLeavesNothingToCall_data();
    void anEmptiedFieldLeavesNothingToCall();
    void choosingAContactAfterTypingCallsOnlyTheContact_data();
    void choosingAContactAfterTypingCallsOnlyTheContact();
    void enteringHistoryKeepsTheMissedCalls();
    void historyMenuMarksWhatItNames();
    void showOfflineContactsFromTheContactsMenu();
    void optionsMenuOffersParkedCallsWhereTheServiceDoes_data();
    void optionsMenuOffersParkedCallsWhereTheServiceDoes();
    void myRoomMenuCopiesAndResetsTheGuestLink();
    void callSettingsButtonOpensTheServicesPage();
    void addGroupTakesNoNameWhileOffline();
    void historyFilterRules();
    void deleteKeyDeletesOnlyVoiceMails();
    void historyRowsDrawTheirKindAsIcons();
    void historyOutOfSightHoldsNoRows();
    void aCallerKnownByNumberIsPicturedAsAPerson();
    void aContactStaysUnlessTheUserSaysYes_data();
    void aContactStaysUnlessTheUserSaysYes();
    void removingTakesOnlyTheNamedContacts();
    void addContactForAnExistingContact();
    void alwaysOnTopTwiceIsUnchanged();
    void minimumSizeFollowsTheConfiguration_data();
    void minimumSizeFollowsTheConfiguration();
    void closingHides();
    void dropRules();
    void aCallDroppedOnAnotherDoesWhatTheAnswerSays_data();
    void aCallDroppedOnAnotherDoesWhatTheAnswerSays();
    void foldedActiveListCountsWhatItShowsOfAll();
    void groupHeadingNamesTheGroupAndItsCount();
    void teamMemberFromAnotherWindowDroppedOnACall();
    void dragShowsTheContactsItCarries();
    void geometryRestore_data();
    void geometryRestore();
    void voiceMailFailuresAreReported();
    void historyRetrievalFailureShowsInTheBanner();
    void statusNoteIsTypedAndReturnNeverCalls_data();
    void statusNoteIsTypedAndReturnNeverCalls();
    void ownPresencePaneOpensUnderTheFlag();
    void callsGoOutForTheExecutiveChosen();
    void draggingTheVolumeTakesTheMuteOff();
    void profilePhotosFollowTheMenuInEveryList();
    void teamTelephonyFollowsThePreferences();
    void teamAlertWaitsForTheOwnRinger();
    void voiceMailCountFollowsTheMailbox();
    void roomsAreFetchedAgainWhenTheChatServiceReturns();
    void webButtonShowsItsPageAndGivesWayWhenItFails();
    void webButtonAtStartGivesWayOnlyToALinkOpenedOutside_data();
    void webButtonAtStartGivesWayOnlyToALinkOpenedOutside();
    void callBroughtForwardRaisesTheWindow_data();
    void callBroughtForwardRaisesTheWindow();
    void webBannerShowsItsPageOrOffersARefresh();
    void activeRowShowsTheRunningTime_data();
    void activeRowShowsTheRunningTime();
    void activeRowFollowsTheDeskPhone();
    void executiveCallsNameTheCallerAndTheExecutive_data();
    void executiveCallsNameTheCallerAndTheExecutive();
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
    void emptyGroupSaysWhetherItSearches_data();
    void emptyGroupSaysWhetherItSearches();
    void voiceMailPlaysFromItsMenuAndTellsWhyNot();
    void faxGoesToTheDesktopOrTheUserIsToldWhere();
    void doubleClickOnAMissedCallCallsBack_data();
    void doubleClickOnAMissedCallCallsBack();
    void enterOrADoubleClickRunsTheDefaultActionOnWhatIsChosen_data();
    void enterOrADoubleClickRunsTheDefaultActionOnWhatIsChosen();
    void readOnlyListOffersNothingThatChangesIt();
    void historyNamesRoomsAsTheUserKnowsThem();
    void panesKeepTheirSizes_data();
    void panesKeepTheirSizes();
    void voiceMailKeyShowsItsPictureWithVoiceMail_data();
    void voiceMailKeyShowsItsPictureWithVoiceMail();
    void ownPictureChangesOnlyWhileOnlineAndConnected();
    void scrollingTheContactsHidesTheHoverCard();
    void selectionStepsWithItsKeys_data();
    void selectionStepsWithItsKeys();
    void enterActsOnWhatEachListHasChosen_data();
    void enterActsOnWhatEachListHasChosen();
    void historyNamesACallerByAnyOfTheirNumbers_data();
    void historyNamesACallerByAnyOfTheirNumbers();
    void defaultCallTypeIsWhatEnterStarts_data();
    void defaultCallTypeIsWhatEnterStarts();
    void hoverCardTellsAMessagesKind_data();
    void hoverCardTellsAMessagesKind();
    void historyRowsStayInsideTheirList();
    void activeRowCountsUnreadMessages_data();
    void activeRowCountsUnreadMessages();

private:
    QML::MainWindow* main();
    QQuickItem* item(const QString& name);
    bool click(const QString& name);
    // Clicks the named field until it holds the keyboard, as a user clicks again when a window
    // that came forward meanwhile took the first click's focus.
    bool clickToType(const QString& name);
    // A right click on the named item, then a click on the menu's entry of that text.
    bool chooseFromMenuOf(const QString& name, const QString& entry);
    // A click on the entry of that text in the pop-up menu that opens.
    static bool chooseFromShownMenu(const QString& entry);
    // The entries of the menu that a click with `button` on the named item opens, a greyed
    // one followed by " (disabled)"; the menu is closed again.
    QStringList menuEntriesOf(const QString& name, Qt::MouseButton button = Qt::RightButton);
    // The history row that shows the entry of that id, once shown; null when none does.
    QQuickItem* historyRow(const QString& entryId);
    // A double click on that row, found again on every frame: a fetch of the history makes
    // its rows anew.
    bool doubleClickHistoryRow(const QString& entryId);
    // A call from `from` that rings and ends unanswered: one more missed call.
    void missACall(const QString& from);
    Kivo::Contacts::IContact* contactNamed(const QString& name);
    CommunicationSession* call(const QString& name);
    // The row of the active communications that shows `session`.
    QQuickItem* activeRow(const QObject* session);
    // The active communications' row of that name once the list, which grows as it opens,
    // shows it whole; null until then.
    QQuickItem* wholeActiveRow(const QString& name);
    void endConversations();
    void selectContacts(const QStringList& names, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static Dialogs::MessageWindow* shownMessage();
    // The message's texts, and a click on its button that reads `text`.
    static QString messageText(const Dialogs::MessageWindow* message);
    static bool answer(Dialogs::MessageWindow* message, const QString& text);
};

QString MainWindowTest::messageText(const Dialogs::MessageWindow* message)
{
    QStringList texts;
    for (const QLabel* label : message->findChildren<QLabel*>())
        texts.append(label->text());
    return texts.join('\n');
}

bool MainWindowTest::answer(Dialogs::MessageWindow* message, const QString& text)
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

QML::MainWindow* MainWindowTest::main()
{
    if (!m_App.session()) {
        signIn();
        // The windows a sign-in brings up beside the main window come a moment after it and
        // take the keyboard: a test that starts at once would find its clicks and keys there.
        QML::MainWindow* window = m_App.mainWindow();
        QTest::qWaitFor([window] { return window && window->blfWindow() && window->blfWindow()->isVisible(); });
        while (Dialogs::MessageWindow* message = shownMessage())
            message->close();
    }
    return m_App.mainWindow();
}

QQuickItem* MainWindowTest::item(const QString& name)
{
    QQuickItem* root = main()->view()->rootObject();
    QQuickItem* found = SceneItems::named(root, name);
    if (!found)
        qWarning() << "No item" << name;
    return found;
}

bool MainWindowTest::click(const QString& name)
{
    QQuickWidget* view = main()->view();
    return SceneItems::clickFound(view, [view, &name] { return SceneItems::shownNamed(view->rootObject(), name); });
}

bool MainWindowTest::clickToType(const QString& name)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (SceneItems::takeKeyboard(main(), main()->view()) && click(name)
            && QTest::qWaitFor([this, &name] { return item(name)->hasActiveFocus(); }, 2000))
            return true;
    }
    qWarning() << "The field" << name << "never took the keyboard";
    return false;
}

bool MainWindowTest::chooseFromMenuOf(const QString& name, const QString& text)
{
    QQuickWidget* view = main()->view();
    const QQuickItem* target = SceneItems::waitForClickable(
        view, [view, &name] { return SceneItems::shownNamed(view->rootObject(), name); });
    if (!target)
        return false;
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre);
    return chooseFromShownMenu(text);
}

bool MainWindowTest::chooseFromShownMenu(const QString& text)
{
    QMenu* menu = nullptr;
    if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
        return false;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->isEnabled() && action->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return true;
        }
    }
    qWarning() << "The menu offers no" << text;
    menu->close();
    return false;
}

QStringList MainWindowTest::menuEntriesOf(const QString& name, Qt::MouseButton button)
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
    QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
    return entries;
}

QQuickItem* MainWindowTest::historyRow(const QString& entryId)
{
    QQuickWidget* view = main()->view();
    return SceneItems::waitForClickable(view, [view, &entryId] {
        return SceneItems::find(view->rootObject(), [&entryId](const QQuickItem* item) {
            const QObject* entry = item->property("entry").value<QObject*>();
            return item->objectName().startsWith("historyEntry") && entry
                   && entry->property("entryId").toString() == entryId && item->isVisible();
        });
    });
}

bool MainWindowTest::doubleClickHistoryRow(const QString& entryId)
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

void MainWindowTest::missACall(const QString& from)
{
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    Kivo::Models::Timeline* history = main()->timeline();
    const int before = history->missedCallCount();
    QSignalSpy logged(&service(), &Kivo::Simulation::Service::callLogAdded);
    const int id = control.injectIncomingCall(from);
    QVERIFY(id != 0);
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

Kivo::Contacts::IContact* MainWindowTest::contactNamed(const QString& name)
{
    for (Kivo::Contacts::IContact* contact : m_App.session()->contactsManager()->contacts()) {
        if (contact->getDisplayName() == name)
            return contact;
    }
    return nullptr;
}

// Selects the contacts' rows of the shown list as clicks with `modifiers` would.
void MainWindowTest::selectContacts(const QStringList& names, Qt::KeyboardModifiers modifiers)
{
    Kivo::Models::SelectionHandler* model = main()->contactSelectionModel();
    auto* handler = main()->findChild<Utils::ContactSelectionHandler*>();
    handler->clearSelection();
    for (const QString& name : names) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto* contact = qobject_cast<Kivo::Contacts::IContact*>(model->objectAt(row));
            if (contact && contact->getDisplayName() == name) {
                handler->select(row, int(name == names.first() ? modifiers : Qt::ControlModifier | modifiers));
                break;
            }
        }
    }
}

// Places a call to the contact through the main window's call button, and waits until
// the service's side has answered it.
CommunicationSession* MainWindowTest::call(const QString& name)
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
        fprintf(stderr, "No call to %s: session %p state %d sources %d\n", qPrintable(name), static_cast<void*>(session),
                session && session->getCall() ? int(session->getCall()->getCallState()) : -1,
                int(main()->contactSources()->sources().size()));
        return nullptr;
    }
    return comms->getSession(id);
}

QQuickItem* MainWindowTest::activeRow(const QObject* session)
{
    return SceneItems::find(main()->view()->rootObject(), [session](const QQuickItem* item) {
        return item->objectName().startsWith("activeComm") && item->property("session").value<QObject*>() == session
               && item->isVisible();
    });
}

QQuickItem* MainWindowTest::wholeActiveRow(const QString& name)
{
    QQuickItem* root = main()->view()->rootObject();
    QQuickItem* list = SceneItems::named(root, "activeCommsList");
    QQuickItem* row = SceneItems::shownNamed(root, name);
    if (!list || !row)
        return nullptr;
    const QRectF area = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
    return area.top() >= 0 && area.bottom() <= list->height() ? row : nullptr;
}

// Every test leaves no conversation and no message behind.
void MainWindowTest::cleanup()
{
    if (!m_App.session())
        return;
    endConversations();
    while (Dialogs::MessageWindow* message = shownMessage())
        message->close();
}

void MainWindowTest::endConversations()
{
    auto* model = qobject_cast<Kivo::Models::ActiveCommsModel*>(main()->activeCommsModel());
    for (int row = model->rowCount() - 1; row >= 0; --row)
        model->session(row)->close();
    QTRY_COMPARE(model->rowCount(), 0);
}

Dialogs::MessageWindow* MainWindowTest::shownMessage()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* message = qobject_cast<Dialogs::MessageWindow*>(widget); message && message->isVisible())
            return message;
    }
    return nullptr;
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
    QCOMPARE(window->getTimelineFilterFlag(), 2);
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

void MainWindowTest::typingSearchesOncePerPause()
{
    QML::MainWindow* window = main();
    QSignalSpy searching(window, &QML::MainWindow::searchingChanged);
    for (const char* text : {"B", "Bo", "Bob"})
        window->searchTextChanged(text);
    QElapsedTimer sinceTyped;
    sinceTyped.start();
    QVERIFY(window->isSearchPending());
    QVERIFY(!window->isSearching());
    QTRY_VERIFY_WITH_TIMEOUT(window->isSearching(), 3000);
    // A second's pause, not a glitch between two letters (a coarse timer may fire 5 % early).
    QVERIFY2(sinceTyped.elapsed() >= 900, qPrintable(QString("searched after %1 ms").arg(sinceTyped.elapsed())));
    QTest::qWait(200);
    QCOMPARE(searching.count(), 1);
    // Emptied, the list is back at once.
    window->searchTextChanged(QString());
    QVERIFY(!window->isSearchPending());
    QVERIFY(!window->isSearching());
}

void MainWindowTest::searchTextIsTextNotAPattern_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("number with plus") << "contactsView" << "+15550101" << QStringList{"Bob Lindqvist"};
    QTest::newRow("bracket") << "contactsView" << "(" << QStringList();
    QTest::newRow("pattern characters") << "contactsView" << "Bob.*" << QStringList();
    QTest::newRow("name part") << "contactsView" << "ross" << QStringList{"Chiara Rossi"};
    QTest::newRow("room name part") << "roomsView" << "WEEKLY" << QStringList{"Sales Weekly"};
    QTest::newRow("room, pattern characters") << "roomsView" << "Sales.*" << QStringList();
    QTest::newRow("room, any character") << "roomsView" << "." << QStringList();
    QTest::newRow("room, character class") << "roomsView" << "[DL]" << QStringList();
    QTest::newRow("room, repetition") << "roomsView" << "e+" << QStringList();
}

void MainWindowTest::searchTextIsTextNotAPattern()
{
    QFETCH(QString, view);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QML::MainWindow* window = main();
    QVERIFY(click(view + "Button"));
    QStringList shown;
    if (view == "roomsView") {
        // Typed text narrows the rooms at once, with no pause to wait for.
        const Kivo::Models::ChatRoomsFilter* rooms = m_App.session()->xmppChatController()->getChatRoomsFilter();
        QTRY_VERIFY(rooms->rowCount() > 0);
        window->searchTextChanged(text);
        for (int row = 0; row < rooms->rowCount(); ++row)
            shown.append(rooms->index(row, 0).data().toString());
    } else {
        window->searchTextChanged(text);
        window->searchTextChangedDelayed();
        Kivo::Models::SelectionHandler* model = window->contactSelectionModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (const auto* contact = qobject_cast<Kivo::Contacts::IContact*>(model->objectAt(row)); contact && contact->isStored())
                shown.append(contact->getDisplayName());
        }
    }
    QCOMPARE(shown, found);
    window->searchTextChanged(QString());
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::searchOutsideTheContactViewsIsAnError()
{
    QML::MainWindow* window = main();
    window->activeViewChanged("webButtonView");
    window->searchTextChanged("Bob");
    window->searchTextChangedDelayed();
    QVERIFY(logs().contains("Activeview error: webButtonView", Common::Logging::Error));
    QVERIFY(window->isSearching());
    window->searchTextChanged(QString());
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::doubleClickOnAContactCalls()
{
    QML::MainWindow* window = main();
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QQuickItem* row = item("contact_Dev Patel");
    QVERIFY(row && SceneItems::waitUntilClickable(window->view(), row));
    const QPoint centre = row->mapToScene(QPointF(row->width() * 0.7, row->height() / 2)).toPoint();
    QTest::mouseDClick(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    // The second press of a double click is released as well.
    QTest::mouseRelease(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_COMPARE(placed.count(), 1);
    QTRY_COMPARE(window->activeCommsModel()->rowCount(), 1);
    QTRY_VERIFY(item("activeComm0") && item("activeComm0")->isVisible());
    endConversations();
}

void MainWindowTest::ctrlKeepsTheOtherListsChoice_data()
{
    QTest::addColumn<bool>("conversationClicked");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("kept");
    QTest::newRow("conversation clicked") << true << int(Qt::NoModifier) << false;
    QTest::newRow("conversation clicked with Ctrl") << true << int(Qt::ControlModifier) << true;
    QTest::newRow("conversation clicked with Shift") << true << int(Qt::ShiftModifier) << false;
    QTest::newRow("contact clicked") << false << int(Qt::NoModifier) << false;
    QTest::newRow("contact clicked with Ctrl") << false << int(Qt::ControlModifier) << true;
    QTest::newRow("contact clicked with Shift") << false << int(Qt::ShiftModifier) << false;
}

// A click in the contacts or on a conversation chooses there alone, unless Ctrl keeps what the
// other list has chosen beside it; the history's choice goes whenever a conversation is chosen.
void MainWindowTest::ctrlKeepsTheOtherListsChoice()
{
    QFETCH(bool, conversationClicked);
    QFETCH(int, modifiers);
    QFETCH(bool, kept);
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    auto* contacts = window->findChild<Utils::ContactSelectionHandler*>();
    auto* conversations = window->findChild<Utils::ActiveSelectionHandler*>();
    const auto clickWith = [window](const QQuickItem* target, Qt::KeyboardModifiers keys) {
        if (!SceneItems::waitUntilClickable(window->view(), target))
            return false;
        QTest::mouseClick(window->view(), Qt::LeftButton, keys, target->mapToScene(QPointF(20, target->height() / 2)).toPoint());
        return true;
    };
    QTRY_VERIFY(activeRow(bob));
    if (conversationClicked) {
        selectContacts({"Chiara Rossi"});
        window->historySelectionModel()->selectionModel()->select(window->historySelectionModel()->index(0, 0),
                                                                   QItemSelectionModel::Select);
        QVERIFY(!window->activeSelectionModel()->selectionModel()->hasSelection());
        QVERIFY(clickWith(activeRow(bob), Qt::KeyboardModifiers(modifiers)));
        QCOMPARE(window->activeSources()->sources(), QList<QObject*>{bob});
        QCOMPARE(!contacts->selection().isEmpty(), kept);
        QCOMPARE(!window->contactSources()->sources().isEmpty(), kept);
        QVERIFY(!window->historySelectionModel()->selectionModel()->hasSelection());
    } else {
        contacts->clearSelection();
        QVERIFY(clickWith(activeRow(bob), Qt::NoModifier));
        QCOMPARE(window->activeSources()->sources(), QList<QObject*>{bob});
        QVERIFY(clickWith(item("contact_Chiara Rossi"), Qt::KeyboardModifiers(modifiers)));
        QVERIFY(contacts->selection().contains(contactNamed("Chiara Rossi")));
        QCOMPARE(window->activeSources()->sources(), kept ? QList<QObject*>{bob} : QList<QObject*>());
        QCOMPARE(conversations->selection().isEmpty(), !kept);
    }
    conversations->clearSelection();
    contacts->clearSelection();
    endConversations();
}

void MainWindowTest::dialpadViewRules()
{
    QML::MainWindow* window = main();
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    bob->getCall()->close();
    QTRY_VERIFY(!window->findChild<Kivo::Models::ActiveCommsModel*>()->hasCall());
    endConversations();

    auto* filter = qobject_cast<Kivo::Models::ActiveCommsFilter*>(window->activeCommsFilter());
    QVERIFY(filter->getOpen());
    window->dialpadTextChanged("123");
    QSignalSpy resent(window, &QML::MainWindow::dialpadText);
    QVERIFY(click("dialpadViewButton"));
    QVERIFY(!filter->getOpen());
    QCOMPARE(resent.count(), 1);
    QCOMPARE(resent.first().first().toString(), QString("123"));
    // The typed number is what the call buttons call.
    QVERIFY(window->contactSources()->sources().size() == 1);
    // The plain call sits in the middle and takes what the others leave them, 0.7 of a third
    // of the row each; it alone is framed in the primary colour.
    QQuickItem* plainCall = item("dialpadCall4");
    QVERIFY(plainCall);
    QQuickItem* row = plainCall->parentItem();
    QList<QQuickItem*> callButtons;
    for (QQuickItem* child : row->childItems()) {
        if (child->objectName().startsWith("dialpadCall"))
            callButtons << child;
    }
    QCOMPARE(callButtons.size(), 3);
    QCOMPARE(callButtons.at(1), plainCall);
    const qreal other = row->width() * 0.7 / 3;
    const qreal spacing = row->property("spacing").toReal();
    for (QQuickItem* button : qAsConst(callButtons)) {
        const bool plain = button == plainCall;
        QCOMPARE(button->width(), plain ? row->width() - 2 * (other + spacing) : other);
        const QColor frame = button->property("border").value<QObject*>()->property("color").value<QColor>();
        QCOMPARE(frame == QML::Style::instance()->color("dialpadPrimaryButton"), plain);
        // With a number typed, the buttons are drawn usable.
        QCOMPARE(button->opacity(), 1.0);
    }

    // Enter on an empty field brings back the last number dialled, without calling; the
    // buttons are drawn faint while the field is empty.
    QQuickItem* field = item("dialpadField");
    field->setProperty("text", QString());
    for (const QQuickItem* button : qAsConst(callButtons))
        QCOMPARE(button->opacity(), 0.5);
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    field->forceActiveFocus();
    QTest::keyClick(window->view(), Qt::Key_Return);
    QVERIFY(!window->lastDialedNumber().isEmpty());
    QCOMPARE(field->property("text").toString(), window->lastDialedNumber());
    // The keypad's Enter does the same.
    field->setProperty("text", QString());
    QTest::keyClick(window->view(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(field->property("text").toString(), window->lastDialedNumber());
    QTest::qWait(100);
    QCOMPARE(placed.count(), 0);

    field->setProperty("text", QString());
    QVERIFY(click("contactsViewButton"));
    QVERIFY(filter->getOpen());
}

void MainWindowTest::anEmptiedFieldLeavesNothingToCall_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("erased");
    QTest::newRow("search field, a number taken back") << "searchField" << "5551234" << 7;
    QTest::newRow("dial pad, a number taken back") << "dialpadField" << "5551234" << 7;
    // The text names no number and no address.
    QTest::newRow("search field, no number") << "searchField" << "*#" << 0;
    QTest::newRow("dial pad, no number") << "dialpadField" << "*#" << 0;
}

// A field that holds no number, emptied or typed so, leaves the communication buttons with
// nobody to reach: they are not offered, and Enter starts nothing.
void MainWindowTest::anEmptiedFieldLeavesNothingToCall()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, erased);
    QML::MainWindow* window = main();
    const Kivo::Actions::Action* callAction = window->actionsProvider()->getActionById(Kivo::Actions::Action::Call);
    QVERIFY(callAction);
    const bool dialpad = field == "dialpadField";
    QVERIFY(click(dialpad ? "dialpadViewButton" : "contactsViewButton"));
    const QString button = dialpad ? "dialpadCall4" : "actionButton4";
    QVERIFY(clickToType(field));
    QTest::keyClicks(window->view(), erased > 0 ? typed : QStringLiteral("555"));
    // Until the search has run, what the field holds is no choice yet.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchPending() && callAction->isEnabled(), 5000);
    QTRY_VERIFY(item(button)->property("usable").toBool());
    for (int i = 0; i < (erased > 0 ? erased : 3); ++i)
        QTest::keyClick(window->view(), Qt::Key_Backspace);
    if (erased == 0)
        QTest::keyClicks(window->view(), typed);
    QCOMPARE(item(field)->property("text").toString(), erased > 0 ? QString() : typed);
    QTRY_VERIFY(!window->isSearchPending() && !callAction->isEnabled());
    QTRY_VERIFY(!item(button)->property("usable").toBool());
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    logs().clear();
    if (dialpad) {
        // The faint button takes no click; the engine's action would start nothing either.
        QVERIFY(window->actionsProvider()->triggerAction(Kivo::Actions::Action::Call));
    } else {
        QTest::keyClick(window->view(), Qt::Key_Return);
    }
    QTRY_VERIFY(logs().contains("Action 4 not available: nothing started"));
    QVERIFY(placed.isEmpty());
    QVERIFY(!shownMessage());
    item(field)->setProperty("text", QString());
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::choosingAContactAfterTypingCallsOnlyTheContact_data()
{
    QTest::addColumn<bool>("searched");
    // The typed number was a target until the click.
    QTest::newRow("chosen after the search ran") << true;
    // Chosen in the second before the search runs: the search adds nothing beside it.
    QTest::newRow("chosen before the search ran") << false;
}

// A number typed in the search field and then a contact chosen: Call calls the contact alone,
// not the typed number beside it.
void MainWindowTest::choosingAContactAfterTypingCallsOnlyTheContact()
{
    QFETCH(bool, searched);
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    Kivo::Contacts::IContact* bob = contactNamed("Bob Lindqvist");
    QVERIFY(bob);
    const Kivo::Actions::Action* callAction = window->actionsProvider()->getActionById(Kivo::Actions::Action::Call);
    QVERIFY(clickToType("searchField"));
    // Every demo number begins so: the search shows them all.
    QTest::keyClicks(window->view(), "55501");
    QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchPending() && callAction->isEnabled(), 5000);
    QCOMPARE(window->contactSources()->sources().size(), 1);
    QVERIFY(window->contactSources()->sources().first() != bob);
    if (searched) {
        QVERIFY(click("contact_Bob Lindqvist"));
    } else {
        // One more digit starts the second's wait again; Bob is chosen before it ends.
        QTest::keyClick(window->view(), Qt::Key_0);
        QVERIFY(window->isSearchPending());
        selectContacts({"Bob Lindqvist"});
        QVERIFY(window->isSearchPending());
        QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchPending(), 5000);
    }
    QTRY_COMPARE(window->contactSources()->sources(), QList<QObject*>{bob});

    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(click("actionButton4"));
    QTRY_COMPARE(placed.count(), 1);
    QCOMPARE(placed.first().at(1).toString(), bob->getAddress());
    QTRY_COMPARE(window->activeCommsModel()->rowCount(), 1);
    // Starting the call empties the field.
    QCOMPARE(item("searchField")->property("text").toString(), QString());
    endConversations();
    QCOMPARE(placed.count(), 1);
}

void MainWindowTest::enteringHistoryKeepsTheMissedCalls()
{
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    window->showHistoryOf(1);
    missACall("+15550188");
    const int missed = window->timeline()->missedCallCount();

    // Looking at the calls leaves them new; leaving the history marks them seen.
    QVERIFY(click("historyViewButton"));
    QTRY_COMPARE(window->activeView(), QString("historyView"));
    QCOMPARE(window->timeline()->missedCallCount(), missed);
    QVERIFY(click("contactsViewButton"));
    QTRY_COMPARE(window->activeView(), QString("contactsView"));
    QCOMPARE(window->timeline()->missedCallCount(), 0);
}

void MainWindowTest::historyMenuMarksWhatItNames()
{
    QML::MainWindow* window = main();
    Kivo::Models::Timeline* timeline = window->timeline();
    QVERIFY(click("contactsViewButton"));
    // Chats are what is new now: the calls stay as they are.
    window->showHistoryOf(0);
    missACall("+15550189");
    QVERIFY(Kivo::Simulation::Control(Kivo::Simulation::Service::shared())
                .injectChatMessage("bob@demo.telvarion.net", "Are you there?"));
    QTRY_VERIFY(timeline->missedChatCount() > 0);
    endConversations();
    const int calls = timeline->missedCallCount();
    QVERIFY(chooseFromMenuOf("historyViewButton", "Mark Chats as Viewed"));
    QTRY_COMPARE(timeline->missedChatCount(), 0);
    QCOMPARE(timeline->missedCallCount(), calls);
    // The right click opened a menu and left the view alone.
    QCOMPARE(window->activeView(), QString("contactsView"));

    QVERIFY(timeline->unreadVoiceMailCount() > 0);
    const int voiceMails = timeline->unreadVoiceMailCount();
    QVERIFY(chooseFromMenuOf("historyViewButton", "Mark Calls as Viewed"));
    QTRY_COMPARE(timeline->missedCallCount(), 0);
    QCOMPARE(timeline->unreadVoiceMailCount(), voiceMails);
    QVERIFY(chooseFromMenuOf("historyViewButton", "Mark Voicemails as Viewed"));
    QTRY_COMPARE(timeline->unreadVoiceMailCount(), 0);
}

void MainWindowTest::showOfflineContactsFromTheContactsMenu()
{
    QML::MainWindow* window = main();
    Kivo::Models::Groups* groups = m_App.session()->contactsManager()->groupsModel();
    QAction* entry = m_App.menuActionProvider()->action(Constants::MenuAction::ShowOfflineContacts);
    QVERIFY(window->showOfflineContacts());
    QCOMPARE(groups->filter(), int(Kivo::Models::Groups::AllContacts));

    // The contacts menu's entry is checked while offline contacts show; choosing it hides them.
    QVERIFY(chooseFromMenuOf("contactsViewButton", "Show Offline Contacts"));
    QTRY_VERIFY(!window->showOfflineContacts());
    QCOMPARE(groups->filter(), int(Kivo::Models::Groups::OnlineContacts));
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
Q_DECLARE_METATYPE(ConfigItems)

void MainWindowTest::optionsMenuOffersParkedCallsWhereTheServiceDoes_data()
{
    QTest::addColumn<ConfigItems>("items");
    QTest::addColumn<QStringList>("parked");
    QTest::addColumn<QStringList>("retrieval");
    // Items 79 and 80 offer pulling and parked calls; 388 retrieves them on the desk phone too.
    QTest::newRow("pulled, and retrieved here or on the phone")
        << ConfigItems() << QStringList({"Pull Call", "Retrieve Parked Call"})
        << QStringList({"With " + QCoreApplication::applicationName(), "With Phone"});
    QTest::newRow("retrieved here only")
        << ConfigItems({{388, false}}) << QStringList({"Pull Call", "Retrieve Parked Call"}) << QStringList();
    QTest::newRow("neither pulled nor parked") << ConfigItems({{79, false}, {80, false}}) << QStringList()
                                               << QStringList();
}

// The Options button's menu begins with pulling and retrieving calls when the service offers
// them, the two ways of retrieving in a menu of their own; without them it begins with the sorting.
void MainWindowTest::optionsMenuOffersParkedCallsWhereTheServiceDoes()
{
    QFETCH(ConfigItems, items);
    QFETCH(QStringList, parked);
    QFETCH(QStringList, retrieval);
    std::unique_ptr<ConfigPatch> patch;
    if (!items.isEmpty()) {
        // What the service offers is taken at sign-in.
        if (m_App.session()) {
            main()->signOut();
            QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
        }
        patch = std::make_unique<ConfigPatch>(m_App.client()->getConfigContainer()->currentConfig(), items);
    }
    const auto closeAndSignOut = qScopeGuard([this, &patch] {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (patch && m_App.mainWindow()) {
            m_App.mainWindow()->signOut();
            if (!QTest::qWaitFor([this] { return !m_App.session() && !m_App.mainWindow(); }))
                qWarning() << "Still signed in with the service's offer changed";
        }
    });
    const auto entriesOf = [](const QMenu* menu) {
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator())
                entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        }
        return entries;
    };
    main();
    QVERIFY(click("optionsButton"));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    const QStringList entries = entriesOf(menu);
    QVERIFY2(entries.contains("Sort Contacts"), qPrintable(entries.join(" | ")));
    QCOMPARE(entries.mid(0, entries.indexOf("Sort Contacts")), parked);

    QAction* retrieve = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->text() == "Retrieve Parked Call")
            retrieve = action;
    }
    if (retrieval.isEmpty()) {
        QVERIFY(!retrieve || !retrieve->menu());
        return;
    }
    // A click on the entry opens its menu.
    QVERIFY(retrieve && retrieve->menu());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(retrieve).center());
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(retrieve->menu()));
    QCOMPARE(entriesOf(retrieve->menu()), retrieval);
}

void MainWindowTest::myRoomMenuCopiesAndResetsTheGuestLink()
{
    main();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QTRY_VERIFY(item("roomsViewButton")->opacity() == 1);
    QTRY_VERIFY(m_App.menuActionProvider()->action(Constants::MenuAction::CopyGuestJoinLink)->isEnabled());
    QVERIFY(chooseFromMenuOf("roomsViewButton", "Copy Guest Join Link"));
    QTRY_VERIFY(!clipboard->text().isEmpty());
    const QString link = clipboard->text();
    // Only the link: an invitation is the other entry's.
    QVERIFY2(!link.contains('\n') && !link.contains(' '), qPrintable(link));

    // A reset ends that link; the next copy gives a new one.
    QTRY_VERIFY(m_App.menuActionProvider()->action(Constants::MenuAction::ResetGuestJoinLink)->isEnabled());
    QVERIFY(chooseFromMenuOf("roomsViewButton", "Reset Guest Join Link"));
    clipboard->clear();
    QTRY_VERIFY(m_App.menuActionProvider()->action(Constants::MenuAction::CopyGuestJoinLink)->isEnabled());
    QVERIFY(chooseFromMenuOf("roomsViewButton", "Copy Guest Join Link"));
    QTRY_VERIFY(!clipboard->text().isEmpty());
    QVERIFY(clipboard->text() != link);
}

void MainWindowTest::callSettingsButtonOpensTheServicesPage()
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
    QVERIFY(forwarding && forwarding->menu());
    // "Configure" of the forwarding opens the call settings on their forwarding page.
    QAction* configure = forwarding->menu()->actions().last();
    QCOMPARE(configure->text(), QString("Configure"));
    menu->close();
    configure->trigger();
    QPointer<QML::CallSettings> window;
    QTRY_VERIFY((window = main()->services()->callSettings()) && window->isVisible());
    QTRY_COMPARE(window->currentPage(), QString("callForwarding"));
    window->close();
    QTRY_VERIFY(!window);
}

void MainWindowTest::addGroupTakesNoNameWhileOffline()
{
    QML::MainWindow* window = main();
    QTRY_VERIFY(window->isXmppConnected());
    QVERIFY(click("addButton"));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    for (QAction* action : menu->actions()) {
        if (action->text() == "Add Group")
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    }
    QPointer<Widgets::GroupNameInput> dialog;
    QTRY_VERIFY((dialog = TestSupport::shownWindows<Widgets::GroupNameInput>().value(0)));
    auto* name = dialog->findChild<QLineEdit*>("nameEdit");
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
    QTest::keyClicks(name, "Later");
    QVERIFY(ok->isEnabled());

    // Without the chat service the group cannot be stored: OK waits for it to come back.
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ChatLink));
    QTRY_VERIFY(!window->isXmppConnected());
    QVERIFY(!ok->isEnabled());
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(dialog);
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ChatLink));
    QTRY_VERIFY(ok->isEnabled());
    dialog->close();
    QTRY_VERIFY(!dialog);
}

void MainWindowTest::historyFilterRules()
{
    QML::MainWindow* window = main();
    Kivo::Models::Timeline* timeline = window->timeline();
    QSignalSpy fetches(window, &QML::MainWindow::fetchCallLogs);
    window->showHistoryOf(1);
    window->showHistoryOf(1);
    // Every choice of the calls fetches them again.
    QCOMPARE(fetches.count(), 2);
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::TimelineFilterFlag).toString(),
             QString("calls"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    window->showHistoryOf(0);
    QVERIFY(timeline->lastCallLogsVisitedTime() >= before);
    QCOMPARE(timeline->missedCallCount(), 0);
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::TimelineFilterFlag).toString(),
             QString("chat"));
    const QDateTime visited = timeline->lastCallLogsVisitedTime();
    QTest::qWait(20);
    window->showHistoryOf(2);
    QCOMPARE(timeline->lastCallLogsVisitedTime(), visited);
    QCOMPARE(fetches.count(), 2);
    // The filter shown is also asked of the window as a slot.
    int shown = -1;
    QVERIFY(QMetaObject::invokeMethod(window, "getTimelineFilterFlag", Q_RETURN_ARG(int, shown)));
    QCOMPARE(shown, 2);
}

void MainWindowTest::deleteKeyDeletesOnlyVoiceMails()
{
    QML::MainWindow* window = main();
    // Each visit of the calls fetches the call log anew, and the list is made anew when the
    // answer comes: an entry is clicked only once every request has its answer.
    QSignalSpy fetches(window, &QML::MainWindow::fetchCallLogs);
    QSignalSpy answers(&service(), &Kivo::Simulation::Service::callLogReceived);
    QVERIFY(click("historyViewButton"));
    Kivo::Models::SelectionHandler* history = window->historySelectionModel();

    // In the calls, Delete asks nothing and deletes nothing.
    QVERIFY(click("historyTab1"));
    QTRY_VERIFY_WITH_TIMEOUT(fetches.count() > 0 && answers.count() >= fetches.count(), 30000);
    QTRY_VERIFY(history->rowCount() > 0);
    QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
    QVERIFY(click("historyEntry0"));
    QVERIFY(history->selectionModel()->hasSelection());
    const int entries = window->timeline()->rowCount();
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QTest::keyClick(window->view(), Qt::Key_Delete);
    QTest::qWait(100);
    QVERIFY(!shownMessage());
    QCOMPARE(window->timeline()->rowCount(), entries);

    // In the voice mails it asks, and Yes deletes the one selected.
    QVERIFY(click("historyTab2"));
    QTRY_VERIFY(history->rowCount() > 0);
    const int voiceMails = history->rowCount();
    QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
    QVERIFY(click("historyEntry0"));
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QTest::keyClick(window->view(), Qt::Key_Delete);
    QTRY_VERIFY(shownMessage());
    Dialogs::MessageWindow* question = shownMessage();
    QVERIFY(messageText(question).contains("Are you sure you want to delete this message?"));
    // Deleting is never the answer a stray Return gives.
    auto* buttons = question->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(question->focusWidget(), buttons->button(QDialogButtonBox::No));
    // No, or the question closed from its frame, keeps the message; asked again, Yes deletes it.
    for (const QString& notNow : {QString("No"), QString()}) {
        QPointer<Dialogs::MessageWindow> asked = question;
        if (notNow.isEmpty())
            asked->close();
        else
            QVERIFY(answer(asked, notNow));
        QTRY_VERIFY(!asked);
        QTest::qWait(3 * service().latency());
        QCOMPARE(history->rowCount(), voiceMails);
        QVERIFY(SceneItems::takeKeyboard(window, window->view()));
        QTest::keyClick(window->view(), Qt::Key_Delete);
        QTRY_VERIFY((question = shownMessage()));
    }
    QVERIFY(answer(question, "Yes"));
    QTRY_COMPARE(history->rowCount(), voiceMails - 1);
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::historyRowsDrawTheirKindAsIcons()
{
    QML::MainWindow* window = main();
    QVERIFY(click("historyViewButton"));
    // The image a row should show, by what its entry is.
    const auto expected = [](const QObject* entry) {
        if (entry->property("type").toInt() == Kivo::Models::TimelineEntry::VoiceMail)
            return QStringList{"vm_audio.png", "vm_video.png"}.value(entry->property("subType").toInt(), "vm_fax.png");
        if (entry->property("direction").toInt() != 1)
            return QString("history_outgoing.png");
        // Only a call is missed; a chat shows its direction alone.
        const bool missed = entry->property("type").toInt() == Kivo::Models::TimelineEntry::Call
                            && entry->property("missed").toBool();
        return QString(missed ? "history_missed.png" : "history_incoming.png");
    };
    QSet<QString> seen;
    for (const char* tab : {"historyTab1", "historyTab0", "historyTab2"}) {
        QVERIFY(click(tab));
        QTRY_VERIFY(window->historySelectionModel()->rowCount() > 0);
        QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
        for (int index = 0; QQuickItem* row = SceneItems::named(window->view()->rootObject(),
                                                                  QString("historyEntry%1").arg(index)); ++index) {
            const auto* entry = row->property("entry").value<QObject*>();
            QVERIFY(entry);
            // Drawn from the resources, never a character standing in for a picture.
            for (const char* name : {"historyDirection", "historyStatusButton"}) {
                QQuickItem* image = SceneItems::find(SceneItems::named(row, name), [](QQuickItem* candidate) {
                    return candidate->inherits("QQuickImage");
                });
                QVERIFY2(image, name);
                QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
            }
            const QString source = SceneItems::named(row, "historyDirection")->property("source").toUrl().toString();
            QVERIFY2(source.endsWith("/" + expected(entry)), qPrintable(source));
            seen.insert(source.section('/', -1));
        }
    }
    // The demo's history has calls both ways, missed ones and voice mails.
    for (const char* file : {"history_incoming.png", "history_outgoing.png", "history_missed.png", "vm_audio.png"})
        QVERIFY2(seen.contains(file), qPrintable(QStringList(seen.values()).join(", ")));
    QVERIFY(click("contactsViewButton"));
}

// The history out of sight holds no rows, and a call then makes none: what a call leaves is
// its entry, not a row of a list nobody looks at. The rows come when the history shows.
void MainWindowTest::historyOutOfSightHoldsNoRows()
{
    QML::MainWindow* window = main();
    QVERIFY(click("historyViewButton"));
    QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
    QVERIFY(click("contactsViewButton"));
    QTRY_VERIFY(!item("historyEntry0"));
    const int entries = window->timeline()->rowCount();
    missACall("+15550187");
    QTRY_COMPARE(window->timeline()->rowCount(), entries + 1);
    QTest::qWait(50);
    QVERIFY(!item("historyEntry0"));
    QVERIFY(click("historyViewButton"));
    QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
    QVERIFY(click("contactsViewButton"));
}

// A row's picture without a photo: the first letter of a name, a figure of a person for a
// number, never the number's "+".
void MainWindowTest::aCallerKnownByNumberIsPicturedAsAPerson()
{
    QML::MainWindow* window = main();
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab1"));
    QTRY_VERIFY(item("historyEntry0") && item("historyEntry0")->isVisible());
    QStringList seen;
    for (int index = 0; QQuickItem* row = SceneItems::named(window->view()->rootObject(),
                                                              QString("historyEntry%1").arg(index)); ++index) {
        QQuickItem* avatar = SceneItems::named(row, "historyAvatar");
        QVERIFY(avatar);
        if (avatar->property("showsPhoto").toBool())
            continue;
        const QString name = avatar->property("name").toString();
        QQuickItem* initial = SceneItems::named(avatar, "avatarInitial");
        QQuickItem* person = SceneItems::named(avatar, "avatarPerson");
        QVERIFY(initial && person);
        const bool number = name.startsWith('+');
        QVERIFY2(person->isVisible() == number && initial->isVisible() == !number, qPrintable(name));
        if (!number)
            QCOMPARE(initial->property("text").toString(), name.left(1).toUpper());
        seen << (number ? "number" : "name");
    }
    QVERIFY2(seen.contains("number") && seen.contains("name"), qPrintable(seen.join(", ")));
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::aContactStaysUnlessTheUserSaysYes_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("No") << "No";
    QTest::newRow("box closed") << QString();
}

void MainWindowTest::aContactStaysUnlessTheUserSaysYes()
{
    QFETCH(QString, answer);
    QML::MainWindow* window = main();
    selectContacts({"Eun-ji Park"});
    QString asked;
    TestSupport::answerWhenShown<Dialogs::MessageWindow>([&asked, answer](Dialogs::MessageWindow* question) {
        asked = question->findChild<QLabel*>("messageText")->text().remove(QChar(0x2068)).remove(QChar(0x2069));
        if (answer.isEmpty())
            question->close();
        else
            MainWindowTest::answer(question, answer);
    });
    window->triggerDeleteAction(Qt::Key_Delete);
    QCOMPARE(asked, QString("Are you sure you want to remove Eun-ji Park from your contact list?"));
    QTest::qWait(3 * service().latency());
    QVERIFY(contactNamed("Eun-ji Park"));
    QVERIFY(!shownMessage());
}

void MainWindowTest::removingTakesOnlyTheNamedContacts()
{
    QML::MainWindow* window = main();
    auto* handler = window->findChild<Utils::ContactSelectionHandler*>();
    selectContacts({"Front Desk"});
    // While the question waits, the selection moves on; the answer is about the contact named.
    QString asked;
    bool blocking = false;
    TestSupport::answerWhenShown<Dialogs::MessageWindow>([&](Dialogs::MessageWindow* question) {
        asked = messageText(question);
        // The question holds the other windows until it is answered.
        blocking = question->windowModality() == Qt::ApplicationModal;
        selectContacts({"Eun-ji Park"});
        answer(question, "Yes");
    });
    window->triggerDeleteAction(Qt::Key_Delete);
    QVERIFY(asked.contains("Are you sure you want to remove Front Desk from your contact list?"));
    QVERIFY(blocking);
    QTRY_VERIFY(!contactNamed("Front Desk"));
    QTest::qWait(200);
    QVERIFY(contactNamed("Eun-ji Park"));
    handler->clearSelection();
    // Nothing selected: no question.
    window->removeContactsTriggered();
    QVERIFY(!shownMessage());

    // With the confirmation switched off in the preferences the contact goes without one.
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(SettingsKey::ConfirmRemoveContact, false);
    const auto restore = qScopeGuard(
        [] { Kivo::Settings(Kivo::Settings::UserSettings).setValue(SettingsKey::ConfirmRemoveContact, true); });
    selectContacts({"Eun-ji Park"});
    window->triggerDeleteAction(Qt::Key_Delete);
    QVERIFY(!shownMessage());
    QTRY_VERIFY(!contactNamed("Eun-ji Park"));
}

void MainWindowTest::addContactForAnExistingContact()
{
    QML::MainWindow* window = main();
    // A directory's match of someone already in the list, as the list shows it.
    Kivo::Contacts::IContact* match = m_App.session()->contactsManager()->createTemporaryContact(this);
    match->setProperty(Kivo::Contacts::Properties::DisplayName, "Chiara R.");
    match->setProperty(Kivo::Contacts::Properties::Address, "chiara@demo.telvarion.net");
    QStandardItemModel directory;
    auto* row = new QStandardItem("Chiara R.");
    row->setData(QVariant::fromValue<QObject*>(match), Kivo::Models::Roles::Contact);
    directory.appendRow(row);
    Kivo::Models::SelectionHandler* model = window->contactSelectionModel();
    QAbstractItemModel* list = model->sourceModel();
    model->setSourceModel(&directory);
    auto* handler = window->findChild<Utils::ContactSelectionHandler*>();
    handler->select(0, 0);
    window->addContactTriggered();
    QTRY_VERIFY(shownMessage());
    QCOMPARE(shownMessage()->windowTitle(), QString("Contact Already Exists"));
    QVERIFY(messageText(shownMessage()).contains("under display name Chiara Rossi"));
    shownMessage()->close();
    handler->clearSelection();
    model->setSourceModel(list);
}

void MainWindowTest::alwaysOnTopTwiceIsUnchanged()
{
    QML::MainWindow* window = main();
    QAction* action = m_App.menuActionProvider()->action(Constants::MenuAction::AlwaysOnTop);
    const bool before = Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::MainWindowAlwaysOnTop, false).toBool();
    // The entry shows the stored choice from the sign-in on (not on top when none is stored).
    QVERIFY(action->isCheckable());
    QCOMPARE(action->isChecked(), before);
    window->alwaysOnTopTriggered();
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value(SettingsKey::MainWindowAlwaysOnTop).toBool(), !before);
    QCOMPARE(action->isChecked(), !before);
    QCOMPARE(bool(window->windowFlags() & Qt::WindowStaysOnTopHint), !before);
    window->alwaysOnTopTriggered();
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

void MainWindowTest::dropRules()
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

void MainWindowTest::aCallDroppedOnAnotherDoesWhatTheAnswerSays_data()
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
void MainWindowTest::aCallDroppedOnAnotherDoesWhatTheAnswerSays()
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
        QVERIFY(MainWindowTest::answer(question, answer));
    QTRY_VERIFY(!question || !question->isVisible());

    QTRY_COMPARE(parties(), calls);
    QTest::qWait(3 * service().latency());
    QCOMPARE(parties(), calls);
    endConversations();
    QTRY_VERIFY(service().calls().isEmpty());
}

// Folded, the list shows only the conversations with a call, and its header says how many
// of all: each number in its place.
void MainWindowTest::foldedActiveListCountsWhatItShowsOfAll()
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

// A group's heading: its name, then how many it holds.
void MainWindowTest::groupHeadingNamesTheGroupAndItsCount()
{
    QVERIFY(click("contactsViewButton"));
    QQuickItem* team = nullptr;
    QTRY_VERIFY((team = item("group_Team")) && team->isVisible());
    const QQuickItem* heading = SceneItems::find(team, [](const QQuickItem* part) {
        return part->property("text").toString().contains('(');
    });
    QVERIFY(heading);
    QCOMPARE(heading->property("text").toString().remove(QChar(0x2068)).remove(QChar(0x2069)), QString("Team (3)"));
}

void MainWindowTest::teamMemberFromAnotherWindowDroppedOnACall()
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
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
    const auto asked = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<Dialogs::MessageWindow*>(widget) && widget->isVisible() && widget->windowTitle() == "Conference")
                return true;
        }
        return false;
    };
    QTRY_VERIFY(asked());
}

void MainWindowTest::dragShowsTheContactsItCarries()
{
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    selectContacts({"Bob Lindqvist", "Dev Patel"});
    QQuickWidget* view = window->view();
    const QQuickItem* bob = SceneItems::waitForClickable(
        view, [view] { return SceneItems::shownNamed(view->rootObject(), "contact_Bob Lindqvist"); });
    QVERIFY(bob);
    const QPoint start = bob->mapToScene(QPointF(bob->width() / 2, bob->height() / 2)).toPoint();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = start + QPoint(0, 8 * step);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
    QML::DragPicture* picture = window->dragPicture();
    QVERIFY(picture);
    QTRY_VERIFY(picture->isVisible());
    QStringList names;
    QQuickItem* shown = SceneItems::named(picture->rootObject(), "draggedContacts");
    for (int line = 0; const QQuickItem* name = SceneItems::named(shown, QString("draggedName%1").arg(line)); ++line)
        names << Utils::BidiText::withoutDirectionalControls(name->property("text").toString());
    QCOMPARE(names, (QStringList{"Bob Lindqvist", "Dev Patel"}));
    QTRY_COMPARE(picture->size(), QSize(qCeil(shown->width()), qCeil(shown->height())));
    const auto besidePointer = [picture](const QPoint& pointer) {
        return picture->pos() == pointer + QPoint(QML::DragPicture::PointerOffset, QML::DragPicture::PointerOffset);
    };
    QVERIFY(besidePointer(view->mapToGlobal(start + QPoint(0, 40))));

    // Out of the window (towards the Team Telephony window beside it) the picture goes along,
    // to whichever side the screen leaves room on.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const bool roomOnTheRight = window->frameGeometry().right() + 200 < screen.right();
    const QPoint outside(roomOnTheRight ? view->width() + 30 : -200, start.y() + 40);
    QMouseEvent away(QEvent::MouseMove, outside, view->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &away);
    QTRY_VERIFY(besidePointer(view->mapToGlobal(outside)));
    QVERIFY(picture->isVisible());
    QVERIFY(!window->frameGeometry().intersects(picture->frameGeometry()));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, outside);
    QTRY_VERIFY(!picture->isVisible());
}

void MainWindowTest::geometryRestore_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("resized");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Sizes above the smallest the demo allows (its web banner counts).
    QTest::newRow("inside") << QRect(screen.left() + 40, screen.top() + 30, 300, 500) << true << true;
    // Left in a corner, against the screen's edges, it comes back there.
    QTest::newRow("in the top left corner") << QRect(screen.topLeft(), QSize(310, 510)) << true << true;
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

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<MainWindowTest>(argc, argv);
}

// A voice mail that the service will not delete, or not mark read, is reported once each,
// under "Action failed".
void MainWindowTest::voiceMailFailuresAreReported()
{
    QML::MainWindow* window = main();
    Kivo::Models::Timeline* timeline = window->timeline();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    Kivo::Simulation::Control control(service);
    // A message nobody listened to yet.
    QVERIFY(!control.injectVoiceMail("+15550123", Kivo::Simulation::VoiceMailKind::Audio, 12).isEmpty());
    QTRY_VERIFY(timeline->unreadVoiceMailCount() > 0);
    QString mailId;
    for (int row = 0; row < timeline->rowCount() && mailId.isEmpty(); ++row) {
        const auto* entry = timeline->index(row).data(Kivo::Models::Timeline::EntryRole).value<Kivo::Models::TimelineEntry*>();
        if (entry && entry->getType() == Kivo::Models::TimelineEntry::VoiceMail)
            mailId = entry->getEntryId();
    }
    QVERIFY(!mailId.isEmpty());
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(!service.isLinkUp(Kivo::Simulation::Service::ServerLink));

    timeline->deleteVoiceMail(mailId);
    timeline->deleteVoiceMail(mailId);
    QTRY_VERIFY(shownMessage());
    Dialogs::MessageWindow* failure = shownMessage();
    QCOMPARE(failure->windowTitle(), QString("Action failed"));
    QVERIFY(messageText(failure).contains(
        "Unable to delete selected message(s). Please try again later or contact your administrator."));
    // Both refusals come to one message.
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += qobject_cast<Dialogs::MessageWindow*>(widget) && widget->isVisible() ? 1 : 0;
    QCOMPARE(shown, 1);
    QVERIFY(timeline->entry(mailId));
    QVERIFY(answer(failure, "OK"));
    QTRY_VERIFY(!shownMessage());

    timeline->clearUnreadVoiceMails();
    QTRY_VERIFY(shownMessage());
    QVERIFY(messageText(shownMessage()).contains(
        "Unable to set selected state for message(s). Please try again later or contact your administrator."));
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(service.isLinkUp(Kivo::Simulation::Service::ServerLink));
}

void MainWindowTest::historyRetrievalFailureShowsInTheBanner()
{
    QML::MainWindow* window = main();
    auto* banner = window->findChild<Models::ErrorInfoModel*>();
    QVERIFY(banner);
    const auto warns = [banner] {
        for (int row = 0; row < banner->rowCount(); ++row) {
            if (banner->index(row).data().toString() == "Error retrieving history")
                return true;
        }
        return false;
    };
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    Kivo::Simulation::Control control(service);
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(!service.isLinkUp(Kivo::Simulation::Service::ServerLink));
    // The calls tab asks for the call log again; the server interface does not answer.
    window->showHistoryOf(1);
    QTRY_VERIFY(warns());
    QTRY_VERIFY(SceneItems::withText(window->view()->rootObject(), "Error retrieving history"));
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(service.isLinkUp(Kivo::Simulation::Service::ServerLink));
    window->showHistoryOf(1);
    QTRY_VERIFY(!warns());
    window->showHistoryOf(0);
}

void MainWindowTest::statusNoteIsTypedAndReturnNeverCalls_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("published");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
}

// The status note takes what is typed or pasted on one line; Return or Enter publishes it and
// calls nobody, Escape leaves the field with the note as published. Each leaves the field.
void MainWindowTest::statusNoteIsTypedAndReturnNeverCalls()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, published);
    QML::MainWindow* window = main();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    QTRY_VERIFY(window->isXmppConnected());
    selectContacts({"Bob Lindqvist"});
    QVERIFY(window->hasActionTarget());
    window->setOwnPresenceExpanded(true);
    QTRY_VERIFY(item("ownStatusNote") && item("ownStatusNote")->isVisible() && item("ownStatusNote")->height() > 0);
    QTRY_VERIFY(item("ownPresence")->height() > 60);
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QVERIFY(click("ownStatusNote"));
    QTRY_VERIFY(item("ownStatusNote")->hasActiveFocus());
    // A note of two lines pasted in becomes one line.
    const QString before = service.ownNote();
    const QString typed = QString("Out for lunch, %1").arg(QTest::currentDataTag());
    QGuiApplication::clipboard()->setText(QString(typed).replace(" for", "\nfor"));
    QTest::keyClick(window->view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(item("ownStatusNote")->property("text").toString(), typed);
    QTest::keyClick(window->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QString kept = published ? typed : before;
    QTRY_COMPARE(service.ownNote(), kept);
    QTRY_COMPARE(item("ownStatusNote")->property("text").toString(), kept);
    QVERIFY(!item("ownStatusNote")->hasActiveFocus());
    // The key published the note or left it; it called nobody.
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

    QVERIFY(click("ownPresenceFlag"));
    QTRY_COMPARE(pane->height(), 0.0);
    QVERIFY(!pane->isVisible());
}

// "Call As": the user's own calls, or an executive's, chosen in the selector's menu; a call
// for an executive offers the other executives to hand it to, never the user.
void MainWindowTest::callsGoOutForTheExecutiveChosen()
{
    QVERIFY(click("contactsViewButton"));
    QTRY_VERIFY(item("executiveSelector")->isVisible());
    QCOMPARE(item("executiveCallName")->property("text").toString(), QString("Alice Carter"));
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
            if (action->text() == name.section(" *", 0, 0))
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        }
        return entries;
    };
    // The menu ticks whom the calls go out for.
    QCOMPARE(chooseCallAs("Dev Patel"), QStringList({"Alice Carter *", "Chiara Rossi", "Dev Patel"}));
    QTRY_COMPARE(item("executiveCallName")->property("text").toString(), QString("Dev Patel"));
    CommunicationSession* asDev = call("Bob Lindqvist");
    QVERIFY(asDev);
    QCOMPARE(Kivo::Simulation::Service::shared().calls().first().executive, QString("dev@demo.telvarion.net"));
    // Its row names Dev after the running time, as the user knows him.
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = activeRow(asDev)));
    QTRY_VERIFY2(SceneItems::named(row, "activeCommState")->property("text").toString().endsWith(" (Dev Patel)"),
                 qPrintable(SceneItems::named(row, "activeCommState")->property("text").toString()));
    endConversations();
    QCOMPARE(chooseCallAs("Alice Carter"), QStringList({"Alice Carter", "Chiara Rossi", "Dev Patel *"}));
    QTRY_COMPARE(item("executiveCallName")->property("text").toString(), QString("Alice Carter"));
    QVERIFY(call("Bob Lindqvist"));
    QVERIFY(Kivo::Simulation::Service::shared().calls().first().executive.isEmpty());
    endConversations();

    // Bob calls for Dev: the transfer button of the call's row offers Chiara and Dev, then a
    // transfer to somebody new.
    Kivo::Simulation::Control::IncomingCall forDev;
    forDev.from = "bob@demo.telvarion.net";
    forDev.executive = "dev@demo.telvarion.net";
    QVERIFY(Kivo::Simulation::Control(Kivo::Simulation::Service::shared()).injectIncomingCall(forDev));
    CommunicationSession* session = nullptr;
    QTRY_VERIFY((session = m_App.session()->commsSessionController()->commsList().value(0)) && session->getCall());
    session->getCall()->accept();
    QTRY_COMPARE(int(session->getCall()->getCallState()), 3);
    QTRY_VERIFY(item("transferButton") && item("transferButton")->isVisible());
    QVERIFY(click("transferButton"));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList offered;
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

void MainWindowTest::draggingTheVolumeTakesTheMuteOff()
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

void MainWindowTest::profilePhotosFollowTheMenuInEveryList()
{
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    QTRY_VERIFY(item("contact_Bob Lindqvist") && item("contact_Bob Lindqvist")->isVisible());
    const auto photoShown = [this] {
        QQuickItem* avatar = SceneItems::named(item("contact_Bob Lindqvist"), "contactAvatar");
        return avatar && avatar->property("showsPhoto").toBool();
    };
    QTRY_VERIFY(photoShown());
    // The hover card shows the same picture, with where Bob is and the time there.
    QML::ContactMouseOver* card = window->contactMouseOver();
    card->setContact(contactNamed("Bob Lindqvist"));
    QQuickItem* cardAvatar = SceneItems::named(card->rootObject(), "cardAvatar");
    QTRY_VERIFY(cardAvatar->property("showsPhoto").toBool());
    const QString location = SceneItems::named(card->rootObject(), "locationText")->property("text").toString();
    QVERIFY2(QRegularExpression("^Stockholm, SWEDEN \\d\\d:\\d\\d$").match(location).hasMatch(), qPrintable(location));

    // Unticked in the contacts menu, where a new user finds it ticked.
    QAction* photos = m_App.menuActionProvider()->action(Constants::MenuAction::ShowProfilePhotos);
    QVERIFY(chooseFromMenuOf("contactsViewButton", "Show Profile Photos"));
    QCOMPARE(photos->isChecked(), false);
    QTRY_VERIFY(!photoShown());
    QVERIFY(!cardAvatar->property("showsPhoto").toBool());
    QCOMPARE(Kivo::Settings(Kivo::Settings::UserSettings).value("contactlist/showProfilePhotos").toBool(), false);
    QVERIFY(chooseFromMenuOf("contactsViewButton", "Show Profile Photos"));
    QTRY_VERIFY(photoShown());
    QVERIFY(cardAvatar->property("showsPhoto").toBool());
    card->hide();
}

void MainWindowTest::teamTelephonyFollowsThePreferences()
{
    namespace Key = Constants::SettingsKey;
    QML::MainWindow* window = main();
    QPointer<QML::BlfWindow> team;
    QTRY_VERIFY((team = window->blfWindow()) && team->isVisible());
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

void MainWindowTest::teamAlertWaitsForTheOwnRinger()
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
    QVERIFY(control.injectBlfLineState("bob@demo.telvarion.net", 3, "+15550177"));
    QTRY_VERIFY(team->isVisible());
    QTRY_COMPARE(contactNamed("Bob Lindqvist")->getBlfState(), Kivo::Contacts::IContact::BlfIncomingCall);
    QVERIFY(!alert->isAlertPlaying());
    // Once the own call stops ringing, the team's ring sounds.
    QVERIFY(control.injectRemoteHangUp(call));
    QTRY_VERIFY(alert->isAlertPlaying());
    QVERIFY(control.injectBlfLineState("bob@demo.telvarion.net", 2));
    QTRY_VERIFY(!alert->isAlertPlaying());
    Kivo::Settings(Kivo::Settings::UserSettings).setValue(Constants::SettingsKey::ShowTeamTelephonyWindow, true);
}

void MainWindowTest::voiceMailCountFollowsTheMailbox()
{
    QML::MainWindow* window = main();
    Kivo::Models::Timeline* timeline = window->timeline();
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    QVERIFY(!control.injectVoiceMail("+15550124", Kivo::Simulation::VoiceMailKind::Audio, 20).isEmpty());
    QTRY_VERIFY(timeline->unreadVoiceMailCount() > 0);
    // What the mailbox announces matches the unread voice messages listed.
    QTRY_COMPARE(window->view()->rootObject()->property("voiceMailMessagesCount").toInt(),
                 timeline->unreadVoiceMailCount());
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab2"));
    QTRY_COMPARE(item("voiceMailCount")->property("text").toString(),
                 QString("New messages: %1").arg(timeline->unreadVoiceMailCount()));
    QTRY_VERIFY(item("historyTabBadge2")->isVisible());
    QCOMPARE(item("historyTabBadge2")->property("count").toString(), QString::number(timeline->unreadVoiceMailCount()));
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::roomsAreFetchedAgainWhenTheChatServiceReturns()
{
    QML::MainWindow* window = main();
    QTRY_VERIFY(window->isXmppConnected());
    Kivo::Models::ChatRoomsFilter* rooms = m_App.session()->xmppChatController()->getChatRoomsFilter();
    QVERIFY(rooms);
    QSignalSpy fetching(rooms, &Kivo::Models::ChatRoomsFilter::fetchingRoomsChanged);
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    const auto reconnectChat = [&control, window] {
        QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ChatLink));
        QTRY_VERIFY(!window->isXmppConnected());
        QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ChatLink));
        QTRY_VERIFY(window->isXmppConnected());
    };
    // Away from the rooms the list waits until it is shown.
    QVERIFY(click("contactsViewButton"));
    reconnectChat();
    QTest::qWait(100);
    QCOMPARE(fetching.count(), 0);
    // While the rooms show, the chat service's rooms are asked for again.
    QVERIFY(click("roomsViewButton"));
    QTRY_VERIFY(!rooms->isFetchingRooms());
    fetching.clear();
    reconnectChat();
    QTRY_VERIFY(!fetching.isEmpty());
    QTRY_VERIFY(item("room_Design Reviews"));
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::webButtonShowsItsPageAndGivesWayWhenItFails()
{
    // A web button whose page shows in the window; nothing answers at its address.
    if (m_App.session()) {
        main()->signOut();
        QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
    }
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
    QCOMPARE(window->webButtonUiHelper()->property("url").toString(),
             QString("http://127.0.0.1:9/portal?user=alice%40demo.telvarion.net"));
    // The page does not load: the button fails and the configured default view comes back.
    QTRY_VERIFY_WITH_TIMEOUT(window->activeView() == "contactsView", 20000);
    QCOMPARE(window->webButtonHandler()->property("error").toInt(), 2);
    QCOMPARE(window->leftpaneButtonsModel()->property("lastActiveView").toInt(), 0);
    QVERIFY(item("webButtonViewButton")->opacity() < 1);
    window->signOut();
    QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
}

void MainWindowTest::webButtonAtStartGivesWayOnlyToALinkOpenedOutside_data()
{
    QTest::addColumn<QString>("link");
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
void MainWindowTest::webButtonAtStartGivesWayOnlyToALinkOpenedOutside()
{
    QFETCH(QString, link);
    QFETCH(bool, direct);
    QFETCH(QString, view);
    QFETCH(QStringList, opened);
    if (m_App.session()) {
        main()->signOut();
        QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
    }
    QStringList asked;
    Utils::DesktopOpener::setOpener([&asked](const QUrl& url) {
        asked << url.toString(QUrl::FullyEncoded);
        return true;
    });
    const auto restore = qScopeGuard([] { Utils::DesktopOpener::setOpener({}); });
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{QML::MainWindow::WebButtonItem, true},
                             {Kivo::Services::WebButtonHandler::LinkItem, link},
                             {Kivo::Services::WebButtonHandler::DirectItem, direct},
                             {Kivo::Services::WebButtonHandler::TargetMainItem, false}});
    TestSupport::writeUserSettings({{Constants::SettingsKey::MainWindowLeftPane, "web-button"}});
    QML::MainWindow* window = main();
    QVERIFY(window->webButtonHandler());
    QTRY_VERIFY(item("webButtonViewButton") && item("webButtonViewButton")->isVisible());
    QTRY_COMPARE(window->activeView(), view);
    QCOMPARE(window->leftpaneButtonsModel()->property("lastActiveView").toInt() == 5, view == "webButtonView");
    QCOMPARE(asked, opened);
    QVERIFY(click("contactsViewButton"));
    window->signOut();
    QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
}

void MainWindowTest::callBroughtForwardRaisesTheWindow_data()
{
    // Configuration item 81 on: an audio call shows its own window, and the main window stays
    // where it is.
    QTest::addColumn<bool>("ownWindowForCalls");
    QTest::newRow("calls without a window of their own") << false;
    QTest::newRow("calls in their own window") << true;
}

void MainWindowTest::callBroughtForwardRaisesTheWindow()
{
    QFETCH(bool, ownWindowForCalls);
    // The wiring is made when the window is: a session of its own under the configuration.
    if (m_App.session()) {
        main()->signOut();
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
    window->signOut();
    QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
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
        {"offline contacts hidden", {[](W* w) { w->showOfflineContactsTriggered(false); },
                                     [](const W* w) { return QVariant(w->showOfflineContacts()); },
                                     [](W* w, const QVariant&) { w->showOfflineContactsTriggered(true); }}},
        {"status shown", {[](W* w) { w->showStatusTriggered(true); },
                          [](const W* w) { return QVariant(w->showStatus()); },
                          [](W* w, const QVariant&) { w->showStatusTriggered(false); }}},
        {"always on top", {[](W* w) { w->alwaysOnTopTriggered(); },
                           [](const W* w) { return QVariant(bool(w->windowFlags() & Qt::WindowStaysOnTopHint)); },
                           [](W* w, const QVariant&) { w->alwaysOnTopTriggered(); }}},
        {"sorted by last name", {[](W* w) { w->contactSortByLastNameTriggered(); },
                                 [](const W* w) { return QVariant(shownContactNames(w)); },
                                 [](W* w, const QVariant&) { w->contactSortByFirstNameTriggered(); }}},
        {"history filter", {[](W* w) { w->showHistoryOf(2); },
                            [](const W* w) { return QVariant(w->getTimelineFilterFlag()); },
                            [](W* w, const QVariant& before) { w->showHistoryOf(before.toInt()); }}},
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
        window->showOfflineContactsTriggered(false);
        QTRY_VERIFY(item("contactsEmptyText") && item("contactsEmptyText")->isVisible());
        QVERIFY(item("contactsEmptyText")->property("text").toString().contains("Show Offline Contacts"));
        window->showOfflineContactsTriggered(true);
    }
    signOut();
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
        {"showOfflineContacts", {[](W* w) { w->showOfflineContactsTriggered(false); },
                                 [](W* w, const QVariant&) { w->showOfflineContactsTriggered(true); }}},
        {"showStatus", {[](W* w) { w->showStatusTriggered(true); }, [](W* w, const QVariant&) { w->showStatusTriggered(false); }}},
        {"ownPresenceExpanded", {[](W* w) { w->setOwnPresenceExpanded(!w->isOwnPresenceExpanded()); },
                                 [](W* w, const QVariant& before) { w->setOwnPresenceExpanded(before.toBool()); }}},
        {"timelinefilterflag", {[](W* w) { w->showHistoryOf(w->getTimelineFilterFlag() == 2 ? 1 : 2); },
                                [](W* w, const QVariant& before) { w->showHistoryOf(before.toInt()); }}},
        {"searching", {[](W* w) { w->searchTextChanged("Bob"); }, [](W* w, const QVariant&) { w->searchTextChanged(QString()); }}},
        {"xmppConnected", {[](W*) { chatLink(false); }, [](W*, const QVariant&) { chatLink(true); }}},
        {"onlineContactsCount", {[](W* w) { bobsPresence(w, 2); }, [](W* w, const QVariant&) { bobsPresence(w, 7); }}},
        {"hasActionTarget", {[](W* w) { w->findChild<Utils::ContactSelectionHandler*>()->select(
                                  w->contactSelectionModel()->rowCount() - 1, Qt::NoModifier); },
                             [](W* w, const QVariant&) { w->findChild<Utils::ContactSelectionHandler*>()->clearSelection(); }}},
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

void MainWindowTest::webBannerShowsItsPageOrOffersARefresh()
{
    // The demo's banner: the page shipped in the program's folder, below the bottom bar.
    QML::MainWindow* window = main();
    QQuickItem* banner = item("webBanner");
    QVERIFY(banner);
    QTRY_COMPARE(banner->height(), 60.0);
    QQuickItem* bottomBar = item("bottomBar");
    QCOMPARE(bottomBar->y() + bottomBar->height(), banner->y());
    QCOMPARE(banner->y() + banner->height(), window->view()->rootObject()->height());
    QQuickItem* page = SceneItems::named(banner, "bannerPage");
    QVERIFY(page);
    QCOMPARE(page->property("url").toUrl(), QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/pages/banner.html"));
    QTRY_VERIFY(!SceneItems::named(banner, "bannerCover")->isVisible());
    window->signOut();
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
    QVERIFY(SceneItems::waitUntilClickable(window->view(), cover));
    const QPoint centre = cover->mapToScene(QPointF(cover->width() / 2, cover->height() / 2)).toPoint();
    QTest::mouseClick(window->view(), Qt::RightButton, Qt::NoModifier, centre);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QCOMPARE(menu->actions().value(0)->text(), QString("Refresh"));
    menu->close();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Banner</body></html>");
    file.close();
    QVERIFY(SceneItems::click(window->view(), cover));
    QTRY_VERIFY(!cover->isVisible());
    window->signOut();
    QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());

    // Switched off, or without a page or a height, there is no banner.
    for (const QHash<int, QVariant>& items : {QHash<int, QVariant>{{Constants::ConfigItem::BannerEnabled, false}},
                                               QHash<int, QVariant>{{Constants::ConfigItem::BannerUrl, ""}},
                                               QHash<int, QVariant>{{Constants::ConfigItem::BannerHeight, 0}}}) {
        const ConfigPatch off(m_App.client()->getConfigContainer()->currentConfig(), items);
        window = main();
        QCOMPARE(item("webBanner")->height(), 0.0);
        QVERIFY(!SceneItems::named(item("webBanner"), "bannerPage"));
        window->signOut();
        QTRY_VERIFY(!m_App.session() && !m_App.mainWindow());
    }
}

void MainWindowTest::activeRowShowsTheRunningTime_data()
{
    QTest::addColumn<QString>("executive");
    QTest::newRow("own call") << QString();
    QTest::newRow("an executive's call") << QString("erin.walsh@demo.telvarion.net");
}

void MainWindowTest::activeRowShowsTheRunningTime()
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
void MainWindowTest::activeRowFollowsTheDeskPhone()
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

// A call for Dev, ringing and then answered: its row names the caller, then the running
// time with Dev; its window's title (and the call's name) says who calls for whom, as Dev's
// modes have it: the caller's number follows the name unless the modes hide it, and a hidden
// number leaves its place in the text empty.
void MainWindowTest::executiveCallsNameTheCallerAndTheExecutive_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("nameMode");
    QTest::addColumn<QString>("numberMode");
    QTest::addColumn<QString>("rowTitle");
    QTest::addColumn<QString>("windowTitle");
    const QString bob("Bob Lindqvist");
    const QString number("+15550177");
    QTest::newRow("contact, name and number") << "bob@demo.telvarion.net" << "Originator" << "Originator" << bob
                                              << "Bob Lindqvist (bob) is calling for Dev Patel";
    QTest::newRow("contact, number hidden") << "bob@demo.telvarion.net" << "Originator" << "Executive" << bob
                                            << "Bob Lindqvist  is calling for Dev Patel";
    QTest::newRow("contact, not named as calling") << "bob@demo.telvarion.net" << "Executive" << "Originator" << bob
                                                   << "Bob Lindqvist (bob)";
    QTest::newRow("contact, neither") << "bob@demo.telvarion.net" << "Executive" << "Executive" << bob << bob;
    QTest::newRow("number, name and number") << number << "Originator" << "Originator" << number
                                             << "+15550177 (+15550177) is calling for Dev Patel";
    QTest::newRow("number, number hidden") << number << "Originator" << "Executive" << number
                                           << "+15550177  is calling for Dev Patel";
    QTest::newRow("number, not named as calling") << number << "Executive" << "Originator" << number
                                                  << "+15550177 (+15550177)";
    QTest::newRow("number, neither") << number << "Executive" << "Executive" << number << number;
}

void MainWindowTest::executiveCallsNameTheCallerAndTheExecutive()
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
    executives->setModes(dev->getId(), nameMode, numberMode);
    const auto defaults = qScopeGuard([executives, id = dev->getId()] {
        executives->setModes(id, "Originator", "Originator");
    });
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    Kivo::Simulation::Control::IncomingCall incoming;
    incoming.from = from;
    incoming.executive = "dev@demo.telvarion.net";
    QVERIFY(Kivo::Simulation::Control(Kivo::Simulation::Service::shared()).injectIncomingCall(incoming) != 0);
    QTRY_COMPARE(created.count(), 1);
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
    QTRY_COMPARE(session->getCall()->getDisplayName(), windowTitle);
    QTRY_COMPARE(window->windowTitle(), windowTitle);

    // Answered: the same names, and the time the call is up with the executive it is for.
    session->getCall()->accept();
    QTRY_VERIFY2(QRegularExpression("^\\d\\d:\\d\\d \\(Dev Patel\\)$").match(line("activeCommState")).hasMatch(),
                 qPrintable(line("activeCommState")));
    QCOMPARE(line("activeCommTitle"), rowTitle);
    QCOMPARE(session->getCall()->getDisplayName(), windowTitle);
    QCOMPARE(window->windowTitle(), windowTitle);
    session->close();
    QTRY_VERIFY(!activeRow(session));
}

void MainWindowTest::activeRowMarksRecordingAndTakesPastedTones()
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

void MainWindowTest::unreadBadgeCountsEveryMessage_data()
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
void MainWindowTest::unreadBadgeCountsEveryMessage()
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

void MainWindowTest::aConversationReadStaysReadAtTheNextSignIn_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("an address in small letters") << "grace.hall@partner.example";
    // The service finds a conversation by its address in any case.
    QTest::newRow("an address with capitals") << "Frank.Berger@Partner.Example";
}

// Somebody writes, the user reads the conversation in its window and signs out: the service
// keeps it read, so the next sign-in shows it in the history with nothing new.
void MainWindowTest::aConversationReadStaysReadAtTheNextSignIn()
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

void MainWindowTest::rowsFollowWhatTheyName_data()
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
void MainWindowTest::rowsFollowWhatTheyName()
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
            return item->objectName().startsWith("historyEntry") && item->isVisible() && entry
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

void MainWindowTest::callButtonsNameThemselvesOnHover()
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

void MainWindowTest::callButtonsAreThoseOfferedAndOnlyOnCalls_data()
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
void MainWindowTest::callButtonsAreThoseOfferedAndOnlyOnCalls()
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
void MainWindowTest::activeHeaderArrowTellsTheListOpen()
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

void MainWindowTest::emptyGroupSaysWhetherItSearches_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("search");
    QTest::newRow("a group of no one") << "Later" << QString();
    QTest::newRow("a search that finds no one") << "Own Contacts" << "qqqqzz";
}

// A group without rows says so under its header, in and out of a search.
void MainWindowTest::emptyGroupSaysWhetherItSearches()
{
    QFETCH(QString, group);
    QFETCH(QString, search);
    QML::MainWindow* window = main();
    QTRY_VERIFY(window->isRosterReceived());
    QVERIFY(click("contactsViewButton"));
    const Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts = m_App.session()->contactsManager();
    const auto removeAdded = qScopeGuard([contacts, group] {
        for (const Kivo::Contacts::IGroup* added : contacts->groups()) {
            if (added->getName() == group)
                contacts->removeGroup(added->getId());
        }
    });
    if (search.isEmpty())
        window->addNewGroup(group);
    else
        window->searchTextChanged(search, true);
    QQuickItem* header = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((header = SceneItems::shownNamed(window->view()->rootObject(), "group_" + group)), 5000);
    const QQuickItem* text = SceneItems::named(header, "groupEmptyText");
    QTRY_VERIFY(text && text->isVisible());
    QCOMPARE(text->property("text").toString(), QString("No matches found"));
    if (!search.isEmpty())
        window->searchTextChanged(QString(), true);
}

// A double click on a fax hands its file to the desktop's viewer; without one, the user is
// told where the file is.
void MainWindowTest::faxGoesToTheDesktopOrTheUserIsToldWhere()
{
    Kivo::Simulation::Control control(Kivo::Simulation::Service::shared());
    const QString fax = control.injectVoiceMail("+15550126", Kivo::Simulation::VoiceMailKind::Fax, 0);
    QVERIFY(!fax.isEmpty());
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab2"));
    QList<QUrl> opened;
    bool viewer = true;
    Utils::DesktopOpener::setOpener([&opened, &viewer](const QUrl& url) {
        opened << url;
        return viewer;
    });
    QVERIFY(doubleClickHistoryRow(fax));
    QTRY_COMPARE(opened.size(), 1);
    // A fax has no player to open in its row.
    QVERIFY(!historyRow(fax)->property("expanded").toBool());
    const QString file = opened.first().toLocalFile();
    QVERIFY2(file.endsWith(".pdf") && QFileInfo(file).size() > 0, qPrintable(file));
    QVERIFY(!shownMessage());

    viewer = false;
    QVERIFY(doubleClickHistoryRow(fax));
    QTRY_VERIFY(shownMessage());
    Utils::DesktopOpener::setOpener({});
    QCOMPARE(opened.size(), 2);
    QCOMPARE(shownMessage()->windowTitle(), QString("Fax"));
    QVERIFY(messageText(shownMessage()).endsWith("\n" + QDir::toNativeSeparators(file)));
    shownMessage()->close();
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::voiceMailPlaysFromItsMenuAndTellsWhyNot()
{
    QML::MainWindow* window = main();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    Kivo::Simulation::Control control(service);
    const QString played = control.injectVoiceMail("+15550124", Kivo::Simulation::VoiceMailKind::Audio, 14);
    const QString lost = control.injectVoiceMail("+15550125", Kivo::Simulation::VoiceMailKind::Audio, 9);
    QVERIFY(!played.isEmpty() && !lost.isEmpty());
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab2"));

    // "Play" in the entry's menu opens the player and plays.
    QQuickItem* row = historyRow(played);
    QVERIFY(row);
    QVERIFY(SceneItems::click(window->view(), SceneItems::named(row, "historyStatusButton")));
    QVERIFY(chooseFromShownMenu("Play"));
    QQuickItem* player = SceneItems::named(row, "voiceMailPlayer");
    QTRY_VERIFY(player->isVisible());
    QTRY_COMPARE(SceneItems::named(row, "playButtonText")->property("text").toString(), QString("Pause Voicemail"));
    QTRY_VERIFY(SceneItems::named(row, "voiceMailPosition")->property("text").toString() != "00:00 / 00:14");
    QVERIFY(SceneItems::click(window->view(), SceneItems::named(row, "playButton")));
    QTRY_COMPARE(SceneItems::named(row, "playButtonText")->property("text").toString(), QString("Play Voicemail"));
    QVERIFY(!SceneItems::named(row, "voiceMailProblem")->isVisible());

    // With the server gone a message not fetched yet cannot come: the player's place says so.
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(!service.isLinkUp(Kivo::Simulation::Service::ServerLink));
    QVERIFY(doubleClickHistoryRow(lost));
    row = historyRow(lost);
    QQuickItem* problem = SceneItems::named(row, "voiceMailProblem");
    QTRY_VERIFY(problem->isVisible());
    QCOMPARE(problem->property("text").toString(),
             QString("Unable to download the message. Please try again later or contact your administrator."));
    QVERIFY(!SceneItems::named(row, "voiceMailPlayer")->isVisible());
    // The row makes room for the whole text.
    QVERIFY(row->height() >= problem->y() + problem->height());
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ServerLink));
    // Played again from the menu once the server is back (and its warning gone), it plays.
    QTRY_COMPARE(item("errorInfo")->height(), 0.0);
    // The mailbox is read again on its return: the list's rows are made anew.
    row = historyRow(lost);
    QVERIFY(row);
    QVERIFY(SceneItems::click(window->view(), SceneItems::named(row, "historyStatusButton")));
    QVERIFY(chooseFromShownMenu("Play"));
    QTRY_COMPARE(SceneItems::named(row, "playButtonText")->property("text").toString(), QString("Pause Voicemail"));
    window->timeline()->pauseMedia();
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::doubleClickOnAMissedCallCallsBack_data()
{
    QTest::addColumn<bool>("callActionUsable");
    QTest::addColumn<int>("callType");
    QTest::newRow("call action") << true << int(Kivo::MediaEngine::CallBasePtr::AudioCall);
    QTest::newRow("call action disabled: from the phone") << false << int(Kivo::MediaEngine::CallBasePtr::VyxCall);
}

void MainWindowTest::doubleClickOnAMissedCallCallsBack()
{
    QFETCH(bool, callActionUsable);
    QFETCH(int, callType);
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    window->showHistoryOf(1);
    missACall("+15550177");
    QVERIFY(click("historyViewButton"));
    QString missedId;
    Kivo::Models::Timeline* timeline = window->timeline();
    for (int row = 0; row < timeline->rowCount() && missedId.isEmpty(); ++row) {
        const auto* entry = timeline->index(row).data(Kivo::Models::Timeline::EntryRole).value<Kivo::Models::TimelineEntry*>();
        if (entry && entry->getType() == Kivo::Models::TimelineEntry::Call && entry->hasNewComms()
            && entry->getRemoteAddress() == "+15550177")
            missedId = entry->getEntryId();
    }
    QVERIFY(!missedId.isEmpty());
    auto* callAction = qobject_cast<Kivo::Actions::Action*>(
        window->actionsProvider()->getActionAsVariant(Kivo::Actions::Action::Call).value<QObject*>());
    QVERIFY(callAction);
    callAction->setEnabled(callActionUsable);
    const auto enableAgain = qScopeGuard([callAction] { callAction->setEnabled(true); });

    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    QVERIFY(doubleClickHistoryRow(missedId));
    QTRY_COMPARE(created.count(), 1);
    auto* session = created.first().first().value<CommunicationSession*>();
    QTRY_VERIFY(session && session->getCall());
    QCOMPARE(session->getCall()->getCallType(), callType);
    QVERIFY(!timeline->entry(missedId)->hasNewComms());
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::enterOrADoubleClickRunsTheDefaultActionOnWhatIsChosen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// Enter in the search field runs the default action on what is chosen or typed: with nothing
// chosen nothing is started and nobody is asked about a call to nobody; a contact reached with
// the arrow keys is called. A conversation chosen alone is no contact to act on: a double click
// on it starts nothing, brings no window forward and leaves its call as it is.
void MainWindowTest::enterOrADoubleClickRunsTheDefaultActionOnWhatIsChosen()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const auto enter = [key, modifiers](QWidget* view) {
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    CommunicationSession* bob = call("Bob Lindqvist");
    QVERIFY(bob);
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QStringList asked;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, [&asked] {
        if (Dialogs::MessageWindow* question = shownMessage()) {
            asked << question->windowTitle();
            answer(question, question->windowTitle() == "Confirm Call" ? "Yes" : "No");
        }
    });
    answerer.start(10);
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QVERIFY(click("searchField"));
    QTRY_VERIFY(item("searchField")->hasActiveFocus());
    enter(window->view());
    // Still in the field, the arrow key chooses the first contact, and Enter calls it.
    QTest::keyClick(window->view(), Qt::Key_Down);
    QTRY_COMPARE(window->contactSources()->sources().size(), 1);
    const auto* chosen = qobject_cast<Kivo::Contacts::IContact*>(window->contactSources()->sources().first());
    QVERIFY(chosen);
    QVERIFY(placed.isEmpty());
    enter(window->view());
    QTRY_COMPARE(placed.count(), 1);
    QCOMPARE(asked.filter("Call"), QStringList{"Confirm Call"});
    answerer.stop();

    // A double click on Bob's row, which its first press chooses alone: his window stays where
    // it is, his call goes on, nothing else starts. The new call answered first: when it is, its
    // row takes the top of the list and the choice with it.
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QTRY_COMPARE(comms->commsList().size(), 2);
    const QList<CommunicationSession*> sessions = comms->commsList();
    QTRY_VERIFY(std::all_of(sessions.cbegin(), sessions.cend(), [](const CommunicationSession* session) {
        return session->getCall() && session->getCall()->isInProgress();
    }));
    QML::CommunicationsWindow* bobsWindow = m_App.communicationsWindowManager()->getWindow(bob);
    QVERIFY(bobsWindow);
    bobsWindow->hide();
    // Once answered, the call just placed takes the top row, Bob's until then: his row is
    // looked for again until it settles, or the click would land on the new call's.
    const QQuickItem* row = SceneItems::waitForClickable(window->view(), [this, bob] { return activeRow(bob); });
    QVERIFY(row);
    const QPoint centre = row->mapToScene(QPointF(30, row->height() / 2)).toPoint();
    logs().clear();
    QTest::mouseClick(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(window->view(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(window->activeSources()->sources(), QList<QObject*>{bob});
    QVERIFY(logs().contains("Action 4 not available: nothing started"));
    QVERIFY(!bobsWindow->isVisible());
    QVERIFY(bob->callActive());
    QCOMPARE(placed.count(), 1);
}

// A contact list of the wrong version is read only: nothing that would change it is offered,
// and the Delete key asks nothing; written again, the entries come back.
void MainWindowTest::readOnlyListOffersNothingThatChangesIt()
{
    QML::MainWindow* window = main();
    QVERIFY(click("contactsViewButton"));
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    const auto writable = qScopeGuard([&] {
        service.setContactListReadOnly(false);
        QTest::qWaitFor([contacts] { return !contacts->isReadOnly(); });
    });
    service.setContactListReadOnly(true);
    QTRY_VERIFY(contacts->isReadOnly());
    const QStringList changing{"Edit Profile", "Set as Favorite", "Remove from Favorites",
                               "Subscribe",    "Unsubscribe",     "Delete Contact"};
    selectContacts({"Bob Lindqvist"});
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
    QVERIFY(click("contact_Bob Lindqvist"));
    QTRY_VERIFY(item("contactList")->hasActiveFocus());
    QStringList asked;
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
    QCOMPARE(asked, QStringList());
    QVERIFY(contactNamed("Bob Lindqvist"));

    service.setContactListReadOnly(false);
    QTRY_VERIFY(!contacts->isReadOnly());
    offered = menuEntriesOf("contact_Bob Lindqvist");
    QVERIFY2(offered.contains("Edit Profile") && offered.contains("Delete Contact"), qPrintable(offered.join(", ")));
}

// A room's history row names it as the user knows it: "My Room" for the user's own, "Group
// Chat" for a group brought together, a named room by its name.
void MainWindowTest::historyNamesRoomsAsTheUserKnowsThem()
{
    QML::MainWindow* window = main();
    Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
    Kivo::Simulation::Control control(service);
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    const std::optional<Kivo::Simulation::MyRoom> myRoom = service.myRoom(service.signedInAccount()->userName);
    QVERIFY(myRoom);
    QSignalSpy created(comms, &Kivo::Controllers::CommsSessionController::sessionCreated);
    comms->createMyRoomSession(QString(), myRoom->chat, QString());
    comms->createChat(QStringList{contactNamed("Bob Lindqvist")->getAddress(), contactNamed("Chiara Rossi")->getAddress()});
    QTRY_COMPARE(created.count(), 2);
    QHash<QString, QString> names;
    for (const QList<QVariant>& arguments : qAsConst(created)) {
        auto* session = arguments.first().value<CommunicationSession*>();
        QTRY_VERIFY(session->getChat() && session->getChat()->getState() == Kivo::Controllers::ChatInterface::Active);
        const QString room = session->getChat()->conversation();
        names.insert(room, session->isMyRoomSession() ? "My Room" : "Group Chat");
        QVERIFY(control.injectRoomMessage(room, contactNamed("Bob Lindqvist")->getAddress(), "Hello there"));
    }
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab0"));
    // The demo's named room keeps its name.
    names.insert("design@conference.demo.telvarion.net", "Design Reviews");
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        QQuickItem* row = nullptr;
        QTRY_VERIFY2((row = SceneItems::find(window->view()->rootObject(), [&it](const QQuickItem* candidate) {
                          const QObject* entry = candidate->property("entry").value<QObject*>();
                          return candidate->objectName().startsWith("historyEntry") && entry
                                 && entry->property("remoteAddress").toString().compare(it.key(), Qt::CaseInsensitive) == 0;
                      })),
                     qPrintable(it.key()));
        QTRY_COMPARE(SceneItems::named(row, "historyName")->property("text").toString(), it.value());
    }
    QVERIFY(click("contactsViewButton"));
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
    main()->showStatusTriggered(true);
    const auto statusOff = qScopeGuard([this] { main()->showStatusTriggered(false); });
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

void MainWindowTest::voiceMailKeyShowsItsPictureWithVoiceMail_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("shown");
    QTest::newRow("voice mail") << "+15550199" << true;
    QTest::newRow("no voice mail") << "" << false;
}

// Key "1" of the dial pad, which calls the voice mail when held, shows the voice-mail picture
// only where the service has voice mail.
void MainWindowTest::voiceMailKeyShowsItsPictureWithVoiceMail()
{
    QFETCH(QString, number);
    QFETCH(bool, shown);
    const ConfigPatch patch(m_App.client()->getConfigContainer()->currentConfig(),
                            {{Constants::ConfigItem::VoiceMailNumber, number}});
    signOut();
    main();
    const auto signOutAtTheEnd = qScopeGuard([this] { signOut(); });
    QVERIFY(click("dialpadViewButton"));
    QTRY_VERIFY(item("dialpadKey1") && item("dialpadKey1")->isVisible());
    QQuickItem* image = SceneItems::named(item("dialpadKey1"), "voiceMailImage");
    QVERIFY(image);
    QCOMPARE(image->isVisible(), shown);
    if (shown)
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    QVERIFY(!SceneItems::named(item("dialpadKey2"), "voiceMailImage")->isVisible());
    QVERIFY(click("contactsViewButton"));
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
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre);
        return log.contains("Change profile picture");
    };

    QVERIFY(doubleClickAsks());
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
    window->changeAvatar();
    QVERIFY(log.contains("Offline: the profile picture stays as it is"));
    QVERIFY(choosePresence(presence, 10));
    QTRY_VERIFY_WITH_TIMEOUT(window->isXmppConnected(), 20000);
    QVERIFY(TestSupport::shownWindows<QFileDialog>().isEmpty());
}

// The hover card belongs to the row the pointer rested on in the window in front: scrolling the
// list takes it away, and so does another window coming in front, behind which no row brings it.
void MainWindowTest::scrollingTheContactsHidesTheHoverCard()
{
    QML::MainWindow* window = main();
    QQuickWidget* view = window->view();
    QVERIFY(click("contactsViewButton"));
    const QSize size = window->size();
    const auto restore = qScopeGuard([window, size] { window->resize(size); });
    // A list longer than the window: a few more colleagues, and the window at its least height.
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();
    QList<QPointer<Kivo::Contacts::IContact>> added;
    const auto removeAdded = qScopeGuard([contacts, &added] {
        for (const QPointer<Kivo::Contacts::IContact>& contact : qAsConst(added))
            contacts->removeContact(contact);
        QTest::qWaitFor([&added] { return std::all_of(added.cbegin(), added.cend(), [](const auto& c) { return !c; }); });
    });
    connect(contacts, &Kivo::Contacts::Contacts::contactAdded, this,
            [&added](Kivo::Contacts::IContact* contact) { added << contact; });
    for (int number = 0; number < 8; ++number) {
        Kivo::Contacts::IContact* draft = contacts->createTemporaryContact(this);
        draft->setProperty(Kivo::Contacts::Properties::DisplayName, QString("Colleague %1").arg(number));
        draft->setProperty(Kivo::Contacts::Properties::WorkNumber, QString("+1555012%1").arg(number));
        contacts->addContact(draft, false, false);
    }
    QTRY_COMPARE(added.size(), 8);
    disconnect(contacts, &Kivo::Contacts::Contacts::contactAdded, this, nullptr);
    window->resize(window->width(), window->minimumHeight());
    QQuickItem* list = item("contactList");
    QTRY_VERIFY(list->property("contentHeight").toReal() > list->height() + 100);
    // At its top and at rest: no chosen contact for the list to follow.
    window->findChild<Utils::ContactSelectionHandler*>()->clearSelection();
    list->setProperty("contentY", 0);
    QVERIFY(SceneItems::takeKeyboard(window, view));
    // A row the list shows whole, not one it keeps ready beyond its edges.
    const QQuickItem* row = SceneItems::waitForClickable(view, [view, list] {
        return SceneItems::find(view->rootObject(), [list](const QQuickItem* candidate) {
            const QRectF area = candidate->mapRectToItem(list, QRectF(0, 0, candidate->width(), candidate->height()));
            return candidate->objectName().startsWith("contact_") && SceneItems::shown(candidate) && area.top() >= 0
                   && area.bottom() <= list->height();
        });
    });
    QVERIFY(row);
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseMove(view, QPoint(1, 1));
    QTest::mouseMove(view, centre);
    QML::ContactMouseOver* card = window->contactMouseOver();
    QTRY_VERIFY(card->isVisible());
    // A touchpad scrolls the list by a few pixels, as its own flicking moves it: the pointer
    // stays on the same row, which moves away under it. The card goes with the move, not when
    // its own time runs out.
    list->setProperty("contentY", 8);
    QVERIFY(!card->isVisible());
    QTest::mouseMove(view, QPoint(1, 1));

    // Shown again, the card goes as another window comes in front of the main window.
    QTest::mouseMove(view, centre);
    QTRY_VERIFY(card->isVisible());
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!card->isVisible());
    // Nor does a row of the window behind bring it, when the pointer rests there.
    window->showContactMouseOver(row->property("contact"));
    QVERIFY(!card->isVisible());
    QTest::mouseMove(view, QPoint(1, 1));
    other.close();
    QVERIFY(SceneItems::takeKeyboard(window, view));
}

void MainWindowTest::selectionStepsWithItsKeys_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("whenLetGo");
    // Shift let go before Tab: the release is Tab's, the step still the Backtab's.
    QTest::addColumn<bool>("shiftLetGoFirst");
    QTest::newRow("search field, Down") << "search field" << int(Qt::Key_Down) << 0 << false << true << false;
    QTest::newRow("search field, Tab") << "search field" << int(Qt::Key_Tab) << 0 << false << true << false;
    QTest::newRow("search field, Up") << "search field" << int(Qt::Key_Up) << 0 << true << true << false;
    QTest::newRow("search field, Backtab") << "search field" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true
                                           << true << false;
    QTest::newRow("search field, Backtab, Shift let go first")
        << "search field" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << true << true;
    QTest::newRow("history, Tab") << "history" << int(Qt::Key_Tab) << 0 << false << true << false;
    QTest::newRow("history, Backtab") << "history" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << true
                                      << false;
    QTest::newRow("history, Backtab, Shift let go first")
        << "history" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << true << true;
    QTest::newRow("contacts, Down") << "contacts" << int(Qt::Key_Down) << 0 << false << false << false;
    QTest::newRow("contacts, Up") << "contacts" << int(Qt::Key_Up) << 0 << true << false << false;
    QTest::newRow("conversations, Down") << "conversations" << int(Qt::Key_Down) << 0 << false << false << false;
    QTest::newRow("conversations, Up") << "conversations" << int(Qt::Key_Up) << 0 << true << false << false;
}

// The keys of each list step its selection one row up or down, over the group headers: in the
// search field (which keeps the keyboard) and in the history once the key is let go, in the
// contacts and the conversations as it goes down.
void MainWindowTest::selectionStepsWithItsKeys()
{
    QFETCH(QString, list);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, up);
    QFETCH(bool, whenLetGo);
    QFETCH(bool, shiftLetGoFirst);
    QML::MainWindow* window = main();
    QQuickWidget* view = window->view();
    Utils::SelectionHandlerBase* handler = nullptr;
    const QAbstractItemModel* rows = nullptr;
    int start = 0;
    QVERIFY(SceneItems::takeKeyboard(window, view));
    if (list == "history") {
        // The list is made anew when the call log arrives: a row is clicked once every fetch
        // has its answer.
        QSignalSpy fetches(window, &QML::MainWindow::fetchCallLogs);
        QSignalSpy answers(&service(), &Kivo::Simulation::Service::callLogReceived);
        QVERIFY(click("historyViewButton"));
        QVERIFY(click("historyTab1"));
        QTRY_VERIFY_WITH_TIMEOUT(fetches.count() > 0 && answers.count() >= fetches.count(), 30000);
        handler = window->findChild<Utils::TimelineSelectionHandler*>();
        rows = window->historySelectionModel();
        QTRY_VERIFY(rows->rowCount() >= 3);
        start = 1;
        QVERIFY(click("historyEntry1"));
    } else if (list == "conversations") {
        QVERIFY(click("contactsViewButton"));
        Kivo::Simulation::Control control(service());
        QVERIFY(control.injectChatMessage(contactNamed("Bob Lindqvist")->getAddress(), "Are you there?"));
        QVERIFY(control.injectChatMessage(contactNamed("Chiara Rossi")->getAddress(), "Lunch?"));
        handler = window->findChild<Utils::ActiveSelectionHandler*>();
        rows = window->activeSelectionModel();
        QTRY_COMPARE(rows->rowCount(), 2);
        qobject_cast<Kivo::Models::ActiveCommsFilter*>(window->activeCommsFilter())->setOpen(true);
        start = up ? 1 : 0;
        // The messages' pop-ups came forward: the user comes back to the window.
        QVERIFY(SceneItems::takeKeyboard(window, view));
        const QQuickItem* row =
            SceneItems::waitForClickable(view, [this, start] { return wholeActiveRow(QString("activeComm%1").arg(start)); });
        QVERIFY(row);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, row->mapToScene(QPointF(30, row->height() / 2)).toPoint());
    } else {
        QVERIFY(click("contactsViewButton"));
        handler = window->findChild<Utils::ContactSelectionHandler*>();
        rows = window->contactSelectionModel();
        start = -1;
        for (int row = 0; row < rows->rowCount() && start < 0; ++row) {
            if (contactNamed("Chiara Rossi") == window->contactSelectionModel()->objectAt(row))
                start = row;
        }
        QVERIFY(start >= 0);
        if (list == "search field") {
            QVERIFY(clickToType("searchField"));
            handler->select(start, Qt::NoModifier);
        } else {
            QVERIFY(click("contact_Chiara Rossi"));
        }
    }
    QTRY_COMPARE(handler->currentIndex(), start);
    if (list != "search field") {
        // The pointer leaves the row before its contact's card comes, which would take the
        // keyboard; the window takes it back if the card came.
        QTest::mouseMove(view, QPoint(1, 1));
        QVERIFY(SceneItems::takeKeyboard(window, view));
    }
    // The next row the selection may stop on, headers passed over.
    int expected = start;
    do {
        expected += up ? -1 : 1;
    } while (expected >= 0 && expected < rows->rowCount() && !handler->isSelectableRow(rows->index(expected, 0)));
    QVERIFY(expected >= 0 && expected < rows->rowCount());

    QTest::keyPress(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(handler->currentIndex(), whenLetGo ? start : expected);
    if (shiftLetGoFirst) {
        QTest::keyRelease(view, Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(handler->currentIndex(), start);
        QTest::keyRelease(view, Qt::Key_Tab, Qt::NoModifier);
    } else {
        QTest::keyRelease(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(handler->currentIndex(), expected);
    QCOMPARE(handler->selection().size(), 1);
    if (list == "search field")
        QVERIFY(item("searchField")->hasActiveFocus());
    handler->clearSelection();
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::enterActsOnWhatEachListHasChosen_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const QList<QPair<const char*, QPair<int, int>>> keys{{"Return", {Qt::Key_Return, Qt::NoModifier}},
                                                          {"keypad Enter", {Qt::Key_Enter, Qt::KeypadModifier}}};
    for (const char* list : {"contacts", "conversation beside a contact", "call in progress", "dial pad"}) {
        for (const auto& [name, key] : keys)
            QTest::newRow(qPrintable(QString("%1, %2").arg(list, name))) << list << key.first << key.second;
    }
}

// Return and the keypad's Enter do the same wherever they are pressed: the default action on
// the contact chosen (also beside a conversation, with Ctrl) or on the number typed; on a call
// in progress they are the tone "#".
void MainWindowTest::enterActsOnWhatEachListHasChosen()
{
    QFETCH(QString, list);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QML::MainWindow* window = main();
    QQuickWidget* view = window->view();
    QVERIFY(click("contactsViewButton"));
    CommunicationSession* bob = list == "call in progress" ? call("Bob Lindqvist") : nullptr;
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(SceneItems::takeKeyboard(window, view));
    const auto clickRow = [view](const QQuickItem* row, Qt::KeyboardModifiers keys) {
        if (!SceneItems::waitUntilClickable(view, row))
            return false;
        QTest::mouseClick(view, Qt::LeftButton, keys, row->mapToScene(QPointF(30, row->height() / 2)).toPoint());
        return true;
    };
    QString called = contactNamed("Dev Patel")->getAddress();
    if (list == "contacts") {
        QVERIFY(click("contact_Dev Patel"));
        QTRY_VERIFY(item("contactList")->hasActiveFocus());
    } else if (list == "conversation beside a contact") {
        QVERIFY(Kivo::Simulation::Control(service()).injectChatMessage(contactNamed("Chiara Rossi")->getAddress(), "Lunch?"));
        QTRY_COMPARE(window->activeSelectionModel()->rowCount(), 1);
        qobject_cast<Kivo::Models::ActiveCommsFilter*>(window->activeCommsFilter())->setOpen(true);
        QVERIFY(SceneItems::takeKeyboard(window, view));
        selectContacts({"Dev Patel"});
        QQuickItem* row = SceneItems::waitForClickable(view, [this] { return wholeActiveRow("activeComm0"); });
        QVERIFY(clickRow(row, Qt::ControlModifier));
        QCOMPARE(window->activeSources()->sources().size(), 1);
        QCOMPARE(window->contactSources()->sources(), QList<QObject*>{contactNamed("Dev Patel")});
        // The message's pop-up, shown late on a slow machine, may have taken the keyboard: the
        // window takes it back, and the key goes where the click left it.
        QTRY_VERIFY(SceneItems::takeKeyboard(window, view) && row->hasActiveFocus());
    } else if (list == "call in progress") {
        QVERIFY(bob);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = activeRow(bob)));
        QVERIFY(clickRow(row, Qt::NoModifier));
        QTRY_VERIFY(row->hasActiveFocus());
    } else {
        called = "+15550177";
        QVERIFY(click("dialpadViewButton"));
        QVERIFY(clickToType("dialpadField"));
        QTest::keyClicks(view, called);
        QCOMPARE(item("dialpadField")->property("text").toString(), called);
    }
    QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (bob) {
        QTRY_COMPARE(bob->getCall()->getTones(), QString("#"));
        QCoreApplication::processEvents();
        QCOMPARE(placed.count(), 0);
    } else {
        QTRY_COMPARE(placed.count(), 1);
        QCOMPARE(placed.first().at(1).toString(), called);
    }
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::historyNamesACallerByAnyOfTheirNumbers_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<bool>("named");
    using Kivo::Contacts::Properties::Key;
    QTest::newRow("three-digit extension") << int(Key::Extension) << "101" << "101" << true;
    QTest::newRow("two digits are no number to know") << int(Key::Extension) << "10" << "10" << false;
    QTest::newRow("work number written with signs") << int(Key::WorkNumber) << "+1 (555) 0171" << "+15550171" << true;
    QTest::newRow("mobile number") << int(Key::MobileNumber) << "+15550172" << "+15550172" << true;
    QTest::newRow("home number") << int(Key::HomeNumber) << "+15550173" << "+15550173" << true;
}

// A call from one of a contact's numbers is the contact's in the history, whichever number it
// is and however it was written down; too short a number names nobody.
void MainWindowTest::historyNamesACallerByAnyOfTheirNumbers()
{
    QFETCH(int, field);
    QFETCH(QString, stored);
    QFETCH(QString, caller);
    QFETCH(bool, named);
    QML::MainWindow* window = main();
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();
    QPointer<Kivo::Contacts::IContact> added;
    QMetaObject::Connection adding = connect(contacts, &Kivo::Contacts::Contacts::contactAdded, this,
                                             [&added](Kivo::Contacts::IContact* contact) { added = contact; });
    const auto removeAdded = qScopeGuard([contacts, &added, adding] {
        disconnect(adding);
        if (added)
            contacts->removeContact(added);
        QTest::qWaitFor([&added] { return !added; });
    });
    Kivo::Contacts::IContact* draft = contacts->createTemporaryContact(this);
    draft->setProperty(Kivo::Contacts::Properties::DisplayName, QString("Reception Desk"));
    draft->setProperty(Kivo::Contacts::Properties::Key(field), stored);
    contacts->addContact(draft, false, false);
    QTRY_VERIFY(added);

    QSignalSpy logged(&service(), &Kivo::Simulation::Service::callLogAdded);
    Kivo::Simulation::Control control(service());
    const int id = control.injectIncomingCall(caller);
    QVERIFY(id != 0);
    QTRY_VERIFY(window->activeCommsModel()->rowCount() > 0);
    QVERIFY(control.injectRemoteHangUp(id));
    QTRY_COMPARE(window->activeCommsModel()->rowCount(), 0);
    QTRY_COMPARE(logged.count(), 1);
    const QString entryId = logged.first().first().value<Kivo::Simulation::CallLogRecord>().id;
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab1"));
    QQuickItem* row = historyRow(entryId);
    QVERIFY(row);
    const QString shown = SceneItems::named(row, "historyName")->property("text").toString();
    QVERIFY2(shown.contains(named ? QString("Reception Desk") : caller), qPrintable(shown));
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::defaultCallTypeIsWhatEnterStarts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("video");
    QTest::newRow("video call") << "Video Call" << true;
    QTest::newRow("call") << "Call" << false;
}

// The call type chosen under "Default Call Type" is what Enter on a chosen contact starts.
void MainWindowTest::defaultCallTypeIsWhatEnterStarts()
{
    QFETCH(QString, type);
    QFETCH(bool, video);
    QML::MainWindow* window = main();
    QVERIFY(m_App.defaultCallActionProvider() && m_App.defaultCallActionProvider()->menu());
    const auto choose = [this](const QString& text) {
        for (QAction* choice : m_App.defaultCallActionProvider()->menu()->actions()) {
            if (choice->text() == text) {
                choice->trigger();
                return true;
            }
        }
        qWarning() << "No default call type reads" << text;
        return false;
    };
    const auto plainCallsAgain = qScopeGuard([choose] { choose("Call"); });
    QVERIFY(choose(type));
    QVERIFY(click("contactsViewButton"));
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    QVERIFY(click("contact_Dev Patel"));
    QTRY_VERIFY(item("contactList")->hasActiveFocus());
    QTest::keyClick(window->view(), Qt::Key_Return);
    QTRY_COMPARE(placed.count(), 1);
    QCOMPARE(placed.first().at(1).toString(), contactNamed("Dev Patel")->getAddress());
    QCOMPARE(placed.first().at(2).toBool(), video);
}

void MainWindowTest::hoverCardTellsAMessagesKind_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<QString>("kind");
    using Entry = Kivo::Models::TimelineEntry;
    QTest::newRow("voice message") << int(Entry::Audio) << qint64(0) << "Voice, ";
    QTest::newRow("video message") << int(Entry::Video) << qint64(0) << "Video, ";
    QTest::newRow("fax with its size") << int(Entry::Fax) << qint64(48211) << "Fax, ";
    QTest::newRow("fax of no known size") << int(Entry::Fax) << qint64(0) << "Fax";
}

// The hover card of a history entry of the mailbox tells its kind, with the length of a message
// and the size of a fax where the service tells it.
void MainWindowTest::hoverCardTellsAMessagesKind()
{
    QFETCH(int, subType);
    QFETCH(qint64, fileSize);
    QFETCH(QString, kind);
    QML::MainWindow* window = main();
    QVERIFY(SceneItems::takeKeyboard(window, window->view()));
    Kivo::Models::TimelineEntry::Data data;
    data.entryId = "vm-card";
    data.type = Kivo::Models::TimelineEntry::VoiceMail;
    data.subType = subType;
    data.remote = "+15550126";
    data.time = QDateTime::currentDateTime();
    data.durationSeconds = 75;
    data.fileSize = fileSize;
    Kivo::Models::TimelineEntryVoiceMail entry(data);
    QML::ContactMouseOver* card = window->contactMouseOver();
    card->showItem(QVariant::fromValue<QObject*>(&entry), window->geometry().center(), false);
    const auto hideCard = qScopeGuard([card] { card->hide(); });
    QTRY_VERIFY(card->isVisible());
    const QString shown = SceneItems::named(card->rootObject(), "entryKind")->property("text").toString();
    QVERIFY2(kind.endsWith(", ") ? shown.startsWith(kind) && shown.length() > kind.length() : shown == kind, qPrintable(shown));
}

// Scrolled, the history's rows stay inside their list: the tabs and the mailbox above it show as
// they were.
void MainWindowTest::historyRowsStayInsideTheirList()
{
    QML::MainWindow* window = main();
    QQuickWidget* view = window->view();
    QVERIFY(click("historyViewButton"));
    QVERIFY(click("historyTab2"));
    QTRY_VERIFY(window->historySelectionModel()->rowCount() > 0 && item("historyEntry0"));
    QVERIFY(SceneItems::waitUntilClickable(view, item("historyEntry0")));
    // The pointer away, so that no row is shaded under it.
    QTest::mouseMove(view, QPoint(1, 1));
    QQuickItem* list = item("historyList");
    const QQuickItem* tabs = item("historyTabs");
    const QPointF top = tabs->mapToScene(QPointF(0, 0));
    const QRect above = QRectF(top, QPointF(top.x() + tabs->width(), list->mapToScene(QPointF(0, 0)).y())).toRect();
    QVERIFY(above.height() > 30);
    // Drawn alike twice in a row: what the tab's click set going has come to rest.
    QImage before;
    QTRY_VERIFY([&] {
        const QImage now = view->grabFramebuffer().copy(above);
        const bool still = now == before;
        before = now;
        return still;
    }());
    list->setProperty("contentY", 25);
    const auto scrollBack = qScopeGuard([list] { list->setProperty("contentY", 0); });
    QCOMPARE(view->grabFramebuffer().copy(above), before);
    QVERIFY(click("contactsViewButton"));
}

void MainWindowTest::activeRowCountsUnreadMessages_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("count");
    QTest::newRow("one") << 1 << "1";
    QTest::newRow("nine") << 9 << "9";
    QTest::newRow("ten") << 10 << "9+";
}

// A conversation's row counts the messages not read yet in a bold badge, up to nine: the one
// that started it among them.
void MainWindowTest::activeRowCountsUnreadMessages()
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

#include "tst_main_window.moc"
