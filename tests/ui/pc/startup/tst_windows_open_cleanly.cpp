/*
 * Signs in once through the application test. Then, for each of eleven windows, in English and
 * then in German, it loads that language's program and toolkit translators and opens the window
 * the way the program would: a menu action, a main-window service, the provider factory, or a
 * simulated call or chat. Each window is checked when settled reports it visible with every
 * visible scene Ready and drawn once, and again when whole finds no cut text. Rows share m_App and
 * the signed-in session, so each row closes what it opened before the next one starts.
 */
#include "Dialogs/call_center_agent_dialog.h"
#include "Dialogs/preferences_window.h"
#include "Dialogs/supplementary_services.h"
#include "Providers/factory.h"
#include "Providers/menu_action_provider.h"
#include "Utils/main_window_services.h"
#include "common/constants.h"
#include "libqml/components/Xmpp/xmpp_debug_console.h"
#include "libqml/components/about/about.h"
#include "libqml/components/call_debug/call_debug_window.h"
#include "libqml/components/callsettings/call_settings.h"
#include "libqml/components/contactcard/contact_card.h"
#include "libqml/components/communications_window/communications_window.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/components/notifications/communication_notification.h"
#include "libqml/components/notifications/notifications_widget.h"
#include "libqml/components/presence_rules_window/presence_rules_window.h"
#include "support/application_test.h"
#include "support/shown_windows.h"
#include "ui/pc/libqml/scene_items.h"

#include <Kivo/Controllers/VyxSupplementaryServicesController2.h>
#include <Kivo/Simulation/Control.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QQuickWidget>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace MenuAction = Constants::MenuAction;

// Every window a user meets, opened in the running program after a real sign-in, in English
// and in German: a QML warning while any of them loads or settles fails the row that opened
// it (the guard of the application test turns each into a failure), and so does a button or
// a label whose text its place cuts.
class WindowsOpenCleanlyTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void initTestCase();
    void opensWithoutAQmlWarning_data();
    void opensWithoutAQmlWarning();

private:
    // The scenes of the window have loaded and been drawn once.
    static bool settled(QWidget* window)
    {
        // Null or hidden counts as not settled, so QTRY_VERIFY(settled(x = shown<T>())) keeps
        // polling until the window exists.
        if (!window || !window->isVisible())
            return false;
        QList<QQuickWidget*> scenes = window->findChildren<QQuickWidget*>();
        // findChildren does not include the window itself, so a window that is itself a scene is
        // added to the list.
        if (auto* own = qobject_cast<QQuickWidget*>(window))
            scenes << own;
        for (QQuickWidget* scene : scenes) {
            // Scenes hidden inside the window, such as those on other tabs, do not hold it up.
            if (scene->isVisibleTo(window) && scene->status() != QQuickWidget::Ready)
                return false;
        }
        for (QQuickWidget* scene : scenes) {
            if (scene->isVisibleTo(window))
                static_cast<void>(scene->grabFramebuffer());
        }
        return true;
    }

    template <typename T>
    static T* shown()
    {
        // This returns nullptr while no such window is shown, and the first one if several are
        // shown.
        return TestSupport::shownWindows<T>().value(0);
    }

    // The action is triggered just as its menu entry would trigger it, by its
    // Constants::MenuAction id.
    void trigger(int action) { m_App.menuActionProvider()->action(action)->trigger(); }

    // The named item is shown in one of the window's panes.
    static bool shownInPanes(QWidget* window, const QString& name)
    {
        for (QQuickWidget* pane : window->findChildren<QQuickWidget*>()) {
            if (pane->isVisibleTo(window) && SceneItems::shownNamed(pane->rootObject(), name))
                return true;
        }
        return false;
    }

    // The texts that the window shows cut: a scene's button whose label is elided, a widget
    // button or a one-line label narrower than its text.
    static QStringList cutTexts(QWidget* window)
    {
        QStringList cut;
        QList<QQuickWidget*> scenes = window->findChildren<QQuickWidget*>();
        if (auto* own = qobject_cast<QQuickWidget*>(window))
            scenes << own;
        for (QQuickWidget* scene : scenes) {
            if (!scene->isVisibleTo(window) || !scene->rootObject())
                continue;
            // A button's label cut short, or any text running out of its place into the next.
            const QList<QQuickItem*> labels = SceneItems::all(scene->rootObject(), [](const QQuickItem* item) {
                // Only visible text items that have text are examined.
                if (!item->isVisible() || !item->inherits("QQuickText") || item->property("text").toString().isEmpty())
                    return false;
                const QQuickItem* button = item->parentItem();
                // Elision counts only inside the TextButton QML type, whose instances report class
                // names beginning with TextButton_QMLTYPE. Elsewhere only text running past its
                // place counts.
                const bool buttonCut = item->property("truncated").toBool() && button
                                       && QString(button->metaObject()->className()).startsWith("TextButton_QMLTYPE");
                return buttonCut || SceneItems::overflows(item);
            });
            for (const QQuickItem* label : labels)
                cut << label->property("text").toString();
        }
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(window))
                continue;
            const auto* label = qobject_cast<const QLabel*>(widget);
            // Word-wrapped and rich-text labels are left out, since their width hint is not the
            // width of one line of text.
            const bool oneLine = label && !label->wordWrap() && label->textFormat() != Qt::RichText && !label->text().isEmpty();
            // For example, a button 80 px wide whose size hint asks for 96 px has its text listed.
            if ((qobject_cast<const QAbstractButton*>(widget) || oneLine)
                && widget->width() < widget->sizeHint().width())
                cut << (label ? label->text() : static_cast<const QAbstractButton*>(widget)->text());
        }
        return cut;
    }
};

