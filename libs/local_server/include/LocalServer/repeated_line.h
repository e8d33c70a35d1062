#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace LocalServer {

// A log line that each of many connections may call for, as a flood of them does: the first
// (or the first few) are written at once, and those that follow within a second are left out
// and counted, the count written in one line at the end of the second. While they go on, one
// line a second besides those few.
class RepeatedLine : public QObject
{
    Q_OBJECT

public:
    // `writeLeftOut` writes the line for the count of those left out; `linesPerPeriod` are
    // written in each second before any is left out.
    explicit RepeatedLine(std::function<void(int leftOut)> writeLeftOut, QObject* parent = nullptr,
                          int linesPerPeriod = 1);
    // Whether the line is to be written now; else it is counted.
    bool mayWrite();

private:
    void onPeriodEnd();

    std::function<void(int)> m_WriteLeftOut;
    QTimer* m_Period;
    const int m_LinesPerPeriod;
    int m_Written = 0;
    int m_LeftOut = 0;
};

} // namespace LocalServer
