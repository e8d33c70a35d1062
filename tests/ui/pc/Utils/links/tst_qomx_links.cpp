// Links of the program's URL scheme reaching the whole running application: handed over by
// a second start, before and after sign-in, good and hostile.
#include "Dialogs/message_window.h"
#include "Utils/myroom_helper.h"
#include "libqml/components/mainwindow/main_window.h"
#include "support/application_test.h"
#include "single_instance_frame.h"
#include "support/placed_call.h"

#include <Kivo/Client.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>
#include <LocalServer/exclusive_server.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLocalSocket>
#include <QPointer>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

using Kivo::Simulation::Service;
using TestSupport::audioCallTo;

namespace {

const QString BobRoom = QStringLiteral("bob@myroom.demo.telvarion.net");

QString link(const QString& items)
{
    return QString::fromLatin1(items.toLatin1().toBase64());
}

// The question a link that would call asks, while it shows.
Dialogs::MessageWindow* callQuestion(const QString& title = QStringLiteral("Place a Call?"))
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Dialogs::MessageWindow*>(widget);
        if (window && window->isVisible() && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

// The question as the user reads it, without the marks that keep each name's direction to itself.
QString questionText(const Dialogs::MessageWindow* window)
{
    const QLabel* text = window->findChild<QLabel*>(QStringLiteral("messageText"));
    QString shown = text ? text->text() : QString();
    return shown.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// The question to call as it reads whole, its number and the room's owner each in their place.
QString askedToCall(const QString& number, const QString& owner)
{
    return "The link you opened calls " + number + " to join " + owner
           + "'s room.\n\nDo you want to place this call?";
}

} // namespace

class QomxLinksTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void secondLinkBeforeSignInReplacesTheFirst();
    void hostileLinksAreRefused_data();
    void hostileLinksAreRefused();
    void aFloodOfHostileLinksIsToldOnceASecond();
    void aRoomThatIsNotThereNamedAgainAndAgainShowsOneBox_data();
    void aRoomThatIsNotThereNamedAgainAndAgainShowsOneBox();
    void aRoomNamedAgainAndAgainSetsOffNothingNewAndIsToldWithItsLinks();
    void invitationJoinsTheRoomThroughASecondStart();
    void aQuestionToCallIsNeverReplacedUnseen();
    void aLinkThatDoesNotCallLeavesTheQuestionToCall_data();
    void aLinkThatDoesNotCallLeavesTheQuestionToCall();
    void argumentsAreLoggedCutToABound();

private:
    // Hands `text` over as a second start does.
    void handOver(const QString& text) { emit m_App.messageReceived("--qomx:" + text); }
    // The My Room sessions the engine was asked for since the log was cleared, each as
    // "call …, chat …, sharing …".
    QStringList roomRequests()
    {
        const QString asked = QStringLiteral("My Room session requested: ");
        QStringList requests;
        for (const Tesk::Core::Logging::Record& record : logs().records()) {
            if (record.text.startsWith(asked))
                requests << record.text.mid(asked.size());
        }
        return requests;
    }
};

void QomxLinksTest::secondLinkBeforeSignInReplacesTheFirst()
{
    QSignalSpy chats(&service(), &Service::roomJoined);
    handOver(link("chat=\"first@conference.demo.telvarion.net\""));
    handOver(link("chat=\"" + BobRoom + '"'));

    signIn();

    QTRY_COMPARE(chats.count(), 1);
    QCOMPARE(chats.first().first().value<Kivo::Simulation::RoomRecord>().jid, BobRoom);
    QTest::qWait(3 * service().latency());
    QCOMPARE(chats.count(), 1);
}

void QomxLinksTest::hostileLinksAreRefused_data()
{
    QTest::addColumn<QString>("hostile");
    QTest::addColumn<QString>("logged");
    const QString whole = link("call=\"sip:+15550190@demo.telvarion.net\";chat=\"" + BobRoom
                               + "\";webcollab=\"https://collab.demo.telvarion.net/room/bob\"");
    QTest::newRow("empty") << QString() << "Link refused: it is not Base64";
    QTest::newRow("no Base64 at all") << "%%*!!*%%" << "Link refused: it is not Base64";
    // What is no Base64 is passed over; what the rest decodes to names nothing.
    QTest::newRow("mostly not Base64") << "%%not*base64%%" << "Link refused: it names no room and no room owner";
    // Cut inside the room's address: the item is left open and reads as empty.
    QTest::newRow("cut short") << whole.left(100) << "Link refused: it names no room and no room owner";
    QTest::newRow("1 MB") << QString(1024 * 1024, 'A') << "Link refused: 1048576 characters, more than 8192";
    QTest::newRow("control characters") << link("chat=\"" + BobRoom + "\r\n\"") << "Link refused: it holds control characters";
    QTest::newRow("names nothing known") << link("room=\"lobby\";owner=\"nobody\"")
                                         << "Link refused: it names no room and no room owner";
    QTest::newRow("an owner unknown to the service") << link("jid=\"nobody@demo.telvarion.net\"")
                                                     << "No room of nobody@demo.telvarion.net to join";
}

void QomxLinksTest::hostileLinksAreRefused()
{
    QFETCH(QString, hostile);
    QFETCH(QString, logged);
    QVERIFY(m_App.session());
    // The room a good link entered before is left: a link that enters it shows as its conversation.
    Kivo::Controllers::CommsSessionController* comms = m_App.session()->commsSessionController();
    for (Kivo::Controllers::CommunicationSession* conversation : comms->commsList())
        conversation->close();
    QTRY_VERIFY(comms->commsList().isEmpty());
    logs().clear();
    QSignalSpy calls(&service(), &Service::outgoingCall);

    waitUntilHandOffsAreTold();
    handOver(hostile);

    QTRY_VERIFY(logs().contains(logged));
    QTest::qWait(3 * service().latency());
    QVERIFY(comms->commsList().isEmpty());
    QCOMPARE(calls.count(), 0);
    // The next good link still joins.
    handOver(link("chat=\"" + BobRoom + '"'));
    QTRY_VERIFY(comms->commsList().size() == 1 && comms->commsList().first()->isMyRoomSession());
}

// A page that makes second start after second start hand over what is no link: the first a
// second is told, the rest counted.
void QomxLinksTest::aFloodOfHostileLinksIsToldOnceASecond()
{
    QVERIFY(m_App.session());
    waitUntilHandOffsAreTold();
    logs().clear();
    constexpr int Flood = 50;
    QElapsedTimer flooding;
    flooding.start();
    for (int i = 0; i < Flood; ++i)
        handOver("%%*!!*%%");
    const qint64 seconds = 1 + flooding.elapsed() / 1000;
    const QString told = QStringLiteral("Link refused: it is not Base64");
    QVERIFY2(logs().count(told) <= seconds, qPrintable(QString("%1 lines in %2 s").arg(logs().count(told)).arg(seconds)));
    QTRY_COMPARE(logs().count(told) + handOffsLeftOut(), Flood);

    // However the burst ended, what follows outside the hand-offs is told: here a link given on
    // the command line, acted on at once.
    for (int before = -1; before != logs().count(told);) {
        before = logs().count(told);
        handOver("%%*!!*%%");
    }
    m_App.setQomxLink(link("chat=\"" + BobRoom + '"'));
    QTRY_VERIFY(logs().contains("Joining the room " + BobRoom));
}

void QomxLinksTest::aRoomThatIsNotThereNamedAgainAndAgainShowsOneBox_data()
{
    QTest::addColumn<bool>("roomEach");
    QTest::newRow("the same room") << false;
    QTest::newRow("a room each") << true;
}

// Links to a room that is not there, handed over as fast as a peer likes: each is tried, the
// first a second is told, and the box that says so shows once while it is open, telling of the
// latest room.
void QomxLinksTest::aRoomThatIsNotThereNamedAgainAndAgainShowsOneBox()
{
    QFETCH(bool, roomEach);
    QVERIFY(m_App.session());
    waitUntilHandOffsAreTold();
    logs().clear();
    constexpr int Links = 40;
    QElapsedTimer flooding;
    flooding.start();
    for (int i = 0; i < Links; ++i)
        handOver(link(QString("chat=\"nobody%1@myroom.demo.telvarion.net\"").arg(roomEach ? i : 0)));
    const qint64 seconds = 1 + flooding.elapsed() / 1000;
    const int joins = logs().count("Joining the room nobody");
    QVERIFY2(joins <= seconds, qPrintable(QString("%1 lines in %2 s").arg(joins).arg(seconds)));
    QTRY_VERIFY(callQuestion("Error Joining Room"));
    // Every room has been answered for.
    QTest::qWait(3 * service().latency());
    int boxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Dialogs::MessageWindow*>(widget);
        boxes += window && window->isVisible() && window->windowTitle() == "Error Joining Room";
    }
    QCOMPARE(boxes, 1);
    // It tells of the latest room that is not there.
    QVERIFY2(questionText(callQuestion("Error Joining Room")).contains(QString("nobody%1").arg(roomEach ? Links - 1 : 0)),
             qPrintable(questionText(callQuestion("Error Joining Room"))));
    callQuestion("Error Joining Room")->close();
    QTRY_VERIFY(!callQuestion("Error Joining Room"));
}

