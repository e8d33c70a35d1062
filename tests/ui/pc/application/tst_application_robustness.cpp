// The program under hostile but plausible conditions: starts that race, a flood of idle
// connections on the single-instance socket, an add-in repeating a request, a display without
// OpenGL, and a session that opens before the last one closed.

#include "Utils/ContactNotification/contact_online_player.h"
#include "Utils/communications_window_manager.h"
#include "Utils/scene_graph_backend.h"
#include "common/constants.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/components/presencerequest/presence_request_dialog.h"
#include "qt_single_application.h"
#include "Dialogs/message_window.h"
#include "Widgets/Notifications/notification.h"
#include "support/application_test.h"
#include "support/file_size_limit.h"
#include "support/program_copy.h"

#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Service.h>
#include <LocalServer/exclusive_server.h>
#include <Tesk/StoredFile.h>
#include <UserSockets/user_sockets.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>
#include <vector>

using Utils::SceneGraphBackend;

namespace {

// A process that may open no more descriptors than a desktop session commonly allows.
class DescriptorLimitedProcess : public QProcess
{
protected:
    void setupChildProcess() override
    {
        rlimit limit = {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = qMin<rlim_t>(1024, limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
};

// A connection that says nothing; -1 when none could be made within the time.
int idleConnection(const QString& path, int timeoutMs = 5000)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    const timeval timeout = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

QString socketPath(const QString& id)
{
    return LocalServer::ExclusiveServer::socketPath(QtSingleApplication::serverName(id));
}

// Starts the processes at once and waits until all but one have ended; that one is returned,
// unless another ended otherwise than handing over in order (a sanitizer's report among them).
QProcess* survivorOf(const std::vector<std::unique_ptr<QProcess>>& starts)
{
    const auto running = [&starts] {
        return std::count_if(starts.cbegin(), starts.cend(),
                             [](const auto& start) { return start->state() != QProcess::NotRunning; });
    };
    QDeadlineTimer deadline(60000);
    while (running() > 1 && !deadline.hasExpired())
        QTest::qWait(20);
    // A second instance would keep running too: give it the time to show.
    QTest::qWait(200);
    if (running() != 1)
        return nullptr;
    QProcess* survivor = nullptr;
    for (const auto& start : starts) {
        if (start->state() != QProcess::NotRunning)
            survivor = start.get();
        else if (start->exitStatus() != QProcess::NormalExit || start->exitCode() != 0)
            return nullptr;
    }
    return survivor;
}

} // namespace

class ApplicationRobustnessTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void startsAtOnceLeaveOneInstance();
    void aFirstInstanceThatDoesNotAnswerKeepsItsPlace();
    void idleConnectionsDoNotStopTheHandOver();
    void aSecondStartThatHandsOverNothingSaysSo();
    void programStartsAtOnceLeaveOneThatAddinsReach();
    void sceneGraphBackendChoice_data();
    void sceneGraphBackendChoice();
    void softwareWithoutAskingOpenGl_data();
    void softwareWithoutAskingOpenGl();
    void openGlDriverKeptOutWhenScenesDrawInSoftware_data();
    void openGlDriverKeptOutWhenScenesDrawInSoftware();
    void softwareWithoutAGpuOrOnAVirtualDisplay_data();
    void softwareWithoutAGpuOrOnAVirtualDisplay();
    void programStartsWithoutOpenGl();
    void sessionOpenedBeforeTheLastClosedReplacesItsObjects();
    void aFullDiskIsToldOncePerSitting();
    void anAddinRepeatingARequestIsToldAsItsOtherLinesAre_data();
    void anAddinRepeatingARequestIsToldAsItsOtherLinesAre();
    void anAddinAskingForCallsDuringACallRaisesOneQuestion();

private:
    // An add-in of the maker's that the user's policy lets in, connected and served.
    void admitAddin(QLocalSocket& addin, const QByteArray& uuid);
};

void ApplicationRobustnessTest::startsAtOnceLeaveOneInstance()
{
    // The race is lost only now and then: several rounds, each of four starts that meet at
    // one instant.
    for (int round = 0; round < 8; ++round) {
        const QString id = QString("race-%1-%2").arg(QCoreApplication::applicationPid()).arg(round);
        const QString startTime = QString::number(QDateTime::currentMSecsSinceEpoch() + 300);
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < 4; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->start(PEER_PROGRAM, {id, "--start", QString("from %1").arg(i), startTime});
        }
        QProcess* const survivor = survivorOf(starts);
        QVERIFY2(survivor, qPrintable(QString("round %1").arg(round)));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(survivor->peek(4096)).count("message:from "), 3, 30000);
        QVERIFY(survivor->readLine().startsWith("instance"));
        for (const auto& start : starts)
            start->kill();
        for (const auto& start : starts)
            start->waitForFinished(30000);
    }
}

