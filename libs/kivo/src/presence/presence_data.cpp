/*
 * Holds one contact's presence, status note, avatar, location and device list. These are read from
 * the simulation service at construction and kept current by its signals. The own contact (isOwn)
 * follows the service's own-presence, note, location and picture signals and is the only one
 * allowed to publish. Every other contact registers with the shared PresenceRouter under its id,
 * and the destructor unregisters it. Setters hand changes to the service, and the cache updates
 * when the service signals back, except location, which is stored at once. avatarUrl, locationText
 * and localTime derive display strings from the cached values.
 */
#include <Kivo/Presence/PresenceData.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QImageReader>
#include <QMultiHash>
#include <QPointer>
#include <QStringList>
#include <QRegularExpression>
#include <QTimeZone>

namespace Kivo {
namespace Presence {

using Tesk::Core::Logging::LevelDebug;
using Tesk::Core::Logging::LevelWarning;

// Hands each presence event of the service to the objects of that one contact, so that an
// event costs the same however many contacts have presence objects.
class PresenceRouter : public QObject
{
public:
    // Built on first use and parented to the service. The QPointer turns null if the service
    // deletes the router, and the next call then builds a new one.
    static PresenceRouter& instance()
    {
        static QPointer<PresenceRouter> router;
        if (!router)
            router = new PresenceRouter(Simulation::Service::shared());
        return *router;
    }

    // A multi-hash, so several objects can follow the same contact id; each insert adds an entry,
    // even for a pair already present.
    void add(int contactId, PresenceData* data) { m_Receivers.insert(contactId, data); }
    // Removes every entry holding this id together with this object.
    void remove(int contactId, PresenceData* data) { m_Receivers.remove(contactId, data); }

private:
    explicit PresenceRouter(Simulation::Service& service)
        : QObject(&service)
    {
        connect(&service, &Simulation::Service::presenceChanged, this,
                [this](int contactId, int presence, const QString& note) {
                    // A receiver may go while another one handles the event.
                    const QList<PresenceData*> receivers = m_Receivers.values(contactId);
                    for (PresenceData* data : receivers) {
                        if (m_Receivers.contains(contactId, data))
                            data->cbPresenceChanged(presence, note);
                    }
                });
    }

