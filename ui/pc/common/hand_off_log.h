#pragma once

namespace LocalServer {
class RepeatedLine;
}

namespace Common {

// What other processes hand this one through a second start reaches the log as the junk they
// send in its place does: the first hand-off a second is told, with every line its handling
// writes and every window it brings forward, and the others are counted by the hand-off's
// summary. A peer may hand over links as fast as it likes; one line each would push out what
// the log holds. Lines written outside the handling of a hand-off (a link on the command line,
// a click in a window) are always told.
class HandOffLog
{
public:
    // Held while one hand-off is handled: asks `summary` once whether it is told.
    explicit HandOffLog(LocalServer::RepeatedLine& summary);
    ~HandOffLog();
    HandOffLog(const HandOffLog&) = delete;
    HandOffLog& operator=(const HandOffLog&) = delete;

    // Whether what is handled now is told: its lines written, its windows brought forward.
    static bool telling();

private:
    const bool m_Outer;
};

} // namespace Common
