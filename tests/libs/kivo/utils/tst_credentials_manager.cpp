/*
 * Checks what CredentialsManager writes for the next start and what it leaves out. A test fills
 * one manager, then builds a second manager with restarted() that loads the same file, standing in
 * for a fresh start. init installs a file-backed fake secret store for each test, and cleanup
 * uninstalls it before the folder is removed. Every test password contains "Secret", so searching
 * the file text for that word shows whether any password reached the file. The last test uses the
 * real keychain store against a session bus that does not exist.
 */
#include "support/fake_secret_store.h"

#include <Kivo/Utils/Credentials/CredentialsManager.h>
#include <Tesk/Core/Logging/RecordCapture.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Kivo::Utils::Credentials::CredentialsData;
using Kivo::Utils::Credentials::CredentialsManager;
using Kivo::Utils::Credentials::UserCredentials;
using TestSupport::FileSecretStore;

namespace {

constexpr int Basic = CredentialsManager::Basic;
constexpr int Service = CredentialsManager::DeviceManagement;

// Adds service-type data only when a service password is given, so a user built without one has
// basic data alone.
UserCredentials user(const QString& name, const QString& password, const QString& servicePassword = QString())
{
    UserCredentials credentials(name);
    CredentialsData data(name);
    data.setPassword(password);
    data.setDmUrl("https://dm.example.test");
    credentials.setData(Basic, data);
    if (!servicePassword.isEmpty()) {
        CredentialsData service(name);
        service.setPassword(servicePassword);
        credentials.setData(Service, service);
    }
    return credentials;
}

QString password(const CredentialsManager& manager, const QString& name, int type = Basic)
{
    UserCredentials found;
    return manager.getCredentials(type, name, found) ? found.getData(type).getPassword() : QStringLiteral("<none>");
}

} // namespace

// What the credentials manager keeps for the next start: users and the last user name in
// its file, passwords only in the secret store and only for users who asked for it.
class CredentialsManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void usersAndLastNameOutliveARestartWithoutTheirPasswords();
    void keptPasswordsComeBackFromTheSecretStore();
    void changedPasswordOfAKeptUserIsKeptAsChanged();
    void withoutSecretStoreOnlyTheUserNameIsKept();
    void unreadableFileIsSetAsideAndStartsEmpty();
    void desktopStoreWithoutSecretServiceIsUnavailable();

private:
    // A separate manager reading the same file. It can be built while the first manager is still
    // alive, to check what has already been written.
    std::unique_ptr<CredentialsManager> restarted();
    QString fileText() const;

    std::unique_ptr<QTemporaryDir> m_Folder;
    QString m_File;
    QString m_Secrets;
};

void CredentialsManagerTest::init()
{
    m_Folder = std::make_unique<QTemporaryDir>();
    m_File = m_Folder->filePath("credentials.dat");
    m_Secrets = m_Folder->filePath("secrets.ini");
    FileSecretStore::install(m_Secrets);
}

void CredentialsManagerTest::cleanup()
{
    FileSecretStore::uninstall();
    m_Folder.reset();
}

std::unique_ptr<CredentialsManager> CredentialsManagerTest::restarted()
{
    auto manager = std::make_unique<CredentialsManager>();
    manager->load(m_File);
    return manager;
}

