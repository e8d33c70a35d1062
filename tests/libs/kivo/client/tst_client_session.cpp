/*
 * Tests that drive a Kivo::Client against the shared simulated service. In init each test gets a
 * fresh client, wired to its own sign-out and exit actions, and cleanup deletes them again.
 * Sign-in is asynchronous: signin returns at once, and state changes, errors, sessionOpened and
 * sessionClosed arrive later from the event loop. The tests therefore spy on those signals and
 * wait with QTRY. statesOf turns the recorded sessionStateChange emissions into plain integer
 * lists, so a whole state sequence can be compared in one step. Because the service is a
 * process-wide singleton, init reloads its demo account and makes it reachable again before each
 * test.
 */
#include <Kivo/Client.h>
#include <Kivo/ConfigContainer.h>
#include <Kivo/Configuration/BuiltinKey.h>
#include <Kivo/Settings.h>
#include <Kivo/MyRoom/Controller.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>
#include <Kivo/Utils/Credentials/UserCredentials.h>
#include <Tesk/Bytes.h>
#include <Tesk/Core/Logging/ApacheLogger.h>
#include <Tesk/Crypto/Blowfish.h>

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Kivo::Sessions::SessionManagerBase;
using Kivo::Sessions::SubSession;

namespace {

// Credentials the simulated service accepts once its demo account is loaded; signIn uses them as
// its defaults.
const char* const DemoUser = "alice@demo.telvarion.net";
const char* const DemoPassword = "Demo-1234";

// Every test talks to this one shared instance, so anything set on it stays set for later tests
// unless init resets it.
Kivo::Simulation::Service& service()
{
    return Kivo::Simulation::Service::shared();
}

// Builds credentials that hold only a basic password entry, which is the form signin receives in
// every test here.
Kivo::Utils::Credentials::UserCredentials credentials(const QString& user, const QString& password)
{
    Kivo::Utils::Credentials::UserCredentials result(user);
    Kivo::Utils::Credentials::CredentialsData data;
    data.setPassword(password);
    result.setData(Kivo::Utils::Credentials::CredentialsManager::Basic, data);
    return result;
}

// Reads the second argument of each recorded sessionStateChange as a session state and keeps it as
// an int, so a whole sequence compares against a literal list such as {1, 3, 4}.
QList<int> statesOf(const QSignalSpy& spy)
{
    QList<int> states;
    for (const QList<QVariant>& arguments : spy)
        states.append(arguments.at(1).value<SessionManagerBase::State>());
    return states;
}

} // namespace

class ClientSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signInFailures_data();
    void signInFailures();
    void signInOpensSessionAndSignOutClosesIt();
    void forcedSignOutIsAnnouncedBeforeTheClose();
    void exitQuitsAfterTheSessionClosed();
    void cancelledSignInGivesTheSessionBack();
    void secondSignInIsRefused();
    void detailedLogFollowsTheUsersChoice();
    void signInWithoutAConfigurationIsRefused();

private:
    void signIn(const QString& user = DemoUser, const QString& password = DemoPassword);

    // Actions handed to the client at construction; triggering them asks it to sign out or to
    // exit.
    QAction* m_SignOut = nullptr;
    QAction* m_Exit = nullptr;
    // Recreated for every test; a test that deletes it itself sets it to null so cleanup's delete
    // does nothing.
    Kivo::Client* m_Client = nullptr;
};

void ClientSessionTest::initTestCase()
{
    // Set only once for the whole run, because the service object is shared by every test.
    service().setLatency(1);
}

void ClientSessionTest::init()
{
    // Resets the shared service's account and reachability so that changes made by one test do not
    // carry into the next.
    service().loadDemoAccount();
    service().setReachable(true);
    m_SignOut = new QAction(this);
    m_Exit = new QAction(this);
    m_Client = new Kivo::Client(m_SignOut, m_Exit, QString(), this);
}

void ClientSessionTest::cleanup()
{
    // The client is deleted before the actions it was constructed with.
    delete m_Client;
    delete m_SignOut;
    delete m_Exit;
}

void ClientSessionTest::signIn(const QString& user, const QString& password)
{
    QSignalSpy opened(m_Client, &Kivo::Client::sessionOpened);
    QVERIFY(m_Client->signin(credentials(user, password), nullptr, QString(), true));
    // QTRY_COMPARE turns the event loop, which is where the simulated service's acceptance
    // arrives.
    QTRY_COMPARE(opened.count(), 1);
}

void ClientSessionTest::signInFailures_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("error");

    // Each row names the error the client must report: bad credentials give AuthenticationFailed,
    // and an unreachable service gives ConnectionFailed.
    QTest::newRow("wrong password") << DemoUser << "nope" << true << int(SessionManagerBase::AuthenticationFailed);
    QTest::newRow("unknown user") << "nobody@demo.telvarion.net" << DemoPassword << true
                                  << int(SessionManagerBase::AuthenticationFailed);
    QTest::newRow("unreachable") << DemoUser << DemoPassword << false << int(SessionManagerBase::ConnectionFailed);
}

