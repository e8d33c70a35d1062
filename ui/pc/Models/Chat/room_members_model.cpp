/*
 * Lists a room's members for a checkable view, one row per address, with a display name and a
 * check state. Two parallel lists hold the rows: the owned Member objects and their check states,
 * always kept the same length and order. Rows are added from address lists, read back or removed
 * by their check state, and only the check state can be edited through the view.
 */
#include "Models/Chat/room_members_model.h"

#include "Utils/bidi_text.h"

namespace Models {
namespace Chat {

RoomMembersModel::RoomMembersModel(Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts, QObject* parent)
    : QAbstractListModel(parent)
    , m_Contacts(contacts)
{
}

RoomMembersModel::~RoomMembersModel()
{
    // The model owns every Member it created with new; check states are plain values and need no
    // cleanup.
    qDeleteAll(m_Members);
}

void RoomMembersModel::addMembers(const QStringList& jids)
{
    for (const QString& jid : jids) {
        // Without a contacts store, or when the address matches no contact, the address itself
        // becomes the display name.
        const Kivo::Contacts::IContact* contact = m_Contacts ? m_Contacts->findByAddress(jid) : nullptr;
        const int row = m_Members.size();
        // Each member is announced as its own one-row insert at the end, and both lists grow
        // together inside it.
        beginInsertRows(QModelIndex(), row, row);
        m_Members.append(new Member{jid, contact ? contact->getDisplayName() : jid});
        m_CheckStates.append(Qt::Unchecked);
        endInsertRows();
    }
}

QStringList RoomMembersModel::checkedMembers() const
{
    QStringList checked;
    for (int row = 0; row < m_Members.size(); ++row) {
        if (m_CheckStates.at(row) == Qt::Checked)
            checked.append(m_Members.at(row)->jid);
    }
    return checked;
}

int RoomMembersModel::removeCheckedMembers()
{
    // After a removal the row index is not advanced, because the next member has moved into it;
    // for checked rows 1 and 2 of 4, both go while the index stays at 1.
    int row = 0;
    while (row < m_Members.size()) {
        if (m_CheckStates.at(row) != Qt::Checked) {
            ++row;
            continue;
        }
        beginRemoveRows(QModelIndex(), row, row);
        m_CheckStates.removeAt(row);
        delete m_Members.takeAt(row);
        endRemoveRows();
    }
    // Returns how many members remain, not how many were removed.
    return m_Members.size();
}

bool RoomMembersModel::isRow(const QModelIndex& index) const
{
    return index.row() >= 0 && index.row() < m_Members.size();
}

int RoomMembersModel::rowCount(const QModelIndex&) const
{
    return m_Members.size();
}

QVariant RoomMembersModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // The name is wrapped for bidirectional isolation so right-to-left names do not reorder
        // the text around them.
        return Utils::BidiText::isolated(m_Members.at(index.row())->displayName);
    case Qt::CheckStateRole:
        return m_CheckStates.at(index.row());
    default:
        return QVariant();
    }
}

bool RoomMembersModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isRow(index) || role != Qt::CheckStateRole)
        return false;
    // Unannounced: the view that made the change repaints the row itself.
    m_CheckStates[index.row()] = value.toInt();
    return true;
}

Qt::ItemFlags RoomMembersModel::flags(const QModelIndex&) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

} // namespace Chat
} // namespace Models
