#include "client_follower.h"

#include "client_watch.h"
#include "line_summary.h"
#include "program_watch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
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
// While a folder that should be watched cannot be, the client is looked for this often.
constexpr int UnwatchedLookMs = 60000;
// A client makes its socket, then listens on it: a socket that appeared and takes no
// connection yet is looked at again after these, and then left until it changes (a client
// that ended without removing it).
constexpr milliseconds NotYetListening[] = {milliseconds(50), milliseconds(250), milliseconds(1000)};

void say(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// The lines each change of the client's socket, or each run, calls for: summed up by kind.
enum Told
{
    Listens,
    EndedAtOnce,
    ChangedDuringRun,
    Waiting,
    PauseEnds,
    Notice,
    EndedBySignal
};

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
    Stop,
    // This program's file was removed.
    ProgramGone,
    // The client's socket or its folder changed.
    Change,
    Time
};

int remainingMs(Clock::time_point end)
{
    if (end == Clock::time_point::max())
        return -1;
    const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left) + 1);
}

// Waits until what the host saw may be otherwise: the client's socket changed, `end` came
// (Clock::time_point::max(): none), or the host is to end. Changes of other names in the
// socket's folder are taken and waited past: they are no client. The counts of the lines left
// out are written meanwhile, when they are due.
Woken awaitChange(ClientWatch& watch, ProgramWatch& program, Signals& signals, LineSummary& lines,
                  Clock::time_point end)
{
    if (!watch.watchesAll())
        end = std::min(end, Clock::now() + milliseconds(UnwatchedLookMs));
    for (;;) {
        pollfd descriptors[3] = {{signals.descriptor(), POLLIN, 0},
                                 {watch.descriptor(), POLLIN, 0},
                                 {program.descriptor(), POLLIN, 0}};
        const int ready = ::poll(descriptors, 3, remainingMs(std::min(end, lines.due())));
        if (ready < 0 && errno == EINTR)
            continue;
        lines.flush();
        if (ready <= 0) {
            if (Clock::now() < end)
                continue;
            return Woken::Time;
        }
        if (descriptors[0].revents && signals.stopAsked())
            return Woken::Stop;
        if (descriptors[2].revents && program.programGone())
            return Woken::ProgramGone;
        if (descriptors[1].revents && watch.takeChanges())
            return Woken::Change;
    }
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

void stopRun(pid_t run)
{
    ::kill(run, SIGTERM);
    ::waitpid(run, nullptr, 0);
}

// Waits for the run to end (Woken::Time); a stop signal or this program's removal stops it
// first. The counts of the lines left out are written meanwhile, when they are due.
Woken awaitRun(pid_t run, ProgramWatch& program, Signals& signals, LineSummary& lines)
{
    for (;;) {
        pollfd descriptors[2] = {{signals.descriptor(), POLLIN, 0}, {program.descriptor(), POLLIN, 0}};
        ::poll(descriptors, 2, remainingMs(lines.due()));
        lines.flush();
        if (descriptors[1].revents && program.programGone()) {
            stopRun(run);
            return Woken::ProgramGone;
        }
        if (!descriptors[0].revents)
            continue;
        if (signals.stopAsked()) {
            stopRun(run);
            return Woken::Stop;
        }
        int status = 0;
        if (::waitpid(run, &status, WNOHANG) == run) {
            if (WIFSIGNALED(status))
                lines.say(EndedBySignal, "The connector ended by signal " + std::to_string(WTERMSIG(status)));
            return Woken::Time;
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
    ProgramWatch self(program);
    LineSummary lines(say);
    // Whatever way the host ends, what it left out is counted.
    const struct Finish
    {
        LineSummary& lines;
        ~Finish() { lines.finish(); }
    } finish{lines};
    const auto programGone = [&program] {
        say(program + " was removed: the host ends");
        return 0;
    };
    // No run before this: a pause after a run that ended soon.
    Clock::time_point notBefore;
    milliseconds pause(0);
    bool toldAbsence = false;
    std::string toldNotice;
    std::string toldPath;
    bool listens = false;
    std::size_t refusedLooks = 0;
    // False while a pause after a run is waited out: the client was there when the run began,
    // and any change of its socket since ends the pause.
    bool look = true;
    for (;;) {
        if (look) {
            listens = watch.clientListens();
            if (watch.notice() != toldNotice && !watch.notice().empty())
                lines.say(Notice, watch.notice());
            toldNotice = watch.notice();
            // The socket has moved (the runtime folder went, or came back): where it is
            // waited for is told again.
            toldAbsence = toldAbsence && watch.socketPath() == toldPath;
        }
        look = true;
        if (listens && Clock::now() >= notBefore) {
            toldAbsence = false;
            refusedLooks = 0;
            lines.say(Listens, "The client listens on " + watch.socketPath() + ": starting the connector");
            const Clock::time_point started = Clock::now();
            const pid_t run = startRun(program, library);
            if (run <= 0)
                return 1;
            switch (awaitRun(run, self, signals, lines)) {
            case Woken::Stop:
                say("Stopping the connector");
                return 0;
            case Woken::ProgramGone:
                return programGone();
            default:
                break;
            }
            // A client that changed meanwhile (it started again, or the user let the phone in)
            // is tried at once.
            const bool quick = Clock::now() - started < QuickRun;
            const bool changed = watch.takeChanges();
            if (quick && !changed) {
                pause = pause.count() == 0 ? FirstPause : std::min(pause * 2, LongestPause);
                notBefore = Clock::now() + pause;
                lines.say(EndedAtOnce, "The connector ended at once: it starts again in "
                                           + std::to_string(pause.count() / 1000)
                                           + " s, or when the client's socket changes");
                look = !watch.watchSocketAlone();
                if (!look)
                    continue;
            }
            if (quick)
                lines.say(ChangedDuringRun, "The client's socket changed: the connector starts again at once");
            pause = milliseconds(0);
            notBefore = Clock::time_point();
            continue;
        }
        if (!listens && !toldAbsence) {
            lines.say(Waiting, "Waiting for the client on "
                                   + (watch.socketPath().empty() ? std::string("no socket") : watch.socketPath()));
            toldAbsence = true;
            toldPath = watch.socketPath();
        }
        Clock::time_point lookAgain = Clock::time_point::max();
        if (listens)
            lookAgain = notBefore;
        else if (watch.socketRefused() && refusedLooks < std::size(NotYetListening))
            lookAgain = Clock::now() + NotYetListening[refusedLooks++];
        switch (awaitChange(watch, self, signals, lines, lookAgain)) {
        case Woken::Stop:
            return 0;
        case Woken::ProgramGone:
            return programGone();
        case Woken::Change:
            refusedLooks = 0;
            // A client that went or came ends a pause, and the next one is the first again.
            if (pause.count() > 0)
                lines.say(PauseEnds, "The client's socket changed: the pause ends");
            pause = milliseconds(0);
            notBefore = Clock::time_point();
            break;
        case Woken::Time:
            break;
        }
    }
}

} // namespace Host
