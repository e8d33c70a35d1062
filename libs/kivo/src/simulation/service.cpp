/*
 * Keeps accounts, calls and one signed-in session in memory, and answers each request through one
 * first-in, first-out queue of pending events instead of at once. post stamps an event with the
 * current load generation, optionally the session counter, and a due time of now plus the latency;
 * enqueue then runs it on the next event-loop turn or arms the single-shot timer. deliverNext
 * drops events whose generation or session no longer matches, so load (which bumps the generation)
 * and a new or ended session cut off what was queued before. Contact lookups use an id-to-position
 * map that is rebuilt lazily and must be marked stale whenever the contact list changes.
 */
#include <Kivo/Simulation/AccountData.h>
#include <Kivo/Simulation/Colleagues.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

// Resources of a static library are registered by name, outside any namespace.
static void initKivoData()
{
    Q_INIT_RESOURCE(kivo_data);
}

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelDebug;
using Tesk::Core::Logging::LevelError;
using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

// The leading colon makes QFile read from the compiled-in Qt resources that initKivoData
// registers.
const char* const DemoAccountResource = ":/kivo/demo_account.json";

// Inclusive range: MinPresence and MaxPresence themselves are accepted; setOwnPresence refuses
// anything outside.
bool isPresence(int presence)
{
    return presence >= MinPresence && presence <= MaxPresence;
}

} // namespace

// The timer is owned through QObject parenting; Colleagues is handed this service by reference.
Service::Service(QObject* parent)
    : QObject(parent)
    , m_DeliveryTimer(new QTimer(this))
    , m_Colleagues(new Colleagues(*this))
{
    // Every due time in the queue is measured in milliseconds on this clock, counted from
    // construction.
    m_Clock.start();
    // Single-shot because deliverDue re-arms it for whichever event is next at the head.
    m_DeliveryTimer->setSingleShot(true);
    m_DeliveryTimer->setTimerType(Qt::PreciseTimer);
    connect(m_DeliveryTimer, &QTimer::timeout, this, &Service::deliverDue);
    // Registered so these types can travel through queued signal connections and QVariant.
    qRegisterMetaType<Kivo::Simulation::SignInError>();
    qRegisterMetaType<Kivo::Simulation::CallState>();
    qRegisterMetaType<Kivo::Simulation::ContactRecord>();
    qRegisterMetaType<Kivo::Simulation::GroupRecord>();
    qRegisterMetaType<Kivo::Simulation::Call>();
    qRegisterMetaType<Kivo::Simulation::CallEnd>();
    qRegisterMetaType<Kivo::Simulation::CallLogRecord>();
    qRegisterMetaType<Kivo::Simulation::VoiceMailRecord>();
    qRegisterMetaType<Kivo::Simulation::ChatMessageRecord>();
    qRegisterMetaType<Kivo::Simulation::RoomRecord>();
    qRegisterMetaType<Kivo::Simulation::RoomConfig>();
    qRegisterMetaType<Kivo::Simulation::RoomJoinError>();
    qRegisterMetaType<Kivo::Simulation::FileTransferRecord>();
    qRegisterMetaType<Kivo::Simulation::ShareRecord>();
}

// Created on first use and parented to the application object; the QPointer turns null if that
// object deletes it, so a later call makes a new instance and loads the start accounts again.
Service& Service::shared()
{
    static QPointer<Service> instance;
    if (!instance) {
        instance = new Service(QCoreApplication::instance());
        instance->loadStartAccounts();
    }
    return *instance;
}

