/*
 * A model that lays out contacts as sections: one per group in the list's order, then a last "All
 * Contacts" section for contacts in no listed group. Each section is a header row, followed by its
 * members when it is open. Row positions are computed lazily into m_Starts, and that cache is
 * cleared whenever member counts or open states change. Changes to contacts insert, remove or
 * redraw member rows in place, while changes to groups rebuild everything through reload().
 * sectionAt() turns a flat row into a section and an offset within it, which data() and keyedRow()
 * then use.
 */
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Models/Groups.h>
#include <Kivo/Models/Roles.h>

#include "contact_rows.h"

#include <QEvent>

#include <algorithm>


namespace Kivo {
namespace Models {

using Contacts::IContact;
using Contacts::IGroup;

// m_Others is a child of the model, so it lives exactly as long as the model does.
Groups::Groups(Contacts::Contacts& list, QObject* parent)
    : QAbstractListModel(parent)
    , m_List(&list)
    , m_Others(new IGroup(IGroup::AllContactsId, tr("All Contacts"), this))
{
    using List = Contacts::Contacts;
    connect(&list, &List::contactsLoaded, this, &Groups::reload);
    connect(&list, &List::contactsAboutToBeCleared, this, &Groups::clear);
    // The contacts go with the list, after its destroyed(): the members' rows go first.
    connect(&list, &QObject::destroyed, this, &Groups::clear);
    connect(&list, &List::contactAdded, this, &Groups::contactAdded);
    connect(&list, &List::contactRemoved, this, &Groups::contactRemoved);
    connect(&list, &List::contactChanged, this, &Groups::contactChanged);
    // Groups come and go rarely; the list is laid out again for them.
    connect(&list, &List::groupAdded, this, &Groups::reload);
    connect(&list, &List::groupRemoved, this, &Groups::reload);
    connect(&list, &List::groupsReordered, this, &Groups::reload);
    // The "All Contacts" section is connected once here. reload() neither disconnects nor
    // reconnects it.
    connect(m_Others, &IGroup::openChanged, this, [this] { groupOpenChanged(m_Others); });
    connect(m_Others, &IGroup::nameChanged, this, [this] { groupNameChanged(m_Others); });
    reload();
}

void Groups::setFilter(int filter)
{
    if (filter == m_Filter)
        return;
    // A new filter rebuilds the sections from the list.
    m_Filter = filter;
    reload();
    emit filterChanged();
}

void Groups::setGroupOpen(int groupId, bool open)
{
    // Only the group's flag is set here. The model updates its rows when the group emits
    // openChanged.
    for (const Section& section : qAsConst(m_Sections)) {
        if (section.group && section.group->getId() == groupId)
            section.group->setOpen(open);
    }
}

bool Groups::accepts(const IContact& contact) const
{
    // The OnlineContacts filter also needs the contact's presence to count as available.
    return contact.isStored() && (m_Filter != OnlineContacts || ContactRows::isAvailable(contact.presenceState()));
}

// A contact in several groups appears in each of their sections. Repeated ids add one section, and
// a contact matching no listed group falls into the "All Contacts" section.
QList<int> Groups::sectionsOf(const IContact& contact) const
{
    QList<int> sections;
    for (int groupId : contact.groupIds()) {
        for (int section = 0; section < m_Sections.size(); ++section) {
            const IGroup* group = m_Sections.at(section).group;
            if (group && group != m_Others && group->getId() == groupId && !sections.contains(section))
                sections.append(section);
        }
    }
    if (sections.isEmpty())
        sections.append(sectionOf(m_Others));
    return sections;
}

int Groups::sectionOf(const IGroup* group) const
{
    for (int section = 0; section < m_Sections.size(); ++section) {
        if (m_Sections.at(section).group == group)
            return section;
    }
    return -1;
}

void Groups::reload()
{
    beginResetModel();
    // Listed groups are disconnected before the rebuild, so each one is connected only once after
    // it.
    for (const Section& section : qAsConst(m_Sections)) {
        if (section.group && section.group != m_Others)
            disconnect(section.group, nullptr, this, nullptr);
    }
    m_Sections.clear();
    if (m_List) {
        // The groups in the list's order, which the user arranges; the others last.
        const QList<IGroup*> groups = m_List->groups();
        for (IGroup* group : groups) {
            // A section keeps its group, whether it is open, and its members.
            m_Sections.append({group, group->isOpen(), {}});
            connect(group, &IGroup::openChanged, this, [this, group] { groupOpenChanged(group); });
            // Renaming a listed group rebuilds the layout, while renaming "All Contacts" only
            // redraws its rows.
            connect(group, &IGroup::nameChanged, this, &Groups::reload);
        }
        m_Sections.append({m_Others, m_Others->isOpen(), {}});
        for (IContact* contact : m_List->contacts()) {
            if (!accepts(*contact))
                continue;
            for (int section : sectionsOf(*contact))
                m_Sections[section].members.append(contact);
        }
    }
    // The cleared cache makes the next call to starts() recompute positions for the new sections.
    m_Starts.clear();
    endResetModel();
    emit countChanged();
}

void Groups::clear()
{
    beginResetModel();
    // Clearing keeps every section header and removes only the members.
    for (Section& section : m_Sections)
        section.members.clear();
    m_Starts.clear();
    endResetModel();
    emit countChanged();
}

const QVector<int>& Groups::starts() const
{
    // For example, with A open and 2 members, B closed with 5, and Others open with 1, starts is
    // [0,3,4,6]. The last entry is the row count.
    if (m_Starts.isEmpty()) {
        m_Starts.reserve(m_Sections.size() + 1);
        int row = 0;
        for (const Section& section : m_Sections) {
            m_Starts.append(row);
            row += 1 + (section.open ? int(section.members.size()) : 0);
        }
        m_Starts.append(row);
    }
    return m_Starts;
}

int Groups::firstRow(int section) const
{
    return starts().at(section);
}

void Groups::addMember(int section, IContact* contact)
{
    Section& target = m_Sections[section];
    // The new member's row comes right after the section's current last member.
    const int row = firstRow(section) + 1 + int(target.members.size());
    // Rows are announced only for an open section. membersChanged() ends the insertion under the
    // same test, and the cache is cleared in between so the end sees the new layout.
    if (target.open)
        beginInsertRows(QModelIndex(), row, row);
    target.members.append(contact);
    m_Starts.clear();
    membersChanged(section, &Groups::endInsertRows);
}

void Groups::removeMember(int section, int member)
{
    Section& target = m_Sections[section];
    // A member's row is its header row plus one plus its position among the members.
    const int row = firstRow(section) + 1 + member;
    if (target.open)
        beginRemoveRows(QModelIndex(), row, row);
    target.members.removeAt(member);
    m_Starts.clear();
    membersChanged(section, &Groups::endRemoveRows);
}

void Groups::membersChanged(int section, void (QAbstractItemModel::*end)())
{
    if (m_Sections.at(section).open) {
        (this->*end)();
        emit countChanged();
    }
    // The header's member count changes even when the section is closed and shows no member rows.
    const QModelIndex header = index(firstRow(section));
    emit dataChanged(header, header, {Roles::GroupCount});
}

void Groups::contactAdded(IContact* contact)
{
    if (!accepts(*contact))
        return;
    for (int section : sectionsOf(*contact))
        addMember(section, contact);
}

void Groups::contactRemoved(int id)
{
    for (int section = 0; section < m_Sections.size(); ++section) {
        const QList<IContact*>& members = m_Sections.at(section).members;
        // Walking backwards, each removal leaves the positions still to be visited unchanged.
        for (int member = int(members.size()) - 1; member >= 0; --member) {
            if (members.at(member)->getId() == id)
                removeMember(section, member);
        }
    }
}

void Groups::contactChanged(IContact* contact)
{
    // A contact the filter rejects is wanted in no section and is removed everywhere.
    const QList<int> wanted = accepts(*contact) ? sectionsOf(*contact) : QList<int>();
    for (int section = 0; section < m_Sections.size(); ++section) {
        const int member = int(m_Sections.at(section).members.indexOf(contact));
        if (member >= 0 && !wanted.contains(section)) {
            removeMember(section, member);
        } else if (member < 0 && wanted.contains(section)) {
            addMember(section, contact);
        } else if (member >= 0 && m_Sections.at(section).open) {
            const QModelIndex row = index(firstRow(section) + 1 + member);
            emit dataChanged(row, row);
        }
    }
}

void Groups::groupOpenChanged(IGroup* group)
{
    const int section = sectionOf(group);
    // An unknown group, or a state that already matches, changes nothing.
    if (section < 0 || m_Sections.at(section).open == group->isOpen())
        return;
    Section& changed = m_Sections[section];
    const int header = firstRow(section);
    const int first = header + 1;
    // The members of the section occupy the rows from header + 1 through header + count.
    const int last = header + int(changed.members.size());
    const bool rows = !changed.members.isEmpty();
    if (rows && group->isOpen())
        beginInsertRows(QModelIndex(), first, last);
    else if (rows)
        beginRemoveRows(QModelIndex(), first, last);
    changed.open = group->isOpen();
    // The cache is cleared between begin and end so rowCount() gives the new total when the change
    // ends.
    m_Starts.clear();
    if (rows && group->isOpen())
        endInsertRows();
    else if (rows)
        endRemoveRows();
    if (rows)
        emit countChanged();
    // The header row always learns the new open state, even for a section with no members.
    emit dataChanged(index(header), index(header), {Roles::GroupOpen});
}

void Groups::groupNameChanged(IGroup* group)
{
    const int section = sectionOf(group);
    if (section < 0)
        return;
    // firstRow(section + 1) is valid for the last section too, since starts() ends with the total.
    // The range covers the header and its member rows.
    emit dataChanged(index(firstRow(section)), index(firstRow(section + 1) - 1), {Qt::DisplayRole, Roles::GroupName});
}

bool Groups::event(QEvent* event)
{
    // The name of the contacts in no group is ours, not the user's: it follows the program's language.
    if (event->type() == QEvent::LanguageChange)
        m_Others->setName(tr("All Contacts"));
    // Every event, including the language change, still reaches the base class.
    return QAbstractListModel::event(event);
}

int Groups::rowCount(const QModelIndex& parent) const
{
    // The row count is the final entry of starts().
    return parent.isValid() ? 0 : firstRow(int(m_Sections.size()));
}

QModelIndex Groups::index(int row, int column, const QModelIndex& parent) const
{
    // The base class asks two virtual functions first; a sort makes two indexes per
    // comparison of rows.
    return !parent.isValid() && column == 0 && row >= 0 && row < Groups::rowCount() ? createIndex(row, 0) : QModelIndex();
}

QVariant Groups::data(const QModelIndex& index, int role) const
{
    // An invalid index becomes row -1, which sectionAt() rejects.
    int row = index.isValid() ? index.row() : -1;
    const int section = sectionAt(row);
    if (section < 0)
        return QVariant();
    const Section& current = m_Sections.at(section);
    const IGroup* group = current.group;
    switch (role) {
    case Roles::GroupId:
        return group ? group->getId() : 0;
    case Roles::GroupName:
        return group ? group->getName() : QString();
    case Roles::GroupOrder:
        return section;
    case Roles::Group:
        // After sectionAt(), row 0 is the header, so only header rows give the group object.
        return row == 0 ? QVariant::fromValue<QObject*>(const_cast<IGroup*>(group)) : QVariant();
    case Roles::GroupOpen:
        return current.open;
    default:
        break;
    }
    // Member rows take their other roles from ContactRows for the member at row - 1.
    if (row > 0)
        return ContactRows::data(*current.members.at(row - 1), role);
    switch (role) {
    case Qt::DisplayRole:
        return group ? group->getName() : QString();
    case Roles::IsGroup:
        return true;
    case Roles::GroupCount:
        return int(current.members.size());
    default:
        return QVariant();
    }
}

KeyedRows::Row Groups::keyedRow(int row) const
{
    Row keyed;
    const int section = sectionAt(row);
    if (section < 0)
        return keyed;
    keyed.groupOrder = section;
    // keyedRow() marks the header as a group row. Member rows carry their contact's keys and
    // prefetch the keys RowsAhead members further on.
    keyed.isGroup = row == 0;
    if (row > 0) {
        const QList<IContact*>& members = m_Sections.at(section).members;
        keyed.keys = &ContactKeys::of(*members.at(row - 1));
        if (row - 1 + RowsAhead < members.size())
            ContactKeys::prefetch(members.at(row - 1 + RowsAhead));
    }
    return keyed;
}

// With starts [0,3,4,6] and row 5, upper_bound stops at 6 (index 3), so the section is 2 and row
// becomes 1, the first member of Others.
int Groups::sectionAt(int& row) const
{
    const QVector<int>& start = starts();
    // Rows outside 0 to the total count give -1 and leave row unchanged.
    if (row < 0 || row >= start.constLast())
        return -1;
    // The last section that starts at or before the row.
    const int section = int(std::upper_bound(start.cbegin(), start.cend(), row) - start.cbegin()) - 1;
    row -= start.at(section);
    return section;
}

QHash<int, QByteArray> Groups::roleNames() const
{
    return Roles::names();
}

} // namespace Models
} // namespace Kivo
