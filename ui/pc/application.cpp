/*
 * Runs the program's start-up and holds its process-wide services. The constructor builds the menu
 * actions and takes link arguments. initialize then works in order: it sets the program's
 * identity, migrates and locks the data folder, starts logging and crash reporting, prepares the
 * settings files, creates the engine client and wires its session signals to the login window,
 * tray, notifications and window manager, and finally shows the agreement or the login window. The
 * language is chosen twice: first a read-only guess from the installed translations for start-up
 * boxes, then the stored choice once the theme has loaded. Later slots answer menu actions, links
 * handed over by other starts, update and disclosure questions, and quit requests, which m_Quits
 * counts.
 */
#include "application.h"

#include "Utils/themed_style_sheet.h"

#include "libqml/components/mainwindow/main_window.h"
#include "libqml/window/qml_view.h"

#include "Dialogs/message_window.h"
#include "Dialogs/preferences_window.h"
#include "Providers/default_call_action_provider.h"
#include "Providers/factory.h"
#include "Providers/menu_action_provider.h"
#include "Utils/communications_window_manager.h"
#include "Utils/desktop_opener.h"
#include "Utils/external_service_verification.h"
#include "Utils/file_utils.h"
#include "Utils/help_interface.h"
#include "Utils/preferences_watcher.h"
#include "Utils/qobject_language_change.h"
#include "Utils/callto_handler.h"
#include "Utils/qomx_url_handler.h"
#include "Utils/scene_graph_backend.h"
#include "Utils/termination_signals.h"
#include "Utils/themes.h"
#include "Utils/url_protocol.h"
#include "Widgets/Notifications/notification_manager.h"
#include "common/connect_check.h"
#include "common/constants.h"
#include "common/logging.h"
#include "i18n.h"
#include "libqml/components/about/about.h"
#include "libqml/components/about/build_info.h"
#include "libqml/components/connector_notification/connector_notification.h"
#include "libqml/components/eula/eula_dialog.h"
#include "libqml/components/loginwindow/login_window.h"
#include "libqml/components/presencerequest/presence_request_dialog.h"
#include "libqml/items/qml_logger.h"
#include "libqml/register_qml_types.h"
#include "libqml/window/session_debug_window.h"
#include "tray.h"

#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Client.h>
#include <Kivo/ConfigContainer.h>
#include <Kivo/Configuration/BuiltinKey.h>
#include <Kivo/Settings.h>
#include <Kivo/Utils/CrashHandling/CrashReporter.h>
#include <Kivo/Utils/DesktopLauncher.h>
#include <Kivo/Utils/Path.h>
#include <Kivo/Utils/SystemInfo.h>
#include <LocalServer/request_log.h>
#include <Tesk/Bytes.h>
#include <Tesk/Core/Logging/ApacheLogger.h>
#include <Tesk/IniFormat.h>
#include <Tesk/StoredFile.h>

#include <QAction>
#include <QDateTime>
#include <QDesktopWidget>
#include <QScopedValueRollback>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QResource>
#include <QSettings>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTextStream>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

namespace MenuAction = Constants::MenuAction;
namespace Key = Constants::SettingsKey;

// The built-in identity, used only when application_name.txt cannot be read.
constexpr const char* BuiltinOrganizationName = "Dunmoor Networks LLC";
constexpr const char* BuiltinOrganizationDomain = "dunmoor.example";
constexpr const char* BuiltinApplicationName = "Kelvosta Hub";
// Name of the credentials file inside the data folder. migrateDataFolder also looks for it to
// recognise an older profile folder.
constexpr const char* CredentialsFile = "credentials.dat";
// The UI settings file that ships in the settings folder and is copied once into the data folder.
constexpr const char* UiSettingsFile = "application_setting.ini";

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

// For example, "C:/data" becomes "C:/data/", and a path that already ends in a slash comes back
// unchanged.
QString withSlash(QString path)
{
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

// Maps a Qt message type to a log level and writes the message to the Qt logger. Debug messages
// are logged at info level, and any other type, such as QtInfoMsg, is dropped.
void writeQtRecord(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    unsigned short level = 0;
    switch (type) {
    case QtDebugMsg:
        level = Common::Logging::Info;
        break;
    case QtWarningMsg:
        level = Common::Logging::Warning;
        break;
    case QtCriticalMsg:
        level = Common::Logging::Error;
        break;
    case QtFatalMsg:
        level = Common::Logging::Fatal;
        break;
    default:
        return;
    }
    // Qt leaves the file and function null when it records no context, so they become empty
    // strings before they reach the logger.
    Tesk::Core::Logging::ApacheLogger(context.file ? context.file : "", context.line,
                                      context.function ? context.function : "", level, Common::Logging::QtLogger)
        << message;
}

// The program ends on a fatal message; its text must survive whether or not the log runs:
// on stderr and in the crash record beside the log files.
[[noreturn]] void recordFatalAndAbort(const QMessageLogContext& context, const QString& message)
{
    // The line holds a timestamp, then " FATAL ", then "file.cpp:42 " when a file is known, then
    // "- " and the message, ending in a newline.
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + " FATAL ";
    if (context.file)
        line += QByteArray(context.file) + ':' + QByteArray::number(context.line) + ' ';
    line += "- " + message.toUtf8() + '\n';
    // The line is written with stdio and flushed at once, because abort follows and buffered
    // output would be lost.
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    const QString folder = Tesk::Core::Logging::ApacheLogger::logFolder();
    // Without a log folder there is no crash record, but stderr still has the line.
    if (!folder.isEmpty()) {
        QFile record(folder + QStringLiteral("/crash.log"));
        if (record.open(QIODevice::Append))
            record.write(line);
    }
    std::abort();
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // What Qt says while a peer's request that is not told is handled is that request's too.
    if (QCoreApplication::instance() && (LocalServer::RequestLog::telling() || type == QtFatalMsg)
        && !QML::Logger::handleMessage(&context, message))
        writeQtRecord(type, context, message);
    // Logged or not, a fatal message ends the process here, after its text reaches stderr and the
    // crash record.
    if (type == QtFatalMsg)
        recordFatalAndAbort(context, message);
}

// Installed while logging is off. Messages that are not fatal are dropped, and a fatal one still
// leaves its text and aborts.
void abortOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        recordFatalAndAbort(context, message);
}

// Start-up failures are the start-up sequence's records, whichever helper notices them.
void logStartupFailure(const char* file, int line, const char* text)
{
    // Every start-up failure is recorded at fatal level under the initialize function's name,
    // whichever line reports it.
    Tesk::Core::Logging::ApacheLogger(file, line, "Application::initialize", Common::Logging::Fatal,
                                      Common::Logging::AppLogger)
        << text;
}

// Logs the names of the ciphers this system's SSL configuration supports, one per line.
void log_SSL_TLS_SupportedCiphers()
{
    QSslSocket socket;
    QStringList names;
    for (const QSslCipher& cipher : QSslConfiguration::supportedCiphers())
        names.append(cipher.name());
    LOG_INFO << "Current system supports the following ciphers: \n" << names.join('\n');
}

} // namespace

