/*
 * Keeps one list model of calls, voice mails and chat conversations, ordered newest first. Rows
 * come from the call history controller and the comms database, are built by the make* helpers,
 * and go through wire() before insert() adds one row or insertAll() merges many under a single
 * reset. Entries report their own changes back through entryChanged(), which emits dataChanged
 * and, when unread state moved, has recount() refresh the three new-comms totals. One shared timer
 * advances whichever voice mail is playing. The time the call logs were last visited is kept in
 * user settings and decides which missed calls count as new.
 */
#include <Kivo/Models/Timeline.h>

#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Databases/Comms.h>
#include <Kivo/Models/TimelineEntry.h>
#include <Kivo/Settings.h>
#include <Kivo/Simulation/Service.h>
#include <Kivo/Utils/PhoneNumberParser.h>
#include <Kivo/Vyx/VyxCallHistoryController.h>

#include "../kivo_log.h"

#include <algorithm>
#include <utility>

namespace Kivo {
namespace Models {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;
using Utils::PhoneNumberParser;

// How often a playing voice mail moves on, in milliseconds.
constexpr int PlayTick = 100;
// Settings key for the last visit to the call logs; read in the constructor and written only by
// setLastCallLogsVisitedTime.
const char* const CallLogsVisitedKey = "timeline/lastCallLogsVisited";

// Chat rows share m_ById with call and voice mail ids, so the prefix keeps the namespaces apart,
// and lowercasing lets conversationChanged and conversationRemoved find the row whatever case they
// use: "Alice@Host" gives "chat:alice@host".
QString chatEntryId(const QString& conversation)
{
    return QStringLiteral("chat:") + conversation.toLower();
}

// Ordering for the descending list; two entries with equal times compare false both ways, so
// upper_bound, lower_bound and merge treat them as equivalent.
bool newerFirst(const TimelineEntry* a, const TimelineEntry* b)
{
    return a->getTime() > b->getTime();
}

} // namespace

// The call controller is accepted but not used. Sources are connected before anything is loaded or
// fetched, so replies find their slots.
Timeline::Timeline(Utils::SharedPointer<Contacts::Contacts> contacts, Databases::Comms* comms,
                   Vyx::VyxCallHistoryController* history, MediaEngine::CallControllerBase* calls, int voiceMailType,
                   bool chatHistory, QObject* parent)
    : QAbstractListModel(parent)
    , m_Contacts(contacts)
    , m_Comms(comms)
    , m_History(history)
    , m_VoiceMailType(voiceMailType)
    , m_ChatHistory(chatHistory)
{
    Q_UNUSED(calls)
    m_CallLogsVisited = Settings(Settings::UserSettings).value(CallLogsVisitedKey).toDateTime();
    m_PlayTimer.setInterval(PlayTick);
    connect(&m_PlayTimer, &QTimer::timeout, this, &Timeline::tick);
    // The count follows every way rows change here: single inserts, single removals and resets.
    connect(this, &QAbstractItemModel::rowsInserted, this, &Timeline::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &Timeline::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &Timeline::countChanged);
    connectSources();
    if (m_ChatHistory)
        loadConversations();
    fetchCallLogs();
    if (m_VoiceMailType != NoVoiceMail)
        fetchVoiceMails();
}

Timeline::~Timeline() = default;

void Timeline::connectSources()
{
    if (Contacts::Contacts* list = m_Contacts.data()) {
        // A contact added or removed may be the party of rows already shown.
        const auto reindex = [this] {
            // Cleared so the next contactFor rebuilds the index from the current list; the loop
            // below triggers that on its first entry.
            m_ContactsIndexed = false;
            for (TimelineEntry* entry : qAsConst(m_Entries))
                entry->setContact(contactFor(entry->getRemoteAddress()));
        };
        connect(list, &Contacts::Contacts::contactsLoaded, this, reindex);
        connect(list, &Contacts::Contacts::contactAdded, this, reindex);
        connect(list, &Contacts::Contacts::contactRemoved, this, reindex);
    }
    if (Vyx::VyxCallHistoryController* history = m_History.data()) {
        using Vyx::VyxCallHistoryController;
        connect(history, &VyxCallHistoryController::vyxCallLogsReceived, this, &Timeline::onCallLogs);
        connect(history, &VyxCallHistoryController::vyxCallLogsRetrievalFailed, this, [this] {
            m_CallLogsFailed = true;
            emit retrievalChanged();
        });
        // A record that already arrived with the full list must not get a second row under the
        // same id.
        connect(history, &VyxCallHistoryController::callLogAdded, this, [this](const Vyx::TimeLineInfo& record) {
            if (!m_ById.contains(record.id))
                addCall(record);
        });
        if (m_VoiceMailType != NoVoiceMail) {
            connect(history, &VyxCallHistoryController::voiceMailsReceived, this, &Timeline::onVoiceMails);
            connect(history, &VyxCallHistoryController::voiceMailsRetrievalFailed, this, [this] {
                m_VoiceMailsFailed = true;
                emit retrievalChanged();
            });
            connect(history, &VyxCallHistoryController::voiceMailArrived, this, &Timeline::addVoiceMail);
            // Only the read state of a changed mail is taken over, as the inverse of its new-comms
            // flag.
            connect(history, &VyxCallHistoryController::voiceMailChanged, this, [this](const Vyx::TimeLineInfo& mail) {
                if (TimelineEntry* entry = m_ById.value(mail.id))
                    entry->setNewComms(!mail.read);
            });
            connect(history, &VyxCallHistoryController::voiceMailDeleted, this, [this](const QString& id) {
                if (TimelineEntry* entry = m_ById.value(id))
                    removeEntry(entry);
            });
            connect(history, &VyxCallHistoryController::voiceMailDeleteFailed, this, &Timeline::voicemailDeleteFailed);
            connect(history, &VyxCallHistoryController::voiceMailReadStatusFailed, this,
                    &Timeline::voicemailSetReadStatusFailed);
            connect(history, &VyxCallHistoryController::voiceMailMediaReady, this,
                    [this](const QString& id, const QByteArray& media) {
                        // qobject_cast gives null for an unknown id or a row of another kind, so
                        // media for a mail already removed is dropped.
                        if (auto* mail = qobject_cast<TimelineEntryVoiceMail*>(m_ById.value(id)))
                            mail->setMedia(media);
                    });
            connect(history, &VyxCallHistoryController::voiceMailMediaFailed, this, [this](const QString& id) {
                if (auto* mail = qobject_cast<TimelineEntryVoiceMail*>(m_ById.value(id)))
                    mail->mediaFailed();
            });
        }
    }
    // Chat signals are listened to only when the timeline shows chat history.
    if (m_ChatHistory && m_Comms) {
        connect(m_Comms, &Databases::Comms::conversationChanged, this, &Timeline::onConversationChanged);
        connect(m_Comms, &Databases::Comms::conversationRemoved, this, [this](const QString& conversation) {
            if (TimelineEntry* entry = m_ById.value(chatEntryId(conversation)))
                removeEntry(entry);
        });
        connect(m_Comms, &Databases::Comms::conversationsCleared, this, [this] { removeAll(TimelineEntry::ChatEntry); });
    }
}

int Timeline::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : m_Entries.size();
}

