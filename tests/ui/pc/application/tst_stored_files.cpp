// The files the program keeps: a full disk loses none of them, and what stands in their
// place at start-up (a pipe, a device, a link) neither holds the program nor is written
// through.

#include "Utils/registry.h"
#include "application.h"
#include "support/file_size_limit.h"
#include "support/program_copy.h"
#include "support/test_environment.h"

#include <Kivo/ConfigContainer.h>
#include <Kivo/Databases/Comms.h>
#include <Kivo/Configuration/BuiltinKey.h>
#include <Kivo/Configuration/Config.h>
#include <Kivo/Settings.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>
#include <Tesk/Bytes.h>
#include <Tesk/Crypto/Blowfish.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// Tests that the program's stored files (settings, credentials, a registry file, an encrypted
// configuration and the message store) come through a full disk intact and are not read or written
// through a pipe, a device or a link found at their paths. kindNamed picks a StoredKind by name.
// Its three callables give the file's path under the test environment's data folder, a write split
// into a prepare step and a save step, and a read back through the program's own loader. Splitting
// the write lets any work that itself needs disk space happen first, so a FileSizeLimit can be put
// around the save alone. init builds a fresh Environment for each test function and points the
// registry variable into it, and cleanup undoes both. The checks look at bytes on disk, at copies
// set aside as file.refused and at the "refused" and "not written" lines in the environment's
// logs.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // A missing or unopenable path gives an empty array, so a comparison with an empty QByteArray
    // cannot tell a missing file from an empty one; the set-aside checks below rely on this.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using TestSupport::FileSizeLimit;

// The beginning of an SQLite database, as the engine's message store is one.
const QByteArray MessageStoreHeader("SQLite format 3\0", 16);

// One kind of stored file: where it lives, how the program writes a value into it (made
// ready first, then done) and how it reads the value back.
struct StoredKind
{
    using Write = std::function<bool()>;
    // Maps the environment's data folder to this kind's file; the settings and registry kinds
    // ignore the argument and take the path from their own code.
    std::function<QString(const QString& dataPath)> file;
    // Runs at once whatever must happen before the save, and returns the save to be run later, so
    // a size limit set between the two calls falls only on the save.
    std::function<Write(const QString& file, const QString& value)> prepareWrite;
    // Returns the value as the program's loader sees it, or an empty string when nothing usable
    // was read.
    std::function<QString(const QString& file)> read;

    // Prepares and saves in one go, for writes with no limit set in between.
    bool write(const QString& path, const QString& value) const { return prepareWrite(path, value)(); }
};

QString configurationDocument(const QString& value)
{
    // The value becomes the configuration's name attribute, which configurationKind's reader
    // returns through configNames.
    return QString("<configuration name=\"%1\"><item id=\"5\">true</item></configuration>").arg(value);
}

StoredKind settingsKind(Kivo::Settings::SettingsType type)
{
    // The value is kept under settings/note, and success is judged by the settings status after
    // sync, so an error while flushing to disk makes the save report false.
    return {[type](const QString&) { return Kivo::Settings::filePathFor(type); },
            [type](const QString&, const QString& value) {
                return [type, value] {
                    Kivo::Settings settings(type);
                    settings.setValue("settings/note", value);
                    settings.sync();
                    return settings.status() == QSettings::NoError;
                };
            },
            [type](const QString&) { return Kivo::Settings(type).value("settings/note").toString(); }};
}

StoredKind credentialsKind()
{
    // The existing file is loaded before the last login name is set. The save then returns true
    // without any status, so whether the name reached disk shows only in the file's bytes and in a
    // later read.
    return {[](const QString& dataPath) { return dataPath + "/credentials.dat"; },
            [](const QString& file, const QString& value) {
                return [file, value] {
                    Kivo::Utils::Credentials::CredentialsManager credentials;
                    credentials.load(file);
                    credentials.setLastLoginUsername(value);
                    return true;
                };
            },
            [](const QString& file) {
                Kivo::Utils::Credentials::CredentialsManager credentials;
                credentials.load(file);
                return credentials.lastLoginUsername();
            }};
}

StoredKind registryKind()
{
    // Both sides use the same key path; init points TELVARION_REGISTRY_FILE at a file in the
    // test's data folder before any of these calls run.
    return {[](const QString&) { return Utils::Registry::filePath(); },
            [](const QString&, const QString& value) {
                return [value] { return Utils::Registry("HKEY_CURRENT_USER\\Software\\Telvarion").setValue("Note", value); };
            },
            [](const QString&) { return Utils::Registry("HKEY_CURRENT_USER\\Software\\Telvarion").value("Note"); }};
}

