#include "journey/user.h"

#include "Dialogs/call_center_agent_dialog.h"
#include "Dialogs/delete_room_dialog.h"
#include "Widgets/Conference/xmpp_password_dialog.h"
#include "Dialogs/location_publish.h"
#include "Dialogs/message_window.h"
#include "Dialogs/password_change_notification.h"
#include "Dialogs/preferences_window.h"
#include "Dialogs/team_telephony_close_dialog.h"
#include "Widgets/Custom/video_call.h"
#include "Widgets/Notifications/notification.h"
#include "Widgets/Conference/xmpp_password_dialog.h"
#include "Widgets/group_name_input.h"
#include "common/constants.h"
#include "libqml/components/Xmpp/xmpp_debug_console.h"
#include "libqml/components/about/about.h"
#include "libqml/components/blf_window/blf_window.h"
#include "libqml/components/call_debug/call_debug_window.h"
#include "libqml/components/callsettings/call_settings.h"
#include "libqml/components/contactcard/contact_card.h"
#include "libqml/components/contactmouseover/contact_mouse_over.h"
#include "libqml/components/connector_notification/connector_notification.h"
#include "libqml/components/communications_window/communication_window_dialpad.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/notifications/communication_notification.h"
#include "libqml/components/notifications/notifications_widget.h"
#include "libqml/components/notifications/webcollab_sharing_notification.h"
#include "libqml/components/eula/eula_dialog.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/components/notifications/communication_notification.h"
#include "libqml/components/presence_rules_window/presence_rules_window.h"
#include "libqml/components/presencerequest/presence_request_dialog.h"
#include "Providers/factory.h"
#include "Utils/communications_window_manager.h"
#include "Utils/desktop_opener.h"
#include "Utils/file_utils.h"
#include "Utils/string_helper.h"
#include "Utils/contact_selection_handler.h"
#include "Utils/timeline_selection_handler.h"
#include "Utils/windowmanager.h"
#include "Providers/menu_action_provider.h"
#include "libqml/items/viewsharezyn.h"
#include "web/webview.h"
#include "libqml/window/qml_view.h"
#include "support/application_test.h"
#include "support/config_patch.h"
#include "support/desk_phone_addin.h"
#include "support/fake_desktop_opener.h"
#include "support/placed_call.h"
#include "support/answer_when_shown.h"
#include "Models/Chat/message_model.h"
#include "support/shown_windows.h"
#include "support/url_catcher.h"
#include "support/user_settings.h"
#include "tray.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/Client.h>
#include <Kivo/ConfigContainer.h>
#include <Kivo/Controllers/ChatInterface.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Controllers/FtController.h>
#include <Kivo/Data/FTAdapter.h>
#include <Kivo/Models/FTModel.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/Models/Timeline.h>
#include <Kivo/Models/TimelineFilter.h>
#include <Kivo/Data/CommsSessionParticipant.h>
#include <Kivo/Models/CommsSessionParticipants.h>
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Client.h>
#include <Kivo/Settings.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <QTimer>
#include <QWebFrame>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>

#include <unistd.h>

using Journey::User;
using TestSupport::UrlCatcher;

namespace {

// Names the data folder of a first run to the same test program started again: the
// restarted program finds there what the first run kept.
constexpr const char* RestartDataVariable = "TELVARION_JOURNEY_RESTART_DATA";
// Which of the later runs a restart is.
constexpr const char* RestartRunVariable = "TELVARION_JOURNEY_RESTART_RUN";
constexpr const char* RestartedRun = "restarted";
constexpr const char* DisclosureRun = "disclosure";
constexpr const char* NewVersionRun = "new version";

// A communications window's Options, then the entries of the menu it opens.
bool chooseOption(QWidget* window, const QStringList& entries)
{
    return User::clickInPane(window, "optionsButton") && User::choose(entries);
}

// The footer's End Call: the conversation's call button while a call is up.
bool endCall(QWidget* window)
{
    return User::clickInPane(window, "actionButton4");
}

} // namespace

// The steps every path shares, taken as the user takes them.
class JourneyBase : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

protected:
    QML::LoginWindow* shownLoginWindow()
    {
        QML::LoginWindow* login = m_App.loginWindow();
        return login && login->isVisible() ? login : nullptr;
    }

    QML::MainWindow* shownMainWindow()
    {
        QML::MainWindow* main = m_App.mainWindow();
        return main && main->isVisible() ? main : nullptr;
    }

    static Dialogs::MessageWindow* shownMessage()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* message = qobject_cast<Dialogs::MessageWindow*>(widget); message && message->isVisible())
                return message;
        }
        return nullptr;
    }

    static Dialogs::PreferencesWindow* shownPreferences() { return shownWindow<Dialogs::PreferencesWindow>(); }

    // Answers each question shown while it listens as `answer` does, and keeps the titles asked:
    // a path that should ask nothing shows what it asked instead of waiting on it.
    struct QuestionsAsked
    {
        QStringList titles;
        QTimer poll;

        explicit QuestionsAsked(const std::function<void(Dialogs::MessageWindow*)>& answer)
        {
            QObject::connect(&poll, &QTimer::timeout, [this, answer] {
                if (Dialogs::MessageWindow* question = shownMessage()) {
                    titles << question->windowTitle();
                    answer(question);
                }
            });
            poll.start(10);
        }
    };

    static void closeQuestion(Dialogs::MessageWindow* question) { question->close(); }

    // "Preferences..." chosen from the main window's menu.
    bool choosePreferencesFromTheMenu()
    {
        QML::MainWindow* main = shownMainWindow();
        return main && User::activate(main) && User::click(main, "optionsButton") && User::choose({"Preferences..."});
    }

    // A click on the tab of that text in the window's tab bar.
    static bool clickTab(QWidget* window, const QString& text)
    {
        QTabBar* bar = window->findChild<QTabWidget*>()->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == text) {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
                return true;
            }
        }
        qWarning() << "No tab reads" << text;
        return false;
    }

    static bool clickButton(QWidget* window, const QString& text)
    {
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->text() == text && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        qWarning() << "No button reads" << text;
        return false;
    }

    // Kept above other programs' windows by the window system.
    static bool keptOnTop(const QWidget* window)
    {
        return window && window->windowHandle() && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }

    // The team window shown and kept on top for a step of the journey; the guard puts the
    // preferences back as the user had them.
    auto teamWindowOnTopForAWhile()
    {
        const Kivo::Settings settings(Kivo::Settings::UserSettings);
        const bool shown = settings.value(Constants::SettingsKey::ShowTeamTelephonyWindow, true).toBool();
        const bool onTop = settings.value(Constants::SettingsKey::TeamTelephonyWindowAlwaysOnTop, true).toBool();
        setTeamWindow(true, true);
        return qScopeGuard([this, shown, onTop] { setTeamWindow(shown, onTop); });
    }

    // The preferences from the menu: the team window shown or not, on top or not; Preferences
    // itself never on top.
    void setTeamWindow(bool shown, bool onTop)
    {
        QVERIFY(choosePreferencesFromTheMenu());
        QPointer<Dialogs::PreferencesWindow> preferences;
        QTRY_VERIFY((preferences = shownPreferences()));
        QVERIFY(!keptOnTop(preferences));
        QVERIFY(User::activate(preferences));
        QVERIFY(clickTab(preferences, "General"));
        for (const auto& [name, wanted] : {std::make_pair("showTeamTelephonyWindow", shown),
                                           std::make_pair("teamTelephonyWindowAlwaysOnTop", onTop)}) {
            auto* box = preferences->findChild<QCheckBox*>(name);
            QVERIFY2(box, name);
            if (box->isChecked() != wanted)
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
            QCOMPARE(box->isChecked(), wanted);
        }
        QCOMPARE(preferences->findChild<QCheckBox*>("teamTelephonyWindowAlwaysOnTop")->text(),
                 QString("Set to be Always on Top"));
        QVERIFY(clickButton(preferences, "OK"));
        QTRY_VERIFY(!preferences);
    }

    // The one shown window of that kind, or null.
    template <typename T>
    static T* shownWindow()
    {
        const QList<T*> windows = TestSupport::shownWindows<T>();
        return windows.size() == 1 ? windows.first() : nullptr;
    }

    // The signed-in user's supplementary service as the service keeps it.
    static Kivo::Simulation::SupplementaryServiceRecord supplementaryService(int id)
    {
        const Kivo::Simulation::AccountServices account = service().servicesOf(DemoUser);
        for (const auto& record : *account.supplementary) {
            if (record.id == id)
                return record;
        }
        return {};
    }

    // The conversations' list stands at its full height: its rows stay where they are drawn.
    static bool activeListSettled(QML::Window* main)
    {
        const QQuickItem* pane = User::item(main, "activeCommunications");
        if (!pane)
            return false;
        const qreal full = qMin(pane->property("maximumHeight").toReal(),
                                pane->property("headerHeight").toReal()
                                    + pane->property("shown").toReal() * pane->property("rowHeight").toReal() + 1);
        return qFuzzyCompare(pane->height(), full);
    }

    // The conversations' list holds its one row, opened and at rest, ready for the pointer.
    static bool openActiveListOfOne(QML::Window* main)
    {
        QQuickItem* active = nullptr;
        if (!QTest::qWaitFor([&] {
                return (active = User::item(main, "activeCommunications")) && active->property("total").toInt() == 1;
            }))
            return false;
        if (!active->property("open").toBool() && !User::click(main, "activeCommsHeader"))
            return false;
        return QTest::qWaitFor([main] { return activeListSettled(main) && User::item(main, "activeComm0"); });
    }

    // The question of a link that would call, answered with Call: the call it named goes out
    // and opens its window; the far end hangs up and the window is closed.
    void callAsTheLinkAsked(Dialogs::MessageWindow* question, const QSignalSpy& calls, const QString& number)
    {
        QVERIFY(User::activate(question));
        QVERIFY(clickButton(question, "Call"));
        QTRY_VERIFY(!shownMessage());
        QTRY_COMPARE(calls.count(), 1);
        QCOMPARE(calls.first().mid(1), TestSupport::audioCallTo(number));
        QPointer<QML::CommunicationsWindow> window;
        QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
        QTRY_COMPARE(service().calls().size(), 1);
        QVERIFY(Kivo::Simulation::Control(service()).injectRemoteHangUp(service().calls().first().id));
        QTRY_VERIFY(service().calls().isEmpty());
        QTRY_VERIFY(!window || (window->session() && !window->session()->getCall()));
        if (window)
            QVERIFY(User::closeFromFrame(window));
        QTRY_VERIFY(!window);
    }

    // Every conversation has ended and their list has closed: the lists under it stand still.
    bool noConversationsLeft(QML::Window* main) const
    {
        return m_App.session() && m_App.session()->commsSessionController()->commsList().isEmpty()
               && !User::item(main, "activeCommunications");
    }

    // The item has the caret and the keys go to it.
    static bool hasKeyboardFocus(QML::Window* window, const QString& name)
    {
        const QQuickItem* field = User::item(window, name);
        return field && field->hasActiveFocus() && QApplication::focusWidget() == window->view();
    }

    // Ctrl+Q in the main window, while the event loop runs as in the program: the loop ends
    // with code 0 once the session is closed. Ends the application of this run.
    void exitWithCtrlQ()
    {
        QML::MainWindow* main = shownMainWindow();
        QVERIFY(main);
        QVERIFY(User::activate(main));
        runUntilQuit([main] { QTimer::singleShot(0, main, [] { User::press(Qt::Key_Q, Qt::ControlModifier); }); });
    }

    // The desktop session ends (log-out, shut-down) and sends its SIGTERM: the program quits as
    // Ctrl+Q has it do. Ends the application of this run.
    void quitAtTheEndOfTheDesktopSession()
    {
        QVERIFY(shownMainWindow());
        runUntilQuit([] { QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); }); });
    }

    // `start` has the application quit once its event loop runs; the loop ends with code 0 once
    // the session is closed.
    void runUntilQuit(const std::function<void()>& start)
    {
        start();
        // A loop still running after a while has not quit.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(20000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!service().isSignedIn());
        QVERIFY(!m_App.session());
        QVERIFY(!m_App.mainWindow());
    }

    // Where the screenshots of a run for people to look at go (TELVARION_JOURNEY_SCREENSHOTS),
    // taken from the screen as drawn where there is one; nothing without the variable.
    static void screenshot(QWidget* window, const QString& name)
    {
        const QString folder = QString::fromLocal8Bit(qgetenv("TELVARION_JOURNEY_SCREENSHOTS"));
        if (folder.isEmpty())
            return;
        // Not a wait for the program: the picture shows what settled on the screen.
        QTest::qWait(500);
        QScreen* screen = window->screen();
        const QPixmap picture = QGuiApplication::platformName() == "offscreen"
                                    ? window->grab()
                                    : screen->grabWindow(0, window->x(), window->y(), window->frameGeometry().width(),
                                                         window->frameGeometry().height());
        picture.save(folder + '/' + name + ".png");
    }

    // Sign Out from the main window's options, then Return in the login window, whose
    // remembered password waits there: the new main window, or null.
    QML::MainWindow* signOutAndInAgain()
    {
        QPointer<QML::MainWindow> main = shownMainWindow();
        if (!main || !User::activate(main) || !User::click(main, "optionsButton") || !User::choose({"Sign Out"})
            || !QTest::qWaitFor([&] { return !main && !service().isSignedIn() && shownLoginWindow(); }))
            return nullptr;
        QML::LoginWindow* login = shownLoginWindow();
        if (!User::activate(login) || login->password().isEmpty() || !User::press(Qt::Key_Return)
            || !QTest::qWaitFor([this] { return shownMainWindow() != nullptr; }))
            return nullptr;
        return shownMainWindow();
    }

    // The one pop-up shown, or null.
    static QML::CommunicationNotification* popup() { return shownWindow<QML::CommunicationNotification>(); }

    // A click on the named item of a pop-up, where it shows.
    static bool clickInPopup(QML::CommunicationNotification* shown, const QString& name)
    {
        return SceneItems::clickFound(shown, [shown, &name] { return SceneItems::shownNamed(shown->rootObject(), name); });
    }

    // The chat with a contact opened from the contact's menu in the main window, once its
    // window shows the chat; null when it does not come.
    QML::CommunicationsWindow* chatFromContactMenu(const QString& name)
    {
        QML::MainWindow* main = shownMainWindow();
        const QString contact = "contact_" + name;
        if (!main || !User::activate(main) || !User::click(main, "contactsViewButton")
            || !QTest::qWaitFor([&] { return User::item(main, contact) != nullptr; }) || !User::rightClick(main, contact)
            || !User::choose({"Chat"}))
            return nullptr;
        QML::CommunicationsWindow* chat = nullptr;
        const bool shown = QTest::qWaitFor([&chat] {
            chat = shownWindow<QML::CommunicationsWindow>();
            return chat && chat->session() && chat->session()->chatActive();
        });
        return shown ? chat : nullptr;
    }

    // The chat that just arrived, as the user takes it: a click on its pop-up, or its window
    // when it came without one. Null when neither shows.
    static QML::CommunicationsWindow* answeredChat()
    {
        QML::CommunicationsWindow* chat = nullptr;
        const auto popups = [] { return TestSupport::shownWindows<QML::CommunicationNotification>(); };
        if (!QTest::qWaitFor([&chat, &popups] { return (chat = shownWindow<QML::CommunicationsWindow>()) || !popups().isEmpty(); }))
            return nullptr;
        if (!chat) {
            QML::CommunicationNotification* popup = popups().first();
            SceneItems::click(popup, popup->rootObject());
            static_cast<void>(QTest::qWaitFor([&chat] { return (chat = shownWindow<QML::CommunicationsWindow>()); }));
        }
        return chat;
    }

    // The chat window's page, as the user sees it.
    // The object name of the history's row that shows the entry of that id, once shown.
    static QString historyRowOf(QML::MainWindow* main, const QString& entryId)
    {
        QString name;
        static_cast<void>(QTest::qWaitFor([&] {
            const QQuickItem* row = SceneItems::find(main->view()->rootObject(), [&entryId](const QQuickItem* item) {
                const QObject* entry = item->property("entry").value<QObject*>();
                return item->objectName().startsWith("historyEntry") && SceneItems::shown(item) && entry
                       && entry->property("entryId").toString() == entryId;
            });
            name = row ? row->objectName() : QString();
            return !name.isEmpty();
        }, 15000));
        if (name.isEmpty())
            qWarning() << "No history row shows the entry" << entryId;
        return name;
    }

    // The object name of the team window's row that shows the named member.
    static QString blfRowOf(QML::BlfWindow* team, const QString& name)
    {
        const QQuickItem* row = SceneItems::find(team->view()->rootObject(), [&name](const QQuickItem* item) {
            const QObject* contact = item->property("rowContact").value<QObject*>();
            return item->objectName().startsWith("blfRow") && contact
                   && contact->property("displayName").toString() == name;
        });
        return row ? row->objectName() : QString();
    }

    static QQuickWidget* chatPane(QML::CommunicationsWindow* window)
    {
        return window->findChild<QQuickWidget*>("ChatWidget");
    }

    static QDeclarativeWebView2* chatPage(QML::CommunicationsWindow* window)
    {
        return chatPane(window)->rootObject()->findChild<QDeclarativeWebView2*>("chatView");
    }

    static QString chatPageText(QML::CommunicationsWindow* window)
    {
        return chatPage(window)->page()->mainFrame()->evaluateJavaScript("document.body.innerText").toString();
    }

    // The far end's lines on the chat page.
    static int remoteLines(QML::CommunicationsWindow* window)
    {
        return chatPage(window)->page()->mainFrame()
            ->evaluateJavaScript("document.getElementsByClassName('remote_content').length")
            .toInt();
    }

    // The mouse wheel turned one notch up (or down) over the middle of the chat page.
    static bool wheelOverChatPage(QML::CommunicationsWindow* window, bool up)
    {
        if (!User::activate(window))
            return false;
        QDeclarativeWebView2* page = chatPage(window);
        QQuickWidget* pane = chatPane(window);
        const QPoint position = page->mapToScene(QPointF(page->width() / 2, page->height() / 2)).toPoint();
        QTest::mouseMove(pane, position);
        QWheelEvent wheel(QPointF(position), QPointF(pane->mapToGlobal(position)), QPoint(), QPoint(0, up ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane, &wheel);
        return true;
    }

    // A click on the first element of the page that the selector finds, where it is drawn.
    static bool clickInChatPage(QML::CommunicationsWindow* window, const QString& selector)
    {
        QDeclarativeWebView2* page = chatPage(window);
        const QString script = QStringLiteral(
            "(function() { var e = document.querySelector('%1'); if (!e) return null; e.scrollIntoView(false);"
            " var r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                   .arg(selector);
        const QVariantList centre = page->page()->mainFrame()->evaluateJavaScript(script).toList();
        if (centre.size() != 2) {
            qWarning() << "The chat page shows nothing like" << selector;
            return false;
        }
        if (!User::activate(window))
            return false;
        QQuickWidget* pane = chatPane(window);
        static_cast<void>(pane->grabFramebuffer());
        const QPoint position = page->mapToScene(QPointF(centre.at(0).toDouble(), centre.at(1).toDouble())).toPoint();
        QTest::mouseMove(pane, position);
        QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, position);
        return true;
    }
};

// A new user's first session, as issue after issue extends it: each step starts where the
// one before ended. New paths go before exitsWithCtrlQ, which ends the application.
class JourneyTest : public JourneyBase
{
    Q_OBJECT

public:
    using JourneyBase::JourneyBase;

private slots:
    void initTestCase();
    void cleanup();
    void newUserAcceptsTheAgreement();
    void signsInWithTabBetweenTheFields();
    void signsOutWithTheMainWindowsButton();
    void cancelsASignInThatTakesLong();
    void mistypedPasswordIsToldAndTypedAgain();
    void preferencesBeforeSignInOfferTheProxy();
    void signsInAgainWithReturnRememberingThePassword();
    void closedMainWindowComesBackWithASecondStart();
    void f1OpensTheHelpOfTheView();
    void choosesARingSignalInPreferencesFromTheMenu();
    void changesServiceSettingsFromTheMenu();
    void addsCallsAndEditsContactsAndAnswersPresenceRequests();
    void changesAndClearsTheProfilePhoto();
    void chatsWithAContactBothWays();
    void takesIncomingCallsFromThePopup();
    void findsCallsAndJoinsContactsInTheMainWindow();
    void picksUpATeamMembersCallFromTheTeamTelephonyWindow();
    void callOpensItsWindowWithItsPanes();
    void usesTheFooterDuringACall();
    void groupChatShowsParticipantsAndTakesADroppedFile();
    void entersARoomFromTheRoomsList();
    void usesTheMainWindowsMenus();
    void takesWhatTheSimulatedServiceIsToldToSend();
    void getsAnAnswerFromAColleagueInAChat();
    void viewsAColleaguesDesktopShare();
    void sendsAFileWithSendFile();
    void aColleaguePicksUpTheUsersCall();
    void setsTheStatusNoteAndLocationAndHoversAContact();
    void seesAFailedDeletionAndSwitchesTheTeamWindowOff();
    void aLinkThatWouldCallAsksFirst();
    void chatsDuringACallAndEndsTheCallFromTheFooter();
    void hidesAChatAndBringsItBack();
    void sendsAFileWithTheChatPanesSendFile();
    void opensTheCallDebugWindowWithCtrlD();
    void searchesByPartOfANameAndReadsALongChat();
    void transfersACallToAContactFoundByName();
    void answersAVideoCallAndHangsUpFromTheFooter();
    void seesHostileNamesAsTheyWereTyped();
    void opensAChatFromItsPopupAtItsNewestMessage();
    void seesTheBannerACallsRunningTimeAndPlaysAVoiceMailFromItsMenu();
    void isToldWhatTheServiceRefusedInTheSettings();
    void answersAColleaguesCallInTheirChatOnScreen();
    void pastesAMessageTooLongToSendAndShortensIt();
    // Last before leaving: every later text would be German until it switches back.
    void switchesTheLanguageAndEveryWindowFollows();
    void opensTheTeamPortalOfTheWebButton();
    void callsForAnExecutiveAndHandsAnExecutivesCallOn();
    void aNewColleagueAsksToSeeThePresenceAfterTheNextSignIn();
    void updatesTheEmergencyAddressAndAnswersTheDisclosure();
    void aLinkThatOnlyOpensARoomLeavesTheQuestionToCall();
    void answersTwoCallsThatRingWhileConfirmCallAsks();
    void declinesACallOfABurstAndReadsTheMessageThatCameWithIt();
    void isToldWhatToOpenWithoutABrowser();
    void picksASearchResultWithTheKeysAndCallsItWithEnter();
    void changesNothingInAContactListOfAnotherVersion();
    void callsWhatIsChosenWithEnterAndBringsACallForward();
    void seesAHeldTeamLineAndTheQuestionsBesideTheTeamWindow();
    void usesTheKeysOnTheConversationsList();
    void opensAFileOfferedAfterAMessageFromItsPopUpAndDeclinesIt();
    void readsWhichGuestsOfMyRoomLeftAndWhichWereDismissed();
    void entersARoomOnAnInvitationFromItsPopup();
    void watchesARoomOwnersShareIsSentOutAndJoinsAgain();
    void keepsOnlyTheTeamWindowOnTopAndTakesItOffTheTop();
    void countsEveryUnreadMessageAndCallsAClickedNumberWhenAsked();
    void stepsBackWithShiftTabAndParksACallFromItsRow();
    void waitsWhileTheFarEndHoldsTheCallAndHangsUpAfter();
    void keepsEveryQuestionInViewBesideTheTeamWindow();
    void letsTheDeskPhoneInAndItsKeysActOnTheCallTakenBack();
    void typesNoNumberOnTheDialPadDuringACallAndIsOfferedNoCall();
    void aRequestLeftUnansweredAsksAgainAtTheNextSignIn();
    void aRequestArrivingAsTheSessionOpensIsListedOnceBesideTheWaitingOnes();
    void readsAMessageHeldWhileTheChatWasDownInItsPlace();
    void takesBobBackOverChiaraAndTheDeskPhoneMutesHimWhileDevRings();
    void mutesAndHoldsOnTheDeskPhoneWhileTheCallItDialsAsksFirst();
    void leavesAQuestionWhereTheUserPutsIt();
    void aPresenceRequestReopensWhereTheUserLeftIt();
    void turnsTheDeskPhoneDownAndEnablesItInPreferences();
    void retrievesAParkedCallAndPullsACallFromTheOptionsMenu();
    void keepsAContactWhenEnterAnswersTheQuestionToRemoveIt();
    void entersAContactsRoomFromTheContactsMenu();
    void isToldWhereToWriteWithoutAMailProgram();
    void isToldWhereToWriteToBobWhenTheDesktopOpenerFails();
    void joinsBobsRoomAtTheBridgeNumberOfAContactAndItStaysBobs();
    void stepsThroughTheContactsWithTabAndBacktab();
    void opensMyRoomsMenuFromItsRowAmongTheRooms();
    void viewsTheProfileOfARoomsParticipantFromTheirMenu();
    void showsTheDesktopInAWebCollaborationAndCopiesItsLink();
    void exitsWithCtrlQ();
    void restartFillsThePasswordAndSignsInAutomatically();

private:
    // Bob calls and the user answers from the pop-up, then Chiara calls and the user answers
    // too, saying Yes to holding Bob's call: true once Chiara's window shows her call and Bob's
    // shows his on hold, with both windows in `bobs` and `chiaras`.
    bool answerBobThenChiara(QPointer<QML::CommunicationsWindow>& bobs, QPointer<QML::CommunicationsWindow>& chiaras);
};

// One command to the client's simulated service, as TelvarionSimulate sends it from a shell;
// the answer's result line. Anything but "ok: " is told on stderr, since the callers only
// check for it. The server answers in this process's event loop, which a busy machine under
// the sanitizers keeps from it for seconds now and then.
static QString simulate(const QString& command)
{
    constexpr int Deadline = 20000;
    QLocalSocket socket;
    socket.connectToServer(Kivo::Simulation::CommandSocket::defaultName());
    QString result;
    if (!socket.waitForConnected(Deadline)) {
        result = QStringLiteral("no client: ") + socket.errorString();
    } else {
        socket.write(command.toUtf8() + '\n');
        const bool answered = QTest::qWaitFor(
            [&socket, &result] {
                while (result.isEmpty() && socket.canReadLine()) {
                    const QString line = QString::fromUtf8(socket.readLine()).trimmed();
                    if (line.startsWith("ok: ") || line.startsWith("error: "))
                        result = line;
                }
                return !result.isEmpty();
            },
            Deadline);
        if (!answered)
            result = QStringLiteral("no answer within %1 ms").arg(Deadline);
    }
    if (!result.startsWith("ok: "))
        std::fprintf(stderr, "TelvarionSimulate %s: %s\n", qPrintable(command), qPrintable(result));
    return result;
}

bool JourneyTest::answerBobThenChiara(QPointer<QML::CommunicationsWindow>& bobs, QPointer<QML::CommunicationsWindow>& chiaras)
{
    QSignalSpy created(m_App.session()->commsSessionController(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    const auto windowOf = [this, &created](int index) -> QML::CommunicationsWindow* {
        if (created.count() <= index)
            return nullptr;
        auto* session = created.at(index).first().value<Kivo::Controllers::CommunicationSession*>();
        QML::CommunicationsWindow* window = m_App.communicationsWindowManager()->getWindow(session);
        return window && window->isVisible() ? window : nullptr;
    };
    const auto answer = [](const QString& caller) {
        return simulate("call " + caller).startsWith("ok: ") && QTest::qWaitFor([] { return popup() != nullptr; })
            && clickInPopup(popup(), "answerAudioButton");
    };
    const auto status = [](QML::CommunicationsWindow* window) { return User::paneText(window, "callStatus"); };
    if (!answer("bob") || !QTest::qWaitFor([&] { return (bobs = windowOf(0)) && status(bobs) == "Call Active"; })
        || !answer("chiara") || !QTest::qWaitFor([] { return shownMessage() != nullptr; })
        || !clickButton(shownMessage(), "Yes"))
        return false;
    return QTest::qWaitFor([&] {
        return (chiaras = windowOf(1)) && status(chiaras) == "Call Active" && status(bobs) == "On Hold";
    });
}

void JourneyTest::initTestCase()
{
    ApplicationTest::initTestCase();
    service().setLatency(1);
}

static bool chooseLanguage(QML::MainWindow* main, const QString& preferencesEntry, const QString& language);

// Each function starts where the one before ended; one that failed stopped anywhere, and what
// it left open would fail every function after it. Put away here, one fault shows as one
// failure: its calls end, its menus, boxes, pop-ups and other windows close, and the main
// window comes back in front, in English and not on top.
void JourneyTest::cleanup()
{
    if (!QTest::currentTestFailed())
        return;
    QStringList putAway;
    for (int open = 0; open < 5 && QApplication::activePopupWidget(); ++open) {
        putAway << "a menu";
        QApplication::activePopupWidget()->close();
    }
    if (Kivo::Sessions::SessionManagerBase* session = m_App.session()) {
        for (Kivo::Controllers::CommunicationSession* conversation : session->commsSessionController()->commsList()) {
            putAway << "the conversation " + conversation->key();
            conversation->close();
        }
    }
    Kivo::Simulation::Control control(service());
    for (const Kivo::Simulation::Call& call : service().calls()) {
        putAway << "the call with " + call.remote;
        control.injectRemoteHangUp(call.id);
    }
    const auto others = [this] {
        QList<QWidget*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget != m_App.mainWindow() && widget != m_App.loginWindow()
                && !qobject_cast<QML::BlfWindow*>(widget))
                shown << widget;
        }
        return shown;
    };
    for (QWidget* window : others()) {
        putAway << QStringLiteral("%1 \"%2\"").arg(window->metaObject()->className(), window->windowTitle());
        window->close();
    }
    const bool quiet = QTest::qWaitFor([this, &others] {
        const Kivo::Sessions::SessionManagerBase* session = m_App.session();
        return others().isEmpty() && service().calls().isEmpty()
               && (!session || session->commsSessionController()->commsList().isEmpty());
    });
    QML::MainWindow* main = m_App.mainWindow();
    if (main && m_App.session()) {
        if (!main->isVisible())
            main->showAndActivate();
        User::activate(main);
        if (Kivo::Settings(Kivo::Settings::UserSettings).value(Constants::SettingsKey::MainWindowAlwaysOnTop).toBool())
            m_App.menuActionProvider()->action(Constants::MenuAction::AlwaysOnTop)->trigger();
        const QString preferences =
            m_App.menuActionProvider()->action(Constants::MenuAction::Preferences)->text().remove('&');
        if (preferences != "Preferences...")
            chooseLanguage(main, preferences, "English");
    }
    std::fprintf(stderr, "After the failure, put away: %s%s\n",
                 putAway.isEmpty() ? "nothing" : qPrintable(putAway.join(", ")),
                 quiet ? "" : " (and still not all of it gone)");
}

void JourneyTest::newUserAcceptsTheAgreement()
{
    QML::EulaDialog* agreement = QML::EulaDialog::existing();
    QVERIFY(agreement && agreement->isVisible());
    QVERIFY(!shownLoginWindow());
    // A second start brings the agreement forward: the login window waits for the answer.
    emit m_App.messageReceived("activate!");
    QVERIFY(!shownLoginWindow());
    QVERIFY(agreement->isVisible());

    // The first "I Agree" shows the end of the text, the second accepts.
    QVERIFY(User::click(agreement, "agreeButton"));
    QVERIFY(!shownLoginWindow());
    QVERIFY(User::click(agreement, "agreeButton"));
    QTRY_VERIFY(shownLoginWindow());
    QTRY_VERIFY(!QML::EulaDialog::existing());
}

void JourneyTest::signsInWithTabBetweenTheFields()
{
    QML::LoginWindow* login = shownLoginWindow();
    QVERIFY(login);
    QVERIFY(User::activate(login));
    // The caret waits in the user name: typing goes there without a click.
    QVERIFY(User::type("alice"));
    QVERIFY(User::press(Qt::Key_Tab));
    QVERIFY(hasKeyboardFocus(login, "passwordField"));
    QVERIFY(User::type(DemoPassword));
    // What was typed landed where it was shown: the name in the name, the password hidden.
    QCOMPARE(login->username(), QString("alice"));
    QCOMPARE(login->password(), QString(DemoPassword));
    // Shift+Tab goes back to the name, Tab forth to the password again.
    QVERIFY(User::press(Qt::Key_Backtab, Qt::ShiftModifier));
    QVERIFY(login->view()->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(!User::item(login, "passwordField")->hasActiveFocus());
    QVERIFY(User::press(Qt::Key_Tab));
    QVERIFY(hasKeyboardFocus(login, "passwordField"));
    QCOMPARE(login->password(), QString(DemoPassword));
    QVERIFY(User::click(login, "signinButton"));

    QTRY_VERIFY(shownMainWindow());
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(!shownLoginWindow());
    // The own presence waits folded away under the left pane's presence flag; a click opens
    // it, the name at its top, and it stays open for the sign-ins after this one.
    QVERIFY(!User::item(main, "ownPresence"));
    QVERIFY(User::click(main, "ownPresenceFlag"));
    QTRY_COMPARE(User::item(main, "ownPresence") ? User::item(main, "ownPresence")->height() : 0.0, 63.0);
    QCOMPARE(User::text(main, "signedInName"), QString("Alice Carter"));
    QVERIFY(!m_App.session()->contactsManager()->names().isEmpty());
    QVERIFY(service().isSignedIn());

    // The service offers the Outlook integration: the first sign-in asks, and the user
    // declines (the preferences keep the choice).
    Dialogs::MessageWindow* outlook = nullptr;
    QTRY_VERIFY((outlook = shownMessage()));
    QCOMPARE(outlook->windowTitle(), QString("Outlook integration"));
    QVERIFY(User::activate(outlook));
    QTest::mouseClick(outlook->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::No), Qt::LeftButton);
    QTRY_VERIFY(!shownMessage());
}

void JourneyTest::signsOutWithTheMainWindowsButton()
{
    QPointer<QML::MainWindow> main = shownMainWindow();
    QVERIFY(main);
    // Sign Out is in the main window's menu.
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"Sign Out"}));
    // Still running: the window went after its button's handler had returned.
    QTRY_VERIFY(!main);
    QTRY_VERIFY(!service().isSignedIn() && !m_App.session());
    QML::LoginWindow* login = shownLoginWindow();
    QVERIFY(login);
    // The name stays for the next sign-in; the caret waits in the password.
    QCOMPARE(login->username(), QString("alice"));
    QTRY_VERIFY(hasKeyboardFocus(login, "passwordField"));
}

void JourneyTest::cancelsASignInThatTakesLong()
{
    QML::LoginWindow* login = shownLoginWindow();
    QVERIFY(login);
    QQuickItem* scene = login->view()->rootObject();
    // The service takes its time: long enough to think better of it, even on a busy machine.
    QVERIFY(simulate("signin-delay 5").startsWith("ok: "));
    QVERIFY(User::activate(login));
    QTRY_VERIFY(hasKeyboardFocus(login, "passwordField"));
    QVERIFY(User::type(DemoPassword));
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_COMPARE(User::text(login, "waitText"), QString("Signing In..."));
    QTRY_COMPARE(User::text(login, "signinButton"), QString("Cancel"));
    QVERIFY(User::click(login, "signinButton"));

    // Back to the sign-in at once, ready for the next try; the service's late answer opens
    // nothing.
    QTRY_COMPARE(scene->state(), QString("signin"));
    QTRY_COMPARE(User::text(login, "signinButton"), QString("Sign In"));
    QVERIFY(login->isIdle());
    QTRY_VERIFY_WITH_TIMEOUT(!service().isSigningIn(), 20000);
    QTRY_VERIFY(!service().isSignedIn());
    QVERIFY(!m_App.session());
    QCOMPARE(shownLoginWindow(), login);
    QCOMPARE(scene->state(), QString("signin"));
    QVERIFY(simulate("signin-delay 0").startsWith("ok: "));
    QVERIFY(User::activate(login));
    QTRY_VERIFY(hasKeyboardFocus(login, "passwordField"));
}

