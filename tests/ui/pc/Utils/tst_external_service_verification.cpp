/*
 * Drives the external service verification flow end to end against a small HTTP or HTTPS server
 * run inside the test process. HttpServer records each GET path and hands the socket to a handler
 * that answers with chunked replies, and a handler may keep a status stream open so it can push
 * more chunks later. VerificationService answers the session request with addresses that point
 * back at itself and passes each status request to the test's callback. Each test starts the flow
 * and accepts the question window, then steers the server's answers and checks the emitted
 * signals, the state, the waiting window, the log and the URLs handed to BrowserStub. init
 * registers the stub for http URLs, and cleanup removes it and deletes any MessageWindow left
 * behind, so no test sees handler state or windows from the one before.
 */
#include "Utils/external_service_verification.h"

#include "Dialogs/message_window.h"
#include "support/test_environment.h"

#include "common/constants.h"

#include <Kivo/Settings.h>

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSslKey>
#include <QSslSocket>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <functional>

namespace {

// A small HTTP server on 127.0.0.1: each request's path goes to the handler, which
// answers on the socket (and may keep it open to stream more).
class HttpServer : public QTcpServer
{
public:
    using Handler = std::function<void(QTcpSocket*, const QString& path)>;

    // With `tls`, the server speaks HTTPS with a self-signed certificate.
    explicit HttpServer(Handler handler, bool tls = false)
        : m_Handler(std::move(handler))
        , m_Tls(tls)
    {
        // Listening on the loopback address with no port given lets the system pick a free port;
        // url() reads it back through serverPort(), so the tests never depend on a fixed port.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several queued connections, so the loop
            // drains all of them; nextPendingConnection returns null once the queue is empty.
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequest(socket); });
                // The socket is deleted once either side closes the connection, and that deletion
                // is what turns the tests' QPointer<QTcpSocket> handles to null.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // Bytes that arrived before the readyRead connection was made raise no further
                // readyRead, so they are handled here at once.
                if (socket->bytesAvailable() > 0)
                    onRequest(socket);
            }
        });
    }

    QString url(const QString& path) const
    {
        return QString("%1://127.0.0.1:%2%3").arg(m_Tls ? "https" : "http").arg(serverPort()).arg(path);
    }
    // Counts the GET requests seen for an exact path, the one being handled included, because
    // onRequest records the path before it calls the handler.
    int requests(const QString& path) const { return m_Paths.count(path); }

    // A streamed reply: its body arrives in chunks until endStream().
    static void startStream(QTcpSocket* socket)
    {
        // Chunked encoding promises no length, so the body stays open-ended and the handler can
        // keep writing answers on the same socket for as long as the test needs.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    }
    static void streamChunk(QTcpSocket* socket, const QByteArray& data)
    {
        // Each chunk is its length in hex, CRLF, the bytes, CRLF; the 17-byte text {"statusCode":
        // 2} goes out as "11\r\n{"statusCode": 2}\r\n".
        socket->write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
    }
    static void endStream(QTcpSocket* socket)
    {
        // The connection stays open: the client sends its next request on it.
        socket->write("0\r\n\r\n");
    }
    // A complete reply in one go: the headers, the whole body as a single chunk, and the closing
    // zero-length chunk.
    static void reply(QTcpSocket* socket, const QByteArray& body)
    {
        startStream(socket);
        streamChunk(socket, body);
        endStream(socket);
    }

private:
    void onRequest(QTcpSocket* socket)
    {
        // Everything that has arrived is taken as one request; only the request line is looked at,
        // and the headers are ignored.
        const QByteArray request = socket->readAll();
        // Anything other than a GET is read and dropped without an answer, and requests() does not
        // count it.
        if (!request.startsWith("GET "))
            return;
        // The path is the second space-separated token of the request line, so "GET /status
        // HTTP/1.1" yields "/status"; a line without that token gives an empty path.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        m_Paths.append(path);
        m_Handler(socket, path);
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // A plain server keeps the base behaviour, which wraps the descriptor in an ordinary
        // QTcpSocket and queues it.
        if (!m_Tls) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        // Parenting the socket to the server means it is deleted with the server if it was not
        // deleted earlier.
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        // The certificate and key are read from the directory named by TLS_FIXTURES; value(0)
        // takes the first certificate in the file.
        socket->setLocalCertificate(QSslCertificate::fromPath(TLS_FIXTURES "/self_signed_cert.pem").value(0));
        QFile key(TLS_FIXTURES "/self_signed_key.pem");
        key.open(QIODevice::ReadOnly);
        socket->setPrivateKey(QSslKey(&key, QSsl::Rsa));
        // The socket is queued before encryption starts, so the newConnection handler still
        // connects readyRead to it; a QSslSocket raises readyRead only for decrypted bytes, which
        // come after the handshake.
        addPendingConnection(socket);
        socket->startServerEncryption();
    }

private:
    Handler m_Handler;
    bool m_Tls;
    // Every GET path in the order it arrived, duplicates kept, so requests() can count repeats of
    // the same path.
    QStringList m_Paths;
};

