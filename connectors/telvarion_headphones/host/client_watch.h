#pragma once

#include <string>

namespace Host {

// Tells whether the client takes add-ins on its socket, and when to look again: it watches
// the socket's folder and wakes its owner only when something of the socket's name changes
// there, so waiting for a client costs no timer and no process.
class ClientWatch
{
public:
    ClientWatch();
    ~ClientWatch();
    ClientWatch(const ClientWatch&) = delete;
    ClientWatch& operator=(const ClientWatch&) = delete;

    // Whether a client of this user takes connections on the socket now. Looks up the socket
    // and watches its folder first, so that no change after the look is missed.
    bool clientListens();
    // Where the socket is, as the client and the add-ins find it; empty when no place of the
    // user's own can be had.
    const std::string& socketPath() const { return m_Path; }
    // What was refused when the client was last looked for (the socket's place, a socket of
    // another user's), or empty: a line for the log.
    const std::string& notice() const { return m_Notice; }

    // Readable when something changed in the socket's folder; -1 while the folder is not
    // watched (it is looked for again at the next clientListens()).
    int descriptor() const { return m_Watch >= 0 ? m_Inotify : -1; }
    // Takes what changed; true when it concerns the socket (or the folder itself went).
    bool takeChanges();

private:
    void watch(const std::string& folder);
    void unwatch();

    int m_Inotify = -1;
    int m_Watch = -1;
    std::string m_Folder;
    std::string m_Name;
    std::string m_Path;
    std::string m_Notice;
};

} // namespace Host
