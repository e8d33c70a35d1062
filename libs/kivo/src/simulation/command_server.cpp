#include <Kivo/Simulation/CommandServer.h>

#include <Kivo/Simulation/CommandLine.h>
#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/Commands.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

#include <LocalServer/exclusive_server.h>
#include <LocalServer/repeated_line.h>
#include <LocalServer/request_log.h>
#include <Tesk/Printable.h>

#include <QLocalSocket>

#include <algorithm>

#include <poll.h>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

// A command is typed by a person or sent by a script at once; a connection that has not
// said its first line in a minute goes. Every place may be taken by a new connection, and
// one more arrives before it is turned away. A socket that cannot be listened on (out of
// descriptors) is tried again as the others are: nothing else would change in its folder.
constexpr LocalServer::ExclusiveServer::Limits ConnectionLimits{CommandServer::MaxConnections + 1, 60000};

// What the client reads ahead of a connection: enough to see that a line is too long, no
// more, so that a flood of lines waits in the sender's socket.
constexpr qint64 ReadAheadBytes = 4 * CommandSocket::MaxLineLength;

// Whether the other end has closed the connection (not only its sending side), though Qt has
// not noticed yet: Qt reads what came before the end first, so a stopped client that goes on
// would find the command of a tool that gave up on it as if the tool still waited.
bool hungUp(const QLocalSocket* socket)
{
    pollfd descriptor{int(socket->socketDescriptor()), 0, 0};
    return ::poll(&descriptor, 1, 0) == 1 && (descriptor.revents & (POLLHUP | POLLERR));
}

} // namespace

CommandServer::CommandServer(Service& service, QObject* parent)
    : QObject(parent)
    , m_Server(new LocalServer::ExclusiveServer(QStringLiteral("Simulated service commands"), ConnectionLimits, this))
    , m_TurnedAwayLine(new LocalServer::RepeatedLine(
          [](int leftOut) {
              KIVO_LOG(LevelWarning) << "Simulated service: " << leftOut << " more commands turned away within a second, "
                                     << MaxConnections << " connections have commands waiting";
          },
          this))
    , m_MadeWayLine(new LocalServer::RepeatedLine(
          [](int leftOut) {
              KIVO_LOG(LevelInfo) << "Simulated service: " << leftOut
                                  << " more idle connections made way for new ones within a second";
          },
          this))
    , m_CommandLine(new LocalServer::RepeatedLine(
          [](int leftOut) {
              KIVO_LOG(LevelWarning) << "Simulated service: " << leftOut
                                     << " more command lines done or refused within a second";
          },
          this))
    , m_Service(service)
    , m_Commands(std::make_unique<Commands>(service))
{
    m_Clock.start();
    connect(m_Server, &LocalServer::ExclusiveServer::newConnection, this, &CommandServer::onNewConnection);
}

CommandServer::~CommandServer()
{
    // The sockets go before the server that owns them hands out no more.
    for (const Connection& connection : qAsConst(m_Connections))
        disconnect(connection.socket, nullptr, this, nullptr);
}

bool CommandServer::listen(const QString& name)
{
    switch (m_Server->listen(name)) {
    case LocalServer::ExclusiveServer::Listening:
        KIVO_LOG(LevelInfo) << "Simulated service: commands taken on " << name;
        return true;
    case LocalServer::ExclusiveServer::HeldElsewhere:
        KIVO_LOG(LevelWarning) << "Simulated service: another client takes the commands on " << name;
        return false;
    case LocalServer::ExclusiveServer::Failed:
        break;
    }
    KIVO_LOG(LevelWarning) << "Simulated service: cannot take commands on " << name;
    return false;
}

QString CommandServer::fullServerName() const
{
    return m_Server->fullServerName();
}