// Stands in for the system browser: QDesktopServices hands every URL of a registered scheme to
// open(), which only records it.
class BrowserStub : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // This has to be a slot, because setUrlHandler calls it by its name, "open", through the
    // meta-object system.
    void open(const QUrl& url) { opened.append(url); }
};

// Builds the session answer that sends the browser to this server's /page and sends the verdict
// polling to its /status.
QByteArray sessionReply(const HttpServer& server)
{
    return QString(R"({"redirect_url": "%1", "status_url": "%2", "token": "t-1"})")
        .arg(server.url("/page"), server.url("/status"))
        .toUtf8();
}

// The verification service: the session request gets a reply that names this server's page
// and status addresses; each status request goes to `onStatus`.
class VerificationService : public HttpServer
{
public:
    // The handler captures this before the derived object is fully built, but it runs only when a
    // request arrives, after construction, so sessionReply sees a complete server. Paths other
    // than /session and /status, /page among them, get no answer.
    explicit VerificationService(std::function<void(QTcpSocket*)> onStatus, bool tls = false)
        : HttpServer(
              [this, onStatus = std::move(onStatus)](QTcpSocket* socket, const QString& path) {
                  if (path == "/session")
                      reply(socket, sessionReply(*this));
                  else if (path == "/status")
                      onStatus(socket);
              },
              tls)
    {
    }
};

} // namespace

// Each slot is one test; QtTest runs init before every test and cleanup after it, and each _data
// slot supplies the rows for the slot of the same name.
class ExternalServiceVerificationTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyAddressShowsNothing();
    void answeringNoDoesNothing();
    void streamedVerdict_data();
    void streamedVerdict();
    void verdictSplitOverReads_data();
    void verdictSplitOverReads();
    void statusRequestWithoutVerdictIsSentAgain();
    void streamEndingEarlyIsAskedAgainAfterAPause_data();
    void streamEndingEarlyIsAskedAgainAfterAPause();
    void longStreamIsAskedAgainAtOnce();
    void largeStreamEndsInFailure_data();
    void largeStreamEndsInFailure();
    void cancelEndsTheWait_data();
    void cancelEndsTheWait();
    void failedStatusRequestIsSentAgainAfterAPause();
    void updateWhileWaitingDropsTheOpenRequest();
    void unreadableSessionReplyFails();
    void sessionReplyWithoutWebPageFails_data();
    void sessionReplyWithoutWebPageFails();
    void unreachableServiceEndsQuietly();
    void cancellingTheWaitFails();
    void updateWhileStillAskingChangesNothing();
    void selfSignedCertificate_data();
    void selfSignedCertificate();

private:
    // Starts verifying against `url` and says yes to the question.
    void startAndAnswerYes(Utils::ExternalServiceVerification& verification, const QString& url);

    // Shared by all the tests; init clears what it recorded, so each test counts only the URLs it
    // opened itself.
    BrowserStub m_Browser;
};

void ExternalServiceVerificationTest::init()
{
    m_Browser.opened.clear();
    // Every http URL the flow opens reaches the stub instead of a real browser; the https scheme
    // is registered only in selfSignedCertificate.
    QDesktopServices::setUrlHandler("http", &m_Browser, "open");
}

void ExternalServiceVerificationTest::cleanup()
{
    QDesktopServices::unsetUrlHandler("http");
    // Message windows the flow left open are deleted here, so a later test's window checks cannot
    // find them.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Dialogs::MessageWindow*>(widget))
            delete widget;
    }
}

void ExternalServiceVerificationTest::startAndAnswerYes(Utils::ExternalServiceVerification& verification,
                                                       const QString& url)
{
    verification.setServiceUrl(url);
    verification.start();
    QVERIFY(verification.questionWindow());
    QCOMPARE(verification.questionWindow()->windowTitle(), QString("Address Verification"));
    // Accepting the question is what moves the flow on to the session request; closing the window
    // instead answers no.
    verification.questionWindow()->acceptAndClose();
}

