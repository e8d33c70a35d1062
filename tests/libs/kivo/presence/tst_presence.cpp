/*
 * Tests the presence side of the engine against the shared simulated service: own and contacts'
 * locations, offline mode and its effect on the chat sub-session, publishing of own presence, note
 * and picture, and the local-time and place text shown for a contact. Before each test, init loads
 * the demo account with no latency; after it, cleanup destroys the session and reloads the demo
 * account, so every test starts from the same service state. A test that needs a session calls
 * signIn first, which builds m_Session only after the service has reported the sign-in.
 */
#include <Kivo/Client.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Presence/IPresenceController.h>
#include <Kivo/Presence/LocationPublisher.h>
#include <Kivo/Presence/LocationSource.h>
#include <Kivo/Presence/PresenceData.h>
#include <Kivo/MyRoom/Controller.h>
#include <Kivo/Sessions/SessionManagerBase.h>
#include <Kivo/Sessions/SubSession.h>
#include <Kivo/Sessions/XmppSession.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/Credentials/CredentialsManager.h>
#include <Kivo/Utils/Credentials/UserCredentials.h>

#include <Tesk/Core/Logging/RecordCapture.h>

#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Kivo::Sessions::SessionManagerBase;
using Kivo::Simulation::Service;
using Kivo::Utils::Location::Info;

namespace {

// The account that every test signs in as.
const QString User = QStringLiteral("alice@demo.telvarion.net");

// Fixes the time zone, so two calls with the same texts give records that compare equal.
Info place(const QString& manual, const QString& city)
{
    Info info;
    info.manualLocation = manual;
    info.city = city;
    info.timeZone = QStringLiteral("+01:00");
    return info;
}

} // namespace

class TestPresence : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordEquality_data();
    void recordEquality();
    void locationsArriveAfterSignInAndReconnection();
    void locationsReachWhatTheOpenedSessionWires();
    void injectedLocationsNeedASession();
    void malformedAccountLocationsAreLeftOut();
    void publisherSendsTheOwnLocation();
    void offlineModeFollowsTheOwnPresence();
    void onlyTheOfflineValuesTakeTheChatDown_data();
    void onlyTheOfflineValuesTakeTheChatDown();
    void chatStaysDownWhileAppearingOffline_data();
    void chatStaysDownWhileAppearingOffline();
    void signedOutSessionStartsNothingMore();
    void contactPresenceFollowsTheService();
    void ownPresenceIsPublishedOnlyWhenNew();
    void localTimeOfTheTimeZone_data();
    void localTimeOfTheTimeZone();
    void locationTextOfWhatIsKnown_data();
    void locationTextOfWhatIsKnown();
    void ownPictureIsCutToASquareAndUnreadableFilesChangeNothing();

private:
    void signIn();

    // Owned by the test object and reset in cleanup before the service is reloaded.
    std::unique_ptr<SessionManagerBase> m_Session;
};

void TestPresence::init()
{
    Service& service = Service::shared();
    QVERIFY(service.loadDemoAccount());
    // With no latency the service answers promptly, and the QTRY macros and waits return early.
    service.setLatency(0);
}

void TestPresence::cleanup()
{
    m_Session.reset();
    Service::shared().loadDemoAccount();
}

void TestPresence::signIn()
{
    Service& service = Service::shared();
    QSignalSpy signedIn(&service, &Service::signedIn);
    service.signIn(User, QStringLiteral("Demo-1234"));
    QVERIFY(signedIn.wait());
    // The session is built only after the service has confirmed the sign-in.
    m_Session = std::make_unique<SessionManagerBase>(User, QString(), nullptr, nullptr);
}

// Equality and emptiness ignore the IP address, source, accuracy and street: a record that differs
// only in those equals the reference, and one holding only an address and an accuracy counts as
// empty.
void TestPresence::recordEquality_data()
{
    QTest::addColumn<Info>("other");
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("empty");

    Info other = place("Lab", "Espoo");
    other.ipAddress = QStringLiteral("192.0.2.1");
    other.source = 3;
    other.street = QStringLiteral("Main street");
    QTest::newRow("address, numbers and street do not count") << other << true << false;
    QTest::newRow("another city") << place("Lab", "Turku") << false << false;
    Info onlyAddress;
    onlyAddress.ipAddress = QStringLiteral("192.0.2.1");
    onlyAddress.accuracy = 5;
    QTest::newRow("only an address is empty") << onlyAddress << false << true;
}

