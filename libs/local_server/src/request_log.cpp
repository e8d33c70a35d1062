#include <LocalServer/request_log.h>

#include <LocalServer/repeated_line.h>

#include <QThread>

namespace LocalServer {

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
    t_State = {&summary, loopLevel(), Verdict::Unasked};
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
    if (t_State.verdict == Verdict::Unasked)
        t_State.verdict = t_State.summary->mayWrite() ? Verdict::Told : Verdict::LeftOut;
    return t_State.verdict == Verdict::Told;
}

bool RequestLog::handling()
{
    // An event loop the handling runs (a question that waits for the user) serves the user and
    // the other peers meanwhile.
    return t_State.summary && t_State.level == loopLevel();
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