QVariant Timeline::data(const QModelIndex& index, int role) const
{
    // Rows past the end, which a view may still ask for during a reset, get an empty value.
    if (!index.isValid() || index.row() >= m_Entries.size())
        return QVariant();
    TimelineEntry* entry = m_Entries.at(index.row());
    switch (role) {
    case ItemKindRole:
        // Every row reports the same item kind.
        return EntryKind;
    case EntryRole:
        return QVariant::fromValue<QObject*>(entry);
    case ContactRole:
        return entry->property("contact");
    case TypeRole:
        return entry->getType();
    case TimeRole:
        return entry->getTime();
    // The display role and the name role give the same text.
    case Qt::DisplayRole:
    case NameRole:
        return entry->getDisplayName();
    case NewCommsRole:
        return entry->hasNewComms();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> Timeline::roleNames() const
{
    return {{ItemKindRole, "itemKind"}, {EntryRole, "entry"}, {ContactRole, "contact"}, {TypeRole, "type"},
            {TimeRole, "time"},         {NameRole, "name"},   {NewCommsRole, "newComms"}};
}

// Keys are the lowercased address and Jid, and each normalized phone number. An address or Jid key
// shared by two contacts goes to the later one, while a number keeps the first contact that had
// it. Normalized numbers shorter than three characters are left out, so short codes match nobody.
void Timeline::indexContacts()
{
    m_ContactIndex.clear();
    Contacts::Contacts* list = m_Contacts.data();
    if (!list)
        return;
    for (Contacts::IContact* contact : list->contacts()) {
        if (!contact->getAddress().isEmpty())
            m_ContactIndex.insert(contact->getAddress().toLower(), contact);
        const QString jid = contact->getProperty(Contacts::Properties::Jid).toString();
        if (!jid.isEmpty())
            m_ContactIndex.insert(jid.toLower(), contact);
        for (Contacts::Properties::Key key : Contacts::Properties::numberKeys()) {
            const QString number = PhoneNumberParser::normalizePhoneNumber(contact->getProperty(key).toString());
            if (number.size() >= 3 && !m_ContactIndex.contains(number))
                m_ContactIndex.insert(number, contact);
        }
    }
    // Kept until a contact list change clears it, so lookups reuse the index.
    m_ContactsIndexed = true;
}

// An exact lowercased match is tried first. An address with '@' stops there; anything else is
// tried once more as a normalized phone number. Null when nothing matches.
Contacts::IContact* Timeline::contactFor(const QString& address)
{
    if (!m_ContactsIndexed)
        indexContacts();
    if (Contacts::IContact* contact = m_ContactIndex.value(address.toLower()))
        return contact;
    return address.contains('@') ? nullptr : m_ContactIndex.value(PhoneNumberParser::normalizePhoneNumber(address)).data();
}

// Returns -1 when the entry is not in the list. The fallback linear search is needed because an
// entry's time can change while it sits in a row (updateChat reports through entryChanged), after
// which the binary search no longer finds it.
int Timeline::rowOf(const TimelineEntry* entry) const
{
    // Rows are in time order: look around the entry's time first.
    auto at = std::lower_bound(m_Entries.cbegin(), m_Entries.cend(), entry, newerFirst);
    // Scans only the run of entries whose time equals the entry's.
    for (auto it = at; it != m_Entries.cend() && !newerFirst(entry, *it); ++it) {
        if (*it == entry)
            return int(it - m_Entries.cbegin());
    }
    return m_Entries.indexOf(const_cast<TimelineEntry*>(entry));
}

void Timeline::wire(TimelineEntry* entry)
{
    // Runs before the id is registered, so the entryChanged that setContact triggers stops at its
    // id check instead of searching rows.
    entry->setContact(contactFor(entry->getRemoteAddress()));
    // A second entry with the same id replaces the first in the index.
    m_ById.insert(entry->getEntryId(), entry);
    // Only what an entry of its kind can ask for: a long session's history holds a call entry
    // for every call, and each connection is kept as long as the entry.
    if (entry->getType() == TimelineEntry::VoiceMail) {
        connect(entry, &TimelineEntry::voiceMailRead, this, [this, entry] {
            if (m_History)
                m_History->setVoiceMailRead(entry->getEntryId(), true);
        });
        connect(entry, &TimelineEntry::voiceMailUnRead, this, [this, entry] {
            if (m_History)
                m_History->setVoiceMailRead(entry->getEntryId(), false);
        });
    } else if (entry->getType() == TimelineEntry::ChatEntry) {
        // Dismissing goes to the shared service rather than the local database; the row's flag
        // changes only when updated conversation data arrives.
        connect(entry, &TimelineEntry::dismissUnreadMessages, this, [entry] {
            Simulation::Service::shared().markConversationRead(entry->getRemoteAddress());
        });
    }
}

void Timeline::insert(TimelineEntry* entry)
{
    wire(entry);
    // upper_bound places the entry after all rows of equal time: with times 10:05, 10:00, 10:00,
    // 9:50 a new 10:00 entry goes to row 3.
    const int row = int(std::upper_bound(m_Entries.cbegin(), m_Entries.cend(), entry, newerFirst) - m_Entries.cbegin());
    beginInsertRows(QModelIndex(), row, row);
    m_Entries.insert(row, entry);
    endInsertRows();
    recount();
}

// Requires m_Entries to be sorted. Many entries are merged under one reset instead of one insert
// signal each; on equal times std::merge keeps existing rows ahead of new ones. An empty list
// causes no reset.
void Timeline::insertAll(const QList<TimelineEntry*>& entries)
{
    if (entries.isEmpty())
        return;
    for (TimelineEntry* entry : entries)
        wire(entry);
    QList<TimelineEntry*> sorted = entries;
    // The stable sort keeps the incoming order among entries of equal time.
    std::stable_sort(sorted.begin(), sorted.end(), newerFirst);
    QList<TimelineEntry*> merged;
    merged.reserve(m_Entries.size() + sorted.size());
    std::merge(m_Entries.cbegin(), m_Entries.cend(), sorted.cbegin(), sorted.cend(), std::back_inserter(merged),
               newerFirst);
    beginResetModel();
    m_Entries = merged;
    endResetModel();
    recount();
}

// An entry not found among the rows is neither removed from the index nor deleted.
void Timeline::removeEntry(TimelineEntry* entry)
{
    const int row = rowOf(entry);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_Entries.removeAt(row);
    endRemoveRows();
    m_ById.remove(entry->getEntryId());
    // Playback stops with its entry so tick() never reaches a deleted object.
    if (entry == m_Playing) {
        m_PlayTimer.stop();
        m_Playing = nullptr;
    }
    // Destruction waits for the event loop, so code still holding the pointer in this call chain
    // keeps a live object.
    entry->deleteLater();
    recount();
}

// Removes every row of the given type with one reset; nothing happens when none matches.
void Timeline::removeAll(int type)
{
    QList<TimelineEntry*> kept;
    QList<TimelineEntry*> gone;
    for (TimelineEntry* entry : qAsConst(m_Entries))
        (entry->getType() == type ? gone : kept).append(entry);
    if (gone.isEmpty())
        return;
    beginResetModel();
    m_Entries = kept;
    endResetModel();
    for (TimelineEntry* entry : qAsConst(gone)) {
        m_ById.remove(entry->getEntryId());
        entry->deleteLater();
    }
    recount();
}

// Called by entries whenever their data or unread state changes. The contact is watched even
// before the row exists, so renames made later reach the entry.
void Timeline::entryChanged(TimelineEntry* entry, bool newComms)
{
    if (entry->getContact())
        watchRenames(entry->getContact());
    // An entry still being made is no row yet.
    if (m_ById.value(entry->getEntryId()) != entry)
        return;
    const int row = rowOf(entry);
    if (row < 0)
        return;
    emit dataChanged(index(row), index(row));
    // Only unread-state changes can move the totals.
    if (newComms)
        recount();
}

void Timeline::watchRenames(Contacts::IContact* contact)
{
    // The set keeps each contact connected once, however many rows show it.
    if (m_Watched.contains(contact))
        return;
    m_Watched.insert(contact);
    connect(contact, &Contacts::IContact::displayNameChanged, this, [this, contact] { onContactRenamed(contact); });
    // Another contact may later take the address this one leaves.
    connect(contact, &QObject::destroyed, this, [this, contact] { m_Watched.remove(contact); });
}

void Timeline::onContactRenamed(const Contacts::IContact* contact)
{
    // Checks every row, since one contact can be the party of many.
    for (TimelineEntry* entry : qAsConst(m_Entries)) {
        if (entry->getContact() == contact)
            entry->contactRenamed();
    }
}

bool Timeline::isNewCall(const TimelineEntry* entry) const
{
    // A missed call counts as new only when it is later than the last visit: with the logs visited
    // at 12:00, a call missed at 12:30 is new and one at 11:00 is not.
    return entry->isMissed() && (!m_CallLogsVisited.isValid() || entry->getTime() > m_CallLogsVisited);
}

// Counts rows whose new-comms flag is set, by type; any type other than a call or chat counts as a
// voice mail. The signal fires only when a total actually changed.
void Timeline::recount()
{
    int calls = 0;
    int chats = 0;
    int mails = 0;
    for (const TimelineEntry* entry : qAsConst(m_Entries)) {
        if (!entry->hasNewComms())
            continue;
        switch (entry->getType()) {
        case TimelineEntry::Call:
            ++calls;
            break;
        case TimelineEntry::ChatEntry:
            ++chats;
            break;
        default:
            ++mails;
            break;
        }
    }
    if (calls == m_MissedCalls && chats == m_MissedChats && mails == m_UnreadVoiceMails)
        return;
    m_MissedCalls = calls;
    m_MissedChats = chats;
    m_UnreadVoiceMails = mails;
    emit newCommsCountChanged();
}

// Times are converted to local time to match the other row kinds. The parent must be the Timeline,
// as entries find it through their parent.
static TimelineEntry* makeCallEntry(const Vyx::TimeLineInfo& record, QObject* parent)
{
    TimelineEntry::Data data;
    data.entryId = record.id;
    data.type = TimelineEntry::Call;
    data.direction = record.incoming ? TimelineEntry::Incoming : TimelineEntry::Outgoing;
    data.missed = record.missed;
    data.subType = record.video ? TimelineEntry::Video : TimelineEntry::Audio;
    data.time = record.time.toLocalTime();
    data.remote = record.remote;
    data.durationSeconds = record.durationSeconds;
    return new TimelineEntry(data, parent);
}

// A full list replaces every call row, so the flags are recomputed from the visit time rather than
// carried over from old rows. Receiving any list clears an earlier failure.
void Timeline::onCallLogs(const Vyx::TimeLineInfoList& records)
{
    m_CallLogsFailed = false;
    emit retrievalChanged();
    removeAll(TimelineEntry::Call);
    QList<TimelineEntry*> entries;
    entries.reserve(records.size());
    for (const Vyx::TimeLineInfo& record : records) {
        TimelineEntry* entry = makeCallEntry(record, this);
        entry->setNewComms(isNewCall(entry));
        entries.append(entry);
    }
    insertAll(entries);
}

void Timeline::addCall(const Vyx::TimeLineInfo& record)
{
    TimelineEntry* entry = makeCallEntry(record, this);
    entry->setNewComms(isNewCall(entry));
    insert(entry);
}

// Voice mails are always incoming; a kind other than Fax or Video is shown as audio. The timeline
// is both the owner and the target of media requests.
static TimelineEntryVoiceMail* makeVoiceMailEntry(const Vyx::TimeLineInfo& mail, Timeline* timeline)
{
    TimelineEntry::Data data;
    data.entryId = mail.id;
    data.direction = TimelineEntry::Incoming;
    data.subType = mail.mailKind == Vyx::TimeLineInfo::Fax     ? TimelineEntry::Fax
                   : mail.mailKind == Vyx::TimeLineInfo::Video ? TimelineEntry::Video
                                                               : TimelineEntry::Audio;
    data.time = mail.time.toLocalTime();
    data.remote = mail.remote;
    data.durationSeconds = mail.durationSeconds;
    data.fileSize = mail.sizeBytes;
    auto* entry = new TimelineEntryVoiceMail(data, timeline, timeline);
    entry->setNewComms(!mail.read);
    return entry;
}

// Like onCallLogs, a full list replaces every voice mail row, and the read state comes from each
// record.
void Timeline::onVoiceMails(const Vyx::TimeLineInfoList& mails)
{
    m_VoiceMailsFailed = false;
    emit retrievalChanged();
    removeAll(TimelineEntry::VoiceMail);
    QList<TimelineEntry*> entries;
    for (const Vyx::TimeLineInfo& mail : mails) {
        // Without video voice mail, video messages are not offered.
        if (mail.mailKind == Vyx::TimeLineInfo::Video && m_VoiceMailType != VideoVoiceMail)
            continue;
        entries.append(makeVoiceMailEntry(mail, this));
    }
    insertAll(entries);
}

void Timeline::addVoiceMail(const Vyx::TimeLineInfo& mail)
{
    // Ignores a mail that already has a row and a video mail the timeline does not offer.
    if (m_ById.contains(mail.id) || (mail.mailKind == Vyx::TimeLineInfo::Video && m_VoiceMailType != VideoVoiceMail))
        return;
    insert(makeVoiceMailEntry(mail, this));
}

// The last message counts as outgoing when its sender matches the own user name, ignoring case.
// With nobody signed in, own is empty and only an empty sender matches.
static TimelineEntry* makeChatEntry(const Databases::Comms::Conversation& conversation, const QString& own, QObject* parent)
{
    TimelineEntry::Data data;
    data.entryId = chatEntryId(conversation.conversation);
    data.type = TimelineEntry::ChatEntry;
    data.subType = conversation.room ? TimelineEntry::GroupChat : TimelineEntry::Chat;
    data.time = conversation.lastTime.toLocalTime();
    data.remote = conversation.conversation;
    data.title = conversation.title;
    data.message = conversation.lastText;
    data.direction = conversation.lastSender.compare(own, Qt::CaseInsensitive) == 0 ? TimelineEntry::Outgoing
                                                                                   : TimelineEntry::Incoming;
    auto* entry = new TimelineEntry(data, parent);
    // Sets the unread count, which also sets the new-comms flag.
    entry->updateChat(conversation.lastText, data.time, data.direction, conversation.unread);
    return entry;
}

void Timeline::loadConversations()
{
    if (!m_Comms)
        return;
    const auto account = Simulation::Service::shared().signedInAccount();
    const QString own = account ? account->userName : QString();
    QList<TimelineEntry*> entries;
    for (const Databases::Comms::Conversation& conversation : m_Comms->conversations())
        entries.append(makeChatEntry(conversation, own, this));
    insertAll(entries);
}

// Changes are only queued here: each conversation appears once, however often it changes, until
// updateConversations takes the queue.
void Timeline::onConversationChanged(const QString& conversation)
{
    const QString key = conversation.toLower();
    if (!m_ChangedConversations.contains(key))
        m_ChangedConversations.append(key);
    m_ConversationUpdates.request();
}

void Timeline::updateConversations()
{
    // The queue is emptied before processing, so changes reported meanwhile wait for the next
    // round.
    const QStringList changed = std::exchange(m_ChangedConversations, {});
    for (const QString& conversation : changed) {
        // Removed meanwhile: its row went with it.
        if (m_Comms && m_Comms->contains(conversation))
            updateConversation(conversation);
    }
}

// Requires m_Comms, which updateConversations checks. A conversation without a row gets a new one.
void Timeline::updateConversation(const QString& conversation)
{
    const Databases::Comms::Conversation stored = m_Comms->conversation(conversation);
    const auto account = Simulation::Service::shared().signedInAccount();
    const QString own = account ? account->userName : QString();
    TimelineEntry* entry = m_ById.value(chatEntryId(conversation));
    if (!entry) {
        insert(makeChatEntry(stored, own, this));
        return;
    }
    const QDateTime time = stored.lastTime.toLocalTime();
    const int direction = stored.lastSender.compare(own, Qt::CaseInsensitive) == 0 ? TimelineEntry::Outgoing
                                                                                  : TimelineEntry::Incoming;
    // A newer message moves the conversation to its new place, unless it is there already
    // (the newest conversation writing again).
    const int row = rowOf(entry);
    // The row stays where it is when its new time still lies between its neighbours' times. With
    // rows at 10:05, 10:00 (this one) and 9:50, a new time of 10:02 keeps row 1, while 10:10
    // passes 10:05 and the row moves.
    if (row >= 0 && (row == 0 || m_Entries.at(row - 1)->getTime() >= time)
        && (row + 1 == m_Entries.size() || time >= m_Entries.at(row + 1)->getTime())) {
        // In place, updateChat itself reports the change through entryChanged, which emits
        // dataChanged and recounts.
        entry->updateChat(stored.lastText, time, direction, stored.unread);
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_Entries.removeAt(row);
    endRemoveRows();
    // The entry is updated while out of the list, so the entryChanged it triggers finds no row and
    // neither emits nor recounts; the recount at the end covers that.
    entry->updateChat(stored.lastText, time, direction, stored.unread);
    // Placed by its new time: in the 10:10 example above it goes to row 0.
    const int at = int(std::upper_bound(m_Entries.cbegin(), m_Entries.cend(), entry, newerFirst) - m_Entries.cbegin());
    beginInsertRows(QModelIndex(), at, at);
    m_Entries.insert(at, entry);
    endInsertRows();
    recount();
}

void Timeline::fetchCallLogs()
{
    if (m_History)
        m_History->fetchCallLogs();
}

void Timeline::fetchVoiceMails()
{
    if (m_History && m_VoiceMailType != NoVoiceMail)
        m_History->fetchVoiceMails();
}

// The reply comes back through the voiceMailMediaReady or voiceMailMediaFailed handlers; without a
// controller the entry fails at once.
void Timeline::requestMedia(TimelineEntryVoiceMail* mail)
{
    if (m_History)
        m_History->fetchVoiceMailMedia(mail->getEntryId());
    else
        mail->mediaFailed();
}

// Only one mail plays at a time: another playing mail is paused first. Restarting the timer starts
// a fresh tick interval.
void Timeline::startPlaying(TimelineEntryVoiceMail* mail)
{
    if (m_Playing && m_Playing != mail)
        m_Playing->pauseMedia();
    m_Playing = mail;
    m_PlayTimer.start();
}

void Timeline::tick()
{
    // The timer stops itself once the entry is paused, stopped or finished, so it does not run
    // idle.
    if (!m_Playing || m_Playing->getMediaState() != TimelineEntryVoiceMail::Playing) {
        m_PlayTimer.stop();
        return;
    }
    // Each tick moves the position by the fixed interval, not by measured elapsed time.
    m_Playing->advance(PlayTick);
}

void Timeline::pauseMedia()
{
    if (m_Playing && m_Playing->getMediaState() == TimelineEntryVoiceMail::Playing)
        m_Playing->pauseMedia();
}

void Timeline::mediaMuteChanged(bool muted)
{
    if (muted == m_Muted)
        return;
    m_Muted = muted;
    emit mediaSettingsChanged();
}

void Timeline::mediaVolumeChanged(int volume)
{
    // Clamped to 0 to 100, so 150 is stored as 100 and -5 as 0; the signal fires only when the
    // stored value changes.
    volume = qBound(0, volume, 100);
    if (volume == m_Volume)
        return;
    m_Volume = volume;
    emit mediaSettingsChanged();
}

void Timeline::setLastCallLogsVisitedTime(const QDateTime& time)
{
    // An invalid time is ignored so the stored visit time is not lost.
    if (!time.isValid())
        return;
    m_CallLogsVisited = time;
    Settings(Settings::UserSettings).setValue(CallLogsVisitedKey, time);
}

// Calls are cleared locally. The visit time then moves to now unless a later one is already
// stored, so calls reloaded by onCallLogs with earlier times stay old.
void Timeline::clearMissedCalls()
{
    for (TimelineEntry* entry : qAsConst(m_Entries)) {
        if (entry->getType() == TimelineEntry::Call)
            entry->setNewComms(false);
    }
    if (!m_CallLogsVisited.isValid() || m_CallLogsVisited < QDateTime::currentDateTime())
        setLastCallLogsVisitedTime(QDateTime::currentDateTime());
}

// Rows are not cleared here: each signal goes to the service through wire, and the flag changes
// only when updateChat later gets an unread count of zero.
void Timeline::clearMissedChatItems()
{
    for (TimelineEntry* entry : qAsConst(m_Entries)) {
        if (entry->getType() == TimelineEntry::ChatEntry && entry->hasNewComms())
            emit entry->dismissUnreadMessages();
    }
}

// Each signal asks the controller to mark the mail read; the row's flag follows only when
// voiceMailChanged reports it.
void Timeline::clearUnreadVoiceMails()
{
    for (TimelineEntry* entry : qAsConst(m_Entries)) {
        if (entry->getType() == TimelineEntry::VoiceMail && entry->hasNewComms())
            emit entry->voiceMailRead();
    }
}

void Timeline::clearMissedHistory()
{
    clearMissedCalls();
    clearMissedChatItems();
    clearUnreadVoiceMails();
}

// Only sends the request; the row goes when voiceMailDeleted arrives. An unknown id, a row of
// another kind or a missing controller fails at once with the same signal the controller uses.
void Timeline::deleteVoiceMail(const QString& entryId)
{
    TimelineEntry* entry = m_ById.value(entryId);
    if (!entry || entry->getType() != TimelineEntry::VoiceMail || !m_History) {
        KIVO_LOG(LevelWarning) << "No voice mail " << entryId << " to delete";
        emit voicemailDeleteFailed();
        return;
    }
    m_History->deleteVoiceMail(entryId);
}

} // namespace Models
} // namespace Kivo