// A page makes the program start again and again with a link to a room that is not there, and
// hands the link over itself as fast as it can: a link naming the room while it is being
// entered, or less than a second after it could not be, sets off nothing new. What a link sets
// off once it has returned (the room refused, its conversation ending) is told with the link,
// the first a second, and left out with the others.
void QomxLinksTest::aRoomNamedAgainAndAgainSetsOffNothingNewAndIsToldWithItsLinks()
{
    QVERIFY(m_App.session());
    const QString room = QStringLiteral("gone@myroom.demo.telvarion.net");
    const QString message = "--qomx:" + link("chat=\"" + room + '"');
    const QString socket = LocalServer::ExclusiveServer::socketPath(QtSingleApplication::serverName(m_App.id()));
    QSignalSpy entered(m_App.session()->commsSessionController(),
                       &Kivo::Controllers::CommsSessionController::sessionCreated);
    waitUntilHandOffsAreTold();
    logs().clear();

    // Second starts of the program meanwhile.
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 3; ++i) {
        starts.push_back(std::make_unique<QProcess>());
        starts.back()->setProcessChannelMode(QProcess::ForwardedChannels);
        starts.back()->start(QStringLiteral(TEST_PROGRAM), {message});
    }
    constexpr qint64 FloodMs = 3000;
    int links = int(starts.size());
    QElapsedTimer flooding;
    flooding.start();
    while (flooding.elapsed() < FloodMs) {
        QLocalSocket peer;
        peer.connectToServer(socket);
        if (peer.waitForConnected(1000)) {
            peer.write(SingleInstanceFrame::encode(message));
            links += peer.waitForBytesWritten(1000);
            peer.disconnectFromServer();
        }
        QCoreApplication::processEvents();
    }
    for (const auto& start : starts) {
        QTRY_COMPARE_WITH_TIMEOUT(start->state(), QProcess::NotRunning, 30000);
        QCOMPARE(start->exitCode(), 0);
    }
    const qint64 seconds = 1 + flooding.elapsed() / 1000;
    const auto told = [this] { return logs().count("uri: chat=\"gone@myroom"); };
    QTRY_COMPARE_WITH_TIMEOUT(told() + handOffsLeftOut(), links, 10000);
    QTest::qWait(3 * service().latency());

    // Entered once, and again once a second at most, however many links name it.
    QVERIFY2(entered.count() <= 1 + seconds, qPrintable(QString("%1 times in %2 s").arg(entered.count()).arg(seconds)));
    // Each entry told is one a told link set off.
    const int refusals = logs().count("Room " + room + ": There is no such room");
    const int ended = logs().count("Session r:" + room + " state 9 -> 0");
    QVERIFY(refusals >= 1);
    QVERIFY2(refusals <= told() && ended <= told(),
             qPrintable(QString("%1 refusals and %2 ends told of %3 links").arg(refusals).arg(ended).arg(told())));
    QTRY_VERIFY(callQuestion("Error Joining Room"));
    callQuestion("Error Joining Room")->close();
    QTRY_VERIFY(!callQuestion("Error Joining Room"));
}

