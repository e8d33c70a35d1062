#pragma once

#include <QObject>

#include <condition_variable>
#include <mutex>
#include <thread>

class QSocketNotifier;

namespace Utils {

// SIGTERM (what a desktop session sends at log-out, and `kill` and the service manager by
// default), SIGINT and SIGHUP reach the event loop as `received` instead of ending the
// process where it stands, so that the program can quit as its Exit does. Should that quit
// not end the event loop within the bound, or a second such signal come, the signal takes its
// own course after all.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    static constexpr int QuitBoundMs = 5000;

    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // "SIGTERM", "SIGINT" or "SIGHUP".
    static QString name(int signal);

signals:
    void received(int signal);

private slots:
    void onSignalled();
    void onQuitting();

private:
    void startBound(int signal);

    QSocketNotifier* m_Notifier = nullptr;
    std::thread m_Bound;
    std::mutex m_Mutex;
    std::condition_variable m_Ended;
    bool m_Quitting = false;
};

} // namespace Utils
