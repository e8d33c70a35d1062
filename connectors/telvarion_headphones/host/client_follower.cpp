#include "client_follower.h"

#include "client_watch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Host {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A run shorter than this ended by itself, not with a session of the user's: no one signs in
// and out again that soon, while a client that refuses the connector ends a run at once.
constexpr milliseconds QuickRun(2000);
constexpr milliseconds FirstPause(1000);
constexpr milliseconds LongestPause(5 * 60 * 1000);
// While the socket's folder cannot be watched, the client is looked for this often.
constexpr int UnwatchedLookMs = 60000;

void say(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// The stop signals and SIGCHLD as a descriptor to wait on.
class Signals
{
public:
    Signals()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGCHLD);
        m_Descriptor = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~Signals()
    {
        if (m_Descriptor >= 0)
            ::close(m_Descriptor);
    }
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;

    bool valid() const { return m_Descriptor >= 0; }
    int descriptor() const { return m_Descriptor; }
    // Takes the signals that arrived; true when one of them asks to stop.
    bool stopAsked()
    {
        bool stop = false;
        signalfd_siginfo info;
        while (::read(m_Descriptor, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            stop = stop || info.ssi_signo == SIGINT || info.ssi_signo == SIGTERM;
        return stop;
    }

private:
    int m_Descriptor = -1;
};

enum class Woken
{
    Signal,
    Change,
    Time
};

// Waits for a signal, a change in the socket's folder or `timeoutMs` (-1: no end).
Woken wait(const ClientWatch& watch, const Signals& signals, int timeoutMs)
{
    pollfd descriptors[2] = {{signals.descriptor(), POLLIN, 0}, {watch.descriptor(), POLLIN, 0}};
    if (descriptors[1].fd < 0 && (timeoutMs < 0 || timeoutMs > UnwatchedLookMs))
        timeoutMs = UnwatchedLookMs;
    if (::poll(descriptors, 2, timeoutMs) <= 0)
        return Woken::Time;
    return descriptors[0].revents ? Woken::Signal : Woken::Change;
}

int remainingMs(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left) + 1);
}

pid_t startRun(const std::string& program, const std::string& library)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The run takes signals as a host started by hand does.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::string programCopy = program;
    std::string libraryCopy = library;
    char* arguments[] = {programCopy.data(), libraryCopy.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        say("Cannot start the connector with " + program + ": " + std::strerror(error));
        return 0;
    }
    return pid;
}

// Waits for the run to end; false when a stop signal came first (the run is stopped then).
bool awaitRun(pid_t run, Signals& signals)
{
    for (;;) {
        pollfd descriptor{signals.descriptor(), POLLIN, 0};
        if (::poll(&descriptor, 1, -1) <= 0)
            continue;
        if (signals.stopAsked()) {
            ::kill(run, SIGTERM);
            ::waitpid(run, nullptr, 0);
            return false;
        }
        int status = 0;
        if (::waitpid(run, &status, WNOHANG) == run) {
            if (WIFSIGNALED(status))
                say("The connector ended by signal " + std::to_string(WTERMSIG(status)));
            return true;
        }
    }
}

} // namespace

int followClient(const std::string& program, const std::string& library)
{
    Signals signals;
    if (!signals.valid()) {
        say(std::string("Cannot wait for signals: ") + std::strerror(errno));
        return 1;
    }
    ClientWatch watch;
    // No run before this: a pause after a run that ended soon.
    Clock::time_point notBefore;
    milliseconds pause(0);
    bool toldAbsence = false;
    std::string toldNotice;
    for (;;) {
        const bool listens = watch.clientListens();
        if (watch.notice() != toldNotice && !watch.notice().empty())
            say(watch.notice());
        toldNotice = watch.notice();
        Woken woken = Woken::Time;
        if (!listens) {
            if (!toldAbsence)
                say("Waiting for the client on " + (watch.socketPath().empty() ? std::string("no socket")
                                                                                 : watch.socketPath()));
            toldAbsence = true;
            woken = wait(watch, signals, -1);
        } else if (Clock::now() < notBefore) {
            woken = wait(watch, signals, remainingMs(notBefore));
        } else {
            toldAbsence = false;
            say("The client listens on " + watch.socketPath() + ": starting the connector");
            const Clock::time_point started = Clock::now();
            const pid_t run = startRun(program, library);
            if (run <= 0)
                return 1;
            if (!awaitRun(run, signals)) {
                say("Stopping the connector");
                return 0;
            }
            // What changed meanwhile is looked at now.
            watch.takeChanges();
            if (Clock::now() - started < QuickRun) {
                pause = pause.count() == 0 ? FirstPause : std::min(pause * 2, LongestPause);
                notBefore = Clock::now() + pause;
            } else {
                pause = milliseconds(0);
                notBefore = Clock::time_point();
            }
            continue;
        }
        if (woken == Woken::Signal && signals.stopAsked())
            return 0;
        // A client that went or came ends a pause.
        if (woken == Woken::Change && watch.takeChanges()) {
            pause = milliseconds(0);
            notBefore = Clock::time_point();
        }
    }
}

} // namespace Host