void CommandServer::onNewConnection(QLocalSocket* socket)
{
    if (m_Connections.size() >= MaxConnections && !letIdleGo()) {
        // A refusal of room: told whatever else a flood leaves out.
        const LocalServer::RequestLog::Refusal refusal(*m_TurnedAwayLine);
        if (refusal.told())
            KIVO_LOG(LevelWarning) << "Simulated service: a command turned away, " << MaxConnections
                                   << " connections have commands waiting";
        // Nothing of it is read: it may send its command again.
        m_Server->confirm(socket);
        disconnect(socket, nullptr, this, nullptr);
        socket->write(CommandSocket::BusyAnswer);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromServer();
        return;
    }
    m_Connections.append({socket, m_Clock.elapsed(), false});
    socket->setParent(this);
    socket->setReadBufferSize(ReadAheadBytes);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { takeLine(socket); });
    connect(socket, &QLocalSocket::bytesWritten, this, [this, socket] { onAnswersRead(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
}

bool CommandServer::letIdleGo()
{
    const qint64 now = m_Clock.elapsed();
    int idlest = -1;
    for (int i = 0; i < m_Connections.size(); ++i) {
        const Connection& connection = m_Connections.at(i);
        // A new connection's first line may be on its way; a busy one waits for its answer,
        // and one with answers on their way is reading them. One that reads none is not.
        const qint64 unread = connection.socket->bytesToWrite();
        if (m_Busy.contains(connection.socket) || (unread > 0 && unread <= MaxUnreadAnswerBytes)
            || (!connection.answered && now - connection.idleSinceMs < FirstLineGraceMs))
            continue;
        if (idlest < 0 || connection.idleSinceMs < m_Connections.at(idlest).idleSinceMs)
            idlest = i;
    }
    if (idlest < 0)
        return false;
    QLocalSocket* socket = m_Connections.at(idlest).socket;
    if (m_MadeWayLine->mayWrite())
        KIVO_LOG(LevelInfo) << "Simulated service: a connection idle for " << now - m_Connections.at(idlest).idleSinceMs
                            << " ms makes way for a new one";
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    forget(socket);
    return true;
}

void CommandServer::onDisconnected(QLocalSocket* socket)
{
    if (m_Busy.contains(socket)) {
        m_Gone.insert(socket);
        return;
    }
    forget(socket);
}

void CommandServer::onAnswersRead(QLocalSocket* socket)
{
    if (socket->bytesToWrite() <= MaxUnreadAnswerBytes)
        takeLine(socket);
}

void CommandServer::forget(QLocalSocket* socket)
{
    m_Gone.remove(socket);
    m_Connections.erase(std::remove_if(m_Connections.begin(), m_Connections.end(),
                                       [socket](const Connection& connection) { return connection.socket == socket; }),
                        m_Connections.end());
    socket->deleteLater();
}

CommandServer::Connection* CommandServer::connectionOf(QLocalSocket* socket)
{
    for (Connection& connection : m_Connections) {
        if (connection.socket == socket)
            return &connection;
    }
    return nullptr;
}

void CommandServer::takeLine(QLocalSocket* socket)
{
    if (m_Busy.contains(socket))
        return;
    // Its next line waits until the reader has taken its answers; one that went reads none.
    if (!m_Gone.contains(socket) && socket->bytesToWrite() > MaxUnreadAnswerBytes)
        return;
    const bool complete = socket->canReadLine();
    if (!complete && socket->bytesAvailable() <= CommandSocket::MaxLineLength) {
        if (m_Gone.contains(socket))
            forget(socket);
        return;
    }
    QByteArray line = socket->readLine(CommandSocket::MaxLineLength + 2);
    if (complete && line.endsWith('\n')) {
        m_Server->confirm(socket);
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        Connection* const connection = connectionOf(socket);
        if (line == CommandSocket::StartsWanted) {
            if (connection)
                connection->wantsStarts = true;
            return takeLine(socket);
        }
        m_Busy.insert(socket);
        m_Waiting.enqueue({socket, line, connection && connection->wantsStarts});
        runNext();
        return;
    }
    // A line that does not end within the limit is not a command of ours, nor what follows.
    if (m_CommandLine->mayWrite())
        KIVO_LOG(LevelWarning) << "Simulated service: a command line longer than " << CommandSocket::MaxLineLength
                               << " bytes; the connection is closed";
    // Nothing more of it is read, and its error goes out once: the error's own writing is no
    // sign of answers read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    disconnect(socket, &QLocalSocket::bytesWritten, this, nullptr);
    if (m_Gone.contains(socket)) {
        forget(socket);
        return;
    }
    socket->write(QByteArray(CommandSocket::ErrorPrefix) + "the line is longer than "
                  + QByteArray::number(CommandSocket::MaxLineLength) + " bytes\n");
    socket->disconnectFromServer();
}

void CommandServer::runNext()
{
    if (m_Running || m_Waiting.isEmpty())
        return;
    const Waiting next = m_Waiting.dequeue();
    if (!next.socket)
        return runNext();
    if (next.toldStart) {
        // It went before its turn, and was never told that the command started: it is not done.
        if (m_Gone.contains(next.socket) || hungUp(next.socket)) {
            if (m_CommandLine->mayWrite())
                KIVO_LOG(LevelInfo) << "Simulated service: command \"" << Tesk::printableBytes(next.line.left(80))
                                    << "\": dropped, its connection went before its turn";
            disconnect(next.socket, nullptr, this, nullptr);
            m_Busy.remove(next.socket);
            forget(next.socket);
            return runNext();
        }
        // On its way before the command runs: a client killed while it runs has still told it.
        next.socket->write(CommandSocket::StartedLine);
        next.socket->flush();
    }
    m_Running = true;
    const QByteArray reply = run(next.line);
    // Answered once what the command set off has reached the client, in its turn.
    QPointer<CommandServer> server(this);
    QPointer<QLocalSocket> socket = next.socket;
    m_Service.whenDelivered([server, socket, reply] {
        if (server)
            server->finish(socket, reply);
    });
}

void CommandServer::finish(QLocalSocket* socket, const QByteArray& reply)
{
    m_Running = false;
    if (socket) {
        m_Busy.remove(socket);
        if (!m_Gone.contains(socket))
            socket->write(reply);
        if (Connection* const connection = connectionOf(socket)) {
            connection->idleSinceMs = m_Clock.elapsed();
            connection->answered = true;
        }
        takeLine(socket);
    }
    runNext();
}

QByteArray CommandServer::run(const QByteArray& line)
{
    // A script runs commands as fast as they are answered: done or refused, a line each would
    // push out what the log holds, and so would what each command has the service write.
    const LocalServer::RequestLog told(*m_CommandLine);
    const std::optional<QString> read = CommandLine::text(line);
    const QString text = read.value_or(QString::fromLatin1(line));
    Commands::Answer answer;
    if (!read)
        answer.text = QStringLiteral("the line is not UTF-8 text");
    else
        answer = m_Commands->run(text);
    // Names in the answer come from the account: they reach a terminal, and the log, only as text.
    const QString result = Tesk::printable(answer.text);
    KIVO_LOG(LevelInfo) << "Simulated service: command \"" << Tesk::printable(text.left(80)) << "\": "
                        << (answer.ok ? "done: " : "refused: ") << result;
    QByteArray reply;
    for (const QString& detail : qAsConst(answer.details))
        reply += CommandSocket::DetailPrefix + Tesk::printable(detail).toUtf8() + '\n';
    reply += (answer.ok ? CommandSocket::OkPrefix : CommandSocket::ErrorPrefix) + result.toUtf8() + '\n';
    return reply;
}

} // namespace Simulation
} // namespace Kivo
