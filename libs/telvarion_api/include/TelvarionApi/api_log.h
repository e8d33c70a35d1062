#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace TelvarionApi {

// Where the library reports what it drops or loses on the link; standard error until a
// connector routes it into its own log.
using LogSink = std::function<void(const std::string& line)>;

void setLogSink(LogSink sink);
void logLine(const std::string& line);

// A line that each of many messages may call for, as a flood of junk from the client does: the
// first is written, those within a second after it are counted, and the count is written in one
// line once the second is over. No timer runs here: the count waits for the next mayWrite() or
// flush(), which the link calls at every look at the socket.
class RepeatedLine
{
public:
    // `leftOutText` follows the count in the line that tells it.
    explicit RepeatedLine(std::string leftOutText);
    // Whether the line is to be written now; else it is counted.
    bool mayWrite();
    // Writes the count once its second is over.
    void flush();

private:
    std::string m_LeftOutText;
    std::chrono::steady_clock::time_point m_PeriodEnd;
    int m_LeftOut = 0;
};

} // namespace TelvarionApi
