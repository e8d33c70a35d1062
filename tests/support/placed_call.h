#pragma once

#include <QString>
#include <QVariantList>

namespace TestSupport {

// What the service's outgoingCall signal carries after the call's id for an audio call to
// `remote`: a number somebody else handed over (a link, a command line) never turns on the
// user's camera.
inline QVariantList audioCallTo(const QString& remote)
{
    return {remote, false};
}

} // namespace TestSupport
