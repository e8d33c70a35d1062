#pragma once

#include <cstddef>
#include <string>

// Where this user's local sockets and their lock files live. The client, its add-ins, the
// desk phone's host and the command tools all ask here, so that every side finds the same
// place; and nothing is used there that another user of the machine owns or could have put
// there. Plain C++: the plug-in's side has no Qt.
namespace UserSockets {

// A place for sockets, or why there is none.
struct Place
{
    // Empty when no place can be trusted.
    std::string path;
    // What was refused on the way and what is used instead, or why nothing can be used: a
    // line for the log. Empty when the first choice was taken as it was.
    std::string notice;
};

// The longest path of a local socket: 108 bytes with its terminating zero.
constexpr std::size_t MaxPathLength = 107;
// No socket name of ours is longer ("telvarion-api-<user id>-<hash>" takes 33 bytes).
constexpr std::size_t MaxNameLength = 40;
// A folder for sockets is never longer, so that every name of ours fits in it.
constexpr std::size_t MaxFolderLength = MaxPathLength - 1 - MaxNameLength;

// The folder of the user's sockets and locks, looked at afresh on every call: the user's
// runtime folder ($XDG_RUNTIME_DIR) when it is this user's own, not a link, closed to everyone
// else (mode 0700) and short enough; else "telvarion-<user id>" in the temporary folder
// ($TMPDIR when it is short enough and nobody else can change it, else /tmp); else, when
// that one is refused, ".telvarion-<user id>" in the home ($HOME, when it is this user's
// and nobody else can change it, and the folder's path is short enough). Either is made mode
// 0700 when it is missing and closed again when it was opened to others. A folder that
// another user owns, a link, or one below a folder that others may change (another user's
// than the system's, whatever its mode, one open to them without the sticky bit, or a link
// of theirs) is never used; the folders above the home are the user's to trust, on the way
// to any folder in the home, whoever owns them.
Place folder();

// The temporary folder that the user's own folder for sockets goes in when the runtime folder
// cannot be used: $TMPDIR when it is an absolute path to a folder, short enough for every name
// of ours below the user's folder in it, and nobody else can change it or a folder on its way;
// else /tmp, with why $TMPDIR was passed over in the notice.
Place temporaryFolder();

// Where the socket `name` is: `name` itself when it is a path (whose folder must be this
// user's, writable by nobody else and below no folder others may change, as folder() judges
// the way: the path folder() gives is taken as it is), else `name` in folder(); never a path
// longer than a local socket takes.
Place socketPath(const std::string& name);

// The add-ins' socket of this user and data home, as socketPath() takes it:
// $TELVARION_API_SOCKET when set, else addinSocketName().
std::string addinSocket();
// socketPath(addinSocket()): where the client listens for add-ins and the add-ins find it.
Place addinSocketPath();
// "telvarion-api-<user id>-<hash of the data home>": a client and its add-ins share the
// user's data home ($XDG_DATA_HOME, else ~/.local/share), so a program run with a data home
// of its own, such as a test, never meets the user's client.
std::string addinSocketName();

// What is at the path of a socket or a lock file.
enum class Entry
{
    Absent,
    Own,    // a file of this user's
    Foreign // another user's, or a symbolic link: never to be trusted
};
// `why` receives the reason when the entry is Foreign.
Entry entry(const std::string& path, std::string* why = nullptr);

} // namespace UserSockets
