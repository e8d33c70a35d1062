// A large status stream against the address check: the service answers the status request
// with 10 MB at once, and the client must give up at its bound while its window goes on
// answering. Prints, for each kind of stream, the time until the verdict, the longest stall
// of the event loop meanwhile (the goal is 200 ms at most), how much went into the log, and
// at the end the peak memory. The service runs in threads of its own and sends the stream as
// fast as the system takes it.
//
// With --session-reply, the session request is answered so instead: 100 MB (or as many as given) of
// a session object that never closes, sent at once with its length and left open.
//
//     build/bench/verification_stream_bench [megabytes]
//     build/bench/verification_stream_bench --session-reply [megabytes]
#include "peak_memory.h"

#include "Dialogs/message_window.h"
#include "Utils/desktop_opener.h"
#include "Utils/external_service_verification.h"
#include "private_home.h"

#include <Tesk/Core/Logging/Base.h>
#include <Tesk/Core/Logging/Record.h>

#include <QApplication>
#include <QList>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// Counts what the program logs.
class LogCounter : public Tesk::Core::Logging::Base
{
public:
    void write(const Tesk::Core::Logging::Record& record) override
    {
        bytes += record.text.toUtf8().size();
        ++lines;
    }
    std::atomic<qint64> bytes{0};
    std::atomic<qint64> lines{0};
};

bool sendAll(int descriptor, const QByteArray& bytes)
{
    for (qint64 sent = 0; sent < bytes.size();) {
        const ssize_t now = ::send(descriptor, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (now <= 0)
            return false;
        sent += now;
    }
    return true;
}

// The verification service on 127.0.0.1: "/session" names "/status", whose stream is
// `size` bytes of `unit` repeated after `head`, sent as one chunk and left open. With
// `streamSession`, "/session" itself answers so, with the length of what it sends.
class StreamingService
{
public:
    StreamingService(QByteArray head, QByteArray unit, qint64 size, bool streamSession = false)
        : m_Head(std::move(head))
        , m_Unit(std::move(unit))
        , m_Size(size)
        , m_StreamSession(streamSession)
    {
        m_Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_Listener, 8);
        socklen_t length = sizeof(address);
        ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        m_Acceptor = std::thread([this] {
            for (;;) {
                const int connection = ::accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0)
                    return;
                m_Connections.emplace_back([this, connection] { serve(connection); });
            }
        });
    }

    ~StreamingService()
    {
        ::shutdown(m_Listener, SHUT_RDWR);
        ::close(m_Listener);
        m_Acceptor.join();
        for (std::thread& connection : m_Connections)
            connection.join();
    }

    QString url(const char* path) const { return QString("http://127.0.0.1:%1%2").arg(m_Port).arg(path); }

private:
    void serve(int connection)
    {
        QByteArray request;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            request.append(buffer, int(got));
            const int end = request.indexOf("\r\n\r\n");
            if (end < 0)
                continue;
            const QByteArray path = request.split(' ').value(1);
            request.remove(0, end + 4);
            if (path == "/session" && m_StreamSession) {
                if (!stream(connection, "Content-Length: " + QByteArray::number(m_Head.size() + m_Size) + "\r\n\r\n"))
                    break;
            } else if (path == "/session") {
                const QByteArray body = QString(R"({"redirect_url": "%1", "status_url": "%2"})")
                                            .arg(url("/page"), url("/status"))
                                            .toUtf8();
                sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            } else if (!stream(connection, "Transfer-Encoding: chunked\r\n\r\n"
                                               + QByteArray::number(m_Head.size() + m_Size, 16) + "\r\n")) {
                break;
            }
        }
        ::close(connection);
    }

    // The stream after the rest of its header, `framing`.
    bool stream(int connection, const QByteArray& framing)
    {
        if (!sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" + framing + m_Head))
            return false;
        QByteArray block = m_Unit.repeated(qMax(1, int(64 * 1024 / m_Unit.size())));
        for (qint64 sent = 0; sent < m_Size; sent += block.size()) {
            if (!sendAll(connection, block.left(int(qMin<qint64>(block.size(), m_Size - sent)))))
                return false;
        }
        // Left open: the client is to give up, not the service to end.
        return true;
    }

    QByteArray m_Head;
    QByteArray m_Unit;
    qint64 m_Size;
    bool m_StreamSession;
    int m_Listener = -1;
    int m_Port = 0;
    std::thread m_Acceptor;
    std::vector<std::thread> m_Connections;
};