StoredKind configurationKind()
{
    // The source document is written to a QTemporaryFile while no limit applies. The save holds it
    // through a shared pointer, so the temporary file lives until the save has run; FileConfig
    // then builds the target from it and reports through ok.
    return {[](const QString& dataPath) { return dataPath + "/config_test.xml"; },
            [](const QString& file, const QString& value) -> StoredKind::Write {
                // The document comes in a file of its own, written while there is room.
                auto source = std::make_shared<QTemporaryFile>();
                // If the source cannot be created, filled or flushed, the save returned here
                // reports false and leaves the target alone.
                if (!source->open() || source->write(configurationDocument(value).toUtf8()) < 0 || !source->flush())
                    return [] { return false; };
                return [file, source] {
                    QFile target(file);
                    bool ok = false;
                    Kivo::Configuration::Config::FileConfig(target, *source, false, &ok);
                    return ok;
                };
            },
            [](const QString& file) {
                // Reads through the program's own path: a Blowfish decryptor set up with the
                // built-in configuration key, and a container searching only the file's folder. It
                // returns the name of the first configuration loaded, or an empty string when none
                // loads.
                Tesk::Crypto::Blowfish decryptor;
                Tesk::Bytes key;
                key.Copy(Kivo::Configuration::BuiltinKey, Kivo::Configuration::BuiltinKeyLength);
                decryptor.Initialize(key, Kivo::Configuration::BuiltinKeyMode);
                Kivo::ConfigContainer container;
                container.setDecryptor(&decryptor);
                container.setSearchFolders({QFileInfo(file).absolutePath()});
                container.reloadConfigFiles();
                return container.configNames().value(0);
            }};
}

// The message store, which the program opens at sign-in and never writes through.
StoredKind messageStoreKind()
{
    // Its save is one that returns false. Its read gives "opened" when Initialize succeeds and an
    // empty string otherwise.
    return {[](const QString& dataPath) { return dataPath + "/comms.db"; },
            [](const QString&, const QString&) { return [] { return false; }; },
            [](const QString& file) {
                Kivo::Databases::Comms store;
                return store.Initialize(file) ? QStringLiteral("opened") : QString();
            }};
}

// Any name not listed here, "configuration" among them, gives the configuration kind.
StoredKind kindNamed(const QString& name)
{
    if (name == "message store")
        return messageStoreKind();
    if (name == "application settings")
        return settingsKind(Kivo::Settings::ApplicationSettings);
    if (name == "user settings")
        return settingsKind(Kivo::Settings::UserSettings);
    if (name == "credentials")
        return credentialsKind();
    if (name == "registry")
        return registryKind();
    return configurationKind();
}

