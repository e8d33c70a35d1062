// The accounts' settings on the service's REST interface: supplementary services, Anywhere
// locations, simultaneous ring, the call-centre agent and presence rules. The server
// checks every change as a real one would and stores nothing it refuses.
#include <Kivo/Services/PresenceRulesData.h>
#include <Kivo/Simulation/Service.h>

#include "../kivo_log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace Kivo {
namespace Simulation {

namespace {

using Tesk::Core::Logging::LevelInfo;
using Tesk::Core::Logging::LevelWarning;

// The REST interface's error kind of a refusal by the server (Kivo::Vyx::VyxComponent::Error).
constexpr int ServerError = 5;

// What the server answers to a request it cannot carry out.
enum RefusalCode
{
    BadRequest = 400,
    Forbidden = 403,
    NotFound = 404,
    Conflict = 409
};

// Only digits count toward these bounds; punctuation does not. The whole text may be up to twice
// MaxDigits long, so with MaxDigits 30 a number may run to 60 characters.
constexpr int MinDigits = 2;
constexpr int MaxDigits = 30;
// Measured after any sip: prefix is removed.
constexpr int MaxAddressLength = 256;

// Supplementary services that forward calls to a number: the forwarding ones and remote office.
bool forwardsCalls(int id)
{
    // Only these ids keep a target when changed. Every other service has its target cleared before
    // storing.
    return (id >= 0 && id <= 4) || id == 19;
}

// Control and format characters, such as a zero-width or direction mark, make a number or address
// unusable.
bool hasControlCharacters(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

// Reads a value of the account data; anything of the wrong type spoils the entry.
struct Reader
{
    // Held by reference, so a Reader must not outlive the object it reads.
    const QJsonObject& object;
    // Keeps the latest problem found. Every read still returns a value, so the read functions take
    // all fields first and check problem once.
    QString problem;

    // A missing key gives an empty string. A value of the wrong type records a problem, and the
    // entry is then discarded.
    QString text(const char* key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return QString();
        if (!value.isString())
            problem = QStringLiteral("%1 is not text").arg(QLatin1String(key));
        return value.toString().trimmed();
    }
    // A missing key gives byDefault. A value of the wrong type records a problem.
    bool flag(const char* key, bool byDefault = false)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return byDefault;
        if (!value.isBool())
            problem = QStringLiteral("%1 is not true or false").arg(QLatin1String(key));
        return value.toBool();
    }
    // Only JSON numbers pass the type check. A missing key gives byDefault.
    int number(const char* key, int byDefault)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return byDefault;
        if (!value.isDouble())
            problem = QStringLiteral("%1 is not a number").arg(QLatin1String(key));
        return value.toInt(byDefault);
    }
};

// The objects of `array`, each turned into an entry by `read`; an entry that is not an
// object or that `read` finds fault with is left out with a log line.
template <typename Record, typename Read>
QList<Record> readEntries(const QString& owner, const char* part, const QJsonValue& array, Read read)
{
    // A value that is not an array gives an empty list, because toArray returns an empty array.
    // `read` signals a good entry by returning an empty string.
    QList<Record> entries;
    for (const QJsonValue& value : array.toArray()) {
        Record record;
        QString problem = value.isObject() ? QString() : QStringLiteral("it is not an object");
        if (problem.isEmpty())
            problem = read(value.toObject(), record);
        if (!problem.isEmpty()) {
            KIVO_LOG(LevelWarning) << "Simulated service: " << part << " entry of " << owner << " ignored: " << problem;
            continue;
        }
        entries.append(record);
    }
    return entries;
}

// A missing id reads as -1 and is refused as no such service, since ids run from 0 to 19. An empty
// target is fine here; whether an active forwarding needs one is checked only when it is changed.
QString readSupplementary(const QJsonObject& object, SupplementaryServiceRecord& record)
{
    Reader reader{object, {}};
    record.id = reader.number("id", -1);
    record.active = reader.flag("active");
    record.target = reader.text("target");
    if (!reader.problem.isEmpty())
        return reader.problem;
    if (record.id < 0 || record.id > 19)
        return QStringLiteral("no such service");
    if (!record.target.isEmpty() && !isDialableNumber(record.target))
        return QStringLiteral("the target is not a number");
    return QString();
}

// A type problem is reported before the number check. Unlike a supplementary target, the number is
// required here, since an empty one fails isDialableNumber.
QString readAnywhereLocation(const QJsonObject& object, AnywhereLocationRecord& record)
{
    Reader reader{object, {}};
    record.number = reader.text("number");
    record.description = reader.text("description");
    record.active = reader.flag("active");
    record.diversionInhibitor = reader.flag("diversionInhibitor");
    record.answerConfirmation = reader.flag("answerConfirmation");
    record.callControl = reader.flag("callControl");
    record.criteriaActive = reader.flag("criteriaActive");
    if (reader.problem.isEmpty() && !isDialableNumber(record.number))
        return QStringLiteral("the number is not a number");
    return reader.problem;
}

// A ring location takes either a dialable number or a SIP address, as isRingTarget decides.
QString readRingLocation(const QJsonObject& object, SimultaneousRingLocationRecord& record)
{
    Reader reader{object, {}};
    record.number = reader.text("number");
    record.answerConfirmation = reader.flag("answerConfirmation");
    if (reader.problem.isEmpty() && !isRingTarget(record.number))
        return QStringLiteral("the number is neither a number nor a SIP address");
    return reader.problem;
}

QString readQueue(const QJsonObject& object, AgentQueueRecord& record)
{
    Reader reader{object, {}};
    record.serviceUserId = reader.text("id");
    record.name = reader.text("name");
    record.number = reader.text("number");
    // A queue can be left unless the data sets logOffAllowed to false.
    record.logOffAllowed = reader.flag("logOffAllowed", true);
    record.joined = reader.flag("joined");
    if (reader.problem.isEmpty() && record.serviceUserId.isEmpty())
        return QStringLiteral("the queue has no id");
    return reader.problem;
}

// State and action both default to 0 and must be known values: the state per PresenceRulesData and
// the action from 0 to 2. Action 1 needs a dialable param. For other actions the param is kept as
// read here, though a change clears it.
QString readRule(const QJsonObject& object, PresenceRuleRecord& record)
{
    Reader reader{object, {}};
    record.state = reader.number("state", 0);
    record.action = reader.number("action", 0);
    record.param = reader.text("param");
    if (!reader.problem.isEmpty())
        return reader.problem;
    if (!Services::PresenceRulesData::isState(record.state) || record.action < 0 || record.action > 2)
        return QStringLiteral("no such state or action");
    if (record.action == 1 && !isDialableNumber(record.param))
        return QStringLiteral("the forwarding number is not a number");
    return QString();
}

// Unlike the list readers, a fault in the agent's own fields or codes drops the whole agent,
// logged here. Faulty queues are only left out one at a time.
std::optional<CallCenterAgentRecord> readAgent(const QString& owner, const QJsonObject& object)
{
    CallCenterAgentRecord agent;
    Reader reader{object, {}};
    agent.basic = reader.flag("basic");
    agent.codesRequired = reader.flag("codesRequired");
    agent.state = reader.number("state", 0);
    agent.unavailableCode = reader.text("unavailableCode");
    agent.defaultReason = reader.text("defaultReason");
    const QJsonObject codes = object.value(QStringLiteral("unavailableCodes")).toObject();
    // Keys and texts are trimmed. One code that is not text spoils the agent even if the others
    // are fine.
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        if (it.value().isString())
            agent.unavailableCodes.insert(it.key().trimmed(), it.value().toString().trimmed());
        else
            reader.problem = QStringLiteral("an unavailable code has no text");
    }
    if (reader.problem.isEmpty() && (agent.state < 0 || agent.state > 4))
        reader.problem = QStringLiteral("no such ACD state");
    if (!reader.problem.isEmpty()) {
        KIVO_LOG(LevelWarning) << "Simulated service: call-centre agent of " << owner << " ignored: " << reader.problem;
        return std::nullopt;
    }
    agent.queues = readEntries<AgentQueueRecord>(owner, "queue", object.value(QStringLiteral("queues")), readQueue);
    return agent;
}

