#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace Host {

// The host's lines that a process of the user's calls for each time it makes, serves or drops
// the client's socket, which it may do as fast as it likes. Summed up per kind, as the client
// sums up what its servers are asked: the first lines of a kind in a second are written, those
// that follow within it are counted, and once the second is over the last of them is written
// with their count, so that where things stand now is still told. No timer runs: the owner
// waits until due() and then calls flush().
class LineSummary
{
public:
    using Clock = std::chrono::steady_clock;
    // Written of one kind within a second before any is left out.
    static constexpr int LinesPerSecond = 2;

    explicit LineSummary(std::function<void(const std::string&)> write);

    void say(int kind, const std::string& line);
    // When a count is to be written; Clock::time_point::max() while none waits.
    Clock::time_point due() const;
    // Writes the counts whose second is over.
    void flush();
    // Writes every count, due or not: the host ends.
    void finish();

private:
    struct Kind
    {
        Clock::time_point periodEnd;
        int written = 0;
        int leftOut = 0;
        std::string last;
    };

    // Writes the counts whose second is over at `now`.
    void write(Clock::time_point now);

    std::function<void(const std::string&)> m_Write;
    std::map<int, Kind> m_Kinds;
};

} // namespace Host