QStringList leftoversBeside(const QString& file)
{
    // Matches hidden entries named after the file, e.g. for credentials.dat the pattern
    // .credentials.dat*, which a failed save must not leave behind; QDir::System makes pipes and
    // other special entries count too.
    return QDir(QFileInfo(file).absolutePath())
        .entryList({"." + QFileInfo(file).fileName() + "*"}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class StoredFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aFullDiskLosesNothing_data();
    void aFullDiskLosesNothing();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void startUpGoesPastWhatStandsInPlaceOfItsFiles_data();
    void startUpGoesPastWhatStandsInPlaceOfItsFiles();
    void whatIsNotItsKindIsSetAsideWhole_data();
    void whatIsNotItsKindIsSetAsideWhole();
    void messageStoreOpensOnlyARegularFile_data();
    void messageStoreOpensOnlyARegularFile();
    void eachFileSetAsideIsKeptUpToABound_data();
    void eachFileSetAsideIsKeptUpToABound();
    void messageStoreTakesOnlyAMessageStore_data();
    void messageStoreTakesOnlyAMessageStore();

private:
    // Made in init and dropped in cleanup, so each test function gets its own data folder and
    // logs.
    std::unique_ptr<TestSupport::Environment> m_Environment;
    // The registry variable as it was before init, put back by cleanup.
    QByteArray m_PreviousRegistry;
};

void StoredFilesTest::init()
{
    m_Environment = std::make_unique<TestSupport::Environment>();
    m_PreviousRegistry = qgetenv("TELVARION_REGISTRY_FILE");
    // Set only after the Environment exists, because the path lies inside its data folder.
    qputenv("TELVARION_REGISTRY_FILE", QFile::encodeName(m_Environment->dataPath() + "/registry.ini"));
}

void StoredFilesTest::cleanup()
{
    qputenv("TELVARION_REGISTRY_FILE", m_PreviousRegistry);
    // The variable is put back before the Environment goes, the reverse of init's order.
    m_Environment.reset();
}

void StoredFilesTest::aFullDiskLosesNothing_data()
{
    QTest::addColumn<QString>("kind");
    // Every kind except the message store, whose save only returns false.
    for (const char* kind : {"application settings", "user settings", "credentials", "registry", "configuration"})
        QTest::newRow(kind) << QString(kind);
}

void StoredFilesTest::aFullDiskLosesNothing()
{
    QFETCH(QString, kind);
    const StoredKind stored = kindNamed(kind);
    const QString file = stored.file(m_Environment->dataPath());
    // The first value is saved with no limit; its bytes become the reference that each failed save
    // below is compared against.
    QVERIFY(stored.write(file, "the first note"));
    const QByteArray whole = contentsOf(file);
    QVERIFY(!whole.isEmpty());

    // No room at all, then room for a part of the new file, then for most of it.
    const QString longer = QString("a much longer note ").repeated(40);
    // Three limits are tried in turn. For a first file of 200 bytes, with longer being 19
    // characters times 40, i.e. 760, the limits are 0, 100 and 200 + 380 = 580 bytes.
    for (const rlim_t room : {rlim_t(0), rlim_t(whole.size() / 2), rlim_t(whole.size() + longer.size() / 2)}) {
        // Prepared outside the limit, so that for the configuration the temporary source is
        // written in full and only the save runs short of room.
        const StoredKind::Write write = stored.prepareWrite(file, longer);
        {
            // The limit holds only for this block and is lifted before the checks read the file.
            FileSizeLimit limit(room);
            // The result is ignored; the outcome is judged from the file, the logs and the
            // leftovers.
            write();
        }
        // After each failed save the old bytes must still be there whole, a log line must report
        // it and no partial file may be left beside it.
        QCOMPARE(contentsOf(file), whole);
        QVERIFY2(m_Environment->logs().contains("not written", 4), qPrintable(QString("room for %1 bytes").arg(room)));
        QCOMPARE(leftoversBeside(file), QStringList());
    }

    // Room again: the next write goes through.
    QVERIFY(stored.write(file, "the last note"));
    QCOMPARE(stored.read(file), QString("the last note"));
}

void StoredFilesTest::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entry");
    // Four kinds times three entries make twelve rows; the message store has a test of its own.
    for (const char* kind : {"application settings", "user settings", "credentials", "registry"}) {
        for (const char* entry : {"pipe", "link to a device", "link to a file"})
            QTest::addRow("%s, %s", kind, entry) << QString(kind) << QString(entry);
    }
}

void StoredFilesTest::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, entry);
    const StoredKind stored = kindNamed(kind);
    const QString file = stored.file(m_Environment->dataPath());
    // The folder must exist before a pipe or a link can be made at the file's path.
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));

    // The target's contents, as the program would have written them.
    const QString target = m_Environment->dataPath() + "/elsewhere";
    // A real file of this kind is written and then moved to be the link target, so a link points
    // at contents the reader accepts.
    QVERIFY(stored.write(file, "kept elsewhere"));
    QVERIFY(QFile::rename(file, target));
    const QByteArray targetContents = contentsOf(target);

    // mkfifo returns 0 on success. The device link points at /dev/zero, which can be read without
    // end.
    if (entry == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(entry == "link to a device" ? "/dev/zero" : target, file));

    // A pipe would hold the reader for ever, a device feed it for ever.
    const QString read = stored.read(file);
    // A link to a regular file is followed on read. The pipe and the device must both read as
    // empty and be logged as refused.
    if (entry == "link to a file") {
        QCOMPARE(read, QString("kept elsewhere"));
    } else {
        QCOMPARE(read, QString());
        QVERIFY(m_Environment->logs().contains("refused", 4));
    }

    // Written in place of the entry, never through it.
    QVERIFY(stored.write(file, "written here"));
    QCOMPARE(stored.read(file), QString("written here"));
    QVERIFY(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
    QCOMPARE(contentsOf(target), targetContents);
}

void StoredFilesTest::startUpGoesPastWhatStandsInPlaceOfItsFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("entry");
    // The file column is also the start of the log line that must report the refusal, e.g.
    // "credentials.dat refused".
    QTest::newRow("credentials pipe") << "credentials.dat" << "pipe";
    QTest::newRow("credentials endless") << "credentials.dat" << "/dev/zero";
    QTest::newRow("settings pipe") << "application_setting.ini" << "pipe";
}

