/*
 * Holds a set of named media parameters fixed by the table given at construction. Counters are
 * computed from the time since construction, while switches and levels keep values that set()
 * changes only after checking them. value() and set() both look names up in the table, and set()
 * reports problems as text, with an empty string meaning the value was taken.
 */
#include <Kivo/MediaEngine/MediaParameters.h>

#include <cmath>

namespace Kivo {
namespace MediaEngine {

MediaParameters::MediaParameters(const QList<MediaParameter>& table, QObject* parent)
    : QObject(parent)
{
    for (const MediaParameter& parameter : table) {
        // A name given twice keeps its last entry here but appears twice in m_Order.
        m_Table.insert(parameter.name, parameter);
        m_Order.append(parameter.name);
        m_Values.insert(parameter.name, parameter.initial);
    }
    // Every counter is measured from this moment, so all of them start at zero with the object.
    m_Running.start();
}

QVariant MediaParameters::value(const QString& name) const
{
    const auto found = m_Table.constFind(name);
    if (found == m_Table.constEnd())
        return QVariant();
    // For example, perSecond 2.5 after 1500 ms gives floor(3.75) = 3; a counter's initial value is
    // never read.
    if (found->kind == MediaParameter::Counter)
        return qint64(std::floor(found->perSecond * m_Running.elapsed() / 1000.0));
    return m_Values.value(name);
}

QString MediaParameters::set(const QString& name, const QVariant& value)
{
    const auto found = m_Table.constFind(name);
    if (found == m_Table.constEnd())
        return QStringLiteral("%1: no such parameter").arg(name);
    switch (found->kind) {
    case MediaParameter::Switch:
        if (!value.canConvert<bool>())
            return QStringLiteral("%1: not on or off").arg(name);
        m_Values.insert(name, value.toBool());
        break;
    case MediaParameter::Level: {
        bool number = false;
        // Text such as " 12 " is accepted, while "12.5" or "abc" fails.
        const int level = value.toString().trimmed().toInt(&number);
        if (!number)
            return QStringLiteral("%1: \"%2\" is not a whole number").arg(name, value.toString().left(40));
        if (level < found->minimum || level > found->maximum)
            return QStringLiteral("%1: %2 is out of range %3 to %4").arg(name).arg(level).arg(found->minimum).arg(found->maximum);
        m_Values.insert(name, level);
        break;
    }
    default:
        return QStringLiteral("%1 cannot be changed").arg(name);
    }
    return QString();
}

} // namespace MediaEngine
} // namespace Kivo