void ExternalServiceVerificationTest::emptyAddressShowsNothing()
{
    TestSupport::Environment env;
    Utils::ExternalServiceVerification verification;
    // setServiceUrl was never called, so the URL is empty.
    verification.start();
    QVERIFY(!verification.questionWindow());
    QVERIFY(env.logs().contains("Cannot start external service verification, because the configured URL is empty"));
}

void ExternalServiceVerificationTest::answeringNoDoesNothing()
{
    TestSupport::Environment env;
    HttpServer server([](QTcpSocket*, const QString&) {});
    Utils::ExternalServiceVerification verification;
    verification.setServiceUrl(server.url("/session"));
    verification.start();
    QVERIFY(verification.questionWindow());
    // Closing the question without accepting it is the no answer: no request is made, no waiting
    // window appears and the state goes back to None.
    verification.questionWindow()->close();
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::None);
    QVERIFY(!verification.waitingWindow());
}

void ExternalServiceVerificationTest::streamedVerdict_data()
{
    QTest::addColumn<QByteArray>("part");
    QTest::addColumn<bool>("success");

    // Code 0 means success and 2 means still waiting; every other code in these rows ends in
    // failure.
    QTest::newRow("verified") << QByteArray(R"({"statusCode": 0})") << true;
    QTest::newRow("failed 1") << QByteArray(R"({"statusCode": 1})") << false;
    QTest::newRow("failed 30") << QByteArray(R"({"statusCode": 30})") << false;
    // Parts of the stream a slow network hands over together.
    QTest::newRow("verified behind a wait") << QByteArray(R"({"statusCode": 2}{"statusCode": 0})") << true;
    QTest::newRow("failed behind a wait, a line apart") << QByteArray("{\"statusCode\": 2}\n{\"statusCode\": 5}\n")
                                                       << false;
    // The first code other than 2 decides the outcome, and a later code in the same read does not
    // change it.
    QTest::newRow("verified, a failure after it") << QByteArray(R"({"statusCode": 0}{"statusCode": 1})") << true;
    QTest::newRow("failed, a success after it") << QByteArray(R"({"statusCode": 3}{"statusCode": 0})") << false;
    // An array, or an object without statusCode, is passed over, and the code that follows it
    // decides.
    QTest::newRow("no object before the verdict") << QByteArray(R"([2]{"statusCode": 0})") << true;
    QTest::newRow("no code before the verdict") << QByteArray(R"({"status": 2}{"statusCode": 0})") << true;
    // An answer without a whole-number code says nothing, least of all "verified".
    QTest::newRow("no code before a failure") << QByteArray(R"({"status": 0}{"statusCode": 1})") << false;
    QTest::newRow("code as text before a failure") << QByteArray(R"({"statusCode": "0"}{"statusCode": 1})") << false;
    QTest::newRow("fraction before a failure") << QByteArray(R"({"statusCode": 0.5}{"statusCode": 1})") << false;
    // 1e30 lies far outside any integer range, so it counts as no code, just like a text value or
    // a fraction.
    QTest::newRow("huge code before a failure") << QByteArray(R"({"statusCode": 1e30}{"statusCode": 1})") << false;
}

void ExternalServiceVerificationTest::streamedVerdict()
{
    QFETCH(QByteArray, part);
    QFETCH(bool, success);

    TestSupport::Environment env;
    // The QPointer turns null if the socket is deleted on disconnect, so the check before the
    // second write shows that the stream is still open.
    QPointer<QTcpSocket> status;
    VerificationService http([&](QTcpSocket* socket) {
        status = socket;
        HttpServer::startStream(socket);
        // The body stays open after this pending answer; the verdict is pushed later on the same
        // socket.
        HttpServer::streamChunk(socket, R"({"statusCode": 2})");
    });

    Utils::ExternalServiceVerification verification;
    verification.setCredentials("alice", "s3cret");
    QSignalSpy succeeded(&verification, &Utils::ExternalServiceVerification::verificationSuccessful);
    QSignalSpy failed(&verification, &Utils::ExternalServiceVerification::verificationFailed);
    startAndAnswerYes(verification, http.url("/session"));
    QVERIFY(verification.waitingWindow());
    // It waits beside the browser the address is updated in, not over it.
    QCOMPARE(verification.waitingWindow()->windowTitle(), QString("Waiting..."));
    QVERIFY(!verification.waitingWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // The page opens with the credentials; the pending code keeps the flow waiting.
    QTRY_VERIFY(env.logs().contains("Status Received: 2"));
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::WaitingStatus);
    QCOMPARE(m_Browser.opened.size(), 1);
    // The credentials travel in the user and password parts of the opened URL.
    QCOMPARE(m_Browser.opened.first().userName(), QString("alice"));
    QCOMPARE(m_Browser.opened.first().password(), QString("s3cret"));
    QCOMPARE(m_Browser.opened.first().path(), QString("/page"));
    QVERIFY(succeeded.isEmpty() && failed.isEmpty());

    QVERIFY(status);
    HttpServer::streamChunk(status, part);
    // Exactly one of the two signals fires, whatever else the chunk holds.
    QTRY_COMPARE(succeeded.count() + failed.count(), 1);
    QCOMPARE(succeeded.count(), success ? 1 : 0);
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::None);
    // The waiting window goes with the verdict.
    QTRY_VERIFY(!verification.waitingWindow());
    // The password reaches the browser URL but must never appear in the log.
    QCOMPARE(env.logs().count("s3cret"), 0);
    // Nothing in the log reads as verified when the address was not.
    QCOMPARE(env.logs().contains("Status Received: 0"), success);
}

