/*
 * Gives QML scenes text formatting and qrc paths for icons. The constructor fills four lookup
 * tables once per instance, each mapping an engine integer to a qrc path, and the icon getters
 * only read them, so a value with no entry yields an empty string. The formatting methods keep no
 * state and mostly hand off to shared string and bidi helpers, with formatDuration shared by the
 * three duration formatters. Both timeline methods take a plain QObject and return an empty string
 * when it is not a timeline entry.
 */
#include "libqml/items/qml_helper.h"

#include "Utils/actions_helper.h"
#include "Utils/bidi_text.h"
#include "Utils/string_helper.h"

#include <Kivo/Actions/Provider.h>
#include <Kivo/Contacts/IGroup.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Services/PresenceRulesData.h>

#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace QML {

namespace {

// These are URLs in the form QML uses; checkResource turns the "qrc:" scheme back into the ":/"
// path that QFile reads.
const QString PresencePath = QStringLiteral("qrc:/presence/");
const QString BlfPath = QStringLiteral("qrc:/windows/TeamTelephony/");
const QString HistoryPath = QStringLiteral("qrc:/windows/MainWindow/History/");

// Engine values the helper relies on.
constexpr int BusyForDoNotDisturb = 17;
// getPresenceIcon looks up a contact in this state as if it were in BusyForDoNotDisturb; the
// own-presence table is read without that step.
constexpr int DoNotDisturbBusy = 18;
constexpr int CallEntry = 0;
constexpr int VoiceMailEntry = 2;
constexpr int IncomingDirection = 1;

// Fills one contact presence table for a size suffix, and several values share one icon: 4, 5 and
// 6 all give presence_away_<size>.png. No entry is made for 0, so that value looks up as an empty
// path.
void fillContactIcons(QMap<int, QString>& icons, const QString& size)
{
    const auto icon = [&size](const char* name) {
        return PresencePath + QStringLiteral("presence_%1_%2.png").arg(QLatin1String(name), size);
    };
    icons.insert(1, icon("pending"));
    for (int value : {2, 3})
        icons.insert(value, icon("inactive"));
    for (int value : {4, 5, 6})
        icons.insert(value, icon("away"));
    icons.insert(7, icon("present"));
    icons.insert(8, icon("ondesk"));
    icons.insert(9, icon("onmobile"));
    icons.insert(10, icon("present"));
    icons.insert(11, icon("busy"));
    for (int value : {12, 13})
        icons.insert(value, icon("inmeeting"));
    for (int value : {14, 15})
        icons.insert(value, icon("incall"));
    for (int value : {16, 17, 18})
        icons.insert(value, icon("busy"));
    icons.insert(19, icon("dnd"));
}

// Unlike the contact tables, this one has an entry for 0 and none for 1, and 19 shows the busy
// icon.
void fillOwnIcons(QMap<int, QString>& icons)
{
    const auto icon = [](const char* name) {
        return PresencePath + QStringLiteral("ownpresence_%1.png").arg(QLatin1String(name));
    };
    for (int value : {0, 2, 3})
        icons.insert(value, icon("offline"));
    for (int value : {4, 5, 6})
        icons.insert(value, icon("away"));
    icons.insert(7, icon("online"));
    icons.insert(8, icon("onlineondesk"));
    icons.insert(9, icon("onlineonmobile"));
    icons.insert(10, icon("online"));
    icons.insert(11, icon("busy"));
    for (int value : {12, 13})
        icons.insert(value, icon("busyinmeeting"));
    for (int value : {14, 15})
        icons.insert(value, icon("busyincall"));
    for (int value : {16, 17, 18, 19})
        icons.insert(value, icon("busy"));
}

// An invalid time gives an empty string. Under an hour the hour field is dropped, so 00:05:07
// shows as "05:07", while 01:02:03 keeps all three fields.
QString formatDuration(const QTime& time)
{
    if (!time.isValid())
        return QString();
    if (time.hour() == 0)
        return time.toString(QStringLiteral("mm:ss"));
    return time.toString(Qt::TextDate);
}

} // namespace

// BLF states 3 and 4 share the ringing icon; any state outside 1 to 5 has no entry, so getBlfIcon
// returns an empty string for it.
QmlHelper::QmlHelper(QObject* parent)
    : QObject(parent)
{
    fillContactIcons(m_SmallPresenceIcons, QStringLiteral("small"));
    fillContactIcons(m_LargePresenceIcons, QStringLiteral("large"));
    fillOwnIcons(m_OwnPresenceIcons);
    m_BlfIcons.insert(1, BlfPath + QStringLiteral("blf_offline.png"));
    m_BlfIcons.insert(2, BlfPath + QStringLiteral("blf_available.png"));
    m_BlfIcons.insert(3, BlfPath + QStringLiteral("blf_ringing.png"));
    m_BlfIcons.insert(4, BlfPath + QStringLiteral("blf_ringing.png"));
    m_BlfIcons.insert(5, BlfPath + QStringLiteral("blf_incall.png"));
}