bool Service::load(const QByteArray& json, QString* error)
{
    // Events queued under the old generation, and delayed sign-in answers, are dropped on
    // delivery, so nothing from the previous data reaches the new.
    ++m_Generation;
    m_SignedIn.reset();
    m_SigningIn = false;
    m_Calls.clear();
    m_Accounts.clear();
    m_ContactBooks.clear();
    m_ConversationBooks.clear();
    m_Parked.clear();
    m_CallsElsewhere.clear();
    m_Shares.clear();
    m_BlfLines.clear();
    m_DownLinks.clear();
    m_HeldMessages.clear();
    m_NetworkDown = false;
    m_LinksDownWithNetwork.clear();
    // The account list is about to be replaced, so the contact position map is stale.
    contactsReordered();
    // Colleagues read the data before the accounts are parsed, so they see it even if parsing
    // fails.
    m_Colleagues->load(json);

    QString problem;
    if (!AccountData::parse(json, m_Accounts, &problem)) {
        KIVO_LOG(LevelError) << "Simulated service: account data not loaded: " << problem;
        if (error)
            *error = problem;
        return false;
    }
    // Locations, rooms, conversations and settings are read only once the accounts have parsed.
    loadLocations(json);
    loadMyRooms(json);
    loadConversations(json);
    loadServiceSettings(json);
    KIVO_LOG(LevelInfo) << "Simulated service: " << int(m_Accounts.size()) << " account(s) loaded";
    return true;
}

bool Service::loadDemoAccount()
{
    initKivoData();
    QFile file(QString::fromLatin1(DemoAccountResource));
    if (!file.open(QIODevice::ReadOnly)) {
        KIVO_LOG(LevelError) << "Simulated service: cannot open " << DemoAccountResource;
        // The state is still cleared; the result is whatever AccountData::parse makes of empty
        // input.
        return load(QByteArray());
    }
    return load(file.readAll());
}

void Service::setLatency(int milliseconds)
{
    // Negative values clamp to 0 (for example -50 becomes 0), which makes enqueue use the
    // queued-call path instead of the timer.
    m_Latency = qMax(0, milliseconds);
}

QStringList Service::userNames() const
{
    QStringList names;
    for (const Account& account : m_Accounts)
        names.append(account.userName);
    return names;
}