QString CredentialsManagerTest::fileText() const
{
    QFile file(m_File);
    // Empty when the file cannot be opened, which the "contains" checks then read as holding no
    // password.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void CredentialsManagerTest::usersAndLastNameOutliveARestartWithoutTheirPasswords()
{
    {
        CredentialsManager manager;
        // Succeeds although no file exists yet.
        QVERIFY(manager.load(m_File));
        manager.updateCredentials(user("alice@demo.test", "Alice-Secret-1"));
        manager.updateCredentials(user("bob@demo.test", "Bob-Secret-2"));
        manager.setLastLoginUsername(" bob ");
        // Bob did not ask to keep his password.
        manager.keepPasswords("bob@demo.test", false);
    }
    // Checked after the block closes, so the first manager has already been destroyed.
    QVERIFY(!fileText().contains("Secret"));
    // No user asked to keep passwords, so the store never wrote its file.
    QVERIFY(!QFile::exists(m_Secrets));

    const auto manager = restarted();
    QCOMPARE(manager->lastLoginUsername(), QString("bob"));
    QCOMPARE(manager->getUserCredentials(Basic).size(), 2);
    UserCredentials alice;
    // Names match regardless of letter case.
    QVERIFY(manager->getCredentials(Basic, "ALICE@demo.test", alice));
    QCOMPARE(alice.getData(Basic).getDmUrl(), QString("https://dm.example.test"));
    // The user and the URL come back after the restart, but the password does not.
    QCOMPARE(password(*manager, "alice@demo.test"), QString());
    QVERIFY(!manager->keepsPasswords("bob@demo.test"));
}

void CredentialsManagerTest::keptPasswordsComeBackFromTheSecretStore()
{
    {
        CredentialsManager manager;
        manager.load(m_File);
        manager.updateCredentials(user("alice@demo.test", "Alice-Secret-1", "Service-Secret-3"));
        manager.keepPasswords("alice@demo.test", true);
    }
    // Kept passwords go only to the store, never to the credentials file.
    QVERIFY(!fileText().contains("Secret"));
    {
        const auto manager = restarted();
        QVERIFY(manager->keepsPasswords("alice@demo.test"));
        QCOMPARE(password(*manager, "alice@demo.test"), QString("Alice-Secret-1"));
        QCOMPARE(password(*manager, "alice@demo.test", Service), QString("Service-Secret-3"));
        // The user changes her mind: the store gives the passwords up.
        manager->keepPasswords("alice@demo.test", false);
    }
    // Turning keeping off removes the stored entries of both credential types.
    QCOMPARE(FileSecretStore::held(m_Secrets, "alice@demo.test/0"), QString());
    QCOMPARE(FileSecretStore::held(m_Secrets, "alice@demo.test/2"), QString());
    QCOMPARE(password(*restarted(), "alice@demo.test"), QString());
}

void CredentialsManagerTest::changedPasswordOfAKeptUserIsKeptAsChanged()
{
    CredentialsManager manager;
    manager.load(m_File);
    manager.updateCredentials(user("alice@demo.test", "Alice-Secret-1", "Service-Secret-3"));
    manager.keepPasswords("alice@demo.test", true);
    // Updating a user who keeps passwords rewrites the stored password. The restart sees the new
    // one while this manager is still alive.
    manager.updateCredentials(user("alice@demo.test", "Alice-Secret-1", "Service-Secret-4"));
    QCOMPARE(password(*restarted(), "alice@demo.test", Service), QString("Service-Secret-4"));

    // Removing the user clears the store entries and drops the user from the file.
    manager.removeCredentials("alice@demo.test");
    QCOMPARE(FileSecretStore::held(m_Secrets, "alice@demo.test/2"), QString());
    QVERIFY(restarted()->getUserCredentials(Basic).isEmpty());
}

void CredentialsManagerTest::withoutSecretStoreOnlyTheUserNameIsKept()
{
    // The store reports Unavailable for every call in this mode.
    FileSecretStore::install(m_Secrets, FileSecretStore::Unavailable);
    Tesk::Core::Logging::RecordCapture logs;
    {
        CredentialsManager manager;
        manager.load(m_File);
        manager.updateCredentials(user("alice@demo.test", "Alice-Secret-1", "Service-Secret-3"));
        manager.setLastLoginUsername("alice");
        manager.keepPasswords("alice@demo.test", true);
        manager.updateCredentials(user("alice@demo.test", "Alice-Secret-2"));
        manager.keepPasswords("alice@demo.test", true);
    }
    // Two requests to keep passwords produce only one log line.
    QCOMPARE(logs.count("No secret store answers"), 1);
    QVERIFY(!fileText().contains("Secret"));
    QVERIFY(!QFile::exists(m_Secrets));

    // A working store is reinstalled for the restart, to show that nothing was stored anywhere
    // earlier.
    FileSecretStore::install(m_Secrets);
    const auto manager = restarted();
    QCOMPARE(manager->lastLoginUsername(), QString("alice"));
    // With the store unavailable, the wish to keep passwords is not remembered either.
    QVERIFY(!manager->keepsPasswords("alice@demo.test"));
    QCOMPARE(password(*manager, "alice@demo.test"), QString());
}

void CredentialsManagerTest::unreadableFileIsSetAsideAndStartsEmpty()
{
    QFile file(m_File);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a credentials file");
    file.close();

    Tesk::Core::Logging::RecordCapture logs;
    CredentialsManager manager;
    // load returns false and starts with no users, without failing.
    QVERIFY(!manager.load(m_File));
    QVERIFY(logs.contains("refused"));
    QVERIFY(manager.getUserCredentials(Basic).isEmpty());
    // Kept as every stored file the program cannot take is.
    QFile aside(m_File + ".refused");
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), QByteArray("not a credentials file"));

    // The next change starts a good file.
    manager.setLastLoginUsername("alice");
    QCOMPARE(restarted()->lastLoginUsername(), QString("alice"));
}

void CredentialsManagerTest::desktopStoreWithoutSecretServiceIsUnavailable()
{
    // No session bus to find a secret service on, and nowhere to fall back to.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The bus address points at a socket that does not exist. XDG_CONFIG_HOME points inside the
    // temporary folder, so any file the store might write lands where the loop below searches.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_Folder->filePath("no-bus").toUtf8());
    qputenv("XDG_CONFIG_HOME", m_Folder->filePath("config").toUtf8());
    Kivo::Utils::Credentials::KeychainSecretStore store("Telvarion-test");
    const auto written = store.write("alice@demo.test/0", "Alice-Secret-1");
    QString read;
    const auto answered = store.read("alice@demo.test/0", read);
    // Restored before the checks, because a failing QCOMPARE returns at once and would leave the
    // broken bus address in place.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);

    // The enum values are compared as int so that QCOMPARE can print them when they differ.
    QCOMPARE(int(written), int(Kivo::Utils::Credentials::SecretStore::Result::Unavailable));
    QCOMPARE(int(answered), int(Kivo::Utils::Credentials::SecretStore::Result::Unavailable));
    QVERIFY(read.isEmpty());
    // No plain-text fallback file anywhere under the folders the test gave it.
    QDirIterator files(m_Folder->path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains("Alice-Secret-1"), qPrintable(file.fileName()));
    }
}

QTEST_GUILESS_MAIN(CredentialsManagerTest)
#include "tst_credentials_manager.moc"