void ExternalServiceVerificationTest::verdictSplitOverReads_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("in the name") << QByteArray(R"({"statusCo)") << QByteArray(R"(de": 0})");
    QTest::newRow("after the brace") << QByteArray("{") << QByteArray(R"("statusCode": 0})");
    QTest::newRow("before the code") << QByteArray(R"({"statusCode": )") << QByteArray("0}");
    QTest::newRow("before the end") << QByteArray(R"({"statusCode": 0)") << QByteArray("}");
    // The split falls just after a backslash inside a string, so the reader must carry the pending
    // escape across reads: the joined note is a, a quote and a brace, and that brace must not
    // close the object.
    QTest::newRow("in an escape") << QByteArray(R"({"note": "a\)") << QByteArray(R"("}", "statusCode": 0})");
}

void ExternalServiceVerificationTest::verdictSplitOverReads()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, rest);

    TestSupport::Environment env;
    QPointer<QTcpSocket> status;
    VerificationService http([&](QTcpSocket* socket) {
        status = socket;
        HttpServer::startStream(socket);
        // The pending answer before it shows when the first half was read.
        HttpServer::streamChunk(socket, R"({"statusCode": 4})" + first);
    });

    Utils::ExternalServiceVerification verification;
    QSignalSpy succeeded(&verification, &Utils::ExternalServiceVerification::verificationSuccessful);
    startAndAnswerYes(verification, http.url("/session"));
    // Seeing code 4 in the log shows that the first half was parsed before the rest is sent, so
    // the split really falls between two reads.
    QTRY_VERIFY(env.logs().contains("Status Received: 4"));
    QVERIFY(status);
    HttpServer::streamChunk(status, rest);
    QTRY_COMPARE(succeeded.count(), 1);
    // Only one status request was made, so the half answer neither ended the stream nor made the
    // flow ask again.
    QCOMPARE(http.requests("/status"), 1);
}

void ExternalServiceVerificationTest::statusRequestWithoutVerdictIsSentAgain()
{
    TestSupport::Environment env;
    int statusRequests = 0;
    VerificationService http([&](QTcpSocket* socket) {
        // ++statusRequests counts this call before the comparison, so the first request gets only
        // the pending 2 in a complete reply and the second request gets 0.
        HttpServer::reply(socket, ++statusRequests == 1 ? R"({"statusCode": 2})" : R"({"statusCode": 0})");
    });

    Utils::ExternalServiceVerification verification;
    QSignalSpy succeeded(&verification, &Utils::ExternalServiceVerification::verificationSuccessful);
    startAndAnswerYes(verification, http.url("/session"));
    QTRY_COMPARE(succeeded.count(), 1);
    // The stream that finished without a verdict is followed by exactly one more request.
    QCOMPARE(statusRequests, 2);
    QVERIFY(env.logs().contains("Resume waiting the status"));
}

void ExternalServiceVerificationTest::streamEndingEarlyIsAskedAgainAfterAPause_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("close");

    // Every row ends the status reply without a deciding code, either by closing the connection or
    // by finishing the body.
    QTest::newRow("garbage, then close") << QByteArray("<html>busy</html>") << true;
    QTest::newRow("nothing") << QByteArray() << false;
    QTest::newRow("an answer without a code") << QByteArray(R"({"status": "pending"})") << false;
    QTest::newRow("a pending answer, then close") << QByteArray(R"({"statusCode": 2})") << true;
}