void ApplicationRobustnessTest::aFirstInstanceThatDoesNotAnswerKeepsItsPlace()
{
    // A first instance busy with its start-up answers nobody for a while; a start that finds
    // it silent must not take its place.
    const QString id = QString("silent-%1").arg(QCoreApplication::applicationPid());
    QProcess first;
    first.start(PEER_PROGRAM, {id, "--start"});
    QVERIFY(first.waitForReadyRead(30000));
    QCOMPARE(first.readLine(), QByteArray("instance\n"));
    QCOMPARE(::kill(pid_t(first.processId()), SIGSTOP), 0);
    std::vector<int> waiting;
    for (int descriptor = idleConnection(socketPath(id), 100); descriptor >= 0 && waiting.size() < 500;
         descriptor = idleConnection(socketPath(id), 100))
        waiting.push_back(descriptor);

    QProcess second;
    second.start(PEER_PROGRAM, {id, "--start", "while silent"});
    const bool ended = second.waitForFinished(15000);
    ::kill(pid_t(first.processId()), SIGCONT);
    for (const int descriptor : waiting)
        ::close(descriptor);
    QVERIFY2(ended, "the second start took the first one's place");
    // Ended without handing over: the silent instance took nothing.
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(!second.readAll().contains("instance"));
    first.kill();
    first.waitForFinished(30000);
}

void ApplicationRobustnessTest::idleConnectionsDoNotStopTheHandOver()
{
    const QString id = QString("flood-%1").arg(QCoreApplication::applicationPid());
    DescriptorLimitedProcess first;
    first.start(PEER_PROGRAM, {id, "--start"});
    QVERIFY(first.waitForReadyRead(30000));
    QCOMPARE(first.readLine(), QByteArray("instance\n"));

    std::vector<int> idle;
    for (int i = 0; i < 1024; ++i) {
        const int descriptor = idleConnection(socketPath(id));
        if (descriptor >= 0)
            idle.push_back(descriptor);
    }
    QProcess second;
    second.start(PEER_PROGRAM, {id, "--start", "after the flood"});
    const bool ended = second.waitForFinished(20000);
    for (const int descriptor : idle)
        ::close(descriptor);
    QVERIFY(ended);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(first.peek(4096).contains("message:after the flood"), 10000);
    QVERIFY2(idle.size() == 1024, qPrintable(QString("%1 idle connections made").arg(idle.size())));
    first.kill();
    first.waitForFinished(30000);
}

void ApplicationRobustnessTest::aSecondStartThatHandsOverNothingSaysSo()
{
    // The first instance owns the program's name but reads nothing: stopped.
    TestSupport::ProgramCopy copy(TEST_PROGRAM_DIR, TEST_PROGRAM, TEST_SHIPPED_SETTINGS);
    QVERIFY(copy.isValid());
    QProcess first;
    first.setProcessEnvironment(copy.environment());
    first.start(PEER_PROGRAM, {Constants::SingleInstance::Id, "--start"});
    QVERIFY(first.waitForReadyRead(30000));
    QCOMPARE(first.readLine(), QByteArray("instance\n"));
    QCOMPARE(::kill(pid_t(first.processId()), SIGSTOP), 0);

    // Beside the copy's program, with its settings and name, and a user who answers its boxes.
    const QString answered = QFileInfo(copy.program()).dir().filePath("Telvarion-answered");
    QVERIFY(QFile::copy(ANSWERED_PROGRAM, answered));
    QProcess second;
    second.setProcessEnvironment(copy.environment());
    second.start(answered, {"--qomx:bG9zdA=="});
    const bool ended = second.waitForFinished(30000);
    ::kill(pid_t(first.processId()), SIGCONT);
    first.kill();
    first.waitForFinished(30000);
    QVERIFY(ended);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    const int timeout = Constants::SingleInstance::MessageTimeoutMs;
    QVERIFY2(said.contains(QString("did not take \"--qomx:bG9zdA==\" within %1 ms").arg(timeout)), qPrintable(said));
    // Started from the desktop's menu, the user sees it end, and why, as stderr says it (the
    // link left out).
    const QList<TestSupport::ShownBox> shown = TestSupport::shownBoxes(second.readAllStandardOutput());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QString("Telvarion: Initialization Error"));
    QCOMPARE(shown.first().text, QString("Another instance of the program is running but did not take what this start "
                                         "handed over within %1 seconds.")
                                     .arg(timeout / 1000));
}

