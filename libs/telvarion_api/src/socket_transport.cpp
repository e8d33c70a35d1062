/*
 * Connects to the client over a non-blocking Unix stream socket and keeps the link alive. open
 * encodes the hello once, and every connect, first or after a loss, sends it. send writes a
 * command; for a call command, awaitResult reads until takeResult accepts a result line, parking
 * events read meanwhile in m_Pending for the next receive. receive passes pending events on, tries
 * one reconnect when wanted and reads what is there. lose closes the socket and queues at most one
 * Connecting event until a reconnect.
 */
#include "TelvarionApi/socket_transport.h"

#include "TelvarionApi/api_log.h"

#include <Printable/printable.h>
#include <UserSockets/user_sockets.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace TelvarionApi {

namespace {

// A client that takes no bytes for this long is treated as gone.
constexpr int WriteTimeoutMs = 1000;
// The pause between tries while the client's queue of new links is full.
constexpr int ConnectPauseMs = 10;

std::string systemText(int error)
{
    return std::to_string(error) + " (" + std::strerror(error) + ")";
}

} // namespace

SocketTransport::SocketTransport(std::string path) : m_Path(std::move(path))
{
}

SocketTransport::~SocketTransport()
{
    close();
}

// m_Wanted is set only after a connect succeeds, so if the first open fails, receive does not try
// to reconnect.
ApiResult SocketTransport::open(const ConnectionInfo& info)
{
    m_Hello = Wire::encodeHello(info);
    if (!connectAndGreet(ConnectPatienceMs))
        return ResultTransportError;
    m_Wanted = true;
    return ResultOk;
}

bool SocketTransport::connectAndGreet(int patienceMs)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_Path.empty() || m_Path.size() >= sizeof(address.sun_path)) {
        logLine("socket path unusable: '" + m_Path + "'");
        return false;
    }
    std::memcpy(address.sun_path, m_Path.c_str(), m_Path.size() + 1);
    // Whoever owns a socket another user made would pose as the client to the add-in.
    std::string why;
    if (UserSockets::entry(m_Path, &why) == UserSockets::Entry::Foreign) {
        if (!m_RefusalReported)
            logLine("the socket " + m_Path + " is not trusted (" + why + "): not connected");
        m_RefusalReported = true;
        return false;
    }
    m_RefusalReported = false;

    // Non-blocking from the start: a hung client with a full backlog must not hold the
    // connector's thread in connect longer than its patience.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(patienceMs);
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            logLine("cannot create a socket: " + systemText(errno));
            return false;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            m_Socket = fd;
            break;
        }
        // Any error but EAGAIN, such as no socket at the path, gives up at once. With patience 0,
        // as receive passes, a full queue also gives up after one try.
        const int error = errno;
        ::close(fd);
        // A full queue of new links is a busy client, not a missing one.
        if (error != EAGAIN || Clock::now() >= deadline)
            return false;
        ::poll(nullptr, 0, ConnectPauseMs);
    }
    m_Lines.clear();
    // A failed hello closes the socket without lose, so no Connecting event is queued for it.
    if (!writeAll(m_Hello)) {
        ::close(m_Socket);
        m_Socket = -1;
        return false;
    }
    return true;
}

ApiResult SocketTransport::send(const Command& command)
{
    if (m_Socket < 0)
        return ResultNotConnected;
    const std::string line = Wire::encodeCommand(command);
    if (!writeAll(line)) {
        lose("the client stopped taking messages");
        return ResultTransportError;
    }
    return Wire::expectsResult(command.kind) ? awaitResult(line) : ResultOk;
}

ApiResult SocketTransport::awaitResult(const std::string& line)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ResultTimeoutMs);
    m_AwaitingResult = true;
    for (;;) {
        // Reads into m_Pending, not the caller's vector, because events that come while waiting
        // belong to the next receive.
        readAvailable(m_Pending);
        if (!m_AwaitingResult)
            return m_Result;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Stops at a loss, at the deadline, or once MaxPendingEvents events are held; the last
        // limit bounds what a client sending events without pause makes m_Pending hold.
        if (m_Socket < 0 || left <= 0 || m_Pending.size() >= MaxPendingEvents)
            break;
        pollfd wait{m_Socket, POLLIN, 0};
        ::poll(&wait, 1, static_cast<int>(left));
    }
    m_AwaitingResult = false;
    if (m_Socket < 0)
        return ResultTransportError;
    // The result may still come; counting it lets takeResult drop it rather than give it to the
    // next command that waits.
    ++m_LateResults;
    if (m_UnansweredLine.mayWrite())
        logLine("the client did not answer '" + line.substr(0, line.size() - 1) + "' in time");
    return ResultNoAnswer;
}