void WindowsOpenCleanlyTest::initTestCase()
{
    ApplicationTest::initTestCase();
    // Waits for the login scene to settle before signing in, then waits for the main window, which
    // every row needs.
    QTRY_VERIFY(settled(m_App.loginWindow()));
    signIn();
    QTRY_VERIFY(settled(m_App.mainWindow()));
}

void WindowsOpenCleanlyTest::opensWithoutAQmlWarning_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("language");
    // All English rows come first, then all German rows.
    for (const char* language : {"en", "de"}) {
        for (const char* name : {"main window views", "about", "preferences pages", "call settings pages",
                                 "all services", "queues", "presence rules", "contact card", "xmpp console",
                                 "incoming call and its window", "chat pop-up and its window"})
            QTest::addRow("%s, %s", name, language) << QString::fromLatin1(name) << QString::fromLatin1(language);
    }
}

void WindowsOpenCleanlyTest::opensWithoutAQmlWarning()
{
    QFETCH(QString, window);
    QFETCH(QString, language);
    // Both translators are loaded at the start of every row, so the window is built with that
    // language's texts whatever the previous row loaded.
    m_App.loadTranslator(Application::ProgramTexts, "ui_" + language, Application::translationsFolder());
    m_App.loadTranslator(Application::ToolkitTexts, "qt_" + language, Application::translationsFolder());
    QML::MainWindow* main = m_App.mainWindow();
    QVERIFY(main);
    // control injects simulated calls, chats and shares into the session's service for the rows
    // that need them.
    Kivo::Simulation::Control control(service());
    // Looked at once it has settled (a window that fits itself to its texts has done so),
    // before it closes.
    const auto whole = [](QWidget* shown) {
        // The check polls until the texts fit, giving a window that sizes itself to its texts time
        // to do so. The failure message names the class and computes the cut texts again. A
        // failure returns only from the lambda, so the row's later steps still run.
        QTRY_VERIFY2(cutTexts(shown).isEmpty(), qPrintable(QString("%1 cuts \"%2\"")
                                                               .arg(shown->metaObject()->className(),
                                                                    cutTexts(shown).join("\", \""))));
    };

    if (window == "main window views") {
        for (const char* view : {"roomsView", "historyView", "dialpadView", "contactsView"}) {
            // Each view is reached by clicking the button named after it plus "Button".
            QQuickItem* button = SceneItems::named(main->view()->rootObject(), QString(view) + "Button");
            QVERIFY2(button, view);
            QVERIFY(SceneItems::click(main->view(), button));
            QTRY_VERIFY(settled(main));
            whole(main);
        }
    } else if (window == "about") {
        trigger(MenuAction::About);
        QML::About* about = nullptr;
        // The window is looked up again on each poll, until it exists and has settled.
        QTRY_VERIFY(settled(about = shown<QML::About>()));
        whole(about);
        about->close();
    } else if (window == "preferences pages") {
        trigger(MenuAction::Preferences);
        Dialogs::PreferencesWindow* preferences = nullptr;
        QTRY_VERIFY(settled(preferences = shown<Dialogs::PreferencesWindow>()));
        whole(preferences);
        auto* tabs = preferences->findChild<QTabWidget*>();
        QVERIFY(tabs);
        // Every tab is visited and settles before it is checked, since a tab may load a scene of
        // its own.
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QTRY_VERIFY(settled(preferences));
            whole(preferences);
        }
        preferences->close();
    } else if (window == "call settings pages") {
        trigger(MenuAction::CallSettings);
        QML::CallSettings* settings = nullptr;
        QTRY_VERIFY(settled(settings = shown<QML::CallSettings>()));
        whole(settings);
        // Pages are walked by integer value, so only pages whose enum values lie between these
        // two, inclusive, are opened.
        for (int page = Utils::CorvantiumAnywherePage; page <= Utils::HideNumberPage; ++page) {
            settings->openPage(static_cast<Utils::CallSettingsPage>(page));
            QTRY_VERIFY(settled(settings));
            whole(settings);
        }
        settings->close();
    } else if (window == "all services") {
        // No window of the program opens it: made as a window offering it would make it,
        // over the signed-in session's services, and shown once its rows are there.
        auto* services = new Dialogs::SupplementaryServices(m_App.session()->vyxSupplementaryServicesController2(), false);
        // Until readyToShow fires, shown<> finds nothing, so the settled check below waits for it.
        connect(services, &Dialogs::SupplementaryServices::readyToShow, services, &Widgets::Window::showAndActivate);
        QTRY_VERIFY(settled(shown<Dialogs::SupplementaryServices>()));
        whole(services);
        services->close();
    } else if (window == "queues") {
        trigger(MenuAction::Queues);
        Dialogs::CallCenterAgentDialog* queues = nullptr;
        QTRY_VERIFY(settled(queues = shown<Dialogs::CallCenterAgentDialog>()));
        whole(queues);
        queues->close();
    } else if (window == "presence rules") {
        main->services()->showPresenceRulesWindow();
        QML::PresenceRulesWindow* rules = nullptr;
        QTRY_VERIFY(settled(rules = shown<QML::PresenceRulesWindow>()));
        whole(rules);
        rules->close();
    } else if (window == "contact card") {
        m_App.providerFactory()->showContactCard(false, nullptr, false);
        QML::ContactCard* card = nullptr;
        QTRY_VERIFY(settled(card = shown<QML::ContactCard>()));
        whole(card);
        card->close();
    } else if (window == "xmpp console") {
        main->services()->showXmppDebugConsole();
        QML::XmppDebugConsole* console = nullptr;
        QTRY_VERIFY(settled(console = shown<QML::XmppDebugConsole>()));
        whole(console);
        console->close();
    } else if (window == "incoming call and its window") {
        const int call = control.injectIncomingCall("bob@demo.telvarion.net");
        // A positive id means the call was injected.
        QVERIFY(call > 0);
        QML::CommunicationNotification* popup = nullptr;
        QTRY_VERIFY(settled(popup = shown<QML::CommunicationNotification>()));
        whole(popup);
        // Answering with audio from the pop-up opens the communications window.
        QVERIFY(SceneItems::click(popup, SceneItems::named(popup->rootObject(), "answerAudioButton")));
        // A QPointer is used because the window may be deleted once the call ends; the checks
        // further down test it for null.
        QPointer<QML::CommunicationsWindow> comms;
        QTRY_VERIFY(settled(comms = shown<QML::CommunicationsWindow>()));
        QTRY_VERIFY(shownInPanes(comms, "callStatus"));
        whole(comms);
        // Its transfer panel, the call's debug window (Ctrl+D) and a share Bob starts in it.
        comms->notifications()->transferCallTriggered();
        QTRY_VERIFY(settled(comms));
        whole(comms);
        QTest::keyClick(comms, Qt::Key_D, Qt::ControlModifier);
        QPointer<QML::CallDebugWindow> debug;
        QTRY_VERIFY(settled(debug = shown<QML::CallDebugWindow>()));
        whole(debug);
        debug->close();
        // The share started by the caller must show its accept button in one of the panes.
        QVERIFY(control.injectShareStarted("bob@demo.telvarion.net") > 0);
        QTRY_VERIFY(shownInPanes(comms, "shareYesButton"));
        whole(comms);
        // The share is accepted as its accept button would accept it.
        comms->webcollabNotificationAccepted();
        QTRY_VERIFY(comms->findChild<QWidget*>("WebCollabWidget")->isVisible());
        QTRY_VERIFY(settled(comms));
        whole(comms);
        QVERIFY(control.injectShareStopped("bob@demo.telvarion.net"));
        QVERIFY(control.injectRemoteHangUp(call));
        // A deleted window, a window without a session, or a session without an active call all
        // count as the call having ended.
        QTRY_VERIFY(!comms || !comms->session() || !comms->session()->callActive());
        if (comms)
            comms->close();
        // After closing, the window must be hidden or already deleted.
        QTRY_VERIFY(!comms || !comms->isVisible());
    } else if (window == "chat pop-up and its window") {
        QVERIFY(control.injectChatMessage("chiara@demo.telvarion.net", "Are you free at three?"));
        QML::CommunicationsWindow* comms = nullptr;
        // A chat may open either a pop-up or the communications window directly; both are
        // accepted.
        QTRY_VERIFY(shown<QML::CommunicationNotification>() || shown<QML::CommunicationsWindow>());
        if (QML::CommunicationNotification* popup = shown<QML::CommunicationNotification>()) {
            QTRY_VERIFY(settled(popup));
            whole(popup);
            // Clicking the pop-up's root item opens the communications window.
            QVERIFY(SceneItems::click(popup, popup->rootObject()));
        }
        QTRY_VERIFY(settled(comms = shown<QML::CommunicationsWindow>()));
        whole(comms);
        comms->close();
    } else {
        // A window name that no branch handles fails the row instead of passing it with nothing
        // checked.
        QFAIL("no such window");
    }
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<WindowsOpenCleanlyTest>(argc, argv);
}

#include "tst_windows_open_cleanly.moc"
