/*
 * A flat list model of Action objects under the single role "action", built from the accepted ids
 * plus, when not exclusive, the ids the current Source offers. rebuild reuses or creates Actions
 * and deletes dropped ones. Inside one model reset it then refreshes the phone-number sub-actions,
 * applicability against the source and the comms controller, and the allowed state from the
 * contact-list enabler. Contact changes are merged through queueRefresh into one queued
 * refreshApplicable, and triggerAction runs a pending refresh before it acts. An Action's
 * triggered signal becomes actionTriggered, carrying an ActionData and the resolved source.
 */
#include <Kivo/Actions/Provider.h>

#include <Kivo/Actions/ActionsProviderFactory.h>
#include <Kivo/Actions/Source.h>
#include <Kivo/Contacts/IContact.h>
#include <Kivo/Controllers/CommunicationSession.h>
#include <Kivo/Sessions/SessionManagerBase.h>

#include "../kivo_log.h"
#include "applicability.h"

#include <QAction>

namespace Kivo {
namespace Actions {

Provider::Provider(QObject* parent) : QAbstractListModel(parent) {}

Provider::Provider(ActionsProviderFactory* factory, bool global, QObject* parent)
    : QAbstractListModel(parent), m_Factory(factory), m_Global(global)
{
    // When the contact list's read-only state changes, the enabler's signal re-runs refreshAllowed
    // for every action.
    if (ContactListEnabler* list = factory ? factory->getContactListEnabler() : nullptr)
        connect(list, &Enabler::enable, this, &Provider::refreshAllowed);
}

Provider::~Provider() = default;

const Configuration::Config* Provider::getConfig() const
{
    const Sessions::SessionManagerBase* session = m_Factory ? m_Factory->session() : nullptr;
    return session ? session->getConfig() : nullptr;
}

void Provider::setAcceptedActions(const QList<int>& ids, bool exclusive)
{
    m_Accepted = ids;
    m_Exclusive = exclusive;
    rebuild();
}

void Provider::setActionSource(QObject* source)
{
    if (source == m_Source) {
        // The same selection may hold other objects than when it was set.
        refreshApplicable();
        return;
    }
    // The old composite is disconnected before m_Source changes; otherwise its sourcesChanged
    // would still refresh this provider.
    if (auto* composite = qobject_cast<SourceComposite*>(m_Source.data()))
        disconnect(composite, &SourceComposite::sourcesChanged, this, &Provider::refreshApplicable);
    m_Source = source;
    // The wrapper was built for the previous source. A new ObjectSource is made only for a
    // non-null object that is not already a Source, and resolvedSource hands it out.
    delete m_Wrapper;
    m_Wrapper = nullptr;
    if (source && !qobject_cast<Source*>(source))
        m_Wrapper = new ObjectSource(source, this);
    if (auto* composite = qobject_cast<SourceComposite*>(source))
        connect(composite, &SourceComposite::sourcesChanged, this, &Provider::refreshApplicable);
    // When not exclusive, the source's own actions join the list, so the list is rebuilt. When
    // exclusive, the set of actions stays fixed and only sub-actions and applicability follow the
    // source.
    if (!m_Exclusive) {
        rebuild();
    } else {
        refreshSubActions();
        refreshApplicable();
    }
}

void Provider::refreshApplicable()
{
    // The flag is cleared first, so a change that arrives during this pass can queue another pass.
    m_RefreshQueued = false;
    const Sessions::SessionManagerBase* session = m_Factory ? m_Factory->session() : nullptr;
    const Controllers::CommsSessionController* comms = session ? session->commsSessionController() : nullptr;
    Source* source = resolvedSource();
    // Every pass connects each contact again, so the old connections must go, or they would pile
    // up once per pass.
    for (const QMetaObject::Connection& watch : qAsConst(m_ContactWatches))
        disconnect(watch);
    m_ContactWatches.clear();
    for (const Contacts::IContact* contact : contactsOf(source)) {
        m_ContactWatches.append(connect(contact, &Contacts::IContact::changed, this, &Provider::queueRefresh));
        // A call that starts or stops ringing on the contact's line changes what can be answered.
        m_ContactWatches.append(connect(contact, &Contacts::IContact::blfStateChanged, this, &Provider::queueRefresh));
    }
    for (Action* action : qAsConst(m_Actions))
        action->setApplicable(appliesTo(action->getId(), source, comms));
}

void Provider::queueRefresh()
{
    // A flood of changes over a large selection costs one pass.
    if (m_RefreshQueued)
        return;
    m_RefreshQueued = true;
    // The queued call runs on a later turn of the event loop, after the current burst of signals.
    QMetaObject::invokeMethod(this, &Provider::refreshApplicable, Qt::QueuedConnection);
}

void Provider::refreshAllowed()
{
    const ContactListEnabler* list = m_Factory ? m_Factory->getContactListEnabler() : nullptr;
    if (!list)
        return;
    for (Action* action : qAsConst(m_Actions))
        action->setAllowed(list->isEnabled(action->getId()));
}

void Provider::refreshSubActions()
{
    QObject* object = m_Source;
    // A composite counts only when it holds exactly one source. For example, two selected contacts
    // give no number sub-actions. A single source that is not a contact is asked for its "contact"
    // property.
    if (auto* composite = qobject_cast<SourceComposite*>(object)) {
        const QList<QObject*> sources = composite->sources();
        object = sources.size() == 1 ? sources.first() : nullptr;
        if (object && !qobject_cast<Contacts::IContact*>(object))
            object = object->property("contact").value<QObject*>();
    }
    const auto* contact = qobject_cast<const Contacts::IContact*>(object);
    QList<int> numbers;
    if (contact) {
        for (Contacts::Properties::Key key : Contacts::Properties::numberKeys()) {
            // Only number keys whose value is non-blank after trimming become choices.
            if (!contact->getProperty(key).toString().trimmed().isEmpty())
                numbers.append(key);
        }
    }
    for (Action* action : qAsConst(m_Actions)) {
        // Only Call, CallFromPhone and CopyPhoneNumber get the numbers; every other action gets an
        // empty list, which also clears an earlier one.
        const bool reachesNumber = action->getId() == Action::Call || action->getId() == Action::CallFromPhone ||
                                   action->getId() == Action::CopyPhoneNumber;
        action->setSubActions(reachesNumber ? numbers : QList<int>());
    }
}

Source* Provider::resolvedSource()
{
    if (auto* source = qobject_cast<Source*>(m_Source.data()))
        return source;
    // A source that is not a Source resolves to its wrapper; no source gives null.
    return m_Source ? m_Wrapper : nullptr;
}

bool Provider::isAvailable(int id) const
{
    // Without a factory, every id counts as available.
    return !m_Factory || m_Factory->isActionAvailable(id);
}

void Provider::rebuild()
{
    // Duplicates are dropped while the first position is kept. For example, accepted [3,5,3] with
    // a non-exclusive source offering 5 and 7 gives [3,5,7].
    QList<int> wanted;
    for (int id : qAsConst(m_Accepted)) {
        if (!wanted.contains(id))
            wanted.append(id);
    }
    if (!m_Exclusive) {
        if (const auto* source = qobject_cast<const Source*>(m_Source.data())) {
            for (const ActionData& data : source->actionsData()) {
                if (!wanted.contains(data.getId()))
                    wanted.append(data.getId());
            }
        }
    }

    // The reset spans the deletions, so views never hold an Action that is already deleted.
    beginResetModel();
    QList<Action*> kept;
    for (int id : qAsConst(wanted)) {
        // None and unavailable ids are skipped, so the model can be shorter than wanted.
        if (id == Action::None || !isAvailable(id))
            continue;
        Action* action = getActionById(id);
        // An existing Action is reused, which keeps its state and the QAction links made by
        // linkQAction.
        if (!action) {
            action = new Action(Action::Id(id), this);
            connect(action, &Action::triggered, this, &Provider::onActionTriggered);
            connect(action, &Action::confirmationRequired, this, &Provider::onConfirmationRequired);
        }
        kept.append(action);
    }
    for (Action* action : qAsConst(m_Actions)) {
        if (!kept.contains(action))
            delete action;
    }
    m_Actions = kept;
    refreshSubActions();
    refreshApplicable();
    refreshAllowed();
    endResetModel();
    emit actionsChanged();
}

int Provider::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_Actions.size());
}