void ExternalServiceVerificationTest::streamEndingEarlyIsAskedAgainAfterAPause()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, close);

    TestSupport::Environment env;
    QElapsedTimer clock;
    QList<qint64> asked;
    VerificationService http([&](QTcpSocket* socket) {
        asked.append(clock.elapsed());
        if (body.isEmpty()) {
            // The empty body is sent as a plain Content-Length reply rather than a chunked one.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        } else {
            HttpServer::reply(socket, body);
        }
        if (close)
            socket->disconnectFromHost();
    });

    Utils::ExternalServiceVerification verification;
    // The clock starts before the flow does, so each entry in asked is the number of ms from that
    // start to a status request.
    clock.start();
    startAndAnswerYes(verification, http.url("/session"));
    QTRY_VERIFY(env.logs().contains("Status stream ended early without a verdict; asking again in"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::WaitingStatus);
    QTRY_COMPARE(asked.size(), 2);
    // Not in the same breath: a service that ends its streams at once is not hammered.
    QVERIFY2(asked.at(1) - asked.at(0) >= 1500, qPrintable(QString::number(asked.at(1) - asked.at(0))));
    // The flow is still waiting, because no verdict was ever sent, so stop() ends it.
    verification.stop();
}

void ExternalServiceVerificationTest::longStreamIsAskedAgainAtOnce()
{
    // A stream that stayed open for the pause and ended before its verdict is asked again
    // straight away.
    TestSupport::Environment env;
    // The handler needs the server's request count, but the server cannot be named inside its own
    // initialiser, so a pointer is set once it exists; the handler reads it only when requests
    // arrive.
    VerificationService* server = nullptr;
    VerificationService http([&](QTcpSocket* socket) {
        // requests() already counts the current request, so the first status request sees 1 and
        // gets the open stream, and the second sees 2 and gets the verdict.
        if (server->requests("/status") > 1) {
            HttpServer::reply(socket, R"({"statusCode": 0})");
            return;
        }
        HttpServer::startStream(socket);
        HttpServer::streamChunk(socket, R"({"statusCode": 2})");
        QPointer<QTcpSocket> stream = socket;
        // The stream ends 2200 ms later, which is longer than the pause before a retry; because
        // the socket is the timer's context, the call is dropped if the socket is deleted first.
        QTimer::singleShot(2200, socket, [stream] { HttpServer::endStream(stream); });
    });
    server = &http;

    Utils::ExternalServiceVerification verification;
    QSignalSpy succeeded(&verification, &Utils::ExternalServiceVerification::verificationSuccessful);
    startAndAnswerYes(verification, http.url("/session"));
    QTRY_COMPARE_WITH_TIMEOUT(succeeded.count(), 1, 10000);
    QCOMPARE(http.requests("/status"), 2);
    QVERIFY(env.logs().contains("Resume waiting the status"));
    // No pause came before the second request.
    QVERIFY(!env.logs().contains("asking again in"));
}

void ExternalServiceVerificationTest::largeStreamEndsInFailure_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("bound");

    constexpr int TenMegabytes = 10 * 1024 * 1024;
    // Two bounds are expected: 65536 bytes for one answer and 1048576 bytes for a stream with no
    // verdict; each row is 10 MiB, so it passes whichever bound applies to it.
    const QString answerBound = "A status answer passed 65536 bytes; giving up";
    const QString streamBound = "The status stream passed 1048576 bytes without a verdict; giving up";
    const QByteArray pending = "{\"statusCode\": 2}\n";
    // 582542 pending lines of 18 bytes each: every answer is small, so only the stream bound can
    // stop them.
    QTest::newRow("pending answers") << pending.repeated(TenMegabytes / pending.size()) << streamBound;
    QTest::newRow("one answer without end")
        << R"({"statusCode": 2, "note": ")" + QByteArray(TenMegabytes, 'x') << answerBound;
    QTest::newRow("text without answers") << QByteArray(TenMegabytes, 'x') << streamBound;
    // As these rows expect, an unclosed array ends at the stream bound, while unclosed braces end
    // at the answer bound.
    QTest::newRow("an array without end") << "[" + QByteArray("1,").repeated(TenMegabytes / 2) << streamBound;
    QTest::newRow("nesting without end") << QByteArray(TenMegabytes, '{') << answerBound;
}