// Each part is optional. A part that is missing or of the wrong kind stays unset, and the matching
// request later answers NotFound. An empty array still sets the part, to an empty list.
AccountServices readServices(const QString& owner, const QJsonObject& services)
{
    AccountServices read;
    const QJsonValue supplementary = services.value(QStringLiteral("supplementary"));
    if (supplementary.isArray())
        read.supplementary =
            readEntries<SupplementaryServiceRecord>(owner, "supplementary service", supplementary, readSupplementary);
    const QJsonValue anywhere = services.value(QStringLiteral("anywhere"));
    if (anywhere.isObject()) {
        const QJsonObject object = anywhere.toObject();
        AnywhereRecord record;
        // alertAll, active and doNotRingOnCall read as false when missing or not a bool, without
        // any complaint.
        record.alertAll = object.value(QStringLiteral("alertAll")).toBool();
        record.locations = readEntries<AnywhereLocationRecord>(owner, "Anywhere location",
                                                               object.value(QStringLiteral("locations")),
                                                               readAnywhereLocation);
        read.anywhere = record;
    }
    const QJsonValue ring = services.value(QStringLiteral("simultaneousRing"));
    if (ring.isObject()) {
        const QJsonObject object = ring.toObject();
        SimultaneousRingRecord record;
        record.active = object.value(QStringLiteral("active")).toBool();
        record.doNotRingOnCall = object.value(QStringLiteral("doNotRingOnCall")).toBool();
        // Locations beyond MaxLocations are dropped from the end instead of spoiling the part.
        record.locations = readEntries<SimultaneousRingLocationRecord>(
                               owner, "simultaneous-ring location", object.value(QStringLiteral("locations")),
                               readRingLocation)
                               .mid(0, SimultaneousRingRecord::MaxLocations);
        read.simultaneousRing = record;
    }
    const QJsonValue agent = services.value(QStringLiteral("callCenterAgent"));
    if (agent.isObject())
        read.agent = readAgent(owner, agent.toObject());
    const QJsonValue rules = services.value(QStringLiteral("presenceRules"));
    if (rules.isArray())
        read.presenceRules = readEntries<PresenceRuleRecord>(owner, "presence rule", rules, readRule);
    return read;
}