void ApplicationRobustnessTest::programStartsAtOnceLeaveOneThatAddinsReach()
{
    TestSupport::ProgramCopy copy(TEST_PROGRAM_DIR, TEST_PROGRAM, TEST_SHIPPED_SETTINGS);
    QVERIFY(copy.isValid());
    QVERIFY(copy.enableLogging());
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 4; ++i) {
        starts.push_back(std::make_unique<QProcess>());
        starts.back()->setProcessEnvironment(copy.environment());
        starts.back()->start(copy.program(), {QString("--qomx:bGluay%1").arg(i)});
    }
    QProcess* const survivor = survivorOf(starts);
    QVERIFY(survivor);
    // Each start's link reached the survivor: told, or counted among those a second leaves out.
    const auto linksKept = [&copy] {
        const QString log = copy.logText();
        int kept = log.count("Keeping the link until signed in: bGluay");
        QRegularExpressionMatchIterator counted =
            QRegularExpression("(\\d+) more single-instance messages within a second left out of the log").globalMatch(log);
        while (counted.hasNext())
            kept += counted.next().captured(1).toInt();
        return kept;
    };
    QTRY_VERIFY_WITH_TIMEOUT(linksKept() >= 3, 30000);
    QCOMPARE(copy.logText().count("Application initialization is complete"), 1);

    QLocalSocket addin;
    addin.connectToServer(copy.path("api"));
    QVERIFY(addin.waitForConnected(5000));
    addin.write("hello 1 :{race} :1 0\n");
    QTRY_VERIFY_WITH_TIMEOUT(addin.canReadLine(), 10000);
    QVERIFY(addin.readLine().startsWith("state "));
    for (const auto& start : starts)
        start->kill();
    for (const auto& start : starts)
        start->waitForFinished(30000);
}

void ApplicationRobustnessTest::sceneGraphBackendChoice_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<int>("choice");

    const QStringList none;
    QTest::newRow("hardware driver") << none << QByteArray() << "Mesa Intel(R) UHD Graphics 620" << int(SceneGraphBackend::OpenGl);
    QTest::newRow("no OpenGL") << none << QByteArray() << QString() << int(SceneGraphBackend::Software);
    QTest::newRow("llvmpipe") << none << QByteArray() << "llvmpipe (LLVM 15.0.6, 256 bits)" << int(SceneGraphBackend::Software);
    QTest::newRow("softpipe") << none << QByteArray() << "softpipe" << int(SceneGraphBackend::Software);
    QTest::newRow("environment names one") << none << QByteArray("software") << "NVIDIA GeForce" << int(SceneGraphBackend::LeftToQt);
    QTest::newRow("switch over driver") << QStringList{"--scene-graph=software"} << QByteArray() << "NVIDIA GeForce"
                                        << int(SceneGraphBackend::Software);
    QTest::newRow("switch over environment") << QStringList{"--scene-graph=OpenGL"} << QByteArray("software") << QString()
                                             << int(SceneGraphBackend::OpenGl);
    QTest::newRow("unknown switch") << QStringList{"--scene-graph=vulkan"} << QByteArray() << "llvmpipe"
                                    << int(SceneGraphBackend::Software);
}

void ApplicationRobustnessTest::sceneGraphBackendChoice()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, environment);
    QFETCH(QString, renderer);
    QFETCH(int, choice);
    QCOMPARE(int(SceneGraphBackend::decide(arguments, environment, [&renderer] { return renderer; })), choice);
}

