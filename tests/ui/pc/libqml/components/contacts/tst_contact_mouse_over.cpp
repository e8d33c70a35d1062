/*
 * Tests the contact hover card: where its static placement puts a 200 by 80 card against the
 * cursor and the available screen area, when the card shows and hides, and what text its QML scene
 * shows for a contact. init builds a fresh environment, contact list, provider factory and card
 * before every test, and requires the card to activate without errors. cleanup releases them in
 * reverse order. Scene text is read from the named items the card's root currently shows, so a
 * hidden or absent line reads as an empty string.
 */
#include "libqml/components/contactmouseover/contact_mouse_over.h"

#include "../../qml_test_setup.h"
#include "../../scene_items.h"
#include "Providers/factory.h"
#include "support/signed_in_session.h"
#include "support/test_environment.h"
#include "Utils/presence_helper.h"

#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>

#include <QElapsedTimer>
#include <QQuickItem>
#include <QtTest>

using Kivo::Contacts::IContact;
using QML::ContactMouseOver;

namespace {

// Returns the "text" property of the shown item with that name, or an empty string when no such
// item is shown; comparing against QString() therefore checks that a line is not displayed.
QString sceneText(const ContactMouseOver& card, const char* name)
{
    const QQuickItem* item = SceneItems::shownNamed(card.rootObject(), QLatin1String(name));
    return item ? item->property("text").toString() : QString();
}

} // namespace

class ContactMouseOverTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cardStaysOnTheScreen_data();
    void cardStaysOnTheScreen();
    void cardShowsOnlyForTheActiveOwnerAndHidesWhenItIsLeft();
    void cardHidesFiveSecondsAfterItWasLastGivenAContact();
    void nameAndChatRoleAsShown_data();
    void nameAndChatRoleAsShown();
    void withoutFactoryNothingLoads();
    void presenceOfTheContactAsPublished();

private:
    std::unique_ptr<TestSupport::Environment> m_Environment;
    std::unique_ptr<Kivo::Contacts::Contacts> m_Contacts;
    std::unique_ptr<Providers::Factory> m_Factory;
    std::unique_ptr<ContactMouseOver> m_Card;
};

void ContactMouseOverTest::initTestCase()
{
    QmlTestSetup::prepare();
}

void ContactMouseOverTest::init()
{
    m_Environment = std::make_unique<TestSupport::Environment>();
    m_Contacts = std::make_unique<Kivo::Contacts::Contacts>();
    // Only the contact list is given to the factory and its other three arguments are null, so the
    // card has to load without them.
    m_Factory = std::make_unique<Providers::Factory>(nullptr, m_Contacts.get(), nullptr, nullptr);
    m_Card = std::make_unique<ContactMouseOver>(m_Factory.get());
    QVERIFY(m_Card->activate());
    QVERIFY(m_Card->errors().isEmpty());
}

void ContactMouseOverTest::cleanup()
{
    // The card was built from the factory's pointer and the factory from the contact list's, so
    // they are released in the opposite order to construction.
    m_Card.reset();
    m_Factory.reset();
    m_Contacts.reset();
    m_Environment.reset();
}

void ContactMouseOverTest::cardStaysOnTheScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("position");

    // Expected positions for the 200 by 80 card. Normally it sits 5 px right of the cursor at the
    // cursor's height: (100,100) gives (105,100). With too little room on the right it ends 5 px
    // left of the cursor: 900 - 200 - 5 = 695. With too little room below it rises to end at the
    // cursor: 780 - 80 = 700.
    const QRect screen(0, 0, 1000, 800);
    QTest::newRow("room everywhere") << screen << QPoint(100, 100) << QPoint(105, 100);
    QTest::newRow("right edge: left of the cursor") << screen << QPoint(900, 100) << QPoint(695, 100);
    QTest::newRow("bottom edge: above the cursor") << screen << QPoint(100, 780) << QPoint(105, 700);
    QTest::newRow("bottom right corner") << screen << QPoint(900, 780) << QPoint(695, 700);
    // In a 300 px wide area neither side fits (155 + 200 > 300 and 150 - 205 < 0), so the card
    // sits 5 px inside the left edge and 5 px below the cursor. When the bottom is short as well,
    // it goes above the cursor: 790 - 80 - 5 = 705.
    QTest::newRow("no side has room: below, at the left edge")
        << QRect(0, 0, 300, 800) << QPoint(150, 100) << QPoint(5, 105);
    QTest::newRow("no side has room at the bottom: above, at the left edge")
        << QRect(0, 0, 300, 800) << QPoint(150, 790) << QPoint(5, 705);
    // This area spans x 1000 to 2000, so 1950 + 205 overflows its right edge and the card goes to
    // 1950 - 205 = 1745. The result is measured against this area, not against x 0.
    QTest::newRow("second screen: edges of its own area")
        << QRect(1000, 50, 1000, 800) << QPoint(1950, 100) << QPoint(1745, 100);
}

