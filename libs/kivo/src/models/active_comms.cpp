/*
 * A list model of communication sessions taken from a controller, plus a proxy that sorts them and
 * can narrow them to calls in progress. The model adds the controller's existing sessions and then
 * follows its created, removed and updated signals. Every session signal goes through refresh():
 * the first change in an event-loop turn emits at once, and later ones are stored in m_Changed
 * until the queued flushRefresh() sends each changed row once. Each session gets an activity stamp
 * from the ever-rising m_Clock. The sort role adds that stamp to a large bonus for a call in
 * progress, and the proxy orders rows by that key, highest first.
 */
#include <Kivo/Models/ActiveCommsFilter.h>
#include <Kivo/Models/ActiveCommsModel.h>

#include <Kivo/Controllers/CommsSessionController.h>
#include <Kivo/Controllers/CommunicationSession.h>

#include <utility>

namespace Kivo {
namespace Models {

namespace {

using Controllers::CommunicationSession;
using MediaEngine::CallBasePtr;

// True only when there is a session, it has a call, and that call reports being in progress. The
// sort key and the closed filter both rely on this test.
bool callInProgress(const CommunicationSession* session)
{
    return session && session->getCall() && session->getCall()->isInProgress();
}

} // namespace

ActiveCommsModel::ActiveCommsModel(Controllers::CommsSessionController* controller, QObject* parent)
    : QAbstractListModel(parent)
    , m_Controller(controller)
{
    // With no controller the model stays empty and connects to nothing.
    if (!controller)
        return;
    // Existing sessions get rising stamps in the controller's list order, so among equals the
    // later ones sort ahead.
    for (CommunicationSession* session : controller->commsList())
        add(session);
    connect(controller, &Controllers::CommsSessionController::sessionCreated, this,
            [this](CommunicationSession* session) { add(session); });
    connect(controller, &Controllers::CommsSessionController::sessionRemoved, this, &ActiveCommsModel::remove);
    connect(controller, &Controllers::CommsSessionController::sessionUpdated, this, &ActiveCommsModel::touch);
    // The conversations still going on when the session ends are the controller's children:
    // they are destroyed after its destroyed() and announce no removal. The rows go first,
    // while each conversation is whole, so that no view reads one in its destructor.
    connect(controller, &QObject::destroyed, this, [this] {
        // Removing the last row each time shifts no other rows.
        while (!m_Sessions.isEmpty())
            remove(m_Sessions.last());
    });
}

int ActiveCommsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Sessions.size();
}

QVariant ActiveCommsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Sessions.size())
        return QVariant();
    CommunicationSession* session = m_Sessions.at(index.row());
    switch (role) {
    case ItemKindRole:
        return ActiveCommKind;
    case SessionRole:
        return QVariant::fromValue<QObject*>(session);
    case ContactRole:
        return QVariant::fromValue<QObject*>(session->party());
    case CallRole:
        return QVariant::fromValue<QObject*>(session->getCall());
    case CallStateRole:
        // With no call the role still yields an int, NotInACall.
        return session->getCall() ? int(session->getCall()->getCallState()) : int(CallBasePtr::NotInACall);
    case HasCallRole:
        return session->callActive();
    case UnreadRole:
        return session->unreadMessages();
    case RecordingRole:
        return session->getCall() && session->getCall()->getCallRecordingState() == CallBasePtr::Recording;
    // The bonus is bit 40, which outranks any stamp while stamps stay below 2^40. For example, a
    // call in progress with stamp 3 gets key 1099511627779, which sorts above an idle session
    // stamped 500.
    case SortRole:
        // Calls in progress first, then the most recently active.
        return (callInProgress(session) ? Q_INT64_C(1) << 40 : 0) + m_Activity.value(session);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ActiveCommsModel::roleNames() const
{
    return {{ItemKindRole, "itemKind"}, {SessionRole, "activecomm"},   {ContactRole, "contact"},
            {CallRole, "call"},         {CallStateRole, "callState"}, {HasCallRole, "hasCall"},
            {UnreadRole, "unread"},     {RecordingRole, "recording"}, {SortRole, "sortKey"}};
}

// Uses callActive(), not callInProgress(), and scans every row on each refresh.
bool ActiveCommsModel::hasCall() const
{
    for (const CommunicationSession* session : m_Sessions) {
        if (session->callActive())
            return true;
    }
    return false;
}

void ActiveCommsModel::add(CommunicationSession* session)
{
    // A session reported both by commsList() and by sessionCreated gets one row and one set of
    // connections.
    if (m_Sessions.contains(session))
        return;
    beginInsertRows(QModelIndex(), m_Sessions.size(), m_Sessions.size());
    m_Sessions.append(session);
    // The newest session gets the highest stamp.
    m_Activity.insert(session, ++m_Clock);
    endInsertRows();
    // All signals of the session share this lambda. remove() drops them all at once by
    // disconnecting the session from this model.
    const auto changed = [this, session] { refresh(session); };
    connect(session, &CommunicationSession::stateChanged, this, changed);
    connect(session, &CommunicationSession::callChanged, this, changed);
    connect(session, &CommunicationSession::contactChanged, this, changed);
    connect(session, &CommunicationSession::unreadMessagesChanged, this, changed);
    connect(session, &CommunicationSession::callRecordingStateChanged, this, changed);
    connect(session, &CommunicationSession::callStateChanged, this,
            [this, session](CallBasePtr*, CallBasePtr::CallState state) {
                refresh(session);
                // The row is refreshed before views are asked to select the session whose call has
                // just reached InCall.
                if (state == CallBasePtr::InCall)
                    emit selectActiveSession();
            });
    emit countChanged();
    refresh(session);
}

void ActiveCommsModel::remove(CommunicationSession* session)
{
    const int row = m_Sessions.indexOf(session);
    if (row < 0)
        return;
    // Disconnecting first means no signal from a departing session reaches refresh(). Dropping it
    // from m_Changed keeps the pending flush from searching for it.
    disconnect(session, nullptr, this, nullptr);
    m_Changed.remove(session);
    beginRemoveRows(QModelIndex(), row, row);
    m_Sessions.removeAt(row);
    m_Activity.remove(session);
    endRemoveRows();
    emit countChanged();
    // With no session, no row is redrawn, but hasCall is checked again after the removal. Within a
    // busy turn a null entry is stored, which flushRefresh() never matches.
    refresh(nullptr);
}

void ActiveCommsModel::touch(CommunicationSession* session)
{
    // Sessions not in the model are ignored.
    if (!m_Activity.contains(session))
        return;
    // A fresh stamp makes the session the most recent one. The dynamic-sort proxy moves it when it
    // sees the dataChanged.
    m_Activity.insert(session, ++m_Clock);
    refresh(session);
}

void ActiveCommsModel::refresh(CommunicationSession* session)
{
    // A flood of changes (two thousand chat messages at once) redraws each row once a turn:
    // the first change shows at once, the rest together when the turn ends.
    if (m_RefreshedThisTurn) {
        m_Changed.insert(session);
        return;
    }
    // Until the queued flush runs in a later event-loop turn, every further call only records its
    // session.
    m_RefreshedThisTurn = true;
    QMetaObject::invokeMethod(this, &ActiveCommsModel::flushRefresh, Qt::QueuedConnection);
    const int row = m_Sessions.indexOf(session);
    if (row >= 0)
        emit dataChanged(index(row), index(row));
    const bool call = hasCall();
    if (call != m_HadCall) {
        m_HadCall = call;
        emit hasCallChanged();
    }
}

void ActiveCommsModel::flushRefresh()
{
    m_RefreshedThisTurn = false;
    // Takes the pending set and leaves it empty. Changes raised while these rows are emitted start
    // a new turn and are not lost.
    const QSet<const CommunicationSession*> changed = std::exchange(m_Changed, {});
    // Walking the rows emits each changed session once, however often it changed during the turn.
    for (int row = 0; row < m_Sessions.size(); ++row) {
        if (changed.contains(m_Sessions.at(row)))
            emit dataChanged(index(row), index(row));
    }
    const bool call = hasCall();
    if (call != m_HadCall) {
        m_HadCall = call;
        emit hasCallChanged();
    }
}

ActiveCommsFilter::ActiveCommsFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Dynamic sorting reorders rows whenever the source reports changed sort keys.
    setDynamicSortFilter(true);
    setSortRole(ActiveCommsModel::SortRole);
    connect(this, &QAbstractItemModel::rowsInserted, this, &ActiveCommsFilter::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ActiveCommsFilter::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &ActiveCommsFilter::countChanged);
    // The active-call property is reported changed on any layout, data or count change, so readers
    // recompute it each time.
    connect(this, &QAbstractItemModel::layoutChanged, this, &ActiveCommsFilter::activeCallCommsSessionChanged);
    connect(this, &QAbstractItemModel::dataChanged, this, &ActiveCommsFilter::activeCallCommsSessionChanged);
    connect(this, &ActiveCommsFilter::countChanged, this, &ActiveCommsFilter::activeCallCommsSessionChanged);
}