Application::Application(int& argc, char** argv)
    : QtSingleApplication(Constants::SingleInstance::Id, argc, argv)
{
    // Every network access manager (the web pages', the address check's) starts Qt's network
    // bearer thread, whose generic engine polls the network interfaces every few seconds for
    // the whole run: nothing here asks it which network is up. Set before the first manager.
    if (!qEnvironmentVariableIsSet("QT_EXCLUDE_GENERIC_BEARER"))
        qputenv("QT_EXCLUDE_GENERIC_BEARER", "1");
    // The menu actions exist before anything else, because initialize hands them to the client,
    // the tray and the login window.
    createMenuProviderAndActions();

    const QStringList arguments = QCoreApplication::arguments();
    // An argument that starts with a link prefix becomes that kind's link, with the prefix cut off
    // and spaces trimmed. A later argument of the same kind replaces the earlier one, because each
    // call deletes or replaces the previous handler.
    for (const QString& argument : arguments) {
        if (argument.startsWith(Constants::UrlScheme::CalltoArgumentPrefix)) {
            setCalltoLink(argument.mid(int(qstrlen(Constants::UrlScheme::CalltoArgumentPrefix))).trimmed());
        } else if (argument.startsWith(Constants::UrlScheme::ArgumentPrefix)) {
            setQomxLink(argument.mid(int(qstrlen(Constants::UrlScheme::ArgumentPrefix))).trimmed());
        }
    }

    setApplicationVersion(QML::BuildInfo::versionNumbers());
    // Registers the session model's type name as a QObject pointer, so lookups by that name find a
    // registered type.
    qRegisterMetaType<QObject*>("Kivo::Sessions::SessionModel*");
}

Application::~Application()
{
    LOG_DEBUG << "Engine client exists: " << (m_Client ? "yes" : "no");

    // Translators are taken out of the application before the application itself goes away.
    for (const QPointer<QTranslator>& translator : qAsConst(m_Translators))
        QCoreApplication::removeTranslator(translator.data());

    // Helpers that use the client's objects are deleted first, then the login window, then the
    // client, then windows that may still refer to it.
    delete m_ProviderFactory;
    m_ProviderFactory = nullptr;
    delete m_CommunicationsWindowManager;
    m_CommunicationsWindowManager = nullptr;
    delete m_NotificationManager;
    m_NotificationManager = nullptr;
    delete m_Tray;
    m_Tray = nullptr;
    delete m_LoginWindow.data();
    const bool hadClient = m_Client != nullptr;
    delete m_Client;
    m_Client = nullptr;
    delete m_ConnectorNotification.data();
    delete m_SessionDebugWindow.data();
    // The language-change helper is destroyed only when a client was made, so a start that failed
    // before creating the client skips this step.
    if (hadClient)
        Utils::QObjectLanguageChange::destroy();

    // The call action provider and the two link handlers go last, before the shared QML engine is
    // released.
    delete m_DefaultCallActionProvider;
    m_DefaultCallActionProvider = nullptr;
    delete m_QomxUrlHandler;
    m_QomxUrlHandler = nullptr;
    delete m_CalltoHandler;
    m_CalltoHandler = nullptr;
    // The windows have gone: the QML engine goes while the application is still whole.
    QML::View::releaseSharedEngine();
}

void Application::setupApplicationInfo()
{
    // Three short lines.
    constexpr qint64 MaxIdentitySize = 64 * 1024;
    QByteArray identity;
    // Any result other than Read, including a file beyond the 64 KiB bound, falls back to the
    // built-in identity.
    if (Tesk::StoredFile::read(programFolder() + "/application_name.txt", MaxIdentitySize, identity)
        != Tesk::StoredFile::ReadResult::Read) {
        qDebug("Error opening application_name.txt: Using macros instead");
        QCoreApplication::setOrganizationName(BuiltinOrganizationName);
        QCoreApplication::setOrganizationDomain(BuiltinOrganizationDomain);
        QCoreApplication::setApplicationName(BuiltinApplicationName);
        return;
    }
    QTextStream stream(&identity, QIODevice::ReadOnly);
    stream.setCodec("UTF-8");
    // The lines are read as name, organization and domain, in that order. A missing line gives an
    // empty string.
    const QString name = stream.readLine().trimmed();
    const QString organization = stream.readLine().trimmed();
    const QString domain = stream.readLine().trimmed();
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setOrganizationDomain(domain);
    QCoreApplication::setApplicationName(name);
}

void Application::migrateDataFolder(const QString& dataPath)
{
    // Only a data folder that does not exist yet is filled, so an existing folder is never copied
    // over.
    const QDir dataDir(dataPath);
    if (dataDir.exists())
        return;
    const QString parent = QFileInfo(dataPath).absolutePath();
    // Searches the parent folder for another profile folder that holds the credentials file,
    // leaving out the new folder's own name.
    const QString oldFolder =
        Utils::File::findProfileFolder(parent, CredentialsFile, QStringList() << QFileInfo(dataPath).fileName());
    if (oldFolder.isEmpty())
        return;
    LOG_INFO << "Copying the data of " << oldFolder << " into " << dataPath;
    // The new folder is created before the copy, so the migration is skipped from the next start
    // on.
    QDir().mkpath(dataPath);
    Utils::File::cpDir(oldFolder, dataPath, QStringList() << ".txt");
}

void Application::prepareLogFolders(const QString& dataPath)
{
    // Both paths get a trailing slash before they are handed to the copy of the log configuration.
    const QString program = withSlash(programFolder());
    const QString data = withSlash(dataPath);
    QDir(data).mkpath("logs/dovive");
    QDir(data).mkpath("logs/zyn");
    // The data folder becomes the working folder, so relative paths used later resolve inside it.
    QDir::setCurrent(dataPath);
    Tesk::Core::Logging::ApacheLogger::CopyLogConfiguration(program, data);
}

// Three outcomes. Without a shipped file, nothing happens. An existing user file only gains the
// shipped simplified-SSL value, and only when it lacks that key and the shipped value is true.
// When there is no user file, it receives the whole shipped file, and the shipped file is then
// removed.
void Application::prepareUiSettingsFile(const QString& shippedFile, const QString& userFile, const QString& dataPath)
{
    using Tesk::StoredFile::ReadResult;
    QByteArray shipped;
    if (Tesk::StoredFile::read(shippedFile, Tesk::IniFormat::MaxFileSize, shipped) != ReadResult::Read)
        return;
    QByteArray user;
    const ReadResult userRead = Tesk::StoredFile::read(userFile, Tesk::IniFormat::MaxFileSize, user);
    // A user file that exists but cannot be read is left as it is rather than overwritten with the
    // shipped copy.
    if (userRead == ReadResult::Refused)
        return;
    if (userRead == ReadResult::Read) {
        QSettings::SettingsMap shippedValues;
        QSettings::SettingsMap userValues;
        Tesk::IniFormat::decode(shipped, shippedValues);
        Tesk::IniFormat::decode(user, userValues);
        // For example, shipped true and a user file without the key means the user file is written
        // again with true. A user value of false stays false, and a shipped false changes nothing.
        if (!userValues.contains(Key::SimplifiedSslHandling)
            && shippedValues.value(Key::SimplifiedSslHandling, false).toBool()) {
            userValues.insert(Key::SimplifiedSslHandling, true);
            Tesk::StoredFile::write(userFile, Tesk::IniFormat::encode(userValues));
        }
        return;
    }
    QDir().mkdir(dataPath);
    // The shipped copy goes only once the user's copy exists: a failed copy keeps it for
    // the next start.
    if (!Tesk::StoredFile::write(userFile, shipped)) {
        LOG_ERROR << "Cannot copy " << shippedFile << " to " << userFile;
        return;
    }
    QFile::remove(shippedFile);
}

