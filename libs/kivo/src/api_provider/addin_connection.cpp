#include "addin_connection.h"

#include "addin_events.h"

#include "../kivo_log.h"

#include <LocalServer/repeated_line.h>
#include <LocalServer/request_log.h>
#include <Tesk/Printable.h>

#include <QLocalSocket>
#include <QMetaObject>

namespace Kivo {
namespace ApiProvider {

using Tesk::Core::Logging::LevelDebug;
using Tesk::Core::Logging::LevelWarning;

namespace {

// Bytes taken from the socket at a time, and kept read ahead of the lines handled: the
// rest stays with the system, so that a flood holds up the add-in and costs the client
// no memory.
constexpr qint64 ReadChunkBytes = 16 * 1024;
constexpr qint64 ReadBufferBytes = 64 * 1024;

} // namespace

AddinConnection::AddinConnection(QLocalSocket* socket, LocalServer::RepeatedLine& warnings, QObject* parent)
    : QObject(parent)
    , m_Socket(socket)
    , m_Warnings(warnings)
{
    m_Socket->setParent(this);
    m_Socket->setReadBufferSize(ReadBufferBytes);
    // Lines are handled a turn later, never inside readyRead: a command may wait for the user
    // (a question that runs an event loop of its own), and the socket tells of no new bytes
    // while its readyRead is being handled, so the add-in's next commands would wait too.
    connect(m_Socket, &QLocalSocket::readyRead, this, &AddinConnection::scheduleSlice);
    connect(m_Socket, &QLocalSocket::disconnected, this, &AddinConnection::onSocketDisconnected);
}

void AddinConnection::send(const QByteArray& line)
{
    if (m_Socket->state() != QLocalSocket::ConnectedState)
        return;
    if (m_Socket->bytesToWrite() + line.size() > MaxUnreadBytes) {
        cutOff(QStringLiteral("reads nothing"));
        return;
    }
    m_Socket->write(line);
}

void AddinConnection::flush()
{
    m_Socket->flush();
}

bool AddinConnection::mayWarn()
{
    // Inside the handling of what an add-in sent, the line goes as the rest of that handling.
    if (LocalServer::RequestLog::handling())
        return LocalServer::RequestLog::telling();
    // Shared: a limit of each link's own would start afresh with every new link of a flood.
    return m_Warnings.mayWrite();
}

void AddinConnection::handleSlice()
{
    m_SliceScheduled = false;
    ++m_Handling;
    QByteArray line;
    int handled = 0;
    while (handled < LinesPerTurn) {
        const int droppedBefore = m_Lines.droppedLines();
        const bool complete = m_Lines.next(&line);
        if (m_Lines.droppedLines() != droppedBefore && malformed())
            KIVO_LOG(LevelWarning) << "Client API: an overlong message of an add-in dropped";
        if (complete) {
            handle(line);
            ++handled;
        } else if (m_Socket->bytesAvailable() > 0) {
            m_Lines.append(m_Socket->read(ReadChunkBytes));
        } else {
            break;
        }
    }
    --m_Handling;
    if (handled == LinesPerTurn)
        scheduleSlice();
    else if (m_SocketGone)
        onSocketDisconnected();
}

void AddinConnection::scheduleSlice()
{
    if (m_SliceScheduled)
        return;
    m_SliceScheduled = true;
    QMetaObject::invokeMethod(this, &AddinConnection::handleSlice, Qt::QueuedConnection);
}

void AddinConnection::onSocketDisconnected()
{
    // What came before the end of the link is still handled, a slice per turn; the socket
    // lets go of its bytes once it is closed.
    if (!m_SocketGone && m_Socket->bytesAvailable() > 0)
        m_Lines.append(m_Socket->readAll());
    m_SocketGone = true;
    // The slice still handling a command (one waiting for the user) reports the end once that
    // command is done: the end lets the connection go.
    if (m_SliceScheduled || m_ReportedGone || m_Handling > 0)
        return;
    if (m_Lines.hasLine()) {
        scheduleSlice();
        return;
    }
    m_ReportedGone = true;
    emit disconnected(this);
}

bool AddinConnection::malformed()
{
    const bool warn = mayWarn();
    if (++m_Malformed > MaxMalformedMessages)
        cutOff(QStringLiteral("sent more than %1 malformed messages").arg(MaxMalformedMessages));
    return warn;
}

void AddinConnection::cutOff(const QString& why)
{
    if (mayWarn())
        KIVO_LOG(LevelWarning) << "Client API: add-in " << Tesk::printable(m_Hello.uuid) << " " << why
                               << ", link closed";
    m_Lines = LineSplitter();
    m_Socket->abort();
}

void AddinConnection::handle(const QByteArray& line)
{
    // An add-in sends what it likes as fast as it likes: what each line has the client do and
    // write (a presence set again, a call, the window shown) is told as the other lines about
    // add-ins are, the first few a second, and the rest counted.
    const LocalServer::RequestLog told(m_Warnings);
    AddinCommand command;
    QString error;
    if (!AddinCommand::decode(line, &command, &error)) {
        if (malformed())
            KIVO_LOG(LevelWarning) << "Client API: a malformed message of an add-in dropped (" << error
                                   << "): " << Tesk::printableBytes(line.left(120));
        // The add-in waits for the answer to a call command, however it was written.
        if (m_Introduced && command.wantsResult())
            send(AddinEvents::result(AddinEvents::ResultRejected));
        return;
    }
    if (command.kind == AddinCommand::Hello) {
        if (m_Introduced) {
            if (malformed())
                KIVO_LOG(LevelWarning) << "Client API: a second hello of add-in " << Tesk::printable(m_Hello.uuid)
                                       << " dropped";
            return;
        }
        m_Hello = command;
        m_Introduced = true;
        if (mayWarn())
            KIVO_LOG(LevelDebug) << "Client API: add-in " << Tesk::printable(m_Hello.uuid) << " version "
                                 << Tesk::printable(m_Hello.version) << " connected";
        emit introduced(this);
        return;
    }
    if (!m_Introduced) {
        if (malformed())
            KIVO_LOG(LevelWarning) << "Client API: a command before the add-in's hello dropped";
        return;
    }
    if (command.kind == AddinCommand::ReceiveEvents)
        m_EventMask = static_cast<quint32>(command.number);
    emit commandReceived(this, command);
}

} // namespace ApiProvider
} // namespace Kivo
