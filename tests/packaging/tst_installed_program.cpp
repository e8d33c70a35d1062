#include "Polyphone/supported_phones.h"
#include "support/program_copy.h"

#include <Kivo/ApiProvider/ConnectorData.h>
#include <Kivo/ApiProvider/Controller.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Service.h>
#include <UserSockets/user_sockets.h>

#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <cstdio>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* DesktopId = "com.marlowane.Telvarion";

// The output of a tool that had to end well, or why it did not. A tool that hangs is ended by
// the test's time limit: packing the build takes minutes on a busy machine under the
// sanitizers, whose programs are several times as large.
QString run(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        *exitCode = -1;
        return program + " did not end: " + process.errorString();
    }
    *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAll());
}

// The package's files under root and its control files (its scripts) under control.
bool unpack(const QString& package, const QString& root, const QString& control)
{
    int exitCode = 0;
    run("dpkg-deb", {"--extract", package, root}, &exitCode);
    if (exitCode != 0)
        return false;
    run("dpkg-deb", {"--control", package, control}, &exitCode);
    return exitCode == 0;
}

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The version texts that the program's files carry as Qt keeps its literal texts (UTF-16):
// each that begins with the numbers, up to the end of its tag.
QSet<QString> versionTextsIn(const QString& folder, const QString& numbers)
{
    const QByteArray start(reinterpret_cast<const char*>(numbers.utf16()), numbers.size() * 2);
    QSet<QString> texts;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (int at = bytes.indexOf(start); at >= 0; at = bytes.indexOf(start, at + 1)) {
            QString text = numbers;
            for (int next = at + start.size(); next + 1 < bytes.size(); next += 2) {
                const QChar c(ushort(uchar(bytes.at(next)) | uchar(bytes.at(next + 1)) << 8));
                if (!c.isLetterOrNumber() && c != '.' && c != '+' && c != '~')
                    break;
                text += c;
            }
            texts.insert(text);
        }
    }
    return texts;
}

// The keys of one group of a desktop entry or a service unit.
QMap<QString, QString> groupKeys(const QString& text, const QString& group)
{
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QString& line : text.split('\n')) {
        if (line.startsWith('['))
            inGroup = line == '[' + group + ']';
        else if (inGroup && !line.startsWith('#') && line.contains('='))
            keys.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return keys;
}

// The keys of a desktop entry's main group.
QMap<QString, QString> desktopEntry(const QString& path)
{
    return groupKeys(fileText(path), "Desktop Entry");
}

