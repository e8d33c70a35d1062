#include <LocalServer/request_log.h>

#include <LocalServer/repeated_line.h>

#include <QPointer>
#include <QThread>

namespace LocalServer {

// One request, shared by its handling and the work it set off: told or left out once, for all.
struct RequestLog::Request
{
    enum class Verdict { Unasked, Told, LeftOut };

    explicit Request(RepeatedLine& summary)
        : summary(&summary)
    {
    }

    QPointer<RepeatedLine> summary;
    Verdict verdict = Verdict::Unasked;
};

namespace {

// Each thread handles its own requests; the others' lines are theirs.
thread_local RequestLog::State t_State;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

} // namespace

RequestLog::RequestLog(RepeatedLine& summary)
    : m_Outer(t_State)
{
    t_State = {std::make_shared<Request>(summary), loopLevel()};
}

RequestLog::RequestLog(const Trail& trail)
    : m_Outer(t_State)
{
    t_State = {trail.m_Request, loopLevel()};
}

RequestLog::~RequestLog()
{
    t_State = m_Outer;
}

bool RequestLog::telling()
{
    if (!handling())
        return true;
    // Asked at the first line or window: a request that writes nothing is not counted either.
    // Its summary gone (the program ends), nothing counts it any more.
    Request& request = *t_State.request;
    if (request.verdict == Request::Verdict::Unasked)
        request.verdict =
            !request.summary || request.summary->mayWrite() ? Request::Verdict::Told : Request::Verdict::LeftOut;
    return request.verdict == Request::Verdict::Told;
}

bool RequestLog::handling()
{
    // An event loop the handling runs (a question that waits for the user) serves the user and
    // the other peers meanwhile.
    return t_State.request && t_State.level == loopLevel();
}

RequestLog::Trail RequestLog::trail()
{
    return handling() ? Trail(t_State.request) : Trail();
}

RequestLog::Refusal::Refusal(RepeatedLine& line)
    : m_Outer(t_State)
    , m_Told(line.mayWrite())
{
    // Told as a line outside any request is, while it is written.
    if (m_Told)
        t_State = State();
}

RequestLog::Refusal::~Refusal()
{
    t_State = m_Outer;
}

} // namespace LocalServer