void SocketTransport::takeResult(const std::string& line)
{
    // A malformed line is dropped. Well-formed results first pay off m_LateResults: if two
    // commands timed out and a third waits, the first two results take the count from 2 to 0 and
    // only the third sets m_Result, which ends awaitResult.
    ApiResult result = ResultOk;
    std::string error;
    if (!Wire::decodeResult(line, result, error)) {
        if (m_DroppedLine.mayWrite())
            logLine("dropped a message from the client (" + error + "): " + Printable::utf8(line.substr(0, 120)));
        return;
    }
    // The client answers in order: the first results belong to commands that gave up.
    if (m_LateResults > 0) {
        --m_LateResults;
        return;
    }
    if (!m_AwaitingResult) {
        if (m_DroppedLine.mayWrite())
            logLine("dropped a result no command waited for: " + Printable::utf8(line.substr(0, 40)));
        return;
    }
    m_Result = result;
    m_AwaitingResult = false;
}

bool SocketTransport::writeAll(const std::string& bytes)
{
    // MSG_NOSIGNAL turns a closed peer into an error rather than SIGPIPE. When the socket is full,
    // poll waits at most WriteTimeoutMs per stall. A zero return, a poll timeout or any other
    // error gives false.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result =
            ::send(m_Socket, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (result > 0) {
            written += static_cast<std::size_t>(result);
            continue;
        }
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd wait{m_Socket, POLLOUT, 0};
            if (::poll(&wait, 1, WriteTimeoutMs) > 0)
                continue;
        }
        return false;
    }
    return true;
}

ApiResult SocketTransport::receive(std::vector<Event>& events)
{
    // A loss noticed while sending comes before whatever a renewed link brings.
    events.insert(events.end(), m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
    // One try without patience, so receive never waits for a missing client. m_Wanted is false
    // before a successful open, after close, and after the client's NotConnected.
    if (m_Socket < 0 && m_Wanted && connectAndGreet(0)) {
        if (m_ReconnectedLine.mayWrite())
            logLine("connected to the client again");
        m_LossReported = false;
    }
    if (m_Socket >= 0)
        readAvailable(events);
    // Events put in m_Pending during this read, such as Connecting from a loss found in it, follow
    // what was read before them.
    events.insert(events.end(), m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
    // Counts for past seconds are written here even when nothing arrives, since RepeatedLine has
    // no timer.
    for (RepeatedLine* summary : {&m_DroppedLine, &m_UnansweredLine, &m_ReconnectedLine, &m_LostLine})
        summary->flush();
    return ResultOk;
}

void SocketTransport::readAvailable(std::vector<Event>& events)
{
    char buffer[4096];
    std::string lossReason;
    // EAGAIN ends the read normally. A zero-byte read, which is an orderly close, or any other
    // error records the reason, and the loss is acted on only after the lines already read are
    // handled.
    for (std::size_t read = 0; read < ReadBytesPerLook;) {
        const ssize_t count = ::recv(m_Socket, buffer, std::min(sizeof buffer, ReadBytesPerLook - read), MSG_DONTWAIT);
        if (count > 0) {
            m_Lines.append(buffer, static_cast<std::size_t>(count));
            read += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        lossReason = count == 0 ? "the client closed the link" : "reading from the client failed: " + systemText(errno);
        break;
    }
    const std::size_t droppedBefore = m_Lines.droppedLines();
    std::string line;
    while (m_Lines.next(line)) {
        if (Wire::isResult(line)) {
            takeResult(line);
            continue;
        }
        Event event;
        std::string error;
        if (!Wire::decodeEvent(line, event, error)) {
            if (m_DroppedLine.mayWrite())
                logLine("dropped a message from the client (" + error + "): " + Printable::utf8(line.substr(0, 120)));
            continue;
        }
        // The client says goodbye before it ends: nothing to wait for once it has gone.
        if (event.kind == EventKind::ConnectionStateChange && event.values[0] == NotConnected) {
            // m_Wanted false stops reconnects, and m_LossReported true keeps the close that
            // follows from queueing Connecting.
            m_Wanted = false;
            m_LossReported = true;
        }
        events.push_back(std::move(event));
    }
    if (m_Lines.droppedLines() != droppedBefore && m_DroppedLine.mayWrite())
        logLine("dropped an overlong message from the client");
    // What the client said before it went still counts.
    if (!lossReason.empty())
        lose(lossReason);
}

void SocketTransport::lose(const std::string& reason)
{
    if (m_Socket >= 0) {
        ::close(m_Socket);
        m_Socket = -1;
    }
    m_Lines.clear();
    // A renewed link starts with no answers owed.
    m_LateResults = 0;
    if (!m_LossReported) {
        if (m_LostLine.mayWrite())
            logLine(reason + "; reconnecting");
        m_Pending.push_back(Event::connectionState(Connecting));
        m_LossReported = true;
    }
}

void SocketTransport::close()
{
    // Unlike lose, close queues no event and stops reconnects; the destructor calls it.
    m_Wanted = false;
    if (m_Socket >= 0) {
        ::close(m_Socket);
        m_Socket = -1;
    }
}

} // namespace TelvarionApi
