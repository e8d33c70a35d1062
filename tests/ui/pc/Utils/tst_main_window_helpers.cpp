/*
 * Tests the main window's UI helpers. Timeline failure messages get one window per kind, shown
 * after a delay, raised when the failure repeats and shown again once closed. The web button
 * helper checks link schemes and sends links to one of three places: the system browser through a
 * QDesktopServices handler, the main window's web view through `url`/`urlChanged`, or the main
 * window through `qomxLinkClicked` for the program's own links. Other tests cover placeholder
 * filling, resolving links without a scheme inside the program's folder, tooltips, and the
 * handler's error state. Most tests build a fresh `TestSupport::Environment`, and `cleanup`
 * deletes the message windows a test leaves behind.
 */
#include "Dialogs/message_window.h"
#include "support/shown_windows.h"
#include "support/test_environment.h"
#include "Utils/timeline_ui_helper.h"
#include "Utils/web_button_ui_helper.h"

#include <Kivo/Configuration/Config.h>
#include <Kivo/Services/WebButtonHandler.h>
#include <Kivo/Sessions/SessionManagerBase.h>

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>

using Dialogs::MessageWindow;
using TestSupport::shownWindows;
using Utils::WebButtonUiHelper;

namespace {

// Stands in for the system's browser.
class Browser : public QObject
{
    Q_OBJECT

public:
    // The URLs handed over, in order.
    QList<QUrl> opened;

public slots:
    // The slot's name is what `setUrlHandler` is given, so it is called by name.
    void open(const QUrl& url) { opened.append(url); }
};

// Counts message windows whether shown or not, unlike `shownWindows`. Tests use it to tell a
// window that was created from one that is already visible.
QList<MessageWindow*> messageWindows()
{
    QList<MessageWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MessageWindow*>(widget))
            windows.append(window);
    }
    return windows;
}

QString textOf(const MessageWindow* window)
{
    // Reads the label the message window names "messageText".
    return window->findChild<QLabel*>("messageText")->text();
}

} // namespace

class MainWindowHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void oneFailureMessageOfEachKind();
    void closedFailureMessageIsShownAgain();
    void localSchemes_data();
    void localSchemes();
    void linksOpenWhereTheyBelong();
    void directButtonShowsItsConfiguredLink();
    void linkWithoutASchemeIsAPageOfTheProgram_data();
    void linkWithoutASchemeIsAPageOfTheProgram();
    void webButtonToolTips();
    void webButtonStateFollowsItsLinkAndPage();
};

void MainWindowHelpersTest::cleanup()
{
    // Runs after each test function, so the next test's window counts start at zero.
    qDeleteAll(messageWindows());
}

void MainWindowHelpersTest::oneFailureMessageOfEachKind()
{
    TestSupport::Environment env;
    Utils::TimelineUiHelper helper;
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    // Two delete failures share one window, and the set-state failure gets a second. Both windows
    // exist at once but are not shown yet.
    helper.showDeleteMessagesFailed(false);
    helper.showDeleteMessagesFailed(false);
    helper.showSetMessagesStateFailed(true);
    QCOMPARE(messageWindows().size(), 2);
    // Nothing shows before the delay (a loaded machine may have slept past it).
    QTest::qWait(Utils::TimelineUiHelper::DelayMs / 2);
    // With a 1000 ms delay, the check runs only if under 900 ms have passed.
    if (sinceAsked.elapsed() < Utils::TimelineUiHelper::DelayMs * 9 / 10)
        QVERIFY(shownWindows<MessageWindow>().isEmpty());
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 2);

    QStringList texts;
    for (const MessageWindow* window : shownWindows<MessageWindow>()) {
        QCOMPARE(window->windowTitle(), QString("Action failed"));
        texts << textOf(window);
    }
    // Sorting makes the comparison independent of the order in which windows are listed.
    texts.sort();
    QCOMPARE(texts, (QStringList{
                        "Unable to delete selected message(s). Please try again later or contact your administrator.",
                        "Unable to set selected state for message(s). Please try again later or contact your "
                        "administrator."}));

    // A further failure while its message shows brings that message to the front.
    MessageWindow* deleteFailed = nullptr;
    for (MessageWindow* window : shownWindows<MessageWindow>()) {
        if (textOf(window).startsWith("Unable to delete"))
            deleteFailed = window;
    }
    // Another window takes activation, so that raising the message window can be observed.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!deleteFailed->isActiveWindow());
    helper.showDeleteMessagesFailed(false);
    // The repeated failure creates no window; the count stays 2.
    QCOMPARE(messageWindows().size(), 2);
    QTRY_VERIFY(deleteFailed->isActiveWindow());
}

