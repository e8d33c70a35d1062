/*
 * Checks each add-in command against the call's state before acting. A missing call, or one in the
 * wrong state, changes nothing and gives ResultNoCall. Otherwise the command goes through the
 * call's own controls or the audio handler, and gives ResultOk. Two helpers judge the state:
 * whether the user holds the call, and whether the user talks on it.
 */
#include "call_commands.h"

#include <Kivo/MediaEngine/IMediaHandlerAudio.h>

namespace Kivo {
namespace ApiProvider {
namespace CallCommands {

namespace {

using MediaEngine::CallBasePtr;

bool heldByUser(const CallBasePtr& call)
{
    // BothHold counts as the user's hold, so an add-in can resume a call held at both ends.
    return call.getCallState() == CallBasePtr::OnHold || call.getCallState() == CallBasePtr::BothHold;
}

// In progress and not held by the user; the other party may hold it.
bool talking(const CallBasePtr& call)
{
    return call.isInProgress() && !heldByUser(call);
}

} // namespace

AddinEvents::Result hold(const MediaEngine::Call& call, bool hold)
{
    if (hold) {
        if (!call || !talking(*call.get()))
            return AddinEvents::ResultNoCall;
        call->hold();
    } else {
        if (!call || !heldByUser(*call.get()))
            return AddinEvents::ResultNoCall;
        call->unhold();
    }
    return AddinEvents::ResultOk;
}

AddinEvents::Result mute(const MediaEngine::Call& call, bool mute)
{
    if (!call || !call->isInProgress())
        return AddinEvents::ResultNoCall;
    if (mute)
        call->mute();
    else
        call->unmute();
    return AddinEvents::ResultOk;
}

AddinEvents::Result sendTone(const MediaEngine::Call& call, QChar code)
{
    static const QString Tones = QStringLiteral("0123456789*#");
    // The tone is the code's place in Tones: '*' is 10 and '#' is 11. Any other character gives
    // -1, which is rejected before the call is looked at.
    const int tone = Tones.indexOf(code);
    if (tone < 0)
        return AddinEvents::ResultRejected;
    if (!call || !talking(*call.get()))
        return AddinEvents::ResultNoCall;
    call->sendDTMF(tone);
    return AddinEvents::ResultOk;
}

AddinEvents::Result changeVolume(const MediaEngine::Call& call, MediaEngine::IMediaHandlerAudio* audio, bool up)
{
    if (!call || !call->isInProgress())
        return AddinEvents::ResultNoCall;
    if (!audio)
        return AddinEvents::ResultRejected;
    // Output is unmuted first so the change is heard; for example, up from 40 asks for 45, and
    // down from 40 asks for 35.
    audio->setOutputMute(false);
    audio->setOutputVolume(audio->getOutputVolume() + (up ? VolumeStep : -VolumeStep));
    return AddinEvents::ResultOk;
}

} // namespace CallCommands
} // namespace ApiProvider
} // namespace Kivo
