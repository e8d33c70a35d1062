#pragma once

#include "addin_events.h"

#include <Kivo/MediaEngine/Call.h>

#include <QChar>

namespace Kivo {
namespace MediaEngine {
class IMediaHandlerAudio;
}
namespace ApiProvider {

// An add-in's commands for the call the user talks on, carried out as the call window's own
// controls do (its hold and mute buttons, its dial pad, its volume slider), so that the
// windows follow. Each gives the result the add-in hears, which the caller logs; a null call is
// no call.
namespace CallCommands {

// A volume command moves the volume as one turn of the mouse wheel on the slider does.
constexpr int VolumeStep = 5;

// Holds a call the user talks on, or resumes one the user holds.
AddinEvents::Result hold(const MediaEngine::Call& call, bool hold);
// A call in progress, held or not: the microphone stays the user's to switch.
AddinEvents::Result mute(const MediaEngine::Call& call, bool mute);
// One tone of "0123456789*#" into a call the user talks on.
AddinEvents::Result sendTone(const MediaEngine::Call& call, QChar code);
// The loudspeaker one step up or down, and no longer muted, while a call is in progress.
AddinEvents::Result changeVolume(const MediaEngine::Call& call, MediaEngine::IMediaHandlerAudio* audio, bool up);

} // namespace CallCommands
} // namespace ApiProvider
} // namespace Kivo