void ActiveCommsFilter::setSourceModel(QAbstractItemModel* model)
{
    QSortFilterProxyModel::setSourceModel(model);
    // The rows of a closed list change as their calls come and go.
    if (model)
        connect(model, &QAbstractItemModel::dataChanged, this, [this] {
            if (!m_Open)
                invalidateFilter();
        });
}

void ActiveCommsFilter::setOpen(bool open)
{
    // Setting the same value again neither re-filters nor emits.
    if (open == m_Open)
        return;
    m_Open = open;
    invalidateFilter();
    emit openChanged();
}

QObject* ActiveCommsFilter::activeCallCommsSession() const
{
    // Returns the first row in proxy order whose call state is InCall, or null when there is none.
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex at = index(row, 0);
        if (at.data(ActiveCommsModel::CallStateRole).toInt() == CallBasePtr::InCall)
            return at.data(ActiveCommsModel::SessionRole).value<QObject*>();
    }
    return nullptr;
}

bool ActiveCommsFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // An open list shows every session. A closed list shows only sessions with a call in progress.
    if (m_Open)
        return true;
    const auto* session = qobject_cast<CommunicationSession*>(
        sourceModel()->index(sourceRow, 0, sourceParent).data(ActiveCommsModel::SessionRole).value<QObject*>());
    return callInProgress(session);
}

// Because the comparison is reversed, keys 9 and 5 give lessThan(9, 5) true, so the row with 9
// comes first.
bool ActiveCommsFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Ascending order on column 0 puts the highest key, the most urgent row, first.
    return left.data(ActiveCommsModel::SortRole).toLongLong() > right.data(ActiveCommsModel::SortRole).toLongLong();
}

} // namespace Models
} // namespace Kivo