void ExternalServiceVerificationTest::largeStreamEndsInFailure()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, bound);

    TestSupport::Environment env;
    VerificationService http([&](QTcpSocket* socket) {
        HttpServer::startStream(socket);
        HttpServer::streamChunk(socket, stream);
    });

    Utils::ExternalServiceVerification verification;
    QSignalSpy succeeded(&verification, &Utils::ExternalServiceVerification::verificationSuccessful);
    QSignalSpy failed(&verification, &Utils::ExternalServiceVerification::verificationFailed);
    startAndAnswerYes(verification, http.url("/session"));
    // A 10 MiB body takes a while through a real socket, hence the 30 s limit.
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 30000);
    QVERIFY(succeeded.isEmpty());
    QVERIFY(env.logs().contains(bound));
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::None);
    QTRY_VERIFY(!verification.waitingWindow());
    // Giving up at a bound ends the flow instead of asking again.
    QCOMPARE(http.requests("/status"), 1);
    // A line per answer that says something new, not the stream itself.
    QVERIFY(env.logs().count("Status Received") <= 1);
    qsizetype logged = 0;
    for (const auto& record : env.logs().records())
        logged += record.text.size();
    // The whole log stays under 64 KiB, far below the size of the stream, so the body is never
    // copied into it.
    QVERIFY2(logged < 64 * 1024, qPrintable(QString::number(logged)));
}

void ExternalServiceVerificationTest::cancelEndsTheWait_data()
{
    // With true the status reply sends its headers and then nothing; with false it ends without a
    // verdict, which puts the flow into its pause before asking again.
    QTest::addColumn<bool>("silence");

    QTest::newRow("endless silence") << true;
    QTest::newRow("pause before asking again") << false;
}

void ExternalServiceVerificationTest::cancelEndsTheWait()
{
    QFETCH(bool, silence);

    TestSupport::Environment env;
    VerificationService http([&](QTcpSocket* socket) {
        if (silence)
            HttpServer::startStream(socket);
        else
            HttpServer::reply(socket, "no answer");
    });

    Utils::ExternalServiceVerification verification;
    QSignalSpy failed(&verification, &Utils::ExternalServiceVerification::verificationFailed);
    startAndAnswerYes(verification, http.url("/session"));
    QTRY_COMPARE(http.requests("/status"), 1);
    if (!silence)
        QTRY_VERIFY(env.logs().contains("asking again in"));

    QPointer<Dialogs::MessageWindow> waiting = verification.waitingWindow();
    QVERIFY(waiting);
    // The window must be shown before the click so that the click reaches a visible button.
    QTRY_VERIFY(waiting->isVisible());
    auto* buttons = waiting->findChild<QDialogButtonBox*>();
    QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    // The failure is reported at once, within the click itself, and not later from the event loop.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::None);
    QTRY_VERIFY(!waiting);
    if (!silence) {
        // The pause ran out with nothing more asked.
        QTest::qWait(2500);
        QCOMPARE(http.requests("/status"), 1);
    }
}

void ExternalServiceVerificationTest::failedStatusRequestIsSentAgainAfterAPause()
{
    TestSupport::Environment env;
    VerificationService* server = nullptr;
    VerificationService http([&](QTcpSocket* socket) {
        // The first status request gets a 500 with an empty body, and later ones get code 0.
        if (server->requests("/status") == 1)
            socket->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
        else
            HttpServer::reply(socket, R"({"statusCode": 0})");
    });
    server = &http;

    Utils::ExternalServiceVerification verification;
    QSignalSpy succeeded(&verification, &Utils::ExternalServiceVerification::verificationSuccessful);
    startAndAnswerYes(verification, http.url("/session"));
    QTRY_VERIFY(env.logs().contains("Status request failed; asking again in 2000 ms"));
    // Not asked again in the same breath: a failing status address is not hammered.
    QCOMPARE(http.requests("/status"), 1);
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::WaitingStatus);
    QTRY_COMPARE(succeeded.count(), 1);
    QCOMPARE(http.requests("/status"), 2);
}

