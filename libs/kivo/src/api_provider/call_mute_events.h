#pragma once

#include <Kivo/MediaEngine/Call.h>

#include <QObject>
#include <QPointer>

namespace Kivo {
namespace MediaEngine {
class CallControllerBase;
}
namespace ApiProvider {

class AddinServer;
class CallTracker;

// Tells the add-ins that asked for mute events whether the user's current call is muted,
// once per change, whoever switched the microphone: an add-in or the call window. A new
// current call starts unmuted, and so does the time without a call.
class CallMuteEvents : public QObject
{
    Q_OBJECT

public:
    CallMuteEvents(AddinServer* server, const CallTracker* calls, QObject* parent = nullptr);

    // Follows the calls of `controller` from now on.
    void start(MediaEngine::CallControllerBase* controller);
    void stop();

private:
    void follow(const MediaEngine::Call& call);
    // The tracker hears of a change in the same turn as the call objects do: the current
    // call is looked at once the turn is over.
    void scheduleCheck();
    void check();

    AddinServer* m_Server;
    const CallTracker* m_Calls;
    QPointer<MediaEngine::CallControllerBase> m_Controller;
    bool m_Muted = false;
    bool m_CheckScheduled = false;
};

} // namespace ApiProvider
} // namespace Kivo