// Only the argument is trimmed; names are matched without regard to case, and the first match
// wins.
int Service::accountIndex(const QString& userName) const
{
    const QString wanted = userName.trimmed();
    for (int index = 0; index < m_Accounts.size(); ++index) {
        if (m_Accounts.at(index).userName.compare(wanted, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

// An unknown user is reported before the password is looked at; passwords are compared exactly,
// with case.
SignInError Service::checkCredentials(const QString& userName, const QString& password) const
{
    const int index = accountIndex(userName);
    if (index < 0)
        return SignInError::UnknownUser;
    if (m_Accounts.at(index).password != password)
        return SignInError::WrongPassword;
    return SignInError::None;
}

void Service::signIn(const QString& userName, const QString& password)
{
    // m_SigningIn also blocks a second attempt while the first answer is still queued. The refusal
    // is not tied to a session, so it arrives either way.
    if (m_SignedIn || m_SigningIn) {
        post([this, userName] { emit signInFailed(userName, SignInError::AlreadySignedIn); }, false);
        return;
    }
    m_SigningIn = true;
    auto answer = [this, userName, password] {
        m_SigningIn = false;
        const SignInError error =
            m_Reachable ? checkCredentials(userName, password) : SignInError::ServerUnreachable;
        if (error != SignInError::None) {
            KIVO_LOG(LevelInfo) << "Simulated service: sign-in of " << userName << " refused ("
                                << int(error) << ")";
            emit signInFailed(userName, error);
            return;
        }
        // The session counter moves on, so session events posted under an earlier session are
        // dropped. The position map is marked stale because it belongs to one account.
        m_SignedIn = accountIndex(userName);
        contactsReordered();
        ++m_Session;
        KIVO_LOG(LevelInfo) << "Simulated service: " << userName << " signed in";
        emit signedIn(m_Accounts.at(*m_SignedIn).userName);
        // The mailbox tells what waits as soon as the session is there, as it does on
        // every change later.
        post([this] { announceWaitingMessages(); }, true);
    };
    // With no sign-in delay the answer arrives after the latency alone.
    if (m_SignInDelay == 0) {
        post(answer, false);
        return;
    }
    // The answer joins the queue once the delay is over, behind what came meanwhile.
    QTimer::singleShot(m_SignInDelay, this, [this, answer, generation = m_Generation] {
        // A load in between has already reset m_SigningIn and the accounts, so the stale answer is
        // dropped.
        if (generation == m_Generation)
            post(answer, false);
    });
}

void Service::signOut()
{
    if (!m_SignedIn) {
        KIVO_LOG(LevelDebug) << "Simulated service: sign-out without a session ignored";
        return;
    }
    // A session event: if the session has already ended by delivery, nothing happens twice.
    post([this] { endSession(QString()); }, true);
}

bool Service::answerCall(int callId)
{
    const auto found = m_Calls.constFind(callId);
    if (found == m_Calls.constEnd() || !found->incoming || found->state != CallState::Ringing) {
        KIVO_LOG(LevelWarning) << "Simulated service: no ringing call " << callId << " to answer";
        return false;
    }
    // The state is checked again at delivery, because the call may have ended or changed
    // meanwhile.
    postAnswer(callId);
    return true;
}

bool Service::endCall(int callId)
{
    if (!m_Calls.contains(callId)) {
        KIVO_LOG(LevelWarning) << "Simulated service: no call " << callId << " to end";
        return false;
    }
    postEnd(callId, CallEnd::HungUp);
    return true;
}

bool Service::sessionOpen(const char* request) const
{
    // The argument only labels the log line; a warning is logged only on refusal.
    if (!m_SignedIn)
        KIVO_LOG(LevelWarning) << "Simulated service: " << request << " without a session refused";
    return m_SignedIn.has_value();
}

void Service::postAnswer(int callId)
{
    post(
        [this, callId] {
            auto call = m_Calls.find(callId);
            if (call == m_Calls.end() || call->state != CallState::Ringing)
                return;
            call->state = CallState::Active;
            call->answered = QDateTime::currentDateTimeUtc();
            // The copy keeps what callUpdated carries the same even if a receiver changes or
            // removes the call in m_Calls.
            const Call answered = *call;
            emit callStateChanged(callId, CallState::Active);
            emit callUpdated(answered);
        },
        true);
}

void Service::postEnd(int callId, CallEnd reason)
{
    post([this, callId, reason] { endCall(callId, reason); }, true);
}

void Service::setOwnPresence(int presence)
{
    if (!m_SignedIn || !isPresence(presence)) {
        KIVO_LOG(LevelWarning) << "Simulated service: own presence " << presence << " refused";
        return;
    }
    post(
        [this, presence] {
            // Dereferencing is valid here because deliverNext drops session events that arrive
            // without a session.
            m_Accounts[*m_SignedIn].presence = presence;
            emit ownPresenceChanged(presence);
        },
        true);
}

std::optional<Account> Service::signedInAccount() const
{
    if (!m_SignedIn)
        return std::nullopt;
    return m_Accounts.at(*m_SignedIn);
}

QList<Contact> Service::contacts() const
{
    return m_SignedIn ? m_Accounts.at(*m_SignedIn).contacts : QList<Contact>();
}

std::optional<Contact> Service::contact(int contactId) const
{
    if (const Contact* found = findContact(contactId))
        return *found;
    return std::nullopt;
}

// m_ContactPositions maps an id to its index in the signed-in account's contacts and is rebuilt on
// the first lookup after it goes stale. With duplicate ids the later position wins. The returned
// pointer is valid only until that list changes.
const Contact* Service::findContact(int contactId) const
{
    if (!m_SignedIn)
        return nullptr;
    const QList<Contact>& contacts = m_Accounts.at(*m_SignedIn).contacts;
    if (!m_ContactPositionsValid) {
        m_ContactPositions.clear();
        m_ContactPositions.reserve(contacts.size());
        for (int position = 0; position < contacts.size(); ++position)
            m_ContactPositions.insert(contacts.at(position).id, position);
        m_ContactPositionsValid = true;
    }
    const int position = m_ContactPositions.value(contactId, -1);
    return position < 0 ? nullptr : &contacts.at(position);
}

Contact* Service::findContact(int contactId)
{
    // The list is detached here, once, so that the contact can be changed in place.
    if (!m_SignedIn || !static_cast<const Service*>(this)->findContact(contactId))
        return nullptr;
    // The value is present because the const lookup just found it.
    return &m_Accounts[*m_SignedIn].contacts[m_ContactPositions.value(contactId)];
}

// Call right after appending to the signed-in account's contacts. A stale map is left alone, since
// the next lookup rebuilds it anyway.
void Service::contactAppended()
{
    if (m_ContactPositionsValid && m_SignedIn) {
        const QList<Contact>& contacts = m_Accounts.at(*m_SignedIn).contacts;
        m_ContactPositions.insert(contacts.constLast().id, contacts.size() - 1);
    }
}

// Call whenever contacts are removed or reordered, or the signed-in account changes; otherwise
// findContact can return the wrong contact.
void Service::contactsReordered()
{
    m_ContactPositionsValid = false;
}

std::optional<Call> Service::call(int callId) const
{
    const auto found = m_Calls.constFind(callId);
    if (found == m_Calls.constEnd())
        return std::nullopt;
    return *found;
}

void Service::post(std::function<void()> event, bool sessionEvent)
{
    // A session event is pinned to the current session counter. The request trail current now is
    // stored and set up again while the event runs in deliverNext.
    enqueue({std::move(event), m_Generation, sessionEvent ? std::optional<quint64>(m_Session) : std::nullopt,
             m_Clock.elapsed() + m_Latency, LocalServer::RequestLog::trail()});
}

void Service::whenDelivered(std::function<void()> then)
{
    // Due at once: it still waits behind the events queued before it, and only for them.
    enqueue({std::move(then), std::nullopt, std::nullopt, m_Clock.elapsed(), LocalServer::RequestLog::trail()});
}

void Service::enqueue(Pending pending)
{
    m_Pending.enqueue(std::move(pending));
    // Each delivery takes the oldest event, so order holds whatever the timing. Without a
    // latency the event comes on the next turn of the event loop, as a queued call.
    if (m_Latency == 0)
        QMetaObject::invokeMethod(this, &Service::deliverNext, Qt::QueuedConnection);
    else if (!m_DeliveryTimer->isActive())
        m_DeliveryTimer->start(int(qMax<qint64>(0, m_Pending.head().due - m_Clock.elapsed())));
}

void Service::deliverDue()
{
    // Armed again at once: an event whose receiver runs a loop of its own (a message box)
    // lets the events due after it come meanwhile, as they would from a network.
    m_DeliveryTimer->start(0);
    // Stops at the first event not yet due, even if later ones are due, so order is kept.
    while (!m_Pending.isEmpty() && m_Pending.head().due <= m_Clock.elapsed())
        deliverNext();
    if (m_Pending.isEmpty())
        m_DeliveryTimer->stop();
    else
        m_DeliveryTimer->start(int(qMax<qint64>(0, m_Pending.head().due - m_Clock.elapsed())));
}

void Service::deliverNext()
{
    if (m_Pending.isEmpty())
        return;
    // Dequeued before the checks, so a dropped event is still used up.
    const Pending pending = m_Pending.dequeue();
    const LocalServer::RequestLog answering(pending.request);
    if (pending.generation && *pending.generation != m_Generation)
        return;
    if (pending.session && (!m_SignedIn || *pending.session != m_Session)) {
        KIVO_LOG(LevelDebug) << "Simulated service: event of an ended session dropped";
        return;
    }
    pending.event();
}

void Service::endSession(const QString& reason)
{
    // Held messages are archived and calls logged while m_SignedIn is still set, since logCall
    // does nothing without a session.
    archiveHeldMessages();
    // The ids are captured before the table is cleared, so the Ended signals can go out once all
    // state is consistent.
    const QList<int> callIds = m_Calls.keys();
    for (Call& call : m_Calls) {
        call.state = CallState::Ended;
        call.endReason = CallEnd::SessionEnded;
        logCall(call);
    }
    m_Calls.clear();
    m_Shares.clear();
    m_DownLinks.clear();
    m_NetworkDown = false;
    m_LinksDownWithNetwork.clear();
    // Parked calls and calls elsewhere are kept; only this session's state goes.
    m_SignedIn.reset();
    contactsReordered();
    KIVO_LOG(LevelInfo) << "Simulated service: signed out" << (reason.isEmpty() ? QString() : ": " + reason);
    // Signals come last, so receivers already see the signed-out state.
    for (int callId : callIds)
        emit callStateChanged(callId, CallState::Ended);
    emit signedOut(reason);
}

} // namespace Simulation
} // namespace Kivo
