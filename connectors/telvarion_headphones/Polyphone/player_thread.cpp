/*
 * Plays a sound resource in a loop on a worker thread, and only on the phone's own audio device.
 * The caller's thread prepares playback by finding the device, loading the wave and opening the
 * output, then signals the worker. The worker writes the samples in short chunks until a stop or
 * exit request, then resets and releases the device. The flags m_StartSignalled, m_StopSignalled,
 * m_ExitRequested and m_DeviceHeld, and m_Output itself, are shared under m_Mutex and announced
 * through m_Signal, which both sides wait on. Initialize must run before StartPlaying, and
 * Uninitialize ends the worker and frees any device still held.
 */
#include "Polyphone/player_thread.h"

#include "Polyphone/sound_resource.h"
#include "telvarion_headphones/logger.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace Connector {

namespace {

// The phone as the system names its audio endpoint.
constexpr const char* PhoneHardwareIds[] = {"VID_095D&PID_9201", "VID_095D&PID_9300"};

Logger& log()
{
    return Logger::instance();
}

// A twentieth of a second: how soon a stop request is heard.
std::size_t chunkBytes(const Audio::Format& format)
{
    // Example: 8000 Hz, 16-bit mono gives 16000 bytes a second, so 800 bytes a chunk. The result
    // is rounded down to whole blocks and is never below one block, so no write splits a block.
    const std::size_t bytes = format.bytesPerSecond / 20;
    return std::max<std::size_t>(format.blockAlign, bytes - bytes % format.blockAlign);
}

} // namespace

PlayerThread::PlayerThread(std::shared_ptr<Audio::Backend> backend)
    : m_Backend(std::move(backend))
{
}

PlayerThread::~PlayerThread()
{
    Uninitialize();
}

bool PlayerThread::Initialize()
{
    // A second Initialize while the worker runs fails, and so does one without a backend.
    if (m_Thread.joinable() || !m_Backend)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Flags left from an earlier run are cleared before the new worker starts reading them.
        m_StartSignalled = false;
        m_StopSignalled = false;
        m_ExitRequested = false;
    }
    try {
        // std::thread reports a failure to start with std::system_error.
        m_Thread = std::thread(&PlayerThread::RunProc, this);
    } catch (const std::system_error&) {
        log().error(CategorySound, "Connector::PlayerThread::Initialize: Failed to create the asynchronous sound player thread.");
        // The worker never started, so this only releases any held device and clears m_Prepared.
        Uninitialize();
        return false;
    }
    return true;
}

void PlayerThread::Uninitialize()
{
    // The exit flag is set under the lock so the worker cannot miss it between checking its
    // predicate and sleeping.
    if (m_Thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_ExitRequested = true;
        }
        m_Signal.notify_all();
        m_Thread.join();
    }
    // A start that the thread never took still holds the device.
    releaseDevice();
    m_Prepared = false;
}

bool PlayerThread::isRunning() const
{
    return m_Thread.joinable();
}

bool PlayerThread::StartPlaying(unsigned resource)
{
    // Without a worker nothing would play the opened device, so the start is refused before the
    // device is opened.
    if (!m_Thread.joinable())
        return false;
    // Prepared means a sound is playing or about to; a second start changes nothing and keeps the
    // first sound.
    if (m_Prepared)
        return true;
    if (!PreparePlaying(resource))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // RunProc takes this flag and clears it.
        m_StartSignalled = true;
    }
    m_Signal.notify_all();
    return true;
}

void PlayerThread::StopPlaying()
{
    // Nothing to stop when no start was prepared.
    if (!m_Prepared)
        return;
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The worker checks this flag before each chunk, so it sees it within about one chunk's time,
    // a twentieth of a second. It clears the flag when it leaves Play.
    m_StopSignalled = true;
    m_Signal.notify_all();
    // Waiting here keeps a quick stop and start from opening the device a second time while
    // the thread still holds it.
    m_Signal.wait(lock, [this] { return !m_DeviceHeld || m_ExitRequested; });
    // m_Prepared is cleared only after the worker has released the device, so the next
    // StartPlaying opens it afresh.
    m_Prepared = false;
}

bool PlayerThread::PreparePlaying(unsigned resource)
{
    if (m_Prepared)
        return true;
    // Both steps must succeed before the device is opened: the endpoint must be the phone's and
    // the resource a readable wave.
    if (!AssignWaveOutId() || !GetSoundData(resource))
        return false;

    Audio::Error error;
    std::unique_ptr<Audio::Output> output = m_Backend->openOutput(m_WaveOutId, m_Wave.format, error);
    if (!output) {
        log().error(CategorySound, "Connector::PlayerThread::PreparePlaying: Failed to open the audio device. Error %d (%s)",
                    error.code, error.text.c_str());
        // Reset so that no stale index is left after a failed open.
        m_WaveOutId = -1;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Output = std::move(output);
        m_DeviceHeld = true;
        // A stop left over from an earlier run would otherwise end this playback at once. This
        // happens, for instance, after a failed write ended Play on its own and a later
        // StopPlaying found no device to wait for.
        m_StopSignalled = false;
    }
    m_Prepared = true;
    return true;
}

