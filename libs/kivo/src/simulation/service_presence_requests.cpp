// Other users' requests to see the signed-in user's presence.
#include <Kivo/Contacts/Properties.h>
#include <Kivo/Simulation/Control.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

#include <Tesk/Printable.h>

#include <algorithm>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelInfo;
namespace Properties = Contacts::Properties;

// A record without an Address property gives an empty string.
QString addressOf(const ContactRecord& request)
{
    return request.properties.value(Properties::Address).toString();
}

// The waiting request of `address` (compared ignoring case), or the end of the list.
QList<ContactRecord>::iterator findRequest(QList<ContactRecord>& requests, const QString& address)
{
    return std::find_if(requests.begin(), requests.end(), [&address](const ContactRecord& request) {
        return addressOf(request).compare(address, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

// Returns a copy of the signed-in user's waiting requests, or an empty list when nobody is signed
// in.
QList<ContactRecord> Service::presenceRequests()
{
    return m_SignedIn ? contactBook().presenceRequests : QList<ContactRecord>();
}

// Answers the waiting request whose address matches ignoring case. The request is removed and
// announced whether it was accepted or declined. Only an accepted request from someone not yet on
// the list goes on toward adding a contact.
bool Service::answerPresenceRequest(const QString& address, bool accept, int groupId)
{
    if (!sessionOpen("presence request answer"))
        return false;
    post(
        [this, address, accept, groupId] {
            ContactBook& book = contactBook();
            const auto request = findRequest(book.presenceRequests, address);
            if (request == book.presenceRequests.end()) {
                KIVO_LOG(LevelInfo) << "Simulated service: no presence request of " << Tesk::printable(address)
                                    << " to answer";
                return;
            }
            // Copied before erase, because erase invalidates the iterator and the record is still
            // needed for the contact added below.
            ContactRecord requester = *request;
            book.presenceRequests.erase(request);
            KIVO_LOG(LevelInfo) << "Simulated service: presence request of " << Tesk::printable(address)
                                << (accept ? " accepted" : " declined");
            // Told as the answering device wrote the address: the user's other devices may
            // write it in another case than the request came in.
            emit presenceRequestAnswered(address);
            // Someone already on the list, compared ignoring case, is not added a second time.
            const bool listed = std::any_of(book.records.begin(), book.records.end(), [&](const ContactRecord& r) {
                return r.properties.value(Properties::Address).toString().compare(address, Qt::CaseInsensitive) == 0;
            });
            if (!accept || listed)
                return;
            // A list of the wrong version takes nobody new: the answer stands all the same.
            if (m_ContactListReadOnly) {
                KIVO_LOG(LevelInfo) << "Simulated service: " << Tesk::printable(address)
                                    << " not added, the contact list is read only";
                return;
            }
            const bool groupExists = std::any_of(book.groups.begin(), book.groups.end(),
                                                 [groupId](const GroupRecord& g) { return g.id == groupId; });
            // A group id that does not exist leaves the requester's groups as they came with the
            // request.
            if (groupExists)
                requester.groups = {groupId};
            // The service knows its own users by name.
            const int user = accountIndex(address);
            // The address is looked up as written. A known account's display name replaces any
            // name given with the request.
            if (user >= 0)
                requester.properties.insert(Properties::DisplayName, m_Accounts.at(user).displayName);
            // Sharing goes both ways: the requester joins the list and the user sees them too.
            requestAddContact(0, requester);
        },
        true);
    return true;
}

// Each address is passed on without a name.
bool Control::injectPresenceRequests(const QStringList& from)
{
    QList<QPair<QString, QString>> unnamed;
    for (const QString& address : from)
        unnamed.append({address, QString()});
    return injectNamedPresenceRequests(unnamed);
}

bool Control::injectPresenceRequest(const QString& from, const QString& name)
{
    return injectNamedPresenceRequests({{from, name}});
}

// All or nothing: every address is checked before anything is posted, so one empty, own or already
// waiting address refuses the whole list. `waiting` grows as the loop goes, so an address given
// twice in the same list is also refused.
bool Control::injectNamedPresenceRequests(const QList<QPair<QString, QString>>& from)
{
    if (!m_Service.isSignedIn())
        return refuse("presence requests", "nobody is signed in");
    QList<ContactRecord> requesters;
    QList<ContactRecord> waiting = m_Service.contactBook().presenceRequests;
    for (const auto& [each, name] : from) {
        const QString address = each.trimmed();
        if (address.isEmpty() || address.compare(m_Service.ownAddress(), Qt::CaseInsensitive) == 0)
            return refuse("presence requests", "an address is empty or the user's own");
        if (findRequest(waiting, address) != waiting.end())
            return refuse("presence requests", "an address is already waiting for an answer");
        ContactRecord requester;
        // Address and Jid both get the trimmed address, and the name is added only when it is not
        // blank.
        requester.properties.insert(Properties::Address, address);
        requester.properties.insert(Properties::Jid, address);
        if (!name.trimmed().isEmpty())
            requester.properties.insert(Properties::DisplayName, name.trimmed());
        requesters.append(requester);
        waiting.append(requester);
    }
    // An empty input list passes the loop untouched, so it is refused only here.
    if (requesters.isEmpty())
        return refuse("presence requests", "no address given");
    Service* service = &m_Service;
    m_Service.post(
        [service, requesters] {
            service->contactBook().presenceRequests.append(requesters);
            emit service->presenceRequestsReceived(requesters);
        },
        true);
    return true;
}

} // namespace Simulation
} // namespace Kivo
