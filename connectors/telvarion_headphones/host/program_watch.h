#pragma once

#include <string>
#include <sys/types.h>

namespace Host {

// Tells when this program's file is gone from where it was started, as when the package that
// brought it is removed: a host that goes on would find no program for its next run. It
// watches the file, which wakes it only when the file's links or attributes change, so it
// costs no timer. A program put in its place (an upgrade) is watched from then on.
class ProgramWatch
{
public:
    explicit ProgramWatch(const std::string& path);
    ~ProgramWatch();
    ProgramWatch(const ProgramWatch&) = delete;
    ProgramWatch& operator=(const ProgramWatch&) = delete;

    // Readable when the file changed; -1 when it cannot be watched.
    int descriptor() const { return m_Watch >= 0 ? m_Inotify : -1; }
    // Takes what changed; true when no file is at the program's path any more.
    bool programGone();

private:
    void watchFile();

    const std::string m_Path;
    int m_Inotify = -1;
    int m_Watch = -1;
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
};

} // namespace Host
