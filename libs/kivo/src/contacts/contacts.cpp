/*
 * Holds the client's contact list, its groups and the own contact as a local copy of the simulated
 * service's list. attach loads everything from the service and follows its signals; detach cuts
 * those connections and deletes everything. The request methods never change the list themselves:
 * they ask the service, and the list changes when the service's cb callbacks arrive. Id 0
 * designates the own contact, while temporary contacts and the tags of group additions share ids
 * drawn from m_NextTemporaryId, which counts down. While detached, the list is read-only and
 * refuses every request.
 */
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"
#include <Tesk/Printable.h>

namespace Kivo {
namespace Contacts {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

} // namespace

Contacts::Contacts(QObject* parent)
    : QObject(parent)
    , m_Own(new IContact(0, QString(), this))
{
    qRegisterMetaType<Kivo::Contacts::IContact*>();
    qRegisterMetaType<Kivo::Contacts::GroupPtr>("Kivo::Contacts::GroupPtr");
    qRegisterMetaType<Kivo::Contacts::Properties::Map>();
}

Contacts::~Contacts() = default;

void Contacts::attach(Simulation::Service& service)
{
    // Detaching first means attaching again never doubles connections or contacts; detach reports
    // read-only and the next line reports writable again.
    detach();
    m_Service = &service;
    if (!isReadOnly())
        emit readOnlyChanged(false);
    using Simulation::Service;
    // The connections are kept so detach can cut exactly these.
    m_Connections = {
        connect(&service, &Service::contactAdded, this, &Contacts::cbContactAdded),
        connect(&service, &Service::contactChanged, this, &Contacts::cbContactChanged),
        connect(&service, &Service::contactRemoved, this, &Contacts::cbContactRemoved),
        connect(&service, &Service::groupAdded, this, &Contacts::cbGroupAdded),
        connect(&service, &Service::groupRenamed, this, &Contacts::cbGroupRenamed),
        connect(&service, &Service::groupRemoved, this, &Contacts::cbGroupRemoved),
        connect(&service, &Service::groupsReordered, this, &Contacts::cbGroupsReordered),
        connect(&service, &Service::contactRequestFailed, this, &Contacts::cbRequestFailed),
        connect(&service, &Service::presenceChanged, this, &Contacts::cbPresenceChanged),
        connect(&service, &Service::ownPresenceChanged, this, &Contacts::cbOwnPresenceChanged),
        connect(&service, &Service::contactListReadOnlyChanged, this, &Contacts::readOnlyChanged),
        connect(&service, &Service::presenceRequestsReceived, this, &Contacts::cbPresenceRequestsReceived),
        connect(&service, &Service::presenceRequestAnswered, this, &Contacts::cbPresenceRequestAnswered),
    };

    // The own presence object reads the signed-in account when it is made.
    m_Own->deleteLater();
    m_Own = new IContact(0, QString(), this);
    // With no signed-in account, the own contact stays empty.
    if (const auto account = service.signedInAccount()) {
        m_Executives = account->executives;
        // The room's properties form the base, and the account's name and address override
        // whatever they held for those keys.
        Properties::Map own = Properties::fromNumbered(service.myRoomProperties(account->userName, true));
        own.insert(Properties::DisplayName, account->displayName);
        own.insert(Properties::Address, account->userName);
        own.insert(Properties::Jid, account->userName);
        m_Own->applyProperties(own);
        m_Own->applyPresence(account->presence, QString());
    }
    for (const Simulation::GroupRecord& record : service.groupRecords()) {
        auto* group = new IGroup(record.id, record.name, this);
        group->m_List = this;
        m_Groups.append(group);
    }
    const QList<Simulation::ContactRecord> records = service.contactRecords();
    m_Contacts.reserve(records.size());
    m_ById.reserve(records.size());
    // makeStored fills m_ById but does not append; the list is built here.
    for (const Simulation::ContactRecord& record : records)
        m_Contacts.append(makeStored(record));
    KIVO_LOG(LevelInfo) << "Contact list loaded: " << int(m_Contacts.size()) << " contact(s), "
                        << int(m_Groups.size()) << " group(s)";
    emit contactsLoaded();
}

void Contacts::detach()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections))
        disconnect(connection);
    m_Connections.clear();
    const bool wasReadOnly = isReadOnly();
    m_Service = nullptr;
    clear();
    if (!wasReadOnly)
        emit readOnlyChanged(true);
}

