#include "client_watch.h"

#include <UserSockets/user_sockets.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Host {

namespace {

// A client's socket appears by being made or moved into place, and goes by being removed;
// the folder itself may go with the session.
constexpr std::uint32_t FolderGoes = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t WatchedChanges = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ATTRIB | FolderGoes;
// The socket watched alone: its last link taken (removed, or another moved over it) changes
// its link count, an attribute; the client touches it to call refused add-ins back.
constexpr std::uint32_t SocketChanges = IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;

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

// The folder of `path`, "/" for a path at the top.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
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
    if (m_SocketAlone >= 0) {
        // The folder is watched whole again, for a socket that comes or goes.
        ::inotify_rm_watch(m_Inotify, m_SocketAlone);
        m_SocketAlone = -1;
        if (m_Socket.watch >= 0 && ::inotify_add_watch(m_Inotify, m_Socket.folder.c_str(), WatchedChanges) < 0)
            unwatch(m_Socket);
    }
    UserSockets::Place place = UserSockets::addinSocketPath();
    // A runtime folder back between the look and its watch is found by a second look.
    if (followRuntimeFolder(folderOf(place.path))) {
        place = UserSockets::addinSocketPath();
        followRuntimeFolder(folderOf(place.path));
    }
    m_Notice = place.notice;
    m_Path = place.path;
    m_Refused = false;
    if (m_Path.empty()) {
        unwatch(m_Socket);
        return false;
    }
    const std::string folder = folderOf(m_Path);
    if (!watch(m_Socket, folder, m_Path.substr(m_Path.rfind('/') + 1)) && m_Notice.empty())
        m_Notice = "the folder " + folder + " cannot be watched (" + std::strerror(errno) + ")";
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
    m_Refused = !listening(m_Path);
    return !m_Refused;
}

bool ClientWatch::followRuntimeFolder(const std::string& socketFolder)
{
    const char* variable = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = withoutTrailingSlashes(variable ? variable : "");
    // A socket named by its path is always there; a runtime folder that is no absolute path
    // never becomes usable.
    const std::string socket = UserSockets::addinSocket();
    m_RuntimeWanted = runtime.size() > 1 && runtime.front() == '/' && (socket.empty() || socket.front() != '/')
                      && socketFolder != runtime;
    if (!m_RuntimeWanted) {
        unwatch(m_Runtime);
        return false;
    }
    const bool watchedBefore = m_Runtime.watch >= 0;
    return watch(m_Runtime, folderOf(runtime), runtime.substr(runtime.rfind('/') + 1)) && !watchedBefore;
}

bool ClientWatch::watchesAll() const
{
    return m_Socket.watch >= 0 && (!m_RuntimeWanted || m_Runtime.watch >= 0);
}

bool ClientWatch::watch(Watched& watched, const std::string& folder, const std::string& name)
{
    watched.name = name;
    if (watched.watch >= 0 && folder == watched.folder)
        return true;
    unwatch(watched);
    if (m_Inotify < 0)
        return false;
    // Both watches may be of one folder: the kernel gives them one watch, with this one mask.
    watched.watch = ::inotify_add_watch(m_Inotify, folder.c_str(), WatchedChanges);
    if (watched.watch < 0)
        return false;
    watched.folder = folder;
    return true;
}

void ClientWatch::unwatch(Watched& watched)
{
    const Watched& other = &watched == &m_Socket ? m_Runtime : m_Socket;
    if (watched.watch >= 0 && watched.watch != other.watch)
        ::inotify_rm_watch(m_Inotify, watched.watch);
    watched.watch = -1;
    watched.folder.clear();
}

bool ClientWatch::watchSocketAlone()
{
    // A folder shared with the runtime folder's watch stays watched whole.
    if (m_SocketAlone >= 0 || m_Socket.watch < 0 || m_Socket.watch == m_Runtime.watch)
        return !takeChanges();
    m_SocketAlone = ::inotify_add_watch(m_Inotify, m_Path.c_str(), SocketChanges);
    // The folder is watched whole until the socket is: a change since the look shows now.
    if (takeChanges()) {
        if (m_SocketAlone >= 0)
            ::inotify_rm_watch(m_Inotify, m_SocketAlone);
        m_SocketAlone = -1;
        return false;
    }
    if (m_SocketAlone >= 0 && ::inotify_add_watch(m_Inotify, m_Socket.folder.c_str(), FolderGoes) < 0)
        unwatch(m_Socket);
    return true;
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
                continue;
            }
            if (event->wd == m_SocketAlone && m_SocketAlone >= 0) {
                concerned = true;
                continue;
            }
            for (Watched* watched : {&m_Socket, &m_Runtime}) {
                if (event->wd != watched->watch)
                    continue;
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    // The folder went: it is looked up afresh. One moved away would still be
                    // watched where it went.
                    if (event->mask & IN_MOVE_SELF)
                        unwatch(*watched);
                    watched->watch = -1;
                    watched->folder.clear();
                    concerned = true;
                } else if (event->len > 0 && watched->name == event->name) {
                    concerned = true;
                }
            }
        }
    }
}

} // namespace Host