void QomxLinksTest::invitationJoinsTheRoomThroughASecondStart()
{
    signOut();
    signIn(QStringLiteral("bob@demo.telvarion.net"), QStringLiteral("Demo-5678"));
    Utils::MyRoomHelper(m_App.session(), nullptr).copyInvitation();
    const QString html = QGuiApplication::clipboard()->mimeData()->html();
    const QRegularExpressionMatch anchor = QRegularExpression(QStringLiteral("href=\"(qomx:[^\"]+)\"")).match(html);
    QVERIFY2(anchor.hasMatch(), qPrintable(html));
    const QString invitationLink = anchor.captured(1);
    signOut();
    signIn();
    logs().clear();
    QSignalSpy calls(&service(), &Service::outgoingCall);

    // As the desktop starts the program for a clicked link; this process answers the hand-over
    // from its event loop meanwhile.
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    QSignalSpy finished(&second, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    second.start(QStringLiteral(TEST_PROGRAM), {"--" + invitationLink});
    QVERIFY(finished.wait(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    // The invitation dials into the room: asked first, and answered.
    Dialogs::MessageWindow* question = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((question = callQuestion()), 10000);
    QCOMPARE(roomRequests().size(), 0);
    QCOMPARE(calls.count(), 0);
    QPushButton* callButton = question->findChild<QPushButton*>("callButton");
    QVERIFY(callButton);
    QTest::mouseClick(callButton, Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(roomRequests().size(), 1, 10000);
    const QString call = QStringLiteral("sip:+15550190@demo.telvarion.net;580231#;9753#");
    const QString collaboration = QStringLiteral("https://collab.demo.telvarion.net/room/bob");
    QCOMPARE(QString::fromLatin1(QByteArray::fromBase64(invitationLink.mid(5).toLatin1())),
             "call=\"" + call + "\";chat=\"" + BobRoom + "\";webcollab=\"" + collaboration
                 + "\";jid=\"bob@demo.telvarion.net\"");
    QCOMPARE(roomRequests().first(), "call " + call + ", chat " + BobRoom + ", sharing " + collaboration);
    QTRY_COMPARE(calls.count(), 1);
    QCOMPARE(calls.first().mid(1), audioCallTo(call));
    QTest::qWait(3 * service().latency());
    QCOMPARE(roomRequests().size(), 1);
}

void QomxLinksTest::aQuestionToCallIsNeverReplacedUnseen()
{
    QVERIFY(m_App.session());
    QSignalSpy calls(&service(), &Service::outgoingCall);
    const QString first = QStringLiteral("sip:+15550101@demo.telvarion.net");
    const QString second = QStringLiteral("sip:+19005550199@demo.telvarion.net");
    const QString firstLink = link("call=\"" + first + "\";chat=\"" + BobRoom + '"');
    handOver(firstLink);
    QPointer<Dialogs::MessageWindow> asked;
    QTRY_VERIFY((asked = callQuestion()));
    QCOMPARE(questionText(asked), askedToCall(first, "Bob Lindqvist"));

    // The same link again (a second click) keeps the question that shows, and brings it to
    // the front of what the user has come back to.
    m_App.mainWindow()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(m_App.mainWindow()));
    waitUntilHandOffsAreTold();
    handOver(firstLink);
    QCoreApplication::processEvents();
    QCOMPARE(callQuestion(), asked.data());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(asked.data()));

    // Handed over again and again, as a page can make a second start do, it is brought forward
    // and told once a second, the rest counted; the question stays as the user read it.
    waitUntilHandOffsAreTold();
    logs().clear();
    constexpr int Flood = 30;
    QElapsedTimer flooding;
    flooding.start();
    const int broughtForward = timesBroughtForward(asked, "--qomx:" + firstLink, Flood);
    const qint64 seconds = 1 + flooding.elapsed() / 1000;
    QVERIFY(broughtForward >= 1);
    QVERIFY2(broughtForward <= 1 + seconds, qPrintable(QString("%1 times in %2 s").arg(broughtForward).arg(seconds)));
    const QString told = QStringLiteral("The link is here already; its question waits for an answer");
    QVERIFY(logs().count(told) <= seconds);
    QTRY_COMPARE(logs().count(told) + handOffsLeftOut(), Flood);
    QCOMPARE(callQuestion(), asked.data());
    QCOMPARE(questionText(asked), askedToCall(first, "Bob Lindqvist"));

    // Another link: its question, in the first one's place, says that it is another one.
    handOver(link("call=\"" + second + "\";chat=\"" + BobRoom + '"'));
    QTRY_VERIFY(!asked);
    Dialogs::MessageWindow* replacing = nullptr;
    QTRY_VERIFY((replacing = callQuestion(QStringLiteral("Place a Different Call?"))));
    QVERIFY(!callQuestion());
    const QString text = questionText(replacing);
    QCOMPARE(text, "Another link took the place of the one that asked to call " + first + ".\n\n"
                       + askedToCall(second, "Bob Lindqvist"));
    QPushButton* cancel = replacing->findChild<QPushButton*>("cancelButton");
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(!callQuestion(QStringLiteral("Place a Different Call?")));
    QTest::qWait(3 * service().latency());
    QCOMPARE(calls.count(), 0);

    // Answered, a question leaves nothing behind: the next link asks afresh.
    handOver(firstLink);
    QPointer<Dialogs::MessageWindow> next;
    QTRY_VERIFY((next = callQuestion()));
    QVERIFY(!callQuestion(QStringLiteral("Place a Different Call?")));
    next->close();
    QTRY_VERIFY(!next);
}

void QomxLinksTest::aLinkThatDoesNotCallLeavesTheQuestionToCall_data()
{
    QTest::addColumn<QString>("later");
    QTest::addColumn<QString>("joined");
    const QString design = QStringLiteral("design@conference.demo.telvarion.net");
    QTest::newRow("a chat to join") << link("chat=\"" + design + '"') << design;
    QTest::newRow("a chat, twice") << link("chat=\"" + design + "\";chat=\"" + design + '"') << design;
    QTest::newRow("refused") << QStringLiteral("%%*!!*%%") << QString();
    QTest::newRow("a number not to dial") << link("call=\"javascript:x\";chat=\"" + design + '"') << QString();
}

void QomxLinksTest::aLinkThatDoesNotCallLeavesTheQuestionToCall()
{
    QFETCH(QString, later);
    QFETCH(QString, joined);
    QVERIFY(m_App.session());
    // No call is up, so that the one the question places asks nothing more.
    Kivo::Simulation::Control control(service());
    for (const Kivo::Simulation::Call& up : service().calls())
        QVERIFY(control.injectRemoteHangUp(up.id));
    QTRY_VERIFY(m_App.session()->callController()->getCalls().isEmpty());
    QSignalSpy calls(&service(), &Service::outgoingCall);
    const QString number = QStringLiteral("+15551234567");
    handOver(link("call=\"" + number + "\";jid=\"bob@demo.telvarion.net\""));
    QPointer<Dialogs::MessageWindow> asked;
    QTRY_VERIFY((asked = callQuestion()));
    QCOMPARE(questionText(asked), askedToCall(number, "Bob Lindqvist"));

    // The later link does what it does, and the question stays where the user sees it.
    logs().clear();
    waitUntilHandOffsAreTold();
    handOver(later);
    if (joined.isEmpty()) {
        QTRY_VERIFY(logs().contains("Link refused"));
    } else {
        QTRY_COMPARE(roomRequests().size(), 1);
        QCOMPARE(roomRequests().first(), "call , chat " + joined + ", sharing ");
    }
    QTest::qWait(3 * service().latency());
    QVERIFY(asked && asked->isVisible());
    QCOMPARE(callQuestion(), asked.data());
    QCOMPARE(calls.count(), 0);

    // Answered, it places the call it named, into the room of its own link.
    QPushButton* callButton = asked->findChild<QPushButton*>("callButton");
    QVERIFY(callButton);
    QTest::mouseClick(callButton, Qt::LeftButton);
    QTRY_COMPARE(calls.count(), 1);
    QCOMPARE(calls.first().mid(1), audioCallTo(number));
    QCOMPARE(roomRequests().last(), "call " + number + ", chat " + BobRoom + ", sharing ");
    QTRY_VERIFY(!asked);
}

void QomxLinksTest::argumentsAreLoggedCutToABound()
{
    logs().clear();
    waitUntilHandOffsAreTold();
    // What a second start hands over, of any length, as a page can make it.
    const QString number(100 * 1024, '5');
    emit m_App.messageReceived("--callto:" + number + " --qomx:" + link("chat=\"" + BobRoom + "\";pad=\"" + QString(5000, 'x') + '"'));
    QTRY_VERIFY(logs().contains("callto: link refused: 102400 characters, more than 256; it was 555"));
    QTRY_VERIFY(logs().contains("uri: chat="));
    for (const Tesk::Core::Logging::Record& record : logs().records())
        QVERIFY2(record.text.size() <= 1024, qPrintable(record.text.left(200)));
    QVERIFY(logs().contains("(102400 characters)"));
}

int main(int argc, char** argv)
{
    return TestSupport::execApplicationTest<QomxLinksTest>(argc, argv);
}

#include "tst_qomx_links.moc"