void Contacts::clear()
{
    // Emitted before anything is deleted so listeners can drop their pointers; unlike removal by
    // the service, deletion here is immediate.
    emit contactsAboutToBeCleared();
    qDeleteAll(m_Contacts);
    m_Contacts.clear();
    m_ById.clear();
    qDeleteAll(m_Groups);
    m_Groups.clear();
    qDeleteAll(m_Requests);
    m_Requests.clear();
    m_Executives.clear();
    // Pending groups are held by QPointer, so one already deleted elsewhere is null and deleting
    // it does nothing.
    for (const QPointer<IGroup>& pending : qAsConst(m_PendingGroups))
        delete pending.data();
    m_PendingGroups.clear();
}

IContact* Contacts::makeStored(const Simulation::ContactRecord& record)
{
    // The caller appends the contact to m_Contacts; a record with an id already in m_ById replaces
    // the entry there.
    auto* contact = new IContact(record.id, QString(), this);
    contact->m_Stored = true;
    contact->m_List = this;
    contact->apply(Properties::fromNumbered(record.properties), record.favorite, record.subscribed, record.groups);
    contact->applyPresence(record.presence, record.note);
    markExecutive(*contact);
    m_ById.insert(record.id, contact);
    return contact;
}

bool Contacts::markExecutive(IContact& contact) const
{
    // The address is compared case-insensitively; the result is true only when the flag actually
    // changed.
    const bool executive = m_Executives.contains(contact.getAddress(), Qt::CaseInsensitive);
    if (executive == contact.m_Executive)
        return false;
    contact.m_Executive = executive;
    return true;
}

IContact* Contacts::getContact(int id) const
{
    // Id 0 gives the own contact; an unknown id gives nullptr.
    return id == 0 ? m_Own : m_ById.value(id);
}

// The own contact is not searched; the first case-insensitive match of the trimmed address wins,
// and an empty address finds nothing.
IContact* Contacts::findByAddress(const QString& address) const
{
    const QString wanted = address.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    for (IContact* contact : m_Contacts) {
        if (contact->getAddress().compare(wanted, Qt::CaseInsensitive) == 0)
            return contact;
    }
    return nullptr;
}

QList<IContact*> Contacts::favorites() const
{
    QList<IContact*> favorites;
    for (IContact* contact : m_Contacts) {
        if (contact->isFavorite())
            favorites.append(contact);
    }
    return favorites;
}

IGroup* Contacts::getGroup(int id) const
{
    for (IGroup* group : m_Groups) {
        if (group->getId() == id)
            return group;
    }
    return nullptr;
}

// True while detached, unlike refusesChanges, which is true only when attached to a service that
// marks its list read-only.
bool Contacts::isReadOnly() const
{
    return !m_Service || m_Service->isContactListReadOnly();
}

bool Contacts::refusesChanges() const
{
    return m_Service && m_Service->isContactListReadOnly();
}

QStringList Contacts::names() const
{
    QStringList names;
    for (const IContact* contact : m_Contacts)
        names.append(contact->getDisplayName());
    return names;
}

IContact* Contacts::createTemporaryContact(QObject* parent)
{
    // Post-decrement: with the counter at -5 the contact gets -5 and the counter moves to -6, so
    // it never shares an id with a group tag.
    return new IContact(m_NextTemporaryId--, QString(), parent);
}

bool Contacts::canRequest(const char* what) const
{
    if (m_Service)
        return true;
    KIVO_LOG(LevelWarning) << "Contact list not connected to the service: " << what << " refused";
    return false;
}

IGroup* Contacts::addGroup(const QString& name)
{
    if (!canRequest("group addition"))
        return nullptr;
    // The group is handed out at once under this tag and gets its real id when cbGroupAdded brings
    // the same tag back; a refused request creates nothing but still uses up the tag.
    const int tag = m_NextTemporaryId--;
    if (!m_Service->requestAddGroup(tag, name))
        return nullptr;
    auto* group = new IGroup(tag, name.trimmed(), this);
    m_PendingGroups.insert(tag, group);
    return group;
}

void Contacts::addFavorite(int id)
{
    // The own contact (id 0) and unknown ids are ignored.
    if (canRequest("favourite") && getContact(id) && id != 0)
        m_Service->requestFavorite(id, true);
}

void Contacts::removeFavorite(int id)
{
    if (canRequest("favourite") && getContact(id) && id != 0)
        m_Service->requestFavorite(id, false);
}

void Contacts::addContact(IContact* contact, bool subscribe, bool favorite)
{
    if (!contact || !canRequest("contact addition"))
        return;
    // The contact's id goes as the request's tag; cbContactAdded reports the tag it receives
    // together with the stored contact.
    if (contact->isStored()) {
        KIVO_LOG(LevelInfo) << "Already in the contact list: " << contact->getIdentity();
        return;
    }
    Simulation::ContactRecord record;
    record.properties = Properties::toNumbered(contact->properties());
    record.subscribed = subscribe;
    record.favorite = favorite;
    m_Service->requestAddContact(contact->getId(), record);
}