void JourneyTest::mistypedPasswordIsToldAndTypedAgain()
{
    QML::LoginWindow* login = shownLoginWindow();
    QVERIFY(login);
    QVERIFY(User::type("Demo-12345"));
    QVERIFY(User::press(Qt::Key_Return));

    Dialogs::MessageWindow* message = nullptr;
    QTRY_VERIFY((message = shownMessage()));
    QCOMPARE(message->windowTitle(), QString("Invalid User"));
    QCOMPARE(message->findChild<QLabel*>("messageText")->text(), QString("Authentication failed"));
    QVERIFY(!message->findChild<QLabel*>("icon")->isVisible());
    QPushButton* ok = message->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QVERIFY(User::activate(message));
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!shownMessage());

    // Back to the same window, the name kept, nothing ticked that cannot apply.
    QCOMPARE(shownLoginWindow(), login);
    QCOMPARE(login->username(), QString("alice"));
    QVERIFY(!login->autologinChecked());
    QVERIFY(User::activate(login));
    QTRY_VERIFY(hasKeyboardFocus(login, "passwordField"));
    QVERIFY(!service().isSignedIn());
}

void JourneyTest::preferencesBeforeSignInOfferTheProxy()
{
    QML::LoginWindow* login = shownLoginWindow();
    QVERIFY(login);
    QVERIFY(User::click(login, "preferencesLink"));
    QPointer<Dialogs::PreferencesWindow> window;
    QTRY_VERIFY((window = shownPreferences()));
    // Nobody signed in: the proxy is what can be set, the account's tabs wait for a sign-in.
    const auto* tabs = window->findChild<QTabWidget*>("preferencesTabs");
    QCOMPARE(tabs->currentWidget()->objectName(), QString("proxyTab"));
    QVERIFY(!tabs->isTabEnabled(tabs->indexOf(window->findChild<QWidget*>("audioTab"))));
    // Esc leaves them as Cancel does.
    QVERIFY(User::activate(window));
    QVERIFY(User::press(Qt::Key_Escape));
    QTRY_VERIFY(!window);
    QVERIFY(User::activate(login));
    QTRY_VERIFY(hasKeyboardFocus(login, "passwordField"));
}

void JourneyTest::signsInAgainWithReturnRememberingThePassword()
{
    QML::LoginWindow* login = shownLoginWindow();
    QVERIFY(login);
    QVERIFY(User::type(DemoPassword));
    QVERIFY(User::click(login, "rememberBox"));
    QVERIFY(User::click(login, "autologinBox"));
    QVERIFY(login->rememberPasswordChecked());
    QVERIFY(login->autologinChecked());
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_VERIFY(shownMainWindow());
    QVERIFY(service().isSignedIn());
}

void JourneyTest::closedMainWindowComesBackWithASecondStart()
{
    QPointer<QML::MainWindow> main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::closeFromFrame(main));
    QTRY_VERIFY(!main->isVisible());
    // Hidden, not gone: the user is still signed in.
    QVERIFY(main);
    QVERIFY(m_App.session() && service().isSignedIn());

    // Starting the program again hands "activate!" to this one and ends.
    QProcess second;
    second.start(TEST_PROGRAM, QStringList());
    QVERIFY(second.waitForStarted(30000));
    while (second.state() == QProcess::Running)
        QTest::qWait(20);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY(main->isVisible());
    QCOMPARE(m_App.mainWindow(), main.data());
}

void JourneyTest::f1OpensTheHelpOfTheView()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    UrlCatcher browser;
    QDesktopServices::setUrlHandler("file", &browser, "open");
    QVERIFY(User::press(Qt::Key_F1));
    QTRY_COMPARE(browser.urls.size(), 1);
    QDesktopServices::unsetUrlHandler("file");
    const QUrl help = browser.urls.first();
    QVERIFY(QFile::exists(help.toLocalFile()));
    QCOMPARE(help.query(), QString("context=contactsView&lang=en"));
}

void JourneyTest::choosesARingSignalInPreferencesFromTheMenu()
{
    QVERIFY(shownMainWindow());
    QVERIFY(choosePreferencesFromTheMenu());
    QPointer<Dialogs::PreferencesWindow> window;
    QTRY_VERIFY((window = shownPreferences()));
    QVERIFY(User::activate(window));
    QVERIFY(clickTab(window, "Audio"));

    // The ring signal list opens on a click; the next signal is taken with the keys.
    auto* ringers = window->findChild<QComboBox*>("ringSignalSelect");
    QCOMPARE(ringers->currentText(), QString("Standard ring signal"));
    QTest::mouseClick(ringers, Qt::LeftButton);
    QTRY_VERIFY(ringers->view()->isVisible());
    QVERIFY(User::press(Qt::Key_Down));
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_COMPARE(ringers->currentText(), QString("Chime"));

    // Play lets the user hear it before keeping it.
    Kivo::MediaEngine::IMediaHandlerAudio* audio = m_App.session()->callController()->GetMediaHandlerAudio();
    const int chimes = audio->timesStarted(QStringLiteral(":/sounds/ring_chime.wav"));
    QTest::mouseClick(window->findChild<QPushButton*>("previewRingSignal"), Qt::LeftButton);
    QTRY_COMPARE(audio->timesStarted(QStringLiteral(":/sounds/ring_chime.wav")), chimes + 1);

    QVERIFY(clickButton(window, "OK"));
    QTRY_VERIFY(!window);
    QCOMPARE(TestSupport::userSetting(Constants::SettingsKey::SoundsDefaultRinger).toString(),
             QString(":/sounds/ring_chime.wav"));

    // Opened again, the window shows the choice. "Select other..." puts a file of the user's in
    // the place of the first signal, the chooser starting at home; Cancel changes nothing.
    QVERIFY(choosePreferencesFromTheMenu());
    QTRY_VERIFY((window = shownPreferences()));
    ringers = window->findChild<QComboBox*>("ringSignalSelect");
    QCOMPARE(ringers->currentText(), QString("Chime"));
    QTemporaryDir folder;
    const QString mine = folder.filePath("my bell.wav");
    QVERIFY(QFile::copy(":/sounds/ring_pulse.wav", mine));
    QVERIFY(User::activate(window));
    QVERIFY(clickTab(window, "Audio"));
    QTest::mouseClick(ringers, Qt::LeftButton);
    QTRY_VERIFY(ringers->view()->isVisible());
    QVERIFY(User::press(Qt::Key_Home));
    // The chooser waits for its answer inside the key press: the answer is typed meanwhile.
    QString startFolder;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        answer.stop();
        startFolder = chooser->directory().path();
        QTest::keyClicks(chooser->findChild<QLineEdit*>("fileNameEdit"), mine);
        QTest::keyClick(chooser->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
    });
    answer.start(20);
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_COMPARE(ringers->currentText(), mine);
    // The chooser started in the folder of the list's first signal, the theme's.
    QCOMPARE(startFolder, QString(":/sounds"));
    QCOMPARE(ringers->findText("Standard ring signal"), -1);
    QCOMPARE(ringers->itemText(2), QString("Chime"));
    QVERIFY(clickButton(window, "Cancel"));
    QTRY_VERIFY(!window);
    QCOMPARE(TestSupport::userSetting(Constants::SettingsKey::SoundsDefaultRinger).toString(),
             QString(":/sounds/ring_chime.wav"));
}

void JourneyTest::changesServiceSettingsFromTheMenu()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);

    // "Call Settings..." of the application menu: every call forwarded to a number typed in.
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"Call Settings..."}));
    QML::CallSettings* settings = nullptr;
    QTRY_VERIFY((settings = shownWindow<QML::CallSettings>()));
    QTRY_VERIFY(!User::item(settings, "shade"));
    QVERIFY(User::click(settings, "tab_2"));
    QTRY_VERIFY(User::item(settings, "forwardAlways"));
    // The page asks the service for the state first; the pen works once it is shown.
    QTRY_VERIFY(!User::item(settings, "serviceStatus"));
    QVERIFY(User::click(settings, "editButton"));
    QVERIFY(User::click(settings, "enableServiceBox"));
    QVERIFY(User::click(settings, "numberField"));
    QVERIFY(User::type("+1 555 0177"));
    QVERIFY(User::click(settings, "saveButton"));
    QTRY_COMPARE(supplementaryService(0).target, QString("+1 555 0177"));
    QVERIFY(supplementaryService(0).active);

    // Anywhere: the line "Add New Location" opens is left by saving its number, and a
    // location's details opened with Edit are left by saving them; the list comes back.
    const auto anywhereLocations = [this] { return service().servicesOf(DemoUser).anywhere->locations; };
    QVERIFY(User::click(settings, "tab_0"));
    QVERIFY(User::click(settings, "addLocationLink"));
    QVERIFY(User::type("+15550188"));
    QVERIFY(User::click(settings, "addLocationButton"));
    QTRY_COMPARE(anywhereLocations().size(), 3);
    QCOMPARE(anywhereLocations().last().number, QString("+15550188"));
    QTRY_VERIFY(User::item(settings, "addLocationLink"));
    const bool confirmed = anywhereLocations().first().answerConfirmation;
    // The rows are made again when the service's answer to the addition comes, and lie on
    // top of each other until laid out: Edit is clicked once the three show in their places.
    const auto rowsInPlace = [settings] {
        const QList<QQuickItem*> edits = SceneItems::all(settings->view()->rootObject(), [](const QQuickItem* item) {
            return item->objectName() == "locationEdit" && SceneItems::shown(item);
        });
        QSet<int> rows;
        for (const QQuickItem* edit : edits)
            rows << qRound(edit->mapToScene(QPointF()).y());
        return edits.size() == 3 && rows.size() == 3;
    };
    QTRY_VERIFY(rowsInPlace());
    // The first location's Edit, known by the number its row shows, as the user knows it: the
    // first item of that name need not be the first row's.
    const QString firstNumber = anywhereLocations().first().number;
    const auto firstEdit = [settings, &firstNumber]() -> QQuickItem* {
        QQuickItem* row = SceneItems::find(settings->view()->rootObject(), [&firstNumber](const QQuickItem* item) {
            const auto* location = item->property("location").value<QObject*>();
            return location && location->property("phoneNumber").toString() == firstNumber && SceneItems::shown(item);
        });
        return row ? SceneItems::shownNamed(row, "locationEdit") : nullptr;
    };
    QVERIFY(User::activate(settings));
    QVERIFY(SceneItems::clickFound(settings->view(), firstEdit));
    // The details show as the page's shade of the wait fades, which takes the clicks meant for
    // them until it has gone.
    const auto shaded = [settings] {
        return SceneItems::find(settings->view()->rootObject(), [](const QQuickItem* item) {
                   return QByteArray(item->metaObject()->className()).startsWith("ShadowingActivity")
                          && SceneItems::shown(item);
               })
               != nullptr;
    };
    QTRY_VERIFY(User::item(settings, "answerConfirmationBox") && !shaded());
    QVERIFY(SceneItems::withText(settings->view()->rootObject(), "Location: " + firstNumber));
    QVERIFY(User::click(settings, "answerConfirmationBox"));
    QVERIFY(User::click(settings, "saveLocationButton"));
    // A round trip to the service, which a loaded machine may take seconds over.
    QTRY_COMPARE_WITH_TIMEOUT(anywhereLocations().first().answerConfirmation, !confirmed, 20000);
    QTRY_VERIFY(User::item(settings, "addLocationLink"));
    QVERIFY(!User::item(settings, "saveLocationButton"));

    // The supplementary services dialog is no part of Call Settings.
    QVERIFY(!SceneItems::withText(settings->view()->rootObject(), "All Services..."));
    QPointer<QML::CallSettings> closing = settings;
    QVERIFY(User::closeFromFrame(settings));
    QTRY_VERIFY(!closing);

    // "Queues": the agent joins the billing queue; Cancel sends nothing, and the dialog opened
    // again shows the queue as the service has it. Save sends it and closes the dialog.
    const auto billingJoined = [this] {
        const auto queues = service().servicesOf(DemoUser).agent->queues;
        return std::any_of(queues.cbegin(), queues.cend(), [](const auto& queue) {
            return queue.serviceUserId == "billing@demo.telvarion.net" && queue.joined;
        });
    };
    QPointer<Dialogs::CallCenterAgentDialog> agent;
    QComboBox* billing = nullptr;
    for (const QDialogButtonBox::StandardButton button : {QDialogButtonBox::Cancel, QDialogButtonBox::Save}) {
        QVERIFY(User::click(main, "optionsButton"));
        QVERIFY(User::choose({"Queues"}));
        QTRY_VERIFY((agent = shownWindow<Dialogs::CallCenterAgentDialog>()));
        billing = agent->findChild<QComboBox*>("membership_billing@demo.telvarion.net");
        QVERIFY(billing && billing->currentText() == "Out");
        QVERIFY(User::activate(agent));
        QTest::mouseClick(billing, Qt::LeftButton);
        QTRY_VERIFY(billing->view()->isVisible());
        // The open list has the keys: up to "In", Return takes it.
        QTest::keyClick(billing->view(), Qt::Key_Up);
        QTest::keyClick(billing->view(), Qt::Key_Return);
        QTRY_COMPARE(billing->currentText(), QString("In"));
        QTest::mouseClick(agent->findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
        QTRY_VERIFY(!agent);
        QCOMPARE(billingJoined(), button == QDialogButtonBox::Save);
    }

    // "Configure" under the availability of the own presence's menu: silent alerts for the
    // first state, saved with OK.
    QVERIFY(User::chooseFromMenuOf(main, "ownPresenceFlag", {"Availability", "Configure"}));
    QPointer<QML::PresenceRulesWindow> rules;
    QTRY_VERIFY((rules = shownWindow<QML::PresenceRulesWindow>()));
    QQuickWidget* rulesView = rules->rulesView();
    // A row for each state of the presence menu, under the menu's name and with its icon.
    QTRY_COMPARE(SceneItems::named(rulesView->rootObject(), "stateList")->property("count").toInt(), 4);
    const QList<QPair<QString, QString>> states{{"Available", "present"}, {"Away", "away"}, {"Busy", "busy"},
                                                {"Offline", "inactive"}};
    for (int row = 0; row < states.size(); ++row) {
        QQuickItem* state = nullptr;
        QTRY_VERIFY((state = SceneItems::named(rulesView->rootObject(), QString("stateRow%1").arg(row))));
        QCOMPARE(SceneItems::named(state, "stateName")->property("text").toString(), states.at(row).first);
        QCOMPARE(SceneItems::ofClass(state, "QQuickImage")->property("source").toUrl(),
                 QUrl(QString("qrc:/presence/presence_%1_small.png").arg(states.at(row).second)));
    }
    auto* ok = rules->findChild<QPushButton*>("okButton");
    QTRY_VERIFY(ok->isEnabled());
    QVERIFY(User::activate(rules));
    SceneItems::click(rulesView, SceneItems::named(rulesView->rootObject(), "action2"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!rules);
    QCOMPARE(service().servicesOf(DemoUser).presenceRules->first().action, 2);

    // The XMPP console comes with Ctrl+Shift+X and goes with Ctrl+Shift+W; asked for again
    // while it is open, it stays the one console.
    QVERIFY(User::activate(main));
    QVERIFY(User::press(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier));
    QPointer<QML::XmppDebugConsole> console;
    QTRY_VERIFY((console = shownWindow<QML::XmppDebugConsole>()));
    // It opens kept on top; its last box, under the buttons, lets it go behind other windows.
    QVERIFY(console->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(User::click(console, "topMostBox"));
    QTRY_VERIFY(!(console->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(User::activate(main));
    QVERIFY(User::press(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier));
    QCoreApplication::processEvents();
    QCOMPARE(TestSupport::shownWindows<QML::XmppDebugConsole>().size(), 1);
    QVERIFY(User::activate(console));
    QVERIFY(User::press(Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier));
    QTRY_VERIFY(!console);
}

void JourneyTest::addsCallsAndEditsContactsAndAnswersPresenceRequests()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();

    // The program's "Add Contact" entry (the contact list's menu offers it): a new card,
    // typed into with Tab between fields.
    QAction* addContact = m_App.menuActionProvider()->action(Constants::MenuAction::AddContact);
    QVERIFY(addContact);
    addContact->trigger();
    QPointer<QML::ContactCard> card;
    QTRY_VERIFY((card = shownWindow<QML::ContactCard>()));
    QVERIFY(card->addMode());
    QVERIFY(User::activate(card));
    QVERIFY(User::click(card, "field0"));
    QVERIFY(User::type("Grace Hopper"));
    for (int field = 0; field < 3; ++field)
        QVERIFY(User::press(Qt::Key_Tab));
    QVERIFY(User::type("+1 555 0142"));
    QTRY_VERIFY(User::item(card, "addButton")->isEnabled());
    QVERIFY(User::click(card, "addButton"));
    QTRY_VERIFY(!card);
    QTRY_VERIFY(contacts->names().contains("Grace Hopper"));
    QCOMPARE(contacts->names().count("Grace Hopper"), 1);

    // Grace has a work phone and no address: her card offers her calls all the same, as the
    // main window does, and its Call rings her number.
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QVERIFY(User::chooseFromMenuOf(main, "contact_Grace Hopper", {"View Profile"}));
    QTRY_VERIFY((card = shownWindow<QML::ContactCard>()));
    QVERIFY(User::activate(card));
    QTRY_VERIFY(User::item(card, "actionButton4") && User::item(card, "actionButton4")->isEnabled());
    for (const char* action : {"actionButton3", "actionButton5", "actionButton6"})
        QVERIFY2(User::item(card, action), action);
    QVERIFY(User::click(card, "actionButton4"));
    QTRY_COMPARE(service().calls().size(), 1);
    QCOMPARE(service().calls().first().remote, QString("+1 555 0142"));
    QVERIFY(Kivo::Simulation::Control(service()).injectRemoteHangUp(service().calls().first().id));
    QTRY_VERIFY(service().calls().isEmpty());
    QVERIFY(User::closeFromFrame(card));
    QTRY_VERIFY(!card);

    // "+" offers "Add Conference Contact": a card of that title whose dial-in fields, reached
    // with Tab, take the number and the conference's id.
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "addButton"));
    QVERIFY(User::choose({"Add Conference Contact"}));
    QTRY_VERIFY((card = shownWindow<QML::ContactCard>()));
    QCOMPARE(card->windowTitle(), QString("Add Conference Contact"));
    QVERIFY(User::activate(card));
    QVERIFY(User::click(card, "field0"));
    QVERIFY(User::type("Weekly Sync"));
    for (int field = 0; field < 20 && !User::item(card, "field13")->hasActiveFocus(); ++field)
        QVERIFY(User::press(Qt::Key_Tab));
    QVERIFY(User::item(card, "field13")->hasActiveFocus());
    QVERIFY(User::type("+1 555 0900"));
    QVERIFY(User::press(Qt::Key_Tab));
    QVERIFY(User::type("4711"));
    QVERIFY(User::click(card, "addButton"));
    QTRY_VERIFY(!card);
    QTRY_VERIFY(contacts->names().contains("Weekly Sync"));
    const QList<Kivo::Contacts::IContact*> listed = contacts->contacts();
    const auto sync = std::find_if(listed.cbegin(), listed.cend(), [](const Kivo::Contacts::IContact* contact) {
        return contact->getDisplayName() == "Weekly Sync";
    });
    QVERIFY(sync != listed.cend());
    QVERIFY((*sync)->getProperty(Kivo::Contacts::Properties::Conference).toBool());
    QCOMPARE((*sync)->getProperty(Kivo::Contacts::Properties::ConferenceNumber).toString(), QString("+1 555 0900"));
    QCOMPARE((*sync)->getProperty(Kivo::Contacts::Properties::ConferencePin1).toString(), QString("4711"));

    // Two people ask to see the user's presence at once: one is accepted, one declined.
    QVERIFY(Kivo::Simulation::Control(service()).injectPresenceRequests(
        {"hiro@elsewhere.example", "ines@elsewhere.example"}));
    QML::PresenceRequestDialog* requests = m_App.presenceRequestDialog();
    QVERIFY(requests);
    QTRY_VERIFY(requests->isVisible());
    QTRY_VERIFY(User::item(requests, "acceptButton1"));
    QVERIFY(User::activate(requests));
    QVERIFY(User::click(requests, "acceptButton0"));
    QTRY_COMPARE(requests->model()->rowCount(), 1);
    QVERIFY(User::click(requests, "declineButton0"));
    QTRY_VERIFY(!requests->isVisible());
    QTRY_VERIFY(contacts->findByAddress("hiro@elsewhere.example"));
    QVERIFY(!contacts->findByAddress("ines@elsewhere.example"));

    // A listed contact's card, as the contact list's view-profile action opens it: a call
    // from its footer, then an edit saved to the service.
    Kivo::Contacts::IContact* bob = contacts->findByAddress("bob@demo.telvarion.net");
    QVERIFY(bob);
    m_App.providerFactory()->showContactCard(false, bob);
    QTRY_VERIFY((card = shownWindow<QML::ContactCard>()));
    QVERIFY(!card->addMode());
    QVERIFY(User::activate(card));
    QTRY_VERIFY(User::item(card, "actionButton4"));
    QVERIFY(User::click(card, "actionButton4"));
    QTRY_COMPARE(service().calls().size(), 1);
    const Kivo::Simulation::Call call = service().calls().first();
    QCOMPARE(call.remote, QString("bob@demo.telvarion.net"));
    QVERIFY(Kivo::Simulation::Control(service()).injectRemoteHangUp(call.id));
    QTRY_VERIFY(service().calls().isEmpty());

    QVERIFY(User::activate(card));
    QVERIFY(User::click(card, "editButton"));
    QTRY_VERIFY(User::item(card, "saveButton"));
    QVERIFY(User::click(card, "field3"));
    QVERIFY(User::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(User::type("+1 555 0111"));
    QVERIFY(User::click(card, "saveButton"));
    QTRY_VERIFY(!card->editMode());
    QCOMPARE(bob->getProperty(Kivo::Contacts::Properties::WorkNumber).toString(), QString("+1 555 0111"));
    QVERIFY(User::closeFromFrame(card));
    QTRY_VERIFY(!card);
}

void JourneyTest::changesAndClearsTheProfilePhoto()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QTemporaryDir folder;
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QVERIFY(photo.save(folder.filePath("me.png")));
    QVERIFY(!User::item(main, "ownPhoto"));

    const auto shownMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    const auto chooseFromOwnMenu = [&](const QString& entry) {
        if (!User::rightClick(main, "ownAvailability") || !QTest::qWaitFor([&] { return shownMenu(); }))
            return false;
        QMenu* menu = shownMenu();
        for (QAction* action : menu->actions()) {
            if (action->text().remove('&') == entry && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                return true;
            }
        }
        return false;
    };

    // The availability's menu offers a photo; the user picks the file in the chooser.
    QVERIFY(chooseFromOwnMenu("Change Profile Photo"));
    QFileDialog* chooser = nullptr;
    QTRY_VERIFY((chooser = shownWindow<QFileDialog>()));
    chooser->setDirectory(folder.path());
    chooser->findChild<QLineEdit*>("fileNameEdit")->setText("me.png");
    QTest::keyClick(chooser->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
    QTRY_VERIFY(User::item(main, "ownPhoto"));

    // ...and takes it away again: the initial comes back.
    QVERIFY(chooseFromOwnMenu("Clear Profile Photo"));
    QTRY_VERIFY(!User::item(main, "ownPhoto"));
}

void JourneyTest::chatsWithAContactBothWays()
{
    QVERIFY(shownMainWindow());
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler("https", &desktop, "open");
    QDesktopServices::setUrlHandler("file", &desktop, "open");
    QDesktopServices::setUrlHandler("javascript", &desktop, "open");

    // Bob writes: his conversation opens with its history and his new message, escaped.
    Kivo::Simulation::Control control(service());
    QVERIFY(control.injectChatMessage("bob@demo.telvarion.net",
                                      "Plan: https://example.com/plan?a=1&b=2 :-) <b>not bold</b> javascript://x"));
    QPointer<QML::CommunicationsWindow> chat = answeredChat();
    QVERIFY(chat);
    QTRY_VERIFY(chatPageText(chat).contains("Plan: https://example.com/plan?a=1&b=2"));
    QVERIFY(chatPageText(chat).contains("<b>not bold</b>"));
    QVERIFY(chatPageText(chat).contains("Bob Lindqvist"));
    // The window opens at its least size; the user gives the conversation more room.
    chat->resize(520, 520);
    QTRY_COMPARE(chatPage(chat)->height() > 300, true);
    QDeclarativeWebView2* page = chatPage(chat);
    // In Bob's new message: one emoticon picture, one live link, the script link as text.
    const QString last = "var c = document.getElementsByClassName('remote_content'); c[c.length - 1]";
    QCOMPARE(page->page()->mainFrame()->evaluateJavaScript(last + ".querySelectorAll('img.smiley').length").toInt(), 1);
    QCOMPARE(page->page()->mainFrame()->evaluateJavaScript(last + ".querySelectorAll('a').length").toInt(), 1);
    QVERIFY(chatPageText(chat).contains("javascript://x"));

    // The link opens in the desktop's browser; the page stays.
    QVERIFY(clickInChatPage(chat, "a[href^=\\'https://example.com/plan\\']"));
    QTRY_COMPARE(desktop.urls.size(), 1);
    QCOMPARE(desktop.urls.first(), QUrl("https://example.com/plan?a=1&b=2"));
    QVERIFY(chatPageText(chat).contains("Plan:"));

    // The user answers with Return; the message reaches the service and the page.
    QVERIFY(User::clickInPane(chat, "messageInput"));
    QVERIFY(User::type("Thanks Bob"));
    QVERIFY(User::press(Qt::Key_Return));
    // The page shows only what the service stored for the conversation: it went out.
    QTRY_VERIFY(chatPageText(chat).contains("Thanks Bob"));
    QCOMPARE(User::paneText(chat, "messageInput"), QString());

    // Bob offers a file: Accept asks where to save it, the file arrives with progress, and
    // the user opens it.
    QTemporaryDir downloads;
    QVERIFY(control.injectFileOffer("bob@demo.telvarion.net", "agenda.txt", 4096));
    QTRY_VERIFY(chatPageText(chat).contains("agenda.txt"));
    QVERIFY(chatPageText(chat).contains("File Size 4.0 KB"));
    QVERIFY(clickInChatPage(chat, "div.ft_buttons span.ft_button"));
    QFileDialog* saveAs = nullptr;
    QTRY_VERIFY((saveAs = shownWindow<QFileDialog>()));
    QCOMPARE(saveAs->acceptMode(), QFileDialog::AcceptSave);
    saveAs->setDirectory(downloads.path());
    saveAs->findChild<QLineEdit*>("fileNameEdit")->setText("agenda.txt");
    QTest::keyClick(saveAs->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(chatPageText(chat).contains("File received, click to open"), 10000);
    QVERIFY(clickInChatPage(chat, "div.filedetails span.ft_button"));
    QTRY_COMPARE(desktop.urls.size(), 2);
    QVERIFY(desktop.urls.last().isLocalFile());
    QCOMPARE(desktop.urls.last().toLocalFile(), downloads.filePath("agenda.txt"));
    QVERIFY(QFileInfo::exists(desktop.urls.last().toLocalFile()));

    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("javascript");
    // Closed, the conversation comes back with Bob's next message.
    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
    QVERIFY(control.injectChatMessage("bob@demo.telvarion.net", "Did you get it?"));
    QVERIFY((chat = answeredChat()));
    QTRY_VERIFY(chatPageText(chat).contains("Did you get it?"));
    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}

void JourneyTest::takesIncomingCallsFromThePopup()
{
    QVERIFY(shownMainWindow());
    Kivo::Simulation::Control control(service());
    Kivo::MediaEngine::IMediaHandlerAudio* audio = m_App.session()->callController()->GetMediaHandlerAudio();
    // The ring signal chosen in the preferences earlier on.
    const auto ringing = [audio] { return audio->playingSounds().contains(":/sounds/ring_chime.wav"); };
    constexpr const char* Bob = "bob@demo.telvarion.net";

    // Bob calls: the pop-up names him and rings. The corner's cross only silences it; Bob
    // gives up and the call is logged as missed.
    QSignalSpy logged(&service(), &Kivo::Simulation::Service::callLogAdded);
    const int unanswered = control.injectIncomingCall(Bob);
    QVERIFY(unanswered);
    QTRY_VERIFY(popup());
    QCOMPARE(SceneItems::named(popup()->rootObject(), "header")->property("text").toString(),
             QString("Bob Lindqvist"));
    QTRY_VERIFY(ringing());
    QVERIFY(clickInPopup(popup(), "ignoreButton"));
    QTRY_VERIFY(!popup());
    QTRY_VERIFY(!ringing());
    QVERIFY(control.injectRemoteHangUp(unanswered));
    QTRY_COMPARE(logged.count(), 1);
    QVERIFY(logged.first().first().value<Kivo::Simulation::CallLogRecord>().missed);

    // Declined: the ringing stops with the call.
    QVERIFY(control.injectIncomingCall(Bob));
    QTRY_VERIFY(popup() && ringing());
    QVERIFY(clickInPopup(popup(), "declineButton"));
    QTRY_VERIFY(!popup());
    QTRY_VERIFY(!ringing());
    QTRY_VERIFY(m_App.session()->callController()->getCalls().isEmpty());

    // Answered: the call's window comes up with Bob in it.
    QVERIFY(control.injectIncomingCall(Bob));
    QTRY_VERIFY(popup() && ringing());
    QVERIFY(clickInPopup(popup(), "answerAudioButton"));
    QML::CommunicationsWindow* window = nullptr;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
    QVERIFY(!ringing());
    QVERIFY2(window->windowTitle().startsWith("Bob Lindqvist"), qPrintable(window->windowTitle()));
    QTRY_COMPARE(User::paneText(window, "callStatus"), QString("Call Active"));
    const Kivo::MediaEngine::Call call = m_App.session()->callController()->getCalls().first();

    // The keypad sends what is clicked on it into the call.
    QVERIFY(User::clickInPane(window, "dialpadButton"));
    QML::CommunicationWindowDialpad* pad = window->dialpad();
    QTRY_VERIFY(pad->isVisible());
    SceneItems::click(pad, SceneItems::named(pad->rootObject(), "dialpadKey_4"));
    SceneItems::click(pad, SceneItems::named(pad->rootObject(), "dialpadKey_2"));
    QTRY_COMPARE(call->getTones(), QString("42"));
    QTest::keyClick(pad, Qt::Key_Escape);
    QVERIFY(!pad->isVisible());

    // Parked on the user's own extension from the bar that Options opens: the call and its
    // window go.
    QPointer<QML::CommunicationsWindow> closing = window;
    QVERIFY(chooseOption(window, {"Park Call"}));
    QML::NotificationsWidget* bar = window->notifications();
    QTRY_VERIFY(bar->isVisible());
    QQuickItem* parkPanel = SceneItems::named(bar->rootObject(), "parkPanel");
    QQuickItem* park = SceneItems::named(parkPanel, "parkButton");
    QVERIFY(park && park->isVisible());
    QCOMPARE(SceneItems::named(parkPanel, "panelTitle")->property("text").toString(), QString("Park Call"));
    QCOMPARE(SceneItems::named(parkPanel, "cancelButton")->property("text").toString(), QString("[Cancel]"));
    SceneItems::click(bar, park);
    QTRY_COMPARE(call->getEndReason(), Kivo::MediaEngine::CallBasePtr::Parked);
    QTRY_VERIFY(!closing);
}

void JourneyTest::findsCallsAndJoinsContactsInTheMainWindow()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));

    // Typing a name keeps only who matches, after a pause.
    QVERIFY(User::clickToType(main, "searchField"));
    QVERIFY(User::type("Bob"));
    QTRY_VERIFY_WITH_TIMEOUT(!User::item(main, "contact_Chiara Rossi"), 10000);
    QVERIFY(User::item(main, "contact_Bob Lindqvist"));
    QVERIFY(User::click(main, "clearSearchButton"));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));

    // A right click opens the contact's menu, with the ways to reach the contact.
    QVERIFY(User::rightClick(main, "contact_Dev Patel"));
    const auto shownMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    QTRY_VERIFY(shownMenu());
    QMenu* contactMenu = shownMenu();
    QStringList entries;
    for (const QAction* action : contactMenu->actions())
        entries << action->text().remove('&');
    QVERIFY2(entries.contains("Call") && entries.contains("Chat"), qPrintable(entries.join(", ")));
    QTest::keyClick(contactMenu, Qt::Key_Escape);
    QTRY_VERIFY(!shownMenu());

    // Resting the pointer on a contact shows its hover card; pressing on the row hides it.
    QVERIFY(User::hover(main, "contact_Bob Lindqvist"));
    QPointer<QML::ContactMouseOver> card;
    QTRY_VERIFY((card = shownWindow<QML::ContactMouseOver>()));
    const auto* shownContact = qobject_cast<const Kivo::Contacts::IContact*>(card->contact());
    QVERIFY(shownContact);
    QCOMPARE(shownContact->getDisplayName(), QString("Bob Lindqvist"));
    QVERIFY(User::click(main, "contact_Bob Lindqvist"));
    QTRY_VERIFY(!shownWindow<QML::ContactMouseOver>());

    // A double click calls.
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(User::doubleClick(main, "contact_Chiara Rossi"));
    QTRY_COMPARE(placed.count(), 1);
    QTRY_VERIFY(User::item(main, "activeComm0"));
    QTRY_COMPARE(User::text(main, "activeCommTitle"), QString("Chiara Rossi"));
    QTRY_VERIFY(activeListSettled(main));

    // A contact dropped on the call offers a conference (transfer by drag is off here).
    QVERIFY(User::drag(main, "contact_Dev Patel", "activeComm0"));
    QTRY_VERIFY(shownMessage());
    QCOMPARE(shownMessage()->windowTitle(), QString("Conference"));
    QVERIFY(clickButton(shownMessage(), "Cancel"));
    QTRY_VERIFY(!shownMessage());

    // Two contacts chosen with Control and dragged together join the call without a question.
    QVERIFY(User::click(main, "contact_Dev Patel"));
    QVERIFY(User::click(main, "contact_Bob Lindqvist", Qt::ControlModifier));
    QVERIFY(User::drag(main, "contact_Dev Patel", "activeComm0"));
    const auto parties = [] {
        const QList<Kivo::Simulation::Call> calls = service().calls();
        return calls.size() == 1 ? calls.first().parties.size() : -1;
    };
    QTRY_COMPARE(parties(), 3);
    QVERIFY(!shownMessage());

    // The history, then the dial pad with the call going on, then the call ends.
    QVERIFY(User::click(main, "historyViewButton"));
    QTRY_VERIFY(User::item(main, "historyEntry0"));
    // Resting on an entry shows the card of the entry's contact.
    QVERIFY(User::hover(main, "historyEntry0"));
    QTRY_VERIFY((card = shownWindow<QML::ContactMouseOver>()));
    QVERIFY(card->timelineEntry());
    QVERIFY(User::click(main, "historyEntry0"));
    QTRY_VERIFY(!shownWindow<QML::ContactMouseOver>());
    QVERIFY(User::click(main, "dialpadViewButton"));
    QVERIFY(User::click(main, "dialpadKey5"));
    QVERIFY(User::click(main, "dialpadKey0"));
    QCOMPARE(User::text(main, "dialpadField"), QString("50"));
    // A double click on a key (its first click, and the second that the window system tells as
    // a double click) is two of its figures.
    QVERIFY(User::click(main, "dialpadKey5"));
    QVERIFY(User::doubleClick(main, "dialpadKey5"));
    QCOMPARE(User::text(main, "dialpadField"), QString("5055"));
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0", {"End All Calls"}));
    QTRY_VERIFY(!User::item(main, "activeComm0"));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));
}

