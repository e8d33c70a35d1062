// The built program's sockets, reached by the real tools as a user reaches them: a second start
// of the program, the add-in console and TelvarionSimulate. Where every folder of the system is
// refused and the sockets go to the user's own folder in the home, each of them serves there,
// whoever owns the folders above the home; and TelvarionSimulate says what it saw of a client
// that was stopped.

#include "support/program_copy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another user of the machine, and the overflow user that what is not mapped into a user
// namespace shows as.
constexpr uid_t OrdinaryUser = 65533;
constexpr uid_t OtherUser = 65534;

bool giveTo(const QString& path, uid_t user)
{
    return ::lchown(QFile::encodeName(path).constData(), user, user) == 0;
}

bool giveAllTo(const QString& root, uid_t user)
{
    bool given = giveTo(root, user);
    QDirIterator entries(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        given = giveTo(entries.next(), user) && given;
    return given;
}

bool makeFolder(const QString& path, mode_t mode, uid_t owner)
{
    return QDir().mkdir(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0
           && (owner == ::geteuid() || giveTo(path, owner));
}

} // namespace

class ClientSocketsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everySocketServesFromTheHome_data();
    void everySocketServesFromTheHome();
    void aStoppedClientIsSaidToGiveNoAnswer();

private:
    // Starts `program` with `arguments` as the user of the test, or as the ordinary user in a
    // user namespace of its own when `namespaced`.
    void start(QProcess& process, const QString& program, const QStringList& arguments) const;
    // Runs a tool to its end; false when it does not end.
    bool run(QProcess& process, const QString& program, const QStringList& arguments) const;
    bool startClient();

    QScopedPointer<TestSupport::ProgramCopy> m_Copy;
    QScopedPointer<QProcess> m_Client;
    // The folders a test keeps the home in: gone once the client has ended, which would make its
    // sockets again.
    QScopedPointer<QTemporaryDir> m_Folder;
    QProcessEnvironment m_Environment;
    bool m_Namespaced = false;
};

void ClientSocketsTest::init()
{
    m_Copy.reset(new TestSupport::ProgramCopy(TEST_PROGRAM_DIR, TEST_PROGRAM, TEST_SHIPPED_SETTINGS));
    QVERIFY(m_Copy->isValid());
    QVERIFY(m_Copy->enableLogging());
    m_Environment = m_Copy->environment();
    m_Namespaced = false;
}

void ClientSocketsTest::cleanup()
{
    if (m_Client) {
        ::kill(pid_t(m_Client->processId()), SIGCONT);
        m_Client->kill();
        m_Client->waitForFinished(30000);
        m_Client.reset();
    }
    m_Folder.reset();
}

void ClientSocketsTest::start(QProcess& process, const QString& program, const QStringList& arguments) const
{
    process.setProcessEnvironment(m_Environment);
    if (!m_Namespaced) {
        process.start(program, arguments);
        return;
    }
    const QString user = QString::number(OrdinaryUser);
    process.start(QStandardPaths::findExecutable("setpriv"),
                  QStringList{"--reuid=" + user, "--regid=" + user, "--clear-groups",
                              QStandardPaths::findExecutable("unshare"), "--user", "--map-current-user", program}
                      + arguments);
}

bool ClientSocketsTest::run(QProcess& process, const QString& program, const QStringList& arguments) const
{
    start(process, program, arguments);
    process.closeWriteChannel();
    return process.waitForFinished(120000);
}

bool ClientSocketsTest::startClient()
{
    m_Client.reset(new QProcess);
    m_Client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start(*m_Client, m_Copy->program(), {});
    return m_Client->waitForStarted(30000)
           && QTest::qWaitFor([this] {
                  return m_Copy->logText().contains("Application initialization is complete")
                         || m_Client->state() == QProcess::NotRunning;
              },
                              120000)
           && m_Client->state() == QProcess::Running;
}

void ClientSocketsTest::everySocketServesFromTheHome_data()
{
    QTest::addColumn<bool>("namespaced");
    // Where the add-ins' socket is named: by its name, or by its path in the home's folder.
    QTest::addColumn<bool>("addinsByPath");

    QTest::newRow("a folder above the home of another user's") << false << false;
    QTest::newRow("a folder above the home of another user's, the add-ins' socket named by its path") << false << true;
    QTest::newRow("every folder of the system the overflow user's (user namespace)") << true << false;
    QTest::newRow("every folder of the system the overflow user's, the add-ins' socket named by its path")
        << true << true;
}