QString Application::settingsFolder()
{
    const QString beside = programFolder() + "/settings/";
    // Falls back to the settings folder next to the program's parent folder when none lies beside
    // the program, without checking that this one exists. initialize checks it before use.
    return QDir(beside).exists() ? beside : programFolder() + "/../settings/";
}

QString Application::translationsFolder()
{
    const QString beside = programFolder() + "/translations";
    return QDir(beside).exists() ? beside : programFolder() + "/../translations";
}

// Always returns false, so callers can write return fail(...). The box shows translated texts,
// while the log keeps the untranslated one.
bool Application::fail(const char* caption, const char* text)
{
    Dialogs::MessageWindow::critical(QCoreApplication::applicationName() + ": " + tr(caption), tr(text),
                                     isAlwaysOnTop());
    logStartupFailure(__FILE__, __LINE__, text);
    return false;
}

void Application::reportHandOffFailure(const QString& message)
{
    // The refusal, when there is one, replaces the timeout sentence both on stderr and in the box.
    const QString refusal = handOverRefusal();
    for (const QString& line : handOverReport())
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    if (!refusal.isEmpty())
        std::fprintf(stderr, "%s\n", refusal.toLocal8Bit().constData());
    else
        std::fprintf(stderr, "An instance of the program is running but did not take \"%s\" within %d ms\n",
                     message.toLocal8Bit().constData(), Constants::SingleInstance::MessageTimeoutMs);
    // Started from the desktop's menu, nobody reads stderr. The box leaves out what was
    // handed over: a link of any length would have to be laid out.
    setupApplicationInfo();
    // The identity and the start language are set here so the box carries the program's name and
    // speaks the user's language.
    loadStartLanguage(Kivo::Utils::Path::writableDataPath());
    // For example, a 5000 ms timeout is shown as 5 seconds.
    const QString why = !refusal.isEmpty()
                            ? refusal
                            : tr("Another instance of the program is running but did not take what this start handed "
                                 "over within %1 seconds.")
                                  .arg(Constants::SingleInstance::MessageTimeoutMs / 1000);
    Dialogs::MessageWindow::critical(QCoreApplication::applicationName() + ": " + tr("Initialization Error"),
                                     (handOverReport() << why).join("\n\n"), isAlwaysOnTop());
}

