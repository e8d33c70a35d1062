#include "support/program_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "support/quick_waits.h"

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a box a start showed leaves out of what the start said on stderr, which nobody reads
// who started it from the desktop's menu: a line each; empty when the box tells it all, each
// line of stderr among its paragraphs, and tells nothing else. What Qt's classes and the
// platform plug-in say there ("QStandardPaths: ...", the offscreen plug-in's "This plugin does
// not support ..." for a window of a fixed size) is not the start's to tell.
QString untold(const TestSupport::ShownBox& box, const QString& said)
{
    QStringList lines = said.split('\n', Qt::SkipEmptyParts)
                            .filter(QRegularExpression("^(?!Q[A-Za-z]+: |This plugin does not support )"));
    const QStringList paragraphs = box.text.split("\n\n", Qt::SkipEmptyParts);
    QStringList wrong;
    for (const QString& paragraph : paragraphs) {
        if (!lines.removeOne(paragraph))
            wrong << "the box tells what stderr does not: " + paragraph;
    }
    for (const QString& line : qAsConst(lines))
        wrong << "stderr tells what the box does not: " + line;
    if (paragraphs.isEmpty())
        wrong << "the box tells nothing";
    return wrong.join('\n');
}

} // namespace

// The built program in a copy of its program folder, with its own data folder, registry
// file and socket folder, started as a user would.
class ProgramStartTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartMovesUiSettingsAndRegistersScheme();
    void secondStartHandsOverAndEnds();
    void failedStartEndsWithCodeOne();
    void aStartWithNowhereToListenRunsWithItsWarning();
    void aStartInAnotherSessionIsToldWhereTheInstanceRuns_data();
    void aStartInAnotherSessionIsToldWhereTheInstanceRuns();
    void aTakenTemporaryFolderLeavesTheHandOffInTheHome_data();
    void aTakenTemporaryFolderLeavesTheHandOffInTheHome();
    void aKilledInstanceLeavesItsDataFolderToTheNextStart();
    void terminationSignalQuitsAsExitDoes_data();
    void terminationSignalQuitsAsExitDoes();

private:
    QString registryText() const;
    // Starts the first instance, in the copy's environment unless given another.
    bool startFirst(const QProcessEnvironment& environment = QProcessEnvironment());
    // Starts the copy as a user who answers its message boxes would, and waits for its end:
    // its exit code, what it said on stderr and the boxes it showed.
    int startAnswered(const QProcessEnvironment& environment, const QStringList& arguments, QString* said,
                      QList<TestSupport::ShownBox>* shown);

    QScopedPointer<TestSupport::ProgramCopy> m_Copy;
    QScopedPointer<QProcess> m_First;
};

void ProgramStartTest::init()
{
    m_Copy.reset(new TestSupport::ProgramCopy(TEST_PROGRAM_DIR, TEST_PROGRAM, TEST_SHIPPED_SETTINGS));
    QVERIFY(m_Copy->isValid());
}

void ProgramStartTest::cleanup()
{
    if (m_First) {
        m_First->kill();
        m_First->waitForFinished(30000);
        m_First.reset();
    }
}

