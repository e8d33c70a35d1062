/*
 * Plays the program's alert sounds through the media engine's audio handler. TemporaryFilePlayer
 * owns one engine sound made from a file, and replaces that sound whenever the file changes.
 * SettingsBoolPlayer checks a user setting before each play. The call, message and team-line
 * players take their file from the user settings or from the ring-signal list that ringSignals
 * reads. Previews share one program-wide pool of players: playPreview reuses an empty or finished
 * slot, clearPreviews deletes players, and each player's destructor empties its own slot, so the
 * pool never keeps a pointer to a deleted player.
 */
#include "Utils/sounds_player.h"

#include "common/constants.h"
#include "common/logging.h"

#include <Kivo/Settings.h>

#include <Kivo/MediaEngine/IMediaHandlerAudio.h>
#include <Kivo/MediaEngine/MediaHandlerBase.h>
#include <Kivo/MediaEngine/Sound.h>
#include <Tesk/Xml/Parser.h>

#include <QCoreApplication>
#include <QFile>

namespace Utils {
namespace Sounds {

namespace {

// The preview players; a slot is empty once its player is gone.
QList<TemporaryFilePlayer*>& previewPool()
{
    // The pool grows by one slot whenever no slot can be reused, and it never shrinks. Deleted
    // players leave null slots behind.
    static QList<TemporaryFilePlayer*> pool;
    return pool;
}

} // namespace

TemporaryFilePlayer::TemporaryFilePlayer(const QString& file, QObject* parent)
    : QObject(parent)
{
    setFile(file);
}

TemporaryFilePlayer::~TemporaryFilePlayer()
{
    stop();
    // m_Sound is a QPointer, so if the sound was already destroyed elsewhere it reads null and
    // nothing is deleted here.
    delete m_Sound;
    // If this player holds a slot in the preview pool, that slot is emptied, so playPreview and
    // clearPreviews never reach a deleted player.
    QList<TemporaryFilePlayer*>& pool = previewPool();
    const int slot = pool.indexOf(this);
    if (slot >= 0)
        pool[slot] = nullptr;
}

void TemporaryFilePlayer::setFile(const QString& file)
{
    if (file.isEmpty())
        return;
    // The old sound is stopped and deleted before the new one is made. The QPointer then reads
    // null, so without an engine or an audio handler the player is left with no sound and
    // isFinished reports true.
    stop();
    delete m_Sound;
    m_File = file;
    Kivo::MediaEngine::MediaHandlerBase* media = Kivo::MediaEngine::MediaHandlerBase::m_This;
    if (Kivo::MediaEngine::IMediaHandlerAudio* audio = media ? media->GetMediaHandlerAudio() : nullptr)
        m_Sound = audio->createSound(file, this);
}

bool TemporaryFilePlayer::isFinished() const
{
    // A player with no sound counts as finished, which lets playPreview reuse its slot.
    return !m_Sound || !m_Sound->isPlaying();
}

void TemporaryFilePlayer::play()
{
    if (!m_Sound)
        return;
    // Stopping first makes each call start the sound afresh.
    m_Sound->stop();
    // The flag is true for every loop count other than 1, so both 0 and 3 loop until stop is
    // called.
    if (!m_Sound->play(m_Loops != 1))
        LOG_WARNING << "Error playing audio; probably no audio output device available";
}

void TemporaryFilePlayer::stop()
{
    if (m_Sound)
        m_Sound->stop();
}

SettingsBoolPlayer::SettingsBoolPlayer(const QString& settingsKey, const QString& file, QObject* parent)
    : TemporaryFilePlayer(file, parent)
    , m_SettingsKey(settingsKey)
{
}

void SettingsBoolPlayer::play()
{
    Kivo::Settings settings(Kivo::Settings::UserSettings);
    if (settings.value(m_SettingsKey, true).toBool())
        TemporaryFilePlayer::play();
}

namespace {

// The chosen ring signal of `key`, else the list's default of that kind.
QString chosenRinger(const char* key, QString (*fallback)(Kivo::Settings&))
{
    Kivo::Settings settings(Kivo::Settings::UserSettings);
    const QString chosen = settings.value(key).toString();
    // For both callers the fallback also writes the default into settings, so a later lookup finds
    // the key already set.
    return chosen.isEmpty() ? fallback(settings) : chosen;
}

QString markedRinger(Kivo::Settings& settings, bool RingSignal::*marked, const char* key)
{
    QString result;
    // ringSignals reads and parses the whole list file on every call. Each marked entry overwrites
    // result and the setting, so when two entries are marked the later one wins. When none is
    // marked the setting is left untouched and the result is empty.
    for (const RingSignal& entry : ringSignals()) {
        if (entry.*marked) {
            result = entry.file;
            settings.setValue(key, result);
        }
    }
    return result;
}

} // namespace

// The ringer file is resolved while the base is still being built, so on a first run the list's
// default is stored under SoundsDefaultRinger right here.
IncomingCallPlayer::IncomingCallPlayer(QObject* parent)
    : SettingsBoolPlayer(Constants::SettingsKey::SoundsIncomingCallEnabled,
                         chosenRinger(Constants::SettingsKey::SoundsDefaultRinger, defaultRinger), parent)
{
}

void IncomingCallPlayer::onPreferencesChanged(bool callWaiting)
{
    // The setting is never empty once a ringer was made: its construction stored the default.
    const QString wanted = callWaiting ? QString::fromLatin1(CallWaitingSound)
                                       : Kivo::Settings(Kivo::Settings::UserSettings)
                                             .value(Constants::SettingsKey::SoundsDefaultRinger)
                                             .toString();
    // setFile stops and rebuilds the sound, so it is called only when the file really differs. An
    // empty setting keeps the current file, since setFile ignores an empty name.
    if (wanted != file())
        setFile(wanted);
}

IncomingMessagePlayer::IncomingMessagePlayer(QObject* parent)
    : SettingsBoolPlayer(Constants::SettingsKey::SoundsIncomingMessageEnabled, ":/sounds/incoming_message.wav", parent)
{
}

BlfRingPlayer::BlfRingPlayer(QObject* parent)
    : TemporaryFilePlayer(chosenRinger(Constants::SettingsKey::SoundsDefaultTeamTelephony, defaultTeamTelephonyRinger),
                          parent)
{
}

void BlfRingPlayer::onPreferencesChanged()
{
    Kivo::Settings settings(Kivo::Settings::UserSettings);
    const QString wanted = settings.value(Constants::SettingsKey::SoundsDefaultTeamTelephony).toString();
    // This works as the call ringer does: an unchanged or empty setting keeps the current sound
    // and does not interrupt it.
    if (wanted != file())
        setFile(wanted);
}

QString defaultRinger(Kivo::Settings& settings)
{
    return markedRinger(settings, &RingSignal::isDefault, Constants::SettingsKey::SoundsDefaultRinger);
}

QString defaultTeamTelephonyRinger(Kivo::Settings& settings)
{
    return markedRinger(settings, &RingSignal::isDefaultTeamTelephony, Constants::SettingsKey::SoundsDefaultTeamTelephony);
}

QString RingSignal::name() const
{
    // The list names its standard signal in lower case; its name is one of the sounds page's
    // texts, translated with them. The other signals are named as the list writes them.
    if (description.compare(QLatin1String("standard ring signal"), Qt::CaseInsensitive) == 0)
        return QCoreApplication::translate("Preferences::SoundsHandler", "Standard ring signal");
    return description;
}

QList<RingSignal> ringSignals(const QString& list)
{
    QList<RingSignal> entries;
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LOG_ERROR << "Ring signals list cannot be opened: " << list;
        return entries;
    }
    const Tesk::Xml::Element root = Tesk::Xml::Parser::parse(Tesk::Bytes(file.readAll()), Tesk::Xml::EncodingAutomatic);
    // A list that opens but does not parse gives an empty result, and nothing is logged.
    if (root.isNull())
        return entries;
    for (const Tesk::Xml::Element& ringer : root.Children()) {
        // Only direct children named ringer become entries. Other elements are skipped, and nested
        // elements are never visited.
        if (ringer.Name().toQString() != QLatin1String("ringer"))
            continue;
        RingSignal entry;
        entry.file = ringer.getAttribute("file").Value().toQString();
        entry.description = ringer.getAttribute("description").Value().toQString();
        // Only the exact lower-case text true marks a default, so "True" or "1" reads as false.
        entry.isDefault = ringer.getAttribute("default").Value().toQString() == QLatin1String("true");
        entry.isDefaultTeamTelephony =
            ringer.getAttribute("defaultTeamTelephony").Value().toQString() == QLatin1String("true");
        entries.append(entry);
    }
    return entries;
}

void playPreview(const QString& file, QObject* parent, bool stopOthers)
{
    QList<TemporaryFilePlayer*>& pool = previewPool();
    int slot = -1;
    if (stopOthers) {
        // With stopOthers, every pooled player is deleted, whatever its parent, and its slot is
        // emptied. The pool keeps its length, so slot 0, if it exists, is free.
        clearPreviews(nullptr);
        slot = pool.isEmpty() ? -1 : 0;
    } else {
        // Otherwise the first empty or finished slot is taken. For a pool of [playing, null,
        // finished] that is slot 1.
        for (int i = 0; i < pool.size() && slot < 0; ++i) {
            if (!pool.at(i) || pool.at(i)->isFinished())
                slot = i;
        }
        // The finished player is deleted here. Its destructor nulls the slot, which is overwritten
        // just below, and deleting a null slot does nothing.
        if (slot >= 0)
            delete pool.at(slot);
    }
    // No slot could be reused, so the pool grows by one.
    if (slot < 0) {
        pool.append(nullptr);
        slot = pool.size() - 1;
    }
    auto* player = new TemporaryFilePlayer(file, parent);
    pool[slot] = player;
    player->play();
}

void clearPreviews(QObject* parent)
{
    QList<TemporaryFilePlayer*>& pool = previewPool();
    for (TemporaryFilePlayer*& player : pool) {
        if (player && (!parent || player->parent() == parent)) {
            TemporaryFilePlayer* doomed = player;
            // The slot is emptied before the delete, so the destructor's search of the pool finds
            // nothing to change while this loop is still running over it.
            player = nullptr;
            delete doomed;
        }
    }
}

} // namespace Sounds
} // namespace Utils