void ApplicationRobustnessTest::softwareWithoutAskingOpenGl_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("software");

    QTest::newRow("offscreen") << "offscreen" << QByteArray() << QByteArray() << true;
    QTest::newRow("minimal") << "minimal" << QByteArray() << QByteArray() << true;
    QTest::newRow("vnc") << "vnc" << QByteArray() << QByteArray() << true;
    QTest::newRow("xcb") << "xcb" << QByteArray() << QByteArray() << false;
    QTest::newRow("wayland") << "wayland" << QByteArray() << QByteArray() << false;
    QTest::newRow("xcb without GL integration") << "xcb" << QByteArray("QT_XCB_GL_INTEGRATION") << QByteArray("none") << true;
    QTest::newRow("xcb with GLX") << "xcb" << QByteArray("QT_XCB_GL_INTEGRATION") << QByteArray("xcb_glx") << false;
    QTest::newRow("Mesa told software") << "xcb" << QByteArray("LIBGL_ALWAYS_SOFTWARE") << QByteArray("1") << true;
    QTest::newRow("Mesa told not") << "wayland" << QByteArray("LIBGL_ALWAYS_SOFTWARE") << QByteArray("0") << false;
}

void ApplicationRobustnessTest::softwareWithoutAskingOpenGl()
{
    QFETCH(QString, platform);
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, software);
    const auto environment = [&variable, &value](const char* name) { return name == variable ? value : QByteArray(); };
    const QString reason = SceneGraphBackend::softwareReason(platform, environment);
    QCOMPARE(!reason.isEmpty(), software);
    // With a reason the renderer is never asked: no OpenGL context is made for it.
    int asked = 0;
    const auto renderer = [&asked] {
        ++asked;
        return QStringLiteral("Mesa Intel(R) UHD Graphics 620");
    };
    const auto choice = SceneGraphBackend::decide({}, QByteArray(), renderer, [&reason] { return reason; });
    QCOMPARE(int(choice), int(software ? SceneGraphBackend::Software : SceneGraphBackend::OpenGl));
    QCOMPARE(asked, software ? 0 : 1);
}

void ApplicationRobustnessTest::openGlDriverKeptOutWhenScenesDrawInSoftware_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("keptOut");

    const QStringList none;
    const QStringList software{"--scene-graph=Software"};
    QTest::newRow("nothing said") << none << QByteArray() << QByteArray() << false;
    QTest::newRow("switch") << software << QByteArray() << QByteArray() << true;
    QTest::newRow("switch to OpenGL") << QStringList{"--scene-graph=opengl"} << QByteArray("QT_QUICK_BACKEND")
                                      << QByteArray("software") << false;
    QTest::newRow("environment") << none << QByteArray("QT_QUICK_BACKEND") << QByteArray("software") << true;
    QTest::newRow("older environment") << none << QByteArray("QMLSCENE_DEVICE") << QByteArray("softwarecontext") << true;
    QTest::newRow("other backend") << none << QByteArray("QT_QUICK_BACKEND") << QByteArray("openvg") << false;
    QTest::newRow("integration named") << software << QByteArray("QT_XCB_GL_INTEGRATION") << QByteArray("xcb_egl")
                                       << false;
}

void ApplicationRobustnessTest::openGlDriverKeptOutWhenScenesDrawInSoftware()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, keptOut);
    const auto environment = [&variable, &value](const char* name) { return name == variable ? value : QByteArray(); };
    QCOMPARE(SceneGraphBackend::drawsInSoftwareFromStart(arguments, environment), keptOut);
}

void ApplicationRobustnessTest::softwareWithoutAGpuOrOnAVirtualDisplay_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("gpu");
    // The X server's answer: 1 direct rendering, 0 none (Xvfb, Xvnc), -1 not to be asked.
    QTest::addColumn<int>("direct");
    QTest::addColumn<bool>("software");

    QTest::newRow("desktop with a GPU") << "xcb" << QByteArray(":0") << true << 1 << false;
    QTest::newRow("no GPU device (build machine)") << "xcb" << QByteArray(":0") << false << 1 << true;
    QTest::newRow("Xvfb on a machine with a GPU") << "xcb" << QByteArray(":99") << true << 0 << true;
    QTest::newRow("X server not reached") << "xcb" << QByteArray(":0") << true << -1 << false;
    QTest::newRow("remote X over ssh") << "xcb" << QByteArray("localhost:10.0") << true << 1 << true;
    QTest::newRow("X named by its socket") << "xcb" << QByteArray("unix:0.0") << true << 1 << false;
    QTest::newRow("Wayland without a GPU") << "wayland" << QByteArray() << false << -1 << true;
    QTest::newRow("Wayland with a GPU") << "wayland" << QByteArray() << true << -1 << false;
    QTest::newRow("offscreen (told by the platform)") << "offscreen" << QByteArray() << false << -1 << false;
}