QString ProgramStartTest::registryText() const
{
    QFile file(m_Copy->path("registry.ini"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool ProgramStartTest::startFirst(const QProcessEnvironment& environment)
{
    m_First.reset(new QProcess);
    m_First->setProcessEnvironment(environment.isEmpty() ? m_Copy->environment() : environment);
    m_First->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_First->start(m_Copy->program(), QStringList());
    return m_First->waitForStarted(30000);
}

int ProgramStartTest::startAnswered(const QProcessEnvironment& environment, const QStringList& arguments,
                                    QString* said, QList<TestSupport::ShownBox>* shown)
{
    // Beside the copy's program, with its settings and name.
    const QString program = QFileInfo(m_Copy->program()).dir().filePath("Telvarion-answered");
    if (!QFile::exists(program) && !QFile::copy(ANSWERED_PROGRAM, program))
        return -1;
    QProcess start;
    start.setProcessEnvironment(environment);
    start.start(program, arguments);
    if (!start.waitForFinished(60000) || start.exitStatus() != QProcess::NormalExit)
        return -1;
    *said = QString::fromLocal8Bit(start.readAllStandardError());
    *shown = TestSupport::shownBoxes(start.readAllStandardOutput());
    return start.exitCode();
}

void ProgramStartTest::firstStartMovesUiSettingsAndRegistersScheme()
{
    QVERIFY(startFirst());
    // The scheme is registered just before the login window shows.
    QTRY_VERIFY_WITH_TIMEOUT(registryText().contains("[HKEY_CLASSES_ROOT\\qomx\\shell\\open\\command]"), 60000);
    QCOMPARE(m_First->state(), QProcess::Running);
    QVERIFY(registryText().contains("@=\"\\\"" + m_Copy->program() + "\\\" --%l\""));
    QVERIFY(registryText().contains("XQTV8_CLIENT_PATH=\"" + m_Copy->program() + "\""));
    QVERIFY(!QFile::exists(m_Copy->path("program/settings/application_setting.ini")));
    QVERIFY(QFile::exists(m_Copy->path("data/application_setting.ini")));
    QVERIFY(QDir(m_Copy->path("data/logs/dovive")).exists());
    const QSettings settings(m_Copy->path("data/application_setting.ini"), QSettings::IniFormat);
    QVERIFY(settings.contains("settings/language/active"));
    QCOMPARE(settings.value("settings/themes/active").toString(), QString("default"));
}

void ProgramStartTest::secondStartHandsOverAndEnds()
{
    // Logging on, so that the first instance's handling shows in its log.
    QVERIFY(m_Copy->enableLogging());

    QVERIFY(startFirst());
    QTRY_VERIFY_WITH_TIMEOUT(m_Copy->logText().contains("Application initialization is complete"), 60000);

    QProcess second;
    second.setProcessEnvironment(m_Copy->environment());
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(m_Copy->program(), {"--qomx:bGluaw=="});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    // The instance reads one hand-off after the other and acts on each as it reads it: once
    // the next start has ended, the link of this one was acted on, or never will be.
    second.start(m_Copy->program(), QStringList());
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(m_Copy->logText().contains("Keeping the link until signed in: bGluaw=="));
    QCOMPARE(m_First->state(), QProcess::Running);
    // The second start never initialised: one start-up in the log.
    QCOMPARE(m_Copy->logText().count("Application initialization is complete"), 1);
    QCOMPARE(m_Copy->logText().count("Unable to find crash reporting application. Crash reporting will be unavailable."), 1);
}

void ProgramStartTest::failedStartEndsWithCodeOne()
{
    // A program folder without its settings folder: start-up shows why and gives up, in the
    // language the user chose, though it ends long before it would store that choice.
    const QDir program(m_Copy->path("broken"));
    QVERIFY(program.mkpath("translations"));
    QVERIFY(QFile::copy(ANSWERED_PROGRAM, program.filePath("Telvarion")));
    QVERIFY(QFile::copy(QDir(TEST_PROGRAM_DIR).filePath("application_name.txt"), program.filePath("application_name.txt")));
    QVERIFY(QFile::copy(QDir(TEST_PROGRAM_DIR).filePath("translations/ui_de.qm"), program.filePath("translations/ui_de.qm")));
    QVERIFY(m_Copy->setSetting("settings/language/active", "de"));

    QProcess start;
    start.setProcessEnvironment(m_Copy->environment());
    start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start.start(program.filePath("Telvarion"), QStringList());
    QVERIFY(start.waitForFinished(60000));
    QCOMPARE(start.exitStatus(), QProcess::NormalExit);
    QCOMPARE(start.exitCode(), 1);
    const QList<TestSupport::ShownBox> shown = TestSupport::shownBoxes(start.readAllStandardOutput());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QString("Telvarion: Fehler in den Oberflächeneinstellungen"));
    QCOMPARE(shown.first().text, QString("Die Datei mit den Oberflächeneinstellungen wurde nicht gefunden"));
}

// The runtime folder is refused and the folders that would stand in for it cannot be used: the
// hand-off has nowhere to listen. That is no sign of another instance: the program starts, and
// its log says why later starts will not find it. A later start, which cannot hand over to it,
// ends with why instead of running beside it on the same data folder.
void ProgramStartTest::aStartWithNowhereToListenRunsWithItsWarning()
{
    QVERIFY(m_Copy->enableLogging());
    QVERIFY(QFile::setPermissions(m_Copy->path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                               | QFile::ReadOther | QFile::ExeOther));
    // Right in /tmp, whatever $TMPDIR the run has, so that it is not passed over as too deep.
    QTemporaryDir temporary(QStringLiteral("/tmp/tv-XXXXXX"));
    QVERIFY(temporary.isValid());
    const QString unusable = temporary.filePath("telvarion-" + QString::number(::geteuid()));
    QVERIFY(QFile(unusable).open(QIODevice::WriteOnly));
    // A home too deep for a socket's path.
    const QString home = temporary.filePath(QString(80, 'h'));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcessEnvironment environment = m_Copy->environment();
    environment.insert("TMPDIR", temporary.path());
    environment.insert("HOME", home);
    QVERIFY(startFirst(environment));
    QTRY_VERIFY_WITH_TIMEOUT(m_Copy->logText().contains("Application initialization is complete")
                                 || m_First->state() == QProcess::NotRunning,
                             60000);
    QCOMPARE(m_First->state(), QProcess::Running);
    const QString log = m_Copy->logText();
    QVERIFY2(log.contains("Single-instance hand-off: no socket for QOMX-"), qPrintable(log.left(4000)));
    const QString refused = "is refused: other users may use it (mode 0705), and " + unusable
                            + " is refused: it is not a folder, and " + home + "/.telvarion-"
                            + QString::number(::geteuid()) + " is refused: its path is too long for the sockets in it";
    QVERIFY2(log.contains(refused), qPrintable(log.left(4000)));
    QVERIFY(log.contains("no socket or lock can be kept"));
    QVERIFY(log.contains("Single-instance hand-off: until it listens, later starts of the program cannot hand "
                         "anything to this instance"));

    QString said;
    QList<TestSupport::ShownBox> shown;
    QCOMPARE(startAnswered(environment, {"--qomx:bGluaw=="}, &said, &shown), 1);
    // Started from the desktop's menu, the user sees it end, and why.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QString("Telvarion: Initialization Error"));
    QVERIFY2(untold(shown.first(), said).isEmpty(), qPrintable(untold(shown.first(), said)));
    // Why it found no instance to hand to, and that one runs on its data folder.
    QVERIFY2(said.contains(refused), qPrintable(said));
    QVERIFY2(said.contains(QString("Another instance of the program (process %1 on ").arg(m_First->processId())),
             qPrintable(said));
    QVERIFY2(said.contains(" runs on the folder " + m_Copy->path("data") + " and this start cannot hand over to it"),
             qPrintable(said));
    QCOMPARE(m_First->state(), QProcess::Running);
    QCOMPARE(m_Copy->logText().count("Application initialization is complete"), 1);
    QVERIFY(!m_Copy->logText().contains("bGluaw=="));
}

void ProgramStartTest::aStartInAnotherSessionIsToldWhereTheInstanceRuns_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("English") << "en" << "Telvarion: Initialization Error" << "Another instance of the program (process %1 on "
                             << "Single-instance hand-off: the running instance was started in another session, with "
                                "the runtime folder %1, and this start looked for it in %2";
    // Chosen by the user: the start that is kept out ends before it would store the choice.
    QTest::newRow("German") << "de" << "Telvarion: Initialisierungsfehler" << "Eine andere Instanz des Programms (Prozess %1 auf "
                            << "Übergabe an die laufende Instanz: Sie wurde in einer anderen Sitzung mit dem "
                               "Laufzeitordner %1 gestartet, und dieser Start hat sie in %2 gesucht";
}

// The instance runs in another session, with a runtime folder of its own: a start in this one
// finds nobody to hand over to, and is told where the instance listens.
void ProgramStartTest::aStartInAnotherSessionIsToldWhereTheInstanceRuns()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, runs);
    QFETCH(QString, elsewhere);
    QVERIFY(m_Copy->enableLogging());
    QVERIFY(m_Copy->setSetting("settings/language/active", language));
    QVERIFY(startFirst());
    QTRY_VERIFY_WITH_TIMEOUT(m_Copy->logText().contains("Application initialization is complete")
                                 || m_First->state() == QProcess::NotRunning,
                             60000);
    QCOMPARE(m_First->state(), QProcess::Running);
    const QString runtime = m_Copy->path("session");
    QVERIFY(QDir().mkdir(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment environment = m_Copy->environment();
    environment.insert("XDG_RUNTIME_DIR", runtime);

    QString said;
    QList<TestSupport::ShownBox> shown;
    QCOMPARE(startAnswered(environment, {"--qomx:bGluaw=="}, &said, &shown), 1);
    QVERIFY2(said.contains(runs.arg(m_First->processId())), qPrintable(said));
    QVERIFY2(said.contains(elsewhere.arg(m_Copy->path("runtime"), runtime)), qPrintable(said));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, title);
    QVERIFY2(untold(shown.first(), said).isEmpty(), qPrintable(untold(shown.first(), said)));
    QCOMPARE(m_First->state(), QProcess::Running);
    QCOMPARE(m_Copy->logText().count("Application initialization is complete"), 1);
}

