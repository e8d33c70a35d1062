/*
 * Puts a temporary folder at the front of PATH, holding when an exit status is given a shell
 * script named as the launcher's opener program. The script appends its first argument to a
 * "handed" file, then exits, crashes, fails to start, or waits while a "hold" file exists. The
 * constructor sets PATH and the destructor restores it. handed(), release() and ended() only read
 * or remove files in that folder.
 */
#include "support/fake_desktop_opener.h"

#include "support/test_environment.h"

#include <Kivo/Utils/DesktopLauncher.h>

#include <QFile>

#include <cerrno>
#include <csignal>

namespace TestSupport {

FakeDesktopOpener::FakeDesktopOpener(std::optional<int> exitStatus, Ending ending)
    : m_Folder(QDir::homePath() + "/opener-XXXXXX")
    , m_PreviousPath(qgetenv("PATH"))
{
    // If the folder or the script cannot be made, m_Valid stays false and PATH is left untouched.
    if (!m_Folder.isValid())
        return;
    QByteArray path = QFile::encodeName(m_Folder.path());
    // Without an exit status, PATH is only the empty folder, so no opener can be found anywhere.
    if (exitStatus) {
        QFile script(m_Folder.filePath(Kivo::Utils::DesktopLauncher::OpenerProgram));
        if (!script.open(QIODevice::WriteOnly))
            return;
        const QByteArray handed = QFile::encodeName(m_Folder.filePath("handed"));
        // For example, exitStatus 3 with Exits gives "exit 3"; Crashes ignores the status and
        // signals itself.
        QByteArray end = ending == Crashes ? QByteArray("kill -SEGV $$") : "exit " + QByteArray::number(*exitStatus);
        if (ending == ExitsWhenReleased) {
            const QByteArray hold = QFile::encodeName(m_Folder.filePath("hold"));
            if (!QFile(m_Folder.filePath("hold")).open(QIODevice::WriteOnly))
                return;
            // The script writes its pid for ended(), then polls every 0.05 s until release()
            // removes the hold file.
            end = "echo $$ > '" + QFile::encodeName(m_Folder.filePath("pid")) + "'\nwhile [ -e '" + hold
                  + "' ]; do sleep 0.05; done\n" + end;
        }
        // CannotStart names an interpreter in the folder that does not exist, so starting the
        // script fails.
        script.write((ending == CannotStart ? "#!" + QFile::encodeName(m_Folder.filePath("no-shell")) : QByteArray("#!/bin/sh"))
                     + "\nprintf '%s\\n' \"$1\" >> '" + handed + "'\n" + end + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The rest of the PATH stays for other programs the test runs.
        path += ':' + m_PreviousPath;
    }
    qputenv("PATH", path);
    Kivo::Utils::DesktopLauncher::setOpener({});
    m_Valid = true;
}

FakeDesktopOpener::~FakeDesktopOpener()
{
    qputenv("PATH", m_PreviousPath);
    keepOffTheDesktop();
}

bool FakeDesktopOpener::isValid() const
{
    return m_Valid;
}

QStringList FakeDesktopOpener::handed() const
{
    QFile file(m_Folder.filePath("handed"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

void FakeDesktopOpener::release()
{
    QFile::remove(m_Folder.filePath("hold"));
}

bool FakeDesktopOpener::ended() const
{
    QFile file(m_Folder.filePath("pid"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A pid file that does not parse gives 0, which pid > 0 rejects; signal 0 only tests whether
    // the process exists.
    const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
    // Until its parent has reaped it, an opener that exited is still there.
    return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH;
}

} // namespace TestSupport
