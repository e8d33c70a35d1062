// Questions placed under a real window manager, whose frames come late, after the program has
// placed its windows: the test starts its own virtual display and window manager.
#include "Dialogs/message_window.h"
#include "Dialogs/password_change_notification.h"
#include "Dialogs/simple_credentials_dialog.h"
#include "Utils/windowmanager.h"
#include "libqml/utils/style.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

#include <unistd.h>

namespace {

using Utils::WindowManager;

// A window the program keeps on top, as Team Telephony opens beside the main window.
class TeamWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TeamWindow(const QRect& geometry)
        : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    {
        setWindowTitle("Team Telephony");
        setGeometry(geometry);
    }
    void open()
    {
        show();
        WindowManager::openedOnTop(this);
    }
};

bool framed(const QWidget& window)
{
    return window.frameSize() != window.size();
}

// How the question's native window came before it is placed.
enum class Made {
    // Not at all: it comes with the show.
    AsItShows,
    // Already there: the window system puts the client area where the frame was asked for.
    Before,
};

// A question, placed as a message window or the presence request is as it shows.
class Question : public QWidget
{
    Q_OBJECT
public:
    Question(const QRect& geometry, Made made)
        : QWidget(nullptr, Qt::Window)
    {
        setWindowTitle("Question");
        resize(geometry.size());
        if (made == Made::Before)
            winId();
        m_Wanted = geometry.topLeft();
    }
    // Moved where it is wanted, as the presence request is centred, then placed.
    void open()
    {
        move(m_Wanted);
        WindowManager::placeUncovered(this);
        show();
    }

private:
    QPoint m_Wanted;
};

} // namespace

Q_DECLARE_METATYPE(Made)

