// What the requests of a peer write to the log: the first a second, with all they set off, and
// nothing else left out, whatever came before.

#include <LocalServer/repeated_line.h>
#include <LocalServer/request_log.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtTest>

using LocalServer::RepeatedLine;
using LocalServer::RequestLog;

class RequestLogTest : public QObject
{
    Q_OBJECT

private slots:
    void whatALeftOutRequestDoesIsLeftOutAndNothingElse();
    void whatARequestSetsOffGoesAsTheRequestDid();
    void aRefusalIsToldOnceASecondWhateverTheRequest();
};

void RequestLogTest::whatALeftOutRequestDoesIsLeftOutAndNothingElse()
{
    int counted = 0;
    RepeatedLine summary([&counted](int leftOut) { counted += leftOut; });
    QVERIFY(RequestLog::telling());
    QVERIFY(!RequestLog::handling());
    {
        const RequestLog first(summary);
        QVERIFY(RequestLog::handling());
        QVERIFY(RequestLog::telling());
    }
    {
        // Writes nothing: costs the summary nothing either.
        const RequestLog silent(summary);
    }
    {
        const RequestLog second(summary);
        QVERIFY(!RequestLog::telling());
        QVERIFY(!RequestLog::telling());
        // What the program does meanwhile in a loop the request runs, and on other threads, is
        // the user's and the others'.
        bool inLoop = false;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            inLoop = RequestLog::telling() && !RequestLog::handling();
            loop.quit();
        });
        loop.exec();
        QVERIFY(inLoop);
        bool onThread = false;
        QScopedPointer<QThread> thread(QThread::create([&onThread] { onThread = RequestLog::telling(); }));
        thread->start();
        QVERIFY(thread->wait(10000));
        QVERIFY(onThread);
        QVERIFY(!RequestLog::telling());
    }
    // After a request left out, what is not a request is told again.
    QVERIFY(RequestLog::telling());
    QVERIFY(!RequestLog::handling());
    QTRY_COMPARE(counted, 1);
}

// The work a request sets off to be done once it has returned (the answer it waits for, the
// conversation it opened settling) is told or left out with it, and counted with it once.
void RequestLogTest::whatARequestSetsOffGoesAsTheRequestDid()
{
    int counted = 0;
    RepeatedLine summary([&counted](int leftOut) { counted += leftOut; });
    QVERIFY(!RequestLog::trail());
    const auto trailOf = [&summary](bool writes) {
        const RequestLog request(summary);
        if (writes)
            RequestLog::telling();
        return RequestLog::trail();
    };
    const RequestLog::Trail told = trailOf(true);
    const RequestLog::Trail leftOut = trailOf(true);
    // Wrote nothing while it was handled: asked for the first line of what it set off.
    const RequestLog::Trail silent = trailOf(false);
    QVERIFY(told && leftOut && silent);

    const auto tellsUnder = [](const RequestLog::Trail& trail) {
        const RequestLog going(trail);
        return RequestLog::telling() && RequestLog::telling();
    };
    QVERIFY(tellsUnder(told));
    QVERIFY(!tellsUnder(leftOut));
    QVERIFY(!tellsUnder(silent));
    {
        // What nobody asked for, done inside a request left out, is told.
        const RequestLog going(leftOut);
        QVERIFY(!RequestLog::telling());
        QVERIFY(tellsUnder(RequestLog::Trail()));
        QVERIFY(!RequestLog::telling());
    }
    QVERIFY(RequestLog::telling());
    // The two left out, each once, however much they set off.
    QTRY_COMPARE(counted, 2);
}

// A refusal of trust or room is told as its own line allows, also inside a request a flood left
// out, and the request it comes in is left out as before.
void RequestLogTest::aRefusalIsToldOnceASecondWhateverTheRequest()
{
    int requestsCounted = 0;
    RepeatedLine summary([&requestsCounted](int leftOut) { requestsCounted += leftOut; });
    int refusalsCounted = 0;
    RepeatedLine refused([&refusalsCounted](int leftOut) { refusalsCounted += leftOut; });
    {
        const RequestLog flood(summary);
        QVERIFY(RequestLog::telling());
    }
    const RequestLog leftOut(summary);
    QVERIFY(!RequestLog::telling());
    {
        const RequestLog::Refusal refusal(refused);
        QVERIFY(refusal.told());
        QVERIFY(RequestLog::telling());
    }
    QVERIFY(!RequestLog::telling());
    QVERIFY(RequestLog::handling());
    for (int i = 0; i < 3; ++i) {
        const RequestLog::Refusal again(refused);
        QVERIFY(!again.told());
        QVERIFY(!RequestLog::telling());
    }
    // Counted by their own line, each in its own count.
    QTRY_COMPARE(refusalsCounted, 3);
    QTRY_COMPARE(requestsCounted, 1);
}

QTEST_GUILESS_MAIN(RequestLogTest)
#include "tst_request_log.moc"