void JourneyTest::picksUpATeamMembersCallFromTheTeamTelephonyWindow()
{
    namespace Key = Constants::SettingsKey;
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QPointer<QML::BlfWindow> team;
    QTRY_VERIFY((team = shownWindow<QML::BlfWindow>()));
    QCOMPARE(team->windowTitle(), QString("Team Telephony"));
    // On the main window's screen, inside its free area (beside the main window where the
    // screen has room: this test's screen has none on either side).
    const QRect area = main->screen()->availableGeometry();
    QVERIFY(area.contains(team->frameGeometry()));

    // A right click on a team member's line offers the ways to reach them.
    QString bobRow;
    QTRY_VERIFY(!(bobRow = blfRowOf(team, "Bob Lindqvist")).isEmpty());
    QVERIFY(User::activate(team));
    QVERIFY(User::rightClick(team, bobRow));
    const auto shownMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    QTRY_VERIFY(shownMenu());
    QStringList entries;
    for (const QAction* action : shownMenu()->actions())
        entries << action->text().remove('&');
    QVERIFY2(entries.contains("Call") && entries.contains("Chat"), qPrintable(entries.join(", ")));
    QTest::keyClick(shownMenu(), Qt::Key_Escape);
    QTRY_VERIFY(!shownMenu());

    // The service rings Bob's line: his lamp rings and the team alert sounds.
    const auto sounds = [this] {
        return m_App.session()->callController()->GetMediaHandlerAudio()->playingSounds();
    };
    Kivo::Simulation::Control control(service());
    QVERIFY(control.injectBlfLineState("bob@demo.telvarion.net", 3, "+15550177"));
    QTRY_VERIFY(User::item(team, "answerButton"));
    QTRY_VERIFY(sounds().contains(TestSupport::userSetting(Key::SoundsDefaultTeamTelephony).toString()));

    // Picked up from the window: the call is the user's, the lamp and the alert go quiet.
    QVERIFY(User::activate(team));
    QVERIFY(User::click(team, "answerButton"));
    const auto pickedUp = [] {
        const QList<Kivo::Simulation::Call> calls = service().calls();
        return std::find_if(calls.cbegin(), calls.cend(), [](const Kivo::Simulation::Call& call) {
            return call.remote == "+15550177" && call.state == Kivo::Simulation::CallState::Active;
        }) != calls.cend();
    };
    QTRY_VERIFY(pickedUp());
    QTRY_VERIFY(!User::item(team, "answerButton"));
    QTRY_VERIFY(sounds().isEmpty());
    for (const Kivo::Simulation::Call& call : service().calls())
        QVERIFY(control.injectRemoteHangUp(call.id));
    QTRY_VERIFY(service().calls().isEmpty());

    // A call of the main window dragged onto a team member is transferred to the member once
    // the question is answered. The user has put the windows side by side.
    main->move(area.topLeft());
    team->move(main->frameGeometry().right() + 1, area.top());
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(User::doubleClick(main, "contact_Dev Patel"));
    QTRY_COMPARE(placed.count(), 1);
    const auto up = [] {
        const QList<Kivo::Simulation::Call> calls = service().calls();
        return calls.size() == 1 && calls.first().state == Kivo::Simulation::CallState::Active;
    };
    QTRY_VERIFY(up());
    QTRY_VERIFY(activeListSettled(main));
    QString chiaraRow;
    QTRY_VERIFY(!(chiaraRow = blfRowOf(team, "Chiara Rossi")).isEmpty());
    QSignalSpy updated(&service(), &Kivo::Simulation::Service::callUpdated);
    QVERIFY(User::dragTo(main, "activeComm0", team, chiaraRow));
    QTRY_VERIFY(shownMessage());
    QCOMPARE(shownMessage()->windowTitle(), QString("Transfer"));
    QVERIFY(clickButton(shownMessage(), "Transfer"));
    QTRY_VERIFY(std::any_of(updated.begin(), updated.end(), [](const QList<QVariant>& update) {
        return update.first().value<Kivo::Simulation::Call>().endReason == Kivo::Simulation::CallEnd::Transferred;
    }));
    QTRY_VERIFY(service().calls().isEmpty());

    // Closing asks first; "Yes" with the box cleared hides the window and never asks again.
    QVERIFY(User::closeFromFrame(team));
    QPointer<Dialogs::TeamTelephonyCloseDialog> ask;
    QTRY_VERIFY((ask = shownWindow<Dialogs::TeamTelephonyCloseDialog>()));
    QVERIFY(team->isVisible());
    auto* alwaysAsk = ask->findChild<QCheckBox*>("alwaysAskCheckBox");
    QTest::mouseClick(alwaysAsk, Qt::LeftButton, Qt::NoModifier, QPoint(5, alwaysAsk->height() / 2));
    QVERIFY(!alwaysAsk->isChecked());
    QTest::mouseClick(ask->findChild<QPushButton*>("yesButton"), Qt::LeftButton);
    QTRY_VERIFY(!ask);
    QVERIFY(team && !team->isVisible());
    QCOMPARE(TestSupport::userSetting(Key::CloseTeamTelephonyWindow), QVariant(false));

    // A ringing line opens it again; closing it now hides it without a question.
    QVERIFY(control.injectBlfLineState("dev@demo.telvarion.net", 3, "+15550178"));
    QTRY_VERIFY(team->isVisible());
    QVERIFY(User::closeFromFrame(team));
    QTRY_VERIFY(!team->isVisible());
    QVERIFY(!shownWindow<Dialogs::TeamTelephonyCloseDialog>());
    QVERIFY(control.injectBlfLineState("dev@demo.telvarion.net", 2));
    QTRY_VERIFY(sounds().isEmpty());
    QVERIFY(!team->isVisible());
}

void JourneyTest::callOpensItsWindowWithItsPanes()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Bob Lindqvist"));

    // A double click calls Bob; the call's window comes up with the call pane over the footer.
    QVERIFY(User::doubleClick(main, "contact_Bob Lindqvist"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE(User::paneText(window, "callStatus"), QString("Call Active"));
    QCOMPARE(window->windowTitle(), QString("Bob Lindqvist (Available)"));
    const auto* callPane = window->findChild<QWidget*>("CallWidget");
    const auto* footer = window->findChild<QWidget*>("Footer");
    QVERIFY(callPane && callPane->isVisible() && footer && footer->isVisible());
    QCOMPARE(window->minimumSize(), QSize(480, 150));
    QVERIFY(callPane->width() >= 480 && callPane->height() >= 115);
    QCOMPARE(footer->height(), 35);
    QCOMPARE(footer->y(), callPane->geometry().bottom() + 1);
    QCOMPARE(footer->geometry().bottom() + 1, window->height());
    QVERIFY(!window->findChild<QWidget*>("ChatWidget")->isVisible());

    // Hanging up in the window's footer ends the call, and the window goes with it.
    QVERIFY(endCall(window));
    QTRY_VERIFY(!window);
    QTRY_VERIFY(m_App.session()->callController()->getCalls().isEmpty());
}

void JourneyTest::usesTheFooterDuringACall()
{
    QVERIFY(shownMainWindow());
    Kivo::Simulation::Control control(service());
    const auto popup = [] { return shownWindow<QML::CommunicationNotification>(); };

    // Bob calls and the user answers: the window's footer carries the call's controls.
    QVERIFY(control.injectIncomingCall("bob@demo.telvarion.net"));
    QTRY_VERIFY(popup());
    QQuickItem* answer = SceneItems::named(popup()->rootObject(), "answerAudioButton");
    QVERIFY(answer);
    SceneItems::click(popup(), answer);
    QML::CommunicationsWindow* window = nullptr;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE(User::paneText(window, "callStatus"), QString("Call Active"));
    const Kivo::MediaEngine::Call call = m_App.session()->callController()->getCalls().first();

    // The footer's Dialpad shows the dial pad; a digit typed on it goes into the call.
    QVERIFY(User::clickInPane(window, "dialpadButton"));
    QML::CommunicationWindowDialpad* pad = window->dialpad();
    QTRY_VERIFY(pad->isVisible());
    SceneItems::click(pad, SceneItems::named(pad->rootObject(), "dialpadKey_7"));
    QTRY_COMPARE(call->getTones(), QString("7"));
    QVERIFY(User::clickInPane(window, "dialpadButton"));
    QTRY_VERIFY(!pad->isVisible());

    // Mute turns the microphone off, and on again.
    QVERIFY(User::clickInPane(window, "muteButton"));
    QTRY_VERIFY(call->isMicrophoneMuted());
    QVERIFY(User::clickInPane(window, "muteButton"));
    QTRY_VERIFY(!call->isMicrophoneMuted());

    // Options opens the window's menu; Escape closes it. (Only where the window builds its
    // options menu: asked once directly, that menu shows whether there is one to open.)
    const auto shownMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    QMetaObject::invokeMethod(window, "showOptionsMenu");
    if (QMenu* offered = shownMenu()) {
        QTest::keyClick(offered, Qt::Key_Escape);
        QTRY_VERIFY(!shownMenu());
        QVERIFY(User::clickInPane(window, "optionsButton"));
        QTRY_VERIFY(shownMenu());
        QVERIFY(!shownMenu()->actions().isEmpty());
        QTest::keyClick(shownMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!shownMenu());
    }

    // The footer's End Call ends the call, and the window goes with it.
    QPointer<QML::CommunicationsWindow> closing = window;
    QVERIFY(endCall(window));
    QTRY_VERIFY(!closing);
}

void JourneyTest::groupChatShowsParticipantsAndTakesADroppedFile()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Bob Lindqvist"));
    // What the user drags onto the window from the desktop or the contact list: a real drag
    // entering the window and dropped on it.
    // The window takes the drag once the conversation can take what it carries.
    const auto takesDrag = [](QWidget* window, const QMimeData& data) {
        QDragEnterEvent enter(window->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        return enter.isAccepted();
    };
    const auto dropOn = [&takesDrag](QWidget* window, const QMimeData& data) {
        if (!QTest::qWaitFor([&] { return takesDrag(window, data); }))
            return false;
        QDropEvent drop(window->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        return true;
    };

    // A chat with Bob from his menu, in its window.
    QPointer<QML::CommunicationsWindow> chat = chatFromContactMenu("Bob Lindqvist");
    QVERIFY(chat);

    // A file dropped on the window is offered to Bob on the chat page.
    QTemporaryDir folder;
    QFile file(folder.filePath("agenda.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("plan");
    file.close();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file.fileName())});
    QSignalSpy dropped(chat.data(), &QML::CommunicationsWindow::dropped);
    QVERIFY(dropOn(chat, files));
    QCOMPARE(dropped.count(), 1);
    QQuickWidget* pane = nullptr;
    QQuickItem* page = nullptr;
    QTRY_VERIFY((page = User::paneItem(chat, "chatView", &pane)));
    auto* web = qobject_cast<QDeclarativeWebView2*>(page);
    QVERIFY(web);
    QTRY_VERIFY(web->page()->mainFrame()->evaluateJavaScript("document.body.innerText").toString().contains("agenda.pdf"));

    // Chiara dragged onto the chat makes a group chat of the three, in a window of its own
    // whose participants pane lists them.
    QMimeData chiara;
    chiara.setData("application/qomx.contact", "2");
    QVERIFY(dropOn(chat, chiara));
    QPointer<QML::CommunicationsWindow> group;
    const auto groupWindow = [chat]() -> QML::CommunicationsWindow* {
        for (QML::CommunicationsWindow* window : TestSupport::shownWindows<QML::CommunicationsWindow>()) {
            if (window != chat && window->session() && window->session()->isGroup())
                return window;
        }
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT((group = groupWindow()), 10000);
    QTRY_VERIFY(User::paneItem(group, "participant_Chiara Rossi", &pane));
    QVERIFY(User::paneItem(group, "participant_Bob Lindqvist", &pane));

    // A right click on Chiara opens her menu.
    QQuickItem* row = User::paneItem(group, "participant_Chiara Rossi", &pane);
    QVERIFY(User::activate(group) && SceneItems::waitUntilClickable(pane, row));
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseMove(pane, centre);
    QTest::mouseClick(pane, Qt::RightButton, Qt::NoModifier, centre);
    const auto shownMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    QTRY_VERIFY(shownMenu());
    QVERIFY(!shownMenu()->actions().isEmpty());
    QTest::keyClick(shownMenu(), Qt::Key_Escape);
    QTRY_VERIFY(!shownMenu());

    QVERIFY(User::closeFromFrame(group));
    QTRY_VERIFY(!group);
    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}

void JourneyTest::entersARoomFromTheRoomsList()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "roomsViewButton"));
    QTRY_VERIFY(User::item(main, "room_Design Reviews"));

    // The room's menu enters it: its group chat opens in a window listing who is there.
    QVERIFY(User::chooseFromMenuOf(main, "room_Design Reviews", {"Join Room"}));
    QPointer<QML::CommunicationsWindow> room;
    QTRY_VERIFY((room = shownWindow<QML::CommunicationsWindow>()));
    QTRY_VERIFY(room->session() && room->session()->isGroup());
    QTRY_VERIFY(User::paneItem(room, "participant_Bob Lindqvist"));
    QVERIFY(room->windowTitle().contains("Design Reviews"));

    // A click selects the room in the list; picking its conversation among the active
    // communications takes that selection away again.
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "room_Design Reviews"));
    QQuickItem* rooms = User::item(main, "roomList");
    QVERIFY(rooms);
    QTRY_VERIFY(rooms->property("currentIndex").toInt() >= 0);
    QVERIFY(openActiveListOfOne(main));
    QVERIFY(User::click(main, "activeComm0"));
    QTRY_COMPARE(rooms->property("currentIndex").toInt(), -1);

    QVERIFY(User::closeFromFrame(room));
    QTRY_VERIFY(!room);
    // The room is left through the service: its row goes, and the rooms move up, a moment later.
    QTRY_VERIFY(noConversationsLeft(main));

    // Leadership asks for its password: a wrong one is asked again, the right one enters.
    QVERIFY(User::activate(main));
    QVERIFY(User::chooseFromMenuOf(main, "room_Leadership", {"Join Room"}));
    const struct
    {
        const char* asks;
        const char* typed;
    } attempts[] = {{"A password is required to enter this room", "board"}, {"Incorrect password", "Board-2024"}};
    for (const auto& attempt : attempts) {
        QPointer<Widgets::Conference::XmppPasswordDialog> prompt;
        // The room's refusal crosses the service first: a busy machine takes its time.
        QTRY_VERIFY_WITH_TIMEOUT((prompt = shownWindow<Widgets::Conference::XmppPasswordDialog>()), 15000);
        QCOMPARE(prompt->findChild<QLabel*>("errorLabel")->text(), QString(attempt.asks));
        QVERIFY(User::activate(prompt));
        QTRY_VERIFY(prompt->findChild<QLineEdit*>("passwordEdit")->hasFocus());
        QVERIFY(User::type(attempt.typed));
        QVERIFY(User::press(Qt::Key_Return));
        QTRY_VERIFY(!prompt);
    }
    QTRY_VERIFY((room = shownWindow<QML::CommunicationsWindow>()));
    QVERIFY(!shownWindow<Widgets::Conference::XmppPasswordDialog>());
    QTRY_VERIFY(room->windowTitle().contains("Leadership"));
    // The room's name, which came only once the password let her in, names its row among
    // the active communications too.
    QVERIFY(User::activate(main));
    QTRY_COMPARE(User::text(main, "activeComm0/activeCommTitle"), QString("Leadership"));
    QVERIFY(User::closeFromFrame(room));
    QTRY_VERIFY(!room);
    QTRY_VERIFY(noConversationsLeft(main));

    // Owners turn the user away: Dev bans her from Leadership, Eun-ji takes her membership of
    // the members-only Sales Weekly; entering either says why, and no window opens.
    Kivo::Simulation::Control control(service());
    QVERIFY(control.injectRoomAccess("leadership@conference.demo.telvarion.net", Kivo::Simulation::RoomRole::Outcast));
    QVERIFY(control.injectRoomAccess("sales-weekly@conference.demo.telvarion.net", Kivo::Simulation::RoomRole::None));
    const struct
    {
        const char* room;
        const char* title;
        const char* text;
    } refusals[] = {{"room_Leadership", "Error joining room", "You are banned from the room and cannot join"},
                    {"room_Sales Weekly", "Private Room",
                     "This private room is restricted to members only. Since you are not a member of this room, you "
                     "are not able to join."}};
    for (const auto& refusal : refusals) {
        QVERIFY(User::activate(main));
        QTRY_VERIFY(User::item(main, refusal.room));
        QVERIFY(User::chooseFromMenuOf(main, refusal.room, {"Join Room"}));
        Dialogs::MessageWindow* message = nullptr;
        QTRY_VERIFY((message = shownMessage()));
        QCOMPARE(message->windowTitle(), QString(refusal.title));
        QCOMPARE(message->findChild<QLabel*>("messageText")->text(), QString(refusal.text));
        QVERIFY(User::activate(message));
        QTest::mouseClick(message->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(!shownMessage());
        QVERIFY(!shownWindow<QML::CommunicationsWindow>());
    }
    QVERIFY(control.injectRoomAccess("leadership@conference.demo.telvarion.net", Kivo::Simulation::RoomRole::None));
    QVERIFY(control.injectRoomAccess("sales-weekly@conference.demo.telvarion.net", Kivo::Simulation::RoomRole::Member));

    // Only its owner edits or deletes a room: Sales Weekly is Eun-ji's. Deleting asks first.
    const auto refusedBox = [](const QString& title, const QString& text) {
        Dialogs::MessageWindow* message = nullptr;
        QTRY_VERIFY((message = shownMessage()));
        QCOMPARE(message->windowTitle(), title);
        QCOMPARE(message->findChild<QLabel*>("messageText")->text(), text);
        QVERIFY(User::activate(message));
        QTest::mouseClick(message->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(!shownMessage());
    };
    QVERIFY(User::activate(main));
    QVERIFY(User::chooseFromMenuOf(main, "room_Sales Weekly", {"Edit Room"}));
    refusedBox("Error Editing Room", "You are not the owner of this room. Only the owner can edit the room.");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(User::activate(main));
    QVERIFY(User::chooseFromMenuOf(main, "room_Sales Weekly", {"Delete Room"}));
    QPointer<Dialogs::DeleteRoomDialog> deletion;
    QTRY_VERIFY((deletion = shownWindow<Dialogs::DeleteRoomDialog>()));
    QVERIFY(User::activate(deletion));
    QTest::mouseClick(deletion->findChild<QPushButton*>("yesButton"), Qt::LeftButton);
    refusedBox("Error Deleting Room", "You are not the owner of this room. Only the owner can delete the room.");
    if (QTest::currentTestFailed())
        return;

    // A room with a password asks for it, titled with the room's address even while the main
    // window stays on top. Return on the empty field does nothing; the password enters.
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"Always on Top"}));
    QTRY_VERIFY(main->isVisible());
    QVERIFY(User::activate(main));
    QVERIFY(User::chooseFromMenuOf(main, "room_Leadership", {"Join Room"}));
    QPointer<Widgets::Conference::XmppPasswordDialog> prompt;
    QTRY_VERIFY((prompt = shownWindow<Widgets::Conference::XmppPasswordDialog>()));
    QCOMPARE(prompt->windowTitle(), QString("leadership@conference.demo.telvarion.net"));
    QVERIFY(User::activate(prompt));
    QVERIFY(User::press(Qt::Key_Return));
    QVERIFY(prompt && prompt->isVisible());
    QVERIFY(User::type("Board-2024"));
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_VERIFY(!prompt);
    QTRY_VERIFY((room = shownWindow<QML::CommunicationsWindow>()) && room->windowTitle().contains("Leadership"));
    QVERIFY(User::closeFromFrame(room));
    QTRY_VERIFY(!room);
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"Always on Top"}));
    QTRY_VERIFY(main->isVisible());
    QVERIFY(User::click(main, "contactsViewButton"));
}

void JourneyTest::usesTheMainWindowsMenus()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();
    const auto groupNames = [contacts] {
        QStringList names;
        for (const Kivo::Contacts::IGroup* group : contacts->groups())
            names << group->getName();
        return names;
    };

    // "+" adds a group, named in its dialog; the group's own menu puts it first.
    QVERIFY(User::click(main, "addButton"));
    QVERIFY(User::choose({"Add Group"}));
    QPointer<Widgets::GroupNameInput> dialog;
    QTRY_VERIFY((dialog = shownWindow<Widgets::GroupNameInput>()));
    QVERIFY(User::activate(dialog));
    QVERIFY(User::type("Projects"));
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(groupNames().last(), QString("Projects"));
    QTRY_VERIFY(User::item(main, "group_Projects"));
    QVERIFY(User::chooseFromMenuOf(main, "group_Projects", {"Move First"}));
    QTRY_COMPARE(groupNames().first(), QString("Projects"));
    QCOMPARE(service().groupRecords().first().name, QString("Projects"));

    // "Show Profile Photos" off: the contacts' photos give way to their initials, and the
    // choice is kept; on again, they come back.
    QTRY_VERIFY(User::item(main, "contact_Bob Lindqvist/avatarPhoto"));
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"Sort Contacts", "Show Profile Photos"}));
    QTRY_VERIFY(!User::item(main, "contact_Bob Lindqvist/avatarPhoto"));
    QCOMPARE(TestSupport::userSetting(Constants::SettingsKey::ContactListShowProfilePhotos), QVariant(false));
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"Sort Contacts", "Show Profile Photos"}));
    QTRY_VERIFY(User::item(main, "contact_Bob Lindqvist/avatarPhoto"));

    // The bottom bar's loudspeaker mutes the sound; a click on its bar sets the volume there
    // and takes the mute off.
    Kivo::MediaEngine::IMediaHandlerAudio* audio = m_App.session()->callController()->GetMediaHandlerAudio();
    QVERIFY(!audio->getOutputMute());
    QVERIFY(User::click(main, "volumeSpeaker"));
    QTRY_VERIFY(audio->getOutputMute());
    QTRY_VERIFY(User::item(main, "speakerIcon")->property("source").toString().endsWith("footer_speaker_off"));
    QVERIFY(User::click(main, "volumeBar"));
    QTRY_VERIFY(!audio->getOutputMute());
    QTRY_COMPARE(audio->getOutputVolume(), 50);

    // The history button's menu marks everything new as seen; the view stays.
    QTRY_VERIFY(main->timeline()->newCommsCount() > 0);
    QVERIFY(User::chooseFromMenuOf(main, "historyViewButton", {"Mark All as Viewed"}));
    QTRY_COMPARE(main->timeline()->newCommsCount(), 0);
    QTRY_VERIFY(!User::item(main, "historyBadge"));
    QCOMPARE(main->activeView(), QString("contactsView"));

    // The rooms button's menu puts the My Room invitation on the clipboard.
    QGuiApplication::clipboard()->clear();
    QTRY_VERIFY(User::item(main, "roomsViewButton")->opacity() == 1);
    QVERIFY(User::chooseFromMenuOf(main, "roomsViewButton", {"Copy My Room Invitation"}));
    QTRY_VERIFY(QGuiApplication::clipboard()->text().contains("Join Alice Carter's room"));
    const QString invitation = QGuiApplication::clipboard()->text();
    QVERIFY2(invitation.contains("\r\n\r\nOthers:\r\nCollaboration Session") && invitation.contains("\r\n\r\nAudio Only: "),
             qPrintable(invitation));

    // A call's row mutes and holds it from its menu.
    QVERIFY(User::activate(main));
    QVERIFY(User::doubleClick(main, "contact_Bob Lindqvist"));
    QTRY_VERIFY(shownWindow<QML::CommunicationsWindow>());
    Kivo::Controllers::CommunicationSession* session = nullptr;
    QTRY_VERIFY((session = m_App.session()->commsSessionController()->commsList().value(0)) && session->callActive()
                && session->getCall()->getCallState() == 3);
    QVERIFY(User::activate(main));
    // The list opens for the call; the row is there once it stands open.
    QTRY_VERIFY(activeListSettled(main) && User::item(main, "activeComm0"));
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0", {"Mute Microphone"}));
    QTRY_VERIFY(session->getCall()->isMicrophoneMuted());
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0", {"Hold Call"}));
    QTRY_COMPARE(int(session->getCall()->getCallState()), 7);
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0", {"End Call"}));
    QTRY_VERIFY(m_App.session()->commsSessionController()->commsList().isEmpty());

    // The call-settings button switches Do Not Disturb on at the service; its dash shows it.
    QVERIFY(User::activate(main));
    QVERIFY(!supplementaryService(18).active);
    QVERIFY(User::click(main, "callSettingsButton"));
    QVERIFY(User::choose({"Do Not Disturb"}));
    QTRY_VERIFY(supplementaryService(18).active);
    QTRY_VERIFY(User::item(main, "callSettingsBadge"));

    // The search field's menu cuts the text typed and pastes it back.
    QVERIFY(User::activate(main));
    QVERIFY(User::clickToType(main, "searchField"));
    QTRY_VERIFY(User::item(main, "searchField")->hasActiveFocus());
    QVERIFY(User::type("Chiara"));
    QTRY_COMPARE(User::text(main, "searchField"), QString("Chiara"));
    QVERIFY(User::press(Qt::Key_A, Qt::ControlModifier));
    // The menu offers Cut for what is selected when it opens.
    QTRY_COMPARE(User::item(main, "searchField")->property("selectedText").toString(), QString("Chiara"));
    QVERIFY(User::chooseFromMenuOf(main, "searchFieldMenuArea", {"Cut"}));
    QTRY_COMPARE(User::text(main, "searchField"), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Chiara"));
    QVERIFY(User::chooseFromMenuOf(main, "searchFieldMenuArea", {"Paste"}));
    QTRY_COMPARE(User::text(main, "searchField"), QString("Chiara"));
    QVERIFY(User::click(main, "clearSearchButton"));
}

void JourneyTest::takesWhatTheSimulatedServiceIsToldToSend()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    const auto answered = [](const QString& remote) {
        const QList<Kivo::Simulation::Call> calls = service().calls();
        return std::any_of(calls.cbegin(), calls.cend(), [&remote](const Kivo::Simulation::Call& call) {
            return call.remote == remote && call.state == Kivo::Simulation::CallState::Active;
        });
    };

    // Bob calls: answered from the pop-up, his call's window comes up.
    QVERIFY(simulate("call bob").startsWith("ok: Bob Lindqvist calls"));
    QTRY_VERIFY(popup());
    QVERIFY(clickInPopup(popup(), "answerAudioButton"));
    QPointer<QML::CommunicationsWindow> bobsCall;
    QTRY_VERIFY((bobsCall = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE(User::paneText(bobsCall, "callStatus"), QString("Call Active"));
    // A number calls meanwhile: declined from its pop-up, Bob's call goes on.
    QVERIFY(simulate("call +15550177").startsWith("ok: +15550177 calls"));
    QTRY_VERIFY(popup());
    QVERIFY(clickInPopup(popup(), "declineButton"));
    QTRY_VERIFY(!popup());
    QTRY_COMPARE(service().calls().size(), 1);
    QVERIFY(answered("bob@demo.telvarion.net"));
    // Bob hangs up; his window goes with the call.
    QVERIFY(simulate("hangup bob").startsWith("ok: Bob Lindqvist hung up"));
    QTRY_VERIFY(!bobsCall);

    // Dev's line rings: the Team Telephony window shows it, and its button picks the call up.
    QVERIFY(simulate("line dev ringing +15550188").startsWith("ok: "));
    QPointer<QML::BlfWindow> team;
    QTRY_VERIFY((team = shownWindow<QML::BlfWindow>()));
    QTRY_VERIFY(User::item(team, "answerButton"));
    QVERIFY(User::activate(team));
    QVERIFY(User::click(team, "answerButton"));
    QTRY_VERIFY(answered("+15550188"));
    QVERIFY(simulate("hangup +15550188").startsWith("ok: "));
    QTRY_VERIFY(service().calls().isEmpty());
    QTRY_VERIFY(!shownWindow<QML::CommunicationsWindow>());

    // Alice joins her My Room from the rooms button's menu; a guest knocks and is let in from
    // the pop-up.
    QVERIFY(User::activate(main));
    QTRY_VERIFY(User::item(main, "roomsViewButton")->opacity() == 1);
    QVERIFY(User::chooseFromMenuOf(main, "roomsViewButton", {"Join My Room"}));
    QPointer<QML::CommunicationsWindow> myRoom;
    QTRY_VERIFY((myRoom = shownWindow<QML::CommunicationsWindow>()));
    QVERIFY(myRoom->session()->isOwnMyRoomSession());
    QTRY_COMPARE(myRoom->session()->getChat()->getState(), Kivo::Controllers::ChatInterface::Active);
    // The room's dial-in number, conference ID and PIN show under "Dial-in Info" in the left
    // pane and as the user's own entry above the participants.
    QTRY_VERIFY(myRoom->windowTitle().startsWith("My Room (Owner)"));
    QQuickItem* dialIn = nullptr;
    QTRY_VERIFY((dialIn = User::paneItem(myRoom, "dialInHeader")));
    QCOMPARE(SceneItems::named(dialIn, "headerTitle")->property("text").toString(), QString("Dial-in Info"));
    QTRY_VERIFY(User::paneText(myRoom, "dialInInfo").contains("Conference ID: 471120"));
    QTRY_VERIFY(User::paneText(myRoom, "ownInformationText").contains("Conference ID: 471120"));
    screenshot(myRoom, "my_room");
    QVERIFY(simulate("guest Ada Moss").startsWith("ok: Ada Moss asks to join My Room"));
    QTRY_VERIFY(popup());
    QCOMPARE(SceneItems::named(popup()->rootObject(), "guestText")->property("text").toString(),
             QString("Ada Moss (guest) requests to join your room."));
    QVERIFY(clickInPopup(popup(), "acceptGuestButton"));
    QTRY_VERIFY(!popup());
    const auto guestIn = [&myRoom] {
        const Kivo::Data::CommsSessionParticipant* ada = nullptr;
        for (const Kivo::Data::CommsSessionParticipant* one : myRoom->session()->getParticipants()->getParticipantsExcludeSelf())
            ada = one->getName() == "Ada Moss" ? one : ada;
        return ada && ada->getChatAffiliation() == Kivo::Data::CommsSessionParticipant::Guest;
    };
    QTRY_VERIFY(guestIn());
    // The room's call ends at the bridge; the room's window then closes at once.
    QVERIFY(simulate("hangup").startsWith("ok: "));
    QTRY_VERIFY(service().calls().isEmpty());
    QVERIFY(User::closeFromFrame(myRoom));
    QTRY_VERIFY(!myRoom);

    // The server says the password expires in two days: the password-change window tells it.
    QVERIFY(simulate("password 2").startsWith("ok: "));
    Dialogs::PasswordChangeNotification* notice = nullptr;
    QTRY_VERIFY((notice = shownWindow<Dialogs::PasswordChangeNotification>()));
    QCOMPARE(notice->text(), QString("Vyx account password expires in 2 days. Please consider changing it."));
    QVERIFY(clickButton(notice, "Cancel"));
    QTRY_VERIFY(!shownWindow<Dialogs::PasswordChangeNotification>());

    // A call to the user was diverted before it rang: the service says so, and the client
    // shows nothing of it.
    QVERIFY(simulate("divert bob").startsWith("ok: "));
    QCoreApplication::processEvents();
    QVERIFY(!shownWindow<Widgets::Notifications::Notification>());
}

void JourneyTest::getsAnAnswerFromAColleagueInAChat()
{
    // From here on the demo's colleagues answer the user as they do in the program.
    Kivo::Simulation::Control(service()).setColleaguesActive(true);
    QPointer<QML::CommunicationsWindow> chat = chatFromContactMenu("Bob Lindqvist");
    QVERIFY(chat);
    QTRY_VERIFY(User::paneItem(chat, "messageInput"));

    // The user asks Bob and turns to the main window; Bob answers after a moment, and the
    // message is heard since the chat is not the window in front.
    QVERIFY(User::clickInPane(chat, "messageInput"));
    QVERIFY(User::type("Do you have a minute?"));
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_VERIFY(chatPageText(chat).contains("Do you have a minute?"));
    const int before = remoteLines(chat);
    const Kivo::MediaEngine::IMediaHandlerAudio* audio = m_App.session()->callController()->GetMediaHandlerAudio();
    const int heard = audio->timesStarted(QStringLiteral(":/sounds/incoming_message.wav"));
    QVERIFY(User::activate(shownMainWindow()));
    QTRY_COMPARE_WITH_TIMEOUT(remoteLines(chat), before + 1, 10000);
    QTRY_VERIFY(audio->timesStarted(QStringLiteral(":/sounds/incoming_message.wav")) > heard);
    // (An emoticon is a picture on the page: only the words are looked for.)
    const QStringList lines = {"Sure, give me a minute.", "Sounds good to me!", "On it",
                               "Let me check and get back to you.", "Can we talk about it after lunch?"};
    const QString text = chatPageText(chat);
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&text](const QString& line) { return text.contains(line); }),
             qPrintable(text));
    QVERIFY(chat->hasPendingAlert());

    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}

void JourneyTest::viewsAColleaguesDesktopShare()
{
    QVERIFY(shownMainWindow());
    // Bob shares his desktop: his conversation asks whether the user wants to watch it.
    Kivo::Simulation::Control control(service());
    QVERIFY(control.injectShareStarted("bob@demo.telvarion.net") > 0);
    QPointer<QML::CommunicationsWindow> window = answeredChat();
    QVERIFY(window);
    QTRY_VERIFY(User::paneItem(window, "shareYesButton"));
    QCOMPARE(User::paneText(window, "shareText"), QString("Would you like to view Bob Lindqvist's desktop share?"));
    QVERIFY(User::activate(window));
    QVERIFY(User::clickInPane(window, "shareYesButton"));

    // Yes: Bob's desktop moves in the share pane, and the share's controls say what goes on.
    QTRY_VERIFY(User::paneItem(window, "shareViewer"));
    auto* viewer = qobject_cast<QML::ViewShareZyn*>(User::paneItem(window, "shareViewer"));
    QVERIFY(viewer);
    QTRY_VERIFY(!viewer->frame().isNull());
    const QImage first = viewer->frame();
    QTRY_VERIFY(viewer->frame() != first);
    QTRY_COMPARE(User::paneText(window, "shareState"), QString("Viewing the shared desktop"));
    QVERIFY(window->findChild<QWidget*>("WebCollabWidget")->isVisible());

    // Bob holds it still for a moment; then the user leaves it with the share's Stop.
    QVERIFY(control.injectSharePaused("bob@demo.telvarion.net", true));
    QTRY_COMPARE(User::paneText(window, "shareStateText"), QString("The shared desktop is paused"));
    QVERIFY(User::clickInPane(window, "stopShareButton"));
    QTRY_VERIFY(!window->findChild<QWidget*>("WebCollabWidget")->isVisible());
    QVERIFY(!window->session()->webCollabActive());
    QVERIFY(User::closeFromFrame(window));
    QTRY_VERIFY(!window);
}

