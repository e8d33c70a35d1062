/*
 * A list model of presence rules with one PresenceRule per state from PresenceRulesData::states(),
 * each wrapping a record of state, action and param. setStored takes the saved records, fills in a
 * default record for any state not given, and either rebuilds the rows or resets the existing ones
 * in place. Edits through a rule emit ruleChanged, which the model turns into dataChanged for that
 * row plus a revision bump. rollbackInvalidData puts an invalid rule back to its stored record,
 * and records() reads out the current edits.
 */
#include <Kivo/Services/PresenceRulesData.h>
#include <Kivo/Services/PresenceRulesModel.h>

namespace Kivo {
namespace Services {

PresenceRule::PresenceRule(const Simulation::PresenceRuleRecord& record, QObject* parent)
    : QObject(parent)
    , m_Record(record)
{
}

bool PresenceRule::isValid() const
{
    // NoRule and SilentAlert need no parameter; ForwardTo is valid only with a dialable number,
    // and any other action is invalid.
    if (m_Record.action == NoRule || m_Record.action == SilentAlert)
        return true;
    return m_Record.action == ForwardTo && Simulation::isDialableNumber(m_Record.param);
}

void PresenceRule::setAction(int action)
{
    // Actions outside NoRule to SilentAlert are ignored silently, with no signal.
    if (action == m_Record.action || action < NoRule || action > SilentAlert)
        return;
    m_Record.action = action;
    emit ruleChanged();
}

void PresenceRule::setParam(const QString& param)
{
    if (param == m_Record.param)
        return;
    m_Record.param = param;
    emit ruleChanged();
}

void PresenceRule::reset(const Simulation::PresenceRuleRecord& record)
{
    if (record == m_Record)
        return;
    m_Record = record;
    emit ruleChanged();
}

PresenceRulesModel::PresenceRulesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int PresenceRulesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Rules.size();
}

QVariant PresenceRulesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rules.size())
        return QVariant();
    const PresenceRule* rule = m_Rules.at(index.row());
    switch (role) {
    case StateRole:
        return rule->state();
    case ActionRole:
        return rule->action();
    case ParamRole:
        return rule->param();
    case RuleRole:
        // Hands out the rule object itself so a view can edit it; the model stays its parent and
        // owner.
        return QVariant::fromValue<QObject*>(m_Rules.at(index.row()));
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> PresenceRulesModel::roleNames() const
{
    return {{StateRole, "state"}, {ActionRole, "action"}, {ParamRole, "param"}, {RuleRole, "rule"}};
}

QObject* PresenceRulesModel::get(int row) const
{
    // value() gives null for a row out of range.
    return m_Rules.value(row);
}

bool PresenceRulesModel::hasActions() const
{
    // An empty model reports false, as does a model with any invalid rule.
    if (m_Rules.isEmpty())
        return false;
    for (const PresenceRule* rule : m_Rules) {
        if (!rule->isValid())
            return false;
    }
    return true;
}

bool PresenceRulesModel::rollbackInvalidData(int row)
{
    PresenceRule* rule = m_Rules.value(row);
    // Only an invalid rule is put back; the return value tells whether a reset happened.
    if (!rule || rule->isValid())
        return false;
    rule->reset(m_Stored.value(row));
    return true;
}

QList<Simulation::PresenceRuleRecord> PresenceRulesModel::records() const
{
    QList<Simulation::PresenceRuleRecord> records;
    for (const PresenceRule* rule : m_Rules)
        records.append(rule->record());
    return records;
}

void PresenceRulesModel::setStored(const QList<Simulation::PresenceRuleRecord>& stored)
{
    QList<Simulation::PresenceRuleRecord> rules;
    for (const int state : PresenceRulesData::states()) {
        Simulation::PresenceRuleRecord rule;
        rule.state = state;
        for (const Simulation::PresenceRuleRecord& given : stored) {
            // When several records share a state the last one wins; records for states outside
            // states() are dropped.
            if (given.state == state)
                rule = given;
        }
        rules.append(rule);
    }
    m_Stored = rules;
    // rules always has one entry per state, so the sizes differ only while m_Rules is still empty,
    // and the rows are built once.
    if (m_Rules.size() != rules.size()) {
        beginResetModel();
        qDeleteAll(m_Rules);
        m_Rules.clear();
        for (const Simulation::PresenceRuleRecord& rule : rules) {
            auto* item = new PresenceRule(rule, this);
            connect(item, &PresenceRule::ruleChanged, this, [this, item] {
                // The row is looked up when the signal fires, not captured when the rule is
                // created.
                const int row = m_Rules.indexOf(item);
                emit dataChanged(index(row), index(row));
                changed();
            });
            m_Rules.append(item);
        }
        endResetModel();
    } else {
        // Each rule whose record differs emits ruleChanged and bumps the revision; the call below
        // bumps it once more in any case.
        for (int row = 0; row < rules.size(); ++row)
            m_Rules.at(row)->reset(rules.at(row));
    }
    changed();
}

void PresenceRulesModel::changed()
{
    // The counter lets observers notice any change to the rules, including edits of single fields.
    ++m_Revision;
    emit revisionChanged();
}

} // namespace Services
} // namespace Kivo