void MainWindowHelpersTest::closedFailureMessageIsShownAgain()
{
    TestSupport::Environment env;
    Utils::TimelineUiHelper helper;
    helper.showDeleteMessagesFailed(false);
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
    // `QPointer` turns null when the window is destroyed, so the wait below holds until closing
    // has deleted it.
    QPointer<MessageWindow> first = shownWindows<MessageWindow>().first();
    first->close();
    QTRY_VERIFY(!first);
    helper.showDeleteMessagesFailed(false);
    // A new window is created for the same kind and is shown after the delay.
    QCOMPARE(messageWindows().size(), 1);
    QTRY_COMPARE(shownWindows<MessageWindow>().size(), 1);
}

void MainWindowHelpersTest::localSchemes_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("qomx");

    // Only lower-case http, https and qomx are allowed locally, and only lower-case qomx counts as
    // a program link.
    QTest::newRow("https") << "https://intranet.example/" << true << false;
    QTest::newRow("http") << "http://intranet.example/" << true << false;
    QTest::newRow("program link") << "qomx:call=\"+15550101\"" << true << true;
    QTest::newRow("capitals") << "HTTPS://intranet.example/" << false << false;
    QTest::newRow("program link in capitals") << "QOMX:call" << false << false;
    QTest::newRow("leading colon") << ":https//x" << false << false;
    QTest::newRow("no scheme") << "intranet.example" << false << false;
    QTest::newRow("mail") << "mailto:help@example.com" << false << false;
    QTest::newRow("file") << "file:///etc/passwd" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void MainWindowHelpersTest::localSchemes()
{
    QFETCH(QString, url);
    QFETCH(bool, local);
    QFETCH(bool, qomx);
    // These checks need no handler.
    const WebButtonUiHelper helper(nullptr);
    QCOMPARE(helper.delegatesLocallyAllowed(url), local);
    QCOMPARE(helper.isQomx(url), qomx);
}

void MainWindowHelpersTest::linksOpenWhereTheyBelong()
{
    TestSupport::Environment env;
    Browser browser;
    // https URLs opened through QDesktopServices reach `Browser::open` instead of the system
    // browser.
    QDesktopServices::setUrlHandler("https", &browser, "open");
    const Kivo::Configuration::Config config(QString(), {"Test", {}});
    // The `&` and `@` in the user id show that filled-in values are percent-encoded.
    Kivo::Sessions::SessionManagerBase session("ann&bob@test.example", "Ann", &config, nullptr);
    Kivo::Services::WebButtonHandler handler(&session, &config, session.contactsManager(), "de", nullptr);
    WebButtonUiHelper helper(&handler);
    QSignalSpy urlChanged(&helper, &WebButtonUiHelper::urlChanged);
    QSignalSpy qomx(&helper, &WebButtonUiHelper::qomxLinkClicked);

    // Outside the main window: the browser, with the user's details filled in.
    helper.openLink("https://portal.example/?u=%USER%&l=%LANG%", false);
    // %USER% becomes ann%26bob%40test.example, and %LANG% becomes the handler's "de". With false,
    // the web view's url stays empty and unsignalled.
    QCOMPARE(browser.opened, (QList<QUrl>{QUrl("https://portal.example/?u=ann%26bob%40test.example&l=de")}));
    QVERIFY(urlChanged.isEmpty());
    QCOMPARE(helper.url(), QString());

    // For the main window: its web view, told every time.
    helper.openLink("https://portal.example/%LANG%", true);
    QCOMPARE(helper.url(), QString("https://portal.example/de"));
    helper.openLink("https://portal.example/%LANG%", true);
    // Opening the same URL again still emits `urlChanged`.
    QCOMPARE(urlChanged.count(), 2);

    // The program's own links go to the main window and leave the web view alone.
    helper.openLink("qomx:call=\"%USER%\"", true);
    QCOMPARE(qomx.count(), 1);
    // The signal carries the link with %USER% filled in.
    QCOMPARE(qomx.first().first().toString(), QString("qomx:call=\"ann%26bob%40test.example\""));
    QCOMPARE(helper.url(), QString("https://portal.example/de"));
    QCOMPARE(urlChanged.count(), 2);
    QCOMPARE(browser.opened.size(), 1);
    // Removed so the handler does not outlive the local Browser.
    QDesktopServices::unsetUrlHandler("https");
}

void MainWindowHelpersTest::directButtonShowsItsConfiguredLink()
{
    TestSupport::Environment env;
    QVariantList perLanguage{QVariantMap{{"language", "en"}, {"value", "https://portal.example/en"}},
                             QVariantMap{{"language", "fr"}, {"value", "https://portal.example/fr"}}};
    Kivo::Configuration::Config config(QString(), {"Test", {{Kivo::Services::WebButtonHandler::LinkItem, perLanguage},
                                                            {Kivo::Services::WebButtonHandler::DirectItem, true}}});
    Kivo::Services::WebButtonHandler handler(nullptr, &config, nullptr, "fr", nullptr);
    WebButtonUiHelper helper(&handler);
    // The configured link shows before any `openLink`, picked by the handler's language.
    QCOMPARE(helper.url(), QString("https://portal.example/fr"));
    // A language the configuration lacks reads the English link.
    handler.setActiveLanguage("de");
    QCOMPARE(helper.url(), QString("https://portal.example/en"));
    // In direct mode, a link opened for the main window does not replace the configured one.
    helper.openLink("https://elsewhere.example/", true);
    QCOMPARE(helper.url(), QString("https://portal.example/en"));
}