// QChar::isDigit counts any Unicode decimal digit. isDialableNumber lets only ASCII digits through
// before calling this.
int digitCount(const QString& text)
{
    int digits = 0;
    for (const QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    return digits;
}

} // namespace

// Accepts ASCII digits, the characters in Punctuation, and a plus only as the first character,
// with MinDigits to MaxDigits digits. For example, +49 (30) 123-45 has 9 digits and passes. 12+3
// fails because of the inner plus, and 5 fails with one digit.
bool isDialableNumber(const QString& number)
{
    const QString trimmed = number.trimmed();
    // The length cap bounds the text before the per-character loop runs.
    if (trimmed.isEmpty() || trimmed.size() > MaxDigits * 2 || hasControlCharacters(trimmed))
        return false;
    static const QString Punctuation = QStringLiteral(" -()*#");
    for (int i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool allowed = (c >= '0' && c <= '9') || Punctuation.contains(c) || (c == '+' && i == 0);
        if (!allowed)
            return false;
    }
    const int digits = digitCount(trimmed);
    return digits >= MinDigits && digits <= MaxDigits;
}

// Falls back to a SIP address check. An optional sip: prefix in any case is dropped, then the
// address needs exactly one @ with text on both sides and no spaces, angle brackets or double
// quotes. For example, sip:ann@host passes, while @host, ann@ and a@b@c fail.
bool isRingTarget(const QString& target)
{
    if (isDialableNumber(target))
        return true;
    QString address = target.trimmed();
    if (address.startsWith(QStringLiteral("sip:"), Qt::CaseInsensitive))
        address = address.mid(4);
    if (address.isEmpty() || address.size() > MaxAddressLength || hasControlCharacters(address))
        return false;
    const int at = address.indexOf('@');
    if (at <= 0 || at != address.lastIndexOf('@') || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        if (c.isSpace() || c == '<' || c == '>' || c == '"')
            return false;
    }
    return true;
}

// Replaces every account's settings and drops every failure still queued for later requests. Keys
// are lower-cased owners, as servicesOf and ownServices look them up. A services value that is not
// an object is logged and skipped; a missing one is skipped silently.
void Service::loadServiceSettings(const QByteArray& json)
{
    m_ServiceSettings.clear();
    m_DueFailures.clear();
    const QJsonArray accounts = QJsonDocument::fromJson(json).object().value(QStringLiteral("accounts")).toArray();
    for (const QJsonValue& entry : accounts) {
        const QJsonObject account = entry.toObject();
        const QJsonValue services = account.value(QStringLiteral("services"));
        const QString owner = account.value(QStringLiteral("user")).toString().trimmed();
        if (services.isUndefined())
            continue;
        if (!services.isObject()) {
            KIVO_LOG(LevelWarning) << "Simulated service: services of " << owner << " ignored: not an object";
            continue;
        }
        m_ServiceSettings.insert(owner.toLower(), readServices(owner, services.toObject()));
    }
}

