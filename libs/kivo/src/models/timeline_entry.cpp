/*
 * Timeline rows: a base entry holding one data record, its contact and a new-comms flag, and a
 * voice mail subclass that downloads, plays, saves and opens its media. Each change an entry makes
 * is passed to its parent Timeline through tellTimeline, so the model emits dataChanged and
 * recounts. Voice mail media is fetched on demand: an action that finds no bytes stores what it
 * wanted in m_Pending and asks the timeline for them, and setMedia completes that action when they
 * arrive. Playback position does not move by itself; the timeline's timer calls advance().
 */
#include <Kivo/Models/TimelineEntry.h>

#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Models/Timeline.h>

#include "../kivo_log.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>

namespace Kivo {
namespace Models {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

// Someone's name as part of a file name: no folder of its own, and none of the invisible
// formatting (direction controls among it) that would make the name read other than it is.
QString fileNamePart(const QString& name)
{
    // Slashes and backslashes become '-', so "A/B" gives "A-B", and format or control characters
    // are dropped.
    QString part;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Format || c.category() == QChar::Other_Control)
            continue;
        part += c == QLatin1Char('/') || c == QLatin1Char('\\') ? QLatin1Char('-') : c;
    }
    return part;
}

} // namespace

TimelineEntry::TimelineEntry(const Data& data, QObject* parent)
    : Actions::Source(parent)
    , m_Data(data)
{
}

// The contact's name wins, then the stored title, then the remote address before any '@':
// "alice@host" shows as "alice".
QString TimelineEntry::getDisplayName() const
{
    if (m_Contact && !m_Contact->getDisplayName().isEmpty())
        return m_Contact->getDisplayName();
    if (!m_Data.title.isEmpty())
        return m_Data.title;
    return m_Data.remote.contains('@') ? m_Data.remote.section('@', 0, 0) : m_Data.remote;
}

Contacts::IContact* TimelineEntry::getContact() const
{
    return m_Contact;
}

void TimelineEntry::setNewComms(bool newComms)
{
    if (newComms == m_NewComms)
        return;
    m_NewComms = newComms;
    emit newCommsChanged();
    // Passes true so the timeline recounts its totals.
    tellTimeline(true);
}

void TimelineEntry::setContact(Contacts::IContact* contact)
{
    // A null lookup result does not replace a temporary contact this entry owns, so reindexing
    // keeps the contact made by contactObject.
    if (contact == m_Contact || (!contact && m_Contact && m_Contact->parent() == this))
        return;
    m_Contact = contact;
    contactRenamed();
}

void TimelineEntry::contactRenamed()
{
    emit changed();
    tellTimeline(false);
}

void TimelineEntry::tellTimeline(bool newComms)
{
    // Entries whose parent is not a Timeline report nothing.
    if (auto* timeline = qobject_cast<Timeline*>(parent()))
        timeline->entryChanged(this, newComms);
}

QObject* TimelineEntry::contactObject() const
{
    if (m_Contact)
        return m_Contact;
    // Somebody not in the contact list still gets a contact to call back or add; made when
    // first asked for, as most rows of a long history are never looked at.
    const auto* timeline = qobject_cast<const Timeline*>(parent());
    Contacts::Contacts* contacts = timeline ? timeline->contacts() : nullptr;
    // Group chats, an empty remote, or a parent without a contact list get no contact.
    if (!contacts || m_Data.remote.isEmpty() || m_Data.subType == GroupChat)
        return nullptr;
    auto* self = const_cast<TimelineEntry*>(this);
    // Parented to this entry, so it is deleted with the row and kept by setContact.
    Contacts::IContact* contact = contacts->createTemporaryContact(self);
    // An address with '@' is stored as the address, anything else as a work number.
    contact->setProperty(m_Data.remote.contains('@') ? Contacts::Properties::Address : Contacts::Properties::WorkNumber,
                         m_Data.remote);
    self->m_Contact = contact;
    return contact;
}

void TimelineEntry::updateChat(const QString& message, const QDateTime& time, int direction, int unread)
{
    // Compared before overwriting, as the flags decide which signals follow.
    const bool changedText = message != m_Data.message || time != m_Data.time || direction != m_Data.direction;
    m_Data.message = message;
    m_Data.time = time;
    m_Data.direction = Direction(direction);
    const bool unreadChanged = unread != m_Unread;
    m_Unread = unread;
    if (changedText) {
        emit changed();
        tellTimeline(false);
    }
    // A count crossing zero flips the flag; a change that stays above zero, such as 2 to 3, still
    // reports so views and totals refresh.
    if ((unread > 0) != m_NewComms)
        setNewComms(unread > 0);
    else if (unreadChanged) {
        emit newCommsChanged();
        tellTimeline(true);
    }
}

void TimelineEntry::resetMissedCalls()
{
    if (m_Data.type == Call)
        setNewComms(false);
}

TimelineEntryVoiceMail::TimelineEntryVoiceMail(Data data, Timeline* timeline, QObject* parent)
    : TimelineEntry(withType(data), parent)
    , m_Timeline(timeline)
{
}

void TimelineEntryVoiceMail::setMediaState(int state)
{
    if (state == m_MediaState)
        return;
    m_MediaState = state;
    emit mediaStateChanged();
}

