#include "support/application_test.h"

#include "Providers/menu_action_provider.h"
#include "common/constants.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/components/mainwindow/main_window.h"
#include "libqml/utils/style.h"

#include "support/config_patch.h"
#include "support/fake_secret_store.h"

#include <Kivo/Client.h>
#include <Kivo/ConfigContainer.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <LocalServer/repeated_line.h>

#include <QAction>
#include <QSettings>
#include <QApplication>
#include <QRegularExpression>
#include <QTimer>

// Resources of a static library are initialised by name, and never from inside a namespace.
static void initUiResources()
{
    Q_INIT_RESOURCE(telvarion_ui);
}

namespace TestSupport {

ApplicationTest::ApplicationTest(Application& app, Environment& environment)
    : m_App(app)
    , m_Environment(environment)
{
}

ApplicationTest::~ApplicationTest() = default;

void ApplicationTest::initTestCase()
{
    QVERIFY(m_App.initialize());
    // The demo's colleagues take their time to answer; a test that follows them (the
    // journey) lets them, the others have the far end answer at once.
    Kivo::Simulation::Control(service()).setColleaguesActive(false);
    // The demo service asks for the emergency-calling disclosure, a modal question, at each
    // sign-in; a test that answers it (the journey) asks for it again.
    m_NoDisclosure = std::make_unique<ConfigPatch>(m_App.client()->getConfigContainer()->currentConfig(),
                                                   QHash<int, QVariant>{{Kivo::Client::DisclosureModeItem, QString()}});
    // The test framework and the application install their own message handlers after the
    // environment's guard: guard again on top of both so QML warnings still fail the run.
    m_QmlWarnings = std::make_unique<QmlWarningGuard>();
}

void ApplicationTest::cleanupTestCase()
{
    m_NoDisclosure.reset();
    m_QmlWarnings.reset();
}

void ApplicationTest::signIn(const QString& user, const QString& password)
{
    QML::LoginWindow* login = m_App.loginWindow();
    QVERIFY(login);
    login->setUsername(user);
    login->setPassword(password);
    login->onSigninClicked();
    QTRY_VERIFY(m_App.mainWindow() && m_App.mainWindow()->isVisible());
}

void ApplicationTest::signOut()
{
    m_App.menuActionProvider()->action(Constants::MenuAction::SignOut)->trigger();
    waitUntilSignedOut();
}

void ApplicationTest::waitUntilSignedOut()
{
    QTRY_VERIFY(!m_App.session() && !service().isSignedIn());
    QTRY_VERIFY(m_App.loginWindow());
}

Kivo::Simulation::Service& ApplicationTest::service()
{
    return Kivo::Simulation::Service::shared();
}

Tesk::Core::Logging::RecordCapture& ApplicationTest::logs()
{
    return m_Environment.logs();
}

void ApplicationTest::waitUntilHandOffsAreTold()
{
    // The summary of the single-instance socket, the application's only one of its own.
    const QList<LocalServer::RepeatedLine*> summaries =
        m_App.findChildren<LocalServer::RepeatedLine*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(summaries.size(), 1);
    const QTimer* const second = summaries.first()->findChild<QTimer*>();
    QVERIFY(second);
    QTRY_VERIFY_WITH_TIMEOUT(!second->isActive(), 10000);
}

int ApplicationTest::handOffsLeftOut()
{
    static const QRegularExpression leftOut("^(\\d+) more single-instance messages within a second left out of the log$");
    int count = 0;
    for (const Tesk::Core::Logging::Record& record : logs().records()) {
        const QRegularExpressionMatch match = leftOut.match(record.text);
        count += match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    return count;
}

int ApplicationTest::timesBroughtForward(QWidget* window, const QString& message, int times)
{
    class Activations : public QObject
    {
    public:
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::WindowActivate;
            return false;
        }
    } activations;
    window->installEventFilter(&activations);
    QWidget* const main = m_App.mainWindow();
    for (int i = 0; i < times; ++i) {
        main->activateWindow();
        if (!QTest::qWaitFor([main] { return QApplication::activeWindow() == main; }))
            break;
        emit m_App.messageReceived(message);
    }
    QCoreApplication::processEvents();
    window->removeEventFilter(&activations);
    return activations.count;
}

QString ApplicationTest::dataPath() const
{
    return m_Environment.dataPath();
}

ApplicationRun::Home::Home()
{
    qputenv("XDG_CONFIG_HOME", (folder.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (folder.path() + "/data").toUtf8());
    qputenv("TELVARION_REGISTRY_FILE", (folder.path() + "/registry.ini").toUtf8());
    // The single-instance socket of this run, apart from any other program's: the folder is
    // this user's alone, as a runtime folder is.
    qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
}

ApplicationRun::DataFolder::DataFolder(Environment& environment, User user)
{
    FileSecretStore::install(environment.dataPath() + "/secrets.ini");
    if (user == User::Returning) {
        QSettings settings(environment.dataPath() + '/' + Kivo::Settings::fileNameFor(Kivo::Settings::ApplicationSettings),
                           QSettings::IniFormat);
        settings.setValue(Constants::SettingsKey::EulaAccepted, true);
    }
}

ApplicationRun::ApplicationRun(int& argc, char** argv, User user, const QString& dataPath)
    : m_Environment(dataPath)
    , m_DataFolder(m_Environment, user)
    , m_Application(argc, argv)
{
    initUiResources();
    // The scenes read the style until the application's windows are gone.
    new QML::Style(&m_Application);
}

} // namespace TestSupport