bool Application::initialize()
{
    setupApplicationInfo();

    const QString dataPath = Kivo::Utils::Path::writableDataPath();
    // Migration runs before anything writes into the data folder, because it is skipped once that
    // folder exists.
    migrateDataFolder(dataPath);
    // Every box a start shows, also of one that ends before it stores the language, speaks
    // the user's.
    loadStartLanguage(dataPath);
    // Others may keep a second start from finding the running instance over the hand-off;
    // two instances on one data folder would spoil each other's files all the same.
    if (!lockFolder(dataPath)) {
        // The hand-off report and any missed hand-off go to stderr and to the log. The box puts
        // the folder refusal first.
        QStringList handOff = handOverReport();
        if (!handOffMissed().isEmpty())
            handOff << handOffMissed();
        for (const QString& line : handOff + QStringList{folderRefusal()}) {
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
            LOG_ERROR << line;
        }
        // Started from the desktop's menu, nobody reads stderr.
        Dialogs::MessageWindow::critical(QCoreApplication::applicationName() + ": " + tr("Initialization Error"),
                                         (QStringList{folderRefusal()} + handOff).join("\n\n"), isAlwaysOnTop());
        return false;
    }
    // Logging starts only after the folder lock, so a start that is kept out never writes into the
    // running instance's logs.
    prepareLogFolders(dataPath);
    applyLoggingSetting();
    // The hand-off's socket was set up before the log ran.
    for (const QString& line : handOverReport())
        LOG_WARNING << line;
    setupBreakpad();
    // Closing the last window does not end the program; quitting goes through quitProgram.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Before the first scene: the backend cannot change once one exists.
    Utils::SceneGraphBackend::choose(arguments());

    {
        // The cipher is keyed from the built-in key and handed to the client below, which uses it
        // with the credentials file.
        Tesk::Bytes key;
        key.Copy(Kivo::Configuration::BuiltinKey, Kivo::Configuration::BuiltinKeyLength);
        m_Blowfish.Initialize(key, Kivo::Configuration::BuiltinKeyMode);
    }

    Utils::UrlProtocol::setClientPathVariable();

    const QString settings = settingsFolder();
    // This runs before the settings paths are set, so settings read from the data folder already
    // contain the copied or merged file.
    prepareUiSettingsFile(programFolder() + "/settings/" + UiSettingsFile, dataPath + '/' + UiSettingsFile, dataPath);

    Kivo::Settings::setPath(Kivo::Settings::ApplicationSettings, dataPath);
    Kivo::Settings::setPath(Kivo::Settings::MediaSettings, dataPath);
    // The default settings folder must exist; without it, start-up ends with an error box.
    if (!QDir(settings).exists())
        return fail(QT_TR_NOOP("UI setting error"), QT_TR_NOOP("Couldn't find UI settings file"));
    Kivo::Settings::setPath(Kivo::Settings::DefaultSettings, settings);
    // Style settings come from the resources, which loadTheme registers further down.
    Kivo::Settings::setPath(Kivo::Settings::StyleSettings, ":/");

    auto* container = new Kivo::ConfigContainer(this);

    Kivo::Utils::SystemInfo::logSystemData();
    log_SSL_TLS_SupportedCiphers();

    m_Client = new Kivo::Client(m_MenuActionProvider->action(MenuAction::SignOut), m_MenuActionProvider->action(MenuAction::Exit),
                                programFolder());
    // These signals pass the application's logging requests straight on to the client's signals of
    // the same name.
    connect(this, SIGNAL(advancedLoggingEnabled(bool)), m_Client, SIGNAL(advancedLoggingEnabled(bool)));
    connect(this, SIGNAL(clearLogs()), m_Client, SIGNAL(clearLogs()));

    // The credentials file lives in the data folder and is used with the cipher set up above.
    if (!m_Client->Initialize(container, dataPath + '/' + CredentialsFile, &m_Blowfish))
        return fail(QT_TR_NOOP("Initialization Error"), QT_TR_NOOP("Initialization of the application failed!"));

    m_PreferencesWatcher = new Preferences::WatcherImpl(this);

    // A theme that fails has already shown its own box and log line, so fail is not called here.
    if (!loadTheme())
        return false;
    Utils::applyWidgetLook();
    QApplication::setWindowIcon(QIcon(":/app_icon.ico"));
    registerQmlTypes();

    // Session closing reaches the application, the window manager, the login window and the
    // notifications, each through its own connection.
    connect(m_Client, SIGNAL(sessionClosed(Kivo::Sessions::SessionManagerBase&)), this,
            SLOT(cbSessionClosed(Kivo::Sessions::SessionManagerBase&)));
    connect(m_Client, SIGNAL(sessionClosed(Kivo::Sessions::SessionManagerBase&)), &m_WindowManager,
            SLOT(cbSessionClosed()));
    connect(m_MenuActionProvider->action(MenuAction::SignOut), SIGNAL(triggered()), &m_WindowManager, SLOT(cbSigningOut()));
    connect(m_MenuActionProvider->action(MenuAction::Exit), SIGNAL(triggered()), &m_WindowManager, SLOT(cbSigningOut()));
    connect(m_Client, SIGNAL(quit()), this, SLOT(cbQuit()));
    connect(m_Client, SIGNAL(sessionOpened(Kivo::Sessions::SessionManagerBase&)), this,
            SLOT(cbSessionOpened(Kivo::Sessions::SessionManagerBase&)));
    connect(m_Client,
            SIGNAL(sessionError(Kivo::Sessions::SessionManagerBase*, Kivo::Sessions::SessionManagerBase::State,
                                Kivo::Sessions::SessionManagerBase::Error)),
            this,
            SLOT(cbSessionError(Kivo::Sessions::SessionManagerBase*, Kivo::Sessions::SessionManagerBase::State,
                                Kivo::Sessions::SessionManagerBase::Error)));
    connect(m_Client, SIGNAL(newVersionFound(bool, const QUrl&)), this, SLOT(newVersionFound(bool, const QUrl&)));
    connect(m_Client, SIGNAL(ensureUserSettingsDirExists(QDir&, const QString&)), this,
            SLOT(ensureUserSettingsDirExists(QDir&, const QString&)));

    m_ApiController = new Kivo::ApiProvider::Controller(this);
    m_ApiController->InitializeController();
    CHECKED_CONNECT(m_PreferencesWatcher, SIGNAL(preferencesChanged()), m_ApiController, SLOT(preferencesChanged()));

    // The client, the preferences watcher and the API controller exist by now, so
    // createLoginWindow makes all of its optional connections.
    m_LoginWindow = createLoginWindow();
    if (!m_LoginWindow)
        return fail(QT_TR_NOOP("Initialization error"), QT_TR_NOOP("Unable to initialize login window!"));

    m_Tray = new Tray(m_MenuActionProvider->action(MenuAction::SignOut), m_MenuActionProvider->action(MenuAction::Exit),
                      m_MenuActionProvider->action(MenuAction::About), m_MenuActionProvider->action(MenuAction::OpenApplication), this);

    // The notification manager is deleted in the destructor; it is cleared on session close, Sign
    // out and Exit.
    m_NotificationManager = new NotificationManager();
    connect(m_Client, SIGNAL(sessionClosed(Kivo::Sessions::SessionManagerBase&)), m_NotificationManager,
            SLOT(removeNotifications()));
    connect(m_MenuActionProvider->action(MenuAction::SignOut), SIGNAL(triggered()), m_NotificationManager,
            SLOT(removeNotifications()));
    connect(m_MenuActionProvider->action(MenuAction::Exit), SIGNAL(triggered()), m_NotificationManager,
            SLOT(removeNotifications()));

    // Queued: a write may fail on any thread, and before the notification can show.
    connect(Tesk::StoredFile::WriteFailures::instance(), &Tesk::StoredFile::WriteFailures::failed, this,
            &Application::tellUnsavedSettings, Qt::QueuedConnection);

    connect(QApplication::desktop(), SIGNAL(resized(int)), this, SLOT(screenResized(int)));

    // The full language choice comes after the theme, which brings the language list. It replaces
    // the translations that were loaded at the start.
    chooseLanguageAndLoadTranslators();

    connect(m_Client, SIGNAL(requestProxyCredentials(bool, const QString&, const QString&, bool, QObject*, const QString&)),
            this, SLOT(onRequestProxyCredentials(bool, const QString&, const QString&, bool, QObject*, const QString&)));
    connect(m_Client, SIGNAL(showDisclaimerDialog()), this, SLOT(onShowDisclaimerDialog()));
    connect(this, SIGNAL(disclaimerAccepted()), m_Client, SIGNAL(disclaimerAccepted()));
    connect(this, SIGNAL(disclaimerRejected()), m_Client, SIGNAL(disclaimerRejected()));

    Utils::UrlProtocol::registerQomxProtocol(true);

    // A new user accepts the agreement first; its answer shows the login window or exits.
    if (!Kivo::Settings(Kivo::Settings::ApplicationSettings).value(Key::EulaAccepted, false).toBool()
        && QML::EulaDialog::hasAgreement())
        showAgreement();
    else
        showLoginWindow(true);

    // Messages from later starts are connected only now, once the windows and handlers they act on
    // exist.
    connect(this, SIGNAL(messageReceived(const QString&)), this, SLOT(onMessageReceived(const QString&)));

    m_TerminationSignals = new Utils::TerminationSignals(this);
    // A termination signal then quits the program in the same way as the Exit action.
    connect(m_TerminationSignals, &Utils::TerminationSignals::received, this, &Application::quitOnSignal);

    LOG_INFO << "Application initialization is complete. User agent is: " << Kivo::Utils::userAgent();
    return true;
}

bool Application::loadTheme()
{
    const QString defaultTheme = Utils::Themes::defaultTheme();
    const QString active = Utils::Themes::themeNameFromPath(Utils::Themes::activeTheme());

    // The active theme's resources are tried first, then the default theme's. Start-up stops only
    // when neither can be registered.
    bool registered = false;
    const QString activePath = Utils::Themes::themeResourcesPath(active);
    if (!activePath.isEmpty())
        registered = QResource::registerResource(activePath);
    if (!registered) {
        const QString defaultPath = Utils::Themes::themeResourcesPath(defaultTheme);
        if (!defaultPath.isEmpty())
            registered = QResource::registerResource(defaultPath);
    }
    if (!registered) {
        Dialogs::MessageWindow::critical(
            QCoreApplication::applicationName() + ": " + tr("Theme Loading Error"),
            tr("Default theme not found. Please reinstall the client.\n Looked in %1 and %2")
                .arg(programFolder(), defaultTheme),
            isAlwaysOnTop());
        logStartupFailure(__FILE__, __LINE__, "Default theme not found.");
        return false;
    }
    // The active theme's name is stored even when only the default theme registered.
    Utils::Themes::setActiveTheme(active);
    return true;
}