// The latest request replaces the pending action. While a download runs no second request is made,
// and its arrival completes the new action.
void TimelineEntryVoiceMail::fetch(Pending then)
{
    m_Pending = then;
    if (m_MediaState == Downloading)
        return;
    setMediaState(Downloading);
    if (m_Timeline)
        m_Timeline->requestMedia(this);
    else
        mediaFailed();
}

void TimelineEntryVoiceMail::setMedia(const QByteArray& media)
{
    m_Media = media;
    // Copied and reset before acting, so an action that sets a new pending action keeps it.
    const Pending pending = m_Pending;
    m_Pending = Pending::Nothing;
    setMediaState(Ready);
    switch (pending) {
    case Pending::Play:
        playMedia();
        break;
    case Pending::Save:
        saveMediaTo(m_SavePath);
        break;
    case Pending::OpenFax:
        writeAndOpenFax();
        break;
    case Pending::Nothing:
        break;
    }
}

void TimelineEntryVoiceMail::mediaFailed()
{
    m_Pending = Pending::Nothing;
    setMediaState(DownloadFailed);
}

void TimelineEntryVoiceMail::advance(qint64 milliseconds)
{
    if (m_MediaState != Playing)
        return;
    // Clamped to the duration: with 250 ms and 100 ms steps the position goes 100, 200, 250, then
    // back to 0 and Stopped, after which the timer's next tick stops.
    m_Position = qMin(m_Position + milliseconds, getMediaDuration());
    emit positionChanged();
    if (m_Position >= getMediaDuration()) {
        m_Position = 0;
        emit positionChanged();
        setMediaState(Stopped);
    }
}

// A fax is opened instead of played. Without bytes the download is started and playback resumes
// when they arrive; a duration of zero or less marks the media as not playable.
void TimelineEntryVoiceMail::playMedia()
{
    if (getSubType() == Fax) {
        openFaxMessage();
        return;
    }
    if (m_Media.isEmpty()) {
        fetch(Pending::Play);
        return;
    }
    if (getMediaDuration() <= 0) {
        setMediaState(NotPlayable);
        return;
    }
    setMediaState(Playing);
    // Listening to a message is reading it.
    if (hasNewComms())
        emit voiceMailRead();
    if (m_Timeline)
        m_Timeline->startPlaying(this);
}

void TimelineEntryVoiceMail::pauseMedia()
{
    if (m_MediaState == Playing)
        setMediaState(Paused);
}

void TimelineEntryVoiceMail::stopMedia()
{
    if (m_MediaState != Playing && m_MediaState != Paused)
        return;
    m_Position = 0;
    emit positionChanged();
    setMediaState(Stopped);
}

void TimelineEntryVoiceMail::saveMedia()
{
    const QString suffix = getSubType() == Fax ? QStringLiteral(".pdf") : QStringLiteral(".wav");
    // A suggestion in the home folder built from the contact's name and the message time, with
    // .pdf for faxes and .wav otherwise.
    const QString suggested = QDir::homePath() + '/' + fileNamePart(getDisplayName()) + ' '
                              + getTime().toString(QStringLiteral("yyyy-MM-dd HH-mm")) + suffix;
    // Non-modal and deleted when closed; the chosen path arrives in saveMediaTo.
    auto* dialog = new QFileDialog(nullptr, tr("Save Voicemail"), suggested);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, &TimelineEntryVoiceMail::saveMediaTo);
    dialog->open();
}

// Returns true when a download was started, before anything is written. Any open or short-write
// failure is reported as StorageFull.
bool TimelineEntryVoiceMail::saveMediaTo(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (m_Media.isEmpty()) {
        m_SavePath = path;
        fetch(Pending::Save);
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(m_Media) != m_Media.size()) {
        KIVO_LOG(LevelWarning) << "Voice mail " << getEntryId() << " not saved to " << path;
        setMediaState(StorageFull);
        return false;
    }
    KIVO_LOG(LevelInfo) << "Voice mail " << getEntryId() << " saved to " << path;
    return true;
}

void TimelineEntryVoiceMail::openFaxMessage()
{
    if (getSubType() != Fax)
        return;
    if (m_Media.isEmpty()) {
        fetch(Pending::OpenFax);
        return;
    }
    writeAndOpenFax();
}

void TimelineEntryVoiceMail::writeAndOpenFax()
{
    // In the user's own cache, not the shared temporary folder, where another user could make
    // the file of this name first and read the fax, or point it at a file of the user's.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/faxes");
    QString name = getEntryId();
    // Any character outside letters, digits, '_' and '-' becomes '_', so "a/b.c" gives "a_b_c" and
    // the id cannot leave the folder.
    name.replace(QRegExp(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    const QString path = folder + QStringLiteral("/fax-") + name + QStringLiteral(".pdf");
    QFile file(path);
    // The file is restricted to its owner before the fax is written into it.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(m_Media) != m_Media.size()) {
        setMediaState(StorageFull);
        return;
    }
    // Closed before the path is announced, so the bytes are on disk when the file is opened.
    file.close();
    if (hasNewComms())
        emit voiceMailRead();
    if (m_Timeline)
        emit m_Timeline->faxReady(path);
}

} // namespace Models
} // namespace Kivo