// The file selection a "Send File" opened: the file typed by its name in `folder`, Return.
static bool chooseFileToSend(const QString& folder, const QString& fileName)
{
    QFileDialog* chooser = nullptr;
    if (!QTest::qWaitFor([&chooser] { return (chooser = TestSupport::shownWindows<QFileDialog>().value(0)); })
        || chooser->acceptMode() != QFileDialog::AcceptOpen) {
        qWarning() << "No file selection opened to send" << fileName;
        return false;
    }
    chooser->setDirectory(folder);
    auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
    QTest::keyClicks(name, fileName);
    QTest::keyClick(name, Qt::Key_Return);
    return QTest::qWaitFor([] { return TestSupport::shownWindows<QFileDialog>().isEmpty(); });
}

void JourneyTest::sendsAFileWithSendFile()
{
    QPointer<QML::CommunicationsWindow> chat = chatFromContactMenu("Bob Lindqvist");
    QVERIFY(chat);

    // "Send File" in the footer asks for the file, and the file goes to Bob.
    QTemporaryDir folder;
    QFile file(folder.filePath("minutes.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Decisions of the design review");
    file.close();
    QTRY_VERIFY(User::paneItem(chat, "actionButton10"));
    QVERIFY(User::activate(chat));
    QVERIFY(User::clickInPane(chat, "actionButton10"));
    QVERIFY(chooseFileToSend(folder.path(), "minutes.txt"));
    QTRY_VERIFY(chatPageText(chat).contains("minutes.txt"));
    // Bob takes it.
    QTRY_VERIFY_WITH_TIMEOUT(chatPageText(chat).contains("File sent"), 10000);

    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}

void JourneyTest::aColleaguePicksUpTheUsersCall()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));
    const Kivo::Contacts::IContact* chiara = nullptr;
    for (Kivo::Contacts::IContact* contact : m_App.session()->contactsManager()->contacts()) {
        if (contact->getDisplayName() == "Chiara Rossi")
            chiara = contact;
    }
    QVERIFY(chiara);
    QCOMPARE(chiara->getBlfState(), Kivo::Contacts::IContact::BlfAvailable);

    // The user calls Chiara: her phone rings a few times before she picks up, and then her
    // team line says that she is on the phone.
    QVERIFY(User::doubleClick(main, "contact_Chiara Rossi"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
    QTRY_VERIFY(!User::paneText(window, "callStatus").isEmpty());
    QVERIFY(User::paneText(window, "callStatus") != "Call Active");
    QTRY_COMPARE_WITH_TIMEOUT(User::paneText(window, "callStatus"), QString("Call Active"), 15000);
    QTRY_COMPARE(chiara->getBlfState(), Kivo::Contacts::IContact::BlfBusy);

    // Hung up: her line is free again.
    QVERIFY(endCall(window));
    QTRY_VERIFY(!window);
    QTRY_COMPARE(chiara->getBlfState(), Kivo::Contacts::IContact::BlfAvailable);
}

void JourneyTest::setsTheStatusNoteAndLocationAndHoversAContact()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    // A contact is selected: Return in the note must still call nobody.
    QVERIFY(User::click(main, "contact_Bob Lindqvist"));
    QTRY_VERIFY(User::item(main, "actionButton4") && User::item(main, "actionButton4")->property("usable").toBool());

    // The own presence opens below the name; the note takes what the user types.
    if (!main->isOwnPresenceExpanded())
        QVERIFY(User::click(main, "ownPresenceFlag"));
    QTRY_VERIFY(User::item(main, "ownStatusNote") && User::item(main, "ownPresence")->height() > 60);
    QVERIFY(User::click(main, "ownStatusNote"));
    QVERIFY(User::type("Working on the release"));
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_COMPARE(service().ownNote(), QString("Working on the release"));
    QTRY_COMPARE(User::text(main, "ownStatusNote"), QString("Working on the release"));
    QVERIFY(service().calls().isEmpty());
    QVERIFY(m_App.session()->commsSessionController()->commsList().isEmpty());

    // A click on the availability opens the presence menu under it; the choice is published.
    QVERIFY(User::click(main, "ownAvailability"));
    QVERIFY(User::choose({"Away"}));
    QTRY_VERIFY(User::text(main, "ownAvailability").startsWith("Away"));
    QVERIFY(User::click(main, "ownAvailability"));
    QVERIFY(User::choose({"Available"}));
    QTRY_VERIFY(User::text(main, "ownAvailability").startsWith("Available"));

    // The location line ("Set Location" while none is published): a place typed by hand goes
    // out with the presence and shows in the pane.
    QTRY_VERIFY(!User::text(main, "ownLocation").isEmpty());
    QVERIFY(User::click(main, "ownLocation"));
    QPointer<Dialogs::LocationPublish> location;
    QTRY_VERIFY((location = shownWindow<Dialogs::LocationPublish>()));
    QVERIFY(User::activate(location));
    auto* manual = location->findChild<QRadioButton*>("manualLocation");
    QTest::mouseClick(manual, Qt::LeftButton, Qt::NoModifier, QPoint(5, manual->height() / 2));
    QVERIFY(manual->isChecked());
    auto* region = location->findChild<QLineEdit*>("regionEdit");
    QTest::mouseClick(region, Qt::LeftButton);
    QVERIFY(User::type("Lisbon studio"));
    auto* publish = location->findChild<QPushButton*>("setLocationButton");
    QTRY_VERIFY(publish->isEnabled());
    QTest::mouseClick(publish, Qt::LeftButton);
    QTRY_VERIFY(!location || !location->isVisible());
    QTRY_COMPARE(service().ownLocation().manualLocation, QString("Lisbon studio"));
    QTRY_COMPARE(User::text(main, "ownLocation"), QString("Lisbon studio"));

    // Resting on a contact shows the card: Bob's picture, where he is and the time there.
    QVERIFY(User::activate(main));
    QVERIFY(User::hover(main, "contact_Chiara Rossi"));
    QVERIFY(User::hover(main, "contact_Bob Lindqvist"));
    QML::ContactMouseOver* card = main->contactMouseOver();
    QTRY_VERIFY(card->isVisible() && card->contact()
                && card->contact()->property("displayName").toString() == "Bob Lindqvist");
    QVERIFY(SceneItems::named(card->rootObject(), "cardAvatar")->property("showsPhoto").toBool());
    const QString where = SceneItems::named(card->rootObject(), "locationText")->property("text").toString();
    QVERIFY2(QRegularExpression("^Stockholm, SWEDEN \\d\\d:\\d\\d$").match(where).hasMatch(), qPrintable(where));
    QVERIFY(User::hover(main, "searchField"));
    QTRY_VERIFY(!card->isVisible());
}

void JourneyTest::seesAFailedDeletionAndSwitchesTheTeamWindowOff()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "historyViewButton"));
    QVERIFY(User::click(main, "historyTab2"));
    QTRY_VERIFY(User::item(main, "historyEntry0"));
    const int entries = main->timeline()->rowCount();
    // Above the voice mails, the mailbox tells what waits in it.
    const int waiting = main->view()->rootObject()->property("voiceMailMessagesCount").toInt();
    QCOMPARE(User::text(main, "voiceMailCount"),
             waiting > 0 ? QString("New messages: %1").arg(waiting) : QString("No new messages"));

    // The server interface is gone while the user deletes a voice mail: the user is told.
    Kivo::Simulation::Control control(service());
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(!service().isLinkUp(Kivo::Simulation::Service::ServerLink));
    QVERIFY(User::click(main, "historyEntry0"));
    QVERIFY(User::press(Qt::Key_Delete));
    QPointer<Dialogs::MessageWindow> message;
    QTRY_VERIFY((message = shownMessage()));
    QCOMPARE(message->windowTitle(), QString("Confirm Deletion"));
    const auto clickAnswer = [](QWidget* box, const QString& text) {
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text().remove('&') == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    };
    QVERIFY(clickAnswer(message, "Yes"));
    QTRY_VERIFY((message = shownMessage()) && message->windowTitle() == "Action failed");
    QVERIFY(message->findChild<QLabel*>("messageText")->text().contains(
        "Unable to delete selected message(s). Please try again later or contact your administrator."));
    QVERIFY(clickAnswer(message, "OK"));
    QTRY_VERIFY(!shownMessage());
    QCOMPARE(main->timeline()->rowCount(), entries);
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(service().isLinkUp(Kivo::Simulation::Service::ServerLink));
    QVERIFY(User::click(main, "contactsViewButton"));

    // "Show window" of team telephony in the preferences: ticked the window comes, unticked
    // it goes at once.
    QPointer<QML::BlfWindow> team = main->blfWindow();
    QVERIFY(team);
    const auto switchTeamWindow = [this](bool shown) {
        QVERIFY(choosePreferencesFromTheMenu());
        QPointer<Dialogs::PreferencesWindow> window;
        QTRY_VERIFY((window = shownPreferences()));
        QVERIFY(User::activate(window));
        QVERIFY(clickTab(window, "General"));
        auto* show = window->findChild<QCheckBox*>("showTeamTelephonyWindow");
        if (show->isChecked() != shown)
            QTest::mouseClick(show, Qt::LeftButton, Qt::NoModifier, QPoint(5, show->height() / 2));
        QCOMPARE(show->isChecked(), shown);
        QVERIFY(clickButton(window, "OK"));
        QTRY_VERIFY(!window);
    };
    switchTeamWindow(true);
    QTRY_VERIFY(team->isVisible());
    switchTeamWindow(false);
    QTRY_VERIFY(!team->isVisible());
    QCOMPARE(TestSupport::userSetting(Constants::SettingsKey::ShowTeamTelephonyWindow), QVariant(false));
}

void JourneyTest::aLinkThatWouldCallAsksFirst()
{
    QVERIFY(shownMainWindow());
    QSignalSpy calls(&service(), &Kivo::Simulation::Service::outgoingCall);
    // A web page's link into Bob's room that dials a number of its choosing.
    const QString number = QStringLiteral("sip:+19005550123@demo.telvarion.net");
    const QString items = "call=\"" + number + "\";chat=\"bob@myroom.demo.telvarion.net\"";
    const QString link = QString::fromLatin1(items.toLatin1().toBase64());

    // The desktop starts the program for the clicked link; this one is asked before anything is dialled.
    QProcess second;
    second.start(TEST_PROGRAM, {"--qomx:" + link});
    QVERIFY(second.waitForStarted(30000));
    while (second.state() == QProcess::Running)
        QTest::qWait(20);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY(shownMessage());
    Dialogs::MessageWindow* question = shownMessage();
    QCOMPARE(question->windowTitle(), QString("Place a Call?"));
    const QLabel* text = question->findChild<QLabel*>("messageText");
    QVERIFY(text->text().contains(number) && text->text().contains("Bob Lindqvist"));
    QTest::qWait(3 * service().latency());
    QCOMPARE(calls.count(), 0);

    // Call: the room opens with the call the user agreed to.
    callAsTheLinkAsked(question, calls, number);
}

void JourneyTest::chatsDuringACallAndEndsTheCallFromTheFooter()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Bob Lindqvist"));
    QVERIFY(User::doubleClick(main, "contact_Bob Lindqvist"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE_WITH_TIMEOUT(User::paneText(window, "callStatus"), QString("Call Active"), 15000);
    const Kivo::MediaEngine::Call call = m_App.session()->callController()->getCalls().first();

    // The footer's Chat turns the conversation into a chat: the chat takes the call pane's
    // place and the footer carries the call.
    QVERIFY(User::clickInPane(window, "actionButton3"));
    QTRY_VERIFY(window->findChild<QWidget*>("ChatWidget")->isVisible());
    QVERIFY(!window->findChild<QWidget*>("CallWidget")->isVisible());
    // The chat, made only now, shows the conversation so far.
    QTRY_VERIFY(chatPageText(window).contains("Thanks Bob"));
    QTRY_COMPARE(window->minimumSize(), QSize(420, 290));
    window->resize(window->minimumSize());
    QTRY_COMPARE(window->width(), 420);
    QTRY_VERIFY(User::paneText(window, "footerCallInfo").contains("Call Active"));

    // At the least width the call's line sits between the buttons, never over them.
    QQuickWidget* footer = window->findChild<QQuickWidget*>("Footer");
    static_cast<void>(footer->grabFramebuffer());
    QQuickItem* line = User::paneItem(window, "footerCallInfo");
    QQuickItem* toolbar = User::paneItem(window, "toolbar");
    QQuickItem* options = User::paneItem(window, "optionsButton");
    QVERIFY(line && toolbar && options);
    const QRectF lineBox = line->mapRectToScene(QRectF(0, 0, line->width(), line->height()));
    const QRectF toolbarBox = toolbar->mapRectToScene(QRectF(0, 0, toolbar->width(), toolbar->height()));
    const QRectF controlsBox = options->parentItem()->mapRectToScene(
        QRectF(0, 0, options->parentItem()->width(), options->parentItem()->height()));
    QVERIFY2(lineBox.left() >= toolbarBox.right() && lineBox.right() <= controlsBox.left(),
             qPrintable(QString("line %1-%2 between %3 and %4").arg(lineBox.left()).arg(lineBox.right())
                            .arg(toolbarBox.right()).arg(controlsBox.left())));
    QVERIFY(lineBox.width() > 40);
    QVERIFY(controlsBox.right() <= footer->width() && toolbarBox.left() >= 0);

    // Options holds the call and takes it back.
    QVERIFY(User::clickInPane(window, "optionsButton"));
    QVERIFY(User::choose({"Hold Call"}));
    QTRY_COMPARE(call->getCallState(), Kivo::MediaEngine::CallBasePtr::OnHold);
    QTRY_VERIFY(User::paneText(window, "footerCallInfo").contains("On Hold"));
    QVERIFY(User::clickInPane(window, "optionsButton"));
    QVERIFY(User::choose({"Unhold Call"}));
    QTRY_COMPARE(call->getCallState(), Kivo::MediaEngine::CallBasePtr::InCall);

    // The footer's End Call hangs up; the chat stays.
    QVERIFY(User::clickInPane(window, "actionButton4"));
    QTRY_VERIFY(m_App.session()->callController()->getCalls().isEmpty());
    QVERIFY(window);
    QTRY_VERIFY(!User::paneItem(window, "footerCallInfo"));
    QVERIFY(window->findChild<QWidget*>("ChatWidget")->isVisible());
    QVERIFY(User::closeFromFrame(window));
    QTRY_VERIFY(!window);
}

void JourneyTest::hidesAChatAndBringsItBack()
{
    QPointer<QML::CommunicationsWindow> chat = chatFromContactMenu("Bob Lindqvist");
    QVERIFY(chat);
    QML::MainWindow* main = shownMainWindow();
    const auto hide = [&chat] {
        return User::clickInPane(chat, "optionsButton") && User::choose({"Hide Window"})
               && QTest::qWaitFor([&chat] { return chat && !chat->isVisible(); });
    };

    // Options hides the window; the contact's menu brings it back, the same conversation.
    QVERIFY(hide());
    QVERIFY(User::activate(main));
    QVERIFY(User::chooseFromMenuOf(main, "contact_Bob Lindqvist", {"Chat"}));
    QTRY_VERIFY(chat && chat->isVisible());
    QCOMPARE(TestSupport::shownWindows<QML::CommunicationsWindow>().size(), 1);

    // So does "Show Window" in the menu of its row among the active conversations.
    QVERIFY(hide());
    QVERIFY(User::activate(main));
    QVERIFY(openActiveListOfOne(main));
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0/activeCommTitle", {"Show Window"}));
    QTRY_VERIFY(chat && chat->isVisible());

    // And the main window's Chat with Bob chosen.
    QVERIFY(hide());
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contact_Bob Lindqvist"));
    QVERIFY(User::click(main, "actionButton3"));
    QTRY_VERIFY(chat && chat->isVisible());

    // And a double click on Bob's chat in the history.
    QVERIFY(hide());
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "historyViewButton"));
    QVERIFY(User::click(main, QString("historyTab%1").arg(int(Kivo::Models::TimelineFilter::Chat))));
    // The newest of Bob's chats that the list shows.
    const auto bobsChatEntry = [main]() -> QString {
        for (int index = 0; index < 20; ++index) {
            const QString name = QString("historyEntry%1").arg(index);
            QQuickItem* row = User::item(main, name);
            const QQuickItem* avatar = row ? SceneItems::named(row, "historyAvatar") : nullptr;
            if (avatar && avatar->property("name").toString() == "Bob Lindqvist")
                return name;
        }
        return QString();
    };
    QTRY_VERIFY(!bobsChatEntry().isEmpty());
    QVERIFY(User::doubleClick(main, bobsChatEntry()));
    QTRY_VERIFY(chat && chat->isVisible());
    QCOMPARE(TestSupport::shownWindows<QML::CommunicationsWindow>().size(), 1);
    QVERIFY(User::click(main, "contactsViewButton"));

    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}

void JourneyTest::sendsAFileWithTheChatPanesSendFile()
{
    QPointer<QML::CommunicationsWindow> chat = chatFromContactMenu("Bob Lindqvist");
    QVERIFY(chat);
    QTemporaryDir folder;
    QFile file(folder.filePath("budget.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Figures of the quarter");
    file.close();

    // The chat's own Send File, beside the emoticons, asks for the file; it goes to Bob.
    QVERIFY(User::clickInPane(chat, "sendFileButton"));
    QVERIFY(chooseFileToSend(folder.path(), "budget.txt"));
    QTRY_VERIFY(chatPageText(chat).contains("budget.txt"));

    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}

void JourneyTest::opensTheCallDebugWindowWithCtrlD()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Bob Lindqvist"));
    QVERIFY(User::doubleClick(main, "contact_Bob Lindqvist"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE_WITH_TIMEOUT(User::paneText(window, "callStatus"), QString("Call Active"), 15000);

    // Ctrl+D in the call's window opens the call's debug window with its figures.
    QVERIFY(User::activate(window));
    QVERIFY(User::press(Qt::Key_D, Qt::ControlModifier));
    QML::CallDebugWindow* debug = nullptr;
    QTRY_VERIFY((debug = shownWindow<QML::CallDebugWindow>()));
    QCOMPARE(debug->windowTitle(), QString("Call debug"));
    QQuickItem* scene = debug->view()->rootObject();
    QVERIFY(scene);
    QVERIFY(SceneItems::withText(scene, "Voice encoder parameters") || SceneItems::withText(scene, "Audio statistics"));
    QVERIFY(debug->width() >= 300 && debug->height() >= 300);
    // The call's media give their figures, and F5 reads them again as they grow.
    QCOMPARE(User::text(debug, "lastError"), QString());
    const auto deltaFrames = [scene] {
        const QQuickItem* label = SceneItems::withText(scene, "Delta frames");
        const QVariant value = label ? label->parentItem()->property("value") : QVariant();
        return value.isValid() && !value.isNull() ? value.toLongLong() : -1;
    };
    const qint64 first = deltaFrames();
    QVERIFY2(first >= 0, "the delta frames read a number");
    QVERIFY(User::activate(debug));
    QTRY_VERIFY((User::press(Qt::Key_F5), deltaFrames() > first));

    // Hung up and closed, the debug window goes with the call's window.
    QPointer<QML::CallDebugWindow> closing = debug;
    QVERIFY(endCall(window));
    QTRY_VERIFY(!window);
    QTRY_VERIFY(!closing || !closing->isVisible());
}


void JourneyTest::searchesByPartOfANameAndReadsALongChat()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));

    // Part of a name keeps only who matches; a letter taken back brings back who matches
    // the shorter text (every address has "demo" in it).
    QVERIFY(User::clickToType(main, "searchField"));
    QVERIFY(User::type("Dev"));
    QTRY_VERIFY_WITH_TIMEOUT(!User::item(main, "contact_Chiara Rossi"), 10000);
    QVERIFY(User::item(main, "contact_Dev Patel"));
    QVERIFY(User::press(Qt::Key_Backspace));
    QTRY_VERIFY_WITH_TIMEOUT(User::item(main, "contact_Chiara Rossi"), 3000);
    QVERIFY(User::item(main, "contact_Dev Patel"));
    QVERIFY(User::item(main, "contact_Eun-ji Park"));
    QVERIFY(User::click(main, "clearSearchButton"));
    QTRY_VERIFY(User::item(main, "contact_Bob Lindqvist"));

    // Eun-ji writes a long conversation while no window of hers is open: her window opens
    // with its newest lines, and the user's own scrolling brings up the older ones, back
    // to her first line.
    Kivo::Simulation::Control control(service());
    constexpr int Lines = 240;
    for (int line = 0; line < Lines; ++line)
        QVERIFY(control.injectChatMessage("eunji@demo.telvarion.net", QStringLiteral("Line %1 of the log").arg(line)));
    QPointer<QML::CommunicationsWindow> chat = answeredChat();
    QVERIFY(chat);
    chat->resize(520, 520);
    const QString last = QStringLiteral("Line %1 of the log").arg(Lines - 1);
    QTRY_VERIFY_WITH_TIMEOUT(chatPageText(chat).contains(last), 10000);
    QVERIFY(!chatPageText(chat).contains("Line 0 of the log"));
    for (int notch = 0; notch < 400 && !chatPageText(chat).contains("Line 0 of the log"); ++notch) {
        QVERIFY(wheelOverChatPage(chat, true));
        QCoreApplication::processEvents();
    }
    QVERIFY(chatPageText(chat).contains("Line 0 of the log"));
    const QString text = chatPageText(chat);
    QVERIFY(text.indexOf("Line 0 of the log") < text.indexOf("Line 120 of the log"));
    QVERIFY(text.indexOf("Line 120 of the log") < text.indexOf(last));

    // A message of a million characters shows its beginning with an ellipsis and a notice
    // below it; the conversation goes on after it.
    QVERIFY(control.injectChatMessage("eunji@demo.telvarion.net", QString(1000000, QLatin1Char('z'))));
    QTRY_VERIFY_WITH_TIMEOUT(chatPageText(chat).contains("This message was too long to show"), 10000);
    const QString cut = chatPage(chat)->page()->mainFrame()
                            ->evaluateJavaScript("var c = document.getElementsByClassName('remote_content');"
                                                 " c[c.length - 1].textContent")
                            .toString();
    QCOMPARE(cut.size(), Models::Chat::MessageModel::MaxShownCharacters + 1);
    QVERIFY(cut.endsWith(QChar(0x2026)));
    QVERIFY(control.injectChatMessage("eunji@demo.telvarion.net", "Sorry, wrong paste"));
    QTRY_VERIFY(chatPageText(chat).contains("Sorry, wrong paste"));
    QVERIFY(chatPageText(chat).contains(last));
    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}


void JourneyTest::transfersACallToAContactFoundByName()
{
    QVERIFY(shownMainWindow());
    Kivo::Simulation::Control control(service());
    const Kivo::MediaEngine::CallControllerBase* calls = m_App.session()->callController();

    // Bob calls and the user answers.
    QVERIFY(control.injectIncomingCall("bob@demo.telvarion.net"));
    QTRY_VERIFY(popup());
    QVERIFY(clickInPopup(popup(), "answerAudioButton"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE(User::paneText(window, "callStatus"), QString("Call Active"));
    const Kivo::MediaEngine::Call bobsCall = calls->getCalls().first();
    QML::NotificationsWidget* bar = window->notifications();
    const int height = window->height();

    // Options' transfer opens its panel above the call; its Cancel gives the room back.
    QVERIFY(chooseOption(window, {"Transfer to", "New"}));
    QTRY_VERIFY(bar->isVisible());
    QTRY_COMPARE(window->height(), height + QML::NotificationsWidget::PanelHeight);
    // The "[Cancel]" link after the title.
    QQuickItem* transferPanel = SceneItems::named(bar->rootObject(), "transferPanel");
    QQuickItem* cancel = SceneItems::named(transferPanel, "cancelButton");
    QVERIFY(cancel && cancel->isVisible());
    QCOMPARE(SceneItems::named(transferPanel, "panelTitle")->property("text").toString(), QString("Transfer Call"));
    QCOMPARE(cancel->property("text").toString(), QString("[Cancel]"));
    SceneItems::click(bar, cancel);
    QTRY_VERIFY(!bar->isVisible());
    QTRY_COMPARE(window->height(), height);

    // Again, and "Chi" finds Chiara; a click takes her.
    QVERIFY(chooseOption(window, {"Transfer to", "New"}));
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(User::clickInPane(window, "searchField"));
    QVERIFY(User::type("Chi"));
    QVERIFY(User::paneItem(window, "contactMatch_Chiara Rossi"));
    screenshot(window, "transfer_search");
    QVERIFY(User::clickInPane(window, "contactMatch_Chiara Rossi"));
    QTRY_COMPARE(User::paneText(window, "searchField"), QString("Chiara Rossi"));
    QCOMPARE(User::paneText(window, "numberFieldText"), QString("chiara@demo.telvarion.net"));

    // The service transfers after talking first: the user calls Chiara, she answers in a
    // window of her own, and its Transfer joins her with Bob.
    QSignalSpy created(m_App.session()->commsSessionController(),
                       &Kivo::Controllers::CommsSessionController::sessionCreated);
    // Calling her puts Bob on hold, which the program asks about first: Yes.
    bool confirmed = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&confirmed] {
        Dialogs::MessageWindow* question = shownMessage();
        if (!question || confirmed)
            return;
        for (QPushButton* button : question->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text().remove('&') == "Yes") {
                confirmed = true;
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    });
    answer.start(50);
    QVERIFY(User::clickInPane(window, "attendedAudioButton"));
    QTRY_VERIFY(confirmed);
    answer.stop();
    QTRY_COMPARE(created.count(), 1);
    auto* consultation = created.first().first().value<Kivo::Controllers::CommunicationSession*>();
    QVERIFY(consultation && consultation->getCall());
    QTRY_COMPARE(consultation->getCall()->getCallState(), Kivo::MediaEngine::CallBasePtr::RemoteRinging);
    QVERIFY(control.injectRemoteAnswer(consultation->getCall()->getCallId()));
    QPointer<QML::CommunicationsWindow> chiaras;
    QTRY_VERIFY((chiaras = m_App.communicationsWindowManager()->getWindow(consultation)) && chiaras->isVisible());
    // The frame says what the window is for, with the whole name (and her availability after it).
    QVERIFY2(chiaras->windowTitle().startsWith("Transfer Call: Chiara Rossi"), qPrintable(chiaras->windowTitle()));
    QTRY_COMPARE(User::paneText(chiaras, "callStatus"), QString("Call Active"));
    QQuickItem* strip = nullptr;
    QTRY_VERIFY((strip = User::paneItem(chiaras, "transferStripButton")));
    QCOMPARE(strip->property("toolTip").toString(), QString("Transfer Now"));
    QVERIFY(User::clickInPane(chiaras, "transferStripButton"));
    QTRY_COMPARE(bobsCall->getEndReason(), Kivo::MediaEngine::CallBasePtr::Transferred);
    QTRY_VERIFY(!window && !chiaras);
    QTRY_VERIFY(calls->getCalls().isEmpty());
}

void JourneyTest::answersAVideoCallAndHangsUpFromTheFooter()
{
    QVERIFY(shownMainWindow());
    Kivo::Simulation::Control control(service());

    // Dev calls with video; the user takes it with video.
    QVERIFY(control.injectIncomingCall("dev@demo.telvarion.net", true));
    QTRY_VERIFY(popup());
    QVERIFY(clickInPopup(popup(), "answerVideoButton"));
    // The video call's window, beside any chat still open.
    const auto videoWindow = [] {
        for (QML::CommunicationsWindow* shown : TestSupport::shownWindows<QML::CommunicationsWindow>()) {
            if (shown->videoWidget() && shown->videoWidget()->isVisible() && shown->videoWidget()->width() > 200)
                return shown;
        }
        return static_cast<QML::CommunicationsWindow*>(nullptr);
    };
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = videoWindow()));
    QWidget* surface = window->videoWidget();
    const Kivo::MediaEngine::Call call = m_App.session()->callController()->getCalls().first();
    QTRY_VERIFY(call->isRenderingRemoteVideo());

    // Dev's picture moves: two looks a moment apart differ, and neither is a black box.
    const QImage first = surface->grab().toImage();
    QTest::qWait(300);
    const QImage second = surface->grab().toImage();
    QVERIFY(first != second);
    const QRgb middle = first.pixel(first.width() / 2, first.height() / 3);
    QVERIFY2(qGray(middle) > 40, qPrintable(QString::number(middle, 16)));
    screenshot(window, "video_call");

    // The footer's call button ends the call, and the window goes.
    QVERIFY(User::clickInPane(window, "actionButton4"));
    QTRY_VERIFY(!window);
    QTRY_VERIFY(m_App.session()->callController()->getCalls().isEmpty());
}

