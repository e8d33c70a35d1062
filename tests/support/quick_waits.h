#pragma once

// Qt's QTRY_* macros, once a wait has run out, go on waiting twice as long again only to
// tell whether a longer wait would have done: a test whose awaited ring, pop-up or count
// never comes spends three times each deadline before it fails, and every row and function
// after it does the same. Included after <QtTest>, a wait that runs out fails at its deadline.
#include <QtTest>

#undef QTRY_TIMEOUT_DEBUG_IMPL
#define QTRY_TIMEOUT_DEBUG_IMPL(expr, timeoutValue, step)