// Returns the first non-empty candidate that is listed, trying the installer's language, then the
// stored one, then the system locale, then its first two letters. For example, with the
// installer's empty, stored "de", system "fr_CA" and listed en and fr: "de" and "fr_CA" are not
// listed but "fr" is, so "fr" wins. When nothing matches, the result is "en" even if "en" is not
// listed.
QString Application::chooseLanguage(const QString& installer, const QString& stored, const QString& systemLocale,
                                    const QStringList& listed)
{
    const QStringList candidates{installer, stored, systemLocale, systemLocale.left(2)};
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && listed.contains(candidate))
            return candidate;
    }
    return QStringLiteral("en");
}

namespace {

QString systemLocaleName()
{
    // The system's first UI language is passed through QLocale, so "fr-CA" comes out as "fr_CA".
    return QLocale(QLocale::system().uiLanguages().value(0)).name();
}

} // namespace

void Application::chooseLanguageAndLoadTranslators()
{
    I18N::loadLanguages();
    const QString systemLocale = systemLocaleName();
    LOG_INFO << "systemLocale: " << systemLocale;

    Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
    const QString stored = settings.value(Key::LanguageActive).toString();
    const QString language =
        chooseLanguage(I18N::getInstallerLanguage(), stored, systemLocale, I18N::languages().keys());
    LOG_INFO << "language: " << language;
    // The language is stored again when the choice differs or the key is absent, so a guessed
    // language becomes the user's stored choice.
    if (language != stored || !settings.contains(Key::LanguageActive))
        settings.setValue(Key::LanguageActive, language);
    loadTranslators(language);
}

void Application::loadStartLanguage(const QString& dataPath)
{
    // Read only: the settings of a start that is kept out are the running instance's.
    QByteArray contents;
    QSettings::SettingsMap values;
    if (Tesk::StoredFile::read(dataPath + '/' + UiSettingsFile, Tesk::IniFormat::MaxFileSize, contents)
        == Tesk::StoredFile::ReadResult::Read)
        Tesk::IniFormat::decode(contents, values);
    // The language list, and the installer's codes with it, come with the theme, which is not
    // there yet: the languages are those installed, as the preferences offer them.
    const QString folder = translationsFolder();
    QStringList installed;
    // A language counts as installed when its ui_<code>.qm file is in the translations folder. For
    // example, with only ui_de.qm present, the choice is de or falls back to en.
    for (const QString& code : QString::fromLatin1(I18N::AllowedCodes).split(',')) {
        if (QFile::exists(folder + "/ui_" + code + ".qm"))
            installed << code;
    }
    // There is no installer language at this point. The stored choice comes from the data folder's
    // UI settings file when that file can be read.
    loadTranslators(chooseLanguage(QString(), values.value(Key::LanguageActive).toString(), systemLocaleName(), installed));
}

void Application::loadTranslators(const QString& language)
{
    const QString folder = translationsFolder();
    // Three translators are used: the program's texts, the toolkit's texts and optional custom
    // texts. Each is kept per kind and loaded again when the language changes.
    loadTranslator(ProgramTexts, "ui_" + language, folder);
    loadTranslator(ToolkitTexts, "qt_" + language, folder);
    loadTranslator(CustomTexts, "ui_custom_" + language, folder);
}

void Application::loadTranslator(int kind, const QString& fileName, const QString& folder)
{
    QPointer<QTranslator> translator = m_Translators.value(kind);
    const bool exists = QFile::exists(folder + '/' + fileName + ".qm");
    // A custom translation with no file that was never loaded creates no translator. Once one
    // exists, it is loaded again even when the new language has no file.
    if (kind == CustomTexts && !exists && !translator)
        return;
    const bool created = !translator;
    if (created) {
        translator = new QTranslator(this);
        m_Translators.insert(kind, translator);
    }
    // A failed load is worth a warning only when the file is there. A missing program or toolkit
    // file just leaves those texts untranslated.
    if (!translator->load(fileName, folder) && exists)
        LOG_WARNING << "Cannot load the translation " << folder << '/' << fileName;
    // Installing announces the change; Qt announces a reload of an installed one itself.
    if (created)
        QCoreApplication::installTranslator(translator);
}

void Application::createMenuProviderAndActions()
{
    m_MenuActionProvider = Providers::MenuActionProvider::create(this);
    const Providers::MenuActionProvider* provider = m_MenuActionProvider;
    CHECKED_CONNECT(provider->action(MenuAction::About), SIGNAL(triggered()), SLOT(cbActionAbout()));
    // The help and emergency-address actions run queued, after the event that triggered them has
    // finished.
    CHECKED_CONNECT(provider->action(MenuAction::Help), SIGNAL(triggered()), SLOT(cbActionHelp()), Qt::QueuedConnection);
    CHECKED_CONNECT(provider->action(MenuAction::AddContact), SIGNAL(triggered()), SLOT(cbActionAddContact()));
    // Sign out and Exit both start the logout here. initialize and createLoginWindow add further
    // handlers to the same actions.
    CHECKED_CONNECT(provider->action(MenuAction::SignOut), SIGNAL(triggered()), SLOT(startingLogout()));
    CHECKED_CONNECT(provider->action(MenuAction::Exit), SIGNAL(triggered()), SLOT(startingLogout()));
    CHECKED_CONNECT(provider->action(MenuAction::Preferences), SIGNAL(triggered()), SLOT(cbActionPreferences()));
    CHECKED_CONNECT(provider->action(MenuAction::UpdateEmergencyAddress), SIGNAL(triggered()),
                    SLOT(cbActionUpdateEmergencyAddress()), Qt::QueuedConnection);
    // The texts are set once now; later language changes retranslate them in event().
    m_MenuActionProvider->retranslate();
}

QML::LoginWindow* Application::createLoginWindow()
{
    // The window has no parent and is deleted in the destructor. A scene that fails to load is
    // only logged, and the window is still returned.
    auto* window = new QML::LoginWindow(m_Client->getConfigContainer(), m_Client->getCredentialsManager(), nullptr);
    if (!window->activate())
        LOG_ERROR << "The login window's scene did not load";
    connect(window, SIGNAL(signin(const QString&, const QString&, const Kivo::Configuration::Config*, QString)), this,
            SLOT(signin(const QString&, const QString&, const Kivo::Configuration::Config*, const QString&)));
    QAction* signOut = m_MenuActionProvider->action(MenuAction::SignOut);
    QAction* exit = m_MenuActionProvider->action(MenuAction::Exit);
    connect(window, SIGNAL(signoutClicked()), signOut, SLOT(trigger()));
    connect(exit, SIGNAL(triggered()), window, SLOT(cbActionQuit()));
    // Closing the login window leaves it to the client to decide whether to quit.
    connect(window, SIGNAL(windowClosed()), m_Client, SLOT(maybeQuit()));
    connect(signOut, SIGNAL(triggered()), window, SLOT(cbActionSignout()));
    connect(m_Client, SIGNAL(sessionClosed(Kivo::Sessions::SessionManagerBase&)), window, SLOT(cbSessionClosed()));
    connect(m_Client,
            SIGNAL(sessionError(Kivo::Sessions::SessionManagerBase*, Kivo::Sessions::SessionManagerBase::State,
                                Kivo::Sessions::SessionManagerBase::Error)),
            window, SLOT(cbSessionClosed()));
    connect(m_Client,
            SIGNAL(sessionStateChange(Kivo::Sessions::SessionManagerBase*, Kivo::Sessions::SessionManagerBase::State)),
            window, SLOT(sessionStateChange(Kivo::Sessions::SessionManagerBase*, Kivo::Sessions::SessionManagerBase::State)));
    connect(window, SIGNAL(showHelpClicked()), this, SLOT(cbActionHelp()));
    // These connect only when their objects exist; initialize creates both before it calls this.
    if (m_PreferencesWatcher)
        connect(m_PreferencesWatcher, SIGNAL(preferencesChanged()), window, SLOT(preferencesChanged()));
    if (m_ApiController)
        CHECKED_CONNECT(m_ApiController, SIGNAL(showClientWindowCommand()), window, SLOT(showAndActivate()));
    return window;
}

