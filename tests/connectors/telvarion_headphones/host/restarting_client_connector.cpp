// A connector for the host's tests whose run is as short as one the client refuses, and during
// which the client restarts: the file named by $TELVARION_TEST_RESTART holds the new client's
// socket and the old one's path, and the run moves the new socket over the old one. The file
// is taken: later runs end at once. The restart so falls within the run however loaded the
// machine is.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" __attribute__((visibility("default"))) int connectorMain()
{
    const char* order = std::getenv("TELVARION_TEST_RESTART");
    if (!order)
        return 1;
    std::string newSocket;
    std::string oldSocket;
    {
        std::ifstream file(order);
        if (!std::getline(file, newSocket) || !std::getline(file, oldSocket))
            return 0;
    }
    std::remove(order);
    return std::rename(newSocket.c_str(), oldSocket.c_str()) == 0 ? 0 : 1;
}