void ProgramStartTest::aTakenTemporaryFolderLeavesTheHandOffInTheHome_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("another user's folder closed to others") << "0700" << "it belongs to user 65534";
    QTest::newRow("another user's folder open to all") << "0777" << "it belongs to user 65534";
    QTest::newRow("another user's link to a folder of theirs") << "link" << "it is a symbolic link";
    QTest::newRow("another user's file") << "file" << "it is not a folder";
}

// With no runtime folder, another user made the user's folder in the temporary folder first:
// the hand-off goes to the user's own folder in the home, a second start hands its link over
// there, and nothing reaches the other user's.
void ProgramStartTest::aTakenTemporaryFolderLeavesTheHandOffInTheHome()
{
    QFETCH(QString, shape);
    QFETCH(QString, refusal);
    QVERIFY(m_Copy->enableLogging());
    // Short, whatever $TMPDIR the run has.
    QTemporaryDir folder(QStringLiteral("/tmp/tv-XXXXXX"));
    QVERIFY(folder.isValid());
    const QString temporary = folder.filePath("tmp");
    const QString home = folder.filePath("home");
    QVERIFY(QDir().mkdir(temporary));
    QVERIFY(QDir().mkdir(home));
    QVERIFY(QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString taken = temporary + "/telvarion-" + QString::number(::geteuid());
    // What the other user keeps there.
    const QString theirs = shape == "link" ? folder.filePath("theirs") : taken;
    if (shape == "file") {
        QVERIFY(QFile(taken).open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkdir(theirs));
        QCOMPARE(::chmod(QFile::encodeName(theirs).constData(), shape == "0700" ? 0700 : 0777), 0);
        if (shape == "link")
            QVERIFY(QFile::link(theirs, taken));
    }
    if (::lchown(QFile::encodeName(taken).constData(), 65534, 65534) != 0
        || ::lchown(QFile::encodeName(theirs).constData(), 65534, 65534) != 0)
        QSKIP("files cannot be given to another user here (the tests do not run as root)");

    QProcessEnvironment environment = m_Copy->environment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", temporary);
    environment.insert("HOME", home);
    QVERIFY(startFirst(environment));
    QTRY_VERIFY_WITH_TIMEOUT(m_Copy->logText().contains("Application initialization is complete")
                                 || m_First->state() == QProcess::NotRunning,
                             60000);
    QCOMPARE(m_First->state(), QProcess::Running);
    const QString own = home + "/.telvarion-" + QString::number(::geteuid());
    const QString log = m_Copy->logText();
    QVERIFY2(log.contains(taken + " is refused: " + refusal), qPrintable(log.left(4000)));
    QVERIFY2(log.contains(": sockets and locks go to " + own + " instead"), qPrintable(log.left(4000)));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(m_Copy->program(), {"--qomx:bGluaw=="});
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_Copy->logText().contains("Keeping the link until signed in: bGluaw=="), 30000);
    QCOMPARE(m_Copy->logText().count("Application initialization is complete"), 1);
    if (shape == "file")
        QCOMPARE(QFileInfo(theirs).size(), qint64(0));
    else
        QCOMPARE(QDir(theirs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList());
}

// The data folder's lock of an instance that was killed keeps nobody out.
void ProgramStartTest::aKilledInstanceLeavesItsDataFolderToTheNextStart()
{
    QVERIFY(m_Copy->enableLogging());
    QVERIFY(startFirst());
    QTRY_VERIFY_WITH_TIMEOUT(m_Copy->logText().contains("Application initialization is complete"), 60000);
    m_First->kill();
    QVERIFY(m_First->waitForFinished(30000));
    QVERIFY(QFile::exists(m_Copy->path("data/instance.lock")));

    QVERIFY(startFirst());
    QTRY_VERIFY_WITH_TIMEOUT(m_Copy->logText().count("Application initialization is complete") == 2
                                 || m_First->state() == QProcess::NotRunning,
                             60000);
    QCOMPARE(m_First->state(), QProcess::Running);
}

void ProgramStartTest::terminationSignalQuitsAsExitDoes_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("log-out of the desktop session (SIGTERM)") << int(SIGTERM);
    QTest::newRow("Ctrl+C in its terminal (SIGINT)") << int(SIGINT);
    QTest::newRow("its terminal closed (SIGHUP)") << int(SIGHUP);
}

void ProgramStartTest::terminationSignalQuitsAsExitDoes()
{
    QFETCH(int, signal);
    QVERIFY(m_Copy->enableLogging());
    QVERIFY(startFirst());
    QTRY_VERIFY_WITH_TIMEOUT(m_Copy->logText().contains("Application initialization is complete"), 60000);

    QCOMPARE(::kill(pid_t(m_First->processId()), signal), 0);
    QVERIFY(m_First->waitForFinished(60000));
    // Ended by itself, as Exit ends it: the add-ins were told, the login's choices written.
    QCOMPARE(m_First->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_First->exitCode(), 0);
    const QString log = m_Copy->logText();
    QVERIFY2(log.contains(" as Exit does"), qPrintable(log.right(2000)));
    QVERIFY(log.contains("Uninitializing API provider controller"));
    const QSettings settings(m_Copy->path("data/application_setting.ini"), QSettings::IniFormat);
    QVERIFY(settings.contains("login/savepassword"));
}

QTEST_GUILESS_MAIN(ProgramStartTest)
#include "tst_program_start.moc"
