#pragma once

#include <string>

namespace Host {

// Tells whether the client takes add-ins on its socket, and when to look again: it watches
// the socket's folder and wakes its owner only when something of the socket's name changes
// there, so waiting for a client costs no timer and no process. While the sockets are kept
// elsewhere because the user's runtime folder cannot be used, it watches for that folder to
// come back too: a client started then listens there.
class ClientWatch
{
public:
    ClientWatch();
    ~ClientWatch();
    ClientWatch(const ClientWatch&) = delete;
    ClientWatch& operator=(const ClientWatch&) = delete;

    // Whether a client of this user takes connections on the socket now. Looks up the socket
    // afresh and watches its folder first, so that no change after the look is missed.
    bool clientListens();
    // Where the socket is, as the client and the add-ins find it; empty when no place of the
    // user's own can be had.
    const std::string& socketPath() const { return m_Path; }
    // What was refused when the client was last looked for (the socket's place, a socket of
    // another user's), or empty: a line for the log.
    const std::string& notice() const { return m_Notice; }
    // Whether the last look found a socket of this user's that took no connection: a client
    // between making it and listening on it, or one that ended without removing it.
    bool socketRefused() const { return m_Refused; }

    // Readable when something changed in a watched folder; -1 while nothing is watched.
    int descriptor() const { return m_Socket.watch >= 0 || m_Runtime.watch >= 0 ? m_Inotify : -1; }
    // False while a folder that should be watched is not (it is looked for again at the next
    // clientListens()): the owner then looks again now and then instead.
    bool watchesAll() const;
    // Takes what changed; true when it concerns the socket, the return of the runtime folder,
    // or a watched folder that went: the client is to be looked up afresh.
    bool takeChanges();
    // While the client listens and its owner pauses: until the next clientListens(), only the
    // socket itself and its folder going wake the owner, not the other names of the folder.
    // False, the changes taken, when the socket changed since it was looked at.
    bool watchSocketAlone();

private:
    // A folder watched for the changes of one name in it.
    struct Watched
    {
        int watch = -1;
        std::string folder;
        std::string name;
    };

    // Watches `folder` for the changes of `name`; false when it cannot be watched.
    bool watch(Watched& watched, const std::string& folder, const std::string& name);
    void unwatch(Watched& watched);
    // Watches the runtime folder's parent for the folder's return while the sockets are kept
    // elsewhere (in another folder than `socketFolder`), and stops when they are back in it;
    // true when the watch began now.
    bool followRuntimeFolder(const std::string& socketFolder);

    int m_Inotify = -1;
    // The socket's folder, for the socket's name.
    Watched m_Socket;
    // The runtime folder's parent, for the runtime folder's name, while it is not used.
    Watched m_Runtime;
    // The socket itself, while it is watched alone.
    int m_SocketAlone = -1;
    bool m_RuntimeWanted = false;
    bool m_Refused = false;
    std::string m_Path;
    std::string m_Notice;
};

} // namespace Host