// The runtime and the temporary folder are refused, and the user's own folder in the home
// stands in: the hand-off, the add-ins' socket and the simulated service's commands all serve
// there, and the program's own tools reach each of them.
void ClientSocketsTest::everySocketServesFromTheHome()
{
    QFETCH(bool, namespaced);
    QFETCH(bool, addinsByPath);
    if (::geteuid() != 0)
        QSKIP("files cannot be given to another user, nor a process started as one, here (the tests do not run as root)");
    if (namespaced
        && (QStandardPaths::findExecutable("setpriv").isEmpty() || QStandardPaths::findExecutable("unshare").isEmpty()))
        QSKIP("setpriv and unshare (util-linux) are not installed");
    // Short, whatever $TMPDIR the run has.
    m_Folder.reset(new QTemporaryDir(QStringLiteral("/tmp/tv-XXXXXX")));
    const QTemporaryDir& folder = *m_Folder;
    QVERIFY(folder.isValid());
    uid_t user = ::geteuid();
    QString home;
    QString runtime;
    QString temporary = folder.filePath("tmp");
    if (namespaced) {
        // The program and the tools run as the ordinary user, to whom the system's files show as
        // the overflow user's.
        m_Namespaced = true;
        user = OrdinaryUser;
        QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
        QVERIFY(giveAllTo(m_Copy->path(""), user));
        home = folder.filePath("home");
        runtime = folder.filePath("run");
        for (const QString& path : {home, runtime, temporary})
            QVERIFY(makeFolder(path, 0700, user));
        QProcess probe;
        QVERIFY(run(probe, "/bin/sh",
                    {"-c", "test -x \"$0\" && test -x \"$1\" && test -x \"$2\" && test -w \"$3\"", m_Copy->program(),
                     TELVARION_SIMULATE, TELVARION_ADDIN_CONSOLE, m_Copy->path("")}));
        if (probe.exitCode() != 0)
            QSKIP("the built programs cannot be run by another user here");
    } else {
        // Another user's folder, closed to others, above the home and the runtime folder;
        // another user made the user's folder in the temporary folder first.
        const QString above = folder.filePath("above");
        QVERIFY(makeFolder(above, 0755, OtherUser));
        home = above + "/home";
        runtime = above + "/run";
        QVERIFY(makeFolder(home, 0700, user));
        QVERIFY(makeFolder(runtime, 0700, user));
        QVERIFY(makeFolder(temporary, 0700, user));
        QVERIFY(makeFolder(temporary + "/telvarion-" + QString::number(user), 0700, OtherUser));
    }
    const QString own = home + "/.telvarion-" + QString::number(user);
    m_Environment.insert("HOME", home);
    m_Environment.insert("XDG_RUNTIME_DIR", runtime);
    m_Environment.insert("TMPDIR", temporary);
    m_Environment.remove("XDG_CACHE_HOME");
    if (addinsByPath)
        m_Environment.insert("TELVARION_API_SOCKET", own + "/api");
    else
        m_Environment.remove("TELVARION_API_SOCKET");

    QVERIFY(startClient());
    const QString log = m_Copy->logText();
    QVERIFY2(log.contains(": sockets and locks go to " + own + " instead"), qPrintable(log.left(4000)));
    QVERIFY2(!log.contains("no socket for"), qPrintable(log.left(4000)));
    QVERIFY(QFileInfo::exists(own + "/telvarion-simulation-" + QString::number(user)));

    QProcess tool;
    QVERIFY(run(tool, TELVARION_SIMULATE, {"calls"}));
    QCOMPARE(QString::fromUtf8(tool.readAllStandardError()), QString("error: nobody is signed in to the client\n"));
    QCOMPARE(tool.exitCode(), 1);

    QProcess addin;
    QVERIFY(run(addin, TELVARION_ADDIN_CONSOLE, {}));
    QVERIFY2(!addin.readAllStandardError().contains("Cannot reach the client"), "the add-in reaches the client");
    QCOMPARE(addin.exitCode(), 0);

    QProcess second;
    QVERIFY(run(second, m_Copy->program(), {"--qomx:bGluaw=="}));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_Copy->logText().contains("Keeping the link until signed in: bGluaw=="), 30000);
    QCOMPARE(m_Copy->logText().count("Application initialization is complete"), 1);
    QCOMPARE(m_Client->state(), QProcess::Running);
}

// A client that was stopped (SIGSTOP) takes the tool's connection and reads nothing of it: the
// tool says what it saw, no answer within its minute, and nothing about the commands of others,
// of which there were none. The command it gave up on is dropped when the client goes on.
void ClientSocketsTest::aStoppedClientIsSaidToGiveNoAnswer()
{
    QVERIFY(startClient());
    QCOMPARE(::kill(pid_t(m_Client->processId()), SIGSTOP), 0);
    QProcess tool;
    QVERIFY(run(tool, TELVARION_SIMULATE, {"chat", "bob", "stopped"}));
    QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
             QString("The Telvarion client gave no answer within 60 s and did not take the command, which was not "
                     "done: try again later\n"));
    QCOMPARE(tool.exitCode(), 3);

    QCOMPARE(::kill(pid_t(m_Client->processId()), SIGCONT), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_Copy->logText().contains(
                                 "Simulated service: command \"chat bob stopped\": dropped, its connection went before its turn"),
                             60000);
    QVERIFY(!m_Copy->logText().contains("command \"chat bob stopped\": refused"));
    QProcess next;
    QVERIFY(run(next, TELVARION_SIMULATE, {"calls"}));
    QCOMPARE(QString::fromUtf8(next.readAllStandardError()), QString("error: nobody is signed in to the client\n"));
    QCOMPARE(next.exitCode(), 1);
}

QTEST_GUILESS_MAIN(ClientSocketsTest)
#include "tst_client_sockets.moc"