void StoredFilesTest::startUpGoesPastWhatStandsInPlaceOfItsFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, entry);
    // A copy of the built program with its shipped settings, so the pipe or link sits in the
    // copy's own data folder.
    TestSupport::ProgramCopy copy(TEST_PROGRAM_DIR, TEST_PROGRAM, TEST_SHIPPED_SETTINGS);
    QVERIFY(copy.isValid());
    QVERIFY(QDir().mkpath(copy.path("data")));
    const QString path = copy.path("data/" + file);
    if (entry == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(entry, path));

    QProcessEnvironment environment = copy.environment();
    // Logs go to standard error, which the test reads from the process.
    environment.insert("TESK_LOG_STDERR", "1");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(copy.program(), QStringList());
    QString output;
    // Output is collected at every poll until the start-up line appears or the program has exited,
    // for at most 60 seconds. A program held by the pipe or the device reaches neither, and the
    // check fails.
    QTRY_VERIFY_WITH_TIMEOUT((output += QString::fromUtf8(program.readAllStandardError()))
                                     .contains("Application initialization is complete")
                                 || program.state() == QProcess::NotRunning,
                             60000);
    // Killed however the wait ended, so the program does not outlive the test.
    program.kill();
    program.waitForFinished(30000);
    // On failure the last 2000 characters of output are printed.
    QVERIFY2(output.contains("Application initialization is complete"), qPrintable(output.right(2000)));
    // Finishing start-up is not enough; the entry must also have been logged as refused.
    QVERIFY(output.contains(file + " refused"));
}

void StoredFilesTest::whatIsNotItsKindIsSetAsideWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("found");
    // 5000 bytes from a generator seeded with 50, so every run gets the same noise.
    QByteArray noise(5000, Qt::Uninitialized);
    QRandomGenerator generator(50);
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    // Text of settings, more than any of these files may hold.
    const QByteArray huge = QByteArray("[settings]\n") + QByteArray("note=a line of text\n").repeated(300000);
    // The text row comes to 11 + 20 × 300000 = 6,000,011 bytes. Each of the four kinds gets both
    // rows.
    for (const char* kind : {"application settings", "user settings", "credentials", "registry"}) {
        QTest::addRow("%s, random bytes", kind) << QString(kind) << noise;
        QTest::addRow("%s, over the bound", kind) << QString(kind) << huge;
    }
}

void StoredFilesTest::whatIsNotItsKindIsSetAsideWhole()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, found);
    const StoredKind stored = kindNamed(kind);
    const QString file = stored.file(m_Environment->dataPath());
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    {
        // The bytes are put in directly, bypassing the program, and the file is closed when the
        // block ends, before the read.
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        QCOMPARE(written.write(found), qint64(found.size()));
    }

    // Not read as the program's own, nor saved back over itself: kept beside, byte for byte.
    QCOMPARE(stored.read(file), QString());
    QVERIFY(m_Environment->logs().contains("refused", 4));
    // Set aside as the file's name plus .refused.
    QCOMPARE(contentsOf(file + ".refused"), found);
    // A later save starts afresh rather than from the refused bytes, so the new file stays under
    // 4096 bytes and the set-aside copy is left as it was.
    QVERIFY(stored.write(file, "written afresh"));
    QCOMPARE(stored.read(file), QString("written afresh"));
    QVERIFY(contentsOf(file).size() < 4096);
    QCOMPARE(contentsOf(file + ".refused"), found);
}

void StoredFilesTest::messageStoreOpensOnlyARegularFile_data()
{
    QTest::addColumn<QString>("entry");
    for (const char* entry : {"pipe", "link to a device", "link to a file"})
        QTest::newRow(entry) << QString(entry);
}

void StoredFilesTest::messageStoreOpensOnlyARegularFile()
{
    QFETCH(QString, entry);
    const QString file = m_Environment->dataPath() + "/comms.db";
    const QString target = m_Environment->dataPath() + "/elsewhere";
    // The target begins with the store's header, so it would pass as a message store if it were
    // reached through the link.
    const QByteArray elsewhereContents = MessageStoreHeader + "the messages of another place";
    {
        QFile elsewhere(target);
        QVERIFY(elsewhere.open(QIODevice::WriteOnly));
        elsewhere.write(elsewhereContents);
    }
    if (entry == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(entry == "link to a device" ? "/dev/zero" : target, file));

    Kivo::Databases::Comms store;
    // Initialize must succeed whatever stood at the path, and it must leave a regular file there,
    // not a link.
    QVERIFY(store.Initialize(file));
    QVERIFY(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
    // The link target keeps its bytes.
    QCOMPARE(contentsOf(target), elsewhereContents);
    // What stood there is kept, unless it was a link to a file, whose copy is there now.
    if (entry == "link to a file")
        QCOMPARE(contentsOf(file), elsewhereContents);
    else
        QVERIFY(QFileInfo(file + ".refused").exists() || QFileInfo(file + ".refused").isSymLink());
}

void StoredFilesTest::eachFileSetAsideIsKeptUpToABound_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"application settings", "user settings", "credentials", "registry", "message store"})
        QTest::newRow(kind) << QString(kind);
}

