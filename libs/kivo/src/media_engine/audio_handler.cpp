/*
 * Keeps the output volume, mute state and chosen devices of the audio engine against a
 * Simulation::Devices list, and produces simulated signal levels. Until attach is called the
 * device lists are empty, so any chosen device falls back to the default, the empty identifier.
 * Levels are computed from the elapsed time of the level test or, when no test runs, of the active
 * call. Sounds report their start and end, and the handler keeps lists of playing and looping
 * files and a count of starts per file.
 */
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/MediaEngine/Sound.h>
#include <Kivo/Simulation/Devices.h>

#include "../kivo_log.h"

#include <QtMath>

#include <algorithm>

namespace Kivo {
namespace MediaEngine {

namespace {

using Tesk::Core::Logging::LevelInfo;

bool listed(const AudioDevices& devices, const QByteArray& identifier)
{
    return std::any_of(devices.begin(), devices.end(),
                       [&](const AudioDevice& device) { return device.identifier() == identifier; });
}

// The device to use for `identifier`: itself while it is listed, else the default (empty).
QByteArray usable(const AudioDevices& devices, const QByteArray& identifier, const char* kind, const char* why)
{
    // An empty identifier means the default and is kept as is. A device missing from the list is
    // logged and replaced by the empty default.
    if (identifier.isEmpty() || listed(devices, identifier))
        return identifier;
    KIVO_LOG(LevelInfo) << kind << " device " << identifier << why << "; the default is used";
    return QByteArray();
}

// A level that moves like speech: syllables of about 200 ms inside phrases of about 1.4 s,
// over a little background noise, from 0 to 1. Made from the time alone, so that it is the
// same on every machine.
qreal speechLevel(qint64 milliseconds)
{
    const qreal t = milliseconds / 1000.0;
    // The negative half of the phrase wave is cut to 0, giving 0.7 s phrases separated by 0.7 s
    // pauses.
    const qreal phrase = qMax<qreal>(0, qSin(2 * M_PI * t / 1.4));
    const qreal syllable = 0.5 + 0.5 * qSin(2 * M_PI * t * 2.6 + 1.0);
    const qreal noise = 0.04 + 0.02 * qSin(2 * M_PI * t * 17.0);
    // Example at t = 0: phrase is 0 and noise 0.04, so the level is 0.04. Since noise peaks at
    // 0.06, the sum stays at most 0.91 before the bound.
    return qBound<qreal>(0, noise + 0.85 * phrase * syllable, 1);
}

// The test tone: a steady level with a slow swell.
qreal toneLevel(qint64 milliseconds)
{
    // Swings between 0.40 and 0.70 over a 2 s period.
    return 0.55 + 0.15 * qSin(2 * M_PI * milliseconds / 2000.0);
}

} // namespace

IMediaHandlerAudio::IMediaHandlerAudio(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<Kivo::MediaEngine::AudioDevice>();
}

IMediaHandlerAudio::~IMediaHandlerAudio() = default;

void IMediaHandlerAudio::attach(Simulation::Devices& devices)
{
    // The previous list is disconnected first, so re-attaching leaves a single subscription and
    // devicesChanged does not run twice.
    if (m_Devices)
        disconnect(m_Devices, nullptr, this, nullptr);
    m_Devices = &devices;
    connect(&devices, &Simulation::Devices::audioDevicesChanged, this, &IMediaHandlerAudio::devicesChanged);
}

void IMediaHandlerAudio::setOutputVolume(int volume)
{
    // Clamped to 0..100 before the comparison, so 150 stores 100 and emits only if 100 differs
    // from the current volume.
    volume = qBound(0, volume, 100);
    if (volume == m_OutputVolume)
        return;
    m_OutputVolume = volume;
    emit outputVolumeChanged();
}

void IMediaHandlerAudio::setOutputMute(bool mute)
{
    if (mute == m_OutputMute)
        return;
    m_OutputMute = mute;
    emit outputMuteChanged();
}

qreal IMediaHandlerAudio::effectiveVolume() const
{
    // Example: volume 80, unmuted, gives 0.8; muted gives 0.
    return m_OutputMute ? 0 : m_OutputVolume / 100.0;
}

AudioDevices IMediaHandlerAudio::outputDevices() const
{
    return m_Devices ? m_Devices->outputs() : AudioDevices();
}

AudioDevices IMediaHandlerAudio::inputDevices() const
{
    return m_Devices ? m_Devices->inputs() : AudioDevices();
}

void IMediaHandlerAudio::setInputDevice(const QByteArray& identifier)
{
    m_InputDevice = usable(inputDevices(), identifier, "Input", " is not plugged in");
}

void IMediaHandlerAudio::setOutputDevice(const QByteArray& identifier)
{
    m_OutputDevice = usable(outputDevices(), identifier, "Output", " is not plugged in");
}

void IMediaHandlerAudio::devicesChanged()
{
    // Both choices are checked again, and a device that went away falls back to the default. Audio
    // counts as available only with at least one input and one output; without both, an error is
    // emitted as well.
    const AudioDevices inputs = inputDevices();
    const AudioDevices outputs = outputDevices();
    m_InputDevice = usable(inputs, m_InputDevice, "Input", " went away");
    m_OutputDevice = usable(outputs, m_OutputDevice, "Output", " went away");
    const bool available = !inputs.isEmpty() && !outputs.isEmpty();
    emit audioDeviceAvailabilityChanged(available);
    if (!available)
        emit audioDeviceError();
}

void IMediaHandlerAudio::startLevelTest(bool microphone)
{
    m_LevelTestOfMicrophone = microphone;
    m_LevelTest.start();
}

void IMediaHandlerAudio::stopLevelTest()
{
    m_LevelTest.invalidate();
}

void IMediaHandlerAudio::setCallActive(bool active)
{
    if (active == m_CallActive)
        return;
    m_CallActive = active;
    if (active)
        m_Call.start();
    else
        m_Call.invalidate();
}

bool IMediaHandlerAudio::signalLevel(long& level, bool absolute) const
{
    qreal fraction = -1;
    if (m_LevelTest.isValid()) {
        // The level test needs a device of the tested kind; without one no level is reported.
        const bool device = m_LevelTestOfMicrophone ? !inputDevices().isEmpty() : !outputDevices().isEmpty();
        if (device)
            fraction = m_LevelTestOfMicrophone ? speechLevel(m_LevelTest.elapsed()) : toneLevel(m_LevelTest.elapsed());
    } else if (m_CallActive && !inputDevices().isEmpty()) {
        fraction = speechLevel(m_Call.elapsed());
    }
    if (fraction < 0) {
        level = 0;
        return false;
    }
    // Example: a fraction of 0.5 gives 50 on the relative scale, or half of MaxAbsoluteLevel - 1
    // on the absolute one.
    level = absolute ? long(fraction * (MaxAbsoluteLevel - 1)) : long(fraction * 100);
    return true;
}

Sound* IMediaHandlerAudio::createSound(const QString& file, QObject* parent)
{
    return new Sound(this, file, parent);
}

void IMediaHandlerAudio::soundStarting(const QString& file, bool loop)
{
    m_Playing.append(file);
    if (loop)
        m_Looping.append(file);
    // m_Starts counts every start of a file; soundEnded never decreases it.
    ++m_Starts[file];
}

void IMediaHandlerAudio::soundEnded(const QString& file, bool loop)
{
    // removeOne drops a single entry, so a file started twice stays listed until both plays end.
    m_Playing.removeOne(file);
    if (loop)
        m_Looping.removeOne(file);
}

} // namespace MediaEngine
} // namespace Kivo
