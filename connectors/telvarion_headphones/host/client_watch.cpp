#include "client_watch.h"

#include <UserSockets/user_sockets.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Host {

namespace {

// A client's socket appears by being made or moved into place, and goes by being removed;
// the folder itself may go with the session.
constexpr std::uint32_t WatchedChanges = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ATTRIB
                                         | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Whether something listens on the socket at `path`: a connection that is made, or that finds
// the queue of newcomers full, is a client. The connection says nothing and goes at once.
bool listening(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0
                           || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return connected;
}

} // namespace

ClientWatch::ClientWatch() : m_Inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

ClientWatch::~ClientWatch()
{
    if (m_Inotify >= 0)
        ::close(m_Inotify);
}

bool ClientWatch::clientListens()
{
    const UserSockets::Place place = UserSockets::addinSocketPath();
    m_Notice = place.notice;
    m_Path = place.path;
    if (m_Path.empty()) {
        unwatch();
        return false;
    }
    const std::size_t slash = m_Path.rfind('/');
    m_Name = m_Path.substr(slash + 1);
    watch(slash == 0 ? std::string("/") : m_Path.substr(0, slash));
    std::string why;
    switch (UserSockets::entry(m_Path, &why)) {
    case UserSockets::Entry::Absent:
        return false;
    case UserSockets::Entry::Foreign:
        m_Notice = "the socket " + m_Path + " is not trusted (" + why + "): not used";
        return false;
    case UserSockets::Entry::Own:
        break;
    }
    return listening(m_Path);
}

void ClientWatch::watch(const std::string& folder)
{
    if (m_Watch >= 0 && folder == m_Folder)
        return;
    unwatch();
    if (m_Inotify < 0)
        return;
    m_Watch = ::inotify_add_watch(m_Inotify, folder.c_str(), WatchedChanges);
    if (m_Watch >= 0)
        m_Folder = folder;
    else if (m_Notice.empty())
        m_Notice = "the folder " + folder + " cannot be watched (" + std::strerror(errno) + ")";
}

void ClientWatch::unwatch()
{
    if (m_Watch >= 0)
        ::inotify_rm_watch(m_Inotify, m_Watch);
    m_Watch = -1;
    m_Folder.clear();
}

bool ClientWatch::takeChanges()
{
    bool concerned = false;
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t count = ::read(m_Inotify, buffer, sizeof buffer);
        if (count <= 0)
            return concerned;
        for (ssize_t offset = 0; offset < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Changes were lost: the socket is looked at afresh.
                concerned = true;
            } else if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                // The folder went: it is looked up afresh.
                if (event->wd == m_Watch) {
                    m_Watch = -1;
                    m_Folder.clear();
                    concerned = true;
                }
            } else if (event->len > 0 && m_Name == event->name) {
                concerned = true;
            }
        }
    }
}

} // namespace Host