void TestPresence::recordEquality()
{
    QFETCH(Info, other);
    QFETCH(bool, equal);
    QFETCH(bool, empty);
    QCOMPARE(place("Lab", "Espoo") == other, equal);
    QCOMPARE(other.isEmpty(), empty);
    // clear also resets the fields that equality ignores, which the last two checks read directly.
    other.clear();
    QVERIFY(other.isEmpty());
    QVERIFY(other.ipAddress.isEmpty() && other.street.isEmpty());
    QCOMPARE(other.source + other.accuracy, 0);
}

void TestPresence::locationsArriveAfterSignInAndReconnection()
{
    signIn();
    Kivo::Presence::LocationSource* source = m_Session->locationSource();
    QVERIFY(source);
    QSignalSpy soapAction(source, &Kivo::Presence::LocationSource::soapActionLocationReceived);
    QSignalSpy pubsub(source, &Kivo::Presence::LocationSource::pubsubLocationReceived);

    // Entering SignedIn brings one report from each source; the SOAP one carries the IP address,
    // the pubsub one none.
    m_Session->setState(SessionManagerBase::SignedIn);
    QTRY_COMPARE(pubsub.count(), 1);
    QCOMPARE(soapAction.count(), 1);
    const Info located = soapAction.last().at(0).value<Info>();
    QCOMPARE(located.ipAddress, QString("198.51.100.23"));
    QCOMPARE(located.city, QString("Helsinki"));
    QCOMPARE(located.timeZone, QString("+02:00"));
    QCOMPARE(pubsub.last().at(0).value<Info>().city, QString("Helsinki"));
    QVERIFY(pubsub.last().at(0).value<Info>().ipAddress.isEmpty());

    // Nothing is asked while the session is still reconnecting: a location sent after its
    // start is the next to come.
    emit m_Session->reconnectionStateChanged(m_Session.get(), true);
    // A pubsub location injected during reconnection is still delivered, while the SOAP count
    // stays at 1.
    QVERIFY(Kivo::Simulation::Control(Service::shared()).injectPubsubLocation(place("Marker", "Oulu")));
    QTRY_COMPARE(pubsub.count(), 2);
    QCOMPARE(pubsub.last().at(0).value<Info>().manualLocation, QString("Marker"));
    QCOMPARE(soapAction.count(), 1);
    // The end of reconnection asks again, bringing the counts to 3 for pubsub and 2 for SOAP.
    emit m_Session->reconnectionStateChanged(m_Session.get(), false);
    QTRY_COMPARE(pubsub.count(), 3);
    QCOMPARE(soapAction.count(), 2);
}

// Goes through the full client sign-in, where the session is created inside the client rather than
// by the test.
void TestPresence::locationsReachWhatTheOpenedSessionWires()
{
    QAction signOut;
    QAction exit;
    Kivo::Client client(&signOut, &exit, QString());
    Service::shared().setLatency(1);
    int soapActionReports = 0;
    int pubsubReports = 0;
    // Wired when the session is reported open, as the program does.
    connect(&client, &Kivo::Client::sessionOpened, this, [&](SessionManagerBase& session) {
        connect(session.locationSource(), &Kivo::Presence::LocationSource::soapActionLocationReceived, this,
                [&] { ++soapActionReports; });
        connect(session.locationSource(), &Kivo::Presence::LocationSource::pubsubLocationReceived, this,
                [&] { ++pubsubReports; });
    });
    Kivo::Utils::Credentials::UserCredentials credentials(User);
    Kivo::Utils::Credentials::CredentialsData data;
    data.setPassword(QStringLiteral("Demo-1234"));
    credentials.setData(Kivo::Utils::Credentials::CredentialsManager::Basic, data);
    // The counters show that reports reach the handlers connected at sessionOpened: one of each.
    QVERIFY(client.signin(credentials, nullptr, QString(), true));
    QTRY_COMPARE(pubsubReports, 1);
    QCOMPARE(soapActionReports, 1);
}