void ApplicationRobustnessTest::softwareWithoutAGpuOrOnAVirtualDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QByteArray, display);
    QFETCH(bool, gpu);
    QFETCH(int, direct);
    QFETCH(bool, software);
    int serverAsked = 0;
    const SceneGraphBackend::Display machine{platform, display, [gpu] { return gpu; },
                                             [direct, &serverAsked]() -> std::optional<bool> {
                                                 ++serverAsked;
                                                 return direct < 0 ? std::nullopt : std::optional<bool>(direct == 1);
                                             }};
    const QString reason = SceneGraphBackend::softwareOnlyReason(machine);
    QCOMPARE(!reason.isEmpty(), software);
    // The X server is asked only when nothing cheaper told.
    QVERIFY(serverAsked <= (gpu && platform == "xcb" ? 1 : 0));

    // Told before the start: the platform loads no OpenGL driver, and no context is made.
    const auto noVariables = [](const char*) { return QByteArray(); };
    QCOMPARE(SceneGraphBackend::drawsInSoftwareFromStart({}, noVariables, [&reason] { return reason; }), software);
    int rendererAsked = 0;
    const auto renderer = [&rendererAsked] {
        ++rendererAsked;
        return QStringLiteral("Mesa Intel(R) UHD Graphics 620");
    };
    QCOMPARE(int(SceneGraphBackend::decide({}, QByteArray(), renderer, [&reason] { return reason; })),
             int(software ? SceneGraphBackend::Software : SceneGraphBackend::OpenGl));
    QCOMPARE(rendererAsked, software ? 0 : 1);
}

void ApplicationRobustnessTest::programStartsWithoutOpenGl()
{
    TestSupport::ProgramCopy copy(TEST_PROGRAM_DIR, TEST_PROGRAM, TEST_SHIPPED_SETTINGS);
    QVERIFY(copy.isValid());
    QVERIFY(copy.enableLogging());
    // The offscreen platform has no OpenGL of its own; with a display it may borrow one.
    QProcessEnvironment environment = copy.environment();
    environment.remove("QT_QUICK_BACKEND");
    environment.remove("DISPLAY");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(copy.program(), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(copy.logText().contains("Application initialization is complete")
                                 || program.state() == QProcess::NotRunning,
                             60000);
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(copy.logText().contains("Scenes draw in software (the offscreen platform has no OpenGL)"));
    program.kill();
    program.waitForFinished(30000);
}

void ApplicationRobustnessTest::sessionOpenedBeforeTheLastClosedReplacesItsObjects()
{
    signIn();
    const QPointer<QObject> mainWindow = m_App.mainWindow();
    const QPointer<QObject> windows = m_App.communicationsWindowManager();
    const QPointer<QObject> contactOnline = m_App.contactOnlinePlayer();
    const QPointer<QObject> presenceRequests = m_App.presenceRequestDialog();
    QVERIFY(mainWindow && windows && contactOnline && presenceRequests && m_App.providerFactory());

    m_App.cbSessionOpened(*m_App.session());
    QVERIFY(logs().contains("A session opened before the last one closed", 3));
    QVERIFY(!mainWindow && !windows && !contactOnline && !presenceRequests);
    QVERIFY(m_App.mainWindow() && m_App.communicationsWindowManager() && m_App.providerFactory());

    signOut();
    QVERIFY(!m_App.mainWindow());
}

// Settings that cannot be saved are told at the corner of the screen, once a sitting for each
// reason: a full disk again and again once, and another reason as well.
void ApplicationRobustnessTest::aFullDiskIsToldOncePerSitting()
{
    const auto shown = [] {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* notification = qobject_cast<Widgets::Notifications::Notification*>(widget);
            if (notification && notification->isVisible())
                texts << notification->text();
        }
        return texts;
    };
    QVERIFY(shown().isEmpty());
    const auto change = [](const QString& note) {
        Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
        settings.setValue("settings/note", note);
        settings.sync();
        return settings.status() == QSettings::NoError;
    };
    QVERIFY(change("written"));
    {
        // No room on the disk, for one change after another.
        TestSupport::FileSizeLimit full(0);
        QVERIFY(!change("the first change"));
        QVERIFY(!change("the second change"));
    }
    QTRY_COMPARE(shown().size(), 1);
    QVERIFY2(shown().first().startsWith("Your settings could not be saved: "), qPrintable(shown().first()));
    QVERIFY(shown().first().contains("The settings saved before are kept."));

    // A click puts it away; told once a sitting, a later failure shows nothing more.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Widgets::Notifications::Notification*>(widget) && widget->isVisible())
            QTest::mouseClick(widget, Qt::LeftButton);
    }
    QTRY_VERIFY(shown().isEmpty());
    {
        TestSupport::FileSizeLimit full(0);
        QVERIFY(!change("a later change"));
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(shown().isEmpty());
    // Another reason is another failure: the user hears of it too.
    emit Tesk::StoredFile::WriteFailures::instance()->failed(Kivo::Settings::filePathFor(Kivo::Settings::ApplicationSettings),
                                                             "Permission denied");
    QTRY_COMPARE(shown().size(), 1);
    QVERIFY2(shown().first().startsWith("Your settings could not be saved: Permission denied."), qPrintable(shown().first()));
    // On the disk, what was saved before.
    QFile saved(Kivo::Settings::filePathFor(Kivo::Settings::ApplicationSettings));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray kept = saved.readAll();
    QVERIFY(kept.contains("note=written") && !kept.contains("change"));
}