// An unknown user gets a default AccountServices with every part unset.
AccountServices Service::servicesOf(const QString& userName) const
{
    return m_ServiceSettings.value(userName.trimmed().toLower());
}

// operator[] inserts an empty entry for a signed-in user without settings, so requests then find
// every part unset.
AccountServices& Service::ownServices()
{
    return m_ServiceSettings[ownKey()];
}

// Gives each request its id at once and answers in a posted step. If a failure is queued for this
// kind, the oldest one is taken and reported through serviceRequestFailed, and answer is not run.
// For example, two queued failures make the next two requests of that kind fail and the third go
// through. Returns 0 when no session is open.
int Service::postServiceRequest(ServiceRequest kind, const char* name, std::function<void(int)> answer)
{
    if (!sessionOpen(name))
        return 0;
    const int requestId = m_NextServiceRequest++;
    // operator[] creates an empty queue for a kind not seen before.
    QQueue<ServiceFailure>& due = m_DueFailures[int(kind)];
    if (!due.isEmpty()) {
        const ServiceFailure failure = due.dequeue();
        KIVO_LOG(LevelInfo) << "Simulated service: " << name << " " << requestId << " fails as asked";
        post([this, requestId, failure] { emit serviceRequestFailed(requestId, failure); }, true);
        return requestId;
    }
    post([answer, requestId] { answer(requestId); }, true);
    return requestId;
}

// Takes the oldest queued failure of a kind without going through postServiceRequest. failure may
// be null to drop it unseen. When none is queued, it returns false and leaves failure as it was.
bool Service::takeDueFailure(ServiceRequest kind, ServiceFailure* failure)
{
    QQueue<ServiceFailure>& due = m_DueFailures[int(kind)];
    if (due.isEmpty())
        return false;
    const ServiceFailure taken = due.dequeue();
    if (failure)
        *failure = taken;
    return true;
}

// Emits directly from the step that calls it, tagged with ServerError and the given code.
void Service::refuseRequest(int requestId, int code, const QString& message)
{
    KIVO_LOG(LevelInfo) << "Simulated service: request " << requestId << " refused: " << code << " " << message;
    emit serviceRequestFailed(requestId, ServiceFailure{ServerError, code, message});
}

int Service::requestSupplementaryServices()
{
    // Answers from a copy taken when the step runs. Read requests never change the stored
    // settings.
    return postServiceRequest(ServiceRequest::SupplementaryServices, "supplementary services request", [this](int id) {
        const auto services = ownServices().supplementary;
        if (!services) {
            refuseRequest(id, NotFound, QStringLiteral("The account has no supplementary services"));
            return;
        }
        emit supplementaryServicesReceived(id, *services);
    });
}

int Service::requestSupplementaryServiceChange(const SupplementaryServiceRecord& service)
{
    // Only a service the account already has can be changed. The stored record is then replaced
    // whole by the request, after its target is cleaned up.
    return postServiceRequest(
        ServiceRequest::SupplementaryServiceChange, "supplementary service change", [this, service](int id) {
            auto& services = ownServices().supplementary;
            SupplementaryServiceRecord* stored = nullptr;
            if (services) {
                auto found = std::find_if(services->begin(), services->end(),
                                          [&service](const SupplementaryServiceRecord& record) { return record.id == service.id; });
                stored = found == services->end() ? nullptr : &*found;
            }
            if (!stored) {
                refuseRequest(id, NotFound, QStringLiteral("The account has no such service"));
                return;
            }
            // Services that do not forward calls always store an empty target. Forwarding ones
            // need a dialable target, and an active one needs a target at all. For example, id 2
            // active with an empty target fails with the required-number refusal, while id 5 with
            // a target is stored with it cleared.
            SupplementaryServiceRecord changed = service;
            changed.target = service.target.trimmed();
            if (!forwardsCalls(service.id))
                changed.target.clear();
            else if (!changed.target.isEmpty() && !isDialableNumber(changed.target)) {
                refuseRequest(id, BadRequest, QStringLiteral("Invalid phone number"));
                return;
            } else if (changed.active && changed.target.isEmpty()) {
                refuseRequest(id, BadRequest, QStringLiteral("A phone number is required"));
                return;
            }
            *stored = changed;
            emit supplementaryServiceChanged(id, changed);
        });
}