    QMultiHash<int, PresenceData*> m_Receivers;
};

PresenceData::PresenceData(int contactId, QObject* parent)
    : QObject(parent)
    , m_ContactId(contactId)
{
    // Registers the location type with the meta-type system so it can travel through QVariant and
    // queued signals.
    qRegisterMetaType<Kivo::Utils::Location::Info>();
    Simulation::Service& service = Simulation::Service::shared();
    if (isOwn()) {
        // With no signed-in account, m_Presence keeps its default value.
        if (const auto account = service.signedInAccount())
            m_Presence = account->presence;
        m_StatusText = service.ownNote();
        m_Location = service.ownLocation();
        connect(&service, &Simulation::Service::ownPresenceChanged, this, &PresenceData::cbOwnPresenceChanged);
        connect(&service, &Simulation::Service::ownNoteChanged, this, [this](const QString& note) {
            if (note != m_StatusText) {
                m_StatusText = note;
                emit presenceChanged();
            }
        });
        connect(&service, &Simulation::Service::ownLocationChanged, this, &PresenceData::cbOwnLocationChanged);
        m_Avatar = service.ownPicture();
        connect(&service, &Simulation::Service::ownPictureChanged, this, [this](const QByteArray& png) {
            if (png != m_Avatar) {
                m_Avatar = png;
                emit avatarChanged();
            }
        });
    } else {
        // For an unknown id every field keeps its default and the device list stays empty. The
        // object is still registered with the router, so a later event for that id reaches it.
        if (const auto contact = service.contact(contactId)) {
            m_Presence = contact->presence;
            m_StatusText = contact->note;
            m_Avatar = contact->picture;
            m_Location = contact->location;
            for (const Simulation::DevicePresence& device : contact->devices) {
                // Each device becomes a map with the keys resource, presence and statusText.
                m_Devices.append(QVariantMap{{QStringLiteral("resource"), device.resource},
                                             {QStringLiteral("presence"), device.presence},
                                             {QStringLiteral("statusText"), device.note}});
            }
        }
        PresenceRouter::instance().add(m_ContactId, this);
    }
}

PresenceData::~PresenceData()
{
    if (!isOwn())
        PresenceRouter::instance().remove(m_ContactId, this);
}

// Does not touch m_Presence. The cache changes only when the service answers with
// ownPresenceChanged, which reaches cbOwnPresenceChanged.
void PresenceData::publishInternalPresence(int presence, bool force)
{
    if (!isOwn()) {
        KIVO_LOG(LevelWarning) << "Presence of contact " << m_ContactId << " cannot be published";
        return;
    }
    // For example, with m_Presence 7, publishing 7 without force only logs; with force the service
    // is told again.
    if (presence == m_Presence && !force) {
        KIVO_LOG(LevelDebug) << "Presence " << presence << " already published";
        return;
    }
    Simulation::Service::shared().setOwnPresence(presence);
}

void PresenceData::setStatusText(const QString& text)
{
    if (!isOwn()) {
        KIVO_LOG(LevelWarning) << "Status text of contact " << m_ContactId << " cannot be published";
        return;
    }
    // There is no equality check here. The cache changes through the ownNoteChanged handler, and
    // only when the note differs.
    Simulation::Service::shared().setOwnNote(text);
}

void PresenceData::setLocation(const Kivo::Utils::Location::Info& location)
{
    if (!isOwn()) {
        KIVO_LOG(LevelWarning) << "Location of contact " << m_ContactId << " cannot be set";
        return;
    }
    // The session's location publisher sends it on when told the own location changed.
    cbOwnLocationChanged(location);
}

QString PresenceData::avatarUrl() const
{
    if (m_Avatar.isEmpty())
        return QString();
    // The prefix always names PNG, whatever bytes m_Avatar holds; an empty avatar gives an empty
    // string, not a URL.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(m_Avatar.toBase64());
}

void PresenceData::setAvatarPath(const QString& path)
{
    if (!isOwn()) {
        KIVO_LOG(LevelWarning) << "Profile picture of contact " << m_ContactId << " cannot be set";
        return;
    }
    if (path.isEmpty()) {
        // An empty path clears the picture on the service.
        Simulation::Service::shared().setOwnPicture(QByteArray());
        return;
    }
    QImageReader reader(path);
    // Applies the orientation stored in the image file before reading, so the crop works on the
    // upright picture.
    reader.setAutoTransform(true);
    // A huge image would cost its full size in memory before being cut down.
    const QSize size = reader.size();
    // The limit is 64 Mi pixels, and the product is taken in 64 bits so large sides cannot
    // overflow an int. 8192 by 8192 is exactly 67,108,864 and passes; 8193 by 8192 is refused. An
    // unknown size skips this check.
    if (size.isValid() && qint64(size.width()) * size.height() > 64LL * 1024 * 1024) {
        KIVO_LOG(LevelWarning) << "Profile picture " << path << " is too large";
        return;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        KIVO_LOG(LevelWarning) << "Profile picture " << path << " could not be read: " << reader.errorString();
        return;
    }
    // Center crop to a square: a 300 by 200 image gives side 200, cropped from x 50, y 0.
    const int side = qMin(image.width(), image.height());
    // Scaling a square with KeepAspectRatio yields AvatarSize on both sides; smaller images are
    // scaled up as well.
    const QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side)
                              .scaled(AvatarSize, AvatarSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "PNG");
    // m_Avatar is not set here; it follows when ownPictureChanged comes back with bytes that
    // differ.
    Simulation::Service::shared().setOwnPicture(png);
}

void PresenceData::cbOwnPresenceChanged(int presence)
{
    if (presence == m_Presence)
        return;
    m_Presence = presence;
    emit presenceChanged();
}

void PresenceData::cbPresenceChanged(int presence, const QString& note)
{
    // The event is dropped only when both presence and note are unchanged; either one differing
    // emits presenceChanged.
    if (presence == m_Presence && note == m_StatusText)
        return;
    m_Presence = presence;
    m_StatusText = note;
    emit presenceChanged();
}

void PresenceData::cbOwnLocationChanged(const Kivo::Utils::Location::Info& location)
{
    // The published record is kept whole: the address and numbers travel with it.
    m_Location = location;
    // There is no equality check, so every call, including setLocation with the same value, emits
    // locationChanged.
    emit locationChanged();
}

QString PresenceData::locationText() const
{
    // A non-blank manual location wins over the city, state and country fields.
    if (!m_Location.manualLocation.trimmed().isEmpty())
        return m_Location.manualLocation.trimmed();
    QStringList parts;
    // Blank parts are skipped: city " Paris ", state "" and country "France" give "Paris, France".
    for (const QString& part : {m_Location.city, m_Location.state, m_Location.country}) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    return parts.join(QStringLiteral(", "));
}

QString PresenceData::localTime() const
{
    const QString name = m_Location.timeZone.trimmed();
    if (name.isEmpty())
        return QString();
    // An offset as the service publishes it: a sign, two hour digits, ":" and two minute digits.
    static const QRegularExpression offset(QStringLiteral("^([+-])(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = offset.match(name);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (match.hasMatch()) {
        // For "+05:30": hours 5 and minutes 30, so 19800 seconds east of UTC.
        const int hours = match.captured(2).toInt();
        const int minutes = match.captured(3).toInt();
        // No clock of the world is more than 14 hours from UTC: 14:00 is the last offset, either way.
        if (minutes > 59 || hours * 60 + minutes > 14 * 60)
            return QString();
        const int seconds = (match.captured(1) == QLatin1String("-") ? -1 : 1) * (hours * 3600 + minutes * 60);
        return now.toOffsetFromUtc(seconds).toString(QStringLiteral("HH:mm"));
    }
    // Any other text is taken as a time zone id; an id the system does not know gives an empty
    // string.
    const QTimeZone zone(name.toUtf8());
    return zone.isValid() ? now.toTimeZone(zone).toString(QStringLiteral("HH:mm")) : QString();
}

} // namespace Presence
} // namespace Kivo