void TestPresence::injectedLocationsNeedASession()
{
    // The capture collects log records from its creation on, so the log check below sees only this
    // test's records.
    Tesk::Core::Logging::RecordCapture logs;
    Kivo::Simulation::Control control(Service::shared());
    // Without a signed-in user the injection fails and is logged.
    QVERIFY(!control.injectSoapActionLocation(place(QString(), "Oulu")));
    QVERIFY(logs.contains("nobody is signed in"));

    signIn();
    QSignalSpy soapAction(m_Session->locationSource(), &Kivo::Presence::LocationSource::soapActionLocationReceived);
    QSignalSpy pubsub(m_Session->locationSource(), &Kivo::Presence::LocationSource::pubsubLocationReceived);
    QVERIFY(control.injectSoapActionLocation(place(QString(), "Oulu")));
    QVERIFY(control.injectPubsubLocation(place("Lab", QString())));
    QTRY_COMPARE(pubsub.count(), 1);
    // Only the pubsub report is waited for; the test relies on the SOAP report having arrived by
    // then.
    QCOMPARE(soapAction.last().at(0).value<Info>().city, QString("Oulu"));
    QCOMPARE(pubsub.last().at(0).value<Info>().manualLocation, QString("Lab"));
}

void TestPresence::malformedAccountLocationsAreLeftOut()
{
    Tesk::Core::Logging::RecordCapture logs;
    // Both accounts have a location field of the wrong type.
    const QByteArray accounts = R"({ "accounts": [
      { "user": "alice@demo.telvarion.net", "password": "Demo-1234", "location": 5 },
      { "user": "bob@demo.telvarion.net", "password": "x", "publishedLocation": { "city": 3 } } ] })";
    QVERIFY(Service::shared().load(accounts));
    // Each malformed field is logged with "ignored" and its account is loaded without it.
    QCOMPARE(logs.count("ignored"), 2);
    signIn();
    QSignalSpy soapAction(m_Session->locationSource(), &Kivo::Presence::LocationSource::soapActionLocationReceived);
    Service::shared().requestLocations();
    QVERIFY(soapAction.wait());
    // The SOAP report then carries an empty record, with no IP address either.
    QVERIFY(soapAction.last().at(0).value<Info>().isEmpty());
    QVERIFY(soapAction.last().at(0).value<Info>().ipAddress.isEmpty());
}

void TestPresence::publisherSendsTheOwnLocation()
{
    signIn();
    Service& service = Service::shared();
    Kivo::Presence::PresenceData* own = m_Session->contactsManager()->getContact(0)->getPresence();
    QVERIFY(own);
    QSignalSpy published(&service, &Service::ownLocationChanged);

    // Setting the own location only stores it; nothing reaches the service until the publisher is
    // told.
    own->setLocation(place("Lab", "Espoo"));
    QCOMPARE(own->getLocationInfo(), place("Lab", "Espoo"));
    QCOMPARE(published.count(), 0);

    Kivo::Presence::LocationPublisher* publisher = m_Session->locationPublisher();
    publisher->ownLocationChanged();
    QVERIFY(published.wait());
    QCOMPARE(service.ownLocation(), place("Lab", "Espoo"));

    // The next sign-in's pubsub report carries what was published.
    QSignalSpy pubsub(m_Session->locationSource(), &Kivo::Presence::LocationSource::pubsubLocationReceived);
    service.requestLocations();
    QVERIFY(pubsub.wait());
    // The service hands the published record back in its pubsub report, unchanged.
    QCOMPARE(pubsub.last().at(0).value<Info>(), place("Lab", "Espoo"));

    Tesk::Core::Logging::RecordCapture logs;
    // After uninitialize the publisher logs instead of sending.
    publisher->uninitialize();
    QVERIFY(!publisher->isInitialized());
    own->setLocation(Info());
    publisher->ownLocationChanged();
    QVERIFY(logs.contains("Own location not published"));
    // processEvents lets any queued send arrive, so a count still at 1 shows that none was made.
    QCoreApplication::processEvents();
    QCOMPARE(published.count(), 1);
}

