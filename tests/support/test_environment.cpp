/*
 * Gives each test a data folder and settings paths of its own, and turns stray QML warnings into
 * failures. Environment sets the data path variable and clears the settings paths, and puts both
 * back when it goes. Its QmlWarningGuard installs failOnQmlWarning, which hands every message to
 * the handler it replaced. While a test function runs, it fails that test for a QML warning not
 * announced through expect(). The announced patterns sit in one list shared by all guards.
 */
#include "support/test_environment.h"

#include <Kivo/Settings.h>
#include <Kivo/Utils/DesktopLauncher.h>
#include <Kivo/Utils/Path.h>

#include <QDesktopServices>
#include <QRegularExpression>
#include <QTest>

namespace TestSupport {

namespace {

QtMessageHandler previousHandler = nullptr;
QList<QRegularExpression> expectedWarnings;

bool takeExpectation(const QString& message)
{
    for (int i = 0; i < expectedWarnings.size(); ++i) {
        if (expectedWarnings.at(i).match(message).hasMatch()) {
            expectedWarnings.removeAt(i);
            return true;
        }
    }
    return false;
}

void failOnQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // QtTest's own handler first: it prints the message and knows about ignoreMessage().
    if (previousHandler)
        previousHandler(type, context, message);
    if (!QmlWarningGuard::isQmlWarning(type, context, message) || takeExpectation(message))
        return;
    // With no test function running there is nothing to fail; the handler above has still printed
    // the warning.
    if (QTest::currentTestFunction()) {
        const QByteArray text = "QML warning: " + message.toUtf8();
        QTest::qFail(text.constData(), context.file ? context.file : __FILE__,
                     context.file ? context.line : __LINE__);
    }
}

void resetSettingsPaths()
{
    // Every settings type gets an empty path, both when the data variable changes and when it is
    // put back, so the settings files follow whichever data folder is in force.
    for (int type = 0; type < Kivo::Settings::SettingsTypeCount; ++type)
        Kivo::Settings::setPath(static_cast<Kivo::Settings::SettingsType>(type), QString());
}

} // namespace

void keepOffTheDesktop()
{
    Kivo::Utils::DesktopLauncher::setOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

QmlWarningGuard::QmlWarningGuard()
    : m_Previous(qInstallMessageHandler(failOnQmlWarning))
{
    // Guards may nest; only the outermost one remembers the handler to chain to.
    if (m_Previous != failOnQmlWarning)
        previousHandler = m_Previous;
}

QmlWarningGuard::~QmlWarningGuard()
{
    // An inner guard puts back failOnQmlWarning and leaves the shared list alone. Only the
    // outermost guard reports the patterns that never matched and empties the list for the next
    // test.
    qInstallMessageHandler(m_Previous);
    if (m_Previous == failOnQmlWarning)
        return;
    previousHandler = nullptr;
    for (const QRegularExpression& pattern : qAsConst(expectedWarnings)) {
        const QByteArray text = "expected QML warning did not come: " + pattern.pattern().toUtf8();
        QTest::qFail(text.constData(), __FILE__, __LINE__);
    }
    expectedWarnings.clear();
}

void QmlWarningGuard::expect(const QRegularExpression& pattern)
{
    expectedWarnings.append(pattern);
}

bool QmlWarningGuard::isQmlWarning(QtMsgType type, const QMessageLogContext& context,
                                   const QString& message)
{
    // Debug and info messages never count. For example, a warning "qrc:/Main.qml:12: TypeError: x"
    // matches both patterns, while a C++ warning "Cannot open file" matches neither.
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return false;
    if (context.file && QByteArray(context.file).endsWith(".qml"))
        return true;
    static const QRegularExpression qmlLocation(
        QStringLiteral("(qrc:/|file:/\\S*\\.qml|\\.qml:\\d+|\\.js:\\d+)"));
    static const QRegularExpression qmlError(QStringLiteral(
        "^QML |QQmlComponent|QDeclarativeComponent|Component is not ready|ReferenceError|"
        "TypeError|Cannot assign|Unable to assign|is not a type|module \".*\" is not installed"));
    return qmlLocation.match(message).hasMatch() || qmlError.match(message).hasMatch();
}

Environment::Environment()
    : Environment(QString())
{
}

Environment::Environment(const QString& dataPath)
    : m_DataPath(dataPath)
    , m_PreviousDataPath(qgetenv(Kivo::Utils::Path::DataPathVariable))
    , m_HadDataPath(qEnvironmentVariableIsSet(Kivo::Utils::Path::DataPathVariable))
{
    if (m_DataPath.isEmpty()) {
        m_DataFolder = std::make_unique<QTemporaryDir>();
        // qFatal ends the process: without a data folder of its own, no test can run apart from
        // the others.
        if (!m_DataFolder->isValid())
            qFatal("no temporary data folder: %s", qPrintable(m_DataFolder->errorString()));
        m_DataPath = m_DataFolder->path();
    }
    qputenv(Kivo::Utils::Path::DataPathVariable, m_DataPath.toUtf8());
    resetSettingsPaths();
}

Environment::~Environment()
{
    resetSettingsPaths();
    if (m_HadDataPath)
        qputenv(Kivo::Utils::Path::DataPathVariable, m_PreviousDataPath);
    else
        qunsetenv(Kivo::Utils::Path::DataPathVariable);
}

QString Environment::dataPath() const
{
    return m_DataPath;
}

Tesk::Core::Logging::RecordCapture& Environment::logs()
{
    return m_Logs;
}

void Environment::expectQmlWarning(const QRegularExpression& pattern)
{
    QmlWarningGuard::expect(pattern);
}

} // namespace TestSupport