void ApplicationRobustnessTest::anAddinRepeatingARequestIsToldAsItsOtherLinesAre_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("presence");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("calls");
    // The first request sets the presence; each one after it finds it set.
    QTest::newRow("presence set again") << QByteArray("setpresence 2 :") << 10 << "already published" << 0 << 0;
    QTest::newRow("an emergency number called") << QByteArray("start 2 :addresses 1 :911") << -1
                                                << "Emergency call to 911 not placed" << 1 << 0;
    // The first request places the call; each one after it finds it going on.
    QTest::newRow("a call asked for again") << QByteArray("start 2 :addresses 1 :+15550133") << -1
                                            << "asked again for the call going on with +15550133" << 0 << 1;
}

// An add-in the user let in may repeat a request as fast as it likes: what the request has the
// client write is told as the add-in's other lines are, the first few a second and then a
// count, and a box it raises shows once while it is open.
void ApplicationRobustnessTest::anAddinRepeatingARequestIsToldAsItsOtherLinesAre()
{
    QFETCH(QByteArray, request);
    QFETCH(int, presence);
    QFETCH(QString, told);
    QFETCH(int, boxes);
    QFETCH(int, calls);
    if (!m_App.session())
        signIn();
    QLocalSocket addin;
    admitAddin(addin, "{repeating}");
    QByteArray answers;
    if (presence >= 0) {
        addin.write(request + '\n');
        QTRY_COMPARE(service().signedInAccount()->presence, presence);
    }
    logs().clear();
    QSignalSpy placed(&service(), &Kivo::Simulation::Service::outgoingCall);
    constexpr int Repeats = 200;
    QElapsedTimer repeating;
    repeating.start();
    // A question about a contact nobody has closes the burst: its answer comes once all is done.
    addin.write((request + '\n').repeated(Repeats) + "properties 424242\n");
    QTRY_VERIFY_WITH_TIMEOUT((answers += addin.readAll()).contains("contact 424242 "), 60000);
    const qint64 seconds = 1 + repeating.elapsed() / 1000;
    // The client's lines about add-ins: ten a second, whichever add-in they are about.
    constexpr int ToldASecond = 10;
    const int lines = logs().count(told);
    QVERIFY2(lines <= ToldASecond * seconds, qPrintable(QString("%1 lines in %2 s").arg(lines).arg(seconds)));
    const auto toldOrCounted = [&] {
        int count = logs().count(told);
        static const QRegularExpression leftOut(
            "^Client API: (\\d+) more lines about add-ins left out within a second$");
        for (const Tesk::Core::Logging::Record& record : logs().records()) {
            const QRegularExpressionMatch match = leftOut.match(record.text);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return count;
    };
    QTRY_VERIFY_WITH_TIMEOUT(toldOrCounted() >= Repeats - calls, 10000);
    QTRY_COMPARE(placed.count(), calls);
    QList<Dialogs::MessageWindow*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<Dialogs::MessageWindow*>(widget);
        if (box && box->isVisible() && box->windowTitle() == "Call Failed")
            shown.append(box);
    }
    QCOMPARE(shown.size(), boxes);
    for (Dialogs::MessageWindow* box : qAsConst(shown))
        box->close();
    for (const Kivo::MediaEngine::Call& call : m_App.session()->callController()->getCalls())
        call->close();
    QTRY_VERIFY(m_App.session()->callController()->getCalls().isEmpty());
}