void JourneyTest::seesTheBannerACallsRunningTimeAndPlaysAVoiceMailFromItsMenu()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::click(main, "contactsViewButton"));

    // The web banner below the bottom bar: the page shipped with the program, loaded.
    QTRY_VERIFY(User::item(main, "webBanner"));
    QCOMPARE(User::item(main, "webBanner")->height(), 60.0);
    QTRY_VERIFY(!User::item(main, "bannerCover"));
    screenshot(main, "main_banner");

    // A call for Chiara, whom the user assists, from a caller known only by number, answered
    // from its pop-up: its row in the main window names the caller once, then counts the time
    // the call is up, with whom the call is for, and its buttons say what they do; the call's
    // window says who calls for whom.
    QVERIFY(simulate("call-for chiara +15550166").startsWith("ok: "));
    QTRY_VERIFY(popup());
    QTRY_COMPARE(User::text(main, "activeCommTitle"), QString("+15550166"));
    QTRY_COMPARE(User::text(main, "activeCommState"), QString("Incoming Call"));
    QVERIFY(clickInPopup(popup(), "answerAudioButton"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE(window->windowTitle(), QString("+15550166 (+15550166) is calling for Chiara Rossi"));
    QVERIFY(User::activate(main));
    QTRY_VERIFY(User::item(main, "activeComm0"));
    QTRY_VERIFY(activeListSettled(main));
    const QRegularExpression time("^\\d\\d:\\d\\d \\(Chiara Rossi\\)$");
    QTRY_VERIFY(time.match(User::text(main, "activeCommState")).hasMatch());
    QCOMPARE(User::text(main, "activeCommTitle"), QString("+15550166"));
    const QString started = User::text(main, "activeCommState");
    QTRY_VERIFY_WITH_TIMEOUT(User::text(main, "activeCommState") != started, 5000);
    QVERIFY2(time.match(User::text(main, "activeCommState")).hasMatch(), qPrintable(User::text(main, "activeCommState")));
    QVERIFY(User::hover(main, "parkButton"));
    QTRY_VERIFY(User::item(main, "toolTip"));
    QCOMPARE(User::text(main, "toolTipText"), QString("Click to Park Call"));
    screenshot(main, "main_call_row");
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0", {"End Call"}));
    QTRY_VERIFY(!User::item(main, "activeComm0"));

    // Two new messages: one played from its menu in the history, ...
    Kivo::Simulation::Control control(service());
    const QString played = control.injectVoiceMail("chiara@demo.telvarion.net", Kivo::Simulation::VoiceMailKind::Audio, 20);
    const QString unreachable = control.injectVoiceMail("+15550166", Kivo::Simulation::VoiceMailKind::Audio, 12);
    QVERIFY(!played.isEmpty() && !unreachable.isEmpty());
    QVERIFY(User::click(main, "historyViewButton"));
    QVERIFY(User::click(main, "historyTab2"));
    const QString playedRow = historyRowOf(main, played);
    QVERIFY(!playedRow.isEmpty());
    QVERIFY(User::click(main, playedRow + "/historyStatusButton"));
    QVERIFY(User::choose({"Play"}));
    // It plays where it is, its row as it was; the menu then pauses it.
    QTRY_COMPARE(User::item(main, playedRow)->property("mediaState").toInt(), 9);
    QVERIFY(!User::item(main, playedRow + "/voiceMailPlayer"));
    QVERIFY(User::click(main, playedRow + "/historyStatusButton"));
    QVERIFY(User::choose({"Pause"}));
    QTRY_VERIFY(User::item(main, playedRow)->property("mediaState").toInt() != 9);
    // A double click opens its player and plays it there.
    QVERIFY(User::doubleClick(main, playedRow));
    QTRY_COMPARE(User::text(main, playedRow + "/playButtonText"), QString("Pause Voicemail"));
    QTRY_VERIFY(User::text(main, playedRow + "/voiceMailPosition") != "00:00 / 00:20");
    screenshot(main, "main_voicemail_playing");
    QVERIFY(User::click(main, playedRow + "/playButton"));
    QTRY_COMPARE(User::text(main, playedRow + "/playButtonText"), QString("Play Voicemail"));

    // ... the other, not fetched yet, asked for while the server is lost: the row says why.
    QVERIFY(control.injectLinkLost(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(User::item(main, "errorInfo"));
    const QString unreachableRow = historyRowOf(main, unreachable);
    QVERIFY(User::doubleClick(main, unreachableRow));
    QTRY_COMPARE(User::text(main, unreachableRow + "/voiceMailProblem"),
                 QString("Unable to download the message. Please try again later or contact your administrator."));
    QVERIFY(!User::item(main, unreachableRow + "/voiceMailPlayer"));
    screenshot(main, "main_voicemail_unreachable");
    QVERIFY(control.injectLinkRestored(Kivo::Simulation::Service::ServerLink));
    QTRY_VERIFY(!User::item(main, "errorInfo"));

    // The whole network gone: while the session reconnects one warning says so, and its
    // "More" tells what that takes away; the warning goes when the network is back.
    QVERIFY(simulate("lose network").startsWith("ok: "));
    QTRY_COMPARE(User::text(main, "errorRow0/errorTitle"), QString("Network connection lost"));
    QTRY_VERIFY(!service().isLinkUp(Kivo::Simulation::Service::CallsLink));
    QCOMPARE(User::text(main, "errorRow0/errorTitle"), QString("Network connection lost"));
    QVERIFY(!User::item(main, "errorRow1"));
    QVERIFY(User::click(main, "errorRow0/moreLink"));
    QTRY_VERIFY(shownMessage());
    QCOMPARE(shownMessage()->windowTitle(), QString("Network connection lost"));
    QVERIFY(clickButton(shownMessage(), "OK"));
    QTRY_VERIFY(!shownMessage());
    QVERIFY(simulate("restore network").startsWith("ok: "));
    QTRY_VERIFY(!User::item(main, "errorInfo"));

    // The server's contact list is of another version: the list is read only while it is.
    QVERIFY(simulate("contacts read-only").startsWith("ok: "));
    QTRY_COMPARE(User::text(main, "errorRow0/errorTitle"), QString("Contact list version mismatch"));
    QVERIFY(simulate("contacts writable").startsWith("ok: "));
    QTRY_VERIFY(!User::item(main, "errorInfo"));
    QVERIFY(User::click(main, "contactsViewButton"));
}

// Whether any point of a scene's text is a live link, as rich text would make one.
static bool showsALink(QQuickItem* text)
{
    for (qreal y = 1; y < text->height(); y += 3) {
        for (qreal x = 1; x < text->width(); x += 3) {
            QString link;
            QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
            if (!link.isEmpty())
                return true;
        }
    }
    return false;
}

void JourneyTest::seesHostileNamesAsTheyWereTyped()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QTRY_VERIFY(User::item(main, "roomsViewButton")->opacity() == 1);
    QVERIFY(User::chooseFromMenuOf(main, "roomsViewButton", {"Join My Room"}));
    QPointer<QML::CommunicationsWindow> myRoom;
    QTRY_VERIFY((myRoom = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE(myRoom->session()->getChat()->getState(), Kivo::Controllers::ChatInterface::Active);

    // A guest whose name is markup is named as typed: no heading, no live link; turned away.
    const QString markup = "<h1>Eve</h1><a href='https://example.com/'>link</a>";
    QVERIFY(simulate("guest " + markup).startsWith("ok: "));
    QTRY_VERIFY(popup());
    QQuickItem* guestText = SceneItems::named(popup()->rootObject(), "guestText");
    QVERIFY(guestText->property("text").toString().contains(markup));
    QVERIFY(!showsALink(guestText));
    QVERIFY(clickInPopup(popup(), "declineGuestButton"));
    QTRY_VERIFY(!popup());

    // A name that would turn the rest of it around reads as typed, without the control, and
    // the pop-up's own words read on.
    const QChar reverse(0x202E);
    QVERIFY(simulate(QString("guest Eve%1Kcats").arg(reverse)).startsWith("ok: "));
    QTRY_VERIFY(popup());
    QCOMPARE(SceneItems::named(popup()->rootObject(), "guestText")->property("text").toString(),
             QString("EveKcats (guest) requests to join your room."));
    QVERIFY(clickInPopup(popup(), "declineGuestButton"));
    QTRY_VERIFY(!popup());

    QVERIFY(simulate("hangup").startsWith("ok: "));
    QTRY_VERIFY(service().calls().isEmpty());
    QVERIFY(User::closeFromFrame(myRoom));
    QTRY_VERIFY(!myRoom);

    // A script offered under a name that would read as a document: the page and the save
    // dialog show what it is, and it is saved as what it is.
    QVERIFY(simulate(QString("file bob invoice%1fdp.sh 2048").arg(reverse)).startsWith("ok: "));
    QPointer<QML::CommunicationsWindow> chat = answeredChat();
    QVERIFY(chat);
    QTRY_VERIFY(chatPageText(chat).contains("invoicefdp.sh"));
    QVERIFY(!chatPageText(chat).contains(reverse));
    QVERIFY(clickInChatPage(chat, "div.ft_buttons span.ft_button"));
    QFileDialog* saveAs = nullptr;
    QTRY_VERIFY((saveAs = shownWindow<QFileDialog>()));
    QCOMPARE(saveAs->findChild<QLineEdit*>("fileNameEdit")->text(), QString("invoicefdp.sh"));
    QTemporaryDir downloads;
    saveAs->setDirectory(downloads.path());
    QTest::keyClick(saveAs->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(chatPageText(chat).contains("File received, click to open"), 10000);
    QCOMPARE(QDir(downloads.path()).entryList(QDir::Files), QStringList{"invoicefdp.sh"});
    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}


// Preferences from the main window's menu, the language chosen in its list, OK.
static bool chooseLanguage(QML::MainWindow* main, const QString& preferencesEntry, const QString& language)
{
    if (!User::activate(main) || !User::click(main, "optionsButton") || !User::choose({preferencesEntry}))
        return false;
    QPointer<Dialogs::PreferencesWindow> window;
    if (!QTest::qWaitFor([&window] { return (window = TestSupport::shownWindows<Dialogs::PreferencesWindow>().value(0)); })
        || !User::activate(window))
        return false;
    auto* languages = window->findChild<QComboBox*>("languageSelect");
    const int row = languages ? languages->findText(language) : -1;
    if (row < 0 || !languages->isVisible()) {
        qWarning() << "The General page offers no language" << language;
        return false;
    }
    QTest::mouseClick(languages, Qt::LeftButton);
    if (!QTest::qWaitFor([languages] { return languages->view()->isVisible(); }))
        return false;
    QAbstractItemView* list = languages->view();
    const QPoint where = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseMove(list->viewport(), where);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, where);
    if (!QTest::qWaitFor([languages, language] { return languages->currentText() == language && !languages->view()->isVisible(); }))
        return false;
    const QString ok = QCoreApplication::translate("Dialogs::PreferencesWindow", "OK");
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text().remove('&') == ok) {
            QTest::mouseClick(button, Qt::LeftButton);
            return QTest::qWaitFor([&window] { return !window || !window->isVisible(); });
        }
    }
    qWarning() << "The preferences show no OK";
    return false;
}

void JourneyTest::opensAChatFromItsPopupAtItsNewestMessage()
{
    QVERIFY(shownMainWindow());
    // Whether the line of the conversation that reads so is within the page as shown.
    const auto inView = [](QML::CommunicationsWindow* window, const QString& line) {
        const QString script = QStringLiteral(
            "(function() { var c = document.getElementsByClassName('remote_content');"
            " for (var i = 0; i < c.length; ++i) { if (c[i].textContent != '%1') continue;"
            " var r = c[i].getBoundingClientRect(); return r.top >= 0 && r.bottom <= window.innerHeight; }"
            " return false; })()")
                                   .arg(line);
        return chatPage(window)->page()->mainFrame()->evaluateJavaScript(script).toBool();
    };

    // Dev writes nine lines while no window of his is open: a click on the pop-up opens his
    // conversation at its newest line.
    Kivo::Simulation::Control control(service());
    for (int line = 1; line <= 9; ++line)
        QVERIFY(control.injectChatMessage("dev@demo.telvarion.net", QStringLiteral("Note %1 from Dev").arg(line)));
    QML::CommunicationNotification* shown = nullptr;
    QTRY_VERIFY((shown = popup()));
    QTRY_VERIFY(SceneItems::withText(shown->rootObject(), "Note 9 from Dev"));
    SceneItems::click(shown, shown->rootObject());
    QPointer<QML::CommunicationsWindow> chat;
    QTRY_VERIFY((chat = shownWindow<QML::CommunicationsWindow>()));
    QTRY_VERIFY(chatPageText(chat).contains("Note 9 from Dev"));
    QTRY_VERIFY2(inView(chat, "Note 9 from Dev"), "the newest line is in view");
    QVERIFY2(!inView(chat, "Note 1 from Dev"), "the page is scrolled to its end");

    // The user gives the conversation more room, and then less: the newest line stays.
    chat->resize(560, 480);
    QTRY_COMPARE(chat->size(), QSize(560, 480));
    QTRY_VERIFY(inView(chat, "Note 9 from Dev"));
    chat->resize(chat->minimumSize());
    QTRY_COMPARE(chat->size(), chat->minimumSize());
    QTRY_VERIFY(inView(chat, "Note 9 from Dev"));
    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}

void JourneyTest::isToldWhatTheServiceRefusedInTheSettings()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);

    // The server refuses the next change of simultaneous ring: OK on its page brings the
    // server's own words and code.
    QVERIFY(simulate("fail simring-change").startsWith("ok: "));
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"Call Settings..."}));
    QML::CallSettings* settings = nullptr;
    QTRY_VERIFY((settings = shownWindow<QML::CallSettings>()));
    QTRY_VERIFY(!User::item(settings, "shade"));
    QVERIFY(User::click(settings, "tab_5"));
    QTRY_VERIFY(User::item(settings, "simRingOk"));
    QVERIFY(User::click(settings, "simRingOk"));
    QTRY_VERIFY(User::item(settings, "errorBox"));
    QCOMPARE(User::text(settings, "popupTitle"), QString("Server Error"));
    QCOMPARE(User::text(settings, "popupMessage"), QString("Service Unavailable\nError Code:503"));
    QVERIFY(User::click(settings, "popupSecondButton"));
    QTRY_VERIFY(!User::item(settings, "errorBox"));
    QTRY_VERIFY(!User::item(settings, "shade"));

    // Refused for the credentials, the window has nothing left to offer: the box closes it.
    QVERIFY(simulate("fail simring-change authentication").startsWith("ok: "));
    QVERIFY(User::click(settings, "simRingOk"));
    QTRY_VERIFY(User::item(settings, "errorBox"));
    QCOMPARE(User::text(settings, "popupMessage"), QString("Authentication failed"));
    QPointer<QML::CallSettings> closing = settings;
    QVERIFY(User::click(settings, "popupSecondButton"));
    QTRY_VERIFY(!closing || !closing->isVisible());

    // The presence rules cannot be loaded: the window says so and offers nothing to save.
    QVERIFY(simulate("fail rules").startsWith("ok: "));
    QVERIFY(User::activate(main));
    QVERIFY(User::chooseFromMenuOf(main, "ownPresenceFlag", {"Availability", "Configure"}));
    QPointer<QML::PresenceRulesWindow> rules;
    QTRY_VERIFY((rules = shownWindow<QML::PresenceRulesWindow>()));
    auto* status = rules->findChild<QLabel*>("statusLabel");
    QTRY_COMPARE(status->text(), QString("Unable to load presence rules. Please try again later."));
    auto* ok = rules->findChild<QPushButton*>("okButton");
    QVERIFY(!ok->isEnabled());
    QVERIFY(User::activate(rules));
    QTest::mouseClick(rules->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!rules || !rules->isVisible());

    // Loaded the next time; saving is refused, and the window stays with what was chosen.
    QVERIFY(simulate("fail rules-change").startsWith("ok: "));
    QVERIFY(User::activate(main));
    QVERIFY(User::chooseFromMenuOf(main, "ownPresenceFlag", {"Availability", "Configure"}));
    QTRY_VERIFY((rules = shownWindow<QML::PresenceRulesWindow>()));
    status = rules->findChild<QLabel*>("statusLabel");
    ok = rules->findChild<QPushButton*>("okButton");
    QTRY_VERIFY(ok->isEnabled());
    QCOMPARE(status->text(), QString());
    QVERIFY(User::activate(rules));
    QQuickWidget* rulesView = rules->rulesView();
    SceneItems::click(rulesView, SceneItems::named(rulesView->rootObject(), "action0"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_COMPARE(status->text(), QString("Unable to save set presence rules. Please try again later."));
    QVERIFY(rules->isVisible());
    QVERIFY(!ok->isEnabled());
    QTest::mouseClick(rules->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!rules || !rules->isVisible());
}

void JourneyTest::answersAColleaguesCallInTheirChatOnScreen()
{
    QPointer<QML::CommunicationsWindow> chat = chatFromContactMenu("Bob Lindqvist");
    QVERIFY(chat);
    QML::MainWindow* main = shownMainWindow();
    Kivo::Simulation::Control control(service());
    Kivo::MediaEngine::IMediaHandlerAudio* audio = m_App.session()->callController()->GetMediaHandlerAudio();
    const auto ringing = [audio] { return audio->playingSounds().contains(":/sounds/ring_chime.wav"); };
    const auto usable = [main](const char* button) {
        const QQuickItem* item = User::item(main, button);
        return item && item->property("usable").toBool();
    };
    constexpr const char* Bob = "bob@demo.telvarion.net";

    // Bob calls while his chat is on screen: the chat's window rings, its bar offering the
    // answer, and no pop-up comes beside it. The call's row in the main window waits too.
    QVERIFY(control.injectIncomingCall(Bob));
    QTRY_VERIFY(User::paneItem(chat, "barAnswerButtons"));
    QTRY_VERIFY(ringing());
    QVERIFY(!popup());
    QTRY_VERIFY(User::item(main, "parkButton"));
    QVERIFY(!usable("parkButton"));
    screenshot(chat, "call_in_open_chat");

    // Audio takes the call: the ringing and the answer row go, the chat stays beside the call,
    // and the row (its buttons and its menu) works the call.
    QVERIFY(User::clickInPane(chat, "answerAudioButton"));
    Kivo::MediaEngine::Call call;
    QTRY_VERIFY((call = chat->session()->getCallRef()) && call->getCallState() == Kivo::MediaEngine::CallBasePtr::InCall);
    QTRY_VERIFY(!ringing());
    QTRY_VERIFY(!User::paneItem(chat, "barAnswerButtons"));
    QVERIFY(chat->findChild<QWidget*>("ChatWidget")->isVisible());
    QVERIFY(User::activate(main));
    QTRY_VERIFY(activeListSettled(main));
    QTRY_VERIFY(usable("parkButton"));
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0", {"Hold Call"}));
    QTRY_COMPARE(call->getCallState(), Kivo::MediaEngine::CallBasePtr::OnHold);
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0", {"Unhold Call"}));
    QTRY_COMPARE(call->getCallState(), Kivo::MediaEngine::CallBasePtr::InCall);

    // The footer's End Call in the chat's window ends the call, not the chat.
    QVERIFY(User::clickInPane(chat, "actionButton4"));
    QTRY_VERIFY(m_App.session()->callController()->getCalls().isEmpty());
    QVERIFY(chat && chat->isVisible() && chat->session()->chatActive());

    // With the chat hidden from its Options, Bob calls with video: the window comes back
    // ringing, offering video, and Decline turns the call down; the chat stays.
    QVERIFY(User::clickInPane(chat, "optionsButton"));
    QVERIFY(User::choose({"Hide Window"}));
    QTRY_VERIFY(!chat->isVisible());
    QVERIFY(control.injectIncomingCall(Bob, true));
    QTRY_VERIFY(chat->isVisible());
    QTRY_VERIFY(User::paneItem(chat, "answerVideoButton"));
    QVERIFY(!popup());
    QVERIFY(User::clickInPane(chat, "declineButton"));
    QTRY_VERIFY(m_App.session()->callController()->getCalls().isEmpty());
    QTRY_VERIFY(!ringing());
    QTRY_VERIFY(!User::paneItem(chat, "barAnswerButtons"));
    QVERIFY(chat->isVisible() && chat->session()->chatActive());
    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}

void JourneyTest::pastesAMessageTooLongToSendAndShortensIt()
{
    QPointer<QML::CommunicationsWindow> chat = chatFromContactMenu("Chiara Rossi");
    QVERIFY(chat);
    QTRY_VERIFY(User::paneItem(chat, "messageInput"));
    const int limit = Kivo::Simulation::Service::MaxChatMessageLength;
    const auto typed = [&chat] { return User::paneItem(chat, "messageInput")->property("length").toInt(); };

    // A log far too long for a message is not taken: the pane says so, the field stays as it was.
    QVERIFY(User::clickInPane(chat, "messageInput"));
    QApplication::clipboard()->setText(QString("log line\n").repeated(100000));
    QVERIFY(User::press(Qt::Key_V, Qt::ControlModifier));
    QTRY_VERIFY(User::paneText(chat, "refusalNotice").startsWith("The text is too long to paste"));
    QCOMPARE(typed(), 0);

    // A message a little too long is taken, but Enter does not send it: the pane says why and
    // the text stays, until the user has shortened it enough.
    QApplication::clipboard()->setText(QString("a").repeated(limit + 5));
    QVERIFY(User::press(Qt::Key_V, Qt::ControlModifier));
    QTRY_COMPARE(typed(), limit + 5);
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_VERIFY(User::paneText(chat, "refusalNotice").startsWith("This message is too long to send"));
    QCOMPARE(typed(), limit + 5);
    for (int i = 0; i < 5; ++i)
        QVERIFY(User::press(Qt::Key_Backspace));
    QTRY_VERIFY(User::paneText(chat, "refusalNotice").isEmpty());
    const int answers = remoteLines(chat);
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_COMPARE(typed(), 0);
    QTRY_VERIFY(chatPageText(chat).contains(QString("a").repeated(100)));
    // Chiara answers a moment later: read here, her answer leaves no pop-up behind for the
    // steps after this one, however slowly they come.
    QTRY_COMPARE_WITH_TIMEOUT(remoteLines(chat), answers + 1, 10000);
    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}

void JourneyTest::switchesTheLanguageAndEveryWindowFollows()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::click(main, "contactsViewButton"));
    QCOMPARE(User::text(main, "searchPlaceholder"), QString("Search and Dial"));
    const QString availability = User::text(main, "ownAvailability");

    QVERIFY(chooseLanguage(main, "Preferences...", "Deutsch"));
    // The main window's texts change at once, without a restart.
    QTRY_COMPARE(User::text(main, "searchPlaceholder"), QString("Suchen und wählen"));
    const QString presence = availability.section("  ", 0, 0);
    QCOMPARE(User::text(main, "ownAvailability").section("  ", 0, 0),
             QCoreApplication::translate("Utils::PresenceHelper", qPrintable(presence)));
    // So does the heading of the contacts in no group.
    QTRY_VERIFY(User::item(main, "group_Alle Kontakte"));
    QVERIFY(User::text(main, "group_Alle Kontakte/contactGroupHeading")
                .remove(QChar(0x2068)).remove(QChar(0x2069)).startsWith("Alle Kontakte ("));

    // A view button's tool tip, where the pointer rests on it.
    QVERIFY(User::hover(main, "dialpadViewButton"));
    QTRY_COMPARE(User::text(main, "toolTipText"), QString("Wähltastatur"));
    // The history's dates and times are written as German writes them (day.month.year, 24 hours):
    // the voice mails, where the calls of this run do not push the older days out of sight.
    QVERIFY(User::click(main, "historyViewButton"));
    QVERIFY(User::click(main, "historyTab2"));
    QTRY_VERIFY(User::item(main, "historyEntry0"));
    // Each tab's picture, and what is new in it, lies whole inside the tab.
    for (const QString tab : {"historyTab0", "historyTab1", "historyTab2"}) {
        QQuickItem* box = User::item(main, tab);
        QVERIFY2(box, qPrintable(tab));
        const QRectF inside(0, 0, box->width(), box->height());
        QQuickItem* title = User::item(main, QString(tab).replace("Tab", "TabIcon"));
        QVERIFY2(title && title->property("status").toInt() == 1, qPrintable(tab)); // Image.Ready
        // The badge only while something is new.
        for (QQuickItem* part : {title, User::item(main, QString(tab).replace("Tab", "TabBadge"))}) {
            if (!part)
                continue;
            const QRectF at = part->mapRectToItem(box, QRectF(0, 0, part->width(), part->height()));
            QVERIFY2(inside.contains(at) && !part->property("truncated").toBool(),
                     qPrintable(QString("%1 %2 at %3,%4 %5x%6 in a tab %7 wide")
                                    .arg(part->objectName(), part->property("text").toString())
                                    .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()).arg(box->width())));
        }
    }
    // The words are German, the dates and times the system's, whatever language it speaks.
    const QLocale system = QLocale::system();
    const QString clock = Utils::StringHelper::removeSeconds(system.timeFormat(QLocale::ShortFormat));
    const auto today = [&clock](const QString& time) {
        return time.startsWith("Heute, ") && QTime::fromString(time.mid(7), clock).isValid();
    };
    const auto earlier = [&system](const QString& time) { return system.toDateTime(time, QLocale::NarrowFormat).isValid(); };
    QStringList times;
    for (int index = 0; User::item(main, QString("historyTime%1").arg(index)); ++index)
        times << User::text(main, QString("historyTime%1").arg(index));
    QVERIFY2(std::any_of(times.cbegin(), times.cend(), earlier), qPrintable(times.join(" | ")));
    QVERIFY2(std::all_of(times.cbegin(), times.cend(), [&](const QString& time) { return today(time) || earlier(time); }),
             qPrintable(times.join(" | ")));
    // The newest is of today (or, just after midnight, of yesterday).
    QVERIFY2(today(times.first()) || earlier(times.first()), qPrintable(times.first()));
    QVERIFY(User::click(main, "contactsViewButton"));

    // Its menu speaks German too, every entry whole: the shortcut beside its text.
    QVERIFY(User::click(main, "optionsButton"));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        texts << action->text().remove('&');
        const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
        const QFontMetrics metrics(menu->font());
        QVERIFY2(menu->actionGeometry(action).width()
                     >= metrics.horizontalAdvance(action->text().remove('&')) + metrics.horizontalAdvance(shortcut),
                 qPrintable(action->text()));
    }
    QVERIFY2(texts.contains("Einstellungen...") && texts.contains("Abmelden") && texts.contains("Beenden"),
             qPrintable(texts.join(", ")));
    QVERIFY(!texts.contains("Preferences..."));
    // Escape closes the menu: the key goes to the open menu, as the keyboard's would.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // And back, for the steps after this one.
    QVERIFY(chooseLanguage(main, "Einstellungen...", "English"));
    QTRY_COMPARE(User::text(main, "searchPlaceholder"), QString("Search and Dial"));
    QCOMPARE(User::text(main, "ownAvailability"), availability);
    QTRY_VERIFY(User::item(main, "group_All Contacts"));
}

void JourneyTest::aNewColleagueAsksToSeeThePresenceAfterTheNextSignIn()
{
    // The password was changed meanwhile: the server has no expiry to tell at the sign-ins.
    QVERIFY(simulate("password 90").startsWith("ok: "));
    // Farah, new in the team, asks a moment after the first sign-in with the colleagues about:
    // the user accepts, and she joins the list under her name.
    QML::MainWindow* main = signOutAndInAgain();
    QVERIFY(main);
    QML::PresenceRequestDialog* requests = m_App.presenceRequestDialog();
    QVERIFY(requests);
    QTRY_VERIFY_WITH_TIMEOUT(requests->isVisible() && User::item(requests, "acceptButton0"), 15000);
    QCOMPARE(requests->model()->rowCount(), 1);
    QVERIFY(User::activate(requests));
    QVERIFY(User::click(requests, "acceptButton0"));
    QTRY_VERIFY(!requests->isVisible());
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Farah Haddad"));

    // Somebody else asks, told by the simulation's command: the user declines.
    QVERIFY(simulate("ask ivo@elsewhere.example Ivo Marin").startsWith("ok: "));
    QTRY_VERIFY(requests->isVisible() && User::item(requests, "declineButton0"));
    QVERIFY(User::activate(requests));
    QVERIFY(User::click(requests, "declineButton0"));
    QTRY_VERIFY(!requests->isVisible());
    QVERIFY(!m_App.session()->contactsManager()->findByAddress("ivo@elsewhere.example"));
}

void JourneyTest::opensTheTeamPortalOfTheWebButton()
{
    // The web button of the left pane shows the service's page, shipped with the program,
    // inside the window, with the user's name filled in.
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QTRY_VERIFY(User::item(main, "webButtonViewButton") && User::item(main, "webButtonViewButton")->opacity() == 1.0);
    QVERIFY(User::hover(main, "webButtonViewButton"));
    QTRY_COMPARE(User::text(main, "toolTipText"), QString("Team Portal"));
    QVERIFY(User::click(main, "webButtonViewButton"));
    QTRY_COMPARE(main->activeView(), QString("webButtonView"));
    QDeclarativeWebView2* page = nullptr;
    QTRY_VERIFY((page = qobject_cast<QDeclarativeWebView2*>(User::item(main, "webButtonPage"))));
    const auto pageText = [page] {
        return page->page()->mainFrame()->evaluateJavaScript("document.body ? document.body.innerText : ''").toString();
    };
    QTRY_VERIFY(pageText().contains("Welcome, Alice Carter."));
    QVERIFY(page->url().isLocalFile());
    // The page is laid out across the view, as wide as the list it stands in for.
    QCOMPARE(page->width(), User::item(main, "webButtonPane")->width());
    QCOMPARE(page->page()->mainFrame()->evaluateJavaScript("document.documentElement.clientWidth").toInt(),
             int(page->width()));
    QCOMPARE(main->webButtonHandler()->property("error").toInt(), 0);
    screenshot(main, "web_button");
    QVERIFY(User::click(main, "contactsViewButton"));
    QCOMPARE(main->activeView(), QString("contactsView"));
}

void JourneyTest::callsForAnExecutiveAndHandsAnExecutivesCallOn()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));

    // "Call As" under the list: the user calls Bob for Dev, then again as herself.
    QTRY_VERIFY(User::item(main, "executiveSelector"));
    QCOMPARE(User::text(main, "executiveCallName"), QString("Alice Carter"));
    QVERIFY(User::click(main, "executiveMenuArrow"));
    QVERIFY(User::choose({"Dev Patel"}));
    QTRY_COMPARE(User::text(main, "executiveCallName"), QString("Dev Patel"));
    QVERIFY(User::doubleClick(main, "contact_Bob Lindqvist"));
    QTRY_COMPARE(service().calls().size(), 1);
    QCOMPARE(service().calls().first().executive, QString("dev@demo.telvarion.net"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
    QVERIFY(endCall(window));
    QTRY_VERIFY(!window && service().calls().isEmpty());
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "executiveMenuArrow"));
    QVERIFY(User::choose({"Alice Carter"}));
    QTRY_COMPARE(User::text(main, "executiveCallName"), QString("Alice Carter"));

    // Bob calls for Dev: the pop-up says for whom, the call's row names Bob and, once he is
    // answered, the time the call is up with Dev's name; the user hands the call to Chiara,
    // Dev's fellow executive, with the transfer button of the call's row.
    QVERIFY(simulate("call-for dev bob").startsWith("ok: Bob Lindqvist calls for Dev Patel"));
    QTRY_VERIFY(popup());
    QTRY_COMPARE(User::text(main, "activeCommTitle"), QString("Bob Lindqvist"));
    QTRY_COMPARE(User::text(main, "activeCommState"), QString("Incoming Call"));
    QVERIFY(clickInPopup(popup(), "answerAudioButton"));
    QTRY_VERIFY(service().calls().size() == 1 && service().calls().first().state == Kivo::Simulation::CallState::Active);
    const QRegularExpression forDev("^\\d\\d:\\d\\d \\(Dev Patel\\)$");
    QTRY_VERIFY2(forDev.match(User::text(main, "activeCommState")).hasMatch(),
                 qPrintable(User::text(main, "activeCommState")));
    QCOMPARE(User::text(main, "activeCommTitle"), QString("Bob Lindqvist"));
    const int callId = service().calls().first().id;
    QVERIFY(User::activate(main));
    // The call's row stands where it is drawn once the list has grown to hold it.
    QTRY_VERIFY(User::item(main, "transferButton") && activeListSettled(main));
    QVERIFY(User::click(main, "transferButton"));
    QVERIFY(User::choose({"Chiara Rossi"}));
    QTRY_VERIFY(!service().call(callId));
    QTRY_VERIFY(service().calls().isEmpty());
    QTRY_VERIFY(!shownWindow<QML::CommunicationsWindow>());
}

void JourneyTest::updatesTheEmergencyAddressAndAnswersTheDisclosure()
{
    UrlCatcher browser;
    QDesktopServices::setUrlHandler("file", &browser, "open");
    const QString folder = QCoreApplication::applicationDirPath();

    // "Update Emergency Address" in the options opens the address page of the program.
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"Update Emergency Address"}));
    QTRY_COMPARE(browser.urls, QList<QUrl>({QUrl::fromLocalFile(folder + "/pages/emergency-address.html")}));

    // The demo service asks for the emergency-calling disclosure at each sign-in: Cancel
    // opens its notice, OK at the next sign-in takes it.
    const ConfigPatch disclosure(m_App.client()->getConfigContainer()->currentConfig(),
                                 {{Kivo::Client::DisclosureModeItem, "prompt"}});
    for (const QDialogButtonBox::StandardButton answer : {QDialogButtonBox::Cancel, QDialogButtonBox::Ok}) {
        bool asked = false;
        TestSupport::answerWhenShown<Dialogs::MessageWindow>([&asked, answer](Dialogs::MessageWindow* question) {
            asked = question->windowTitle() == "E911 Disclosure";
            QTest::mouseClick(question->findChild<QDialogButtonBox*>()->button(answer), Qt::LeftButton);
        });
        QVERIFY(signOutAndInAgain());
        QTRY_VERIFY(asked);
        QVERIFY(m_App.session());
    }
    QTRY_COMPARE(browser.urls.size(), 2);
    QCOMPARE(browser.urls.last(), QUrl::fromLocalFile(folder + "/pages/emergency-calling.html"));
    QDesktopServices::unsetUrlHandler("file");
}

void JourneyTest::aLinkThatOnlyOpensARoomLeavesTheQuestionToCall()
{
    QVERIFY(shownMainWindow());
    QSignalSpy calls(&service(), &Kivo::Simulation::Service::outgoingCall);
    // The desktop starts the program for each clicked link, as a second start.
    const auto open = [](const QString& items) {
        QProcess second;
        second.start(TEST_PROGRAM, {"--qomx:" + QString::fromLatin1(items.toLatin1().toBase64())});
        if (!second.waitForStarted(30000))
            return false;
        while (second.state() == QProcess::Running)
            QTest::qWait(20);
        return second.exitCode() == 0;
    };

    // A link into Bob's room that would call asks first; a later one that only opens the
    // design room's chat opens it, and the question stays.
    const QString number = QStringLiteral("+15551234567");
    QVERIFY(open("call=\"" + number + "\";jid=\"bob@demo.telvarion.net\""));
    QPointer<Dialogs::MessageWindow> question;
    QTRY_VERIFY((question = shownMessage()));
    QCOMPARE(question->windowTitle(), QString("Place a Call?"));
    QVERIFY(open("chat=\"design@conference.demo.telvarion.net\""));
    QTRY_COMPARE(TestSupport::shownWindows<QML::CommunicationsWindow>().size(), 1);
    QTest::qWait(3 * service().latency());
    QVERIFY(question && question->isVisible());
    QCOMPARE(calls.count(), 0);

    // Answered, it places the call it named.
    QVERIFY(User::activate(question));
    QVERIFY(clickButton(question, "Call"));
    QTRY_VERIFY(!question);
    QTRY_COMPARE(calls.count(), 1);
    QCOMPARE(calls.first().mid(1), TestSupport::audioCallTo(number));
    QTRY_COMPARE(TestSupport::shownWindows<QML::CommunicationsWindow>().size(), 2);
    QVERIFY(Kivo::Simulation::Control(service()).injectRemoteHangUp(calls.first().at(0).toInt()));
    QTRY_VERIFY(service().calls().isEmpty());
    for (QPointer<QML::CommunicationsWindow> room : TestSupport::shownWindows<QML::CommunicationsWindow>()) {
        QTRY_VERIFY(!room || (room->session() && !room->session()->getCall()));
        if (room)
            QVERIFY(User::closeFromFrame(room));
        QTRY_VERIFY(!room);
    }
}

void JourneyTest::answersTwoCallsThatRingWhileConfirmCallAsks()
{
    QVERIFY(shownMainWindow());
    const auto popupFrom = [](const QString& name) -> QML::CommunicationNotification* {
        for (QML::CommunicationNotification* shown : TestSupport::shownWindows<QML::CommunicationNotification>()) {
            const QQuickItem* header = SceneItems::named(shown->rootObject(), "header");
            if (header && header->property("text").toString() == name)
                return shown;
        }
        return nullptr;
    };
    // The service's side of the call with the contact: answered, held by the user, or neither.
    const auto call = [](const QString& address) {
        for (const Kivo::Simulation::Call& found : service().calls()) {
            if (found.remote.compare(address, Qt::CaseInsensitive) == 0)
                return found;
        }
        return Kivo::Simulation::Call();
    };
    const auto talking = [&call](const QString& address) {
        return call(address).state == Kivo::Simulation::CallState::Active && !call(address).heldByUser;
    };
    const auto confirmCall = [] {
        Dialogs::MessageWindow* box = shownMessage();
        return box && box->windowTitle() == "Confirm Call" ? box : nullptr;
    };
    const QString bob = "bob@demo.telvarion.net";
    const QString chiara = "chiara@demo.telvarion.net";
    const QString dev = "dev@demo.telvarion.net";

    // Bob's call is answered; then Chiara and Dev call.
    QVERIFY(simulate("call bob").startsWith("ok: "));
    QTRY_VERIFY(popupFrom("Bob Lindqvist"));
    QVERIFY(clickInPopup(popupFrom("Bob Lindqvist"), "answerAudioButton"));
    QTRY_VERIFY(talking(bob));
    QVERIFY(simulate("call chiara").startsWith("ok: "));
    QVERIFY(simulate("call dev").startsWith("ok: "));
    QTRY_VERIFY(popupFrom("Chiara Rossi") && popupFrom("Dev Patel"));

    // Answering Chiara asks before Bob is held; answering Dev meanwhile turns the question to
    // him, and Chiara rings again with her pop-up.
    QVERIFY(clickInPopup(popupFrom("Chiara Rossi"), "answerAudioButton"));
    QTRY_VERIFY(confirmCall());
    QTRY_VERIFY(!popupFrom("Chiara Rossi"));
    QPointer<Dialogs::MessageWindow> aboutChiara = confirmCall();
    QVERIFY(clickInPopup(popupFrom("Dev Patel"), "answerAudioButton"));
    QTRY_VERIFY(!aboutChiara);
    QTRY_VERIFY(popupFrom("Chiara Rossi"));
    QTRY_VERIFY(confirmCall());
    screenshot(confirmCall(), "confirm_call_second_call");
    QVERIFY(clickButton(confirmCall(), "Yes"));
    QTRY_VERIFY(talking(dev));
    QTRY_VERIFY(call(bob).heldByUser);

    // Chiara's pop-up answers her in turn.
    QVERIFY(clickInPopup(popupFrom("Chiara Rossi"), "answerAudioButton"));
    QTRY_VERIFY(confirmCall());
    QVERIFY(clickButton(confirmCall(), "Yes"));
    QTRY_VERIFY(talking(chiara));
    QTRY_VERIFY(call(dev).heldByUser);

    for (const char* caller : {"bob", "chiara", "dev"})
        QVERIFY(simulate(QString("hangup ") + caller).startsWith("ok: "));
    QTRY_VERIFY(service().calls().isEmpty());
    QTRY_VERIFY(TestSupport::shownWindows<QML::CommunicationsWindow>().isEmpty());
}

// Chiara, Dev and Bob call at once, and Bob writes as he calls: his call's pop-up comes with
// his message's. The user declines his call and still finds his message, opens it from its
// pop-up and reads it in his conversation; then declines the other two calls.
void JourneyTest::declinesACallOfABurstAndReadsTheMessageThatCameWithIt()
{
    QVERIFY(shownMainWindow());
    using Kind = QML::CommunicationNotification;
    const auto popupFrom = [](const QString& name, Kind::NotificationType type) -> Kind* {
        for (Kind* shown : TestSupport::shownWindows<Kind>()) {
            const QQuickItem* header = SceneItems::named(shown->rootObject(), "header");
            if (shown->type() == type && header && header->property("text").toString() == name)
                return shown;
        }
        return nullptr;
    };
    Kivo::Simulation::Control control(service());
    for (const char* caller : {"chiara@demo.telvarion.net", "dev@demo.telvarion.net", "bob@demo.telvarion.net"})
        QVERIFY(control.injectIncomingCall(caller));
    QVERIFY(control.injectChatMessage("bob@demo.telvarion.net", "Are you free at three?"));

    for (const char* name : {"Chiara Rossi", "Dev Patel", "Bob Lindqvist"})
        QTRY_VERIFY(popupFrom(name, Kind::CallNotification));
    QTRY_VERIFY2(popupFrom("Bob Lindqvist", Kind::ChatNotification), "Bob's message is told beside his call");
    const QPointer<Kind> message = popupFrom("Bob Lindqvist", Kind::ChatNotification);
    QTRY_VERIFY(SceneItems::withText(message->rootObject(), "Are you free at three?"));

    QVERIFY(clickInPopup(popupFrom("Bob Lindqvist", Kind::CallNotification), "declineButton"));
    QTRY_VERIFY(!popupFrom("Bob Lindqvist", Kind::CallNotification));
    QTRY_COMPARE(service().calls().size(), 2);
    QVERIFY2(message, "Bob's message outlives his declined call");
    SceneItems::click(message, message->rootObject());
    QPointer<QML::CommunicationsWindow> conversation;
    QTRY_VERIFY((conversation = shownWindow<QML::CommunicationsWindow>()));
    QTRY_VERIFY(chatPageText(conversation).contains("Are you free at three?"));
    QTRY_VERIFY(!message);

    for (const char* name : {"Chiara Rossi", "Dev Patel"}) {
        QVERIFY(clickInPopup(popupFrom(name, Kind::CallNotification), "declineButton"));
        QTRY_VERIFY(!popupFrom(name, Kind::CallNotification));
    }
    QTRY_VERIFY(service().calls().isEmpty());
    QVERIFY(User::closeFromFrame(conversation));
    QTRY_VERIFY(!conversation);
}