// Runs a maintainer script of the package unpacked in `control` on the package's files in
// `root` (DPKG_ROOT), with the tools found on `path`; its exit code, -1 when it crashed.
int maintainerScript(const QString& control, const QString& root, const QString& script, const QStringList& arguments,
                     const QString& path)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DPKG_ROOT", root);
    environment.insert("DPKG_MAINTSCRIPT_PACKAGE", "telvarion");
    environment.insert("DPKG_MAINTSCRIPT_NAME", script);
    environment.insert("PATH", path);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("/bin/sh", QStringList{control + '/' + script} + arguments);
    process.waitForFinished(60000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

constexpr const char* PhoneUnit = "lib/systemd/user/telvarion-phone.service";
constexpr const char* HostProgram = "TelvarionConnectorHost";

// What makes the phone's user service start the host in every session, waiting there for the
// client: `host` is the installed host's absolute path.
void checkPhoneUnit(const QString& unit, const QString& host)
{
    QVERIFY2(!unit.isEmpty(), "no phone service");
    const QMap<QString, QString> service = groupKeys(unit, "Service");
    QCOMPARE(service.value("ExecStart"), host + " --wait");
    // The host waits in one process: the service manager starts it again only when it failed,
    // a few times and not for ever.
    QCOMPARE(service.value("Restart"), QString("on-failure"));
    const int restartSeconds = service.value("RestartSec").toInt();
    QVERIFY2(restartSeconds >= 1 && restartSeconds <= 10, qPrintable(service.value("RestartSec")));
    const QMap<QString, QString> unitKeys = groupKeys(unit, "Unit");
    const int interval = unitKeys.value("StartLimitIntervalSec").toInt();
    const int burst = unitKeys.value("StartLimitBurst").toInt();
    QVERIFY2(burst >= 1 && interval > burst * restartSeconds, qPrintable(unitKeys.value("StartLimitIntervalSec")));
    QCOMPARE(unitKeys.value("ConditionUser"), QString("!@system"));
    QCOMPARE(groupKeys(unit, "Install").value("WantedBy"), QString("default.target"));
}

// The installed phone's host started as the user service starts it, in a session of its own
// (runtime folder, data home) that this process joins as the session's client.
class PhoneSession
{
public:
    // `root`: where the package's files are, when they are not installed.
    explicit PhoneSession(const QString& unit, const QString& root = QString())
    {
        QProcessEnvironment environment = home.environment();
        // The add-ins' socket where a client puts it by default, in the runtime folder.
        environment.remove("TELVARION_API_SOCKET");
        environment.insert("TELVARION_AUDIO", "null");
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "TELVARION_API_SOCKET", "TELVARION_DATA_PATH"}) {
            m_Saved.insert(name, qgetenv(name));
            environment.contains(name) ? qputenv(name, environment.value(name).toUtf8()) : qunsetenv(name);
        }
        const QStringList command = groupKeys(unit, "Service").value("ExecStart").split(' ');
        host.setProcessEnvironment(environment);
        host.start(root + command.first(), command.mid(1));
        m_Valid = home.isValid() && host.waitForStarted(30000)
            && QFileInfo(socket()).path() == home.path("runtime");
    }
    ~PhoneSession()
    {
        client.reset();
        Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
        if (service.isSignedIn()) {
            QSignalSpy signedOut(&service, &Kivo::Simulation::Service::signedOut);
            service.signOut();
            signedOut.wait(30000);
        }
        host.terminate();
        host.waitForFinished(30000);
        for (auto value = m_Saved.cbegin(); value != m_Saved.cend(); ++value)
            value.value().isEmpty() ? qunsetenv(value.key()) : qputenv(value.key(), value.value());
    }

    bool isValid() const { return m_Valid; }
    // Where the client listens and the host looks.
    QString socket() const { return QString::fromStdString(UserSockets::addinSocketPath().path); }
    QString pluginLog() const { return home.path("share/Marlowane/Tavoro/logs/TelvarionPolyphoneLog.txt"); }
    int logged(const QString& text) const { return fileText(pluginLog()).count(text); }
    int hostSaid(const QString& text)
    {
        m_Said += host.readAllStandardError();
        return QString::fromUtf8(m_Said).count(text);
    }
    // What happens to an add-in the user has not answered for: "accept_by_default" or
    // "reject_by_default".
    void setAddinPolicy(const QString& policy)
    {
        Kivo::Settings settings(Kivo::Settings::ApplicationSettings);
        settings.setValue("settings/api_connection_no_confirmation", true);
        settings.setValue("settings/api_connection_accept_by_default", policy == "accept_by_default");
    }
    // The client starts and is signed in at once.
    bool startClient()
    {
        Kivo::Simulation::Service& service = Kivo::Simulation::Service::shared();
        QSignalSpy signedIn(&service, &Kivo::Simulation::Service::signedIn);
        service.signIn("alice@demo.telvarion.net", "Demo-1234");
        if (!signedIn.wait(30000))
            return false;
        client = std::make_unique<Kivo::ApiProvider::Controller>();
        client->InitializeController();
        return client->Initialize(&contacts, &session, nullptr);
    }

    TestSupport::ProgramHome home;
    QProcess host;
    Kivo::Contacts::Contacts contacts;
    Kivo::Sessions::SessionManagerBase session;
    std::unique_ptr<Kivo::ApiProvider::Controller> client;

private:
    QMap<QByteArray, QByteArray> m_Saved;
    QByteArray m_Said;
    bool m_Valid = false;
};

} // namespace

class InstalledProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void launcherEntry();
    void pagesTheDemoNamesAreInstalled();
    void iconAtEachSize_data();
    void iconAtEachSize();
    void metainfo();
    void udevRuleTagsTheSupportedPhones();
    void phoneServiceStartsTheInstalledHostAgain();
    void phoneServiceIsAValidUserUnit();
    void installedHostWaitsForTheClientAtNoCost();
    void installedHostPausesForAClientThatRefusesThePhone();
    void removalEndsTheRunningHost_data();
    void removalEndsTheRunningHost();
    void commandStartsTheProgramAndHandsLinksOver();
    void debianPackage();
    void maintainerScriptsEnableThePhoneServiceForEveryUser();