bool PlayerThread::AssignWaveOutId()
{
    // Cleared first so that every failure path leaves -1.
    m_WaveOutId = -1;
    Audio::Endpoint endpoint;
    Audio::Error error;
    if (!m_Backend->defaultCommunicationsEndpoint(endpoint, error)) {
        log().error(CategorySound, "Connector::PlayerThread::AssignWaveOutId: Failed to get default audio endpoint. Error 0x%08x (%s)",
                    static_cast<unsigned>(error.code), error.text.c_str());
        return false;
    }
    // Only the phone's endpoint is played on; any other default endpoint makes preparation fail
    // without a log line here.
    if (!IsAdvancedDevice(endpoint))
        return false;

    const unsigned count = m_Backend->outputDeviceCount();
    for (unsigned device = 0; device < count; ++device) {
        const std::string instanceId = m_Backend->outputDeviceInstanceId(device);
        // A device matches when its instance id equals the endpoint id, ignoring case; the length
        // check skips strcasecmp for ids that cannot match.
        if (instanceId.size() == endpoint.id.size() && strcasecmp(instanceId.c_str(), endpoint.id.c_str()) == 0) {
            m_WaveOutId = static_cast<int>(device);
            return true;
        }
    }
    log().warning(CategorySound, "Connector::PlayerThread::AssignWaveOutId: No output device plays the endpoint %s",
                  endpoint.id.c_str());
    return false;
}

bool PlayerThread::IsAdvancedDevice(const Audio::Endpoint& endpoint) const
{
    // The endpoint counts as the phone when its device identifier contains any entry of
    // PhoneHardwareIds.
    return std::any_of(std::begin(PhoneHardwareIds), std::end(PhoneHardwareIds), [&endpoint](const char* ids) {
        return endpoint.deviceIdentifier.find(ids) != std::string::npos;
    });
}

bool PlayerThread::GetSoundData(unsigned resource)
{
    SoundResource sound;
    if (!findSoundResource(resource, sound)) {
        log().error(CategorySound, "Connector::PlayerThread::GetSoundData: Failed to find the sound resource.");
        return false;
    }
    // m_Wave is overwritten even if a later step fails; Play reads it only after a successful
    // prepare and start.
    if (!Audio::readCanonicalWave(sound.data, sound.size, m_Wave)) {
        log().error(CategorySound, "Connector::PlayerThread::GetSoundData: Failed to load the sound resource.");
        return false;
    }
    return true;
}

void PlayerThread::RunProc()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            // The predicate covers spurious wake-ups and a start signalled before this wait began.
            m_Signal.wait(lock, [this] { return m_StartSignalled || m_ExitRequested; });
            // An exit request wins over a pending start.
            if (m_ExitRequested) {
                log().information(CategorySound, "Connector::PlayerThread::RunProc: Exiting the wait loop of the sound player thread.");
                return;
            }
            m_StartSignalled = false;
        }
        // Play and UnpreparePlaying run without the lock held, so the caller can post a stop
        // meanwhile.
        Play();
        UnpreparePlaying();
    }
}

void PlayerThread::Play()
{
    const std::size_t chunk = chunkBytes(m_Wave.format);
    std::size_t position = 0;
    for (;;) {
        Audio::Output* output = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // The stop flag is consumed here so that it does not end the next playback.
            if (m_StopSignalled || m_ExitRequested) {
                m_StopSignalled = false;
                log().information(CategorySound, "Connector::PlayerThread::Play: Exiting the wait loop of the sound player thread.");
                return;
            }
            // The raw pointer is used outside the lock. m_Output is released only by this thread's
            // UnpreparePlaying, or by Uninitialize after the join, so it stays valid while Play
            // writes.
            output = m_Output.get();
        }
        if (output == nullptr)
            return;
        const std::size_t bytes = std::min(chunk, m_Wave.sampleBytes - position);
        Audio::Error error;
        if (!output->write(m_Wave.samples + position, bytes, error)) {
            log().error(CategorySound, "Connector::PlayerThread::Play: Failed to write sound data to the audio device. Error %d (%s)",
                        error.code, error.text.c_str());
            return;
        }
        // Wraps to the start, so the sound repeats until stopped. Example: with 2000 sample bytes
        // and 800-byte chunks, the writes cover 0–800, 800–1600 and 1600–2000, then start again at
        // 0.
        position = (position + bytes) % m_Wave.sampleBytes;
    }
}

void PlayerThread::UnpreparePlaying()
{
    Audio::Output* output = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        output = m_Output.get();
    }
    Audio::Error error;
    // A failed reset is logged, and the device is released anyway.
    if (output != nullptr && !output->reset(error))
        log().error(CategorySound, "Connector::PlayerThread::UnpreparePlaying: Failed to stop playing the current sound. Error %d (%s)",
                    error.code, error.text.c_str());
    releaseDevice();
}

void PlayerThread::releaseDevice()
{
    std::unique_ptr<Audio::Output> output;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The output is moved out under the lock so that no other thread can reach it while it
        // closes.
        output = std::move(m_Output);
    }
    // Closed outside the lock: a driver may take its time.
    output.reset();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // m_DeviceHeld is cleared only after the close, so StopPlaying's wait ends when the device
        // is really free.
        m_DeviceHeld = false;
        m_WaveOutId = -1;
    }
    // Wakes a StopPlaying that is waiting for the device.
    m_Signal.notify_all();
}

} // namespace Connector