void JourneyTest::isToldWhatToOpenWithoutABrowser()
{
    // A desktop with nothing to open a page with.
    QList<QUrl> tried;
    Utils::DesktopOpener::setOpener([&tried](const QUrl& url) {
        tried << url;
        return false;
    });
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"Update Emergency Address"}));
    const QString page = QCoreApplication::applicationDirPath() + "/pages/emergency-address.html";
    QTRY_COMPARE(tried, QList<QUrl>({QUrl::fromLocalFile(page)}));
    Utils::DesktopOpener::setOpener({});
    QPointer<Dialogs::MessageWindow> told;
    QTRY_VERIFY((told = shownMessage()));
    QCOMPARE(told->windowTitle(), QString("Update Emergency Address"));
    const QString text = told->findChild<QLabel*>("messageText")->text();
    QVERIFY2(text.endsWith("\n" + QDir::toNativeSeparators(page)), qPrintable(text));
    screenshot(told, "no_browser_emergency_address");
    QVERIFY(clickButton(told, "OK"));
    QTRY_VERIFY(!told);
}

void JourneyTest::picksASearchResultWithTheKeysAndCallsItWithEnter()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));

    // "Pa" finds Dev Patel and Eun-ji Park, in that order.
    QVERIFY(User::clickToType(main, "searchField"));
    QVERIFY(User::type("Pa"));
    QTRY_VERIFY_WITH_TIMEOUT(!User::item(main, "contact_Chiara Rossi"), 10000);
    QVERIFY(User::item(main, "contact_Dev Patel"));
    QVERIFY(User::item(main, "contact_Eun-ji Park"));

    // The keys move the highlight through the results while the field keeps the keyboard.
    const auto* handler = main->findChild<Utils::ContactSelectionHandler*>();
    const auto highlighted = [handler] {
        QStringList names;
        for (const QObject* chosen : handler->selection()) {
            if (const auto* contact = qobject_cast<const Kivo::Contacts::IContact*>(chosen))
                names.append(contact->getDisplayName());
        }
        return names;
    };
    const QList<QPair<Qt::Key, QString>> steps{{Qt::Key_Down, "Dev Patel"},
                                               {Qt::Key_Tab, "Eun-ji Park"},
                                               {Qt::Key_Up, "Dev Patel"},
                                               {Qt::Key_Down, "Eun-ji Park"}};
    for (const auto& [key, name] : steps) {
        QVERIFY(User::press(key));
        QTRY_COMPARE(highlighted(), QStringList{name});
        QVERIFY(User::item(main, "searchField")->hasActiveFocus());
    }

    // Enter calls the one highlighted.
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_COMPARE(placed.count(), 1);
    QCOMPARE(placed.first().at(1).toString(), QString("eunji@demo.telvarion.net"));
    QTRY_VERIFY(User::item(main, "activeComm0"));
    Kivo::Simulation::Control control(service());
    for (const Kivo::Simulation::Call& call : service().calls())
        QVERIFY(control.injectRemoteHangUp(call.id));
    QTRY_VERIFY(service().calls().isEmpty());
    // The call took the search away with it: the whole list is back.
    QCOMPARE(User::text(main, "searchField"), QString());
    QTRY_VERIFY(!User::item(main, "activeComm0"));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));
}

// The service's contact list is of another version: the user meets no entry that would change
// it, and the Delete key leaves the contacts alone, until the list is writable again.
void JourneyTest::changesNothingInAContactListOfAnotherVersion()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));

    // "Pa" finds Dev Patel and Eun-ji Park, in that order.
    QVERIFY(User::clickToType(main, "searchField"));
    QVERIFY(User::type("Pa"));
    QTRY_VERIFY_WITH_TIMEOUT(!User::item(main, "contact_Chiara Rossi"), 10000);
    QVERIFY(User::item(main, "contact_Dev Patel"));
    QVERIFY(User::item(main, "contact_Eun-ji Park"));

    // The keys move the highlight through the results while the field keeps the keyboard.
    const auto* handler = main->findChild<Utils::ContactSelectionHandler*>();
    const auto highlighted = [handler] {
        QStringList names;
        for (const QObject* chosen : handler->selection()) {
            if (const auto* contact = qobject_cast<const Kivo::Contacts::IContact*>(chosen))
                names.append(contact->getDisplayName());
        }
        return names;
    };
    const QList<QPair<Qt::Key, QString>> steps{{Qt::Key_Down, "Dev Patel"},
                                               {Qt::Key_Tab, "Eun-ji Park"},
                                               {Qt::Key_Up, "Dev Patel"},
                                               {Qt::Key_Down, "Eun-ji Park"}};
    for (const auto& [key, name] : steps) {
        QVERIFY(User::press(key));
        QTRY_COMPARE(highlighted(), QStringList{name});
        QVERIFY(User::item(main, "searchField")->hasActiveFocus());
    }

    // Enter calls the one highlighted.
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_COMPARE(placed.count(), 1);
    QCOMPARE(placed.first().at(1).toString(), QString("eunji@demo.telvarion.net"));
    QTRY_VERIFY(User::item(main, "activeComm0"));
    Kivo::Simulation::Control control(service());
    for (const Kivo::Simulation::Call& call : service().calls())
        QVERIFY(control.injectRemoteHangUp(call.id));
    QTRY_VERIFY(service().calls().isEmpty());
    // The call took the search away with it: the whole list is back.
    QCOMPARE(User::text(main, "searchField"), QString());
    QTRY_VERIFY(!User::item(main, "activeComm0"));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();
    QVERIFY(simulate("contacts read-only").startsWith("ok: "));
    QTRY_COMPARE(User::text(main, "errorRow0/errorTitle"), QString("Contact list version mismatch"));
    QTRY_VERIFY(contacts->isReadOnly());
    const auto menuEntries = [] {
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
            return QStringList();
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator())
                entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        }
        menu->close();
        return entries;
    };

    // Bob's menu still calls, chats and shows his profile, and changes nothing of the list.
    QVERIFY(User::rightClick(main, "contact_Bob Lindqvist"));
    QStringList entries = menuEntries();
    QVERIFY2(entries.contains("Call") && entries.contains("View Profile"), qPrintable(entries.join(", ")));
    for (const char* changing : {"Edit Profile", "Set as Favorite", "Remove from Favorites", "Subscribe", "Unsubscribe",
                                 "Delete Contact"})
        QVERIFY2(!entries.contains(changing), qPrintable(entries.join(", ")));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // His card shows him without the buttons that edit or delete him.
    QVERIFY(User::chooseFromMenuOf(main, "contact_Bob Lindqvist", {"View Profile"}));
    QPointer<QML::ContactCard> card;
    QTRY_VERIFY((card = shownWindow<QML::ContactCard>()));
    QTRY_VERIFY(User::item(card, "favoriteStar"));
    QVERIFY(!User::item(card, "editButton") && !User::item(card, "deleteButton"));
    QVERIFY(!User::item(card, "favoriteStar")->isEnabled());
    QVERIFY(User::closeFromFrame(card));
    QTRY_VERIFY(!card);
    // "+" offers nothing to add.
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "addButton"));
    entries = menuEntries();
    for (const char* adding : {"Add Contact", "Add Conference Contact", "Add Group"})
        QVERIFY2(entries.contains(QString(adding) + " (disabled)"), qPrintable(entries.join(", ")));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The Delete key on Bob asks nothing and Bob stays.
    QVERIFY(User::click(main, "contact_Bob Lindqvist"));
    QVERIFY(User::press(Qt::Key_Delete));
    QVERIFY(!shownMessage());
    QVERIFY(contacts->findByAddress("bob@demo.telvarion.net"));

    // The versions agree again: the list can be changed again.
    QVERIFY(simulate("contacts writable").startsWith("ok: "));
    QTRY_VERIFY(!User::item(main, "errorInfo"));
    QVERIFY(User::rightClick(main, "contact_Bob Lindqvist"));
    entries = menuEntries();
    QVERIFY2(entries.contains("Edit Profile") && entries.contains("Delete Contact"), qPrintable(entries.join(", ")));
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// Enter in the search field calls what the arrow keys chose there, and with nothing chosen
// starts nothing and asks nothing; a double click on the call's row, chosen alone, is no contact
// to act on either; the row's menu brings the call's window forward.
void JourneyTest::callsWhatIsChosenWithEnterAndBringsACallForward()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QVERIFY(comms->commsList().isEmpty());

    // Down in the empty field chooses the first contact; Enter calls it.
    QVERIFY(User::clickToType(main, "searchField"));
    QVERIFY(User::press(Qt::Key_Down));
    QTRY_COMPARE(main->contactSources()->sources().size(), 1);
    const auto* chosen = qobject_cast<Kivo::Contacts::IContact*>(main->contactSources()->sources().first());
    QVERIFY(chosen);
    QVERIFY(User::press(Qt::Key_Return));
    Kivo::Controllers::CommunicationSession* session = nullptr;
    QTRY_VERIFY((session = comms->commsList().value(0)) && session->callActive());
    QCOMPARE(session->getContact(), chosen);
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));

    // Back in the main window, Enter in the empty field with nothing chosen: no second call, no
    // question whether to hold this one for it.
    QVERIFY(User::activate(main));
    QVERIFY(User::clickToType(main, "searchField"));
    QTRY_VERIFY(main->contactSources()->sources().isEmpty());
    QuestionsAsked asked(closeQuestion);
    QVERIFY(User::press(Qt::Key_Return));
    asked.poll.stop();
    QCOMPARE(asked.titles, QStringList());
    QCOMPARE(service().calls().size(), 1);

    // A double click on the call's row starts nothing; "Show Window" of its menu brings the
    // call's window to the front, the call going on.
    QTRY_VERIFY(QApplication::activeWindow() == main);
    QTRY_VERIFY(activeListSettled(main) && User::item(main, "activeComm0"));
    QVERIFY(User::doubleClick(main, "activeComm0/activeCommTitle"));
    QCOMPARE(service().calls().size(), 1);
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0/activeCommTitle", {"Show Window"}));
    QTRY_VERIFY(QApplication::activeWindow() == window);
    QVERIFY(session->callActive());
    QCOMPARE(service().calls().size(), 1);
    QVERIFY(User::activate(main));
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0", {"End Call"}));
    QTRY_VERIFY(comms->commsList().isEmpty());
}

void JourneyTest::seesAHeldTeamLineAndTheQuestionsBesideTheTeamWindow()
{
    // The team window on again, on top of the others, from the preferences.
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(choosePreferencesFromTheMenu());
    QPointer<Dialogs::PreferencesWindow> preferences;
    QTRY_VERIFY((preferences = shownPreferences()));
    QVERIFY(User::activate(preferences));
    QVERIFY(clickTab(preferences, "General"));
    for (const char* name : {"showTeamTelephonyWindow", "teamTelephonyWindowAlwaysOnTop"}) {
        auto* box = preferences->findChild<QCheckBox*>(name);
        if (!box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
        QVERIFY2(box->isChecked(), name);
    }
    QVERIFY(clickButton(preferences, "OK"));
    QTRY_VERIFY(!preferences);
    QPointer<QML::BlfWindow> team = main->blfWindow();
    QTRY_VERIFY(team && team->isVisible());

    // Bob puts his call on hold: his lamp still shows him in a call.
    QVERIFY(simulate("line bob held").startsWith("ok: "));
    QString bobRow;
    QTRY_VERIFY(!(bobRow = blfRowOf(team, "Bob Lindqvist")).isEmpty());
    QTRY_COMPARE(User::text(team, bobRow + "/blfRowText"), QString("Bob Lindqvist (Busy)"));
    QCOMPARE(SceneItems::ofClass(User::item(team, bobRow), "QQuickImage")->property("source").toUrl(),
             QUrl("qrc:/windows/TeamTelephony/blf_incall.png"));
    QVERIFY(simulate("line bob idle").startsWith("ok: "));

    // Signed in again, the disclosure is asked while the team window comes up on top beside the
    // main window: the question keeps the program's own flag (off), and, wider than the team
    // window, it always shows beside it.
    const ConfigPatch disclosure(m_App.client()->getConfigContainer()->currentConfig(),
                                 {{Kivo::Client::DisclosureModeItem, "prompt"}});
    bool beside = false;
    TestSupport::answerWhenShown<Dialogs::MessageWindow>([this, &beside](Dialogs::MessageWindow* question) {
        QML::MainWindow* signedIn = m_App.mainWindow();
        if (QTest::qWaitFor([signedIn] { return signedIn && signedIn->blfWindow() && signedIn->blfWindow()->isVisible(); })) {
            const QML::BlfWindow* team = signedIn->blfWindow();
            beside = keptOnTop(team) && !keptOnTop(question)
                     && question->frameGeometry().width() > team->frameGeometry().width();
        }
        QTest::mouseClick(question->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QVERIFY(signOutAndInAgain());
    QTRY_VERIFY(beside);
}

// The keys on the conversations' list: on a call in progress the digits, Return and Enter are
// tones; the arrow keys go from row to row; Enter on a conversation whose call is not up runs
// the default action on what is chosen: nothing for the conversation alone, a call to a contact
// chosen beside it with Ctrl.
void JourneyTest::usesTheKeysOnTheConversationsList()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QVERIFY(comms->commsList().isEmpty());
    // The row that shows the conversation, by its object name.
    const auto rowOf = [main](const QObject* session) {
        const QQuickItem* row = SceneItems::find(main->view()->rootObject(), [session](const QQuickItem* item) {
            return item->objectName().startsWith("activeComm") && SceneItems::shown(item)
                   && item->property("session").value<QObject*>() == session;
        });
        return row ? row->objectName() : QString();
    };

    // Bob, called with a double click, answers; his row takes digits, Return and Enter as tones.
    QVERIFY(User::doubleClick(main, "contact_Bob Lindqvist"));
    Kivo::Controllers::CommunicationSession* bob = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((bob = comms->commsList().value(0)) && bob->getCall() && bob->getCall()->getCallState() == 3,
                             20000);
    QVERIFY(User::activate(main));
    QTRY_VERIFY(activeListSettled(main) && !rowOf(bob).isEmpty());
    QVERIFY(User::click(main, rowOf(bob) + "/activeCommTitle"));
    QVERIFY(User::type("1"));
    QVERIFY(User::press(Qt::Key_Return));
    QVERIFY(User::press(Qt::Key_Enter, Qt::KeypadModifier));
    QTRY_COMPARE(bob->getCall()->getTones(), QString("1##"));
    QCOMPARE(service().calls().size(), 1);

    // Chiara writes: her conversation gets a row of its own, which the arrow key reaches.
    QVERIFY(simulate("chat chiara Lunch at one?").startsWith("ok"));
    Kivo::Controllers::CommunicationSession* chiara = nullptr;
    QTRY_VERIFY((chiara = comms->getSession(m_App.session()->contactsManager()->findByAddress("chiara@demo.telvarion.net")->getId()))
                && chiara->chatActive());
    QVERIFY(User::activate(main));
    QTRY_VERIFY(activeListSettled(main) && !rowOf(chiara).isEmpty() && !rowOf(bob).isEmpty());
    QVERIFY(User::click(main, rowOf(bob) + "/activeCommTitle"));
    QVERIFY(User::press(rowOf(chiara) > rowOf(bob) ? Qt::Key_Down : Qt::Key_Up));
    QTRY_COMPARE(main->activeSources()->sources(), QList<QObject*>{chiara});
    // Enter on her conversation alone: no contact to act on, nothing starts.
    logs().clear();
    QVERIFY(User::press(Qt::Key_Enter, Qt::KeypadModifier));
    QTRY_VERIFY(logs().contains("Action 4 not available: nothing started"));
    QCOMPARE(service().calls().size(), 1);

    // Dev chosen, her conversation beside him with Ctrl: Return calls Dev, after the question
    // whether to hold Bob.
    QVERIFY(User::click(main, "contact_Dev Patel"));
    QVERIFY(User::click(main, rowOf(chiara) + "/activeCommTitle", Qt::ControlModifier));
    QTRY_COMPARE(main->activeSources()->sources(), QList<QObject*>{chiara});
    QCOMPARE(main->contactSources()->sources().size(), 1);
    // The question waits for its answer while the key is still being handled.
    QuestionsAsked asked([](Dialogs::MessageWindow* question) { clickButton(question, "Yes"); });
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_COMPARE(asked.titles, QStringList{"Confirm Call"});
    asked.poll.stop();
    const auto devCalled = [] {
        const QList<Kivo::Simulation::Call> calls = service().calls();
        return std::any_of(calls.cbegin(), calls.cend(),
                           [](const Kivo::Simulation::Call& call) { return call.remote == "dev@demo.telvarion.net"; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(devCalled(), 20000);

    for (const char* caller : {"bob", "dev"})
        QVERIFY(simulate(QString("hangup ") + caller).startsWith("ok: "));
    QTRY_VERIFY(service().calls().isEmpty());
    QVERIFY(User::activate(main));
    QTRY_VERIFY(!rowOf(chiara).isEmpty());
    QVERIFY(User::chooseFromMenuOf(main, rowOf(chiara) + "/activeCommTitle", {"End Chat"}));
    QTRY_VERIFY(noConversationsLeft(main));
    for (QML::CommunicationsWindow* window : TestSupport::shownWindows<QML::CommunicationsWindow>())
        window->close();
}

// Dev, with no conversation open, writes, and while the user looks at the message's pop-up
// offers a file: the pop-up goes on telling the message it came with, and its click shows the
// message and the offer, which the user declines on the page.
void JourneyTest::opensAFileOfferedAfterAMessageFromItsPopUpAndDeclinesIt()
{
    QVERIFY(shownMainWindow());
    Kivo::Simulation::Control control(service());
    QVERIFY(control.injectChatMessage("dev@demo.telvarion.net", "Here is the budget"));
    QTRY_VERIFY(popup());
    const QPointer<QML::CommunicationNotification> offer = popup();
    QCOMPARE(offer->type(), QML::CommunicationNotification::ChatNotification);
    QCOMPARE(SceneItems::named(offer->rootObject(), "message")->property("text").toString(),
             QString("Here is the budget"));
    Kivo::Contacts::IContact* dev = offer->session()->getContact();
    QVERIFY(dev);
    const Kivo::Models::FTModel* files = m_App.session()->fileTransferController()->getCreateFTModel(dev);
    QVERIFY(control.injectFileOffer("dev@demo.telvarion.net", "budget.xlsx", 8192));
    // Once the offer is in the conversation, the pop-up still tells the message.
    QTRY_VERIFY(files->getLastFt() && files->getLastFt()->getFileName() == QLatin1String("budget.xlsx"));
    QCoreApplication::processEvents();
    QVERIFY(offer && popup() == offer);
    QCOMPARE(offer->type(), QML::CommunicationNotification::ChatNotification);
    QCOMPARE(SceneItems::named(offer->rootObject(), "header")->property("text").toString(), QString("Dev Patel"));
    QCOMPARE(SceneItems::named(offer->rootObject(), "message")->property("text").toString(),
             QString("Here is the budget"));
    screenshot(offer, "message_popup_before_a_file_offer");
    SceneItems::click(offer, offer->rootObject());
    QPointer<QML::CommunicationsWindow> chat;
    QTRY_VERIFY((chat = shownWindow<QML::CommunicationsWindow>()));
    QTRY_VERIFY(!popup());
    QTRY_VERIFY(chatPageText(chat).contains("budget.xlsx"));
    const QString page = chatPageText(chat);
    QVERIFY2(page.indexOf("Here is the budget") < page.indexOf("budget.xlsx"), qPrintable(page));
    QVERIFY(page.contains("File Size 8.0 KB"));
    QVERIFY(page.contains("Accept | Decline"));
    QVERIFY(clickInChatPage(chat, "div.ft_buttons span.ft_button:nth-of-type(2)"));
    QTRY_VERIFY(chatPageText(chat).contains("Transfer cancelled"));
    QVERIFY(!chatPageText(chat).contains("Accept | Decline"));
    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
}

// In My Room the page says of each guest what became of them: let in from the pop-up, gone
// of their own accord, dismissed by the user from the participants' menu, or turned away.
void JourneyTest::readsWhichGuestsOfMyRoomLeftAndWhichWereDismissed()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QTRY_VERIFY(User::item(main, "roomsViewButton")->opacity() == 1);
    QVERIFY(User::chooseFromMenuOf(main, "roomsViewButton", {"Join My Room"}));
    QPointer<QML::CommunicationsWindow> myRoom;
    QTRY_VERIFY((myRoom = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE(myRoom->session()->getChat()->getState(), Kivo::Controllers::ChatInterface::Active);
    // The window opens with room for two participants' rows: the user makes it taller to see
    // the guests below the user and the room's call.
    myRoom->resize(myRoom->width(), 520);
    const QString room = service().myRoom(DemoUser)->chat;
    Kivo::Simulation::Control control(service());
    const auto admitted = [](const QString& name) {
        if (!QTest::qWaitFor([] { return popup() != nullptr; }))
            return false;
        return clickInPopup(popup(), name == "Cy Moss" ? "declineGuestButton" : "acceptGuestButton");
    };

    // Ada is let in, and leaves.
    const QString ada = control.injectGuestRequest("Ada Moss");
    QVERIFY(!ada.isEmpty());
    QVERIFY(admitted("Ada Moss"));
    QTRY_VERIFY(chatPageText(myRoom).contains("Ada Moss has joined your room"));
    QTRY_VERIFY(User::paneItem(myRoom, "participant_Ada Moss"));
    QVERIFY(control.injectRoomLeave(room, ada));
    QTRY_VERIFY(chatPageText(myRoom).contains("Ada Moss has left the room"));
    QVERIFY(!chatPageText(myRoom).contains("Ada Moss has been dismissed"));

    // Ben is let in, and the user dismisses him.
    QVERIFY(!control.injectGuestRequest("Ben Ode").isEmpty());
    QVERIFY(admitted("Ben Ode"));
    QQuickWidget* pane = nullptr;
    QTRY_VERIFY(User::paneItem(myRoom, "participant_Ben Ode", &pane));
    QQuickItem* row = User::paneItem(myRoom, "participant_Ben Ode", &pane);
    QVERIFY(User::activate(myRoom));
    // Under the room's dial-in details the list is short: the user turns the mouse wheel over
    // it until Ben's row comes into view.
    const QQuickItem* list = SceneItems::named(pane->rootObject(), "participantList");
    QVERIFY(list);
    const QPointF over = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    for (int turn = 0; turn < 20 && !SceneItems::waitUntilClickable(pane, row, 300); ++turn) {
        QWheelEvent wheel(over, pane->mapToGlobal(over.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane, &wheel);
    }
    QVERIFY(SceneItems::waitUntilClickable(pane, row));
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseMove(pane, centre);
    QTest::mouseClick(pane, Qt::RightButton, Qt::NoModifier, centre);
    QVERIFY(User::choose({"Dismiss"}));
    QTRY_VERIFY(chatPageText(myRoom).contains("Ben Ode has been dismissed"));
    QVERIFY(!chatPageText(myRoom).contains("Ben Ode has left the room"));

    // Cy is turned away at the door.
    QVERIFY(!control.injectGuestRequest("Cy Moss").isEmpty());
    QVERIFY(admitted("Cy Moss"));
    QTRY_VERIFY(chatPageText(myRoom).contains("Cy Moss's request to join your room has been declined"));
    screenshot(myRoom, "my_room_guests");

    QVERIFY(simulate("hangup").startsWith("ok: "));
    QTRY_VERIFY(service().calls().isEmpty());
    QVERIFY(User::closeFromFrame(myRoom));
    QTRY_VERIFY(!myRoom);
}

// The text of the named item of a pop-up.
static QString popupText(QML::CommunicationNotification* shown, const char* name)
{
    const QQuickItem* item = shown ? SceneItems::named(shown->rootObject(), QLatin1String(name)) : nullptr;
    return item ? item->property("text").toString() : QStringLiteral("(no %1)").arg(QLatin1String(name));
}

void JourneyTest::entersARoomOnAnInvitationFromItsPopup()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    // Eun-ji invites the user into Sales Weekly: the group chat's pop-up names her and says what
    // she wrote; its x turns the invitation down, and nothing opens.
    QVERIFY(simulate("invite \"Sales Weekly\" eun-ji Pipeline at ten").startsWith("ok: Eun-ji Park invites"));
    QTRY_VERIFY(popup());
    QCOMPARE(popupText(popup(), "header"), QString("Group Chat (Eun-ji Park)"));
    QCOMPARE(popupText(popup(), "message"), QString("Pipeline at ten"));
    QVERIFY(clickInPopup(popup(), "ignoreButton"));
    QTRY_VERIFY(!popup());
    QTRY_VERIFY(noConversationsLeft(main));
    QVERIFY(!shownWindow<QML::CommunicationsWindow>());

    // She asks again without a word: a click on the pop-up enters the room.
    QVERIFY(simulate("invite \"Sales Weekly\" eun-ji").startsWith("ok: "));
    QTRY_VERIFY(popup());
    QCOMPARE(popupText(popup(), "message"), QString());
    SceneItems::click(popup(), popup()->rootObject());
    QPointer<QML::CommunicationsWindow> room;
    QTRY_VERIFY((room = shownWindow<QML::CommunicationsWindow>()));
    QTRY_VERIFY(room->windowTitle().contains("Sales Weekly"));
    QTRY_VERIFY(User::paneItem(room, "participant_Eun-ji Park"));
    QVERIFY(!popup());
    QVERIFY(User::closeFromFrame(room));
    QTRY_VERIFY(!room);
    QTRY_VERIFY(noConversationsLeft(main));
}

void JourneyTest::watchesARoomOwnersShareIsSentOutAndJoinsAgain()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    // Dev invites the user into Leadership: the room wants its password first, in a window
    // titled with the room's address; the right one, and Enter, let her in.
    QVERIFY(simulate("invite leadership dev").startsWith("ok: Dev Patel invites the user to Leadership"));
    QTRY_VERIFY(popup());
    QCOMPARE(popupText(popup(), "header"), QString("Group Chat (Dev Patel)"));
    SceneItems::click(popup(), popup()->rootObject());
    const auto enterPassword = [] {
        QPointer<Widgets::Conference::XmppPasswordDialog> prompt;
        QTRY_VERIFY_WITH_TIMEOUT((prompt = shownWindow<Widgets::Conference::XmppPasswordDialog>()), 15000);
        QCOMPARE(prompt->windowTitle(), QString("leadership@conference.demo.telvarion.net"));
        QCOMPARE(prompt->findChild<QLabel*>("errorLabel")->text(), QString("A password is required to enter this room"));
        QVERIFY(User::activate(prompt));
        QTRY_VERIFY(prompt->findChild<QLineEdit*>("passwordEdit")->hasFocus());
        QVERIFY(User::type("Board-2024"));
        QVERIFY(User::press(Qt::Key_Enter));
        QTRY_VERIFY(!prompt);
    };
    enterPassword();
    if (QTest::currentTestFailed())
        return;
    QPointer<QML::CommunicationsWindow> room;
    QTRY_VERIFY((room = shownWindow<QML::CommunicationsWindow>()));
    QTRY_VERIFY(room->windowTitle().contains("Leadership"));

    // Dev, who holds the room, shares his desktop with the people inside: the room's bar names
    // him, and Yes shows his desktop.
    QVERIFY(simulate("share leadership dev start").startsWith("ok: Dev Patel shares the desktop in Leadership"));
    QTRY_VERIFY(User::paneItem(room, "shareYesButton"));
    QCOMPARE(User::paneText(room, "shareText"), QString("Would you like to view Dev Patel's desktop share?"));
    QVERIFY(User::activate(room));
    QVERIFY(User::clickInPane(room, "shareYesButton"));
    QTRY_VERIFY(User::paneItem(room, "shareViewer"));

    // He bans her: the window says why before it goes; Return puts the box away.
    QVERIFY(simulate("room-access leadership banned").startsWith("ok: "));
    QPointer<QMessageBox> box;
    QTRY_VERIFY((box = room->findChild<QMessageBox*>()) && box->isVisible());
    QCOMPARE(box->windowTitle(), QString("Dismissed from Chat and Share"));
    QCOMPARE(box->text(), QString("You have been dismissed from chat and share by Dev Patel."));
    QVERIFY(room->isVisible());
    QVERIFY(User::activate(box));
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_VERIFY(!room);
    QTRY_VERIFY(noConversationsLeft(main));

    // Joining again says that she is banned; once Dev lets her back, "Join Room" enters, by the
    // password again.
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "roomsViewButton"));
    QTRY_VERIFY(User::item(main, "room_Leadership"));
    QVERIFY(User::chooseFromMenuOf(main, "room_Leadership", {"Join Room"}));
    Dialogs::MessageWindow* message = nullptr;
    QTRY_VERIFY((message = shownMessage()));
    QCOMPARE(message->windowTitle(), QString("Error joining room"));
    QVERIFY(User::activate(message));
    QTest::mouseClick(message->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!shownMessage());
    QVERIFY(!shownWindow<QML::CommunicationsWindow>());
    QVERIFY(simulate("room-access leadership member").startsWith("ok: "));
    QVERIFY(User::activate(main));
    QTRY_VERIFY(User::item(main, "room_Leadership"));
    QVERIFY(User::chooseFromMenuOf(main, "room_Leadership", {"Join Room"}));
    enterPassword();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY((room = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE(room->session()->getChat()->getState(), Kivo::Controllers::ChatInterface::Active);
    QVERIFY(room->windowTitle().contains("Leadership"));
    QVERIFY(User::closeFromFrame(room));
    QTRY_VERIFY(!room);
    QTRY_VERIFY(noConversationsLeft(main));
}

// Team Telephony on top keeps only itself there: About, Preferences and a presence request
// opened meanwhile stay on top only as the program's own "Always on Top" says, and that is off.
// Taken off the top in the preferences, the team window stands above nothing, and a presence
// request that arrives while the password notice asks leaves the notice's buttons to be clicked.
void JourneyTest::keepsOnlyTheTeamWindowOnTopAndTakesItOffTheTop()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(!Kivo::Settings(Kivo::Settings::UserSettings).value(Constants::SettingsKey::MainWindowAlwaysOnTop).toBool());
    const Kivo::Settings settings(Kivo::Settings::UserSettings);
    const bool shownBefore = settings.value(Constants::SettingsKey::ShowTeamTelephonyWindow, true).toBool();
    const bool onTopBefore = settings.value(Constants::SettingsKey::TeamTelephonyWindowAlwaysOnTop, true).toBool();
    setTeamWindow(true, true);
    if (QTest::currentTestFailed())
        return;
    QPointer<QML::BlfWindow> team = main->blfWindow();
    QTRY_VERIFY(team && team->isVisible() && keptOnTop(team));

    // About, from the options menu, while the team window is on top.
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"About"}));
    QPointer<QML::About> about;
    QTRY_VERIFY((about = shownWindow<QML::About>()));
    QVERIFY(!keptOnTop(about));
    QVERIFY(User::closeFromFrame(about));
    QTRY_VERIFY(!about || !about->isVisible());

    // A presence request while the team window is on top: it opens as every window does.
    QML::PresenceRequestDialog* requests = m_App.presenceRequestDialog();
    QVERIFY(requests);
    QVERIFY(simulate("ask kai@elsewhere.example Kai Berg").startsWith("ok: "));
    QTRY_VERIFY(requests->isVisible() && User::item(requests, "declineButton0"));
    QVERIFY(!keptOnTop(requests));
    QVERIFY(User::activate(requests));
    QVERIFY(User::click(requests, "declineButton0"));
    QTRY_VERIFY(!requests->isVisible());

    // Off the top: "Set to be Always on Top" unticked.
    setTeamWindow(true, false);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(team && team->isVisible() && !keptOnTop(team));

    // The password notice asks; a presence request arrives meanwhile and stays below nothing's
    // flag: the notice's own buttons answer it.
    QVERIFY(simulate("password 2").startsWith("ok: "));
    QPointer<Dialogs::PasswordChangeNotification> notice;
    QTRY_VERIFY((notice = shownWindow<Dialogs::PasswordChangeNotification>()));
    QVERIFY(notice->isModal());
    QVERIFY(simulate("ask lea@elsewhere.example Lea Roth").startsWith("ok: "));
    QTRY_VERIFY(requests->isVisible() && User::item(requests, "declineButton0"));
    QVERIFY(!keptOnTop(requests));
    QVERIFY(!keptOnTop(notice));
    QVERIFY(clickButton(notice, "Cancel"));
    QTRY_VERIFY(!shownWindow<Dialogs::PasswordChangeNotification>());
    QVERIFY(User::activate(requests));
    QVERIFY(User::click(requests, "declineButton0"));
    QTRY_VERIFY(!requests->isVisible());
    QVERIFY(!m_App.session()->contactsManager()->findByAddress("lea@elsewhere.example"));

    // As it was: the team window as the user had it, and no expiry left to tell.
    QVERIFY(simulate("password 90").startsWith("ok: "));
    setTeamWindow(shownBefore, onTopBefore);
    QTRY_VERIFY(team && team->isVisible() == shownBefore);
}

void JourneyTest::countsEveryUnreadMessageAndCallsAClickedNumberWhenAsked()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    const auto sessionOf = [this, comms](const QString& address) {
        return comms->getSession(m_App.session()->contactsManager()->findByAddress(address)->getId());
    };
    // The number on the badge of that conversation's row in the main window; empty without one.
    const auto badgeOf = [main](const QObject* session) -> QString {
        const QQuickItem* row = SceneItems::find(main->view()->rootObject(), [session](const QQuickItem* item) {
            return item->objectName().startsWith("activeComm") && SceneItems::shown(item)
                   && item->property("session").value<QObject*>() == session;
        });
        if (!row)
            return QString();
        const QQuickItem* count = SceneItems::named(const_cast<QQuickItem*>(row), "unreadCount");
        return count && SceneItems::shown(count) ? count->property("text").toString() : QString();
    };
    // Opens the conversation from its pop-up, which reads every message, and closes it.
    const auto readAndClose = [&](const QObject* session) {
        QML::CommunicationNotification* shown = nullptr;
        QTRY_VERIFY((shown = popup()));
        SceneItems::click(shown, shown->rootObject());
        QPointer<QML::CommunicationsWindow> chat;
        QTRY_VERIFY((chat = shownWindow<QML::CommunicationsWindow>()));
        QTRY_COMPARE(badgeOf(session), QString());
        QVERIFY(User::closeFromFrame(chat));
        QTRY_VERIFY(!chat);
        QTRY_VERIFY(noConversationsLeft(main));
    };

    // Eun-ji writes once, then again: her new conversation's row counts both.
    const QString eunji = QStringLiteral("eunji@demo.telvarion.net");
    const int eunjiBefore = m_App.commsDatabase().conversation(eunji).unread;
    QVERIFY(simulate("chat eunji Are you free at three?").startsWith("ok: "));
    Kivo::Controllers::CommunicationSession* session = nullptr;
    QTRY_VERIFY((session = sessionOf(eunji)));
    QTRY_COMPARE(badgeOf(session), QString::number(eunjiBefore + 1));
    QVERIFY(simulate("chat eunji Or at four?").startsWith("ok: "));
    QTRY_COMPARE(badgeOf(session), QString::number(eunjiBefore + 2));
    readAndClose(session);
    if (QTest::currentTestFailed())
        return;

    // Bob writes twice while the chat is down: both arrive when it is back, and both count.
    const QString bob = QStringLiteral("bob@demo.telvarion.net");
    const int bobBefore = m_App.commsDatabase().conversation(bob).unread;
    QVERIFY(simulate("lose chat").startsWith("ok: "));
    QVERIFY(simulate("chat bob First, while you were away").startsWith("ok: "));
    QVERIFY(simulate("chat bob Second, while you were away").startsWith("ok: "));
    QVERIFY(!sessionOf(bob));
    QVERIFY(simulate("restore chat").startsWith("ok: "));
    QTRY_VERIFY((session = sessionOf(bob)));
    const QString bobCount = bobBefore + 2 > 9 ? QStringLiteral("9+") : QString::number(bobBefore + 2);
    QTRY_COMPARE(badgeOf(session), bobCount);
    QTest::qWait(3 * service().latency());
    QCOMPARE(badgeOf(session), bobCount);
    readAndClose(session);
    if (QTest::currentTestFailed())
        return;

    // A callto: link clicked on a web page: the desktop starts the program for it, which hands
    // it over; the number is asked for first, and called on Call.
    QSignalSpy calls(&service(), &Kivo::Simulation::Service::outgoingCall);
    const QString number = QStringLiteral("+15550142");
    QProcess second;
    second.start(TEST_PROGRAM, {"--callto:" + number});
    QVERIFY(second.waitForStarted(30000));
    while (second.state() == QProcess::Running)
        QTest::qWait(20);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY(shownMessage());
    Dialogs::MessageWindow* question = shownMessage();
    QCOMPARE(question->windowTitle(), QString("Place a Call?"));
    QVERIFY(question->findChild<QLabel*>("messageText")->text().remove(QChar(0x2068)).remove(QChar(0x2069)).contains(number));
    QTest::qWait(3 * service().latency());
    QCOMPARE(calls.count(), 0);
    callAsTheLinkAsked(question, calls, number);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(noConversationsLeft(main));
}

// Shift and Tab step the highlight back, in the search field and in the history, also when
// Shift is let go first; a call's row offers the configured buttons (no hang-up), a chat's row
// none, and the row's park button brings the call's window with its park panel.
void JourneyTest::stepsBackWithShiftTabAndParksACallFromItsRow()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));

    // In the search field: down twice, then back one, Shift let go before Tab.
    const auto* contacts = main->findChild<Utils::ContactSelectionHandler*>();
    QVERIFY(User::clickToType(main, "searchField"));
    QVERIFY(User::press(Qt::Key_Down));
    QTRY_VERIFY(contacts->currentIndex() >= 0);
    const int first = contacts->currentIndex();
    QVERIFY(User::press(Qt::Key_Tab));
    QTRY_VERIFY(contacts->currentIndex() > first);
    QVERIFY(User::backtabLettingGoOfShiftFirst());
    QTRY_COMPARE(contacts->currentIndex(), first);
    QVERIFY(User::item(main, "searchField")->hasActiveFocus());

    // In the history of calls, the same keys on the entries.
    QVERIFY(User::click(main, "historyViewButton"));
    QVERIFY(User::click(main, "historyTab1"));
    QTRY_VERIFY(User::item(main, "historyEntry1") && User::item(main, "historyEntry2"));
    const auto* history = main->findChild<Utils::TimelineSelectionHandler*>();
    QVERIFY(User::click(main, "historyEntry1"));
    QTRY_VERIFY(history->currentIndex() >= 0);
    const int entry = history->currentIndex();
    QVERIFY(User::press(Qt::Key_Tab));
    QTRY_VERIFY(history->currentIndex() > entry);
    QVERIFY(User::backtabLettingGoOfShiftFirst());
    QTRY_COMPARE(history->currentIndex(), entry);
    QVERIFY(User::click(main, "contactsViewButton"));

    // Chiara writes and Bob, called, answers: his row carries the call's buttons, hers none.
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QVERIFY(simulate("chat chiara Are you free?").startsWith("ok"));
    QVERIFY(User::activate(main));
    QVERIFY(User::doubleClick(main, "contact_Bob Lindqvist"));
    Kivo::Controllers::CommunicationSession* bob = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((bob = comms->getSession(m_App.session()->contactsManager()->findByAddress("bob@demo.telvarion.net")->getId()))
                             && bob->getCall() && bob->getCall()->getCallState() == 3, 20000);
    QVERIFY(User::activate(main));
    QTRY_VERIFY(activeListSettled(main) && comms->commsList().size() == 2);
    const auto rowOf = [main](const QObject* session) {
        return SceneItems::find(main->view()->rootObject(), [session](const QQuickItem* item) {
            return item->objectName().startsWith("activeComm") && SceneItems::shown(item)
                   && item->property("session").value<QObject*>() == session;
        });
    };
    const auto shown = [](QQuickItem* row, const char* name) {
        const QQuickItem* button = row ? SceneItems::named(row, name) : nullptr;
        return button && button->isVisible();
    };
    QQuickItem* bobsRow = nullptr;
    QTRY_VERIFY((bobsRow = rowOf(bob)));
    QTRY_VERIFY(shown(bobsRow, "transferButton") && shown(bobsRow, "addPeopleButton") && shown(bobsRow, "parkButton"));
    for (const char* name : {"hangUpButton", "muteButton", "holdButton"})
        QVERIFY2(!shown(bobsRow, name), name);
    for (Kivo::Controllers::CommunicationSession* other : comms->commsList()) {
        if (other == bob)
            continue;
        for (const char* name : {"hangUpButton", "transferButton", "addPeopleButton", "parkButton"})
            QVERIFY2(!shown(rowOf(other), name), name);
    }

    // The row's park button brings the call's window with its park panel; the user hangs up
    // there instead.
    QVERIFY(User::click(main, bobsRow->objectName() + "/parkButton"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()) && window->session() == bob);
    QML::NotificationsWidget* bar = window->notifications();
    QTRY_VERIFY(bar->isVisible());
    const QQuickItem* parkPanel = nullptr;
    QTRY_VERIFY((parkPanel = SceneItems::named(bar->rootObject(), "parkPanel")) && parkPanel->isVisible());
    QVERIFY(endCall(window));
    QTRY_VERIFY(service().calls().isEmpty());

    // Chiara's chat is ended from its row's menu; no conversation is left.
    QVERIFY(User::activate(main));
    QTRY_VERIFY(comms->commsList().size() == 1 && activeListSettled(main) && User::item(main, "activeComm0"));
    QVERIFY(User::chooseFromMenuOf(main, "activeComm0/activeCommTitle", {"End Chat"}));
    QTRY_VERIFY(noConversationsLeft(main));
    for (QML::CommunicationsWindow* shownWindow : TestSupport::shownWindows<QML::CommunicationsWindow>())
        shownWindow->close();
}

