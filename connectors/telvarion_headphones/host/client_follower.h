#pragma once

#include <string>

namespace Host {

// Runs the connector whenever a client of this user takes add-ins, each run in a process of
// its own (`program` with `library`, the host's one-run mode: a connector's static state is
// fresh only in a fresh process). While no client runs it waits without a timer, starts
// nothing and says so once per absence; it follows the client's start, its sign-ins and a
// restart at once. A run that ends within 2 s while the client stays (a client that refuses the
// connector) is started again after a pause that doubles each time, up to five minutes; any
// change of the client's socket ends the pause: a new client, or the client touching it when
// the user lets the phone in.
//
// Ends with SIGINT or SIGTERM, which stop the run first, and when `program` is removed (its
// package went), which stops the run too: 0; 1 when no run can be started.
// The stop signals and SIGCHLD must be blocked by the caller.
int followClient(const std::string& program, const std::string& library);

} // namespace Host