void ApplicationRobustnessTest::admitAddin(QLocalSocket& addin, const QByteArray& uuid)
{
    static const char* const policy[] = {"settings/api_connection_no_confirmation",
                                         "settings/api_connection_accept_by_default"};
    for (const char* key : policy)
        Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(key, true);
    addin.connectToServer(QString::fromStdString(UserSockets::addinSocketPath().path));
    QVERIFY(addin.waitForConnected(5000));
    addin.write("hello 1 :" + uuid + " :1 2 :name :en :Requests :vendor :en :Marlowane%20Inc\n");
    QByteArray answers;
    QTRY_VERIFY((answers += addin.readAll()).contains("state 2"));
    for (const char* key : policy)
        Kivo::Settings(Kivo::Settings::ApplicationSettings).remove(key);
}

// An add-in the user let in asks for calls while a call is up, as fast as it likes: the user is
// asked once, in a question that waits without holding up anything else, the add-in hears at
// once what became of each request, and nothing piles up. Yes places the call it asked for.
void ApplicationRobustnessTest::anAddinAskingForCallsDuringACallRaisesOneQuestion()
{
    if (!m_App.session())
        signIn();
    Kivo::MediaEngine::CallControllerBase* calls = m_App.session()->callController();
    m_App.session()->commsSessionController()->createCall({"bob@demo.telvarion.net"}, false);
    QTRY_VERIFY(calls->activeCall());
    const auto hangUpAll = qScopeGuard([calls] {
        for (const Kivo::MediaEngine::Call& call : calls->getCalls())
            call->close();
    });
    QLocalSocket addin;
    admitAddin(addin, "{asking}");
    const auto questions = [] {
        QList<Dialogs::MessageWindow*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<Dialogs::MessageWindow*>(widget);
            if (box && box->isVisible() && box->windowTitle() == "Confirm Call")
                shown.append(box);
        }
        return shown;
    };
    // A question that ran an event loop of its own would keep the next requests, and this test,
    // inside it: such a loop is seen, and its question closed so that the test goes on.
    int nestedLoops = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        const int level = QThread::currentThread()->loopLevel();
        nestedLoops = qMax(nestedLoops, level);
        if (level > 0) {
            for (Dialogs::MessageWindow* box : questions())
                box->close();
        }
    });
    watch.start(20);
    const int windowsBefore = QApplication::topLevelWidgets().size();

    constexpr int Requests = 200;
    addin.write(QByteArray("start 2 :addresses 1 :+15550123\n").repeated(Requests));
    QByteArray answers;
    QTRY_COMPARE_WITH_TIMEOUT((answers += addin.readAll()).count("result "), Requests, 60000);
    QCOMPARE(nestedLoops, 0);
    // The first is asked about; each of the others hears that the user is asked already.
    QCOMPARE(answers.count("result 0\n"), 1);
    QCOMPARE(answers.count("result 8\n"), Requests - 1);
    QTRY_COMPARE(questions().size(), 1);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore + 1);
    QCOMPARE(calls->getCalls().size(), 1);

    Dialogs::MessageWindow* question = questions().first();
    auto* yes = question->dialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Yes);
    QTest::mouseClick(yes, Qt::LeftButton);
    QTRY_COMPARE(calls->getCalls().size(), 2);
    QCOMPARE(calls->getCalls().last()->getRemoteAddress(), QString("+15550123"));
    QTRY_VERIFY(questions().isEmpty());
    // The call that was up waits on hold.
    QTRY_COMPARE(calls->getCalls().first()->getCallState(), Kivo::MediaEngine::CallBasePtr::OnHold);
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<ApplicationRobustnessTest>(argc, argv);
}

#include "tst_application_robustness.moc"
