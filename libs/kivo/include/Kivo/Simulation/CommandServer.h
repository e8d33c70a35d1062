#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QString>

#include <memory>

class QLocalSocket;

namespace LocalServer {
class ExclusiveServer;
class RepeatedLine;
}

namespace Kivo {
namespace Simulation {

class Commands;
class Service;

// The simulated service's command socket (CommandSocket.h): a person or a script at
// TelvarionSimulate makes the service call, write, knock and fail, and the running client
// shows it. Only the user may connect; one client per user serves it. While nobody is
// connected it costs nothing: no timer runs.
//
// Commands run one at a time, from every connection in the order they arrive, and each is
// answered only once what it set off has reached the client: a command sent after an answer
// finds the service as the command before left it, so a script means what it says.
//
// A connection holds its place only while it is used: when all places are taken, the one
// idle the longest makes way for a newcomer, and only when each has a command waiting is the
// newcomer told that the client is busy. A connection that does not read its answers is read
// no further until it does, so what it sends waits with it and not in the client's memory.
class CommandServer : public QObject
{
    Q_OBJECT

public:
    // Connections at once.
    static constexpr int MaxConnections = 8;
    // Answers written to a connection and not read yet beyond which its next lines wait.
    static constexpr qint64 MaxUnreadAnswerBytes = 64 * 1024;
    // How long a new connection may stay silent before it counts as idle.
    static constexpr qint64 FirstLineGraceMs = 1000;

    explicit CommandServer(Service& service, QObject* parent = nullptr);
    ~CommandServer() override;

    // False, with a log line, when another client serves the name or it cannot be opened.
    bool listen(const QString& name);
    QString fullServerName() const;

private:
    struct Connection;

    void onNewConnection(QLocalSocket* socket);
    void onDisconnected(QLocalSocket* socket);
    void onAnswersRead(QLocalSocket* socket);
    // Takes the connection's next line into the queue, unless its last one waits for its
    // answer or too many of its answers are unread.
    void takeLine(QLocalSocket* socket);
    // Closes the connection idle the longest; false when every one has a command waiting.
    bool letIdleGo();
    void runNext();
    void finish(QLocalSocket* socket, const QByteArray& reply);
    QByteArray run(const QByteArray& line);
    void forget(QLocalSocket* socket);
    // Null once it is forgotten.
    Connection* connectionOf(QLocalSocket* socket);

    LocalServer::ExclusiveServer* m_Server;
    // A flood of connections would call for these once each.
    LocalServer::RepeatedLine* m_TurnedAwayLine;
    LocalServer::RepeatedLine* m_MadeWayLine;
    // Each command line, done or refused: a script, or a flood of links that come and go,
    // would call for it once each.
    LocalServer::RepeatedLine* m_CommandLine;
    Service& m_Service;
    std::unique_ptr<Commands> m_Commands;
    struct Connection
    {
        QLocalSocket* socket;
        // When it was answered last, or connected when it has not been answered yet.
        qint64 idleSinceMs;
        bool answered;
        // Told as each of its commands starts (CommandSocket::StartsWanted).
        bool wantsStarts = false;
    };
    QList<Connection> m_Connections;
    QElapsedTimer m_Clock;
    // Connections whose line waits in the queue or runs.
    QSet<QLocalSocket*> m_Busy;
    // Connections that went while a line of theirs waited: what they sent is still done.
    QSet<QLocalSocket*> m_Gone;
    struct Waiting
    {
        QPointer<QLocalSocket> socket;
        QByteArray line;
        // Its connection is told when it starts, and it is dropped when the connection went.
        bool toldStart;
    };
    QQueue<Waiting> m_Waiting;
    bool m_Running = false;
};

} // namespace Simulation
} // namespace Kivo
