#include "program_watch.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Host {

namespace {

// Removing the file takes its last link, replacing it takes it too: either changes its link
// count, which the file's watch reports as a change of its attributes.
constexpr std::uint32_t WatchedChanges = IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

ProgramWatch::ProgramWatch(const std::string& path) : m_Path(path), m_Inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    watchFile();
}

ProgramWatch::~ProgramWatch()
{
    if (m_Inotify >= 0)
        ::close(m_Inotify);
}

void ProgramWatch::watchFile()
{
    struct stat status;
    if (m_Inotify < 0 || ::stat(m_Path.c_str(), &status) != 0)
        return;
    // One watch at a time: the former file's goes when the new one is watched.
    const int watch = ::inotify_add_watch(m_Inotify, m_Path.c_str(), WatchedChanges);
    if (watch < 0)
        return;
    if (m_Watch >= 0 && m_Watch != watch)
        ::inotify_rm_watch(m_Inotify, m_Watch);
    m_Watch = watch;
    m_Device = status.st_dev;
    m_Inode = status.st_ino;
}

bool ProgramWatch::programGone()
{
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool changed = false;
    while (::read(m_Inotify, buffer, sizeof buffer) > 0)
        changed = true;
    if (!changed)
        return false;
    struct stat status;
    if (::stat(m_Path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    if (status.st_dev != m_Device || status.st_ino != m_Inode)
        watchFile();
    return false;
}

} // namespace Host