void Application::prepareLoginWindow()
{
    if (m_LoginWindow && m_MenuActionProvider)
        m_LoginWindow->setPreferencesAction(m_MenuActionProvider->action(MenuAction::Preferences));
    if (m_MenuActionProvider)
        m_MenuActionProvider->signedIn(false);
}

void Application::showLoginWindow(bool tryAutoLogin)
{
    if (!m_LoginWindow) {
        LOG_ERROR << "m_LoginWindow is null";
        return;
    }
    prepareLoginWindow();
    m_LoginWindow->showLogin(tryAutoLogin, false);
    // Shortcuts are installed on the login window each time it is shown.
    m_MenuActionProvider->installShortcuts(m_LoginWindow);
}

void Application::showAgreement()
{
    QML::EulaDialog* agreement = QML::EulaDialog::instance();
    // UniqueConnection keeps repeated calls from answering one acceptance more than once.
    CHECKED_CONNECT(agreement, SIGNAL(licenceAccepted(bool)), SLOT(onLicenceAccepted(bool)),
                    Qt::UniqueConnection);
    agreement->showAndActivate();
}

void Application::setQomxLink(const QString& link)
{
    // The same link again (a second click) leaves its question where the user sees it.
    Utils::QomxUrlHandler* const asking = m_QomxUrlHandler ? m_QomxUrlHandler->asking() : nullptr;
    if (asking && asking->link() == link) {
        // Handed over again and again, it is told and brought forward once a burst.
        if (LocalServer::RequestLog::telling()) {
            LOG_INFO << "The link is here already; its question waits for an answer";
            asking->callQuestion()->activateWindow();
        }
        return;
    }
    // The new handler takes over from the old one before replacing it, and starts with the current
    // session, which is null while signed out.
    auto* handler = new Utils::QomxUrlHandler(link);
    handler->takePlaceOf(m_QomxUrlHandler);
    m_QomxUrlHandler = handler;
    m_QomxUrlHandler->initialize(m_Session);
}

void Application::setCalltoLink(const QString& link)
{
    // A question to call that shows is never swapped for another number under the user's
    // pointer: the new link is dropped and the question comes forward.
    Dialogs::MessageWindow* const asking = m_CalltoHandler ? m_CalltoHandler->callQuestion() : nullptr;
    if (asking && asking->isVisible()) {
        if (LocalServer::RequestLog::telling()) {
            LOG_INFO << "A question to call waits for an answer; the callto: link handed over now is dropped";
            asking->raise();
            asking->activateWindow();
        }
        return;
    }
    // The previous handler, along with any hidden question it holds, is deleted before the new
    // link gets its own handler.
    delete m_CalltoHandler;
    m_CalltoHandler = new Utils::CalltoHandler(link);
    m_CalltoHandler->initialize(m_Session);
}

QString Application::calltoNumber() const
{
    return m_CalltoHandler ? m_CalltoHandler->number() : QString();
}

QString Application::qomxLink() const
{
    return m_QomxUrlHandler ? m_QomxUrlHandler->link() : QString();
}

void Application::onMessageReceived(const QString& message)
{
    if (message.isEmpty())
        return;
    // The match ignores case because the message is lowered first. An open agreement is raised
    // before the login window.
    if (message.toLower().startsWith(Constants::SingleInstance::ActivateMessage)) {
        // An open agreement still stands between the user and the login window.
        if (m_MainWindow)
            m_MainWindow->showAndActivate();
        else if (QML::EulaDialog* agreement = QML::EulaDialog::existing())
            agreement->showAndActivate();
        else if (m_LoginWindow)
            m_LoginWindow->showAndActivate();
        return;
    }
    // Another process may hand over links as fast as it likes: the first a second is told.
    const LocalServer::RequestLog told(handOffSummary());
    static const QString separator = QStringLiteral("--");
    const QString calltoPrefix = Constants::UrlScheme::CalltoArgumentPrefix;
    const QString qomxPrefix = Constants::UrlScheme::ArgumentPrefix;
    // Each link takes the place of the one before, so only the last of each kind is acted on:
    // a message packed with links costs one hand-over, not one handler and log line a piece.
    QString callto;
    QString qomx;
    bool hasCallto = false;
    bool hasQomx = false;
    // The message is split at each "--". A piece runs from one separator to the next, so it starts
    // with "--", and a prefix matches only when it also starts with the separator. Text before the
    // first separator is ignored.
    int start = message.indexOf(separator);
    while (start >= 0) {
        const int next = message.indexOf(separator, start + separator.size());
        const QStringRef piece = next < 0 ? message.midRef(start) : message.midRef(start, next - start);
        if (piece.startsWith(calltoPrefix, Qt::CaseInsensitive)) {
            callto = piece.mid(calltoPrefix.size()).trimmed().toString();
            hasCallto = true;
        } else if (piece.startsWith(qomxPrefix, Qt::CaseInsensitive)) {
            qomx = piece.mid(qomxPrefix.size()).trimmed().toString();
            hasQomx = true;
        }
        start = next;
    }
    // Callto is handled before qomx, each at most once, with the last link of its kind.
    if (hasCallto)
        setCalltoLink(callto);
    if (hasQomx)
        setQomxLink(qomx);
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // On a language change, each object that holds translated texts is told, and those created
        // late are checked for null first.
        m_MenuActionProvider->retranslate();
        if (m_ApiController)
            m_ApiController->languageChanged();
        if (m_DefaultCallActionProvider)
            m_DefaultCallActionProvider->retranslate();
        if (m_Tray)
            m_Tray->updateToolTip();
    } else if (event->type() == QEvent::StyleChange) {
        if (m_Tray)
            m_Tray->updateIcon();
    }
    return QtSingleApplication::event(event);
}

QML::LoginWindow* Application::loginWindow() const
{
    return m_LoginWindow;
}