void ClientSessionTest::signInFailures()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, reachable);
    QFETCH(int, error);

    service().setReachable(reachable);
    QSignalSpy states(m_Client, &Kivo::Client::sessionStateChange);
    QSignalSpy errors(m_Client, &Kivo::Client::sessionError);
    QSignalSpy opened(m_Client, &Kivo::Client::sessionOpened);
    QVERIFY(m_Client->signin(credentials(user, password), nullptr, QString(), true));
    // Nothing is reported from inside the call.
    QVERIFY(states.isEmpty());
    QTRY_COMPARE(errors.count(), 1);
    // Every failure row is reported from the Authenticating state, after the states 1, 3 and 4,
    // which is the same start a successful sign-in has.
    QCOMPARE(errors.first().at(2).value<SessionManagerBase::Error>(), SessionManagerBase::Error(error));
    QCOMPARE(errors.first().at(1).value<SessionManagerBase::State>(), SessionManagerBase::Authenticating);
    QCOMPARE(statesOf(states), QList<int>({1, 3, 4}));
    QVERIFY(opened.isEmpty());
    QVERIFY(!m_Client->getSession());
    // The failed attempt leaves the way open for the next one.
    service().setReachable(true);
    signIn();
}

void ClientSessionTest::signInOpensSessionAndSignOutClosesIt()
{
    QSignalSpy states(m_Client, &Kivo::Client::sessionStateChange);
    QSignalSpy closed(m_Client, &Kivo::Client::sessionClosed);
    // A bare user name is enough; the opened session then reports the full demo address as its
    // user name.
    signIn("alice");
    // A full sign-in goes through 1, 3 and 4 as a failure does, and then continues with 11, 12 and
    // 13.
    QCOMPARE(statesOf(states), QList<int>({1, 3, 4, 11, 12, 13}));
    // Held as a QPointer so the end of the test can see the session object destroyed after the
    // close.
    QPointer<SessionManagerBase> session = m_Client->getSession();
    QVERIFY(session);
    QCOMPARE(session->userName(), QString(DemoUser));
    QCOMPARE(session->objectName(), QString("Alice Carter"));
    QVERIFY(!session->contactsManager()->names().isEmpty());
    QVERIFY(service().isSignedIn());

    // The sub-sessions and My Room come up on their own, later.
    for (const SubSession* sub : session->subSessions())
        QTRY_COMPARE(sub->getState(), SubSession::Connected);
    QTRY_VERIFY(session->myroomController()->isReady());

    // Cleared so that only the sign-out states, 14 and 15, are compared.
    states.clear();
    m_SignOut->trigger();
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(statesOf(states), QList<int>({14, 15}));
    QVERIFY(!m_Client->getSession());
    QVERIFY(!service().isSignedIn());
    // Checked with a wait, since the session object may still exist when sessionClosed is emitted.
    QTRY_VERIFY(!session);
}

void ClientSessionTest::forcedSignOutIsAnnouncedBeforeTheClose()
{
    signIn();
    QStringList order;
    connect(m_Client->getSession(), &SessionManagerBase::forceLogout, this, [&order] { order << "forceLogout"; });
    connect(m_Client, &Kivo::Client::sessionClosed, this, [&order] { order << "closed"; });
    // A forced sign-out from the service makes the session emit forceLogout before the client
    // reports the close.
    QVERIFY(Kivo::Simulation::Control(service()).forceSignOut("elsewhere"));
    QTRY_COMPARE(order, QStringList({"forceLogout", "closed"}));

    // A server that simply ends the session closes it without the announcement.
    order.clear();
    signIn();
    // Connected again, because the new session is a different object from the one closed above.
    connect(m_Client->getSession(), &SessionManagerBase::forceLogout, this, [&order] { order << "forceLogout"; });
    service().signOut();
    QTRY_COMPARE(order, QStringList({"closed"}));
}

void ClientSessionTest::exitQuitsAfterTheSessionClosed()
{
    signIn();
    QStringList order;
    connect(m_Client, &Kivo::Client::sessionClosed, this, [&order] { order << "closed"; });
    connect(m_Client, &Kivo::Client::quit, this, [&order] { order << "quit"; });
    // Exit works through the event loop: nothing is recorded inside trigger, then the session
    // closes and quit comes after it.
    m_Exit->trigger();
    QVERIFY(order.isEmpty());
    QTRY_COMPARE(order, QStringList({"closed", "quit"}));
}