void ExternalServiceVerificationTest::updateWhileWaitingDropsTheOpenRequest()
{
    TestSupport::Environment env;
    // Every status socket in the order it arrived; a QPointer lets the test tell a deleted socket
    // from a live one.
    QList<QPointer<QTcpSocket>> statusStreams;
    VerificationService http([&](QTcpSocket* socket) {
        statusStreams.append(socket);
        HttpServer::startStream(socket);
        HttpServer::streamChunk(socket, R"({"statusCode": 2})");
    });

    Utils::ExternalServiceVerification verification;
    QSignalSpy succeeded(&verification, &Utils::ExternalServiceVerification::verificationSuccessful);
    startAndAnswerYes(verification, http.url("/session"));
    QTRY_COMPARE(statusStreams.size(), 1);
    QTRY_COMPARE(verification.state(), Utils::ExternalServiceVerification::WaitingStatus);
    const QPointer<Dialogs::MessageWindow> firstWait = verification.waitingWindow();
    QVERIFY(firstWait);

    // Calling update() while a status stream is open starts the flow over without asking the
    // question again.
    verification.update();
    // The first status stream is given up, not left open beside the new one.
    QTRY_VERIFY(!statusStreams.first() || statusStreams.first()->state() != QAbstractSocket::ConnectedState);
    QTRY_COMPARE(statusStreams.size(), 2);
    QTRY_COMPARE(verification.state(), Utils::ExternalServiceVerification::WaitingStatus);
    // A new waiting window; the one shown before stays until the verdict.
    QVERIFY(firstWait && verification.waitingWindow() && verification.waitingWindow() != firstWait);
    const QPointer<Dialogs::MessageWindow> secondWait = verification.waitingWindow();
    // The verdict is sent on the newer stream only.
    HttpServer::streamChunk(statusStreams.last(), R"({"statusCode": 0})");
    // Through a real socket: a loaded machine takes its time.
    QTRY_COMPARE_WITH_TIMEOUT(succeeded.count(), 1, 30000);
    // The verdict leaves no waiting window behind, the earlier one included.
    QTRY_VERIFY(!firstWait && !secondWait);
}

void ExternalServiceVerificationTest::unreadableSessionReplyFails()
{
    TestSupport::Environment env;
    HttpServer http([](QTcpSocket* socket, const QString&) { HttpServer::reply(socket, "<html>not json</html>"); });
    // It is made on the heap so that it is deleted after the deferred deletes below have been
    // flushed, rather than at the end of the scope.
    auto* verification = new Utils::ExternalServiceVerification;
    QSignalSpy failed(verification, &Utils::ExternalServiceVerification::verificationFailed);
    startAndAnswerYes(*verification, http.url("/session"));
    QTRY_COMPARE(failed.count(), 1);
    // Without a readable session reply, the browser is never opened.
    QVERIFY(m_Browser.opened.isEmpty());
    // The finished reply is gone; stopping and destroying must not touch it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    verification->stop();
    delete verification;
}

void ExternalServiceVerificationTest::sessionReplyWithoutWebPageFails_data()
{
    QTest::addColumn<QString>("redirect");

    // The rows are no redirect, a file URL and a non-web scheme; each must be refused before
    // anything is opened.
    QTest::newRow("none") << QString();
    QTest::newRow("local file") << "file:///tmp/page.html";
    QTest::newRow("other scheme") << "smb://127.0.0.1/share";
}

void ExternalServiceVerificationTest::sessionReplyWithoutWebPageFails()
{
    QFETCH(QString, redirect);

    // The credentials would go into the address handed to whatever handles its scheme.
    TestSupport::Environment env;
    HttpServer* server = nullptr;
    HttpServer http([&](QTcpSocket* socket, const QString& path) {
        if (path == "/session") {
            const QString body = QString(R"({"redirect_url": "%1", "status_url": "%2"})")
                                     .arg(redirect, server->url("/status"));
            HttpServer::reply(socket, body.toUtf8());
        }
    });
    server = &http;
    Utils::ExternalServiceVerification verification;
    verification.setCredentials("alice", "s3cret");
    QSignalSpy failed(&verification, &Utils::ExternalServiceVerification::verificationFailed);
    startAndAnswerYes(verification, http.url("/session"));
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(env.logs().contains("Session reply names no web page to open"));
    QVERIFY(m_Browser.opened.isEmpty());
    // The flow stops at the session reply, so the status address is never asked.
    QCOMPARE(http.requests("/status"), 0);
    QTRY_VERIFY(!verification.waitingWindow());
}

