/*
 * Counts calls against a single-shot one-second timer: mayWrite() starts it when idle, lets the
 * first m_LinesPerPeriod calls through and counts the rest, and the timer's end writes that count.
 */
#include <LocalServer/repeated_line.h>

#include <QTimer>

namespace LocalServer {

namespace {

constexpr int PeriodMs = 1000;

} // namespace

RepeatedLine::RepeatedLine(std::function<void(int leftOut)> writeLeftOut, QObject* parent, int linesPerPeriod)
    : QObject(parent)
    , m_WriteLeftOut(std::move(writeLeftOut))
    , m_Period(new QTimer(this))
    , m_LinesPerPeriod(linesPerPeriod)
{
    m_Period->setSingleShot(true);
    m_Period->setInterval(PeriodMs);
    connect(m_Period, &QTimer::timeout, this, &RepeatedLine::onPeriodEnd);
}

bool RepeatedLine::mayWrite()
{
    if (!m_Period->isActive()) {
        m_Period->start();
        m_Written = 0;
    }
    if (m_Written < m_LinesPerPeriod) {
        ++m_Written;
        return true;
    }
    ++m_LeftOut;
    return false;
}

void RepeatedLine::onPeriodEnd()
{
    if (m_LeftOut == 0)
        return;
    m_WriteLeftOut(m_LeftOut);
    m_LeftOut = 0;
    // Those still coming are counted on.
    m_Period->start();
    // Set to the limit rather than zero, so every call in the next second is counted: a steady
    // flood gives one count line a second.
    m_Written = m_LinesPerPeriod;
}

} // namespace LocalServer