// Bob puts his call on hold: the call's window says so; once Bob is back the user hangs up in
// the window's footer.
void JourneyTest::waitsWhileTheFarEndHoldsTheCallAndHangsUpAfter()
{
    QVERIFY(shownMainWindow());
    QVERIFY(simulate("call bob").startsWith("ok: Bob Lindqvist calls"));
    QTRY_VERIFY(popup());
    QVERIFY(clickInPopup(popup(), "answerAudioButton"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
    QTRY_COMPARE(User::paneText(window, "callStatus"), QString("Call Active"));

    QVERIFY(simulate("hold bob").startsWith("ok: Bob Lindqvist holds the call"));
    QTRY_COMPARE(User::paneText(window, "callStatus"), QString("On Hold"));
    QTRY_VERIFY(User::paneText(window, "footerCallInfo").contains("On Hold"));

    QVERIFY(simulate("hold bob off").startsWith("ok: Bob Lindqvist takes the call back"));
    QTRY_COMPARE(User::paneText(window, "callStatus"), QString("Call Active"));
    QVERIFY(endCall(window));
    QTRY_VERIFY(!window);
    QTRY_VERIFY(service().calls().isEmpty());
    QTRY_VERIFY(noConversationsLeft(shownMainWindow()));
}

// The windows shown over a question where they meet it: those kept on top and the other
// questions (message windows, presence requests, the password notice), as "<question> under
// <window>".
static QStringList coveredQuestions()
{
    const auto asks = [](const QWidget* window) {
        return qobject_cast<const Dialogs::MessageWindow*>(window) || qobject_cast<const QML::PresenceRequestDialog*>(window)
               || qobject_cast<const Dialogs::PasswordChangeNotification*>(window);
    };
    QStringList covered;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* question : windows) {
        if (!question->isVisible() || !asks(question))
            continue;
        for (const QWidget* other : windows) {
            if (other == question || !other->isVisible() || other->windowType() == Qt::Popup
                || other->windowType() == Qt::ToolTip || other->windowType() == Qt::Desktop)
                continue;
            const bool onTop = other->windowHandle() && other->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            const QRect frame = question->frameGeometry();
            const QRect otherFrame = other->frameGeometry();
            if ((onTop || asks(other)) && otherFrame.intersects(frame))
                covered << QStringLiteral("%1 (%2,%3 %4x%5) under %6 (%7,%8 %9x%10)")
                               .arg(question->windowTitle()).arg(frame.x()).arg(frame.y()).arg(frame.width())
                               .arg(frame.height()).arg(other->windowTitle()).arg(otherFrame.x()).arg(otherFrame.y())
                               .arg(otherFrame.width()).arg(otherFrame.height());
        }
    }
    return covered;
}

// What covers a question once the window system has shown the windows where they open.
static QStringList coveredQuestionsSettled()
{
    if (QTest::qWaitFor([] { return coveredQuestions().isEmpty(); }, 5000))
        return {};
    return coveredQuestions();
}

// Team Telephony kept on top beside the main window, the emergency disclosure asks at the
// sign-in and a callto: link's "Place a Call?" opens meanwhile; then a presence request
// arrives. At the next sign-in, the first of a new user's, the Outlook question asks beside the
// disclosure, and the presence request comes while it still asks. A later sign-in, signed out
// with a presence request waiting and a password change pending, brings the password notice
// beside the disclosure and the request. Each question opens aside from what is there before
// it and from the team window, so every text and button stays in view; once all are answered
// the other windows have the flags and places they had.
void JourneyTest::keepsEveryQuestionInViewBesideTheTeamWindow()
{
    QVERIFY(shownMainWindow());
    using namespace Constants::SettingsKey;
    const QVariant shownBefore = Kivo::Settings(Kivo::Settings::UserSettings).value(ShowTeamTelephonyWindow);
    const QVariant onTopBefore = Kivo::Settings(Kivo::Settings::UserSettings).value(TeamTelephonyWindowAlwaysOnTop);
    const auto restore = qScopeGuard([&] {
        for (const auto& [key, value] : {std::make_pair(ShowTeamTelephonyWindow, shownBefore),
                                         std::make_pair(TeamTelephonyWindowAlwaysOnTop, onTopBefore)}) {
            if (value.isValid())
                Kivo::Settings(Kivo::Settings::UserSettings).setValue(key, value);
            else
                Kivo::Settings(Kivo::Settings::UserSettings).remove(key);
        }
    });
    {
        Kivo::Settings settings(Kivo::Settings::UserSettings);
        settings.setValue(ShowTeamTelephonyWindow, true);
        settings.setValue(TeamTelephonyWindowAlwaysOnTop, true);
    }
    const ConfigPatch disclosure(m_App.client()->getConfigContainer()->currentConfig(),
                                 {{Kivo::Client::DisclosureModeItem, "prompt"}});

    const auto message = [](const QString& title) -> Dialogs::MessageWindow* {
        for (Dialogs::MessageWindow* shown : TestSupport::shownWindows<Dialogs::MessageWindow>()) {
            if (shown->windowTitle() == title)
                return shown;
        }
        return nullptr;
    };
    const auto button = [](QWidget* question, QDialogButtonBox::StandardButton which) {
        return question->findChild<QDialogButtonBox*>()->button(which);
    };
    QStringList covered;
    // Signs out and in again with the keys; the disclosure waits in a loop of its own, from
    // which `whileItAsks` runs before its OK is clicked.
    const auto signInAgain = [&](const std::function<void()>& whileItAsks) {
        bool asked = false;
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&, poll] {
            if (!message("E911 Disclosure"))
                return;
            poll->stop();
            poll->deleteLater();
            asked = true;
            QML::MainWindow* main = m_App.mainWindow();
            if (QTest::qWaitFor([&] { return main && main->blfWindow() && main->blfWindow()->isVisible(); }, 30000))
                whileItAsks();
            else
                covered << "no team window beside the disclosure";
            if (QPointer<Dialogs::MessageWindow> open = message("E911 Disclosure"))
                QTest::mouseClick(button(open, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        poll->start(10);
        const auto stopPolling = qScopeGuard([poll = QPointer<QTimer>(poll)] { delete poll.data(); });
        QPointer<QML::MainWindow> before = shownMainWindow();
        if (!User::activate(before) || !User::click(before, "optionsButton") || !User::choose({"Sign Out"})
            || !QTest::qWaitFor([&] { return !before && !service().isSignedIn() && !m_App.session() && shownLoginWindow(); }))
            return false;
        QML::LoginWindow* login = shownLoginWindow();
        if (!User::activate(login) || !QTest::qWaitFor([login] { return hasKeyboardFocus(login, "passwordField"); })
            || (login->password().isEmpty() && !User::type(DemoPassword)) || !User::press(Qt::Key_Return))
            return false;
        return QTest::qWaitFor([&] { return asked; }, 30000)
               && QTest::qWaitFor([&] { return !message("E911 Disclosure") && shownMainWindow(); }, 30000);
    };
    const auto presenceRequest = [this]() -> QML::PresenceRequestDialog* {
        QML::PresenceRequestDialog* requests = m_App.presenceRequestDialog();
        if (!requests || !simulate("ask kai@elsewhere.example Kai Berg").startsWith("ok: ")
            || !QTest::qWaitFor([requests] { return requests->isVisible() && User::item(requests, "declineButton0"); }))
            return nullptr;
        return requests;
    };
    const auto decline = [](QML::PresenceRequestDialog* requests) {
        return User::activate(requests) && User::click(requests, "declineButton0")
               && QTest::qWaitFor([requests] { return !requests->isVisible(); });
    };

    // The team window's and the main window's flags and frames while the questions ask.
    QList<QPair<QPointer<QWidget>, QPair<Qt::WindowFlags, QRect>>> others;
    QVERIFY(signInAgain([&] {
        covered << coveredQuestionsSettled();
        // A callto: link from a web page, while the disclosure asks.
        QProcess second;
        second.start(TEST_PROGRAM, {"--callto:+15550142"});
        if (!second.waitForStarted(30000) || !QTest::qWaitFor([&] { return second.state() != QProcess::Running; }, 30000)
            || !QTest::qWaitFor([&] { return message("Place a Call?"); }, 30000)) {
            covered << "no Place a Call?";
            return;
        }
        covered << coveredQuestionsSettled();
        QML::MainWindow* main = m_App.mainWindow();
        for (QWidget* window : {static_cast<QWidget*>(main), static_cast<QWidget*>(main->blfWindow())})
            others.append({window, {window->windowFlags(), window->frameGeometry()}});
    }));
    QCOMPARE(covered.join("; "), QString());
    // A presence request arrives while "Place a Call?" still asks.
    QML::PresenceRequestDialog* requests = presenceRequest();
    QVERIFY(requests);
    QCOMPARE(coveredQuestionsSettled().join("; "), QString());
    QPointer<Dialogs::MessageWindow> placeACall = message("Place a Call?");
    QVERIFY(placeACall);
    QVERIFY(User::activate(placeACall));
    QTest::mouseClick(button(placeACall, QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY(!placeACall);
    QVERIFY(decline(requests));

    // Nothing of it is left: the team window on top where it was, the main window as it was,
    // no other window kept on top.
    QCOMPARE(others.size(), 2);
    for (const auto& [window, kept] : others) {
        QVERIFY(window);
        QCOMPARE(window->windowFlags(), kept.first);
        QCOMPARE(window->frameGeometry(), kept.second);
    }
    QML::MainWindow* main = shownMainWindow();
    QML::BlfWindow* team = main->blfWindow();
    QVERIFY(keptOnTop(team));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != team)
            QVERIFY2(!keptOnTop(window), qPrintable(window->windowTitle()));
    }

    // As at the first sign-in: the Outlook question beside the disclosure, and a presence
    // request while it still asks.
    {
        Kivo::Settings settings(Kivo::Settings::UserSettings);
        settings.remove(OutlookSearchEnabled);
        settings.remove(OutlookCalendarEnabled);
    }
    QVERIFY(signInAgain([&] {
        if (!QTest::qWaitFor([&] { return message("Outlook integration"); }, 30000))
            covered << "no Outlook question";
        covered << coveredQuestionsSettled();
    }));
    QCOMPARE(covered.join("; "), QString());
    requests = presenceRequest();
    QVERIFY(requests);
    QCOMPARE(coveredQuestionsSettled().join("; "), QString());
    QVERIFY(decline(requests));
    QPointer<Dialogs::MessageWindow> outlook = message("Outlook integration");
    QVERIFY(outlook);
    QVERIFY(User::activate(outlook));
    QTest::mouseClick(button(outlook, QDialogButtonBox::No), Qt::LeftButton);
    QTRY_VERIFY(!outlook);

    // Signed out with Kai's request unanswered and the password about to expire. The main
    // window where the team window opens at its left: on the test's small desktop the four
    // windows then have room side by side.
    const QPoint mainWasAt = shownMainWindow()->frameGeometry().topLeft();
    QVERIFY(User::dragByTitleBar(shownMainWindow(), QPoint(260, 0)));
    const auto mainBack = qScopeGuard([this, mainWasAt] {
        if (QML::MainWindow* main = shownMainWindow())
            User::dragByTitleBar(main, mainWasAt);
    });
    QVERIFY(simulate("password 2").startsWith("ok: "));
    const auto restorePassword = qScopeGuard([this] { simulate("password 90"); });
    const auto noRequestLeft = qScopeGuard([this, &decline] {
        if (QML::PresenceRequestDialog* left = m_App.presenceRequestDialog(); left && left->isVisible())
            decline(left);
    });
    QPointer<Dialogs::PasswordChangeNotification> notice;
    QTRY_VERIFY((notice = shownWindow<Dialogs::PasswordChangeNotification>()));
    QVERIFY(clickButton(notice, "Cancel"));
    QTRY_VERIFY(!notice || !notice->isVisible());
    QVERIFY(presenceRequest());
    QVERIFY(signInAgain([&] {
        if (!QTest::qWaitFor([&] { return (notice = shownWindow<Dialogs::PasswordChangeNotification>()); }, 30000)
            || !QTest::qWaitFor([this] { return m_App.presenceRequestDialog() && m_App.presenceRequestDialog()->isVisible(); },
                                30000)) {
            covered << "no password notice or presence request";
            return;
        }
        covered << coveredQuestionsSettled();
        // Its Cancel, which acts now when the notice asks in front of the disclosure.
        if (clickButton(notice, "Cancel"))
            QTest::qWaitFor([&] { return !notice || !notice->isVisible(); }, 5000);
    }));
    QCOMPARE(covered.join("; "), QString());
    if (notice && notice->isVisible()) {
        QVERIFY(clickButton(notice, "Cancel"));
        QTRY_VERIFY(!notice || !notice->isVisible());
    }
    requests = m_App.presenceRequestDialog();
    QVERIFY(requests && requests->isVisible());
    QVERIFY(decline(requests));
}

// The desk phone's add-in, new to the client, waits until the user enables it in the "New
// Add-ins" window. With two calls, the user holds Chiara and takes Bob back in their windows:
// the phone's Mute and hang-up act on Bob's call, the one the user talks on.
void JourneyTest::letsTheDeskPhoneInAndItsKeysActOnTheCallTakenBack()
{
    QVERIFY(shownMainWindow());
    TestSupport::DeskPhoneAddin phone;
    QVERIFY(phone.introduce());
    QPointer<QML::ConnectorNotification> addins;
    QTRY_VERIFY((addins = shownWindow<QML::ConnectorNotification>()));
    QVERIFY(User::click(addins, "enableButton"));
    QVERIFY(phone.served());
    QTRY_VERIFY(!addins || !addins->isVisible());

    // Chiara's call answered holds Bob's, when the user says Yes.
    QPointer<QML::CommunicationsWindow> bobs;
    QPointer<QML::CommunicationsWindow> chiaras;
    QVERIFY(answerBobThenChiara(bobs, chiaras));
    Kivo::MediaEngine::CallBasePtr* bobsCall = bobs->session()->getCall();

    // Chiara held, Bob taken back, each from the window's Options.
    QVERIFY(chooseOption(chiaras, {"Hold Call"}));
    QTRY_COMPARE(User::paneText(chiaras, "callStatus"), QString("On Hold"));
    QVERIFY(chooseOption(bobs, {"Unhold Call"}));
    QTRY_COMPARE(User::paneText(bobs, "callStatus"), QString("Call Active"));

    // The phone's Mute: Bob's window shows his call muted; Chiara's stays as it was.
    QCOMPARE(phone.press("mute 1"), QByteArray("result 0"));
    QTRY_VERIFY(User::paneItem(bobs, "muteButton")->property("checked").toBool());
    QVERIFY(bobsCall->isMicrophoneMuted());
    QVERIFY(!User::paneItem(chiaras, "muteButton")->property("checked").toBool());
    // The handset put down ends Bob's call; Chiara waits on hold.
    QCOMPARE(phone.press("hangup"), QByteArray("result 0"));
    QTRY_VERIFY(!bobs);
    QCOMPARE(User::paneText(chiaras, "callStatus"), QString("On Hold"));
    QCOMPARE(service().calls().size(), 1);
    QVERIFY(simulate("hangup chiara").startsWith("ok: "));
    QTRY_VERIFY(!chiaras);
    QTRY_VERIFY(noConversationsLeft(shownMainWindow()));
}

// During a call the user types "*#" on the dial pad, which names nobody: the call button is
// drawn faint and a click on it neither asks whether to hold the call going on nor starts a
// call; a number typed after it may be called as ever.
void JourneyTest::typesNoNumberOnTheDialPadDuringACallAndIsOfferedNoCall()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    QVERIFY(User::doubleClick(main, "contact_Bob Lindqvist"));
    Kivo::Controllers::CommunicationSession* bob = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((bob = comms->commsList().value(0)) && bob->getCall() && bob->getCall()->getCallState() == 3,
                             20000);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "dialpadViewButton"));
    QVERIFY(User::click(main, "dialpadKeyStar"));
    QVERIFY(User::click(main, "dialpadKeyHash"));
    QCOMPARE(User::text(main, "dialpadField"), QString("*#"));
    QTRY_VERIFY(!User::item(main, "dialpadCall4")->property("usable").toBool());
    QCOMPARE(User::item(main, "dialpadCall4")->opacity(), 0.5);

    QuestionsAsked asked(closeQuestion);
    QVERIFY(User::click(main, "dialpadCall4"));
    QVERIFY(User::press(Qt::Key_Return));
    // A number typed after it: the button is offered again.
    QVERIFY(User::click(main, "dialpadKey5"));
    QTRY_VERIFY(User::item(main, "dialpadCall4")->property("usable").toBool());
    asked.poll.stop();
    QCOMPARE(asked.titles, QStringList());
    QCOMPARE(service().calls().size(), 1);
    QVERIFY(bob->callActive());

    QVERIFY(User::chooseFromMenuOf(main, "activeComm0", {"End All Calls"}));
    QTRY_VERIFY(service().calls().isEmpty());
    User::item(main, "dialpadField")->setProperty("text", QString());
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(noConversationsLeft(main));
}

// A presence request the user leaves unanswered (its window closed) waits at the service: the
// next sign-in asks again, and the user declines it then.
void JourneyTest::aRequestLeftUnansweredAsksAgainAtTheNextSignIn()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QPointer<QML::PresenceRequestDialog> requests = m_App.presenceRequestDialog();
    QVERIFY(requests);
    QVERIFY(simulate("ask noor@elsewhere.example Noor Haddad").startsWith("ok: "));
    QTRY_VERIFY(requests->isVisible() && User::item(requests, "declineButton0"));
    QVERIFY(User::closeFromFrame(requests));
    QTRY_VERIFY(!requests->isVisible());

    main = signOutAndInAgain();
    QVERIFY(main);
    QTRY_VERIFY((requests = m_App.presenceRequestDialog()));
    QTRY_VERIFY_WITH_TIMEOUT(requests->isVisible() && User::item(requests, "declineButton0"), 15000);
    QCOMPARE(requests->model()->rowCount(), 1);
    QVERIFY(User::activate(requests));
    QVERIFY(User::click(requests, "declineButton0"));
    QTRY_VERIFY(!requests->isVisible());
    QVERIFY(!m_App.session()->contactsManager()->findByAddress("noor@elsewhere.example"));
}

// The user leaves Ilse's request unanswered and signs out. At the next sign-in Tomas asks
// while the session's windows are being made, before the service hands over the requests
// that waited: the window lists Tomas once and Ilse too, and the user declines both.
void JourneyTest::aRequestArrivingAsTheSessionOpensIsListedOnceBesideTheWaitingOnes()
{
    QPointer<QML::PresenceRequestDialog> requests = m_App.presenceRequestDialog();
    QVERIFY(requests);
    const QString waiting = QStringLiteral("ilse@elsewhere.example");
    const QString arriving = QStringLiteral("tomas@elsewhere.example");
    QVERIFY(simulate("ask " + waiting + " Ilse Brandt").startsWith("ok: "));
    QTRY_VERIFY(requests->isVisible() && User::item(requests, "declineButton0"));
    QVERIFY(User::closeFromFrame(requests));
    QTRY_VERIFY(!requests->isVisible());

    // Tomas's request reaches the contact list as soon as it is there, while the session is
    // being opened, ahead of the ones that waited.
    bool held = false;
    QMetaObject::Connection asking = connect(
        m_App.client(), &Kivo::Client::sessionOpened, this, [&](Kivo::Sessions::SessionManagerBase& session) {
            disconnect(asking);
            Kivo::Contacts::Contacts* contacts = session.contactsManager().data();
            held = contacts && Kivo::Simulation::Control(service()).injectPresenceRequest(arriving, "Tomas Weber")
                   && QTest::qWaitFor([contacts, &arriving] {
                          const QList<Kivo::Contacts::IContact*> all = contacts->presenceRequests();
                          return std::any_of(all.cbegin(), all.cend(), [&arriving](const Kivo::Contacts::IContact* request) {
                              return request->getProperty(Kivo::Contacts::Properties::Jid).toString() == arriving;
                          });
                      });
        });
    QVERIFY(signOutAndInAgain());
    disconnect(asking);
    QVERIFY(held);

    QTRY_VERIFY((requests = m_App.presenceRequestDialog()));
    QTRY_VERIFY_WITH_TIMEOUT(requests->isVisible() && User::item(requests, "declineButton1"), 15000);
    const auto listed = [&requests] {
        QStringList addresses;
        for (int row = 0; const QQuickItem* request = User::item(requests, QString("request%1").arg(row)); ++row)
            addresses << request->property("address").toString();
        return addresses;
    };
    QCOMPARE(listed(), QStringList({arriving, waiting}));
    QCOMPARE(requests->model()->rowCount(), 2);

    QVERIFY(User::activate(requests));
    QVERIFY(User::click(requests, "declineButton0"));
    QTRY_COMPARE(listed(), QStringList({waiting}));
    QVERIFY(User::click(requests, "declineButton0"));
    QTRY_VERIFY(!requests->isVisible());
    QTRY_VERIFY(service().presenceRequests().isEmpty());
}

// Bob writes while the chat service is out of reach and the user answers meanwhile. Once the
// chat is back the service hands his message over, after hers on the page; All History then
// shows the conversation as it went: his message, written first, above hers.
void JourneyTest::readsAMessageHeldWhileTheChatWasDownInItsPlace()
{
    QPointer<QML::CommunicationsWindow> chat = chatFromContactMenu("Bob Lindqvist");
    QVERIFY(chat);
    const QString his = QStringLiteral("Written while you were away");
    const QString hers = QStringLiteral("Sent while the chat was down");
    QVERIFY(simulate("lose chat").startsWith("ok: "));
    QVERIFY(simulate("chat bob " + his).startsWith("ok: "));
    bool held = false;
    service().whenDelivered([&held] { held = true; });
    QTRY_VERIFY(held);
    QVERIFY(User::clickInPane(chat, "messageInput"));
    QVERIFY(User::type(hers));
    QVERIFY(User::press(Qt::Key_Return));
    QTRY_VERIFY(chatPageText(chat).contains(hers));
    QVERIFY(!chatPageText(chat).contains(his));
    QVERIFY(simulate("restore chat").startsWith("ok: "));
    QTRY_VERIFY(chatPageText(chat).contains(his));
    QVERIFY(chatPageText(chat).indexOf(his) > chatPageText(chat).lastIndexOf(hers));

    QVERIFY(User::clickInPane(chat, "history4"));
    QTRY_VERIFY(chatPageText(chat).contains(his) && chatPageText(chat).indexOf(his) < chatPageText(chat).indexOf(hers));
    QVERIFY(User::closeFromFrame(chat));
    QTRY_VERIFY(!chat);
    QTRY_VERIFY(noConversationsLeft(shownMainWindow()));
}

// The desk phone let in before, Bob's call answered, then Chiara's: the user takes Bob back
// in his window while Chiara's call stays open. Dev rings, and the phone shows him; its Mute
// mutes Bob, the call the user turned to last, and once Dev gives up its Hold holds Bob.
void JourneyTest::takesBobBackOverChiaraAndTheDeskPhoneMutesHimWhileDevRings()
{
    QVERIFY(shownMainWindow());
    TestSupport::DeskPhoneAddin phone;
    QVERIFY(phone.connect());
    QPointer<QML::CommunicationsWindow> bobs;
    QPointer<QML::CommunicationsWindow> chiaras;
    QVERIFY(answerBobThenChiara(bobs, chiaras));

    // Bob taken back from his window's Options; Chiara's call stays open.
    QVERIFY(chooseOption(bobs, {"Unhold Call"}));
    QTRY_COMPARE(User::paneText(bobs, "callStatus"), QString("Call Active"));
    QCOMPARE(User::paneText(chiaras, "callStatus"), QString("Call Active"));

    QVERIFY(simulate("call dev").startsWith("ok: "));
    QTRY_VERIFY(popup());
    QCOMPARE(phone.press("mute 1"), QByteArray("result 0"));
    QTRY_VERIFY(User::paneItem(bobs, "muteButton")->property("checked").toBool());
    QVERIFY(!User::paneItem(chiaras, "muteButton")->property("checked").toBool());
    QCOMPARE(phone.press("mute 0"), QByteArray("result 0"));
    QTRY_VERIFY(!User::paneItem(bobs, "muteButton")->property("checked").toBool());

    QVERIFY(simulate("hangup dev").startsWith("ok: "));
    QTRY_VERIFY(!popup());
    QCOMPARE(phone.press("hold 1"), QByteArray("result 0"));
    QTRY_COMPARE(User::paneText(bobs, "callStatus"), QString("On Hold"));
    QCOMPARE(User::paneText(chiaras, "callStatus"), QString("Call Active"));

    QVERIFY(endCall(chiaras));
    QTRY_VERIFY(!chiaras);
    QVERIFY(endCall(bobs));
    QTRY_VERIFY(!bobs);
    QTRY_VERIFY(service().calls().isEmpty());
    QTRY_VERIFY(noConversationsLeft(shownMainWindow()));
}

// The desk phone dials Chiara while the user talks to Bob, and the client asks first, without
// the phone waiting for the answer: a second dial meanwhile is answered at once and asks nothing,
// and the phone's mute and hold keys act on Bob's call at once and the phone hears so. Yes then
// places the call to Chiara.
void JourneyTest::mutesAndHoldsOnTheDeskPhoneWhileTheCallItDialsAsksFirst()
{
    QVERIFY(shownMainWindow());
    TestSupport::DeskPhoneAddin phone;
    QVERIFY(phone.connect());
    QSignalSpy created(m_App.session()->commsSessionController(), &Kivo::Controllers::CommsSessionController::sessionCreated);
    QVERIFY(simulate("call bob").startsWith("ok: "));
    QTRY_VERIFY(popup());
    QVERIFY(clickInPopup(popup(), "answerAudioButton"));
    QPointer<QML::CommunicationsWindow> bobs;
    QTRY_VERIFY(!created.isEmpty());
    bobs = m_App.communicationsWindowManager()->getWindow(
        created.first().first().value<Kivo::Controllers::CommunicationSession*>());
    QTRY_COMPARE(User::paneText(bobs, "callStatus"), QString("Call Active"));

    // The phone hears at once that its call is asked about, and a second dial while the user is
    // asked places nothing: the phone hears so, and no second question comes.
    QCOMPARE(phone.press("start 2 :addresses 1 :chiara%40demo.telvarion.net"), QByteArray("result 0"));
    const auto questions = [] {
        QList<Dialogs::MessageWindow*> shown = TestSupport::shownWindows<Dialogs::MessageWindow>();
        shown.erase(std::remove_if(shown.begin(), shown.end(),
                                   [](const Dialogs::MessageWindow* box) { return box->windowTitle() != "Confirm Call"; }),
                    shown.end());
        return shown;
    };
    QTRY_COMPARE(questions().size(), 1);
    QPointer<Dialogs::MessageWindow> question = questions().first();
    QCOMPARE(phone.press("start 2 :addresses 1 :dev%40demo.telvarion.net"), QByteArray("result 8"));
    QCOMPARE(phone.press("mute 1"), QByteArray("result 0"));
    QTRY_VERIFY(User::paneItem(bobs, "muteButton")->property("checked").toBool());
    QCOMPARE(phone.press("hold 1"), QByteArray("result 0"));
    QTRY_COMPARE(User::paneText(bobs, "callStatus"), QString("On Hold"));
    QCOMPARE(questions().size(), 1);
    QVERIFY(clickButton(question, "Yes"));
    const auto called = [](const char* whom) {
        const QList<Kivo::Simulation::Call> calls = service().calls();
        return std::any_of(calls.cbegin(), calls.cend(), [whom](const Kivo::Simulation::Call& call) { return call.remote == whom; });
    };
    QTRY_VERIFY(called("chiara@demo.telvarion.net"));
    QTRY_VERIFY(!question);
    QVERIFY(!called("dev@demo.telvarion.net"));
    QCOMPARE(User::paneText(bobs, "callStatus"), QString("On Hold"));

    QVERIFY(simulate("hangup chiara").startsWith("ok: "));
    QVERIFY(endCall(bobs));
    QTRY_VERIFY(!bobs);
    QTRY_VERIFY(service().calls().isEmpty());
    QTRY_VERIFY(noConversationsLeft(shownMainWindow()));
}

// Counts what the program asks of the window system that would bring a window forward: to
// raise it (each raise reaches the window as a change of its stacking) and to activate it.
class BroughtForward : public QObject
{
public:
    explicit BroughtForward(QWidget* window)
        : m_Window(window)
    {
        window->installEventFilter(this);
    }
    ~BroughtForward() override
    {
        if (m_Window)
            m_Window->removeEventFilter(this);
    }
    int raised = 0;
    int activated = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            ++raised;
        else if (event->type() == QEvent::WindowActivate)
            ++activated;
        return false;
    }

private:
    QPointer<QWidget> m_Window;
};

// Whatever the program queues after a window moved or was activated has run: a few turns of
// the event loop.
static bool afterTheWindowSystemReported()
{
    for (int turn = 0; turn < 3; ++turn) {
        bool turned = false;
        QTimer::singleShot(0, [&turned] { turned = true; });
        if (!QTest::qWaitFor([&turned] { return turned; }))
            return false;
    }
    return true;
}

