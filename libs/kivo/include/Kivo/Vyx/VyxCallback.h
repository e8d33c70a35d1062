#pragma once

#include <QObject>
#include <QStringList>

namespace Kivo {
namespace Vyx {

// Calls placed from the user's desk phone: the server's call control rings the user's phone
// first and then the far end. A request the server refuses never becomes a call; the refusal
// arrives as requestVyxCallErrorDialog, for the user to be told.
class VyxCallback : public QObject
{
    Q_OBJECT

public:
    // The kinds of the server's interface (1 to 3) and the codes of its call control.
    enum Error
    {
        NoError = 0,
        CredentialsMissing = 1,
        AuthenticationFailed = 2,
        NetworkError = 3,
        MaxActiveCallsReached = 100019,
        ParticipantNotFound = 101002,
        MaxParticipantsReached = 110649
    };
    Q_ENUM(Error)

    explicit VyxCallback(QObject* parent = nullptr);

    // Asks the call control for the call; false when the server refused it (reported a
    // turn of the event loop later).
    bool requestCall(const QStringList& addresses);

signals:
    void requestVyxCallErrorDialog(Kivo::Vyx::VyxCallback::Error error);
};

} // namespace Vyx
} // namespace Kivo
