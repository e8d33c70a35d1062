/*
 * Looks up one contact at a time in the directory through a ContactSearchController and keeps the
 * properties of a single match for the caller to read after syncDone. Only one request runs at
 * once, and answers are matched by request id, so replies to other searches are ignored. A request
 * id of zero stands for no request running. With keepExisting set, a match only fills the
 * properties the contact lacks.
 */
#include <Kivo/Contacts/ContactSynchronizer.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/ContactSearchController.h>

#include "../kivo_log.h"
#include <Tesk/Printable.h>

namespace Kivo {
namespace Contacts {

namespace {

using Tesk::Core::Logging::LevelDebug;
using Tesk::Core::Logging::LevelInfo;

QList<Properties::Key> identifyingKeys()
{
    // The keys searched by when no key is given and the look-up is not limited to the IM address.
    return {Properties::Address, Properties::Jid, Properties::Email, Properties::WorkNumber,
            Properties::Extension, Properties::MobileNumber, Properties::HomeNumber};
}

} // namespace

ContactSynchronizer::ContactSynchronizer(Controllers::ContactSearchController* search, bool imAddressOnly,
                                         bool keepExisting, QObject* parent)
    : QObject(parent)
    , m_Search(search)
    , m_ImAddressOnly(imAddressOnly)
    , m_KeepExisting(keepExisting)
{
    if (search) {
        connect(search, &Controllers::ContactSearchController::searchFinished, this,
                &ContactSynchronizer::onSearchFinished);
        connect(search, &Controllers::ContactSearchController::searchFailed, this,
                &ContactSynchronizer::onSearchFailed);
    }
}

// An explicit key wins, then the Jid alone when IM-only, then all identifying keys; only trimmed,
// non-empty values become criteria. Returns false when busy, when there is nothing to search by,
// or when the search does not start.
bool ContactSynchronizer::syncWithDirectory(IContact* contact, int key)
{
    if (!contact || !m_Search || isRunning())
        return false;
    QList<Properties::Key> keys;
    if (key != Properties::None)
        keys = {static_cast<Properties::Key>(key)};
    else if (m_ImAddressOnly)
        keys = {Properties::Jid};
    else
        keys = identifyingKeys();

    Properties::Map criteria;
    for (Properties::Key each : qAsConst(keys)) {
        const QString value = contact->getProperty(each).toString().trimmed();
        if (!value.isEmpty())
            criteria.insert(each, value);
    }
    if (criteria.isEmpty()) {
        KIVO_LOG(LevelDebug) << "Directory look-up of " << contact->getIdentity() << " has nothing to go by";
        return false;
    }
    m_Contact = contact;
    m_MultipleMatches = false;
    m_Properties.clear();
    m_RequestId = m_Search->search(criteria);
    // A request id of 0 counts as a search that did not start.
    return m_RequestId != 0;
}

void ContactSynchronizer::onSearchFinished(int requestId, const QList<Properties::Map>& matches)
{
    // Answers to other searches, or ones arriving when none is running, are dropped.
    if (requestId != m_RequestId || requestId == 0)
        return;
    m_RequestId = 0;
    if (matches.isEmpty()) {
        KIVO_LOG(LevelInfo) << "Directory look-up found no match";
        emit syncError();
        return;
    }
    // Several matches keep no properties but still end in syncDone with m_MultipleMatches set, so
    // the receiver must check it.
    m_MultipleMatches = matches.size() > 1;
    if (!m_MultipleMatches) {
        m_Properties = matches.first();
        // Properties the contact already has are dropped: a contact with an Email, matched to one
        // with Email and WorkNumber, keeps only WorkNumber.
        if (m_KeepExisting && m_Contact) {
            for (auto it = m_Properties.begin(); it != m_Properties.end();) {
                if (m_Contact->getProperty(it.key()).toString().isEmpty())
                    ++it;
                else
                    it = m_Properties.erase(it);
            }
        }
    }
    emit syncDone();
}

void ContactSynchronizer::onSearchFailed(int requestId, const QString& text)
{
    // Same id filter as for a finished search, and the request counts as ended.
    if (requestId != m_RequestId || requestId == 0)
        return;
    m_RequestId = 0;
    KIVO_LOG(LevelInfo) << "Directory look-up failed: " << Tesk::printable(text);
    emit syncError();
}

} // namespace Contacts
} // namespace Kivo
