#pragma once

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

// The folder of the user's sockets and locks, looked at afresh on every call: the user's
// runtime folder ($XDG_RUNTIME_DIR) when it is this user's own and closed to everyone else
// (mode 0700), else "telvarion-runtime" in the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache), made mode 0700 when it is missing and closed again when it was opened to others.
// A folder that another user owns, or that is not a folder, is never used.
Place folder();

// Where the socket `name` is: `name` itself when it is a path (whose folder must be this
// user's and writable by nobody else), else `name` in folder().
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
