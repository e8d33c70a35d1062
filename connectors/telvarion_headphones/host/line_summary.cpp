/*
 * Limits each kind of line to LinesPerSecond writes per one-second period, counts the rest and
 * keeps the latest of them. say() first writes whatever counts are due, then writes the line or
 * holds it back. due() gives the owner the earliest end of a period with held lines, flush()
 * writes the counts whose period is over, and finish() writes all of them regardless of time.
 */
#include "line_summary.h"

#include <utility>

namespace Host {

namespace {

constexpr std::chrono::seconds Period{1};

} // namespace

LineSummary::LineSummary(std::function<void(const std::string&)> write) : m_Write(std::move(write))
{
}

void LineSummary::say(int kind, const std::string& line)
{
    // Counts that are due go out before the new line, so a summary never follows a line that came
    // after it.
    flush();
    Kind& summary = m_Kinds[kind];
    const Clock::time_point now = Clock::now();
    if (now >= summary.periodEnd) {
        summary.periodEnd = now + Period;
        summary.written = 0;
    }
    if (summary.written < LinesPerSecond) {
        ++summary.written;
        m_Write(line);
        return;
    }
    ++summary.leftOut;
    summary.last = line;
}

LineSummary::Clock::time_point LineSummary::due() const
{
    Clock::time_point first = Clock::time_point::max();
    for (const auto& kind : m_Kinds) {
        if (kind.second.leftOut > 0 && kind.second.periodEnd < first)
            first = kind.second.periodEnd;
    }
    return first;
}

void LineSummary::flush()
{
    write(Clock::now());
}

void LineSummary::finish()
{
    write(Clock::time_point::max());
}

void LineSummary::write(Clock::time_point now)
{
    for (auto& entry : m_Kinds) {
        Kind& kind = entry.second;
        if (kind.leftOut == 0 || now < kind.periodEnd)
            continue;
        m_Write(std::to_string(kind.leftOut) + " more such lines within a second, the last: " + kind.last);
        kind.leftOut = 0;
        kind.last.clear();
        // Those still coming are counted on.
        kind.periodEnd = Clock::now() + Period;
        kind.written = LinesPerSecond;
    }
}

} // namespace Host