void StoredFilesTest::eachFileSetAsideIsKeptUpToABound()
{
    QFETCH(QString, kind);
    const StoredKind stored = kindNamed(kind);
    const QString file = stored.file(m_Environment->dataPath());
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    // Names the set-aside copies: age 0 is file.refused, and age 3 is file.refused.3.
    const auto aside = [&file](int age) { return file + ".refused" + (age ? "." + QString::number(age) : QString()); };

    // Refused seven times in a row, each time with other bytes: the newest five are kept,
    // newest first, and each of the two oldest goes with a line in the log.
    const int refusals = 7;
    const int kept = 5;
    QRandomGenerator generator(6);
    QList<QByteArray> found;
    for (int refusal = 0; refusal < refusals; ++refusal) {
        // Lengths 300 to 306 make every refusal differ in size as well as in content.
        QByteArray noise(300 + refusal, Qt::Uninitialized);
        for (char& byte : noise)
            byte = char(generator.bounded(256));
        // 0xFF as the first byte is never valid UTF-8 and differs from the header's first byte, so
        // no refusal starts like text or a message store.
        noise[0] = char(0xFF);
        // Prepended, so found.value(k) is the refusal k rounds older, which matches aside(k).
        found.prepend(noise);
        {
            QFile written(file);
            QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(written.write(noise), qint64(noise.size()));
        }
        // Cleared each round, so the checks see only this read's lines.
        m_Environment->logs().clear();
        stored.read(file);
        QVERIFY2(m_Environment->logs().contains("refused", 4), qPrintable(QString("refusal %1").arg(refusal + 1)));
        // Removal must be logged only from the sixth refusal on (refusal index 5 and 6), once five
        // copies already exist.
        QCOMPARE(m_Environment->logs().contains("removed to make room", 3), refusal >= kept);
        // While fewer than five copies exist, found.value(age) is an empty array and the missing
        // copy also reads empty, so those ages still compare equal.
        for (int age = 0; age < kept; ++age)
            QCOMPARE(contentsOf(aside(age)), found.value(age));
    }
    // After seven refusals there is no sixth copy, file.refused.5.
    QVERIFY(!QFileInfo::exists(aside(kept)));
}

void StoredFilesTest::messageStoreTakesOnlyAMessageStore_data()
{
    QTest::addColumn<QByteArray>("found");
    QTest::addColumn<bool>("taken");
    // Three rows are taken (empty, header plus 4096 zero bytes, header alone) and three are
    // refused (the header's first ten bytes, text, a single zero byte).
    QTest::newRow("empty, as the program leaves it") << QByteArray() << true;
    QTest::newRow("an SQLite database") << MessageStoreHeader + QByteArray(4096, '\0') << true;
    QTest::newRow("the header alone") << MessageStoreHeader << true;
    QTest::newRow("the header cut short") << MessageStoreHeader.left(10) << false;
    QTest::newRow("text") << QByteArray("[settings]\nnote=a line\n") << false;
    QTest::newRow("a zero byte") << QByteArray(1, '\0') << false;
}

void StoredFilesTest::messageStoreTakesOnlyAMessageStore()
{
    QFETCH(QByteArray, found);
    QFETCH(bool, taken);
    const QString file = m_Environment->dataPath() + "/comms.db";
    {
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        QCOMPARE(written.write(found), qint64(found.size()));
    }
    Kivo::Databases::Comms store;
    QVERIFY(store.Initialize(file));
    // A refused file is logged, set aside whole as comms.db.refused and replaced by an empty
    // comms.db. A taken file keeps its bytes.
    QCOMPARE(m_Environment->logs().contains("comms.db refused", 4), !taken);
    QCOMPARE(QFileInfo::exists(file + ".refused"), !taken);
    QCOMPARE(contentsOf(file), taken ? found : QByteArray());
    if (!taken)
        QCOMPARE(contentsOf(file + ".refused"), found);
}

int main(int argc, char** argv)
{
    // The command line is passed on to qExec, so test functions and rows can be picked from it.
    QApplication application(argc, argv);
    StoredFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stored_files.moc"