void ContactMouseOverTest::cardStaysOnTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, position);
    QCOMPARE(ContactMouseOver::placement(QSize(200, 80), cursor, available), position);
}

void ContactMouseOverTest::cardShowsOnlyForTheActiveOwnerAndHidesWhenItIsLeft()
{
    IContact bob(1, "Bob Lind");
    QWidget owner;
    QWidget other;
    owner.resize(300, 300);
    other.resize(300, 300);
    other.show();
    owner.show();
    m_Card->setOwner(&owner);

    // While a window other than the owner is active, showItem leaves the card hidden.
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_Card->showItem(QVariant::fromValue<QObject*>(&bob), QPoint(50, 50), false);
    QVERIFY(!m_Card->isVisible());

    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    m_Card->showItem(QVariant::fromValue<QObject*>(&bob), QPoint(50, 50), false);
    QVERIFY(m_Card->isVisible());
    QCOMPARE(m_Card->contact(), &bob);
    // The card sits 5 px right of the cursor at (50,50), as the placement table gives.
    QCOMPARE(m_Card->pos(), QPoint(55, 50));
    QCOMPARE(sceneText(*m_Card, "nameText"), QString("Bob Lind"));
    QVERIFY(m_Card->width() >= 200);

    // Another window takes over: the card goes with the owner's activation.
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!m_Card->isVisible());
}

// The pointer resting on the list again keeps the card up; it goes five seconds after the last
// time, time enough to read it.
void ContactMouseOverTest::cardHidesFiveSecondsAfterItWasLastGivenAContact()
{
    IContact bob(1, "Bob Lind");
    QWidget owner;
    owner.resize(300, 300);
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    m_Card->setOwner(&owner);
    m_Card->showItem(QVariant::fromValue<QObject*>(&bob), QPoint(50, 50), false);
    QVERIFY(m_Card->isVisible());
    // After one second the card is still up, so its hide delay is longer than that.
    QTest::qWait(1000);
    QVERIFY(m_Card->isVisible());

    // The card's wait starts inside the call that gives it the contact, before it is placed and
    // shown: timed from before that call, however long the rest of it takes.
    QElapsedTimer sinceLast;
    sinceLast.start();
    // Giving the same contact again restarts the wait, which is measured from just before this
    // call.
    m_Card->showItem(QVariant::fromValue<QObject*>(&bob), QPoint(50, 50), false);
    QTRY_VERIFY_WITH_TIMEOUT(!m_Card->isVisible(), TestSupport::LoadedMachineWaitMs);
    // Five seconds, less what a coarse timer may take off: 5 %, from a deadline cut to its
    // whole millisecond.
    const qint64 hidden = sinceLast.elapsed();
    // With integer division the lowest accepted time is 5000 - 250 - 1 = 4749 ms.
    QVERIFY2(hidden >= 5000 - 5000 / 20 - 1, qPrintable(QString("hidden after %1 ms").arg(hidden)));
}

void ContactMouseOverTest::nameAndChatRoleAsShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("affiliation");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("role");

    // 151 characters are cut to the first 150 followed by "...", and an empty name shows as
    // "Unknown".
    const QString long151 = QString(150, 'a') + "b";
    QTest::newRow("150 characters and more") << long151 << 0 << QString(150, 'a') + "..." << QString();
    // The affiliation numbers are expected to map as follows: 1 to "pending chat", 6 to "owner", 5
    // to "moderator", and 0 and 3 to no role line at all.
    QTest::newRow("no name") << QString() << 1 << "Unknown" << "pending chat";
    QTest::newRow("owner") << "Bob" << 6 << "Bob" << "owner";
    QTest::newRow("admin") << "Bob" << 5 << "Bob" << "moderator";
    QTest::newRow("plain member") << "Bob" << 3 << "Bob" << QString();
}

