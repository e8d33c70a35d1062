/*
 * Plays wave files for an audio handler and tells the handler when each sound starts and ends. The
 * file's length, read from its RIFF chunks, drives a timer that ends a one-shot sound, so the
 * handler hears the same start and end whether or not the machine has an output device. Looping
 * sounds run until stopped. finish() is where a sound ends, and the playing flag keeps it from
 * reporting one sound twice.
 */
#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/MediaEngine/Sound.h>

#include "../kivo_log.h"

#include <QAudioDeviceInfo>
#include <QFile>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace Kivo {
namespace MediaEngine {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

// The length of a RIFF/WAVE file in milliseconds, or -1 when the file is not one.
qint64 waveDuration(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The first 12 bytes are the RIFF tag, the file size and the WAVE tag.
    const QByteArray header = file.read(12);
    if (header.size() != 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    // Chunks follow one another; only the format's byte rate and the data's size matter.
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() != 8)
            return -1;
        // Each chunk header is a four-byte id followed by a little-endian four-byte size.
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            // Reading at most 16 bytes keeps a larger format chunk from being read beyond what is
            // needed.
            const QByteArray format = file.read(qMin<quint32>(size, 16));
            if (format.size() < 12)
                return -1;
            byteRate = qFromLittleEndian<quint32>(format.constData() + 8);
            // Jumps to the chunk's end plus a pad byte when its size is odd: a 17-byte chunk skips
            // 18.
            file.seek(file.pos() - format.size() + size + (size & 1));
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return -1;
            const quint64 available = quint64(file.size() - file.pos());
            // A data size larger than what is left in the file is cut to the remainder; 88200
            // bytes at 44100 bytes a second gives 2000 ms.
            return qint64(qMin<quint64>(size, available) * 1000 / byteRate);
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            return -1;
        }
    }
    return -1;
}

QUrl sourceOf(const QString& file)
{
    // ":/sounds/ring.wav" becomes "qrc:/sounds/ring.wav".
    if (file.startsWith(QLatin1String(":/")))
        return QUrl(QLatin1String("qrc") + file);
    if (file.startsWith(QLatin1String("qrc:/")))
        return QUrl(file);
    return QUrl::fromLocalFile(file);
}

QString pathOf(const QString& file)
{
    // "qrc:/ring.wav" becomes ":/ring.wav", the form QFile opens from resources.
    return file.startsWith(QLatin1String("qrc:/")) ? file.mid(3) : file;
}

// Asked once: looking for a sound system can take a while on a machine without one.
bool systemHasOutput()
{
    static const bool hasOutput = [] {
        const bool found = !QAudioDeviceInfo::defaultOutputDevice().isNull();
        KIVO_LOG(LevelInfo) << (found ? "Sounds play on the system's output device"
                                      : "No sound output device: sounds are followed but not heard");
        return found;
    }();
    return hasOutput;
}

} // namespace

Sound::Sound(IMediaHandlerAudio* handler, const QString& file, QObject* parent)
    : QObject(parent)
    , m_Handler(handler)
    , m_File(file)
{
}

Sound::~Sound()
{
    // Nobody is told of a sound that ends with its object; the handler still is.
    blockSignals(true);
    // Ends a playing sound through finish(), so the handler still gets soundEnded while finished()
    // stays silent.
    stop();
}

bool Sound::play(bool loop)
{
    // Playing again first ends any sound in progress, reporting that end to the handler.
    stop();
    if (!m_Handler) {
        KIVO_LOG(LevelWarning) << "Sound " << m_File << " not played: the audio handler is gone";
        return false;
    }
    const qint64 duration = waveDuration(pathOf(m_File));
    if (duration < 0) {
        KIVO_LOG(LevelWarning) << "Sound " << m_File << " not played: it is not a readable wave file";
        return false;
    }
    m_Playing = true;
    m_Loop = loop;
    m_Handler->soundStarting(m_File, loop);
    if (!loop) {
        if (!m_End) {
            m_End = new QTimer(this);
            m_End->setSingleShot(true);
            connect(m_End, &QTimer::timeout, this, &Sound::finish);
        }
        // Capped at 600000 ms so the length fits the timer's int.
        m_End->start(int(qMin<qint64>(duration, 600000)));
    }
    // Without an output device nothing is heard, but the timer still ends the sound.
    if (systemHasOutput())
        playThroughSystem();
    return true;
}

void Sound::playThroughSystem()
{
    if (!m_Effect) {
        m_Effect = new QSoundEffect(this);
        // The effect's source is set only when the effect is first made.
        m_Effect->setSource(sourceOf(m_File));
    }
    m_Effect->setLoopCount(m_Loop ? QSoundEffect::Infinite : 1);
    // The handler's volume is read again at each play.
    m_Effect->setVolume(m_Handler->effectiveVolume());
    m_Effect->play();
}

void Sound::stop()
{
    if (m_Playing)
        finish();
}

void Sound::finish()
{
    // Guards against a timer firing after stop() or a second stop reporting the same end again.
    if (!m_Playing)
        return;
    m_Playing = false;
    if (m_End)
        m_End->stop();
    if (m_Effect)
        m_Effect->stop();
    if (m_Handler)
        m_Handler->soundEnded(m_File, m_Loop);
    emit finished();
}

} // namespace MediaEngine
} // namespace Kivo