void Contacts::removeContact(QPointer<IContact> contact)
{
    // The QPointer turns a contact deleted meanwhile into null, which is ignored, as are contacts
    // not stored.
    if (!contact || !contact->isStored() || !canRequest("contact removal"))
        return;
    m_Service->requestRemoveContact(contact->getId());
}

void Contacts::removeGroup(int id)
{
    if (canRequest("group removal") && getGroup(id))
        m_Service->requestRemoveGroup(id);
}

void Contacts::requestSubscription(IContact& contact, bool subscribed)
{
    if (canRequest("subscription"))
        m_Service->requestSubscription(contact.getId(), subscribed);
}

void Contacts::requestMembership(IContact& contact, int groupId, bool member)
{
    if (canRequest("group membership"))
        m_Service->requestGroupMembership(contact.getId(), groupId, member);
}

void Contacts::requestUpdate(IContact& contact, const Properties::Map& properties)
{
    if (canRequest("contact update"))
        m_Service->requestUpdateContact(contact.getId(), Properties::toNumbered(properties));
}

void Contacts::requestRename(IGroup& group, const QString& name)
{
    if (canRequest("group rename"))
        m_Service->requestRenameGroup(group.getId(), name);
}

void Contacts::cbContactAdded(int tag, const Simulation::ContactRecord& record)
{
    // An id already known, including 0 for the own contact, is not added twice.
    if (getContact(record.id))
        return;
    IContact* contact = makeStored(record);
    m_Contacts.append(contact);
    emit contactAdded(contact);
    emit contactStored(tag, contact);
}

void Contacts::cbContactChanged(const Simulation::ContactRecord& record)
{
    IContact* contact = getContact(record.id);
    // getContact(0) gives the own contact, so the id check keeps a record from overwriting it.
    if (!contact || record.id == 0)
        return;
    contact->apply(Properties::fromNumbered(record.properties), record.favorite, record.subscribed, record.groups);
    contact->applyPresence(record.presence, record.note);
    // changed() is sent only when the executive flag changed; contactChanged is always sent.
    if (markExecutive(*contact))
        emit contact->changed();
    emit contactChanged(contact);
}

void Contacts::cbContactRemoved(int id)
{
    IContact* contact = getContact(id);
    // The own contact is never removed.
    if (!contact || id == 0)
        return;
    m_Contacts.removeOne(contact);
    m_ById.remove(id);
    emit contactRemoved(id);
    // Deleted from the event loop, as callers may be inside a slot of the contact; until
    // then it is no longer stored, so it sends no more requests.
    contact->m_Stored = false;
    contact->deleteLater();
}

void Contacts::cbGroupAdded(int tag, const Simulation::GroupRecord& record)
{
    // The pending group of this tag is reused, so the object addGroup returned gets the real id;
    // without one a new group is made.
    IGroup* group = m_PendingGroups.take(tag);
    if (!group)
        group = new IGroup(record.id, record.name, this);
    group->applyId(record.id);
    group->applyName(record.name);
    group->m_List = this;
    m_Groups.append(group);
    emit groupAdded(group);
}

void Contacts::cbGroupRenamed(int id, const QString& name)
{
    if (IGroup* group = getGroup(id))
        group->applyName(name);
}

void Contacts::cbGroupRemoved(int id)
{
    IGroup* group = getGroup(id);
    if (!group)
        return;
    m_Groups.removeOne(group);
    emit groupRemoved();
    group->deleteLater();
}

void Contacts::cbRequestFailed(int id, const QString& text)
{
    KIVO_LOG(LevelWarning) << "Contact list request about " << id << " refused: " << Tesk::printable(text);
    // For a refused group addition the id is the tag, and its pending group is dropped; other
    // requests carry a contact or group id.
    if (QPointer<IGroup> pending = m_PendingGroups.take(id))
        pending->deleteLater();
    emit requestFailed(id, text);
}

void Contacts::cbPresenceChanged(int id, int presence, const QString& note)
{
    // Presence is applied only to subscribed contacts; the own contact's arrives through
    // cbOwnPresenceChanged.
    IContact* contact = id == 0 ? nullptr : getContact(id);
    if (contact && contact->isSubscribed()) {
        contact->applyPresence(presence, note);
        emit contactChanged(contact);
    }
}

void Contacts::cbOwnPresenceChanged(int presence)
{
    // Only the presence changes; the own contact keeps its current status text.
    m_Own->applyPresence(presence, m_Own->statusText());
}

} // namespace Contacts
} // namespace Kivo