void TestPresence::offlineModeFollowsTheOwnPresence()
{
    signIn();
    Kivo::Controllers::IPresenceController* controller = m_Session->presenceController();
    QVERIFY(controller);
    QVERIFY(!controller->getOfflineMode());
    QSignalSpy offline(controller, &Kivo::Controllers::IPresenceController::offlineModeChanged);

    // Presence 2 turns offline mode on.
    Service::shared().setOwnPresence(2);
    QVERIFY(offline.wait());
    QVERIFY(controller->getOfflineMode());
    // Going from 2 to 3 keeps offline mode and emits nothing; going on to 10 turns it off, so the
    // spy ends at 2, one signal per change of the mode.
    Service::shared().setOwnPresence(3);
    Service::shared().setOwnPresence(10);
    QVERIFY(offline.wait());
    QCOMPARE(offline.count(), 2);
    QVERIFY(!controller->getOfflineMode());
}

void TestPresence::onlyTheOfflineValuesTakeTheChatDown_data()
{
    QTest::addColumn<int>("presence");
    QTest::addColumn<bool>("offline");
    // Every own presence the service takes, not only those of the menu.
    for (int presence = Kivo::Simulation::MinPresence; presence <= Kivo::Simulation::MaxPresence; ++presence)
        QTest::newRow(qPrintable(QString::number(presence))) << presence << (presence == 2 || presence == 3);
}

// Appearing offline is the one own presence that takes the chat down; every other keeps it.
void TestPresence::onlyTheOfflineValuesTakeTheChatDown()
{
    QFETCH(int, presence);
    QFETCH(bool, offline);
    signIn();
    Kivo::Sessions::SubSession* chat = m_Session->xmppSubSession();
    // The room becomes ready only after every sub-session has had its start, so the chat's state
    // is read after that.
    m_Session->startSubSessions(0);
    QTRY_VERIFY(m_Session->myroomController()->isReady());
    QCOMPARE(chat->getState(), Kivo::Sessions::SubSession::Connected);
    Kivo::Controllers::IPresenceController* controller = m_Session->presenceController();
    QSignalSpy changed(&Service::shared(), &Service::ownPresenceChanged);
    Service::shared().setOwnPresence(presence);
    // The mode and the chat's state are polled, since they follow the service's signal later.
    QTRY_COMPARE(changed.count(), 1);
    QTRY_COMPARE(controller->getOfflineMode(), offline);
    QTRY_COMPARE(chat->getState(), offline ? Kivo::Sessions::SubSession::Idle : Kivo::Sessions::SubSession::Connected);
}

void TestPresence::chatStaysDownWhileAppearingOffline_data()
{
    QTest::addColumn<int>("offline");
    QTest::addColumn<bool>("startedBeforeTheChoice");
    // Both offline values the engine gives, not only the one the menu sets.
    for (const int offline : {2, 3}) {
        const QByteArray value = QByteArray::number(offline);
        QTest::newRow("offline " + value + ", the chat's first start comes after the choice") << offline << false;
        QTest::newRow("offline " + value + ", the chat's link comes back after the choice") << offline << true;
    }
}