QVariant Provider::data(const QModelIndex& index, int role) const
{
    if (role != ActionRole || !index.isValid() || index.row() >= m_Actions.size())
        return QVariant();
    return QVariant::fromValue<QObject*>(m_Actions.at(index.row()));
}

QHash<int, QByteArray> Provider::roleNames() const
{
    return {{ActionRole, "action"}};
}

Action* Provider::getActionById(int id) const
{
    for (Action* action : m_Actions) {
        if (action->getId() == id)
            return action;
    }
    return nullptr;
}

QVariant Provider::getActionAsVariant(int id) const
{
    Action* action = getActionById(id);
    return action ? QVariant::fromValue<QObject*>(action) : QVariant();
}

bool Provider::linkQAction(QAction* qAction, int id)
{
    Action* action = getActionById(id);
    if (!qAction || !action)
        return false;
    qAction->setEnabled(action->isEnabled());
    // Both lambdas use action or qAction as context, so they end when either object is destroyed.
    connect(action, &Action::enabledChanged, qAction, [qAction, action] { qAction->setEnabled(action->isEnabled()); });
    connect(qAction, &QAction::triggered, action, [this, id, qAction, action] {
        bool chosen = false;
        // SUBMENU_ACTION is an index into the sub-actions. For example, 1 with [a,b] sets property
        // type b; a missing, non-integer or out-of-range value leaves the type as it was.
        const int position = qAction->property("SUBMENU_ACTION").toInt(&chosen);
        const QList<int> choices = action->getSubActions();
        if (chosen && position >= 0 && position < choices.size())
            action->setPropertyType(choices.at(position));
        triggerAction(id);
    });
    return true;
}