struct Result
{
    qint64 doneMs = -1;
    qint64 longestStallMs = 0;
    bool failed = false;
};

Result verify(const QString& serviceUrl)
{
    Utils::ExternalServiceVerification verification;
    Result result;
    bool done = false;
    QObject::connect(&verification, &Utils::ExternalServiceVerification::verificationFailed, [&] {
        result.failed = true;
        done = true;
    });
    QObject::connect(&verification, &Utils::ExternalServiceVerification::verificationSuccessful, [&] { done = true; });

    verification.setServiceUrl(serviceUrl);
    verification.start();
    verification.questionWindow()->acceptAndClose();

    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        result.longestStallMs = qMax(result.longestStallMs, sinceTick.restart());
        if (done && result.doneMs < 0) {
            result.doneMs = clock.elapsed();
            QCoreApplication::quit();
        } else if (clock.elapsed() > 120000) {
            QCoreApplication::quit();
        }
    });
    ticks.start(1);
    QApplication::exec();
    verification.stop();
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    const PrivateHome home;
    QTemporaryDir data;
    qputenv("TELVARION_DATA_PATH", data.filePath("telvarion").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The question and the failure's message close between the runs: that ends no run.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool session = argc > 1 && QByteArray(argv[1]) == "--session-reply";
    const int sizeArgument = session ? 2 : 1;
    const qint64 megabytes = argc > sizeArgument ? QByteArray(argv[sizeArgument]).toLongLong() : (session ? 100 : 10);
    const qint64 size = megabytes * 1024 * 1024;
    Utils::DesktopOpener::setOpener([](const QUrl&) { return true; });
    LogCounter log;
    Tesk::Core::Logging::addLogger(&log);

    struct Kind
    {
        const char* name;
        QByteArray head;
        QByteArray unit;
    };
    const Kind statusKinds[] = {
        {"pending answers", "", "{\"statusCode\": 2}\n"},
        {"one answer without end", R"({"statusCode": 2, "note": ")", "x"},
        {"text without answers", "", "x"},
    };
    const Kind sessionKinds[] = {
        {"session reply",
         R"({"redirect_url": "http://127.0.0.1:1/page", "status_url": "http://127.0.0.1:1/status", "token": ")", "x"},
    };
    const long startKib = statusKib("VmRSS");
    for (const Kind& kind : session ? QList<Kind>(std::begin(sessionKinds), std::end(sessionKinds))
                                    : QList<Kind>(std::begin(statusKinds), std::end(statusKinds))) {
        StreamingService service(kind.head, kind.unit, size, session);
        const qint64 logBefore = log.bytes;
        const qint64 linesBefore = log.lines;
        const Result result = verify(service.url("/session"));
        std::printf("%s: %s_bytes=%lld verdict=%s done_ms=%lld longest_stall_ms=%lld log_lines=%lld log_bytes=%lld\n",
                    kind.name, session ? "reply" : "stream", size,
                    result.doneMs < 0 ? "none" : (result.failed ? "failed" : "verified"), result.doneMs,
                    result.longestStallMs, qint64(log.lines) - linesBefore, qint64(log.bytes) - logBefore);
    }
    std::printf("rss_at_start_kib=%ld peak_rss_kib=%ld\n", startKib, peakResidentKib());
    Tesk::Core::Logging::removeLogger(&log);
    return 0;
}
