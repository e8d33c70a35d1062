// A connector for the host's tests whose run goes on while the file that $TELVARION_TEST_HOLD
// names is there, and ends at once, as one the client refuses, while it is not.

#include <cstdlib>

#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int connectorMain()
{
    const char* hold = std::getenv("TELVARION_TEST_HOLD");
    if (!hold)
        return 1;
    while (::access(hold, F_OK) == 0)
        ::usleep(10000);
    return 0;
}