// Appearing offline is the user's choice: a start of the chat that comes after it (a slow
// sign-in's last step, the link's return) leaves the chat down until another availability.
void TestPresence::chatStaysDownWhileAppearingOffline()
{
    QFETCH(int, offline);
    QFETCH(bool, startedBeforeTheChoice);
    signIn();
    Kivo::Sessions::SubSession* chat = m_Session->xmppSubSession();
    QVERIFY(chat);
    const auto startAll = [this] {
        m_Session->startSubSessions(0);
        // The room is made ready after the last of the sub-sessions has had its turn.
        QTRY_VERIFY(m_Session->myroomController()->isReady());
    };
    if (startedBeforeTheChoice) {
        startAll();
        QCOMPARE(chat->getState(), Kivo::Sessions::SubSession::Connected);
    }
    Kivo::Controllers::IPresenceController* controller = m_Session->presenceController();
    Service::shared().setOwnPresence(offline);
    QTRY_VERIFY(controller->getOfflineMode());
    QTRY_COMPARE(chat->getState(), Kivo::Sessions::SubSession::Idle);
    if (startedBeforeTheChoice) {
        Kivo::Simulation::Control control(Service::shared());
        QSignalSpy links(&Service::shared(), &Service::linkChanged);
        // The link is lost and then restored while offline; each step is waited for through
        // linkChanged before the next.
        QVERIFY(control.injectLinkLost(Service::ChatLink));
        QTRY_COMPARE(links.count(), 1);
        QVERIFY(control.injectLinkRestored(Service::ChatLink));
        QTRY_COMPARE(links.count(), 2);
    } else {
        startAll();
    }
    // In both cases the chat stays Idle after the later start.
    QCOMPARE(chat->getState(), Kivo::Sessions::SubSession::Idle);

    // A presence that is not offline, here 10, brings the chat back.
    Service::shared().setOwnPresence(10);
    QTRY_COMPARE(chat->getState(), Kivo::Sessions::SubSession::Connected);
}

// A session signed out before its connections were all up brings none of them up afterwards.
void TestPresence::signedOutSessionStartsNothingMore()
{
    signIn();
    QSignalSpy changed(m_Session.get(), &SessionManagerBase::subSessionStateChanged);
    // The sub-sessions are stopped right after the start is asked; the room still becomes ready,
    // but every sub-session stays Idle and no state change is signalled.
    m_Session->startSubSessions(5);
    m_Session->stopSubSessions();
    QTRY_VERIFY(m_Session->myroomController()->isReady());
    for (const Kivo::Sessions::SubSession* sub : m_Session->subSessions())
        QCOMPARE(sub->getState(), Kivo::Sessions::SubSession::Idle);
    QCOMPARE(changed.count(), 0);
}

void TestPresence::contactPresenceFollowsTheService()
{
    signIn();
    // The constructor's argument picks whose presence the object follows; its starting presence
    // and note are read from the service.
    Kivo::Presence::PresenceData chiara(2);
    Kivo::Presence::PresenceData bob(1);
    QCOMPARE(chiara.internalPresence(), 12);
    QCOMPARE(chiara.statusText(), QString("Design review"));
    QSignalSpy chiaraChanged(&chiara, &Kivo::Presence::PresenceData::presenceChanged);
    QSignalSpy bobChanged(&bob, &Kivo::Presence::PresenceData::presenceChanged);

    Kivo::Simulation::Control control(Service::shared());
    // Injecting for one contact updates only that object; the other one's spy stays at 0.
    QVERIFY(control.injectPresenceChange(2, 7, QStringLiteral("Back")));
    QVERIFY(chiaraChanged.wait());
    QCOMPARE(chiara.internalPresence(), 7);
    QCOMPARE(chiara.statusText(), QString("Back"));
    QCOMPARE(bobChanged.count(), 0);

    // What the contact publishes with the presence: the place (here typed by hand) and the
    // picture.
    QCOMPARE(chiara.locationText(), QString("Milan office"));
    QVERIFY(chiara.avatarUrl().startsWith("data:image/png;base64,"));
    QVERIFY(chiara.devices().isEmpty());
    QCOMPARE(bob.devices().size(), 2);
    // Each device entry is a map with its own note.
    QCOMPARE(bob.devices().at(1).toMap().value("statusText").toString(), QString("On the road"));

    // A contact's presence is the service's to change, not the program's.
    Tesk::Core::Logging::RecordCapture logs;
    // Both a presence and a location set on a contact's object are refused and logged, and the
    // location stays as the service gave it.
    const Kivo::Utils::Location::Info published = chiara.getLocationInfo();
    chiara.publishInternalPresence(17);
    chiara.setLocation(place("Lab", "Espoo"));
    QVERIFY(logs.contains("cannot be published"));
    QVERIFY(chiara.getLocationInfo() == published);
}

