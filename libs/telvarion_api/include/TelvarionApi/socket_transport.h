#pragma once

#include "TelvarionApi/api_log.h"
#include "TelvarionApi/transport.h"
#include "TelvarionApi/wire.h"

#include <string>
#include <vector>

namespace TelvarionApi {

// The link to the running client over its local socket. When the client goes away without
// a word, as in a crash, the transport reports Connecting and tries again at every receive,
// so a restarted client finds the connector again; the client answers the renewed hello
// with its state. A client that ends in order says NotConnected first, and is not waited for.
// A call command waits for the client's result at most ResultTimeoutMs; events that arrive
// meanwhile wait for the next receive, and a result that comes too late is dropped.
class SocketTransport : public Transport
{
public:
    static constexpr int ResultTimeoutMs = 1000;
    // Read from the socket at one look; the rest waits there for the next look, so that
    // however fast the client, or whatever answers in its place, sends, a receive ends.
    static constexpr std::size_t ReadBytesPerLook = 64 * 1024;
    // Events held for the next receive while a call command waits: past them the command
    // waits no longer, and the rest of what was sent stays in the socket.
    static constexpr std::size_t MaxPendingEvents = 4096;
    // How long connect keeps trying while the client's queue of new links is full, as a flood
    // of other links keeps it for moments at a time. A link lost later is tried once at each
    // receive instead, so that a receive never waits for it.
    static constexpr int ConnectPatienceMs = 2000;

    explicit SocketTransport(std::string path);
    ~SocketTransport() override;
    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

    ApiResult open(const ConnectionInfo& info) override;
    ApiResult send(const Command& command) override;
    ApiResult receive(std::vector<Event>& events) override;
    void close() override;

private:
    bool connectAndGreet(int patienceMs);
    bool writeAll(const std::string& bytes);
    void readAvailable(std::vector<Event>& events);
    // `line` is the command as sent.
    ApiResult awaitResult(const std::string& line);
    void takeResult(const std::string& line);
    void lose(const std::string& reason);

    std::string m_Path;
    std::string m_Hello;
    int m_Socket = -1;
    bool m_Wanted = false;
    bool m_LossReported = false;
    // A socket of another user's is told once, not at every try.
    bool m_RefusalReported = false;
    Wire::LineBuffer m_Lines;
    // Events for the next receive: a loss, and what arrived while a command waited.
    std::vector<Event> m_Pending;
    // A call command waits; the result it got once it no longer does.
    bool m_AwaitingResult = false;
    ApiResult m_Result = ResultOk;
    // Results of commands that gave up waiting, still to come.
    int m_LateResults = 0;
    // What the client sends that is dropped: a flood of it would call for a line each.
    RepeatedLine m_DroppedLine{"more messages from the client dropped within a second"};
    // A process of the user's may serve the client's socket and drop the link, or take
    // commands and answer none, as often as it likes: a line each time would be a flood too.
    RepeatedLine m_UnansweredLine{"more commands the client did not answer in time within a second"};
    RepeatedLine m_ReconnectedLine{"more times connected to the client again within a second"};
    RepeatedLine m_LostLine{"more times the link to the client was lost within a second; reconnecting"};
};

} // namespace TelvarionApi
