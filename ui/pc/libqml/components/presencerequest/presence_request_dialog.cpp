/*
 * Runs the presence request dialog. It follows the contact list's presence-request model, fits its
 * height to the rows and shows itself while any row is left, and it hides rather than closes. Each
 * inserted request gets a ContactSynchronizer queued in m_Pending, where only the front one runs.
 * When a look-up ends, the request takes the properties that differ and the next look-up starts.
 * add and decline pass the user's answer to the request's contact.
 */
#include "libqml/components/presencerequest/presence_request_dialog.h"

#include "Utils/windowmanager.h"
#include "common/assertions.h"
#include "common/connect_check.h"
#include "common/logging.h"

#include <Kivo/Configuration/Config.h>
#include <Kivo/Contacts/ContactSynchronizer.h>
#include <Kivo/Contacts/Contacts.h>
#include <Kivo/Models/Roles.h>
#include <Kivo/Sessions/SessionManagerBase.h>

#include <QCloseEvent>
#include <QEvent>

#include <algorithm>

namespace QML {

namespace {

using Kivo::Contacts::ContactSynchronizer;
using Kivo::Contacts::IContact;

constexpr int MinimumWidth = 450;
constexpr int MinimumHeight = 80;

} // namespace

// rowsInserted is connected to searchContacts before modelDataChanged, so look-ups for new rows
// are queued before the dialog resizes and shows. Without a model nothing is connected and the
// dialog never shows itself; a scene that fails to load is only logged.
PresenceRequestDialog::PresenceRequestDialog(Kivo::Sessions::SessionManagerBase* session,
                                             Kivo::Utils::SharedPointer<Kivo::Contacts::Contacts> contacts,
                                             bool alwaysOnTop)
    : Window(alwaysOnTop, nullptr)
    , m_Session(session)
    , m_Contacts(contacts)
{
    setTitle(tr("Presence Request"));
    if (m_Contacts)
        m_Model = m_Contacts->getModel(Kivo::Contacts::Contacts::PresenceRequests);
    if (m_Model) {
        CHECKED_CONNECT(m_Model, SIGNAL(rowsInserted(QModelIndex, int, int)), this,
                        SLOT(searchContacts(QModelIndex, int, int)));
        CHECKED_CONNECT(m_Model, SIGNAL(rowsInserted(QModelIndex, int, int)), this, SLOT(modelDataChanged()));
        CHECKED_CONNECT(m_Model, SIGNAL(rowsRemoved(QModelIndex, int, int)), this, SLOT(modelDataChanged()));
        CHECKED_CONNECT(m_Model, SIGNAL(dataChanged(QModelIndex, QModelIndex)), this, SLOT(onDataChanged()));
    }
    if (!loadQML(QLatin1String(Scene)))
        LOG_ERROR << "Loading " << Scene << " failed";
}

void PresenceRequestDialog::setItemHeight(int height)
{
    // The early return keeps property bindings from firing when the value is unchanged.
    if (height == m_ItemHeight)
        return;
    m_ItemHeight = height;
    emit itemHeightChanged();
}

void PresenceRequestDialog::setHeightExtraSpacing(int spacing)
{
    if (spacing == m_HeightExtraSpacing)
        return;
    m_HeightExtraSpacing = spacing;
    emit heightExtraSpacingChanged();
}

QSize PresenceRequestDialog::minimumWindowSize() const
{
    return QSize(MinimumWidth, MinimumHeight);
}

// Three rows with itemHeight 40 and heightExtraSpacing 20 give a height of 3 * 40 + 20 = 140; the
// width is kept. Callers check m_Model before calling.
void PresenceRequestDialog::fitHeight()
{
    resize(width(), m_Model->rowCount() * m_ItemHeight + m_HeightExtraSpacing);
}

void PresenceRequestDialog::modelDataChanged()
{
    if (!m_Model)
        return;
    // When the last request is gone the dialog hides but stays in existence, ready to show again.
    if (m_Model->rowCount() == 0) {
        hide();
        return;
    }
    fitHeight();
    // The first time it opens where every dialog opens, or beside a window kept on top or a
    // question standing there; after that it comes back where the user left it.
    if (!m_Placed) {
        Utils::WindowManager::placeWindow(this);
        Utils::WindowManager::placeUncovered(this);
        m_Placed = true;
    }
    showAndActivate();
}

// Edits to existing rows only refit the height; they never show or hide the dialog.
void PresenceRequestDialog::onDataChanged()
{
    if (m_Model && m_Model->rowCount() > 0)
        fitHeight();
}

// Objects that are not IContact are ignored; the request is moved to group 0 before it is
// accepted.
void PresenceRequestDialog::add(QObject* contact)
{
    auto* request = qobject_cast<IContact*>(contact);
    if (!request)
        return;
    request->setRequestGroup(0);
    request->acceptPresenceRequest();
}

void PresenceRequestDialog::decline(QObject* contact)
{
    if (auto* request = qobject_cast<IContact*>(contact))
        request->declinePresenceRequest();
}

// Queues one look-up for each contact in rows first to last; the XmppItem setting is read once for
// the whole batch. An invalid index ends the batch, while a row without a contact is skipped. Only
// an entry that finds the queue empty starts at once: with an empty queue and rows 2 to 4
// inserted, row 2 starts and rows 3 and 4 wait.
void PresenceRequestDialog::searchContacts(const QModelIndex& parent, int first, int last)
{
    if (!m_Model)
        return;
    const Kivo::Configuration::Config* config = m_Session ? m_Session->getConfig() : nullptr;
    const bool imAddressOnly = config && config->value(XmppItem).toBool();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_Model->index(row, 0, parent);
        if (!index.isValid())
            break;
        auto* request = qobject_cast<IContact*>(index.data(Kivo::Models::Roles::Contact).value<QObject*>());
        if (!request)
            continue;
        auto* synchronizer = new ContactSynchronizer(m_Session ? m_Session->contactSearchController() : nullptr,
                                                     imAddressOnly, false, this);
        CHECKED_CONNECT(synchronizer, SIGNAL(syncDone()), this, SLOT(contactSynchronized()));
        CHECKED_CONNECT(synchronizer, SIGNAL(syncError()), this, SLOT(contactSynchronized()));
        // The id is kept rather than the contact, so requestOf finds the request again later and a
        // request removed in the meantime is passed over.
        m_Pending.append({synchronizer, request->getId()});
        if (m_Pending.size() == 1)
            startNextSynchronization();
    }
}