void TestPresence::localTimeOfTheTimeZone_data()
{
    // The zone as the location dialog publishes it (an offset) or by its name; the expected
    // offset in minutes, or none for no time.
    QTest::addColumn<QString>("zone");
    // Accepted offsets run from -14:00 to +14:00, with minutes 0 to 59; for example -05:30 gives
    // -330 minutes. Anything beyond, a minute of 60, or text that is neither an offset nor a zone
    // name gives no time.
    QTest::addColumn<QVariant>("offsetMinutes");
    QTest::newRow("ahead") << "+02:00" << QVariant(120);
    QTest::newRow("behind, half hours") << "-05:30" << QVariant(-330);
    QTest::newRow("zone name") << "UTC" << QVariant(0);
    QTest::newRow("no zone") << "" << QVariant();
    QTest::newRow("the world's first clock") << "+14:00" << QVariant(14 * 60);
    QTest::newRow("a minute beyond the first clock") << "+14:01" << QVariant();
    QTest::newRow("quarter hours ahead") << "+13:45" << QVariant(13 * 60 + 45);
    QTest::newRow("the world's last clock") << "-12:00" << QVariant(-12 * 60);
    QTest::newRow("as far behind") << "-14:00" << QVariant(-14 * 60);
    QTest::newRow("a minute beyond, behind") << "-14:01" << QVariant();
    QTest::newRow("offset out of range") << "+25:00" << QVariant();
    QTest::newRow("last minute of an hour") << "+01:59" << QVariant(119);
    QTest::newRow("minutes out of range") << "+01:60" << QVariant();
    QTest::newRow("garbage") << "two hours ahead" << QVariant();
}

void TestPresence::localTimeOfTheTimeZone()
{
    QFETCH(QString, zone);
    QFETCH(QVariant, offsetMinutes);
    signIn();
    Kivo::Presence::PresenceData own(0);
    Kivo::Utils::Location::Info location;
    location.timeZone = zone;
    own.setLocation(location);
    const QString shown = own.localTime();
    // An invalid expected value means no time is shown at all.
    if (!offsetMinutes.isValid()) {
        QCOMPARE(shown, QString());
        return;
    }
    // The minute may turn between the two readings.
    const QDateTime now = QDateTime::currentDateTimeUtc().toOffsetFromUtc(offsetMinutes.toInt() * 60);
    // The expected minute or the one before is accepted, because the shown time was read before
    // now.
    QVERIFY2(shown == now.toString("HH:mm") || shown == now.addSecs(-60).toString("HH:mm"), qPrintable(shown));
}

void TestPresence::locationTextOfWhatIsKnown_data()
{
    // Manual text wins and is trimmed; otherwise the non-blank parts of city, state and country
    // are trimmed and joined with ", ".
    QTest::addColumn<QStringList>("manualCityStateCountry");
    QTest::addColumn<QString>("shown");
    QTest::newRow("typed by hand wins") << QStringList{" Home office ", "Espoo", "", "Finland"} << "Home office";
    QTest::newRow("city, state and country") << QStringList{"", "Austin", "TX", "United States"}
                                             << "Austin, TX, United States";
    QTest::newRow("no state") << QStringList{"", "Espoo", "", "Finland"} << "Espoo, Finland";
    QTest::newRow("blanks are nothing") << QStringList{"  ", " Espoo ", "  ", "Finland"} << "Espoo, Finland";
    QTest::newRow("country alone") << QStringList{"", "", "", "Finland"} << "Finland";
    QTest::newRow("nothing") << QStringList{"", "", "", ""} << "";
}

