/*
 * Builds the call controller's media: one MediaHandlerBase, parented to the controller, supplies
 * the shared audio and video handlers, and each call gets its own media handler chosen from
 * configuration.
 */
#include <Kivo/Configuration/Config.h>
#include <Kivo/MediaEngine/CallBasePtr.h>
#include <Kivo/MediaEngine/CallControllerBase.h>
#include <Kivo/MediaEngine/MediaHandlerBase.h>
#include <Kivo/MediaEngine/Spirit/MediaHandler.h>
#include <Kivo/MediaEngine/WebRTC/MediaHandler.h>

namespace Kivo {
namespace MediaEngine {

CallControllerBase::CallControllerBase(bool audio, bool video, const Configuration::Config* config, QObject* parent)
    : QObject(parent)
    , m_Config(config)
{
    auto* media = new MediaHandlerBase(audio, video, this);
    m_Audio = media->GetMediaHandlerAudio();
    m_Video = media->GetMediaHandlerVideo();
    connectService();
}

MediaParameters* CallControllerBase::createMediaHandler(CallBasePtr* call) const
{
    // Only the exact value "spirit" picks the Spirit handler; no config, an empty value or any
    // other text falls back to WebRTC.
    const bool spirit = m_Config && m_Config->value(MediaEngineItem).toString() == QLatin1String("spirit");
    if (spirit)
        return new Spirit::MediaHandler(call);
    return new WebRTC::MediaHandler(call);
}

} // namespace MediaEngine
} // namespace Kivo
