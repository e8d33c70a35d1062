#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Kivo {
namespace Simulation {

// The answer to one typed command of the simulated service.
struct CommandAnswer
{
    bool ok = false;
    QString text;
    // Lines shown before the result (the command list of "help").
    QStringList details;
};

// What each typed command takes and what the user of the client then sees. The service checks
// a command's words against it; TelvarionSimulate answers "help" from it without a client.
struct CommandUsage
{
    const char* name;
    // What follows the name; "[...]" may be left out.
    const char* arguments;
    // What the user of the client then sees.
    const char* shows;
    int required;
    // The most words it takes; -1 when the last argument takes the rest of the line.
    int most;

    static const QList<CommandUsage>& all();
    // The command of that name, any case; null for none.
    static const CommandUsage* find(const QString& name);
    // "help [command]": every command, or the one named, with what it shows.
    static CommandAnswer help(const QStringList& words);
};

} // namespace Simulation
} // namespace Kivo
