/*
 * Starts the whole application through the shared application test and checks the signed-out
 * instance it leaves behind. The login window is showing, and single-instance messages either
 * raise it or replace the stored link. The tray offers the signed-out entries and tooltip. The
 * icons and service windows carry the style's brand colour on white, the advanced-logging switch
 * sets the engine logger's minimum level, and the login window's Preferences link opens the
 * preferences window. Every slot works on the same m_App in declaration order, so a slot sets up
 * the state it checks rather than trusting what an earlier slot left.
 */
#include "Dialogs/password_change_notification.h"
#include "Dialogs/preferences_window.h"
#include "Dialogs/simple_credentials_dialog.h"
#include "Providers/menu_action_provider.h"
#include "Widgets/Notifications/notification.h"
#include "common/constants.h"
#include "libqml/components/loginwindow/login_window.h"
#include "support/application_test.h"
#include "libqml/utils/style.h"
#include "tray.h"
#include "ui/pc/libqml/scene_items.h"
#include "libqml/window/qml_view.h"
#include "support/shown_windows.h"

#include <Tesk/Core/Logging/ApacheLogger.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

// The application after a whole start-up in a program folder of its own, signed out: what
// the running instance does with single-instance messages, and the tray it put up.
class StartedApplicationTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void initTestCase();
    void messagesFromSecondStart_data();
    void messagesFromSecondStart();
    void trayOffersSignedOutEntries();
    void iconsWearTheBrandsColours();
    void serviceWindowsWearTheProductsLook_data();
    void serviceWindowsWearTheProductsLook();
    void advancedLoggingReachesTheEngine_data();
    void advancedLoggingReachesTheEngine();
    void theLoginWindowOffersThePreferences();
};

void StartedApplicationTest::initTestCase()
{
    // The base class brings the application up first; every later slot relies on the login window
    // it must have created and shown.
    ApplicationTest::initTestCase();
    QVERIFY(m_App.loginWindow());
    QVERIFY(m_App.loginWindow()->isVisible());
}

void StartedApplicationTest::messagesFromSecondStart_data()
{
    // Each row gives the message, whether the login window is to be visible afterwards, and the
    // link expected afterwards. "kept" is the value the test seeds, so a row expecting it means
    // the message left the link alone.
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("link");
    QTest::newRow("activate") << "activate!" << true << "kept";
    // Together with the next row this shows that the activate text is matched without regard to
    // case and at the start of the message, and that a link argument after it is not taken.
    QTest::newRow("activate in capitals") << "ACTIVATE!" << true << "kept";
    QTest::newRow("activate with trailing text") << "Activate! --qomx:ignored" << true << "kept";
    // A message that is only a link argument stores the text after the prefix exactly as given and
    // does not raise the window.
    QTest::newRow("link") << "--qomx:bGluaw==" << false << "bGluaw==";
    QTest::newRow("empty") << "" << false << "kept";
}

void StartedApplicationTest::messagesFromSecondStart()
{
    QFETCH(QString, message);
    QFETCH(bool, shown);
    QFETCH(QString, link);
    // Seeding the link and hiding the window make each row independent of the one before, so what
    // is seen after the emit comes only from this message.
    m_App.setQomxLink("kept");
    m_App.loginWindow()->hide();

    // Delivered as the transport delivers it: start-up connected the receiver last.
    emit m_App.messageReceived(message);

    // No wait follows the emit, so the row passes only if the receiver has acted before emit
    // returns.
    QCOMPARE(m_App.loginWindow()->isVisible(), shown);
    QCOMPARE(m_App.qomxLink(), link);
}

void StartedApplicationTest::trayOffersSignedOutEntries()
{
    QVERIFY(m_App.tray());
    QStringList entries;
    // Separators are written as "-" so the comparison checks the grouping as well as the order.
    for (const QAction* action : m_App.tray()->menu()->actions())
        entries << (action->isSeparator() ? QString("-") : action->text());
    QCOMPARE(entries, QStringList({"Open Application", "-", "About", "-", "Sign Out", "Exit"}));
    // The tooltip follows the application's name rather than a fixed text.
    QCOMPARE(m_App.tray()->trayIcon()->toolTip(), QCoreApplication::applicationName());
    QVERIFY(!m_App.tray()->trayIcon()->icon().isNull());
}

void StartedApplicationTest::iconsWearTheBrandsColours()
{
    // The program's window and tray icons are drawn in the colours the style gives the brand.
    const QColor brand = QML::Style::instance()->color("defaultButton");
    // Both icons are checked at three pixel sizes each, since a QIcon can hold a different image
    // for each size.
    for (const QIcon& icon : {m_App.tray()->trayIcon()->icon(), QApplication::windowIcon()}) {
        for (const int size : {16, 32, 48}) {
            const QImage image = icon.pixmap(size, size).toImage();
            // The sample point is an eighth of the width in from the left, halfway down. At 32 px
            // that is pixel (4, 16), taken as the icon's coloured ground.
            const QColor background = image.pixelColor(image.width() / 8, image.height() / 2);
            // A hue within 12 degrees of the brand's hue and a saturation above 150 (out of 255)
            // count as the brand colour. A grey pixel has hue -1 in Qt and may pass the hue test,
            // but it fails the saturation test.
            QVERIFY2(qAbs(background.hsvHue() - brand.hsvHue()) <= 12, qPrintable(background.name()));
            QVERIFY2(background.hsvSaturation() > 150, qPrintable(background.name()));
        }
    }
}