// The place a contact shows under the name: what the contact typed, else what is known of
// city, state and country, without empty parts.
void TestPresence::locationTextOfWhatIsKnown()
{
    QFETCH(QStringList, manualCityStateCountry);
    QFETCH(QString, shown);
    signIn();
    Kivo::Presence::PresenceData own(0);
    Info location;
    location.manualLocation = manualCityStateCountry.at(0);
    location.city = manualCityStateCountry.at(1);
    location.state = manualCityStateCountry.at(2);
    location.country = manualCityStateCountry.at(3);
    own.setLocation(location);
    // For example " Espoo " and "Finland" with a blank state give "Espoo, Finland".
    QCOMPARE(own.locationText(), shown);
}

void TestPresence::ownPresenceIsPublishedOnlyWhenNew()
{
    signIn();
    Service& service = Service::shared();
    Kivo::Presence::PresenceData own(0);
    // The own object starts at the presence the service holds for the user, 7.
    QCOMPARE(own.internalPresence(), 7);
    QSignalSpy serviceChanged(&service, &Service::ownPresenceChanged);

    // Publishing the presence already held sends nothing, as the count after processEvents shows.
    own.publishInternalPresence(7);
    QCoreApplication::processEvents();
    QCOMPARE(serviceChanged.count(), 0);

    // The second argument forces a publish of the same value.
    own.publishInternalPresence(7, true);
    QVERIFY(serviceChanged.wait());

    QSignalSpy ownChanged(&own, &Kivo::Presence::PresenceData::presenceChanged);
    // A new value updates the object itself once the service has taken it.
    own.publishInternalPresence(5);
    QVERIFY(ownChanged.wait());
    QCOMPARE(own.internalPresence(), 5);

    QSignalSpy noteChanged(&service, &Service::ownNoteChanged);
    // The note is sent on its own, through a separate signal.
    own.setStatusText(QStringLiteral("At lunch"));
    QVERIFY(noteChanged.wait());
    QCOMPARE(own.statusText(), QString("At lunch"));
}

void TestPresence::ownPictureIsCutToASquareAndUnreadableFilesChangeNothing()
{
    signIn();
    QTemporaryDir folder;
    // A 300 by 150 image, wider than it is tall, so the cut to a square shows in the size.
    QImage wide(300, 150, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString picture = folder.filePath("wide.png");
    QVERIFY(wide.save(picture));
    const QString garbage = folder.filePath("garbage.png");
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A file that ends in .png but holds no image.
    file.write("\x89PNG not really");
    file.close();

    Kivo::Presence::PresenceData own(0);
    QVERIFY(own.avatarUrl().isEmpty());
    QSignalSpy changed(&own, &Kivo::Presence::PresenceData::avatarChanged);
    own.setAvatarPath(picture);
    QVERIFY(changed.wait());
    const QString url = own.avatarUrl();
    QVERIFY(url.startsWith("data:image/png;base64,"));
    // The PNG data follows the comma of the data URL; decoding it gives a square with sides of
    // AvatarSize.
    const QImage shown = QImage::fromData(QByteArray::fromBase64(url.mid(url.indexOf(',') + 1).toLatin1()), "PNG");
    QCOMPARE(shown.size(), QSize(Kivo::Presence::PresenceData::AvatarSize, Kivo::Presence::PresenceData::AvatarSize));

    // A file that is no image, and one that is gone, are logged and leave the picture as it is.
    Tesk::Core::Logging::RecordCapture logs;
    own.setAvatarPath(garbage);
    own.setAvatarPath(folder.filePath("gone.png"));
    // qWait lets any queued update arrive; a count still at 1 shows that neither file changed the
    // picture.
    QTest::qWait(50);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(own.avatarUrl(), url);
    QCOMPARE(logs.count("could not be read"), 2);

    // Another object of the user's presence sees the picture; clearing removes it for both.
    Kivo::Presence::PresenceData again(0);
    // A second object for the same user sees the same picture, so it is not held per object;
    // clearing it empties both.
    QCOMPARE(again.avatarUrl(), url);
    own.setAvatarPath(QString());
    QVERIFY(changed.wait());
    QVERIFY(own.avatarUrl().isEmpty());
    QVERIFY(again.avatarUrl().isEmpty());
}

QTEST_MAIN(TestPresence)
#include "tst_presence.moc"
