/*
 * A flat list model of contacts from a Contacts list, chosen either by bit flags of kind or as
 * pending presence requests. m_Rows holds the contacts in row order, and m_RowOf maps each contact
 * id to its row. insert() and remove() renumber every later row to keep the two in step. Ordinary
 * kinds follow the list's added, removed and changed signals, while the presence-request kind
 * follows batch additions and each request's own changed signal. For executive kinds, the own
 * contact (id 0) is kept at row 0 while other rows exist, and keyedRow() supplies sort keys and
 * prefetches the keys of a row further ahead.
 */
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Models/ContactListModel.h>
#include <Kivo/Models/Roles.h>

#include "contact_rows.h"

namespace Kivo {
namespace Models {

using Contacts::IContact;

ContactListModel::ContactListModel(Contacts::Contacts& list, int kind, QObject* parent)
    : QAbstractListModel(parent)
    , m_List(&list)
    , m_Kind(kind)
{
    connect(&list, &Contacts::Contacts::contactsLoaded, this, &ContactListModel::reload);
    // Clearing when the list is about to be cleared keeps views from reading contacts that are
    // going away.
    connect(&list, &Contacts::Contacts::contactsAboutToBeCleared, this, &ContactListModel::clear);
    // The contacts are the list's children, destroyed with it unannounced once its destroyed()
    // has come: the rows go first, so that no view reads a contact in its destructor.
    connect(&list, &QObject::destroyed, this, &ContactListModel::clear);
    // Presence requests and ordinary contacts arrive through different signals, so only one set is
    // followed.
    if (kind == Contacts::Contacts::PresenceRequests)
        followPresenceRequests(list);
    else
        followContacts(list);
    // The initial rows come from whatever the list holds now.
    reload();
}

void ContactListModel::followContacts(Contacts::Contacts& list)
{
    connect(&list, &Contacts::Contacts::contactAdded, this, [this](IContact* contact) {
        // A change reported while the contact was being added may have listed it already.
        if (accepts(*contact) && !m_RowOf.contains(contact->getId())) {
            insert(contact);
            // Each change in membership may make the own row wanted or unwanted.
            placeOwnRow();
        }
    });
    connect(&list, &Contacts::Contacts::contactRemoved, this, [this](int id) {
        removeContact(id);
        placeOwnRow();
    });
    connect(&list, &Contacts::Contacts::contactChanged, this, &ContactListModel::contactChanged);
}

void ContactListModel::followPresenceRequests(Contacts::Contacts& list)
{
    // Requests that arrive together come in as one insertion.
    connect(&list, &Contacts::Contacts::presenceRequestsAdded, this, [this](const QList<IContact*>& requests) {
        // New requests are appended as one block of rows, from first to first plus their count
        // minus one.
        const int first = int(m_Rows.size());
        beginInsertRows(QModelIndex(), first, first + int(requests.size()) - 1);
        for (IContact* request : requests) {
            // The row is recorded before the append, so it equals the new element's index.
            m_RowOf.insert(request->getId(), int(m_Rows.size()));
            m_Rows.append(request);
            watchRequest(request);
        }
        endInsertRows();
        emit countChanged();
    });
    connect(&list, &Contacts::Contacts::presenceRequestRemoved, this, &ContactListModel::removeContact);
}

void ContactListModel::watchRequest(IContact* request)
{
    // Requests are in no list: their details change on the object only.
    connect(request, &IContact::changed, this, [this, request] { contactChanged(request); });
}

void ContactListModel::removeContact(int id)
{
    // Unknown ids are ignored.
    const int row = m_RowOf.value(id, -1);
    if (row >= 0)
        remove(row);
}

bool ContactListModel::accepts(const IContact& contact) const
{
    using Kind = Contacts::Contacts::ModelKind;
    // The presence-request kind accepts requests only. Other kinds need a stored contact, and each
    // flag set narrows the list further.
    if (m_Kind == Kind::PresenceRequests)
        return contact.isPresenceRequest();
    if (!contact.isStored())
        return false;
    if ((m_Kind & Kind::Executives) && !contact.isExecutive())
        return false;
    if ((m_Kind & Kind::OnlineOnly) && !ContactRows::isAvailable(contact.presenceState()))
        return false;
    if ((m_Kind & Kind::Monitored) && !contact.isMonitored())
        return false;
    if ((m_Kind & Kind::FavoritesOnly) && !contact.isFavorite())
        return false;
    // Reachable needs either an address or a number.
    if ((m_Kind & Kind::Reachable) && contact.getAddress().isEmpty()
        && ContactRows::data(contact, Roles::Number).toString().isEmpty())
        return false;
    return true;
}

void ContactListModel::reload()
{
    // Both maps are rebuilt from scratch inside one reset.
    beginResetModel();
    m_Rows.clear();
    m_RowOf.clear();
    if (m_List) {
        const bool requests = m_Kind == Contacts::Contacts::PresenceRequests;
        const QList<IContact*> contacts = requests ? m_List->presenceRequests() : m_List->contacts();
        for (IContact* contact : contacts) {
            if (accepts(*contact)) {
                m_RowOf.insert(contact->getId(), int(m_Rows.size()));
                m_Rows.append(contact);
                if (requests)
                    watchRequest(contact);
            }
        }
    }
    endResetModel();
    emit countChanged();
    // After the rebuild the own row is placed at the top or taken out.
    placeOwnRow();
}

// For example, with the own contact absent and 3 rows, 3 > 0, so it is inserted at row 0. With
// only the own row present, 1 > 1 is false, so it is removed. It shows only alongside other rows.
void ContactListModel::placeOwnRow()
{
    // Only executive kinds with a list show the own row.
    if (!(m_Kind & Contacts::Contacts::Executives) || !m_List)
        return;
    IContact* own = m_List->getContact(0);
    const int row = m_RowOf.value(0, -1);
    const bool wanted = own && m_Rows.size() > (row < 0 ? 0 : 1);
    if (wanted && row < 0)
        insert(own, 0);
    else if (!wanted && row >= 0)
        remove(row);
}

void ContactListModel::clear()
{
    // An empty model skips the reset and the count signal.
    if (m_Rows.isEmpty())
        return;
    beginResetModel();
    m_Rows.clear();
    m_RowOf.clear();
    endResetModel();
    emit countChanged();
}

void ContactListModel::insert(IContact* contact, int row)
{
    // A negative row appends.
    if (row < 0)
        row = int(m_Rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_Rows.insert(row, contact);
    // Every row from the insertion point on is renumbered, so one insertion costs time in
    // proportion to the rows after it.
    for (int later = row; later < m_Rows.size(); ++later)
        m_RowOf.insert(m_Rows.at(later)->getId(), later);
    endInsertRows();
    emit countChanged();
}

void ContactListModel::remove(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    // The removed id leaves the map before the later rows are renumbered down.
    m_RowOf.remove(m_Rows.takeAt(row)->getId());
    for (int later = row; later < m_Rows.size(); ++later)
        m_RowOf.insert(m_Rows.at(later)->getId(), later);
    endRemoveRows();
    emit countChanged();
}

void ContactListModel::contactChanged(IContact* contact)
{
    const int row = m_RowOf.value(contact->getId(), -1);
    // The own contact is never added here. It is only kept if already present, and placeOwnRow()
    // decides its row.
    const bool wanted = contact->getId() == 0 ? row >= 0 : accepts(*contact);
    if (row < 0 && wanted)
        insert(contact);
    else if (row >= 0 && !wanted)
        remove(row);
    else if (row >= 0)
        emit dataChanged(index(row), index(row));
    placeOwnRow();
}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_Rows.size());
}

// Anything but an in-range row of column 0 with no parent gives an invalid index. The qualified
// rowCount() is not a virtual call.
QModelIndex ContactListModel::index(int row, int column, const QModelIndex& parent) const
{
    // The base class asks two virtual functions first; a sort makes two indexes per
    // comparison of rows.
    return !parent.isValid() && column == 0 && row >= 0 && row < ContactListModel::rowCount() ? createIndex(row, 0) : QModelIndex();
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    // QList::value() yields null for a row out of range, so such rows have no data.
    const IContact* contact = index.isValid() ? m_Rows.value(index.row()) : nullptr;
    return contact ? ContactRows::data(*contact, role) : QVariant();
}

KeyedRows::Row ContactListModel::keyedRow(int row) const
{
    Row keyed;
    // An out-of-range row returns a Row with no keys.
    if (row >= 0 && row < m_Rows.size())
        keyed.keys = &ContactKeys::of(*m_Rows.at(row));
    // The keys of the contact RowsAhead rows further on are prefetched ahead of its use.
    if (row >= 0 && row + RowsAhead < m_Rows.size())
        ContactKeys::prefetch(m_Rows.at(row + RowsAhead));
    return keyed;
}

QHash<int, QByteArray> ContactListModel::roleNames() const
{
    // Every role name comes from the shared Roles table.
    return Roles::names();
}

} // namespace Models
} // namespace Kivo