namespace {

// The windows that ask the user to act as a sign-in brings them, each opened as the program
// opens it: where every window opens, the middle of the screen.
using Opener = std::function<QWidget*()>;

QWidget* passwordNotice()
{
    auto* notice = new Dialogs::PasswordChangeNotification(Kivo::Utils::Credentials::UserCredentials(), 2, false);
    notice->showPasswordExpiring("Vyx account password expires in 2 days. Please consider changing it.");
    return notice;
}

QWidget* disclosure()
{
    return Dialogs::MessageWindow::showQuestion(
        "E911 Disclosure",
        "WARNING: Do not use your soft phone to dial 911 except from your registered physical location. Use at a "
        "location other than the registered physical location may route 911 calls to an incorrect 911 dispatch "
        "center, potentially delaying or preventing emergency services.",
        false, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

QWidget* proxyCredentials()
{
    auto* dialog = new Dialogs::SimpleCredentialsDialog(
        "HTTP Connectivity", "Secured HTTP proxy was detected during HTTP connectivity test.", "", "", false);
    dialog->show();
    return dialog;
}

QString frameText(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    return QStringLiteral("%1 %2,%3 %4x%5")
        .arg(window->windowTitle())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

} // namespace

Q_DECLARE_METATYPE(Opener)

class VirtualDesktop;

class TestQuestionFrames : public QObject
{
    Q_OBJECT

public:
    // `unavailable` tells why the desktop did not start; empty when it runs.
    TestQuestionFrames(VirtualDesktop& desktop, const QString& unavailable)
        : m_Desktop(desktop)
        , m_Unavailable(unavailable)
    {
    }

private slots:
    void initTestCase();
    void questionOpensClearOfTheTeamWindow_data();
    void questionOpensClearOfTheTeamWindow();
    void signInQuestionsOpenClearOfEachOther_data();
    void signInQuestionsOpenClearOfEachOther();

private:
    VirtualDesktop& m_Desktop;
    const QString m_Unavailable;
};

void TestQuestionFrames::questionOpensClearOfTheTeamWindow_data()
{
    QTest::addColumn<bool>("teamFirst");
    QTest::addColumn<Made>("made");
    QTest::addColumn<QRect>("asked");
    // Its title bar where the team window will stand; or its top edge just under the team
    // window, which a title bar put above the place asked for reaches into.
    const QRect titleBarUnder(480, 260, 510, 182);
    const QRect topEdgeUnder(480, 345, 450, 280);
    const struct
    {
        const char* name;
        Made made;
        QRect asked;
    } kinds[]{{"question", Made::AsItShows, titleBarUnder},
              {"question made before", Made::Before, topEdgeUnder}};
    for (int round = 1; round <= 3; ++round) {
        for (const auto& kind : kinds) {
            QTest::addRow("%s, then the team window (%d)", kind.name, round) << false << kind.made << kind.asked;
            QTest::addRow("team window, then the %s (%d)", kind.name, round) << true << kind.made << kind.asked;
        }
    }
}

// Where the team window will stand, a question opens; whichever shows first, once the window
// manager has framed both, the question's frame, title bar included, is clear of the team
// window's.
void TestQuestionFrames::questionOpensClearOfTheTeamWindow()
{
    QFETCH(bool, teamFirst);
    QFETCH(Made, made);
    QFETCH(QRect, asked);
    TeamWindow team(QRect(850, 200, 250, 156));
    Question question(asked, made);
    if (teamFirst) {
        team.open();
        question.open();
    } else {
        question.open();
        team.open();
    }
    QTRY_VERIFY_WITH_TIMEOUT(framed(team), 30000);
    // Now and then the toolkit is never told of the frame of a window whose native window was
    // made before it showed; it then has nothing to measure, whatever the program did.
    if (!QTest::qWaitFor([&question] { return framed(question); }, 30000))
        QSKIP("the window manager's frame of the question never reached the toolkit");
    // Where the window manager keeps them once every move the program asked for has reached it.
    const auto clear = [&] { return !question.frameGeometry().intersects(team.frameGeometry()); };
    QTRY_VERIFY2_WITH_TIMEOUT(clear(), qPrintable(QStringLiteral("question %1,%2 %3x%4 under %5,%6 %7x%8")
                                                     .arg(question.frameGeometry().x()).arg(question.frameGeometry().y())
                                                     .arg(question.frameGeometry().width()).arg(question.frameGeometry().height())
                                                     .arg(team.frameGeometry().x()).arg(team.frameGeometry().y())
                                                     .arg(team.frameGeometry().width()).arg(team.frameGeometry().height())),
                              10000);
    // Settled there, not passing by.
    QTest::qWait(300);
    QVERIFY(clear());
}

void TestQuestionFrames::signInQuestionsOpenClearOfEachOther_data()
{
    QTest::addColumn<Opener>("first");
    QTest::addColumn<Opener>("second");
    QTest::addColumn<bool>("teamFirst");
    QTest::newRow("password notice, then the disclosure") << Opener(passwordNotice) << Opener(disclosure) << true;
    QTest::newRow("the disclosure, then the password notice") << Opener(disclosure) << Opener(passwordNotice) << true;
    QTest::newRow("password notice and disclosure, then the team window")
        << Opener(passwordNotice) << Opener(disclosure) << false;
    QTest::newRow("proxy credentials, then the disclosure") << Opener(proxyCredentials) << Opener(disclosure) << true;
}

// A later sign-in: Team Telephony opens kept on top where the questions open, and two windows
// that ask the user to act come one after the other. Once the window manager has framed them,
// no frame meets another: every text and button is in view.
void TestQuestionFrames::signInQuestionsOpenClearOfEachOther()
{
    QFETCH(Opener, first);
    QFETCH(Opener, second);
    QFETCH(bool, teamFirst);
    // The program's look, which the windows' style sheets are filled in from.
    QML::Style style(nullptr);
    const QRect middle = WindowManager::availableGeometry();
    TeamWindow team(QRect(middle.center() - QPoint(125, 78), QSize(250, 156)));
    if (teamFirst)
        team.open();
    std::unique_ptr<QWidget> asksFirst(first());
    std::unique_ptr<QWidget> asksNext(second());
    if (!teamFirst)
        team.open();
    const QList<const QWidget*> windows{&team, asksFirst.get(), asksNext.get()};
    for (const QWidget* window : windows) {
        if (!QTest::qWaitFor([window] { return framed(*window); }, 30000))
            QSKIP("the window manager's frame of a window never reached the toolkit");
    }
    const auto overlaps = [&windows] {
        QStringList found;
        for (int i = 0; i < windows.size(); ++i) {
            for (int j = i + 1; j < windows.size(); ++j) {
                if (windows.at(i)->frameGeometry().intersects(windows.at(j)->frameGeometry()))
                    found << frameText(windows.at(i)) + " meets " + frameText(windows.at(j));
            }
        }
        return found.join("; ");
    };
    QTRY_COMPARE_WITH_TIMEOUT(overlaps(), QString(), 10000);
    // Settled there, not passing by.
    QTest::qWait(300);
    QCOMPARE(overlaps(), QString());
}

// The test's own display and window manager: Xvfb on a display nobody uses, openbox on it.
class VirtualDesktop
{
public:
    static bool installed()
    {
        return !QStandardPaths::findExecutable("Xvfb").isEmpty()
               && !QStandardPaths::findExecutable("openbox").isEmpty();
    }
    bool start(QString* why)
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        const QString openbox = QStandardPaths::findExecutable("openbox");
        for (int number = 140 + ::getpid() % 200; number < 1000; ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
                || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            m_Display = QStringLiteral(":%1").arg(number);
            m_Server.start(xvfb, {m_Display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
            // The server is there once its socket is, or gone when another took the number.
            bool gone = !m_Server.waitForStarted(30000);
            for (int tries = 0; !gone && tries < 300; ++tries) {
                if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                    break;
                gone = m_Server.waitForFinished(100);
            }
            if (!gone && m_Server.state() == QProcess::Running)
                break;
            m_Server.kill();
            m_Server.waitForFinished(30000);
        }
        if (m_Server.state() != QProcess::Running) {
            *why = "no virtual display started";
            return false;
        }
        qputenv("DISPLAY", m_Display.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_Display);
        m_WindowManager.setProcessEnvironment(environment);
        m_WindowManager.start(openbox, {"--sm-disable"});
        if (!m_WindowManager.waitForStarted(30000)) {
            *why = "openbox did not start";
            return false;
        }
        return true;
    }
    // The window manager takes the display a while after it starts, longer on a loaded machine,
    // and frames a window it finds already shown without the toolkit hearing of it: windows are
    // shown one after another until one is seen framed, as every window shown later then is.
    bool framesWindows(QString* why)
    {
        const QDeadlineTimer deadline(120000);
        for (int wait = 1000; !deadline.hasExpired(); wait = qMin(2 * wait, 16000)) {
            if (m_WindowManager.state() != QProcess::Running) {
                *why = QStringLiteral("openbox ended with exit code %1").arg(m_WindowManager.exitCode());
                return false;
            }
            QWidget probe;
            probe.show();
            if (QTest::qWaitFor([&probe] { return framed(probe); }, wait))
                return true;
        }
        *why = "openbox framed no window within two minutes";
        return false;
    }
    ~VirtualDesktop()
    {
        for (QProcess* process : {&m_WindowManager, &m_Server}) {
            process->terminate();
            if (!process->waitForFinished(30000))
                process->kill();
        }
    }

private:
    QString m_Display;
    QProcess m_Server;
    QProcess m_WindowManager;
};

void TestQuestionFrames::initTestCase()
{
    if (!m_Unavailable.isEmpty())
        QSKIP(qPrintable(m_Unavailable));
    QString why;
    if (!m_Desktop.framesWindows(&why))
        QSKIP(qPrintable(why));
}

int main(int argc, char** argv)
{
    // Without them the check would never run: a failure, not a skip.
    if (!VirtualDesktop::installed()) {
        qCritical("Xvfb and openbox are needed (scripts/packages.txt installs them)");
        return 1;
    }
    VirtualDesktop desktop;
    QString why;
    // A desktop that does not start leaves nothing to check: the test is skipped, telling why.
    if (!desktop.start(&why))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestQuestionFrames test(desktop, why);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_question_frames.moc"