const Kivo::Configuration::Config* Application::config() const
{
    // Null until initialize has created the client.
    return m_Client ? m_Client->getConfig() : nullptr;
}

void Application::applyLoggingSetting()
{
    const Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
    enableBasicLogging(settings.value(Key::LoggingEnabled, false).toBool());
}

void Application::enableBasicLogging(bool on)
{
    const bool stored = Kivo::Settings(Kivo::Settings::ApplicationSettings).value(Key::LoggingEnabled, false).toBool();
    // Logging restarts only when the caller asks for it and the stored setting also allows it.
    // Otherwise, when Stop reports true, the handler that only aborts on fatal messages takes
    // over; a false result leaves the handler as it was.
    if (on && stored) {
        Tesk::Core::Logging::ApacheLogger::ReStart();
        qInstallMessageHandler(qtMessageHandler);
    } else if (Tesk::Core::Logging::ApacheLogger::Stop()) {
        qInstallMessageHandler(abortOnFatal);
    }
}

void Application::enableAdvancedLogging(bool on)
{
    emit advancedLoggingEnabled(on);
}

void Application::setupBreakpad()
{
    // The reporter is created with the application as parent even when crash reporting then turns
    // out to be unavailable.
    auto* reporter = new Kivo::Utils::CrashHandling::CrashReporter(this);
    const QString reporterProgram = programFolder() + "/crashreporter.exe";
    const QFileInfo reporterInfo(reporterProgram);
    // The reporter program must exist beside the program and be executable, or no exception
    // handler is installed.
    if (!reporterInfo.exists() || !reporterInfo.isExecutable()) {
        LOG_ERROR << "Unable to find crash reporting application. Crash reporting will be unavailable.";
        return;
    }
    reporter->setCrashReporterExe(reporterProgram);
    // A restart repeats the current arguments without the program's name.
    reporter->setRestartOptions(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    reporter->setBuildVersion(QML::BuildInfo::versionNumbers());
    if (!reporter->installExceptionHandler(programFolder() + "/QomxCrashService.exe", QString()))
        LOG_ERROR << "Unable to setup Breakpad exception handler. Crash reporting will be unavailable.";
}

void Application::openLogFolder()
{
    Utils::DesktopOpener::open(QUrl::fromLocalFile(Kivo::Utils::Path::writableDataPath() + "/logs"), tr("Logging"));
}

void Application::deleteLogFiles()
{
    // An empty data path skips the clearing, but the clearLogs signal is still emitted.
    const QString path = Kivo::Utils::Path::writableDataPath();
    if (!path.isEmpty()) {
        if (QDir(path).exists()) {
            // Matches prepareLogFolders, which also made the data folder the working folder.
            QDir::setCurrent(path);
            const Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
            // The logs start again after clearing when either basic or XMPP logging is on.
            const bool restart = settings.value(Key::LoggingEnabled, false).toBool()
                || settings.value(Key::XmppLoggingEnabled, false).toBool();
            Tesk::Core::Logging::ApacheLogger::clearLogs(restart);
            if (m_ApiController)
                m_ApiController->clearLogs();
            LOG_INFO << "Log files removed. Starting over!!!";
        } else {
            LOG_ERROR << "Failed to locate directory " << path;
        }
    }
    emit clearLogs();
}

void Application::cbActionAbout()
{
    // Created once without a parent and then reused; each call shows and raises it.
    if (!m_AboutWindow)
        m_AboutWindow = new QML::About(isAlwaysOnTop(), nullptr);
    m_AboutWindow->show();
    m_AboutWindow->raise();
}

void Application::cbActionAddContact()
{
    if (m_ProviderFactory)
        m_ProviderFactory->showContactCard(false, nullptr, false);
}

void Application::cbActionHelp()
{
    // The login window's link names its window; F1 asks the window in front, which has no help
    // of its own when it is no help window, and with no window in front there is none to ask.
    auto* window = qobject_cast<Utils::HelpInterface*>(sender());
    if (!window)
        window = qobject_cast<Utils::HelpInterface*>(QApplication::activeWindow());
    if (window)
        Utils::HelpInterface::openHelp(window->helpContext());
}

void Application::cbActionPreferences()
{
    // The tab comes from the sending action's property and is cleared, so the next trigger opens
    // the first tab. It is used only when the window is created, not for a window that is already
    // open.
    int page = 0;
    if (QObject* origin = sender()) {
        page = origin->property(Constants::ActionProperty::Tab).toInt();
        origin->setProperty(Constants::ActionProperty::Tab, QVariant());
    }
    if (!m_PreferencesWindow) {
        m_PreferencesWindow = Dialogs::PreferencesWindow::create(
            m_PreferencesWatcher, m_Session, &m_Translators, page,
            m_ApiController ? m_ApiController->getModel(Kivo::ApiProvider::AllConnectors) : nullptr, isAlwaysOnTop(),
            nullptr);
        if (m_LoginWindow)
            connect(m_LoginWindow, SIGNAL(signin(const QString&, const QString&, const Kivo::Configuration::Config*)),
                    m_PreferencesWindow, SLOT(close()));
    }
    // showNormal also restores a minimized preferences window.
    m_PreferencesWindow->showNormal();
    m_PreferencesWindow->activateWindow();
    m_PreferencesWindow->raise();
}

void Application::cbActionUpdateEmergencyAddress()
{
    // The verification and the address belong to the signed-in session.
    if (!m_Session)
        return;
    if (m_ExternalServiceVerification) {
        LOG_INFO << "Updating of emergency address started from actions menu";
        // Marks the update as the user's, so a later failure does not sign the user out.
        m_EmergencyAddressUpdateByUser = true;
        m_ExternalServiceVerification->update();
        return;
    }
    // Without the address verification of the session the configured page opens.
    const Kivo::Configuration::Config* configuration = m_Session->getConfig();
    if (!configuration)
        return;
    const QString address = configuration->value(420).toString();
    LOG_INFO << "Opening address in default browser: " << address;
    // An address without a scheme is a page shipped with the program.
    Utils::DesktopOpener::open(Kivo::Utils::Path::programPage(address), tr("Update Emergency Address"));
}

void Application::cbUpdateEmergencyAddressFailed()
{
    // Only an update the program started on its own signs the user out when it fails.
    if (m_EmergencyAddressUpdateByUser)
        return;
    LOG_INFO << "Updating of emergency address canceled and action not started by user, throwing the user away";
    if (QAction* signOut = m_MenuActionProvider->action(MenuAction::SignOut))
        signOut->activate(QAction::Trigger);
}

void Application::cbAlwaysOnTop()
{
    // Passes the current stay-on-top choice to the presence dialog and to the windows the factory
    // made.
    const bool onTop = isAlwaysOnTop();
    if (QML::PresenceRequestDialog* dialog = presenceRequestDialog())
        dialog->setAlwaysOnTop(onTop);
    if (m_ProviderFactory)
        m_ProviderFactory->setAlwaysOnTop(onTop);
}

void Application::quitOnSignal(int signal)
{
    LOG_INFO << "Quitting on " << Utils::TerminationSignals::name(signal) << " as Exit does";
    QAction* exit = m_MenuActionProvider->action(MenuAction::Exit);
    // Exit is triggered when enabled, so a signal quits through the same logout path as the menu.
    // Otherwise the program quits at once.
    if (exit && exit->isEnabled())
        exit->trigger();
    else
        quitProgram();
}

void Application::tellUnsavedSettings(const QString& path, const QString& reason)
{
    // Every file is in the log; the user hears of each reason once, not at each setting changed,
    // and a reason the user has not heard of yet is not hidden behind the one told.
    if (m_UnsavedReasonsTold.contains(reason) || !m_NotificationManager)
        return;
    // Each reason is remembered for the whole run, so a second file failing for the same reason is
    // only logged.
    m_UnsavedReasonsTold.insert(reason);
    LOG_WARNING << "Telling the user that " << path << " could not be saved";
    m_NotificationManager->addNotification(
        tr("Your settings could not be saved: %1. The settings saved before are kept.").arg(reason));
}

void Application::cbQuit()
{
    quitProgram();
}

void Application::quitProgram()
{
    // Counts quits so that code waiting on a question in its own loop can tell a quit from the
    // user's answer; see onShowDisclaimerDialog.
    ++m_Quits;
    QCoreApplication::quit();
}

void Application::screenResized(int)
{
    // The main window follows the screen size; signed out there is nothing to resize.
    QML::MainWindow* main = mainWindow();
    // The primary screen's size is used, and the screen number passed in is ignored.
    if (!main || !main->view() || !main->view()->rootObject())
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    main->screenResized(size.width(), size.height());
}

void Application::ensureUserSettingsDirExists(QDir& dir, const QString& name)
{
    // The caller's dir, m_DataDir and the user settings path all point to this user's folder. The
    // folder is not created here.
    const QString path = Kivo::Utils::Path::writableDataPath() + '/' + name;
    m_DataDir.setPath(path);
    dir.setPath(path);
    Kivo::Settings::setPath(Kivo::Settings::UserSettings, path);
}

void Application::newVersionFound(bool mandatory, const QUrl& location)
{
    // The service may announce it again while the question waits for its answer: the open
    // question takes the announcement, and a mandatory one declined as optional asks again once
    // answered, instead of a question in the event loop of each one before.
    if (m_AskingAboutNewVersion) {
        LOG_INFO << "A new version is announced again while its question waits for an answer";
        m_NewVersionMandatory = m_NewVersionMandatory || mandatory;
        m_NewVersionUrl = location;
        return;
    }
    // The flag is reset on every return, including the one after quitting from inside the loop.
    const QScopedValueRollback<bool> asking(m_AskingAboutNewVersion, true);
    m_NewVersionMandatory = mandatory;
    m_NewVersionUrl = location;
    const QString name = QCoreApplication::applicationName();
    for (;;) {
        // The state is read before asking, because a repeated announcement may make it mandatory
        // while the question shows. For example, the optional question is shown, a mandatory
        // version is announced meanwhile and the user says No: the loop asks again as mandatory,
        // and a No to that quits.
        const bool askedMandatory = m_NewVersionMandatory;
        const bool accepted = askedMandatory
            ? Dialogs::MessageWindow::question(tr("New Mandatory Version Available"),
                                               tr("New mandatory version available. You have to update in order to "
                                                  "continue using the application."),
                                               true, isAlwaysOnTop(), QDialogButtonBox::Yes | QDialogButtonBox::Close)
            : Dialogs::MessageWindow::question(tr("New Version Available"),
                                               tr("New version available, would you like to upgrade now?"), true,
                                               isAlwaysOnTop(), QDialogButtonBox::Yes | QDialogButtonBox::No);
        if (accepted)
            break;
        if (askedMandatory) {
            quitProgram();
            return;
        }
        if (!m_NewVersionMandatory)
            return;
    }
    // The location opened is the latest one announced, even if it arrived while the question was
    // open.
    const QUrl url = m_NewVersionUrl;
    Dialogs::MessageWindow::information(
        tr("New Version"),
        tr("A new version is available and must be installed to proceed. Select OK to shut down %1 and download the "
           "new version. After the download is complete, please install the new version.")
            .arg(name),
        isAlwaysOnTop());
    // The program ends once the desktop's opener has answered, which it does within a few
    // seconds whatever it goes on to do, so that a failure can still be told.
    Kivo::Utils::DesktopLauncher::open(url, this, [this, url](bool opened) {
        if (!opened) {
            Dialogs::MessageWindow::information(
                tr("Error Downloading New Version"),
                tr("Failed to launch default web browser with the following address: %1")
                    .arg(url.toString(QUrl::RemoveUserInfo)),
                isAlwaysOnTop());
        }
        quitProgram();
    });
}

void Application::onShowDisclaimerDialog()
{
    const Kivo::Configuration::Config* configuration = config();
    QString mode;
    if (!configuration)
        LOG_INFO << "Config is NULL";
    else
        mode = configuration->value(397).toString();
    const QDialogButtonBox::StandardButtons buttons =
        mode == "disabled" ? QDialogButtonBox::Ok : QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    const int quitsBefore = m_Quits;
    const int accepted = Dialogs::MessageWindow::question(
        tr("E911 Disclosure"),
        tr("WARNING: Do not use your soft phone to dial 911 except from your registered physical location. Use at a "
           "location other than the registered physical location may route 911 calls to an incorrect 911 dispatch "
           "center, potentially delaying or preventing emergency services. It is recommended that you maintain "
           "alternative access to 911 services."),
        true, isAlwaysOnTop(), buttons);
    if (accepted) {
        emit disclaimerAccepted();
        return;
    }
    // A quit while it asks (Exit, a termination signal, a refused mandatory version) closes the
    // question unanswered: that is not the user's refusal, and nothing is opened for a user who
    // is leaving.
    if (m_Quits != quitsBefore) {
        LOG_INFO << "Emergency-call disclosure closed unanswered: the program is quitting";
        return;
    }
    // Without a configuration there is no page to open.
    const QUrl page = configuration ? Kivo::Utils::Path::programPage(configuration->value(398).toString()) : QUrl();
    // Any mode but "exit" opens the page, reports the refusal and keeps the program running.
    if (mode != "exit") {
        if (configuration)
            Utils::DesktopOpener::open(page, tr("E911 Disclosure"));
        emit disclaimerRejected();
        return;
    }
    // In the exit mode without a configuration, the program quits at once with no page to open.
    if (!configuration) {
        quitProgram();
        return;
    }
    // The program ends once the desktop's opener has answered, which it does within a few
    // seconds whatever it goes on to do, so that a failure can still be told.
    Kivo::Utils::DesktopLauncher::open(page, this, [this, page](bool opened) {
        if (!opened) {
            Dialogs::MessageWindow::information(
                tr("E911 Disclosure"),
                Utils::DesktopOpener::unopenedText(page).arg(Utils::DesktopOpener::place(page)), isAlwaysOnTop());
        }
        quitProgram();
    });
}
