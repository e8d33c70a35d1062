#include "client_follower.h"
#include "connector_host.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

std::string defaultLibraryPath(const char* program)
{
    std::string folder = program;
    const auto slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    return folder + "/connectors/libTelvarionPolyphone.so";
}

// This program, to run the connector in a process of its own.
std::string ownPath(const char* program)
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return program;
    return std::string(path, static_cast<std::size_t>(length));
}

} // namespace

// Usage: TelvarionConnectorHost [--wait] [library]
// Runs the connector until it stops by itself (the client signs out or goes away). On SIGINT
// or SIGTERM the host stops it by ending the process: a connector offers no other way.
// With --wait (the user service) it runs the connector whenever a client of the user takes
// add-ins, and waits for one meanwhile, until SIGINT or SIGTERM.
int main(int argc, char* argv[])
{
    const bool follow = argc > 1 && std::string(argv[1]) == "--wait";
    const int libraryArgument = follow ? 2 : 1;
    const std::string path = argc > libraryArgument ? argv[libraryArgument] : defaultLibraryPath(argv[0]);

    // Signals are taken here, never on the connector's thread, which inherits this mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    if (follow) {
        sigset_t followed = stopSignals;
        sigaddset(&followed, SIGCHLD);
        pthread_sigmask(SIG_BLOCK, &followed, nullptr);
        // A library that is not there is not waited for.
        if (::access(path.c_str(), R_OK) != 0) {
            std::fprintf(stderr, "Cannot load the connector: %s cannot be read\n", path.c_str());
            return 1;
        }
        return Host::followClient(ownPath(argv[0]), path);
    }
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Host::ConnectorHost host;
    if (!host.load(path)) {
        std::fprintf(stderr, "Cannot load the connector: %s\n", host.error().c_str());
        return 1;
    }
    if (!host.start()) {
        std::fprintf(stderr, "Cannot start the connector\n");
        return 1;
    }
    const timespec wait{0, 200 * 1000 * 1000};
    while (!host.finished()) {
        const int signal = sigtimedwait(&stopSignals, nullptr, &wait);
        if (signal == SIGINT || signal == SIGTERM) {
            std::fprintf(stderr, "Stopping the connector\n");
            std::fflush(nullptr);
            std::_Exit(0);
        }
    }
    const int result = host.join();
    std::fprintf(stderr, "The connector returned %d\n", result);
    return result;
}