// For "qrc:/presence/x.png", mid(3) leaves ":/presence/x.png", the resource path QFile can test;
// any other URL is tested as a file path unchanged.
bool QmlHelper::checkResource(const QString& url) const
{
    if (url.startsWith(QLatin1String("qrc:/")))
        return QFile::exists(url.mid(3));
    return QFile::exists(url);
}

QString QmlHelper::modifyStyle(const QString& text, const QString& searchText, const QString& style) const
{
    const bool rich = Qt::mightBeRichText(text);
    const auto escaped = [rich](const QString& part) { return rich ? part.toHtmlEscaped() : part; };
    if (searchText.isEmpty() || !text.contains(searchText, Qt::CaseInsensitive))
        return escaped(text);

    // Matches are found in the plain text and escaped piece by piece: a search for "t" must
    // not land inside the "&lt;" of an escaped name. Every match shows as the first one does.
    int at = text.indexOf(searchText, 0, Qt::CaseInsensitive);
    const QString highlighted =
        QStringLiteral("<span style=\"%1\">%2</span>").arg(style, escaped(text.mid(at, searchText.length())));
    QString result;
    int from = 0;
    // Trace for text "Ann anna" and search "an": matches at 0 and 4 each become the span holding
    // "An", the text between them becomes "n ", the search resumes at 6 and finds nothing, and the
    // tail "na" is appended.
    for (; at >= 0; at = text.indexOf(searchText, from, Qt::CaseInsensitive)) {
        result += escaped(text.mid(from, at - from)) + highlighted;
        from = at + searchText.length();
    }
    return result + escaped(text.mid(from));
}

QString QmlHelper::formatTime(const QDateTime& dateTime) const
{
    return Utils::StringHelper::timeToString(dateTime.time());
}

QString QmlHelper::formatDateTime(const QDateTime& dateTime) const
{
    if (!dateTime.isValid())
        return QString();
    return tr("%1 %2", "Date and time")
        .arg(QLocale::system().toString(dateTime.date(), QLocale::NarrowFormat), formatTime(dateTime));
}

QString QmlHelper::formatHistoryEntryTime(const QDateTime& dateTime) const
{
    if (!dateTime.isValid())
        return QString();
    // The day as the user's clock has it, whatever zone the service gave the time in.
    const QDateTime local = dateTime.toLocalTime();
    // Only entries from today get the relative "Today," form; every other day, yesterday included,
    // gets the locale's narrow date and time.
    if (local.date() == QDate::currentDate())
        return tr("Today, %1").arg(formatTime(local));
    return QLocale::system().toString(local, QLocale::NarrowFormat);
}

QString QmlHelper::formatSize(qlonglong bytes) const
{
    return Utils::StringHelper::sizeText(bytes);
}

QString QmlHelper::formatActiveCommsEntryTime(const QTime& time) const
{
    return formatDuration(time);
}

QString QmlHelper::formatHistoryEntryDuration(const QTime& time) const
{
    return formatDuration(time);
}

QString QmlHelper::formatHistoryEntryDurationinMsecs(qlonglong milliseconds) const
{
    // The remainder keeps the value within one day: 90,061,000 ms (25 h 1 min 1 s) becomes
    // 3,661,000 ms and formats as "01:01:01". After the remainder, the value always fits the int
    // cast.
    return formatDuration(QTime(0, 0).addMSecs(static_cast<int>(milliseconds % (24LL * 3600 * 1000))));
}

QString QmlHelper::getHistoryEntrySubTypeString(int subType) const
{
    // The name of the value in the entry's SubType enum serves as the translation key; a value
    // with no name in that enum gives an empty string.
    const QMetaObject& metaObject = Kivo::Models::TimelineEntry::staticMetaObject;
    const QMetaEnum subTypes = metaObject.enumerator(metaObject.indexOfEnumerator("SubType"));
    const char* key = subTypes.valueToKey(subType);
    return key ? tr(key) : QString();
}

QString QmlHelper::stripWhiteSpaceChars(const QString& text) const
{
    // Each matched character becomes one space, and trimmed then removes the spaces at either end;
    // runs of spaces inside the text are kept.
    static const QRegularExpression whiteSpace(QStringLiteral("[\f|\n|\r|\t|\v]"));
    QString result = text;
    return result.replace(whiteSpace, QStringLiteral(" ")).trimmed();
}

QString QmlHelper::isolated(const QString& text) const
{
    return Utils::BidiText::isolated(text);
}

QString QmlHelper::isolatedText(const QString& text) const
{
    return Utils::BidiText::isolatedText(text);
}

