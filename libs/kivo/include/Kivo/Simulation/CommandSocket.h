#pragma once

// The wire of the simulated service's command socket, shared by the server in the client
// and the command that talks to it (TelvarionSimulate).
//
// A connection sends commands, one per line of UTF-8 text, and gets one answer per command:
// lines of detail, each indented by two blanks, then one result line that begins with
// "ok: " or "error: ". The server closes a connection that sends a line longer than
// MaxLineLength bytes. A connection turned away at once, before any of its lines was read,
// is answered BusyAnswer: what it sent was not done, and may be sent again.
//
// Commands wait their turn behind those of other connections. A connection that sends the line
// StartsWanted (answered with nothing) is told StartedLine as each of its later commands starts,
// before its answer; when it goes before that, its command is dropped, not done: a command tool
// that gives up waiting can say that its command was not taken.

#include <UserSockets/user_sockets.h>

#include <QFile>
#include <QString>

#include <string>

#include <unistd.h>

namespace Kivo {
namespace Simulation {
namespace CommandSocket {

constexpr int MaxLineLength = 1024;
// An answer, its lines of detail and its result, is never longer: the longest, the list of
// every command or of every call, takes a few kilobytes.
constexpr int MaxAnswerBytes = 256 * 1024;
constexpr const char* OkPrefix = "ok: ";
constexpr const char* ErrorPrefix = "error: ";
constexpr const char* DetailPrefix = "  ";
constexpr const char* BusyAnswer = "error: the client is busy with other commands, try again\n";
constexpr const char* StartsWanted = "!starts";
constexpr const char* StartedLine = "started\n";

// "telvarion-simulation-<user id>": one per user, as the client is.
inline std::string socketName()
{
    return "telvarion-simulation-" + std::to_string(::getuid());
}

// Where the socket is: in the user's own folder for sockets, beside the single-instance socket
// of the client (UserSockets::folder()); what was refused on the way is in the notice.
inline UserSockets::Place place()
{
    return UserSockets::socketPath(socketName());
}

// The socket's path, or its bare name when no folder can be trusted (the server says why
// when it cannot listen there).
inline QString defaultName()
{
    const UserSockets::Place where = place();
    return QFile::decodeName(where.path.empty() ? socketName().c_str() : where.path.c_str());
}

} // namespace CommandSocket
} // namespace Simulation
} // namespace Kivo