int Service::requestAnywhere()
{
    return postServiceRequest(ServiceRequest::Anywhere, "Anywhere request", [this](int id) {
        const auto anywhere = ownServices().anywhere;
        if (!anywhere) {
            refuseRequest(id, NotFound, QStringLiteral("The account has no Anywhere service"));
            return;
        }
        emit anywhereReceived(id, *anywhere);
    });
}

int Service::requestAnywhereChange(const AnywhereRecord& anywhere)
{
    // The whole record, alertAll and locations, replaces the stored one only after every location
    // passes. One bad or repeated number refuses the request and changes nothing.
    return postServiceRequest(ServiceRequest::AnywhereChange, "Anywhere change", [this, anywhere](int id) {
        auto& stored = ownServices().anywhere;
        if (!stored) {
            refuseRequest(id, NotFound, QStringLiteral("The account has no Anywhere service"));
            return;
        }
        AnywhereRecord changed = anywhere;
        QSet<QString> numbers;
        for (AnywhereLocationRecord& location : changed.locations) {
            location.number = location.number.trimmed();
            if (!isDialableNumber(location.number)) {
                refuseRequest(id, BadRequest, QStringLiteral("Invalid phone number"));
                return;
            }
            // Duplicates are compared after trimming but otherwise exactly, so 123 and 1 23 count
            // as different locations.
            if (numbers.contains(location.number)) {
                refuseRequest(id, Conflict, QStringLiteral("The location already exists"));
                return;
            }
            numbers.insert(location.number);
        }
        // A change is answered through anywhereReceived, carrying the stored result.
        stored = changed;
        emit anywhereReceived(id, changed);
    });
}

int Service::requestSimultaneousRing()
{
    return postServiceRequest(ServiceRequest::SimultaneousRing, "simultaneous ring request", [this](int id) {
        const auto ring = ownServices().simultaneousRing;
        if (!ring) {
            refuseRequest(id, NotFound, QStringLiteral("The account has no simultaneous ring service"));
            return;
        }
        emit simultaneousRingReceived(id, *ring);
    });
}

int Service::requestSimultaneousRingChange(const SimultaneousRingRecord& ring)
{
    return postServiceRequest(ServiceRequest::SimultaneousRingChange, "simultaneous ring change", [this, ring](int id) {
        auto& stored = ownServices().simultaneousRing;
        if (!stored) {
            refuseRequest(id, NotFound, QStringLiteral("The account has no simultaneous ring service"));
            return;
        }
        // Too many locations is refused here, whereas loading keeps the first MaxLocations.
        if (ring.locations.size() > SimultaneousRingRecord::MaxLocations) {
            refuseRequest(id, BadRequest, QStringLiteral("At most 10 locations can ring"));
            return;
        }
        // Each number is trimmed and must be a dialable number or a SIP address. One bad entry
        // refuses all, leaving the stored record as it was.
        SimultaneousRingRecord changed = ring;
        for (SimultaneousRingLocationRecord& location : changed.locations) {
            location.number = location.number.trimmed();
            if (!isRingTarget(location.number)) {
                refuseRequest(id, BadRequest, QStringLiteral("Invalid phone number or SIP URI"));
                return;
            }
        }
        stored = changed;
        emit simultaneousRingReceived(id, changed);
    });
}

int Service::requestCallCenterAgent()
{
    return postServiceRequest(ServiceRequest::CallCenterAgent, "call-centre agent request", [this](int id) {
        // Answers with a copy. The names are cleared only in the answer; the stored queues keep
        // them for the name look-up.
        const auto agent = ownServices().agent;
        if (!agent) {
            refuseRequest(id, NotFound, QStringLiteral("The account is no call-centre agent"));
            return;
        }
        // The queues' names come with a look-up of their own.
        CallCenterAgentRecord answer = *agent;
        for (AgentQueueRecord& queue : answer.queues)
            queue.name.clear();
        emit callCenterAgentReceived(id, answer);
    });
}

int Service::requestCallCenterQueueName(const QString& serviceUserId)
{
    // Matches the queue id exactly, case included. An account that is no agent also gets NotFound.
    return postServiceRequest(ServiceRequest::CallCenterQueueName, "queue name request", [this, serviceUserId](int id) {
        const auto agent = ownServices().agent;
        for (const AgentQueueRecord& queue : agent ? agent->queues : QList<AgentQueueRecord>()) {
            if (queue.serviceUserId == serviceUserId) {
                emit callCenterQueueNameReceived(id, serviceUserId, queue.name);
                return;
            }
        }
        refuseRequest(id, NotFound, QStringLiteral("No such queue"));
    });
}

