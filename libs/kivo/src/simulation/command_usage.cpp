// The typed commands of the simulated service as their user reads them, from the rows of the
// table that the service runs them by (commands.cpp): TelvarionSimulate lists them without a
// client.
#include <Kivo/Simulation/CommandUsage.h>

namespace Kivo {
namespace Simulation {

const QList<CommandUsage>& CommandUsage::all()
{
    static const QList<CommandUsage> commands{
#define SIMULATION_COMMAND(name, arguments, shows, required, most, member) {name, arguments, shows, required, most},
#include "command_table.inc"
#undef SIMULATION_COMMAND
    };
    return commands;
}

const CommandUsage* CommandUsage::find(const QString& name)
{
    for (const CommandUsage& command : all()) {
        if (name.compare(QLatin1String(command.name), Qt::CaseInsensitive) == 0)
            return &command;
    }
    return nullptr;
}

CommandAnswer CommandUsage::help(const QStringList& words)
{
    CommandAnswer answer{true, QStringLiteral("%1 commands").arg(all().size()), {}};
    for (const CommandUsage& command : all()) {
        if (!words.isEmpty() && words.first().compare(QLatin1String(command.name), Qt::CaseInsensitive) != 0)
            continue;
        answer.details.append(QStringLiteral("%1 %2").arg(QLatin1String(command.name), QLatin1String(command.arguments))
                                  .trimmed());
        answer.details.append(QStringLiteral("    => %1").arg(QLatin1String(command.shows)));
    }
    if (answer.details.isEmpty())
        return {false, QStringLiteral("unknown command \"%1\"").arg(words.first().left(40)), {}};
    if (!words.isEmpty())
        answer.text = QStringLiteral("usage of %1").arg(words.first().toLower());
    return answer;
}

} // namespace Simulation
} // namespace Kivo
