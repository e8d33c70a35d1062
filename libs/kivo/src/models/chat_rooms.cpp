/*
 * A list model of chat rooms built from room records, plus a proxy that sorts and filters them by
 * name. Rows are identified by their jid, compared without regard to case. setRooms() and clear()
 * reset the whole list, updateRoom() appends or replaces one row, and removeRoom() removes one.
 * The proxy keeps the rows ordered by name as the source changes, and clearAndFetchRooms() empties
 * the source before asking the controller to fetch rooms.
 */
#include <Kivo/Models/ChatRoomsFilter.h>
#include <Kivo/Models/ChatRoomsModel.h>

#include <Kivo/Controllers/XmppChatController.h>
#include <Kivo/Services/Xmpp/XmppJidValidator.h>
#include <Kivo/Simulation/ConversationTypes.h>

namespace Kivo {
namespace Models {

ChatRoomsModel::ChatRoomsModel(const QString& ownAddress, QObject* parent)
    : QAbstractListModel(parent)
    , m_OwnAddress(ownAddress)
{
    // countChanged follows every insertion, removal and reset, so no mutator below emits it
    // itself.
    connect(this, &QAbstractItemModel::rowsInserted, this, &ChatRoomsModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ChatRoomsModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &ChatRoomsModel::countChanged);
}

int ChatRoomsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Rooms.size();
}

QVariant ChatRoomsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rooms.size())
        return QVariant();
    const Room& room = m_Rooms.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        // A room with no name shows the part of its jid before the first '@'. A jid with no '@' is
        // shown whole.
        return room.name.isEmpty() ? room.jid.section('@', 0, 0) : room.name;
    case JidRole:
        return room.jid;
    case SubjectRole:
        return room.subject;
    case OwnerRole:
        return room.owner;
    case OwnedRole:
        // An empty own address never matches, so a room with an empty owner is never reported as
        // owned.
        return !m_OwnAddress.isEmpty() && room.owner.compare(m_OwnAddress, Qt::CaseInsensitive) == 0;
    case MembersOnlyRole:
        return room.membersOnly;
    case PasswordProtectedRole:
        return room.passwordProtected;
    case MyRoomRole: {
        using Services::Xmpp::XmppJidValidator;
        // Unlike OwnedRole, this compares the part of the jid that the validator returns for
        // MyRoom, not the record's owner field.
        const QString owner = XmppJidValidator::getRoomJidPart(room.jid, XmppJidValidator::MyRoom);
        return !m_OwnAddress.isEmpty() && owner.compare(m_OwnAddress, Qt::CaseInsensitive) == 0;
    }
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ChatRoomsModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"}, {JidRole, "jid"},           {NameRole, "name"},
            {SubjectRole, "subject"},    {OwnerRole, "owner"},        {OwnedRole, "owned"},
            {MembersOnlyRole, "membersOnly"}, {PasswordProtectedRole, "passwordProtected"},
            {MyRoomRole, "myRoom"}};
}

ChatRoomsModel::Room ChatRoomsModel::roomOf(const Simulation::RoomRecord& record)
{
    Room room;
    room.jid = record.jid;
    room.name = record.name;
    room.subject = record.subject;
    room.owner = record.owner;
    room.membersOnly = record.membersOnly;
    // Only whether a password exists is kept in the row.
    room.passwordProtected = !record.password.isEmpty();
    return room;
}

// A linear, case-insensitive search that returns -1 when the jid is absent.
int ChatRoomsModel::indexOf(const QString& jid) const
{
    for (int i = 0; i < m_Rooms.size(); ++i) {
        if (m_Rooms.at(i).jid.compare(jid, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ChatRoomsModel::setRooms(const QList<Simulation::RoomRecord>& rooms)
{
    beginResetModel();
    m_Rooms.clear();
    for (const Simulation::RoomRecord& room : rooms)
        m_Rooms.append(roomOf(room));
    endResetModel();
}

void ChatRoomsModel::updateRoom(const Simulation::RoomRecord& record)
{
    // Ad-hoc rooms never enter the list, not even as updates to a row already present.
    if (record.adHoc)
        return;
    const int row = indexOf(record.jid);
    // A jid not yet listed is appended at the end, and the sorting proxy places it.
    if (row < 0) {
        beginInsertRows(QModelIndex(), m_Rooms.size(), m_Rooms.size());
        m_Rooms.append(roomOf(record));
        endInsertRows();
        return;
    }
    // For a known jid the whole row is replaced and one dataChanged covers it.
    m_Rooms[row] = roomOf(record);
    emit dataChanged(index(row), index(row));
}

void ChatRoomsModel::removeRoom(const QString& jid)
{
    const int row = indexOf(jid);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_Rooms.removeAt(row);
    endRemoveRows();
}

void ChatRoomsModel::clear()
{
    beginResetModel();
    m_Rooms.clear();
    endResetModel();
}

ChatRoomsFilter::ChatRoomsFilter(ChatRoomsModel* rooms, Controllers::XmppChatController* controller, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_Controller(controller)
{
    setSourceModel(rooms);
    // Filtering on NameRole matches the shown name, including the name taken from the jid.
    setFilterRole(ChatRoomsModel::NameRole);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(ChatRoomsModel::NameRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setDynamicSortFilter(true);
    // Sorting once with dynamic sorting on keeps the rows in case-insensitive name order as the
    // source changes.
    sort(0);
    connect(this, &QAbstractItemModel::rowsInserted, this, &ChatRoomsFilter::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ChatRoomsFilter::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &ChatRoomsFilter::countChanged);
    // A re-sort moves rows without changing their number, but it still emits countChanged.
    connect(this, &QAbstractItemModel::layoutChanged, this, &ChatRoomsFilter::countChanged);
}

void ChatRoomsFilter::setFetchingRooms(bool fetching)
{
    // Only a real change of the flag is announced.
    if (fetching == m_Fetching)
        return;
    m_Fetching = fetching;
    emit fetchingRoomsChanged();
}

void ChatRoomsFilter::clearAndFetchRooms()
{
    // The source is cleared only when it is a ChatRoomsModel, and rooms are fetched only when
    // there is a controller.
    if (auto* rooms = qobject_cast<ChatRoomsModel*>(sourceModel()))
        rooms->clear();
    if (m_Controller)
        m_Controller->fetchRooms();
}

} // namespace Models
} // namespace Kivo