void ExternalServiceVerificationTest::unreachableServiceEndsQuietly()
{
    TestSupport::Environment env;
    QString closedPort;
    {
        // The server lives only inside this block: its port is taken and then released when the
        // server is destroyed, which leaves an address with nothing listening on it.
        HttpServer gone([](QTcpSocket*, const QString&) {});
        closedPort = gone.url("/session");
    }
    Utils::ExternalServiceVerification verification;
    QSignalSpy failed(&verification, &Utils::ExternalServiceVerification::verificationFailed);
    QSignalSpy succeeded(&verification, &Utils::ExternalServiceVerification::verificationSuccessful);
    startAndAnswerYes(verification, closedPort);
    QTRY_VERIFY(env.logs().contains("NetworkError"));
    QTRY_COMPARE(verification.state(), Utils::ExternalServiceVerification::None);
    // A network error ends the flow without raising either signal.
    QVERIFY(failed.isEmpty() && succeeded.isEmpty());
}

void ExternalServiceVerificationTest::cancellingTheWaitFails()
{
    TestSupport::Environment env;
    // Every path, /session included, gets headers and no body, so the flow stays in its session
    // request with the waiting window up.
    HttpServer http([](QTcpSocket* socket, const QString&) { HttpServer::startStream(socket); });
    Utils::ExternalServiceVerification verification;
    QSignalSpy failed(&verification, &Utils::ExternalServiceVerification::verificationFailed);
    startAndAnswerYes(verification, http.url("/session"));
    QTRY_COMPARE(http.requests("/session"), 1);
    QVERIFY(verification.waitingWindow());
    // The window's rejection signal is raised directly, the same signal a dismissal of the waiting
    // window raises.
    emit verification.waitingWindow()->messageRejected(false);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::None);
}

void ExternalServiceVerificationTest::updateWhileStillAskingChangesNothing()
{
    TestSupport::Environment env;
    HttpServer http([](QTcpSocket*, const QString&) {});
    Utils::ExternalServiceVerification verification;
    verification.setServiceUrl(http.url("/session"));
    verification.start();
    QPointer<Dialogs::MessageWindow> question = verification.questionWindow();
    // Calling update() while the question is still open only logs a message and leaves the
    // question in place.
    verification.update();
    QVERIFY(env.logs().contains("Trying to update while still confirming"));
    QVERIFY(question);
    QVERIFY(!verification.waitingWindow());
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::None);

    // Without an open question, update goes straight to the service.
    question->close();
    QTRY_VERIFY(!verification.questionWindow());
    verification.update();
    QVERIFY(verification.waitingWindow());
    // With no question open, update() skips the question and shows the waiting window at once
    // while the session is fetched.
    QCOMPARE(verification.state(), Utils::ExternalServiceVerification::FetchingSession);
}

void ExternalServiceVerificationTest::selfSignedCertificate_data()
{
    QTest::addColumn<bool>("simplified");

    QTest::newRow("strict") << false;
    QTest::newRow("simplified") << true;
}

void ExternalServiceVerificationTest::selfSignedCertificate()
{
    QFETCH(bool, simplified);

    TestSupport::Environment env;
    // The application setting chosen by the row decides whether the self-signed certificate is
    // accepted.
    Kivo::Settings(Kivo::Settings::ApplicationSettings)
        .setValue(Constants::SettingsKey::SimplifiedSslHandling, simplified);
    // The session reply names https addresses, so https URLs also have to reach the stub.
    QDesktopServices::setUrlHandler("https", &m_Browser, "open");
    // The last argument makes the server speak TLS with the fixture certificate.
    VerificationService https([](QTcpSocket* socket) { HttpServer::reply(socket, R"({"statusCode": 0})"); }, true);

    Utils::ExternalServiceVerification verification;
    QSignalSpy succeeded(&verification, &Utils::ExternalServiceVerification::verificationSuccessful);
    startAndAnswerYes(verification, https.url("/session"));
    if (simplified) {
        QTRY_COMPARE(succeeded.count(), 1);
        QCOMPARE(m_Browser.opened.size(), 1);
        QVERIFY(env.logs().contains("Ignoring "));
    } else {
        // The refused handshake ends the session request quietly.
        QTRY_VERIFY(env.logs().contains("NetworkError SslHandshakeFailedError"));
        QTRY_COMPARE(verification.state(), Utils::ExternalServiceVerification::None);
        QVERIFY(m_Browser.opened.isEmpty());
        QVERIFY(succeeded.isEmpty());
    }
    // init registers only http and cleanup removes only http, so the https handler is removed
    // here.
    QDesktopServices::unsetUrlHandler("https");
}

// QTEST_MAIN supplies main(); the moc include that follows it compiles the meta-objects of
// BrowserStub and of the test class, both declared with Q_OBJECT in this file.
QTEST_MAIN(ExternalServiceVerificationTest)
#include "tst_external_service_verification.moc"
