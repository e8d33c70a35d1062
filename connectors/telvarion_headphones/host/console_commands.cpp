/*
 * Turns each typed console line into one call of the client's add-in API and prints what came of
 * it. A table built once maps each command name to the argument picture shown in the usage text,
 * the call that sends it, and the lines printed when it is taken or cannot be sent. run() looks up
 * the name, checks for a required argument, and checks whether the client serves a session, in
 * that order, and only then sends. Every refusal sets m_AnyRefused, which nothing here clears
 * again. All output goes to m_Out through printLine.
 */
#include "console_commands.h"

#include "console_print.h"

#include "TelvarionApi/presence.h"

#include <cstdarg>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace Host {

namespace {

using TelvarionApi::Api;
using TelvarionApi::ApiResult;

// One console command: its argument picture, plus functions that send it and word its outcome,
// each given the rest of the typed line.
struct Command
{
    // What follows the name; empty for none, in square brackets when it may be left out.
    const char* argument;
    // Its ApiResult decides whether the `sent` line or a refusal is printed.
    std::function<ApiResult(Api&, const std::string&)> send;
    // What the client was asked, for the console's answer.
    std::function<std::string(const std::string&)> sent;
    // What did not happen when it could not be sent; without it the answer names the command.
    std::function<std::string(const std::string&)> unsent = nullptr;
    // The client takes it also while nobody is signed in.
    bool withoutSession = false;
};

bool required(const Command& command)
{
    // "<key>" and "<id>" require an argument; "[note]" and "" do not.
    return command.argument[0] != '\0' && command.argument[0] != '[';
}

const std::map<std::string, Command>& commands()
{
    using namespace TelvarionApi;
    using Said = std::string;
    // A std::map keeps the names sorted, so usage() lists them alphabetically. Only "show" sets
    // withoutSession. "dtmf 12" sends only '1'; the required argument ensures key[0] exists.
    // std::atoi reads a leading number, so "contact 12x" asks for 12 and a non-number for 0.
    static const std::map<std::string, Command> table{
        {"dial", {"<number or address>",
                  [](Api& api, const std::string& to) { return api.startCommunication(CommunicationCall, std::vector<String>{to}); },
                  [](const std::string& to) { return Said("calling ") + to; },
                  [](const std::string& to) { return Said("the call to ") + to + " was not placed"; }}},
        {"voicemail", {"", [](Api& api, const std::string&) { return api.startCommunication(CommunicationVoiceMail, std::vector<std::int32_t>{}); },
                       [](const std::string&) { return Said("calling the voice mail"); },
                       [](const std::string&) { return Said("the voice mail was not called"); }}},
        {"answer", {"", [](Api& api, const std::string&) { return api.answerCall(); },
                    [](const std::string&) { return Said("answering the call"); }}},
        {"hangup", {"", [](Api& api, const std::string&) { return api.hangupCall(); },
                    [](const std::string&) { return Said("hanging up"); }}},
        {"hold", {"", [](Api& api, const std::string&) { return api.holdCall(true); },
                  [](const std::string&) { return Said("holding the call"); }}},
        {"resume", {"", [](Api& api, const std::string&) { return api.holdCall(false); },
                    [](const std::string&) { return Said("resuming the call"); }}},
        {"mute", {"", [](Api& api, const std::string&) { return api.muteCall(true); },
                  [](const std::string&) { return Said("muting the call"); }}},
        {"unmute", {"", [](Api& api, const std::string&) { return api.muteCall(false); },
                    [](const std::string&) { return Said("unmuting the call"); }}},
        {"dtmf", {"<key>", [](Api& api, const std::string& key) { return api.sendDTMF(key[0]); },
                  [](const std::string& key) { return Said("sent the key ") + key[0]; }}},
        {"away", {"[note]", [](Api& api, const std::string& note) { return api.setPresence(PresenceAway, note); },
                  [](const std::string&) { return Said("presence set to away"); }}},
        {"available", {"[note]", [](Api& api, const std::string& note) { return api.setPresence(PresenceAvailable, note); },
                       [](const std::string&) { return Said("presence set to available"); }}},
        {"contact", {"<id>", [](Api& api, const std::string& id) { return api.requestContactProperties(std::atoi(id.c_str())); },
                     [](const std::string& id) { return Said("asked for contact ") + id; }}},
        {"show", {"", [](Api& api, const std::string&) { return api.showClientWindow(); },
                  [](const std::string&) { return Said("asked the client to show its window"); }, nullptr, true}},
    };
    return table;
}

// What a command the client did not take came to, in the words of the person who typed it.
const char* refusal(ApiResult result)
{
    using namespace TelvarionApi;
    // The three link failures share one text; any result not listed, ResultOk included, reads as
    // unexplained.
    switch (result) {
    case ResultNoCall:
        return "there is no call it could act on";
    case ResultRejected:
        return "it is not allowed yet (the user has not enabled this add-in: Preferences, Add-ins) or not one the "
               "client carries out";
    case ResultNoAnswer:
        return "the client gave no answer in time";
    case ResultBusy:
        return "the client is asking the user about another call; try again once it is answered";
    case ResultNotConnected:
    case ResultNoTransport:
    case ResultTransportError:
        return "the link to the client is down";
    case ResultInvalidArgument:
        return "the client cannot take what was given";
    default:
        return "the client did not say why";
    }
}

} // namespace

// printLine takes a started va_list, so the arguments are opened and ended here around the single
// call.
void ConsoleCommands::say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    printLine(m_Out, "", format, arguments);
    va_end(arguments);
}

void ConsoleCommands::usage()
{
    std::string text = "commands:";
    for (const auto& [name, command] : commands())
        text += "\n  " + name + (command.argument[0] ? std::string(" ") + command.argument : std::string());
    // "quit" is not in the table: run() handles it before the lookup.
    text += "\n  quit";
    say("%s", text.c_str());
}

bool ConsoleCommands::run(Api& api, const std::string& line)
{
    std::istringstream words(line);
    std::string name;
    // Both steps skip leading blanks, and getline keeps inner spaces, so "away  back at 3" gives
    // the note "back at 3".
    words >> name;
    std::string argument;
    std::getline(words >> std::ws, argument);
    // A blank line is ignored and not counted as refused.
    if (name.empty())
        return true;
    // The only way to return false, which ends the console's read loop.
    if (name == "quit")
        return false;
    const auto found = commands().find(name);
    if (found == commands().end()) {
        say("unknown command '%s'", name.c_str());
        usage();
        m_AnyRefused = true;
        return true;
    }
    const Command& command = found->second;
    // A missing argument is reported before the session check, so "dial" alone prints its usage
    // even with no client session.
    if (required(command) && argument.empty()) {
        say("usage: %s %s", name.c_str(), command.argument);
        m_AnyRefused = true;
        return true;
    }
    if (!command.withoutSession && !m_Client.serving()) {
        // Commands without `unsent` fall back to naming the command, e.g. "'hold' was not sent".
        const std::string unsent = command.unsent ? command.unsent(argument) : "'" + name + "' was not sent";
        say("%s: %s", unsent.c_str(), m_Client.whyNotServing());
        m_AnyRefused = true;
        return true;
    }
    const ApiResult result = command.send(api, argument);
    if (result == TelvarionApi::ResultOk) {
        say("%s", command.sent(argument).c_str());
    } else {
        // The refusal echoes the whole typed line and the numeric result next to its wording.
        say("the client did not take '%s': %s (error %d)", line.c_str(), refusal(result), result);
        m_AnyRefused = true;
    }
    return true;
}

} // namespace Host