void ClientSessionTest::cancelledSignInGivesTheSessionBack()
{
    QSignalSpy closed(m_Client, &Kivo::Client::sessionClosed);
    QSignalSpy opened(m_Client, &Kivo::Client::sessionOpened);
    QSignalSpy serviceSignedIn(&service(), &Kivo::Simulation::Service::signedIn);
    QSignalSpy serviceSignedOut(&service(), &Kivo::Simulation::Service::signedOut);
    QVERIFY(m_Client->signin(credentials(DemoUser, DemoPassword), nullptr, QString(), true));
    // Signing out while the sign-in is still pending closes at once, inside trigger, unlike the
    // normal sign-out, which has to be waited for.
    m_SignOut->trigger();
    QCOMPARE(closed.count(), 1);
    // The service's late acceptance is handed back rather than opening a session.
    QTRY_COMPARE(serviceSignedIn.count(), 1);
    QTRY_COMPARE(serviceSignedOut.count(), 1);
    QVERIFY(!service().isSignedIn());
    QVERIFY(opened.isEmpty());
    // A normal sign-in must still succeed after the cancelled one.
    signIn();
}

void ClientSessionTest::secondSignInIsRefused()
{
    signIn();
    QSignalSpy errors(m_Client, &Kivo::Client::sessionError);
    // Refused at once and with no error signal, unlike the missing-configuration case, which also
    // returns false but reports an error later.
    QVERIFY(!m_Client->signin(credentials(DemoUser, DemoPassword), nullptr, QString(), true));
    QVERIFY(m_Client->getSession());
    QVERIFY(errors.isEmpty());
}

void ClientSessionTest::detailedLogFollowsTheUsersChoice()
{
    using Tesk::Core::Logging::ApacheLogger;
    QTemporaryDir settings;
    // Settings go to a temporary folder so the stored logging choice affects only this test.
    Kivo::Settings::setPath(Kivo::Settings::ApplicationSettings, settings.path());
    Kivo::Settings(Kivo::Settings::ApplicationSettings).setValue(Kivo::Client::AdvancedLoggingKey, true);

    // The stored choice applies when the client initialises.
    Tesk::Bytes key;
    // Initialize needs a decryptor for configurations, and this one is set up with the built-in
    // key and mode.
    key.Copy(Kivo::Configuration::BuiltinKey, Kivo::Configuration::BuiltinKeyLength);
    Tesk::Crypto::Blowfish decryptor;
    QVERIFY(decryptor.Initialize(key, Kivo::Configuration::BuiltinKeyMode));
    Kivo::ConfigContainer container;
    QVERIFY(m_Client->Initialize(&container, settings.filePath("credentials.dat"), &decryptor));
    // A stored true means trace level; false means debug, as the emits below show.
    QCOMPARE(ApacheLogger::minimumLevel(), Tesk::Core::Logging::LevelTrace);

    // A new choice applies at once.
    emit m_Client->advancedLoggingEnabled(false);
    QCOMPARE(ApacheLogger::minimumLevel(), Tesk::Core::Logging::LevelDebug);
    emit m_Client->advancedLoggingEnabled(true);
    QCOMPARE(ApacheLogger::minimumLevel(), Tesk::Core::Logging::LevelTrace);
    // Left at false so the process-wide logger goes back to debug level for the tests that follow.
    emit m_Client->advancedLoggingEnabled(false);
}

void ClientSessionTest::signInWithoutAConfigurationIsRefused()
{
    // A client set up with the program's configurations, of which there are none.
    QTemporaryDir folder;
    qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
    Tesk::Bytes key;
    key.Copy(Kivo::Configuration::BuiltinKey, Kivo::Configuration::BuiltinKeyLength);
    Tesk::Crypto::Blowfish decryptor;
    QVERIFY(decryptor.Initialize(key, Kivo::Configuration::BuiltinKeyMode));
    Kivo::ConfigContainer container;
    container.setSearchFolders({folder.path()});
    QVERIFY(m_Client->Initialize(&container, folder.filePath("credentials.dat"), &decryptor));
    // Initialize still succeeds without any configuration; only the sign-in is refused.
    QVERIFY(!container.currentConfig());

    QSignalSpy errors(m_Client, &Kivo::Client::sessionError);
    QVERIFY(!m_Client->signin(credentials(DemoUser, DemoPassword), nullptr, QString(), true));
    // Told from the event loop, as every refusal.
    QVERIFY(errors.isEmpty());
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(2).value<SessionManagerBase::Error>(), SessionManagerBase::ConfigurationInvalid);
    QVERIFY(!m_Client->getSession());
    QVERIFY(!service().isSignedIn());
    // Deleted here while the temporary folder it was initialised with still exists, and nulled so
    // cleanup does not delete it again.
    delete m_Client;
    m_Client = nullptr;
}

QTEST_MAIN(ClientSessionTest)
#include "tst_client_session.moc"
