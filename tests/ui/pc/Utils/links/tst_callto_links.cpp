// callto: links reaching the whole running application: the number of the link that started
// it, and numbers a second start hands over, good and hostile. Nothing is dialled unless the
// user answers Call.
#include "Dialogs/message_window.h"
#include "support/application_test.h"
#include "support/placed_call.h"

#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <vector>

using Kivo::Simulation::Service;
using TestSupport::audioCallTo;

namespace {

// What the desktop's launcher passes for the link that started the program.
const QString StartNumber = QStringLiteral("+1 555 0100");

// The shown message window with that title.
Dialogs::MessageWindow* shownMessage(const QString& title)
{
    // Returns the first visible MessageWindow whose title matches exactly, or nullptr when none is
    // shown.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Dialogs::MessageWindow*>(widget);
        if (window && window->isVisible() && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

// A message as the user reads it, without the marks that keep a number's direction to itself.
QString shownText(const Dialogs::MessageWindow* window)
{
    // With no messageText label the text is empty, so a comparison fails instead of crashing.
    const QLabel* text = window->findChild<QLabel*>(QStringLiteral("messageText"));
    QString shown = text ? text->text() : QString();
    // Both marks are removed wherever they occur, so a number wrapped in them compares equal to
    // the plain text that questionFor builds.
    return shown.remove(QChar(0x2068)).remove(QChar(0x2069));
}

QString questionFor(const QString& number)
{
    // The exact question text, e.g. questionFor("+15550177") names that number between "calls "
    // and ".".
    return "The link you opened calls " + number + ".\n\nDo you want to place this call?";
}

} // namespace

class CalltoLinksTest : public TestSupport::ApplicationTest
{
    Q_OBJECT

public:
    using ApplicationTest::ApplicationTest;

private slots:
    void theStartingLinksNumberIsAskedForAfterSignIn();
    void aHandedOverNumberIsDialledOnlyOnCall_data();
    void aHandedOverNumberIsDialledOnlyOnCall();
    void aSecondStartHandsItsNumberOver();
    void aQuestionThatShowsIsNeverSwappedForAnotherNumber();
    void hostileNumbersAreRefusedWithAMessage_data();
    void hostileNumbersAreRefusedWithAMessage();
    void aFloodOfHostileNumbersIsToldOnceASecond();

private:
    // Hands text over as a second start would, as a "--callto:" argument carried by
    // messageReceived, the same form that main passes for the starting link.
    void handOver(const QString& text) { emit m_App.messageReceived("--callto:" + text); }
    // Ends the one call the service holds, from the far end.
    void hangUpFromTheFarEnd();
};

void CalltoLinksTest::hangUpFromTheFarEnd()
{
    // Exactly one call must be held before it is hung up, by that call's id; waiting until none is
    // left keeps the next test from seeing this call.
    QTRY_COMPARE(service().calls().size(), 1);
    QVERIFY(Kivo::Simulation::Control(service()).injectRemoteHangUp(service().calls().first().id));
    QTRY_VERIFY(service().calls().isEmpty());
}

void CalltoLinksTest::theStartingLinksNumberIsAskedForAfterSignIn()
{
    // Before sign-in the number waits: nobody is asked, nothing is dialled.
    QTest::qWait(3 * service().latency());
    QVERIFY(!shownMessage("Place a Call?"));
    // The spy is attached before signing in, so any call placed by signing in itself would be
    // counted.
    QSignalSpy calls(&service(), &Service::outgoingCall);

    signIn();

    Dialogs::MessageWindow* question = nullptr;
    // The double parentheses assign inside the retried condition, so question holds the window
    // once it shows.
    QTRY_VERIFY((question = shownMessage("Place a Call?")));
    QCOMPARE(shownText(question), questionFor(StartNumber));
    // Even with the question shown, nothing is dialled until Call is clicked.
    QTest::qWait(3 * service().latency());
    QCOMPARE(calls.count(), 0);
    QPushButton* call = question->findChild<QPushButton*>("callButton");
    QVERIFY(call);
    QTest::mouseClick(call, Qt::LeftButton);
    QTRY_COMPARE(calls.count(), 1);
    // The first argument of outgoingCall is skipped; the rest must match an audio call to the
    // number.
    QCOMPARE(calls.first().mid(1), audioCallTo(StartNumber));
    QTRY_VERIFY(!shownMessage("Place a Call?"));
    hangUpFromTheFarEnd();
}

void CalltoLinksTest::aHandedOverNumberIsDialledOnlyOnCall_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("dialled");
    QTest::newRow("Call") << "+4930 1234 567" << "Call" << "+4930 1234 567";
    // The leading "//" is dropped; the number keeps its ";" and "#" codes.
    QTest::newRow("Call, the older form with codes") << "//+15550190;580231#" << "Call" << "+15550190;580231#";
    // Percent-decoding turns %2B into "+" and each %20 into a blank.
    QTest::newRow("Call, encoded") << "%2B44%2020%207946%200958" << "Call" << "+44 20 7946 0958";
    // A link as long as links may be is still read.
    QTest::newRow("Call, as long as a link may be")
        << "%2B4930 1234 567" + QString("%20").repeated(80) << "Call" << "+4930 1234 567";
    // An empty dialled value means no call may be placed, and the question names the link as
    // handed over.
    QTest::newRow("Cancel") << "+4930 1234 567" << "Cancel" << "";
    QTest::newRow("closed") << "+4930 1234 567" << "close" << "";
}

void CalltoLinksTest::aHandedOverNumberIsDialledOnlyOnCall()
{
    QFETCH(QString, link);
    QFETCH(QString, answer);
    QFETCH(QString, dialled);
    QVERIFY(m_App.session());
    QSignalSpy calls(&service(), &Service::outgoingCall);

    handOver(link);

    QPointer<Dialogs::MessageWindow> question;
    QTRY_VERIFY((question = shownMessage("Place a Call?")));
    QCOMPARE(shownText(question), questionFor(dialled.isEmpty() ? link : dialled));
    QTest::qWait(3 * service().latency());
    QCOMPARE(calls.count(), 0);
    // "close" shuts the window itself rather than clicking a button; any other answer must match a
    // button's text.
    if (answer == "close") {
        question->close();
    } else {
        QPushButton* button = nullptr;
        for (QPushButton* candidate : question->findChildren<QPushButton*>()) {
            if (candidate->text() == answer)
                button = candidate;
        }
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The question may be deleted when it closes, so either a null pointer or a hidden window
    // passes.
    QTRY_VERIFY(!question || !question->isVisible());
    if (dialled.isEmpty()) {
        QTest::qWait(3 * service().latency());
        QCOMPARE(calls.count(), 0);
        return;
    }
    QTRY_COMPARE(calls.count(), 1);
    QCOMPARE(calls.first().mid(1), audioCallTo(dialled));
    hangUpFromTheFarEnd();
}

void CalltoLinksTest::aSecondStartHandsItsNumberOver()
{
    QVERIFY(m_App.session());
    QSignalSpy calls(&service(), &Service::outgoingCall);
    // As the desktop starts the program for a clicked callto: link; this process answers the
    // hand-over from its event loop meanwhile.
    QProcess second;
    // The second program's output joins this test's output; waiting on its finished signal keeps
    // this event loop running so the hand-over can be answered.
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    QSignalSpy finished(&second, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    second.start(QStringLiteral(TEST_PROGRAM), {"--callto:+15550177"});
    QVERIFY(finished.wait(30000));
    // Exit code 0 means the second start handed its number over and ended.
    QCOMPARE(second.exitCode(), 0);

    Dialogs::MessageWindow* question = nullptr;
    // Up to ten seconds, since the number comes from another process.
    QTRY_VERIFY_WITH_TIMEOUT((question = shownMessage("Place a Call?")), 10000);
    QCOMPARE(shownText(question), questionFor("+15550177"));
    QCOMPARE(calls.count(), 0);
    QTest::mouseClick(question->findChild<QPushButton*>("callButton"), Qt::LeftButton);
    QTRY_COMPARE(calls.count(), 1);
    QCOMPARE(calls.first().mid(1), audioCallTo(QString("+15550177")));
    hangUpFromTheFarEnd();
}

void CalltoLinksTest::aQuestionThatShowsIsNeverSwappedForAnotherNumber()
{
    QVERIFY(m_App.session());
    QSignalSpy calls(&service(), &Service::outgoingCall);
    handOver("+15550101");
    QPointer<Dialogs::MessageWindow> asked;
    QTRY_VERIFY((asked = shownMessage("Place a Call?")));

    // A page hands over another number while the user reaches for Call: the question stays
    // as she read it, and only one shows.
    handOver("+19005550199");
    QTest::qWait(3 * service().latency());
    QCOMPARE(shownMessage("Place a Call?"), asked.data());
    QCOMPARE(shownText(asked), questionFor("+15550101"));
    int questions = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        questions += widget->isVisible() && widget->windowTitle() == "Place a Call?";
    QCOMPARE(questions, 1);

    // A page that hands over number after number brings the question forward, and is told,
    // once a second: the rest are counted.
    waitUntilHandOffsAreTold();
    logs().clear();
    constexpr int Flood = 30;
    QElapsedTimer flooding;
    flooding.start();
    const int broughtForward = timesBroughtForward(asked, "--callto:+19005550199", Flood);
    // Seconds begun, rounded up: 2500 ms elapsed gives 1 + 2 = 3.
    const qint64 seconds = 1 + flooding.elapsed() / 1000;
    QVERIFY(broughtForward >= 1);
    // The question may come forward at most once per second begun, plus once at the start.
    QVERIFY2(broughtForward <= 1 + seconds, qPrintable(QString("%1 times in %2 s").arg(broughtForward).arg(seconds)));
    const QString told = QStringLiteral("A question to call waits for an answer; the callto: link handed over now is dropped");
    QVERIFY(logs().count(told) <= seconds);
    // Each of the 30 hand-offs is either logged or counted as left out, so the two together must
    // reach 30.
    QTRY_COMPARE(logs().count(told) + handOffsLeftOut(), Flood);
    QCOMPARE(shownMessage("Place a Call?"), asked.data());
    QCOMPARE(shownText(asked), questionFor("+15550101"));

    QTest::mouseClick(asked->findChild<QPushButton*>("callButton"), Qt::LeftButton);
    QTRY_COMPARE(calls.count(), 1);
    QCOMPARE(calls.first().mid(1), audioCallTo(QString("+15550101")));
    hangUpFromTheFarEnd();
    // No second call follows later from the flood.
    QTest::qWait(3 * service().latency());
    QCOMPARE(calls.count(), 1);
}

void CalltoLinksTest::hostileNumbersAreRefusedWithAMessage_data()
{
    QTest::addColumn<QString>("hostile");
    QTest::addColumn<QString>("logged");
    // Each row pairs a hand-over with the log line that must name why it was refused.
    QTest::newRow("empty") << QString() << "callto: link refused: it holds no number";
    QTest::newRow("blanks") << "%20%20" << "callto: link refused: it holds no number";
    QTest::newRow("markup") << "<b>5550100</b>" << "callto: link refused: it is not a number to dial";
    QTest::newRow("encoded markup") << "%3Cimg%20src=x%20onerror=alert(1)%3E" << "callto: link refused: it is not a number to dial";
    QTest::newRow("direction control") << QString::fromUtf8("555\u202E0100") << "callto: link refused: it holds control or direction characters";
    QTest::newRow("encoded direction mark") << "%E2%80%8F5550100" << "callto: link refused: it holds control or direction characters";
    QTest::newRow("line break") << "555%0D%0Afake log line" << "callto: link refused: it holds control or direction characters";
    QTest::newRow("a name") << "bob.lind" << "callto: link refused: it is not a number to dial";
    QTest::newRow("too many digits") << QString(40, '5') << "callto: link refused: it is not a number to dial";
    // 100 × 1024 = 102400 characters; the log line gives the length and only a short start of the
    // text.
    QTest::newRow("100 kB") << QString(100 * 1024, '5') << "callto: link refused: 102400 characters, more than 256; it was 5555";
}

void CalltoLinksTest::hostileNumbersAreRefusedWithAMessage()
{
    QFETCH(QString, hostile);
    QFETCH(QString, logged);
    QVERIFY(m_App.session());
    QSignalSpy calls(&service(), &Service::outgoingCall);
    logs().clear();

    // Waits for earlier hand-offs to be told, so that their once-a-second limit cannot hold back
    // this row's log line.
    waitUntilHandOffsAreTold();
    handOver(hostile);

    QPointer<Dialogs::MessageWindow> refusal;
    QTRY_VERIFY((refusal = shownMessage("Cannot Place the Call")));
    QCOMPARE(shownText(refusal), QString("The link you opened does not hold a phone number, so nothing was dialled."));
    QVERIFY(logs().contains(logged));
    // No log record may exceed 1024 characters, and an encoded line break must not start a forged
    // line of its own.
    for (const Tesk::Core::Logging::Record& record : logs().records()) {
        QVERIFY2(record.text.size() <= 1024, qPrintable(record.text.left(200)));
        QVERIFY2(!record.text.contains("\nfake log line"), qPrintable(record.text));
    }
    // Another one brings the same message forward rather than a second window.
    handOver(hostile);
    QTest::qWait(3 * service().latency());
    int refusals = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        refusals += widget->isVisible() && widget->windowTitle() == "Cannot Place the Call";
    QCOMPARE(refusals, 1);
    QVERIFY(!shownMessage("Place a Call?"));
    QCOMPARE(calls.count(), 0);
    refusal->close();
    QTRY_VERIFY(!refusal || !refusal->isVisible());

    // The next good number is asked for as ever.
    handOver("+15550123");
    QPointer<Dialogs::MessageWindow> question;
    QTRY_VERIFY((question = shownMessage("Place a Call?")));
    question->close();
    QTRY_VERIFY(!question || !question->isVisible());
    QCOMPARE(calls.count(), 0);
}

// A page that hands over what is no number again and again: the message shows once, and it
// comes forward, and is told, once a second.
void CalltoLinksTest::aFloodOfHostileNumbersIsToldOnceASecond()
{
    QVERIFY(m_App.session());
    waitUntilHandOffsAreTold();
    logs().clear();
    handOver("<b>5550100</b>");
    QPointer<Dialogs::MessageWindow> refusal;
    QTRY_VERIFY((refusal = shownMessage("Cannot Place the Call")));
    // The first refusal is logged exactly once before the flood begins.
    QCOMPARE(logs().count("callto: link refused: it is not a number to dial"), 1);

    waitUntilHandOffsAreTold();
    logs().clear();
    constexpr int Flood = 30;
    QElapsedTimer flooding;
    flooding.start();
    // Thirty hand-overs of the same markup; the message is expected to come forward and be logged
    // at most once per second begun.
    const int broughtForward = timesBroughtForward(refusal, "--callto:<b>5550100</b>", Flood);
    const qint64 seconds = 1 + flooding.elapsed() / 1000;
    QVERIFY(broughtForward >= 1);
    QVERIFY2(broughtForward <= 1 + seconds, qPrintable(QString("%1 times in %2 s").arg(broughtForward).arg(seconds)));
    const QString told = QStringLiteral("callto: link refused: it is not a number to dial");
    QVERIFY(logs().count(told) <= seconds);
    QTRY_COMPARE(logs().count(told) + handOffsLeftOut(), Flood);
    int refusals = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        refusals += widget->isVisible() && widget->windowTitle() == "Cannot Place the Call";
    QCOMPARE(refusals, 1);
    refusal->close();
    QTRY_VERIFY(!refusal || !refusal->isVisible());
}

int main(int argc, char** argv)
{
    // The program as the launcher starts it for a callto: link.
    QByteArray number = "--callto:" + StartNumber.toUtf8();
    // Program name, the starting link and a terminating null; the count of 2 leaves the null out.
    std::vector<char*> applicationArgv{argv[0], number.data(), nullptr};
    int applicationArgc = 2;
    TestSupport::ApplicationRun run(applicationArgc, applicationArgv.data());
    CalltoLinksTest test(run.application(), run.environment());
    // The test's own argc and argv go to qExec, so test options come from the real command line,
    // not from the built vector.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_callto_links.moc"