// Team Telephony kept on top and dragged by the user to the middle of the screen: the "Help"
// box that opens there (no browser shows the help) opens beside it, in view. Dragged over the
// team window, the box stays where it is dropped, and the team window dragged over the box
// leaves it there too. A click on the main window brings the main window over the box: the
// program asks nothing of the window system that would put the box back in front.
void JourneyTest::leavesAQuestionWhereTheUserPutsIt()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    const auto restore = teamWindowOnTopForAWhile();
    if (QTest::currentTestFailed())
        return;
    QPointer<QML::BlfWindow> team = main->blfWindow();
    QTRY_VERIFY(team && team->isVisible() && keptOnTop(team));
    const QPoint teamWasAt = team->pos();
    const auto teamBack = qScopeGuard([&] {
        if (team)
            User::dragByTitleBar(team, teamWasAt);
    });

    // The team window in the middle of the screen, where a box opens.
    const QRect area = Utils::WindowManager::availableGeometry();
    QVERIFY(User::dragByTitleBar(team, area.center() + QPoint(-40, -150)));
    QList<QUrl> tried;
    Utils::DesktopOpener::setOpener([&tried](const QUrl& url) {
        tried << url;
        return false;
    });
    const auto browserBack = qScopeGuard([] { Utils::DesktopOpener::setOpener({}); });
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "optionsButton"));
    QVERIFY(User::choose({"Help"}));
    QPointer<Dialogs::MessageWindow> help;
    QTRY_VERIFY((help = shownMessage()));
    QCOMPARE(help->windowTitle(), QString("Help"));
    QVERIFY(!help->isModal());
    QVERIFY(!keptOnTop(help));
    // It would have opened under the team window, and opened beside it.
    const QPoint centred = Utils::WindowManager::centredBox(area, help->frameSize(), QRect());
    QVERIFY(QRect(centred, help->frameSize()).intersects(team->frameGeometry()));
    const QRect opened = help->frameGeometry();
    QVERIFY2(!opened.intersects(team->frameGeometry()), qPrintable(coveredQuestions().join("; ")));
    QVERIFY(afterTheWindowSystemReported());
    QCOMPARE(help->frameGeometry(), opened);
    screenshot(help, "help_beside_the_team_window");

    // Dropped over the team window, it stays; the team window dropped over it, too.
    const QPoint overTheTeam = team->pos() + QPoint(30, 40);
    QVERIFY(User::dragByTitleBar(help, overTheTeam));
    QVERIFY(afterTheWindowSystemReported());
    QCOMPARE(help->pos(), overTheTeam);
    const QPoint teamOver = help->pos() + QPoint(-20, 20);
    QVERIFY(User::dragByTitleBar(team, teamOver));
    QVERIFY(afterTheWindowSystemReported());
    QCOMPARE(help->pos(), overTheTeam);
    QCOMPARE(team->pos(), teamOver);

    // Over the main window, then a click on the main window.
    const QPoint overTheMain = main->pos() + QPoint(40, 60);
    QVERIFY(User::dragByTitleBar(help, overTheMain));
    QVERIFY(main->frameGeometry().intersects(help->frameGeometry()));
    QVERIFY(User::activate(help));
    const BroughtForward helpForward(help);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QVERIFY(afterTheWindowSystemReported());
    QCOMPARE(QApplication::activeWindow(), main);
    QCOMPARE(helpForward.raised, 0);
    QCOMPARE(helpForward.activated, 0);
    QCOMPARE(help->pos(), overTheMain);

    QVERIFY(User::activate(help));
    QVERIFY(clickButton(help, "OK"));
    QTRY_VERIFY(!help);
    QCOMPARE(tried.size(), 1);
}

// A presence request the user drags over the team window stays there; declined, the window
// goes, and the next request opens it again where the user left it.
void JourneyTest::aPresenceRequestReopensWhereTheUserLeftIt()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    const auto restore = teamWindowOnTopForAWhile();
    if (QTest::currentTestFailed())
        return;
    QPointer<QML::BlfWindow> team = main->blfWindow();
    QTRY_VERIFY(team && team->isVisible() && keptOnTop(team));
    QPointer<QML::PresenceRequestDialog> requests = m_App.presenceRequestDialog();
    QVERIFY(requests);
    const auto ask = [&requests](const QString& who) {
        return simulate("ask " + who).startsWith("ok: ")
               && QTest::qWaitFor([&requests] { return requests && requests->isVisible() && User::item(requests, "declineButton0"); });
    };
    const auto decline = [&requests] {
        return User::activate(requests) && User::click(requests, "declineButton0")
               && QTest::qWaitFor([&requests] { return !requests->isVisible(); });
    };

    QVERIFY(ask("kai@elsewhere.example Kai Berg"));
    const QPoint leftAt = team->pos() + QPoint(20, 30);
    QVERIFY(User::dragByTitleBar(requests, leftAt));
    QVERIFY(afterTheWindowSystemReported());
    QCOMPARE(requests->pos(), leftAt);
    QVERIFY(decline());

    QVERIFY(ask("lea@elsewhere.example Lea Roth"));
    QCOMPARE(requests->pos(), leftAt);
    QVERIFY(afterTheWindowSystemReported());
    QCOMPARE(requests->pos(), leftAt);
    QVERIFY(decline());
}

// The desk phone's row in the Add-ins page of the preferences: its "Enabled" box.
static QQuickItem* enabledBoxOf(QQuickWidget* addins, const QString& name)
{
    return SceneItems::find(addins->rootObject(), [&name](const QQuickItem* item) {
        const QQuickItem* row = item->parentItem() ? item->parentItem()->parentItem() : nullptr;
        const QObject* connector = row ? row->property("connector").value<QObject*>() : nullptr;
        return item->objectName() == "enabledBox" && connector && connector->property("name").toString() == name;
    });
}

// The desk phone's host runs as the user's service does. The phone, new to the client, is
// turned down in the "New Add-ins" window: it keeps trying now and then, pausing longer each
// time. The user enables it in the Add-ins page of the preferences during such a pause, and it
// joins at once, not when the pause ends.
void JourneyTest::turnsTheDeskPhoneDownAndEnablesItInPreferences()
{
#ifndef TELVARION_HOST_PATH
    QSKIP("the desk phone's host is not built");
#else
    const QString phoneName = QStringLiteral("Polycom device Add-in");
    QVERIFY(shownMainWindow());
    QTemporaryDir phoneHome;
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", phoneHome.path());
    environment.insert("TELVARION_REGISTRY_FILE", "/nonexistent");
    environment.insert("TELVARION_AUDIO", "null");
    host.setProcessEnvironment(environment);
    host.start(TELVARION_HOST_PATH, {"--wait", TELVARION_PLUGIN_PATH});
    const auto stopHost = qScopeGuard([&host] {
        host.terminate();
        host.waitForFinished(30000);
    });
    QByteArray hostOutput;
    const auto hostSaid = [&](const char* text) {
        hostOutput += host.readAllStandardError();
        return hostOutput.count(text);
    };

    QPointer<QML::ConnectorNotification> newAddins;
    QTRY_VERIFY_WITH_TIMEOUT((newAddins = shownWindow<QML::ConnectorNotification>()), 30000);
    QVERIFY(User::click(newAddins, "disableButton"));
    QTRY_VERIFY(!newAddins || !newAddins->isVisible());

    // The preferences open on the Add-ins page while the phone is refused again and again.
    QVERIFY(choosePreferencesFromTheMenu());
    QPointer<Dialogs::PreferencesWindow> preferences;
    QTRY_VERIFY((preferences = shownPreferences()));
    QVERIFY(User::activate(preferences));
    QVERIFY(clickTab(preferences, "Add-ins"));
    auto* addins = preferences->findChild<QQuickWidget*>("manageAddinsWidget");
    QVERIFY(addins);
    QQuickItem* enabled = nullptr;
    QTRY_VERIFY((enabled = enabledBoxOf(addins, phoneName)));
    QVERIFY(!enabled->property("checked").toBool());
    const QPointer<QObject> phone = enabled->parentItem()->parentItem()->property("connector").value<QObject*>();
    QTRY_VERIFY2_WITH_TIMEOUT(hostSaid("it starts again in 4 s") == 1, hostOutput.constData(), 30000);

    QVERIFY(SceneItems::click(addins, enabled));
    QTRY_VERIFY(enabled->property("checked").toBool());
    QTRY_VERIFY2_WITH_TIMEOUT(hostSaid("The client's socket changed") == 1, hostOutput.constData(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(phone && phone->property("connected").toBool(), 30000);
    QVERIFY(clickButton(preferences, "OK"));
    QTRY_VERIFY(!preferences);
#endif
}

// A call parked for the user, retrieved from the main window's Options with this application,
// and a call she had at her desk phone, pulled over from there: each opens its call's window
// and its row in the main window says what the call does; a pull with nothing to take says the
// call failed.
void JourneyTest::retrievesAParkedCallAndPullsACallFromTheOptionsMenu()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    const auto chooseFromOptions = [main](const QStringList& entries) {
        return User::activate(main) && User::click(main, "optionsButton") && User::choose(entries);
    };
    const auto takenCall = [this, main](const QString& code, const QString& title, const QString& party) {
        QPointer<QML::CommunicationsWindow> window;
        QTRY_VERIFY((window = shownWindow<QML::CommunicationsWindow>()));
        QTRY_COMPARE(User::paneText(window, "callStatus"), QString("Call Active"));
        // The call's own window names the code it called, as it names a dialled number.
        QVERIFY2(window->windowTitle().startsWith(code + ' '), qPrintable(window->windowTitle()));
        QTRY_COMPARE(service().calls().size(), 1);
        QCOMPARE(service().calls().first().connectedTo, party);
        QVERIFY(User::activate(main));
        QVERIFY(openActiveListOfOne(main));
        QTRY_COMPARE(User::text(main, "activeComm0/activeCommTitle"), title);
        screenshot(main, "main_" + title.toLower().replace(' ', '_'));
        QVERIFY(endCall(window));
        QTRY_VERIFY(!window);
        QTRY_VERIFY(service().calls().isEmpty());
        QTRY_VERIFY(noConversationsLeft(main));
    };

    // The call with Bob the user parked earlier waits still; a journey begun here parks one.
    const QString parked = service().parkedParty(QString());
    if (parked.isEmpty())
        QVERIFY(simulate("park bob").startsWith("ok: a call with Bob Lindqvist waits parked"));
    else
        QCOMPARE(parked, QString("bob@demo.telvarion.net"));
    QVERIFY(chooseFromOptions({"Retrieve Parked Call", "With " + QCoreApplication::applicationName()}));
    takenCall("*88", "Retrieve Parked Call", "bob@demo.telvarion.net");
    if (QTest::currentTestFailed())
        return;

    QVERIFY(simulate("elsewhere dev").startsWith("ok: the user talks to Dev Patel at another device"));
    QVERIFY(chooseFromOptions({"Pull Call"}));
    takenCall("*11", "Pull Call", "dev@demo.telvarion.net");
    if (QTest::currentTestFailed())
        return;

    // Nothing left to pull: the service refuses, and the user is told.
    QVERIFY(chooseFromOptions({"Pull Call"}));
    Dialogs::MessageWindow* message = nullptr;
    QTRY_VERIFY((message = shownMessage()));
    QCOMPARE(message->windowTitle(), QString("Call Failed"));
    QCOMPARE(message->findChild<QLabel*>("messageText")->text(), QString("Action failed: *11"));
    QVERIFY(User::activate(message));
    QTest::mouseClick(message->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!shownMessage());
    QTRY_VERIFY(service().calls().isEmpty());
    QTRY_VERIFY(noConversationsLeft(main));
    QVERIFY(!shownWindow<QML::CommunicationsWindow>());
}

// Delete on a contact asks before the contact goes; Enter, pressed at once in the question,
// answers with the button that has the keyboard, No: the contact stays.
void JourneyTest::keepsAContactWhenEnterAnswersTheQuestionToRemoveIt()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Bob Lindqvist"));
    const Kivo::Contacts::IContact* bob =
        m_App.session()->contactsManager()->findByAddress("bob@demo.telvarion.net");
    QVERIFY(bob);
    const int bobsId = bob->getId();
    QVERIFY(User::click(main, "contact_Bob Lindqvist"));

    QString asked;
    QString focused;
    bool active = false;
    TestSupport::answerWhenShown<Dialogs::MessageWindow>([&](Dialogs::MessageWindow* shown) {
        const QPointer<Dialogs::MessageWindow> question(shown);
        asked = question->windowTitle() + ": "
                + question->findChild<QLabel*>("messageText")->text().remove(QChar(0x2068)).remove(QChar(0x2069));
        active = User::activate(question);
        const auto* button = qobject_cast<const QPushButton*>(QApplication::focusWidget());
        focused = button ? button->text().remove('&') : QString();
        if (active)
            User::press(Qt::Key_Return);
        // Left unanswered by the key, it is closed: the test goes on to fail, not to hang.
        if (question && question->isVisible())
            question->close();
    });
    // The question waits for its answer while the key is still being handled.
    QVERIFY(User::press(Qt::Key_Delete));
    QCOMPARE(asked, QString("Confirm Deletion: Are you sure you want to remove Bob Lindqvist from your contact list?"));
    QVERIFY(active);
    QTRY_VERIFY(!shownMessage());
    // A removal asked for would have reached the service by the time all asked so far has.
    bool delivered = false;
    service().whenDelivered([&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
    QVERIFY(service().contactRecord(bobsId));
    QVERIFY(User::item(main, "contact_Bob Lindqvist"));
    QCOMPARE(focused, QString("No"));
}

// Bob's menu offers his My Room and enters it; Chiara, who has none, offers none.
void JourneyTest::entersAContactsRoomFromTheContactsMenu()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Chiara Rossi"));
    QVERIFY(User::rightClick(main, "contact_Chiara Rossi"));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << action->text().remove('&');
    QVERIFY2(entries.contains("Call") && !entries.contains("Join Room") && !entries.contains("Join Hangout"),
             qPrintable(entries.join(", ")));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QVERIFY(User::chooseFromMenuOf(main, "contact_Bob Lindqvist", {"Join Room"}));
    QPointer<QML::CommunicationsWindow> room;
    QTRY_VERIFY((room = shownWindow<QML::CommunicationsWindow>()));
    QTRY_VERIFY(room->session() && room->session()->isMyRoomSession());
    QTRY_COMPARE(room->windowTitle(), QString("Bob Lindqvist's Room"));
    QVERIFY(User::closeFromFrame(room));
    QTRY_VERIFY(!room);
    QTRY_VERIFY(noConversationsLeft(main));
}

void JourneyTest::isToldWhereToWriteWithoutAMailProgram()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    // A contact with an e-mail address, added on a new card.
    QAction* addContact = m_App.menuActionProvider()->action(Constants::MenuAction::AddContact);
    QVERIFY(addContact);
    addContact->trigger();
    QPointer<QML::ContactCard> card;
    QTRY_VERIFY((card = shownWindow<QML::ContactCard>()));
    QVERIFY(User::activate(card));
    QVERIFY(User::click(card, "field0"));
    QVERIFY(User::type("Ada Byron"));
    QVERIFY(User::click(card, "field11"));
    QVERIFY(User::type("ada.byron@mail.example"));
    QTRY_VERIFY(User::item(card, "addButton")->isEnabled());
    QVERIFY(User::click(card, "addButton"));
    QTRY_VERIFY(!card);

    // The test desktop has no mail program: "Email" names the address to write to instead.
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Ada Byron"));
    QVERIFY(User::chooseFromMenuOf(main, "contact_Ada Byron", {"Email"}));
    QPointer<Dialogs::MessageWindow> told;
    QTRY_VERIFY((told = shownMessage()));
    QCOMPARE(told->windowTitle(), QString("Email"));
    const QString text = told->findChild<QLabel*>("messageText")->text();
    QVERIFY2(text.endsWith("\nada.byron@mail.example"), qPrintable(text));
    screenshot(told, "no_mail_program");
    QVERIFY(clickButton(told, "OK"));
    QTRY_VERIFY(!told);
}

// The desktop's opener is there but fails, as xdg-open does with no mail program set up ("no
// method available"): Bob's "Email" names his address all the same, once.
void JourneyTest::isToldWhereToWriteToBobWhenTheDesktopOpenerFails()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    TestSupport::FakeDesktopOpener opener(3);
    QVERIFY(opener.isValid());
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Bob Lindqvist"));
    QVERIFY(User::chooseFromMenuOf(main, "contact_Bob Lindqvist", {"Email"}));

    QPointer<Dialogs::MessageWindow> told;
    QTRY_VERIFY_WITH_TIMEOUT((told = shownMessage()), TestSupport::LoadedMachineWaitMs);
    QCOMPARE(opener.handed(), QStringList{"mailto:bob.lindqvist@demo.telvarion.net"});
    QCOMPARE(told->windowTitle(), QString("Email"));
    const QString text = told->findChild<QLabel*>("messageText")->text();
    QVERIFY2(text.endsWith("\nbob.lindqvist@demo.telvarion.net"), qPrintable(text));
    QCOMPARE(TestSupport::shownWindows<Dialogs::MessageWindow>().size(), 1);
    QVERIFY(clickButton(told, "OK"));
    QTRY_VERIFY(!told);
    QVERIFY(!shownMessage());
}

// The user keeps the conference bridge's number as a contact of her own. A link into Bob's room
// dials that number: the room's window and its row among the conversations go on naming Bob's
// room, not the contact the number belongs to.
void JourneyTest::joinsBobsRoomAtTheBridgeNumberOfAContactAndItStaysBobs()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    const QString number = QStringLiteral("+15550190");
    Kivo::Contacts::Contacts* contacts = m_App.session()->contactsManager().data();
    Kivo::Contacts::IContact* draft = contacts->createTemporaryContact(this);
    draft->setProperty(Kivo::Contacts::Properties::DisplayName, QString("Conference Bridge"));
    draft->setProperty(Kivo::Contacts::Properties::WorkNumber, number);
    contacts->addContact(draft, false, false);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Conference Bridge"));
    const auto unlist = qScopeGuard([contacts] {
        for (Kivo::Contacts::IContact* contact : contacts->contacts()) {
            if (contact->getDisplayName() == "Conference Bridge")
                contacts->removeContact(contact);
        }
    });
    QSignalSpy calls(&service(), &Kivo::Simulation::Service::outgoingCall);
    const QString items = "call=\"" + number + "\";chat=\"bob@myroom.demo.telvarion.net\"";
    QProcess second;
    second.start(TEST_PROGRAM, {"--qomx:" + QString::fromLatin1(items.toLatin1().toBase64())});
    QVERIFY(second.waitForStarted(30000));
    while (second.state() == QProcess::Running)
        QTest::qWait(20);
    QCOMPARE(second.exitCode(), 0);
    QPointer<Dialogs::MessageWindow> question;
    QTRY_VERIFY((question = shownMessage()));
    QCOMPARE(question->windowTitle(), QString("Place a Call?"));
    QVERIFY(User::activate(question));
    QVERIFY(clickButton(question, "Call"));
    QTRY_VERIFY(!question);
    QTRY_COMPARE(calls.count(), 1);

    QPointer<QML::CommunicationsWindow> room;
    QTRY_VERIFY((room = shownWindow<QML::CommunicationsWindow>()));
    QTRY_VERIFY(room->session() && room->session()->getCall() && room->session()->getCall()->isInProgress());
    const auto plain = [](QString text) { return text.remove(QChar(0x2068)).remove(QChar(0x2069)); };
    QTRY_COMPARE(plain(room->windowTitle()), QString("Bob Lindqvist's Room"));
    QVERIFY(openActiveListOfOne(main));
    QTRY_COMPARE(plain(User::text(main, "activeComm0/activeCommTitle")), QString("Bob Lindqvist's Room"));
    // Whatever the call's answer set going has had its turn: the names stay.
    QTest::qWait(3 * service().latency());
    QCOMPARE(plain(room->windowTitle()), QString("Bob Lindqvist's Room"));
    QCOMPARE(plain(User::text(main, "activeComm0/activeCommTitle")), QString("Bob Lindqvist's Room"));
    screenshot(room, "room_at_a_contacts_bridge_number");
    screenshot(main, "room_row_at_a_contacts_bridge_number");

    QVERIFY(Kivo::Simulation::Control(service()).injectRemoteHangUp(calls.first().at(0).toInt()));
    QTRY_VERIFY(service().calls().isEmpty());
    QTRY_VERIFY(!room || (room->session() && !room->session()->getCall()));
    if (room)
        QVERIFY(User::closeFromFrame(room));
    QTRY_VERIFY(!room);
}

// Tab and Backtab in the contact list step its choice a row down and back up again.
void JourneyTest::stepsThroughTheContactsWithTabAndBacktab()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
    QTRY_VERIFY(User::item(main, "contact_Bob Lindqvist"));
    const auto* handler = main->findChild<Utils::ContactSelectionHandler*>();
    const auto chosen = [handler] {
        QStringList names;
        for (const QObject* one : handler->selection()) {
            if (const auto* contact = qobject_cast<const Kivo::Contacts::IContact*>(one))
                names.append(contact->getDisplayName());
        }
        return names;
    };
    QVERIFY(User::click(main, "contact_Bob Lindqvist"));
    QTRY_COMPARE(chosen(), QStringList{"Bob Lindqvist"});
    QVERIFY(User::item(main, "contactList")->hasActiveFocus());
    QVERIFY(User::press(Qt::Key_Tab));
    QTRY_VERIFY(chosen().size() == 1 && chosen() != QStringList{"Bob Lindqvist"});
    QVERIFY(User::press(Qt::Key_Backtab, Qt::ShiftModifier));
    QTRY_COMPARE(chosen(), QStringList{"Bob Lindqvist"});
    QVERIFY(User::item(main, "contactList")->hasActiveFocus());
}

// The user's own My Room is listed among the rooms once entered: its row's menu is the My Room
// menu, which copies the invitation, and never the menu that would edit or delete a room.
void JourneyTest::opensMyRoomsMenuFromItsRowAmongTheRooms()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QTRY_VERIFY(User::item(main, "roomsViewButton")->opacity() == 1);
    QVERIFY(User::chooseFromMenuOf(main, "roomsViewButton", {"Join My Room"}));
    QPointer<QML::CommunicationsWindow> myRoom;
    QTRY_VERIFY((myRoom = shownWindow<QML::CommunicationsWindow>()));
    QVERIFY(myRoom->session()->isOwnMyRoomSession());
    QTRY_COMPARE(myRoom->session()->getChat()->getState(), Kivo::Controllers::ChatInterface::Active);

    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "roomsViewButton"));
    const QString row("room_Alice Carter's Room");
    QTRY_VERIFY(User::item(main, row));
    QGuiApplication::clipboard()->clear();
    QVERIFY(User::chooseFromMenuOf(main, row, {"Copy My Room Invitation"}));
    QTRY_VERIFY(QGuiApplication::clipboard()->text().contains("Join Alice Carter's room"));
    // It offers nothing that would edit or delete the room as a chat room.
    QVERIFY(User::rightClick(main, row));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << action->text().remove('&');
    QVERIFY2(entries.contains("Join My Room") && !entries.contains("Edit Room") && !entries.contains("Delete Room"),
             qPrintable(entries.join(", ")));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // The room's call ends at the bridge; the room's window then closes at once.
    QVERIFY(simulate("hangup").startsWith("ok: "));
    QTRY_VERIFY(service().calls().isEmpty());
    QVERIFY(User::closeFromFrame(myRoom));
    QTRY_VERIFY(!myRoom);
    QTRY_VERIFY(noConversationsLeft(main));
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "contactsViewButton"));
}

// A participant of a room is somebody to know more about: the participant's menu opens the
// contact's card, as the contact list's menu does.
void JourneyTest::viewsTheProfileOfARoomsParticipantFromTheirMenu()
{
    QML::MainWindow* main = shownMainWindow();
    QVERIFY(main);
    QVERIFY(User::activate(main));
    QVERIFY(User::click(main, "roomsViewButton"));
    QTRY_VERIFY(User::item(main, "room_Design Reviews"));
    QVERIFY(User::chooseFromMenuOf(main, "room_Design Reviews", {"Join Room"}));
    QPointer<QML::CommunicationsWindow> room;
    QTRY_VERIFY((room = shownWindow<QML::CommunicationsWindow>()));
    QQuickWidget* pane = nullptr;
    QTRY_VERIFY(User::paneItem(room, "participant_Bob Lindqvist", &pane));

    // A right click on Bob's row, then "View Profile".
    QQuickItem* row = User::paneItem(room, "participant_Bob Lindqvist", &pane);
    QVERIFY(User::activate(room) && SceneItems::waitUntilClickable(pane, row));
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseMove(pane, centre);
    QTest::mouseClick(pane, Qt::RightButton, Qt::NoModifier, centre);
    QVERIFY(User::choose({"View Profile"}));
    QPointer<QML::ContactCard> card;
    QTRY_VERIFY((card = shownWindow<QML::ContactCard>()));
    QTRY_VERIFY(card->contact() && card->contact()->property("displayName").toString() == "Bob Lindqvist");
    QVERIFY(User::closeFromFrame(card));
    QTRY_VERIFY(!card);

    QVERIFY(User::closeFromFrame(room));
    QTRY_VERIFY(!room);
    QTRY_VERIFY(noConversationsLeft(main));
}

// The web collaboration Alice set up with Bob begins: its window opens on the share pane,
// hers to show her desktop in. She starts, holds the picture and lets it move again, copies
// the address it is watched under, and ends it from the tool bar.
void JourneyTest::showsTheDesktopInAWebCollaborationAndCopiesItsLink()
{
    QVERIFY(shownMainWindow());
    QVERIFY(simulate("collab bob").startsWith("ok: the web collaboration with Bob Lindqvist begins"));
    QPointer<QML::CommunicationsWindow> window;
    QTRY_VERIFY_WITH_TIMEOUT((window = shownWindow<QML::CommunicationsWindow>()), TestSupport::LoadedMachineWaitMs);
    QTRY_VERIFY(User::paneItem(window, "startShareButton"));
    QCOMPARE(User::paneText(window, "shareStateText"), QString("Ready to share"));
    QVERIFY(!User::paneItem(window, "pauseShareButton"));
    // A conversation of the collaboration service: no share controls of the screen-sharing one.
    QVERIFY(!User::paneItem(window, "shareHeader"));

    QVERIFY(User::clickInPane(window, "startShareButton"));
    // Looked for first: the notice stays only a few seconds, and the service answers later.
    QTRY_VERIFY(!TestSupport::shownWindows<QML::WebcollabSharingNotification>().isEmpty());
    QTRY_COMPARE(User::paneText(window, "shareStateText"), QString("You are sharing your desktop"));
    QVERIFY(!User::paneItem(window, "startShareButton"));
    // The notice stands over the middle of the screen for a moment, then goes by itself.
    QTRY_VERIFY_WITH_TIMEOUT(TestSupport::shownWindows<QML::WebcollabSharingNotification>().isEmpty(),
                             TestSupport::LoadedMachineWaitMs);
    QVERIFY(User::clickInPane(window, "pauseShareButton"));
    QTRY_COMPARE(User::paneText(window, "shareStateText"), QString("Your share is paused"));
    QCOMPARE(User::paneText(window, "pauseShareButton"), QString("Resume"));
    QVERIFY(User::clickInPane(window, "pauseShareButton"));
    QTRY_COMPARE(User::paneText(window, "shareStateText"), QString("You are sharing your desktop"));

    QGuiApplication::clipboard()->clear();
    QVERIFY(User::clickInPane(window, "copyShareLinkButton"));
    QTRY_VERIFY(QGuiApplication::clipboard()->text().startsWith("https://collab.demo.telvarion.net/share/"));
    const int shareId = QGuiApplication::clipboard()->text().section('/', -1).toInt();
    QVERIFY(service().share(shareId));

    // The tool bar's End Share ends it, without asking as a share to start does, and the
    // window goes with the conversation.
    QTRY_VERIFY(User::paneItem(window, "actionButton7"));
    QCOMPARE(User::paneItem(window, "actionButton7")->property("label").toString(), QString("End Share"));
    QVERIFY(User::clickInPane(window, "actionButton7"));
    QTRY_VERIFY_WITH_TIMEOUT(!service().share(shareId), TestSupport::LoadedMachineWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!window, TestSupport::LoadedMachineWaitMs);
    QVERIFY(!shownWindow<Dialogs::MessageWindow>());
}

void JourneyTest::exitsWithCtrlQ()
{
    exitWithCtrlQ();
    // The remembered password went to the secret store, never to the credentials file.
    QFile credentials(dataPath() + "/credentials.dat");
    QVERIFY(credentials.open(QIODevice::ReadOnly));
    const QByteArray kept = credentials.readAll();
    QVERIFY(kept.contains("alice"));
    QVERIFY(!kept.contains(DemoPassword));
}

// This test program started again on what this run left in its data folder, as `run`; it
// passes when its test functions do. The application of this run has quit, but it holds its
// data folder until its process ends, as the program does: the next start goes on a copy.
static void startAgain(const QString& dataPath, const QString& run)
{
    QTemporaryDir sockets;
    QTemporaryDir data;
    QVERIFY(Utils::File::cpDir(dataPath, data.path(), {QtSingleApplication::FolderLockName}));
    QProcess restarted;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(RestartDataVariable, data.path());
    environment.insert(RestartRunVariable, run);
    // This run's add-in socket is still taken.
    environment.insert("TELVARION_API_SOCKET", sockets.filePath("api"));
    restarted.setProcessEnvironment(environment);
    restarted.setProcessChannelMode(QProcess::ForwardedChannels);
    restarted.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(restarted.waitForFinished(90000));
    QCOMPARE(restarted.exitStatus(), QProcess::NormalExit);
    QCOMPARE(restarted.exitCode(), 0);
}

void JourneyTest::restartFillsThePasswordAndSignsInAutomatically()
{
    startAgain(dataPath(), RestartedRun);
}

// The same program started again on the first run's data folder.
class RestartedJourneyTest : public JourneyBase
{
    Q_OBJECT

public:
    using JourneyBase::JourneyBase;

private slots:
    void signedInAutomaticallyWithTheRememberedPassword();
    void quitsWhenTheDesktopSessionEnds() { quitAtTheEndOfTheDesktopSession(); }
    void startsOnceMoreAndTheDesktopSessionEndsWhileTheDisclosureAsks() { startAgain(dataPath(), DisclosureRun); }
    void startsOnceMoreAndEndsForTheNewVersion() { startAgain(dataPath(), NewVersionRun); }
};

void RestartedJourneyTest::signedInAutomaticallyWithTheRememberedPassword()
{
    // Nothing typed, nothing clicked.
    QTRY_VERIFY(shownMainWindow());
    QCOMPARE(m_App.session()->userName(), QString(DemoUser));
    // Signed in there is no login window; what it kept waits for the next start.
    QVERIFY(!m_App.loginWindow());
    Kivo::Utils::Credentials::CredentialsManager* credentials = m_App.client()->getCredentialsManager();
    QCOMPARE(Kivo::Settings::getLoginUsername(credentials, false), QString("alice"));
    Kivo::Utils::Credentials::UserCredentials stored;
    QVERIFY(credentials->getCredentials(credentials->loginType(), credentials->toFullUri("alice"), stored));
    QCOMPARE(stored.getData(credentials->loginType()).getPassword(), QString(DemoPassword));
    const Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
    QVERIFY(settings.value(Constants::SettingsKey::LoginSavePassword).toBool());
    QVERIFY(settings.value(Constants::SettingsKey::LoginAutologin).toBool());
}

// The same program started a third time: the service asks for the emergency-calling disclosure
// at the automatic sign-in, and the desktop session ends while the user has not answered.
class DisclosureJourneyTest : public JourneyBase
{
    Q_OBJECT

public:
    using JourneyBase::JourneyBase;

private slots:
    void initTestCase();
    void quittingLeavesTheDisclosureUnanswered();

private:
    std::unique_ptr<ConfigPatch> m_Disclosure;
};

void DisclosureJourneyTest::initTestCase()
{
    JourneyBase::initTestCase();
    // Before the automatic sign-in's session opens: it asks as the demo service does.
    m_Disclosure = std::make_unique<ConfigPatch>(m_App.client()->getConfigContainer()->currentConfig(),
                                                 QHash<int, QVariant>{{Kivo::Client::DisclosureModeItem, "prompt"},
                                                                      {398, "pages/emergency-calling.html"}});
}

void DisclosureJourneyTest::quittingLeavesTheDisclosureUnanswered()
{
    UrlCatcher browser;
    QDesktopServices::setUrlHandler("file", &browser, "open");
    bool asked = false;
    TestSupport::answerWhenShown<Dialogs::MessageWindow>([&asked](Dialogs::MessageWindow* question) {
        asked = question->windowTitle() == "E911 Disclosure" && question->isModal();
        ::kill(::getpid(), SIGTERM);
    });
    // The program quits as Exit has it do; the question it closed was never answered: the
    // engine hears no refusal and no page opens for a user who is leaving.
    runUntilQuit([] {});
    QDesktopServices::unsetUrlHandler("file");
    QVERIFY(asked);
    QVERIFY(logs().contains("Quitting on SIGTERM as Exit does"));
    QCOMPARE(browser.urls, QList<QUrl>());
    QVERIFY(!logs().contains("Emergency-call disclosure declined"));
    QVERIFY(!logs().contains("Emergency-call disclosure accepted"));
    QVERIFY(logs().contains("Emergency-call disclosure closed unanswered: the program is quitting"));
}

// The same program started again: after the automatic sign-in the service offers a new version,
// and the user takes it. With no desktop environment the desktop's opener runs the browser
// until it is closed: the client ends all the same, as its "New Version" box says it will.
class NewVersionJourneyTest : public JourneyBase
{
    Q_OBJECT

public:
    using JourneyBase::JourneyBase;

private slots:
    void endsForTheNewVersionWhileTheBrowserRunsOn();
};

void NewVersionJourneyTest::endsForTheNewVersionWhileTheBrowserRunsOn()
{
    QTRY_VERIFY_WITH_TIMEOUT(shownMainWindow(), TestSupport::LoadedMachineWaitMs);
    TestSupport::FakeDesktopOpener browser(0, TestSupport::FakeDesktopOpener::ExitsWhenReleased);
    QVERIFY(browser.isValid());
    QStringList answered;
    const auto titled = [](const QString& title) {
        return [title](Dialogs::MessageWindow* window) { return window->windowTitle() == title; };
    };
    TestSupport::answerWhenShownIf<Dialogs::MessageWindow>(
        titled("New Version Available"), [&answered, titled](Dialogs::MessageWindow* offer) {
            answered << offer->windowTitle();
            TestSupport::answerWhenShownIf<Dialogs::MessageWindow>(
                titled("New Version"), [&answered](Dialogs::MessageWindow* ending) {
                    answered << ending->windowTitle();
                    QVERIFY(clickButton(ending, "OK"));
                });
            QVERIFY(clickButton(offer, "Yes"));
        });
    QTimer::singleShot(0, this, [this] { QVERIFY(Kivo::Simulation::Control(service()).announceNewVersion(false)); });
    // A loop still running after a while has not quit.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(TestSupport::LoadedMachineWaitMs);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(answered, QStringList({"New Version Available", "New Version"}));
    QCOMPARE(browser.handed().size(), 1);
    QVERIFY(!browser.ended());
}

int main(int argc, char** argv)
{
    const QString restartData = qEnvironmentVariable(RestartDataVariable);
    TestSupport::ApplicationRun run(argc, argv, TestSupport::ApplicationRun::User::New, restartData);
    if (qEnvironmentVariable(RestartRunVariable) == NewVersionRun) {
        NewVersionJourneyTest newVersion(run.application(), run.environment());
        return QTest::qExec(&newVersion, argc, argv);
    }
    if (qEnvironmentVariable(RestartRunVariable) == DisclosureRun) {
        DisclosureJourneyTest disclosure(run.application(), run.environment());
        return QTest::qExec(&disclosure, argc, argv);
    }
    if (!restartData.isEmpty()) {
        RestartedJourneyTest restarted(run.application(), run.environment());
        return QTest::qExec(&restarted, argc, argv);
    }
    JourneyTest journey(run.application(), run.environment());
    return QTest::qExec(&journey, argc, argv);
}

#include "tst_journey.moc"