// A state of -1 leaves the state and code alone and changes only queues. Every check works on a
// copy that is stored only when all of them pass, so a refused request changes nothing.
int Service::requestCallCenterAgentChange(int state, const QString& reason, const QList<AgentQueueRecord>& queues)
{
    return postServiceRequest(
        ServiceRequest::CallCenterAgentChange, "call-centre agent change", [this, state, reason, queues](int id) {
            auto& agent = ownServices().agent;
            if (!agent) {
                refuseRequest(id, NotFound, QStringLiteral("The account is no call-centre agent"));
                return;
            }
            CallCenterAgentRecord changed = *agent;
            if (state != -1) {
                // A basic agent cannot set a state at all; states run from 0 to 4.
                if (state < 0 || state > 4 || changed.basic) {
                    refuseRequest(id, BadRequest, QStringLiteral("Invalid ACD state"));
                    return;
                }
                const bool unavailable = state == CallCenterAgentRecord::Unavailable;
                // A reason is accepted only with the Unavailable state and only if it is a known
                // code key. Any other state given with a reason is refused.
                if (!reason.isEmpty() && (!unavailable || !changed.unavailableCodes.contains(reason))) {
                    refuseRequest(id, BadRequest, QStringLiteral("Unknown unavailable code"));
                    return;
                }
                if (unavailable && reason.isEmpty() && changed.codesRequired) {
                    refuseRequest(id, BadRequest, QStringLiteral("An unavailable code is required"));
                    return;
                }
                changed.state = state;
                // Any state other than Unavailable clears the stored code.
                changed.unavailableCode = unavailable ? reason : QString();
            }
            // Queues not named keep their joined flag. A named queue takes the wanted flag, and
            // leaving is refused only when the stored queue forbids logging off. Joining is never
            // refused.
            for (const AgentQueueRecord& wanted : queues) {
                auto queue = std::find_if(changed.queues.begin(), changed.queues.end(),
                                          [&wanted](const AgentQueueRecord& q) { return q.serviceUserId == wanted.serviceUserId; });
                if (queue == changed.queues.end()) {
                    refuseRequest(id, NotFound, QStringLiteral("No such queue"));
                    return;
                }
                if (queue->joined && !wanted.joined && !queue->logOffAllowed) {
                    refuseRequest(id, Forbidden, QStringLiteral("Leaving this queue is not allowed"));
                    return;
                }
                queue->joined = wanted.joined;
            }
            agent = changed;
            emit callCenterAgentReceived(id, changed);
        });
}

int Service::requestPresenceRules()
{
    return postServiceRequest(ServiceRequest::PresenceRules, "presence rules request", [this](int id) {
        const auto rules = ownServices().presenceRules;
        if (!rules) {
            refuseRequest(id, NotFound, QStringLiteral("The account has no presence rules"));
            return;
        }
        emit presenceRulesReceived(id, *rules);
    });
}

int Service::requestPresenceRulesChange(const QList<PresenceRuleRecord>& rules)
{
    // Replaces all rules at once. Each state may appear only once, and one bad rule refuses the
    // whole list. An empty list is accepted and clears the stored rules.
    return postServiceRequest(ServiceRequest::PresenceRulesChange, "presence rules change", [this, rules](int id) {
        auto& stored = ownServices().presenceRules;
        if (!stored) {
            refuseRequest(id, NotFound, QStringLiteral("The account has no presence rules"));
            return;
        }
        QList<PresenceRuleRecord> changed;
        QSet<int> states;
        for (PresenceRuleRecord rule : rules) {
            // The param is kept, trimmed, only for action 1. For other actions it is cleared, so
            // what is stored and emitted carries no leftover number.
            rule.param = rule.action == 1 ? rule.param.trimmed() : QString();
            if (!Services::PresenceRulesData::isState(rule.state) || rule.action < 0 || rule.action > 2
                || states.contains(rule.state)) {
                refuseRequest(id, BadRequest, QStringLiteral("Invalid presence rule"));
                return;
            }
            if (rule.action == 1 && !isDialableNumber(rule.param)) {
                refuseRequest(id, BadRequest, QStringLiteral("Invalid phone number"));
                return;
            }
            states.insert(rule.state);
            changed.append(rule);
        }
        stored = changed;
        emit presenceRulesReceived(id, changed);
    });
}

} // namespace Simulation
} // namespace Kivo
