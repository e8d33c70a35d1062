#pragma once

#include <QMetaType>
#include <QString>

namespace Kivo {
namespace Simulation {

// Where a desktop share stands.
enum class ShareState
{
    // Somebody invites the user to watch; the user has not answered.
    Invited,
    // The user watches the peer's desktop.
    Viewing,
    // The user holds the floor of a web collaboration and shows nothing yet.
    Ready,
    // The user shows the desktop to the peer.
    Presenting,
    Ended
};

// One desktop share between the signed-in user and a peer, in either direction: one of the
// screen-sharing service, or a web collaboration of the older collaboration service, which
// the user holds the floor of.
struct ShareRecord
{
    int id = 0;
    // The other side: who shows the desktop to the user, or whom the user shows it to.
    QString peer;
    ShareState state = ShareState::Invited;
    // The presenter holds the picture still for a while.
    bool paused = false;
    // The peer's share component cannot work with this client's.
    bool mismatched = false;
    // Where the user's own share can be watched from a browser; empty for the peer's.
    QString link;
    // The room whose people the peer shows the desktop to; empty for a share with the user alone.
    QString room;
    // Ended by the presenter, who sent the user out of it.
    bool dismissed = false;
    // A web collaboration of the collaboration service rather than a share of the screen-sharing
    // service.
    bool collaboration = false;

    bool presenting() const { return state == ShareState::Presenting; }
    // The desktop shown, or to be shown, is the user's.
    bool usersOwn() const { return state == ShareState::Ready || presenting(); }
};

} // namespace Simulation
} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::Simulation::ShareRecord)
