#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace TestSupport {

// A modal window that nobody answers would hold the test in its event loop until the suite's
// time limit, saying nothing. While a guard lives, a modal window left unanswered for
// `Patience` fails the running test, naming the window and what it says, and is closed so
// that the test goes on to its end. A guard made before the application exists does nothing.
class UnansweredWindowGuard : public QObject
{
    Q_OBJECT

public:
    static constexpr int PatienceMs = 20000;

    explicit UnansweredWindowGuard(int patienceMs = PatienceMs);

    // What a window shows: its title and the texts of its labels.
    static QString describe(const QWidget* window);

private:
    void check();

    QTimer m_Timer;
    QPointer<QWidget> m_Waiting;
    int m_WaitedMs = 0;
    const int m_PatienceMs;
};

} // namespace TestSupport