// own selects the own-presence table and ignores large; a value missing from the chosen table
// gives an empty string.
QString QmlHelper::getPresenceIcon(int presence, bool large, bool own) const
{
    if (own)
        return m_OwnPresenceIcons.value(presence);
    if (presence == DoNotDisturbBusy)
        presence = BusyForDoNotDisturb;
    return (large ? m_LargePresenceIcons : m_SmallPresenceIcons).value(presence);
}

QString QmlHelper::getPresenceIcon(int presence, bool large) const
{
    return getPresenceIcon(presence, large, false);
}

QString QmlHelper::getTooltip(int actionId, QObject* provider) const
{
    return Utils::ActionsHelper::actionText(actionId, qobject_cast<Kivo::Actions::Provider*>(provider), false);
}

QString QmlHelper::getGroupName(const QVariant& group) const
{
    // A variant holding no QObject, or one that is not a contact group, gives an empty name. The
    // two fixed groups get translated names by id, and every other group keeps the name it
    // carries.
    const auto* contactGroup = qobject_cast<const Kivo::Contacts::IGroup*>(group.value<QObject*>());
    if (!contactGroup)
        return QString();
    switch (contactGroup->getId()) {
    case Kivo::Contacts::IGroup::AllContactsId:
        return tr("All Contacts");
    case Kivo::Contacts::IGroup::FavoritesId:
        return tr("Favorites");
    default:
        return contactGroup->getName();
    }
}

QString QmlHelper::formatXmlToTree(const QString& xml) const
{
    QDomDocument document(QStringLiteral("data"));
    document.setContent(xml);
    return document.toString(4);
}

QString QmlHelper::getBlfIcon(int state) const
{
    return m_BlfIcons.value(state);
}

QColor QmlHelper::getSaturatedColor(const QColor& color, double factor) const
{
    int hue = 0;
    int saturation = 0;
    int value = 0;
    int alpha = 0;
    color.getHsv(&hue, &saturation, &value, &alpha);
    // A negative or NaN factor would give no valid colour at all; keep the saturation in range.
    const double scaled = saturation * factor;
    // Example: a saturation of 200 with factor 1.5 gives 300, clamped to 255; with factor 0.5 it
    // gives 100; a NaN product leaves 200. Hue, value and alpha pass through as read.
    const int saturated = std::isnan(scaled) ? saturation : static_cast<int>(std::clamp(scaled, 0.0, 255.0));
    return QColor::fromHsv(hue, saturated, value, alpha);
}

QString QmlHelper::getIconForPresenceRules(int ruleState) const
{
    return getPresenceIcon(Kivo::Services::PresenceRulesData::PresenceStateToIMPState(ruleState), false, false);
}

QString QmlHelper::getTimelineStatusImageBase(QObject* entry) const
{
    const auto* timelineEntry = qobject_cast<const Kivo::Models::TimelineEntry*>(entry);
    if (!timelineEntry)
        return QString();
    // Call entries give a path without file extension. Incoming calls split into missed and
    // incoming, and every other direction counts as outgoing. Types other than calls and voicemail
    // give an empty string.
    switch (timelineEntry->getType()) {
    case CallEntry:
        if (timelineEntry->getDirection() == IncomingDirection) {
            return HistoryPath + (timelineEntry->isMissed() ? QStringLiteral("history_missed")
                                                            : QStringLiteral("history_incoming"));
        }
        return HistoryPath + QStringLiteral("history_outgoing");
    case VoiceMailEntry:
        return QStringLiteral("qrc:/windows/options_dotted");
    default:
        return QString();
    }
}

QString QmlHelper::getVoicemailTypeIndicatorImage(QObject* entry) const
{
    const auto* timelineEntry = qobject_cast<const Kivo::Models::TimelineEntry*>(entry);
    if (!timelineEntry || timelineEntry->getType() != VoiceMailEntry)
        return QString();
    // Subtypes 0 and 1 have their own images; any other subtype, unknown ones included, shows the
    // fax image.
    switch (timelineEntry->getSubType()) {
    case 0:
        return HistoryPath + QStringLiteral("vm_audio.png");
    case 1:
        return HistoryPath + QStringLiteral("vm_video.png");
    default:
        return HistoryPath + QStringLiteral("vm_fax.png");
    }
}

QString QmlHelper::getSharePanelTooltip(bool panelVisible, bool panelOperational, bool viewing) const
{
    // When the panel is operational the tooltip offers to toggle it; otherwise only viewing picks
    // the status text, and panelVisible is ignored.
    if (panelOperational)
        return panelVisible ? tr("Hide Share Panel") : tr("Show Share Panel");
    return viewing ? tr("Share Active") : tr("Share is View-only");
}

} // namespace QML
