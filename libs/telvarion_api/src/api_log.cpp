/*
 * Routes the library's log lines to one process-wide sink and throttles repeated ones per second.
 * logLine takes the same mutex as setLogSink, so a sink is never swapped while it writes. With no
 * sink set, logLine writes to standard error with a prefix.
 */
#include "TelvarionApi/api_log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace TelvarionApi {

namespace {

constexpr std::chrono::seconds LeftOutPeriod{1};

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& sink()
{
    static LogSink instance;
    return instance;
}

} // namespace

void setLogSink(LogSink newSink)
{
    std::lock_guard<std::mutex> guard(sinkMutex());
    sink() = std::move(newSink);
}

void logLine(const std::string& line)
{
    std::lock_guard<std::mutex> guard(sinkMutex());
    if (sink())
        sink()(line);
    else
        std::fprintf(stderr, "TelvarionApi: %s\n", line.c_str());
}

RepeatedLine::RepeatedLine(std::string leftOutText) : m_LeftOutText(std::move(leftOutText))
{
}

// Example: lines at 0, 0.3 and 0.6 s give true, false, false. A line at 1.2 s first lets flush
// write "2 …", which starts a new second, so that line is counted too.
bool RepeatedLine::mayWrite()
{
    flush();
    const auto now = std::chrono::steady_clock::now();
    if (now < m_PeriodEnd) {
        ++m_LeftOut;
        return false;
    }
    m_PeriodEnd = now + LeftOutPeriod;
    return true;
}

void RepeatedLine::flush()
{
    const auto now = std::chrono::steady_clock::now();
    if (m_LeftOut == 0 || now < m_PeriodEnd)
        return;
    logLine(std::to_string(m_LeftOut) + " " + m_LeftOutText);
    m_LeftOut = 0;
    // Those still coming are counted on.
    m_PeriodEnd = now + LeftOutPeriod;
}

} // namespace TelvarionApi
