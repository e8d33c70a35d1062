#include <Kivo/Simulation/CommandServer.h>

#include <Kivo/Simulation/CommandSocket.h>
#include <Kivo/Simulation/Commands.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

#include <LocalServer/exclusive_server.h>

#include <QLocalSocket>
#include <QTextCodec>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

// A command is typed by a person or sent by a script at once; only a few may wait to say
// their first line, and only so long. The socket is a demonstration's: a socket that cannot
// be listened on again is tried again only at the next change in its folder.
constexpr LocalServer::ExclusiveServer::Limits ConnectionLimits{CommandServer::MaxConnections / 2, 60000, 0};

} // namespace

CommandServer::CommandServer(Service& service, QObject* parent)
    : QObject(parent)
    , m_Server(new LocalServer::ExclusiveServer(QStringLiteral("Simulated service commands"), ConnectionLimits, this))
    , m_Service(service)
    , m_Commands(std::make_unique<Commands>(service))
{
    connect(m_Server, &LocalServer::ExclusiveServer::newConnection, this, &CommandServer::onNewConnection);
}

CommandServer::~CommandServer()
{
    // The sockets go before the server that owns them hands out no more.
    for (QLocalSocket* socket : qAsConst(m_Connections))
        disconnect(socket, nullptr, this, nullptr);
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
    if (m_Connections.size() >= MaxConnections) {
        KIVO_LOG(LevelWarning) << "Simulated service: a command turned away, " << MaxConnections << " already connected";
        socket->write(QByteArray(CommandSocket::ErrorPrefix) + "too many commands are connected\n");
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromServer();
        return;
    }
    m_Connections.append(socket);
    socket->setParent(this);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { takeLine(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
}

void CommandServer::onDisconnected(QLocalSocket* socket)
{
    if (m_Busy.contains(socket)) {
        m_Gone.insert(socket);
        return;
    }
    forget(socket);
}

void CommandServer::forget(QLocalSocket* socket)
{
    m_Gone.remove(socket);
    m_Connections.removeOne(socket);
    socket->deleteLater();
}

void CommandServer::takeLine(QLocalSocket* socket)
{
    if (m_Busy.contains(socket))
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
        m_Busy.insert(socket);
        m_Waiting.enqueue({socket, line});
        runNext();
        return;
    }
    // A line that does not end within the limit is not a command of ours, nor what follows.
    KIVO_LOG(LevelWarning) << "Simulated service: a command line longer than " << CommandSocket::MaxLineLength
                           << " bytes; the connection is closed";
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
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
        takeLine(socket);
    }
    runNext();
}

QByteArray CommandServer::run(const QByteArray& line)
{
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(line.constData(), line.size(), &state);
    Commands::Answer answer;
    if (state.invalidChars > 0 || line.contains('\0'))
        answer.text = QStringLiteral("the line is not UTF-8 text");
    else
        answer = m_Commands->run(text);
    KIVO_LOG(LevelInfo) << "Simulated service: command \"" << text.left(80) << "\": "
                        << (answer.ok ? "done: " : "refused: ") << answer.text;
    QByteArray reply;
    for (const QString& detail : qAsConst(answer.details))
        reply += CommandSocket::DetailPrefix + detail.toUtf8() + '\n';
    reply += (answer.ok ? CommandSocket::OkPrefix : CommandSocket::ErrorPrefix) + answer.text.toUtf8() + '\n';
    return reply;
}

} // namespace Simulation
} // namespace Kivo
