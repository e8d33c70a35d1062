// What the simulated service does of its own accord without a typed command of its own (people
// coming and going in a room, the owner sending the user out), and what the client tells it of
// the user (her own presence), as the demo's rooms and people make it.
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QtTest>

using namespace Kivo::Simulation;

namespace {

constexpr const char* Design = "design@conference.demo.telvarion.net";
constexpr const char* Alice = "alice@demo.telvarion.net";
constexpr const char* Bob = "bob@demo.telvarion.net";
constexpr const char* Dev = "dev@demo.telvarion.net";

} // namespace

class TestControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void peopleComeAndGoInARoom_data();
    void peopleComeAndGoInARoom();
    void theOwnerSendsTheUserOut();
    void theUsersOwnPresenceNeedsASession_data();
    void theUsersOwnPresenceNeedsASession();

private:
    void signIn();
    // Waits until what the service was asked for so far has reached its observers.
    void settle();
    QStringList occupants() const { return m_Service->room(Design)->occupants; }

    std::unique_ptr<Service> m_Service;
    std::unique_ptr<Control> m_Control;
};

void TestControl::init()
{
    m_Service = std::make_unique<Service>();
    m_Service->setLatency(1);
    QVERIFY(m_Service->loadDemoAccount());
    m_Control = std::make_unique<Control>(*m_Service);
}

void TestControl::signIn()
{
    QSignalSpy signedIn(m_Service.get(), &Service::signedIn);
    m_Service->signIn(Alice, "Demo-1234");
    QVERIFY(signedIn.wait());
}

void TestControl::settle()
{
    bool delivered = false;
    m_Service->whenDelivered([&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
}

void TestControl::peopleComeAndGoInARoom_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("joins");
    QTest::addColumn<bool>("leaves");
    // Bob is in Design Reviews already; Dev is not.
    QTest::newRow("somebody new") << Design << Dev << true << false;
    QTest::newRow("somebody inside") << Design << Bob << false << true;
    QTest::newRow("inside, named otherwise") << Design << "BOB@demo.telvarion.net" << false << true;
    QTest::newRow("nobody") << Design << "  " << false << false;
    QTest::newRow("a room nobody knows") << "nowhere@conference.demo.telvarion.net" << Dev << false << false;
}

void TestControl::peopleComeAndGoInARoom()
{
    QFETCH(QString, room);
    QFETCH(QString, who);
    QFETCH(bool, joins);
    QFETCH(bool, leaves);
    signIn();
    const QStringList before = occupants();
    QSignalSpy joined(m_Service.get(), &Service::occupantJoined);
    QSignalSpy left(m_Service.get(), &Service::occupantLeft);
    QCOMPARE(m_Control->injectRoomJoin(room, who), joins);
    settle();
    QCOMPARE(joined.size(), joins ? 1 : 0);
    QCOMPARE(occupants().size(), before.size() + (joins ? 1 : 0));
    QCOMPARE(m_Control->injectRoomLeave(room, who), leaves || joins);
    settle();
    QCOMPARE(left.size(), leaves || joins ? 1 : 0);
    if (!left.isEmpty())
        QVERIFY(left.first().at(2).toString().isEmpty());
    QCOMPARE(occupants().size(), before.size() - (leaves ? 1 : 0));
}

void TestControl::theOwnerSendsTheUserOut()
{
    signIn();
    // Only a user inside can be sent out.
    QVERIFY(!m_Control->injectRoomKickUser(Design, Bob));
    QSignalSpy joined(m_Service.get(), &Service::roomJoined);
    QVERIFY(m_Service->joinRoom(Design, QString()));
    QVERIFY(joined.wait());
    QVERIFY(occupants().contains(Alice));

    QSignalSpy left(m_Service.get(), &Service::occupantLeft);
    QVERIFY(m_Control->injectRoomKickUser(Design, Bob));
    settle();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first(), (QVariantList{Design, Alice, Bob}));
    // She is out for the service too: nothing more to send her out of, and an invitation
    // may bring her back.
    QVERIFY(!occupants().contains(Alice));
    QVERIFY(!m_Control->injectRoomKickUser(Design, Bob));
    QVERIFY(m_Control->injectRoomInvitation(Design, Bob));
}

void TestControl::theUsersOwnPresenceNeedsASession_data()
{
    QTest::addColumn<bool>("session");
    QTest::addColumn<int>("presence");
    QTest::addColumn<bool>("told");
    QTest::newRow("signed in, available") << true << 7 << true;
    QTest::newRow("signed in, the lowest") << true << int(MinPresence) << true;
    QTest::newRow("signed in, the highest") << true << int(MaxPresence) << true;
    QTest::newRow("signed in, below the lowest") << true << int(MinPresence) - 1 << false;
    QTest::newRow("signed in, above the highest") << true << int(MaxPresence) + 1 << false;
    QTest::newRow("nobody signed in") << false << 7 << false;
}

void TestControl::theUsersOwnPresenceNeedsASession()
{
    QFETCH(bool, session);
    QFETCH(int, presence);
    QFETCH(bool, told);
    if (session)
        signIn();
    QSignalSpy changed(m_Service.get(), &Service::ownPresenceChanged);
    m_Service->setOwnPresence(presence);
    settle();
    QCOMPARE(changed.size(), told ? 1 : 0);
    if (told) {
        QCOMPARE(changed.first().first().toInt(), presence);
        QCOMPARE(m_Service->signedInAccount()->presence, presence);
    }
}

QTEST_GUILESS_MAIN(TestControl)
#include "tst_control.moc"