void ContactMouseOverTest::nameAndChatRoleAsShown()
{
    QFETCH(QString, name);
    QFETCH(int, affiliation);
    QFETCH(QString, shownName);
    QFETCH(QString, role);

    IContact contact(7, name);
    m_Card->setAffiliation(affiliation);
    m_Card->showItem(QVariant::fromValue<QObject*>(&contact), QPoint(10, 10), false);
    QCOMPARE(sceneText(*m_Card, "nameText"), shownName);
    QCOMPARE(sceneText(*m_Card, "affiliationText"), role);
}

void ContactMouseOverTest::withoutFactoryNothingLoads()
{
    ContactMouseOver card(nullptr);
    QVERIFY(!card.activate());
    QVERIFY(!card.rootObject());
}

void ContactMouseOverTest::presenceOfTheContactAsPublished()
{
    // Bob publishes where he is and the two devices he is signed in with.
    const QByteArray accounts = R"({ "accounts": [
          { "user": "alice@test.example", "password": "a", "displayName": "Alice Carter", "presence": 7,
            "contacts": [
              { "id": 1, "name": "Bob Lind", "address": "bob@test.example", "group": "Team", "presence": 7,
                "note": "Lunch",
                "location": { "city": "Oslo", "country": "NORWAY", "timeZone": "-01:30" },
                "devices": [ { "resource": "desktop", "presence": 7, "note": "" },
                             { "resource": "mobile", "presence": 4, "note": "On the road" } ] } ] } ] })";
    // Signing in with this JSON makes Bob's note, location and devices come from the simulated
    // service.
    SignedInSession signedIn({}, accounts);
    IContact* bob = signedIn.contact(1);
    QVERIFY(bob);
    m_Card->showItem(QVariant::fromValue<QObject*>(bob), QPoint(10, 10), false);
    QCOMPARE(sceneText(*m_Card, "nameText"), QString("Bob Lind"));
    QCOMPARE(sceneText(*m_Card, "statusText"), QString("Lunch"));
    // The "-01:30" zone is an offset of -90 minutes, and the card shows the location followed by
    // that zone's time as HH:mm.
    const QString localTime = QDateTime::currentDateTimeUtc().toOffsetFromUtc(-90 * 60).toString("HH:mm");
    const QString location = sceneText(*m_Card, "locationText");
    // The previous minute is accepted too, because the minute can roll over between the card
    // writing its text and this check.
    QVERIFY2(location == "Oslo, NORWAY " + localTime
                 || location == "Oslo, NORWAY " + QDateTime::currentDateTimeUtc().addSecs(-60).toOffsetFromUtc(-90 * 60).toString("HH:mm"),
             qPrintable(location));
    // Without Ctrl the address and device lines are not shown, so they read as empty.
    QCOMPARE(sceneText(*m_Card, "addressText"), QString());
    QCOMPARE(sceneText(*m_Card, "deviceLine0"), QString());

    // With Ctrl: the chat address and each device's presence.
    m_Card->showItem(QVariant::fromValue<QObject*>(bob), QPoint(10, 10), true);
    QCOMPARE(sceneText(*m_Card, "addressText"), QString("bob@test.example"));
    const Utils::PresenceHelper* presence = m_Factory->presenceHelper();
    const auto availability = [presence](int state) { return presence ? presence->availabilityText(state) : QString(); };
    // Each device line reads "resource: availability (note)"; the desktop's note is empty, so its
    // line ends with empty parentheses.
    QCOMPARE(sceneText(*m_Card, "deviceLine0"), QString("desktop: %1 ()").arg(availability(7)));
    QCOMPARE(sceneText(*m_Card, "deviceLine1"), QString("mobile: %1 (On the road)").arg(availability(4)));
}

QTEST_MAIN(ContactMouseOverTest)
#include "tst_contact_mouse_over.moc"