IContact* PresenceRequestDialog::requestOf(int requestId) const
{
    return m_Contacts ? m_Contacts->getPresenceRequest(requestId) : nullptr;
}

void PresenceRequestDialog::startNextSynchronization()
{
    while (!m_Pending.isEmpty()) {
        const Pending& next = m_Pending.first();
        IContact* request = requestOf(next.requestId);
        // A request that is gone, or a look-up that cannot start, drops the front entry and the
        // loop tries the next.
        if (request && next.synchronizer->syncWithDirectory(request, Kivo::Contacts::Properties::Jid))
            return;
        LOG_INFO << "Presence request " << next.requestId << " is not completed from the directory";
        next.synchronizer->deleteLater();
        m_Pending.removeFirst();
    }
}

void PresenceRequestDialog::contactSynchronized()
{
    auto* synchronizer = qobject_cast<ContactSynchronizer*>(sender());
    ASSERT_RETURN(synchronizer);
    // Signals from a synchronizer no longer in the queue are ignored.
    const auto done = std::find_if(m_Pending.begin(), m_Pending.end(),
                                   [synchronizer](const Pending& pending) { return pending.synchronizer == synchronizer; });
    if (done == m_Pending.end())
        return;
    // A failed look-up holds no properties: applying them changes nothing.
    if (IContact* request = requestOf(done->requestId)) {
        const Kivo::Contacts::Properties::Map found = synchronizer->getProperties();
        Kivo::Contacts::Properties::Map changed;
        // Only values that differ are passed on: if two keys are found and one already matches,
        // the changed map holds just the other.
        for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
            if (request->getProperty(it.key()) != it.value())
                changed.insert(it.key(), it.value());
        }
        request->updateProperties(changed);
    }
    // Read before erase, which invalidates the iterator. Only the front entry was running, so
    // removing any other entry starts nothing new.
    const bool wasRunning = done == m_Pending.begin();
    m_Pending.erase(done);
    synchronizer->deleteLater();
    if (wasRunning)
        startNextSynchronization();
}

// Closing only hides, so the dialog keeps its model connections and m_Placed, and reopens where
// the user left it.
void PresenceRequestDialog::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}

void PresenceRequestDialog::changeEvent(QEvent* event)
{
    // The base class handles the event first; the title is then set again in the new language.
    Window::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setTitle(tr("Presence Request"));
}

} // namespace QML
