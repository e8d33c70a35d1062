#pragma once

#include <memory>

namespace Tesk {
namespace Core {
namespace Logging {
class Logger;
}
} // namespace Core
} // namespace Tesk

namespace LocalServer {

class RepeatedLine;

// What a peer asks at will (a link handed over by a second start, an add-in's request) reaches
// the log as the junk it could send in its place does: the first requests a second (as many as
// the request's summary writes) are told, with every line their handling writes and every window
// they bring forward, and the others are counted by the summary. A peer may ask as fast as it
// likes; a line each would push out what the log holds. The program's log statements ask
// telling() before they write.
//
// What a request sets off to be done later (the service's answer to it, the conversation it
// opened as it settles) is done under the request's trail: its lines are told or left out as the
// request's own are, whenever they come.
//
// Lines written outside the handling of such a request (the user's clicks, the work of a
// sign-in), on other threads, and in an event loop the handling runs (a question that waits
// for the user) are always told.
class RequestLog
{
    struct Request;

public:
    // The request being handled, for what it sets off; none outside a request's handling.
    class Trail
    {
    public:
        Trail() = default;
        explicit operator bool() const { return m_Request != nullptr; }

    private:
        friend class RequestLog;
        explicit Trail(std::shared_ptr<Request> request)
            : m_Request(std::move(request))
        {
        }
        std::shared_ptr<Request> m_Request;
    };

    // Held while one request is handled: its summary is asked once, at the first line the
    // handling writes or the first window it would bring forward.
    explicit RequestLog(RepeatedLine& summary);
    // Held while what `trail`'s request set off is done; with no trail, what is done is nobody's
    // request and is told, whatever request is handled around it.
    explicit RequestLog(const Trail& trail);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Whether what is done now is told: its lines written, its windows brought forward.
    static bool telling();
    // Whether a request's handling runs now: its lines are told or counted as the request is.
    static bool handling();
    // The request handled now, for work it sets off to be done later.
    static Trail trail();

    // Ends a log statement that telling() let through:
    //     !telling() ? (void)0 : Statement() & ApacheLogger(...) << ...
    struct Statement
    {
        void operator&(const Tesk::Core::Logging::Logger&) const {}
    };

    // A refusal of trust or of room that the user may need to act on (a file of another user's
    // where a socket belongs, an add-in turned away because its places are taken) is told
    // whatever becomes of the request it comes in, as its own `line` allows: the first a second
    // for each kind and cause, which has a line of its own, and the rest counted there. A flood
    // of other requests never counts it away. Held while its line is written:
    //     const RequestLog::Refusal refusal(line);
    //     if (refusal.told()) ...log...
    class Refusal;

    struct State
    {
        std::shared_ptr<Request> request;
        int level = -1;
    };

private:
    const State m_Outer;
};

class RequestLog::Refusal
{
public:
    explicit Refusal(RepeatedLine& line);
    ~Refusal();
    Refusal(const Refusal&) = delete;
    Refusal& operator=(const Refusal&) = delete;

    // Whether its line is written now; else its line counts it.
    bool told() const { return m_Told; }

private:
    const State m_Outer;
    const bool m_Told;
};

} // namespace LocalServer