private:
    QString installed(const QString& relative) const { return m_Prefix.filePath(relative); }
    // The Debian package of this build, packed once on first use; empty when packing failed.
    QString package();

    QTemporaryDir m_Prefix;
    QTemporaryDir m_PackageFolder;
    QString m_Package;
};

void InstalledProgramTest::initTestCase()
{
    QVERIFY(m_Prefix.isValid());
    int exitCode = 0;
    const QString output = run(CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", m_Prefix.path()}, &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));
}

void InstalledProgramTest::launcherEntry()
{
    const QString entry = installed(QString("share/applications/%1.desktop").arg(DesktopId));
    QVERIFY(QFile::exists(entry));
    int exitCode = 0;
    const QString complaints = run("desktop-file-validate", {entry}, &exitCode);
    QVERIFY2(exitCode == 0 && complaints.isEmpty(), qPrintable(complaints));

    const QMap<QString, QString> keys = desktopEntry(entry);
    // The command it runs is the installed one, which turns a link the desktop hands over
    // into the program's own argument.
    QCOMPARE(keys.value("Exec"), QString("telvarion %u"));
    // Once the package is removed the desktop passes over an entry a user copied or kept.
    QCOMPARE(keys.value("TryExec"), QString("telvarion"));
    QVERIFY(QFileInfo(installed("bin/telvarion")).isExecutable());
    QCOMPARE(keys.value("Icon"), QString(DesktopId));
    QCOMPARE(keys.value("Categories"), QString("Network;Telephony;InstantMessaging;"));
    QCOMPARE(keys.value("MimeType"), QString("x-scheme-handler/qomx;x-scheme-handler/callto;"));
    // The windows' class is the application's name, the first line of its identity file.
    const QString identity = fileText(installed(QString(INSTALL_DIR) + "/application_name.txt"));
    QVERIFY(!identity.isEmpty());
    QCOMPARE(keys.value("StartupWMClass"), identity.section('\n', 0, 0).trimmed());
}

void InstalledProgramTest::pagesTheDemoNamesAreInstalled()
{
    // A configuration item naming a page by a path (with what the link fills in after "?")
    // is a page shipped in the program's folder.
    const QRegularExpression page(R"re(<item id="(\d+)">([\w./-]+\.html)(\?[^<]*)?</item>)re");
    const QString config = fileText(DEMO_CONFIG);
    QVERIFY(!config.isEmpty());
    int pages = 0;
    for (auto match = page.globalMatch(config); match.hasNext(); ++pages) {
        const QRegularExpressionMatch item = match.next();
        const QString path = installed(QString(INSTALL_DIR) + '/' + item.captured(2));
        QVERIFY2(QFileInfo(path).isFile(), qPrintable("item " + item.captured(1) + ": no " + path));
    }
    QVERIFY(pages > 0);
}

void InstalledProgramTest::iconAtEachSize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void InstalledProgramTest::iconAtEachSize()
{
    QFETCH(int, size);
    const QImage icon(installed(QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(DesktopId)));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // Drawn, not blank: the corner is clear and the middle is not.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void InstalledProgramTest::metainfo()
{
    const QString metainfo = installed(QString("share/metainfo/%1.metainfo.xml").arg(DesktopId));
    QVERIFY(QFile::exists(metainfo));
    int exitCode = 0;
    const QString report = run("appstreamcli", {"validate", "--no-net", metainfo}, &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(report));
    const QString text = fileText(metainfo);
    QVERIFY(text.contains(QString("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(DesktopId)));
    QVERIFY(text.contains("<binary>telvarion</binary>"));
}

void InstalledProgramTest::udevRuleTagsTheSupportedPhones()
{
    const QString rule = fileText(installed("lib/udev/rules.d/70-telvarion-desk-phones.rules"));
    QVERIFY(!rule.isEmpty());
    const QRegularExpression phoneLine(R"re(^SUBSYSTEM=="hidraw", ATTRS\{idVendor\}=="([0-9a-f]{4})", )re"
                                       R"re(ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)re");
    QSet<QString> tagged;
    for (const QString& line : rule.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('#'))
            continue;
        const QRegularExpressionMatch match = phoneLine.match(line);
        QVERIFY2(match.hasMatch(), qPrintable("not a phone's line: " + line));
        tagged.insert(match.captured(1) + ':' + match.captured(2));
    }
    QSet<QString> supported;
    for (const Connector::SupportedPhone& phone : Connector::SupportedPhones)
        supported.insert(QString::asprintf("%04x:%04x", phone.vendorId, phone.productId));
    QCOMPARE(tagged, supported);
}

void InstalledProgramTest::phoneServiceStartsTheInstalledHostAgain()
{
    const QString host = installed(QString(INSTALL_DIR) + '/' + HostProgram);
    QVERIFY(QFileInfo(host).isExecutable());
    checkPhoneUnit(fileText(installed(PhoneUnit)), host);
}

void InstalledProgramTest::phoneServiceIsAValidUserUnit()
{
    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (analyze.isEmpty())
        QSKIP("systemd-analyze is not installed");
    // Its user mode reads the runtime folder and the home of the test's own.
    TestSupport::ProgramHome home;
    QVERIFY(home.isValid());
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = home.environment();
    environment.insert("HOME", home.path("home"));
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess verify;
    verify.setProcessEnvironment(environment);
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, {"--user", "verify", installed(PhoneUnit)});
    QVERIFY(verify.waitForFinished(60000));
    const QString complaints = QString::fromUtf8(verify.readAll());
    QVERIFY2(verify.exitCode() == 0 && complaints.isEmpty(), qPrintable(complaints));
}

// The host as the service starts it, in a session whose user has not started the client: it
// waits in one process, starting nothing and writing nothing but one line, whatever else
// happens in the runtime folder; it runs the installed plug-in as soon as the client takes
// add-ins, again after each sign-out, and waits again once the client has gone.
void InstalledProgramTest::installedHostWaitsForTheClientAtNoCost()
{
    PhoneSession phone(fileText(installed(PhoneUnit)));
    QVERIFY(phone.isValid());
    QElapsedTimer waited;
    waited.start();
    QTRY_COMPARE_WITH_TIMEOUT(phone.hostSaid("Waiting for the client on " + phone.socket()), 1, 30000);
    const qint64 hostPid = phone.host.processId();

    // Others come and go in the runtime folder, and a client that crashed left its socket:
    // none of it is a client.
    QFile other(phone.home.path("runtime/other"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    QVERIFY(other.remove());
    {
        // A socket file that nothing listens on any more.
        const int crashed = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(phone.socket()).constData(), sizeof(address.sun_path));
        QCOMPARE(::bind(crashed, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(crashed);
    }
    const qint64 idleMs = waited.elapsed();
    const qint64 idleBytes = QFileInfo(phone.pluginLog()).size();
    const int idleRuns = phone.logged("Entering connector main loop");

    // The client starts and signs in as a user with automatic sign-in does; add-ins are let in
    // without asking.
    phone.setAddinPolicy("accept_by_default");
    QElapsedTimer joined;
    joined.start();
    QVERIFY(phone.startClient());
    QTRY_COMPARE_WITH_TIMEOUT(phone.logged("connectionStateChange, Connected"), 1, 30000);
    const qint64 startToConnectedMs = joined.elapsed();

    // Signed out, the plug-in ends; it is back at once, waiting for the next sign-in.
    phone.client->Uninitialize();
    QTRY_COMPARE_WITH_TIMEOUT(phone.logged("Entering connector main loop"), idleRuns + 2, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(phone.logged("connectionStateChange, Connecting") >= 1, 30000);
    joined.restart();
    QVERIFY(phone.client->Initialize(&phone.contacts, &phone.session, nullptr));
    QTRY_COMPARE_WITH_TIMEOUT(phone.logged("connectionStateChange, Connected"), 2, 30000);
    const qint64 signInToConnectedMs = joined.elapsed();

    // The client goes: the host waits again, and says so once.
    phone.client.reset();
    QTRY_COMPARE_WITH_TIMEOUT(phone.hostSaid("Waiting for the client on "), 2, 30000);
    QCOMPARE(phone.host.processId(), hostPid);
    QCOMPARE(phone.host.state(), QProcess::Running);
    // Nothing ran for the socket a crash left, nor while no client was there: one run for the
    // client's start and one after the sign-out.
    QCOMPARE(idleRuns, 0);
    QCOMPARE(idleBytes, 0);
    QCOMPARE(phone.logged("Entering connector main loop"), 2);
    QCOMPARE(phone.hostSaid("The client listens on " + phone.socket()), 2);
    qInfo("without a client for %lld ms: %d connector runs, %lld bytes in the plug-in's log, 1 line of the host",
          idleMs, idleRuns, idleBytes);
    qInfo("from the client's start to the phone connected: %lld ms; from a sign-in after a sign-out: %lld ms",
          startToConnectedMs, signInToConnectedMs);

    // Asked to stop, it ends at once and well.
    phone.host.terminate();
    QVERIFY(phone.host.waitForFinished(30000));
    QCOMPARE(phone.host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(phone.host.exitCode(), 0);
}

// A client that refuses the phone (the user rejected the add-in) ends each run at once: the
// host tries again only after a pause that doubles, not in a loop.
void InstalledProgramTest::installedHostPausesForAClientThatRefusesThePhone()
{
    PhoneSession phone(fileText(installed(PhoneUnit)));
    QVERIFY(phone.isValid());
    QTRY_COMPARE_WITH_TIMEOUT(phone.hostSaid("Waiting for the client on "), 1, 30000);
    phone.setAddinPolicy("reject_by_default");
    QVERIFY(phone.startClient());
    QTRY_VERIFY_WITH_TIMEOUT(phone.logged("Entering connector main loop") >= 3, 60000);
    // When each run began, by the plug-in's log.
    QList<QDateTime> starts;
    for (const QString& line : fileText(phone.pluginLog()).split('\n')) {
        if (line.contains("Entering connector main loop"))
            starts << QDateTime::fromString(line.left(23), "yyyy-MM-dd HH:mm:ss.zzz");
    }
    QVERIFY2(starts.size() >= 3, qPrintable(fileText(phone.pluginLog())));
    QVERIFY(fileText(phone.pluginLog()).contains("connectionStateChange, Not connected"));
    const qint64 firstPause = starts.at(0).msecsTo(starts.at(1));
    const qint64 secondPause = starts.at(1).msecsTo(starts.at(2));
    QVERIFY2(firstPause >= 1000 && secondPause >= 2000, qPrintable(QString("%1 ms, %2 ms").arg(firstPause).arg(secondPause)));

    // The user lets the phone in (the add-ins page's check box) while the host pauses: the
    // phone joins at once, not when the pause ends.
    QTRY_VERIFY_WITH_TIMEOUT(phone.hostSaid("it starts again in 4 s") + phone.hostSaid("it starts again in 8 s") >= 1, 60000);
    QAbstractItemModel* addins = phone.client->getModel(Kivo::ApiProvider::AllConnectors);
    QCOMPARE(addins->rowCount(), 1);
    auto* plugin = qobject_cast<Kivo::ApiProvider::ConnectorData*>(
        addins->index(0, 0).data(Kivo::ApiProvider::ConnectorData::ObjectRole).value<QObject*>());
    QVERIFY(plugin);
    QCOMPARE(plugin->state(), Kivo::ApiProvider::ConnectorData::Rejected);
    QElapsedTimer enabled;
    enabled.start();
    plugin->setState(Kivo::ApiProvider::ConnectorData::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(plugin->connected(), 30000);
    const qint64 enabledToConnectedMs = enabled.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(phone.logged("connectionStateChange, Connected"), 1, 30000);
    QCOMPARE(phone.hostSaid("The client's socket changed"), 1);
    qInfo("from the phone enabled during a pause of the host to the phone connected: %lld ms", enabledToConnectedMs);
}

void InstalledProgramTest::removalEndsTheRunningHost_data()
{
    QTest::addColumn<QString>("removal");
    // The package's script ends the host of every user before the program goes.
    QTest::newRow("by the removal's script") << "script";
    // Nothing ended it (the script could not reach it): the host ends once its program is gone.
    QTest::newRow("by itself, its program gone") << "files";
    // An upgrade put a new program in its place before: the host went on and runs it; the
    // removal comes during a run, which ends with the host.
    QTest::newRow("by itself, after an upgrade, during a run") << "upgrade";
}

// The package is removed while the phone's host of a user runs: the host ends, and nothing of
// it runs on.
void InstalledProgramTest::removalEndsTheRunningHost()
{
    QFETCH(QString, removal);
    const QString package = this->package();
    QVERIFY(!package.isEmpty());
    QTemporaryDir root;
    QTemporaryDir control;
    QVERIFY(root.isValid() && control.isValid());
    QVERIFY(unpack(package, root.path(), control.path()));
    const QString host = root.filePath("usr/" + QString(INSTALL_DIR) + '/' + HostProgram);
    PhoneSession phone(fileText(root.filePath(QString("usr/") + PhoneUnit)), root.path());
    QVERIFY(phone.isValid());
    QTRY_COMPARE_WITH_TIMEOUT(phone.hostSaid("Waiting for the client on "), 1, 30000);
    // What runs of the package's programs, by their process ids.
    const auto running = [&root] {
        QStringList processes;
        for (const QString& process : QDir("/proc").entryList(QDir::Dirs)) {
            if (QFile::symLinkTarget("/proc/" + process + "/exe").startsWith(root.path() + '/'))
                processes << process;
        }
        return processes;
    };

    if (removal == "upgrade") {
        // As dpkg upgrades: the new program beside the old one, then moved over it.
        QVERIFY(QFile::copy(host, host + ".dpkg-new"));
        QCOMPARE(::rename(QFile::encodeName(host + ".dpkg-new").constData(), QFile::encodeName(host).constData()), 0);
        phone.setAddinPolicy("accept_by_default");
        QVERIFY(phone.startClient());
        QTRY_COMPARE_WITH_TIMEOUT(phone.logged("connectionStateChange, Connected"), 1, 30000);
        QCOMPARE(running().size(), 2);
    }
    QElapsedTimer removed;
    removed.start();
    if (removal == "script") {
        const QString path = QProcessEnvironment::systemEnvironment().value("PATH");
        QCOMPARE(maintainerScript(control.path(), root.path(), "prerm", {"remove"}, path), 0);
        QTRY_COMPARE_WITH_TIMEOUT(phone.host.state(), QProcess::NotRunning, 30000);
    }
    // dpkg takes the package's files away.
    QVERIFY(QDir(root.filePath("usr")).removeRecursively());
    QTRY_COMPARE_WITH_TIMEOUT(phone.host.state(), QProcess::NotRunning, 30000);
    const qint64 endedMs = removed.elapsed();
    QCOMPARE(phone.host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(phone.host.exitCode(), 0);
    if (removal != "script")
        QCOMPARE(phone.hostSaid(host + " was removed: the host ends"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(running(), QStringList(), 30000);
    qInfo("the host ended %lld ms after the removal began", endedMs);
}

void InstalledProgramTest::commandStartsTheProgramAndHandsLinksOver()
{
    TestSupport::ProgramHome home;
    QVERIFY(home.isValid());
    QVERIFY(home.enableLogging());
    QProcess first;
    first.setProcessEnvironment(home.environment());
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(installed("bin/telvarion"), QStringList());
    QVERIFY(first.waitForStarted(30000));
    const auto stopFirst = qScopeGuard([&] {
        first.kill();
        first.waitForFinished(30000);
    });
    QTRY_VERIFY_WITH_TIMEOUT(home.logText().contains("Application initialization is complete"), 60000);
    // Its records name their source files from the project's root, not from the builder's folder.
    QVERIFY(home.logText().contains(" ui/pc/application.cpp:"));
    QVERIFY(!home.logText().contains(SOURCE_DIR));
    // It runs from the installed program folder: that is what it registers for its links.
    const QString program = installed(QString(INSTALL_DIR) + "/Telvarion");
    const QString schemeEntry = home.path("share/applications/telvarion-qomx-handler.desktop");
    const QMap<QString, QString> schemeKeys = desktopEntry(schemeEntry);
    QCOMPARE(schemeKeys.value("Exec"), '"' + program + "\" --%u");
    // The package cannot take this entry from the user's home: once the program is gone,
    // TryExec makes the desktops pass over it.
    QCOMPARE(schemeKeys.value("TryExec"), program);
    int exitCode = 0;
    const QString complaints = run("desktop-file-validate", {schemeEntry}, &exitCode);
    QVERIFY2(exitCode == 0 && complaints.isEmpty(), qPrintable(complaints));

    // A link as the desktop hands it over (Exec=telvarion %u) reaches the running program.
    QProcess second;
    second.setProcessEnvironment(home.environment());
    second.start(installed("bin/telvarion"), {"qomx:bGluaw=="});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(home.logText().contains("Keeping the link until signed in: bGluaw=="), 30000);
    QElapsedTimer sinceTold;
    sinceTold.start();

    // Several arguments reach it as one text, a blank between each and nothing more, up to the
    // largest hand-off (1 MiB of UTF-16); each argument keeps within what the system passes.
    const int largest = 1024 * 1024 / 2;
    QStringList arguments{"--qomx:" + QString(130993, 'a'), QString(131000, 'b'), QString(131000, 'c'),
                          QString(131000, 'd')};
    arguments << QString(largest - 4 * 131000 - arguments.size(), 'e');
    QCOMPARE(arguments.join(' ').size(), largest);
    // Links kept until sign-in are told the first a second: the next one told needs a new second.
    QTest::qWait(int(qMax<qint64>(0, 1100 - sinceTold.elapsed())));
    QProcess third;
    third.setProcessEnvironment(home.environment());
    third.start(installed("bin/telvarion"), arguments);
    QVERIFY(third.waitForFinished(30000));
    QCOMPARE(third.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(
        home.logText().contains(QString("Link of %1 characters kept until signed in").arg(largest - 7)), 30000);
    QCOMPARE(first.state(), QProcess::Running);
}

QString InstalledProgramTest::package()
{
    if (!m_Package.isEmpty() || !m_PackageFolder.isValid())
        return m_Package;
    // The package of this build, packed apart from the build folder.
    int exitCode = 0;
    const QString log = run(CPACK_COMMAND, {"-G", "DEB", "-B", m_PackageFolder.path(), "--config", BUILD_DIR "/CPackConfig.cmake"},
                            &exitCode);
    const QStringList packages = QDir(m_PackageFolder.path()).entryList({"telvarion_*.deb"}, QDir::Files);
    if (exitCode != 0 || packages.size() != 1) {
        qWarning("cpack: %s", qPrintable(log));
        return QString();
    }
    m_Package = m_PackageFolder.filePath(packages.first());
    return m_Package;
}

void InstalledProgramTest::debianPackage()
{
    const QString package = this->package();
    QVERIFY(!package.isEmpty());
    int exitCode = 0;
    const QString maintainer = run("dpkg-deb", {"--field", package, "Maintainer"}, &exitCode).trimmed();
    QCOMPARE(exitCode, 0);
    QVERIFY2(QRegularExpression(R"(^\S.* <[^@<>\s]+@[^@<>\s]+\.[a-z]+>$)").match(maintainer).hasMatch(),
             qPrintable("no address: " + maintainer));

    // Each dependency once, whether it was worked out from the linked libraries or named.
    const QString depends = run("dpkg-deb", {"--field", package, "Depends"}, &exitCode).trimmed();
    QCOMPARE(exitCode, 0);
    QStringList names;
    for (const QString& relation : depends.split(',', Qt::SkipEmptyParts))
        names << relation.trimmed().section(' ', 0, 0);
    for (const QString& name : names)
        QVERIFY2(names.count(name) == 1, qPrintable(name + " more than once in " + depends));
    // What the program loads at run time without a link, and the Qt declarative release
    // whose private scene-graph layout it reads.
    for (const QString& needed : QStringList{"qml-module-qtquick2", "libqt5multimedia5-plugins", "fonts-liberation2", QT_QUICK_ABI})
        QVERIFY2(names.contains(needed), qPrintable(needed + QString(" missing from ") + depends));

    // The phone's user service, naming the host where the package puts it.
    const QString files = run("dpkg-deb", {"--contents", package}, &exitCode);
    QCOMPARE(exitCode, 0);
    const QString host = "/usr/" + QString(INSTALL_DIR) + '/' + HostProgram;
    QVERIFY2(QRegularExpression("^-rwxr-xr-x .* \\." + QRegularExpression::escape(host) + '$',
                                QRegularExpression::MultilineOption)
                 .match(files)
                 .hasMatch(),
             qPrintable(files));
    QTemporaryDir unpacked;
    QVERIFY(unpacked.isValid());
    run("dpkg-deb", {"--extract", package, unpacked.path()}, &exitCode);
    QCOMPARE(exitCode, 0);
    checkPhoneUnit(fileText(unpacked.filePath(QString("usr/") + PhoneUnit)), host);

    // The program in the package names the package it came in: its version text (the login
    // and About windows') is the package's version, with a fourth number, and its release.
    const QString version = run("dpkg-deb", {"--field", package, "Version"}, &exitCode).trimmed();
    QCOMPARE(exitCode, 0);
    QVERIFY2(QRegularExpression(R"(^\d+\.\d+\.\d+-[0-9A-Za-z.+~]+$)").match(version).hasMatch(), qPrintable(version));
    const QString numbers = version.section('-', 0, 0) + ".0-";
    QCOMPARE(versionTextsIn(unpacked.filePath("usr/" + QString(INSTALL_DIR)), numbers),
             QSet<QString>{numbers + version.section('-', 1)});
}

void InstalledProgramTest::maintainerScriptsEnableThePhoneServiceForEveryUser()
{
    const QString package = this->package();
    QVERIFY(!package.isEmpty());
    // The package's files and its scripts, in a root of the test's own: the scripts' helper
    // writes there only.
    QTemporaryDir root;
    QTemporaryDir control;
    QVERIFY(root.isValid() && control.isValid());
    QVERIFY(unpack(package, root.path(), control.path()));
    for (const char* script : {"postinst", "prerm", "postrm"})
        QVERIFY(QFileInfo(control.filePath(script)).isExecutable());
    const auto maintainerScript = [&](const QString& script, const QStringList& arguments, const QString& path) {
        return ::maintainerScript(control.path(), root.path(), script, arguments, path);
    };
    const QString path = QProcessEnvironment::systemEnvironment().value("PATH");
    const QString wanted = root.filePath("etc/systemd/user/default.target.wants/telvarion-phone.service");
    const QString masked = root.filePath("etc/systemd/user/telvarion-phone.service");

    // Without the helper (a minimal container) the install goes on, and nothing is written.
    QCOMPARE(maintainerScript("postinst", {"configure"}, "/nonexistent"), 0);
    QVERIFY(!QFileInfo::exists(root.filePath("etc")));
    if (QStandardPaths::findExecutable("deb-systemd-helper").isEmpty())
        QSKIP("deb-systemd-helper is not installed");

    // The first install enables it for every user.
    QCOMPARE(maintainerScript("postinst", {"configure"}, path), 0);
    QCOMPARE(QFileInfo(wanted).symLinkTarget(), "/usr/" + QString(PhoneUnit));
    // Removed, it is masked so that no session looks for the host that is gone, and its link
    // to the unit that went goes too; installed again, it is enabled again, not masked.
    const auto remove = [&] {
        return QFile::remove(root.filePath(QString("usr/") + PhoneUnit)) && maintainerScript("postrm", {"remove"}, path) == 0;
    };
    const auto installAgain = [&] {
        return unpack(package, root.path(), control.path())
               && maintainerScript("postinst", {"configure", "1.0.0"}, path) == 0;
    };
    QVERIFY(remove());
    QCOMPARE(QFileInfo(masked).symLinkTarget(), QString("/dev/null"));
    QVERIFY(!QFileInfo(wanted).isSymLink());
    QVERIFY(installAgain());
    QVERIFY(!QFileInfo(masked).isSymLink());
    QCOMPARE(QFileInfo(wanted).symLinkTarget(), "/usr/" + QString(PhoneUnit));
    // An administrator who switched it off keeps it off through an upgrade, and through a
    // removal and an install again.
    QVERIFY(QFile::remove(wanted));
    QCOMPARE(maintainerScript("postinst", {"configure", "1.0.0"}, path), 0);
    QVERIFY(!QFileInfo(wanted).isSymLink());
    QVERIFY(remove());
    QCOMPARE(QFileInfo(masked).symLinkTarget(), QString("/dev/null"));
    QVERIFY(installAgain());
    QVERIFY(!QFileInfo(masked).isSymLink());
    QVERIFY(!QFileInfo(wanted).isSymLink());
    // A purge forgets it, and leaves nothing behind.
    QVERIFY(remove());
    QCOMPARE(maintainerScript("postrm", {"purge"}, path), 0);
    QVERIFY(!QFileInfo(masked).isSymLink());
    for (const char* folder : {"etc", "var"}) {
        QDirIterator left(root.filePath(folder), QDir::Files | QDir::System, QDirIterator::Subdirectories);
        QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
    }
}

QTEST_GUILESS_MAIN(InstalledProgramTest)
#include "tst_installed_program.moc"
