/*
 * Runs keepOffTheDesktop when the application object starts, before any test.
 */
#include "support/test_environment.h"

#include <QCoreApplication>

namespace {

void keepTestsOffTheDesktop()
{
    TestSupport::keepOffTheDesktop();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(keepTestsOffTheDesktop)
