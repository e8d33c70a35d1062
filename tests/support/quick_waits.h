#pragma once

// Qt's QTRY_* macros, once a wait has run out, go on waiting twice as long again only to
// tell whether a longer wait would have done: a test whose awaited ring, pop-up or count
// never comes spends three times each deadline before it fails, and every row and function
// after it does the same. Included after <QtTest>, a wait that runs out fails at its deadline.
#include <QtTest>

#undef QTRY_TIMEOUT_DEBUG_IMPL
#define QTRY_TIMEOUT_DEBUG_IMPL(expr, timeoutValue, step)

namespace TestSupport {

// How long a test waits for what the program does at once (a reply over a socket, a lamp the
// phone lights, a window that goes): on a machine that runs five times as many busy processes
// as it has cores the program's turn comes seconds late, and each of those turns counts.
// A pass never waits it out.
constexpr int LoadedMachineWaitMs = 30000;

} // namespace TestSupport