bool Provider::triggerAction(int id)
{
    Action* action = getActionById(id);
    if (!action)
        return false;
    // A gesture acts on the source as it is now, also when a change is still to be followed.
    if (m_RefreshQueued)
        refreshApplicable();
    // A disabled action still returns true, although nothing starts; false means only that no
    // Action has this id.
    if (!action->isEnabled()) {
        KIVO_LOG(Tesk::Core::Logging::LevelInfo) << "Action " << int(id) << " not available: nothing started";
        return true;
    }
    // Ending the conversation's own share starts none, so it asks nothing first.
    const auto* conversation = qobject_cast<const Controllers::CommunicationSession*>(m_Source.data());
    // Apart from ShareDesktop on a conversation already sharing, the factory decides on
    // confirmation; with no factory, none is asked.
    const bool endsOwnShare = id == Action::ShareDesktop && conversation && conversation->webCollabActive();
    action->setConfirmationRequired(!endsOwnShare && m_Factory && m_Factory->isConfirmationRequired(id));
    action->activate();
    return true;
}

void Provider::onActionTriggered()
{
    auto* action = qobject_cast<Action*>(sender());
    if (!action)
        return;
    Source* source = resolvedSource();
    // With no resolved source, the trigger is logged and dropped.
    if (!source) {
        KIVO_LOG(Tesk::Core::Logging::LevelWarning) << "Action without a source: " << int(action->getId());
        return;
    }
    ActionData data(action->getId(), action->getPropertyType());
    emit actionTriggered(data, *source);
}

void Provider::onConfirmationRequired()
{
    if (auto* action = qobject_cast<Action*>(sender()))
        emit actionConfirmationRequired(*action);
}

} // namespace Actions
} // namespace Kivo
