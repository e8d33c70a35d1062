#pragma once

#include "console_observer.h"

#include "TelvarionApi/api.h"

#include <cstdio>
#include <string>

namespace Host {

// The add-in console's typed commands: each line is one command with its argument; every
// command answers on the console, with what it sent, why it could not, or how to use it.
// While the client does not serve the console it would drop what is sent, so nothing goes
// out and the answer says why.
class ConsoleCommands
{
public:
    ConsoleCommands(std::FILE* out, const ConsoleObserver& client) : m_Out(out), m_Client(client) {}

    // False when the person is done ("quit").
    bool run(TelvarionApi::Api& api, const std::string& line);
    void usage();
    // Whether any line so far was unknown, incomplete or refused by the client: a script that
    // feeds the console learns it from the exit code, whatever lines came after.
    bool anyRefused() const { return m_AnyRefused; }

private:
    void say(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::FILE* m_Out;
    const ConsoleObserver& m_Client;
    bool m_AnyRefused = false;
};

} // namespace Host
