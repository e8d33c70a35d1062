/*
 * Turns termination signals into a Qt signal through a self-pipe. The handler writes the signal
 * number as one byte into a socket pair, a socket notifier on the other end wakes the event loop,
 * and onSignalled emits received. The first signal also starts a thread that waits QuitBoundMs for
 * onQuitting, which aboutToQuit calls; if that call does not come, the signal is raised again with
 * its default action. A second signal, or a failed write, does this at once. The pipe ends and the
 * flag are file-wide, so every instance shares them.
 */
#include "Utils/termination_signals.h"

#include "common/logging.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Utils {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// The two ends of the pipe from the handler to the event loop; a handler may do little more
// than write a byte.
int pipeEnds[2] = {-1, -1};
std::atomic<bool> signalled{false};

void onSignal(int signal)
{
    // The second one is not waited for: the user or the session insists.
    if (signalled.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    const char byte = char(signal);
    // The handler may interrupt code between a call and its errno check, so errno is put back
    // afterwards.
    const int saved = errno;
    if (::write(pipeEnds[1], &byte, 1) != 1) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    errno = saved;
}

void restoreDefaults()
{
    for (const int signal : Signals)
        std::signal(signal, SIG_DFL);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0) {
        LOG_ERROR << "The program cannot quit in order at a termination signal: " << std::strerror(errno);
        return;
    }
    ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    signalled = false;
    m_Notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &TerminationSignals::onSignalled);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TerminationSignals::onQuitting);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : Signals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // The default handlers come back before the ends are closed, so a late signal never writes to
    // a closed descriptor.
    restoreDefaults();
    onQuitting();
    delete m_Notifier;
    for (int& end : pipeEnds) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

QString TerminationSignals::name(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(signal);
    }
}

void TerminationSignals::onSignalled()
{
    char byte = 0;
    if (::read(pipeEnds[0], &byte, 1) != 1)
        return;
    // The byte is read as unsigned so it maps back to the signal number.
    const int signal = static_cast<unsigned char>(byte);
    startBound(signal);
    emit received(signal);
}

void TerminationSignals::startBound(int signal)
{
    if (m_Bound.joinable())
        return;
    // A thread that only waits: the event loop that should end may be the one that hangs.
    m_Bound = std::thread([this, signal] {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Ended.wait_for(lock, std::chrono::milliseconds(QuitBoundMs), [this] { return m_Quitting; }))
            return;
        std::fprintf(stderr, "The program did not quit within %d ms of %s: it ends now\n", QuitBoundMs,
                     qPrintable(name(signal)));
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    });
}

void TerminationSignals::onQuitting()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quitting = true;
    }
    m_Ended.notify_all();
    if (m_Bound.joinable())
        m_Bound.join();
}

} // namespace Utils
