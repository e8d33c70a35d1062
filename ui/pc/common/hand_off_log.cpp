#include "common/hand_off_log.h"

#include <LocalServer/repeated_line.h>

namespace Common {

namespace {

// Everything runs on the GUI thread, where hand-offs are handled one at a time.
bool s_Telling = true;

} // namespace

HandOffLog::HandOffLog(LocalServer::RepeatedLine& summary)
    : m_Outer(s_Telling)
{
    s_Telling = summary.mayWrite();
}

HandOffLog::~HandOffLog()
{
    s_Telling = m_Outer;
}

bool HandOffLog::telling()
{
    return s_Telling;
}

} // namespace Common
