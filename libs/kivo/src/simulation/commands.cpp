// The typed commands of the simulated service: the line, its words, and the people it names.
// What each command injects lives in commands_events.cpp.
#include <Kivo/Simulation/Commands.h>
#include <Kivo/Simulation/CommandLine.h>
#include <Kivo/Simulation/Service.h>

#include "party.h"

namespace Kivo {
namespace Simulation {

// What a command does; what it takes is its CommandUsage, from the same row of the table.
struct Commands::Command
{
    // run compares this name with the lowercased first word, so only a lowercase name in the table
    // can ever be reached.
    const char* name;
    // A member of Commands, called on the instance with the words after the command name.
    std::function<Answer(Commands&, const Words&)> run;
};

namespace {

Commands::Answer failed(const QString& text)
{
    return {false, text, {}};
}

} // namespace

Commands::Commands(Service& service)
    : m_Service(service)
    , m_Control(service)
{
}

// Built once from the same X-macro rows as CommandUsage::all, so both lists hold the same commands
// in the same order.
const QList<Commands::Command>& Commands::table()
{
    static const QList<Command> commands{
#define SIMULATION_COMMAND(name, arguments, shows, required, most, member) {name, &Commands::member},
#include "command_table.inc"
#undef SIMULATION_COMMAND
    };
    return commands;
}

// Rejects a line with control characters, an unclosed quote or no words at all. It then matches
// the first word without regard to case and checks the remaining word count against the usage row.
// A most below 0 means no upper limit, and a command with required 1 and most 2 that gets 3 words
// answers with its usage.
Commands::Answer Commands::run(const QString& line)
{
    if (CommandLine::hasControlCharacters(line))
        return failed(QStringLiteral("the line holds control characters"));
    QString problem;
    const std::optional<Words> split = CommandLine::split(line, &problem);
    if (!split)
        return failed(problem);
    Words words = *split;
    if (words.isEmpty())
        return failed(QStringLiteral("no command: \"help\" lists them"));
    const QString name = words.takeFirst().toLower();
    const CommandUsage* usage = CommandUsage::find(name);
    for (const Command& command : table()) {
        // A name with no usage row matches no entry, and the loop falls through to "unknown
        // command".
        if (!usage || name != QLatin1String(command.name))
            continue;
        if (words.size() < usage->required || (usage->most >= 0 && words.size() > usage->most))
            return failed(QStringLiteral("usage: %1 %2").arg(QLatin1String(usage->name), QLatin1String(usage->arguments))
                              .trimmed());
        return command.run(*this, words);
    }
    return failed(QStringLiteral("unknown command \"%1\": \"help\" lists them").arg(name.left(40)));
}

// Tries three ways of matching in turn, from exact to loose: full address or number, full name,
// then the part of the address before @ or the first name. The first way that matches exactly one
// contact decides. When a way matches several contacts it is an error, and no looser way is tried.
// The problem text is set only when nothing is returned.
std::optional<Contact> Commands::contact(const QString& who, QString* problem) const
{
    if (!m_Service.isSignedIn()) {
        *problem = QStringLiteral("nobody is signed in to the client");
        return std::nullopt;
    }
    const QList<Contact> contacts = m_Service.contacts();
    const auto same = [&who](const QString& text) { return !text.isEmpty() && text.compare(who, Qt::CaseInsensitive) == 0; };
    // The most exact way of naming somebody that matches anyone decides; a number, however
    // written, names whom it reaches.
    const std::function<bool(const Contact&)> ways[] = {
        [&same, &who](const Contact& c) { return same(c.address) || sameParty(who, c.number); },
        [&same](const Contact& c) { return same(c.name); },
        [&same](const Contact& c) { return same(c.address.section('@', 0, 0)) || same(c.name.section(' ', 0, 0)); },
    };
    for (const auto& matches : ways) {
        QList<Contact> found;
        for (const Contact& candidate : contacts) {
            if (matches(candidate))
                found.append(candidate);
        }
        if (found.size() == 1)
            return found.first();
        if (found.size() > 1) {
            QStringList names;
            for (const Contact& candidate : found)
                names.append(candidate.address);
            *problem = QStringLiteral("\"%1\" names several contacts: %2").arg(who.left(40), names.join(", "));
            return std::nullopt;
        }
    }
    *problem = QStringLiteral("no contact \"%1\" in the contact list").arg(who.left(40));
    return std::nullopt;
}

// Gives a contact's address or, for somebody outside the list, the dialable number or callable
// full address as typed. It returns empty with problem set when neither applies.
QString Commands::caller(const QString& who, QString* problem) const
{
    if (const std::optional<Contact> found = contact(who, problem))
        return found->address;
    if (!m_Service.isSignedIn())
        return QString();
    // Somebody outside the contact list calls by number or by full address.
    if (isDialableNumber(who) || (who.contains(QLatin1Char('@')) && Service::isCallableAddress(who)))
        return who;
    // problem already holds contact's reason, "no contact" or "names several", and this extends
    // it.
    problem->append(QStringLiteral(", and not a number or an address"));
    return QString();
}

Commands::Answer Commands::help(const Words& words) const
{
    return CommandUsage::help(words);
}

Commands::Answer Commands::connectionLost(const Words& words)
{
    return connection(words, true);
}

Commands::Answer Commands::connectionRestored(const Words& words)
{
    return connection(words, false);
}

// The answer carries the control's text for why its last injection was refused.
Commands::Answer Commands::refused() const
{
    return failed(m_Control.lastRefusal());
}

} // namespace Simulation
} // namespace Kivo