void MainWindowHelpersTest::linkWithoutASchemeIsAPageOfTheProgram_data()
{
    // The program's folder as a file URL; relative pages are expected under it.
    const QString folder = QUrl::fromLocalFile(QCoreApplication::applicationDirPath()).toString();
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shown");
    // The query and fragment survive, with %USER% encoded as ann%40test.example.
    QTest::newRow("page with the user's details") << "pages/portal.html?user=%USER%&lang=%LANG%#top"
                                                  << folder + "/pages/portal.html?user=ann%40test.example&lang=de#top";
    // `./` and a `..` that stays inside the folder are removed.
    QTest::newRow("page in a folder of its own") << "./pages/../pages/portal.html" << folder + "/pages/portal.html";
    // Links that leave the folder show nothing, so url stays empty.
    QTest::newRow("out of the program's folder") << "../outside.html" << "";
    QTest::newRow("further out") << "pages/../../../etc/passwd" << "";
    // A link with a scheme is only filled in.
    QTest::newRow("an address") << "https://portal.example/%LANG%" << "https://portal.example/de";
}

// A page shipped with the program shows from the program's folder, and only from there.
void MainWindowHelpersTest::linkWithoutASchemeIsAPageOfTheProgram()
{
    QFETCH(QString, link);
    QFETCH(QString, shown);
    TestSupport::Environment env;
    const Kivo::Configuration::Config config(QString(), {"Test", {}});
    Kivo::Sessions::SessionManagerBase session("ann@test.example", "Ann Lee", &config, nullptr);
    Kivo::Services::WebButtonHandler handler(&session, &config, session.contactsManager(), "de", nullptr);
    WebButtonUiHelper helper(&handler);
    helper.openLink(link, true);
    QCOMPARE(helper.url(), shown);
}

void MainWindowHelpersTest::webButtonToolTips()
{
    const WebButtonUiHelper helper(nullptr);
    // 1 and 2 have their own texts. Other values, including 3 and -1, fall back to "Web Link".
    QCOMPARE(helper.getTooltip(0), QString("Web Link"));
    QCOMPARE(helper.getTooltip(1), QString("Configuration error"));
    QCOMPARE(helper.getTooltip(2), QString("Unable to load content"));
    QCOMPARE(helper.getTooltip(3), QString("Web Link"));
    QCOMPARE(helper.getTooltip(-1), QString("Web Link"));
}

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(MainWindowHelpersTest)
void MainWindowHelpersTest::webButtonStateFollowsItsLinkAndPage()
{
    TestSupport::Environment env;
    using Kivo::Services::WebButtonHandler;
    Kivo::Configuration::Config config(
        QString(), {"Test", {{WebButtonHandler::LinkItem, QVariantList{QVariantMap{{"language", "fr"}, {"value", "https://portal.example/fr"}}}},
                             {WebButtonHandler::TargetMainItem, true},
                             {WebButtonHandler::TooltipItem, "Portal"}}});
    WebButtonHandler handler(nullptr, &config, nullptr, "fr", nullptr);
    // The spy counts `errorChanged` emissions, which come only when the error changes.
    QSignalSpy changed(&handler, &WebButtonHandler::errorChanged);
    QVERIFY(handler.isTargetMain());
    QCOMPARE(handler.tooltip(), QString("Portal"));
    QCOMPARE(handler.error(), int(WebButtonHandler::NoError));
    QVERIFY(handler.isReady());
    // The page that does not load makes the button fail until a page loads again.
    handler.setContentLoaded(false);
    QCOMPARE(handler.error(), int(WebButtonHandler::LoadError));
    QVERIFY(!handler.isReady());
    // A second failed load keeps LoadError and emits nothing new.
    handler.setContentLoaded(false);
    QCOMPARE(changed.count(), 1);
    // A loaded page clears the error, giving the second emission.
    handler.setContentLoaded(true);
    QVERIFY(handler.isReady());
    QCOMPARE(changed.count(), 2);
    // A language with no link at all (the only one is French) is no configuration error: the
    // first link stands in; an empty configuration is.
    handler.setActiveLanguage("de");
    QVERIFY(handler.isReady());
    const Kivo::Configuration::Config empty(QString(), {"Test", {}});
    const WebButtonHandler unconfigured(nullptr, &empty, nullptr, "en", nullptr);
    // With no link configured the handler reports ConfigurationError, is not ready and does not
    // target the main window.
    QCOMPARE(unconfigured.error(), int(WebButtonHandler::ConfigurationError));
    QVERIFY(!unconfigured.isReady());
    QVERIFY(!unconfigured.isTargetMain());
}

#include "tst_main_window_helpers.moc"