void StartedApplicationTest::serviceWindowsWearTheProductsLook_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("password expiry") << "password";
    QTest::newRow("proxy credentials") << "proxy";
    QTest::newRow("diverted call notice") << "notice";
}

void StartedApplicationTest::serviceWindowsWearTheProductsLook()
{
    // Beside the login window as one product: white, with the brand's colour where the user
    // acts (the default button) or is to look (the notice's edge), never stock grey.
    QFETCH(QString, window);
    // shown owns whichever window the row builds, so that window is deleted when the slot returns,
    // whether the row passes or fails.
    std::unique_ptr<QWidget> shown;
    // marked is the widget whose sampled pixel must carry the brand colour.
    QWidget* marked = nullptr;
    QPoint where;
    if (window == "password") {
        auto* dialog = new Dialogs::PasswordChangeNotification(Kivo::Utils::Credentials::UserCredentials("alice"), 2, false);
        shown.reset(dialog);
        // Nothing here calls show(), so the exposure wait below passes only if
        // showPasswordExpiring puts the dialog on screen.
        dialog->showPasswordExpiring("Vyx account password expires in 2 days. Please consider changing it.");
        marked = dialog->findChild<QPushButton*>("okButton");
    } else if (window == "proxy") {
        shown = std::make_unique<Dialogs::SimpleCredentialsDialog>("HTTP Connectivity", "Secured HTTP proxy", "", "", false);
        // Delete-on-close is turned off so that closing cannot delete the window while the
        // unique_ptr still owns it.
        shown->setAttribute(Qt::WA_DeleteOnClose, false);
        shown->show();
        marked = shown->findChild<QPushButton*>("okButton");
    } else {
        auto* notice = new Widgets::Notifications::Notification(60000);
        shown.reset(notice);
        notice->setAttribute(Qt::WA_DeleteOnClose, false);
        notice->setText("a call was diverted");
        notice->show();
        // For the notice, the window itself is the marked widget, and its top edge is sampled.
        marked = notice;
    }
    // A missing okButton fails the row here instead of reaching grab() through a null pointer.
    QVERIFY(marked);
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QImage image = marked->grab().toImage();
    // The button's face beside its text, the notice's upper edge.
    where = window == "notice" ? QPoint(image.width() / 2, 1) : QPoint(4, image.height() / 2);
    const QColor brand = QML::Style::instance()->color("defaultButton");
    const QColor seen = image.pixelColor(where);
    QVERIFY2(qAbs(seen.hsvHue() - brand.hsvHue()) <= 12 && seen.hsvSaturation() > 150, qPrintable(seen.name()));
    // The window's ground is sampled 2 px from the left and 3 px above the bottom. It must match
    // the style's whiteBackground exactly, by colour name.
    const QColor background = shown->grab().toImage().pixelColor(2, shown->height() - 3);
    QCOMPARE(background.name(), QML::Style::instance()->color("whiteBackground").name());
}

void StartedApplicationTest::advancedLoggingReachesTheEngine_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// The preferences' switch of advanced logging, as the program applies it: the engine's own
// records follow at once.
void StartedApplicationTest::advancedLoggingReachesTheEngine()
{
    QFETCH(bool, on);
    using Tesk::Core::Logging::ApacheLogger;
    // The rows run in order, on then off, so the off row also checks that the level comes back
    // down to Debug after Trace.
    m_App.enableAdvancedLogging(on);
    QCOMPARE(ApacheLogger::minimumLevel(), on ? Tesk::Core::Logging::LevelTrace : Tesk::Core::Logging::LevelDebug);
}

// Before signing in the preferences are reached from the login window's own link.
void StartedApplicationTest::theLoginWindowOffersThePreferences()
{
    QML::LoginWindow* login = m_App.loginWindow();
    // The Preferences link must be offered while signed out.
    QVERIFY(login && login->showPreferencesLink());
    // The last row of messagesFromSecondStart leaves this window hidden, so it is shown and
    // activated again before its link is used.
    login->showAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(login));
    QQuickItem* link = SceneItems::withText(login->view()->rootObject(), "Preferences");
    // The click is sent only once the item can take it; a click during layout or animation could
    // miss it.
    QVERIFY(link && SceneItems::waitUntilClickable(login->view(), link));
    QVERIFY(SceneItems::click(login->view(), link));
    Dialogs::PreferencesWindow* preferences = nullptr;
    // The assignment inside the condition captures the window on the poll that finds it, so
    // preferences is never null after this line.
    QTRY_VERIFY(!TestSupport::shownWindows<Dialogs::PreferencesWindow>().isEmpty()
                && (preferences = TestSupport::shownWindows<Dialogs::PreferencesWindow>().first()));
    preferences->close();
    // Waits until the window has really left the shown list, so the close was honoured and nothing
    // is left open.
    QTRY_VERIFY(TestSupport::shownWindows<Dialogs::PreferencesWindow>().isEmpty());
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<StartedApplicationTest>(argc, argv);
}

#include "tst_started_application.moc"
